#pragma once

#include "platform/control_socket.h"
#include "tasks/task_list.h"
#include "text/date_time.h"

#include <optional>
#include <string>
#include <vector>

namespace vonalor {

// A task given in words, as `vonalorctl tasks add` takes it (the words after "add"):
//   --action dial|hangup|poweroff|hibernate|program|page
//   (--at H:MM:SS | --session-cost FT | --total-cost FT | --discount)
//   [--value TEXT] [--warn] [--date YYYY.MM.DD.] [--repeat once|daily|weekly]
// Read the same by the command line and by the running program it asks.
struct TaskArgumentError {
    std::string message;
};

inline constexpr const char* TaskArgumentsSynopsis =
    "add --action dial|hangup|poweroff|hibernate|program|page (--at H:MM:SS | --session-cost FT | "
    "--total-cost FT | --discount) [--value TEXT] [--warn] [--date YYYY.MM.DD.] [--repeat once|daily|weekly]";

// The draft the words give; `args` starts with "add". Throws TaskArgumentError for words that
// do not make a task; `entries` are the phonebook's, for a dial or hang-up task's entry.
// `activeConnection` is the connection up now, if any: as in the editor, a hang-up, switch-off
// or hibernation task then shows it; without one a hang-up shows the entry given (or nothing)
// and the other two "Nincs".
TaskDraft parseTaskArguments(const std::vector<std::string>& args, const Date& today,
                             const std::vector<std::string>& entries,
                             const std::optional<std::string>& activeConnection);

class TaskRunner;

// The running program's answer to "tasks add ..." and "tasks remove N": the change is made on
// its own list, which it writes at once, so the list and the file stay one.
ControlReply answerTasksRequest(TaskRunner& runner, const ControlRequest& request, const Date& today,
                                const std::vector<std::string>& entries,
                                const std::optional<std::string>& activeConnection);

} // namespace vonalor
