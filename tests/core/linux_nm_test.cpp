// The NetworkManager backend against NetworkManager itself: the daemon runs in a network and
// mount namespace of the test's own, on a private system bus, managing a veth pair whose far
// end answers at FarAddress. The backend is driven through tests/tools/ras_probe (one call a
// process, as the program's own start is) and through vonalorctl.

#include "child_process.h"
#include "net_namespace.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace vonalor::test {
namespace {

CommandResult probe(const std::string& arguments) {
    return runCommand(shellQuote(VONALOR_RAS_PROBE_PATH) + " " + arguments + " 2>&1");
}

std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The profiles the tests dial or list, made with nmcli as a user would. All are on the near end
// of the pair (vnear) but "kabel", whose card does not exist.
const char* const Profiles[] = {
    // The metered one the tests dial; "iroda" is the same link, not marked metered.
    "type ethernet ifname vnear con-name teszt autoconnect no ipv4.method manual "
    "ipv4.addresses 10.77.0.1/24 ipv6.method disabled connection.metered yes",
    "type ethernet ifname vnear con-name iroda autoconnect no ipv4.method manual "
    "ipv4.addresses 10.77.0.1/24 ipv6.method disabled",
    // The kinds a user pays for, metered or not.
    "type gsm con-name Mobilnet autoconnect no gsm.apn internet",
    "type pppoe ifname vnear con-name DSL autoconnect no pppoe.username kovacs",
    // Two profiles of one name.
    "type ethernet ifname vnear con-name dupla autoconnect no ipv4.method manual "
    "ipv4.addresses 10.77.0.1/24 ipv6.method disabled connection.metered yes",
    "type ethernet ifname vnear con-name dupla autoconnect no ipv4.method manual "
    "ipv4.addresses 10.77.0.1/24 ipv6.method disabled connection.metered yes",
    // Accepted, then failing: nobody gives it an address.
    "type ethernet ifname vnear con-name dhcp autoconnect no ipv4.method auto ipv4.dhcp-timeout 1 "
    "ipv4.may-fail no ipv6.method disabled connection.metered yes",
    // Refused at once: no such card.
    "type ethernet ifname nincs0 con-name kabel autoconnect no ipv4.method manual "
    "ipv4.addresses 10.77.0.1/24 ipv6.method disabled connection.metered yes",
};

// Starts the daemon with the profiles; false (the test skipped or failed) when it cannot.
bool startWithProfiles(ChildChecks& checks, std::unique_ptr<NetworkManagerRun>& run,
                       const std::filesystem::path& folder) {
    if (std::system("command -v nmcli >/dev/null 2>&1") != 0) {
        checks.skip("nmcli (Debian's network-manager) is not installed");
        return false;
    }
    run = std::make_unique<NetworkManagerRun>(folder);
    if (!run->problem.empty()) {
        checks.skip(run->problem);
        return false;
    }
    for (const char* profile : Profiles) {
        const CommandResult added = runCommand(std::string("nmcli connection add ") + profile + " 2>&1");
        if (!checks.check(added.exitCode == 0,
                          std::string("nmcli connection add ") + profile + ": " + added.out))
            return false;
    }
    return true;
}

TEST(NetworkManagerTest, ThePaidAndMeteredProfilesAreThePhonebookAndASettingWidensIt) {
    TempHome nmFolder;
    TempHome data;
    makeDataHome(data.path());
    reportIsolated(runIsolated([&](ChildChecks& checks, const std::filesystem::path&) {
        std::unique_ptr<NetworkManagerRun> nm;
        if (!startWithProfiles(checks, nm, nmFolder.path()))
            return;
        const CommandResult entries = runCtl(data.path(), "--platform linux entries");
        const std::vector<std::string> listed = sortedLines(entries.out);
        // Profiles of one name each get one of their own: the name and the start of the uuid.
        std::vector<std::string> twins;
        for (const std::string& name : listed) {
            if (name.rfind("dupla (", 0) == 0 && name.size() == 16 && name.back() == ')')
                twins.push_back(name);
        }
        checks.check(entries.exitCode == 0 && twins.size() == 2 && twins[0] != twins[1],
                     "the twins: " + entries.out);
        std::vector<std::string> expected{"DSL", "Mobilnet", "dhcp", "kabel", "teszt"};
        expected.insert(expected.end(), twins.begin(), twins.end());
        std::sort(expected.begin(), expected.end());
        checks.check(listed == expected, "entries: " + entries.out);

        checks.check(runCtl(data.path(), "set NMMindenProfil 1").exitCode == 0, "storing NMMindenProfil");
        std::vector<std::string> all = expected;
        all.push_back("iroda");
        std::sort(all.begin(), all.end());
        const CommandResult widened = runCtl(data.path(), "--platform linux entries");
        checks.check(sortedLines(widened.out) == all, "every profile: " + widened.out);

        const CommandResult devices = runCtl(data.path(), "--platform linux devices");
        checks.check(devices.out.find("vnear\tveth\n") != std::string::npos, "devices: " + devices.out);

        // Each twin dials its own profile.
        if (twins.size() != 2)
            return;
        const CommandResult dialled = probe("dial-wait " + shellQuote(twins[1]));
        checks.check(dialled.out == "connected\n", "dialling a twin: " + dialled.out);
        const CommandResult active = probe("active");
        checks.check(active.out.rfind("active\t" + twins[1] + ":8192:", 0) == 0 &&
                         active.out.find(twins[0]) == std::string::npos,
                     "active: " + active.out);
        checks.check(probe("hangup " + shellQuote(twins[1])).out == "ok\n", "hanging up a twin");
    }));
}

TEST(NetworkManagerTest, ADialledProfileIsWatchedCountedPricedBookedAndHungUp) {
    TempHome nmFolder;
    TempHome data;
    reportIsolated(runIsolated([&](ChildChecks& checks, const std::filesystem::path&) {
        std::unique_ptr<NetworkManagerRun> nm;
        if (!startWithProfiles(checks, nm, nmFolder.path()))
            return;
        checks.check(runCtl(data.path(), oneForintASecond("teszt")).exitCode == 0, "setting the tariffs");
        CtlChild monitor(
            {"--home", data.path().string(), "--platform", "linux", "monitor", "--stop-after", "120"});
        std::string line = monitor.readLine();
        checks.check(line.find("teszt") == std::string::npos, "connected before the dial: " + line);

        const CommandResult dialled = probe("dial teszt");
        if (!checks.check(dialled.out == "ok\n", "ActivateConnection: " + dialled.out))
            return;
        do
            line = monitor.readLine();
        while (!line.empty() && line.rfind("Csatlakoztatva\tteszt\t", 0) != 0);
        if (!checks.check(!line.empty(), "the monitor never showed the connection"))
            return;
        checks.check(sentColumn(line) < 100 * 1000, "sent before the traffic: " + line);
        // The far end's address is known at once, as on a point-to-point link.
        checks.check(
            std::system("ip neigh replace 10.77.0.2 lladdr 02:00:00:00:00:02 dev vnear nud permanent") == 0,
            "the far end's neighbour entry");
        checks.check(sendTraffic(100, 1000), "the traffic could not be sent");
        do
            line = monitor.readLine();
        while (!line.empty() && line.find("teszt") != std::string::npos && sentColumn(line) < 100 * 1000);
        checks.check(sentColumn(line) >= 100 * 1000 && sentColumn(line) < 110 * 1000,
                     "the sent bytes shown: " + line);

        checks.check(probe("hangup teszt").out == "ok\n", "DeactivateConnection failed");
        do
            line = monitor.readLine();
        while (!line.empty() && line.find("teszt") != std::string::npos);
        checks.check(!line.empty(), "the monitor never saw the link go");
        ::kill(monitor.pid, SIGINT);
        checks.check(monitor.finish() == 0, "the monitor did not close cleanly");

        checkBookedAtOneForintASecond(checks, data.path(), "teszt", 100 * 1000);
        checks.check(readFile(data / "naplo.txt").find("teszt") != std::string::npos,
                     "the log has no session");
    }));
}

TEST(NetworkManagerTest, AFailedActivationIsToldWithItsReason) {
    TempHome nmFolder;
    reportIsolated(runIsolated([&](ChildChecks& checks, const std::filesystem::path&) {
        std::unique_ptr<NetworkManagerRun> nm;
        if (!startWithProfiles(checks, nm, nmFolder.path()))
            return;
        const struct {
            const char* command;
            const char* said;
        } cases[] = {
            // Refused when asked.
            {"dial kabel", "failed\tA(z) \"kabel\" kapcsolat tárcsázása nem indítható el: nincs hozzá "
                           "használható eszköz"},
            {"dial nincs", "failed\tNincs ilyen kapcsolat: \"nincs\""},
            // Accepted, then given up by NetworkManager: its reason, not silence.
            {"dial-wait dhcp", "failed\tnem kapott IP-címet"},
        };
        for (const auto& c : cases) {
            const CommandResult result = probe(c.command);
            checks.check(result.exitCode == 1 && result.out.rfind(c.said, 0) == 0,
                         std::string(c.command) + ": " + result.out);
        }
        checks.check(probe("active").out == "active\n", "a failed profile is listed as active");
    }));
}

} // namespace
} // namespace vonalor::test
