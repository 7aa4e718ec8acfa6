/*
 * Fills the costs page's figures in the shared CostsViewState: a chosen connection's stored period
 * totals, its byte counts converted to the selected unit and grouped, and the bill summed over
 * every phonebook entry. A unit change or a session event re-runs or hides that display. Each
 * change tells the core that the totals aspect changed. Whether a session is up is read from the
 * session's status text.
 */
#include "stats/costs_view.h"

#include "core/core_ports.h"
#include "settings/settings_store.h"
#include "text/regional.h"

namespace vonalor {

std::string ByteUnitValue(std::uint64_t bytes, ByteUnit unit) {
    // Mbyte divides by 1048576, Kbyte by 1024 and any other unit by 1; for example, 3145728 bytes
    // in Mbyte give 3 before formatting.
    const long double divisor = unit == ByteUnit::Mbyte   ? 1048576.0L
                                : unit == ByteUnit::Kbyte ? 1024.0L
                                                          : 1.0L;
    return Regional::hungarian().formatFloat(static_cast<long double>(bytes) / divisor);
}

std::string ByteUnitValue(std::string_view bytes, ByteUnit unit) {
    return ByteUnitValue(digitsOnly(bytes), unit);
}

CostsView::CostsView(const CorePorts& ports, CoreContext& core, CostsViewState& state,
                     const SessionState& session, const PhonebookState& phonebook)
    : m_ports(ports), m_core(core), m_state(state), m_session(session), m_phonebook(phonebook) {}

// Any status text other than the no-connection one, including an empty text, counts as a session
// being up.
bool CostsView::connectionUp() const {
    return m_session.lbKapcsAllap != "Nincs Kapcsolat";
}

void CostsView::comboKapcsKoltChange(const std::string& connection) {
    m_core.changed(static_cast<Aspects>(Aspect::Totals));
    m_state.chooserText = connection;
    // The stored figures are marked as shown only while no session is up.
    m_state.figuresShown = !connectionUp();
    SettingsStore& store = m_ports.store;
    if (connection.empty()) {
        // No record to read: the figures stand at nothing, the bill is still that of all.
        m_state.caption = "Nincs kapcsolat kiválasztva";
        m_state.lbOsszOra = m_state.lbOsszPerc = m_state.lbOsszMPerc = "00";
        m_state.lbOsszKoltseg = "0";
        m_state.lbOsszKuldBajt = m_state.lbOsszFogadBajt = "0";
    } else {
        m_state.caption = connection + " költségei ";
        m_state.lbOsszOra = store.ReadSetting(connection + "OsszOra");
        m_state.lbOsszPerc = store.ReadSetting(connection + "OsszPerc");
        m_state.lbOsszMPerc = store.ReadSetting(connection + "OsszMPerc");
        m_state.lbOsszKoltseg = store.ReadSetting(connection + "OsszKoltseg");
        m_state.lbOsszKuldBajt =
            GroupThousands(ByteUnitValue(store.ReadSetting(connection + "KuldottBajt"), m_state.byteUnit));
        m_state.lbOsszFogadBajt =
            GroupThousands(ByteUnitValue(store.ReadSetting(connection + "FogadottBajt"), m_state.byteUnit));
    }
    // The bill adds each phonebook entry's stored total whichever connection is chosen, so it is
    // also computed when the choice is empty.
    long double bill = 0;
    for (const std::string& entry : m_phonebook.entries)
        bill += store.readFloat(entry + "OsszKoltseg");
    m_state.lbszamla = Regional::hungarian().formatFloat(bill);
}

void CostsView::rdbMbClick(ByteUnit unit) {
    m_state.byteUnit = unit;
    m_core.changed(static_cast<Aspects>(Aspect::Totals));
    // During a session the next cost step shows the bytes in the new unit.
    if (!connectionUp())
        comboKapcsKoltChange(m_state.chooserText);
}

void CostsView::sessionConnected() {
    m_state.figuresShown = false;
    m_core.changed(static_cast<Aspects>(Aspect::Totals));
}

void CostsView::sessionEnded() {
    m_state.figuresShown = false;
    m_state.chooserText.clear();
    m_core.changed(static_cast<Aspects>(Aspect::Totals));
}

} // namespace vonalor
