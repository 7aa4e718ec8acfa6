#pragma once

#include <string>
#include <utility>

namespace vonalor {

// What opening a settings window did; `problem` says why not, in Hungarian, for the user.
struct ShellOutcome {
    bool ok = true;
    std::string problem;
    static ShellOutcome failed(std::string problem) { return {false, std::move(problem)}; }
    explicit operator bool() const { return ok; }
};

// The desktop shell: opening documents and web addresses with their default programs.
class Shell {
public:
    virtual ~Shell() = default;
    // "open" on a file or address, shown normally; false when nothing could be started.
    virtual bool open(const std::string& target) = 0;
    // One of the system's settings windows by its applet name ("ncpa.cpl": network
    // connections, "inetcpl.cpl": Internet options, "firewall.cpl"); fails when there is none or
    // its program could not be started.
    virtual ShellOutcome openControlPanelApplet(const std::string& applet) = 0;
};

} // namespace vonalor
