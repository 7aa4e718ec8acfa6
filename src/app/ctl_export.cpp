// vonalorctl: settings export and import.

#include "app/ctl_commands.h"
#include "core/data_home.h"
#include "platform/instance_lock.h"
#include "settings/connection_record.h"
#include "settings/settings_export.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"

#include <optional>
#include <ostream>

namespace vonalor {

namespace {

// args[0] always exists, since the table gives export exactly one argument.
int exportCommand(CtlContext& ctx, const std::vector<std::string>& args) {
    const std::filesystem::path file = exportFileName(args[0]);
    const ExportResult result = exportSettings(ctx.store, file);
    // Skipped values are reported, but they do not make the export fail.
    for (const std::string& skipped : result.skipped)
        ctx.err << "vonalorctl: left out, a line cannot carry its text (a line break, a | or bytes that "
                   "are not text): "
                << skipped << "\n";
    if (!result.written) {
        ctx.err << "vonalorctl: " << result.error << "\n";
        return CtlFailure;
    }
    ctx.out << result.values << " values written to " << file.string() << "\n";
    // The event is logged only after the file is written. If the program log cannot be saved, the
    // exit is a failure even though the export file exists.
    ctx.log.AddProgramLogEntry(ProgramLog::Event, ExportedEventText);
    return saveProgramLog(ctx) ? CtlOk : CtlFailure;
}

int importCommand(CtlContext& ctx, const std::vector<std::string>& args) {
    ImportChoice choice;
    std::optional<std::string> file;
    // Flags may come in any order and may repeat harmlessly; the one non-dash argument is the
    // file.
    for (const std::string& arg : args) {
        if (arg == "--no-tariffs")
            choice.tariffs = false;
        else if (arg == "--no-discounts")
            choice.discounts = false;
        else if (arg == "--no-totals")
            choice.totals = false;
        else if (!arg.empty() && arg[0] == '-')
            throw CtlUsageError{"import: unknown option " + arg};
        else if (file)
            throw CtlUsageError{"import takes one file"};
        else
            file = arg;
    }
    if (!file)
        throw CtlUsageError{"import needs a file"};

    // The running program holds the settings it reads; held while importing, the lock also
    // keeps a program from starting halfway through.
    InstanceLock lock(ctx.home / LockFileName);
    if (!lock.valid()) {
        ctx.err << "vonalorctl: " << lock.error() << "\n";
        return CtlFailure;
    }
    // Finding the lock file already there is taken to mean a program holds this home, so nothing
    // is imported.
    if (lock.alreadyExisted()) {
        ctx.err << "vonalorctl: the program runs on " << ctx.home.string()
                << "; close it (or import from its settings page) before importing\n";
        return CtlFailure;
    }
    // Only the phonebook entries that checkPhonebook keeps are passed to the import as this home's
    // connections.
    const std::vector<std::string> connections = checkPhonebook(ctx.platform.ras().entries()).kept;
    const ImportResult result = importSettings(ctx.store, *file, choice, connections, false, true);
    if (!result.written) {
        ctx.err << "vonalorctl: " << result.error << "\n";
        return CtlFailure;
    }
    // The notes are printed only after a successful write.
    for (const ImportNote& note : result.plan.notes)
        ctx.err << "vonalorctl: " << importNoteText(note, true) << "\n";
    ctx.out << result.plan.values.size() << " values imported, " << result.plan.heldBack << " held back\n";
    ctx.log.AddProgramLogEntry(ProgramLog::Event, ImportedEventText);
    return saveProgramLog(ctx) ? CtlOk : CtlFailure;
}

} // namespace

// export needs an existing home, which it changes through its program log. import may create one.
// Its maxArgs of 4 is the file plus the three --no-* flags.
std::vector<CtlCommand> exportCommands() {
    return {
        {"export", "FILE.vlr", "write every setting into a settings file (.vlr is added when missing)", 1, 1,
         exportCommand, CtlHome::Changes},
        {"import", "FILE.vlr [--no-tariffs] [--no-discounts] [--no-totals]",
         "read a settings file into the store, all of it or nothing; --no-* keep this home's own "
         "tariffs, discounts or totals of its connections",
         1, 4, importCommand, CtlHome::Creates},
    };
}

} // namespace vonalor
