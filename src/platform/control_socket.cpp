/*
 * Carries command-line requests to an already running copy of the program over a Unix stream
 * socket in its data home, and answers them there. A request travels as its words joined by NUL
 * bytes, and the client then shuts its writing side so the server sees the end. The reply is the
 * decimal status, a newline and the text, read until the server closes. ControlServer binds a
 * non-blocking listening socket, serve() takes each waiting client in turn, and answer() checks
 * the caller's user, splits the words, calls the handler and writes back. readAll and writeAll put
 * a poll time-out on each wait.
 */
#include "platform/control_socket.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vonalor {

namespace {

// A reply may be long (a task list); a request is a few words.
constexpr std::size_t LongestRequest = 64 * 1024;
// The client accepts a far larger reply than the server accepts a request; readAll fails once its
// buffer passes the limit it is given.
constexpr std::size_t LongestReply = 16 * 1024 * 1024;
// A client that connects and says nothing must not hold the program.
constexpr int RequestTimeoutMs = 2000;
// The client waits up to 30 seconds per poll while the handler works; the server gives its own
// client two seconds per poll, for reading and for writing alike.
constexpr int ReplyTimeoutMs = 30'000;

// The socket's address; a data home too deep for a socket's path is reached through the folder's
// descriptor, which keeps the path short.
class SocketAddress {
public:
    // sun_path holds a fixed number of bytes including the terminating NUL, so a path that fills
    // it is reached as /proc/self/fd/N/name, N being the opened folder; m_folder must stay open as
    // long as the address is used for bind or connect.
    explicit SocketAddress(const std::filesystem::path& file) {
        std::string path = file.string();
        if (path.size() >= sizeof(m_address.sun_path)) {
            m_folder = ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (m_folder < 0)
                return;
            path = "/proc/self/fd/" + std::to_string(m_folder) + "/" + file.filename().string();
        }
        // Even the shortened form may not fit; valid() then stays false and callers give up.
        if (path.size() >= sizeof(m_address.sun_path))
            return;
        m_address.sun_family = AF_UNIX;
        // Copies the terminating NUL too, which the size check above leaves room for.
        std::memcpy(m_address.sun_path, path.c_str(), path.size() + 1);
        m_valid = true;
    }
    ~SocketAddress() {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool valid() const { return m_valid; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    // The whole structure's size is passed, not the path's length; the bytes after the path are
    // zero from the value-initialisation.
    socklen_t size() const { return sizeof m_address; }

private:
    sockaddr_un m_address{};
    int m_folder = -1;
    bool m_valid = false;
};

// Reads until the other side ends its writing, a limit or a time-out; false on the last two.
bool readAll(int fd, std::string& into, std::size_t limit, int timeoutMs) {
    char buffer[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        // A poll that times out returns 0 and ends the read as failed; EINTR retries with a fresh
        // full time-out.
        const int polled = ::poll(&ready, 1, timeoutMs);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            return false;
        // A read of zero bytes is the peer's shutdown or close, the only successful end.
        if (got == 0)
            return true;
        into.append(buffer, static_cast<std::size_t>(got));
        // The check follows the append, so up to one buffer beyond the limit is held before the
        // read fails.
        if (into.size() > limit)
            return false;
    }
}

bool writeAll(int fd, const std::string& text, int timeoutMs) {
    std::size_t at = 0;
    while (at < text.size()) {
        pollfd ready{fd, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, timeoutMs);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        // MSG_NOSIGNAL makes a peer that already closed give an error instead of a SIGPIPE that
        // would end the process.
        const ssize_t put = ::send(fd, text.data() + at, text.size() - at, MSG_NOSIGNAL);
        if (put < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (put < 0)
            return false;
        // A short send only advances the offset; the loop polls again for the rest.
        at += static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

ControlServer::ControlServer(std::filesystem::path home, Handler handler)
    : m_path(std::move(home) / ControlSocketName), m_handler(std::move(handler)) {
    SocketAddress address(m_path);
    if (!address.valid()) {
        m_error = "the data home's path is too long for a socket";
        return;
    }
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_error = std::strerror(errno);
        return;
    }
    std::error_code ec;
    // bind fails when the path exists, so a socket file left behind is removed first; a missing
    // file is no error.
    std::filesystem::remove(m_path, ec);
    // A backlog of 8 bounds how many clients can wait between calls of serve().
    if (::bind(m_fd, address.get(), address.size()) != 0 || ::listen(m_fd, 8) != 0) {
        m_error = std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
    }
}

ControlServer::~ControlServer() {
    if (m_fd < 0)
        return;
    ::close(m_fd);
    std::error_code ec;
    std::filesystem::remove(m_path, ec);
}

void ControlServer::serve() {
    for (;;) {
        // The listening socket is non-blocking, so accept4 fails with EAGAIN once no client waits
        // and the loop returns; the client socket gets its time-outs from poll instead.
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            return; // nothing more waits
        }
        answer(client);
        ::close(client);
    }
}

void ControlServer::answer(int client) {
    // Only the data home's own user may drive the program (the folder is private too).
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the connecting process's user; a client of any other user is closed
    // without a reply.
    if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid())
        return;
    std::string bytes;
    if (!readAll(client, bytes, LongestRequest, RequestTimeoutMs))
        return;
    ControlRequest request;
    std::size_t start = 0;
    // Splits on NUL bytes: "dial\0Home net" gives the two words "dial" and "Home net". A trailing
    // NUL adds no empty word, and no bytes at all give an empty request.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\0', start);
        request.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    ControlReply reply;
    // An empty request gets status 2 without reaching the handler.
    if (request.empty())
        reply = {2, "üres kérés\n"};
    else
        reply = m_handler(request);
    // Status 0 with the text "ok\n" goes out as "0\nok\n"; a write that fails or times out is not
    // reported.
    writeAll(client, std::to_string(reply.status) + "\n" + reply.text, RequestTimeoutMs);
}

std::optional<ControlReply> askRunningProgram(const std::filesystem::path& home,
                                              const ControlRequest& request, std::string* error) {
    // Built like the server's address, so a long data home resolves through /proc/self/fd here
    // too.
    SocketAddress address(home / ControlSocketName);
    if (!address.valid())
        return std::nullopt;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    if (::connect(fd, address.get(), address.size()) != 0) {
        ::close(fd);
        return std::nullopt; // no program listens there
    }
    std::string bytes;
    // Puts a NUL between words and none after the last, the form answer() splits.
    for (std::size_t i = 0; i < request.size(); ++i)
        bytes += (i ? std::string(1, '\0') : std::string()) + request[i];
    std::string reply;
    // Shutting the writing side gives the end of file that readAll on the server waits for.
    const bool sent = writeAll(fd, bytes, ReplyTimeoutMs) && ::shutdown(fd, SHUT_WR) == 0;
    const bool read = sent && readAll(fd, reply, LongestReply, ReplyTimeoutMs);
    ::close(fd);
    const std::size_t line = reply.find('\n');
    // The status must be one to three characters before the first newline; anything else counts as
    // no answer.
    if (!read || line == std::string::npos || line == 0 || line > 3) {
        if (error)
            *error = "a futó program nem válaszolt";
        return std::nullopt;
    }
    ControlReply result;
    // Parses the digits by hand: "12\n..." gives 1*10+2 = 12. Any non-digit rejects the reply.
    for (std::size_t i = 0; i < line; ++i) {
        if (reply[i] < '0' || reply[i] > '9') {
            if (error)
                *error = "a futó program válasza nem olvasható";
            return std::nullopt;
        }
        result.status = result.status * 10 + (reply[i] - '0');
    }
    result.text = reply.substr(line + 1);
    return result;
}

} // namespace vonalor
