#pragma once

#include "core/core_context.h"
#include "core/main_window_state.h"

#include <functional>
#include <string>

namespace vonalor {

struct CorePorts;

// The countdown window's logic (TfrmFigyelmeztet) and the power actions. The window only
// renders the task state's countdown part and forwards its buttons. It is not modal in the
// core: whoever asked for it has already done its part, so nothing waits for its end.
class Countdown {
public:
    // `bringWindowBack` hides the tray icon and brings the main window to the foreground.
    Countdown(const CorePorts& ports, CoreContext& core, TaskState& state,
              std::function<void()> bringWindowBack);

    // WarningAction "bont", "kikapcs" or "hiber". One asked for while a countdown is shown waits
    // for its end, so that neither is lost.
    void show(const std::string& warningAction);
    // Timer1: one second of the countdown; at its end the action is carried out.
    void TimerFigyelmeztetTimer();
    // "&Rendben": do it now.
    void BitBtn1Click();
    // "Mégse", Esc and the close box.
    void BitBtn2Click();
    // TimerHibernalas: the hibernation, one second after the window closed.
    void TimerHibernalasTimer();

    // ShutDownComputer and HibernateComputer: a refusal is told and logged, never silent.
    bool ShutDownComputer();
    bool HibernateComputer();

    static std::string labelFor(const std::string& warningAction);

private:
    void close();

    const CorePorts& m_ports;
    CoreContext& m_core;
    TaskState& m_state;
    std::function<void()> m_bringWindowBack;
};

} // namespace vonalor
