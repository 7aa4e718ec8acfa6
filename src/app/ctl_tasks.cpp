// vonalorctl: the scheduled tasks, as the "Feladatok" page lists and edits them.

#include "app/ctl_commands.h"
#include "core/data_home.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/sim/scripted_dialogs.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"
#include "tasks/task_list.h"
#include "text/regional.h"

#include <algorithm>
#include <map>
#include <ostream>

namespace vonalor {

namespace {

const std::map<std::string, TaskAction> actionWords = {
    {"dial", TaskAction::Dial},
    {"hangup", TaskAction::HangUp},
    {"poweroff", TaskAction::PowerOff},
    {"hibernate", TaskAction::Hibernate},
    {"program", TaskAction::StartProgram},
    {"page", TaskAction::OpenPage},
};
const std::map<std::string, TaskRepeat> repeatWords = {
    {"once", TaskRepeat::Once}, {"daily", TaskRepeat::Daily}, {"weekly", TaskRepeat::Weekly}};

const char* const AddSynopsis =
    "add --action dial|hangup|poweroff|hibernate|program|page (--at H:MM:SS | --session-cost FT | "
    "--total-cost FT | --discount) [--value TEXT] [--warn] [--date YYYY.MM.DD.] [--repeat once|daily|weekly]";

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

std::string needValue(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size())
        throw CtlUsageError{args[i] + " needs a value"};
    return args[++i];
}

void setTrigger(TaskDraft& draft, TaskTrigger trigger) {
    if (draft.trigger)
        throw CtlUsageError{"a task has one condition: --at, --session-cost, --total-cost or --discount"};
    draft.trigger = trigger;
}

TaskDraft parseDraft(CtlContext& ctx, const std::vector<std::string>& args) {
    const Regional& regional = Regional::hungarian();
    TaskDraft draft;
    draft.date = ctx.platform.clock().now().date;
    std::optional<std::string> value;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--action") {
            const std::string word = needValue(args, i);
            const auto found = actionWords.find(word);
            if (found == actionWords.end())
                throw CtlUsageError{"unknown action '" + word + "'"};
            draft.action = found->second;
        } else if (option == "--at") {
            const std::string text = needValue(args, i);
            const auto time = regional.parseTime(text);
            if (!time)
                throw CtlUsageError{"--at takes a time of day as H:MM:SS, not '" + text + "'"};
            setTrigger(draft, TaskTrigger::Time);
            draft.time = *time;
        } else if (option == "--session-cost" || option == "--total-cost") {
            setTrigger(draft, option == "--session-cost" ? TaskTrigger::SessionCost : TaskTrigger::TotalCost);
            draft.costLimit = needValue(args, i);
        } else if (option == "--discount") {
            setTrigger(draft, TaskTrigger::DiscountEnd);
        } else if (option == "--value") {
            value = needValue(args, i);
        } else if (option == "--warn") {
            draft.warn = true;
        } else if (option == "--date") {
            const std::string text = needValue(args, i);
            const auto date = regional.parseDate(text);
            if (!date)
                throw CtlUsageError{"--date takes a date as YYYY.MM.DD., not '" + text + "'"};
            draft.date = *date;
        } else if (option == "--repeat") {
            const std::string word = needValue(args, i);
            const auto found = repeatWords.find(word);
            if (found == repeatWords.end())
                throw CtlUsageError{"--repeat takes once, daily or weekly, not '" + word + "'"};
            draft.repeat = found->second;
        } else {
            throw CtlUsageError{"unknown option " + option + " for tasks add"};
        }
    }
    if (!draft.action)
        throw CtlUsageError{"tasks add needs --action"};
    if (*draft.action == TaskAction::Dial && draft.trigger != TaskTrigger::Time)
        throw CtlUsageError{"a dial task runs at a time of day: give --at and no other condition"};
    if (draft.warn && !canWarn(*draft.action))
        throw CtlUsageError{"--warn is for hangup, poweroff and hibernate only"};
    switch (*draft.action) {
    case TaskAction::Dial: {
        const auto entries = ctx.platform.ras().entries();
        if (!value || std::find(entries.begin(), entries.end(), *value) == entries.end())
            throw CtlUsageError{"a dial task needs --value with a phonebook entry (see vonalorctl entries)"};
        draft.actionValue = *value;
        break;
    }
    case TaskAction::HangUp:
    case TaskAction::PowerOff:
    case TaskAction::Hibernate:
        // Shown only: the connection at the time of saving, none from the command line.
        draft.actionValue = value.value_or(NoConnectionValue);
        break;
    case TaskAction::StartProgram:
    case TaskAction::OpenPage:
        if (!value || value->empty())
            throw CtlUsageError{"a program or page task needs --value with the path or address"};
        draft.actionValue = *value;
        break;
    }
    return draft;
}

int listTasks(CtlContext& ctx) {
    ListRows rows;
    if (!readList(ctx, rows))
        return CtlFailure;
    for (const ListRow& row : rows) {
        ctx.out << row.caption;
        for (const std::string& sub : row.subItems)
            ctx.out << "\t" << sub;
        ctx.out << "\n";
    }
    return CtlOk;
}

int addTask(CtlContext& ctx, const std::vector<std::string>& args) {
    const TaskDraft draft = parseDraft(ctx, args);
    const std::string problem = taskDraftProblem(draft);
    if (!problem.empty()) {
        ctx.err << "vonalorctl: " << problem << "\n";
        return CtlFailure;
    }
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
             std::string(AddSynopsis) + " adds one; remove N removes the Nth",
         0, 64,
         [](CtlContext& ctx, const std::vector<std::string>& args) {
             if (args.empty())
                 return listTasks(ctx);
             if (args[0] == "add")
                 return addTask(ctx, args);
             if (args[0] == "remove")
                 return removeTask(ctx, args);
             throw CtlUsageError{"unknown tasks command '" + args[0] + "'"};
         }},
    };
}

} // namespace vonalor
