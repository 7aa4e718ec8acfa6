#pragma once

#include "ui/page.h"

#include <string_view>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;

namespace vonalor {

// The application's property holding the program's own arguments, to start it again with them.
inline constexpr const char* RestartArgumentsProperty = "vonalorRestartArguments";

// "Speciális 2": the browser opened on connecting, minimising the program, emptying the browser
// cache on hanging up, the tabs the window opens on, the settings export and import.
class Special2Page final : public CorePage {
    Q_DISABLE_COPY_MOVE(Special2Page)

public:
    explicit Special2Page(ProgramCore& core, QWidget* parent = nullptr);

    Aspects watches() const override { return 0; }
    void load(const MainWindowState& state) override;
    void render(const MainWindowState&, Aspects) override {}

    // The export and the import with the file already chosen (the buttons ask for it first).
    void exportTo(const QString& file);
    enum class Imported { Nothing, KeepRunning, RestartDue };
    // RestartDue: the values are in, and no connection is up, so the program starts afresh
    // (the button then closes it and starts it again).
    Imported importFrom(const QString& file);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildFlagGroup(const QString& title, const char* name, QCheckBox* box);
    QCheckBox* flagBox(const QString& caption, const char* name, std::string_view setting);
    QWidget* buildMinimiseGroup();
    QWidget* buildLooksGroup();
    QComboBox* startingTabList(const QStringList& captions, const char* name, std::string_view setting);
    void loadStoredChoices();
    QWidget* buildTransferGroup();
    void loadImportBoxes();
    void importBoxClicked();
    void restart();

    // Each box and list with the value it shows and stores.
    std::vector<std::pair<QCheckBox*, std::string_view>> m_flags;
    std::vector<std::pair<QComboBox*, std::string_view>> m_lists;
    QCheckBox* m_startMinimised = nullptr; // chbIndulMin
    QCheckBox* m_dialMinimises = nullptr;  // CheckCsatMin
    QCheckBox* m_importTariffs = nullptr;
    QCheckBox* m_importDiscounts = nullptr;
    QCheckBox* m_importTotals = nullptr;
};

} // namespace vonalor
