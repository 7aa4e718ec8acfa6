#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vonalor {

class SettingsStore;

// The settings file a user carries between installations: one "name|text" line per value of
// the program key, Windows-1250 (UTF-8 with a byte order mark when a value has a character the
// code page lacks), CR LF after every line, no header.

inline constexpr std::string_view ImportParameterName = "ImportParameter";
inline constexpr std::string_view ExportExtension = ".vlr";
// A file larger than this is no export of a settings store; it is refused before it is read.
inline constexpr std::uintmax_t MaxExportFileSize = 16u * 1024u * 1024u;
inline constexpr std::size_t MaxExportNameLength = 255;
inline constexpr std::size_t MaxExportTextLength = 64u * 1024u;

// The file name a chosen name is written under: ".vlr" is added when it is not already there.
std::filesystem::path exportFileName(const std::filesystem::path& chosen);

struct ExportResult {
    bool written = false;
    std::string error;                // why nothing was written
    std::size_t values = 0;           // lines written
    std::vector<std::string> skipped; // values a line cannot carry, each with the reason
};
// Writes every value of the program key except "Proba", in the store's order, replacing the
// file as a whole. A value whose text holds a line break or a "|" cannot come back from a
// line intact (nor one that is not text): it is left out and named in `skipped`.
ExportResult exportSettings(SettingsStore& store, const std::filesystem::path& file);
// The bytes of such a file for these values (and the values left out).
std::string exportBytes(const std::vector<std::pair<std::string, std::string>>& values,
                        std::vector<std::string>* skipped = nullptr, std::size_t* written = nullptr);

enum class ExportProblem {
    None,
    Unreadable,   // the file cannot be opened or read
    TooLarge,     // larger than MaxExportFileSize
    Empty,        // no line at all: not an export
    InvalidBytes, // a control character or a broken UTF-8 sequence
    NoSeparator,  // a line without "|": a cut line or a value's line break
    EmptyName,    // nothing before the "|"
    NameTooLong,
    TextTooLong,
    Duplicate,   // the same name twice (letter case ignored)
    NotANumber,  // a value the program reads as a number that is not one it can hold
    NotReadable, // a date or a switch the program could not read
    CutLastLine, // the file ends inside its last line
};

struct ExportValue {
    std::size_t line = 0; // from 1
    std::string name;
    std::string text;
};

struct ExportFileRead {
    ExportProblem problem = ExportProblem::None;
    std::size_t line = 0; // the line the problem is on (0: the whole file)
    std::string detail;   // the value's name or the reason, where there is one
    std::vector<ExportValue> values;
    bool ok() const { return problem == ExportProblem::None; }
};
// Reads a whole file's bytes; stops at the first problem. Pure, so it can be fuzzed.
ExportFileRead parseExportFile(std::string_view bytes);
// Reads a file from disk; a file too large is refused without reading it.
ExportFileRead readExportFile(const std::filesystem::path& file);
// "3. sor: ..." in Hungarian, for the window; `english` for the command line.
std::string exportProblemText(const ExportFileRead& read, bool english = false);

// The three check boxes of the import.
struct ImportChoice {
    bool tariffs = true;
    bool discounts = true;
    bool totals = true;
    bool operator==(const ImportChoice&) const = default;
};
// `ImportParameter`: the boxes as "1"/"0", tariffs, discounts, totals ("101").
std::string importParameterText(const ImportChoice& choice);
ImportChoice importChoiceFromText(std::string_view text);

enum class RecordGroup { None, Tariffs, Discounts, Totals };
// The protected group of a connection record's suffix (KuldottBajt and FogadottBajt belong to none).
RecordGroup recordGroupOf(std::string_view suffix);

struct ImportNote {
    std::size_t line = 0;
    std::string name;
    enum class Kind { HeldBack, UnknownConnection, UnknownName } kind = Kind::HeldBack;
    std::string connection; // the connection named, for HeldBack and UnknownConnection
};

struct ImportPlan {
    std::vector<std::pair<std::string, std::string>> values; // to be written, in file order
    std::vector<ImportNote> notes;
    std::size_t heldBack = 0;
};
// Which values of a read file are written: a protected value of a connection that exists here
// is held back when its box is not ticked; everything else goes in. Names not in `namesHere`
// (unless it is empty) and values of connections that do not exist here go in too, and are noted.
ImportPlan planImport(const ExportFileRead& read, const ImportChoice& choice,
                      const std::vector<std::string>& connectionsHere,
                      const std::vector<std::string>& namesHere);

struct ImportResult {
    bool written = false;
    std::string error; // why nothing was written (the file's problem or the store's failure)
    ImportPlan plan;
    std::size_t completed = 0; // record values a connection here lacked, given their new texts
};
// Reads the whole file first; only a file read to its end is imported, as one transaction of
// the store. `markRestart` puts Ujraindit = "1" into the same transaction (the desktop program
// restarts itself after an import). Every connection here ends with a whole record; a store
// whose first start is still due keeps its marker, so that the first start still happens.
ImportResult importSettings(SettingsStore& store, const std::filesystem::path& file,
                            const ImportChoice& choice, const std::vector<std::string>& connectionsHere,
                            bool markRestart, bool english = false);
// One line per note, for the user.
std::string importNoteText(const ImportNote& note, bool english = false);

// What the program tells the user after an import while a connection is up (it does not
// restart then); empty when no connection is up and the program restarts itself.
std::string importRestartNotice(bool connectionActive, const std::string& connectionName);

inline constexpr const char* ExportedEventText = "Adatok exportálva!";
inline constexpr const char* ImportedEventText = "Adatok importálva!";

} // namespace vonalor
