/*
 * Keeps the companion window's part of the state: which figures it shows (KiseroJelOssz "1" for
 * the session's, "2" for the totals), its place, and the figures it shows. load and figuresChosen
 * set the choice and mark Aspect::Companion. sessionAppeared, sessionConnected, secondCounted and
 * sessionEnded follow a session from start to end and mark nothing themselves.
 */
#include "companion/companion_figures.h"

#include "core/core_ports.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "text/regional.h"

namespace vonalor {

CompanionFigures::CompanionFigures(const CorePorts& ports, CoreContext& core, CompanionState& state)
    : m_ports(ports), m_core(core), m_state(state) {}

void CompanionFigures::load() {
    const std::string figures = m_ports.store.ReadSetting(setting::KiseroJelOssz);
    // Any other stored value leaves both choices as they were and marks no change.
    if (figures == "1" || figures == "2") {
        m_state.rdbtnJelenChecked = figures == "1";
        m_state.rdbtnOsszChecked = figures == "2";
        m_core.changed(static_cast<Aspects>(Aspect::Companion));
    }
}

void CompanionFigures::figuresChosen(bool totals) {
    // The setting is stored before the state is changed, "2" for the totals.
    m_ports.store.WriteSetting(setting::KiseroJelOssz, totals ? "2" : "1");
    m_state.rdbtnJelenChecked = !totals;
    m_state.rdbtnOsszChecked = totals;
    m_core.changed(static_cast<Aspects>(Aspect::Companion));
}

int CompanionFigures::placement(const char* name, int fallback) {
    const std::string text = m_ports.store.ReadSetting(name);
    // Parsed by the Hungarian regional rules; a text that fails, such as "abc" for KiseroBal, is
    // noted with "40" as the fallback and 40 is used.
    if (const auto value = Regional::hungarian().parseInt(text))
        return *value;
    m_core.noteBadSetting(name, text, std::to_string(fallback));
    return fallback;
}

bool CompanionFigures::sessionConnected() {
    SettingsStore& store = m_ports.store;
    bool shown = false;
    // The window is placed and shown only when the KiseroAblak flag is set and Elrejtes does not
    // pass readNotOff.
    if (store.readFlag(setting::KiseroAblak) && !store.readNotOff(setting::Elrejtes)) {
        // A value that only places a window never stops the session's books.
        m_state.left = placement("KiseroBal", 40);
        m_state.top = placement("KiseroTop", 40);
        m_state.shown = true;
        shown = true;
    }
    // The dial items are disabled whether the window was shown or not.
    m_state.dialItemsEnabled = false;
    return shown;
}

void CompanionFigures::secondCounted(const DurationState& duration, const CostState& cost,
                                     const PeriodTotalsState& totals) {
    const std::string figures = m_ports.store.ReadSetting(setting::KiseroJelOssz);
    // The choice is read again every second, so a new choice applies from the next second; any
    // other value keeps the figures shown last.
    if (figures == "1") {
        m_state.cost = cost.lbJelenKoltseg;
        m_state.hours = duration.lbOra;
        m_state.minutes = duration.lbPerc;
        m_state.seconds = duration.lbMPerc;
    } else if (figures == "2") {
        m_state.cost = totals.lbOsszKoltseg;
        m_state.hours = totals.lbOsszOra;
        m_state.minutes = totals.lbOsszPerc;
        m_state.seconds = totals.lbOsszMPerc;
    }
}

void CompanionFigures::sessionEnded() {
    m_state.dialItemsEnabled = true;
    m_state.cost = "0";
    m_state.hours = m_state.minutes = m_state.seconds = "00";
    m_state.name = "   ----   ";
    // Only the left position moves, to 2000; top keeps its value.
    if (m_ports.store.readNotOff(setting::KiseroAblak))
        m_state.left = 2000;
}

} // namespace vonalor
