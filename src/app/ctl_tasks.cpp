// vonalorctl: the scheduled tasks, as the "Feladatok" page lists and edits them.

#include "app/ctl_commands.h"
#include "app/ctl_output.h"
#include "core/data_home.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/sim/scripted_dialogs.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"
#include "tasks/task_arguments.h"
#include "tasks/task_list.h"
#include "text/regional.h"

#include <algorithm>
#include <map>
#include <ostream>

namespace vonalor {

namespace {

// Questions of the list file's reader go to standard error; nobody answers them.
struct EchoDialogs {
    ScriptedDialogs dialogs;
    explicit EchoDialogs(std::ostream& err) {
        dialogs.setEcho([&err](const ScriptedDialogs::Shown& shown) {
            err << "vonalorctl: " << shown.caption << ": " << shown.text << "\n";
        });
    }
};

// The list as it is on disk; false (said) when the file is there but could not be read whole.
bool readList(CtlContext& ctx, ListRows& rows) {
    const std::filesystem::path file = ctx.home / TaskListFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return true;
    EchoDialogs echo(ctx.err);
    if (LoadListViewFile(rows, file, echo.dialogs, ctx.log))
        return true;
    ctx.err << "vonalorctl: " << TaskListFileName << " is damaged; it was set aside and left as it was\n";
    echo.dialogs.clear();
    ctx.log.SaveProgramLog(ctx.home / ProgramLogFileName, echo.dialogs);
    return false;
}

// A change is refused while the program runs on this home: its list in memory is the one that
// counts, and it writes it after every change of its own.
bool programRuns(CtlContext& ctx) {
    InstanceLock lock(ctx.home / LockFileName);
    if (!lock.valid()) {
        ctx.err << "vonalorctl: " << lock.error() << "\n";
        return true;
    }
    if (lock.alreadyExisted()) {
        ctx.err << "vonalorctl: a Vonalor fut ezen az adatkönyvtáron; a feladatokat most a programban "
                   "lehet módosítani (vagy zárja be a programot)\n";
        return true;
    }
    return false;
}

bool writeList(CtlContext& ctx, const ListRows& rows) {
    EchoDialogs echo(ctx.err);
    const bool written = SaveListViewFile(rows, ctx.home / TaskListFileName, ctx.log);
    ctx.log.SaveProgramLog(ctx.home / ProgramLogFileName, echo.dialogs);
    if (!written)
        ctx.err << "vonalorctl: " << TaskListFileName << " could not be written\n";
    return written;
}

// A row's fields: its texts as the page shows them; in JSON the warning is true or false and a
// date that reads as one is YYYY-MM-DD. Columns a hand-written row has beyond the six are kept.
std::vector<CtlField> taskFields(const ListRow& row) {
    static const char* const names[taskColumn::Count] = {"trigger", "triggerValue", "actionValue",
                                                         "warning", "date",         "repeat"};
    std::vector<CtlField> fields{CtlField::text("action", row.caption)};
    for (std::size_t i = 0; i < row.subItems.size(); ++i) {
        const std::string& text = row.subItems[i];
        const std::string name = i < taskColumn::Count ? names[i] : "column" + std::to_string(i + 2);
        if (i == taskColumn::Warning) {
            fields.push_back(CtlField{name, text, text == WarnYes ? "true" : "false"});
        } else if (const auto date = Regional::hungarian().parseDate(text); i == taskColumn::Date && date) {
            fields.push_back(CtlField::date(name, *date).shownAs(text));
        } else {
            fields.push_back(CtlField::text(name, text));
        }
    }
    return fields;
}

int listTasks(CtlContext& ctx) {
    ListRows rows;
    if (!readList(ctx, rows))
        return CtlFailure;
    CtlOutput output(ctx);
    for (const ListRow& row : rows)
        output.row(taskFields(row));
    return CtlOk;
}

int addTask(CtlContext& ctx, const std::vector<std::string>& args) {
    TaskDraft draft;
    try {
        // Without a running program (which answers itself, below) the system says what is up.
        std::optional<std::string> active;
        if (const auto up = ctx.platform.ras().activeConnections(); !up.empty())
            active = up.front().entryName;
        draft =
            parseTaskArguments(args, ctx.platform.clock().now().date, ctx.platform.ras().entries(), active);
    } catch (const TaskArgumentError& e) {
        throw CtlUsageError{e.message};
    }
    const std::string problem = taskDraftProblem(draft);
    if (!problem.empty()) {
        ctx.err << "vonalorctl: " << problem << "\n";
        return CtlFailure;
    }
    // A running program keeps the list: it adds the task to its own and writes it.
    ControlRequest request{"tasks"};
    request.insert(request.end(), args.begin(), args.end());
    if (const auto code = askTheRunningProgram(ctx, request))
        return *code;
    if (programRuns(ctx))
        return CtlFailure;
    ListRows rows;
    if (!readList(ctx, rows))
        return CtlFailure;
    rows.push_back(taskRow(draft, ctx.store.ReadSettingQuiet("KedvErteke")));
    ctx.log.AddProgramLogEntry(ProgramLog::Event, "\"" + rows.back().caption + "\" feladat hozzáadva!");
    return writeList(ctx, rows) ? CtlOk : CtlFailure;
}

int removeTask(CtlContext& ctx, const std::vector<std::string>& args) {
    if (args.size() != 2)
        throw CtlUsageError{"usage: vonalorctl tasks remove N"};
    const auto number = Regional::hungarian().parseInt(args[1]);
    if (const auto code = askTheRunningProgram(ctx, {"tasks", "remove", args[1]}))
        return *code;
    if (programRuns(ctx))
        return CtlFailure;
    ListRows rows;
    if (!readList(ctx, rows))
        return CtlFailure;
    if (!number || *number < 1 || static_cast<std::size_t>(*number) > rows.size()) {
        ctx.err << "vonalorctl: no task " << args[1] << ": the list has " << rows.size()
                << " (numbered from 1, as vonalorctl tasks lists them)\n";
        return CtlFailure;
    }
    const auto at = rows.begin() + (*number - 1);
    ctx.log.AddProgramLogEntry(ProgramLog::Event, "\"" + at->caption + "\" feladat törölve!");
    rows.erase(at);
    return writeList(ctx, rows) ? CtlOk : CtlFailure;
}

} // namespace

std::vector<CtlCommand> tasksCommands() {
    return {
        {"tasks", "[add OPTIONS | remove N]",
         "the scheduled tasks (tab-separated, as the Feladatok page lists them); " +
             std::string(TaskArgumentsSynopsis) + " adds one; remove N removes the Nth",
         0, 64,
         [](CtlContext& ctx, const std::vector<std::string>& args) {
             if (args.empty())
                 return listTasks(ctx);
             if (args[0] == "add")
                 return addTask(ctx, args);
             if (args[0] == "remove")
                 return removeTask(ctx, args);
             throw CtlUsageError{"unknown tasks command '" + args[0] + "'"};
         },
         CtlHome::Reads,
         // `add` and `remove` store the list, so they make the data home as `set` does.
         [](const std::vector<std::string>& args) {
             return !args.empty() && (args[0] == "add" || args[0] == "remove") ? CtlHome::Creates
                                                                               : CtlHome::Reads;
         }},
    };
}

} // namespace vonalor
