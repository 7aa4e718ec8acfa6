#pragma once

#include "platform/ras.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vonalor {

class Clock;
class Timer;
class TimerService;

// The simulator's remote-access service.
//
// Its phonebook and devices come from a small text file in the data home, read anew on
// every call, so entries can be added while the program runs:
//
//   # comment
//   entry Otthon
//   device modem Standard 56000 bps Modem
//   dun DUN WinXP Szervizcsomag 2     the dial-up networking component's description
//
// An entry's stored values follow it on indented lines:
//
//   entry Otthon
//     phone 0651234567
//     user felhasznalo
//     password titok
//     uses Standard 56000 bps Modem
//
// A missing file is created with two entries and one modem. The program's own changes (the
// "Kapcsolatok" page, renaming, the simulated wizard) rewrite it whole.
//
// Connections live on the clock it is given (virtual time in tests): one is set up for a
// number of seconds, then connected, carrying traffic at fixed rates, until it is dropped.
// A scenario drives them at given seconds after attach():
//
//   at 2 connect Otthon setup 3 speed 53333 send 600 receive 4800
//   at 40 disconnecting          the first connection reports "disconnected" while still listed
//   at 41 status-fails           its status call fails
//   at 95 drop                   the first connection goes away (or: drop NAME)
// The simulated system's own windows (its connect dialog, an entry's properties, the
// new-connection wizard): real windows of the desktop program. Without them the simulator
// dials at once, as a system without a connect dialog does.
class SimSystemWindows {
public:
    virtual ~SimSystemWindows() = default;
    virtual void showConnectDialog(const std::string& entry) = 0;
    virtual void showEntryProperties(const std::string& entry) = 0;
    virtual void showNewConnectionWizard() = 0;
};

class SimRas final : public Ras {
public:
    // Without `makeMissingFile` a missing phonebook file is not made; it reads as the default one.
    SimRas(std::filesystem::path phonebookFile, const Clock& clock, bool makeMissingFile = true);
    ~SimRas() override;
    SimRas(const SimRas&) = delete;
    SimRas& operator=(const SimRas&) = delete;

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
    bool reportsChanges() const override { return true; }

    void setSystemWindows(SimSystemWindows* windows) { m_windows = windows; }
    // The connect dialog's dial button: the connection is set up in DialSetupSeconds.
    void dialPressed(const std::string& entry);
    // The simulated wizard's last page: a new entry on the first device.
    RasOutcome addEntry(const std::string& name);
    static constexpr int DialSetupSeconds = 3;
    // The phonebook file is watched (inotify on its folder) where the system allows it.
    bool reportsPhonebookChanges() const override { return m_watch >= 0; }
    int changeDescriptor() const override { return m_watch; }
    void processChanges() override;

    struct Traffic {
        std::uint64_t speed = 53'333;
        std::uint64_t sendRate = 600; // bytes per second
        std::uint64_t receiveRate = 4'800;
    };

    // Driving the connections directly (tests, the command line's session simulator).
    std::uint32_t connect(const std::string& name, int setupSeconds, Traffic traffic);
    std::uint32_t connect(const std::string& name, int setupSeconds) {
        return connect(name, setupSeconds, Traffic{});
    }
    // Drops the named connection, or the first one when the name is empty.
    void drop(const std::string& name = {});
    void setDisconnecting(const std::string& name = {});
    void setStatusFails(const std::string& name = {});
    // The next dial is accepted but its link never comes, for this reason (dialFailure).
    void failNextDial(std::string reason) { m_nextDialFailure = std::move(reason); }
    std::string dialFailure(const std::string& entry) override {
        return entry == m_failedDial.first ? m_failedDial.second : std::string();
    }

    // Reads a scenario; false with the line's number, its text and the problem when it cannot
    // be read (a number out of its range among them).
    bool loadScenario(const std::string& text, std::string* error);
    // Runs the scenario's events at their seconds from now, on the given timers.
    void attach(TimerService& timers);

    static constexpr const char* FileName = "sim-phonebook.txt";
    std::string dialUpNetworkingDescription() override;

    // The ranges of a scenario's numbers: ten years of seconds, a day's set-up, 10 Gbit/s.
    static constexpr std::int64_t LongestScenarioSeconds = 10LL * 365 * 24 * 3600;
    static constexpr int LongestSetupSeconds = 24 * 3600;
    static constexpr std::uint64_t HighestSpeed = 10'000'000'000;
    static constexpr std::uint64_t HighestByteRate = HighestSpeed / 8;

    // The entries and devices of a phonebook file's bytes.
    static void parsePhonebook(std::string_view bytes, std::vector<std::string>* entries,
                               std::vector<RasDevice>* devices);

private:
    std::string m_nextDialFailure;
    std::pair<std::string, std::string> m_failedDial; // the entry, the reason
    struct Entry {
        std::string name;
        RasEntryProperties properties;
        RasDialParams params;
    };
    struct Phonebook {
        std::vector<Entry> entries;
        std::vector<RasDevice> devices;
        std::string dialUpNetworking;
        Entry* find(const std::string& name);
    };
    static Phonebook parse(std::string_view bytes);
    std::optional<Phonebook> readWhole();
    RasOutcome write(const Phonebook& phonebook);

    struct Connection {
        std::uint32_t handle = 0;
        std::string name;
        std::int64_t dialledAtMs = 0;
        std::int64_t connectedAtMs = 0;
        Traffic traffic;
        bool disconnecting = false;
        bool statusFails = false;
        RasStatistics baseline;
    };
    struct Event {
        std::int64_t atMs = 0; // from attach()
        std::string verb;
        std::string name;
        int setup = 0;
        Traffic traffic;
    };

    bool phonebookBytes(std::string& bytes) const;
    void readPhonebook(std::vector<std::string>* entries, std::vector<RasDevice>* devices);
    Connection* find(std::uint32_t handle);
    Connection* findByName(const std::string& name);
    RasStatistics rawStatistics(const Connection& connection) const;
    std::int64_t nowMs() const;
    void runDueEvents();
    void scheduleTransition();

    std::filesystem::path m_file;
    bool m_makeMissingFile = true;
    const Clock& m_clock;
    std::vector<Connection> m_connections;
    std::uint32_t m_nextHandle = 0x10000;
    std::vector<Event> m_scenario;
    std::size_t m_nextEvent = 0;
    std::int64_t m_attachedAtMs = 0;
    Timer* m_eventTimer = nullptr;
    Timer* m_transitionTimer = nullptr;
    int m_watch = -1; // inotify on the phonebook's folder
    SimSystemWindows* m_windows = nullptr;
};

} // namespace vonalor
