// "Automatikus indítás": StartUp and the desktop's autostart entry, with the real XDG entry in a
// temporary configuration folder.

#include "core_fixture.h"
#include "replaced_ports.h"

#include "core/autostart_setting.h"
#include "platform/linux/linux_system.h"

namespace vonalor::test {
namespace {

struct AutostartSettingTest : ProgramCoreTest {
    TempHome config;
    XdgAutostart desktop{config.path(), "/opt/vonalor", home.path()};
    AutostartSetting setting{store, desktop};

    bool entryExists() const { return std::filesystem::exists(config / "autostart/vonalor.desktop"); }

    // The core on the simulator, but with the desktop's real entry.
    ProgramCore& startWithTheDesktopEntry() {
        core =
            std::make_unique<ProgramCore>(withReplaced(platform.ports(store, log), {.autostart = &desktop}));
        core->setView(&view);
        core->FormCreate();
        return *core;
    }
};

TEST_F(AutostartSettingTest, ClickingTheBoxStoresStartUpAndAddsOrRemovesTheEntry) {
    ASSERT_TRUE(desktop.add());
    setting.checkStartUpClick(false);
    EXPECT_EQ(store.ReadSettingQuiet("StartUp"), "0");
    EXPECT_FALSE(entryExists());
    EXPECT_FALSE(setting.wanted());
    setting.checkStartUpClick(true);
    EXPECT_EQ(store.ReadSettingQuiet("StartUp"), "1");
    EXPECT_EQ(desktop.entry(),
              "\"/opt/vonalor/vonalor\" --platform linux --home \"" + home.path().string() + "\"");
    EXPECT_TRUE(setting.wanted());
    // Unchecking with no entry is no failure.
    ASSERT_TRUE(desktop.remove());
    setting.checkStartUpClick(false);
    EXPECT_EQ(store.ReadSettingQuiet("StartUp"), "0");
}

TEST_F(AutostartSettingTest, EveryStartRemovesAnEntryThatStartUpForbidsAndAddsNone) {
    const struct {
        const char* startUp; // nullptr: no value
        bool entryBefore;
        bool entryAfter;
    } cases[] = {
        {"0", true, false},  {"0", false, false},   {"1", true, true},
        {"1", false, false}, {nullptr, true, true},
    };
    for (const auto& c : cases) {
        if (c.startUp)
            store.WriteSetting("StartUp", c.startUp);
        else
            registry->remove(RegistryRoot::LocalMachine, ProgramKey, "StartUp");
        if (c.entryBefore)
            ASSERT_TRUE(desktop.add());
        else
            desktop.remove();
        setting.applyAtStart();
        EXPECT_EQ(entryExists(), c.entryAfter) << (c.startUp ? c.startUp : "none") << " " << c.entryBefore;
    }
}

TEST_F(AutostartSettingTest, TheProgramsStartFollowsStartUp) {
    phonebook("entry Otthon\ndevice modem Modem\n");
    // A first start adds the entry only when StartUp allows it.
    store.WriteSetting("StartUp", "0");
    startWithTheDesktopEntry();
    EXPECT_FALSE(entryExists());
    core.reset();

    // A later start takes away the entry StartUp = "0" forbids, and keeps one it allows.
    ASSERT_TRUE(desktop.add());
    startWithTheDesktopEntry();
    EXPECT_FALSE(entryExists());
    core.reset();
    store.WriteSetting("StartUp", "1");
    ASSERT_TRUE(desktop.add());
    startWithTheDesktopEntry();
    EXPECT_TRUE(entryExists());
    // The box through the core.
    core->runEvent([this] { core->autostartSetting().checkStartUpClick(false); });
    EXPECT_FALSE(entryExists());
    EXPECT_EQ(store.ReadSettingQuiet("StartUp"), "0");
}

TEST_F(AutostartSettingTest, AFirstStartWithStartUpOnAddsTheEntry) {
    phonebook("entry Otthon\ndevice modem Modem\n");
    startWithTheDesktopEntry();
    EXPECT_EQ(desktop.entry(),
              "\"/opt/vonalor/vonalor\" --platform linux --home \"" + home.path().string() + "\"");
}

// The command line's view: StartUp and the entry's command; on and off do what the box does.
TEST(AutostartCommandTest, ShowsAndSetsStartUpWithTheDesktopsEntry) {
    TempHome data;
    TempHome config;
    const std::string ctl = "env XDG_CONFIG_HOME=" + shellQuote(config.path().string()) + " " +
                            shellQuote(VONALOR_CTL_PATH) + " --home " + shellQuote(data.path().string()) +
                            " --platform linux autostart";
    const CommandResult on = runCommand(ctl + " on");
    EXPECT_EQ(on.exitCode, 0);
    EXPECT_EQ(on.out.substr(0, on.out.find('\t')), "1");
    EXPECT_NE(on.out.find(" --platform linux --home \"" + data.path().string() + "\"\n"), std::string::npos)
        << on.out;
    EXPECT_TRUE(std::filesystem::exists(config / "autostart/vonalor.desktop"));
    EXPECT_EQ(runCommand(ctl + " off").out, "0\t\n");
    EXPECT_FALSE(std::filesystem::exists(config / "autostart/vonalor.desktop"));
    EXPECT_EQ(runCommand(ctl).out, "0\t\n");
    EXPECT_EQ(runCommand(ctl + " talan").exitCode, 2);
}

} // namespace
} // namespace vonalor::test
