#pragma once

#include "core/core_context.h"
#include "core/main_window_state.h"

#include <functional>
#include <string>

namespace vonalor {

struct CorePorts;

// What the "Kapcsolatok" page's fields hold when the user saves them.
struct EntryFields {
    std::string name, userName, password, phoneNumber;
    int deviceIndex = -1; // in the device list; -1 when none is chosen
};

// The "Kapcsolatok" page: an entry's stored values loaded, changed and saved; the entry's
// system properties (asking which entry when none is connected), the new-connection wizard,
// the system's default connection and the switch for the program's own "connected" notice.
// Owns the phonebook editing part of the state.
class PhonebookEditor {
public:
    // `refreshLists` reads the phonebook into every chooser again (after a rename).
    PhonebookEditor(const CorePorts& ports, CoreContext& core, PhonebookEditState& state,
                    const PhonebookState& phonebook, const SessionState& session, const WindowState& window,
                    std::function<void()> refreshLists);

    // The values read when the window is made.
    void load();
    void select(const std::string& entry);
    // "Eredeti értékek betöltése", and a click on the phonebook list.
    void BitBtn1Click();
    // "Változások elmentése".
    void BitBtn3Click(const EntryFields& fields);
    // "Tulajdonságok": the active or the chosen entry's system properties.
    void BitBtn8Click();
    // The chooser window closed; `chosen` is the entry picked there, empty when none.
    void connectionChooserClosed(const std::string& chosen);
    void TimerNincsKapModTulTimer();
    // "Új kapcsolat létrehozása".
    void BitBtn14Click();
    void ComboAlapKapcsChange(const std::string& entry);
    void CheckHelyetesitClick(bool checked);
    // "Mi ez ?".
    void Label64Click();

private:
    void loadEntry(const std::string& entry);
    // The entry the properties are for; empty when the request ends here.
    std::string propertiesEntry();
    void beep();

    const CorePorts& m_ports;
    CoreContext& m_core;
    PhonebookEditState& m_state;
    const PhonebookState& m_phonebook;
    const SessionState& m_session;
    const WindowState& m_window;
    std::function<void()> m_refreshLists;
};

} // namespace vonalor
