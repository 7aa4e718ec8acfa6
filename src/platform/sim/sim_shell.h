#pragma once

#include "platform/net.h"
#include "platform/shell.h"

#include <string>
#include <utility>
#include <vector>

namespace vonalor {

// Records what the program asked the shell to open.
class RecordingShell final : public Shell {
public:
    bool open(const std::string& target) override {
        m_opened.push_back(target);
        return true;
    }
    ShellOutcome openControlPanelApplet(const std::string& applet) override {
        if (!m_appletProblem.empty())
            return ShellOutcome::failed(m_appletProblem);
        m_opened.push_back("rundll32.exe shell32.dll,Control_RunDLL " + applet);
        return {};
    }
    const std::vector<std::string>& opened() const { return m_opened; }
    // A system whose settings windows cannot be started, for this reason; empty: they open.
    void setAppletProblem(std::string problem) { m_appletProblem = std::move(problem); }

private:
    std::vector<std::string> m_opened;
    std::string m_appletProblem;
};

// The simulated host's addresses: fixed.
class SimNet final : public Net {
public:
    std::vector<std::string> ipv4Addresses() override { return m_addresses; }
    void setAddresses(std::vector<std::string> addresses) { m_addresses = std::move(addresses); }

private:
    std::vector<std::string> m_addresses{"192.168.1.10", "10.64.12.7"};
};

} // namespace vonalor
