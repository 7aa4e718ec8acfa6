// The data home keeps the books, the user name and the passwords: nobody but its user reads it.

#include "test_support.h"

#include "core/data_home.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <sys/stat.h>

namespace vonalor::test {
namespace {

// lstat reports a symlink's own mode, not its target's. Masking with 07777 keeps only permission,
// setuid, setgid and sticky bits, and 01000 matches none of the modes these tests expect.
unsigned modeOf(const std::filesystem::path& item) {
    struct stat info {};
    if (::lstat(item.c_str(), &info) != 0)
        return 01000; // no such item: never a valid mode
    return info.st_mode & 07777;
}

// The mask a desktop session usually has, so that only the program itself makes things private.
struct OpenUmask : ::testing::Test {
    // The mask is set when the member initialises and restored in the destructor, so later tests
    // keep their own mask. Under 022 a new folder would be 0755, so a 0700 result shows that the
    // program narrowed it.
    mode_t saved = ::umask(022);
    ~OpenUmask() override { ::umask(saved); }
};

struct DataHomeTest : OpenUmask {
    TempHome parent;
    // The parent is opened to 0755, so any privacy the home gets comes from prepareDataHome.
    DataHomeTest() { std::filesystem::permissions(parent.path(), std::filesystem::perms(0755)); }
};

// Both missing levels are created, and the new home is 0700. Creating it does not count as
// tightening, so the list stays empty.
TEST_F(DataHomeTest, ANewHomeUnderAnOpenFolderIsPrivateAndNotReported) {
    std::vector<std::filesystem::path> tightened;
    std::string error;
    ASSERT_TRUE(prepareDataHome(parent / "share" / "vonalor", &error, &tightened)) << error;
    EXPECT_EQ(modeOf(parent / "share" / "vonalor"), 0700u);
    EXPECT_TRUE(tightened.empty());
}

// Group and other bits are cleared while the owner's bits stay: 0751 becomes 0700 and 0400 stays
// 0400. A symlink's target outside the home is left alone. Only items whose mode changed are
// reported, and a second run reports none.
TEST_F(DataHomeTest, AnOldHomeLosesOnlyGroupAndOtherBitsOnce) {
    const std::filesystem::path home = parent / "vonalor";
    std::filesystem::create_directories(home / "hangok");
    TempHome outside;
    writeFile(outside / "shared.txt", "");
    std::filesystem::create_symlink(outside / "shared.txt", home / "link.txt");
    struct Item {
        std::string name; // empty: the home itself
        unsigned before;
        unsigned after;
    };
    const std::vector<Item> items{
        {"", 0755, 0700},
        {"registry.db", 0644, 0600},
        {"naplo.txt", 0664, 0600},
        {"hangok", 0775, 0700},
        {"hangok/tada.wav", 0604, 0600},
        {"tool", 0751, 0700},
        {"private.txt", 0600, 0600},
        {"own-only.txt", 0400, 0400},
    };
    for (const Item& item : items) {
        // Every name except the home and the "hangok" folder, which create_directories made, gets
        // a file.
        if (!item.name.empty() && item.name != "hangok")
            writeFile(home / item.name, "x");
    }
    // Modes are set only after all writes, so the read-only 0400 file was still writable when it
    // was filled.
    for (const Item& item : items)
        std::filesystem::permissions(home / item.name, std::filesystem::perms(item.before));
    std::filesystem::permissions(outside / "shared.txt", std::filesystem::perms(0644));

    std::vector<std::filesystem::path> tightened;
    ASSERT_TRUE(prepareDataHome(home, nullptr, &tightened));
    for (const Item& item : items)
        EXPECT_EQ(modeOf(home / item.name), item.after) << item.name;
    EXPECT_EQ(modeOf(outside / "shared.txt"), 0644u); // a link's target is not the program's
    std::vector<std::filesystem::path> expected;
    for (const Item& item : items) {
        if (item.before != item.after)
            expected.push_back(item.name.empty() ? home : home / item.name);
    }
    // Both lists are sorted, so the order in which prepareDataHome reports items does not matter.
    std::sort(tightened.begin(), tightened.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tightened, expected);

    tightened.clear();
    ASSERT_TRUE(prepareDataHome(home, nullptr, &tightened));
    EXPECT_TRUE(tightened.empty());
}

// The home path is a directory symlink; the folder it leads to and the file inside are the two
// items tightened.
TEST_F(DataHomeTest, AHomeThatIsALinkIsTightenedWhereItLeads) {
    std::filesystem::create_directories(parent / "elsewhere");
    writeFile(parent / "elsewhere" / "naplo.txt", "x");
    std::filesystem::permissions(parent / "elsewhere", std::filesystem::perms(0755));
    std::filesystem::permissions(parent / "elsewhere" / "naplo.txt", std::filesystem::perms(0644));
    std::filesystem::create_directory_symlink(parent / "elsewhere", parent / "vonalor");
    std::vector<std::filesystem::path> tightened;
    ASSERT_TRUE(prepareDataHome(parent / "vonalor", nullptr, &tightened));
    EXPECT_EQ(modeOf(parent / "elsewhere"), 0700u);
    EXPECT_EQ(modeOf(parent / "elsewhere" / "naplo.txt"), 0600u);
    EXPECT_EQ(tightened.size(), 2u);
}

// Under umask 022 a plain new file would be 0644, yet writeFileAtomically leaves it 0600.
// Replacing an existing 0640 file keeps 0640.
TEST_F(DataHomeTest, ANewFileIsPrivateAndAnOldOneKeepsItsMode) {
    ASSERT_TRUE(writeFileAtomically(parent / "new.txt", "a"));
    EXPECT_EQ(modeOf(parent / "new.txt"), 0600u);
    writeFile(parent / "old.txt", "a");
    std::filesystem::permissions(parent / "old.txt", std::filesystem::perms(0640));
    ASSERT_TRUE(writeFileAtomically(parent / "old.txt", "b"));
    EXPECT_EQ(modeOf(parent / "old.txt"), 0640u);
}

// The home is not made beforehand; the first command creates it.
struct CtlDataHomeTest : DataHomeTest {
    std::filesystem::path home = parent / "vonalor";
    CommandResult ctl(const std::string& arguments) { return runCtl(home, arguments); }
};

// After a few settings and a simulated, booked session, the home and each named file are
// owner-only. No tightening entry appears, because nothing needed it.
TEST_F(CtlDataHomeTest, WhatTheProgramMakesIsTheUsersAlone) {
    for (const char* setting : {"ElsoInditas 0", "KezdoDatum 2004.10.01.", "VegDatum 2004.11.01."})
        ASSERT_EQ(ctl(std::string("set ") + setting).exitCode, 0);
    ASSERT_EQ(ctl("simulate Otthon --at '2004.10.20. 9:00:00' --seconds 3 --book").exitCode, 0);
    EXPECT_EQ(modeOf(home), 0700u);
    for (const char* name : {"registry.db", "naplo.txt", "sim-phonebook.txt", "ProgramNaplo.sav"})
        EXPECT_EQ(modeOf(home / name), 0600u) << name;
    EXPECT_EQ(ctl("program-log").out.find("jogosultságai"), std::string::npos);
}

// A command that stores tightens an open home (a query leaves it as it is).
TEST_F(CtlDataHomeTest, AnOpenHomeIsTightenedAtStartWithOneProgramLogEntry) {
    ASSERT_EQ(ctl("set Nev Kovacs").exitCode, 0);
    std::filesystem::permissions(home, std::filesystem::perms(0755));
    std::filesystem::permissions(home / "registry.db", std::filesystem::perms(0644));
    writeFile(home / "naplo.txt", "");
    std::filesystem::permissions(home / "naplo.txt", std::filesystem::perms(0644));

    // program-log is a query, so the open modes must survive it, as the next two checks show.
    ctl("program-log");
    EXPECT_EQ(modeOf(home), 0755u);
    EXPECT_EQ(modeOf(home / "registry.db"), 0644u);
    ASSERT_EQ(ctl("set Nev Kiss").exitCode, 0);
    const std::string log = ctl("program-log").out;
    EXPECT_EQ(modeOf(home), 0700u);
    EXPECT_EQ(modeOf(home / "registry.db"), 0600u);
    EXPECT_EQ(modeOf(home / "naplo.txt"), 0600u);
    const std::string entry = "\t10\tAz adatmappa jogosultságai szigorítva: " + home.string() + "\n";
    EXPECT_NE(log.find(entry), std::string::npos) << log;
    ASSERT_EQ(ctl("set Nev Nagy").exitCode, 0);
    const std::string again = ctl("program-log").out;
    // find equal to rfind means the entry occurs once. The third store found nothing to tighten
    // and added no second entry.
    EXPECT_EQ(again.find(entry), again.rfind(entry)) << again;
}

} // namespace
} // namespace vonalor::test
