// vonalorctl's dial and hangup straight through the Linux backend, with no program running on
// the data home: a failure is said, ends the command with 1 and is kept in the program log.

#include "net_namespace.h"
#include "test_support.h"

#include <filesystem>

namespace vonalor::test {
namespace {

void replaceStandIn(const std::filesystem::path& file, const std::string& script) {
    writeFile(file, script);
    std::filesystem::permissions(file, std::filesystem::perms(0755));
}

// Four steps run in order on one data home and one peer: a failing dial, a working dial, a failing
// hang-up, then a working hang-up. Each later step needs the line left by the one before it.
TEST(CtlLiveLinuxTest, AFailedDirectDialOrHangUpIsSaidAndLogged) {
    TempHome home;
    reportIsolated(runIsolated([&home](ChildChecks& checks, const std::filesystem::path& standIns) {
        // The peer file gives the backend a connection named "otthon" to dial, with its device and
        // link name.
        writeFile("/etc/ppp/peers/otthon", "/dev/ttyUSB0\nlinkname otthon\n");
        // Reads the program log anew on each call, so every check sees the entries of the command
        // just run.
        auto programLog = [&home] { return runCtl(home.path(), "--platform linux program-log").out; };
        const std::string pon = readFile(standIns / "pon");
        const std::string poff = readFile(standIns / "poff");

        // This pon writes a message to standard error and exits with 2. The expected text carries
        // both the code and that message.
        replaceStandIn(standIns / "pon", "#!/bin/sh\necho 'pppd: unrecognized option' >&2\nexit 2\n");
        const CommandResult dial =
            runCtl(home.path(), "--platform linux dial otthon", CtlStreams::ErrorsOnly);
        const std::string dialSaid =
            "\"otthon\" tárcsázása sikertelen: A(z) \"otthon\" kapcsolat tárcsázása nem "
            "sikerült (a pon 2 kóddal állt le: pppd: unrecognized option).";
        checks.check(dial.exitCode == 1, "the failed dial's exit status: " + std::to_string(dial.exitCode));
        checks.check(dial.out == "vonalorctl: " + dialSaid + "\n", "the failed dial said: " + dial.out);
        // Each log entry is looked for as a tab, 9, a tab and the same text the command printed,
        // ending with a newline.
        checks.check(programLog().find("\t9\t" + dialSaid + "\n") != std::string::npos,
                     "the failed dial is not in the program log: " + programLog());

        // With pon restored the dial succeeds, so the next step has a live line to fail to hang
        // up.
        replaceStandIn(standIns / "pon", pon);
        const CommandResult dialled =
            runCtl(home.path(), "--platform linux dial otthon", CtlStreams::OutAndErrors);
        // Without a dialled line the hang-up checks would not reach the backend's hang-up, so the
        // test stops here.
        if (!checks.check(dialled.exitCode == 0, "the dial: " + dialled.out))
            return;
        replaceStandIn(standIns / "poff", "#!/bin/sh\necho 'poff: no pppd is running' >&2\nexit 1\n");
        const CommandResult hangUp = runCtl(home.path(), "--platform linux hangup", CtlStreams::ErrorsOnly);
        const std::string hangUpSaid =
            "A(z) \"otthon\" kapcsolat bontása sikertelen: A(z) \"otthon\" kapcsolat "
            "bontása nem sikerült (a poff 1 kóddal állt le: poff: no pppd is running).";
        checks.check(hangUp.exitCode == 1,
                     "the failed hang-up's exit status: " + std::to_string(hangUp.exitCode));
        checks.check(hangUp.out == "vonalorctl: " + hangUpSaid + "\n",
                     "the failed hang-up said: " + hangUp.out);
        checks.check(programLog().find("\t9\t" + hangUpSaid + "\n") != std::string::npos,
                     "the failed hang-up is not in the program log: " + programLog());

        // Restoring poff shows that the line is still there after the failed hang-up and can be
        // closed normally.
        replaceStandIn(standIns / "poff", poff);
        const CommandResult hungUp = runCtl(home.path(), "--platform linux hangup", CtlStreams::OutAndErrors);
        checks.check(hungUp.exitCode == 0, "the hang-up: " + hungUp.out);
    }));
}

} // namespace
} // namespace vonalor::test
