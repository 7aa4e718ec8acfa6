// vonalorctl as a command-line tool: help and version, exit codes, a data home a query never
// makes, the escaped `values`, and the JSON of every command that prints data, read back.

#include "child_process.h"
#include "test_support.h"

#include "settings/connection_record.h"
#include "stats/daily_statistics.h"

#include <algorithm>
#include <map>
#include <regex>
#include <sys/stat.h>

namespace vonalor::test {
namespace {

// vonalorctl with HOME set to `user` and no other data home variable, so that whatever it makes
// of a default data home lands in that folder.
CommandResult ctlAs(const std::filesystem::path& user, const std::string& arguments,
                    CtlStreams streams = CtlStreams::Out) {
    const char* redirect = streams == CtlStreams::Out            ? " 2>/dev/null"
                           : streams == CtlStreams::OutAndErrors ? " 2>&1"
                                                                 : " 2>&1 >/dev/null";
    return runCommand("env HOME=" + shellQuote(user.string()) + " XDG_DATA_HOME= VONALOR_HOME= " +
                      shellQuote(VONALOR_CTL_PATH) + " " + arguments + redirect);
}

std::size_t columns(const std::string& line) {
    std::size_t count = 0;
    for (const char c : line)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

const char* const AllCommands[] = {
    "get",   "set",     "values",   "program-log", "dump-list", "entries",     "devices",
    "cost",  "tariffs", "adjust",   "easter",      "holidays",  "tariff-name", "totals",
    "daily", "log",     "simulate", "monitor",     "status",    "dial",        "hangup",
    "show",  "tasks",   "diagram",  "export",      "import",    "autostart"};

TEST(CtlConventions, HelpFitsEightyColumnsNamesEveryCommandAndTouchesNoHome) {
    TempHome user;
    for (const char* option : {"--help", "-h"}) {
        const CommandResult help = ctlAs(user.path(), option);
        EXPECT_EQ(help.exitCode, 0) << option;
        std::istringstream lines(help.out);
        std::string line;
        while (std::getline(lines, line))
            EXPECT_LE(columns(line), 80u) << line;
        for (const char* command : AllCommands)
            EXPECT_TRUE(std::regex_search(help.out, std::regex(std::string("\n  ") + command + "[ \n]")))
                << command;
        EXPECT_NE(help.out.find("--json"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_empty(user.path()));
}

// Without --platform: $VONALOR_PLATFORM names the platform (the demo and the README's examples
// use the simulator so), else the real system; --platform wins; a wrong name is a usage error.
TEST(CtlConventions, ThePlatformVariableChoosesWhereNoOptionDoes) {
    TempHome home;
    makeDataHome(home.path());
    const std::string ctl = shellQuote(VONALOR_CTL_PATH) + " --home " + shellQuote(home.path().string());
    const CommandResult sim = runCommand("env VONALOR_PLATFORM=sim " + ctl + " entries");
    EXPECT_EQ(sim.exitCode, 0);
    EXPECT_EQ(sim.out, "Otthon\nMunkahely\n");
    EXPECT_EQ(runCommand("env VONALOR_PLATFORM=linux " + ctl + " --platform sim entries").out, sim.out);
    EXPECT_EQ(runCommand("env VONALOR_PLATFORM=dos " + ctl + " entries 2>/dev/null").exitCode, 2);
}

TEST(CtlConventions, VersionNamesTheToolAndItsPackage) {
    TempHome user;
    for (const char* option : {"--version", "-V"}) {
        const CommandResult version = ctlAs(user.path(), option);
        EXPECT_EQ(version.exitCode, 0) << option;
        EXPECT_TRUE(std::regex_match(version.out, std::regex("vonalorctl \\(Vonalor\\) [0-9]+\\.[0-9]+\n")))
            << version.out;
    }
    EXPECT_TRUE(std::filesystem::is_empty(user.path()));
}

TEST(CtlConventions, UsageErrorsExitTwoAndFailuresOne) {
    TempHome user;
    TempHome home;
    ASSERT_EQ(runCtl(home.path(), "set OtthonHetKozDelelott 6").exitCode, 0);
    const std::string at = "--home " + shellQuote(home.path().string()) + " ";
    const struct {
        std::string arguments;
        int exitCode;
        const char* error; // the start of what standard error says
    } cases[] = {
        {"--home '' values", 2, "vonalorctl: --home needs a folder\n"},
        {"--home= values", 2, "vonalorctl: --home needs a folder\n"},
        {at + "--json", 2, "vonalorctl: no command given\n"},
        {at + "--version-x", 2, "vonalorctl: unknown option --version-x\n"},
        {at + "cost Nincs --date 2004.10.20. --from 10:00:00 --to 10:00:01", 1,
         "vonalorctl: there is no connection named Nincs\n"},
        {at + "cost Otthon --date 2004.10.20. --from 10:00:00 --to 10:00:01", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ctlAs(user.path(), c.arguments).exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(ctlAs(user.path(), c.arguments, CtlStreams::ErrorsOnly).out.rfind(c.error, 0), 0u)
            << c.arguments;
    }
    // Output that cannot be written is a failure too.
    const CommandResult full = runCommand(shellQuote(VONALOR_CTL_PATH) + " easter 2026 2>&1 >/dev/full");
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.out, "vonalorctl: cannot write the output\n");
    EXPECT_TRUE(std::filesystem::is_empty(user.path()));
}

// Every query, on a data home that is not there: those that need none answer, the others fail,
// and none of them makes one, whether it was named or the default.
TEST(CtlConventions, AQueryNeverMakesADataHome) {
    TempHome user;
    const std::filesystem::path named = user / "nincs" / "vonalor";
    const std::string list =
        shellQuote((std::filesystem::path(VONALOR_TEST_DATA_DIR) / "task_rows.lvf").string());
    const struct {
        std::string arguments;
        int exitCode;
    } cases[] = {
        {"easter 2026", 0},
        {"holidays 2026", 0},
        {"tariff-name '2006.03.15. 10:00:00'", 0},
        {"dump-list " + list, 0},
        {"get ElsoInditas", 1},
        {"values", 1},
        {"program-log", 1},
        {"entries", 1},
        {"devices", 1},
        {"totals", 1},
        {"daily Otthon", 1},
        {"log", 1},
        {"cost Otthon --date 2004.10.20. --from 10:00:00 --to 10:00:01", 1},
        {"simulate Otthon --at '2004.10.20. 9:00:00' --seconds 1", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ctlAs(user.path(), c.arguments).exitCode, c.exitCode) << c.arguments;
        EXPECT_TRUE(std::filesystem::is_empty(user.path())) << c.arguments;
        EXPECT_EQ(ctlAs(user.path(), "--home " + shellQuote(named.string()) + " " + c.arguments).exitCode,
                  c.exitCode)
            << c.arguments;
        EXPECT_FALSE(std::filesystem::exists(user / "nincs")) << c.arguments;
    }
    EXPECT_EQ(ctlAs(user.path(), "values", CtlStreams::ErrorsOnly)
                  .out.rfind("vonalorctl: no data home at " + (user / ".local/share/vonalor").string(), 0),
              0u);
}

// What a folder holds: each item's mode, and each file's size and modification time (the folder's
// own time is left out: SQLite's journal comes and goes while a store is read).
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> items;
    auto add = [&](const std::filesystem::path& item, bool isFile) {
        struct stat info {};
        if (::lstat(item.c_str(), &info) != 0)
            return;
        std::string text = std::to_string(info.st_mode & 07777);
        if (isFile)
            text += " " + std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                    std::to_string(info.st_mtim.tv_nsec);
        items[std::filesystem::relative(item, folder.parent_path()).string()] = text;
    };
    add(folder, false);
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        add(item.path(), item.is_regular_file());
    return items;
}

// The queries of every kind: they read settings, the books, the platform or the running program.
std::vector<std::string> queries(const std::filesystem::path& scratch) {
    const std::string out = shellQuote((scratch / "x.png").string());
    return {"get Nev",
            "values",
            "program-log",
            "entries",
            "devices",
            "totals",
            "daily Otthon",
            "log",
            "cost Otthon --date 2004.10.20. --from 10:00:00 --to 10:00:01",
            "tariffs Otthon",
            "simulate Otthon --at '2004.10.20. 9:00:00' --seconds 1",
            "status",
            "show",
            "tasks",
            "diagram Otthon --quantity cost --from 2004.10.20. --to 2004.10.21. --out " + out};
}

// An existing folder that is not a data home (no store in it) is none for a query: it says so
// and leaves the folder as it was, its modes included.
TEST(CtlConventions, AQueryTakesNoFolderForADataHome) {
    TempHome user;
    const std::filesystem::path folder = user / "mappa";
    std::filesystem::create_directory(folder);
    writeFile(folder / "notes.txt", "jegyzet\n");
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    std::filesystem::permissions(folder / "notes.txt", std::filesystem::perms(0644));
    const auto before = snapshot(folder);
    std::vector<std::string> commands = queries(user.path());
    commands.push_back("export " + shellQuote((user / "ki.vlr").string()));
    for (const std::string& command : commands) {
        const CommandResult result = runCtl(folder, command, CtlStreams::ErrorsOnly);
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_EQ(result.out.rfind("vonalorctl: no data home at " + folder.string() +
                                       ": the folder holds no registry.db",
                                   0),
                  0u)
            << command << ": " << result.out;
        EXPECT_EQ(snapshot(folder), before) << command;
    }
    EXPECT_FALSE(std::filesystem::exists(user / "ki.vlr"));
}

// On a real data home a query stores nothing, makes no file and tightens no mode: even one left
// open by hand stays so until a command that stores comes.
TEST(CtlConventions, AQueryChangesNothingInADataHome) {
    TempHome user;
    const std::filesystem::path home = user / "vonalor";
    ASSERT_EQ(runCtl(home, "set Nev Kovacs").exitCode, 0);
    std::filesystem::remove(home / "sim-phonebook.txt");
    std::filesystem::permissions(home, std::filesystem::perms(0755));
    std::filesystem::permissions(home / "registry.db", std::filesystem::perms(0644));
    const auto before = snapshot(home);
    for (const std::string& command : queries(user.path())) {
        runCtl(home, command);
        EXPECT_EQ(snapshot(home), before) << command;
    }
    EXPECT_EQ(runCtl(home, "get Nev").out, "Kovacs\n");
    EXPECT_EQ(runCtl(home, "entries").out, "Otthon\nMunkahely\n");
    EXPECT_EQ(runCtl(home, "get ElsoInditas").out, "1\n");
}

// A name that is neither a phonebook entry nor a record is named as such by every command that
// takes a connection, in the tool's own words, and nothing is stored for it.
TEST(CtlConventions, AnUnknownConnectionIsNamedAsSuch) {
    TempHome home;
    ASSERT_EQ(runCtl(home.path(), "set Nev Kovacs").exitCode, 0);
    const std::string values = runCtl(home.path(), "values").out;
    const std::string at = " --at '2004.10.20. 9:00:00' --seconds 1";
    const std::string cases[] = {
        "cost Nincs --date 2004.10.20. --from 10:00:00 --to 10:00:01",
        "tariffs Nincs",
        "tariffs Nincs --set HetKozDelelott=2",
        "tariffs Nincs --fee 20",
        "adjust Nincs --cost 5",
        "adjust Nincs --time 1:00:00",
        "totals Nincs",
        "daily Nincs",
        "diagram Nincs --quantity cost --from 2004.10.20. --to 2004.10.21. --out " +
            shellQuote((home / "x.png").string()),
        "simulate Nincs" + at,
        "simulate Nincs" + at + " --book",
    };
    for (const std::string& command : cases) {
        const CommandResult result = runCtl(home.path(), command, CtlStreams::ErrorsOnly);
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_EQ(result.out.rfind("vonalorctl: there is no connection named Nincs", 0), 0u)
            << command << ": " << result.out;
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << command << ": " << result.out;
    }
    EXPECT_EQ(runCtl(home.path(), "values").out, values);
    EXPECT_EQ(runCtl(home.path(), "entries").out, "Otthon\nMunkahely\n");
    // Asked for, a new connection is simulated at a new record's tariffs.
    EXPECT_EQ(runCtl(home.path(), "simulate Nincs --new" + at).exitCode, 0);
}

TEST(CtlConventions, AStoringCommandMakesOnlyTheLastFolderOfItsHome) {
    TempHome user;
    const std::string typo = shellQuote((user / "typo" / "sub" / "dir").string());
    EXPECT_EQ(ctlAs(user.path(), "--home " + typo + " set Nev Kovacs").exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(user / "typo"));

    const std::string fresh = shellQuote((user / "vonalor").string());
    EXPECT_EQ(ctlAs(user.path(), "--home " + fresh + " set Nev Kovacs").exitCode, 0);
    EXPECT_EQ(ctlAs(user.path(), "--home " + fresh + " get Nev").out, "Kovacs\n");
    // Without --home the default folder is made with its parents, as on a new account.
    EXPECT_EQ(ctlAs(user.path(), "set Nev Kovacs").exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_directory(user / ".local/share/vonalor"));
}

TEST(CtlConventions, ValuesKeepsEachValueOnOneLine) {
    TempHome home;
    storeRaw(home.path(), "Megjegyzes", "két\nsor|és\\ \r");
    storeRaw(home.path(), "Cso|vek", "x");
    const std::string out = runCtl(home.path(), "values").out;
    EXPECT_NE(out.find("Megjegyzes|két\\nsor\\|és\\\\ \\r\nCso\\|vek|x\n"), std::string::npos) << out;
}

// Each printing command's JSON, read back by Python's reader and printed in its canonical form
// (keys sorted), so the test sees the values a script gets.
struct CtlJson : CoreFixture {
    CtlJson() {
        writeFile(home / "sim-phonebook.txt", "entry Otthon\ndevice isdn ISDN kártya\n");
        CreateConnectionRecord(store, "Otthon");
        const char* values[][2] = {{"KapcsSzama", "3"},
                                   {"OsszOra", "12"},
                                   {"OsszPerc", "05"},
                                   {"OsszMPerc", "17"},
                                   {"OsszKoltseg", "4325,5"},
                                   {"KuldottBajt", "215304"},
                                   {"FogadottBajt", "3000000000"},
                                   {"HetKozDelelott", "6"},
                                   {"HetKozDelutan", "4"},
                                   {"HetKozEjjel", "2"},
                                   {"HetVegDelelott", "4"},
                                   {"HetVegDelutan", "4"},
                                   {"HetVegEjjel", "3"}};
        for (const auto& [name, text] : values)
            store.WriteSetting(std::string("Otthon") + name, text);
        storeRaw(home.path(), "Megjegyzes", "két\nsor|x");
        EXPECT_TRUE(CreateDailyStatistics(home.path(), "Otthon", Date{2004, 10, 24}));
        AddDailyStatistics(home.path(), "Otthon", "147,3", "41,26", "3,51", Date{2004, 10, 25});
        writeFile(home / "naplo.txt", "Kapcsolat neve: Otthon\r\n\"Költség\":\t12,5\r\n");
        log.AddProgramLogEntry(ProgramLog::Event, "Vonalor 1.3 elindítva!");
        log.SaveProgramLog(home / "ProgramNaplo.sav", dialogs);
    }

    // `select` is a Python expression over the document `d`.
    CommandResult json(const std::string& arguments, const std::string& select) {
        const std::string reader = "import json, sys; d = json.load(sys.stdin); "
                                   "print(json.dumps(" +
                                   select + ", ensure_ascii=False, sort_keys=True))";
        const std::string out = shellQuote((home / "out.json").string());
        return runCommand(shellQuote(VONALOR_CTL_PATH) + " --home " + shellQuote(home.path().string()) +
                          " --platform sim --json " + arguments + " 2>/dev/null >" + out + " && python3 -c " +
                          shellQuote(reader) + " <" + out);
    }
};

TEST_F(CtlJson, EveryPrintingCommandGivesJsonWithRawValues) {
    ASSERT_EQ(
        runCtl(home.path(), "tasks add --action hangup --session-cost 50 --warn --date 2004.10.20.").exitCode,
        0);
    const std::string list =
        shellQuote((std::filesystem::path(VONALOR_TEST_DATA_DIR) / "task_rows.lvf").string());
    const struct {
        std::string arguments;
        std::string select;
        std::string expected;
    } cases[] = {
        {"get OtthonOsszKoltseg", "d", R"({"text": "4325,5"})"},
        {"values", "[v for v in d if v['name'] == 'Megjegyzes']",
         R"([{"name": "Megjegyzes", "text": "két\nsor|x"}])"},
        {"totals", "d",
         R"([{"cost": 4325.5, "name": "Otthon", "received": 3000000000, "seconds": 43517, "sent": 215304, )"
         R"("sessions": 3}])"},
        {"daily Otthon --from 2004.10.24. --to 2004.10.25.", "d",
         R"([{"cost": 0, "date": "2004-10-24", "megabytes": 0, "minutes": 0}, )"
         R"({"cost": 147.3, "date": "2004-10-25", "megabytes": 3.51, "minutes": 41.26}])"},
        {"daily Otthon --from 2030.01.01.", "d", "[]"},
        {"log", "d", R"([{"line": "Kapcsolat neve: Otthon"}, {"line": "\"Költség\":\t12,5"}])"},
        {"program-log", "d[0]",
         R"({"icon": 10, "texts": ["Vonalor 1.3 elindítva!"], "time": "2004.10.20.-9:00:00"})"},
        {"entries", "d", R"([{"name": "Otthon"}])"},
        {"tasks", "d",
         R"([{"action": "Kapcsolat bontása", "actionValue": "", "date": "2004-10-20", "repeat": "Egyszer", )"
         R"("trigger": "Ha a  jelenlegi  kapcsolat  költsége", "triggerValue": "50", "warning": true}])"},
        {"devices", "d", R"([{"name": "ISDN kártya", "type": "isdn"}])"},
        {"cost Otthon --date 2004.10.20. --from 6:59:59 --to 7:00:00", "d",
         R"({"cost": 0.0333333333333333})"},
        {"cost Otthon --date 2004.10.20. --from 16:30:00 --to 19:15:30", "d", R"({"cost": 842})"},
        {"easter 2049", "d", R"({"date": "2049-04-25"})"},
        {"holidays 2026", "[len(d), d[0], d[9]]", R"([10, {"date": "2026-01-01"}, {"date": "2026-12-26"}])"},
        {"tariff-name '2006.03.15. 10:00:00'", "d", R"({"tariff": "HetVegDelelott"})"},
        // No program runs here: what the platform says, no connection.
        {"status", "d", R"({"connected": false})"},
        {"dump-list " + list, "d",
         R"([{"caption": "Kikapcsolás", "image": 4, "subItems": ["2004.10.25.", "23:30:00", "Minden nap", )"
         R"("Otthon", "", "Ő ű"]}, {"caption": "", "image": 0, "subItems": []}])"},
    };
    for (const auto& c : cases) {
        const CommandResult result = json(c.arguments, c.select);
        EXPECT_EQ(result.exitCode, 0) << c.arguments;
        EXPECT_EQ(result.out, c.expected + "\n") << c.arguments;
    }
    // Without --json the output stays as it was.
    EXPECT_EQ(runCtl(home.path(), "totals").out, "Otthon\t3\t12:05:17\t4325,5\t215304\t3000000000\n");
    EXPECT_EQ(runCtl(home.path(), "tasks").out,
              "Kapcsolat bontása\tHa a  jelenlegi  kapcsolat  költsége\t50\t\tIgen\t2004.10.20.\tEgyszer\n");
    EXPECT_EQ(runCtl(home.path(), "daily Otthon --from 2004.10.25. --to 2004.10.25.").out,
              "2004.10.25.\t147,3\t41,26\t3,51\n");
}

// The period total and the bill go on from the record's 4325,5.
TEST_F(CtlJson, ASimulatedSessionGivesItsDisplaysAsJson) {
    const CommandResult result =
        json("simulate Otthon --at '2004.10.20. 9:00:00' --seconds 2 --fee 20", "[len(d), d[0]]");
    EXPECT_EQ(result.out, R"([2, {"bill": 4345.6, "cost": 20.1, "seconds": 8, "state": "Csatlakoztatva", )"
                          R"("title": "Csatlakoztatva : Otthon  -  Percdíj : 6", "total": 4345.6}])"
                          "\n");
}

// The monitor runs until it is stopped: one JSON object a line, each line as it comes.
TEST(CtlMonitorJson, EachStatusLineIsAJsonObjectOfItsOwn) {
    TempHome home;
    CtlChild child({"--home", home.path().string(), "--json", "monitor", "--stop-after", "60"});
    EXPECT_EQ(child.readLine(), R"({"state": "Nincs Kapcsolat", "connection": "", "seconds": 0, "cost": 0, )"
                                R"("sent": 0, "received": 0})"
                                "\n");
    ::kill(child.pid, SIGINT);
    EXPECT_EQ(child.finish(), 0);
}

} // namespace
} // namespace vonalor::test
