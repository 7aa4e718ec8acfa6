#pragma once

#include "core/core_context.h"
#include "core/main_window_state.h"
#include "text/date_time.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vonalor {

struct CorePorts;
class ProgramLog;
class SettingsStore;

// What an adjustment of a connection's period totals writes, worked out before anything is.
struct TotalsAdjustment {
    std::vector<std::pair<std::string, std::string>> values;
    std::string logEntry;
    std::string newTime; // the new total time as H:MM:SS, for a time adjustment
};

// Forints added to the period's cost, rounded to two decimals first. nullopt with the problem
// when the amount is not one the books can hold; throws ConversionError naming a stored total
// that is not a number.
std::optional<TotalsAdjustment> planCostAdjustment(SettingsStore& store, const std::string& connection,
                                                   std::string_view amount, std::string& problem);
// A time of day (at most 23:59:59) added to the period's time, seconds and minutes carried,
// the hours without a limit. Throws ConversionError as above.
std::optional<TotalsAdjustment> planTimeAdjustment(SettingsStore& store, const std::string& connection,
                                                   const TimeOfDay& added, std::string& problem);
// Writes every adjustment in one transaction, then logs each; false when the store refused.
bool applyTotalsAdjustments(SettingsStore& store, ProgramLog& log,
                            const std::vector<TotalsAdjustment>& adjustments);

// The "Hangolás - Kapcsolat értékeinek utólagos beállítása" group of the "Speciális 3" page:
// a cost and an online time added by hand to a chosen connection's totals, for sessions the
// program did not see. Owns the group's part of the state.
class TotalAdjustment {
public:
    TotalAdjustment(const CorePorts& ports, CoreContext& core, AdjustmentState& state);

    void cmbKapcsHangolChange(const std::string& connection);
    void edHangKoltChange(const std::string& text);
    // False (with a notice) when nothing was added.
    bool btnHangKoltAdClick(const std::string& amount);
    // Shows the new total time in a message box.
    bool btnIdoHangClick(const TimeOfDay& added);

private:
    bool apply(const std::optional<TotalsAdjustment>& adjustment, const std::string& problem);

    const CorePorts& m_ports;
    CoreContext& m_core;
    AdjustmentState& m_state;
};

} // namespace vonalor
