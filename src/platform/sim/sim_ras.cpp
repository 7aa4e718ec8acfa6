/*
 * A simulated remote-access service with two halves. The phonebook half rereads and parses a text
 * file on every call, and rewrites it whole and atomically on every change; an inotify watch on
 * the file's folder lets processChanges report edits made by anyone. The connection half keeps
 * connections in memory, timed on the given clock: status and traffic are derived from the current
 * time against each connection's connectedAtMs and fixed byte rates. A scenario from loadScenario
 * becomes a time-sorted event list that attach() starts relative to its own moment. loadScenario
 * must therefore come before attach, which makes no event timer for an empty scenario.
 */
#include "platform/sim/sim_ras.h"

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/timer_service.h"
#include "text/cp1250.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

namespace vonalor {

namespace {

// Written when the file is missing and may be made, or read in its place when it is missing and
// may not.
const char* const defaultPhonebook =
    "# Vonalor simulator phonebook: one item per line, in the system's order.\n"
    "#   entry NAME          a phonebook entry\n"
    "#   device TYPE NAME    a device (TYPE: modem, isdn, vpn, ...)\n"
    "entry Otthon\n"
    "entry Munkahely\n"
    "device modem Standard 56000 bps Modem\n";

// A state code of the setting-up phase (below the connected state).
constexpr std::uint16_t settingUpState = 14;

// Strips trailing carriage returns, spaces and tabs, and leading spaces and tabs, so files with
// CRLF endings read the same: " entry A\r" becomes "entry A".
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    return text.substr(start);
}

// A whole number of digits only; one too long for 64 bits reads as the largest, so that it is
// told as out of range rather than as no number.
std::optional<std::uint64_t> number(const std::string& word) {
    // Anything with a sign, a point or any other non-digit, and the empty word, is no number at
    // all.
    if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : word) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // This checks that value * 10 + digit still fits. For "18446744073709551616" the last step
        // has value 1844674407370955161, above (UINT64_MAX - 6) / 10 = 1844674407370955160, so the
        // result saturates.
        if (value > (UINT64_MAX - digit) / 10)
            return UINT64_MAX;
        value = value * 10 + digit;
    }
    return value;
}

// A timer's interval is an int of milliseconds; a later moment is reached in steps of a day,
// each of which looks again at what is due.
int timerStep(std::int64_t remainingMs) {
    // At least 1 ms, so a moment already due fires on the next turn. At most a day (86,400,000),
    // which fits an int. A 30-day wait becomes 30 one-day steps.
    constexpr std::int64_t longestStep = 24LL * 3600 * 1000;
    return static_cast<int>(std::clamp<std::int64_t>(remainingMs, 1, longestStep));
}

} // namespace

// Creates the default file only when allowed. The watch is set up even when the file is missing,
// so its later arrival is seen.
SimRas::SimRas(std::filesystem::path phonebookFile, const Clock& clock, bool makeMissingFile)
    : m_file(std::move(phonebookFile)), m_makeMissingFile(makeMissingFile), m_clock(clock) {
    // The error code keeps exists() from throwing; a status error counts as missing.
    std::error_code ec;
    if (m_makeMissingFile && !std::filesystem::exists(m_file, ec))
        writeFileAtomically(m_file, defaultPhonebook);
    // The file is replaced whole by editors and by the program itself: watch its folder for
    // the name arriving, changing or going.
    m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A bare file name has no parent, so the current folder is watched.
    const std::filesystem::path folder = m_file.has_parent_path() ? m_file.parent_path() : ".";
    // If inotify cannot start or the folder cannot be watched, m_watch ends at -1, so
    // reportsPhonebookChanges() is false and changeDescriptor() is -1.
    if (m_watch >= 0 &&
        ::inotify_add_watch(m_watch, folder.c_str(),
                            IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM) < 0) {
        ::close(m_watch);
        m_watch = -1;
    }
}

SimRas::~SimRas() {
    if (m_watch >= 0)
        ::close(m_watch);
}

// Drains the non-blocking descriptor until read returns nothing more. Events for other names in
// the folder are ignored, and any number of phonebook events yields one notification.
void SimRas::processChanges() {
    // Aligned for inotify_event because records are read in place from the buffer.
    alignas(inotify_event) char buffer[4096];
    bool phonebook = false;
    for (;;) {
        const ssize_t got = ::read(m_watch, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Only events about a name inside the watched folder carry a name (len > 0).
            if (event->len > 0 && m_file.filename() == event->name)
                phonebook = true;
            // Each record is the fixed header followed by len bytes of padded name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (phonebook)
        notifyPhonebookChange();
}

std::int64_t SimRas::nowMs() const {
    return toEpochMs(m_clock.now());
}

// Each call reads and parses the file anew, so a file edited while the program runs is seen at
// once.
std::vector<std::string> SimRas::entries() {
    std::vector<std::string> result;
    readPhonebook(&result, nullptr);
    return result;
}

std::vector<RasDevice> SimRas::devices() {
    std::vector<RasDevice> result;
    readPhonebook(nullptr, &result);
    return result;
}

// A readable file is returned as is. If it cannot be read and files are made, or it exists but
// cannot be read, the answer is false and callers see no phonebook. Only a missing file in
// read-only mode reads as the default text.
bool SimRas::phonebookBytes(std::string& bytes) const {
    if (readWholeFile(m_file, bytes))
        return true;
    std::error_code ec;
    if (m_makeMissingFile || std::filesystem::exists(m_file, ec))
        return false;
    bytes = defaultPhonebook;
    return true;
}

// On an unreadable file the outputs are left untouched.
void SimRas::readPhonebook(std::vector<std::string>* entries, std::vector<RasDevice>* devices) {
    std::string bytes;
    if (phonebookBytes(bytes))
        parsePhonebook(bytes, entries, devices);
}

// Either output may be null. Entry names are appended; the device list is replaced.
void SimRas::parsePhonebook(std::string_view bytes, std::vector<std::string>* entries,
                            std::vector<RasDevice>* devices) {
    Phonebook phonebook = parse(bytes);
    if (entries) {
        for (Entry& entry : phonebook.entries)
            entries->push_back(std::move(entry.name));
    }
    if (devices)
        *devices = std::move(phonebook.devices);
}

// The first entry of that name wins; duplicates in a hand-edited file are not refused.
SimRas::Entry* SimRas::Phonebook::find(const std::string& name) {
    for (Entry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// Unknown keywords are ignored. An indented line before any entry is read as a top-level line.
SimRas::Phonebook SimRas::parse(std::string_view bytes) {
    // Written by hand: UTF-8 usually, the Windows code page accepted too.
    std::istringstream lines(decodeFileText(bytes));
    Phonebook phonebook;
    std::string line;
    while (std::getline(lines, line)) {
        // Taken before trimming, which would remove the indentation that ties a value to its
        // entry.
        const bool indented = !line.empty() && (line.front() == ' ' || line.front() == '\t');
        line = trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : trimmed(line.substr(space + 1));
        if (indented && !phonebook.entries.empty()) {
            Entry& entry = phonebook.entries.back();
            if (word == "phone")
                entry.properties.phoneNumber = rest;
            else if (word == "user")
                entry.params.userName = rest;
            else if (word == "password")
                entry.params.password = rest;
            else if (word == "uses")
                entry.properties.deviceName = rest;
        } else if (word == "entry" && !rest.empty()) {
            // An "entry" line without a name is skipped, so no entry ever has an empty name.
            phonebook.entries.push_back({rest, {}, {}});
        } else if (word == "dun") {
            phonebook.dialUpNetworking = rest;
        } else if (word == "device") {
            // TYPE is the first word, and the rest, spaces included, is the name: "modem Standard
            // 56000 bps Modem" gives type "modem", name "Standard 56000 bps Modem". A line with
            // only a type is skipped.
            const std::size_t gap = rest.find(' ');
            if (gap != std::string::npos)
                phonebook.devices.push_back({trimmed(rest.substr(gap + 1)), rest.substr(0, gap)});
        }
    }
    // An entry's device type is its device's.
    for (Entry& entry : phonebook.entries) {
        for (const RasDevice& device : phonebook.devices) {
            if (device.name == entry.properties.deviceName)
                entry.properties.deviceType = device.type;
        }
    }
    return phonebook;
}

// Empty only when phonebookBytes fails.
std::optional<SimRas::Phonebook> SimRas::readWhole() {
    std::string bytes;
    if (!phonebookBytes(bytes))
        return std::nullopt;
    return parse(bytes);
}

// Values are written verbatim, so callers refuse multi-line or padded ones first. A device type is
// not written; the next parse recomputes it from the device list. Hand-written comments are lost
// and empty values are left out.
RasOutcome SimRas::write(const Phonebook& phonebook) {
    std::string text = "# Vonalor simulator phonebook: one item per line, in the system's order.\n"
                       "#   entry NAME          a phonebook entry, its values on indented lines\n"
                       "#   device TYPE NAME    a device (TYPE: modem, isdn, vpn, ...)\n"
                       "#   dun TEXT            how the dial-up networking component describes itself\n";
    for (const Entry& entry : phonebook.entries) {
        text += "entry " + entry.name + "\n";
        auto value = [&text](const char* key, const std::string& v) {
            if (!v.empty())
                text += std::string("  ") + key + " " + v + "\n";
        };
        value("phone", entry.properties.phoneNumber);
        value("user", entry.params.userName);
        value("password", entry.params.password);
        value("uses", entry.properties.deviceName);
    }
    for (const RasDevice& device : phonebook.devices)
        text += "device " + device.type + " " + device.name + "\n";
    if (!phonebook.dialUpNetworking.empty())
        text += "dun " + phonebook.dialUpNetworking + "\n";
    if (!writeFileAtomically(m_file, text))
        return RasOutcome::failed();
    return {};
}

namespace {
// What a line of the phonebook file can hold: one line, no surrounding blanks.
bool storable(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos && trimmed(text) == text;
}
} // namespace

// Empty when the file is unreadable or has no dun line.
std::string SimRas::dialUpNetworkingDescription() {
    const auto phonebook = readWhole();
    return phonebook ? phonebook->dialUpNetworking : std::string();
}

// Empty for an unreadable file or an unknown name.
std::optional<RasEntryProperties> SimRas::entryProperties(const std::string& name) {
    auto phonebook = readWhole();
    const Entry* entry = phonebook ? phonebook->find(name) : nullptr;
    if (!entry)
        return std::nullopt;
    return entry->properties;
}

std::optional<RasDialParams> SimRas::dialParams(const std::string& name) {
    auto phonebook = readWhole();
    const Entry* entry = phonebook ? phonebook->find(name) : nullptr;
    if (!entry)
        return std::nullopt;
    return entry->params;
}

// Rereads the file so that changes made by others since the last read are kept.
RasOutcome SimRas::setEntryProperties(const std::string& name, const RasEntryProperties& properties) {
    auto phonebook = readWhole();
    Entry* entry = phonebook ? phonebook->find(name) : nullptr;
    if (!entry || !storable(properties.phoneNumber) || !storable(properties.deviceName))
        return RasOutcome::failed();
    entry->properties = properties;
    return write(*phonebook);
}

RasOutcome SimRas::setDialParams(const std::string& name, const RasDialParams& params) {
    auto phonebook = readWhole();
    Entry* entry = phonebook ? phonebook->find(name) : nullptr;
    if (!entry || !storable(params.userName) || !storable(params.password))
        return RasOutcome::failed();
    entry->params = params;
    return write(*phonebook);
}

// Names are compared exactly, case included.
RasOutcome SimRas::validateEntryName(const std::string& name) {
    // As the system's phonebook: not empty, one line, no leading dot, not taken.
    if (name.empty() || !storable(name) || name.front() == '.')
        return RasOutcome::failed();
    auto phonebook = readWhole();
    if (!phonebook || phonebook->find(name))
        return RasOutcome::failed();
    return {};
}

// Validation also refuses renaming to the current name, which is taken.
RasOutcome SimRas::renameEntry(const std::string& from, const std::string& to) {
    if (!validateEntryName(to))
        return RasOutcome::failed();
    auto phonebook = readWhole();
    Entry* entry = phonebook ? phonebook->find(from) : nullptr;
    if (!entry)
        return RasOutcome::failed();
    entry->name = to;
    return write(*phonebook);
}

// The entry takes the first device and its type; with no devices it has none.
RasOutcome SimRas::addEntry(const std::string& name) {
    if (!validateEntryName(name))
        return RasOutcome::failed("A kapcsolat neve üres, foglalt vagy nem használható.");
    auto phonebook = readWhole();
    if (!phonebook)
        return RasOutcome::failed();
    Entry entry{name, {}, {}};
    if (!phonebook->devices.empty()) {
        entry.properties.deviceName = phonebook->devices.front().name;
        entry.properties.deviceType = phonebook->devices.front().type;
    }
    phonebook->entries.push_back(std::move(entry));
    return write(*phonebook);
}

// Refused when the entry is unknown or already connected.
RasOutcome SimRas::dial(const std::string& name) {
    auto phonebook = readWhole();
    if (!phonebook || !phonebook->find(name))
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + name + "\"");
    if (findByName(name))
        return RasOutcome::failed("A(z) \"" + name + "\" kapcsolat már létrejött.");
    // Cleared on each dial, so dialFailure reports only the latest one.
    m_failedDial = {};
    // An armed failure is used once: the dial is accepted but no connection is made, and the
    // reason stays readable through dialFailure.
    if (!m_nextDialFailure.empty()) {
        m_failedDial = {name, std::exchange(m_nextDialFailure, {})};
        return {};
    }
    // With windows the dialog is shown and its dial button later calls dialPressed; without them
    // the connection starts at once.
    if (m_windows)
        m_windows->showConnectDialog(name);
    else
        dialPressed(name);
    return {};
}

// Checked again because the connection may have come up while the dialog was open.
void SimRas::dialPressed(const std::string& name) {
    if (!findByName(name))
        connect(name, DialSetupSeconds);
}

RasOutcome SimRas::editEntry(const std::string& name) {
    auto phonebook = readWhole();
    if (!phonebook || !phonebook->find(name))
        return RasOutcome::failed();
    if (!m_windows)
        return RasOutcome::failed("A kapcsolat tulajdonságai csak a programablakból nyithatók meg.");
    m_windows->showEntryProperties(name);
    return {};
}

RasOutcome SimRas::createEntry() {
    if (!m_windows)
        return RasOutcome::failed("Az új kapcsolat varázsló csak a programablakból nyitható meg.");
    m_windows->showNewConnectionWizard();
    return {};
}

std::vector<RasConnection> SimRas::activeConnections() {
    std::vector<RasConnection> result;
    for (const Connection& connection : m_connections)
        result.push_back({connection.handle, connection.name});
    return result;
}

SimRas::Connection* SimRas::find(std::uint32_t handle) {
    for (Connection& connection : m_connections) {
        if (connection.handle == handle)
            return &connection;
    }
    return nullptr;
}

// Order is insertion order, so an empty name means the oldest live connection.
SimRas::Connection* SimRas::findByName(const std::string& name) {
    if (m_connections.empty())
        return nullptr;
    if (name.empty())
        return &m_connections.front();
    for (Connection& connection : m_connections) {
        if (connection.name == name)
            return &connection;
    }
    return nullptr;
}

// A failing status call wins over "disconnecting"; before connectedAtMs the connection reports the
// setting-up state.
std::uint16_t SimRas::connectStatus(std::uint32_t handle) {
    const Connection* connection = find(handle);
    if (!connection || connection->statusFails)
        return rasstate::CallFailed;
    if (connection->disconnecting)
        return rasstate::Disconnected;
    return nowMs() < connection->connectedAtMs ? settingUpState : rasstate::Connected;
}

// Traffic counts from connectedAtMs, not from the dial, so it is zero while setting up.
RasStatistics SimRas::rawStatistics(const Connection& connection) const {
    RasStatistics stats;
    const std::int64_t online = nowMs() - connection.connectedAtMs;
    if (online <= 0)
        return stats;
    // Whole seconds and the rest apart, so that a high rate over a long time does not overflow.
    const auto ms = static_cast<std::uint64_t>(online);
    // For a rate of 4800 and 2500 ms online: 4800 * 2 + 4800 * 500 / 1000 = 9600 + 2400 = 12000
    // bytes.
    auto bytes = [ms](std::uint64_t rate) { return rate * (ms / 1000) + rate * (ms % 1000) / 1000; };
    stats.bytesSent = bytes(connection.traffic.sendRate);
    stats.bytesReceived = bytes(connection.traffic.receiveRate);
    stats.speed = connection.traffic.speed;
    return stats;
}

RasStatistics SimRas::statistics(std::uint32_t handle) {
    const Connection* connection = find(handle);
    if (!connection)
        return {};
    RasStatistics stats = rawStatistics(*connection);
    // The baseline is subtracted with a floor of zero.
    stats.bytesSent -= std::min(stats.bytesSent, connection->baseline.bytesSent);
    stats.bytesReceived -= std::min(stats.bytesReceived, connection->baseline.bytesReceived);
    return stats;
}

void SimRas::resetStatistics(std::uint32_t handle) {
    // The current raw counters become the baseline, so later reads start from zero.
    if (Connection* connection = find(handle))
        connection->baseline = rawStatistics(*connection);
}

// Neither the phonebook nor duplicate names are checked. Handles count up from 0x10000 and are not
// reused.
std::uint32_t SimRas::connect(const std::string& name, int setupSeconds, Traffic traffic) {
    Connection connection;
    connection.handle = m_nextHandle++;
    connection.name = name;
    connection.dialledAtMs = nowMs();
    connection.connectedAtMs =
        connection.dialledAtMs + std::clamp(setupSeconds, 0, LongestSetupSeconds) * 1000LL;
    connection.traffic = traffic;
    m_connections.push_back(connection);
    // Rearmed before notifying, so the new connection's end of set-up gets a timer.
    scheduleTransition();
    notifyChange();
    return connection.handle;
}

void SimRas::drop(const std::string& name) {
    if (const Connection* connection = findByName(name)) {
        const std::uint32_t handle = connection->handle;
        std::erase_if(m_connections, [handle](const Connection& c) { return c.handle == handle; });
        notifyChange();
    }
}

RasOutcome SimRas::hangUp(std::uint32_t handle) {
    const auto removed =
        std::erase_if(m_connections, [handle](const Connection& c) { return c.handle == handle; });
    if (removed == 0)
        return RasOutcome::failed("A kapcsolat már nem él.");
    notifyChange();
    return {};
}

void SimRas::setDisconnecting(const std::string& name) {
    if (Connection* connection = findByName(name)) {
        connection->disconnecting = true;
        notifyChange();
    }
}

void SimRas::setStatusFails(const std::string& name) {
    if (Connection* connection = findByName(name)) {
        connection->statusFails = true;
        notifyChange();
    }
}

// The first bad line stops reading and leaves the current scenario untouched.
bool SimRas::loadScenario(const std::string& text, std::string* error) {
    std::vector<Event> events;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // A '#' anywhere starts a comment, so names cannot contain one.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        auto fail = [&](const std::string& problem) {
            if (error)
                *error = "line " + std::to_string(lineNumber) + " (\"" + line + "\"): " + problem;
            return false;
        };
        // A value out of its range is refused rather than wrapped round into another one.
        auto inRange = [](const std::string& word, std::uint64_t max) -> std::optional<std::uint64_t> {
            const auto value = number(word);
            return value && *value <= max ? value : std::nullopt;
        };
        std::istringstream words(line);
        std::string at, seconds, verb;
        words >> at >> seconds >> verb;
        // A non-number gets the format message, a number that is too large the range message: "at
        // 99999999999" is refused by range.
        if (at != "at" || !number(seconds))
            return fail("expected \"at SECONDS ...\"");
        const auto when = inRange(seconds, LongestScenarioSeconds);
        if (!when)
            return fail("at takes seconds from 0 to " + std::to_string(LongestScenarioSeconds));
        Event event;
        // Ten years of seconds times 1000 fits easily in 64 bits.
        event.atMs = static_cast<std::int64_t>(*when) * 1000;
        event.verb = verb;
        std::vector<std::string> rest;
        for (std::string word; words >> word;)
            rest.push_back(word);
        if (verb == "connect") {
            // The name runs up to the first option word.
            struct Option {
                const char* name;
                std::uint64_t max;
            };
            static constexpr Option options[] = {{"setup", LongestSetupSeconds},
                                                 {"speed", HighestSpeed},
                                                 {"send", HighestByteRate},
                                                 {"receive", HighestByteRate}};
            auto findOption = [](const std::string& word) {
                return std::find_if(std::begin(options), std::end(options),
                                    [&word](const Option& option) { return word == option.name; });
            };
            std::size_t i = 0;
            // Name words are joined by single spaces up to the first option keyword, so runs of
            // blanks collapse, and a name cannot contain a keyword word.
            for (; i < rest.size() && findOption(rest[i]) == std::end(options); ++i)
                event.name += (event.name.empty() ? "" : " ") + rest[i];
            if (event.name.empty())
                return fail("connect needs a connection name");
            // Options go in pairs; a missing value fails, and a repeated option's last value wins.
            for (; i < rest.size(); i += 2) {
                const auto option = findOption(rest[i]);
                if (option == std::end(options))
                    return fail("unknown option " + rest[i]);
                const auto value = i + 1 < rest.size() ? inRange(rest[i + 1], option->max) : std::nullopt;
                if (!value)
                    return fail(rest[i] + " takes a whole number from 0 to " + std::to_string(option->max));
                if (rest[i] == "setup")
                    event.setup = static_cast<int>(*value);
                else if (rest[i] == "speed")
                    event.traffic.speed = *value;
                else if (rest[i] == "send")
                    event.traffic.sendRate = *value;
                else
                    event.traffic.receiveRate = *value;
            }
        } else if (verb == "drop" || verb == "disconnecting" || verb == "status-fails") {
            // The name is optional; empty means the first connection when the event runs.
            for (const std::string& word : rest)
                event.name += (event.name.empty() ? "" : " ") + word;
        } else {
            return fail("unknown action \"" + verb + "\" (connect, drop, disconnecting, status-fails)");
        }
        events.push_back(std::move(event));
    }
    // Stable, so events at the same second keep their file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.atMs < b.atMs; });
    m_scenario = std::move(events);
    m_nextEvent = 0;
    return true;
}

// Scenario seconds count from this moment.
void SimRas::attach(TimerService& timers) {
    m_attachedAtMs = nowMs();
    // When a set-up ends, listeners are told and the timer is rearmed for the next ending.
    m_transitionTimer = &timers.createTimer("SimRasTransitions", 1, false, [this] {
        notifyChange();
        scheduleTransition();
    });
    if (m_scenario.empty())
        return;
    m_eventTimer = &timers.createTimer("SimRasScenario", 1, false, [this] { runDueEvents(); });
    // Events at second 0 run at once, before any timer fires.
    runDueEvents();
}

void SimRas::scheduleTransition() {
    // A connection that finishes setting up reports it, as a real service does.
    if (!m_transitionTimer)
        return;
    const std::int64_t now = nowMs();
    std::int64_t next = 0;
    for (const Connection& connection : m_connections) {
        // Zero means none, which cannot clash with a real epoch time.
        if (connection.connectedAtMs > now && (next == 0 || connection.connectedAtMs < next))
            next = connection.connectedAtMs;
    }
    if (next == 0) {
        m_transitionTimer->setEnabled(false);
        return;
    }
    // With the earliest end at 13000 and now 10000, the timer is set to 3000 ms.
    m_transitionTimer->setInterval(timerStep(next - now));
    m_transitionTimer->setEnabled(true);
}

void SimRas::runDueEvents() {
    const std::int64_t elapsed = nowMs() - m_attachedAtMs;
    // Every event due by now runs in one pass, in sorted order.
    while (m_nextEvent < m_scenario.size() && m_scenario[m_nextEvent].atMs <= elapsed) {
        const Event& event = m_scenario[m_nextEvent++];
        if (event.verb == "connect")
            connect(event.name, event.setup, event.traffic);
        else if (event.verb == "drop")
            drop(event.name);
        else if (event.verb == "disconnecting")
            setDisconnecting(event.name);
        else if (event.verb == "status-fails")
            setStatusFails(event.name);
    }
    if (!m_eventTimer)
        return;
    if (m_nextEvent < m_scenario.size()) {
        // The next event at 40000 ms with 2000 ms elapsed gives an interval of 38000.
        m_eventTimer->setInterval(timerStep(m_scenario[m_nextEvent].atMs - elapsed));
        m_eventTimer->setEnabled(true);
    } else {
        m_eventTimer->setEnabled(false);
    }
}

} // namespace vonalor
