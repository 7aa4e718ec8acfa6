#pragma once

#include "core/core_context.h"
#include "core/main_window_state.h"
#include "platform/ras.h"

#include <functional>
#include <string>

namespace vonalor {

struct CorePorts;

// The texts of a dial and a hang-up the system refused, with its reason where it gave one: the
// window's, the running program's and the command line's alike.
std::string dialRefusedText(const std::string& entry, const std::string& problem);
std::string hangUpRefusedText(const std::string& connection, const std::string& problem);

// Dialling and hanging up. Dialling asks the system to connect an entry (where the system shows
// its connect dialog, the dial-button watcher presses its button for the user); hanging up waits,
// boundedly, for the connection to go. Owns the dial part of the state.
class Dialer {
public:
    // `hideToTray` is the window's hiding when "CsatMin" asks for it after a dial.
    Dialer(const CorePorts& ports, CoreContext& core, DialState& state, const SessionState& session,
           const WindowState& window, std::function<void()> hideToTray);

    // Dials an entry; a task's dial makes the watcher follow the task's entry for the rest of
    // the run. The outcome tells a caller that reports (the command line) why nothing started.
    // A failure is logged; it is shown in a box unless the command line asked, which gets the
    // text as its answer at once (a box would hold the answer until someone closed it).
    RasOutcome dial(const std::string& entry, DialVariant variant, Asker asker = Asker::Window);
    // The entry whose connect dialog the watcher presses: the task's once a task dialled, else
    // the one chosen in the phonebook list.
    std::string watchedEntry(const std::string& selectedEntry) const;
    // Hangs up the active connection and waits up to HangUpWaitMs for it to go. Fails when
    // nothing was up (without a reason) or when the system refused (with one: logged, and shown
    // unless the command line asked).
    RasOutcome hangUp(Asker asker = Asker::Window);

    void TimerBontasVarTimer();
    void TimerTarcsazasVarTimer();
    // The watch took up a connection: a dial that waited for it is done.
    void connectionAppeared(const std::string& name);

    static constexpr int HangUpWaitMs = 3000;

private:
    // The system's dial after the program's own checks; a failure is logged and told.
    RasOutcome start(const std::string& entry, Asker asker);
    RasOutcome refused(RasOutcome outcome, std::string text, Asker asker);
    void hideIfAsked();

    const CorePorts& m_ports;
    CoreContext& m_core;
    DialState& m_state;
    const SessionState& m_session;
    const WindowState& m_window;
    std::function<void()> m_hideToTray;
    std::int64_t m_hangUpDeadlineMs = 0;
};

} // namespace vonalor
