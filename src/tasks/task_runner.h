#pragma once

#include "core/core_context.h"
#include "core/main_window_state.h"
#include "tasks/countdown.h"
#include "tasks/task_list.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace vonalor {

struct CorePorts;

// The scheduled tasks: the list, the runner (TimerFeladatok), the editor's operations and the
// countdown. The list is written whole and atomically after every change, so a switch-off a
// task causes, or a crash, never loses the advance of a repeating task.
class TaskRunner {
public:
    TaskRunner(const CorePorts& ports, CoreContext& core, TaskState& state, const SessionState& session,
               const CostState& cost, const PeriodTotalsState& totals, std::function<void()> bringWindowBack);

    // Reads Feladatok.sav; a damaged file is reported and set aside, never overwritten.
    void load();
    // Writes Feladatok.sav; false (logged and told) when it could not be written.
    bool save();

    // One tick: every task that is due now runs once and moves on (or goes) before its action.
    void TimerFeladatokTimer();
    // The running cost or the totals may have moved: a cost task due today wants a tick.
    void costChanged();

    // On the real clock the runner sleeps until the next second a time task can be due (or a
    // cost task's day begins), at most a minute so that a clock set by hand is followed; cost
    // tasks are woken by the cost step instead. In milliseconds from `now`, at least 1.
    static int sleepAfter(const ListRows& rows, const DateTime& now);
    // Whether a task of the list waits for a cost on `today` (its date column's text).
    static bool watchesCost(const ListRows& rows, const std::string& today);
    static constexpr int LongestSleepMs = 60'000;

    // The editor's "&Rendben": `problem` receives why nothing was stored. The program log gets
    // "... feladat hozzáadva!" or "... módosítva!".
    bool addTask(const TaskDraft& draft, std::string* problem = nullptr);
    // Changes the task that was `original` at `row` when the editor opened: the runner may have
    // moved or removed it since, and then it is looked up again, or added anew.
    bool changeTask(std::size_t row, const ListRow& original, const TaskDraft& draft,
                    std::string* problem = nullptr);
    // Removes a task without asking ("... feladat törölve!"); false for a row that is not there.
    bool removeTask(std::size_t row);
    // The page's "Feladat törlése": asks first.
    bool deleteTask(std::size_t row);

    Countdown& countdown() { return m_countdown; }
    std::filesystem::path file() const;

private:
    bool due(const ListRow& row, const std::string& today, const std::string& nowTime);
    // Moves the row on (or removes it); true when it was removed.
    bool advance(std::size_t row, const Date& today);
    void runAction(const ListRow& row);
    void startProgram(const std::string& path);
    void openPage(const std::string& address);
    void listChanged();
    // Tells the timer how long it may sleep on the real clock (virtual time ticks as set).
    void pace();

    const CorePorts& m_ports;
    CoreContext& m_core;
    TaskState& m_state;
    const SessionState& m_session;
    const CostState& m_cost;
    const PeriodTotalsState& m_totals;
    Countdown m_countdown;
    std::string m_seenCosts; // the cost texts a tick has looked at
};

} // namespace vonalor
