/*
 * Sorts stored setting names by what the program converts their text into, and checks a text
 * against that kind. numericKindOf and textKindOf look a name up in fixed tables, ignoring ASCII
 * letter case. Connection record values are matched by their suffix, other values by their whole
 * name. valueProblem and textProblem parse the text with the Hungarian regional rules and the
 * header's limits, and return a message, or empty when the text fits. storedValueProblem chains
 * the lookups, numbers first.
 */
#include "settings/value_rules.h"

#include "text/regional.h"

#include <array>
#include <cmath>

namespace vonalor {

namespace {

// Only ASCII A–Z are lowered, so accented or other non-ASCII bytes must match exactly; names of
// different lengths never match. "KEDVERTEKE" matches "KedvErteke".
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

std::optional<ValueKind> numericKindOf(std::string_view name) {
    struct Rule {
        std::string_view name;
        ValueKind kind;
        bool suffix; // a connection record value: the entry's name comes first
    };
    static constexpr std::array rules = {
        Rule{"HetKozDelelott", ValueKind::Amount, true},
        Rule{"HetKozDelutan", ValueKind::Amount, true},
        Rule{"HetKozEjjel", ValueKind::Amount, true},
        Rule{"HetVegDelelott", ValueKind::Amount, true},
        Rule{"HetVegDelutan", ValueKind::Amount, true},
        Rule{"HetVegEjjel", ValueKind::Amount, true},
        Rule{"KapcsDijErteke", ValueKind::Amount, true},
        Rule{"KedvErteke", ValueKind::Amount, true},
        Rule{"OsszKoltseg", ValueKind::Total, true},
        Rule{"OsszOra", ValueKind::Count, true},
        Rule{"OsszPerc", ValueKind::Count, true},
        Rule{"OsszMPerc", ValueKind::Count, true},
        Rule{"KapcsSzama", ValueKind::Count, true},
        Rule{"KedvOraErteke", ValueKind::Count, true},
        Rule{"KuldottBajt", ValueKind::Bytes, true},
        Rule{"FogadottBajt", ValueKind::Bytes, true},
        Rule{"KapcsolatokSzama", ValueKind::Count, false},
        Rule{"DatumTolIg", ValueKind::Count, false},
        Rule{"JelezzenMPerc", ValueKind::Count, false},
        Rule{"Atlatszosag", ValueKind::Count, false},
        Rule{"WebLista", ValueKind::Count, false},
        Rule{"GyBKapcsList", ValueKind::Count, false},
        Rule{"GyorsBillCsat", ValueKind::Count, false},
        Rule{"GyorsBillBiz", ValueKind::Count, false},
        Rule{"GyorsBillBont", ValueKind::Count, false},
        Rule{"GyorsBillWeblap", ValueKind::Count, false},
        Rule{"FoablaknalAktFul", ValueKind::Count, false},
        Rule{"BeallitasnalAktFul", ValueKind::Count, false},
        Rule{"KiseroBal", ValueKind::Integer, false},
        Rule{"KiseroTop", ValueKind::Integer, false},
    };
    // The record's own names first: "OsszKoltseg" ends "...Koltseg" of no other rule.
    for (const Rule& rule : rules) {
        // The first match in table order wins. A suffix rule needs text before the suffix:
        // "AOsszOra" is a Count, while a bare "OsszOra" matches no rule and gives nullopt. The
        // other rules compare the whole name.
        if (rule.suffix ? name.size() > rule.name.size() &&
                              sameLetters(name.substr(name.size() - rule.name.size()), rule.name)
                        : sameLetters(name, rule.name))
            return rule.kind;
    }
    return std::nullopt;
}

std::optional<TextKind> textKindOf(std::string_view name) {
    static constexpr std::array dates = {std::string_view("KezdoDatum"), std::string_view("VegDatum"),
                                         std::string_view("DiaKezdoDatum"), std::string_view("DiaVegDatum")};
    static constexpr std::array flags = {
        "ElsoInditas",  "Ujraindit",   "IndulMin",    "Elrejtes",        "JelszoMinim",      "JelszoIndulas",
        "Helyetesit",   "CsatMin",     "KiseroAblak", "MatavFele",       "JelezzenOrat",     "Jelezzen",
        "KedvHang",     "Hang",        "AutBong",     "AutoCookie",      "UjIETeljes",       "GyorsBillEnged",
        "GyBKapcsAlap", "GyBWebKezdo", "StartUp",     "LetolteskorBont", "LetolteskorIndit", "Dia3D",
        "DiaAxis",      "DiaMarks"};
    // Dates and switches match whole names only, ignoring letter case, so "hang" is a Flag.
    for (const std::string_view date : dates) {
        if (sameLetters(name, date))
            return TextKind::Date;
    }
    for (const std::string_view flag : flags) {
        if (sameLetters(name, flag))
            return TextKind::Flag;
    }
    constexpr std::string_view fee = "VanKapcsDij";
    // A record value matched by its suffix, with a connection name before it: "AVanKapcsDij" is a
    // Flag, a bare "VanKapcsDij" is not.
    if (name.size() > fee.size() && sameLetters(name.substr(name.size() - fee.size()), fee))
        return TextKind::Flag;
    if (sameLetters(name, "ImportParameter"))
        return TextKind::Flags;
    return std::nullopt;
}

std::string textProblem(TextKind kind, std::string_view text) {
    // Every message quotes the text in single quotes.
    const std::string quoted = "'" + std::string(text) + "'";
    switch (kind) {
    case TextKind::Date:
        // The date must parse under the Hungarian regional rules.
        if (!Regional::hungarian().parseDate(text))
            return quoted + " is not a valid date (YYYY.MM.DD.)";
        return {};
    case TextKind::Flag:
        // Only exactly "0" or "1": "01", " 1" and an empty text are refused.
        if (text != "0" && text != "1")
            return quoted + " is not a switch (0 or 1)";
        return {};
    case TextKind::Flags:
        // Exactly three characters, each 0 or 1: "101" passes, "10" and "1a1" fail.
        if (text.size() != 3 || text.find_first_not_of("01") != std::string_view::npos)
            return quoted + " is not three switches (such as 101)";
        return {};
    }
    // A kind outside the enumerators raises no problem.
    return {};
}

std::string storedValueProblem(std::string_view name, std::string_view text) {
    // A name both tables know is judged as a number; a name neither knows is accepted with any
    // text.
    if (const auto kind = numericKindOf(name))
        return valueProblem(*kind, text);
    if (const auto kind = textKindOf(name))
        return textProblem(*kind, text);
    return {};
}

std::string valueProblem(ValueKind kind, std::string_view text) {
    const Regional& regional = Regional::hungarian();
    const std::string quoted = "'" + std::string(text) + "'";
    switch (kind) {
    case ValueKind::Amount:
    case ValueKind::Total: {
        // Both kinds parse through regional.parseFloat, and a text it rejects fails before any
        // range check.
        const auto value = regional.parseFloat(text);
        if (!value)
            return quoted + " is not a valid floating point value";
        // An Amount must be finite and from 0 to MaxAmount inclusive, so -1 fails; a Total may be
        // negative, down to -MaxTotal, so -500 passes.
        if (kind == ValueKind::Amount && (!std::isfinite(*value) || *value < 0 || *value > MaxAmount))
            return quoted + " is not an amount from 0 to 1 000 000 000";
        if (kind == ValueKind::Total && (!std::isfinite(*value) || std::fabs(*value) > MaxTotal))
            return quoted + " is not a total the books can hold (at most 1 000 000 000 000)";
        return {};
    }
    case ValueKind::Count:
    case ValueKind::Bytes:
    case ValueKind::Integer: {
        // The three integer kinds share regional.parseInt64; an Integer gets no range check beyond
        // parsing, so a window position of -20 passes.
        const auto value = regional.parseInt64(text);
        if (!value)
            return quoted + " is not a valid integer value";
        // A Count runs from 0 to MaxCount inclusive, so 1 000 000 000 001 fails; a Bytes value
        // only has to be nonnegative.
        if (kind == ValueKind::Count && (*value < 0 || *value > MaxCount))
            return quoted + " is not a whole number from 0 to 1 000 000 000 000";
        if (kind == ValueKind::Bytes && *value < 0)
            return quoted + " is not a byte count";
        return {};
    }
    }
    return {};
}

} // namespace vonalor
