/*
 * Converts between a TaskDraft and the texts of a task-list row, and checks a draft before it is
 * stored. The lookups turn a text into the enum whose number is its index in the matching text
 * array, so the arrays' order and the enum values must stay in step. taskRow writes a draft as
 * caption plus six columns, and taskDraftOf reads those texts back. taskDraftProblem decides
 * whether a draft may become a row at all.
 */
#include "tasks/task_list.h"

#include "text/regional.h"

#include <algorithm>

namespace vonalor {

namespace {

// Linear search for an exact match. The index found becomes the enum value, so "Egyszer" at index
// 0 of TaskRepeatTexts gives TaskRepeat::Once. A text that differs even by one space gives
// nullopt.
template <typename Enum, std::size_t N>
std::optional<Enum> indexOf(const std::array<const char*, N>& texts, const std::string& text) {
    for (std::size_t i = 0; i < N; ++i) {
        if (text == texts[i])
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

// True for 1 to 15 ASCII digits. "1500" and "007" pass, while "", "15,5" and "-3" fail.
bool wholeForints(const std::string& text) {
    return !text.empty() && text.size() <= 15 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<TaskAction> taskActionOf(const std::string& text) {
    return indexOf<TaskAction>(TaskActionTexts, text);
}

std::optional<TaskTrigger> taskTriggerOf(const std::string& text) {
    return indexOf<TaskTrigger>(TaskTriggerTexts, text);
}

std::optional<TaskRepeat> taskRepeatOf(const std::string& text) {
    return indexOf<TaskRepeat>(TaskRepeatTexts, text);
}

bool canWarn(TaskAction action) {
    return action == TaskAction::HangUp || action == TaskAction::PowerOff || action == TaskAction::Hibernate;
}

std::string taskDraftProblem(const TaskDraft& draft) {
    if (!draft.action)
        return EmptyFieldsText;
    // A dial's trigger is not looked at, so a dial draft with no trigger still passes; taskRow
    // likewise forces the time trigger for a dial.
    if (*draft.action == TaskAction::Dial)
        return {}; // always at its time
    if (!draft.trigger)
        return EmptyFieldsText;
    switch (*draft.trigger) {
    case TaskTrigger::Time:
    case TaskTrigger::DiscountEnd:
        return {};
    case TaskTrigger::SessionCost:
    case TaskTrigger::TotalCost:
        if (draft.costLimit.empty())
            return EmptyFieldsText;
        // The editor's fields take digits only; the command line is held to the same.
        if (!wholeForints(draft.costLimit))
            return "A költséghatár csak egész forint lehet (számjegyek): \"" + draft.costLimit + "\".";
        return {};
    }
    // Reached only when the trigger holds a value outside the enum's cases.
    return EmptyFieldsText;
}

ListRow taskRow(const TaskDraft& draft, const std::string& discountValue) {
    const Regional& regional = Regional::hungarian();
    // The defaults let a row be built even from a draft that taskDraftProblem would reject.
    const TaskAction action = draft.action.value_or(TaskAction::Dial);
    const TaskTrigger trigger =
        action == TaskAction::Dial ? TaskTrigger::Time : draft.trigger.value_or(TaskTrigger::Time);
    std::string triggerValue;
    switch (trigger) {
    case TaskTrigger::Time:
        triggerValue = regional.formatTime(draft.time);
        break;
    case TaskTrigger::SessionCost:
    case TaskTrigger::TotalCost:
        triggerValue = draft.costLimit;
        break;
    case TaskTrigger::DiscountEnd:
        triggerValue = discountValue;
        break;
    }
    ListRow row;
    // Indexing by the enum's number relies on each text array being in enum order.
    row.caption = TaskActionTexts[static_cast<std::size_t>(action)];
    // The image number equals the action's number, e.g. PowerOff gives 2.
    row.imageIndex = static_cast<std::int32_t>(action);
    row.subItems = {TaskTriggerTexts[static_cast<std::size_t>(trigger)],
                    triggerValue,
                    draft.actionValue,
                    draft.warn && canWarn(action) ? WarnYes : WarnNo,
                    regional.formatDate(draft.date),
                    TaskRepeatTexts[static_cast<std::size_t>(draft.repeat)]};
    return row;
}

std::optional<TaskDraft> taskDraftOf(const ListRow& row) {
    const Regional& regional = Regional::hungarian();
    // Short rows are rejected before any column is indexed.
    if (row.subItems.size() < taskColumn::Count)
        return std::nullopt;
    TaskDraft draft;
    draft.action = taskActionOf(row.caption);
    draft.trigger = taskTriggerOf(row.subItems[taskColumn::Trigger]);
    if (!draft.action)
        return std::nullopt;
    // A trigger text the editor does not know reads as the discount's, as the editor shows it.
    if (!draft.trigger)
        draft.trigger = TaskTrigger::DiscountEnd;
    const std::string& value = row.subItems[taskColumn::TriggerValue];
    // Only a time trigger needs its value parsed. A discount trigger leaves costLimit empty and
    // the time at its default.
    if (*draft.trigger == TaskTrigger::Time) {
        const auto time = regional.parseTime(value);
        if (!time)
            return std::nullopt;
        draft.time = *time;
    } else if (*draft.trigger != TaskTrigger::DiscountEnd) {
        draft.costLimit = value;
    }
    draft.actionValue = row.subItems[taskColumn::ActionValue];
    draft.warn = row.subItems[taskColumn::Warning] == WarnYes;
    const auto date = regional.parseDate(row.subItems[taskColumn::Date]);
    if (!date)
        return std::nullopt;
    draft.date = *date;
    // An unknown repeat text reads back as Once.
    draft.repeat = taskRepeatOf(row.subItems[taskColumn::Repeat]).value_or(TaskRepeat::Once);
    return draft;
}

} // namespace vonalor
