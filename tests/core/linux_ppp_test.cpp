#include "child_process.h"
#include "net_namespace.h"
#include "test_support.h"

#include "platform/linux/ppp_ras.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vonalor::test {
namespace {

// A peers folder beside its secrets, as /etc/ppp holds them.
struct PppFolder {
    TempHome root;
    // Declared after root, so root is already built when this path is made from it.
    std::filesystem::path peers = root / "ppp/peers";
    PppFolder() { std::filesystem::create_directories(peers); }
    // Resolves to root/ppp/<name>, the parent of peers, which is where these tests put
    // chap-secrets and pap-secrets.
    std::filesystem::path secrets(const char* name) const { return peers.parent_path() / name; }
};

// One peer file with an optional chat script, the properties expected from it, and the credentials
// the secrets files should yield for it.
struct PeerCase {
    const char* name;
    const char* peer;
    const char* chatScript; // written as "chat" beside the peers; "@CHAT@" in the peer names it
    // Compared whole with entryProperties; the cases below build it as number, device and type in
    // that order.
    RasEntryProperties properties;
    const char* user;
    const char* password;
};

class PppPeerFileTest : public ::testing::TestWithParam<PeerCase> {};

TEST_P(PppPeerFileTest, PropertiesAndDialParamsComeFromThePeerAndItsSecrets) {
    const PeerCase& c = GetParam();
    PppFolder folder;
    std::string peer = c.peer;
    // "@CHAT@" is 6 characters long; it is replaced by the absolute path of the chat script
    // written just below, so the connect line points at that file.
    if (const auto at = peer.find("@CHAT@"); at != std::string::npos)
        peer.replace(at, 6, (folder.root / "chat").string());
    writeFile(folder.peers / "otthon", peer);
    writeFile(folder.root / "chat", c.chatScript);
    // The client "mas" has a different secret in each file; the case expecting "y" shows that
    // pap-secrets is the file read for it.
    writeFile(folder.secrets("chap-secrets"), "# client server secret\n\"mas\" * \"x\"\n");
    // The kovacs line is unquoted and tab-separated and its secret holds a space, so both forms of
    // a secrets line are parsed.
    writeFile(folder.secrets("pap-secrets"), "\"mas\" * \"y\"\nkovacs\t*\t\"titok 1\"\n");
    PppRas ras(folder.peers);
    EXPECT_EQ(ras.entryProperties("otthon"), c.properties);
    const auto params = ras.dialParams("otthon");
    ASSERT_TRUE(params);
    EXPECT_EQ(params->userName, c.user);
    EXPECT_EQ(params->password, c.password);
    // An unknown entry gives nullopt from both lookups, not empty values.
    EXPECT_EQ(ras.entryProperties("nincs"), std::nullopt);
    EXPECT_EQ(ras.dialParams("nincs"), std::nullopt);
}

// Each case is named by its first field. The number comes from chat's -T argument on the connect
// line, even when "-T5" also appears inside the script path. Otherwise it comes from the ATDT line
// of the chat script. The device is the bare line naming it. A pppoe plugin with nic-eth1 gives
// eth1 of type pppoe and no number, and a user with no secrets line gets an empty password.
INSTANTIATE_TEST_SUITE_P(
    Peers, PppPeerFileTest,
    ::testing::Values(PeerCase{"ModemWithNumberOnTheChatLine",
                               "# a modem\nnoauth\n/dev/ttyUSB0\n115200\nuser \"kovacs\"\n"
                               "connect \"/usr/sbin/chat -v -f /etc/chatscripts/pap -T 0651200200\"\n",
                               "",
                               {"0651200200", "/dev/ttyUSB0", "modem"},
                               "kovacs",
                               "titok 1"},
                      PeerCase{"AnOptionLikeWordInThePathIsNoNumber",
                               "/dev/ttyUSB0\nconnect \"/usr/sbin/chat -f /etc/chat-T5/pap -T 0611\"\n",
                               "",
                               {"0611", "/dev/ttyUSB0", "modem"},
                               "",
                               ""},
                      PeerCase{"NumberInTheChatScript",
                               "ttyACM0\nconnect '/usr/sbin/chat -v -f @CHAT@'\nuser mas\n",
                               "ABORT BUSY\n'' ATZ\nOK ATDT0612345678\nCONNECT ''\n",
                               {"0612345678", "ttyACM0", "modem"},
                               "mas",
                               "y"},
                      PeerCase{"PppoeOverAnEthernetCard",
                               "plugin rp-pppoe.so\nnic-eth1\nuser \"nincs-jelszava\"\n",
                               "",
                               {"", "eth1", "pppoe"},
                               "nincs-jelszava",
                               ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PppRasTest, SavingChangesOnlyTheValuesAndKeepsTheRestOfTheFiles) {
    PppFolder folder;
    const std::string peer = "# kézzel írt sor\n/dev/ttyUSB0\nuser \"kovacs\"\n"
                             "connect \"/usr/sbin/chat -v -f /etc/chatscripts/pap -T 0651200200\"\nnoauth\n";
    writeFile(folder.peers / "otthon", peer);
    ::chmod((folder.peers / "otthon").c_str(), 0640);
    writeFile(folder.secrets("pap-secrets"), "# fejléc\nkovacs * regi\n");
    ::chmod(folder.secrets("pap-secrets").c_str(), 0600);
    PppRas ras(folder.peers);

    // Only the device line and the -T argument are rewritten in place; the hand-written comment,
    // user and noauth lines are expected unchanged.
    ASSERT_TRUE(ras.setEntryProperties("otthon", {"0612345", "/dev/ttyACM1", "modem"}));
    EXPECT_EQ(readFile(folder.peers / "otthon"),
              "# kézzel írt sor\n/dev/ttyACM1\nuser \"kovacs\"\n"
              "connect \"/usr/sbin/chat -v -f /etc/chatscripts/pap -T 0612345\"\nnoauth\n");
    // The rewrite must keep the permissions set before it, 0640 here.
    struct stat info {};
    ASSERT_EQ(::stat((folder.peers / "otthon").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // The old kovacs line is replaced by one with quoted fields and tabs; the header comment stays
    // and so does mode 0600.
    ASSERT_TRUE(ras.setDialParams("otthon", {"kovacs", "uj jelszo"}));
    EXPECT_EQ(readFile(folder.secrets("pap-secrets")), "# fejléc\n\"kovacs\"\t*\t\"uj jelszo\"\n");
    ASSERT_EQ(::stat(folder.secrets("pap-secrets").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A password the page could not read comes back empty: the saved one stays.
    ASSERT_TRUE(ras.setDialParams("otthon", {"szabo", ""}));
    EXPECT_EQ(ras.dialParams("otthon"), (RasDialParams{"szabo", ""}));
    // The kovacs line with its old password is still in the file, so an empty password neither
    // wrote nor removed a secret.
    EXPECT_NE(readFile(folder.secrets("pap-secrets")).find("uj jelszo"), std::string::npos);
    ASSERT_TRUE(ras.setDialParams("otthon", {"szabo", "masik"}));
    EXPECT_EQ(ras.dialParams("otthon"), (RasDialParams{"szabo", "masik"}));

    // What a line cannot hold, or an unknown entry, changes nothing.
    const std::string before = readFile(folder.peers / "otthon");
    // A number with a space cannot go into the -T argument, and a user name with a newline cannot
    // go into a secrets line. An unknown entry has no file. All three fail, and the peer stays
    // byte for byte as it was.
    EXPECT_FALSE(ras.setEntryProperties("otthon", {"06 1", "/dev/ttyACM1", "modem"}));
    EXPECT_FALSE(ras.setDialParams("otthon", {"a\nb", ""}));
    EXPECT_FALSE(ras.setEntryProperties("nincs", {"1", "/dev/ttyACM1", "modem"}));
    EXPECT_EQ(readFile(folder.peers / "otthon"), before);
}

TEST(PppRasTest, ANumberKeptInTheChatScriptIsNotOverwrittenSilently) {
    PppFolder folder;
    writeFile(folder.root / "chat", "OK ATDT0612345678\n");
    writeFile(folder.peers / "otthon",
              "ttyACM0\nconnect '/usr/sbin/chat -f " + (folder.root / "chat").string() + "'\n");
    PppRas ras(folder.peers);
    // The number lives in the chat script rather than the connect line, so a different number is
    // refused with a problem text instead of being written.
    const RasOutcome outcome = ras.setEntryProperties("otthon", {"0699", "ttyACM0", "modem"});
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.problem.find("szkriptje"), std::string::npos);
    // The same number saves (nothing to change in the script).
    EXPECT_TRUE(ras.setEntryProperties("otthon", {"0612345678", "ttyACM0", "modem"}));
}

TEST(PppRasTest, NewNamesAreCheckedAndRenamingMovesThePeerWithItsLinkName) {
    PppFolder folder;
    writeFile(folder.peers / "otthon", "linkname otthon\n/dev/ttyUSB0\n");
    writeFile(folder.peers / "munka", "/dev/ttyUSB0\n");
    PppRas ras(folder.peers);
    // Valid names are non-empty and not already taken (munka exists). They may not start with a
    // dot or end with "~", and they may hold no slash, space or newline.
    const struct {
        const char* name;
        bool valid;
    } names[] = {{"uj", true},        {"", false},    {"munka", false},   {".rejtett", false},
                 {"masolat~", false}, {"a/b", false}, {"ket szo", false}, {"sor\nvege", false}};
    for (const auto& n : names)
        EXPECT_EQ(static_cast<bool>(ras.validateEntryName(n.name)), n.valid) << n.name;

    // Renaming onto an existing peer, or from a peer that does not exist, fails.
    EXPECT_FALSE(ras.renameEntry("otthon", "munka"));
    EXPECT_FALSE(ras.renameEntry("nincs", "uj"));
    ASSERT_TRUE(ras.renameEntry("otthon", "haz"));
    EXPECT_EQ(ras.entries(), (std::vector<std::string>{"haz", "munka"}));
    // The linkname option follows the new name and is written quoted; the device line is kept.
    EXPECT_EQ(readFile(folder.peers / "haz"), "linkname \"haz\"\n/dev/ttyUSB0\n");
}

// pon and poff stand-ins on PATH for the test's length; each records how it was called.
class PppDialTest : public ::testing::Test {
protected:
    PppFolder folder;
    std::filesystem::path bin = folder.root / "bin";
    // Saved when the fixture is built, before SetUp replaces PATH, so TearDown can put it back; an
    // unset PATH comes back as an empty one.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        std::filesystem::create_directories(bin);
        writeFile(folder.peers / "otthon", "/dev/ttyUSB0\n");
        // Only the stand-ins: the real pon and poff are not to be found.
        ::setenv("PATH", bin.string().c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }
    void standIn(const std::string& name, const std::string& body) {
        writeFile(bin / name,
                  "#!/bin/sh\necho \"$0 $*\" >> '" + (folder.root / "calls").string() + "'\n" + body);
        ::chmod((bin / name).c_str(), 0755);
    }
    std::string calls() { return readFile(folder.root / "calls"); }
};

TEST_F(PppDialTest, DialStartsPonAndTellsWhyAStartWasNotPossible) {
    const struct {
        const char* name;
        const char* pon; // nullptr: no pon on PATH; "-": one that may not be run
        bool ok;
        const char* problem;
    } cases[] = {
        {"started", "exit 0\n", true, ""},
        {"no pon", nullptr, false, "A pon parancs nem található"},
        {"pon not runnable", "-", false, "Nincs jogosultság a pon"},
        {"pppd not setuid",
         "echo 'pppd: must be root to run pppd, since it is not setuid-root' >&2\nexit 4\n", false,
         "Nincs jogosultság a(z) \"otthon\" kapcsolat tárcsázásához"},
        {"bad options", "echo 'pppd: In file /etc/ppp/peers/otthon: unrecognized option' >&2\nexit 2\n",
         false, "a pon 2 kóddal állt le: pppd: In file /etc/ppp/peers/otthon: unrecognized option"},
    };
    // pon and the calls file are removed each round, so a case sees only its own script and its
    // own calls.
    for (const auto& c : cases) {
        std::filesystem::remove(bin / "pon");
        std::filesystem::remove(folder.root / "calls");
        // A "-" pon is on PATH but has mode 0644, so it is found but cannot be executed.
        if (c.pon && std::string(c.pon) == "-") {
            writeFile(bin / "pon", "#!/bin/sh\n");
            ::chmod((bin / "pon").c_str(), 0644);
        } else if (c.pon) {
            standIn("pon", c.pon);
        }
        // A fresh backend with empty dev, net and run folders, so no link counts as already up.
        PppRas ras(folder.peers, folder.root / "dev", folder.root / "net", folder.root / "run");
        const RasOutcome outcome = ras.dial("otthon");
        EXPECT_EQ(outcome.ok, c.ok) << c.name;
        // The started case has an empty problem, and find of "" always matches, so only ok is
        // really checked there.
        EXPECT_NE(outcome.problem.find(c.problem), std::string::npos) << c.name << ": " << outcome.problem;
        if (c.ok) {
            // pon gets the peer name followed by "linkname otthon", so pppd writes a
            // ppp-otthon.pid that ties the link back to the peer.
            EXPECT_EQ(calls(), (bin / "pon").string() + " otthon linkname otthon\n");
        }
    }
    standIn("pon", "exit 0\n");
    PppRas ras(folder.peers);
    // The unknown entry is refused with a fixed text quoting the name, with pon on PATH and ready
    // to run.
    const RasOutcome unknown = ras.dial("nincs");
    EXPECT_FALSE(unknown);
    EXPECT_EQ(unknown.problem, "Nincs ilyen kapcsolat: \"nincs\"");
}

TEST_F(PppDialTest, APonThatStaysInTheForegroundDoesNotHoldTheCaller) {
    // A peer with "nodetach" keeps pon running for the whole link: the start counts as made.
    // This one runs until the test lets it go through a pipe.
    const std::filesystem::path release = folder.root / "release";
    ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
    standIn("pon", "read line < '" + release.string() + "'\n");
    PppRas ras(folder.peers);
    // With the wait set to 0, dial is expected to return while pon still blocks on the pipe, and
    // to count that as a start.
    ras.setHelperWait(0);
    EXPECT_TRUE(ras.dial("otthon"));
    writeFile(release, "vege\n");
}

TEST_F(PppDialTest, HangingUpCallsPoffForThePeerOfTheLink) {
    for (const char* dir : {"net/ppp0/statistics", "run"})
        std::filesystem::create_directories(folder.root / dir);
    writeFile(folder.root / "net/ppp0/ifindex", "7\n");
    writeFile(folder.root / "run/ppp-otthon.pid", "4242\nppp0\n");
    PppRas ras(folder.peers, folder.root / "dev", folder.root / "net", folder.root / "run");
    standIn("poff", "exit 0\n");
    // Handle 7 is ppp0 by ifindex, and ppp-otthon.pid names its peer, so poff gets "otthon" alone.
    EXPECT_TRUE(ras.hangUp(7));
    EXPECT_EQ(calls(), (bin / "poff").string() + " otthon\n");
    // Handle 8 has no interface, so nothing is called.
    EXPECT_FALSE(ras.hangUp(8));
    standIn("poff", "exit 1\n");
    // A nonzero exit of poff is a failed hang-up, and a missing poff (after the removal below) is
    // one too.
    EXPECT_FALSE(ras.hangUp(7));
    std::filesystem::remove(bin / "poff");
    EXPECT_FALSE(ras.hangUp(7));
    // Already connected: a second dial is refused before pon runs.
    standIn("pon", "exit 0\n");
    std::filesystem::remove(folder.root / "calls");
    // ppp0 still lists otthon as connected, so dial refuses it; the missing calls file shows pon
    // never ran.
    EXPECT_FALSE(ras.dial("otthon"));
    EXPECT_FALSE(std::filesystem::exists(folder.root / "calls"));
}

TEST_F(PppDialTest, AHangUpThatPoffRefusesSaysWhy) {
    for (const char* dir : {"net/ppp0/statistics", "run"})
        std::filesystem::create_directories(folder.root / dir);
    writeFile(folder.root / "net/ppp0/ifindex", "7\n");
    writeFile(folder.root / "run/ppp-otthon.pid", "4242\nppp0\n");
    // Problem texts are matched as substrings. Unexplained stderr is carried into the message with
    // poff's exit code, while the "Operation not permitted" line from kill gives the permission
    // message instead.
    const struct {
        const char* name;
        const char* poff; // nullptr: no poff on PATH; "-": one that may not be run
        const char* problem;
    } cases[] = {
        {"no poff", nullptr, "A poff parancs nem található"},
        {"poff not runnable", "-", "Nincs jogosultság a poff parancs futtatásához."},
        {"no pppd", "echo 'poff: no pppd is running' >&2\nexit 1\n",
         "A(z) \"otthon\" kapcsolat bontása nem sikerült (a poff 1 kóddal állt le: poff: no pppd is "
         "running)."},
        {"not permitted", "echo 'kill: Operation not permitted' >&2\nexit 1\n",
         "Nincs jogosultság a(z) \"otthon\" kapcsolat bontásához"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(bin / "poff");
        if (c.poff && std::string(c.poff) == "-") {
            writeFile(bin / "poff", "#!/bin/sh\n");
            ::chmod((bin / "poff").c_str(), 0644);
        } else if (c.poff) {
            standIn("poff", c.poff);
        }
        PppRas ras(folder.peers, folder.root / "dev", folder.root / "net", folder.root / "run");
        const RasOutcome outcome = ras.hangUp(7);
        EXPECT_FALSE(outcome) << c.name;
        EXPECT_NE(outcome.problem.find(c.problem), std::string::npos) << c.name << ": " << outcome.problem;
    }
    PppRas ras(folder.peers, folder.root / "dev", folder.root / "net", folder.root / "run");
    // A handle with no interface gets this fixed text whatever poff would do.
    EXPECT_EQ(ras.hangUp(8).problem, "A kapcsolat már nem él.");
}

// A link is named by the pid file pppd writes for a link name, else by the peer its pppd was
// called with (its own pppN.pid and its command line), else by itself.
TEST(PppRasTest, ALinkIsNamedByItsLinkNameOrTheCalledPeer) {
    PppFolder folder;
    writeFile(folder.peers / "otthon", "/dev/ttyUSB0\n");
    writeFile(folder.peers / "munka", "/dev/ttyUSB1\n");
    for (const char* dir : {"net/ppp0", "net/ppp1", "net/ppp2", "run", "proc/4242", "proc/4343"})
        std::filesystem::create_directories(folder.root / dir);
    writeFile(folder.root / "net/ppp0/ifindex", "7\n");
    writeFile(folder.root / "net/ppp1/ifindex", "8\n");
    writeFile(folder.root / "net/ppp2/ifindex", "9\n");
    // ppp0 has both a link-name pid file and its own ppp0.pid; munka is expected, so the link name
    // wins.
    writeFile(folder.root / "run/ppp-munka.pid", "4141\nppp0\n");
    writeFile(folder.root / "run/ppp0.pid", "4141\n");
    // ppp1 has only ppp1.pid, whose pid 4242 leads to a command line that calls otthon.
    writeFile(folder.root / "run/ppp1.pid", "4242\n");
    // The explicit length of 27 keeps the NUL separators: 15 for "/usr/sbin/pppd", 5 for "call"
    // and 7 for "otthon", each with its NUL. A plain char pointer would stop at the first NUL.
    writeFile(folder.root / "proc/4242/cmdline", std::string("/usr/sbin/pppd\0call\0otthon\0", 27));
    // A pppd called for a file that is no peer of the folder.
    writeFile(folder.root / "run/ppp2.pid", "4343\n");
    // "../x" is not a peer in the folder, so ppp2 falls back to its interface name; the 15 bytes
    // again count every NUL.
    writeFile(folder.root / "proc/4343/cmdline", std::string("pppd\0call\0../x\0", 15));
    // The proc root is passed so command lines are read from the fake tree.
    PppRas ras(folder.peers, folder.root / "dev", folder.root / "net", folder.root / "run",
               folder.root / "proc");
    const auto connections = ras.activeConnections();
    std::vector<std::string> names;
    for (const RasConnection& connection : connections)
        names.push_back(connection.entryName);
    EXPECT_EQ(names, (std::vector<std::string>{"munka", "otthon", "ppp2"}));
}

TEST(PppRasTest, EditingAndCreatingSayWhereThePeersAreKept) {
    PppFolder folder;
    writeFile(folder.peers / "otthon", "/dev/ttyUSB0\n");
    PppRas ras(folder.peers);
    // Both calls fail on this backend, and each problem text is expected to carry the peer file's
    // path or the peers folder's path.
    const RasOutcome edit = ras.editEntry("otthon");
    EXPECT_FALSE(edit);
    EXPECT_NE(edit.problem.find((folder.peers / "otthon").string()), std::string::npos);
    EXPECT_FALSE(ras.editEntry("nincs"));
    const RasOutcome create = ras.createEntry();
    EXPECT_FALSE(create);
    EXPECT_NE(create.problem.find(folder.peers.string()), std::string::npos);
}

TEST(PppRasTest, APeersFolderThatCannotBeReadIsSaidNotShownEmpty) {
    PppFolder folder;
    // A readable folder gives an empty problem text.
    EXPECT_EQ(PppRas(folder.peers).phonebookProblem(), "");
    const std::string missing = PppRas(folder.root / "nincs").phonebookProblem();
    EXPECT_NE(missing.find("mappa hiányzik"), std::string::npos) << missing;
    writeFile(folder.root / "fajl", "");
    // A plain file in place of the folder is reported with a different text from a missing one,
    // and dialling through it fails too.
    const std::string notFolder = PppRas(folder.root / "fajl").phonebookProblem();
    EXPECT_NE(notFolder.find("nem olvashatók"), std::string::npos) << notFolder;
    EXPECT_FALSE(PppRas(folder.root / "fajl").dial("otthon"));

    // As Debian leaves it (root:dip 2750), for a user outside the group.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to read the folder as another user";
    writeFile(folder.peers / "otthon", "");
    ::chmod(folder.peers.c_str(), 02750);
    // Buffered output is flushed before fork so parent and child do not both write it.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Supplementary groups go first, then the gid and then the uid; once the uid is dropped
        // the process can no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(2);
        PppRas ras(folder.peers);
        const std::string problem = ras.phonebookProblem();
        ::_exit(problem.find("Permission denied") != std::string::npos &&
                        problem.find("dip csoport") != std::string::npos && ras.entries().empty()
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The parent gets the child's verdict only through its exit status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(PppRealLinkTest, AWriteThatNeedsPrivilegeSaysSo) {
    reportIsolated(runIsolated([](ChildChecks& checks, const std::filesystem::path&) {
        writeFile("/etc/ppp/peers/otthon", "/dev/ttyUSB0\nuser kovacs\n");
        // Remounting the peers folder read-only makes every write to it fail.
        checks.check(::mount(nullptr, "/etc/ppp/peers", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0,
                     "remounting the peers read-only");
        // The default backend works on /etc/ppp/peers, the path the problem text below must name.
        PppRas ras;
        const RasOutcome properties = ras.setEntryProperties("otthon", {"", "/dev/ttyACM0", "modem"});
        checks.check(!properties.ok, "a read-only peer was written");
        checks.check(properties.problem.find("rendszergazda") != std::string::npos &&
                         properties.problem.find("/etc/ppp/peers/otthon") != std::string::npos,
                     "the problem names the file and who may write it: " + properties.problem);
        checks.check(!ras.renameEntry("otthon", "haz").ok, "a read-only peer was renamed");
        // Neither the refused edit nor the refused rename touched the peer.
        checks.check(readFile("/etc/ppp/peers/otthon") == "/dev/ttyUSB0\nuser kovacs\n", "the peer changed");
    }));
}

// Hands the kernel's reports to the backend until `done` holds (after one report at least,
// unless `mustReport` is false); false when the reports stop (none for half a minute) first.
bool reportedUntil(PppRas& ras, const std::function<bool()>& done, bool mustReport = true) {
    // Counted by the listener, so the first return can require at least one report.
    int changes = 0;
    ras.setChangeListener([&] { ++changes; });
    for (;;) {
        // done is checked before each poll, so with mustReport false a state already reached needs
        // no wait.
        if ((changes > 0 || !mustReport) && done())
            return true;
        pollfd item{ras.changeDescriptor(), POLLIN, 0};
        // A 30000 ms timeout returns 0 and an error returns -1; both end the wait as false.
        if (::poll(&item, 1, 30000) <= 0)
            return false;
        // Reads the pending reports, which may call the listener set above.
        ras.processChanges();
    }
}

TEST(PppRealLinkTest, ALinkStartedByPonIsSeenCountedAndEndedByPoff) {
    reportIsolated(runIsolated([](ChildChecks& checks, const std::filesystem::path&) {
        // As Debian's stock peers: no link name of their own.
        writeFile("/etc/ppp/peers/otthon", "/dev/ttyUSB0\n");
        PppRas ras;
        checks.check(ras.entries() == std::vector<std::string>{"otthon"}, "the peer is the entry");
        checks.check(ras.activeConnections().empty(), "a connection before dialling");
        // The waits below rely on the change descriptor, so a backend without one fails here.
        checks.check(ras.reportsChanges(), "no netlink socket");
        if (!checks.check(ras.dial("otthon").ok, "pon could not be started"))
            return;
        // The link appears, then comes up once both ends have a carrier: each step is reported.
        checks.check(reportedUntil(ras, [&] { return !ras.activeConnections().empty(); }),
                     "the new link was not reported");
        const auto connections = ras.activeConnections();
        if (!checks.check(connections.size() == 1 && connections[0].entryName == "otthon",
                          "the link is not the peer's connection"))
            return;
        const std::uint32_t handle = connections[0].handle;
        // mustReport is false here because the link may already be up by the time this check
        // starts.
        checks.check(reportedUntil(
                         ras, [&] { return ras.connectStatus(handle) == rasstate::Connected; }, false),
                     "the link never came up");
        ras.resetStatistics(handle);
        // Right after the reset, fewer than 1000 bytes sent shows the baseline was taken.
        checks.check(ras.statistics(handle).bytesSent < 1000, "the counters were not reset");
        checks.check(sendTraffic(50, 1000), "the traffic could not be sent");
        const RasStatistics stats = ras.statistics(handle);
        // The window from 50000 to 59999 allows up to 10000 bytes beyond the 50 times 1000 sent.
        checks.check(stats.bytesSent >= 50 * 1000 && stats.bytesSent < 60 * 1000,
                     "sent bytes: " + std::to_string(stats.bytesSent));
        // A second dial of a connected peer is refused with a problem text.
        checks.check(ras.dial("otthon").problem.find("már létrejött") != std::string::npos,
                     "a second dial of a connected peer");
        checks.check(ras.hangUp(handle), "poff failed");
        checks.check(reportedUntil(ras, [&] { return ras.activeConnections().empty(); }),
                     "the link's end was not reported");
        checks.check(ras.activeConnections().empty(), "the link is still listed");
        // An ended link's handle reads as CallFailed, like any unknown one.
        checks.check(ras.connectStatus(handle) == rasstate::CallFailed, "the ended link has a state");

        // Started by hand, without a link name: the link is its peer's all the same.
        checks.check(std::system("pon otthon") == 0, "pon by hand");
        const auto byHand = ras.activeConnections();
        checks.check(byHand.size() == 1 && byHand[0].entryName == "otthon",
                     "a link started by hand is not the peer's");
        checks.check(std::system("poff otthon") == 0, "poff by hand");
    }));
}

TEST(PppRealLinkTest, TheMonitorSeesTheLinkCountsItsBytesAndBooksTheSession) {
    TempHome home;
    makeDataHome(home.path());
    reportIsolated(runIsolated([&home](ChildChecks& checks, const std::filesystem::path&) {
        // As Debian's stock peers: no link name of their own.
        writeFile("/etc/ppp/peers/otthon", "/dev/ttyUSB0\n");
        // The tool lists the system's peer as its only entry before any dial.
        const CommandResult entries = runCtl(home.path(), "--platform linux entries");
        checks.check(entries.exitCode == 0 && entries.out == "otthon\n", "entries: " + entries.out);
        // The tariffs let the booked cost be checked against the byte count at the end.
        checks.check(runCtl(home.path(), oneForintASecond("otthon")).exitCode == 0, "setting the tariffs");

        // --stop-after bounds the monitor's run if the test stalls.
        CtlChild monitor(
            {"--home", home.path().string(), "--platform", "linux", "monitor", "--stop-after", "120"});
        std::string line = monitor.readLine();
        checks.check(line.find("otthon") == std::string::npos, "connected before the dial: " + line);
        PppRas ras;
        if (!checks.check(ras.dial("otthon").ok, "pon could not be started"))
            return;
        // Lines are read until one starts with the connected state for otthon; an empty line means
        // the monitor's output has ended.
        do
            line = monitor.readLine();
        while (!line.empty() && line.rfind("Csatlakoztatva\totthon\t", 0) != 0);
        if (!checks.check(!line.empty(), "the monitor never showed the connection"))
            return;
        // sentColumn's value before the traffic is the baseline checked against 100 * 1000.
        const std::uint64_t bytesBefore = sentColumn(line);
        checks.check(bytesBefore < 100 * 1000, "sent before the traffic: " + line);
        checks.check(sendTraffic(100, 1000), "the traffic could not be sent");
        // A line a second: the next ones show the bytes sent across the link.
        do
            line = monitor.readLine();
        while (!line.empty() && line.find("otthon") != std::string::npos && sentColumn(line) < 100 * 1000);
        checks.check(sentColumn(line) >= 100 * 1000 && sentColumn(line) < 110 * 1000,
                     "the sent bytes shown: " + line);
        const auto connections = ras.activeConnections();
        checks.check(connections.size() == 1 && ras.hangUp(connections.front().handle), "poff failed");
        // The first line without otthon shows that the monitor saw the link end.
        do
            line = monitor.readLine();
        while (!line.empty() && line.find("otthon") != std::string::npos);
        checks.check(!line.empty(), "the monitor never saw the link go");
        ::kill(monitor.pid, SIGINT);
        // The monitor is stopped with SIGINT and must exit 0, so the session is expected to be
        // booked by then.
        checks.check(monitor.finish() == 0, "the monitor did not close cleanly");
        checkBookedAtOneForintASecond(checks, home.path(), "otthon", 100 * 1000);
        checks.check(readFile(home / "naplo.txt").find("otthon") != std::string::npos,
                     "the log has no session");
    }));
}

// The desktop program's answer on its socket, through the command line.
CommandResult askProgram(const std::filesystem::path& home, const std::string& command) {
    // Errors are included in the output so a failed command shows the program's own message.
    return runCtl(home, "--platform linux " + command, CtlStreams::OutAndErrors);
}

// A line of `vonalorctl status` ("name<TAB>value"); empty when it has none.
std::string statusValue(const std::string& status, const std::string& name) {
    const std::size_t at = status.find(name + "\t");
    // A name only counts at the start of a line, at 0 or just after a newline, so "entry" is not
    // found inside another name; only the first occurrence is looked at.
    if (at == std::string::npos || (at > 0 && status[at - 1] != '\n'))
        return {};
    const std::size_t start = at + name.size() + 1;
    // For "entry\totthon\nstate\tX\n" and "state", at is 13 and start is 19, giving "X". With no
    // newline at the end, npos minus start just takes the rest.
    return status.substr(start, status.find('\n', start) - start);
}

TEST(PppRealLinkTest, TheDesktopProgramDialsWatchesAndBooksARealLink) {
    TempHome home;
    reportIsolated(runIsolated([&home](ChildChecks& checks, const std::filesystem::path&) {
        writeFile("/etc/ppp/peers/otthon", "/dev/ttyUSB0\n");
        checks.check(runCtl(home.path(), oneForintASecond("otthon")).exitCode == 0, "setting the tariffs");
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        LineChild program(
            {VONALOR_GUI_PATH, "--home", home.path().string(), "--platform", "linux", "--answer-dialogs"});
        // The program's socket is retried until it answers, since the program starts in the
        // background.
        if (!checks.check(eventually([&] { return askProgram(home.path(), "show").exitCode == 0; }),
                          "the program never answered on its socket"))
            return;
        const CommandResult dialled = askProgram(home.path(), "dial otthon");
        if (!checks.check(dialled.exitCode == 0, "the program's dial: " + dialled.out))
            return;
        std::string status;
        if (!checks.check(eventually([&] {
                              status = askProgram(home.path(), "status").out;
                              return statusValue(status, "entry") == "otthon" &&
                                     statusValue(status, "state") == "Csatlakoztatva";
                          }),
                          "the program never showed the link: " + status))
            return;
        checks.check(sendTraffic(100, 1000), "the traffic could not be sent");
        checks.check(eventually([&] {
                         status = askProgram(home.path(), "status").out;
                         std::uint64_t sent = 0;
                         // Only digits are gathered, so any separators or units in the shown value
                         // are skipped, and "100 000" reads as 100000.
                         for (char c : statusValue(status, "sent")) {
                             if (c >= '0' && c <= '9')
                                 sent = sent * 10 + static_cast<std::uint64_t>(c - '0');
                         }
                         return sent >= 100 * 1000;
                     }),
                     "the program never counted the bytes: " + status);
        const CommandResult hungUp = askProgram(home.path(), "hangup");
        checks.check(hungUp.exitCode == 0, "the program's hang-up: " + hungUp.out);
        // The session counts as booked once naplo.txt names the peer.
        checks.check(
            eventually([&] { return readFile(home / "naplo.txt").find("otthon") != std::string::npos; }),
            "the program never booked the session");
        checks.check(program.finish(SIGTERM) == 0, "the program did not close cleanly");
        checkBookedAtOneForintASecond(checks, home.path(), "otthon", 100 * 1000);
    }));
}

TEST(PppRealLinkTest, TheDesktopProgramShowsAMissingPeersFolderInAWindow) {
    TempHome home;
    reportIsolated(runIsolated([&home](ChildChecks& checks, const std::filesystem::path&) {
        // A tmpfs over /etc/ppp hides its contents in this child, so the peers folder is missing.
        checks.check(::mount("tmpfs", "/etc/ppp", "tmpfs", 0, "mode=0755") == 0, "hiding /etc/ppp");
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The dialogs are answered and echoed on standard error.
        LineChild program({"/bin/sh", "-c",
                           "exec " + shellQuote(VONALOR_GUI_PATH) + " --home " +
                               shellQuote(home.path().string()) + " --platform linux --answer-dialogs 2>&1"});
        std::string line;
        // The shell's 2>&1 brings the echoed dialogs into the lines read here; exec replaces the
        // shell, so SIGTERM reaches the program itself.
        checks.check(program.waitFor("vonalor: dialog", &line) &&
                         line.find("mappa hiányzik") != std::string::npos,
                     "no dialog told of the missing peers folder: " + line);
        program.finish(SIGTERM);
    }));
}

TEST(PppRealLinkTest, WithoutAPlatformTheSystemIsWatchedAndNoDemoEntryIsMade) {
    TempHome home;
    makeDataHome(home.path());
    reportIsolated(runIsolated([&home](ChildChecks& checks, const std::filesystem::path&) {
        writeFile("/etc/ppp/peers/otthon", "/dev/ttyUSB0\n");
        // No --platform, as an installed program is started.
        const std::string ctl = shellQuote(VONALOR_CTL_PATH) + " --home " + shellQuote(home.path().string());
        // The command is built without --platform, so the tool must pick the system backend
        // itself.
        const CommandResult entries = runCommand(ctl + " entries");
        checks.check(entries.exitCode == 0 && entries.out == "otthon\n", "entries: " + entries.out);
        // A short monitor run is the first start, which creates the records checked next.
        checks.check(runCommand(ctl + " monitor --stop-after 1").exitCode == 0, "the first start failed");
        const CommandResult totals = runCommand(ctl + " totals");
        // The records hold only the system's peer, starting at zero, and none of the capitalised
        // entry names.
        checks.check(totals.out.rfind("otthon\t0\t", 0) == 0 &&
                         totals.out.find("Otthon") == std::string::npos &&
                         totals.out.find("Munkahely") == std::string::npos,
                     "records: " + totals.out);
        // The daily statistics file is named after the system's peer, not after a capitalised
        // entry.
        checks.check(std::filesystem::exists(home / "otthonDiagram.ini") &&
                         !std::filesystem::exists(home / "OtthonDiagram.ini"),
                     "the daily statistics files are not the system's entries'");
    }));
}

TEST(PppRealLinkTest, WithoutAPeersFolderTheCommandLineSaysSoAndFails) {
    TempHome home;
    makeDataHome(home.path());
    reportIsolated(runIsolated([&home](ChildChecks& checks, const std::filesystem::path&) {
        checks.check(::mount("tmpfs", "/etc/ppp", "tmpfs", 0, "mode=0755") == 0, "hiding /etc/ppp");
        // Each command that needs the backend exits 1 and shows the missing-folder text on its
        // error stream.
        for (const char* command : {"entries", "devices", "monitor --stop-after 1"}) {
            const CommandResult result =
                runCtl(home.path(), std::string("--platform linux ") + command, CtlStreams::ErrorsOnly);
            checks.check(result.exitCode == 1 && result.out.find("mappa hiányzik") != std::string::npos,
                         std::string(command) + ": " + std::to_string(result.exitCode) + " " + result.out);
        }
        // totals reads only the books, so it still succeeds without a peers folder.
        checks.check(runCtl(home.path(), "--platform linux totals").exitCode == 0,
                     "the books need no backend");
    }));
}

} // namespace
} // namespace vonalor::test
