// Dialling, the bounded hang-up wait and the "Kapcsolatok" page's save steps, in the core.

#include "core_fixture.h"

namespace vonalor::test {
namespace {

// The simulator's remote-access service whose hang-up the system accepts but does not carry
// out: the connection stays until the test lets it go.
class StuckHangUpRas final : public Ras {
public:
    explicit StuckHangUpRas(SimRas& ras) : m_ras(ras) {}
    int hangUps = 0;

    std::vector<std::string> entries() override { return m_ras.entries(); }
    std::vector<RasDevice> devices() override { return m_ras.devices(); }
    std::vector<RasConnection> activeConnections() override { return m_ras.activeConnections(); }
    std::uint16_t connectStatus(std::uint32_t handle) override { return m_ras.connectStatus(handle); }
    RasStatistics statistics(std::uint32_t handle) override { return m_ras.statistics(handle); }
    void resetStatistics(std::uint32_t handle) override { m_ras.resetStatistics(handle); }
    bool hangUp(std::uint32_t) override {
        ++hangUps;
        return true;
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
        return m_ras.setDialParams(entry, params);
    }
    RasOutcome validateEntryName(const std::string& name) override { return m_ras.validateEntryName(name); }
    RasOutcome renameEntry(const std::string& from, const std::string& to) override {
        return m_ras.renameEntry(from, to);
    }
    RasOutcome dial(const std::string& entry) override { return m_ras.dial(entry); }
    RasOutcome editEntry(const std::string& entry) override { return m_ras.editEntry(entry); }
    RasOutcome createEntry() override { return m_ras.createEntry(); }

private:
    SimRas& m_ras;
};

// The simulated system's connect dialog, left for the user: nobody presses its button.
struct UnpressedConnectDialog final : SimSystemWindows {
    std::vector<std::string> shown;
    void showConnectDialog(const std::string& entry) override { shown.push_back(entry); }
    void showEntryProperties(const std::string&) override {}
    void showNewConnectionWizard() override {}
};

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
    StuckHangUpRas stuck{ras};
    UnpressedConnectDialog connectDialog;

    DialerTest() {
        phonebook(twoEntries);
        ras.attach(time);
    }
    ~DialerTest() override { ras.setSystemWindows(nullptr); }

    // The core over the stuck hang-up.
    ProgramCore& startStuck() {
        const CorePorts sim = platform.ports(store, log);
        core = std::make_unique<ProgramCore>(CorePorts{.home = sim.home,
                                                       .programFolder = sim.programFolder,
                                                       .clock = sim.clock,
                                                       .timers = sim.timers,
                                                       .store = sim.store,
                                                       .log = sim.log,
                                                       .dialogs = sim.dialogs,
                                                       .sound = sim.sound,
                                                       .ras = stuck,
                                                       .autostart = sim.autostart,
                                                       .system = sim.system,
                                                       .net = sim.net,
                                                       .shell = sim.shell,
                                                       .browser = sim.browser,
                                                       .power = sim.power,
                                                       .programs = sim.programs});
        core->setView(&view);
        core->FormCreate();
        return *core;
    }

    void connectOtthon() {
        ras.connect("Otthon", 0);
        time.advance(100);
        ASSERT_NE(state().session.connectionHandle, 0u);
    }
    bool waiting() const { return state().dial.hangUpWaiting; }
    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const auto& shown : dialogs.shown()) {
            if (shown.kind == "plainError")
                texts.push_back(shown.text);
        }
        return texts;
    }
};

// What the system does after it was asked to hang up, and when.
enum class Afterwards { Nothing, ReportsDisconnected, StatusFails, Drops };

struct HangUpCase {
    const char* name;
    Afterwards afterwards;
    std::int64_t atMs;   // after the hang-up, the wait still running
    std::int64_t endsMs; // the wait has ended
};

class HangUpWaitTest : public DialerTest, public ::testing::WithParamInterface<HangUpCase> {};

TEST_P(HangUpWaitTest, TheWaitEndsWhenTheConnectionGoesAndAtItsBound) {
    const HangUpCase& c = GetParam();
    startStuck();
    connectOtthon();
    core->runEvent([this] { core->btnKapcsBontClick(); });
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
    time.advance(c.endsMs - c.atMs);
    EXPECT_FALSE(waiting());
}

INSTANTIATE_TEST_SUITE_P(Cases, HangUpWaitTest,
                         ::testing::Values(HangUpCase{"StaysUp", Afterwards::Nothing,
                                                      Dialer::HangUpWaitMs - 50, Dialer::HangUpWaitMs},
                                           HangUpCase{"ReportsDisconnected", Afterwards::ReportsDisconnected,
                                                      500, 550},
                                           HangUpCase{"StatusFails", Afterwards::StatusFails, 800, 850},
                                           HangUpCase{"Drops", Afterwards::Drops, 1000, 1050}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialerTest, HangingUpWithNothingUpDoesNothing) {
    startStuck();
    core->runEvent([this] { EXPECT_FALSE(core->hangUp()); });
    EXPECT_EQ(stuck.hangUps, 0);
    EXPECT_FALSE(waiting());
}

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

TEST_F(DialerTest, AnUnknownEntryIsToldAndLogged) {
    start();
    core->runEvent([this] { EXPECT_FALSE(core->dial("Sehol", DialVariant::Entry)); });
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors().front(), "\"Sehol\" tárcsázása sikertelen: Nincs ilyen kapcsolat: \"Sehol\"");
    EXPECT_EQ(logTexts().back(), errors().front());
    EXPECT_TRUE(ras.activeConnections().empty());
}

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
    int deviceIndex;
    bool saved;
    const char* listed; // the second entry afterwards
};

class SaveStepsTest : public DialerTest, public ::testing::WithParamInterface<SaveCase> {};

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
    core->runEvent([&] { editor.BitBtn3Click({c.newName, "uj", "jelszo", "0612345678", c.deviceIndex}); });

    EXPECT_EQ(sound.played(), std::vector<std::string>{"beep:0"});
    EXPECT_EQ(state().phonebook.entries, (std::vector<std::string>{"Otthon", c.listed}));
    if (!c.saved) {
        EXPECT_EQ(readFile(home / SimRas::FileName), before);
        EXPECT_EQ(log.entries().size(), logged);
        return;
    }
    EXPECT_EQ(logTexts().back(), "\"Munkahely\" értékei módosultak!");
    EXPECT_EQ(state().phonebookEdit.editing, c.listed);
    EXPECT_EQ(state().phonebookEdit.selected, c.listed);
    EXPECT_EQ(ras.dialParams(c.listed), (RasDialParams{"uj", "jelszo"}));
    EXPECT_EQ(ras.entryProperties(c.listed), (RasEntryProperties{"0612345678", "ISDN Adapter", "isdn"}));
    // The fields show what was stored.
    EXPECT_EQ(state().phonebookEdit.edKapcsNeve, c.listed);
    EXPECT_EQ(state().phonebookEdit.combEszTip, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveStepsTest,
                         ::testing::Values(SaveCase{"SameName", "Munkahely", 1, true, "Munkahely"},
                                           SaveCase{"Renamed", "  Iroda ", 1, true, "Iroda"},
                                           SaveCase{"TakenName", "Otthon", 1, false, "Munkahely"},
                                           SaveCase{"EmptyName", "   ", 1, false, "Munkahely"},
                                           SaveCase{"NoDevice", "Iroda", -1, false, "Munkahely"}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    core->setView(nullptr);
}

} // namespace
} // namespace vonalor::test
