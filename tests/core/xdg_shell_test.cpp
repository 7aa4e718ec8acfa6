// The Linux shell: programs it starts are detached (nothing left for the program to reap), and a
// settings window whose program is missing says so.

#include "platform/linux/linux_system.h"
#include "platform/linux/program_run.h"
#include "test_support.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vonalor::test {
namespace {

// PATH holds only the test's folder for the test's length.
class XdgShellTest : public ::testing::Test {
protected:
    TempHome root;
    std::filesystem::path bin = root / "bin";
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        std::filesystem::create_directories(bin);
        ::setenv("PATH", bin.string().c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }
    void standIn(const std::string& name, const std::string& body) {
        writeFile(bin / name, "#!/bin/sh\n" + body);
        ::chmod((bin / name).c_str(), 0755);
    }
};

TEST_F(XdgShellTest, AStartedProgramIsNotTheCallersChild) {
    const std::filesystem::path fifo = root / "parent";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The program tells its parent through the pipe; reading waits for it, not for the clock.
    standIn("xdg-open", "echo \"$PPID\" > '" + fifo.string() + "'\n");
    XdgShell shell;
    ASSERT_TRUE(shell.open("http://example.org"));
    std::ifstream in(fifo);
    long parent = 0;
    ASSERT_TRUE(in >> parent);
    EXPECT_NE(parent, static_cast<long>(::getpid()));
}

TEST_F(XdgShellTest, AMissingProgramIsSaid) {
    XdgShell shell;
    EXPECT_FALSE(shell.open("http://example.org"));
    EXPECT_EQ(startProgram({"nincs-ilyen-program"}).status, ProgramRun::Status::NotFound);
    const ShellOutcome network = shell.openControlPanelApplet("ncpa.cpl");
    EXPECT_FALSE(network);
    EXPECT_EQ(network.problem,
              "A hálózati kapcsolatok nem nyithatók meg: a(z) nm-connection-editor program nincs telepítve.");
    writeFile(bin / "gnome-control-center", "#!/bin/sh\n");
    ::chmod((bin / "gnome-control-center").c_str(), 0644);
    const ShellOutcome internet = shell.openControlPanelApplet("inetcpl.cpl");
    EXPECT_FALSE(internet);
    EXPECT_NE(internet.problem.find("nincs jogosultság a(z) gnome-control-center"), std::string::npos)
        << internet.problem;
    standIn("nm-connection-editor", "exit 0\n");
    EXPECT_TRUE(shell.openControlPanelApplet("ncpa.cpl"));
    EXPECT_FALSE(shell.openControlPanelApplet("desk.cpl"));
}

} // namespace
} // namespace vonalor::test
