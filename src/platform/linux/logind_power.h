#pragma once

#include "platform/power.h"

#include <string>

namespace vonalor {

// Power requests to systemd-logind over D-Bus (org.freedesktop.login1.Manager): a logged-in
// user needs no privilege for them. CanPowerOff / CanHibernate are asked first, so a refusal
// is told in words rather than left to a silent nothing.
class LogindPower final : public Power {
public:
    // An empty address means the system bus, where logind lives; tests give a bus of their own.
    explicit LogindPower(std::string busAddress = {});

    PowerOutcome powerOff() override;
    PowerOutcome hibernate() override;

private:
    PowerOutcome request(const char* question, const char* method, const char* what);

    std::string m_busAddress;
};

// A program started as a process of its own, detached from this one.
class DetachedPrograms final : public Programs {
public:
    PowerOutcome start(const std::string& path) override;
};

} // namespace vonalor
