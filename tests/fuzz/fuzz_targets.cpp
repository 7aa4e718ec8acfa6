/*
 * Bodies of the fuzz targets. Each takes raw bytes, feeds them to one reader of files or texts a
 * user can hand the program, and checks promises the reader keeps; expect throws FuzzFinding when
 * one is broken. Several targets check a round trip: read the bytes, write what was read, and read
 * it again. The rest check counts and ranges of what was read, or only call readers so that a
 * crash shows up. targets() lists every function under the name of its seeds' folder.
 */
#include "fuzz_targets.h"

#include "platform/sim/sim_ras.h"
#include "platform/sim/virtual_time.h"
#include "platform/text_file.h"
#include "settings/settings_export.h"
#include "stats/books_file.h"
#include "stats/daily_statistics.h"
#include "stats/diagram_data.h"
#include "tasks/list_view_file.h"
#include "text/conversion_error.h"
#include "text/cp1250.h"
#include "text/regional.h"

#include <string>

namespace vonalor::fuzz {

namespace {

// Throwing FuzzFinding, a logic_error, lets the caller tell a broken promise apart from a designed
// exception.
void expect(bool promise, const char* what) {
    if (!promise)
        throw FuzzFinding(what);
}

} // namespace

void listViewFile(std::string_view bytes) {
    const DecodedList list = decodeListViewFile(bytes);
    // Rows may come only from a file whose marker was recognised.
    expect(list.markerOk || list.rows.empty(), "rows read from a file with a foreign marker");
    // What was read is saved and read again whole, row by row and item by item (the texts may
    // change: characters the code page lacks are written as '?').
    const DecodedList again = decodeListViewFile(encodeListViewFile(list.rows));
    // The saved list must read back complete, with a good marker and the same row count. Texts are
    // not compared, since characters the code page lacks turn into '?'.
    expect(again.markerOk && again.complete && again.rows.size() == list.rows.size(), "rows lost by a save");
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        expect(again.rows[i].subItems.size() == list.rows[i].subItems.size(), "items lost by a save");
        expect(again.rows[i].imageIndex == list.rows[i].imageIndex, "a picture number changed by a save");
    }
}

void dailyLine(std::string_view bytes) {
    // The bytes are decoded and split first, so every line of any input reaches the parser.
    for (const std::string& line : splitLines(decodeFileText(bytes))) {
        if (const auto parsed = parseDailyLine(line)) {
            // A parsed date's text is eleven characters, and reading that text in the Hungarian
            // format must give the date the parser stored.
            expect(parsed->dateText.size() == 11, "a day's date text is not eleven characters");
            expect(Regional::hungarian().parseDate(parsed->dateText) == parsed->date,
                   "a day's date read apart");
        }
        // Called only so that a crash or an unexpected exception on any line shows up; the result
        // is not checked.
        bracketValue(line, '[', ']');
    }
}

void booksText(std::string_view bytes) {
    const std::string text = decodeFileText(bytes);
    expect(isValidUtf8(text), "decoded text is not UTF-8");
    splitLines(text);
    // Booking a session after what the file holds keeps the file's text and adds the line.
    const std::string appended = appendedBooksBytes(bytes, {"Kapcsolat neve: Otthon"});
    // Whatever the old bytes held, the result must end with the new line and CRLF: 22 characters
    // plus \r\n make the 24 checked.
    expect(appended.size() >= 24 && appended.substr(appended.size() - 24) == "Kapcsolat neve: Otthon\r\n",
           "the booked line is not at the end");
}

void simPhonebook(std::string_view bytes) {
    std::vector<std::string> entries;
    std::vector<RasDevice> devices;
    // Only non-empty entry names may come out, since the parser drops a bare entry line.
    SimRas::parsePhonebook(bytes, &entries, &devices);
    for (const std::string& entry : entries)
        expect(!entry.empty(), "an empty entry name");
}

void simScenario(std::string_view bytes) {
    // A phonebook it cannot write (no such folder): only the scenario is read.
    VirtualTime time(DateTime{Date{2004, 10, 20}, TimeOfDay{9, 0, 0}});
    // The phonebook path's folder does not exist, so fuzzing writes nothing to disk.
    SimRas ras("/nonexistent/vonalor-fuzz/" + std::string(SimRas::FileName), time);
    std::string error;
    if (!ras.loadScenario(std::string(bytes), &error)) {
        // A refused scenario must name its line: rfind at position 0 checks only that the error
        // starts with "line ".
        expect(error.rfind("line ", 0) == 0, "an error without its line");
        return;
    }
    // Every event runs, in steps of a day at most between them: never a spin.
    ras.attach(time);
    // Runs time, in milliseconds, past the longest scenario plus one second, so every event has
    // its turn.
    time.advance(SimRas::LongestScenarioSeconds * 1000 + 1000);
    // The allowed tick count grows with the input: 100 bytes allow 4*3650 + 400 + 16 = 15016
    // ticks, and more count as a spin.
    expect(time.ticksFired() <= 4 * 3650 + 4 * bytes.size() + 16, "the scenario's timers spin");
    for (const auto& connection : ras.activeConnections())
        ras.statistics(connection.handle);
}

void regionalTexts(std::string_view bytes) {
    const Regional& regional = Regional::hungarian();
    if (const auto value = regional.parseInt(bytes))
        expect(regional.parseInt(std::to_string(*value)) == value, "a whole number read differently");
    if (const auto value = regional.parseInt64(bytes))
        expect(regional.parseInt64(std::to_string(*value)) == value, "a whole number read differently");
    const auto number = regional.parseFloat(bytes);
    try {
        const long double value = regional.toFloat(bytes);
        // toFloat must succeed exactly when parseFloat reads a number. The two must give the same
        // value or both give NaN, the only value that is unequal to itself.
        expect(number && (*number == value || (*number != *number && value != value)),
               "toFloat and parseFloat differ");
    } catch (const ConversionError&) {
        expect(!number, "toFloat refused what parseFloat read");
    }
    if (number)
        regional.formatFloat(*number);
    if (const auto date = regional.parseDate(bytes))
        expect(regional.parseDate(regional.formatDate(*date)) == date, "a date read back differently");
    if (const auto time = regional.parseTime(bytes))
        expect(regional.parseTime(regional.formatTime(*time)) == time, "a time read back differently");
    // Results ignored: these calls only look for crashes on arbitrary bytes.
    TwoDecimals(bytes);
    GroupThousands(bytes);
    digitsOnly(bytes);
}

void settingsExport(std::string_view bytes) {
    const ExportFileRead read = parseExportFile(bytes);
    expect(read.ok() || read.values.empty(), "values handed out of a file that was refused");
    // Together with the line above: a refused file hands out no values, and an accepted one hands
    // out at least one.
    expect(!read.ok() || !read.values.empty(), "an accepted file without a value");
    if (!read.ok())
        return;
    // What was read goes out and comes back the same, unless a name holds the separator.
    std::vector<std::pair<std::string, std::string>> values;
    bool separatorInName = false;
    for (const ExportValue& value : read.values) {
        // No value text may hold the | separator and no name may be empty. A name may hold |, and
        // that case is left out of the round trip.
        expect(!value.name.empty() && value.text.find('|') == std::string::npos, "a line split wrongly");
        separatorInName = separatorInName || value.name.find('|') != std::string::npos;
        values.emplace_back(value.name, value.text);
    }
    const ExportFileRead again = parseExportFile(exportBytes(values));
    // Values named Proba are not expected back. So a file whose only value is Proba is not
    // checked, and Proba is passed over when the values are compared in order.
    if (!separatorInName && !(values.size() == 1 && values[0].first == "Proba")) {
        expect(again.ok(), "an export of read values is refused");
        std::size_t k = 0;
        for (const auto& [name, text] : values) {
            if (name == "Proba")
                continue;
            expect(k < again.values.size() && again.values[k].name == name && again.values[k].text == text,
                   "a value changed by an export");
            ++k;
        }
    }
    const ImportPlan plan =
        planImport(read, {false, true, false}, {"Otthon", "Otthon2", ""}, {"KiseroAblak"});
    // Every value read is either planned for writing or counted as held back, whatever the choices
    // passed.
    expect(plan.values.size() + plan.heldBack == read.values.size(), "a value neither written nor held back");
}

void diagramDaily(std::string_view bytes) {
    const std::vector<std::string> lines = splitLines(decodeFileText(bytes));
    const Date first{2004, 10, 20}, last{2004, 11, 20};
    for (const DiagramQuantity quantity :
         {DiagramQuantity::Cost, DiagramQuantity::Time, DiagramQuantity::Traffic}) {
        // Each quantity is read over the same fixed range, 2004.10.20 to 2004.11.20 inclusive: 32
        // days, hence the cap on missing days.
        const DiagramData data = diagramDataOfLines(lines, quantity, first, last);
        // Each line yields at most one bar or one skipped entry.
        expect(data.bars.size() + data.skipped.size() <= lines.size(), "more bars than lines");
        expect(data.missingDays <= 32, "more days missing than the range has");
        for (const DiagramBar& bar : data.bars)
            expect(bar.day >= first && bar.day <= last && !bar.label.empty() && bar.value >= 0,
                   "a bar outside the range or without a label");
        // Result ignored; only a crash on the skip text matters.
        diagramSkipText(data);
    }
}

const std::vector<Target>& targets() {
    // A function-local static, built once on the first call.
    static const std::vector<Target> all{
        {"list_view_file", listViewFile},    {"daily_line", dailyLine},      {"books_text", booksText},
        {"sim_phonebook", simPhonebook},     {"sim_scenario", simScenario},  {"regional", regionalTexts},
        {"settings_export", settingsExport}, {"diagram_data", diagramDaily},
    };
    return all;
}

} // namespace vonalor::fuzz
