#pragma once

#include <string>

namespace vonalor {

// What the system answered to a power or start request.
struct PowerOutcome {
    bool accepted = false;
    std::string refusal; // why not, in words for the user; empty when accepted
};

// Switching the machine off and hibernating it, as the logged-in user may.
class Power {
public:
    virtual ~Power() = default;
    // Switches off without asking the other programs (a task's switch-off).
    virtual PowerOutcome powerOff() = 0;
    virtual PowerOutcome hibernate() = 0;
};

// Starting a program of the user's choice as a process of its own, which outlives this one.
class Programs {
public:
    virtual ~Programs() = default;
    virtual PowerOutcome start(const std::string& path) = 0;
};

} // namespace vonalor
