// vonalorctl: the command-line twin of the desktop program over the same data home.

#include "app/ctl_commands.h"
#include "app/platform_factory.h"
#include "core/data_home.h"
#include "platform/registry.h"
#include "platform/sim/scripted_dialogs.h"
#include "platform/temporary_folder.h"
#include "settings/installation.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"
#include "text/conversion_error.h"

#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace vonalor;

namespace {

std::vector<CtlCommand> allCommands() {
    std::vector<CtlCommand> commands;
    for (auto group : {settingsCommands, phonebookCommands, tariffCommands, booksCommands, simulateCommands,
                       monitorCommands, liveCommands, diagramCommands, exportCommands, tasksCommands}) {
        for (CtlCommand& command : group())
            commands.push_back(std::move(command));
    }
    return commands;
}

// Words wrapped to lines of at most `width` columns (counted in code points), each line after
// the first indented by `indent`.
std::string wrapped(const std::string& text, std::size_t firstColumn, std::size_t indent,
                    std::size_t width = 80) {
    auto columns = [](const std::string& word) {
        std::size_t count = 0;
        for (const char c : word)
            count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return count;
    };
    std::string out;
    std::size_t column = firstColumn;
    std::istringstream words(text);
    std::string word;
    bool lineEmpty = true;
    while (words >> word) {
        // An optional part "[--fee TEXT]" stays on one line.
        for (std::string more; word.starts_with('[') && !word.ends_with(']') && words >> more;)
            word += " " + more;
        if (!lineEmpty && column + 1 + columns(word) > width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += " ";
            ++column;
        }
        out += word;
        column += columns(word);
        lineEmpty = false;
    }
    return out;
}

constexpr const char* UsageLine = "Usage: vonalorctl [OPTION]... COMMAND [ARGS]";

std::string usageText(const std::vector<CtlCommand>& commands) {
    std::ostringstream text;
    text << UsageLine << "\n"
         << "Print and change the data of Vonalor, the monitor of dial-up Internet\n"
            "connections: its settings, books and logs, the tariff engine's prices, the\n"
            "platform's phonebook; simulate a session or watch the connections without\n"
            "windows.\n\n"
            "Commands:\n";
    // The summary goes on its own line under a long synopsis, so no line passes 80 columns.
    for (const CtlCommand& command : commands) {
        const std::string head = command.name + (command.synopsis.empty() ? "" : " " + command.synopsis);
        if (head.size() > 24)
            text << "  " << wrapped(head, 2, 6) << "\n"
                 << std::string(26, ' ') << wrapped(command.summary, 26, 26);
        else
            text << "  " << std::left << std::setw(24) << head << wrapped(command.summary, 26, 26);
        text << "\n";
    }
    text << "\nOptions:\n"
            "      --home=DIR        the data home (else $VONALOR_HOME, else\n"
            "                        $XDG_DATA_HOME/vonalor); a command that only reads needs\n"
            "                        an existing one\n"
            "      --platform=KIND   linux or sim (default: $VONALOR_PLATFORM, else linux)\n"
            "      --json            print the data as JSON, with raw numbers (a dot as the\n"
            "                        decimal separator, no thousands separators, times in\n"
            "                        seconds, dates as YYYY-MM-DD)\n"
            "  -h, --help            display this help and exit\n"
            "  -V, --version         output version information and exit\n"
            "\nExit status:\n"
            "  0  if OK,\n"
            "  1  if the command failed (a missing data home or file, a value that cannot be\n"
            "     read, a store that cannot be written),\n"
            "  2  if the command line is wrong.\n";
    return text.str();
}

std::string versionText() {
    return "vonalorctl (Vonalor) " VONALOR_VERSION "\n";
}

int usage(const std::string& problem) {
    if (!problem.empty())
        std::cerr << "vonalorctl: " << problem << "\n";
    std::cerr << UsageLine << "\nTry 'vonalorctl --help' for more information.\n";
    return CtlUsage;
}

struct Options {
    std::optional<std::string> home;
    PlatformKind platform = DefaultPlatformKind;
    bool json = false;
    std::vector<std::string> words;
};

std::optional<Options> parseOptions(int argc, char** argv, const std::vector<CtlCommand>& commands,
                                    int& exitCode) {
    Options options;
    if (const auto kind = defaultPlatformKind())
        options.platform = *kind;
    else {
        exitCode = usage(std::string(PlatformVariable) + " takes sim or linux");
        return std::nullopt;
    }
    bool literal = false; // after "--" every word is an argument
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const std::string& name) -> std::optional<std::string> {
            const std::string prefix = name + "=";
            if (arg.rfind(prefix, 0) == 0)
                return arg.substr(prefix.size());
            if (i + 1 < argc)
                return std::string(argv[++i]);
            return std::nullopt;
        };
        if (literal) {
            options.words.push_back(arg);
        } else if (arg == "--") {
            literal = true;
        } else if (arg == "--json") {
            options.json = true; // anywhere on the line: no command has a --json of its own
        } else if (!options.words.empty()) {
            options.words.push_back(arg); // after the command everything else is its arguments
        } else if (arg == "-h" || arg == "--help") {
            std::cout << usageText(commands);
            exitCode = CtlOk;
            return std::nullopt;
        } else if (arg == "-V" || arg == "--version") {
            std::cout << versionText();
            exitCode = CtlOk;
            return std::nullopt;
        } else if (arg == "--home" || arg.rfind("--home=", 0) == 0) {
            options.home = value("--home");
            if (!options.home || options.home->empty()) {
                // An empty folder name is a slip (an unset variable), never the default home.
                exitCode = usage("--home needs a folder");
                return std::nullopt;
            }
        } else if (arg == "--platform" || arg.rfind("--platform=", 0) == 0) {
            const auto text = value("--platform");
            const auto kind = text ? parsePlatformKind(*text) : std::nullopt;
            if (!kind) {
                exitCode = usage("--platform takes sim or linux");
                return std::nullopt;
            }
            options.platform = *kind;
        } else if (arg.size() > 1 && arg[0] == '-') {
            exitCode = usage("unknown option " + arg);
            return std::nullopt;
        } else {
            options.words.push_back(arg);
        }
    }
    if (options.words.empty()) {
        exitCode = usage("no command given");
        return std::nullopt;
    }
    return options;
}

// The data home a command works on; false (the reason on standard error) when it cannot have
// it. A query finds the home (a folder with its store: any other folder is not one) or fails; a
// command that stores makes the home, but only the last folder of a --home, so a mistyped path
// is not made silently.
bool findDataHome(CtlHome need, const Options& options, const std::filesystem::path& home) {
    std::error_code ec;
    if ((need == CtlHome::Reads || need == CtlHome::Changes) &&
        !std::filesystem::is_regular_file(home / RegistryFileName, ec)) {
        std::cerr << "vonalorctl: no data home at " << home.string()
                  << (std::filesystem::is_directory(home, ec)
                          ? ": the folder holds no " + std::string(RegistryFileName)
                          : std::string())
                  << " (vonalor, vonalorctl set or vonalorctl monitor makes it)\n";
        return false;
    }
    if (need == CtlHome::Creates && options.home && !std::filesystem::exists(home, ec) &&
        !std::filesystem::is_directory(home.parent_path(), ec)) {
        std::cerr << "vonalorctl: " << home.string() << ": the folder " << home.parent_path().string()
                  << " does not exist\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The data home keeps the books, the user name and the passwords: what the program makes
    // is the user's alone.
    ::umask(077);
    const std::vector<CtlCommand> commands = allCommands();
    int exitCode = CtlUsage;
    const std::optional<Options> options = parseOptions(argc, argv, commands, exitCode);
    if (!options)
        return exitCode;

    const std::string& name = options->words.front();
    const std::vector<std::string> arguments(options->words.begin() + 1, options->words.end());
    const CtlCommand* command = nullptr;
    for (const CtlCommand& candidate : commands) {
        if (candidate.name == name)
            command = &candidate;
    }
    if (!command)
        return usage("unknown command " + name);
    if (arguments.size() < command->minArgs || arguments.size() > command->maxArgs)
        return usage("usage: vonalorctl " + command->name + " " + command->synopsis);

    // A command that needs no data home runs on a scratch one, so a query leaves nothing behind.
    const CtlHome need = command->homeWith(arguments);
    std::unique_ptr<TemporaryFolder> scratch;
    std::filesystem::path home;
    if (need == CtlHome::None) {
        scratch = std::make_unique<TemporaryFolder>("vonalorctl");
        home = scratch->path();
        if (home.empty()) {
            std::cerr << "vonalorctl: cannot make a temporary folder\n";
            return CtlFailure;
        }
    } else {
        home = resolveDataHome(options->home);
        if (!findDataHome(need, *options, home))
            return CtlFailure;
    }
    // A query leaves the data home exactly as it found it: no mode tightened, no default stored,
    // no file made.
    const bool onlyReads = need == CtlHome::Reads;
    std::string error;
    std::vector<std::filesystem::path> tightened;
    if (!onlyReads && !prepareDataHome(home, &error, &tightened)) {
        std::cerr << "vonalorctl: " << error << "\n";
        return CtlFailure;
    }
    std::unique_ptr<Platform> platform = makePlatform(
        options->platform, home, &error, onlyReads ? HomeAccess::OnlyRead : HomeAccess::ReadWrite);
    if (!platform) {
        std::cerr << "vonalorctl: " << error << "\n";
        return CtlFailure;
    }
    try {
        if (!onlyReads) {
            provisionInstallation(platform->registry());
            installSounds(home);
        }
        if (!tightened.empty()) {
            // Most commands never write the program log, so this entry is written at once.
            ProgramLog note(platform->clock());
            note.AddProgramLogEntry(ProgramLog::Event, tightenedDataHomeText(home));
            ScriptedDialogs dialogs;
            dialogs.setEcho([](const ScriptedDialogs::Shown& shown) {
                std::cerr << "vonalorctl: " << shown.text << "\n";
            });
            note.SaveProgramLog(home / ProgramLogFileName, dialogs);
        }
        // The commands that show or change the system's connections have nothing to work on
        // without a backend: said plainly, not shown as an empty list.
        if (const std::string problem = platformProblem(*platform);
            !problem.empty() && (name == "entries" || name == "devices" || name == "status" ||
                                 name == "dial" || name == "hangup" || name == "monitor")) {
            std::cerr << "vonalorctl: " << problem << "\n";
            return CtlFailure;
        }
        ProgramLog log(platform->clock());
        SettingsStore store(platform->registry(), log);
        CtlContext context{home, *platform, store, log, std::cout, std::cerr, options->json};
        const int code = command->run(context, arguments);
        // Output that did not arrive (a full disk, a closed pipe) is a failure, not a success.
        if (!std::cout.flush()) {
            std::cerr << "vonalorctl: cannot write the output\n";
            return CtlFailure;
        }
        return code;
    } catch (const CtlUsageError& e) {
        return usage(e.message);
    } catch (const ConversionError& e) {
        std::cerr << "vonalorctl: " << e.what() << "\n";
        return CtlFailure;
    } catch (const StoreError& e) {
        // A damaged store says so: its values are unknown, not empty.
        std::cerr << "vonalorctl: " << e.what() << "\n";
        return CtlFailure;
    }
}
