/*
 * Checks the Linux platform pieces against temporary folder trees that stand in for the peers,
 * device, network-interface and run folders. PppRas lists entries and modem devices, and maps ppp
 * interfaces to connections through pid files. It also reads each connection's state and byte
 * counters. XdgAutostart writes, reads back and removes a desktop autostart entry, and
 * LinuxSystemInfo is only checked for a positive uptime.
 */
#include "test_support.h"

#include "platform/linux/linux_system.h"
#include "platform/linux/ppp_ras.h"

namespace vonalor::test {
namespace {

TEST(PppRasTest, PeersAreTheEntriesAndSerialModemsTheDevices) {
    TempHome root;
    std::filesystem::create_directories(root / "peers");
    std::filesystem::create_directories(root / "dev");
    // Only plain peer names are expected as entries, in sorted order: the dot-prefixed name, the
    // name ending in "~", the one with an extension and the chatscripts subfolder are all left
    // out.
    for (const char* name : {"provider", "otthon", ".hidden", "otthon~", "régi.bak"})
        writeFile(root / "peers" / name, "");
    std::filesystem::create_directories(root / "peers" / "chatscripts");
    // Of these, only the ttyUSB and ttyACM names are expected as modems, sorted by path; ttyS0 and
    // null are not listed.
    for (const char* name : {"ttyUSB0", "ttyACM1", "ttyS0", "null"})
        writeFile(root / "dev" / name, "");
    PppRas ras(root / "peers", root / "dev");
    EXPECT_EQ(ras.entries(), (std::vector<std::string>{"otthon", "provider"}));
    EXPECT_EQ(ras.devices(), (std::vector<RasDevice>{{(root / "dev" / "ttyACM1").string(), "modem"},
                                                     {(root / "dev" / "ttyUSB0").string(), "modem"}}));
    // A peers folder that does not exist yields an empty list rather than a failure.
    EXPECT_TRUE(PppRas(root / "nincs").entries().empty());
}

TEST(PppRasTest, ConnectionsAreThePppInterfacesNamedByTheirPeersPidFile) {
    TempHome root;
    for (const char* dir : {"peers", "dev", "net/ppp0/statistics", "net/eth0", "run"})
        std::filesystem::create_directories(root / dir);
    // The connection's handle is the interface's ifindex, 7 here; eth0 is not a ppp interface and
    // is expected to be left out.
    writeFile(root / "net/ppp0/ifindex", "7\n");
    writeFile(root / "net/ppp0/operstate", "unknown\n");
    writeFile(root / "net/ppp0/flags", "0x10d1\n");
    writeFile(root / "net/ppp0/statistics/tx_bytes", "1000\n");
    writeFile(root / "net/ppp0/statistics/rx_bytes", "5000\n");
    writeFile(root / "net/eth0/ifindex", "2\n");
    // The pid file ties the interface on its second line to the peer in its file name.
    writeFile(root / "run/ppp-otthon.pid", "4242\nppp0\n");
    PppRas ras(root / "peers", root / "dev", root / "net", root / "run");
    const auto connections = ras.activeConnections();
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0].handle, 7u);
    EXPECT_EQ(connections[0].entryName, "otthon");
    EXPECT_EQ(ras.connectStatus(7), rasstate::Connected);
    // A handle with no interface behind it reads as CallFailed.
    EXPECT_EQ(ras.connectStatus(99), rasstate::CallFailed);
    // The reset takes the current counters as a baseline: received goes from 5000 to 5600, so 600
    // is reported, and sent stays 0 because tx_bytes did not move.
    ras.resetStatistics(7);
    writeFile(root / "net/ppp0/statistics/rx_bytes", "5600\n");
    const RasStatistics stats = ras.statistics(7);
    EXPECT_EQ(stats.bytesReceived, 600u);
    EXPECT_EQ(stats.bytesSent, 0u);
    // 0x10d1 has the low bit 0x1 set and 0x1090 does not, which is what drops the state below
    // Connected.
    writeFile(root / "net/ppp0/flags", "0x1090\n"); // not up yet: still negotiating
    EXPECT_LT(ras.connectStatus(7), rasstate::Connected);
    // The kernel's reports arrive on a descriptor; reading none is no change and no wait.
    if (ras.reportsChanges()) {
        int changes = 0;
        // Only run when the backend has a change source to read from.
        ras.setChangeListener([&] { ++changes; });
        ras.processChanges();
        EXPECT_EQ(changes, 0);
    }
}

TEST(XdgAutostartTest, TheEntryStartsTheProgramOnItsDataHomeAndGoesAway) {
    TempHome config;
    // The program folder holds a space, so the command in the entry must quote it.
    XdgAutostart autostart(config.path(), "/opt/vonalor bin", "/home/user/.local/share/vonalor");
    EXPECT_EQ(autostart.entry(), std::nullopt);
    ASSERT_TRUE(autostart.add());
    const std::string file = readFile(config / "autostart/vonalor.desktop");
    EXPECT_NE(file.find("[Desktop Entry]\nType=Application\nName=Vonalor\n"), std::string::npos);
    // The installed program, on the platform and the data home it was started with.
    EXPECT_EQ(autostart.entry(),
              "\"/opt/vonalor bin/vonalor\" --platform linux --home \"/home/user/.local/share/vonalor\"");
    EXPECT_TRUE(autostart.remove());
    EXPECT_EQ(autostart.entry(), std::nullopt);
    // Nothing is left after the first removal, so a second one reports false.
    EXPECT_FALSE(autostart.remove());
}

TEST(LinuxSystemInfoTest, UptimeIsRead) {
    // This reads the live system, so only a positive value can be asserted.
    EXPECT_GT(LinuxSystemInfo().uptimeSeconds(), 0);
}

} // namespace
} // namespace vonalor::test
