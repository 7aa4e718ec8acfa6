/*
 * Edits a connection's six tariffs and its connection fee, kept in the settings store under keys
 * made of the connection name followed by a field name. planTariffs and planFee check the texts
 * and build the key/value list and log line without writing anything; applyTariffChange writes
 * them. TariffEditor keeps the page in TariffEditorState: choosing a connection loads it, and each
 * edit updates the fields and works out again which controls are enabled. The fee box and fee
 * field are stored as soon as they change, the six prices only on BitBtn5Click.
 */
#include "tariff/tariff_editor.h"

#include "core/core_ports.h"
#include "platform/dialogs.h"
#include "settings/settings_store.h"
#include "settings/value_rules.h"
#include "tasks/program_log.h"

namespace vonalor {

namespace {

constexpr const char* rowCaptions[] = {"Hétköznap", "Hétvégén"};
constexpr const char* columnCaptions[] = {"07:00 -18:00", "18:00 - 00:00", "00:00 - 07:00"};

} // namespace

// index / 3 picks the row and index % 3 the column, so indexes 0 to 5 cover both rows; index 4
// gives "HetVegDelutan (Hétvégén 18:00 - 00:00)".
std::string tariffFieldCaption(std::size_t index) {
    return std::string(TariffFieldNames.at(index)) + " (" + rowCaptions[index / 3] + " " +
           columnCaptions[index % 3] + ")";
}

std::optional<TariffChange> planTariffs(const std::string& connection, const TariffTexts& texts,
                                        std::string& problem) {
    TariffChange change;
    // For a connection Net the entry ends up as "Net" tarifái módosítva:(a,b,c,d,e,f), the six
    // texts in field order.
    change.logEntry = "\"" + connection + "\" tarifái módosítva:(";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Checked here, not when the next session prices its first second with it.
        if (std::string why = valueProblem(ValueKind::Amount, texts[i]); !why.empty()) {
            // The first refused text ends the plan, so problem names only that field and there is
            // nothing to write.
            problem = tariffFieldCaption(i) + ": " + why;
            return std::nullopt;
        }
        // Keys are a bare concatenation: connection Net and field HetKozEjjel are stored under
        // NetHetKozEjjel.
        change.values.emplace_back(connection + std::string(TariffFieldNames[i]), texts[i]);
        change.logEntry += (i == 0 ? "" : ",") + texts[i];
    }
    change.logEntry += ")";
    return change;
}

std::optional<TariffChange> planFee(const std::string& connection, bool charged, const std::string& amount,
                                    std::string& problem) {
    TariffChange change;
    // Without a fee only VanKapcsDij is written, as "0"; the stored amount is left alone and
    // logEntry stays empty, so applying the change logs nothing.
    if (charged) {
        if (std::string why = valueProblem(ValueKind::Amount, amount); !why.empty()) {
            problem = "KapcsDijErteke (Kapcsolási díj értéke): " + why;
            return std::nullopt;
        }
        change.values.emplace_back(connection + "KapcsDijErteke", amount);
    }
    change.values.emplace_back(connection + "VanKapcsDij", charged ? "1" : "0");
    return change;
}

bool applyTariffChange(SettingsStore& store, ProgramLog& log, const TariffChange& change) {
    if (!store.WriteSettings(change.values))
        return false;
    if (!change.logEntry.empty())
        log.AddProgramLogEntry(ProgramLog::Event, change.logEntry);
    return true;
}

TariffEditor::TariffEditor(const CorePorts& ports, CoreContext& core, TariffEditorState& state)
    : m_ports(ports), m_core(core), m_state(state) {}

void TariffEditor::enableControls() {
    // Save is enabled only when a connection is chosen and all six fields are non-empty; the fee
    // field follows the checkbox.
    m_state.saveEnabled = !m_state.connection.empty();
    for (const std::string& field : m_state.fields)
        m_state.saveEnabled = m_state.saveEnabled && !field.empty();
    m_state.feeFieldEnabled = m_state.chbKapcsDijChecked;
    m_core.changed(static_cast<Aspects>(Aspect::Window));
}

void TariffEditor::comboKapcsolatokChange(const std::string& connection) {
    m_state.connection = connection;
    // An empty choice keeps the field texts already shown; save stays disabled because no
    // connection is set.
    if (connection.empty()) {
        m_state.caption = "Nincs kapcsolat kiválasztva";
        enableControls();
        return;
    }
    m_state.caption = connection + " tarifái ";
    SettingsStore& store = m_ports.store;
    // The weekday fields' copies are overwritten by the weekend's own stored prices.
    for (std::size_t i = 0; i < TariffFieldNames.size(); ++i)
        m_state.fields[i] = store.ReadSetting(connection + std::string(TariffFieldNames[i]));
    m_state.chbKapcsDijChecked = store.ReadSetting(connection + "VanKapcsDij") == "1";
    m_state.edKapcsolasiDijErteke = store.ReadSetting(connection + "KapcsDijErteke");
    enableControls();
}

void TariffEditor::tariffEdited(std::size_t index, const std::string& text) {
    // Indexes past the six fields are ignored.
    if (index >= TariffFieldNames.size())
        return;
    m_state.fields[index] = text;
    // Weekend daytime costs the weekday evening price, weekend night the weekday night price.
    if (index == 1)
        m_state.fields[3] = m_state.fields[4] = text;
    else if (index == 2)
        m_state.fields[5] = text;
    enableControls();
}

void TariffEditor::chbKapcsDijClick(bool checked) {
    m_state.chbKapcsDijChecked = checked;
    // The box is stored at once, without planFee and without a log entry; with no connection only
    // the state changes.
    if (!m_state.connection.empty())
        m_ports.store.WriteSetting(m_state.connection + "VanKapcsDij", checked ? "1" : "0");
    enableControls();
}

void TariffEditor::edKapcsolasiDijErtekeChange(const std::string& text) {
    m_state.edKapcsolasiDijErteke = text;
}

void TariffEditor::edKapcsolasiDijErtekeExit() {
    if (m_state.connection.empty())
        return;
    // Exactly "0" turns the fee off instead of storing a zero amount, and the stored amount stays;
    // other spellings of zero go through the check below.
    if (m_state.edKapcsolasiDijErteke == "0") {
        chbKapcsDijClick(false);
        return;
    }
    std::string problem;
    // planFee serves only as the check here: its values are not applied, and only the amount is
    // written, leaving VanKapcsDij as the checkbox set it.
    const auto change = planFee(m_state.connection, true, m_state.edKapcsolasiDijErteke, problem);
    if (!change) {
        // An empty or broken fee would stop the next session's cost step: the stored one stays.
        m_state.edKapcsolasiDijErteke = m_ports.store.ReadSetting(m_state.connection + "KapcsDijErteke");
        // The window is told of the restored text before the error dialog opens.
        m_core.changed(static_cast<Aspects>(Aspect::Window));
        refuse("A kapcsolási díj nincs elmentve. " + problem);
        return;
    }
    m_ports.store.WriteSetting(m_state.connection + "KapcsDijErteke", m_state.edKapcsolasiDijErteke);
}

bool TariffEditor::BitBtn5Click() {
    if (m_state.connection.empty())
        return false;
    TariffTexts texts;
    // The fee is not part of this save; it was stored as it changed.
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = m_state.fields[i];
    std::string problem;
    const auto change = planTariffs(m_state.connection, texts, problem);
    if (!change) {
        refuse("Az új tarifák nincsenek elmentve. " + problem);
        return false;
    }
    // A refused write has been reported by the store.
    return applyTariffChange(m_ports.store, m_ports.log, *change);
}

void TariffEditor::refuse(const std::string& problem) {
    m_core.settledView();
    m_ports.dialogs.plainError(problem);
}

} // namespace vonalor
