/*
 * Builds the tray icon's hint and picture on each icon tick from the session, duration and cost
 * texts and from the last second's traffic flags, writing them into the shared TrayState. It also
 * answers whether the tray menu and its firewall item may be offered as the menu opens.
 */
#include "core/tray_status.h"

#include "core/core_ports.h"
#include "platform/ras.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"

namespace vonalor {

void TrayStatus::TimerIkonTimer(const SessionState& session, const DurationState& duration,
                                const CostState& cost, bool sent, bool received) {
    const bool active = session.lbKapcsAllap != "Nincs Kapcsolat";
    if (active)
        m_state.hint = "Költség   : " + cost.lbJelenKoltseg + " Ft\rIdőtartam : " + duration.lbOra + ":" +
                       duration.lbPerc + ":" + duration.lbMPerc + "\rFogadott  : " + session.lbBajtFogad +
                       " byte\rKüldött   : " + session.lbBajtKuld + " byte";
    else
        m_state.hint = "Nincs aktív kapcsolat";
    // Traffic decides the picture before the connection does: sent alone gives Sending even
    // without a session, and only with no traffic at all does the active flag choose between Quiet
    // and NoConnection.
    if (sent && received)
        m_state.picture = TrayPicture::Both;
    else if (sent)
        m_state.picture = TrayPicture::Sending;
    else if (received)
        m_state.picture = TrayPicture::Receiving;
    else
        m_state.picture = active ? TrayPicture::Quiet : TrayPicture::NoConnection;
}

bool TrayStatus::menuOffered() const {
    return !m_ports.store.readNotOff(setting::JelszoMinim);
}

bool TrayStatus::firewallItemOffered() {
    // The flag latches: after one differing description the ras port is not asked again and the
    // item stays hidden.
    if (!m_firewallHidden && m_ports.ras.dialUpNetworkingDescription() != "DUN WinXP Szervizcsomag 2")
        m_firewallHidden = true;
    return !m_firewallHidden;
}

} // namespace vonalor
