// vonalorctl tasks: the list as the page shows it, and adding and removing with the editor's rules.

#include "core/data_home.h"
#include "platform/instance_lock.h"
#include "platform/sim/sim_ras.h"
#include "test_support.h"

namespace vonalor::test {
namespace {

// Fixture with a fresh data home and a simulated phonebook listing Otthon and Munkahely. These are
// the only names a dial or hang-up task may take as its value, so "Nincsilyen" below is rejected
// as no phonebook entry.
struct CtlTasksTest : ::testing::Test {
    TempHome home;
    CtlTasksTest() {
        makeDataHome(home.path());
        writeFile(home / SimRas::FileName, "entry Otthon\nentry Munkahely\n");
    }
    // Errors are joined into out, so the checks below can search one string for the refusal text;
    // listed() and programLog() read only plain output.
    CommandResult ctl(const std::string& arguments) {
        return runCtl(home.path(), arguments, CtlStreams::OutAndErrors);
    }
    std::string listed() { return runCtl(home.path(), "tasks").out; }
    std::string programLog() { return runCtl(home.path(), "program-log").out; }
};

// Each row has tab-separated columns: action, condition, figure, value, warn (Igen/Nem), date and
// repeat. The list is compared whole, byte for byte, doubled spaces included. Tasks are numbered
// from 1 in listing order, so "remove 4" takes the fourth one added, the page task.
TEST_F(CtlTasksTest, AddedTasksAreListedAsThePageShowsThemAndLogged) {
    const struct {
        const char* arguments;
        const char* row;
    } cases[] = {
        // Nothing is connected: a hang-up shows the entry chosen (none here), a switch-off "Nincs".
        {"--action hangup --session-cost 50 --warn --date 2004.10.20.",
         "Kapcsolat bontása\tHa a  jelenlegi  kapcsolat  költsége\t50\t\tIgen\t2004.10.20.\tEgyszer"},
        {"--action hangup --at 23:00:00 --value Munkahely --date 2004.10.20.",
         "Kapcsolat bontása\tHa az időpont\t23:00:00\tMunkahely\tNem\t2004.10.20.\tEgyszer"},
        {"--action hibernate --total-cost 900 --date 2004.10.20.",
         "Számítógép hibernálása\tHa az aktív kapcsolat összköltsége\t900\tNincs\tNem\t2004.10.20.\tEgyszer"},
        {"--action page --at 20:00:00 --value http://hirek.hu --date 2004.10.20. --repeat daily",
         "Weblap megnyitása\tHa az időpont\t20:00:00\thttp://hirek.hu\tNem\t2004.10.20.\tMinden nap"},
        {"--action dial --at 7:30:00 --value Munkahely --date 2004.10.21. --repeat weekly",
         "Kapcsolódás\tHa az időpont\t7:30:00\tMunkahely\tNem\t2004.10.21.\tHetente"},
    };
    // The expected rows are built in the same order as the adds, so the listing must keep
    // insertion order.
    std::string expected;
    for (const auto& c : cases) {
        const CommandResult added = ctl(std::string("tasks add ") + c.arguments);
        EXPECT_EQ(added.exitCode, 0) << added.out;
        expected += std::string(c.row) + "\n";
    }
    EXPECT_EQ(listed(), expected);
    // The search is for the dial task, the last one added, so every add before it must also have
    // passed.
    EXPECT_NE(programLog().find("\"Kapcsolódás\" feladat hozzáadva!"), std::string::npos);

    const CommandResult removed = ctl("tasks remove 4");
    EXPECT_EQ(removed.exitCode, 0) << removed.out;
    EXPECT_EQ(listed().find("Weblap"), std::string::npos);
    EXPECT_NE(programLog().find("\"Weblap megnyitása\" feladat törölve!"), std::string::npos);
}

// Exit code 1 marks input that the editor's rules or the list refuse, with the page's message.
// Exit code 2 marks arguments the command line cannot take. No case may touch the stored list.
TEST_F(CtlTasksTest, BadInputIsToldAndChangesNothing) {
    // One stored task gives a file to compare, and makes "remove 2" point past the only task.
    ASSERT_EQ(ctl("tasks add --action page --at 20:00:00 --value http://a.hu").exitCode, 0);
    const std::string before = readFile(home / TaskListFileName);
    const struct {
        const char* arguments;
        int exitCode;
        const char* told;
    } cases[] = {
        {"tasks add --action hangup", 1, "Kérem töltse ki a  mezőket"},
        {"tasks add --action hangup --session-cost 5a", 1, "egész forint"},
        {"tasks add --action reboot --at 1:00:00", 2, "unknown action"},
        {"tasks add --action page --at 25:00:00 --value x", 2, "--at takes"},
        {"tasks add --action page --at 1:00:00", 2, "--value"},
        {"tasks add --action dial --at 1:00:00 --value Nincsilyen", 2, "phonebook entry"},
        {"tasks add --action dial --session-cost 5 --value Otthon", 2, "--at"},
        {"tasks add --action page --at 1:00:00 --value x --warn", 2, "--warn"},
        {"tasks add --action hangup --at 1:00:00 --discount", 2, "one condition"},
        {"tasks add --action hangup --at 1:00:00 --value Nincsilyen", 2, "phonebook entry"},
        {"tasks add --action poweroff --at 1:00:00 --value Otthon", 2, "no --value"},
        {"tasks remove 2", 1, "no task 2"},
        {"tasks remove x", 1, "no task x"},
        {"tasks frobnicate", 2, "unknown tasks command"},
    };
    for (const auto& c : cases) {
        const CommandResult result = ctl(c.arguments);
        // The arguments go into the failure message, so a failing case names itself.
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments << "\n" << result.out;
        EXPECT_NE(result.out.find(c.told), std::string::npos) << c.arguments << "\n" << result.out;
    }
    // The file is compared once, after all cases, so a write by any one of them shows here.
    EXPECT_EQ(readFile(home / TaskListFileName), before);
}

TEST_F(CtlTasksTest, ChangesAreRefusedWhileTheProgramRunsOnTheHome) {
    ASSERT_EQ(ctl("tasks add --action page --at 20:00:00 --value http://a.hu").exitCode, 0);
    const std::string before = readFile(home / TaskListFileName);
    // The lock held here stands for the running program on this home. Without a valid lock, the
    // refusals below would prove nothing.
    InstanceLock running(home / LockFileName);
    ASSERT_TRUE(running.valid());
    // Both kinds of change, add and remove, must be refused with exit 1 and the "a Vonalor fut"
    // message.
    for (const char* arguments : {"tasks add --action poweroff --at 23:00:00", "tasks remove 1"}) {
        const CommandResult result = ctl(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments;
        EXPECT_NE(result.out.find("a Vonalor fut"), std::string::npos) << result.out;
    }
    EXPECT_EQ(readFile(home / TaskListFileName), before);
    EXPECT_EQ(ctl("tasks").exitCode, 0); // reading is fine
}

// The list is overwritten with a few bytes it cannot parse. Listing reports it as damaged with
// exit 1, and a later add still succeeds by starting a new list.
TEST_F(CtlTasksTest, ADamagedListIsReportedAndNeverOverwritten) {
    writeFile(home / TaskListFileName, "LVF\x02");
    const CommandResult listing = ctl("tasks");
    EXPECT_EQ(listing.exitCode, 1);
    EXPECT_NE(listing.out.find("damaged"), std::string::npos) << listing.out;
    const CommandResult added = ctl("tasks add --action poweroff --at 23:00:00");
    EXPECT_EQ(added.exitCode, 0) << added.out; // the damaged file was set aside: a new list starts
    bool keptAside = false;
    // The set-aside copy is found as another file whose name begins with TaskListFileName and
    // still holds the exact damaged bytes.
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        // rfind(name, 0) == 0 is a prefix test; the list file itself is excluded by the first
        // condition.
        if (entry.path().filename() != TaskListFileName &&
            entry.path().filename().string().rfind(TaskListFileName, 0) == 0)
            keptAside = readFile(entry.path()) == std::string("LVF\x02");
    }
    EXPECT_TRUE(keptAside);
}

} // namespace
} // namespace vonalor::test
