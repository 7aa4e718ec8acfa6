/*
 * Connects the desktop program to the command line. Requests arriving on the socket in the data
 * home go to a ControlServer, which answers each one through a ControlAnswers built over the core.
 * A socket notifier calls serve whenever the descriptor becomes readable.
 */
#include "ui/command_line_server.h"

#include "core/control_answers.h"
#include "core/program_core.h"
#include "platform/control_socket.h"
#include "tasks/program_log.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace vonalor {

CommandLineServer::CommandLineServer(ProgramCore& core, const std::filesystem::path& home, QWidget* window)
    : QObject(window), m_core(core) {
    m_answers = std::make_unique<ControlAnswers>(m_core, [this] {
        // After the reply: a restore password may hold the window back with its prompt.
        QTimer::singleShot(0, this, [this] { m_core.runEvent([this] { m_core.trayLeftClick(); }); });
        return true;
    });
    m_server = std::make_unique<ControlServer>(
        home, [this](const ControlRequest& request) { return m_answers->answer(request); });
    // When the server is not listening, no notifier is made, so serve is never called.
    if (!m_server->listening()) {
        m_core.ports().log.AddProgramLogEntry(ProgramLog::Error,
                                              "A parancssor nem éri el a programot: " + m_server->error());
        return;
    }
    auto* notifier = new QSocketNotifier(m_server->descriptor(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { m_server->serve(); });
}

CommandLineServer::~CommandLineServer() = default;

bool CommandLineServer::listening() const {
    return m_server->listening();
}

} // namespace vonalor
