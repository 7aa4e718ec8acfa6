#pragma once

#include "platform/outcome.h"

#include <string>

namespace vonalor {

// What opening a settings window did.
using ShellOutcome = Outcome;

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
