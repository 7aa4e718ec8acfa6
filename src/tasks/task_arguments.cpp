/*
 * Turns a "tasks add" or "tasks remove" control request into a TaskDraft or a removal.
 * parseTaskArguments walks the words after "add", filling the draft option by option and throwing
 * TaskArgumentError at the first word it cannot use. Once all words are read, it checks the action
 * against the condition and the --value, using the phonebook entries and the connection up now.
 * answerTasksRequest turns those errors and the runner's answer into a reply code and text: 0
 * done, 1 refused by the runner or no such task, 2 a malformed request.
 */
#include "tasks/task_arguments.h"

#include "tasks/task_runner.h"
#include "text/regional.h"

#include <algorithm>
#include <map>
#include <optional>

namespace vonalor {

namespace {

// Action and repeat words are matched exactly, case included.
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

// Moves i onto the value so that the caller's loop skips it; an option given last, as in "add
// --at", throws "--at needs a value".
std::string needValue(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size())
        throw TaskArgumentError{args[i] + " needs a value"};
    return args[++i];
}

void setTrigger(TaskDraft& draft, TaskTrigger trigger) {
    // Any second condition is refused, even the same kind given twice.
    if (draft.trigger)
        throw TaskArgumentError{"a task has one condition: --at, --session-cost, --total-cost or --discount"};
    draft.trigger = trigger;
}

} // namespace

TaskDraft parseTaskArguments(const std::vector<std::string>& args, const Date& today,
                             const std::vector<std::string>& entries,
                             const std::optional<std::string>& activeConnection) {
    const Regional& regional = Regional::hungarian();
    TaskDraft draft;
    draft.date = today;
    // Held until every option is read, because what --value must be depends on the action, which
    // may come later.
    std::optional<std::string> value;
    // Starts at 1 because args[0] is the "add" word.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--action") {
            const std::string word = needValue(args, i);
            const auto found = actionWords.find(word);
            if (found == actionWords.end())
                throw TaskArgumentError{"unknown action '" + word + "'"};
            // A repeated --action, --date, --repeat or --value overwrites the earlier one; only
            // the condition options are limited to one.
            draft.action = found->second;
        } else if (option == "--at") {
            const std::string text = needValue(args, i);
            const auto time = regional.parseTime(text);
            if (!time)
                throw TaskArgumentError{"--at takes a time of day as H:MM:SS, not '" + text + "'"};
            setTrigger(draft, TaskTrigger::Time);
            draft.time = *time;
        } else if (option == "--session-cost" || option == "--total-cost") {
            // The condition is set before the value is taken, so a second condition is reported
            // even when its value is missing; the cost is kept as text and is not checked here.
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
                throw TaskArgumentError{"--date takes a date as YYYY.MM.DD., not '" + text + "'"};
            draft.date = *date;
        } else if (option == "--repeat") {
            const std::string word = needValue(args, i);
            const auto found = repeatWords.find(word);
            if (found == repeatWords.end())
                throw TaskArgumentError{"--repeat takes once, daily or weekly, not '" + word + "'"};
            draft.repeat = found->second;
        } else {
            throw TaskArgumentError{"unknown option " + option + " for tasks add"};
        }
    }
    if (!draft.action)
        throw TaskArgumentError{"tasks add needs --action"};
    // With no condition at all, trigger is empty and differs from Time, so that dial task is
    // refused too.
    if (*draft.action == TaskAction::Dial && draft.trigger != TaskTrigger::Time)
        throw TaskArgumentError{"a dial task runs at a time of day: give --at and no other condition"};
    if (draft.warn && !canWarn(*draft.action))
        throw TaskArgumentError{"--warn is for hangup, poweroff and hibernate only"};
    switch (*draft.action) {
    case TaskAction::Dial: {
        // The value must equal an entry exactly.
        if (!value || std::find(entries.begin(), entries.end(), *value) == entries.end())
            throw TaskArgumentError{
                "a dial task needs --value with a phonebook entry (see vonalorctl entries)"};
        draft.actionValue = *value;
        break;
    }
    case TaskAction::HangUp:
        // As the editor: while a connection is up it is the one hung up (and shown); else the
        // entry chosen, or none.
        if (activeConnection) {
            if (value && *value != *activeConnection)
                throw TaskArgumentError{
                    "\"" + *activeConnection +
                    "\" is connected: a hangup task hangs up that connection; leave out --value"};
            draft.actionValue = *activeConnection;
        } else {
            if (value && std::find(entries.begin(), entries.end(), *value) == entries.end())
                throw TaskArgumentError{
                    "--value of a hangup task is a phonebook entry (see vonalorctl entries)"};
            // Without --value the draft stores an empty text, for no entry.
            draft.actionValue = value.value_or("");
        }
        break;
    case TaskAction::PowerOff:
    case TaskAction::Hibernate:
        // Shown only: the connection up at the time of saving, else "Nincs".
        if (value)
            throw TaskArgumentError{"poweroff and hibernate take no --value: the row shows the connection up "
                                    "now, or Nincs"};
        // The stored value comes from the connection up now, never from the arguments.
        draft.actionValue = activeConnection.value_or(NoConnectionValue);
        break;
    case TaskAction::StartProgram:
    case TaskAction::OpenPage:
        // Only emptiness is checked; the path or address is taken as given.
        if (!value || value->empty())
            throw TaskArgumentError{"a program or page task needs --value with the path or address"};
        draft.actionValue = *value;
        break;
    }
    return draft;
}

ControlReply answerTasksRequest(TaskRunner& runner, const ControlRequest& request, const Date& today,
                                const std::vector<std::string>& entries,
                                const std::optional<std::string>& activeConnection) {
    // Drops the request's first word, so args[0] is the subcommand.
    const std::vector<std::string> args(request.begin() + 1, request.end());
    if (args.empty())
        return {2, "tasks add ... or tasks remove N\n"};
    if (args[0] == "add") {
        TaskDraft draft;
        try {
            draft = parseTaskArguments(args, today, entries, activeConnection);
        } catch (const TaskArgumentError& e) {
            return {2, e.message + "\n"};
        }
        std::string problem;
        if (!runner.addTask(draft, &problem))
            return {1, problem + "\n"};
        return {0, ""};
    }
    if (args[0] == "remove" && args.size() == 2) {
        const auto number = Regional::hungarian().parseInt(args[1]);
        // Tasks are numbered from 1 for the user and indexed from 0: "remove 3" removes index 2,
        // and 0, negatives or non-numbers fail before the runner is asked.
        if (!number || *number < 1 || !runner.removeTask(static_cast<std::size_t>(*number - 1)))
            return {1, "no task " + args[1] + " (numbered from 1, as vonalorctl tasks lists them)\n"};
        return {0, ""};
    }
    // Anything else, including remove with no number or with extra words, is a usage error.
    return {2, "tasks add ... or tasks remove N\n"};
}

} // namespace vonalor
