#include "net_namespace.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vonalor::test {

namespace {

// The sed takes the last linkname in the peer file, and a later "linkname X" pair on the command
// line overrides it. Under set -e, any failing ip step ends pon with a nonzero status. The
// backgrounded sh gets pppd, call and the peer as its positional words and writes its own pid ($$,
// the same value as the outer $!) to /run/ppp0.pid. Reading the FIFO blocks pon until that pid
// file is written.
const char* const PonScript = R"sh(#!/bin/sh
# pon PEER [pppd options], as pppd leaves it: a link named ppp0 and its pid file ppp0.pid. Like
# pppd, it writes ppp-NAME.pid (the pid, then the link) only when given a link name, in the
# peer or after it on the command line (the last one counts).
set -e
peer=$1
shift
link=$(sed -n 's/^[[:space:]]*linkname[[:space:]]\{1,\}"\{0,1\}\([^"[:space:]]*\).*/\1/p' \
    "/etc/ppp/peers/$peer" | tail -n 1)
while [ $# -gt 0 ]; do
    if [ "$1" = linkname ] && [ $# -gt 1 ]; then link=$2; fi
    shift
done
[ -e /run/netns/far ] || ip netns add far
ip link add ppp0 type veth peer name far0 address 02:00:00:00:00:02 netns far
ip addr add 10.77.0.1/24 dev ppp0
ip -n far addr add 10.77.0.2/24 dev far0
ip -n far link set far0 up
ip link set ppp0 up
ip neigh replace 10.77.0.2 lladdr 02:00:00:00:00:02 dev ppp0 nud permanent
# pppd itself: a process called for the peer, until poff ends it. As pppd, it writes its pid
# file once it runs as itself, and pon returns after that.
mkfifo /run/pppd-ready
sh -c 'trap "kill \$!; exit 0" TERM; printf "%s\n" "$$" > /run/ppp0.pid; echo > /run/pppd-ready
    sleep 600 & wait' pppd call "$peer" </dev/null >/dev/null 2>&1 &
read -r _ < /run/pppd-ready
rm -f /run/pppd-ready
if [ -n "$link" ]; then printf '%s\nppp0\n' "$!" > "/run/ppp-$link.pid"; fi
)sh";

// Deleting ppp0 removes its veth peer far0 too. The pid files are removed only when that deletion
// succeeds.
const char* const PoffScript = R"sh(#!/bin/sh
# poff PEER: its pppd, the link and its pid files go.
kill "$(head -n 1 /run/ppp0.pid)" 2>/dev/null
ip link del ppp0 && rm -f /run/ppp0.pid /run/ppp-*.pid
)sh";

// Returns an empty string on success, or else the reason, which becomes the skip message. It runs
// only in the forked child, so the unshare and setenv calls change that child alone.
std::string prepare(const std::filesystem::path& standIns) {
    if (::geteuid() != 0)
        return "needs root for network and mount namespaces";
    if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0)
        return std::string("no network or mount namespace here: ") + std::strerror(errno);
    // Recursively private mounts keep the mounts that follow from propagating back to the host's
    // namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    // A fresh sysfs lists the new network namespace's links under /sys/class/net rather than the
    // host's.
    if (::mount("sysfs", "/sys", "sysfs", 0, nullptr) != 0)
        return std::string("cannot mount the namespace's sysfs: ") + std::strerror(errno);
    // The pid files, the FIFO and /run/netns all land on this private tmpfs.
    if (::mount("tmpfs", "/run", "tmpfs", 0, "mode=0755") != 0)
        return std::string("cannot mount a tmpfs on /run: ") + std::strerror(errno);
    std::error_code ec;
    if (!std::filesystem::is_directory("/etc/ppp/peers", ec))
        return "no /etc/ppp/peers: the ppp package is not installed";
    // The existing folder serves as the mount point, so the child sees an empty peers folder.
    if (::mount("tmpfs", "/etc/ppp/peers", "tmpfs", 0, "mode=0755") != 0)
        return std::string("cannot mount a tmpfs on /etc/ppp/peers: ") + std::strerror(errno);
    // The new namespace starts with lo down. Bringing it up also shows whether ip is installed.
    if (std::system("ip link set lo up >/dev/null 2>&1") != 0)
        return "the ip command (iproute2) is missing";
    std::filesystem::create_directories(standIns);
    writeFile(standIns / "pon", PonScript);
    writeFile(standIns / "poff", PoffScript);
    std::filesystem::permissions(standIns / "pon", std::filesystem::perms(0755));
    std::filesystem::permissions(standIns / "poff", std::filesystem::perms(0755));
    // A first start writes the autostart entry: into the test's folder, not the user's.
    ::setenv("XDG_CONFIG_HOME", (standIns.parent_path() / "config").c_str(), 1);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (standIns.string() + ":" + (path ? path : "/usr/sbin:/usr/bin:/sbin:/bin")).c_str(), 1);
    return {};
}

} // namespace

// The scratch folder is made before the fork. The child leaves by _exit, which runs no
// destructors, so only the parent's TempHome removes it.
IsolatedRun runIsolated(const std::function<void(ChildChecks&, const std::filesystem::path&)>& body) {
    IsolatedRun result;
    TempHome scratch;
    // One pipe carries the child's report to the parent.
    int fds[2];
    // Close-on-exec: the daemons the child starts must not hold the report open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.skipped = "no pipe";
        return result;
    }
    // Flushing before the fork keeps buffered output from being written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        int code = 0;
        if (const std::string problem = prepare(scratch / "bin"); !problem.empty()) {
            report = problem;
            code = 77;
        } else {
            ChildChecks checks;
            body(checks, scratch / "bin");
            for (const std::string& failure : checks.failures())
                report += failure + "\n";
            code = checks.failures().empty() ? 0 : 1;
            // Failures win over a skip. The skip reason is reported only when every check passed.
            if (code == 0 && !checks.skipped().empty()) {
                report = checks.skipped();
                code = 77;
            }
        }
        // The report is written in one call. The parent reads concurrently, so a report larger
        // than the pipe's buffer does not stall.
        const ssize_t written = ::write(fds[1], report.data(), report.size());
        (void)written;
        // _exit does not flush stdio, so it is done here.
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[1024];
    ssize_t got = 0;
    // Reads to end of file, which comes once the child has exited, because close-on-exec keeps the
    // daemons it started from holding the write end.
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // For example, a child killed by SIGKILL (9) gives 137.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code == 77) {
        result.skipped = report;
    } else if (code != 0) {
        // Any other nonzero code becomes one failure: the report, or a generic message naming the
        // code when the report is empty.
        result.failures.push_back(report.empty() ? "the isolated child ended with " + std::to_string(code)
                                                 : report);
    }
    return result;
}

namespace {

// Trailing newlines and spaces are trimmed. It is also used for the ifindex file.
std::string readPid(const char* file) {
    std::string text = readFile(file);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

// Each step that fails sets `problem` and returns, so the later steps never run on a partial
// setup.
NetworkManagerRun::NetworkManagerRun(const std::filesystem::path& folder) {
    if (std::system("command -v NetworkManager >/dev/null 2>&1") != 0) {
        problem = "Debian's network-manager is not installed";
        return;
    }
    std::filesystem::create_directories("/run/dbus");
    std::filesystem::create_directories(folder / "profiles");
    // The result of this mount is not checked; NetworkManager's state folder is covered only where
    // it exists.
    if (std::filesystem::is_directory("/var/lib/NetworkManager"))
        ::mount("tmpfs", "/var/lib/NetworkManager", "tmpfs", 0, "mode=0755");
    // The lines run in one shell, which creates the far namespace only if a pon run has not
    // already made it.
    const std::string link =
        "[ -e /run/netns/far ] || ip netns add far\n"
        "ip link add vnear type veth peer name far0 address 02:00:00:00:00:02 netns far\n"
        "ip -n far addr add 10.77.0.2/24 dev far0 && ip -n far link set far0 up\n";
    if (std::system(link.c_str()) != 0) {
        problem = "the veth pair could not be made";
        return;
    }
    const std::string index = readPid("/sys/class/net/vnear/ifindex");
    std::filesystem::create_directories("/run/udev/data");
    // The entry is keyed by the link's index, so index 5 gives /run/udev/data/n5.
    writeFile("/run/udev/data/n" + index, "I:1\nE:ID_NET_DRIVER=veth\nE:NM_UNMANAGED=0\n");
    writeFile(folder / "nm.conf", "[main]\nplugins=keyfile\nno-auto-default=*\n"
                                  "[keyfile]\npath=" +
                                      (folder / "profiles").string() +
                                      "\nunmanaged-devices=none\n[logging]\nlevel=INFO\n");
    // The bus writes its pid to /run/dbus/pid, which the destructor reads.
    if (std::system("dbus-daemon --system --fork") != 0) {
        problem = "no private system bus (dbus-daemon --system)";
        return;
    }
    // Its log on standard error (there is no syslog here). It is ready once it holds its name
    // on the bus; its "startup complete" waits for a modem manager that never comes.
    const std::string start = "NetworkManager --debug --config=" + (folder / "nm.conf").string() + " >" +
                              (folder / "nm.log").string() +
                              " 2>&1 </dev/null & echo $! >/run/nm-test.pid; "
                              "gdbus wait --system --timeout 60 org.freedesktop.NetworkManager";
    // The status is that of gdbus wait, which fails if NetworkManager has not taken its bus name
    // within 60 s.
    if (std::system(start.c_str()) != 0)
        problem = "NetworkManager did not start: " + readFile(folder / "nm.log");
}

NetworkManagerRun::~NetworkManagerRun() {
    // Both were started by this child and would keep its namespaces alive.
    for (const char* file : {"/run/nm-test.pid", "/run/dbus/pid"}) {
        // A pid is signalled only when the file holds nothing but digits. Neither process is
        // waited for.
        const std::string pid = readPid(file);
        if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos)
            ::kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
    }
}

LineChild::LineChild(const std::vector<std::string>& command) {
    int fds[2];
    // If the pipe cannot be made, m_pid stays 0 and m_out stays null, so readLine returns empty at
    // once.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    // Flushing before the fork keeps buffered output from being duplicated in the child.
    std::fflush(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        // Copied because execvp needs writable char pointers and `command` is const.
        std::vector<std::string> words = command;
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // After a failed exec the child's _exit(127) closes the pipe, so the first read meets end of
    // file.
    m_out = ::fdopen(fds[0], "r");
}

// SIGKILL cannot be caught, so the waitpid that follows always returns.
LineChild::~LineChild() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_out)
        std::fclose(m_out);
}

std::string LineChild::readLine() {
    char buffer[1024];
    // Lines keep their newline, so only end of file or an error gives an empty string, never a
    // blank line. A line longer than 1023 bytes comes back in pieces.
    return m_out && std::fgets(buffer, sizeof buffer, m_out) ? std::string(buffer) : std::string();
}

// Returns -1 when no child runs.
int LineChild::finish(int signal) {
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, signal);
    // The output is drained to end of file so that the child never blocks on a full pipe while it
    // is being waited for.
    while (!readLine().empty()) {
    }
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // Zeroed so that the destructor does not kill or wait again.
    m_pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool LineChild::waitFor(const std::string& text, std::string* line) {
    // Each read blocks until a line arrives, and the lines before the match are consumed.
    for (std::string next = readLine(); !next.empty(); next = readLine()) {
        if (next.find(text) != std::string::npos) {
            if (line)
                *line = next;
            return true;
        }
    }
    return false;
}

bool eventually(const std::function<bool()>& condition) {
    // 1500 looks 20 ms apart make 30 s, and one last look follows.
    for (int look = 0; look < 1500; ++look) {
        if (condition())
            return true;
        const timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return condition();
}

bool sendTraffic(int count, int size) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in far{};
    far.sin_family = AF_INET;
    // Port 9 is the well-known discard port, so no reply is expected.
    far.sin_port = htons(9);
    ::inet_pton(AF_INET, FarAddress, &far.sin_addr);
    const std::string payload(static_cast<std::size_t>(size), 'v');
    bool ok = true;
    // Stops at the first send that does not take the whole payload. A count of 0 returns true.
    for (int i = 0; i < count && ok; ++i)
        ok = ::sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&far),
                      sizeof far) == static_cast<ssize_t>(payload.size());
    ::close(fd);
    return ok;
}

void reportIsolated(const IsolatedRun& run) {
    // GTEST_SKIP returns from this function, so the failures of a skipped run are not reported.
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    for (const std::string& failure : run.failures)
        ADD_FAILURE() << failure;
}

std::vector<std::string> tabColumns(const std::string& line) {
    std::vector<std::string> result;
    std::size_t start = 0;
    // "a\tb\t" gives {"a", "b", ""}, and an empty line gives {""}.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        result.push_back(line.substr(start, tab - start));
    result.push_back(line.substr(start));
    return result;
}

// Every character that is not a digit is ignored, and text with no digits gives 0.
std::uint64_t digitsOf(const std::string& text) {
    std::uint64_t value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

std::uint64_t sentColumn(const std::string& line) {
    const std::vector<std::string> items = tabColumns(line);
    // A line with fewer than five columns gives 0.
    return items.size() >= 5 ? digitsOf(items[4]) : 0;
}

std::string oneForintASecond(const std::string& entry) {
    return "--platform linux tariffs " + entry +
           " --set HetKozDelelott=60 HetKozDelutan=60 HetKozEjjel=60 HetVegDelelott=60 HetVegDelutan=60 "
           "HetVegEjjel=60 --fee 20";
}

void checkBookedAtOneForintASecond(ChildChecks& checks, const std::filesystem::path& home,
                                   const std::string& entry, std::uint64_t sent) {
    const CommandResult totals = runCtl(home, "--platform linux totals " + entry);
    // Only the first line of the totals is read.
    const std::vector<std::string> figures = tabColumns(totals.out.substr(0, totals.out.find('\n')));
    if (!checks.check(figures.size() == 6 && figures[0] == entry && figures[1] == "1",
                      "the session was not booked: " + totals.out))
        return;
    int h = 0, m = 0, s = 0;
    checks.check(std::sscanf(figures[2].c_str(), "%d:%d:%d", &h, &m, &s) == 3, "duration: " + figures[2]);
    // For example, "0:00:19" gives 19 s.
    const long seconds = h * 3600L + m * 60L + s;
    std::string cost = figures[3];
    // A decimal comma becomes a point so that strtod reads the whole figure.
    std::replace(cost.begin(), cost.end(), ',', '.');
    const double booked = std::strtod(cost.c_str(), nullptr);
    // The session's clock starts at 7 s when the link comes up; each second counted after that
    // is charged as it passes (under a minute), on top of the call's fee.
    checks.check(seconds >= 7 && seconds < 59 && std::abs(booked - (20 + (seconds - 7))) < 0.001,
                 "the cost of " + std::to_string(seconds) + " s at 1 Ft/s and 20 Ft a call: " + figures[3]);
    // The booked sent bytes may exceed `sent`, because other traffic on the link is counted too.
    checks.check(digitsOf(figures[4]) >= sent, "the booked sent bytes: " + totals.out);
}

} // namespace vonalor::test
