#pragma once

#include "core/core_view.h"
#include "core/timer_table.h"
#include "platform/ras.h"

#include <string>

namespace vonalor {

class Timer;

// Who dials: the user (the watcher follows the entry chosen in the phonebook list) or a task
// (the watcher follows the task's entry for the rest of the run).
enum class DialVariant { Entry, Task };

// Who asked for a dial or a hang-up: the window's user, who is told of a failure in a box, or
// the command line, which is answered with the text.
enum class Asker { Window, CommandLine };

// What a feature room asks of the program core: its timers, the view's change marks and the
// failure reports. A room writes only its own part of the state and reaches no other room.
class CoreContext {
public:
    enum class Notice { Failure, Error };

    virtual ~CoreContext() = default;
    virtual Timer& timer(TimerId id) const = 0;
    // Notes what changed; told to the view at the end of the event (at once outside one).
    virtual void changed(Aspects aspects) = 0;
    // Shows a failure once a run; true when the text had not been shown before.
    virtual bool report(Notice kind, const std::string& text) = 0;
    // A value that only tunes a display was not a number: logged once a run.
    virtual void noteBadSetting(const std::string& name, const std::string& text,
                                const std::string& fallback) = 0;
    // The view, told of everything so far, for a call that opens a window or lets events run.
    virtual CoreView* settledView() = 0;
    // An action's first step in the window's help mode: the hint is shown instead and the action
    // stops (true); otherwise a hint still shown is closed.
    bool helpInstead(bool helpMode, const char* hint) {
        CoreView* view = settledView();
        if (helpMode) {
            if (view)
                view->showHintBubble(hint);
            return true;
        }
        if (view)
            view->closeHintBubble();
        return false;
    }
    // Dialling and hanging up, for the rooms that do it for the user (tasks, downloads, hotkeys).
    virtual RasOutcome dial(const std::string& entry, DialVariant variant, Asker asker = Asker::Window) = 0;
    // Fails without a reason when no connection was up, with one when the system refused.
    virtual RasOutcome hangUp(Asker asker = Asker::Window) = 0;
};

} // namespace vonalor
