/*
 * Runs vonalorctl against temporary data homes to check export and import of the settings store,
 * and drawing a diagram to a picture file. The CtlExport fixture makes `home` a data home at
 * construction and leaves `other` as TempHome gives it. `ctl` runs in `home`, `ctlIn` runs in any
 * other home, and `file` names a file inside `home`, so a file exported there can be imported
 * elsewhere. Results are read back through `values`, `get`, `totals` and `program-log`, split by
 * `lines` and `fields`. Pictures are checked by their own header through `pictureOf`.
 */
#include "child_process.h"
#include "test_support.h"

#include "core/data_home.h"
#include "platform/instance_lock.h"

#include <ctime>

namespace vonalor::test {
namespace {

struct CtlExport : ::testing::Test {
    TempHome home;
    TempHome other;
    CtlExport() { makeDataHome(home.path()); }
    CommandResult ctl(const std::string& arguments) { return runCtl(home.path(), arguments); }
    CommandResult ctlIn(const TempHome& where, const std::string& arguments,
                        CtlStreams streams = CtlStreams::Out) {
        return runCtl(where.path(), arguments, streams);
    }
    // The path is shell-quoted for the command line. A name without an extension, such as "ki", is
    // still written by export as ki.vlr.
    std::string file(const std::string& name) const { return shellQuote((home / name).string()); }
};

// The values of the settings store, one line each, as `values` lists them.
std::vector<std::string> lines(const std::string& text) {
    // Splits at each '\n' and drops any text after the last one: "a\nb\n" and "a\nb" give
    // {"a","b"} and {"a"}, and empty text gives no lines.
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST_F(CtlExport, ExportAndImportCarryEveryValueIntoAFreshHome) {
    for (const char* set : {"set OtthonHetKozDelelott 6", "set OtthonOsszKoltseg 147,3",
                            "set LetoltMappa '/home/éva/Letöltések'", "set Proba x"})
        ASSERT_EQ(ctl(set).exitCode, 0) << set;
    // The name is passed without an extension; the report names ki.vlr.
    const CommandResult exported = ctl("export " + file("ki"));
    ASSERT_EQ(exported.exitCode, 0);
    EXPECT_NE(exported.out.find("values written to " + (home / "ki.vlr").string()), std::string::npos);
    // The file ends each line with \r\n and holds the accented letters of the UTF-8 value as
    // single bytes.
    EXPECT_NE(readFile(home / "ki.vlr").find("LetoltMappa|/home/\xE9va/Let\xF6lt\xE9sek\r\n"),
              std::string::npos);

    const CommandResult imported = ctlIn(other, "import " + file("ki.vlr"));
    ASSERT_EQ(imported.exitCode, 0);
    auto expected = lines(ctl("values").out);
    // Proba is left out of what the fresh home must hold because the import does not bring it, as
    // the get below checks.
    std::erase(expected, "Proba|x");
    // The fresh home had its own installation values first; each one now has the exported text.
    const auto after = lines(ctlIn(other, "values").out);
    // Only membership is checked, not equality or order, since the fresh home already has
    // installation values of its own.
    for (const std::string& line : expected)
        EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
    EXPECT_EQ(ctlIn(other, "get Proba").exitCode, 1);
    // Exporting into a folder that does not exist fails with exit code 1.
    EXPECT_EQ(ctl("export " + shellQuote((home / "nincs" / "ki.vlr").string())).exitCode, 1);
}

// Idegen is not a phonebook entry, so it has no record here. Its value comes through under every
// option, with a notice.
TEST_F(CtlExport, TheNoOptionsKeepTheGroupsOfTheConnectionsThatExistHere) {
    for (const char* set :
         {"set OtthonHetKozDelelott 9", "set OtthonKedvErteke 500", "set OtthonOsszKoltseg 77",
          "set OtthonKuldottBajt 123", "set IdegenOsszKoltseg 5"})
        ASSERT_EQ(ctl(set).exitCode, 0) << set;
    ASSERT_EQ(ctl("export " + file("ki.vlr")).exitCode, 0);
    const struct {
        const char* options;
        const char* tariff;
        const char* discount;
        const char* total;
    } cases[] = {
        {"", "9", "500", "77"},
        {"--no-tariffs", "1", "500", "77"},
        {"--no-discounts", "9", "0", "77"},
        {"--no-totals", "9", "500", "0"},
        {"--no-tariffs --no-discounts --no-totals", "1", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // A new home for each case, so one import cannot leave values for the next.
        TempHome fresh;
        // "Otthon" is an entry of the simulator's phonebook: its record exists here.
        for (const char* set : {"set OtthonHetKozDelelott 1", "set OtthonKedvErteke 0",
                                "set OtthonOsszKoltseg 0", "set OtthonKuldottBajt 0"})
            ASSERT_EQ(ctlIn(fresh, set).exitCode, 0);
        const CommandResult result =
            ctlIn(fresh, "import " + file("ki.vlr") + " " + c.options, CtlStreams::OutAndErrors);
        ASSERT_EQ(result.exitCode, 0) << result.out;
        EXPECT_EQ(ctlIn(fresh, "get OtthonHetKozDelelott").out, std::string(c.tariff) + "\n");
        EXPECT_EQ(ctlIn(fresh, "get OtthonKedvErteke").out, std::string(c.discount) + "\n");
        EXPECT_EQ(ctlIn(fresh, "get OtthonOsszKoltseg").out, std::string(c.total) + "\n");
        // The byte count arrives even with --no-totals, so it does not belong to the totals group.
        EXPECT_EQ(ctlIn(fresh, "get OtthonKuldottBajt").out, "123\n");
        EXPECT_EQ(ctlIn(fresh, "get IdegenOsszKoltseg").out, "5\n");
        EXPECT_NE(result.out.find("no connection Idegen exists here"), std::string::npos) << result.out;
    }
}

// The fields of a tab-separated line.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The last field is always pushed: "a\t" gives {"a",""} and an empty line gives {""}.
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    out.push_back(line.substr(start));
    return out;
}

// Today as the program writes a date, so that a period set up today is not over yet when a
// program started on the real clock looks at it.
std::string today() {
    // The local date in the program's form, such as "2004.10.25."; its eleven characters and the
    // terminator fit in the sixteen bytes.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y.%m.%d.", &local);
    return text;
}

// A booked home exported and imported into a data home that was never started, with and without
// its totals: every connection of the phonebook has its whole record at once (the totals the
// file's or, held back, a new record's), the books read, and the first start still happens at
// the next start, keeping what the import brought.
TEST_F(CtlExport, AnImportIntoANeverStartedHomeGivesWholeRecordsAndItsFirstStartStillHappens) {
    ASSERT_EQ(ctl("tariffs Otthon --set HetKozDelelott=6 HetKozDelutan=4 HetKozEjjel=2 HetVegDelelott=4 "
                  "HetVegDelutan=4 HetVegEjjel=3")
                  .exitCode,
              0);
    // The simulated session is booked today, so the totals and the period belong to the current
    // day.
    ASSERT_EQ(ctl("simulate Otthon --at '" + today() + " 9:00:00' --seconds 53 --every 100 --book").exitCode,
              0);
    const std::vector<std::string> demo = lines(ctl("totals").out);
    ASSERT_EQ(demo.size(), 2u);
    // The fields are name, sessions, time, cost, sent bytes and received bytes, so [1] == "1"
    // means exactly one booked session.
    const std::vector<std::string> booked = fields(demo[0]);
    ASSERT_EQ(booked[1], "1");
    ASSERT_EQ(ctl("export " + file("demo")).exitCode, 0);
    EXPECT_NE(ctl("program-log").out.find("\tAdatok exportálva!\n"), std::string::npos);

    for (const bool totals : {true, false}) {
        SCOPED_TRACE(totals ? "with the totals" : "--no-totals");
        TempHome parent;
        // The data home is a folder that does not exist yet; the import has to make it as the last
        // folder of the path.
        const std::filesystem::path fresh = parent / "new";
        auto in = [&](const std::string& arguments, CtlStreams streams = CtlStreams::Out) {
            return runCtl(fresh, arguments, streams);
        };
        const CommandResult imported =
            in("import " + file("demo.vlr") + (totals ? "" : " --no-totals"), CtlStreams::OutAndErrors);
        ASSERT_EQ(imported.exitCode, 0) << imported.out;

        const CommandResult read = in("totals", CtlStreams::OutAndErrors);
        EXPECT_EQ(read.exitCode, 0) << read.out;
        const std::vector<std::string> after = lines(read.out);
        ASSERT_EQ(after.size(), 2u) << read.out;
        // The byte counts always come; the totals are the file's, or a new record's.
        const std::vector<std::string> otthon = fields(after[0]);
        const std::vector<std::string> expected =
            totals ? booked : std::vector<std::string>{"Otthon", "0", "00:00:00", "0", booked[4], booked[5]};
        EXPECT_EQ(otthon, expected);
        EXPECT_EQ(after[1], "Munkahely\t0\t00:00:00\t0\t0\t0");
        EXPECT_EQ(in("tariffs Otthon").out, ctl("tariffs Otthon").out);
        // ElsoInditas is still 1, so the first start has not happened yet.
        EXPECT_EQ(in("get ElsoInditas").out, "1\n");
        EXPECT_EQ(in("get KezdoDatum").out, today() + "\n");
        EXPECT_NE(in("program-log").out.find("\tAdatok importálva!\n"), std::string::npos);

        // The first start: its files and days, the period and the records as imported.
        CtlChild monitor({"--home", fresh.string(), "monitor", "--stop-after", "60"});
        EXPECT_EQ(monitor.readLine().rfind("Nincs Kapcsolat", 0), 0u);
        ::kill(monitor.pid, SIGINT);
        EXPECT_EQ(monitor.finish(), 0);
        // The first start has run: the flag is cleared, its files exist, and the period start and
        // the totals stay as the import left them.
        EXPECT_EQ(in("get ElsoInditas").out, "0\n");
        for (const char* made : {"Weblapok.txt", "OtthonDiagram.ini", "MunkahelyDiagram.ini", "Naplo"})
            EXPECT_TRUE(std::filesystem::exists(fresh / made)) << made;
        EXPECT_EQ(in("get KezdoDatum").out, today() + "\n");
        EXPECT_EQ(in("totals").out, read.out);
        const std::string log = in("program-log").out;
        EXPECT_EQ(log.find("\t9\t"), std::string::npos) << log; // no error at all
    }
}

// A value the program converts when it reads it is checked like a number: a file with a date or a
// switch it could not read is refused, its line named, and nothing of it is written.
TEST_F(CtlExport, AValueTheProgramCouldNotReadRefusesTheWholeFile) {
    // The target starts with KiseroAblak 1. Each bad file would set it to 0 on its first line, so
    // a partial write would show in `values`.
    ASSERT_EQ(ctlIn(other, "set KiseroAblak 1").exitCode, 0);
    const std::string values = ctlIn(other, "values").out;
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"KezdoDatum|xyz", "KezdoDatum: 'xyz' is not a valid date (YYYY.MM.DD.)"},
        {"VegDatum|2004.13.01.", "VegDatum: '2004.13.01.' is not a valid date (YYYY.MM.DD.)"},
        {"Dia3D|2", "Dia3D: '2' is not a switch (0 or 1)"},
        {"OtthonVanKapcsDij|igen", "OtthonVanKapcsDij: 'igen' is not a switch (0 or 1)"},
        {"ImportParameter|11", "ImportParameter: '11' is not three switches (such as 101)"},
    };
    for (const auto& c : cases) {
        writeFile(home / "rossz.vlr", std::string("KiseroAblak|0\r\n") + c.line + "\r\nNev|x\r\n");
        const CommandResult result = ctlIn(other, "import " + file("rossz.vlr"), CtlStreams::ErrorsOnly);
        EXPECT_EQ(result.exitCode, 1) << c.line;
        EXPECT_EQ(result.out, "vonalorctl: " + (home / "rossz.vlr").string() +
                                  ": line 2: not a value the program can read (" + c.problem + ")\n");
        EXPECT_EQ(ctlIn(other, "values").out, values) << c.line;
    }
    // A refused import writes no import entry to the program log.
    EXPECT_EQ(ctlIn(other, "program-log").out.find("Adatok importálva!"), std::string::npos);
    // `set` holds them to the same rules.
    EXPECT_EQ(ctlIn(other, "set KezdoDatum xyz").exitCode, 1);
    EXPECT_EQ(ctlIn(other, "set KezdoDatum 2004.10.25.").exitCode, 0);
}

TEST_F(CtlExport, ABrokenFileIsNamedByItsLineAndNothingIsImported) {
    writeFile(home / "rossz.vlr", "KiseroAblak|0\r\nOtthonOsszKoltseg|5\r\nvalami\r\n");
    const CommandResult result = ctlIn(other, "import " + file("rossz.vlr"), CtlStreams::ErrorsOnly);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "vonalorctl: " + (home / "rossz.vlr").string() +
                              ": line 3: no | in the line: not a settings line, or a cut line\n");
    EXPECT_EQ(ctlIn(other, "get OtthonOsszKoltseg").exitCode, 1);
    EXPECT_EQ(ctlIn(other, "import " + file("nincs.vlr")).exitCode, 1);
    // An unknown option is a usage error with exit code 2, even when the file itself is broken.
    EXPECT_EQ(ctlIn(other, "import " + file("rossz.vlr") + " --no-such").exitCode, 2);
}

TEST_F(CtlExport, ImportIsRefusedWhileAProgramRunsOnTheHome) {
    writeFile(home / "jo.vlr", "KiseroAblak|0\r\n");
    ASSERT_EQ(ctlIn(other, "set KiseroAblak 1").exitCode, 0);
    {
        // This process holds the home's lock for the block, like a running program. Once the block
        // ends the lock is released and the same import succeeds.
        InstanceLock running(other / LockFileName);
        ASSERT_TRUE(running.valid());
        const CommandResult result = ctlIn(other, "import " + file("jo.vlr"), CtlStreams::ErrorsOnly);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.out.find("the program runs on"), std::string::npos) << result.out;
        EXPECT_EQ(ctlIn(other, "get KiseroAblak").out, "1\n");
    }
    EXPECT_EQ(ctlIn(other, "import " + file("jo.vlr")).exitCode, 0);
    EXPECT_EQ(ctlIn(other, "get KiseroAblak").out, "0\n");
}

// The picture's own header says what it is and how large.
struct Picture {
    std::string format;
    unsigned width = 0, height = 0;
};
// PNG starts with an eight-byte signature and keeps width and height as big-endian 32-bit numbers
// at offsets 16 and 20. BMP starts with "BM" and keeps them little-endian at 18 and 22. The size
// checks make those bytes readable, and any other content gives an empty format and zero size.
Picture pictureOf(const std::string& bytes) {
    auto big = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    auto little = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8) |
               (static_cast<unsigned char>(bytes[at + 2]) << 16) |
               (static_cast<unsigned char>(bytes[at + 3]) << 24);
    };
    if (bytes.size() > 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return {"png", static_cast<unsigned>(big(16)), static_cast<unsigned>(big(20))};
    if (bytes.size() > 26 && bytes.compare(0, 2, "BM") == 0)
        return {"bmp", static_cast<unsigned>(little(18)), static_cast<unsigned>(little(22))};
    return {};
}

TEST_F(CtlExport, DiagramDrawsThePictureWithoutADisplay) {
    writeFile(
        home / "OtthonDiagram.ini",
        "2004.10.24.-[1](2){3}\r\n2004.10.25.-[147,3](41,26){3,51}\r\nszemet\r\n2004.10.26.-[0](0){0}\r\n");
    const struct {
        const char* out;
        const char* format;
    } cases[] = {{"chart.png", "png"}, {"chart.bmp", "bmp"}};
    for (const auto& c : cases) {
        const CommandResult result =
            runCtl(home.path(),
                   "diagram Otthon --quantity cost --from 2004.10.25. --to 2004.10.27. "
                   "--size 640x400 --out " +
                       file(c.out),
                   CtlStreams::OutAndErrors);
        ASSERT_EQ(result.exitCode, 0) << result.out;
        EXPECT_NE(result.out.find("2 bars written"), std::string::npos) << result.out;
        EXPECT_NE(
            result.out.find("1 damaged line(s) skipped (line 3); 1 day(s) of the range are not in the file"),
            std::string::npos)
            << result.out;
        // The same command writes PNG or BMP by the extension of --out, and the header must carry
        // the --size given.
        const Picture picture = pictureOf(readFile(home / c.out));
        EXPECT_EQ(picture.format, c.format);
        EXPECT_EQ(picture.width, 640u);
        EXPECT_EQ(picture.height, 400u);
    }
}

// Bad arguments (quantity, reversed or unreadable dates, a .gif output, no --out) exit 2. An
// unknown connection or an output folder that does not exist exits 1.
TEST_F(CtlExport, DiagramRefusesWhatItCannotDraw) {
    writeFile(home / "OtthonDiagram.ini", "2004.10.25.-[1](2){3}\r\n");
    const std::string range = " --from 2004.10.25. --to 2004.10.27. --out " + file("x.png");
    const struct {
        std::string arguments;
        int exitCode;
    } cases[] = {
        {"diagram Nincs --quantity cost" + range, 1},
        {"diagram Otthon --quantity money" + range, 2},
        {"diagram Otthon --quantity cost --from 2004.10.27. --to 2004.10.25. --out " + file("x.png"), 2},
        {"diagram Otthon --quantity cost --from tegnap --to 2004.10.25. --out " + file("x.png"), 2},
        {"diagram Otthon --quantity cost --from 2004.10.25. --to 2004.10.27. --out " + file("x.gif"), 2},
        {"diagram Otthon --quantity cost --from 2004.10.25. --to 2004.10.27.", 2},
        {"diagram Otthon --quantity cost --from 2004.10.25. --to 2004.10.27. --out " +
             shellQuote((home / "nincs" / "x.png").string()),
         1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ctl(c.arguments).exitCode, c.exitCode) << c.arguments;
    // No refused case leaves a picture behind.
    EXPECT_FALSE(std::filesystem::exists(home / "x.png"));
}

} // namespace
} // namespace vonalor::test
