/*
 * Tests the task runner, which holds the task list as rows of texts, runs due rows on the
 * Feladatok timer, moves repeating rows to their next date and writes the whole list to
 * Feladatok.sav after each change. The simulated clock is driven by time.advance, and start()
 * builds the core, which reads the list file and settings. So settings are written before start()
 * and the list is changed after it. onDisk() rereads the file the way a fresh start would, so
 * tests can prove each change is already stored. The last suite calls TaskRunner::sleepAfter
 * directly to check the timer's pacing without a core.
 */
#include "core_fixture.h"

#include "platform/timer_service.h"
#include "tasks/task_list.h"
#include "tasks/task_runner.h"
#include "text/regional.h"

namespace vonalor::test {
namespace {

// The tests take the fixture clock to start on this day; the time tasks at 9:00:0x and the kept
// file's name rely on it.
const Date Today{2004, 10, 20};

// Rows keep dates as text in the Hungarian format, for example "2004.10.20.", so expected dates
// are built the same way.
std::string dateText(const Date& date) {
    return Regional::hungarian().formatDate(date);
}

// A row as the list file holds it (also rows the editor would never write).
ListRow taskRowOf(TaskAction action, const std::string& trigger, const std::string& triggerValue,
                  const std::string& actionValue, const std::string& warning, const std::string& date,
                  const std::string& repeat = "Egyszer") {
    // The caption is looked up in TaskActionTexts by the action's number, and that number is also
    // kept as the row's third member. The six sub-items are, in order: trigger text, trigger
    // value, action value, warning, date and repeat.
    return ListRow{TaskActionTexts[static_cast<std::size_t>(action)],
                   {trigger, triggerValue, actionValue, warning, date, repeat},
                   static_cast<std::int32_t>(action)};
}

// The recording power and program services note requests instead of acting, so actions can be
// checked as lists of strings.
struct TaskTest : LaterStartTest {
    RecordingPower& power = platform.recordingPower();
    RecordingPrograms& programs = platform.recordingPrograms();

    TaskRunner& tasks() { return core->tasks(); }
    ListRows& list() { return core->state().tasks.list; }
    const TaskState& taskState() { return core->state().tasks; }

    // Every draft starts as a time-triggered task for Today; tests set trigger and costLimit
    // themselves for cost tasks.
    TaskDraft draft(TaskAction action, TimeOfDay when, std::string value,
                    TaskRepeat repeat = TaskRepeat::Once, Date date = Today) {
        TaskDraft d;
        d.action = action;
        d.trigger = TaskTrigger::Time;
        d.time = when;
        d.actionValue = std::move(value);
        d.date = date;
        d.repeat = repeat;
        return d;
    }
    // What a run killed at this moment would find at its next start.
    ListRows onDisk() {
        ListRows rows;
        // A throwaway dialog and log take any load messages, so rereading the file never adds to
        // what the test checks.
        ScriptedDialogs quiet;
        ProgramLog scratch{time};
        LoadListViewFile(rows, home / "Feladatok.sav", quiet, scratch);
        return rows;
    }
    bool logged(const std::string& text) const {
        const auto texts = logTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(TaskTest, ATimeTaskRunsOnceInItsSecondAndTheRowAfterItInTheSameTick) {
    start();
    // Three tasks share 9:00:02. The third is dated tomorrow, so it must stay when the other two
    // run.
    ASSERT_TRUE(tasks().addTask(draft(TaskAction::OpenPage, {9, 0, 2}, "http://a.hu")));
    ASSERT_TRUE(tasks().addTask(draft(TaskAction::StartProgram, {9, 0, 2}, "/usr/bin/xterm")));
    ASSERT_TRUE(tasks().addTask(
        draft(TaskAction::OpenPage, {9, 0, 2}, "http://holnap.hu", TaskRepeat::Once, addDays(Today, 1))));
    // 1999 ms is still short of the task's second; the next 2 ms reach it.
    time.advance(1999);
    EXPECT_TRUE(shell.opened().empty());
    time.advance(2);
    EXPECT_EQ(shell.opened(), std::vector<std::string>{"http://a.hu"});
    EXPECT_EQ(programs.started(), std::vector<std::string>{"/usr/bin/xterm"});
    // Both of today's one-time tasks ran in the same tick and were removed, leaving only
    // tomorrow's row.
    ASSERT_EQ(list().size(), 1u);
    EXPECT_EQ(list()[0].subItems[taskColumn::ActionValue], "http://holnap.hu");
    // Three more seconds pass without a second run, and the file matches the list in memory.
    time.advance(3000);
    EXPECT_EQ(shell.opened().size(), 1u);
    EXPECT_EQ(onDisk(), list());
}

TEST_F(TaskTest, RepeatsMoveOnFromTodayAcrossMidnightMonthAndYearEnds) {
    start();
    // Each case starts at 23:59:58 with a task at 23:59:59, so it runs before midnight and its
    // next date crosses the day, month or year end. 2004 has 29 February and 2005 does not.
    const struct {
        Date day;
        TaskRepeat repeat;
        const char* next;
    } cases[] = {
        {{2004, 1, 31}, TaskRepeat::Daily, "2004.02.01."},
        {{2004, 1, 31}, TaskRepeat::Weekly, "2004.02.07."},
        {{2004, 2, 28}, TaskRepeat::Daily, "2004.02.29."},
        {{2005, 2, 28}, TaskRepeat::Daily, "2005.03.01."},
        {{2004, 12, 31}, TaskRepeat::Daily, "2005.01.01."},
        {{2004, 12, 29}, TaskRepeat::Weekly, "2005.01.05."},
    };
    std::size_t runs = 0;
    for (const auto& c : cases) {
        time.setNow({c.day, {23, 59, 58}});
        ASSERT_TRUE(
            tasks().addTask(draft(TaskAction::OpenPage, {23, 59, 59}, "http://x.hu", c.repeat, c.day)));
        time.advance(3000); // past midnight: the moved task waits for its new day
        // runs counts the opens of all cases so far, since the shell's record is never cleared.
        EXPECT_EQ(shell.opened().size(), ++runs) << c.next;
        ASSERT_EQ(list().size(), 1u);
        EXPECT_EQ(list()[0].subItems[taskColumn::Date], c.next);
        EXPECT_EQ(onDisk(), list()) << c.next;
        // Removing the row gives the next case an empty list.
        tasks().removeTask(0);
    }
}

TEST_F(TaskTest, TheRunnerSleepsWithoutTasksAndWakesOnWholeSecondsWithThem) {
    start();
    Timer& runner = core->timer(TimerId::Feladatok);
    // The Feladatok timer is coarse and lies dormant while the list is empty. One added task wakes
    // it, and removing it puts the timer back to sleep.
    EXPECT_TRUE(runner.coarse());
    EXPECT_TRUE(runner.dormant());
    ASSERT_TRUE(tasks().addTask(draft(TaskAction::OpenPage, {10, 0, 0}, "http://a.hu")));
    EXPECT_FALSE(runner.dormant());
    ASSERT_TRUE(tasks().removeTask(0));
    EXPECT_TRUE(runner.dormant());
}

TEST_F(TaskTest, OnTheRealClockTheRunnerSleepsUntilATaskCanBeDueAndTheCostStepWakesIt) {
    start();
    Timer& runner = core->timer(TimerId::Feladatok);
    TaskDraft hangUp = draft(TaskAction::HangUp, {}, "Otthon");
    hangUp.trigger = TaskTrigger::SessionCost;
    hangUp.costLimit = "50";
    ASSERT_TRUE(tasks().addTask(hangUp));
    // A newly added cost task is looked at in the very next second, not after the computed sleep.
    EXPECT_EQ(runner.pace(), 1); // a change is looked at in the next second
    ASSERT_TRUE(tasks().addTask(draft(TaskAction::OpenPage, {9, 0, 5}, "http://a.hu")));
    time.advance(1);
    // After that tick the pace is whatever sleepAfter gives for the list. The time task at 9:00:05
    // is still more than four seconds away.
    EXPECT_EQ(runner.pace(), TaskRunner::sleepAfter(list(), time.now()));
    EXPECT_GT(runner.pace(), 4000);
    time.advance(5000);
    EXPECT_EQ(shell.opened().size(), 1u);
    // Once the time task has run, only the cost task is left, and the runner sleeps as long as it
    // can.
    EXPECT_EQ(runner.pace(), TaskRunner::LongestSleepMs);

    // Only a cost that moved wakes it, and only for a cost task of today.
    core->changed(static_cast<Aspects>(Aspect::Cost));
    // A cost notification whose displayed cost text has not changed leaves the runner asleep.
    EXPECT_EQ(runner.pace(), TaskRunner::LongestSleepMs);
    core->state().cost.lbJelenKoltseg = "12,5";
    core->changed(static_cast<Aspects>(Aspect::Cost));
    EXPECT_EQ(runner.pace(), 1);
    // After the woken tick checks the cost, the runner goes back to the longest sleep.
    time.advance(1);
    EXPECT_EQ(runner.pace(), TaskRunner::LongestSleepMs);
    // Moving the cost task's date to tomorrow makes later cost changes leave the runner asleep.
    list()[0].subItems[taskColumn::Date] = dateText(addDays(Today, 1));
    core->state().cost.lbJelenKoltseg = "13";
    core->changed(static_cast<Aspects>(Aspect::Cost));
    EXPECT_EQ(runner.pace(), TaskRunner::LongestSleepMs);
}

TEST_F(TaskTest, ACutOrDamagedListIsToldOnceAtStartWithTheNameItIsKeptUnder) {
    const std::string whole =
        encodeListViewFile({taskRowOf(TaskAction::OpenPage, TaskTriggerTexts[0], "9:00:01", "http://a.hu",
                                      "Nem", dateText(Today)),
                            taskRowOf(TaskAction::OpenPage, TaskTriggerTexts[0], "9:00:02", "http://b.hu",
                                      "Nem", dateText(Today))});
    // Every case starts at the same clock moment, so the kept copy's name is the same in each
    // expected message.
    const std::string kept =
        "\"Feladatok.sav\" fájl megőrizve \"Feladatok.sav.serult-20041020-090000\" néven; ";
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> told;
        std::size_t rows;
    } cases[] = {
        // The rows read before the cut stay, the cut one with the texts it has.
        {"cut in the last text",
         whole.substr(0, whole.size() - 5),
         {"Feladatok/Programnapló betöltési hiba!\rA(z) " + kept +
          "a feladatlista a belőle beolvasható 2 feladattal indul."},
         2},
        {"cut after its count",
         whole.substr(0, 5),
         {"Feladatok/Programnapló betöltési hiba!\rA(z) " + kept + "a feladatlista üresen indul."},
         0},
        {"not a list file",
         "MZ\x90\x00",
         {"\"Feladatok.sav\" fájl mentése sikertelen!", "A(z) " + kept + "a feladatlista üresen indul."},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case drops the core and every Feladatok.sav* file, so an earlier case's kept copy
        // cannot affect the name or the bytes read.
        core.reset();
        dialogs.clear();
        for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
            if (entry.path().filename().string().rfind("Feladatok.sav", 0) == 0)
                std::filesystem::remove(entry.path());
        }
        writeFile(home / "Feladatok.sav", c.bytes);
        start();
        std::vector<std::string> told;
        for (const auto& shown : dialogs.shown())
            told.push_back(shown.text);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(list().size(), c.rows);
        // The kept copy holds exactly the bytes that were found, whatever rows could be read from
        // them.
        EXPECT_EQ(readFile(home / "Feladatok.sav.serult-20041020-090000"), c.bytes);
        // Said once: a change of the list writes a new file and says nothing more.
        ASSERT_TRUE(tasks().addTask(draft(TaskAction::OpenPage, {10, 0, 0}, "http://c.hu")));
        EXPECT_EQ(dialogs.shown().size(), c.told.size());
        EXPECT_TRUE(decodeListViewFile(readFile(home / "Feladatok.sav")).complete);
    }
}

TEST_F(TaskTest, ATaskWhoseDateHasPassedNeverRuns) {
    start();
    // A daily task dated yesterday is neither run nor moved on, because its date is already past.
    ASSERT_TRUE(tasks().addTask(
        draft(TaskAction::OpenPage, {9, 0, 1}, "http://x.hu", TaskRepeat::Daily, addDays(Today, -1))));
    time.advance(3000);
    EXPECT_TRUE(shell.opened().empty());
    EXPECT_EQ(list()[0].subItems[taskColumn::Date], dateText(addDays(Today, -1)));
}

struct ActionCase {
    const char* name;
    TaskAction action;
    const char* warning;
    std::vector<std::string> power;
    // The existing comment covers countdown; opened and started list the page and program requests
    // expected after the tick.
    const char* countdown; // the countdown's action, empty when none is shown
    std::vector<std::string> opened;
    std::vector<std::string> started;
};

struct TaskActionTest : TaskTest, ::testing::WithParamInterface<ActionCase> {};

TEST_P(TaskActionTest, EachActionByItsWarningColumn) {
    const ActionCase& c = GetParam();
    start();
    // The row goes straight into the list with the case's warning column, as a file could hold it.
    list().push_back(taskRowOf(c.action, "Ha az időpont", "9:00:01", "cél", c.warning, dateText(Today)));
    // 1001 ms reaches 9:00:01. With "Igen", the power and hang-up actions open the countdown
    // instead of acting; program and page rows act whatever their warning says.
    time.advance(1001);
    EXPECT_EQ(power.requests(), c.power);
    EXPECT_EQ(taskState().countdownShown, *c.countdown != '\0');
    EXPECT_EQ(taskState().warningAction, c.countdown);
    EXPECT_EQ(shell.opened(), c.opened);
    EXPECT_EQ(programs.started(), c.started);
    // Every row is removed when it runs, including those that only opened a countdown.
    EXPECT_TRUE(list().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, TaskActionTest,
    ::testing::Values(ActionCase{"PowerOff", TaskAction::PowerOff, "Nem", {"poweroff"}, "", {}, {}},
                      ActionCase{"Hibernate", TaskAction::Hibernate, "Nem", {"hibernate"}, "", {}, {}},
                      ActionCase{"PowerOffWarned", TaskAction::PowerOff, "Igen", {}, "kikapcs", {}, {}},
                      ActionCase{"HibernateWarned", TaskAction::Hibernate, "Igen", {}, "hiber", {}, {}},
                      ActionCase{"HangUpWarned", TaskAction::HangUp, "Igen", {}, "bont", {}, {}},
                      ActionCase{"ProgramNeverWarned", TaskAction::StartProgram, "Igen", {}, "", {}, {"cél"}},
                      ActionCase{"PageNeverWarned", TaskAction::OpenPage, "Igen", {}, "", {"cél"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, ADialTaskRunsAtItsTimeWhateverItsTriggerColumnSays) {
    phonebook("entry Otthon\nentry Munkahely\n");
    start();
    // The row carries a cost trigger text, yet as a dial it runs at 9:00:01 and hands the dial
    // state its entry name.
    list().push_back(taskRowOf(TaskAction::Dial, "Ha az aktív kapcsolat összköltsége", "9:00:01", "Munkahely",
                               "Nem", dateText(Today)));
    time.advance(1001);
    EXPECT_TRUE(list().empty());
    EXPECT_TRUE(core->state().dial.taskVariant);
    EXPECT_EQ(core->state().dial.taskDialName, "Munkahely");
    EXPECT_EQ(core->dialWatchedEntry(), "Munkahely");
}

TEST_F(TaskTest, CostTriggersCompareTheDisplaysOnTheTaskDateOnly) {
    start();
    // Only "Munkahely" has a non-zero KedvErteke setting, so only its cases can reach the index 3
    // trigger's limit.
    store.WriteSetting("OtthonKedvErteke", "0");
    store.WriteSetting("MunkahelyKedvErteke", "500");
    const struct {
        const char* trigger;
        const char* limit;
        const char* connection;
        const char* sessionCost;
        const char* totalCost;
        bool onDate;
        bool runs;
    } cases[] = {
        {TaskTriggerTexts[1], "100", "Otthon", "99,99", "0", true, false},
        {TaskTriggerTexts[1], "100", "Otthon", "100", "0", true, true},
        {TaskTriggerTexts[1], "100", "Otthon", "250,5", "0", false, false},
        {TaskTriggerTexts[2], "50", "Otthon", "0", "50,5", true, true},
        {TaskTriggerTexts[2], "50", "Otthon", "0", "", true, false},
        {TaskTriggerTexts[3], "", "Otthon", "0", "10", true, false}, // no discount: none runs out
        {TaskTriggerTexts[3], "", "Munkahely", "0", "499", true, false},
        {TaskTriggerTexts[3], "", "Munkahely", "0", "500", true, true},
        {TaskTriggerTexts[3], "", "   -  ", "0", "500", true, false},
    };
    for (const auto& c : cases) {
        const std::size_t before = shell.opened().size();
        core->state().session.lbKapcsNeve = c.connection;
        core->state().cost.lbJelenKoltseg = c.sessionCost;
        core->state().totals.lbOsszKoltseg = c.totalCost;
        // Each case replaces the list with one row dated today or tomorrow, after setting the
        // displayed texts the trigger compares.
        list().assign(1, taskRowOf(TaskAction::OpenPage, c.trigger, c.limit, "http://x.hu", "Nem",
                                   dateText(c.onDate ? time.now().date : addDays(time.now().date, 1))));
        time.advance(1);
        // A session cost equal to the limit runs ("100" against "100") but "99,99" does not. An
        // empty total never runs, and a row dated tomorrow never runs.
        EXPECT_EQ(shell.opened().size() - before, c.runs ? 1u : 0u)
            << c.trigger << " " << c.limit << " " << c.sessionCost << " " << c.totalCost;
        EXPECT_EQ(list().empty(), c.runs);
    }
}

TEST_F(TaskTest, AHandWrittenRowTheEditorNeverWritesIsNeverDue) {
    start();
    list().push_back(taskRowOf(TaskAction::OpenPage, "Ha az időpont", "9:00:01", "http://x.hu", "Nem",
                               dateText(Today), "Havonta"));
    list().push_back(
        taskRowOf(TaskAction::OpenPage, "Ha holdtölte", "9:00:01", "http://y.hu", "Nem", dateText(Today)));
    time.advance(2000);
    EXPECT_TRUE(shell.opened().empty());
    EXPECT_EQ(list().size(), 2u);
}

TEST_F(TaskTest, ASwitchOffTaskIsMovedOnDiskBeforeThePowerRequest) {
    start();
    ASSERT_TRUE(tasks().addTask(draft(TaskAction::PowerOff, {9, 0, 1}, "Nincs", TaskRepeat::Daily)));
    std::vector<ListRows> seen;
    // The callback reads the file at the moment power is requested. It already shows tomorrow's
    // date, so the moved row was stored before the request.
    power.setOnRequest([&] { seen.push_back(onDisk()); });
    time.advance(1001);
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].size(), 1u);
    EXPECT_EQ(seen[0][0].subItems[taskColumn::Date], dateText(addDays(Today, 1)));
}

TEST_F(TaskTest, EveryChangeOfTheListIsOnDiskWithItsLogEntry) {
    start();
    ASSERT_TRUE(tasks().addTask(draft(TaskAction::OpenPage, {10, 0, 0}, "http://a.hu")));
    EXPECT_EQ(onDisk(), list());
    EXPECT_TRUE(logged("\"Weblap megnyitása\" feladat hozzáadva!"));
    const ListRow original = list()[0];
    // changeTask is given the row as it was when opened, together with the new draft.
    ASSERT_TRUE(tasks().changeTask(0, original, draft(TaskAction::StartProgram, {11, 0, 0}, "/bin/true")));
    EXPECT_EQ(onDisk(), list());
    EXPECT_EQ(list()[0].caption, "Program indítása");
    EXPECT_TRUE(logged("\"Program indítása\" feladat módosítva!"));
    dialogs.queueAnswer(results::No);
    // A "No" answer to the confirmation keeps the row.
    EXPECT_FALSE(tasks().deleteTask(0));
    EXPECT_EQ(list().size(), 1u);
    dialogs.queueAnswer(results::Yes);
    EXPECT_TRUE(tasks().deleteTask(0));
    EXPECT_EQ(dialogs.shown().back().text, "Biztosan kitörli ezt a feladatot ?");
    EXPECT_EQ(dialogs.shown().back().caption, "Megerősités");
    EXPECT_TRUE(list().empty());
    EXPECT_TRUE(onDisk().empty());
    EXPECT_TRUE(logged("\"Program indítása\" feladat törölve!"));
}

TEST_F(TaskTest, AnEditOfATaskTheRunnerRanMeanwhileOverwritesNoOtherTask) {
    start();
    ASSERT_TRUE(tasks().addTask(draft(TaskAction::OpenPage, {9, 0, 1}, "http://elso.hu")));
    ASSERT_TRUE(tasks().addTask(draft(TaskAction::OpenPage, {12, 0, 0}, "http://masodik.hu")));
    const ListRow opened = list()[0];
    // The first row runs and is removed, so row 0 is now the second task. The edit matches no row,
    // and the new task is added at the end instead of overwriting.
    time.advance(1001); // the first runs and goes while the editor holds row 0
    ASSERT_TRUE(tasks().changeTask(0, opened, draft(TaskAction::OpenPage, {13, 0, 0}, "http://uj.hu")));
    ASSERT_EQ(list().size(), 2u);
    EXPECT_EQ(list()[0].subItems[taskColumn::ActionValue], "http://masodik.hu");
    EXPECT_EQ(list()[1].subItems[taskColumn::ActionValue], "http://uj.hu");
}

TEST_F(TaskTest, DraftsWithoutTheirKeyFieldsAreRefusedAndChangeNothing) {
    start();
    TaskDraft none;
    TaskDraft emptyCost = draft(TaskAction::HangUp, {}, "");
    emptyCost.trigger = TaskTrigger::SessionCost;
    TaskDraft letters = emptyCost;
    letters.costLimit = "12a";
    TaskDraft noTrigger = draft(TaskAction::HangUp, {}, "");
    noTrigger.trigger.reset();
    // A default draft, a cost trigger with an empty or non-numeric limit, and a draft with no
    // trigger are each refused with a problem text. No row is added and no file is created.
    for (const TaskDraft& bad : {none, emptyCost, letters, noTrigger}) {
        std::string problem;
        EXPECT_FALSE(tasks().addTask(bad, &problem));
        EXPECT_FALSE(problem.empty());
    }
    EXPECT_TRUE(list().empty());
    EXPECT_FALSE(std::filesystem::exists(home / "Feladatok.sav"));
}

TEST_F(TaskTest, TheEditorsChoicesBecomeTheRowsTexts) {
    start();
    // The discount-end row takes its trigger value from the KedvErteke setting, which is why "300"
    // is expected.
    store.WriteSetting("KedvErteke", "300");
    TaskDraft discount = draft(TaskAction::Hibernate, {}, "Nincs", TaskRepeat::Weekly);
    discount.trigger = TaskTrigger::DiscountEnd;
    discount.warn = true;
    TaskDraft dial = draft(TaskAction::Dial, {7, 5, 9}, "Otthon", TaskRepeat::Daily);
    dial.trigger = TaskTrigger::TotalCost; // a dial is always at its time
    dial.warn = true;                      // and never announced
    TaskDraft cost = draft(TaskAction::OpenPage, {}, "http://x.hu");
    cost.trigger = TaskTrigger::SessionCost;
    cost.costLimit = "50";
    cost.warn = true;
    for (const TaskDraft& d : {discount, dial, cost})
        ASSERT_TRUE(tasks().addTask(d));
    // The dial row shows the time trigger text and "Nem" despite its draft, and the page row with
    // a cost trigger also shows "Nem". Hours are written unpadded, as in "7:05:09".
    const std::vector<std::string> expected[] = {
        {"Ha lejár a kedvezmény", "300", "Nincs", "Igen", "2004.10.20.", "Hetente"},
        {"Ha az időpont", "7:05:09", "Otthon", "Nem", "2004.10.20.", "Minden nap"},
        {"Ha a  jelenlegi  kapcsolat  költsége", "50", "http://x.hu", "Nem", "2004.10.20.", "Egyszer"},
    };
    ASSERT_EQ(list().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(list()[i].subItems, expected[i]);
    EXPECT_EQ(list()[0].caption, "Számítógép hibernálása");
    EXPECT_EQ(list()[0].imageIndex, 3);
    EXPECT_EQ(list()[1].imageIndex, 0);
}

struct CountdownTest : TaskTest {
    Countdown& countdown() { return tasks().countdown(); }
    void startWith(const char* seconds) {
        // The countdown's length comes from the JelezzenMPerc setting, so it is written before
        // start().
        store.WriteSetting("JelezzenMPerc", seconds);
        start();
    }
};

TEST_F(CountdownTest, RunsOutAtTheNthSecondAndHangsUp) {
    startWith("5");
    ras.connect("Otthon", 0);
    time.advance(100);
    ASSERT_TRUE(core->connectionActive());
    // Label 2 shows the seconds left, from 5 down to 1, while the connection stays up.
    countdown().show("bont");
    EXPECT_EQ(taskState().countdownLabel1, "A kapcsolat bontásáig hátralévő idő:");
    std::vector<std::string> shown{taskState().countdownLabel2};
    for (int second = 1; second < 5; ++second) {
        time.advance(1000);
        shown.push_back(taskState().countdownLabel2);
        EXPECT_TRUE(ras.activeConnections().size() == 1) << second;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    // When the count runs out the window closes. The line is hung up only after
    // Dialer::HangUpWaitMs more.
    time.advance(1000);
    EXPECT_FALSE(taskState().countdownShown);
    time.advance(Dialer::HangUpWaitMs);
    EXPECT_TRUE(ras.activeConnections().empty());
}

TEST_F(CountdownTest, RendbenSwitchesOffAtOnceAndMegseDoesNothing) {
    startWith("5");
    countdown().show("kikapcs");
    EXPECT_EQ(taskState().countdownLabel1, "A számítógép kikapcsolásáig hátralévő idő:");
    // BitBtn1Click does the action at once and BitBtn2Click cancels it; ten seconds later there is
    // still only the one request.
    countdown().BitBtn1Click();
    EXPECT_EQ(power.requests(), std::vector<std::string>{"poweroff"});
    countdown().show("kikapcs");
    countdown().BitBtn2Click();
    time.advance(10'000);
    EXPECT_EQ(power.requests().size(), 1u);
    EXPECT_FALSE(taskState().countdownShown);
}

TEST_F(CountdownTest, HibernationStartsOneSecondAfterTheWindowClosedAndAgainAfterACancel) {
    startWith("5");
    countdown().show("hiber");
    countdown().BitBtn2Click(); // "Mégse": no hibernation
    time.advance(3000);
    EXPECT_TRUE(power.requests().empty());
    countdown().show("hiber");
    // Running out closes the window first; the hibernation request comes one tick of 1000 ms
    // later, and only once.
    time.advance(5000); // runs out: closes, the hibernation follows a second later
    EXPECT_FALSE(taskState().countdownShown);
    EXPECT_TRUE(power.requests().empty());
    time.advance(1000);
    EXPECT_EQ(power.requests(), std::vector<std::string>{"hibernate"});
    time.advance(5000);
    EXPECT_EQ(power.requests().size(), 1u);
}

TEST_F(CountdownTest, ASecondCountdownWaitsForTheFirstInsteadOfReplacingIt) {
    startWith("5");
    countdown().show("bont");
    // The second show is queued. The first keeps the window until cancelled, and then the second
    // starts with its full count.
    countdown().show("kikapcs");
    EXPECT_EQ(taskState().warningAction, "bont");
    countdown().BitBtn2Click();
    EXPECT_TRUE(taskState().countdownShown);
    EXPECT_EQ(taskState().warningAction, "kikapcs");
    EXPECT_EQ(taskState().countdownLabel2, "5");
}

TEST_F(CountdownTest, ALengthThatCannotBeCountedDownUsesFiveSecondsAndIsLogged) {
    // An empty length falls back to five seconds and logs the bad value.
    startWith("");
    countdown().show("kikapcs");
    EXPECT_EQ(taskState().countdownLabel2, "5");
    time.advance(5000);
    EXPECT_EQ(power.requests(), std::vector<std::string>{"poweroff"});
    EXPECT_TRUE(logged("Hibás számérték: JelezzenMPerc = '', helyette 5 érvényes"));
}

TEST_F(TaskTest, RefusedRequestsAreToldAndLogged) {
    start();
    // Both services refuse with a reason. Each refusal is logged and shown with the service's own
    // reason text.
    power.refuseWith("a rendszer nem engedi (teszt)");
    programs.refuseWith("a fájl nem létezik");
    list().push_back(
        taskRowOf(TaskAction::PowerOff, "Ha az időpont", "9:00:01", "Nincs", "Nem", dateText(Today)));
    list().push_back(taskRowOf(TaskAction::StartProgram, "Ha az időpont", "9:00:01", "/nincs/ilyen", "Nem",
                               dateText(Today)));
    time.advance(1001);
    const std::string powerText =
        "A számítógép kikapcsolását a rendszer nem engedte: a rendszer nem engedi (teszt)";
    const std::string programText = "A(z) \"/nincs/ilyen\" program nem indítható: a fájl nem létezik";
    EXPECT_TRUE(logged(powerText));
    EXPECT_TRUE(logged(programText));
    std::vector<std::string> told;
    for (const auto& shown : dialogs.shown())
        told.push_back(shown.text);
    EXPECT_NE(std::find(told.begin(), told.end(), powerText), told.end());
    EXPECT_NE(std::find(told.begin(), told.end(), programText), told.end());
}

TEST_F(TaskTest, TheSessionsCostHangsUpThroughTheCountdown) {
    store.WriteSetting("JelezzenMPerc", "5");
    start();
    TaskDraft hangUp = draft(TaskAction::HangUp, {}, "Otthon");
    hangUp.trigger = TaskTrigger::SessionCost;
    hangUp.costLimit = "2";
    hangUp.warn = true;
    ASSERT_TRUE(tasks().addTask(hangUp));
    ras.connect("Otthon", 0);
    // The connection is ticked for up to 600 s until the session cost reaches the limit of 2 and
    // the countdown opens.
    for (int second = 0; second < 600 && !taskState().countdownShown; ++second)
        time.advance(1000);
    ASSERT_TRUE(taskState().countdownShown);
    EXPECT_EQ(taskState().warningAction, "bont");
    EXPECT_GE(Regional::hungarian().parseFloat(core->state().cost.lbJelenKoltseg).value_or(0), 2.0L);
    // The one-time row is gone from the list and the file as soon as the countdown opens, before
    // the hang-up.
    EXPECT_TRUE(list().empty());
    EXPECT_TRUE(onDisk().empty());
    time.advance(5000 + Dialer::HangUpWaitMs);
    EXPECT_TRUE(ras.activeConnections().empty());
}

TEST_F(TaskTest, TheListOfAKilledRunIsTheOneOnDiskAtTheNextStart) {
    start();
    ASSERT_TRUE(tasks().addTask(draft(TaskAction::OpenPage, {9, 0, 1}, "http://a.hu", TaskRepeat::Weekly)));
    time.advance(1001);
    // Dropping the core without closing the form shows that the moved date was already on disk.
    core.reset(); // no FormClose: the run was killed
    start();
    ASSERT_EQ(list().size(), 1u);
    EXPECT_EQ(list()[0].subItems[taskColumn::Date], dateText(addDays(Today, 7)));
}

} // namespace
} // namespace vonalor::test

namespace vonalor::test {
namespace {

TEST(TaskRunnerSleep, UntilTheNextSecondATimeTaskCanBeDueOrACostTasksDayBegins) {
    // now is 9:00:00 plus 300 ms. page5 therefore gives 4700 ms, whatever the order of the rows.
    const DateTime now{Today, {9, 0, 0, 300}};
    const std::string today = dateText(Today);
    const std::string tomorrow = dateText(addDays(Today, 1));
    // Rows built here have the same form as those a loaded list file would hold.
    const ListRow page5 =
        taskRowOf(TaskAction::OpenPage, TaskTriggerTexts[0], "9:00:05", "http://a.hu", "Nem", today);
    const ListRow page10 =
        taskRowOf(TaskAction::OpenPage, TaskTriggerTexts[0], "9:00:10", "http://a.hu", "Nem", today);
    const struct {
        const char* what;
        DateTime now;
        ListRows rows;
        int sleep;
    } cases[] = {
        {"no task", now, {}, TaskRunner::LongestSleepMs},
        {"five seconds ahead", now, {page10, page5}, 4700},
        {"its second has begun", {Today, {9, 0, 5, 1}}, {page5, page10}, 4999},
        {"passed today", {Today, {9, 0, 6}}, {page5}, TaskRunner::LongestSleepMs},
        {"tomorrow, beyond the longest sleep",
         now,
         {taskRowOf(TaskAction::OpenPage, TaskTriggerTexts[0], "9:00:00", "x", "Nem", tomorrow)},
         TaskRunner::LongestSleepMs},
        {"a dial whatever its trigger column",
         now,
         {taskRowOf(TaskAction::Dial, TaskTriggerTexts[1], "9:00:02", "Otthon", "Nem", today)},
         1700},
        {"a cost task's day begins",
         {Today, {23, 59, 50}},
         {taskRowOf(TaskAction::HangUp, TaskTriggerTexts[1], "50", "Otthon", "Igen", tomorrow)},
         10'000},
        {"a cost task today waits for the cost step",
         now,
         {taskRowOf(TaskAction::HangUp, TaskTriggerTexts[2], "50", "Otthon", "Igen", today)},
         TaskRunner::LongestSleepMs},
        {"rows that are never due",
         now,
         {taskRowOf(TaskAction::OpenPage, TaskTriggerTexts[0], "9:00:01", "x", "Nem", today, "Havonta"),
          taskRowOf(TaskAction::OpenPage, "Ha holdtölte", "9:00:01", "x", "Nem", today),
          taskRowOf(TaskAction::OpenPage, TaskTriggerTexts[0], "9:00:01", "x", "Nem", "holnap")},
         TaskRunner::LongestSleepMs},
    };
    // Once its second has begun, page5 no longer counts, so 9:00:05.001 waits 4999 ms for page10.
    // A cost task dated tomorrow at 23:59:50 wakes at midnight, 10'000 ms on. A cost task for
    // today waits for the cost step, and unknown texts, including the date "holnap", are never
    // due.
    for (const auto& c : cases)
        EXPECT_EQ(TaskRunner::sleepAfter(c.rows, c.now), c.sleep) << c.what;
}

} // namespace
} // namespace vonalor::test
