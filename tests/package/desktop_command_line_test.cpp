// The desktop program's command line: read before any window system is touched, so help,
// version and a wrong option work without a display, with the exit codes of vonalorctl.

#include "test_support.h"

#include <regex>

namespace vonalor::test {
namespace {

// vonalor with no display and Qt told to use one: touching the window system would abort it.
CommandResult desktop(const std::filesystem::path& user, const std::string& arguments) {
    return runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME=" + shellQuote(user.string()) +
        " XDG_DATA_HOME= VONALOR_HOME= " + shellQuote(VONALOR_GUI_PATH) + " " + arguments + " 2>&1");
}

TEST(DesktopCommandLine, HelpAndVersionNeedNoDisplay) {
    TempHome user;
    for (const char* option : {"--help", "-h"}) {
        const CommandResult help = desktop(user.path(), option);
        EXPECT_EQ(help.exitCode, 0) << option;
        EXPECT_EQ(help.out.rfind("Usage: vonalor [OPTION]...\n", 0), 0u) << help.out;
        for (const char* word : {"--home", "--platform", "--answer-dialogs", "--sim-script", "--version"})
            EXPECT_NE(help.out.find(word), std::string::npos) << word;
        std::istringstream lines(help.out);
        std::string line;
        while (std::getline(lines, line))
            EXPECT_LE(line.size(), 80u) << line;
    }
    for (const char* option : {"--version", "-V"}) {
        const CommandResult version = desktop(user.path(), option);
        EXPECT_EQ(version.exitCode, 0) << option;
        EXPECT_EQ(version.out, "vonalor (Vonalor) " VONALOR_VERSION "\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(user.path()));
}

TEST(DesktopCommandLine, UsageErrorsExitTwoBeforeTheWindowSystem) {
    TempHome user;
    const struct {
        std::string arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--bogus", 2, "vonalor: unknown option --bogus\n"},
        {"extra", 2, "vonalor: unexpected argument extra\n"},
        {"--home ''", 2, "vonalor: --home needs a folder\n"},
        {"--home=", 2, "vonalor: --home needs a folder\n"},
        {"--platform windows", 2, "vonalor: --platform takes sim or linux\n"},
        {"--sim-script", 2, "vonalor: --sim-script needs a file\n"},
        // A mistyped home is refused, not made with all its parents.
        {"--answer-dialogs --home " + shellQuote((user / "typo/sub/dir").string()), 1, "vonalor: "},
    };
    for (const auto& c : cases) {
        const CommandResult result = desktop(user.path(), c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments << ": " << result.out;
        EXPECT_EQ(result.out.rfind(c.says, 0), 0u) << c.arguments << ": " << result.out;
    }
    EXPECT_TRUE(std::filesystem::is_empty(user.path()));
}

} // namespace
} // namespace vonalor::test
