/*
 * Keeps the scheduled-task list in step with its file and runs due tasks from the Feladatok timer.
 * On each tick, every row's date and time texts are compared with the clock's formatted date and
 * time, or its cost limit with the live cost texts. A due row is advanced or removed and the list
 * is saved before the row's action runs, and afterwards the timer's sleep is set. The editor
 * operations all end in listChanged, which wakes or parks the timer and writes the file.
 * costChanged forces a one-second pace only when a cost task is dated today.
 */
#include "tasks/task_runner.h"

#include "core/core_ports.h"
#include "core/data_home.h"
#include "core/message_dialogs.h"
#include "platform/clock.h"
#include "platform/power.h"
#include "platform/shell.h"
#include "platform/timer_service.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"
#include "text/regional.h"

#include <algorithm>
#include <system_error>

namespace vonalor {

namespace {

// The comparison needs a number on each side; a display or a stored value that is not one
// (no discount for this connection, say) keeps the task waiting.
bool atLeast(const std::string& value, const std::string& limit) {
    // Both texts are parsed with the Hungarian number format. For example, value "1250,5" against
    // limit "1200" gives true, while an empty value gives false.
    const Regional& regional = Regional::hungarian();
    const auto v = regional.parseFloat(value);
    const auto l = regional.parseFloat(limit);
    return v && l && *v >= *l;
}

} // namespace

TaskRunner::TaskRunner(const CorePorts& ports, CoreContext& core, TaskState& state,
                       const SessionState& session, const CostState& cost, const PeriodTotalsState& totals,
                       std::function<void()> bringWindowBack)
    : m_ports(ports), m_core(core), m_state(state), m_session(session), m_cost(cost), m_totals(totals),
      m_countdown(ports, core, state, std::move(bringWindowBack)) {}

std::filesystem::path TaskRunner::file() const {
    return m_ports.home / TaskListFileName;
}

// A missing file, or an error while checking for it, leaves the list untouched and reports
// nothing.
void TaskRunner::load() {
    std::error_code ec;
    ListViewLoadFailure failure;
    if (std::filesystem::exists(file(), ec) &&
        !LoadListViewFile(m_state.list, file(), m_ports.dialogs, m_ports.log, &failure)) {
        // A list that starts empty without a word looks like lost tasks: say what happened
        // (a foreign file has had its box) and where the file is.
        std::string text = failure.foreignMarker ? "" : "Feladatok/Programnapló betöltési hiba!\r";
        if (!failure.keptAs.empty())
            text += "A(z) \"" + std::string(TaskListFileName) + "\" fájl megőrizve \"" +
                    failure.keptAs.filename().string() + "\" néven; a feladatlista " +
                    (m_state.list.empty() ? std::string("üresen indul.")
                                          : "a belőle beolvasható " + std::to_string(m_state.list.size()) +
                                                " feladattal indul.");
        else if (failure.keptInPlace)
            text += "A(z) \"" + std::string(TaskListFileName) +
                    "\" fájlt nem sikerült félretenni: a program nem írja felül, ezért a feladatok "
                    "változásai nem kerülnek mentésre.";
        // The '\r' only separates the heading from a detail. When no detail follows it is trimmed,
        // and when the text is then empty nothing is reported.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (!text.empty())
            m_core.report(CoreContext::Notice::Error, text);
    }
    // An empty list parks the timer, and pace 1 makes the first tick come within a second.
    m_core.timer(TimerId::Feladatok).setDormant(m_state.list.empty());
    m_core.timer(TimerId::Feladatok).setPace(1);
}

// Failure is reported here; listChanged does not look at the result.
bool TaskRunner::save() {
    if (SaveListViewFile(m_state.list, file(), m_ports.log))
        return true;
    m_core.report(CoreContext::Notice::Error,
                  "A(z) \"" + std::string(TaskListFileName) + "\" fájl nem írható.");
    return false;
}

void TaskRunner::listChanged() {
    // With no task the runner has nothing to look at until one is added; a task added or
    // changed may be due at once (a cost already reached), so the next second looks.
    m_core.timer(TimerId::Feladatok).setDormant(m_state.list.empty());
    m_core.timer(TimerId::Feladatok).setPace(1);
    m_core.changed(static_cast<Aspects>(Aspect::Window));
    save();
}

// Dates are compared as formatted texts and times as exact strings. A time task is therefore due
// only in the second whose formatted time equals its column's text.
bool TaskRunner::due(const ListRow& row, const std::string& today, const std::string& nowTime) {
    if (row.subItems.size() < taskColumn::Count)
        return false;
    const auto action = taskActionOf(row.caption);
    // A repeat the editor never writes would stay due and run on every tick: never due.
    if (!action || !taskRepeatOf(row.subItems[taskColumn::Repeat]))
        return false;
    const std::string& value = row.subItems[taskColumn::TriggerValue];
    const bool onDate = row.subItems[taskColumn::Date] == today;
    // A dial ignores the trigger column entirely.
    if (*action == TaskAction::Dial)
        return onDate && value == nowTime;
    const auto trigger = taskTriggerOf(row.subItems[taskColumn::Trigger]);
    if (!trigger || !onDate)
        return false;
    switch (*trigger) {
    case TaskTrigger::Time:
        return value == nowTime;
    case TaskTrigger::SessionCost:
        // The session-cost trigger compares the current-cost text, and the total-cost trigger
        // compares the total-cost text.
        return atLeast(m_cost.lbJelenKoltseg, value);
    case TaskTrigger::TotalCost:
        return atLeast(m_totals.lbOsszKoltseg, value);
    case TaskTrigger::DiscountEnd: {
        // A connection without a discount (none stored, or zero) has none to run out.
        const std::string discount = m_ports.store.ReadSettingQuiet(m_session.lbKapcsNeve + "KedvErteke");
        const auto amount = Regional::hungarian().parseFloat(discount);
        return amount && *amount > 0 && atLeast(m_totals.lbOsszKoltseg, discount);
    }
    }
    return false;
}

// Called only for rows that due() accepted, so the repeat text is known to parse.
bool TaskRunner::advance(std::size_t row, const Date& today) {
    ListRow& task = m_state.list[row];
    switch (*taskRepeatOf(task.subItems[taskColumn::Repeat])) {
    case TaskRepeat::Once:
        // Erasing shifts later rows down. The true result tells the tick loop not to step past the
        // row that slid in.
        m_state.list.erase(m_state.list.begin() + static_cast<std::ptrdiff_t>(row));
        return true;
    case TaskRepeat::Daily:
        // Counted from today, not from the old date: a task comes at its time of day again.
        task.subItems[taskColumn::Date] = Regional::hungarian().formatDate(addDays(today, 1));
        return false;
    case TaskRepeat::Weekly:
        task.subItems[taskColumn::Date] = Regional::hungarian().formatDate(addDays(today, 7));
        return false;
    }
    return false;
}

// For example, with now at 10:00:00, a time task at 10:00:30 today gives 30000. A task earlier
// today is in the past and is ignored, and with no future row the result is 60000. A cost task
// counts from its date's default time of day, so only a future-dated one shortens the sleep.
int TaskRunner::sleepAfter(const ListRows& rows, const DateTime& now) {
    const Regional& regional = Regional::hungarian();
    const std::int64_t nowMs = toEpochMs(now);
    std::int64_t sleep = LongestSleepMs;
    for (const ListRow& row : rows) {
        if (row.subItems.size() < taskColumn::Count || !taskRepeatOf(row.subItems[taskColumn::Repeat]))
            continue;
        const auto action = taskActionOf(row.caption);
        const auto trigger = taskTriggerOf(row.subItems[taskColumn::Trigger]);
        const auto date = regional.parseDate(row.subItems[taskColumn::Date]);
        if (!action || !date || (*action != TaskAction::Dial && !trigger))
            continue;
        TimeOfDay at; // a cost task can be due from the start of its day
        if (*action == TaskAction::Dial || *trigger == TaskTrigger::Time) {
            const auto time = regional.parseTime(row.subItems[taskColumn::TriggerValue]);
            if (!time)
                continue;
            at = *time;
        }
        const std::int64_t ahead = toEpochMs({*date, at}) - nowMs;
        if (ahead > 0)
            sleep = std::min(sleep, ahead);
    }
    // The result is at most LongestSleepMs, so it fits in an int.
    return static_cast<int>(std::max<std::int64_t>(1, sleep));
}

// Only non-dial rows with a cost or discount trigger count; the repeat column is not checked here.
bool TaskRunner::watchesCost(const ListRows& rows, const std::string& today) {
    return std::any_of(rows.begin(), rows.end(), [&today](const ListRow& row) {
        if (row.subItems.size() < taskColumn::Count || row.subItems[taskColumn::Date] != today)
            return false;
        const auto action = taskActionOf(row.caption);
        const auto trigger = taskTriggerOf(row.subItems[taskColumn::Trigger]);
        return action && *action != TaskAction::Dial && trigger && *trigger != TaskTrigger::Time;
    });
}

// An empty list leaves the pace as listChanged set it, with the timer parked.
void TaskRunner::pace() {
    if (!m_state.list.empty())
        m_core.timer(TimerId::Feladatok).setPace(sleepAfter(m_state.list, m_ports.clock.now()));
}

// The three texts joined by tabs form a fingerprint, so a repeat notification with the same values
// returns early. The connection name is included so that a change of connection rechecks discount
// tasks.
void TaskRunner::costChanged() {
    std::string costs = m_cost.lbJelenKoltseg + "\t" + m_totals.lbOsszKoltseg + "\t" + m_session.lbKapcsNeve;
    if (costs == m_seenCosts || m_state.list.empty())
        return;
    m_seenCosts = std::move(costs);
    if (watchesCost(m_state.list, Regional::hungarian().formatDate(m_ports.clock.now().date)))
        m_core.timer(TimerId::Feladatok).setPace(1);
}

void TaskRunner::TimerFeladatokTimer() {
    if (m_state.list.empty())
        return;
    const Regional& regional = Regional::hungarian();
    const DateTime now = m_ports.clock.now();
    // Recording what this tick saw stops a later costChanged with the same values from asking for
    // another tick.
    m_seenCosts = m_cost.lbJelenKoltseg + "\t" + m_totals.lbOsszKoltseg + "\t" + m_session.lbKapcsNeve;
    const std::string today = regional.formatDate(now.date);
    const std::string nowTime = regional.formatTime(now.time);
    // i advances only when the row stays at i; after an erase, the next row is examined at the
    // same index.
    for (std::size_t i = 0; i < m_state.list.size();) {
        if (!due(m_state.list[i], today, nowTime)) {
            ++i;
            continue;
        }
        // This copy is taken because advance may erase or rewrite the row. The action uses the
        // texts as they were when the row was due.
        const ListRow task = m_state.list[i];
        // The task moves on, on disk too, before it acts: a switch-off or a crash on its way
        // cannot bring it back, and a repeating one is not left in the past.
        if (!advance(i, now.date))
            ++i;
        // Each due task is saved on its own, before its action runs.
        listChanged();
        runAction(task);
    }
    pace();
}

void TaskRunner::runAction(const ListRow& task) {
    const std::string& value = task.subItems[taskColumn::ActionValue];
    const bool warn = task.subItems[taskColumn::Warning] == WarnYes;
    // due() already parsed the caption, so the optional holds a value.
    switch (*taskActionOf(task.caption)) {
    case TaskAction::Dial:
        // An empty entry dials nothing.
        if (!value.empty())
            m_core.dial(value, DialVariant::Task);
        return;
    case TaskAction::HangUp:
        if (warn)
            m_countdown.show("bont");
        else
            m_core.hangUp();
        return;
    case TaskAction::PowerOff:
        if (warn)
            m_countdown.show("kikapcs");
        else
            m_countdown.ShutDownComputer();
        return;
    case TaskAction::Hibernate:
        if (warn)
            m_countdown.show("hiber");
        else
            m_countdown.HibernateComputer();
        return;
    case TaskAction::StartProgram:
        startProgram(value);
        return;
    case TaskAction::OpenPage:
        openPage(value);
        return;
    }
}

// A refused start is written to the program log and reported, together with the refusal text.
void TaskRunner::startProgram(const std::string& path) {
    const PowerOutcome outcome = m_ports.programs.start(path);
    if (outcome.accepted)
        return;
    const std::string text = "A(z) \"" + path + "\" program nem indítható: " + outcome.refusal;
    m_ports.log.AddProgramLogEntry(ProgramLog::Error, text);
    m_core.report(CoreContext::Notice::Error, text);
}

void TaskRunner::openPage(const std::string& address) {
    if (m_ports.shell.open(address))
        return;
    const std::string text =
        "A(z) \"" + address + "\" weblap nem nyitható meg: nincs program, amely megnyitná.";
    m_ports.log.AddProgramLogEntry(ProgramLog::Error, text);
    m_core.report(CoreContext::Notice::Error, text);
}

bool TaskRunner::addTask(const TaskDraft& draft, std::string* problem) {
    std::string why = taskDraftProblem(draft);
    if (!why.empty()) {
        if (problem)
            *problem = why;
        return false;
    }
    // The general "KedvErteke" setting is only displayed in a discount task's value column; due()
    // reads the per-connection setting instead.
    ListRow row = taskRow(draft, m_ports.store.ReadSettingQuiet("KedvErteke"));
    const std::string caption = row.caption;
    m_state.list.push_back(std::move(row));
    m_ports.log.AddProgramLogEntry(ProgramLog::Event, "\"" + caption + "\" feladat hozzáadva!");
    listChanged();
    return true;
}

bool TaskRunner::changeTask(std::size_t row, const ListRow& original, const TaskDraft& draft,
                            std::string* problem) {
    std::string why = taskDraftProblem(draft);
    if (!why.empty()) {
        if (problem)
            *problem = why;
        return false;
    }
    // The runner may have run the task while the editor was open: the row number then names
    // another task, which must not be overwritten.
    std::size_t at = row;
    // Whole rows are compared. If the task is found nowhere, for example because a once task ran
    // while the editor was open, the edit is added as a new task.
    if (at >= m_state.list.size() || !(m_state.list[at] == original)) {
        at = m_state.list.size();
        for (std::size_t i = 0; i < m_state.list.size(); ++i) {
            if (m_state.list[i] == original) {
                at = i;
                break;
            }
        }
    }
    if (at == m_state.list.size())
        return addTask(draft, problem);
    m_state.list[at] = taskRow(draft, m_ports.store.ReadSettingQuiet("KedvErteke"));
    m_ports.log.AddProgramLogEntry(ProgramLog::Event,
                                   "\"" + m_state.list[at].caption + "\" feladat módosítva!");
    listChanged();
    return true;
}

bool TaskRunner::removeTask(std::size_t row) {
    if (row >= m_state.list.size())
        return false;
    const std::string caption = m_state.list[row].caption;
    m_state.list.erase(m_state.list.begin() + static_cast<std::ptrdiff_t>(row));
    m_ports.log.AddProgramLogEntry(ProgramLog::Event, "\"" + caption + "\" feladat törölve!");
    listChanged();
    return true;
}

bool TaskRunner::deleteTask(std::size_t row) {
    if (row >= m_state.list.size())
        return false;
    const ListRow original = m_state.list[row];
    // The confirmation is modal, and only a Yes answer goes on.
    if (CaptionedMessageBox(m_ports.dialogs, "Megerősités", "Biztosan kitörli ezt a feladatot ?", 4, 4) !=
        results::Yes)
        return false;
    // Ticks run while the question is open: the task may have moved or gone meanwhile.
    for (std::size_t i = 0; i < m_state.list.size(); ++i) {
        // The search starts at the old row and wraps around. For example, with 5 rows and row 3,
        // it checks 3, 4, 0, 1, 2, so among equal rows the nearest one at or after the old
        // position is removed.
        const std::size_t at = (row + i) % m_state.list.size();
        if (m_state.list[at] == original)
            return removeTask(at);
    }
    return false;
}

} // namespace vonalor
