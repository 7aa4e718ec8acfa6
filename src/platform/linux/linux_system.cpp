#include "platform/linux/linux_system.h"

#include "platform/atomic_file.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <spawn.h>

extern char** environ;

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

bool XdgShell::open(const std::string& target) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    return ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0;
}

bool XdgShell::openControlPanelApplet(const std::string& applet) {
    std::vector<std::string> command;
    if (applet == "ncpa.cpl")
        command = {"nm-connection-editor"};
    else if (applet == "inetcpl.cpl" || applet == "firewall.cpl")
        command = {"gnome-control-center", "network"};
    else
        return false;
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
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
