#pragma once

#include "platform/ras.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vonalor {

// Dial-up on Linux: the pppd peers are the phonebook, serial modems the devices, the ppp
// network interfaces the active connections (named by the peer whose pid file names the
// interface, or else by the peer its pppd was called with), their kernel counters the statistics. pon and
// poff start and end the links. The peers' user names and phone numbers are in their files, the passwords in
// the pap and chap secrets beside the peers folder.
class PppRas final : public Ras {
public:
    explicit PppRas(std::filesystem::path peersFolder = "/etc/ppp/peers",
                    std::filesystem::path devFolder = "/dev",
                    std::filesystem::path netFolder = "/sys/class/net",
                    std::filesystem::path runFolder = "/run", std::filesystem::path procFolder = "/proc");
    ~PppRas() override;
    PppRas(const PppRas&) = delete;
    PppRas& operator=(const PppRas&) = delete;

    // Why there is no phonebook to read (no peers folder, or one the user may not read), in
    // Hungarian; empty when the peers can be listed.
    std::string phonebookProblem() const;

    // How long pon and poff are waited for. pon returns once pppd has gone to the background;
    // one that keeps it longer (a peer with "nodetach") is left to run: the link is on its way.
    void setHelperWait(int milliseconds) { m_helperWait = milliseconds; }

    // The kernel reports links and addresses coming and going on a netlink socket.
    bool reportsChanges() const override { return m_netlink >= 0; }
    int changeDescriptor() const override { return m_netlink; }
    void processChanges() override;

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
    RasOutcome editEntry(const std::string& entry) override;
    RasOutcome createEntry() override;

private:
    struct Interface {
        std::string name;
        std::uint32_t index = 0;
    };
    std::vector<Interface> interfaces();
    std::string interfaceOf(std::uint32_t handle);
    RasStatistics counters(const std::string& interfaceName);
    bool known(const std::string& entry);
    // The peer a link's pppd was started for ("pppd call PEER"), from its pid file and its
    // command line; empty when neither tells.
    std::string calledPeer(const std::string& interfaceName);
    std::filesystem::path peerFile(const std::string& entry) const { return m_peers / entry; }
    RasOutcome writePeerFile(const std::string& entry, const std::string& text);

    std::filesystem::path m_peers;
    std::filesystem::path m_dev;
    std::filesystem::path m_net;
    std::filesystem::path m_run;
    std::filesystem::path m_proc;
    std::vector<std::pair<std::uint32_t, RasStatistics>> m_baselines;
    int m_netlink = -1;
    int m_helperWait = 10000;
};

} // namespace vonalor
