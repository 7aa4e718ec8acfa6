#pragma once

#include "platform/power.h"

#include <functional>
#include <string>
#include <vector>

namespace vonalor {

// Records the power requests (the demo and the tests never switch the machine off); a refusal
// can be set to see how the program reports one.
class RecordingPower final : public Power {
public:
    PowerOutcome powerOff() override { return request("poweroff"); }
    PowerOutcome hibernate() override { return request("hibernate"); }

    const std::vector<std::string>& requests() const { return m_requests; }
    void refuseWith(std::string refusal) { m_refusal = std::move(refusal); }
    // Called at each request, before it is answered (what the program left on disk by then).
    void setOnRequest(std::function<void()> onRequest) { m_onRequest = std::move(onRequest); }

private:
    PowerOutcome request(const char* what) {
        if (m_onRequest)
            m_onRequest();
        m_requests.emplace_back(what);
        return {m_refusal.empty(), m_refusal};
    }

    std::vector<std::string> m_requests;
    std::string m_refusal;
    std::function<void()> m_onRequest;
};

// Records the programs started; a refusal can be set as for the power requests.
class RecordingPrograms final : public Programs {
public:
    PowerOutcome start(const std::string& path) override {
        m_started.push_back(path);
        return {m_refusal.empty(), m_refusal};
    }

    const std::vector<std::string>& started() const { return m_started; }
    void refuseWith(std::string refusal) { m_refusal = std::move(refusal); }

private:
    std::vector<std::string> m_started;
    std::string m_refusal;
};

} // namespace vonalor
