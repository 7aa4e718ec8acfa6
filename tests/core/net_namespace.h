#pragma once

// Real kernel links for the Linux backend's tests: a forked child with network and mount
// namespaces of its own (its own /sys, /run and pppd peers folder), where stand-ins for pon and
// poff make and remove a veth pair whose near end is named like a ppp link. Nothing the child
// does is seen outside it. Needs root and namespaces; where they are missing the test is skipped.

#include "platform/ras.h"
#include "test_support.h"

#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vonalor::test {

// What went wrong inside the child, one line each; the parent reports them as failures.
class ChildChecks {
public:
    bool check(bool condition, const std::string& what) {
        if (!condition)
            m_failures.push_back(what);
        return condition;
    }
    // A call's outcome fails the check with the reason it gave.
    bool check(const RasOutcome& outcome, const std::string& what) {
        return check(outcome.ok, outcome.problem.empty() ? what : what + ": " + outcome.problem);
    }
    const std::vector<std::string>& failures() const { return m_failures; }
    // What the test needs is missing here: it is skipped with this reason.
    void skip(const std::string& why) { m_skipped = why; }
    const std::string& skipped() const { return m_skipped; }

private:
    std::vector<std::string> m_failures;
    std::string m_skipped;
};

// The near end's address, the far end's and its fixed hardware address (a permanent neighbour,
// so traffic leaves at once, as on a point-to-point link).
inline constexpr const char* NearAddress = "10.77.0.1";
inline constexpr const char* FarAddress = "10.77.0.2";

struct IsolatedRun {
    std::string skipped; // why it could not run; empty when it ran
    std::vector<std::string> failures;
};

// Runs `body` in the isolated child. Before it runs: sysfs and /run are the namespace's own,
// /etc/ppp/peers is an empty folder of its own, and `standIns` holds pon and poff: pon PEER
// makes the link ppp0 (far end far0 in the namespace "far"), leaves a process running as
// "pppd call PEER" and writes its pid files as pppd does: /run/ppp0.pid, and /run/ppp-NAME.pid
// only for a link name (in the peer or as "linkname NAME" after it); poff PEER ends the process
// and removes the link and both files. `standIns` is first on PATH.
IsolatedRun runIsolated(const std::function<void(ChildChecks&, const std::filesystem::path& standIns)>& body);

// NetworkManager itself, started inside the isolated child on a private system bus, with its
// state and profiles in `folder`, and the veth pair vnear/far0 made for it beforehand (far0 in
// the namespace "far" at FarAddress). Without udev a new device counts as not yet set up and
// stays unmanaged; the udev database entry written for vnear (initialised, NM_UNMANAGED=0) is
// what lets it manage the pair. `problem` says why it could not start.
struct NetworkManagerRun {
    explicit NetworkManagerRun(const std::filesystem::path& folder);
    ~NetworkManagerRun();
    NetworkManagerRun(const NetworkManagerRun&) = delete;
    NetworkManagerRun& operator=(const NetworkManagerRun&) = delete;
    std::string problem;
};

// A program run as a child whose standard output is read line by line (empty at its end).
class LineChild {
public:
    explicit LineChild(const std::vector<std::string>& command);
    ~LineChild();
    LineChild(const LineChild&) = delete;
    LineChild& operator=(const LineChild&) = delete;
    std::string readLine();
    // Reads lines until one holds `text`; false when the output ends first.
    bool waitFor(const std::string& text, std::string* line = nullptr);
    // Sends it the signal, reads the rest of its output and waits: its exit code, or 128 + signal.
    int finish(int signal);

private:
    pid_t m_pid = 0;
    FILE* m_out = nullptr;
};

// Waits for another process to bring about `condition` (a program's start, its answer on its
// socket), looking again every 20 ms; false when it has not after half a minute.
bool eventually(const std::function<bool()>& condition);

// Sends `count` UDP datagrams of `size` bytes from the near end to the far one.
bool sendTraffic(int count, int size);

// Tells the test what the isolated run found: skipped with its reason, or its failures.
void reportIsolated(const IsolatedRun& run);

// The monitor's and the totals' lines (state or name, ... , sent, received): their columns, and
// a figure's digits read as a number ("100 500 byte" is 100500).
std::vector<std::string> tabColumns(const std::string& line);
std::uint64_t digitsOf(const std::string& text);
std::uint64_t sentColumn(const std::string& line);

// `vonalorctl` arguments that give `entry` 60 Ft a minute in every band (1 Ft a second) and a
// 20 Ft fee for the call.
std::string oneForintASecond(const std::string& entry);

// The one booked session of `entry` in the period totals, priced by oneForintASecond's tariffs,
// with at least `sent` bytes sent.
void checkBookedAtOneForintASecond(ChildChecks& checks, const std::filesystem::path& home,
                                   const std::string& entry, std::uint64_t sent);

} // namespace vonalor::test
