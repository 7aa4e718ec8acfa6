#pragma once

#include "app/platform_factory.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vonalor {

class ProgramLog;
class SettingsStore;

// What a vonalorctl command works with.
struct CtlContext {
    std::filesystem::path home;
    Platform& platform;
    SettingsStore& store;
    ProgramLog& log;
    std::ostream& out;
    std::ostream& err;
    bool json = false; // --json: print through CtlOutput as JSON
};

// What every message of vonalorctl begins with.
inline constexpr const char* CtlPrefix = "vonalorctl: ";

inline constexpr int CtlOk = 0;
inline constexpr int CtlFailure = 1;
inline constexpr int CtlUsage = 2;

// Thrown by a command for a usage error (exit 2) with its message.
struct CtlUsageError {
    std::string message;
};

// What a command needs of the data home. A query never creates one, nor changes anything in
// it: it finds it (a folder with its store) or fails.
enum class CtlHome {
    Reads,   // an existing data home, left as it is (no store is made, no mode tightened)
    Changes, // an existing data home that the command writes to (its program log)
    Creates, // made when missing (a command that stores something)
    None,    // none at all: it runs on a private scratch home
};

struct CtlCommand {
    std::string name;
    std::string synopsis; // arguments as the help text shows them
    std::string summary;
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    std::function<int(CtlContext&, const std::vector<std::string>&)> run;
    CtlHome home = CtlHome::Reads;
    // For a command that only stores with some of its arguments: what it needs given them.
    std::function<CtlHome(const std::vector<std::string>&)> homeFor = nullptr;

    CtlHome homeWith(const std::vector<std::string>& arguments) const {
        return homeFor ? homeFor(arguments) : home;
    }
};

// The message for a connection that is neither a phonebook entry nor has a record here.
std::string unknownConnectionText(const std::string& name);
// Whether the data home or the platform knows the connection: its record (or a tariff of it) is
// stored, or it is an entry of the phonebook.
bool connectionKnown(CtlContext& ctx, const std::string& name);
// Writes this run's program log entries into the data home's program log file, as the program
// would; false (said on standard error) when the file could not be written.
bool saveProgramLog(CtlContext& ctx);

// Asks the program running on the data home and prints its answer; nullopt when none runs there.
std::optional<int> askTheRunningProgram(CtlContext& ctx, const std::vector<std::string>& request);

// Each group of commands lives in its own ctl_*.cpp.
std::vector<CtlCommand> settingsCommands();
std::vector<CtlCommand> tariffCommands();
std::vector<CtlCommand> phonebookCommands();
std::vector<CtlCommand> booksCommands();
std::vector<CtlCommand> simulateCommands();
std::vector<CtlCommand> monitorCommands();
std::vector<CtlCommand> liveCommands();
std::vector<CtlCommand> diagramCommands();
std::vector<CtlCommand> exportCommands();
std::vector<CtlCommand> tasksCommands();

} // namespace vonalor
