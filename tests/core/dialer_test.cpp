// Dialling, the bounded hang-up wait and the "Kapcsolatok" page's save steps, in the core.

#include "core_fixture.h"
#include "replaced_ports.h"

#include "core/control_answers.h"
#include "platform/linux/ppp_ras.h"

#include <cstdlib>
#include <sys/stat.h>

namespace vonalor::test {
namespace {

// The simulator's remote-access service whose hang-up the system accepts but does not carry
// out: the connection stays until the test lets it go.
class StuckHangUpRas final : public Ras {
public:
    // Keeps a reference to the fixture's simulator rather than a copy, so entries, devices and
    // connections stay the simulator's own. Only hangUp, dial and setDialParams act on their own;
    // every other call is passed straight through.
    explicit StuckHangUpRas(SimRas& ras) : m_ras(ras) {}
    // Counts hangUp calls. The hang-up never reaches the simulator, so the connection it targets
    // stays listed as active.
    int hangUps = 0;
    // What the system says when it refuses a dial or the dial parameters; empty: it accepts.
    std::string refusesDial;
    std::string refusesDialParams;

    std::vector<std::string> entries() override { return m_ras.entries(); }
    std::vector<RasDevice> devices() override { return m_ras.devices(); }
    std::vector<RasConnection> activeConnections() override { return m_ras.activeConnections(); }
    std::uint16_t connectStatus(std::uint32_t handle) override { return m_ras.connectStatus(handle); }
    RasStatistics statistics(std::uint32_t handle) override { return m_ras.statistics(handle); }
    void resetStatistics(std::uint32_t handle) override { m_ras.resetStatistics(handle); }
    // Returns a default outcome without touching the simulator. HangUpWaitTest shows the core
    // taking this as accepted, because it starts its bounded wait.
    RasOutcome hangUp(std::uint32_t) override {
        ++hangUps;
        return {};
    }
    std::optional<RasEntryProperties> entryProperties(const std::string& entry) override {
        return m_ras.entryProperties(entry);
    }
    RasOutcome setEntryProperties(const std::string& entry, const RasEntryProperties& properties) override {
        return m_ras.setEntryProperties(entry, properties);
    }
    std::optional<RasDialParams> dialParams(const std::string& entry) override {
        return m_ras.dialParams(entry);
    }
    RasOutcome setDialParams(const std::string& entry, const RasDialParams& params) override {
        // The refusal is checked before forwarding, so refused parameters never reach the
        // simulator. setEntryProperties is still forwarded, so a save can store its properties
        // while its parameters fail.
        if (!refusesDialParams.empty())
            return RasOutcome::failed(refusesDialParams);
        return m_ras.setDialParams(entry, params);
    }
    RasOutcome validateEntryName(const std::string& name) override { return m_ras.validateEntryName(name); }
    RasOutcome renameEntry(const std::string& from, const std::string& to) override {
        return m_ras.renameEntry(from, to);
    }
    RasOutcome dial(const std::string& entry) override {
        // A non-empty refusal returns before the simulator sees the dial, so no connection and no
        // connect dialog come of it.
        if (!refusesDial.empty())
            return RasOutcome::failed(refusesDial);
        return m_ras.dial(entry);
    }
    RasOutcome editEntry(const std::string& entry) override { return m_ras.editEntry(entry); }
    RasOutcome createEntry() override { return m_ras.createEntry(); }

private:
    // Not owned: the SimRas must outlive this object.
    SimRas& m_ras;
};

// The simulated system's connect dialog, left for the user: nobody presses its button.
struct UnpressedConnectDialog final : SimSystemWindows {
    // Entries whose connect dialog was asked for, in order. Since nobody presses its button, a
    // simulated dial only comes up when a test calls dialPressed.
    std::vector<std::string> shown;
    void showConnectDialog(const std::string& entry) override { shown.push_back(entry); }
    void showEntryProperties(const std::string&) override {}
    void showNewConnectionWizard() override {}
};

// Otthon carries user and password and Munkahely carries neither. The devices are listed modem
// first, then ISDN, so device index 1 in the save cases stores "ISDN Adapter" with type "isdn".
const char* const twoEntries = "entry Otthon\n"
                               "  phone 0651234567\n"
                               "  user otthoni\n"
                               "  password titok\n"
                               "  uses Standard 56000 bps Modem\n"
                               "entry Munkahely\n"
                               "  phone 0619876543\n"
                               "  uses Standard 56000 bps Modem\n"
                               "device modem Standard 56000 bps Modem\n"
                               "device isdn ISDN Adapter\n";

struct DialerTest : LaterStartTest {
    // Wraps the base fixture's ras. The base is built before this member, so the reference is
    // valid when it is taken.
    StuckHangUpRas stuck{ras};
    UnpressedConnectDialog connectDialog;

    // The phonebook is written and the simulator tied to the fake clock before any start, so the
    // core reads these entries and time.advance drives the simulated links.
    DialerTest() {
        phonebook(twoEntries);
        ras.attach(time);
    }
    // connectDialog is a member and is destroyed before the base's ras. The system-window pointer
    // is cleared here so ras never holds a dangling one.
    ~DialerTest() override { ras.setSystemWindows(nullptr); }

    // The core over the stuck hang-up.
    ProgramCore& startStuck() { return startOver(stuck); }

    // The core over another remote-access service.
    ProgramCore& startOver(Ras& service) {
        // Only the ras port is replaced; store, log and the rest come from the simulated platform.
        // The view is set before FormCreate so that creation already reports to it.
        core = std::make_unique<ProgramCore>(withReplaced(platform.ports(store, log), {.ras = &service}));
        core->setView(&view);
        core->FormCreate();
        return *core;
    }

    // Brings Otthon up in the simulator without a dial. The 100 ms advance lets the core notice
    // the link, and the assertion confirms it now holds a handle.
    void connectOtthon() {
        ras.connect("Otthon", 0);
        time.advance(100);
        ASSERT_NE(state().session.connectionHandle, 0u);
    }
    // True while the core is in its bounded wait after asking for a hang-up.
    bool waiting() const { return state().dial.hangUpWaiting; }
    // Collects the texts of the "bubble:" calls the view received, dropping the 7-character
    // prefix. For example, "bubble:Szia" gives "Szia".
    std::vector<std::string> bubbles() const {
        std::vector<std::string> texts;
        for (const std::string& call : view.calls) {
            // rfind at position 0 only matches at the start, so this is a prefix test.
            if (call.rfind("bubble:", 0) == 0)
                texts.push_back(call.substr(7));
        }
        return texts;
    }
};

// What the system does after it was asked to hang up, and when.
enum class Afterwards { Nothing, ReportsDisconnected, StatusFails, Drops };

struct HangUpCase {
    const char* name;
    Afterwards afterwards;
    // Both times are counted from the click that hangs up.
    std::int64_t atMs;   // after the hang-up, the wait still running
    std::int64_t endsMs; // the wait has ended
};

class HangUpWaitTest : public DialerTest, public ::testing::WithParamInterface<HangUpCase> {};

// The wait must still be running at atMs and must have ended by endsMs. For the
// ReportsDisconnected case, the core has 50 ms after the change, from 500 to 550, to notice it.
TEST_P(HangUpWaitTest, TheWaitEndsWhenTheConnectionGoesAndAtItsBound) {
    const HangUpCase& c = GetParam();
    startStuck();
    connectOtthon();
    core->runEvent([this] { core->btnKapcsBontClick(); });
    // Exactly one hang-up request reaches the service, and the wait begins at once.
    EXPECT_EQ(stuck.hangUps, 1);
    EXPECT_TRUE(waiting());
    time.advance(c.atMs);
    EXPECT_TRUE(waiting()) << "ended early";
    switch (c.afterwards) {
    case Afterwards::Nothing:
        break;
    case Afterwards::ReportsDisconnected:
        ras.setDisconnecting("Otthon");
        break;
    case Afterwards::StatusFails:
        ras.setStatusFails("Otthon");
        break;
    case Afterwards::Drops:
        ras.drop("Otthon");
        break;
    }
    // Advances only the remainder, so the total elapsed time since the click is endsMs.
    time.advance(c.endsMs - c.atMs);
    EXPECT_FALSE(waiting());
}

// StaysUp checks the bound itself: it is still waiting 50 ms before HangUpWaitMs and not waiting
// at HangUpWaitMs. The other cases end well before the bound, once the system shows the link
// going.
INSTANTIATE_TEST_SUITE_P(Cases, HangUpWaitTest,
                         ::testing::Values(HangUpCase{"StaysUp", Afterwards::Nothing,
                                                      Dialer::HangUpWaitMs - 50, Dialer::HangUpWaitMs},
                                           HangUpCase{"ReportsDisconnected", Afterwards::ReportsDisconnected,
                                                      500, 550},
                                           HangUpCase{"StatusFails", Afterwards::StatusFails, 800, 850},
                                           HangUpCase{"Drops", Afterwards::Drops, 1000, 1050}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no connection, hangUp returns a failure with an empty problem. It shows no box, makes no
// service call and starts no wait.
TEST_F(DialerTest, HangingUpWithNothingUpDoesNothing) {
    startStuck();
    core->runEvent([this] {
        const RasOutcome outcome = core->hangUp();
        EXPECT_FALSE(outcome);
        EXPECT_EQ(outcome.problem, "");
    });
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(stuck.hangUps, 0);
    EXPECT_FALSE(waiting());
}

// The link never comes up because nobody presses the dialog. No error shows at 89 s and one shows
// by 91 s, so the give-up point lies between them. A further 200 s adds no second report.
TEST_F(DialerTest, ALinkThatNeverComesUpIsReportedOnceAndLogged) {
    ras.setSystemWindows(&connectDialog);
    start();
    core->runEvent([this] { EXPECT_TRUE(core->dial("Otthon", DialVariant::Entry)); });
    EXPECT_EQ(connectDialog.shown, std::vector<std::string>{"Otthon"});
    time.advance(89'000);
    EXPECT_TRUE(errors().empty());
    time.advance(2000);
    const std::string text = "A(z) \"Otthon\" kapcsolat nem jött létre.";
    EXPECT_EQ(errors(), std::vector<std::string>{text});
    EXPECT_EQ(logTexts().back(), text);
    time.advance(200'000);
    EXPECT_EQ(errors().size(), 1u);
}

// dialPressed completes the simulated dial, so by 100 s the session is Otthon and nothing is
// reported.
TEST_F(DialerTest, ALinkThatComesUpIsNotReported) {
    ras.setSystemWindows(&connectDialog);
    start();
    core->runEvent([this] { EXPECT_TRUE(core->dial("Otthon", DialVariant::Entry)); });
    ras.dialPressed("Otthon");
    time.advance(100'000);
    EXPECT_EQ(state().session.connectionName, "Otthon");
    EXPECT_TRUE(errors().empty());
}

// "Kapcsolat tárcsázásakor a program minimalizálódjon a tálcára": only when asked for.
TEST_F(DialerTest, ADialHidesTheWindowToTheTrayOnlyWhenCsatMinAsks) {
    ras.setSystemWindows(&connectDialog);
    // Each round writes CsatMin before start, and core.reset ends the round, so every core reads
    // the setting afresh. "1" hides the window and shows the tray icon; "0" leaves the window up.
    for (const char* csatMin : {"0", "1"}) {
        store.WriteSetting("CsatMin", csatMin);
        start();
        ASSERT_TRUE(state().window.mainWindowVisible);
        core->runEvent([this] { EXPECT_TRUE(core->dial("Otthon", DialVariant::Entry)); });
        const bool hidden = std::string(csatMin) == "1";
        EXPECT_EQ(state().window.mainWindowVisible, !hidden) << csatMin;
        EXPECT_EQ(state().tray.visible, hidden) << csatMin;
        core.reset();
    }
}

// A second dial while Otthon is up is refused with a reason naming the active connection. No
// connect dialog opens and Otthon stays the only active connection.
TEST_F(DialerTest, ADialWhileConnectedIsRefusedWithItsReason) {
    ras.setSystemWindows(&connectDialog);
    start();
    connectOtthon();
    RasOutcome outcome;
    core->runEvent([&] { outcome = core->dial("Munkahely", DialVariant::Entry); });
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.problem, "Már van aktív kapcsolat: \"Otthon\".");
    EXPECT_TRUE(connectDialog.shown.empty());
    ASSERT_EQ(ras.activeConnections().size(), 1u);
    EXPECT_EQ(ras.activeConnections().front().entryName, "Otthon");
}

// An unknown entry fails with the text "\"<entry>\" tárcsázása sikertelen: " followed by the
// service's reason. The same text goes to the box and the log.
TEST_F(DialerTest, AnUnknownEntryIsToldAndLogged) {
    start();
    core->runEvent([this] { EXPECT_FALSE(core->dial("Sehol", DialVariant::Entry)); });
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors().front(), "\"Sehol\" tárcsázása sikertelen: Nincs ilyen kapcsolat: \"Sehol\"");
    EXPECT_EQ(logTexts().back(), errors().front());
    EXPECT_TRUE(ras.activeConnections().empty());
}

// Before any task, the watched entry follows the list selection. After a task's dial, it stays on
// the task's entry even when the selection changes back.
TEST_F(DialerTest, TheWatcherFollowsTheTasksEntryOnceATaskDialled) {
    ras.setSystemWindows(&connectDialog);
    start();
    core->phonebookEditor().select("Otthon");
    EXPECT_EQ(core->dialWatchedEntry(), "Otthon");
    core->runEvent([this] { core->dial("Munkahely", DialVariant::Task); });
    core->phonebookEditor().select("Otthon");
    EXPECT_EQ(core->dialWatchedEntry(), "Munkahely");
}

struct SaveCase {
    const char* name;
    const char* newName; // typed in the name field
    // The device combo's index; -1 means no device chosen.
    int deviceIndex;
    bool saved;
    const char* listed; // the second entry afterwards
};

class SaveStepsTest : public DialerTest, public ::testing::WithParamInterface<SaveCase> {};

// BitBtn1Click puts Munkahely into editing. The file contents and log size are then taken as a
// baseline, and sounds are cleared, so only the save's own effects are compared.
TEST_P(SaveStepsTest, SavesRenamesOrBeepsAndKeepsTheFile) {
    const SaveCase& c = GetParam();
    start();
    PhonebookEditor& editor = core->phonebookEditor();
    core->runEvent([&] {
        editor.select("Munkahely");
        editor.BitBtn1Click();
    });
    ASSERT_EQ(state().phonebookEdit.editing, "Munkahely");
    const std::string before = readFile(home / SimRas::FileName);
    const std::size_t logged = log.entries().size();
    sound.clear();
    // The fields are name, user, password, phone and device index, in that order.
    core->runEvent([&] { editor.BitBtn3Click({c.newName, "uj", "jelszo", "0612345678", c.deviceIndex}); });

    // The save beeps once whether or not it stored anything.
    EXPECT_EQ(sound.played(), std::vector<std::string>{"beep:0"});
    EXPECT_EQ(state().phonebook.entries, (std::vector<std::string>{"Otthon", c.listed}));
    // A refused save leaves the phonebook file byte for byte unchanged and adds nothing to the
    // log.
    if (!c.saved) {
        EXPECT_EQ(readFile(home / SimRas::FileName), before);
        EXPECT_EQ(log.entries().size(), logged);
        return;
    }
    EXPECT_EQ(logTexts().back(), "\"Munkahely\" értékei módosultak!");
    // After saving, both the edited and the selected entry follow the stored name, including after
    // a rename.
    EXPECT_EQ(state().phonebookEdit.editing, c.listed);
    EXPECT_EQ(state().phonebookEdit.selected, c.listed);
    EXPECT_EQ(ras.dialParams(c.listed), (RasDialParams{"uj", "jelszo"}));
    EXPECT_EQ(ras.entryProperties(c.listed), (RasEntryProperties{"0612345678", "ISDN Adapter", "isdn"}));
    // The fields show what was stored.
    EXPECT_EQ(state().phonebookEdit.edKapcsNeve, c.listed);
    // Index 1 is the ISDN device, the one just saved.
    EXPECT_EQ(state().phonebookEdit.combEszTip, 1);
}

// Renamed shows the typed name trimmed: "  Iroda " is stored as "Iroda". A name taken by another
// entry, a blank name and no device are refused, and Munkahely stays listed.
INSTANTIATE_TEST_SUITE_P(Cases, SaveStepsTest,
                         ::testing::Values(SaveCase{"SameName", "Munkahely", 1, true, "Munkahely"},
                                           SaveCase{"Renamed", "  Iroda ", 1, true, "Iroda"},
                                           SaveCase{"TakenName", "Otthon", 1, false, "Munkahely"},
                                           SaveCase{"EmptyName", "   ", 1, false, "Munkahely"},
                                           SaveCase{"NoDevice", "Iroda", -1, false, "Munkahely"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no connection chosen, the properties button asks the view for the chooser. The pick opens
// the system's properties window only after a delay: nothing at once, Munkahely by 1000 ms.
// Closing the chooser with nothing chosen opens nothing, even after 5000 ms.
TEST_F(DialerTest, PropertiesWithNoConnectionAskTheChooserAndTakeItsPickOnce) {
    struct ChooserView final : CoreView {
        int chooserShown = 0;
        void showConnectionChooser() override { ++chooserShown; }
    } chooserView;
    struct PropertiesWindows final : SimSystemWindows {
        std::vector<std::string> properties;
        void showConnectDialog(const std::string&) override {}
        void showEntryProperties(const std::string& entry) override { properties.push_back(entry); }
        void showNewConnectionWizard() override {}
    } windows;
    ras.setSystemWindows(&windows);
    start();
    core->setView(&chooserView);
    PhonebookEditor& editor = core->phonebookEditor();
    core->runEvent([&] { editor.BitBtn8Click(); });
    EXPECT_EQ(chooserView.chooserShown, 1);
    core->runEvent([&] { editor.connectionChooserClosed("Munkahely"); });
    EXPECT_TRUE(windows.properties.empty());
    time.advance(1000);
    EXPECT_EQ(windows.properties, std::vector<std::string>{"Munkahely"});
    // Left with nothing chosen: no repeat of the earlier pick.
    core->runEvent([&] { editor.BitBtn8Click(); });
    EXPECT_EQ(chooserView.chooserShown, 2);
    core->runEvent([&] { editor.connectionChooserClosed(""); });
    time.advance(5000);
    EXPECT_EQ(windows.properties.size(), 1u);
    // The view is a local object and goes before the core does, so the core is detached from it
    // first.
    core->setView(nullptr);
}

// The command line's dial is answered with the failure at once: logged, never held by a box.
TEST_F(DialerTest, TheCommandLinesFailedDialIsAnsweredAndLoggedWithoutABox) {
    // The refusal comes from the wrapped service, so the simulator never dials.
    stuck.refusesDial = "Nincs jogosultság a pon parancs futtatásához.";
    startStuck();
    ControlAnswers answers(*core, {});
    const std::size_t logged = log.entries().size();
    // A failed dial answers with status 1 and the text plus a newline. It is logged once as an
    // error and shows no box.
    const ControlReply reply = answers.answer({"dial", "Otthon"});
    EXPECT_EQ(reply.status, 1);
    const std::string text =
        "\"Otthon\" tárcsázása sikertelen: Nincs jogosultság a pon parancs futtatásához.";
    EXPECT_EQ(reply.text, text + "\n");
    EXPECT_TRUE(errors().empty());
    ASSERT_EQ(log.entries().size(), logged + 1);
    EXPECT_EQ(log.entries().back().subItems.front(), text);
    EXPECT_EQ(log.entries().back().imageIndex, ProgramLog::Error);
    // The window's own dial (the entry is chosen in the list now) tells the same in a box.
    EXPECT_EQ(state().phonebookEdit.selected, "Otthon");
    // BitBtn6Click dials the entry selected in the list. The window's own path shows the same text
    // in a box.
    core->runEvent([this] { core->BitBtn6Click(); });
    EXPECT_EQ(errors(), std::vector<std::string>{text});
}

// A command-line dial that is accepted but never comes up is only logged. The following window
// dial of Munkahely shows its failure in a box, so the quiet handling applies to the command-line
// dial alone.
TEST_F(DialerTest, ACommandLineDialThatNeverComesUpIsLoggedWithoutABox) {
    ras.setSystemWindows(&connectDialog);
    start();
    ControlAnswers answers(*core, {});
    const ControlReply reply = answers.answer({"dial", "Otthon"});
    EXPECT_EQ(reply.status, 0) << reply.text;
    time.advance(200'000);
    EXPECT_EQ(logTexts().back(), "A(z) \"Otthon\" kapcsolat nem jött létre.");
    EXPECT_TRUE(errors().empty());
    // A later dial of the window's own is told in a box again.
    connectDialog.shown.clear();
    core->runEvent([this] { EXPECT_TRUE(core->dial("Munkahely", DialVariant::Entry)); });
    time.advance(200'000);
    EXPECT_EQ(errors(), std::vector<std::string>{"A(z) \"Munkahely\" kapcsolat nem jött létre."});
}

// A scheduled dial is nobody's click: the help mode's hint does not replace it, and the window
// goes to the tray as CsatMin asks, whether or not the dial could start.
TEST_F(DialerTest, ATasksDialIgnoresTheHelpModeAndHidesAsCsatMinAsks) {
    store.WriteSetting("CsatMin", "1");
    start();
    // Help mode is switched on in the state directly, without a click.
    core->state().window.helpMode = true;
    ASSERT_TRUE(state().window.helpMode);
    // The task's dial goes ahead despite help mode: the link is active, no hint bubble is shown
    // and the window is hidden.
    core->runEvent([this] { EXPECT_TRUE(core->dial("Otthon", DialVariant::Task)); });
    EXPECT_TRUE(bubbles().empty()) << ::testing::PrintToString(view.calls);
    EXPECT_EQ(ras.activeConnections().size(), 1u);
    EXPECT_FALSE(state().window.mainWindowVisible);
    // The window's own dial in help mode only explains itself.
    core.reset();
    start();
    core->state().window.helpMode = true;
    core->phonebookEditor().select("Munkahely");
    // In help mode the window's own dial only shows its hint, and the window stays visible.
    core->runEvent([this] { core->BitBtn6Click(); });
    EXPECT_EQ(bubbles().back(), "A kiválasztott kapcsolat tárcsázása!");
    EXPECT_TRUE(state().window.mainWindowVisible);
    // A task whose entry cannot be dialled still hides the window.
    core.reset();
    start();
    // A task whose entry does not exist still hides the window, and the watcher still moves to
    // that entry.
    core->runEvent([this] { EXPECT_FALSE(core->dial("Sehol", DialVariant::Task)); });
    EXPECT_FALSE(state().window.mainWindowVisible);
    EXPECT_EQ(core->dialWatchedEntry(), "Sehol");
}

// Written properties are shown as stored even when the dial parameters were refused.
TEST_F(DialerTest, SavedPropertiesAreReloadedWhenTheDialParametersAreRefused) {
    // Properties go through to the simulator while the dial parameters are refused.
    stuck.refusesDialParams = "Nincs jogosultság a jelszófájl írásához.";
    startStuck();
    PhonebookEditor& editor = core->phonebookEditor();
    core->runEvent([&] {
        editor.select("Munkahely");
        editor.BitBtn1Click();
    });
    // Taken before the save, so a later, larger count shows that the fields were reloaded from
    // storage.
    const int loads = state().phonebookEdit.loads;
    core->runEvent([&] { editor.BitBtn3Click({"Munkahely", "uj", "jelszo", "0612345678", 1}); });
    EXPECT_EQ(ras.entryProperties("Munkahely"), (RasEntryProperties{"0612345678", "ISDN Adapter", "isdn"}));
    EXPECT_GT(state().phonebookEdit.loads, loads);
    EXPECT_EQ(state().phonebookEdit.edTelSzam, "0612345678");
    // The typed user "uj" was refused, so the reloaded field shows the stored user: empty for
    // Munkahely.
    EXPECT_EQ(state().phonebookEdit.edFelNev, ""); // what is stored, not what was typed
    EXPECT_EQ(errors(), std::vector<std::string>{"Nincs jogosultság a jelszófájl írásához."});
}

// The system's settings windows that cannot be opened are told each time, and logged.
TEST_F(DialerTest, ASettingsWindowThatCannotOpenIsToldAndLogged) {
    const std::string problem = "A hálózati kapcsolatok nem nyithatók meg: a(z) nm-connection-editor program "
                                "nincs telepítve.";
    // Every settings window opened through the shell now fails with this problem.
    shell.setAppletProblem(problem);
    ras.setSystemWindows(nullptr);
    start();
    // Both attempts show the box; a repeated failure is not suppressed.
    for (int i = 0; i < 2; ++i)
        core->runEvent([this] { core->OpenControlPanelApplet("ncpa.cpl"); });
    EXPECT_EQ(errors(), (std::vector<std::string>{problem, problem}));
    EXPECT_EQ(logTexts().back(), problem);
    EXPECT_EQ(log.entries().back().imageIndex, ProgramLog::Error);
    // "Új kapcsolat létrehozása" without a wizard falls back on the same window.
    core->runEvent([this] { core->phonebookEditor().BitBtn14Click(); });
    EXPECT_EQ(errors().size(), 3u);
    EXPECT_TRUE(shell.opened().empty());
    // With the problem cleared, the applet opens through the rundll32 command line shown, and no
    // new error appears.
    shell.setAppletProblem({});
    core->runEvent([this] { core->OpenControlPanelApplet("inetcpl.cpl"); });
    EXPECT_EQ(shell.opened(),
              std::vector<std::string>{"rundll32.exe shell32.dll,Control_RunDLL inetcpl.cpl"});
    EXPECT_EQ(errors().size(), 3u);
}

// A pppd link as the system shows it (its folder in /sys/class/net, pppd's pid file in /run),
// and poff on PATH as each case writes it.
struct PppHangUpCase {
    const char* name;
    // Any other text becomes the body of a shell script after its #! line.
    const char* poff; // nullptr: none on PATH; "-": one that may not be run
    const char* problem;
};

class PppHangUpTest : public DialerTest, public ::testing::WithParamInterface<PppHangUpCase> {
protected:
    // Stands in for /etc/ppp/peers, /dev, /sys/class/net and /run. oldPath is read when the
    // fixture is constructed, before SetUp replaces PATH.
    TempHome root;
    std::filesystem::path bin = root / "bin";
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    // Builds the Otthon peer, a ppp0 interface with its index, state, flags and zeroed counters,
    // and pppd's pid file naming pid 4242 and ppp0. PATH is then set to the test's bin alone, so
    // the only poff that can be found is the one this case writes, or none.
    void SetUp() override {
        for (const char* dir : {"bin", "peers", "dev", "net/ppp0/statistics", "run"})
            std::filesystem::create_directories(root / dir);
        writeFile(root / "peers/Otthon", "/dev/ttyUSB0\n");
        writeFile(root / "net/ppp0/ifindex", "7\n");
        writeFile(root / "net/ppp0/operstate", "unknown\n");
        writeFile(root / "net/ppp0/flags", "0x10d1\n");
        writeFile(root / "net/ppp0/statistics/tx_bytes", "0\n");
        writeFile(root / "net/ppp0/statistics/rx_bytes", "0\n");
        writeFile(root / "run/ppp-Otthon.pid", "4242\nppp0\n");
        ::setenv("PATH", bin.string().c_str(), 1);
    }
    // Restores PATH so later tests find the system's commands again.
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }
};

TEST_P(PppHangUpTest, ARefusedPoffIsToldLoggedAndAnsweredWithItsReason) {
    const PppHangUpCase& c = GetParam();
    // "-" writes poff without execute permission (0644), so it is found but cannot be run. Other
    // texts are written executable (0755). For nullptr, no poff is written at all.
    if (c.poff && std::string(c.poff) == "-") {
        writeFile(bin / "poff", "#!/bin/sh\n");
        ::chmod((bin / "poff").c_str(), 0644);
    } else if (c.poff) {
        writeFile(bin / "poff", std::string("#!/bin/sh\n") + c.poff);
        ::chmod((bin / "poff").c_str(), 0755);
    }
    // The service reads the link from these folders. The 100 ms advance lets the core find Otthon
    // as already connected.
    PppRas ppp(root / "peers", root / "dev", root / "net", root / "run");
    startOver(ppp);
    time.advance(100);
    ASSERT_EQ(state().session.connectionName, "Otthon");
    core->runEvent([this] { core->btnKapcsBontClick(); });
    ASSERT_EQ(errors().size(), 1u);
    const std::string text = errors().front();
    // Every reason is preceded by this prefix and must contain the case's own problem text.
    EXPECT_EQ(text.rfind("A(z) \"Otthon\" kapcsolat bontása sikertelen: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.problem), std::string::npos) << text;
    EXPECT_EQ(logTexts().back(), text);
    EXPECT_EQ(log.entries().back().imageIndex, ProgramLog::Error);
    // Nothing to wait for: the button is offered again at once.
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(state().session.btnKapcsBontEnabled);
    // The command line gets the same text as its answer, and no box.
    ControlAnswers answers(*core, {});
    // The command line's hangup gets status 1 and the same text, and adds no second box.
    const ControlReply reply = answers.answer({"hangup"});
    EXPECT_EQ(reply.status, 1);
    EXPECT_EQ(reply.text, text + "\n");
    EXPECT_EQ(errors().size(), 1u);
    // The core is dropped while ppp, a local object it points to, still exists.
    core.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PppHangUpTest,
    ::testing::Values(PppHangUpCase{"NoPoff", nullptr, "A poff parancs nem található"},
                      PppHangUpCase{"PoffNotRunnable", "-", "Nincs jogosultság a poff parancs futtatásához."},
                      PppHangUpCase{"PoffFails", "echo 'poff: no pppd is running' >&2\nexit 1\n",
                                    "a poff 1 kóddal állt le: poff: no pppd is running"},
                      PppHangUpCase{"NotPermitted", "echo 'pppd: Operation not permitted' >&2\nexit 1\n",
                                    "Nincs jogosultság a(z) \"Otthon\" kapcsolat bontásához"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vonalor::test
