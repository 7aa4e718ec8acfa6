/*
 * Serves the dial-up phonebook from pppd's own files. Each regular file in the peers folder is an
 * entry, each ppp interface under the net folder is an active connection whose handle is its
 * interface index, and the pon and poff helpers start and end links. A link is traced back to its
 * peer through the ppp-NAME.pid files pppd writes for a link name, or else through the call
 * argument of the running pppd. Properties and dial parameters are read from, and written back
 * into, the peer file and the pap and chap secrets, with words split the way pppd splits them. A
 * netlink route socket opened at construction reports link and address changes, and byte counts
 * are the kernel's interface counters less a per-handle baseline.
 */
#include "platform/linux/ppp_ras.h"

#include "platform/atomic_file.h"
#include "platform/linux/program_run.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vonalor {

namespace {

const char* const NeedsRootText = " A pppd kapcsolatait a rendszergazda (root) módosíthatja.";

// The first line of a file, without its newline. It is empty when the file cannot be opened or is
// empty, and callers take empty as "not there".
std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// A decimal counter from a sysfs file. It is 0 when the file is missing or holds no number, so an
// interface that has gone reads as no bytes.
std::uint64_t counter(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::uint64_t value = 0;
    in >> value;
    return value;
}

// Splits at newlines. A last line with no newline is still returned, and a trailing newline adds
// no empty line, so joined(lines(t)) gives t back with one newline at its end. Empty lines in the
// middle are kept.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        result.push_back(line);
    return result;
}

// Every item ends with a newline, the last one included, so a rewritten file always ends in one.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += item + "\n";
    return text;
}

// The words of an options line as pppd reads them: blanks separate, single or double quotes
// hold blanks, a backslash takes the next character, '#' starts a comment.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Taken before the character is examined, so a closing quote sees itself as inside a quote
        // and clears it.
        const bool quoted = quote != 0;
        // A backslash takes the next character even inside quotes. A backslash as the last
        // character of the line falls through to the last branch and is kept as it is.
        if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if ((c == '"' || c == '\'') && (!quoted || c == quote)) {
            // Only the kind of quote that opened may close, so the other kind inside is literal.
            // The quotes themselves are dropped, and because inWord is set, a pair "" still yields
            // an empty word.
            quote = quoted ? 0 : c;
            inWord = true;
        } else if (!quoted && c == '#') {
            // A '#' starts a comment only outside quotes, but it does so anywhere, even in the
            // middle of a word: a#b gives the word a.
            break;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            // A newline never reaches this point, because callers split lines first.
            if (inWord)
                result.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An unclosed quote runs to the end of the line, and its text is kept as the last word.
    if (inWord)
        result.push_back(word);
    return result;
}

// Wraps text in double quotes and backslashes every double quote and backslash, so words() reads
// it back as one word. For example, ab"c becomes "ab\"c". Blanks and single quotes need no escape
// inside the double quotes.
std::string quotedWord(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Whether the first word of a line names a serial device: a path under /dev/ or a name starting
// with tty.
bool deviceWord(const std::string& word) {
    return word.rfind("/dev/", 0) == 0 || word.rfind("tty", 0) == 0;
}

// One line of text with no control characters: what a peer file or a secret can hold.
bool storable(const std::string& text) {
    // Rejects bytes below 0x20 and DEL. Bytes of 0x80 and above, such as those of UTF-8 text,
    // pass.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Where the phone number of a connect line is: the word after "-T" in the chat command.
struct PhoneSpot {
    // npos means the line has no -T number, and then length stays 0.
    std::size_t position = std::string::npos;
    std::size_t length = 0;
};
// The spot is a position in the raw line, not an index into its words, so the number can be
// replaced in place and the rest of the line, quoting included, is left untouched.
PhoneSpot phoneSpot(const std::string& line) {
    const std::vector<std::string> items = words(line);
    // Only a line whose first word is connect and that has a command after it.
    if (items.size() < 2 || items[0] != "connect")
        return {};
    // "-T" as an option of its own, not inside a path such as /tmp/x-Tb/chat.
    std::size_t mark = line.find("-T", line.find("connect") + 7);
    // A -T counts only when a blank or a quote comes right before it; otherwise the search goes on
    // past it.
    while (mark != std::string::npos && std::string(" \t\"'").find(line[mark - 1]) == std::string::npos)
        mark = line.find("-T", mark + 2);
    if (mark == std::string::npos)
        return {};
    std::size_t start = mark + 2;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    std::size_t end = start;
    // The number runs to the next blank or quote. A -T at the very end of the line gives a spot of
    // length 0 at the line's end, which still counts as found.
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '"' &&
           line[end] != '\'')
        ++end;
    return {start, end - start};
}

// The number a chat script dials itself (ATDT0612345), when it names none by -T.
std::string chatScriptNumber(const std::string& line) {
    const std::vector<std::string> items = words(line);
    // Each word after connect is split again, because the chat command is usually one quoted word.
    // The first -f found names the script.
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::vector<std::string> chat = words(items[i]);
        for (std::size_t j = 0; j + 1 < chat.size(); ++j) {
            if (chat[j] == "-f") {
                std::string script;
                // An unreadable script, or one with no ATD, gives no number; no later -f is tried.
                if (!readWholeFile(chat[j + 1], script))
                    return {};
                // Takes the first ATD in the script, skips one T or P after it, and then takes the
                // run of dialling characters. ATDT0612345 gives 0612345 and ATDP*99# gives *99#; a
                // quote or a blank ends the run.
                const std::size_t at = script.find("ATD");
                if (at == std::string::npos)
                    return {};
                std::size_t start = at + 3;
                if (start < script.size() && (script[start] == 'T' || script[start] == 'P'))
                    ++start;
                std::size_t end = start;
                while (end < script.size() &&
                       std::string("0123456789*#,+-wW").find(script[end]) != std::string::npos)
                    ++end;
                return script.substr(start, end - start);
            }
        }
    }
    return {};
}

// A secrets file's password for a user: "client server secret ...", the first line for him.
std::optional<std::string> secretOf(const std::filesystem::path& file, const std::string& user) {
    std::string text;
    if (!readWholeFile(file, text))
        return std::nullopt;
    for (const std::string& line : lines(text)) {
        const std::vector<std::string> items = words(line);
        // Only the client column is matched; the server column is not checked. The secret is the
        // third word, with its quotes removed by words().
        if (items.size() >= 3 && items[0] == user)
            return items[2];
    }
    return std::nullopt;
}

// A message naming the entry, the file and the error, followed by NeedsRootText.
std::string writeProblem(const std::string& entry, const std::filesystem::path& file,
                         const std::string& error) {
    return "A(z) \"" + entry + "\" kapcsolat beállításai nem írhatók: " + file.string() + " (" + error +
           ")." + NeedsRootText;
}

// Replaces a file as a whole, keeping its owner and permissions (the peers and secrets are
// usually root's and the dip group's, the secrets readable by root alone).
bool replaceFile(const std::filesystem::path& file, const std::string& text, std::string* error) {
    struct stat before {};
    // The old mode and owner are read before writeFileAtomically replaces the file, because
    // afterwards stat would describe the new file.
    const bool existed = ::stat(file.c_str(), &before) == 0;
    if (!writeFileAtomically(file, text, error))
        return false;
    // A file that did not exist keeps whatever writeFileAtomically gave it. Only a file that
    // existed gets its old mode bits back, 07777 covering the permissions, setuid, setgid and
    // sticky bits.
    if (existed) {
        ::chmod(file.c_str(), before.st_mode & 07777);
        if (::chown(file.c_str(), before.st_uid, before.st_gid) != 0) {
            // Only root may give a file away; the user's own files stay his.
        }
    }
    return true;
}

// The first non-empty line of a helper's output, quoted as the reason in error messages. It is
// empty when the helper printed nothing.
std::string firstOutputLine(const std::string& output) {
    for (const std::string& line : lines(output)) {
        if (!line.empty())
            return line;
    }
    return {};
}

} // namespace

// Subscribes a netlink route socket to link changes and IPv4 address changes, so ppp interfaces
// appearing, disappearing or getting an address wake the owner. On any failure the socket is
// closed and m_netlink keeps its initial value; the destructor and processChanges check it before
// use.
PppRas::PppRas(std::filesystem::path peersFolder, std::filesystem::path devFolder,
               std::filesystem::path netFolder, std::filesystem::path runFolder,
               std::filesystem::path procFolder)
    : m_peers(std::move(peersFolder)), m_dev(std::move(devFolder)), m_net(std::move(netFolder)),
      m_run(std::move(runFolder)), m_proc(std::move(procFolder)) {
    // Non-blocking, so processChanges can drain it until nothing is left. Close-on-exec, so the
    // programs that pon and poff run do not inherit it.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    m_netlink = fd;
}

PppRas::~PppRas() {
    if (m_netlink >= 0)
        ::close(m_netlink);
}

// Empty when the peers folder can be listed. Otherwise the message tells a missing folder apart
// from one that cannot be read.
std::string PppRas::phonebookProblem() const {
    std::error_code ec;
    std::filesystem::directory_iterator probe(m_peers, ec);
    if (!ec)
        return {};
    if (ec == std::errc::no_such_file_or_directory)
        return "Nincs pppd kapcsolat: a(z) " + m_peers.string() +
               " mappa hiányzik (a ppp csomag nincs telepítve, és a NetworkManager sem fut).";
    return "A pppd kapcsolatai nem olvashatók: " + m_peers.string() + " (" + ec.message() +
           "). A listához a felhasználónak a dip csoport tagjának kell lennie.";
}

void PppRas::processChanges() {
    // What changed is read from /sys at the next look; the messages only say that it did.
    char buffer[8192];
    bool any = false;
    // Reads until recv returns 0 or fails, which includes the would-block error once the queue is
    // empty. A burst of messages therefore becomes one reported change, and the contents are never
    // examined.
    while (m_netlink >= 0 && ::recv(m_netlink, buffer, sizeof buffer, 0) > 0)
        any = true;
    if (any)
        notifyChange();
}

std::vector<std::string> PppRas::entries() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(m_peers, ec)) {
        // is_regular_file follows symlinks, so a link to a regular file is listed as a peer. A
        // folder that is missing or unreadable yields an empty list.
        const std::string name = item.path().filename().string();
        // Editor backups and hidden files are not peers.
        if (!item.is_regular_file(ec) || name.empty() || name.front() == '.' || name.back() == '~' ||
            name.ends_with(".bak") || name.ends_with(".dpkg-old") || name.ends_with(".dpkg-dist"))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The folder is listed afresh on every call, so a name is checked against the files as they are
// now. Because a listed file name cannot contain '/', a name that passes never leads peerFile out
// of the peers folder.
bool PppRas::known(const std::string& entry) {
    const std::vector<std::string> names = entries();
    return std::find(names.begin(), names.end(), entry) != names.end();
}

std::vector<RasDevice> PppRas::devices() {
    std::vector<RasDevice> result;
    std::error_code ec;
    // Modems are the ttyACM and ttyUSB nodes of the device folder, given by full path and sorted
    // by it. No other ttys are offered.
    for (const auto& item : std::filesystem::directory_iterator(m_dev, ec)) {
        const std::string name = item.path().filename().string();
        if (name.rfind("ttyACM", 0) == 0 || name.rfind("ttyUSB", 0) == 0)
            result.push_back({item.path().string(), "modem"});
    }
    std::sort(result.begin(), result.end(),
              [](const RasDevice& a, const RasDevice& b) { return a.name < b.name; });
    return result;
}

std::vector<PppRas::Interface> PppRas::interfaces() {
    std::vector<Interface> result;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(m_net, ec)) {
        const std::string name = item.path().filename().string();
        // Every interface whose name starts with ppp is taken; its ifindex becomes the handle of
        // its connection.
        if (name.rfind("ppp", 0) != 0)
            continue;
        const std::string index = firstLine(item.path() / "ifindex");
        // At most nine digits keeps stoul from throwing and keeps the value within 32 bits, since
        // 999999999 is below 2^32.
        if (index.empty() || index.size() > 9 ||
            !std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        result.push_back({name, static_cast<std::uint32_t>(std::stoul(index))});
    }
    std::sort(result.begin(), result.end(),
              [](const Interface& a, const Interface& b) { return a.index < b.index; });
    return result;
}

std::vector<RasConnection> PppRas::activeConnections() {
    std::vector<RasConnection> result;
    for (const Interface& interface : interfaces()) {
        // pppd started with a link name writes ppp-NAME.pid: the pid, then the interface.
        std::string entry = interface.name;
        std::error_code ec;
        // The run folder is scanned once for each interface. When no pid file names the interface,
        // its own name stands as the entry.
        for (const auto& item : std::filesystem::directory_iterator(m_run, ec)) {
            const std::string file = item.path().filename().string();
            if (file.rfind("ppp-", 0) != 0 || !file.ends_with(".pid"))
                continue;
            std::ifstream in(item.path());
            std::string pid, ifname;
            std::getline(in, pid);
            std::getline(in, ifname);
            if (ifname == interface.name) {
                // Drops the 4 characters of "ppp-" and the 4 of ".pid", so ppp-work.pid gives
                // work.
                entry = file.substr(4, file.size() - 8);
                break;
            }
        }
        // A link started without a link name (a plain "pon PEER" by hand).
        if (entry == interface.name) {
            if (std::string peer = calledPeer(interface.name); !peer.empty())
                entry = std::move(peer);
        }
        result.push_back({interface.index, entry});
    }
    return result;
}

std::string PppRas::calledPeer(const std::string& interfaceName) {
    // pppd writes the link's own pid file, pppN.pid, whatever its options.
    const std::string pid = firstLine(m_run / (interfaceName + ".pid"));
    // The same digit check keeps the pid a plain number before it becomes part of a /proc path.
    if (pid.empty() || pid.size() > 9 ||
        !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    std::string cmdline;
    if (!readWholeFile(m_proc / pid / "cmdline", cmdline))
        return {};
    std::vector<std::string> arguments;
    // cmdline holds the arguments, each ended by a NUL. Text after the last NUL, if there is any,
    // is not taken.
    std::size_t start = 0;
    for (std::size_t end; (end = cmdline.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(cmdline.substr(start, end - start));
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        // The word after call must also be a listed peer, so an argument that merely follows call
        // is not reported as an entry.
        if (arguments[i] == "call" && known(arguments[i + 1]))
            return arguments[i + 1];
    }
    return {};
}

// The interface whose index is the handle, or empty once the link has gone. Every handle lookup
// below starts here.
std::string PppRas::interfaceOf(std::uint32_t handle) {
    for (const Interface& interface : interfaces()) {
        if (interface.index == handle)
            return interface.name;
    }
    return {};
}

std::uint16_t PppRas::connectStatus(std::uint32_t handle) {
    const std::string name = interfaceOf(handle);
    // A handle with no interface reads as a failed call.
    if (name.empty())
        return rasstate::CallFailed;
    // A ppp link is up once its network protocol is; before that it is still being negotiated.
    const std::string state = firstLine(m_net / name / "operstate");
    // The sysfs flags file is hexadecimal, and bit 0x1 is IFF_UP; for example, 0x1091 has it set.
    const std::uint64_t flags = std::strtoull(firstLine(m_net / name / "flags").c_str(), nullptr, 16);
    // An operstate of unknown is taken as up as well. A link is Connected only when both the state
    // and the flag agree.
    return (state == "up" || state == "unknown") && (flags & 0x1) ? rasstate::Connected : 14;
}

// The kernel's running byte totals for the interface; missing files read as 0.
RasStatistics PppRas::counters(const std::string& interfaceName) {
    RasStatistics stats;
    const std::filesystem::path dir = m_net / interfaceName / "statistics";
    stats.bytesSent = counter(dir / "tx_bytes");
    stats.bytesReceived = counter(dir / "rx_bytes");
    return stats;
}

RasStatistics PppRas::statistics(std::uint32_t handle) {
    const std::string name = interfaceOf(handle);
    if (name.empty())
        return {};
    RasStatistics stats = counters(name);
    // A baseline set by resetStatistics is subtracted, clamped at zero, so a counter below its
    // baseline reads 0 rather than wrapping. For example, tx 5000 with a baseline of 1200 gives
    // 3800.
    for (const auto& [baseHandle, base] : m_baselines) {
        if (baseHandle == handle) {
            stats.bytesSent -= std::min(stats.bytesSent, base.bytesSent);
            stats.bytesReceived -= std::min(stats.bytesReceived, base.bytesReceived);
        }
    }
    return stats;
}

void PppRas::resetStatistics(std::uint32_t handle) {
    const std::string name = interfaceOf(handle);
    // A handle keeps at most one baseline, because the old one is dropped first. A handle with no
    // interface just loses its baseline; statistics returns empty for it anyway.
    std::erase_if(m_baselines, [handle](const auto& entry) { return entry.first == handle; });
    if (!name.empty())
        m_baselines.emplace_back(handle, counters(name));
}

RasOutcome PppRas::hangUp(std::uint32_t handle) {
    // poff ends the pppd of a peer; the link's going is seen by the watch.
    for (const RasConnection& connection : activeConnections()) {
        if (connection.handle != handle)
            continue;
        const std::string& entry = connection.entryName;
        // m_helperWait bounds how long poff is waited for.
        const ProgramRun run = runProgram({"poff", entry}, m_helperWait);
        const std::string said = firstOutputLine(run.output);
        switch (run.status) {
        case ProgramRun::Status::NotFound:
            return RasOutcome::failed(
                "A poff parancs nem található: a pppd kapcsolatokhoz telepítse a ppp csomagot.");
        case ProgramRun::Status::NotPermitted:
            return RasOutcome::failed("Nincs jogosultság a poff parancs futtatásához.");
        case ProgramRun::Status::StillRunning:
            return {}; // it goes on ending the link; the wait sees it go
        case ProgramRun::Status::Failed:
            return RasOutcome::failed("A(z) \"" + entry + "\" kapcsolat bontása nem indítható el.");
        case ProgramRun::Status::Finished:
            break;
        }
        // Only a finished poff's exit code tells whether it succeeded. Its first output line is
        // searched for permission words to tell a refusal from other failures, and "ermission"
        // matches both Permission and permission.
        if (run.exitCode == 0)
            return {};
        if (said.find("ermission") != std::string::npos || said.find("not permitted") != std::string::npos ||
            said.find("must be root") != std::string::npos)
            return RasOutcome::failed("Nincs jogosultság a(z) \"" + entry + "\" kapcsolat bontásához (" +
                                      said + ").");
        return RasOutcome::failed("A(z) \"" + entry + "\" kapcsolat bontása nem sikerült (a poff " +
                                  std::to_string(run.exitCode) + " kóddal állt le" +
                                  (said.empty() ? std::string() : ": " + said) + ").");
    }
    // No active connection has this handle, so the link ended before the call.
    return RasOutcome::failed("A kapcsolat már nem él.");
}

std::optional<RasEntryProperties> PppRas::entryProperties(const std::string& entry) {
    std::string text;
    if (!known(entry) || !readWholeFile(peerFile(entry), text))
        return std::nullopt;
    RasEntryProperties properties;
    bool pppoe = false;
    std::string nic;
    for (const std::string& line : lines(text)) {
        const std::vector<std::string> items = words(line);
        if (items.empty())
            continue;
        // Only the first device line counts; later ones are ignored.
        if (deviceWord(items[0]) && properties.deviceName.empty()) {
            properties.deviceName = items[0];
        } else if (items[0] == "connect" && items.size() > 1) {
            const PhoneSpot spot = phoneSpot(line);
            // A -T number takes precedence. Without one, the number dialled by the chat script's
            // ATD is read instead.
            properties.phoneNumber = spot.position != std::string::npos
                                         ? line.substr(spot.position, spot.length)
                                         : chatScriptNumber(line);
        } else if (items[0] == "plugin" && items.size() > 1 && items[1].find("pppoe") != std::string::npos) {
            pppoe = true;
        } else if (items[0].rfind("nic-", 0) == 0) {
            nic = items[0].substr(4);
        }
    }
    // For PPPoE, the card from nic-NAME stands as the device when there is no device word. Without
    // the plugin, any device word makes the entry a modem, and no device leaves deviceType as it
    // was default-constructed.
    if (pppoe) {
        properties.deviceType = "pppoe";
        if (properties.deviceName.empty())
            properties.deviceName = nic;
    } else if (!properties.deviceName.empty()) {
        properties.deviceType = "modem";
    }
    return properties;
}

RasOutcome PppRas::writePeerFile(const std::string& entry, const std::string& text) {
    std::string error;
    if (!replaceFile(peerFile(entry), text, &error))
        return RasOutcome::failed(writeProblem(entry, peerFile(entry), error));
    return {};
}

RasOutcome PppRas::setEntryProperties(const std::string& entry, const RasEntryProperties& properties) {
    std::string text;
    if (!known(entry) || !readWholeFile(peerFile(entry), text))
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + entry + "\"");
    // Current values are compared with the new ones so that only fields that differ are rewritten.
    // An unchanged number that lives in a chat script therefore passes, even though it could not
    // be edited.
    const std::optional<RasEntryProperties> now = entryProperties(entry);
    // A blank or quote in the number would end the -T word early when it is read back.
    if (!now || !storable(properties.phoneNumber) || !storable(properties.deviceName) ||
        properties.phoneNumber.find_first_of(" \t\"'") != std::string::npos)
        return RasOutcome::failed();
    std::vector<std::string> rows = lines(text);
    if (properties.phoneNumber != now->phoneNumber) {
        if (properties.phoneNumber.empty())
            return RasOutcome::failed(); // chat would take the next word for the number
        // The first line that has a -T number is edited in place, and the rest of that line is
        // kept. For example, changing 0612345 to 0698765 in connect "chat -T 0612345 -f x"
        // replaces only those digits.
        auto row = std::find_if(rows.begin(), rows.end(), [](const std::string& line) {
            return phoneSpot(line).position != std::string::npos;
        });
        if (row == rows.end())
            return RasOutcome::failed("A(z) \"" + entry +
                                      "\" kapcsolat telefonszámát a tárcsázó szkriptje tartalmazza, itt nem "
                                      "módosítható.");
        const PhoneSpot spot = phoneSpot(*row);
        row->replace(spot.position, spot.length, properties.phoneNumber);
    }
    if (properties.deviceName != now->deviceName) {
        // Blanks and double quotes are refused because the device line is written unquoted. PPPoE
        // writes nic-NAME and a modem writes the bare name; it replaces the first matching line,
        // or is inserted as a new first line when there is none.
        if (properties.deviceName.empty() ||
            properties.deviceName.find_first_of(" \t\"") != std::string::npos)
            return RasOutcome::failed();
        const bool nic = now->deviceType == "pppoe";
        auto row = std::find_if(rows.begin(), rows.end(), [nic](const std::string& line) {
            const std::vector<std::string> items = words(line);
            return !items.empty() && (nic ? items[0].rfind("nic-", 0) == 0 : deviceWord(items[0]));
        });
        const std::string line = nic ? "nic-" + properties.deviceName : properties.deviceName;
        if (row != rows.end())
            *row = line;
        else
            rows.insert(rows.begin(), line);
    }
    // Every row goes back through joined(), so the file is rewritten whole and ends with a
    // newline.
    return writePeerFile(entry, joined(rows));
}

std::optional<RasDialParams> PppRas::dialParams(const std::string& entry) {
    std::string text;
    if (!known(entry) || !readWholeFile(peerFile(entry), text))
        return std::nullopt;
    RasDialParams params;
    for (const std::string& line : lines(text)) {
        const std::vector<std::string> items = words(line);
        // The last user line wins, because each one overwrites the value before it.
        if (items.size() >= 2 && items[0] == "user")
            params.userName = items[1];
    }
    if (!params.userName.empty()) {
        // The secrets are root's alone on most systems: unreadable, the password is just not known.
        const std::filesystem::path folder = m_peers.parent_path();
        // pap-secrets is tried before chap-secrets, and the first file with a line for the user
        // gives the password.
        for (const char* file : {"pap-secrets", "chap-secrets"}) {
            if (auto secret = secretOf(folder / file, params.userName)) {
                params.password = *secret;
                break;
            }
        }
    }
    return params;
}

RasOutcome PppRas::setDialParams(const std::string& entry, const RasDialParams& params) {
    std::string text;
    if (!known(entry) || !readWholeFile(peerFile(entry), text))
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + entry + "\"");
    // Control characters would break the one-line formats, and an empty user name would leave no
    // user line to key the secrets on.
    if (!storable(params.userName) || !storable(params.password) || params.userName.empty())
        return RasOutcome::failed();
    std::vector<std::string> rows = lines(text);
    auto row = std::find_if(rows.begin(), rows.end(), [](const std::string& line) {
        const std::vector<std::string> items = words(line);
        return !items.empty() && items[0] == "user";
    });
    // The user name is quoted, so a name with blanks or quotes reads back as one word.
    const std::string userLine = "user " + quotedWord(params.userName);
    // Read before any write here, so now holds the old state. The peer file is rewritten only when
    // the user name changes; the first user line is replaced, or a new one is appended.
    const std::optional<RasDialParams> now = dialParams(entry);
    if (!now || now->userName != params.userName) {
        if (row != rows.end())
            *row = userLine;
        else
            rows.push_back(userLine);
        if (RasOutcome written = writePeerFile(entry, joined(rows)); !written)
            return written;
    }
    // An empty password is one the page could not read: the saved one is kept, never blanked.
    if (params.password.empty() ||
        (now && now->userName == params.userName && now->password == params.password))
        return {};
    const std::filesystem::path folder = m_peers.parent_path();
    // The server column * matches any server. The fields are tab-separated and quoted so that
    // words() reads them back unchanged.
    const std::string secretLine = quotedWord(params.userName) + "\t*\t" + quotedWord(params.password);
    bool stored = false;
    // Every line for the user in each secrets file is replaced. A file that cannot be read, or
    // that has no line for the user, is skipped.
    for (const char* name : {"pap-secrets", "chap-secrets"}) {
        const std::filesystem::path file = folder / name;
        std::string secrets;
        if (!readWholeFile(file, secrets))
            continue;
        std::vector<std::string> secretRows = lines(secrets);
        bool found = false;
        for (std::string& line : secretRows) {
            const std::vector<std::string> items = words(line);
            if (items.size() >= 3 && items[0] == params.userName) {
                line = secretLine;
                found = true;
            }
        }
        if (!found)
            continue;
        std::string error;
        if (!replaceFile(file, joined(secretRows), &error))
            return RasOutcome::failed(writeProblem(entry, file, error));
        stored = true;
    }
    // When no secrets file had a line for the user, one is appended to pap-secrets. A newline is
    // added first if the file lacks a final one, and a file that could not be read is written with
    // this line alone.
    if (!stored) {
        const std::filesystem::path file = folder / "pap-secrets";
        std::string secrets;
        readWholeFile(file, secrets);
        if (!secrets.empty() && secrets.back() != '\n')
            secrets += '\n';
        std::string error;
        if (!replaceFile(file, secrets + secretLine + "\n", &error))
            return RasOutcome::failed(writeProblem(entry, file, error));
    }
    return {};
}

RasOutcome PppRas::validateEntryName(const std::string& name) {
    // pon takes the name as a file in the peers folder: one plain file name, not hidden, no backup.
    if (name.empty() || !storable(name) || name.find('/') != std::string::npos || name.front() == '.' ||
        name.back() == '~' || name.find_first_of(" \t") != std::string::npos)
        return RasOutcome::failed("A kapcsolat neve nem használható: \"" + name + "\"");
    std::error_code ec;
    // An error while checking also refuses the name, because the file cannot be shown to be
    // absent.
    if (std::filesystem::exists(peerFile(name), ec) || ec)
        return RasOutcome::failed("Már van ilyen nevű kapcsolat: \"" + name + "\"");
    return {};
}

RasOutcome PppRas::renameEntry(const std::string& from, const std::string& to) {
    if (!known(from))
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + from + "\"");
    if (RasOutcome valid = validateEntryName(to); !valid)
        return valid;
    std::string text;
    if (!readWholeFile(peerFile(from), text))
        return RasOutcome::failed();
    // The link name makes the pid file by which a running link is known: it follows the peer.
    std::vector<std::string> rows = lines(text);
    for (std::string& line : rows) {
        const std::vector<std::string> items = words(line);
        // Only a linkname equal to the old name follows the rename; any other link name is left as
        // it is.
        if (items.size() >= 2 && items[0] == "linkname" && items[1] == from)
            line = "linkname " + quotedWord(to);
    }
    std::string error;
    // The new file is written first and the old one removed afterwards, so a failure at this step
    // leaves the old peer in place.
    if (!replaceFile(peerFile(to), joined(rows), &error))
        return RasOutcome::failed(writeProblem(from, m_peers, error));
    struct stat before {};
    // The new file takes the old peer's mode and owner, because replaceFile keeps those only for a
    // file that already existed.
    if (::stat(peerFile(from).c_str(), &before) == 0) {
        ::chmod(peerFile(to).c_str(), before.st_mode & 07777);
        if (::chown(peerFile(to).c_str(), before.st_uid, before.st_gid) != 0) {
            // As in replaceFile: only root gives files away.
        }
    }
    std::error_code ec;
    // If the old file cannot be removed, the new copy is removed too, so the entry is not listed
    // under two names.
    if (!std::filesystem::remove(peerFile(from), ec)) {
        std::filesystem::remove(peerFile(to), ec);
        return RasOutcome::failed(writeProblem(from, peerFile(from), "nem törölhető"));
    }
    return {};
}

RasOutcome PppRas::dial(const std::string& entry) {
    // The peers folder is checked first, so a missing ppp package or a missing group right is
    // reported instead of "no such connection".
    if (const std::string problem = phonebookProblem(); !problem.empty())
        return RasOutcome::failed(problem);
    if (!known(entry))
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + entry + "\"");
    for (const RasConnection& connection : activeConnections()) {
        // The same pid-file and cmdline matching is used here, so a link started by hand is
        // refused too instead of being started twice.
        if (connection.entryName == entry)
            return RasOutcome::failed("A(z) \"" + entry + "\" kapcsolat már létrejött.");
    }
    // pppd writes the pid file that names the link after its peer only when given a link
    // name, and few peers have one: pon hands the words after the peer to pppd.
    const ProgramRun run = runProgram({"pon", entry, "linkname", entry}, m_helperWait);
    const std::string said = firstOutputLine(run.output);
    switch (run.status) {
    case ProgramRun::Status::NotFound:
        return RasOutcome::failed(
            "A pon parancs nem található: a pppd kapcsolatokhoz telepítse a ppp csomagot.");
    case ProgramRun::Status::NotPermitted:
        return RasOutcome::failed("Nincs jogosultság a pon parancs futtatásához.");
    case ProgramRun::Status::StillRunning:
        return {}; // a peer with "nodetach": the link is being set up in the foreground
    case ProgramRun::Status::Failed:
        return RasOutcome::failed("A(z) \"" + entry + "\" kapcsolat tárcsázása nem indítható el.");
    case ProgramRun::Status::Finished:
        break;
    }
    // Exit 0 only means pon ran successfully; whether the link comes up shows later through the
    // ppp interfaces.
    if (run.exitCode == 0)
        return {};
    // pppd ends with 4 when neither root nor setuid may open the line; pon's own refusals say so.
    if (run.exitCode == 4 || said.find("ermission") != std::string::npos ||
        said.find("must be root") != std::string::npos)
        return RasOutcome::failed("Nincs jogosultság a(z) \"" + entry +
                                  "\" kapcsolat tárcsázásához: a pppd-t csak a rendszergazda és a dip "
                                  "csoport tagjai indíthatják." +
                                  (said.empty() ? std::string() : " (" + said + ")"));
    return RasOutcome::failed("A(z) \"" + entry + "\" kapcsolat tárcsázása nem sikerült (a pon " +
                              std::to_string(run.exitCode) + " kóddal állt le" +
                              (said.empty() ? std::string() : ": " + said) + ").");
}

RasOutcome PppRas::editEntry(const std::string& entry) {
    // Checks that the entry exists, then always fails: the message points to the peer file, which
    // has to be edited by hand.
    if (!known(entry))
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + entry + "\"");
    return RasOutcome::failed("A pppd kapcsolatnak nincs beállító ablaka: a(z) \"" + entry +
                              "\" kapcsolat beállításai a(z) " + peerFile(entry).string() +
                              " fájlban vannak." + NeedsRootText);
}

RasOutcome PppRas::createEntry() {
    // Always fails, naming the folder where new peers are created.
    return RasOutcome::failed("Új pppd kapcsolatot a(z) " + m_peers.string() +
                              " mappában lehet létrehozni (például a pppconfig programmal)." + NeedsRootText);
}

} // namespace vonalor
