/*
 * Lets the user add an amount to a connection's stored cost total or a duration to its stored time
 * total. planCostAdjustment and planTimeAdjustment check the input and compute the new stored
 * texts without writing anything; they return those texts with a log line, or fill problem
 * instead. applyTotalsAdjustments writes all planned values in one store call and logs each
 * adjustment only after that write succeeds. TotalAdjustment ties these to the page: the combo and
 * the cost field enable controls, and the buttons plan, apply and report.
 */
#include "stats/total_adjustment.h"

#include "core/core_ports.h"
#include "platform/dialogs.h"
#include "settings/settings_store.h"
#include "settings/value_rules.h"
#include "tasks/program_log.h"
#include "text/conversion_error.h"
#include "text/regional.h"

namespace vonalor {

namespace {

// Hours, minutes and seconds are stored with at least two digits.
std::string twoDigits(std::int64_t value) {
    // Values of 10 and above keep all their digits, so 100 hours stays 100.
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

} // namespace

std::optional<TotalsAdjustment> planCostAdjustment(SettingsStore& store, const std::string& connection,
                                                   std::string_view amount, std::string& problem) {
    if (std::string why = valueProblem(ValueKind::Amount, amount); !why.empty()) {
        problem = "Költség: " + why;
        return std::nullopt;
    }
    const Regional& regional = Regional::hungarian();
    // The amount is rounded half to even to two decimals; for example, 0,125 gives 12,5
    // hundredths, rounded to 12, so 0,12 is added.
    const long double rounded = static_cast<long double>(roundHalfEven(regional.toFloat(amount) * 100)) / 100;
    const std::string total = regional.formatFloat(store.readFloat(connection + "OsszKoltseg") + rounded);
    // The sum is checked again as a total, so an amount that passed its own check is still refused
    // when the resulting total fails the total check.
    if (std::string why = valueProblem(ValueKind::Total, total); !why.empty()) {
        problem = "Költség: " + why;
        return std::nullopt;
    }
    TotalsAdjustment adjustment;
    adjustment.values.emplace_back(connection + "OsszKoltseg", total);
    adjustment.logEntry = "\"" + connection + "\" kapcsolat költsége hangolva!";
    return adjustment;
}

std::optional<TotalsAdjustment> planTimeAdjustment(SettingsStore& store, const std::string& connection,
                                                   const TimeOfDay& added, std::string& problem) {
    if (added.hour < 0 || added.hour > 23 || added.minute < 0 || added.minute > 59 || added.second < 0 ||
        added.second > 59) {
        problem = "Idő: not a time from 0:00:00 to 23:59:59";
        return std::nullopt;
    }
    const auto stored = [&](const char* suffix) {
        const std::string name = connection + suffix;
        // A stored part that is not a valid count throws ConversionError naming the setting,
        // rather than filling problem.
        const std::int64_t value = store.readInt64(name);
        if (std::string why = valueProblem(ValueKind::Count, std::to_string(value)); !why.empty())
            throw ConversionError(why, name, std::to_string(value));
        return value;
    };
    // Everything is summed in seconds and split again, so any surplus carries over. Stored
    // 01:59:30 plus 0:00:45 gives 7215 seconds, stored as 02, 00 and 15.
    const std::int64_t seconds = stored("OsszOra") * 3600 + stored("OsszPerc") * 60 + stored("OsszMPerc") +
                                 added.hour * 3600 + added.minute * 60 + added.second;
    const std::int64_t hours = seconds / 3600;
    // Only the hours are checked against MaxCount, since minutes and seconds are at most 59 after
    // the split.
    if (hours > MaxCount) {
        problem = "Idő: the total time would exceed what the books can hold";
        return std::nullopt;
    }
    TotalsAdjustment adjustment;
    adjustment.values = {{connection + "OsszOra", twoDigits(hours)},
                         {connection + "OsszPerc", twoDigits(seconds / 60 % 60)},
                         {connection + "OsszMPerc", twoDigits(seconds % 60)}};
    adjustment.logEntry = "\"" + connection + "\" kapcsolat időtartama hangolva!";
    adjustment.newTime =
        adjustment.values[0].second + ":" + adjustment.values[1].second + ":" + adjustment.values[2].second;
    return adjustment;
}

bool applyTotalsAdjustments(SettingsStore& store, ProgramLog& log,
                            const std::vector<TotalsAdjustment>& adjustments) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const TotalsAdjustment& adjustment : adjustments)
        values.insert(values.end(), adjustment.values.begin(), adjustment.values.end());
    // A refused write logs nothing and returns false; the values of all adjustments go into the
    // same single write.
    if (!store.WriteSettings(values))
        return false;
    for (const TotalsAdjustment& adjustment : adjustments)
        log.AddProgramLogEntry(ProgramLog::Event, adjustment.logEntry);
    return true;
}

TotalAdjustment::TotalAdjustment(const CorePorts& ports, CoreContext& core, AdjustmentState& state)
    : m_ports(ports), m_core(core), m_state(state) {}

void TotalAdjustment::cmbKapcsHangolChange(const std::string& connection) {
    m_state.connection = connection;
    m_state.costFieldEnabled = m_state.timeEnabled = !connection.empty();
    m_core.changed(static_cast<Aspects>(Aspect::Window));
}

void TotalAdjustment::edHangKoltChange(const std::string& text) {
    m_state.costButtonEnabled = !text.empty();
    m_core.changed(static_cast<Aspects>(Aspect::Window));
}

bool TotalAdjustment::apply(const std::optional<TotalsAdjustment>& adjustment, const std::string& problem) {
    if (!adjustment) {
        // Without a plan, the view is settled before the error dialog, which shows the problem
        // text after a fixed prefix.
        m_core.settledView();
        m_ports.dialogs.plainError("A kapcsolat értékei nem módosultak. " + problem);
        return false;
    }
    // A refused write has been reported by the store.
    return applyTotalsAdjustments(m_ports.store, m_ports.log, {*adjustment});
}

bool TotalAdjustment::btnHangKoltAdClick(const std::string& amount) {
    // With no connection chosen, the button does nothing and shows no error.
    if (m_state.connection.empty())
        return false;
    std::string problem;
    return apply(planCostAdjustment(m_ports.store, m_state.connection, amount, problem), problem);
}

bool TotalAdjustment::btnIdoHangClick(const TimeOfDay& added) {
    if (m_state.connection.empty())
        return false;
    std::string problem;
    const auto adjustment = planTimeAdjustment(m_ports.store, m_state.connection, added, problem);
    // apply returns true only when the plan holds a value, so newTime is read from it below; a
    // ConversionError thrown while planning passes out of this method.
    if (!apply(adjustment, problem))
        return false;
    m_core.settledView();
    m_ports.dialogs.plainNotice("A módosítás után a " + m_state.connection +
                                " kapcsolat összideje: " + adjustment->newTime);
    return true;
}

} // namespace vonalor
