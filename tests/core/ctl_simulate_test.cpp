/*
 * Runs vonalorctl simulate on a data home prepared by the fixture and checks what it prints and
 * what it stores. tariffs() sets the six band prices of Otthon through the set command, and most
 * tests call it before simulating. Without --book each interval prints a status line, and the real
 * home keeps its values and gains no log file. With --book nothing is printed, and the session is
 * written into totals, daily figures, the log and the program log.
 */
#include "test_support.h"

#include <sstream>

namespace vonalor::test {
namespace {

struct CtlSimulateTest : ::testing::Test {
    TempHome home;
    CtlSimulateTest() { makeDataHome(home.path()); }
    // withErrors merges standard error into the output, which is needed where a failure's text is
    // checked.
    CommandResult ctl(const std::string& arguments, bool withErrors = false) {
        return runCtl(home.path(), arguments, withErrors ? CtlStreams::OutAndErrors : CtlStreams::Out);
    }
    void tariffs() {
        for (const char* v : {"HetKozDelelott 6", "HetKozDelutan 4", "HetKozEjjel 2", "HetVegDelelott 4",
                              "HetVegDelutan 4", "HetVegEjjel 3"}) {
            const std::string text = v;
            // Splits an entry such as "HetKozDelelott 6" at its space, giving "set
            // OtthonHetKozDelelott 6".
            ctl("set Otthon" + text.substr(0, text.find(' ')) + " " + text.substr(text.find(' ') + 1));
        }
    }
};

// The session clock starts at 00:00:07, so the two seconds read 00:00:08 and 00:00:09. Each adds
// 6/60 = 0,10 to the fee of 20, giving 20,10 and then 20,20.
TEST_F(CtlSimulateTest, ASixForintSecondWithAFeeOfTwentyReadsTwentyTen) {
    tariffs();
    const CommandResult run = ctl("simulate Otthon --at '2004.10.20. 9:00:00' --seconds 2 --fee 20");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "00:00:08\tCsatlakoztatva\t20,10\t20,10\t20,1\tCsatlakoztatva : Otthon  -  Percdíj : 6\n"
              "00:00:09\tCsatlakoztatva\t20,20\t20,20\t20,2\tCsatlakoztatva : Otthon  -  Percdíj : 6\n");
}

// Friday 17:30 plus 7200 seconds, printed every 1800 seconds, gives four lines, from 00:30:07 to
// 02:00:07. The first one is already past 18:00.
TEST_F(CtlSimulateTest, TwoHoursFromFridayEveningCrossTheBandAndTheRealHomeStaysAsItWas) {
    tariffs();
    const std::string before = ctl("values").out;
    const CommandResult run = ctl("simulate Otthon --at '2004.10.22. 17:30:00' --seconds 7200 --every 1800");
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 9), "00:30:07\t");
    EXPECT_NE(lines[0].find("Percdíj : 4"), std::string::npos); // 18:00 has passed: the evening band
    EXPECT_EQ(lines[3].substr(0, 9), "02:00:07\t");
    // Identical values and no naplo.txt show that the simulation ran on a copy.
    EXPECT_EQ(ctl("values").out, before);
    EXPECT_FALSE(std::filesystem::exists(home / "naplo.txt"));
}

TEST_F(CtlSimulateTest, BookingWritesTheSessionIntoTheDataHomeAsTheProgramWould) {
    ctl("set ElsoInditas 0");
    ctl("set KezdoDatum 2004.10.01.");
    ctl("set VegDatum 2004.11.01.");
    // The day's figures read later, 27,5 and 3, are this stored 1,5 and 2 plus the booked
    // session's 26 and one connection.
    writeFile(home / "OtthonDiagram.ini", "2004.10.19.-[0](0){0}\r\n2004.10.20.-[1,5](2){0}\r\n");
    tariffs();
    const CommandResult run =
        ctl("simulate Otthon --at '2004.10.20. 9:00:00' --seconds 53 --fee 20 --every 100 --book");
    EXPECT_EQ(run.exitCode, 0);
    // With --book the run prints no status lines, because --every 100 is longer than the 53
    // seconds.
    EXPECT_EQ(run.out, "");
    // 53 seconds from 00:00:07: the first minute costs the tariff, 6, and the fee is 20.
    EXPECT_EQ(ctl("totals Otthon").out, "Otthon\t1\t00:01:00\t26\t31800\t254400\n");
    EXPECT_EQ(ctl("daily Otthon --from 2004.10.20. --to 2004.10.20.").out, "2004.10.20.\t27,5\t3\t0,24\n");
    const std::string log = ctl("log").out;
    // The log begins with the session's span, from 9:00:00 to 9:00:53.
    EXPECT_EQ(log.rfind("2004.10.20. 9:00:00 -- 2004.10.20. 9:00:53 internetezés adatai:", 0), 0u) << log;
    EXPECT_NE(ctl("program-log").out.find("\"Otthon\" szétkapcsolva!"), std::string::npos);
}

// A home prepared on the command line keeps its tariff and total through the first start.
TEST_F(CtlSimulateTest, AFirstStartWhileBookingKeepsWhatTheHomeAlreadyHolds) {
    // Quoting keeps a connection name with a space in it, here "Otthon Net", as a single argument.
    ctl("set 'Otthon NetHetKozDelelott' 6");
    ctl("set 'Otthon NetOsszKoltseg' 4325,5");
    const CommandResult run =
        ctl("simulate 'Otthon Net' --at '2004.10.25. 9:05:31' --seconds 5 --every 100 --book");
    EXPECT_EQ(run.exitCode, 0);
    // 12 seconds at 6 Ft a minute on top of the total.
    EXPECT_EQ(ctl("totals 'Otthon Net'").out.substr(0, 27), "Otthon Net\t1\t00:00:12\t4326\t");
}

// Ending in the first second of the second minute, when the display shows the bare tariff.
TEST_F(CtlSimulateTest, ASessionEndingInItsSixtyFirstSecondIsBookedWithItsFee) {
    ctl("set ElsoInditas 0");
    ctl("set KezdoDatum 2004.10.01.");
    ctl("set VegDatum 2004.11.01.");
    tariffs();
    // 54 seconds from 00:00:07 ends at 00:01:01, one second into the second minute. The booked
    // cost is 26,1: the first minute's 6, the fee of 20, and 6/60 = 0,1 for the extra second.
    EXPECT_EQ(
        ctl("simulate Otthon --at '2004.10.20. 10:00:00' --seconds 54 --fee 20 --every 100 --book").exitCode,
        0);
    const std::string totals = ctl("totals Otthon").out;
    EXPECT_EQ(totals.substr(0, 23), "Otthon\t1\t00:01:01\t26,1\t") << totals;
    EXPECT_NE(ctl("log").out.find("Kapcsolat költsége.................................:  26,1"),
              std::string::npos);
}

TEST_F(CtlSimulateTest, ANewConnectionKeepsItsFeeWhenTheProgramMeetsIt) {
    // Runs once as a plain simulation and once with --book. Each time --new makes the connection,
    // and the fee must still apply.
    for (const char* book : {"", " --book"}) {
        const CommandResult run = ctl(
            std::string("simulate 'Új net' --new --at '2004.10.20. 9:00:00' --seconds 1 --fee 20") + book);
        EXPECT_EQ(run.exitCode, 0) << book;
        // One second at the new record's 1 Ft a minute, and the fee.
        EXPECT_EQ(run.out.rfind("00:00:08\tCsatlakoztatva\t20,01\t", 0), 0u) << book << run.out;
    }
}

TEST_F(CtlSimulateTest, ABrokenTariffFailsWithTheProgramsOwnText) {
    // storeRaw writes "4.5", with a point rather than a decimal comma, straight into the store,
    // past set's checks.
    storeRaw(home.path(), "OtthonHetKozDelelott", "4.5");
    const CommandResult run = ctl("simulate Otthon --at '2004.10.20. 9:00:00' --seconds 3", true);
    // A broken stored value is a runtime failure, exit 1, unlike the usage errors below, which
    // exit 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("A költség/idő számításában hiba történt"), std::string::npos);
}

TEST_F(CtlSimulateTest, BadOptionsAreUsageErrors) {
    // In order: no --at, month 13, zero seconds, a fee with a decimal point, and an unknown
    // option.
    for (const char* arguments :
         {"simulate Otthon --seconds 3", "simulate Otthon --at '2004.13.01. 9:00:00' --seconds 3",
          "simulate Otthon --at '2004.10.20. 9:00:00' --seconds 0",
          "simulate Otthon --at '2004.10.20. 9:00:00' --seconds 3 --fee 2.5",
          "simulate Otthon --at '2004.10.20. 9:00:00' --seconds 3 --bogus 1"})
        EXPECT_EQ(ctl(arguments).exitCode, 2) << arguments;
}

} // namespace
} // namespace vonalor::test
