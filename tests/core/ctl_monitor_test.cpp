// vonalorctl monitor runs on the real clock: these tests are short and wait on its output.

#include "child_process.h"
#include "test_support.h"

#include <csignal>

namespace vonalor::test {
namespace {

TEST(CtlMonitorTest, InterruptingAConnectedSessionBooksItAsClosingTheWindowDoes) {
    TempHome home;
    writeFile(home / "scenario.txt", "at 0 connect Otthon setup 0\n");
    CtlChild child({"--home", home.path().string(), "monitor", "--sim-script",
                    (home / "scenario.txt").string(), "--stop-after", "60"});
    // Wait (on its own output, not the clock) until the session has run for a second.
    std::string line;
    do
        line = child.readLine();
    while (!line.empty() && line.rfind("Csatlakoztatva\tOtthon\t00:00:08", 0) != 0);
    ASSERT_FALSE(line.empty());
    ::kill(child.pid, SIGINT);
    EXPECT_EQ(child.finish(), 0);
    EXPECT_NE(
        readFile(home / "naplo.txt").find("Kapcsolat neve......................................:  Otthon"),
        std::string::npos);
    const CommandResult totals = runCtl(home.path(), "totals Otthon");
    EXPECT_EQ(totals.out.substr(0, 9), "Otthon\t1\t");
}

TEST(CtlMonitorTest, ASecondMonitorOnTheSameHomeIsRefused) {
    TempHome home;
    runCtl(home.path(), "set Ujraindit 0");
    CtlChild first({"--home", home.path().string(), "monitor", "--stop-after", "60"});
    ASSERT_FALSE(first.readLine().empty()); // it runs and holds the lock
    const CommandResult second = runCtl(home.path(), "monitor --stop-after 1", CtlStreams::OutAndErrors);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.out.find("Az alkalmazás már fut egy példányban!"), std::string::npos);
    ::kill(first.pid, SIGTERM);
    EXPECT_EQ(first.finish(), 0);
}

// A warned hang-up task in the monitor: its countdown is told, Ctrl+C during it cancels it and
// leaves the monitor and the line running; left alone it runs out and hangs up.
TEST(CtlMonitorTest, AWarnedTaskCountsDownOnStandardErrorAndCtrlCCancelsIt) {
    const struct {
        const char* seconds;
        bool interrupt;
        const char* outcome;
        const char* stateAfter;
    } cases[] = {
        {"20", true, "vonalor: [Figyelem !] Mégse: a művelet elmarad.\n", "Csatlakoztatva\tOtthon\t"},
        {"1", false, "vonalor: [Figyelem !] Lejárt az idő: a kapcsolat bontása.\n", "Nincs Kapcsolat\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        TempHome home;
        writeFile(home / "scenario.txt", "at 0 connect Otthon setup 0\n");
        // The fee alone reaches the limit as soon as the line is up.
        ASSERT_EQ(runCtl(home.path(), "tariffs Otthon --fee 50").exitCode, 0);
        ASSERT_EQ(runCtl(home.path(), std::string("set JelezzenMPerc ") + c.seconds).exitCode, 0);
        ASSERT_EQ(runCtl(home.path(), "tasks add --action hangup --session-cost 50 --warn").exitCode, 0);
        CtlChild child({"--home", home.path().string(), "monitor", "--sim-script",
                        (home / "scenario.txt").string(), "--stop-after", "60"},
                       {}, true);
        std::string line;
        do
            line = child.readLine();
        while (!line.empty() && line.rfind("vonalor: [Figyelem !] ", 0) != 0);
        ASSERT_EQ(line, std::string("vonalor: [Figyelem !] A kapcsolat bontásáig hátralévő idő: ") +
                            c.seconds + " másodperc (Ctrl+C: Mégse)\n");
        if (c.interrupt)
            ::kill(child.pid, SIGINT);
        do
            line = child.readLine();
        while (!line.empty() && line.rfind("vonalor: [Figyelem !] ", 0) != 0);
        EXPECT_EQ(line, c.outcome);
        // The monitor goes on: its next status line shows the line up or hung up.
        do
            line = child.readLine();
        while (!line.empty() && line.rfind("vonalor: ", 0) == 0);
        EXPECT_EQ(line.rfind(c.stateAfter, 0), 0u) << line;
        ::kill(child.pid, SIGTERM);
        EXPECT_EQ(child.finish(), 0);
        // The task ran (and went) before its countdown, either way.
        EXPECT_EQ(runCtl(home.path(), "tasks").out, "");
    }
}

} // namespace
} // namespace vonalor::test
