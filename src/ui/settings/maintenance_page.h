#pragma once

#include "ui/connection_chooser.h"
#include "ui/page.h"

class QVBoxLayout;
class QCheckBox;
class QPushButton;

namespace vonalor {

// The application's property holding the program's own arguments, to start it again with them.
inline constexpr const char* RestartArgumentsProperty = "vonalorRestartArguments";

// "Karbantartás": the default connection; the settings export and import.
class MaintenancePage final : public CorePage {
    Q_DISABLE_COPY_MOVE(MaintenancePage)

public:
    explicit MaintenancePage(ProgramCore& core, QWidget* parent = nullptr);

    Aspects watches() const override;
    void load(const MainWindowState& state) override;
    void render(const MainWindowState& state, Aspects aspects) override;

    // The export and the import with the file already chosen (the buttons ask for it first).
    void exportTo(const QString& file);
    enum class Imported { Nothing, KeepRunning, RestartDue };
    // RestartDue: the values are in, and no connection is up, so the program starts afresh
    // (the button then closes it and starts it again).
    Imported importFrom(const QString& file);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildDefaultConnectionGroup(QVBoxLayout* layout);
    void showDefaultConnection(const MainWindowState& state);
    QWidget* buildTransferGroup();
    void loadImportBoxes();
    void importBoxClicked();
    void restart();

    ConnectionChooser* m_defaultConnection = nullptr;
    QCheckBox* m_importTariffs = nullptr;
    QCheckBox* m_importDiscounts = nullptr;
    QCheckBox* m_importTotals = nullptr;
};

} // namespace vonalor
