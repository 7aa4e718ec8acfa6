#pragma once

// The simulated world the window tests run in: a fresh data home with an installed registry,
// virtual time at 9:05:31 on 2004.10.25., the program log, the settings and the simulator's
// ports. One per test, made in init() and dropped after the core that uses it.

#include "../core/replaced_ports.h"
#include "core/program_core.h"
#include "platform/sim/sim_platform.h"
#include "platform/sqlite_registry.h"
#include "settings/installation.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"

#include <QEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace vonalor {

using test::ReplacedPorts;
using test::withReplaced;

// What a test puts in place of the simulator's own port (a wrapper around it, the real dialogs).
// The titles of the simulated system's connect dialogs as they were shown.
class ShownConnectDialogs final : public QObject {
public:
    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            watched->objectName() == QLatin1String("SimConnectDialog"))
            titles << static_cast<QWidget*>(watched)->windowTitle();
        return false;
    }
};

class WindowFixture {
public:
    // `beforeSimulator` fills the home (the phonebook file, settings) before the simulator first
    // looks at it: the simulator writes a phonebook of its own where none is.
    explicit WindowFixture(const std::function<void(WindowFixture&)>& beforeSimulator = {}) {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        m_home = m_dir.path().toStdString();
        m_registry = SqliteRegistry::open(m_home / "registry.db");
        provisionInstallation(*m_registry);
        m_log = std::make_unique<ProgramLog>(m_time);
        m_store = std::make_unique<SettingsStore>(*m_registry, *m_log);
        if (beforeSimulator)
            beforeSimulator(*this);
        m_platform = std::make_unique<SimPlatform>(m_home, *m_registry, m_time);
    }

    const std::filesystem::path& home() const { return m_home; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    SqliteRegistry& registry() { return *m_registry; }
    VirtualTime& time() { return m_time; }
    ProgramLog& log() { return *m_log; }
    SettingsStore& store() { return *m_store; }
    SimPlatform& platform() { return *m_platform; }

    SimRas& ras() { return m_platform->simRas(); }
    ScriptedDialogs& dialogs() { return m_platform->scriptedDialogs(); }
    RecordingSound& sound() { return m_platform->recordingSound(); }
    RecordingShell& shell() { return m_platform->recordingShell(); }
    SimSystemInfo& system() { return m_platform->simSystem(); }

    // Every port of a program core: the simulator's, but where the test replaces one.
    CorePorts ports(ReplacedPorts replaced = {}) const {
        return withReplaced(m_platform->ports(*m_store, *m_log), replaced);
    }

private:
    QTemporaryDir m_dir;
    std::filesystem::path m_home;
    std::unique_ptr<SqliteRegistry> m_registry;
    VirtualTime m_time{DateTime{Date{2004, 10, 25}, TimeOfDay{9, 5, 31}}};
    std::unique_ptr<ProgramLog> m_log;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<SimPlatform> m_platform;
};

} // namespace vonalor
