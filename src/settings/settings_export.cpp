/*
 * Writes the program key's values to a portable file of "name|text" lines and reads such a file
 * back into the store. Export drops values a line cannot carry, then chooses the encoding: cp1250
 * when the text survives the round trip and cannot be mistaken for UTF-8, otherwise UTF-8 behind a
 * byte order mark. Import works in stages. readExportFile checks the size, and parseExportFile
 * checks every line and stops at the first problem. planImport decides for each value whether it
 * is written, held back or noted, and importSettings adds missing record values and the restart
 * marker before a single WriteSettings call. Names are compared in their foldRegistryName form
 * throughout.
 */
#include "settings/settings_export.h"

#include "platform/atomic_file.h"
#include "platform/sqlite_registry.h"
#include "settings/connection_record.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "settings/value_rules.h"
#include "text/cp1250.h"
#include "text/utf8.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace vonalor {

namespace {

// The UTF-8 byte order mark: exportBytes puts it before a UTF-8 text, and parseExportFile strips
// it and then takes the body as UTF-8 without judging it.
constexpr std::string_view Bom = "\xEF\xBB\xBF";

// A character no settings text holds: what a binary file or a broken encoding leaves.
bool isForbiddenCodePoint(char32_t cp) {
    // Tab is the only control character let through; CR and LF never arrive here because
    // parseExportFile splits lines on them first. DEL, the C1 range and U+FFFD, the replacement
    // character a lossy decode leaves, are refused along with whatever nextCodePoint reports as
    // invalid.
    return cp == InvalidCodePoint || (cp < 0x20 && cp != '\t') || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) ||
           cp == 0xFFFD;
}

// Steps through the text one code point at a time and stops at the first forbidden one; an empty
// text has none.
bool hasForbiddenCharacter(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (isForbiddenCodePoint(nextCodePoint(text, pos)))
            return true;
    }
    return false;
}

// Only the suffix is folded here, so the caller must pass a name that is already folded, or the
// two sides would not be in the same form.
bool endsWithIgnoringCase(const std::string& foldedName, std::string_view suffix) {
    const std::string folded = foldRegistryName(suffix);
    return foldedName.size() >= folded.size() &&
           foldedName.compare(foldedName.size() - folded.size(), folded.size(), folded) == 0;
}

// The longest record suffix a name ends with; empty when none.
std::string_view recordSuffixOf(const std::string& foldedName) {
    std::string_view best;
    // Every suffix of a new connection record is tried and the longest match kept; the name must
    // be strictly longer than the suffix, so a bare suffix with no connection name before it
    // yields empty.
    for (const auto& [suffix, text] : newConnectionRecord()) {
        if (suffix.size() > best.size() && foldedName.size() > suffix.size() &&
            endsWithIgnoringCase(foldedName, suffix))
            best = suffix;
    }
    return best;
}

bool groupTicked(RecordGroup group, const ImportChoice& choice) {
    switch (group) {
    case RecordGroup::Tariffs:
        return choice.tariffs;
    case RecordGroup::Discounts:
        return choice.discounts;
    case RecordGroup::Totals:
        return choice.totals;
    // None falls through to the final true, so a suffix of no group, such as the byte counters, is
    // never held back by a box.
    case RecordGroup::None:
        break;
    }
    return true;
}

// A failed read carries only the problem, its line (0 for the whole file) and the detail, with no
// values, not even those of lines read before the problem.
ExportFileRead problemAt(ExportProblem problem, std::size_t line, std::string detail = {}) {
    ExportFileRead read;
    read.problem = problem;
    read.line = line;
    read.detail = std::move(detail);
    return read;
}

} // namespace

std::filesystem::path exportFileName(const std::filesystem::path& chosen) {
    const std::string name = chosen.filename().string();
    // The name must be strictly longer than the extension: "backup" becomes "backup.vlr", a name
    // already ending in ".vlr" in any letter case is kept, and a name that is only ".vlr" becomes
    // ".vlr.vlr".
    if (name.size() > ExportExtension.size() &&
        foldRegistryName(name.substr(name.size() - ExportExtension.size())) == ExportExtension)
        return chosen;
    // Appending to the whole path keeps any directory of the chosen path.
    std::filesystem::path file = chosen;
    file += std::string(ExportExtension);
    return file;
}

std::string exportBytes(const std::vector<std::pair<std::string, std::string>>& values,
                        std::vector<std::string>* skipped, std::size_t* written) {
    std::string text;
    std::size_t count = 0;
    for (const auto& [name, value] : values) {
        // Dropped by exact, case-sensitive comparison, and not reported in skipped.
        if (name == "Proba")
            continue;
        // A line break or a "|" would split the line elsewhere on reading; bytes that are not
        // text cannot be written in either encoding.
        if (name.empty() || name.find_first_of("|\r\n") != std::string::npos ||
            value.find_first_of("|\r\n") != std::string::npos || !isValidUtf8(name) || !isValidUtf8(value)) {
            if (skipped)
                skipped->push_back(name);
            continue;
        }
        // Each kept value becomes name, "|", text and CR LF, so even the last line ends with a
        // line break, which parseExportFile requires.
        text += name;
        text += '|';
        text += value;
        text += "\r\n";
        ++count;
    }
    // Counts only the lines written, not the skipped values.
    if (written)
        *written = count;
    // The code page when it carries every character and reads back as itself; a cp1250 text
    // that happens to be valid UTF-8 would be read as UTF-8, so that one goes as UTF-8 too.
    std::string ansi = toCp1250(text);
    // A character cp1250 lacks makes the converted text differ from the original when it is read
    // back.
    const bool lossless = fromCp1250(ansi) == text;
    // An all-ASCII text converts to itself, so it is not ambiguous and goes out without a mark;
    // the reader takes it as UTF-8 and gets the same characters.
    const bool ambiguous = ansi != text && isValidUtf8(ansi);
    if (lossless && !ambiguous)
        return ansi;
    return std::string(Bom) + text;
}

ExportResult exportSettings(SettingsStore& store, const std::filesystem::path& file) {
    ExportResult result;
    // Every value of the program key under the local machine root; exportBytes fills
    // result.skipped and result.values directly.
    const auto values = store.registry().values(RegistryRoot::LocalMachine, ProgramKey);
    const std::string bytes = exportBytes(values, &result.skipped, &result.values);
    std::string error;
    if (!writeFileAtomically(file, bytes, &error)) {
        // When the write fails without a message, a generic one naming the path is used; written
        // stays false.
        result.error = error.empty() ? file.string() + ": cannot be written" : error;
        return result;
    }
    result.written = true;
    return result;
}

ExportFileRead parseExportFile(std::string_view bytes) {
    // Checked here as well, so callers that pass bytes directly get the same limit as
    // readExportFile.
    if (bytes.size() > MaxExportFileSize)
        return problemAt(ExportProblem::TooLarge, 0);
    std::string_view body = bytes;
    bool utf8 = false;
    // With the mark, every line must be valid UTF-8. Without it, the whole body decides: valid
    // UTF-8 throughout means UTF-8, and anything else means cp1250. A file holding only the mark
    // is Empty.
    if (body.substr(0, Bom.size()) == Bom) {
        body.remove_prefix(Bom.size());
        utf8 = true;
    } else {
        utf8 = isValidUtf8(body);
    }
    if (body.empty())
        return problemAt(ExportProblem::Empty, 0);

    ExportFileRead read;
    // Folded names already read; a second spelling that differs only in letter case is a
    // Duplicate, reported on the later line.
    std::set<std::string> seen;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < body.size()) {
        ++lineNumber;
        // For "a|1\r\nb|2\nc|3\r" three lines are read, and CR LF counts as one line end. A body
        // whose last line has no line end fails as CutLastLine, refusing the whole file. A blank
        // line has no "|" and fails as NoSeparator.
        std::size_t end = body.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            return problemAt(ExportProblem::CutLastLine, lineNumber);
        const std::string_view raw = body.substr(start, end - start);
        // CR LF, LF or CR ends a line (a file edited elsewhere may have either).
        start = end + 1;
        if (body[end] == '\r' && start < body.size() && body[start] == '\n')
            ++start;
        // In UTF-8 mode each line is checked separately, so the problem is reported on the right
        // line; a cp1250 line is left to the forbidden-character check after conversion.
        if (utf8 && !isValidUtf8(raw))
            return problemAt(ExportProblem::InvalidBytes, lineNumber);
        const std::string line = utf8 ? std::string(raw) : fromCp1250(raw);
        if (hasForbiddenCharacter(line))
            return problemAt(ExportProblem::InvalidBytes, lineNumber);
        // The last "|" splits the line, so a name may hold "|" but a text cannot: "A|B|C" gives
        // the name "A|B" and the text "C".
        const std::size_t bar = line.rfind('|');
        if (bar == std::string::npos)
            return problemAt(ExportProblem::NoSeparator, lineNumber);
        ExportValue value{lineNumber, line.substr(0, bar), line.substr(bar + 1)};
        if (value.name.empty())
            return problemAt(ExportProblem::EmptyName, lineNumber);
        // Both limits are measured in bytes of the converted UTF-8 text.
        if (value.name.size() > MaxExportNameLength)
            return problemAt(ExportProblem::NameTooLong, lineNumber);
        if (value.text.size() > MaxExportTextLength)
            return problemAt(ExportProblem::TextTooLong, lineNumber, value.name);
        if (!seen.insert(foldRegistryName(value.name)).second)
            return problemAt(ExportProblem::Duplicate, lineNumber, value.name);
        // The numeric table is asked first, so a name both tables know is judged as a number; a
        // name neither knows is accepted with any text.
        if (const auto kind = numericKindOf(value.name)) {
            if (std::string problem = valueProblem(*kind, value.text); !problem.empty())
                return problemAt(ExportProblem::NotANumber, lineNumber, value.name + ": " + problem);
        } else if (const auto text = textKindOf(value.name)) {
            if (std::string problem = textProblem(*text, value.text); !problem.empty())
                return problemAt(ExportProblem::NotReadable, lineNumber, value.name + ": " + problem);
        }
        // Only values that pass every check are kept, and any later problem discards them all.
        read.values.push_back(std::move(value));
    }
    return read;
}

ExportFileRead readExportFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing path, a directory or an error during the check all read as Unreadable.
    if (!std::filesystem::is_regular_file(file, ec))
        return problemAt(ExportProblem::Unreadable, 0);
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return problemAt(ExportProblem::Unreadable, 0);
    // Refused by its size on disk, before any byte is read.
    if (size > MaxExportFileSize)
        return problemAt(ExportProblem::TooLarge, 0);
    std::string bytes;
    if (!readWholeFile(file, bytes))
        return problemAt(ExportProblem::Unreadable, 0);
    return parseExportFile(bytes);
}

std::string exportProblemText(const ExportFileRead& read, bool english) {
    std::string what;
    switch (read.problem) {
    case ExportProblem::None:
        return {};
    case ExportProblem::Unreadable:
        what = english ? "the file cannot be read" : "a fájl nem olvasható";
        break;
    case ExportProblem::TooLarge:
        what = english ? "the file is too large for a settings export (over 16 MB)"
                       : "a fájl túl nagy egy beállításmentéshez (16 MB fölött)";
        break;
    case ExportProblem::Empty:
        what = english ? "the file is empty: not a settings export" : "a fájl üres, nem beállításmentés";
        break;
    case ExportProblem::InvalidBytes:
        what = english ? "invalid bytes (a control character or broken text)"
                       : "érvénytelen bájtok (vezérlőkarakter vagy hibás szöveg)";
        break;
    case ExportProblem::NoSeparator:
        what = english ? "no | in the line: not a settings line, or a cut line"
                       : "a sorban nincs | jel: nem beállítássor, vagy csonka sor";
        break;
    case ExportProblem::EmptyName:
        what = english ? "the value has no name" : "az értéknek nincs neve";
        break;
    case ExportProblem::NameTooLong:
        what = english ? "the value's name is too long" : "az érték neve túl hosszú";
        break;
    case ExportProblem::TextTooLong:
        what = english ? "the value's text is too long" : "az érték szövege túl hosszú";
        break;
    case ExportProblem::Duplicate:
        what = english ? "the value is in the file twice" : "az érték kétszer szerepel a fájlban";
        break;
    case ExportProblem::NotANumber:
        what = english ? "not a number the program can hold" : "nem a programban tárolható szám";
        break;
    case ExportProblem::NotReadable:
        what = english ? "not a value the program can read" : "nem a program által olvasható érték";
        break;
    case ExportProblem::CutLastLine:
        what = english ? "the file ends inside this line (cut short)"
                       : "a fájl ennek a sornak a közepén ér véget (csonka)";
        break;
    }
    std::string text;
    if (read.line > 0)
        text = english ? "line " + std::to_string(read.line) + ": " : std::to_string(read.line) + ". sor: ";
    text += what;
    if (!read.detail.empty())
        text += " (" + read.detail + ")";
    return text;
}

std::string importParameterText(const ImportChoice& choice) {
    std::string text;
    // One digit per box in a fixed order: tariffs on, discounts off and totals on give "101".
    for (const bool on : {choice.tariffs, choice.discounts, choice.totals})
        text += on ? '1' : '0';
    return text;
}

ImportChoice importChoiceFromText(std::string_view text) {
    // A missing character, or any character other than "1", reads as off. "1" turns on only
    // tariffs, and an empty text turns every box off, unlike the struct's defaults.
    auto at = [&](std::size_t i) { return i < text.size() && text[i] == '1'; };
    return {at(0), at(1), at(2)};
}

RecordGroup recordGroupOf(std::string_view suffix) {
    // Suffixes of the three protected groups, matched ignoring letter case through
    // foldRegistryName.
    static const std::vector<std::pair<std::string_view, RecordGroup>> groups = {
        {"HetKozDelelott", RecordGroup::Tariffs}, {"HetKozDelutan", RecordGroup::Tariffs},
        {"HetKozEjjel", RecordGroup::Tariffs},    {"HetVegDelelott", RecordGroup::Tariffs},
        {"HetVegDelutan", RecordGroup::Tariffs},  {"HetVegEjjel", RecordGroup::Tariffs},
        {"KapcsDijErteke", RecordGroup::Tariffs}, {"VanKapcsDij", RecordGroup::Tariffs},
        {"KedvErteke", RecordGroup::Discounts},   {"KedvOraErteke", RecordGroup::Discounts},
        {"KapcsSzama", RecordGroup::Totals},      {"OsszKoltseg", RecordGroup::Totals},
        {"OsszMPerc", RecordGroup::Totals},       {"OsszOra", RecordGroup::Totals},
        {"OsszPerc", RecordGroup::Totals},
    };
    const std::string folded = foldRegistryName(suffix);
    for (const auto& [name, group] : groups) {
        if (foldRegistryName(name) == folded)
            return group;
    }
    // Any other suffix, including the byte counters, belongs to no group.
    return RecordGroup::None;
}

ImportPlan planImport(const ExportFileRead& read, const ImportChoice& choice,
                      const std::vector<std::string>& connectionsHere,
                      const std::vector<std::string>& namesHere) {
    // Folded once up front; connectionsHere keeps the same indexes, so connectionsHere[i] gives
    // the name as it is spelled here for the notes.
    std::vector<std::string> connections;
    for (const std::string& connection : connectionsHere)
        connections.push_back(foldRegistryName(connection));
    std::set<std::string> known;
    for (const std::string& name : namesHere)
        known.insert(foldRegistryName(name));

    ImportPlan plan;
    for (const ExportValue& value : read.values) {
        const std::string folded = foldRegistryName(value.name);
        // Judged by the connection whose name is followed by a group's suffix: of "A" and "AB",
        // "ABKedvErteke" belongs to "AB".
        bool held = false;
        std::string owner;
        // Connections are tried in the given order, and the loop ends once an owner is set. With
        // "A" tried first, "ABKedvErteke" leaves "BKedvErteke", which is no known suffix, so "A"
        // is passed over and "AB" claims it.
        for (std::size_t i = 0; i < connections.size() && owner.empty(); ++i) {
            const std::string& connection = connections[i];
            // The value's name must be strictly longer than the connection's name, so the
            // connection's name on its own is never a record value.
            if (folded.size() <= connection.size() || folded.compare(0, connection.size(), connection) != 0)
                continue;
            const std::string suffix = value.name.substr(connection.size());
            // The byte counters also tie a value to its connection, but they belong to no group,
            // so groupTicked lets them through and they are never held back.
            if (recordGroupOf(suffix) == RecordGroup::None && foldRegistryName(suffix) != "kuldottbajt" &&
                foldRegistryName(suffix) != "fogadottbajt")
                continue;
            owner = connectionsHere[i];
            held = !groupTicked(recordGroupOf(suffix), choice);
        }
        // A held value is counted and noted with the owning connection's name, and it never
        // reaches plan.values.
        if (held) {
            plan.notes.push_back({value.line, value.name, ImportNote::Kind::HeldBack, owner});
            ++plan.heldBack;
            continue;
        }
        plan.values.emplace_back(value.name, value.text);
        // A value owned by a connection here raises no note.
        if (!owner.empty())
            continue;
        // A value with no owner that still ends in a record suffix names a connection that does
        // not exist here: "XKedvErteke" with no "X" is noted with connection "X". Otherwise a name
        // this store does not know is noted, unless namesHere is empty or the name is Ujraindit.
        if (const std::string_view suffix = recordSuffixOf(folded); !suffix.empty()) {
            plan.notes.push_back({value.line, value.name, ImportNote::Kind::UnknownConnection,
                                  value.name.substr(0, value.name.size() - suffix.size())});
        } else if (!known.empty() && !known.contains(folded) && value.name != setting::Ujraindit) {
            plan.notes.push_back({value.line, value.name, ImportNote::Kind::UnknownName, {}});
        }
    }
    return plan;
}

ImportResult importSettings(SettingsStore& store, const std::filesystem::path& file,
                            const ImportChoice& choice, const std::vector<std::string>& connectionsHere,
                            bool markRestart, bool english) {
    ImportResult result;
    // The whole file is read and checked before the store is touched; any problem ends here with
    // nothing written.
    const ExportFileRead read = readExportFile(file);
    if (!read.ok()) {
        result.error = file.string() + ": " + exportProblemText(read, english);
        return result;
    }
    // A store whose first start is still due knows few names yet: every name would be noted.
    const bool firstStartDue = store.ReadSettingQuiet(setting::ElsoInditas) == "1";
    std::vector<std::string> namesHere;
    if (!firstStartDue) {
        // These names feed the unknown-name notes; while the first start is due, namesHere stays
        // empty and no unknown name is noted.
        for (const auto& [name, text] : store.registry().values(RegistryRoot::LocalMachine, ProgramKey))
            namesHere.push_back(name);
    }
    result.plan = planImport(read, choice, connectionsHere, namesHere);
    // That first start must still happen here (its files, its days, the records of the entries the
    // file does not name): the marker of the installation the file came from does not count.
    if (firstStartDue) {
        // Drops the file's ElsoInditas in any letter case, so the store's own marker is left as it
        // is.
        std::erase_if(result.plan.values, [](const auto& value) {
            return foldRegistryName(value.first) == foldRegistryName(setting::ElsoInditas);
        });
    }
    // A copy: plan.values keeps what the file gave for the report, while this list gains the
    // completions and the restart marker.
    std::vector<std::pair<std::string, std::string>> values = result.plan.values;
    // A connection here whose record lacks values (one the program has not met yet, or one whose
    // values were held back) gets them with a new record's texts in the same transaction, so no
    // record is left half made.
    std::set<std::string> written;
    for (const auto& [name, text] : values)
        written.insert(foldRegistryName(name));
    for (const std::string& connection : connectionsHere) {
        // A record name is added only when neither this import nor the store has it, so no
        // existing value is overwritten. Connection "A", with no "AKedvErteke" in the file or the
        // store, gets the new record's text and raises completed by one.
        for (const auto& [suffix, text] : newConnectionRecord()) {
            const std::string name = connection + std::string(suffix);
            if (!written.contains(foldRegistryName(name)) &&
                store.registry().read(RegistryRoot::LocalMachine, ProgramKey, name).status !=
                    Registry::Status::Found) {
                values.emplace_back(name, std::string(text));
                ++result.completed;
            }
        }
    }
    // Appended to the same list, so it goes in the same WriteSettings call.
    if (markRestart)
        values.emplace_back(std::string(setting::Ujraindit), "1");
    // Having nothing to write counts as success: written is set with an empty plan.
    if (values.empty()) {
        result.written = true;
        return result;
    }
    // Everything goes in one WriteSettings call; on failure written stays false and the message
    // tells the user that nothing went in.
    if (!store.WriteSettings(values)) {
        result.error = english ? "the settings store could not be written: nothing was imported"
                               : "a beállítások tárolója nem írható, semmi sem került be";
        return result;
    }
    result.written = true;
    return result;
}

std::string importNoteText(const ImportNote& note, bool english) {
    const std::string line = english ? "line " + std::to_string(note.line) + ": " + note.name + ": "
                                     : std::to_string(note.line) + ". sor: " + note.name + ": ";
    switch (note.kind) {
    case ImportNote::Kind::HeldBack:
        return line + (english ? "held back, the connection " + note.connection + " keeps its own"
                               : "kihagyva, a(z) " + note.connection + " kapcsolat megtartja a sajátját");
    case ImportNote::Kind::UnknownConnection:
        return line + (english ? "imported, though no connection " + note.connection + " exists here"
                               : "beírva, bár " + note.connection + " kapcsolat itt nincs");
    case ImportNote::Kind::UnknownName:
        return line + (english ? "imported, though this store does not know the name"
                               : "beírva, bár ez a név itt ismeretlen");
    }
    // Reached only for a kind outside the enumerators; then the prefix alone is returned.
    return line;
}

std::string importRestartNotice(bool connectionActive, const std::string& connectionName) {
    // The notice is in Hungarian only and names the connection that is up.
    if (!connectionActive)
        return {};
    return connectionName + " kapcsolat aktív, ezért nem történt meg a program újrainditása!\n"
                            "A kapcsolat bontása után zárja be majd indítsa el a programot a változások "
                            "életbe lépéséhez!";
}

} // namespace vonalor
