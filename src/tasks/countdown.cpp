/*
 * Runs the warning countdown through the shared TaskState. show loads the length into
 * countdownLabel2 and starts the Figyelmeztet timer, and each tick counts that text down; at its
 * end, or on BitBtn1Click, the warning action is carried out, while BitBtn2Click cancels. One
 * countdown is shown at a time: warnings asked for in the meantime queue in waitingWarnings, and
 * close starts the oldest. Hibernation goes through a second timer started by close, so it begins
 * only after the window is gone.
 */
#include "tasks/countdown.h"

#include "core/core_ports.h"
#include "platform/power.h"
#include "platform/timer_service.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"
#include "text/regional.h"

namespace vonalor {

namespace {

constexpr int DefaultSeconds = 5;

} // namespace

Countdown::Countdown(const CorePorts& ports, CoreContext& core, TaskState& state,
                     std::function<void()> bringWindowBack)
    : m_ports(ports), m_core(core), m_state(state), m_bringWindowBack(std::move(bringWindowBack)) {}

// Any word other than "bont" and "hiber", "kikapcs" included, gets the power-off label.
std::string Countdown::labelFor(const std::string& warningAction) {
    if (warningAction == "bont")
        return "A kapcsolat bontásáig hátralévő idő:";
    if (warningAction == "hiber")
        return "A számítógép hibernálásáig hátralévő idő:";
    return "A számítógép kikapcsolásáig hátralévő idő:";
}

void Countdown::show(const std::string& warningAction) {
    if (m_state.countdownShown) {
        m_state.waitingWarnings.push_back(warningAction);
        return;
    }
    m_state.warningAction = warningAction;
    if (m_bringWindowBack)
        m_bringWindowBack();
    // A length that cannot be counted down would never run out: the installation's five
    // seconds stand in, and the value is named in the log once.
    const std::string stored = m_ports.store.ReadSettingQuiet("JelezzenMPerc");
    const auto seconds = Regional::hungarian().parseInt(stored);
    // Only whole numbers from 1 to 3600 are used: "90" shows 90, while "0", "4000" or text fall
    // back to 5.
    if (seconds && *seconds >= 1 && *seconds <= 3600) {
        m_state.countdownLabel2 = std::to_string(*seconds);
    } else {
        m_core.noteBadSetting("JelezzenMPerc", stored, std::to_string(DefaultSeconds));
        m_state.countdownLabel2 = std::to_string(DefaultSeconds);
    }
    Timer& timer = m_core.timer(TimerId::Figyelmeztet);
    timer.setDormant(false);
    timer.setEnabled(true);
    m_state.countdownLabel1 = labelFor(warningAction);
    m_state.countdownShown = true;
    m_core.changed(static_cast<Aspects>(Aspect::Window));
}

void Countdown::TimerFigyelmeztetTimer() {
    if (!m_state.countdownShown) {
        m_core.timer(TimerId::Figyelmeztet).setEnabled(false);
        return;
    }
    // The remaining seconds live only in the label text. Started at "3", the first tick shows 2,
    // the second 1, and the third carries out the action; a text that does not parse counts as 2
    // and so becomes "1".
    if (m_state.countdownLabel2 != "1") {
        const auto left = Regional::hungarian().parseInt(m_state.countdownLabel2);
        m_state.countdownLabel2 = std::to_string(left.value_or(2) - 1);
        m_core.changed(static_cast<Aspects>(Aspect::Window));
        return;
    }
    BitBtn1Click();
}

void Countdown::BitBtn1Click() {
    m_core.timer(TimerId::Figyelmeztet).setEnabled(false);
    if (!m_state.countdownShown)
        return;
    // Copied before close, because close may show a queued warning and overwrite warningAction.
    const std::string action = m_state.warningAction;
    // Hibernation is not started here: proceedOnClose makes close start the Hibernalas timer.
    if (action == "hiber")
        m_state.proceedOnClose = true;
    // The window goes first: a refused request is told over the main window.
    close();
    if (action == "bont")
        m_core.hangUp();
    else if (action == "kikapcs")
        ShutDownComputer();
}

void Countdown::BitBtn2Click() {
    m_core.timer(TimerId::Figyelmeztet).setEnabled(false);
    if (!m_state.countdownShown)
        return;
    // Cleared so that close does not start a hibernation for a cancelled warning.
    m_state.proceedOnClose = false;
    close();
}

void Countdown::close() {
    m_state.countdownShown = false;
    // Checked before the queued warning below replaces warningAction.
    if (m_state.warningAction == "hiber" && m_state.proceedOnClose) {
        Timer& timer = m_core.timer(TimerId::Hibernalas);
        timer.setDormant(false);
        timer.setEnabled(true);
    }
    m_core.changed(static_cast<Aspects>(Aspect::Window));
    if (!m_state.waitingWarnings.empty()) {
        // Queued warnings are shown oldest first.
        const std::string next = m_state.waitingWarnings.front();
        m_state.waitingWarnings.erase(m_state.waitingWarnings.begin());
        show(next);
    }
}

void Countdown::TimerHibernalasTimer() {
    // Disabled first, so the timer fires once per request.
    m_core.timer(TimerId::Hibernalas).setEnabled(false);
    HibernateComputer();
}

bool Countdown::ShutDownComputer() {
    const PowerOutcome outcome = m_ports.power.powerOff();
    // The power port's refusal text goes to the log as an error and to the user; BitBtn1Click
    // ignores the returned result.
    if (!outcome.accepted) {
        const std::string text = "A számítógép kikapcsolását a rendszer nem engedte: " + outcome.refusal;
        m_ports.log.AddProgramLogEntry(ProgramLog::Error, text);
        m_core.report(CoreContext::Notice::Error, text);
    }
    return outcome.accepted;
}

bool Countdown::HibernateComputer() {
    const PowerOutcome outcome = m_ports.power.hibernate();
    if (!outcome.accepted) {
        const std::string text = "A számítógép hibernálását a rendszer nem engedte: " + outcome.refusal;
        m_ports.log.AddProgramLogEntry(ProgramLog::Error, text);
        m_core.report(CoreContext::Notice::Error, text);
    }
    return outcome.accepted;
}

} // namespace vonalor
