// vonalorctl: the books (period totals, daily statistics, session log).

#include "app/ctl_commands.h"
#include "app/ctl_output.h"
#include "platform/text_file.h"
#include "settings/connection_record.h"
#include "settings/settings_store.h"
#include "stats/billing_period.h"
#include "stats/books_file.h"
#include "stats/daily_statistics.h"
#include "stats/session_log.h"
#include "text/cp1250.h"
#include "text/regional.h"

#include <limits>
#include <optional>
#include <ostream>

namespace vonalor {

namespace {

// True when the file was read; otherwise says why not.
bool reportedRead(CtlContext& ctx, const std::filesystem::path& file, BooksFileRead read) {
    // Only Read gives true. Missing and Unreadable each print one line naming the file on ctx.err;
    // any other value gives false with nothing printed here.
    if (read == BooksFileRead::Missing)
        ctx.err << "vonalorctl: " << file.string() << ": no such file\n";
    else if (read == BooksFileRead::Unreadable)
        ctx.err << "vonalorctl: " << file.string() << ": cannot be read\n";
    return read == BooksFileRead::Read;
}

// Used as maxArgs by every books command, so the command table sets no upper limit on arguments;
// parseWords and each command's own checks reject extra words and options.
constexpr std::size_t AnyCount = std::numeric_limits<std::size_t>::max();

// name includes the leading "--". An empty optional behind slot means the option has not been seen
// yet, and parseWords relies on that to refuse a repeat.
struct Option {
    std::string name;
    std::optional<std::string>* slot;
};

// Plain words and "--name VALUE" / "--name=VALUE" options in any order; each option once.
std::vector<std::string> parseWords(const std::string& command, const std::vector<std::string>& args,
                                    const std::vector<Option>& options) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anything not beginning with "--" is a plain word, so "-x" or a lone "-" becomes a word
        // rather than an error.
        if (arg.rfind("--", 0) != 0) {
            words.push_back(arg);
            continue;
        }
        // For "--from=2004.10.25." equals is 6, name is "--from" and the value is what follows the
        // '='. Without '=', npos makes substr keep the whole argument as the name.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const Option* option = nullptr;
        for (const Option& candidate : options) {
            if (candidate.name == name)
                option = &candidate;
        }
        if (!option) {
            // Builds the list of accepted names for the message, e.g. "--from and --to"; a command
            // with no options says it takes none.
            std::string known;
            for (const Option& candidate : options)
                known += (known.empty() ? "" : " and ") + candidate.name;
            throw CtlUsageError{
                command + " has no option " + name +
                (known.empty() ? std::string(" (it takes none)") : " (it takes " + known + ")")};
        }
        // The repeat check runs before storing, so a second "--to" is refused even when it repeats
        // the same value.
        if (option->slot->has_value())
            throw CtlUsageError{name + " is given twice"};
        // "--to=" stores an empty value that still counts as given. The two-argument form takes
        // the next argument as it is, even if it begins with "--".
        if (equals != std::string::npos)
            *option->slot = arg.substr(equals + 1);
        else if (i + 1 < args.size())
            *option->slot = args[++i];
        else
            throw CtlUsageError{name + " needs a value"};
    }
    // Words keep their order on the command line; options and their values are left out.
    return words;
}

Date dateOption(const std::string& name, const std::string& text) {
    const auto date = Regional::hungarian().parseDate(text);
    if (!date)
        throw CtlUsageError{name + " takes a date of the form YYYY.MM.DD. (2004.10.25.), not '" + text + "'"};
    return *date;
}

// A connection has a record only when the local-machine program key holds its name followed by
// "KapcsSzama". Any other status, a read failure included, counts as no record.
bool recordExists(CtlContext& ctx, const std::string& connection) {
    return ctx.platform.registry()
               .read(RegistryRoot::LocalMachine, ProgramKey, connection + "KapcsSzama")
               .status == Registry::Status::Found;
}

int totals(CtlContext& ctx, const std::vector<std::string>& args) {
    const std::vector<std::string> words = parseWords("totals", args, {});
    if (words.size() > 1)
        throw CtlUsageError{"totals takes at most one CONNECTION, got " + std::to_string(words.size())};
    // With no word, every phonebook entry is listed; an empty phonebook prints no rows and still
    // returns CtlOk.
    const std::vector<std::string> connections = words.empty() ? ctx.platform.ras().entries() : words;
    int result = CtlOk;
    CtlOutput output(ctx);
    for (const std::string& name : connections) {
        if (!recordExists(ctx, name)) {
            // A name without a record makes the exit a failure, but the loop goes on, so the other
            // connections are still printed.
            if (connectionKnown(ctx, name))
                ctx.err << "vonalorctl: " << name << " has no connection record\n";
            else
                ctx.err << "vonalorctl: " << unknownConnectionText(name) << "\n";
            result = CtlFailure;
            continue;
        }
        // Each field is a store setting named by the connection followed by a suffix. The three
        // parts of the duration are passed to CtlField::duration as they are stored.
        auto value = [&](const char* suffix) { return ctx.store.ReadSettingQuiet(name + suffix); };
        output.row({CtlField::text("name", name), CtlField::number("sessions", value("KapcsSzama")),
                    CtlField::duration("seconds", value("OsszOra"), value("OsszPerc"), value("OsszMPerc")),
                    CtlField::number("cost", value("OsszKoltseg")),
                    CtlField::number("sent", value("KuldottBajt")),
                    CtlField::number("received", value("FogadottBajt"))});
    }
    return result;
}

int daily(CtlContext& ctx, const std::vector<std::string>& args) {
    std::optional<std::string> fromText;
    std::optional<std::string> toText;
    const std::vector<std::string> words =
        parseWords("daily", args, {{"--from", &fromText}, {"--to", &toText}});
    // An empty word is refused here, before it can become part of a file path.
    if (words.size() != 1 || words.front().empty())
        throw CtlUsageError{"daily needs exactly one CONNECTION whose daily statistics to print"};
    // Without a bound the range is open on that side.
    const Date from = fromText ? dateOption("--from", *fromText) : Date{1, 1, 1};
    const Date to = toText ? dateOption("--to", *toText) : Date{9999, 12, 31};
    // Equal bounds are allowed and select a single day.
    if (to < from)
        throw CtlUsageError{"--from " + *fromText + " lies after --to " + *toText};

    // The name is checked for use as a file name before dailyStatisticsFile builds a path from it;
    // an empty problem text means it is acceptable.
    if (const std::string problem = entryNameProblem(words.front()); !problem.empty())
        throw CtlUsageError{"\"" + words.front() + "\" nem lehet kapcsolat neve: " + problem};
    const std::filesystem::path file = dailyStatisticsFile(ctx.home, words.front());
    std::vector<std::string> lines;
    const BooksFileRead read = readBooksLines(file, lines);
    // A file left by a connection that has gone is still read; a name nothing knows is said so.
    if (read == BooksFileRead::Missing && !connectionKnown(ctx, words.front())) {
        ctx.err << "vonalorctl: " << unknownConnectionText(words.front()) << "\n";
        return CtlFailure;
    }
    if (!reportedRead(ctx, file, read))
        return CtlFailure;
    int result = CtlOk;
    CtlOutput output(ctx);
    // A line that does not parse is reported with its 1-based number and skipped. Later lines are
    // still printed, and the exit becomes a failure.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto line = parseDailyLine(lines[i]);
        if (!line) {
            ctx.err << "vonalorctl: " << file.string() << ":" << i + 1
                    << ": not a daily statistics line: " << lines[i] << "\n";
            result = CtlFailure;
            continue;
        }
        // Both bounds are inclusive: with --from 2004.10.25. a line dated 2004.10.25. is kept.
        if (line->date < from || to < line->date)
            continue;
        // The date is shown as the text the file holds, not reformatted.
        output.row({CtlField::date("date", line->date).shownAs(line->dateText),
                    CtlField::number("cost", line->cost), CtlField::number("minutes", line->minutes),
                    CtlField::number("megabytes", line->megabytes)});
    }
    return result;
}

int printLog(CtlContext& ctx, const std::vector<std::string>& args) {
    std::optional<std::string> archive;
    const std::vector<std::string> words = parseWords("log", args, {{"--archive", &archive}});
    // Only the first stray word is named in the message.
    if (!words.empty())
        throw CtlUsageError{"log takes no words but --archive NAME, not '" + words.front() + "'"};
    std::filesystem::path file = sessionLogFile(ctx.home);
    if (archive) {
        // Only a file of the archive folder: a name, not a path.
        if (archive->empty() || *archive == "." || *archive == ".." ||
            archive->find('/') != std::string::npos)
            throw CtlUsageError{"--archive takes the name of a file in the Naplo folder, not '" + *archive +
                                "'"};
        // The names end in "..txt" or ".txt"; the extension may be left off.
        file = archiveFolder(ctx.home) / *archive;
        std::error_code ec;
        // If the name is missing and lacks ".txt", ".txt" is appended and tried. A filesystem
        // error counts as missing. A name that already ends in ".txt" is kept, and reportedRead
        // then says there is no such file.
        if (!std::filesystem::exists(file, ec) && !archive->ends_with(".txt"))
            file = archiveFolder(ctx.home) / (*archive + ".txt");
    }
    std::string bytes;
    if (!reportedRead(ctx, file, readBooksBytes(file, bytes)))
        return CtlFailure;
    CtlOutput output(ctx);
    // The raw bytes are decoded by decodeFileText before splitting, and each line becomes a
    // one-field row.
    for (const std::string& line : splitLines(decodeFileText(bytes)))
        output.row({CtlField::text("line", line)});
    return CtlOk;
}

} // namespace

// None of these entries sets home, so all three keep the CtlHome::Reads default: they need an
// existing data home and never create one.
std::vector<CtlCommand> booksCommands() {
    return {
        {"totals", "[CONNECTION]",
         "period totals and byte totals: name, sessions, h:m:s, cost, sent, received (tab-separated)", 0,
         AnyCount, totals},
        {"daily", "CONNECTION [--from DATE] [--to DATE]",
         "the daily statistics: date, cost, minutes, megabytes (tab-separated)", 1, AnyCount, daily},
        {"log", "[--archive NAME]", "the session log, or a closed period's archive from Naplo", 0, AnyCount,
         printLog},
    };
}

} // namespace vonalor
