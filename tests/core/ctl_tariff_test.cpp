/*
 * Tests vonalorctl's tariffs, cost, easter, holidays, tariff-name and adjust commands, and the
 * range checks of set. CtlTariff works on a data home made by makeDataHome. CtlRecord starts from
 * a provisioned installation with an "Otthon" connection record written directly into the store.
 * Across the cases the exit status tells the failure kind: 2 for arguments that cannot be read, 1
 * for values that are refused or broken. A refused change leaves every stored value as it was. The
 * error text is read through ctlErrors, which captures standard error alone.
 */
#include "test_support.h"

#include "core/data_home.h"
#include "platform/instance_lock.h"
#include "settings/connection_record.h"
#include "settings/installation.h"

namespace vonalor::test {
namespace {

// Each test gets its own data home, and ctl captures standard output only.
struct CtlTariff : ::testing::Test {
    TempHome home;
    CtlTariff() { makeDataHome(home.path()); }
    CommandResult ctl(const std::string& arguments) { return runCtl(home.path(), arguments); }
    // Standard error only, to check what a failure says.
    CommandResult ctlErrors(const std::string& arguments) {
        return runCtl(home.path(), arguments, CtlStreams::ErrorsOnly);
    }
    // The ASSERT inside this void helper returns only from the helper, so the calling test goes on
    // after a failed set.
    void writeTariffs(const std::string& connection) {
        const char* values[][2] = {{"HetKozDelelott", "6"}, {"HetKozDelutan", "4"}, {"HetKozEjjel", "2"},
                                   {"HetVegDelelott", "4"}, {"HetVegDelutan", "4"}, {"HetVegEjjel", "3"}};
        for (const auto& value : values)
            ASSERT_EQ(ctl("set " + shellQuote(connection + value[0]) + " " + value[1]).exitCode, 0);
    }
};

TEST_F(CtlTariff, CostPricesTheSpanOnTheGivenDateWithTheConnectionsTariffs) {
    writeTariffs("Otthon");
    // On a Wednesday, 16:30:00 to 19:15:30 costs 90 minutes at 6 (before 18:00) plus 75,5 minutes
    // at 4, so 540 + 302 = 842. On Friday, 17:00 to 0:30 costs 60 minutes at 6, plus 360 minutes
    // at 4, plus 30 Saturday-night minutes at 3: 360 + 1440 + 90 = 1890. A single second at 2 or 4
    // a minute is 0,0333… or 0,0666…, and an empty span costs 0.
    const struct {
        const char* arguments;
        const char* out;
    } cases[] = {
        {"cost Otthon --date 2004.10.20. --from 16:30:00 --to 19:15:30", "842\n"},
        {"cost Otthon --date 2004.10.20. --from 6:59:59 --to 7:00:00", "0,0333333333333333\n"},
        {"cost --to=0:00:00 --from=23:59:59 --date=2004.10.20. Otthon", "0,0666666666666667\n"},
        {"cost Otthon --date 2004.10.22. --from 17:00:00 --to 0:30:00", "1890\n"},
        {"cost Otthon --date 2004.10.23. --from 10:15:30 --to 10:15:31", "0,0666666666666667\n"},
        {"cost Otthon --date 2004.10.20. --from 12:00:00 --to 12:00:00", "0\n"},
    };
    // --to earlier than --from is read as running past midnight, as the 23:59:59 and Friday cases
    // show.
    for (const auto& c : cases) {
        const CommandResult result = ctl(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << c.arguments;
        EXPECT_EQ(result.out, c.out) << c.arguments;
    }
}

TEST_F(CtlTariff, ABrokenTariffIsNamedWithItsTextAndExitsOne) {
    writeTariffs("Otthon");
    // Breaking only the weekend afternoon band leaves Wednesday evening priced, while Saturday
    // evening fails.
    storeRaw(home.path(), "OtthonHetVegDelutan", "4.5");
    EXPECT_EQ(ctl("cost Otthon --date 2004.10.20. --from 19:00:00 --to 19:00:01").out,
              "0,0666666666666667\n");
    const std::string saturday = "cost Otthon --date 2004.10.23. --from 19:00:00 --to 19:00:01";
    EXPECT_EQ(ctl(saturday).exitCode, 1);
    // On failure standard output stays empty, and the message goes to standard error.
    EXPECT_EQ(ctl(saturday).out, "");
    EXPECT_EQ(ctlErrors(saturday).out,
              "vonalorctl: a tariff of Otthon is not a number: OtthonHetVegDelutan=4.5\n");
    // Munka has only HetKozDelelott's neighbour set. A Wednesday 10:00 span needs HetKozDelelott,
    // which the message shows with an empty value.
    ASSERT_EQ(ctl("set MunkaHetKozDelutan 4").exitCode, 0); // a connection with one tariff
    EXPECT_EQ(ctlErrors("cost Munka --date 2004.10.20. --from 10:00:00 --to 10:00:01").out,
              "vonalorctl: a tariff of Munka is not a number: MunkaHetKozDelelott=\n");
}

// A price the books cannot hold is refused where it is set, and one stored anyway stops the
// calculation with its name instead of a figure.
TEST_F(CtlTariff, AnAmountTheBooksCannotHoldIsNeitherStoredNorPriced) {
    writeTariffs("Otthon");
    // Each text is refused by set, with exit 1 and a message starting with the key, and the stored
    // 6 stays. The same text is then stored raw, and cost must fail with no output. Restoring 6
    // keeps the next text's check independent.
    for (const char* text : {"inf", "nan", "-3", "1E20", "4.5", "abc"}) {
        const CommandResult set = ctlErrors(std::string("set OtthonHetKozDelelott ") + shellQuote(text));
        EXPECT_EQ(set.exitCode, 1) << text;
        EXPECT_EQ(set.out.rfind("vonalorctl: OtthonHetKozDelelott: '", 0), 0u) << set.out;
        EXPECT_EQ(ctl("get OtthonHetKozDelelott").out, "6\n") << text;

        storeRaw(home.path(), "OtthonHetKozDelelott", text);
        const CommandResult cost = ctl("cost Otthon --date 2004.10.20. --from 9:00:00 --to 9:00:01");
        EXPECT_EQ(cost.exitCode, 1) << text;
        EXPECT_EQ(cost.out, "") << text;
        storeRaw(home.path(), "OtthonHetKozDelelott", "6");
    }
    // Negative totals, a decimal comma and the 64-bit maximum for sent bytes are all accepted.
    for (const char* good :
         {"set OtthonOsszKoltseg -12,5", "set OtthonKedvErteke 2,5", "set OtthonOsszMPerc 59",
          "set OtthonKuldottBajt 9223372036854775807", "set KiseroBal -20"})
        EXPECT_EQ(ctl(good).exitCode, 0) << good;
    // The same 64-bit maximum is refused for OsszMPerc, and so are a negative connection count, a
    // total of 1E13 and text that is not a number.
    for (const char* bad : {"set OtthonOsszMPerc 9223372036854775807", "set OtthonKapcsSzama -1",
                            "set OtthonOsszKoltseg 1E13", "set KapcsolatokSzama x"})
        EXPECT_EQ(ctl(bad).exitCode, 1) << bad;
}

TEST_F(CtlTariff, EasterHolidaysAndTariffName) {
    EXPECT_EQ(ctl("easter 2004").out, "2004.04.11.\n");
    EXPECT_EQ(ctl("easter 2076").out, "2076.04.26.\n");
    EXPECT_EQ(ctl("holidays 2005").out, "2005.01.01.\n2005.03.15.\n2005.03.28.\n2005.05.01.\n2005.05.16.\n"
                                        "2005.08.20.\n2005.10.23.\n2005.11.01.\n2005.12.25.\n2005.12.26.\n");
    // 2006.03.15 is a Wednesday, but March 15 is one of the holidays listed above, so it is priced
    // in a weekend band.
    EXPECT_EQ(ctl("tariff-name '2006.03.15. 10:00:00'").out, "HetVegDelelott\n");
    EXPECT_EQ(ctl("tariff-name '2006.03.16. 6:00:00'").out, "HetKozEjjel\n");
    // The date and the time can also be given as two separate arguments. 2004.10.24 is a Sunday.
    EXPECT_EQ(ctl("tariff-name 2004.10.24. 19:30:00").out, "HetVegDelutan\n");
}

TEST_F(CtlTariff, UnreadableArgumentsAreUsageErrorsThatSayWhatWasExpected) {
    const struct {
        const char* arguments;
        const char* expected; // part of the message
    } cases[] = {
        {"cost", "usage: vonalorctl cost CONNECTION"},
        {"cost Otthon", "--date YYYY.MM.DD., --from H:MM:SS and --to H:MM:SS"},
        {"cost Otthon --date 2004.10.20. --from 10:00:00", "--to H:MM:SS"},
        {"cost --date 2004.10.20. --from 10:00:00 --to 10:00:01", "CONNECTION"},
        {"cost Otthon Munka --date 2004.10.20. --from 10:00:00 --to 10:00:01", "one CONNECTION"},
        {"cost Otthon --date 2004.13.01. --from 10:00:00 --to 10:00:01", "YYYY.MM.DD."},
        {"cost Otthon --date 20.10.2004 --from 10:00:00 --to 10:00:01", "YYYY.MM.DD."},
        {"cost Otthon --date 2004.10.20. --from 24:00:00 --to 10:00:01",
         "--from takes a time of the form H:MM:SS"},
        {"cost Otthon --date 2004.10.20. --from 10:00:00 --to 10:0:01",
         "--to takes a time of the form H:MM:SS"},
        {"cost Otthon --date 2004.10.20. --date 2004.10.21. --from 10:00:00 --to 10:00:01", "given twice"},
        {"cost Otthon --date 2004.10.20. --from 10:00:00 --till 10:00:01", "no option --till"},
        {"cost Otthon --date 2004.10.20. --from 10:00:00 --to", "--to needs a value"},
        {"easter", "usage: vonalorctl easter YEAR"},
        {"easter 20x4", "YEAR must be a year"},
        {"easter 0", "YEAR must be a year"},
        {"holidays 10000", "YEAR must be a year"},
        {"tariff-name 2006.03.15.", "YYYY.MM.DD. H:MM:SS"},
        {"tariff-name '2006.03.15. 25:00:00'", "YYYY.MM.DD. H:MM:SS"},
        {"tariff-name '10:00:00 2006.03.15.'", "YYYY.MM.DD. H:MM:SS"},
    };
    for (const auto& c : cases) {
        // Each case runs twice: once for the exit status and once for the standard error text.
        EXPECT_EQ(ctl(c.arguments).exitCode, 2) << c.arguments;
        EXPECT_NE(ctlErrors(c.arguments).out.find(c.expected), std::string::npos)
            << c.arguments << ": " << ctlErrors(c.arguments).out;
    }
}

// The README's examples run on a fresh data home: a phonebook entry the program has not started
// with yet gets its whole record with its tariffs.
TEST_F(CtlTariff, TariffsOfAPhonebookEntryWithoutARecordGiveItTheRecord) {
    // The fresh path lies inside the temporary home but does not exist yet.
    const std::filesystem::path fresh = home / "new";
    auto ctl = [&](const std::string& arguments) { return runCtl(fresh, arguments); };
    EXPECT_EQ(ctl("tariffs Otthon").exitCode, 1); // a query makes no data home
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(ctl("tariffs Otthon --set HetKozDelelott=x").exitCode, 1);
    EXPECT_EQ(ctl("totals Otthon").exitCode, 1); // nothing stored, not even the record
    EXPECT_EQ(ctl("tariffs Otthon").out.substr(0, 15), "HetKozDelelott\t");
    // Setting all six bands gives Otthon a full record with zero totals, and cost then prices with
    // them, 842 as in the first cost test.
    EXPECT_EQ(ctl("tariffs Otthon --set HetKozDelelott=6 HetKozDelutan=4 HetKozEjjel=2 HetVegDelelott=4 "
                  "HetVegDelutan=4 HetVegEjjel=3")
                  .exitCode,
              0);
    EXPECT_EQ(ctl("totals Otthon").out, "Otthon\t0\t00:00:00\t0\t0\t0\n");
    EXPECT_EQ(ctl("cost Otthon --date 2004.10.20. --from 16:30:00 --to 19:15:30").out, "842\n");
    // A name that is neither a phonebook entry nor a record is refused.
    EXPECT_EQ(ctl("tariffs Nemletezo").exitCode, 1);
}

// Each command line of the README's tariff, cost and adjustment sections, as it is written there,
// on a data home that does not exist yet (VONALOR_HOME=$(mktemp -d)/new).
TEST_F(CtlTariff, TheReadmeExamplesRunAsWrittenOnAFreshHome) {
    const std::filesystem::path fresh = home / "new";
    // Runs each line through a shell with env and standard error merged, as a user would type it,
    // rather than through runCtl.
    auto run = [&](const std::string& line) {
        return runCommand("env VONALOR_PLATFORM=sim VONALOR_HOME=" + shellQuote(fresh.string()) + " " +
                          shellQuote(VONALOR_CTL_PATH) + " " + line + " 2>&1");
    };
    const struct {
        std::string line;
        int exitCode;
        std::string out;
    } steps[] = {
        {"tariffs Otthon --set HetKozDelelott=6 HetKozDelutan=4 HetKozEjjel=2 HetVegDelelott=4 "
         "HetVegDelutan=4 HetVegEjjel=3",
         0, ""},
        {"tariffs Otthon", 0,
         "HetKozDelelott\t6\nHetKozDelutan\t4\nHetKozEjjel\t2\nHetVegDelelott\t4\nHetVegDelutan\t4\n"
         "HetVegEjjel\t3\nVanKapcsDij\t0\nKapcsDijErteke\t0\n"},
        {"tariffs Otthon --set HetKozDelelott=4.5", 1,
         "vonalorctl: HetKozDelelott (Hétköznap 07:00 -18:00): '4.5' is not a valid floating point value; "
         "nothing was stored\n"},
        {"simulate Otthon --at \"2004.10.20. 9:00:00\" --seconds 2 --fee 20", 0,
         "00:00:08\tCsatlakoztatva\t20,10\t20,10\t20,1\tCsatlakoztatva : Otthon  -  Percdíj : 6\n"
         "00:00:09\tCsatlakoztatva\t20,20\t20,20\t20,2\tCsatlakoztatva : Otthon  -  Percdíj : 6\n"},
        {"cost Otthon --date 2004.10.20. --from 16:30:00 --to 19:15:30", 0, "842\n"},
        {"cost Otthon --date 2004.10.20. --from 23:59:59 --to 0:00:00", 0, "0,0666666666666667\n"},
        {"easter 2049", 0, "2049.04.25.\n"},
        {"tariff-name \"2006.03.15. 10:00:00\"", 0, "HetVegDelelott\n"},
        {"adjust Otthon --cost 120,5 --time 1:20:00", 0,
         "A módosítás után a Otthon kapcsolat összideje: 01:20:00\n"},
    };
    for (const auto& step : steps) {
        const CommandResult result = run(step.line);
        EXPECT_EQ(result.exitCode, step.exitCode) << step.line;
        EXPECT_EQ(result.out, step.out) << step.line;
    }
    // The adjustment alone, on a home of its own: the entry gets its record first.
    std::filesystem::remove_all(fresh);
    EXPECT_EQ(run("adjust Otthon --cost 120,5 --time 1:20:00").out,
              "A módosítás után a Otthon kapcsolat összideje: 01:20:00\n");
    // The totals show no connections, the adjusted time 01:20:00 and the cost 120,5.
    EXPECT_EQ(run("totals Otthon").out, "Otthon\t0\t01:20:00\t120,5\t0\t0\n");
}

// The tariffs and the adjustment of a connection that has its record.
struct CtlRecord : CoreFixture {
    // The installation and the record are written straight into the store. The record's defaults
    // show at first as a tariff of 1 in every band and no fee.
    CtlRecord() {
        provisionInstallation(*registry);
        CreateConnectionRecord(store, "Otthon");
    }
    CommandResult ctl(const std::string& arguments) const { return runCtl(home.path(), arguments); }
    CommandResult ctlErrors(const std::string& arguments) const {
        return runCtl(home.path(), arguments, CtlStreams::ErrorsOnly);
    }
    std::string values() const { return ctl("values").out; }
};

TEST_F(CtlRecord, TariffsPrintsTheSixAndTheFeeAndSetsThemWithTheProgramLogsEvent) {
    EXPECT_EQ(ctl("tariffs Otthon").out, "HetKozDelelott\t1\nHetKozDelutan\t1\nHetKozEjjel\t1\n"
                                         "HetVegDelelott\t1\nHetVegDelutan\t1\nHetVegEjjel\t1\n"
                                         "VanKapcsDij\t0\nKapcsDijErteke\t0\n");
    const CommandResult set =
        ctl("tariffs Otthon --set HetKozDelelott=6 HetKozDelutan=4 hetvegejjel=2,5 --fee 20");
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_EQ(set.out, "");
    EXPECT_EQ(ctl("tariffs Otthon").out, "HetKozDelelott\t6\nHetKozDelutan\t4\nHetKozEjjel\t1\n"
                                         "HetVegDelelott\t1\nHetVegDelutan\t1\nHetVegEjjel\t2,5\n"
                                         "VanKapcsDij\t1\nKapcsDijErteke\t20\n");
    const std::string programLog = ctl("program-log").out;
    // The program log lists the six bands in order, so 2,5 shows with its comma inside the list.
    EXPECT_NE(programLog.find("\"Otthon\" tarifái módosítva:(6,4,1,1,1,2,5)"), std::string::npos)
        << programLog;

    // No fee: the amount stays for the next time the box is ticked.
    EXPECT_EQ(ctl("tariffs Otthon --no-fee").exitCode, 0);
    // --no-fee clears only the flag and keeps the stored amount, 20, for when the fee is turned on
    // again.
    EXPECT_EQ(ctl("get OtthonVanKapcsDij").out, "0\n");
    EXPECT_EQ(ctl("get OtthonKapcsDijErteke").out, "20\n");
    // The priced span uses what was set.
    EXPECT_EQ(ctl("cost Otthon --date 2004.10.20. --from 9:00:00 --to 9:01:00").out, "6\n");
}

TEST_F(CtlRecord, AdjustAddsTheCostAndTheTimeWithTheCarries) {
    store.WriteSetting("OtthonOsszPerc", "59");
    store.WriteSetting("OtthonOsszKoltseg", "100");
    // 59 stored minutes plus 2 carry into 1 hour 1 minute, and the cost becomes 100 + 120,5 =
    // 220,5.
    const CommandResult result = ctl("adjust Otthon --cost 120,5 --time 0:02:00");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "A módosítás után a Otthon kapcsolat összideje: 01:01:00\n");
    EXPECT_EQ(ctl("get OtthonOsszKoltseg").out, "220,5\n");
    // The hour, minute and second fields are each stored with two digits: 01, 01 and 00.
    EXPECT_EQ(ctl("get OtthonOsszOra").out + ctl("get OtthonOsszPerc").out + ctl("get OtthonOsszMPerc").out,
              "01\n01\n00\n");
    EXPECT_EQ(ctl("adjust Otthon --cost=12,346").exitCode, 0);
    // 220,5 + 12,346 = 232,846, stored as 232,85.
    EXPECT_EQ(ctl("get OtthonOsszKoltseg").out, "232,85\n");
    const std::string programLog = ctl("program-log").out;
    EXPECT_NE(programLog.find("\"Otthon\" kapcsolat költsége hangolva!"), std::string::npos);
    EXPECT_NE(programLog.find("\"Otthon\" kapcsolat időtartama hangolva!"), std::string::npos);
}

// Whatever is wrong is named, the exit status is 1 and not one value changes.
TEST_F(CtlRecord, BadInputNamesTheFieldAndStoresNothing) {
    const struct {
        const char* arguments;
        const char* named;
    } cases[] = {
        {"tariffs Otthon --set HetKozDelelott=4.5", "HetKozDelelott"},
        {"tariffs Otthon --set HetKozDelelott=abc", "HetKozDelelott"},
        {"tariffs Otthon --set HetKozDelelott=", "HetKozDelelott"},
        {"tariffs Otthon --set HetKozDelelott=-3", "HetKozDelelott"},
        {"tariffs Otthon --set HetKozDelelott=6 HetVegEjjel=1,2,3", "HetVegEjjel"},
        {"tariffs Otthon --set HetKozNappal=6", "HetKozNappal"},
        {"tariffs Otthon --set HetKozDelelott=6 --fee 2.5", "KapcsDijErteke"},
        {"tariffs Otthon --fee ''", "KapcsDijErteke"},
        {"tariffs Nincs --set HetKozDelelott=6", "Nincs"},
        {"tariffs Nincs", "Nincs"},
        {"adjust Otthon --cost 1.5", "Költség"},
        {"adjust Otthon --cost abc", "Költség"},
        {"adjust Otthon --cost -5", "Költség"},
        {"adjust Otthon --cost ''", "Költség"},
        {"adjust Otthon --time 1:20", "Idő"},
        {"adjust Otthon --time 24:00:00", "Idő"},
        {"adjust Otthon --cost 5 --time x", "Idő"},
        {"adjust Nincs --cost 5", "Nincs"},
    };
    // A snapshot of every value, compared after each refused command to prove that nothing was
    // stored.
    const std::string before = values();
    for (const auto& c : cases) {
        const CommandResult result = ctlErrors(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments;
        EXPECT_NE(result.out.find(c.named), std::string::npos) << c.arguments << ": " << result.out;
        EXPECT_EQ(values(), before) << c.arguments;
    }
    const std::string programLog = ctl("program-log").out;
    EXPECT_EQ(programLog.find("módosítva"), std::string::npos) << programLog;
    EXPECT_EQ(programLog.find("hangolva"), std::string::npos) << programLog;
    // These lines cannot be read at all, so they are usage errors with exit 2.
    for (const char* usage :
         {"tariffs", "tariffs Otthon --set HetKozDelelott", "tariffs Otthon --fee 1 --no-fee",
          "adjust Otthon", "adjust Otthon --cost", "adjust Otthon --days 2"})
        EXPECT_EQ(ctl(usage).exitCode, 2) << usage;
}

TEST_F(CtlRecord, ChangesAreRefusedWhileTheProgramRunsOnTheDataHome) {
    // Holding the instance lock file acts as if the program were running on this data home.
    const InstanceLock program(home / LockFileName);
    ASSERT_TRUE(program.valid());
    const std::string before = values();
    for (const char* change : {"tariffs Otthon --set HetKozDelelott=6", "adjust Otthon --time 1:00:00"}) {
        const CommandResult result = ctlErrors(change);
        EXPECT_EQ(result.exitCode, 1) << change;
        // Each refusal names the running program, and the message contains "fut".
        EXPECT_NE(result.out.find("fut"), std::string::npos) << result.out;
    }
    EXPECT_EQ(values(), before);
    // A query still works while the lock is held.
    EXPECT_EQ(ctl("tariffs Otthon").exitCode, 0);
}

} // namespace
} // namespace vonalor::test
