/*
 * Linux services for the host's addresses, opening things, uptime and the autostart entry, each
 * read straight from the system or started as a program. The autostart entry is a desktop file
 * written whole by writeFileAtomically, whose Exec line restarts the program with the same
 * platform and data home.
 */
#include "platform/linux/linux_system.h"

#include "platform/atomic_file.h"
#include "platform/linux/program_run.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <netinet/in.h>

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
        // Copied into a sockaddr_in because the list holds a generic sockaddr; the family check
        // above makes it an IPv4 address.
        std::memcpy(&address, item->ifa_addr, sizeof address);
        // The top octet in host order: any address 127.x.x.x is loopback and left out.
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
    // Counts as opened only when startProgram reports the program still running; anything else
    // gives false.
    return startProgram({"xdg-open", target}).status == ProgramRun::Status::StillRunning;
}

ShellOutcome XdgShell::openControlPanelApplet(const std::string& applet) {
    std::vector<std::string> command;
    std::string what;
    // Only these applet names have a counterpart; any other gives a failure text that names it.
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
    const std::string& program = command.front();
    // A failure names the program, e.g. "A hálózati kapcsolatok nem nyithatók meg: a(z)
    // nm-connection-editor program nincs telepítve."
    switch (startProgram(command).status) {
    case ProgramRun::Status::StillRunning:
        return {};
    case ProgramRun::Status::NotFound:
        return ShellOutcome::failed(what + " nem nyithatók meg: a(z) " + program +
                                    " program nincs telepítve.");
    case ProgramRun::Status::NotPermitted:
        return ShellOutcome::failed(what + " nem nyithatók meg: nincs jogosultság a(z) " + program +
                                    " program futtatásához.");
    default:
        return ShellOutcome::failed(what + " nem nyithatók meg: a(z) " + program + " program nem indítható.");
    }
}

std::int64_t LinuxSystemInfo::uptimeSeconds() {
    std::ifstream in("/proc/uptime");
    double seconds = 0;
    // The first number of /proc/uptime, truncated to whole seconds; an unreadable file gives 0.
    if (in >> seconds)
        return static_cast<std::int64_t>(seconds);
    return 0;
}

namespace {

// Quotes a word for a desktop entry's Exec line.
std::string execQuoted(const std::string& word) {
    // Puts a backslash before a double quote, backquote, dollar or backslash, inside double
    // quotes: /opt/a$b becomes "/opt/a\$b".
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
    // An empty XDG_CONFIG_HOME counts as unset; without HOME the folder is ./.config.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config";
}

bool XdgAutostart::add() {
    std::error_code ec;
    // A folder that cannot be made is not reported here; the write below then fails and add()
    // returns false.
    std::filesystem::create_directories(file().parent_path(), ec);
    const std::string program = (std::filesystem::path(m_programFolder) / "vonalor").string();
    // The data home is made absolute because the desktop starts the entry from a working folder of
    // its own.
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
    // False both when the file was absent and when it could not be removed.
    return std::filesystem::remove(file(), ec);
}

std::optional<std::string> XdgAutostart::entry() {
    std::ifstream in(file());
    std::string line;
    while (std::getline(in, line)) {
        // The first line starting with "Exec=" wins and its text after the key is returned; a
        // missing file or no such line gives nullopt.
        if (line.rfind("Exec=", 0) == 0)
            return line.substr(5);
    }
    return std::nullopt;
}

} // namespace vonalor
