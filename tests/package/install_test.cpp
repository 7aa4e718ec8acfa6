// The build installed as a Linux program: `cmake --install` into a temporary root with DESTDIR,
// the installed programs run, the launcher and the metainfo validated, and the .deb's contents.

#include "test_support.h"

#include <regex>

namespace vonalor::test {
namespace {

// Runs a command line with bash (the completion script is bash); standard error is dropped.
CommandResult bash(const std::string& script) {
    // Standard error is dropped, so out holds only what the script printed.
    return runCommand("bash -c " + shellQuote(script) + " 2>/dev/null");
}

bool haveTool(const char* name) {
    // command -v exits 0 only when the name resolves, which lets tests skip checks whose tool is
    // absent.
    return bash(std::string("command -v ") + name).exitCode == 0;
}

// The same list is checked in the install tree and in the .deb; the man pages are expected only
// when the build made them.
const char* const InstalledFiles[] = {
    "usr/bin/vonalor",
    "usr/bin/vonalorctl",
    "usr/share/applications/hu.vonalor.Vonalor.desktop",
    "usr/share/icons/hicolor/scalable/apps/vonalor.svg",
    "usr/share/metainfo/hu.vonalor.Vonalor.metainfo.xml",
    "usr/share/bash-completion/completions/vonalorctl",
    "usr/share/vonalor/demo-session.txt",
#if VONALOR_HAVE_MAN_PAGES
    "usr/share/man/man1/vonalor.1",
    "usr/share/man/man1/vonalorctl.1",
#endif
};

struct InstallTree : ::testing::Test {
    // Installs once for the whole suite into one temporary root shared by every InstallTree test.
    // With DESTDIR, cmake --install places the /usr prefix under that root.
    static void SetUpTestSuite() {
        root = std::make_unique<TempHome>();
        const CommandResult install =
            runCommand("DESTDIR=" + shellQuote(root->path().string()) + " " + shellQuote(VONALOR_CMAKE) +
                       " --install " + shellQuote(VONALOR_BUILD_DIR) + " --prefix /usr 2>&1");
        installed = install.exitCode == 0;
        // The installer's output is printed here; each test then stops in SetUp.
        if (!installed)
            std::cerr << install.out;
    }
    // Resetting the root removes the temporary tree after the suite's last test.
    static void TearDownTestSuite() { root.reset(); }
    // Stops each test before its body when the install failed.
    void SetUp() override { ASSERT_TRUE(installed); }

    // Callers pass paths without a leading slash: joining an absolute path would replace the root.
    static std::string at(const std::string& relative) { return (root->path() / relative).string(); }

    static std::unique_ptr<TempHome> root;
    static bool installed;
};
std::unique_ptr<TempHome> InstallTree::root;
bool InstallTree::installed = false;

TEST_F(InstallTree, HoldsTheProgramsTheLauncherTheIconTheManPagesAndTheCompletion) {
    for (const char* file : InstalledFiles)
        EXPECT_TRUE(std::filesystem::is_regular_file(at(file))) << file;
    // The launcher starts the installed program by name, with the installed icon.
    const std::string desktop = readFile(at("usr/share/applications/hu.vonalor.Vonalor.desktop"));
    // The newlines on both sides make each key a whole line, so Exec=vonalorctl or Exec with
    // arguments would not match.
    EXPECT_NE(desktop.find("\nExec=vonalor\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nIcon=vonalor\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nName[hu]="), std::string::npos);
    EXPECT_NE(desktop.find("\nComment[hu]="), std::string::npos);
}

TEST_F(InstallTree, TheInstalledProgramsTellTheirVersionWithoutADisplay) {
    const struct {
        const char* program;
        const char* name;
    } programs[] = {{"usr/bin/vonalorctl", "vonalorctl"}, {"usr/bin/vonalor", "vonalor"}};
    for (const auto& p : programs) {
        // No display at all, and Qt told to use one: a program that touched the window system
        // before reading its arguments would abort.
        const CommandResult version = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " +
                                                 shellQuote(at(p.program)) + " --version 2>&1");
        EXPECT_EQ(version.exitCode, 0) << p.program;
        // The expected text is the program's name joined with the version macro at compile time.
        EXPECT_EQ(version.out, std::string(p.name) + " (Vonalor) " VONALOR_VERSION "\n");
    }
}

TEST_F(InstallTree, TheLauncherAndTheMetainfoAreValid) {
    if (haveTool("desktop-file-validate")) {
        const CommandResult desktop =
            runCommand("desktop-file-validate " +
                       shellQuote(at("usr/share/applications/hu.vonalor.Vonalor.desktop")) + " 2>&1");
        EXPECT_EQ(desktop.exitCode, 0) << desktop.out;
        // The desktop file must pass with no output at all, so warnings fail too; the metainfo
        // check below looks only at the exit code.
        EXPECT_EQ(desktop.out, "");
    }
    if (haveTool("appstreamcli")) {
        const CommandResult metainfo =
            runCommand("appstreamcli validate --no-net " +
                       shellQuote(at("usr/share/metainfo/hu.vonalor.Vonalor.metainfo.xml")) + " 2>&1");
        EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out;
    }
    // The icon is an SVG document the icon theme can read.
    const std::string icon = readFile(at("usr/share/icons/hicolor/scalable/apps/vonalor.svg"));
    EXPECT_NE(icon.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
}

#if VONALOR_HAVE_MAN_PAGES
TEST_F(InstallTree, TheManPagesDescribeEveryOptionAndCommand) {
    const std::string ctl = readFile(at("usr/share/man/man1/vonalorctl.1"));
    for (const char* word : {".SH NAME", ".SH SYNOPSIS", ".SH EXAMPLES", ".SH ENVIRONMENT", "VONALOR_HOME",
                             "\\-\\-json", "totals", "daily", "tariff\\-name", "Exit status"})
        EXPECT_NE(ctl.find(word), std::string::npos) << word;
    const std::string desktop = readFile(at("usr/share/man/man1/vonalor.1"));
    for (const char* word :
         {".SH NAME", "\\-\\-answer\\-dialogs", "\\-\\-sim\\-script", ".SH FILES", "naplo.txt"})
        EXPECT_NE(desktop.find(word), std::string::npos) << word;
    if (haveTool("man")) {
        const CommandResult page =
            bash("MANWIDTH=80 man -l " + shellQuote(at("usr/share/man/man1/vonalorctl.1")));
        EXPECT_EQ(page.exitCode, 0);
        EXPECT_NE(page.out.find("\nSYNOPSIS\n       vonalorctl [OPTION]... COMMAND [ARGS]\n"),
                  std::string::npos)
            << page.out;
    }
}
#endif

// The completion asks the installed vonalorctl for its commands and options; the helpers of the
// bash-completion package it relies on are given their plain meaning here.
TEST_F(InstallTree, BashCompletesCommandsOptionsAndConnections) {
    TempHome home;
    makeDataHome(home.path());
    // Completing a connection asks vonalorctl on this home for entries. The home's phonebook holds
    // Otthon and Munka, and only Munka starts with Mu.
    writeFile(home / "sim-phonebook.txt", "entry Otthon\nentry Munka\n");
    const std::string ctl = at("usr/bin/vonalorctl");
    const std::string prelude = "_init_completion() { words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD; "
                                "cur=${COMP_WORDS[COMP_CWORD]}; "
                                "prev=${COMP_WORDS[COMP_CWORD-1]}; }; _filedir() { :; }; source " +
                                shellQuote(at("usr/share/bash-completion/completions/vonalorctl")) + "; ";
    const struct {
        std::string words; // the command line so far; the last word is completed
        const char* expected;
    } cases[] = {
        {shellQuote(ctl) + " to", "totals"},
        {shellQuote(ctl) + " tariff-", "tariff-name"},
        {shellQuote(ctl) + " sta", "status"},
        {shellQuote(ctl) + " --js", "--json"},
        {shellQuote(ctl) + " --platform l", "linux"},
        {shellQuote(ctl) + " daily Otthon --f", "--from"},
        {shellQuote(ctl) + " --home " + shellQuote(home.path().string()) + " --platform sim totals Mu",
         "Munka"},
    };
    for (const auto& c : cases) {
        // COMP_CWORD points at the last word, _vonalorctl fills COMPREPLY, and each candidate is
        // printed on its own line, so exactly one candidate is expected.
        const CommandResult result = bash(prelude + "COMP_WORDS=(" + c.words +
                                          "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vonalorctl; "
                                          "printf '%s\\n' \"${COMPREPLY[@]}\"");
        EXPECT_EQ(result.out, std::string(c.expected) + "\n") << c.words;
    }
}

TEST(DebianPackage, HoldsTheInstallTreeAndNamesItsDependencies) {
    if (!haveTool("dpkg-deb"))
        GTEST_SKIP() << "dpkg-deb is not installed";
    TempHome out;
    // cpack runs in the build folder and writes the package into the temporary folder.
    const CommandResult pack =
        runCommand("cd " + shellQuote(VONALOR_BUILD_DIR) + " && " + shellQuote(VONALOR_CPACK) +
                   " -G DEB -B " + shellQuote(out.path().string()) + " 2>&1");
    ASSERT_EQ(pack.exitCode, 0) << pack.out;
    std::filesystem::path deb;
    // If several .deb files are there, the last one the listing yields is taken.
    for (const auto& item : std::filesystem::directory_iterator(out.path())) {
        if (item.path().extension() == ".deb")
            deb = item.path();
    }
    ASSERT_FALSE(deb.empty());
    // The file name is vonalor_, the version, an architecture of lowercase letters and digits, and
    // .deb.
    EXPECT_TRUE(
        std::regex_match(deb.filename().string(), std::regex("vonalor_" VONALOR_VERSION "_[a-z0-9]+\\.deb")))
        << deb;

    const std::string contents = runCommand("dpkg-deb -c " + shellQuote(deb.string())).out;
    for (const char* file : InstalledFiles)
        EXPECT_NE(contents.find(std::string(" ./") + file + "\n"), std::string::npos) << file;
    // Only the programs and their data: no tests, benchmarks or libraries of the build.
    EXPECT_EQ(contents.find("test"), std::string::npos) << contents;
    // Like the check above, any occurrence fails, even inside a longer name.
    EXPECT_EQ(contents.find("bench"), std::string::npos) << contents;

    // dpkg-deb -f prints the named control field only.
    const std::string depends = runCommand("dpkg-deb -f " + shellQuote(deb.string()) + " Depends").out;
    for (const char* package :
         {"libqt6widgets6", "libqt6multimedia6", "libsqlite3", "qt6-qpa-plugins", "libqt6svg6"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
    EXPECT_NE(runCommand("dpkg-deb -f " + shellQuote(deb.string()) + " Recommends")
                  .out.find("qt6-translations-l10n"),
              std::string::npos);
}

} // namespace
} // namespace vonalor::test
