/*
 * Tests the settings file export and import. exportSettings writes the program key's values as
 * name|text lines. importSettings parses a file, plans which lines go in according to ImportChoice
 * and the connections present, and writes them through the store. The tests cover a byte-exact
 * round trip, the choice between Windows-1250 and UTF-8, values left out of an export, the
 * per-connection groups each box guards, notes on unknown names, and that a broken, oversized or
 * unwritable import changes nothing. FullDisk caps SQLite connections at their current size so
 * that the store refuses a write.
 */
#include "core_fixture.h"

#include "platform/atomic_file.h"
#include "settings/setting_names.h"
#include "settings/settings_export.h"

#include <sqlite3.h>

#include <fstream>
#include <map>

namespace vonalor::test {
namespace {

struct SettingsExport : CoreFixture {
    // Every value under the program key, as the registry lists them.
    std::vector<std::pair<std::string, std::string>> values() {
        return registry->values(RegistryRoot::LocalMachine, ProgramKey);
    }
    std::string setting(const std::string& name) { return store.ReadSettingQuiet(name); }
    // Writes the bytes to in.vlr and imports them; the false last argument skips the restart
    // request that the restart test asks for with true.
    ImportResult import(const std::string& bytes, ImportChoice choice = {},
                        std::vector<std::string> connections = {"Otthon"}) {
        writeFile(home / "in.vlr", bytes);
        return importSettings(store, home / "in.vlr", choice, connections, false);
    }
};

TEST_F(SettingsExport, ExportRoundTripsEveryValueByteForByteIntoAFreshStore) {
    const std::vector<std::pair<std::string, std::string>> written = {
        {"KiseroAblak", "1"},
        {"OtthonOsszKoltseg", "147,3"},
        {"LetoltMappa", "/home/éva/Letöltések"},
        {"Kezdolap", "http://példa.hu/?a=1&b=ő ű"},
        {"Hosszu", std::string(300, 'x')},
        {"Euro", "5 €"},
        {"Kinai", "数据"},
        {"Ures", ""},
    };
    ASSERT_TRUE(store.WriteSettings(written));
    // Proba is written outside the list because the export leaves it out; it is also dropped from
    // the expected values below.
    store.WriteSetting("Proba", "x");
    const ExportResult exported = exportSettings(store, home / "ki.vlr");
    ASSERT_TRUE(exported.written) << exported.error;
    EXPECT_TRUE(exported.skipped.empty());

    // A second home with its own SQLite registry, so the import lands in a store that has never
    // held these values.
    TempHome other;
    auto otherRegistry = SqliteRegistry::open(other / "registry.db");
    SettingsStore otherStore(*otherRegistry, log);
    const ImportResult imported = importSettings(otherStore, home / "ki.vlr", {}, {}, false);
    ASSERT_TRUE(imported.written) << imported.error;
    auto expected = values();
    std::erase_if(expected, [](const auto& value) { return value.first == "Proba"; });
    EXPECT_EQ(otherRegistry->values(RegistryRoot::LocalMachine, ProgramKey), expected);
}

TEST_F(SettingsExport, TheFileIsWindows1250WithCrLfUnlessACharacterNeedsUtf8) {
    // Each accented letter becomes one Windows-1250 byte, lines end in CRLF, and Proba is again
    // absent.
    EXPECT_EQ(exportBytes({{"A", "árvíztűrő"}, {"Proba", "1"}, {"B", "2"}}),
              "A|\xE1rv\xEDzt\xFBr\xF5\r\nB|2\r\n");
    // A character outside Windows-1250 makes the whole file UTF-8 with a byte order mark.
    EXPECT_EQ(exportBytes({{"A", "数"}}), "\xEF\xBB\xBF"
                                          "A|数\r\n");
    // Windows-1250 bytes that would read back as UTF-8 ("Ă©" is C3 A9, UTF-8 for "é").
    EXPECT_EQ(exportBytes({{"A", "Ă©"}}), "\xEF\xBB\xBF"
                                          "A|Ă©\r\n");
}

TEST_F(SettingsExport, AValueALineCannotCarryIsLeftOutAndNamed) {
    store.WriteSetting("Jo", "1");
    store.WriteSetting("Sortores", "a\r\nb");
    store.WriteSetting("Vonal", "a|b");
    const ExportResult exported = exportSettings(store, home / "ki.vlr");
    ASSERT_TRUE(exported.written);
    // A line break or the '|' separator in a text cannot be written on one line, so these values
    // are skipped, named in order and left out of the values count.
    EXPECT_EQ(exported.skipped, (std::vector<std::string>{"Sortores", "Vonal"}));
    EXPECT_EQ(exported.values, values().size() - 2);
    EXPECT_EQ(readFile(home / "ki.vlr").find("Sortores"), std::string::npos);
    EXPECT_TRUE(readExportFile(home / "ki.vlr").ok());
}

TEST_F(SettingsExport, AnExportFileNameGetsTheExtensionOnlyWhenItLacksIt) {
    EXPECT_EQ(exportFileName("/x/abc"), "/x/abc.vlr");
    EXPECT_EQ(exportFileName("/x/abc.vlr"), "/x/abc.vlr");
    // The extension check ignores case, so .VLR is kept and no second extension is added.
    EXPECT_EQ(exportFileName("/x/abc.VLR"), "/x/abc.VLR");
}

// Each box keeps its own group of an existing connection; the byte counts always come in.
TEST_F(SettingsExport, EachCheckBoxGuardsItsGroupOfTheConnectionsThatExistHere) {
    const std::string file = "OtthonHetKozDelelott|9\r\nOtthonVanKapcsDij|1\r\nOtthonKedvErteke|500\r\n"
                             "OtthonOsszKoltseg|77\r\nOtthonKapcsSzama|3\r\nOtthonKuldottBajt|123\r\n"
                             "MasikHetKozDelelott|8\r\nKiseroAblak|0\r\n";
    const struct {
        ImportChoice choice;
        std::vector<std::string> kept; // values of Otthon that keep their own text
    } cases[] = {
        {{true, true, true}, {}},
        {{false, true, true}, {"OtthonHetKozDelelott", "OtthonVanKapcsDij"}},
        {{true, false, true}, {"OtthonKedvErteke"}},
        {{true, true, false}, {"OtthonOsszKoltseg", "OtthonKapcsSzama"}},
        {{false, false, false},
         {"OtthonHetKozDelelott", "OtthonVanKapcsDij", "OtthonKedvErteke", "OtthonOsszKoltseg",
          "OtthonKapcsSzama"}},
    };
    // Each case recreates the Otthon record and rewrites its values, so the previous case's import
    // does not carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(importParameterText(c.choice));
        CreateConnectionRecord(store, "Otthon");
        const std::vector<std::pair<std::string, std::string>> before = {
            {"OtthonHetKozDelelott", "1"}, {"OtthonVanKapcsDij", "0"}, {"OtthonKedvErteke", "0"},
            {"OtthonOsszKoltseg", "0"},    {"OtthonKapcsSzama", "0"},  {"OtthonKuldottBajt", "0"},
            {"KiseroAblak", "1"}};
        ASSERT_TRUE(store.WriteSettings(before));
        const ImportResult result = import(file, c.choice);
        ASSERT_TRUE(result.written) << result.error;
        // heldBack counts the Otthon lines kept out by a cleared box: from none up to five here.
        EXPECT_EQ(result.plan.heldBack, c.kept.size());
        const std::map<std::string, std::string> imported = {{"OtthonHetKozDelelott", "9"},
                                                             {"OtthonVanKapcsDij", "1"},
                                                             {"OtthonKedvErteke", "500"},
                                                             {"OtthonOsszKoltseg", "77"},
                                                             {"OtthonKapcsSzama", "3"}};
        for (const auto& [name, text] : imported) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), name) != c.kept.end();
            const auto old =
                std::find_if(before.begin(), before.end(), [&](auto& v) { return v.first == name; });
            EXPECT_EQ(setting(name), kept ? old->second : text) << name;
        }
        EXPECT_EQ(setting("OtthonKuldottBajt"), "123");
        EXPECT_EQ(setting("MasikHetKozDelelott"), "8"); // no such connection here: always imported
        EXPECT_EQ(setting("KiseroAblak"), "0");
    }
}

TEST_F(SettingsExport, ALineIsJudgedByTheConnectionWhoseNameIsFollowedByAGroupSuffix) {
    const ImportResult result =
        import("ABKedvErteke|5\r\nAKedvErteke|6\r\nAHetKozEjjel|7\r\n", {true, false, true}, {"A", "AB"});
    ASSERT_TRUE(result.written);
    ASSERT_EQ(result.plan.notes.size(), 2u);
    EXPECT_EQ(result.plan.notes[0].connection, "AB");
    EXPECT_EQ(result.plan.notes[1].connection, "A");
    EXPECT_EQ(setting("AHetKozEjjel"), "7");
    // Held back, AB keeps its own: it had no record yet, so a new record's.
    EXPECT_EQ(setting("ABKedvErteke"), "0");
    // Two new records' worth of values, less one, because AHetKozEjjel comes from the file.
    EXPECT_EQ(result.completed, 2 * newConnectionRecord().size() - 1);
}

TEST_F(SettingsExport, ValuesOfConnectionsNotHereAndUnknownNamesAreImportedAndNoted) {
    store.WriteSetting("KiseroAblak", "1");
    // Idegen is no connection here and Valami is no known name, so both are imported and noted;
    // KiseroAblak needs no note.
    const ImportResult result = import("IdegenOsszKoltseg|5\r\nKiseroAblak|0\r\nValami|x\r\n");
    ASSERT_TRUE(result.written);
    ASSERT_EQ(result.plan.notes.size(), 2u);
    EXPECT_EQ(result.plan.notes[0].kind, ImportNote::Kind::UnknownConnection);
    EXPECT_EQ(result.plan.notes[0].connection, "Idegen");
    EXPECT_EQ(importNoteText(result.plan.notes[1], true),
              "line 3: Valami: imported, though this store does not know the name");
    EXPECT_EQ(setting("IdegenOsszKoltseg"), "5");
    EXPECT_EQ(setting("Valami"), "x");

    // A store whose first start is still due does not know the names it makes then.
    TempHome fresh;
    auto freshRegistry = SqliteRegistry::open(fresh / "registry.db");
    // Provisioned but not yet started, this store receives the same in.vlr.
    provisionInstallation(*freshRegistry);
    SettingsStore freshStore(*freshRegistry, log);
    const ImportResult intoFresh = importSettings(freshStore, home / "in.vlr", {}, {"Otthon"}, false);
    ASSERT_TRUE(intoFresh.written);
    ASSERT_EQ(intoFresh.plan.notes.size(), 1u);
    EXPECT_EQ(intoFresh.plan.notes[0].kind, ImportNote::Kind::UnknownConnection);
}

// A broken file is refused whole, naming its line: nothing of it reaches the store.
TEST_F(SettingsExport, ABrokenFileWritesNothingAndNamesItsLine) {
    const std::string good = "KiseroAblak|0\r\nOtthonOsszKoltseg|5\r\n";
    const struct {
        std::string bytes;
        ExportProblem problem;
        std::size_t line;
    } cases[] = {
        {"", ExportProblem::Empty, 0},
        {good + "this is not an export\r\n", ExportProblem::NoSeparator, 3},
        {good + "Nev|egy\r\nketto\r\n", ExportProblem::NoSeparator, 4},
        {good + "KedvHang|1", ExportProblem::CutLastLine, 3},
        {good + "|x\r\n", ExportProblem::EmptyName, 3},
        {good + std::string("A|b\0c\r\n", 7), ExportProblem::InvalidBytes, 3},
        {good + "A|\x01\r\n", ExportProblem::InvalidBytes, 3},
        {"\xEF\xBB\xBF" + good + "A|\xE9\r\n", ExportProblem::InvalidBytes, 3},
        {good + "kiseroablak|1\r\n", ExportProblem::Duplicate, 3},
        {good + "MunkaOsszKoltseg|sok\r\n", ExportProblem::NotANumber, 3},
        {good + "KezdoDatum|xyz\r\n", ExportProblem::NotReadable, 3},
        {good + "diakezdodatum|2004.02.30.\r\n", ExportProblem::NotReadable, 3},
        {good + "ElsoInditas|igen\r\n", ExportProblem::NotReadable, 3},
        {good + std::string(300, 'N') + "|1\r\n", ExportProblem::NameTooLong, 3},
        {good + "A|" + std::string(70000, 'x') + "\r\n", ExportProblem::TextTooLong, 3},
    };
    // Duplicates are caught regardless of case (kiseroablak), a BOM makes a lone Windows-1250 byte
    // invalid, and dates are checked as dates, so 2004.02.30. is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 60));
        // KiseroAblak is 1 before each import and 0 in the good lines, so finding it still 1 shows
        // that no good line was written either.
        store.WriteSetting("KiseroAblak", "1");
        const std::string& bytes = c.bytes;
        const ExportFileRead read = parseExportFile(bytes);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.line, c.line);
        const ImportResult result = import(bytes);
        EXPECT_FALSE(result.written);
        EXPECT_NE(result.error.find(c.line ? std::to_string(c.line) + ". sor" : "in.vlr"), std::string::npos)
            << result.error;
        EXPECT_EQ(setting("KiseroAblak"), "1");
        EXPECT_EQ(setting("OtthonOsszKoltseg"), "");
    }
}

TEST_F(SettingsExport, AFileOfAHundredMegabytesIsRefusedBeforeItIsRead) {
    {
        // Seeking past the end makes a file of just over 100 MiB without writing its bulk.
        std::ofstream big(home / "big.vlr", std::ios::binary);
        big << "KiseroAblak|0\r\n";
        big.seekp(100 * 1024 * 1024);
        big << "x\r\n";
    }
    // The file is refused on its size alone, and the text gives the 16 MB cap.
    const ExportFileRead read = readExportFile(home / "big.vlr");
    EXPECT_EQ(read.problem, ExportProblem::TooLarge);
    EXPECT_EQ(exportProblemText(read, true), "the file is too large for a settings export (over 16 MB)");
    EXPECT_FALSE(importSettings(store, home / "big.vlr", {}, {}, false).written);
    EXPECT_EQ(setting("KiseroAblak"), "");
}

// Every connection opened while this lives may not grow the database: a full disk.
class FullDisk {
public:
    // The auto extension runs on every SQLite connection opened in this process until the
    // destructor cancels it; the cast gives the plain function pointer type that
    // sqlite3_auto_extension takes.
    FullDisk() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&limitToCurrentSize)); }
    ~FullDisk() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&limitToCurrentSize)); }
    // A copy's destructor would cancel the extension while the original is still alive.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    // Reads the database's current page count and sets it as max_page_count, so any write that
    // needs a new page fails as on a full disk; a failed read gives 0 pages. A non-OK result makes
    // the connection's open fail.
    static int limitToCurrentSize(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &stmt, nullptr);
        const sqlite3_int64 pages = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        const std::string limit = "PRAGMA max_page_count = " + std::to_string(pages);
        return sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
    }
};

// The whole import is one transaction: a store that refuses the write keeps every old value.
TEST_F(SettingsExport, AStoreThatCannotBeWrittenKeepsEveryOldValue) {
    // A is stored through the unlimited store, and the same file is then reopened through the
    // limited one.
    store.WriteSetting("A", "1");
    std::unique_ptr<SqliteRegistry> full;
    {
        FullDisk disk;
        // Only this connection, opened while disk lives, is capped; the connection behind store is
        // not.
        full = SqliteRegistry::open(home / "registry.db");
    }
    ASSERT_NE(full, nullptr);
    SettingsStore fullStore(*full, log);
    // 60000 bytes of text need pages beyond the cap, so the transaction cannot commit.
    writeFile(home / "in.vlr", "A|2\r\nB|" + std::string(60000, 'b') + "\r\n");
    const ImportResult result = importSettings(fullStore, home / "in.vlr", {}, {}, true);
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.error.empty());
    // Both connections read the same file: A keeps 1, B never appears, and the restart request was
    // rolled back with the rest.
    for (SettingsStore* s : {&store, &fullStore}) {
        EXPECT_EQ(s->ReadSettingQuiet("A"), "1");
        EXPECT_EQ(s->ReadSettingQuiet("B"), "");
        EXPECT_EQ(s->ReadSettingQuiet("Ujraindit"), "");
    }
}

TEST_F(SettingsExport, TheDesktopImportAsksForTheRestartInTheSameTransaction) {
    store.WriteSetting(setting::Ujraindit, "0");
    writeFile(home / "in.vlr", "KiseroAblak|0\r\n");
    ASSERT_TRUE(importSettings(store, home / "in.vlr", {}, {}, true).written);
    EXPECT_EQ(setting("Ujraindit"), "1");
    writeFile(home / "bad.vlr", "KiseroAblak|1\r\nnincs\r\n");
    store.WriteSetting(setting::Ujraindit, "0");
    EXPECT_FALSE(importSettings(store, home / "bad.vlr", {}, {}, true).written);
    EXPECT_EQ(setting("Ujraindit"), "0");
    // There is no notice unless a connection is active; when one is, the notice names it.
    EXPECT_EQ(importRestartNotice(false, "Otthon"), "");
    EXPECT_EQ(importRestartNotice(true, "Otthon"),
              "Otthon kapcsolat aktív, ezért nem történt meg a program újrainditása!\nA kapcsolat bontása "
              "után zárja be majd indítsa el a programot a változások életbe lépéséhez!");
}

TEST_F(SettingsExport, TheImportParameterHoldsTheThreeBoxesInOrder) {
    // One digit per box, in order; empty text reads as all boxes cleared.
    EXPECT_EQ(importParameterText({true, false, true}), "101");
    EXPECT_EQ(importParameterText({false, true, false}), "010");
    EXPECT_EQ(importChoiceFromText("101"), (ImportChoice{true, false, true}));
    EXPECT_EQ(importChoiceFromText(""), (ImportChoice{false, false, false}));
}

} // namespace
} // namespace vonalor::test
