// The Linux power port against a stand-in for systemd-logind on a session bus of the test's own,
// and the detached start of a program.

#include "platform/linux/logind_power.h"
#include "test_support.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// The test's own environment, handed to each spawned child so that posix_spawnp can search its
// PATH.
extern char** environ;

namespace vonalor::test {
namespace {

// A child process whose standard output the test reads line by line (never waiting on the clock).
class Child {
public:
    // The child's standard output goes to a pipe whose read end the parent keeps. If the pipe
    // cannot be made, no process starts and started() is false.
    explicit Child(std::vector<std::string> words) {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Standard error is discarded, so only the lines the child prints on standard output reach
        // readLine.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0); // the bus's own notes
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // A failed spawn leaves m_pid at 0, so stop() neither signals nor waits.
        if (::posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent's copy of the write end was closed just before, so this stream reaches end of
        // file once the child exits.
        m_out = ::fdopen(fds[0], "r");
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    bool started() const { return m_pid > 0; }
    // Returns an empty string at end of file or on a read error, and also for an empty line. A
    // line longer than 511 bytes comes back in pieces.
    std::string readLine() {
        char buffer[512];
        if (!m_out || !std::fgets(buffer, sizeof buffer, m_out))
            return {};
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        return line;
    }
    // Ends it and returns what it printed meanwhile, line by line.
    std::vector<std::string> stop() {
        std::vector<std::string> lines;
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            // Reads until end of file, which the child's exit brings about; an empty line printed
            // before that also ends the collection.
            for (std::string line = readLine(); !line.empty(); line = readLine())
                lines.push_back(line);
            ::waitpid(m_pid, nullptr, 0);
            // Zeroed so that the destructor's later call does not signal or wait a second time.
            m_pid = 0;
        }
        if (m_out) {
            std::fclose(m_out);
            m_out = nullptr;
        }
        return lines;
    }

private:
    pid_t m_pid = 0;
    FILE* m_out = nullptr;
};

// Asks the shell, through the shared runCommand helper, whether the program can be found.
bool onPath(const char* program) {
    return runCommand(std::string("command -v ") + program + " >/dev/null 2>&1").exitCode == 0;
}

struct LogindCase {
    const char* name;
    const char* can;
    const char* order; // accept or refuse
    bool accepted;
    std::vector<std::string> calls;
    // Text the refusal must contain. An empty part is found at position 0 of any string, so for
    // the accepted cases this checks nothing.
    const char* refusalPart;
};

struct LogindPowerTest : ::testing::TestWithParam<LogindCase> {
    void SetUp() override {
        if (!onPath("dbus-daemon"))
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/bootstrap installs it)";
        bus = std::make_unique<Child>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"});
        address = bus->readLine();
        ASSERT_FALSE(address.empty());
    }
    // The bus is ended through Child's destructor when the fixture is destroyed.
    std::unique_ptr<Child> bus;
    std::string address;
};

TEST_P(LogindPowerTest, AsksFirstThenOrdersOrSaysWhyNot) {
    const LogindCase& c = GetParam();
    Child logind({VONALOR_LOGIND_STANDIN_PATH, address, c.can, c.order});
    ASSERT_EQ(logind.readLine(), "ready");
    LogindPower power(address);
    const PowerOutcome off = power.powerOff();
    const PowerOutcome hibernation = power.hibernate();
    const std::vector<std::string> calls = logind.stop();
    EXPECT_EQ(off.accepted, c.accepted);
    EXPECT_EQ(hibernation.accepted, c.accepted);
    EXPECT_EQ(calls, c.calls);
    EXPECT_NE(off.refusal.find(c.refusalPart), std::string::npos) << off.refusal;
    EXPECT_NE(hibernation.refusal.find(c.refusalPart), std::string::npos) << hibernation.refusal;
}

// An answer of "yes" is followed by a quiet order and "challenge" by an interactive one. With "no"
// or "na", no order is sent and only the two Can queries appear.
INSTANTIATE_TEST_SUITE_P(
    Logind, LogindPowerTest,
    ::testing::Values(
        LogindCase{"Allowed",
                   "yes",
                   "accept",
                   true,
                   {"CanPowerOff", "PowerOff quiet", "CanHibernate", "Hibernate quiet"},
                   ""},
        LogindCase{"AfterAuthentication",
                   "challenge",
                   "accept",
                   true,
                   {"CanPowerOff", "PowerOff interactive", "CanHibernate", "Hibernate interactive"},
                   ""},
        LogindCase{"NotAllowed", "no", "accept", false, {"CanPowerOff", "CanHibernate"}, "nem engedélyezi"},
        LogindCase{"NotAvailable", "na", "accept", false, {"CanPowerOff", "CanHibernate"}, "(Can"},
        LogindCase{"RefusedAtTheOrder",
                   "yes",
                   "refuse",
                   false,
                   {"CanPowerOff", "PowerOff quiet", "CanHibernate", "Hibernate quiet"},
                   "elutasította"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogindPowerTest, ABusWithoutLogindIsToldNotSilent) {
    LogindPower power(address);
    const PowerOutcome off = power.powerOff();
    EXPECT_FALSE(off.accepted);
    EXPECT_NE(off.refusal.find("nem érhető el"), std::string::npos) << off.refusal;
}

TEST(DetachedProgramsTest, MissingAndNotExecutableFilesAreRefusedInWords) {
    TempHome home;
    writeFile(home / "notes.txt", "text\n");
    DetachedPrograms programs;
    const struct {
        std::filesystem::path path;
        const char* refusal;
    } cases[] = {
        {home / "nincs", "a fájl nem található"},
        {home / "notes.txt", "a fájl nem futtatható program"},
        {home.path(), "a fájl nem futtatható program"},
        {"", "a fájl nem található"},
    };
    // The folder itself gets the same refusal as the text file, and an empty path gets the one for
    // a missing file.
    for (const auto& c : cases) {
        const PowerOutcome outcome = programs.start(c.path.string());
        EXPECT_FALSE(outcome.accepted) << c.path;
        EXPECT_EQ(outcome.refusal, c.refusal) << c.path;
    }
}

TEST(DetachedProgramsTest, AProgramRunsAsAProcessOfItsOwn) {
    TempHome home;
    const std::filesystem::path fifo = home / "signal";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path script = home / "task.sh";
    writeFile(script, "#!/bin/sh\necho started > '" + fifo.string() + "'\n");
    // Owner read, write and execute, so the script can be run directly.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Opened before the start, so the script's write cannot be missed; waited for by poll.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // A nonblocking open of a FIFO's read end succeeds without a writer. With a reader already
    // present, the script's open for writing does not block.
    ASSERT_GE(fd, 0);
    const PowerOutcome outcome = DetachedPrograms().start(script.string());
    ASSERT_TRUE(outcome.accepted) << outcome.refusal;
    std::string received;
    pollfd wait{fd, POLLIN, 0};
    // Each poll waits at most a minute. The loop ends once a newline has arrived, on a timeout, or
    // when read returns 0 after the script closes the FIFO.
    while (received.find('\n') == std::string::npos && ::poll(&wait, 1, 60'000) > 0) {
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    EXPECT_EQ(received, "started\n");
}

} // namespace
} // namespace vonalor::test
