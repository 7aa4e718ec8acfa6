/*
 * Answers the command line's requests to the running program. The request's first word picks the
 * answer: status, dial, hangup and show are checked first, each with an exact word count, then the
 * answers registered with add. Every answer runs inside the core's runEvent, so its changes are
 * gathered as one event. A reply's code is 0 on success, 1 when refused and 2 for an unknown
 * request.
 */
#include "core/control_answers.h"

#include "core/program_core.h"
#include "platform/clock.h"
#include "tasks/task_arguments.h"

#include <algorithm>

namespace vonalor {

ControlAnswers::ControlAnswers(ProgramCore& core, std::function<bool()> showWindow)
    : m_core(core), m_showWindow(std::move(showWindow)) {
    // Registered through add like any room's answer; a later add with the same verb replaces it.
    add("tasks", [this](const ControlRequest& request) {
        // The editor's test for a connection: the state display says there is one.
        const SessionState& session = m_core.state().session;
        // The name passed is the display's lbKapcsNeve, and only when the state text is not "Nincs
        // Kapcsolat".
        const auto active =
            session.lbKapcsAllap != "Nincs Kapcsolat" ? std::optional(session.lbKapcsNeve) : std::nullopt;
        return answerTasksRequest(m_core.tasks(), request, m_core.ports().clock.now().date,
                                  m_core.state().phonebook.entries, active);
    });
}

void ControlAnswers::add(std::string verb, Answer answer) {
    m_answers[std::move(verb)] = std::move(answer);
}

std::string sessionStatusText(const MainWindowState& state) {
    const SessionState& session = state.session;
    // A zero handle means no connection: the reply is that single line.
    if (session.connectionHandle == 0)
        return std::string(NoConnectionText) + "\n";
    std::string text;
    // Each line is "name\tvalue\n", for example "cost\t12 Ft\n".
    auto line = [&text](const char* name, const std::string& value) { text += name + ("\t" + value) + "\n"; };
    line("state", session.lbKapcsAllap);
    line("entry", session.connectionName);
    line("duration", state.duration.lbOra + ":" + state.duration.lbPerc + ":" + state.duration.lbMPerc);
    line("cost", state.cost.lbJelenKoltseg + " Ft");
    line("tariff", state.cost.tariffName);
    line("received", session.lbBajtFogad + " byte");
    line("sent", session.lbBajtKuld + " byte");
    line("speed", session.lbKapcsSebes);
    return text;
}

ControlReply ControlAnswers::answer(const ControlRequest& request) {
    // The request must hold at least the verb.
    const std::string& verb = request.front();
    // Stays the reply when nothing matches; a built-in verb with the wrong word count falls
    // through to the added answers and then to this.
    ControlReply reply{2, "ismeretlen kérés: " + verb + "\n"};
    m_core.runEvent([&] {
        if (verb == "status" && request.size() == 1)
            reply = {0, sessionStatusText(m_core.state())};
        else if (verb == "dial" && request.size() == 2)
            reply = dial(request);
        else if (verb == "hangup" && request.size() == 1)
            reply = hangUp();
        else if (verb == "show" && request.size() == 1)
            reply = m_showWindow && m_showWindow() ? ControlReply{0, ""}
                                                   : ControlReply{1, "Ennek a programnak nincs ablaka.\n"};
        else if (auto found = m_answers.find(verb); found != m_answers.end())
            reply = found->second(request);
    });
    return reply;
}

ControlReply ControlAnswers::dial(const ControlRequest& request) {
    const std::string& entry = request[1];
    const auto& entries = m_core.state().phonebook.entries;
    // The entry must match a phonebook entry exactly.
    if (std::find(entries.begin(), entries.end(), entry) == entries.end())
        return {1, "Nincs ilyen kapcsolat: \"" + entry + "\"\n"};
    if (m_core.connectionActive())
        return {1, "Már van aktív kapcsolat: \"" + m_core.state().session.connectionName + "\"\n"};
    // As the dial hotkey does: the entry is chosen in the phonebook list, then dialled.
    m_core.phonebookEditor().select(entry);
    // Marked so that the views show the new selection.
    m_core.changed(static_cast<Aspects>(Aspect::Phonebook));
    // Answered at once: a failure is logged and said here, not shown in a box on the desktop.
    const RasOutcome outcome = m_core.dial(entry, DialVariant::Entry, Asker::CommandLine);
    if (!outcome)
        return {1, (outcome.problem.empty() ? "A tárcsázás nem indult el." : outcome.problem) + "\n"};
    return {0, "\"" + entry + "\" tárcsázása elindult.\n"};
}

ControlReply ControlAnswers::hangUp() {
    // Copied before hanging up, so the reply names the connection even if hanging up changes the
    // session state.
    const std::string name = m_core.state().session.connectionName;
    if (m_core.state().session.connectionHandle == 0)
        return {1, std::string(NoConnectionText) + ".\n"};
    const RasOutcome outcome = m_core.hangUp(Asker::CommandLine);
    if (!outcome)
        return {1, (outcome.problem.empty() ? "A bontás nem indult el." : outcome.problem) + "\n"};
    return {0, "\"" + name + "\" bontása elindult.\n"};
}

} // namespace vonalor
