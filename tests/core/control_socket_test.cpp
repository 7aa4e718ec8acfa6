// The running program's socket: the protocol in-process, then vonalorctl against a running monitor.

#include "child_process.h"
#include "platform/control_socket.h"
#include "test_support.h"

#include <csignal>
#include <poll.h>
#include <sstream>
#include <thread>

namespace vonalor::test {
namespace {

// Serves one request on this thread while the client asks on another.
std::optional<ControlReply> askOnce(ControlServer& server, const std::filesystem::path& home,
                                    const ControlRequest& request) {
    // The client runs on its own thread because askRunningProgram waits for the reply while serve
    // must run here. poll with a timeout of -1 blocks until the connection is pending, so serve is
    // called only once there is something to read. reply is written by the client thread and read
    // only after join.
    std::optional<ControlReply> reply;
    std::thread client([&] { reply = askRunningProgram(home, request); });
    pollfd ready{server.descriptor(), POLLIN, 0};
    EXPECT_EQ(::poll(&ready, 1, -1), 1);
    server.serve();
    client.join();
    return reply;
}

// The request words hold spaces, an empty word and non-ASCII text, and the reply holds newlines
// and a status of 3; each must arrive exactly as sent.
TEST(ControlSocketTest, RequestWordsAndTheReplyCrossWhole) {
    TempHome home;
    ControlRequest seen;
    ControlServer server(home.path(), [&seen](const ControlRequest& request) {
        seen = request;
        return ControlReply{3, "válasz\nmásodik sor\n"};
    });
    ASSERT_TRUE(server.listening()) << server.error();
    const ControlRequest request{"dial", "Otthoni kapcsolat (ISDN)", "", "ő"};
    const auto reply = askOnce(server, home.path(), request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(seen, request);
    EXPECT_EQ(reply->status, 3);
    EXPECT_EQ(reply->text, "válasz\nmásodik sor\n");
}

// With nothing listening the ask returns no reply and leaves the error empty, so a missing program
// is told apart from a failure.
TEST(ControlSocketTest, NothingListeningIsNoProgramNotAnError) {
    TempHome home;
    std::string error;
    EXPECT_FALSE(askRunningProgram(home.path(), {"status"}, &error));
    EXPECT_EQ(error, "");
    // A socket left by a copy that was killed: the next copy listens in its place.
    {
        ControlServer first(home.path(), [](const ControlRequest&) { return ControlReply{}; });
    }
    // A plain file stands at the socket's name after the first server is gone; the second server
    // must still listen there.
    writeFile(home / ControlSocketName, "left over");
    ControlServer second(home.path(), [](const ControlRequest&) { return ControlReply{0, "itt"}; });
    ASSERT_TRUE(second.listening()) << second.error();
    EXPECT_EQ(askOnce(second, home.path(), {"status"})->text, "itt");
}

TEST(ControlSocketTest, ADataHomeTooDeepForASocketPathStillAnswers) {
    TempHome home;
    std::filesystem::path deep = home.path();
    // Appends 30-character folder names until the path is at least 150 characters, longer than a
    // Unix socket address holds, yet the server answers at that path.
    while (deep.string().size() < 150)
        deep /= "mappa-egy-nagyon-hosszu-nevvel";
    std::filesystem::create_directories(deep);
    ControlServer server(deep, [](const ControlRequest& request) {
        return ControlReply{0, request.front()};
    });
    ASSERT_TRUE(server.listening()) << server.error();
    EXPECT_EQ(askOnce(server, deep, {"status"})->text, "status");
    EXPECT_TRUE(std::filesystem::exists(deep / ControlSocketName));
}

// Reads the monitor's status lines until one starts with `prefix`.
bool waitForLine(CtlChild& child, const std::string& prefix) {
    // rfind with position 0 tests whether the line starts with the prefix. The loop ends with
    // false when the child's output ends, so a monitor that exits makes the test fail rather than
    // wait forever.
    for (std::string line = child.readLine(); !line.empty(); line = child.readLine()) {
        if (line.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

TEST(ControlSocketTest, TheCommandLineSeesAndDrivesTheRunningMonitor) {
    TempHome home;
    writeFile(home / "scenario.txt", "at 0 connect Otthon setup 0\n");
    CtlChild monitor({"--home", home.path().string(), "monitor", "--sim-script",
                      (home / "scenario.txt").string(), "--stop-after", "120"});
    ASSERT_TRUE(waitForLine(monitor, "Csatlakoztatva\tOtthon\t00:00:08"));

    const CommandResult status = runCtl(home.path(), "status");
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_NE(status.out.find("state\tCsatlakoztatva\n"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("entry\tOtthon\n"), std::string::npos);
    EXPECT_NE(status.out.find("cost\t"), std::string::npos);
    EXPECT_NE(status.out.find("speed\t53 333 bps\n"), std::string::npos);
    // For scripts: the same as raw values.
    const CommandResult json = runCtl(home.path(), "--json status");
    EXPECT_EQ(json.out.rfind("{\"connected\": true, \"state\": \"Csatlakoztatva\", \"entry\": \"Otthon\", "
                             "\"duration\": ",
                             0),
              0u)
        << json.out;
    EXPECT_NE(json.out.find("\"speed\": 53333}"), std::string::npos) << json.out;

    const struct {
        const char* arguments;
        const char* message;
    } refused[] = {
        {"dial Munkahely", "Már van aktív kapcsolat: \"Otthon\""},
        {"dial Nincsilyen", "Nincs ilyen kapcsolat: \"Nincsilyen\""},
        {"show", "Ennek a programnak nincs ablaka."},
    };
    // Each refusal exits 1 with the running program's own message; "show" is refused because the
    // monitor has no window.
    for (const auto& c : refused) {
        const CommandResult result = runCtl(home.path(), c.arguments, CtlStreams::ErrorsOnly);
        EXPECT_EQ(result.exitCode, 1) << c.arguments;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.arguments << ": " << result.out;
    }

    // Tasks go into the running program's own list, which it writes at once.
    const CommandResult added =
        runCtl(home.path(), "tasks add --action page --at 20:00:00 --value http://example.org --repeat daily",
               CtlStreams::OutAndErrors);
    EXPECT_EQ(added.exitCode, 0) << added.out;
    EXPECT_NE(runCtl(home.path(), "tasks").out.find("http://example.org"), std::string::npos);
    // 25:00:00 is an impossible time and exits 2, while removing task 2 from a one-task list exits
    // 1.
    EXPECT_EQ(runCtl(home.path(), "tasks add --action page --at 25:00:00 --value x", CtlStreams::ErrorsOnly)
                  .exitCode,
              2);
    EXPECT_EQ(runCtl(home.path(), "tasks remove 2", CtlStreams::ErrorsOnly).exitCode, 1);
    EXPECT_EQ(runCtl(home.path(), "tasks remove 1").exitCode, 0);
    EXPECT_EQ(runCtl(home.path(), "tasks").out, "");
    // As in the editor, while "Otthon" is up a hang-up or switch-off task shows it, and no other
    // entry can be named for the hang-up.
    EXPECT_EQ(runCtl(home.path(), "tasks add --action hangup --session-cost 90").exitCode, 0);
    EXPECT_EQ(runCtl(home.path(), "tasks add --action poweroff --at 23:00:00").exitCode, 0);
    const CommandResult other = runCtl(
        home.path(), "tasks add --action hangup --session-cost 90 --value Munkahely", CtlStreams::ErrorsOnly);
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.out.find("\"Otthon\" is connected"), std::string::npos) << other.out;
    std::istringstream rows(runCtl(home.path(), "tasks").out);
    std::vector<std::string> shown;
    for (std::string row; std::getline(rows, row);)
        shown.push_back(row.substr(row.find('\t', row.find('\t', row.find('\t') + 1) + 1) + 1));
    EXPECT_EQ(shown.size(), 2u);
    for (const std::string& row : shown)
        EXPECT_EQ(row.rfind("Otthon\t", 0), 0u) << row;
    // Removing task 1 twice succeeds, so once the first task is gone the one left is numbered 1.
    EXPECT_EQ(runCtl(home.path(), "tasks remove 1").exitCode, 0);
    EXPECT_EQ(runCtl(home.path(), "tasks remove 1").exitCode, 0);

    EXPECT_EQ(runCtl(home.path(), "hangup").exitCode, 0);
    ASSERT_TRUE(waitForLine(monitor, "Nincs Kapcsolat"));
    EXPECT_EQ(runCtl(home.path(), "status").out, "Nincs aktív kapcsolat\n");
    // A second hang-up exits 1 because nothing is connected any more.
    EXPECT_EQ(runCtl(home.path(), "hangup", CtlStreams::ErrorsOnly).exitCode, 1);

    // Dialled through the monitor, the session is watched and booked as its own.
    const CommandResult dial = runCtl(home.path(), "dial Munkahely");
    EXPECT_EQ(dial.exitCode, 0) << dial.out;
    ASSERT_TRUE(waitForLine(monitor, "Csatlakoztatva\tMunkahely"));
    ::kill(monitor.pid, SIGINT);
    EXPECT_EQ(monitor.finish(), 0);
    EXPECT_EQ(runCtl(home.path(), "totals Otthon").out.substr(0, 9), "Otthon\t1\t");
    EXPECT_EQ(runCtl(home.path(), "totals Munkahely").out.substr(0, 12), "Munkahely\t1\t");
    EXPECT_FALSE(std::filesystem::exists(home / ControlSocketName));
}

// With no program running, vonalorctl answers from the platform. The simulator's connections live
// only in a running program, so dial and hangup fail there, and show reports that the program is
// not running.
TEST(ControlSocketTest, WithoutARunningProgramThePlatformAnswers) {
    TempHome home;
    makeDataHome(home.path());
    const struct {
        const char* arguments;
        int exitCode;
        const char* text;
    } cases[] = {
        {"status", 0, "Nincs aktív kapcsolat\n"},
        {"dial Nincsilyen", 1, "Nincs ilyen kapcsolat: \"Nincsilyen\""},
        {"dial Otthon", 1, "a szimulátor kapcsolatai csak a futó programban élnek"},
        {"hangup", 1, "szimulátor"},
        {"show", 1, "a program nem fut"},
    };
    for (const auto& c : cases) {
        const CommandResult result = runCtl(home.path(), c.arguments, CtlStreams::OutAndErrors);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(result.out.find(c.text), std::string::npos) << c.arguments << ": " << result.out;
    }
}

} // namespace
} // namespace vonalor::test
