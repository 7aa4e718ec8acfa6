/*
 * Keeps the costs page's period figures in PeriodTotalsState: the billing period's dates and
 * month, the chosen connection's totals during a session, the byte totals in the unit chosen on
 * the costs page, and the bill of all connections. loadTotalsOnce seeds the totals from the store,
 * and showRunning adds the session's cost and bytes. secondCounted advances the shown time, and
 * sessionEnded resets everything to zero texts. The rollover timer closes a due period and
 * refreshes the header from the store.
 */
#include "stats/period_totals.h"

#include "core/core_ports.h"
#include "monitor/duration_counter.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "stats/billing_period.h"
#include "stats/costs_view.h"
#include "text/regional.h"

namespace vonalor {

namespace {

const char* const monthNames[] = {"Január", "Február",   "Március",    "Április", "Május",    "Június",
                                  "Július", "Augusztus", "Szeptember", "Október", "November", "December"};

// The month of a stored date from its characters 6 and 7; anything else is December.
std::string monthName(const std::string& date) {
    // For example, the pair 03 gives Március; only 01 to 11 are tested, so 12 reaches December
    // through the fallback.
    if (date.size() >= 7) {
        const std::string digits = date.substr(5, 2);
        for (int month = 1; month <= 11; ++month) {
            const char text[3] = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10),
                                  0};
            if (digits == text)
                return monthNames[month - 1];
        }
    }
    return monthNames[11];
}

// The hundred-thousandth the period total adds, read as the program's own text so it is the
// very value its decimal conversion gives.
const long double totalAddition = Regional::hungarian().toFloat("0,00001");

} // namespace

PeriodTotals::PeriodTotals(const CorePorts& ports, PeriodTotalsState& state, const SessionState& session,
                           const CostsViewState& costs)
    : m_ports(ports), m_state(state), m_session(session), m_costs(costs) {}

void PeriodTotals::windowCreated() {
    SettingsStore& store = m_ports.store;
    // Before the first start has set the period up there is none yet: nothing to report.
    if (store.ReadSettingQuiet(setting::ElsoInditas) == "1") {
        m_state.lbKezdDat = store.ReadSettingQuiet(setting::KezdoDatum);
        m_state.lbVegDat = store.ReadSettingQuiet(setting::VegDatum);
        return;
    }
    m_state.lbKezdDat = store.ReadSetting(setting::KezdoDatum);
    m_state.lbVegDat = store.ReadSetting(setting::VegDatum);
}

bool PeriodTotals::refreshPeriodHeader() {
    SettingsStore& store = m_ports.store;
    std::string start = store.ReadSettingQuiet(setting::KezdoDatum);
    std::string end = store.ReadSettingQuiet(setting::VegDatum);
    // Byte units are enabled when a connection is chosen on the costs page or a session is up. An
    // empty lbHonap forces the first refresh even when the dates and the flag already match.
    const bool unitsEnabled = !m_costs.chooserText.empty() || m_session.lbKapcsAllap != "Nincs Kapcsolat";
    if (start == m_state.lbKezdDat && end == m_state.lbVegDat && unitsEnabled == m_state.byteUnitsEnabled &&
        !m_state.lbHonap.empty())
        return false;
    m_state.lbHonap = monthName(start);
    m_state.lbKezdDat = std::move(start);
    m_state.lbVegDat = std::move(end);
    m_state.byteUnitsEnabled = unitsEnabled;
    return true;
}

void PeriodTotals::loadTotalsOnce(const std::string& connection) {
    // Totals are read only while the shown cost is the text "0", which sessionEnded restores. So a
    // session reads the stored totals on its first tick, and later ticks keep the running values.
    if (m_state.lbOsszKoltseg != "0")
        return;
    SettingsStore& store = m_ports.store;
    m_state.lbOsszKoltseg = store.ReadSetting(connection + "OsszKoltseg");
    m_state.lbOsszOra = store.ReadSetting(connection + "OsszOra");
    m_state.lbOsszPerc = store.ReadSetting(connection + "OsszPerc");
    m_state.lbOsszMPerc = store.ReadSetting(connection + "OsszMPerc");
}

void PeriodTotals::showRunning(const std::string& connection, const std::string& sessionCost,
                               const std::vector<std::string>& phonebook) {
    SettingsStore& store = m_ports.store;
    const Regional& regional = Regional::hungarian();
    // The cost is the stored total plus the session cost plus one hundred-thousandth, formatted
    // and then passed through TwoDecimals.
    m_state.lbOsszKoltseg = TwoDecimals(regional.formatFloat(store.readFloat(connection + "OsszKoltseg") +
                                                             regional.toFloat(sessionCost) + totalAddition));

    // The period's traffic on the cost page: the stored totals plus this session's.
    if (m_session.lbBajtKuld != "0")
        m_state.lbOsszKuldBajt = GroupThousands(ByteUnitValue(
            digitsOnly(m_session.lbBajtKuld) + digitsOnly(store.ReadSetting(connection + "KuldottBajt")),
            m_costs.byteUnit));
    if (m_session.lbBajtFogad != "0")
        m_state.lbOsszFogadBajt = GroupThousands(ByteUnitValue(
            digitsOnly(m_session.lbBajtFogad) + digitsOnly(store.ReadSetting(connection + "FogadottBajt")),
            m_costs.byteUnit));

    long double bill = 0;
    for (const std::string& entry : phonebook)
        bill += store.readFloat(entry + "OsszKoltseg");
    // The bill adds the session cost once on top of every stored total, without the
    // hundred-thousandth that the connection's own total gets.
    m_state.lbszamla = regional.formatFloat(bill + regional.toFloat(sessionCost));
}

void PeriodTotals::secondCounted() {
    DurationCounter::advanceClock(m_state.lbOsszOra, m_state.lbOsszPerc, m_state.lbOsszMPerc);
}

void PeriodTotals::sessionEnded() {
    m_state.lbOsszOra = m_state.lbOsszPerc = m_state.lbOsszMPerc = "00";
    m_state.lbOsszKoltseg = "0";
    m_state.lbOsszKuldBajt = "0";
    m_state.lbOsszFogadBajt = "0";
    m_state.lbszamla = "0";
}

bool PeriodTotals::TimerUjHonapTimer(const std::vector<std::string>& phonebook) {
    const bool closed = closeDuePeriod(m_ports.store, m_ports.home, m_ports.clock, phonebook);
    // The header is refreshed whether or not a period was closed, and its changed flag is not
    // passed on.
    refreshPeriodHeader();
    return closed;
}

} // namespace vonalor
