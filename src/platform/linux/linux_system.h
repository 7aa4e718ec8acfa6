#pragma once

#include "platform/autostart.h"
#include "platform/net.h"
#include "platform/shell.h"
#include "platform/system_info.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vonalor {

// The host's IPv4 addresses from getifaddrs, loopback left out.
class LinuxNet final : public Net {
public:
    std::vector<std::string> ipv4Addresses() override;
};

// Opens documents and addresses with xdg-open. The programs it starts are detached: they
// outlive the call and leave nothing for the program to reap.
class XdgShell final : public Shell {
public:
    bool open(const std::string& target) override;
    // The desktop's network tools stand in for the applets.
    ShellOutcome openControlPanelApplet(const std::string& applet) override;
};

// Uptime from /proc/uptime.
class LinuxSystemInfo final : public SystemInfo {
public:
    std::int64_t uptimeSeconds() override;
};

// The XDG autostart entry: $XDG_CONFIG_HOME/autostart/vonalor.desktop, starting the
// program from its folder on the same platform and data home.
class XdgAutostart final : public Autostart {
public:
    XdgAutostart(std::filesystem::path configHome, std::string programFolder, std::filesystem::path dataHome,
                 std::string platform = "linux");

    bool add() override;
    bool remove() override;
    std::optional<std::string> entry() override;

    // $XDG_CONFIG_HOME, else ~/.config.
    static std::filesystem::path defaultConfigHome();

private:
    std::filesystem::path file() const { return m_configHome / "autostart" / "vonalor.desktop"; }
    std::filesystem::path m_configHome;
    std::string m_programFolder;
    std::filesystem::path m_dataHome;
    std::string m_platform;
};

} // namespace vonalor
