#pragma once

#include "core/core_context.h"
#include "core/main_window_state.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vonalor {

struct CorePorts;
class ProgramLog;
class SettingsStore;

// The six tariffs in the order the page shows them and the log names them.
inline constexpr std::array<std::string_view, 6> TariffFieldNames = {
    "HetKozDelelott", "HetKozDelutan", "HetKozEjjel", "HetVegDelelott", "HetVegDelutan", "HetVegEjjel"};
using TariffTexts = std::array<std::string, 6>;

// A tariff's name with the row and column the page shows it under.
std::string tariffFieldCaption(std::size_t index);

// What a new set of tariffs and fee writes, checked before anything is written.
struct TariffChange {
    std::vector<std::pair<std::string, std::string>> values;
    std::string logEntry; // empty when the tariffs themselves are not changed
};

// Every one of the six texts must be a price the books can hold; the problem names the field.
std::optional<TariffChange> planTariffs(const std::string& connection, const TariffTexts& texts,
                                        std::string& problem);
// The fee: a ticked box with an amount, or no fee (the amount is then kept as it is).
std::optional<TariffChange> planFee(const std::string& connection, bool charged, const std::string& amount,
                                    std::string& problem);
// Writes the values in one transaction, then logs; false when the store refused them.
bool applyTariffChange(SettingsStore& store, ProgramLog& log, const TariffChange& change);

// The "Tarifák" page: loads the chosen connection's tariffs and fee, copies the weekday evening
// and night prices into the weekend, stores the six prices together and the fee as it changes.
// Nothing that is not a price is stored. Owns the page's part of the state.
class TariffEditor {
public:
    TariffEditor(const CorePorts& ports, CoreContext& core, TariffEditorState& state);

    void comboKapcsolatokChange(const std::string& connection);
    // A tariff field's text as the user left it; the weekday evening and night fields copy
    // into the weekend fields.
    void tariffEdited(std::size_t index, const std::string& text);
    void chbKapcsDijClick(bool checked);
    void edKapcsolasiDijErtekeChange(const std::string& text);
    // The fee field lost the focus: "0" means no fee; anything that is not an amount is
    // refused with a notice and the field shows the stored amount again.
    void edKapcsolasiDijErtekeExit();
    // "Új tarifák elmentése": false (with a notice naming the field) when a text is refused.
    bool BitBtn5Click();

private:
    void refuse(const std::string& problem);
    void enableControls();

    const CorePorts& m_ports;
    CoreContext& m_core;
    TariffEditorState& m_state;
};

} // namespace vonalor
