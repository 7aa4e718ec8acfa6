/*
 * Drives ProgramCore through its fixture. A test sets a phonebook text and a clock, brings the
 * core up with start(), then reads back settings, files, the log, the autostart entry and
 * core->state(). Time moves only through time.advance, which fires the core's timers, so the hide
 * after the first show, the period rollover and the phonebook polling are checked tick by tick.
 * The view, dialogs and sound fakes record what the core asks of them, and queued dialog answers
 * reply for the user. A test that needs a second start on the same home calls start() again, or
 * rebuilds the core.
 */
#include "core_fixture.h"

#include "browser/browser_settings.h"
#include "text/conversion_error.h"

namespace vonalor::test {
namespace {

// Three entries and a modem in the phonebook; the clock is set so every derived date below starts
// at 2004.10.25.
TEST_F(ProgramCoreTest, FirstStartWithThreeEntriesPreparesEverything) {
    phonebook("entry Otthon\nentry Munka hely\nentry Mobil\ndevice modem Belső modem\n");
    time.setNow(DateTime{Date{2004, 10, 25}, TimeOfDay{9, 5, 31}});
    start();

    // Each entry gets a fresh record and a diagram file of 1001 lines, one per day: 2004.10.25.
    // plus 1000 days is 2007.07.22., the last line.
    for (const std::string name : {"Otthon", "Munka hely", "Mobil"}) {
        EXPECT_EQ(setting(name + "OsszOra"), "00");
        EXPECT_EQ(setting(name + "HetVegEjjel"), "1");
        EXPECT_EQ(setting(name + "FogadottBajt"), "0");
        const std::string file = readFile(home / (name + "Diagram.ini"));
        EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1001) << name;
        // 23 characters: the 11-character date, the 10-character '-[0](0){0}' counters and CRLF.
        EXPECT_EQ(file.substr(0, 23), "2004.10.25.-[0](0){0}\r\n");
        EXPECT_TRUE(file.ends_with("2007.07.22.-[0](0){0}\r\n")) << file.substr(file.size() - 30);
    }
    EXPECT_EQ(setting("KapcsolatokSzama"), "3");
    EXPECT_TRUE(std::filesystem::is_directory(home / "Naplo"));
    EXPECT_EQ(autostart.entry(), "/opt/vonalor/Vonalor.exe");
    EXPECT_EQ(setting("ElsoInditas"), "0");
    EXPECT_EQ(setting("KezdoDatum"), "2004.10.25.");
    // The period runs one month from the start day, 2004.10.25. to 2004.11.25.; DatumTolIg holds
    // the day, 25, and the diagram period ends one day earlier, on 2004.11.24.
    EXPECT_EQ(setting("VegDatum"), "2004.11.25.");
    EXPECT_EQ(setting("DatumTolIg"), "25");
    EXPECT_EQ(setting("DiaKezdoDatum"), "2004.10.25.");
    EXPECT_EQ(setting("DiaVegDatum"), "2004.11.24.");
    // The blocked list file is created empty on the first start.
    EXPECT_EQ(readFile(home / "Weblapok.txt"), "");
    EXPECT_EQ(registry->read(RegistryRoot::LocalMachine, BrowserButtonKey, "Exec").text,
              "/opt/vonalor/Vonalor.exe");
    EXPECT_EQ(core->state().phonebook.entries, (std::vector<std::string>{"Otthon", "Munka hely", "Mobil"}));
    EXPECT_EQ(core->state().phonebook.devices, (std::vector<RasDevice>{{"Belső modem", "modem"}}));
    EXPECT_EQ(core->state().totals.lbKezdDat, "2004.10.25.");
}

// Before the first start there is no billing period to read and no blocked list: a clean
// installation reports no error at all, and the cost page shows the period the first start sets
// up. A later start without them still says so.
TEST_F(ProgramCoreTest, AFirstStartReportsNoMissingBillingPeriod) {
    start();
    // No row of the first start's log may carry the Error image; on failure the message shows the
    // row's first column.
    for (const ListRow& row : log.entries())
        EXPECT_NE(row.imageIndex, ProgramLog::Error) << row.subItems.front();
    // The period set up here runs one month, 2004.10.20. to 2004.11.20.
    EXPECT_EQ(core->state().totals.lbKezdDat, "2004.10.20.");
    EXPECT_EQ(core->state().totals.lbVegDat, "2004.11.20.");

    // The core is destroyed before the second start, so that start runs on a fresh core over the
    // same home with ElsoInditas now 0. The removed VegDatum and Weblapok.txt then each give their
    // own logged message.
    core.reset();
    registry->remove(RegistryRoot::LocalMachine, ProgramKey, "VegDatum");
    std::filesystem::remove(home / "Weblapok.txt");
    start();
    const auto texts = logTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Registry olvasási hiba(S: VegDatum)!"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "A tiltott weblapokat tartalmazó fájl hiányzik!"),
              texts.end());
}

// A period the home already holds before its first start (an import) goes on.
TEST_F(ProgramCoreTest, AFirstStartKeepsAStoredBillingPeriod) {
    // These dates are stored before the first start; they survive it unchanged, and the cost page
    // shows them.
    store.WriteSetting("KezdoDatum", "2004.10.05.");
    store.WriteSetting("VegDatum", "2004.11.05.");
    start();
    EXPECT_EQ(setting("ElsoInditas"), "0");
    EXPECT_EQ(setting("KezdoDatum"), "2004.10.05.");
    EXPECT_EQ(setting("VegDatum"), "2004.11.05.");
    EXPECT_EQ(core->state().totals.lbKezdDat, "2004.10.05.");
}

TEST_F(ProgramCoreTest, FirstStartWithoutEntriesSkipsRecordsAutostartAndArchiveFolder) {
    // A phonebook with only a comment line gives no entries.
    phonebook("# üres\n");
    start();
    EXPECT_EQ(setting("KapcsolatokSzama"), "0");
    EXPECT_FALSE(std::filesystem::exists(home / "Naplo"));
    EXPECT_EQ(autostart.entry(), std::nullopt);
    EXPECT_EQ(setting("ElsoInditas"), "0");
    // Even without entries, the first start still writes the blocked list file and a billing
    // period.
    EXPECT_TRUE(std::filesystem::exists(home / "Weblapok.txt"));
    EXPECT_FALSE(setting("KezdoDatum").empty());
}

TEST_F(ProgramCoreTest, ALaterStartDoesNoneOfTheFirstStart) {
    start();
    // A second start that rebuilt records or diagram files would undo these two changes; the
    // checks below show that it does neither.
    store.WriteSetting("OtthonOsszKoltseg", "12,5");
    std::filesystem::remove(home / "OtthonDiagram.ini");
    // The clock is a day later, yet DiaKezdoDatum keeps the first start's 2004.10.20., so the
    // diagram dates are not recomputed.
    time.setNow(DateTime{Date{2004, 10, 21}, TimeOfDay{9, 0, 0}});
    start();
    EXPECT_EQ(setting("OtthonOsszKoltseg"), "12,5");
    EXPECT_FALSE(std::filesystem::exists(home / "OtthonDiagram.ini"));
    EXPECT_EQ(setting("DiaKezdoDatum"), "2004.10.20.");
}

TEST_F(ProgramCoreTest, CreationLogsTheStartAndAMissingBlockedListAndResetsTheRestartMark) {
    // ElsoInditas 0 and a stored period make this a later start, so the log holds only the start
    // message and then the missing blocked-list message.
    store.WriteSetting("ElsoInditas", "0");
    store.WriteSetting("KezdoDatum", "2004.10.01.");
    store.WriteSetting("VegDatum", "2004.11.01.");
    store.WriteSetting("Ujraindit", "1");
    start();
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"Vonalor 1.3 elindítva!",
                                                    "A tiltott weblapokat tartalmazó fájl hiányzik!"}));
    // Ujraindit is 1 before creation and reset to 0 by it.
    EXPECT_EQ(setting("Ujraindit"), "0");
    EXPECT_TRUE(core->state().window.firstShowMark);
    EXPECT_EQ(core->state().tariffs.caption, "Nincs kapcsolat kiválasztva");
    EXPECT_EQ(core->state().costs.caption, "Nincs kapcsolat kiválasztva");
    EXPECT_EQ(core->state().tray.hint, "Nincs aktív kapcsolat");
    EXPECT_FALSE(core->state().tray.visible);
    EXPECT_FALSE(core->state().window.diagramButtonEnabled);
    EXPECT_EQ(core->state().hotkeys.webAddresses, std::vector<std::string>{"about:blank"});
}

TEST_F(ProgramCoreTest, AMissingHotkeyLetterEndsCreationWithTheConversionFailure) {
    // With the stored hotkey letter gone, its conversion throws during FormCreate.
    registry->remove(RegistryRoot::LocalMachine, ProgramKey, "GyorsBillBiz");
    // The core is built here rather than by start(), so the throw can be caught from FormCreate
    // itself.
    core = std::make_unique<ProgramCore>(platform.ports(store, log));
    EXPECT_THROW(core->FormCreate(), ConversionError);
    EXPECT_EQ(setting("Ujraindit"), "0"); // written before the failing step
    // ElsoInditas is still 1: the failure stops creation before the first-start work completes.
    EXPECT_EQ(setting("ElsoInditas"), "1");
}

// The behaviour's thirteen, the program's own waits for dialling and hanging up, the countdown's.
TEST_F(ProgramCoreTest, TheTimersWithTheirIntervalsAndStates) {
    start();
    const struct {
        const char* name;
        int interval;
        bool enabled;
    } expected[] = {
        {"TimerStatus", 10, true},
        {"TimerIdotartam", 1000, false},
        {"TimerKoltsegek", 1000, false},
        {"TimerKapcsFrissit", 2000, true},
        {"TimerUjHonap", 2500, true},
        {"TimerFeladatok", 1, true},
        {"TimerIkon", 1000, true},
        {"TimerKisero", 500, false},
        {"TimerElsoInditas", 200, false},
        {"TimerNincsKapModTul", 1000, false},
        {"TimerHibernalas", 1000, false},
        {"TimerLetoltIdo", 1000, true},
        {"TimerLetoltKesleltet", 1000, false},
        {"TimerBontasVar", 50, false},
        {"TimerTarcsazasVar", 90'000, false},
        {"TimerFigyelmeztet", 1000, false},
    };
    // ASSERT ends the test if the counts differ, so the loop never indexes timers() past its end;
    // the order of timers() must match the table.
    ASSERT_EQ(core->timers().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(core->timers()[i]->name(), expected[i].name);
        EXPECT_EQ(core->timers()[i]->interval(), expected[i].interval) << expected[i].name;
        EXPECT_EQ(core->timers()[i]->enabled(), expected[i].enabled) << expected[i].name;
    }
}

TEST_F(ProgramCoreTest, CompanionTimerStartsOnlyWhenAlwaysShown) {
    // KiseroAblak 0 turns on TimerKisero, which the timer table expects to be off by default.
    store.WriteSetting("KiseroAblak", "0");
    start();
    EXPECT_TRUE(core->timer(TimerId::Kisero).enabled());
}

// Tab indexes as stored: the starting-tab list skips "Speciális 3"; a bad index shows the first tab.
TEST_F(ProgramCoreTest, ShowingPicksTheStoredTabs) {
    start();
    const struct {
        const char* main;
        const char* settings;
        MainTab mainTab;
        SettingsTab settingsTab;
    } cases[] = {
        {"6", "6", MainTab::Log, SettingsTab::Maintenance},
        {"2", "7", MainTab::Costs, SettingsTab::Security},
        {"0", "5", MainTab::General, SettingsTab::Special2},
        {"", "x", MainTab::General, SettingsTab::Tasks},
        {"9", "-1", MainTab::General, SettingsTab::Tasks},
        {"7", "0", MainTab::About, SettingsTab::Tasks},
    };
    // Each case rewrites both tab settings and calls FormShow again on the same core, so FormShow
    // rereads them every time. Unreadable text ('', 'x', '-1') and the out-of-range '9' fall to
    // the first tab.
    for (const auto& c : cases) {
        store.WriteSetting("FoablaknalAktFul", c.main);
        store.WriteSetting("BeallitasnalAktFul", c.settings);
        core->FormShow();
        EXPECT_EQ(core->state().window.mainTab, c.mainTab) << c.main;
        EXPECT_EQ(core->state().window.settingsTab, c.settingsTab) << c.settings;
    }
    // Once the download page shows an elapsed time, the stored index 6 opens the Download tab
    // instead of Log.
    core->state().download.lbEltelIdo = "00:00:05";
    store.WriteSetting("FoablaknalAktFul", "6");
    core->FormShow();
    EXPECT_EQ(core->state().window.mainTab, MainTab::Download);
}

TEST_F(ProgramCoreTest, FirstShowGoesToTheTray200MillisecondsLaterAfterASystemStart) {
    // An uptime of 120 seconds counts as a system start, so the first show hides the taskbar
    // button and uses up the show mark.
    system.setUptimeSeconds(120);
    start();
    core->FormShow();
    EXPECT_FALSE(core->state().window.taskbarButtonVisible);
    EXPECT_FALSE(core->state().window.firstShowMark);
    // TimerElsoInditas runs at 200 ms: nothing happens at 199, a single hide comes at 200, and the
    // timer switches itself off, so another second adds no call.
    time.advance(199);
    EXPECT_TRUE(view.calls.empty());
    time.advance(1);
    EXPECT_EQ(view.calls, std::vector<std::string>{"hide"});
    EXPECT_TRUE(core->state().tray.visible);
    EXPECT_FALSE(core->timer(TimerId::ElsoInditas).enabled());
    time.advance(1000);
    EXPECT_EQ(view.calls.size(), 1u);
}

TEST_F(ProgramCoreTest, FirstShowRuleWaitsForIndulMinOnALongRunningSystem) {
    // Without a set uptime, the first show keeps the mark and schedules nothing.
    start();
    core->FormShow();
    EXPECT_TRUE(core->state().window.firstShowMark);
    time.advance(1000);
    EXPECT_TRUE(view.calls.empty());
    // IndulMin 1 makes the next FormShow take the tray path; the mark is then cleared, so the
    // third FormShow hides nothing.
    store.WriteSetting("IndulMin", "1");
    core->FormShow();
    time.advance(200);
    EXPECT_EQ(view.calls, std::vector<std::string>{"hide"});
    core->FormShow();
    time.advance(1000);
    EXPECT_EQ(view.calls.size(), 1u); // the mark is gone: it fires once
}

TEST_F(ProgramCoreTest, HideToTrayShowsTheIconUnlessHiddenModeAndMarksForThePassword) {
    start();
    // In plain mode the icon appears, and without JelszoMinim no password mark is set.
    core->HideToTray();
    EXPECT_TRUE(core->state().tray.visible);
    EXPECT_FALSE(core->state().window.mainWindowVisible);
    EXPECT_FALSE(core->state().window.restorePasswordMark);

    // Elrejtes keeps the icon hidden, JelszoMinim sets the mark that the next tray click checks,
    // and the companion window closes before the hide.
    store.WriteSetting("Elrejtes", "1");
    store.WriteSetting("JelszoMinim", "1");
    view.calls.clear();
    core->HideToTray();
    EXPECT_FALSE(core->state().tray.visible);
    EXPECT_TRUE(core->state().window.restorePasswordMark);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"closeCompanion", "hide"}));

    // In help mode the action is only described in a bubble; nothing is hidden.
    core->state().window.helpMode = true;
    view.calls.clear();
    core->HideToTray();
    EXPECT_EQ(view.calls, std::vector<std::string>{"bubble:A programot a rendszertálcára minimalizálja!"});
}

TEST_F(ProgramCoreTest, TrayClickBringsTheWindowBackBehindThePasswordWhenAsked) {
    start();
    core->HideToTray();
    // Without the mark, a click restores the window at once and takes the icon away.
    core->trayLeftClick();
    EXPECT_TRUE(core->state().window.mainWindowVisible);
    EXPECT_FALSE(core->state().tray.visible);
    EXPECT_EQ(view.calls.back(), "show");

    store.WriteSetting("JelszoMinim", "1");
    core->HideToTray();
    // A refused password leaves everything as it was, mark included, so the next click asks again.
    view.passwordAnswer = false;
    view.calls.clear();
    core->trayLeftClick();
    EXPECT_EQ(view.calls, std::vector<std::string>{"password"});
    EXPECT_TRUE(core->state().tray.visible);
    EXPECT_TRUE(core->state().window.restorePasswordMark);

    view.passwordAnswer = true;
    core->trayLeftClick();
    EXPECT_TRUE(core->state().window.mainWindowVisible);
    EXPECT_FALSE(core->state().window.restorePasswordMark);
}

TEST_F(ProgramCoreTest, SystemCommandsSetAndClearTheRestorePasswordMark) {
    start();
    core->onSystemCommand(true);
    EXPECT_TRUE(core->state().window.restorePasswordMark);
    core->onSystemCommand(false);
    EXPECT_FALSE(core->state().window.restorePasswordMark);
}

TEST_F(ProgramCoreTest, ClosingAsksOnlyWhileAConnectionIsActive) {
    start();
    EXPECT_TRUE(core->FormCloseQuery());
    EXPECT_TRUE(dialogs.shown().empty());

    // These two labels are what the close query treats as an active connection, and the name goes
    // into the question.
    core->state().session.lbKapcsAllap = "Csatlakoztatva";
    core->state().session.lbKapcsNeve = "Otthon";
    // A queued No refuses the close; the question also comes with one beep, recorded as beep:32.
    dialogs.queueAnswer(results::No);
    EXPECT_FALSE(core->FormCloseQuery());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const MessageDialog& asked = dialogs.shown()[0].dialog;
    EXPECT_EQ(asked.caption, "Kérdés...");
    EXPECT_EQ(asked.text, "Otthon kapcsolat aktív!\r\nHa most kilép az adatok nem lesznek pontosak!\r\n"
                          "Biztos kilép és menti az aktuális adatokat? ");
    EXPECT_EQ(asked.buttons.size(), 2u);
    EXPECT_EQ(sound.played(), std::vector<std::string>{"beep:32"});
    // Nothing is queued for this second question, so the fake dialogs give the default.
    EXPECT_TRUE(core->FormCloseQuery()); // the default answer is Yes
    // Passing true closes without asking, so the dialog count stays at 2.
    EXPECT_TRUE(core->FormCloseQuery(true));
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

TEST_F(ProgramCoreTest, ClosingSavesTheTaskListAndTheProgramLogOnce) {
    start();
    // A task row and a visible icon give FormClose something to save and something to hide.
    core->state().tasks.list.push_back({"Bontás", {"12:00:00", "", "", "", "", ""}, 1});
    core->state().tray.visible = true;
    core->FormClose();
    // The second call must not add a second start line to ProgramNaplo.sav.
    core->FormClose();
    EXPECT_FALSE(core->state().tray.visible);
    ListRows tasks;
    ASSERT_TRUE(LoadListViewFile(tasks, home / "Feladatok.sav", dialogs, log));
    EXPECT_EQ(tasks, core->state().tasks.list);
    ListRows saved;
    // A separate ProgramLog keeps anything the load reports out of the fixture's log.
    ProgramLog scratch(time);
    LoadListViewFile(saved, home / "ProgramNaplo.sav", dialogs, scratch);
    EXPECT_EQ(saved.front().subItems.at(0), "Vonalor 1.3 elindítva!");
    const auto starts = std::count_if(saved.begin(), saved.end(), [](const ListRow& r) {
        return r.subItems.at(0) == "Vonalor 1.3 elindítva!";
    });
    EXPECT_EQ(starts, 1);
}

} // namespace
} // namespace vonalor::test

namespace vonalor::test {
namespace {

TEST_F(ProgramCoreTest, TheRolloverTimerClosesAnOverduePeriodAndTheCostPageFollows) {
    // Counts the changes that carry both Totals and Books; this test takes that pair as one period
    // closing.
    struct PeriodView final : CoreView {
        int closed = 0;
        void changed(Aspects aspects) override {
            closed += has(aspects, Aspect::Totals) && has(aspects, Aspect::Books);
        }
    } periodView;
    store.WriteSetting("ElsoInditas", "0");
    store.WriteSetting("KezdoDatum", "2004.10.25.");
    store.WriteSetting("VegDatum", "2004.11.25.");
    CreateConnectionRecord(store, "Otthon");
    CreateConnectionRecord(store, "Munkahely");
    store.WriteSetting("OtthonOsszKoltseg", "12,5");
    // The clock stands on the period's last day, 2004.11.25., so the period is due at the first
    // rollover tick.
    time.setNow(DateTime{Date{2004, 11, 25}, TimeOfDay{8, 0, 0}});
    start();
    core->setView(&periodView);
    // TimerUjHonap ticks at 2500 ms. The period is archived as Naplo/2004.10.25. -
    // 2004.11.25..txt, the next one runs from 2004.11.25. to 2004.12.25, and the stored cost goes
    // back to 0.
    time.advance(2500);
    EXPECT_EQ(periodView.closed, 1);
    EXPECT_TRUE(std::filesystem::exists(home / "Naplo" / "2004.10.25. - 2004.11.25..txt"));
    EXPECT_EQ(core->state().totals.lbKezdDat, "2004.11.25.");
    EXPECT_EQ(core->state().totals.lbVegDat, "2004.12.25");
    EXPECT_EQ(setting("OtthonOsszKoltseg"), "0");
    // A second tick finds the new period current and closes nothing.
    time.advance(2500);
    EXPECT_EQ(periodView.closed, 1);
}

TEST_F(ProgramCoreTest, ChoosingTheBillingDayMovesThePeriodAndLogsIt) {
    store.WriteSetting("ElsoInditas", "0");
    store.WriteSetting("KezdoDatum", "2004.10.25.");
    store.WriteSetting("VegDatum", "2004.11.25.");
    start();
    // Combo index 4 is billing day 5 (index plus one), so both dates move to the 5th of their
    // months.
    core->comboTolChange(4);
    EXPECT_EQ(setting("DatumTolIg"), "5");
    EXPECT_EQ(core->state().totals.lbKezdDat, "2004.10.05");
    EXPECT_EQ(core->state().totals.lbVegDat, "2004.11.05");
    EXPECT_EQ(logTexts().back(), "Kezdő és befejező dátum módosítva");
    // Reloading the discount group reads the stored day back as combo index 4.
    core->loadDiscountGroup();
    EXPECT_EQ(core->state().discount.billingDayIndex, 4);
}

} // namespace
} // namespace vonalor::test

namespace vonalor::test {
namespace {

TEST_F(ProgramCoreTest, TheConnectionListFollowsThePhonebookOneChangeAtATime) {
    start(); // the first start: Otthon and Munkahely
    phonebook("entry Otthon\nentry Új 1\nentry Új 2\nentry Munkahely\n");
    // One TimerKapcsFrissit tick of 2000 ms takes up both new entries at once, with one dialog
    // each, and leaves the tariff tab on the last one.
    time.advance(2000);
    // Two new entries between two ticks: both are found by name and taken up, each with its message.
    EXPECT_EQ(setting("KapcsolatokSzama"), "4");
    EXPECT_EQ(setting("Új 1HetKozEjjel"), "1");
    EXPECT_EQ(setting("Új 2HetKozEjjel"), "1");
    EXPECT_TRUE(std::filesystem::exists(home / "Új 2Diagram.ini"));
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(core->state().phonebook.entries.size(), 4u);
    EXPECT_EQ(core->state().window.mainTab, MainTab::Tariffs);
    EXPECT_EQ(core->state().window.tariffChooserText, "Új 2");

    // Removals go one per tick: 4 becomes 3 after one tick, then 1 after two more.
    phonebook("entry Otthon\n");
    time.advance(2000);
    EXPECT_EQ(setting("KapcsolatokSzama"), "3");
    time.advance(4000);
    EXPECT_EQ(setting("KapcsolatokSzama"), "1");
    EXPECT_EQ(core->state().phonebook.entries, std::vector<std::string>{"Otthon"});

    // With the timer stopped, a new phonebook entry is never taken up.
    core->stopConnectionListTimer();
    phonebook("entry Otthon\nentry Később\n");
    time.advance(4000);
    EXPECT_EQ(setting("KapcsolatokSzama"), "1");
}

} // namespace
} // namespace vonalor::test
