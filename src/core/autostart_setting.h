#pragma once

namespace vonalor {

class Autostart;
class SettingsStore;

// "Automatikus indítás": StartUp says whether the desktop starts the program at logon, and the
// autostart entry follows it, when the box is clicked and at every start.
class AutostartSetting {
public:
    AutostartSetting(SettingsStore& store, Autostart& autostart) : m_store(store), m_autostart(autostart) {}

    // StartUp = "1" (a missing value counts as the installation's "1").
    bool wanted() const;
    // The first start's entry, unless StartUp says no.
    void firstStart();
    // At every start: an entry that StartUp = "0" forbids goes (one left by an older copy, or
    // written before the value was changed elsewhere). One that is wanted but missing stays
    // missing: the user may have taken it out in the desktop's own settings.
    void applyAtStart();
    // checkStartUp's click: StartUp is stored, the entry added or removed.
    void checkStartUpClick(bool checked);

private:
    SettingsStore& m_store;
    Autostart& m_autostart;
};

} // namespace vonalor
