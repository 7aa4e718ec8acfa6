#pragma once

#include "tasks/list_view_file.h"
#include "text/date_time.h"

#include <array>
#include <optional>
#include <string>

namespace vonalor {

// A task is a row of the task list: the action as caption, then six columns of texts, the
// action's number as image number. The runner reads the texts back, so they are kept exact.
enum class TaskAction { Dial = 0, HangUp = 1, PowerOff = 2, Hibernate = 3, StartProgram = 4, OpenPage = 5 };
enum class TaskTrigger { Time = 0, SessionCost = 1, TotalCost = 2, DiscountEnd = 3 };
enum class TaskRepeat { Once = 0, Daily = 1, Weekly = 2 };

inline constexpr std::array<const char*, 6> TaskActionTexts = {
    "Kapcsolódás",      "Kapcsolat bontása", "Számítógép kikapcsolása", "Számítógép hibernálása",
    "Program indítása", "Weblap megnyitása",
};
// The double spaces of the session cost's text are part of it.
inline constexpr std::array<const char*, 4> TaskTriggerTexts = {
    "Ha az időpont",
    "Ha a  jelenlegi  kapcsolat  költsége",
    "Ha az aktív kapcsolat összköltsége",
    "Ha lejár a kedvezmény",
};
inline constexpr std::array<const char*, 3> TaskRepeatTexts = {"Egyszer", "Minden nap", "Hetente"};

// The columns after the caption.
namespace taskColumn {
inline constexpr std::size_t Trigger = 0, TriggerValue = 1, ActionValue = 2, Warning = 3, Date = 4,
                             Repeat = 5;
inline constexpr std::size_t Count = 6;
} // namespace taskColumn

inline constexpr const char* WarnYes = "Igen";
inline constexpr const char* WarnNo = "Nem";
inline constexpr const char* NoConnectionValue = "Nincs";

std::optional<TaskAction> taskActionOf(const std::string& text);
std::optional<TaskTrigger> taskTriggerOf(const std::string& text);
std::optional<TaskRepeat> taskRepeatOf(const std::string& text);
// Only these three actions can be announced by a countdown.
bool canWarn(TaskAction action);

// What the editor (or the command line) chose, before it becomes the row's texts.
struct TaskDraft {
    std::optional<TaskAction> action;
    std::optional<TaskTrigger> trigger;
    TimeOfDay time;          // the time trigger's time of day
    std::string costLimit;   // the cost triggers' whole forints
    std::string actionValue; // the entry, path or address as the editor settled it
    bool warn = false;
    Date date;
    TaskRepeat repeat = TaskRepeat::Once;
};

// The notice for a draft that lacks its action or its trigger's value.
inline constexpr const char* EmptyFieldsCaption = "Figyelem : Üres kulcsmezők";
inline constexpr const char* EmptyFieldsText =
    "Kérem töltse ki a  mezőket és válasszon a műveletek és kapcsolatok közzül!";

// Empty when the draft can be stored; else why not (the empty-fields text, or a limit that is
// not a whole number of forints).
std::string taskDraftProblem(const TaskDraft& draft);
// The row's texts. A dial is always at a time and never announced; only hang-up, switch-off and
// hibernation carry a warning. `discountValue` is the general discount setting, shown only.
ListRow taskRow(const TaskDraft& draft, const std::string& discountValue);
// The draft a row reads back as (the editor's Edit); nullopt for a row the editor never writes.
std::optional<TaskDraft> taskDraftOf(const ListRow& row);

} // namespace vonalor
