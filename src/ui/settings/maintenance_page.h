/*
 * Declares the maintenance page, a CorePage holding only the default-connection chooser, which is
 * built in the constructor and refreshed by load and render.
 */
#pragma once

#include "ui/connection_chooser.h"
#include "ui/page.h"

class QVBoxLayout;

namespace vonalor {

// "Karbantartás": the system's default connection.
class MaintenancePage final : public CorePage {
    Q_DISABLE_COPY_MOVE(MaintenancePage)

public:
    explicit MaintenancePage(ProgramCore& core, QWidget* parent = nullptr);

    Aspects watches() const override;
    void load(const MainWindowState& state) override;
    void render(const MainWindowState& state, Aspects aspects) override;

private:
    void buildDefaultConnectionGroup(QVBoxLayout* layout);
    // Selects the state's default connection in the chooser when the list contains it.
    void showDefaultConnection(const MainWindowState& state);

    ConnectionChooser* m_defaultConnection = nullptr;
};

} // namespace vonalor
