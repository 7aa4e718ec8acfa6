#pragma once

#include "ui/page.h"

class QCheckBox;

namespace vonalor {

// The application's property holding the program's own arguments, to start it again with them.
inline constexpr const char* RestartArgumentsProperty = "vonalorRestartArguments";

// "Speciális 2": minimising the program, the settings export and import.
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
    QWidget* buildMinimiseGroup();
    void loadMinimiseBoxes();
    QWidget* buildTransferGroup();
    void loadImportBoxes();
    void importBoxClicked();
    void restart();

    QCheckBox* m_startMinimised = nullptr; // chbIndulMin
    QCheckBox* m_dialMinimises = nullptr;  // CheckCsatMin
    QCheckBox* m_importTariffs = nullptr;
    QCheckBox* m_importDiscounts = nullptr;
    QCheckBox* m_importTotals = nullptr;
};

} // namespace vonalor
