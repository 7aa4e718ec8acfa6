/*
 * Keeps the desktop's autostart entry in line with the StartUp setting, with wanted() as the test
 * shared by the three entry points.
 */
#include "core/autostart_setting.h"

#include "platform/autostart.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"

namespace vonalor {

bool AutostartSetting::wanted() const {
    // Any text other than "0" counts as wanted.
    return m_store.ReadSettingQuiet(setting::StartUp) != "0";
}

void AutostartSetting::firstStart() {
    if (wanted())
        m_autostart.add();
}

void AutostartSetting::applyAtStart() {
    // An entry is only ever removed here, never added.
    if (!wanted() && m_autostart.entry())
        m_autostart.remove();
}

void AutostartSetting::checkStartUpClick(bool checked) {
    m_store.WriteSetting(setting::StartUp, checked ? "1" : "0");
    // A list that cannot be written is not reported.
    if (checked)
        m_autostart.add();
    else
        m_autostart.remove();
}

} // namespace vonalor
