#pragma once

#include <QObject>

#include <filesystem>
#include <memory>

class QWidget;

namespace vonalor {

class ControlAnswers;
class ControlServer;
class ProgramCore;

// The desktop program's answers to the command line: the live session, dialling, hanging up and
// bringing the window back, on the socket in the data home. The socket is read only when a
// request arrives, so an idle program pays nothing for it.
class CommandLineServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandLineServer)

public:
    // Listens in `home`; where it cannot, the program log says why. `window` owns the server.
    CommandLineServer(ProgramCore& core, const std::filesystem::path& home, QWidget* window);
    ~CommandLineServer() override;

    bool listening() const;

private:
    ProgramCore& m_core;
    std::unique_ptr<ControlAnswers> m_answers;
    std::unique_ptr<ControlServer> m_server;
};

} // namespace vonalor
