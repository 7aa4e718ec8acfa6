/*
 * Runs vonalorctl as a separate process on temporary data homes and checks its exit codes and
 * printed output. The tests cover reading and writing settings, listing the program key, printing
 * list and log files, usage errors and the simulator's phonebook. Each CtlTest first makes its
 * home with makeDataHome, so ctl works on an installed home, while one case uses a fresh subfolder
 * instead.
 */
#include "test_support.h"

namespace vonalor::test {
namespace {

struct CtlTest : ::testing::Test {
    TempHome home;
    CtlTest() { makeDataHome(home.path()); }
    CommandResult ctl(const std::string& arguments) { return runCtl(home.path(), arguments); }
};

// The first command that stores makes the data home with the installation's values.
TEST_F(CtlTest, AFreshHomeIsInstalledAndSettingsAreReadAndWritten) {
    const std::filesystem::path fresh = home / "new";
    // Before anything is stored, the fresh home has no ElsoInditas, so get exits 1. The first set
    // makes the home with its installation values, after which ElsoInditas reads 1.
    EXPECT_EQ(runCtl(fresh, "get ElsoInditas").exitCode, 1);
    EXPECT_EQ(runCtl(fresh, "set Nev 'árvíztűrő tükörfúrógép'").exitCode, 0);
    EXPECT_EQ(runCtl(fresh, "get ElsoInditas").out, "1\n");
    // Names match regardless of case: NEV finds what was stored as Nev.
    EXPECT_EQ(runCtl(fresh, "get NEV").out, "árvíztűrő tükörfúrógép\n");
    EXPECT_EQ(ctl("set Nev 'árvíztűrő tükörfúrógép'").exitCode, 0);
    EXPECT_EQ(ctl("get NEV").out, "árvíztűrő tükörfúrógép\n");
    const CommandResult missing = ctl("get Nincs");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
}

TEST_F(CtlTest, ValuesListsTheProgramKeyInCreationOrder) {
    ctl("set Elso 1");
    ctl("set Masodik 'a|b'");
    // Writing elso changes the existing Elso in place instead of adding a row, so the order stays
    // ElsoInditas, Elso, Masodik; a | inside a value is printed escaped as \|.
    ctl("set elso 3");
    const std::string out = ctl("values").out;
    EXPECT_NE(out.find("ElsoInditas|1\nElso|3\nMasodik|a\\|b\n"), std::string::npos) << out;
}

TEST_F(CtlTest, ListFilesArePrintedTabSeparated) {
    const auto fixture = std::filesystem::path(VONALOR_TEST_DATA_DIR) / "task_rows.lvf";
    const CommandResult dump = ctl("dump-list " + shellQuote(fixture.string()));
    EXPECT_EQ(dump.exitCode, 0);
    // Each row prints its leading number, then its items, all joined by tabs; the second row is 0
    // followed by a single empty item.
    EXPECT_EQ(dump.out, "4\tKikapcsolás\t2004.10.25.\t23:30:00\tMinden nap\tOtthon\t\tŐ ű\n0\t\n");

    VirtualTime clock(DateTime{Date{2004, 10, 25}, TimeOfDay{9, 5, 31}});
    ProgramLog runLog(clock);
    runLog.AddProgramLogEntry(ProgramLog::Event, "Vonalor 1.3 elindítva!");
    runLog.AddProgramLogEntry(ProgramLog::Error, "Registry olvasási hiba(S: X)!");
    ScriptedDialogs dialogs;
    // Saved into the home as ProgramNaplo.sav, which program-log reads back. Each line holds the
    // time with the hour unpadded, the kind's number (10 for the event, 9 for the error) and the
    // text.
    runLog.SaveProgramLog(home / "ProgramNaplo.sav", dialogs);
    EXPECT_EQ(ctl("program-log").out, "2004.10.25.-9:05:31\t10\tVonalor 1.3 elindítva!\n"
                                      "2004.10.25.-9:05:31\t9\tRegistry olvasási hiba(S: X)!\n");
}

// Exit 2 is for wrong usage and 1 for a named file that is missing or not a list file. program-log
// exits 1 because this home has no saved log.
TEST_F(CtlTest, BadUsageExitsTwoAndMissingOrForeignFilesExitOne) {
    const struct {
        const char* arguments;
        int exitCode;
    } cases[] = {
        {"", 2},
        {"bogus", 2},
        {"get", 2},
        {"set OnlyName", 2},
        {"values extra", 2},
        {"--platform windows values", 2},
        {"--frobnicate get X", 2},
        {"program-log", 1},
        {"dump-list /nonexistent/file.sav", 1},
        {"dump-list /etc/hostname", 1},
        {"--help", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ctl(c.arguments).exitCode, c.exitCode) << c.arguments;
}

} // namespace
} // namespace vonalor::test

namespace vonalor::test {
namespace {

TEST_F(CtlTest, EntriesAndDevicesOfTheSimulatorsPhonebook) {
    EXPECT_EQ(ctl("entries").out, "Otthon\nMunkahely\n");
    EXPECT_EQ(ctl("devices").out, "Standard 56000 bps Modem\tmodem\n");
    // A phonebook file in the home replaces the simulator's built-in entries. Lines starting with
    // # and entry lines without a name are skipped, names lose surrounding spaces and a carriage
    // return, and a device line needs both a type and a name.
    writeFile(home / "sim-phonebook.txt", "entry Otthon\n# megjegyzés\nentry  Új kapcsolat \r\nentry\n"
                                          "device isdn ISDN kártya\ndevice csak-típus\n");
    EXPECT_EQ(ctl("entries").out, "Otthon\nÚj kapcsolat\n");
    EXPECT_EQ(ctl("devices").out, "ISDN kártya\tisdn\n");
}

} // namespace
} // namespace vonalor::test
