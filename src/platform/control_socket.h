#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vonalor {

// The running program answers the command line on a Unix socket in its data home. It is looked
// at only when a request arrives, so an idle program pays nothing for it. A request is a list of
// words (an entry's name may hold spaces); the reply is an exit status and a text.
struct ControlReply {
    int status = 0;
    std::string text;
};
using ControlRequest = std::vector<std::string>;

inline constexpr const char* ControlSocketName = "vonalor.sock";

class ControlServer {
public:
    using Handler = std::function<ControlReply(const ControlRequest&)>;

    // Listens in `home`; a socket left by a copy that ended without removing it is replaced (only
    // the one running copy of a data home serves). error() says why it could not listen.
    ControlServer(std::filesystem::path home, Handler handler);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    bool listening() const { return m_fd >= 0; }
    const std::string& error() const { return m_error; }
    // Readable when a request waits; the owner of the event loop then calls serve().
    int descriptor() const { return m_fd; }
    // Answers every request that waits.
    void serve();

private:
    void answer(int client);

    std::filesystem::path m_path;
    Handler m_handler;
    int m_fd = -1;
    std::string m_error;
};

// Asks the program running on `home`. nullopt when none listens there; `error` is set only when
// one listens but did not answer properly.
std::optional<ControlReply> askRunningProgram(const std::filesystem::path& home,
                                              const ControlRequest& request, std::string* error = nullptr);

} // namespace vonalor
