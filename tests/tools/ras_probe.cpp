// The Linux remote-access backends through their port, one call a run, for the tests that
// drive a real NetworkManager or real links in a namespace of their own: each call is a fresh
// process, as the program's own start is.
//
//   ras_probe [--pppd] entries | devices | active | dial ENTRY | dial-wait ENTRY | hangup ENTRY
//             | properties ENTRY | set-properties ENTRY PHONE DEVICE | params ENTRY
//             | set-params ENTRY USER PASSWORD | validate NAME | rename FROM TO | edit ENTRY
//             | create | watch COUNT
//
// Outcomes print "ok" or "failed<TAB>problem"; `watch` prints the active connections each time
// the backend reports a change, COUNT times, and waits for nothing else. `dial-wait` dials and
// follows the reports until the link is up ("connected") or the system says why it did not
// come ("failed<TAB>reason").

#include "platform/linux/nm_ras.h"
#include "platform/linux/ppp_ras.h"

#include <iostream>
#include <memory>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using namespace vonalor;

int outcome(const RasOutcome& result) {
    std::cout << (result.ok ? "ok" : "failed\t" + result.problem) << "\n";
    return result.ok ? 0 : 1;
}

void printActive(Ras& ras) {
    std::cout << "active";
    for (const RasConnection& connection : ras.activeConnections()) {
        const RasStatistics stats = ras.statistics(connection.handle);
        std::cout << "\t" << connection.entryName << ":" << ras.connectStatus(connection.handle) << ":"
                  << stats.bytesSent;
    }
    std::cout << std::endl;
}

std::uint32_t handleOf(Ras& ras, const std::string& entry) {
    for (const RasConnection& connection : ras.activeConnections()) {
        if (connection.entryName == entry)
            return connection.handle;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    bool pppd = false;
    if (!words.empty() && words.front() == "--pppd") {
        pppd = true;
        words.erase(words.begin());
    }
    if (words.empty()) {
        std::cerr << "ras_probe: no command\n";
        return 2;
    }
    if (!pppd && !NmRas::running()) {
        std::cerr << "ras_probe: NetworkManager does not run\n";
        return 3;
    }
    std::unique_ptr<Ras> ras;
    if (pppd)
        ras = std::make_unique<PppRas>();
    else
        ras = std::make_unique<NmRas>();
    const std::string& command = words.front();
    auto arg = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };

    if (command == "entries") {
        for (const std::string& entry : ras->entries())
            std::cout << entry << "\n";
    } else if (command == "devices") {
        for (const RasDevice& device : ras->devices())
            std::cout << device.name << "\t" << device.type << "\n";
    } else if (command == "active") {
        printActive(*ras);
    } else if (command == "dial") {
        return outcome(ras->dial(arg(1)));
    } else if (command == "dial-wait") {
        const RasOutcome started = ras->dial(arg(1));
        if (!started)
            return outcome(started);
        for (;;) {
            const std::uint32_t handle = handleOf(*ras, arg(1));
            if (handle && ras->connectStatus(handle) == rasstate::Connected) {
                std::cout << "connected\n";
                return 0;
            }
            if (const std::string reason = ras->dialFailure(arg(1)); !reason.empty()) {
                std::cout << "failed\t" << reason << "\n";
                return 1;
            }
            pollfd item{ras->changeDescriptor(), POLLIN, 0};
            if (::poll(&item, 1, 30000) <= 0) {
                std::cout << "no report\n";
                return 1;
            }
            ras->processChanges();
        }
    } else if (command == "hangup") {
        const std::uint32_t handle = handleOf(*ras, arg(1));
        std::cout << (handle && ras->hangUp(handle) ? "ok" : "failed") << "\n";
    } else if (command == "properties") {
        const auto properties = ras->entryProperties(arg(1));
        if (!properties)
            return 1;
        std::cout << properties->phoneNumber << "\t" << properties->deviceName << "\t"
                  << properties->deviceType << "\n";
    } else if (command == "set-properties") {
        const auto now = ras->entryProperties(arg(1));
        return outcome(ras->setEntryProperties(arg(1), {arg(2), arg(3), now ? now->deviceType : ""}));
    } else if (command == "params") {
        const auto params = ras->dialParams(arg(1));
        if (!params)
            return 1;
        std::cout << params->userName << "\t" << params->password << "\n";
    } else if (command == "set-params") {
        return outcome(ras->setDialParams(arg(1), {arg(2), arg(3)}));
    } else if (command == "validate") {
        return outcome(ras->validateEntryName(arg(1)));
    } else if (command == "rename") {
        return outcome(ras->renameEntry(arg(1), arg(2)));
    } else if (command == "edit") {
        return outcome(ras->editEntry(arg(1)));
    } else if (command == "create") {
        return outcome(ras->createEntry());
    } else if (command == "watch") {
        int left = std::stoi(arg(1));
        bool phonebook = false;
        ras->setPhonebookListener([&] { phonebook = true; });
        ras->setChangeListener([&] {
            if (phonebook)
                std::cout << "phonebook\n";
            phonebook = false;
            printActive(*ras);
            --left;
        });
        std::cout << "watching" << std::endl;
        while (left > 0) {
            pollfd item{ras->changeDescriptor(), POLLIN, 0};
            if (::poll(&item, 1, -1) > 0)
                ras->processChanges();
        }
    } else {
        std::cerr << "ras_probe: unknown command " << command << "\n";
        return 2;
    }
    return 0;
}
