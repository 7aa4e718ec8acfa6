#pragma once

#include "platform/ras.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vonalor {

// The connections NetworkManager holds, over its D-Bus interface on the system bus: the
// phonebook is its profiles of the kinds a user pays for by the minute or the byte (mobile
// broadband, PPPoE, Bluetooth, VPN, WireGuard, and every profile marked metered), or every
// profile when `allProfiles` is set; the active connections are its active connections of
// those profiles, their bytes the kernel's counters of their devices. It reports its changes
// as they happen (its signals, taken on a thread of its own and handed over on a descriptor),
// so nothing is polled while nothing changes.
class NmRas final : public Ras {
public:
    explicit NmRas(bool allProfiles = false, std::filesystem::path netFolder = "/sys/class/net");
    ~NmRas() override;
    NmRas(const NmRas&) = delete;
    NmRas& operator=(const NmRas&) = delete;

    // Whether NetworkManager answers on the system bus.
    static bool running();

    bool reportsChanges() const override { return true; }
    int changeDescriptor() const override;
    void processChanges() override;
    bool reportsPhonebookChanges() const override { return true; }

    std::vector<std::string> entries() override;
    std::vector<RasDevice> devices() override;
    std::vector<RasConnection> activeConnections() override;
    std::uint16_t connectStatus(std::uint32_t handle) override;
    RasStatistics statistics(std::uint32_t handle) override;
    void resetStatistics(std::uint32_t handle) override;
    RasOutcome hangUp(std::uint32_t handle) override;
    std::optional<RasEntryProperties> entryProperties(const std::string& entry) override;
    RasOutcome setEntryProperties(const std::string& entry, const RasEntryProperties& properties) override;
    std::optional<RasDialParams> dialParams(const std::string& entry) override;
    RasOutcome setDialParams(const std::string& entry, const RasDialParams& params) override;
    RasOutcome validateEntryName(const std::string& name) override;
    RasOutcome renameEntry(const std::string& from, const std::string& to) override;
    RasOutcome dial(const std::string& entry) override;
    // NetworkManager's reason, when the activation it accepted ended before it came up.
    std::string dialFailure(const std::string& entry) override;
    RasOutcome editEntry(const std::string& entry) override;
    RasOutcome createEntry() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace vonalor
