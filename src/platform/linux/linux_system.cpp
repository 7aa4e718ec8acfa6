#include "platform/linux/linux_system.h"

#include "platform/atomic_file.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vonalor {

std::vector<std::string> LinuxNet::ipv4Addresses() {
    std::vector<std::string> result;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return result;
    for (const ifaddrs* item = list; item; item = item->ifa_next) {
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET)
            continue;
        sockaddr_in address{};
        std::memcpy(&address, item->ifa_addr, sizeof address);
        if ((ntohl(address.sin_addr.s_addr) >> 24) == 127)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text))
            result.emplace_back(text);
    }
    ::freeifaddrs(list);
    return result;
}

int startDetached(const std::vector<std::string>& command) {
    if (command.empty())
        return EINVAL;
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The program is started by a short-lived middle child, so init adopts it and reaps it; the
    // middle child is reaped here at once. A failed exec sends its error back over the pipe.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return error;
    }
    if (middle == 0) {
        ::close(fds[0]);
        const pid_t program = ::fork();
        if (program == 0) {
            ::setsid();
            ::execvp(argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] const ssize_t sent = ::write(fds[1], &error, sizeof error);
            ::_exit(127);
        }
        if (program < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t sent = ::write(fds[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(fds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(fds[0]);
    // Nothing read: the pipe closed on a successful exec.
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

bool XdgShell::open(const std::string& target) {
    return startDetached({"xdg-open", target}) == 0;
}

ShellOutcome XdgShell::openControlPanelApplet(const std::string& applet) {
    std::vector<std::string> command;
    std::string what;
    if (applet == "ncpa.cpl") {
        command = {"nm-connection-editor"};
        what = "A hálózati kapcsolatok";
    } else if (applet == "inetcpl.cpl" || applet == "firewall.cpl") {
        command = {"gnome-control-center", "network"};
        what = "A hálózati beállítások";
    } else {
        return ShellOutcome::failed("A(z) \"" + applet +
                                    "\" beállításoknak nincs megfelelője ezen a rendszeren.");
    }
    const int error = startDetached(command);
    if (error == 0)
        return {};
    const std::string& program = command.front();
    if (error == ENOENT || error == ENOTDIR)
        return ShellOutcome::failed(what + " nem nyithatók meg: a(z) " + program +
                                    " program nincs telepítve.");
    if (error == EACCES || error == EPERM)
        return ShellOutcome::failed(what + " nem nyithatók meg: nincs jogosultság a(z) " + program +
                                    " program futtatásához.");
    return ShellOutcome::failed(what + " nem nyithatók meg: a(z) " + program + " program nem indítható (" +
                                std::strerror(error) + ").");
}

std::int64_t LinuxSystemInfo::uptimeSeconds() {
    std::ifstream in("/proc/uptime");
    double seconds = 0;
    if (in >> seconds)
        return static_cast<std::int64_t>(seconds);
    return 0;
}

namespace {

// Quotes a word for a desktop entry's Exec line.
std::string execQuoted(const std::string& word) {
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

XdgAutostart::XdgAutostart(std::filesystem::path configHome, std::string programFolder,
                           std::filesystem::path dataHome, std::string platform)
    : m_configHome(std::move(configHome)), m_programFolder(std::move(programFolder)),
      m_dataHome(std::move(dataHome)), m_platform(std::move(platform)) {}

std::filesystem::path XdgAutostart::defaultConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config";
}

bool XdgAutostart::add() {
    std::error_code ec;
    std::filesystem::create_directories(file().parent_path(), ec);
    const std::string program = (std::filesystem::path(m_programFolder) / "vonalor").string();
    const std::string text = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Vonalor\n"
                             "Comment=Internet-kapcsolatok figyelése\n"
                             "Exec=" +
                             execQuoted(program) + " --platform " + m_platform + " --home " +
                             execQuoted(std::filesystem::absolute(m_dataHome).string()) +
                             "\n"
                             "X-GNOME-Autostart-enabled=true\n";
    return writeFileAtomically(file(), text);
}

bool XdgAutostart::remove() {
    std::error_code ec;
    return std::filesystem::remove(file(), ec);
}

std::optional<std::string> XdgAutostart::entry() {
    std::ifstream in(file());
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Exec=", 0) == 0)
            return line.substr(5);
    }
    return std::nullopt;
}

} // namespace vonalor
