/*
 * Reads and writes the system's dial-up phonebook entries through the ras port, keeping the edited
 * values in PhonebookEditState and announcing each change through the core. Saving renames first
 * when the trimmed name differs, then writes the properties, then the dial parameters. A
 * properties request with no session runs in two passes: the first opens the connection chooser,
 * and the chooser's close sets a mark and wakes the NincsKapModTul timer, whose tick re-enters
 * BitBtn8Click to use the choice.
 */
#include "monitor/phonebook_editor.h"

#include "core/core_ports.h"
#include "platform/dialogs.h"
#include "platform/ras.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/timer_service.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"

#include <algorithm>

namespace vonalor {

namespace {

// Only spaces are trimmed, not tabs: "  Net 1 " gives "Net 1", and a text of spaces alone gives an
// empty name.
std::string trimmedSpaces(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // The last non-space position exists because a first one was found: in "  ab " first is 2,
    // last is 3, so the length is 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

constexpr const char* helyetesitExplanation =
    "A program mindazt tudja amit a Windows kapcsolat ablaka!Eltérés, hogy nem jelenít meg értesítést\r"
    "ha létrejön a kapcsolat,hogy egyszerre ne jelenejen meg 2 példányban!\r"
    "Amenyiben a Windowsosat kiakpcsolja és ezt bejelöli akkor a programból fog megjelenni!\r"
    "Amenyiben ezt szeretné tegye a következőket:\r"
    "- Nyissa meg a kapcsolat tulajdonság ablakát\r"
    "- Általános fület válassza ki\r"
    "- Vegye ki a pipát innen: Ikon megjelenitése az értesítési területen a kapcsolat ideje alatt.\r"
    "- Pipálja ki a programban ezt a kapcsolót: Helyettesítse a rendszer kapcsolat ablakát";

} // namespace

PhonebookEditor::PhonebookEditor(const CorePorts& ports, CoreContext& core, PhonebookEditState& state,
                                 const PhonebookState& phonebook, const SessionState& session,
                                 const WindowState& window, std::function<void()> refreshLists)
    : m_ports(ports), m_core(core), m_state(state), m_phonebook(phonebook), m_session(session),
      m_window(window), m_refreshLists(std::move(refreshLists)) {}

void PhonebookEditor::load() {
    m_state.defaultConnection = m_ports.store.ReadAutoDialSetting("DefaultInternet");
    // Any stored value other than "1" leaves the box unchecked; CheckHelyetesitClick writes only
    // "1" or "0".
    m_state.helyetesitChecked = m_ports.store.ReadSetting(setting::Helyetesit) == "1";
}

void PhonebookEditor::beep() {
    m_ports.sound.messageBeep(0x00);
}

void PhonebookEditor::select(const std::string& entry) {
    m_state.selected = entry;
}

void PhonebookEditor::BitBtn1Click() {
    if (m_core.helpInstead(m_window.helpMode, "Válassza ki a kapcsolatot tulajdonságai megtekintéséhez!"))
        return;
    // Cleared first so that with no selection nothing stays being edited; the change is announced
    // either way.
    m_state.editing.clear();
    if (!m_state.selected.empty())
        loadEntry(m_state.selected);
    m_core.changed(static_cast<Aspects>(Aspect::Phonebook));
}

void PhonebookEditor::loadEntry(const std::string& entry) {
    // Set before the query and cleared again on failure, so a failed load leaves no entry being
    // edited.
    m_state.editing = entry;
    const auto properties = m_ports.ras.entryProperties(entry);
    if (!properties) {
        m_state.editing.clear();
        beep();
        return;
    }
    const auto params = m_ports.ras.dialParams(entry);
    m_state.edKapcsNeve = entry;
    m_state.edTelSzam = properties->phoneNumber;
    // Missing dial parameters are not a failure: the user name and password are shown empty.
    m_state.edFelNev = params ? params->userName : std::string();
    m_state.edJelszo = params ? params->password : std::string();
    const auto& devices = m_phonebook.devices;
    const auto device = std::find_if(devices.begin(), devices.end(),
                                     [&](const RasDevice& d) { return d.name == properties->deviceName; });
    // The device's position in the phonebook's device list by name, or -1 when that device is not
    // listed.
    m_state.combEszTip = device == devices.end() ? -1 : static_cast<int>(device - devices.begin());
    m_state.dialEnabled = true;
    m_state.fieldsEnabled = true;
    // Counts completed loads; BitBtn8Click also raises it when it fills only the user name and
    // password.
    ++m_state.loads;
}

void PhonebookEditor::BitBtn3Click(const EntryFields& fields) {
    const auto& devices = m_phonebook.devices;
    // A device index outside the list beeps even when no entry is being edited; the empty-editing
    // case below returns silently.
    if (fields.deviceIndex < 0 || fields.deviceIndex >= static_cast<int>(devices.size())) {
        beep();
        return;
    }
    if (m_state.editing.empty())
        return;
    const std::string selectedBefore = m_state.selected;
    const std::string name = trimmedSpaces(fields.name);
    bool renamed = false;
    if (name != m_state.editing) {
        // A refused name or rename beeps and stops before anything else is written.
        if (!m_ports.ras.validateEntryName(name) || !m_ports.ras.renameEntry(m_state.editing, name)) {
            beep();
            return;
        }
        m_state.editing = name;
        renamed = true;
    }
    const RasDevice& device = devices[static_cast<std::size_t>(fields.deviceIndex)];
    const RasOutcome properties = m_ports.ras.setEntryProperties(
        m_state.editing, RasEntryProperties{fields.phoneNumber, device.name, device.type});
    RasOutcome params = RasOutcome::failed();
    // The dial parameters are written only after the properties were accepted; otherwise params
    // keeps its failed state.
    if (properties)
        params = m_ports.ras.setDialParams(m_state.editing, RasDialParams{fields.userName, fields.password});
    // One beep after the writes, whatever their outcome.
    beep();
    if (renamed) {
        // The renamed entry is listed under its new name everywhere, and stays chosen.
        m_state.selected = m_state.editing;
        if (m_refreshLists)
            m_refreshLists();
    }
    // Written properties are shown as stored, also when the dial parameters were refused: the
    // fields then tell the user which values did not stick.
    if (properties)
        loadEntry(m_state.editing);
    // The text of the first write that failed: the properties' when they failed, else the dial
    // parameters'. A box appears only when that text is not empty.
    const std::string& problem = !properties ? properties.problem : params.problem;
    if ((!properties || !params) && !problem.empty())
        m_ports.dialogs.plainError(problem);
    // Logged under the list selection held before the save, and logged even when a write failed.
    m_ports.log.AddProgramLogEntry(ProgramLog::Event, "\"" + selectedBefore + "\" értékei módosultak!");
    m_core.changed(Aspect::Phonebook | Aspect::Window);
}

std::string PhonebookEditor::propertiesEntry() {
    const std::vector<std::string>& listed = m_phonebook.entries;
    auto withinPhonebook = [this](const std::string& name) {
        return std::find(m_phonebook.known.begin(), m_phonebook.known.end(), name) != m_phonebook.known.end();
    };
    // With a session up the active connection is used: if it is not in the list nothing happens
    // silently; if it is listed but not in the known phonebook, a beep.
    if (m_session.connectionHandle != 0) {
        if (std::find(listed.begin(), listed.end(), m_session.connectionName) == listed.end())
            return {};
        if (!withinPhonebook(m_session.connectionName)) {
            beep();
            return {};
        }
        return m_session.connectionName;
    }
    // First pass without a session: the chooser is opened and nothing is edited yet.
    if (!m_state.chooserResultMark) {
        if (CoreView* view = m_core.settledView())
            view->showConnectionChooser();
        return {};
    }
    // The mark is used up before the check, so a refused choice is not offered again on the next
    // click.
    m_state.chooserResultMark = false;
    if (!withinPhonebook(m_state.chosenEntry)) {
        beep();
        return {};
    }
    return m_state.chosenEntry;
}

void PhonebookEditor::BitBtn8Click() {
    if (m_core.helpInstead(m_window.helpMode,
                           "Az aktív vagy a kiválasztott kapcsolat tulajdonságait állíthatja be!"))
        return;
    const std::string entry = propertiesEntry();
    if (entry.empty())
        return;
    const RasOutcome opened = m_ports.ras.editEntry(entry);
    if (opened)
        return;
    // The failure is shown only when the system gave a reason; the fallback below runs in both
    // cases.
    if (!opened.problem.empty())
        m_ports.dialogs.plainError(opened.problem);
    // Without the system's dialog, the page shows what can be read of the entry.
    if (const auto params = m_ports.ras.dialParams(entry)) {
        m_state.edFelNev = params->userName;
        m_state.edJelszo = params->password;
        ++m_state.loads;
    } else {
        beep();
    }
    // A missing params read and a missing entry each beep, so up to two beeps follow.
    if (!m_ports.ras.entryProperties(entry))
        beep();
    m_core.changed(static_cast<Aspects>(Aspect::Phonebook));
}

void PhonebookEditor::connectionChooserClosed(const std::string& chosen) {
    // An empty choice, as from a cancelled chooser, leaves the mark unset and the timer asleep.
    if (chosen.empty())
        return;
    m_state.chooserResultMark = true;
    m_state.chosenEntry = chosen;
    Timer& timer = m_core.timer(TimerId::NincsKapModTul);
    timer.setDormant(false);
    timer.setEnabled(true);
}

void PhonebookEditor::TimerNincsKapModTulTimer() {
    // Disabled first so the tick fires once; BitBtn8Click then finds the mark and uses the chosen
    // entry.
    m_core.timer(TimerId::NincsKapModTul).setEnabled(false);
    BitBtn8Click();
}

void PhonebookEditor::BitBtn14Click() {
    const RasOutcome started = m_ports.ras.createEntry();
    if (started)
        return;
    // A refusal with a reason is only shown; the network connections applet is tried only when no
    // reason was given.
    if (!started.problem.empty()) {
        m_ports.dialogs.plainError(started.problem);
        return;
    }
    // Without a wizard the network connections are offered; without those, the user is told.
    if (const ShellOutcome offered = m_ports.shell.openControlPanelApplet("ncpa.cpl"); !offered) {
        m_ports.log.AddProgramLogEntry(ProgramLog::Error, offered.problem);
        m_ports.dialogs.plainError(offered.problem);
    }
}

void PhonebookEditor::ComboAlapKapcsChange(const std::string& entry) {
    m_state.defaultConnection = entry;
    // Written to the autodial setting at once, under the same key load reads it from.
    m_ports.store.WriteAutoDialSetting("DefaultInternet", entry);
}

void PhonebookEditor::CheckHelyetesitClick(bool checked) {
    m_state.helyetesitChecked = checked;
    m_ports.store.WriteSetting(setting::Helyetesit, checked ? "1" : "0");
}

void PhonebookEditor::Label64Click() {
    m_ports.dialogs.plainNotice(helyetesitExplanation);
}

} // namespace vonalor
