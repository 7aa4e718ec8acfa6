#pragma once

#include "platform/outcome.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vonalor {

struct RasDevice {
    std::string name;
    std::string type; // "modem", "isdn", "vpn", ...
    bool operator==(const RasDevice&) const = default;
};

// The system's connect dialog as the program's dial-button watcher finds it.
inline constexpr const char* ConnectDialogTitle = "Csatlakozás a következőhöz: ";
inline constexpr const char* DialButtonText = "&Tárcsázás";

// Connection states as the remote-access service reports them.
namespace rasstate {
inline constexpr std::uint16_t Connected = 0x2000; // below it: still being set up
inline constexpr std::uint16_t Disconnected = 0x2001;
inline constexpr std::uint16_t CallFailed = 601; // what a failed status call reads as
} // namespace rasstate

struct RasConnection {
    std::uint32_t handle = 0;
    std::string entryName;
};

// An entry's stored values as its properties and dial parameters hold them.
struct RasEntryProperties {
    std::string phoneNumber; // the local phone number (or what the backend dials)
    std::string deviceName;
    std::string deviceType;
    bool operator==(const RasEntryProperties&) const = default;
};

struct RasDialParams {
    std::string userName;
    std::string password; // empty when the system keeps none
    bool operator==(const RasDialParams&) const = default;
};

// What a call on the phonebook or a dial did. `problem` is for the user, in Hungarian, when the
// system gave a reason worth telling (a missing permission, a missing program); empty when the
// call failed without one (the behaviour then only beeps).
using RasOutcome = Outcome;

struct RasStatistics {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint64_t speed = 0; // bits per second
};

// The system's remote-access service: its phonebook, devices and connections.
class Ras {
public:
    virtual ~Ras() = default;
    // Phonebook entry names in the system's order.
    virtual std::vector<std::string> entries() = 0;
    // Devices that can carry a remote-access connection.
    virtual std::vector<RasDevice> devices() = 0;

    // The active connections in the system's order.
    virtual std::vector<RasConnection> activeConnections() = 0;
    // The state code of a connection; CallFailed when the service cannot tell.
    virtual std::uint16_t connectStatus(std::uint32_t handle) = 0;
    // Traffic of a connection since its counters were last reset.
    virtual RasStatistics statistics(std::uint32_t handle) = 0;
    virtual void resetStatistics(std::uint32_t handle) = 0;
    // Ends a connection. A failed outcome's problem says why, where the service told (the
    // connection is not known, a helper program is missing or refused).
    virtual RasOutcome hangUp(std::uint32_t handle) = 0;

    // An entry's stored values; nullopt when the system cannot read them.
    virtual std::optional<RasEntryProperties> entryProperties(const std::string& entry) = 0;
    virtual RasOutcome setEntryProperties(const std::string& entry, const RasEntryProperties& properties) = 0;
    virtual std::optional<RasDialParams> dialParams(const std::string& entry) = 0;
    virtual RasOutcome setDialParams(const std::string& entry, const RasDialParams& params) = 0;
    // Whether a new entry could take this name, and renaming one.
    virtual RasOutcome validateEntryName(const std::string& name) = 0;
    virtual RasOutcome renameEntry(const std::string& from, const std::string& to) = 0;

    // Starts connecting an entry as the system does for its user. Where the system asks the user
    // first, this opens its connect dialog, titled ConnectDialogTitle + the entry's name, whose
    // DialButtonText button the program's watcher presses; elsewhere the link is started at once.
    // The outcome says only whether the start was possible: the watch sees the link come up.
    virtual RasOutcome dial(const std::string& entry) = 0;
    // Why the last dial of an entry, accepted when it was asked for, did not bring its link up,
    // in Hungarian (the system's own reason); empty when the service cannot tell.
    virtual std::string dialFailure(const std::string& entry) {
        static_cast<void>(entry);
        return {};
    }
    // How the system describes its dial-up networking component ("DUN WinXP Szervizcsomag 2" on
    // the one system that has a firewall applet for it); empty where it has none.
    virtual std::string dialUpNetworkingDescription() { return {}; }
    // The system's own properties dialog for an entry, and its new-connection wizard.
    virtual RasOutcome editEntry(const std::string& entry) = 0;
    virtual RasOutcome createEntry() = 0;

    // A service that reports its changes calls the listener whenever a connection appears,
    // changes state or goes away, so a watcher need not poll while nothing is connected.
    virtual bool reportsChanges() const { return false; }
    void setChangeListener(std::function<void()> listener) { m_onChange = std::move(listener); }
    // A service told of changes by the system gives a descriptor to watch; when it can be
    // read the owner of the event loop calls processChanges().
    virtual int changeDescriptor() const { return -1; }
    virtual void processChanges() {}

    // A service that is told when the phonebook's entries change calls this listener then, so
    // the connection list need not look every two seconds.
    virtual bool reportsPhonebookChanges() const { return false; }
    void setPhonebookListener(std::function<void()> listener) { m_onPhonebookChange = std::move(listener); }

protected:
    void notifyChange() {
        if (m_onChange)
            m_onChange();
    }
    void notifyPhonebookChange() {
        if (m_onPhonebookChange)
            m_onPhonebookChange();
    }

private:
    std::function<void()> m_onChange;
    std::function<void()> m_onPhonebookChange;
};

} // namespace vonalor
