#pragma once

#include "platform/sim/sim_ras.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace vonalor {

class Dialogs;
class Ras;

// The simulated system's own windows, as real windows of the desktop program: the connect
// dialog (its "&Tárcsázás" starts the simulated connection), an entry's properties and the
// new-connection wizard. Unbinds itself from the simulator when it goes.
class QtSimSystemWindows final : public SimSystemWindows {
public:
    QtSimSystemWindows(SimRas& ras, Dialogs& dialogs, QWidget* owner);
    ~QtSimSystemWindows() override;
    QtSimSystemWindows(const QtSimSystemWindows&) = delete;
    QtSimSystemWindows& operator=(const QtSimSystemWindows&) = delete;

    void showConnectDialog(const std::string& entry) override;
    void showEntryProperties(const std::string& entry) override;
    void showNewConnectionWizard() override;

    // Binds the windows when `ras` is the simulator; null otherwise.
    static std::unique_ptr<QtSimSystemWindows> bindTo(Ras& ras, Dialogs& dialogs, QWidget* owner);

private:
    SimRas& m_ras;
    Dialogs& m_dialogs;
    QPointer<QWidget> m_owner;
};

} // namespace vonalor
