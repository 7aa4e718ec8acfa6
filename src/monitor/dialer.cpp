#include "monitor/dialer.h"

#include "core/core_ports.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/timer_service.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"

#include <utility>

namespace vonalor {

Dialer::Dialer(const CorePorts& ports, CoreContext& core, DialState& state, const SessionState& session,
               const WindowState& window, std::function<void()> hideToTray)
    : m_ports(ports), m_core(core), m_state(state), m_session(session), m_window(window),
      m_hideToTray(std::move(hideToTray)) {}

RasOutcome Dialer::dial(const std::string& entry, DialVariant variant, Asker asker) {
    // Help mode explains the window's own clicks: a scheduled dial or the command line's is none.
    if (variant == DialVariant::Entry && asker == Asker::Window &&
        m_core.helpInstead(m_window.helpMode, "A kiválasztott kapcsolat tárcsázása!"))
        return RasOutcome::failed();
    if (entry.empty())
        return RasOutcome::failed("Nincs kapcsolat kiválasztva.");
    if (variant == DialVariant::Task) {
        m_state.taskVariant = true;
        m_state.taskDialName = entry;
    }
    const RasOutcome outcome = start(entry, asker);
    // A task hides the window as CsatMin asks whether or not its dial started.
    if (outcome || variant == DialVariant::Task)
        hideIfAsked();
    return outcome;
}

namespace {

std::string refusalText(const std::string& what, const std::string& problem) {
    return what + (problem.empty() ? std::string("!") : ": " + problem);
}

} // namespace

std::string dialRefusedText(const std::string& entry, const std::string& problem) {
    return refusalText("\"" + entry + "\" tárcsázása sikertelen", problem);
}

std::string hangUpRefusedText(const std::string& connection, const std::string& problem) {
    return refusalText("A(z) \"" + connection + "\" kapcsolat bontása sikertelen", problem);
}

// What the system refused, with its reason: kept in the program log, and shown in the window
// when the window asked (a command-line request gets it as its answer, with no box to hold it).
RasOutcome Dialer::refused(RasOutcome outcome, std::string text, Asker asker) {
    outcome.problem = std::move(text);
    m_ports.log.AddProgramLogEntry(ProgramLog::Error, outcome.problem);
    if (asker == Asker::Window)
        m_ports.dialogs.plainError(outcome.problem);
    return outcome;
}

RasOutcome Dialer::start(const std::string& entry, Asker asker) {
    if (m_session.connectionHandle != 0)
        return RasOutcome::failed("Már van aktív kapcsolat: \"" + m_session.connectionName + "\".");
    RasOutcome outcome = m_ports.ras.dial(entry);
    if (!outcome) {
        // A dial that could not even start is told, and kept in the program log.
        return refused(outcome, dialRefusedText(entry, outcome.problem), asker);
    }
    // Nothing waits forever: a link that never comes up is reported once the wait is over.
    m_state.awaitedEntry = entry;
    m_state.awaitedByCommandLine = asker == Asker::CommandLine;
    Timer& wait = m_core.timer(TimerId::DialWait);
    wait.setEnabled(false);
    wait.setDormant(false);
    wait.setEnabled(true);
    return outcome;
}

void Dialer::hideIfAsked() {
    if (m_ports.store.readFlag(setting::CsatMin) && m_hideToTray)
        m_hideToTray();
}

std::string Dialer::watchedEntry(const std::string& selectedEntry) const {
    return m_state.taskVariant ? m_state.taskDialName : selectedEntry;
}

void Dialer::connectionAppeared(const std::string& name) {
    if (m_state.awaitedEntry.empty())
        return;
    // Any connection ends the wait: the system connects one link at a time.
    static_cast<void>(name);
    m_state.awaitedEntry.clear();
    m_core.timer(TimerId::DialWait).setEnabled(false);
}

void Dialer::TimerTarcsazasVarTimer() {
    m_core.timer(TimerId::DialWait).setEnabled(false);
    if (m_state.awaitedEntry.empty() || m_session.connectionHandle != 0)
        return;
    // The system's reason, where it gave one after accepting the dial.
    const std::string reason = m_ports.ras.dialFailure(m_state.awaitedEntry);
    const std::string text = "A(z) \"" + m_state.awaitedEntry + "\" kapcsolat nem jött létre" +
                             (reason.empty() ? std::string(".") : ": " + reason);
    m_state.awaitedEntry.clear();
    m_ports.log.AddProgramLogEntry(ProgramLog::Error, text);
    // The command line was answered when the dial started; its user reads the log, and no box
    // waits on the desktop for someone who is not there.
    if (!std::exchange(m_state.awaitedByCommandLine, false))
        m_ports.dialogs.plainError(text);
}

RasOutcome Dialer::hangUp(Asker asker) {
    if (asker == Asker::Window && m_core.helpInstead(m_window.helpMode, "Az aktív kapcsolat megbontása!!"))
        return RasOutcome::failed();
    if (m_session.connectionHandle == 0)
        return RasOutcome::failed();
    m_state.hangUpWaiting = true;
    m_core.changed(static_cast<Aspects>(Aspect::Session));
    RasOutcome outcome = m_ports.ras.hangUp(m_session.connectionHandle);
    if (!outcome) {
        // Refused: nothing to wait for, and the connection goes on costing, so the user is told.
        m_state.hangUpWaiting = false;
        return refused(outcome, hangUpRefusedText(m_session.connectionName, outcome.problem), asker);
    }
    // The wait asks the connection's state every 50 ms and gives up after three seconds; it runs
    // on the timer rather than holding the window, which would stop repainting meanwhile.
    m_hangUpDeadlineMs = toEpochMs(m_ports.clock.now()) + HangUpWaitMs;
    Timer& wait = m_core.timer(TimerId::HangUpWait);
    wait.setDormant(false);
    wait.setEnabled(true);
    TimerBontasVarTimer();
    return outcome;
}

void Dialer::TimerBontasVarTimer() {
    const std::uint32_t handle = m_session.connectionHandle;
    const std::uint16_t status = handle == 0 ? rasstate::CallFailed : m_ports.ras.connectStatus(handle);
    const bool gone = status == rasstate::Disconnected || status == rasstate::CallFailed;
    if (!gone && toEpochMs(m_ports.clock.now()) < m_hangUpDeadlineMs)
        return;
    m_core.timer(TimerId::HangUpWait).setEnabled(false);
    m_state.hangUpWaiting = false;
    m_core.changed(static_cast<Aspects>(Aspect::Session));
}

} // namespace vonalor
