// vonalorctl: the tariff engine's commands.

#include "app/ctl_commands.h"
#include "app/ctl_output.h"
#include "core/data_home.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/ras.h"
#include "platform/sim/scripted_dialogs.h"
#include "settings/connection_record.h"
#include "settings/settings_store.h"
#include "settings/value_rules.h"
#include "stats/total_adjustment.h"
#include "tariff/holiday_calendar.h"
#include "tariff/interval_cost.h"
#include "tariff/tariff_bands.h"
#include "tariff/tariff_editor.h"
#include "tasks/program_log.h"
#include "text/regional.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>

namespace vonalor {

namespace {

// The clock a priced span sees: the date and time asked for, not the machine's.
class FixedClock final : public Clock {
public:
    explicit FixedClock(const DateTime& moment) : m_moment(moment) {}
    DateTime now() const override { return m_moment; }

private:
    DateTime m_moment;
};

int yearArgument(const std::string& text) {
    const auto year = Regional::hungarian().parseInt(text);
    if (!year || *year < 1 || *year > 9999)
        throw CtlUsageError{"YEAR must be a year from 1 to 9999, not '" + text + "'"};
    return *year;
}

Date dateArgument(const std::string& what, const std::string& text) {
    const auto date = Regional::hungarian().parseDate(text);
    if (!date)
        throw CtlUsageError{what + " takes a date of the form YYYY.MM.DD. (2004.10.20.), not '" + text + "'"};
    return *date;
}

TimeOfDay timeArgument(const std::string& what, const std::string& text) {
    const auto time = Regional::hungarian().parseTime(text);
    if (!time)
        throw CtlUsageError{what + " takes a time of the form H:MM:SS (7:05:09), not '" + text + "'"};
    return *time;
}

// An option's value, given as --name=VALUE or as the next word; an option is given once.
void takeOptionValue(std::optional<std::string>& slot, const std::string& name, const std::string& arg,
                     const std::vector<std::string>& args, std::size_t& i) {
    if (slot.has_value())
        throw CtlUsageError{name + " is given twice"};
    if (const std::size_t equals = arg.find('='); equals != std::string::npos)
        slot = arg.substr(equals + 1);
    else if (i + 1 < args.size())
        slot = args[++i];
    else
        throw CtlUsageError{name + " needs a value"};
}

struct CostArguments {
    std::optional<std::string> connection;
    std::optional<std::string> date;
    std::optional<std::string> from;
    std::optional<std::string> to;
};

// CONNECTION and the three options in any order; "--date D" and "--date=D" both work.
CostArguments costArguments(const std::vector<std::string>& args) {
    CostArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            if (parsed.connection)
                throw CtlUsageError{"cost takes one CONNECTION, got '" + *parsed.connection + "' and '" +
                                    arg + "'"};
            parsed.connection = arg;
            continue;
        }
        const std::string name = arg.substr(0, arg.find('='));
        std::optional<std::string>* slot = name == "--date"   ? &parsed.date
                                           : name == "--from" ? &parsed.from
                                           : name == "--to"   ? &parsed.to
                                                              : nullptr;
        if (!slot)
            throw CtlUsageError{"cost has no option " + name + " (it takes --date, --from and --to)"};
        takeOptionValue(*slot, name, arg, args, i);
    }
    if (!parsed.connection || parsed.connection->empty())
        throw CtlUsageError{"cost needs the CONNECTION whose tariffs price the span"};
    if (!parsed.date || !parsed.from || !parsed.to)
        throw CtlUsageError{"cost needs --date YYYY.MM.DD., --from H:MM:SS and --to H:MM:SS"};
    return parsed;
}

// Every word reaches costArguments, which says what is wrong with a surplus one.
constexpr std::size_t AnyCount = std::numeric_limits<std::size_t>::max();

int cost(CtlContext& ctx, const std::vector<std::string>& args) {
    const CostArguments parsed = costArguments(args);
    // The date and start time are parsed so that bad input becomes a usage error; IntervalCost
    // itself receives the raw texts of --from and --to.
    const Date date = dateArgument("--date", *parsed.date);
    const TimeOfDay from = timeArgument("--from", *parsed.from);
    // --to is only checked for its form here and the parsed value is discarded; a well-formed --to
    // such as 7:05:09 passes on as its text.
    timeArgument("--to", *parsed.to);
    // As if the connection were active and the clock showed that date and the span's start.
    const FixedClock clock(DateTime{date, from});
    // The span is priced with stored tariffs: an entry the program has not met has none yet.
    if (!hasConnectionRecord(ctx.store, *parsed.connection)) {
        // The connection has no record, so this only picks the message: a connection known some
        // other way is told how to store tariffs, and any other name gets the unknown-connection
        // text.
        if (connectionKnown(ctx, *parsed.connection))
            ctx.err << "vonalorctl: " << *parsed.connection
                    << " has no tariffs stored yet (vonalorctl tariffs " << *parsed.connection
                    << " --set ... stores them)\n";
        else
            ctx.err << "vonalorctl: " << unknownConnectionText(*parsed.connection) << "\n";
        // Nothing is priced without stored tariffs, so the command fails before the clock or texts
        // reach IntervalCost.
        return CtlFailure;
    }
    try {
        // The price comes back as text and is printed as one number field named cost; the fixed
        // clock gives the pricing the asked-for date and the span's start.
        const std::string price =
            IntervalCost(ctx.store, *parsed.connection, clock, *parsed.from, *parsed.to);
        CtlOutput(ctx, CtlOutput::Shape::One).row({CtlField::number("cost", price)});
    } catch (const TariffValueError& e) {
        ctx.err << "vonalorctl: a tariff of " << e.connection() << " is not a number: " << e.valueName()
                << "=" << e.text() << "\n";
        return CtlFailure;
    }
    return CtlOk;
}

// The program holds a connection's values while it runs and would write its own over ours:
// until such changes go through it, they are refused. The lock is held until the change is made.
std::unique_ptr<InstanceLock> lockAgainstTheProgram(CtlContext& ctx) {
    // The lock file lives in the data home, so only a program working on the same home is
    // detected.
    auto lock = std::make_unique<InstanceLock>(ctx.home / LockFileName);
    // When the lock cannot be set up at all, its own error text is reported and the change is
    // refused, just as when the program runs.
    if (!lock->valid()) {
        ctx.err << "vonalorctl: " << lock->error() << "\n";
        return nullptr;
    }
    // A lock file that was already there means the program holds this home, and the caller gets
    // nothing to write under.
    if (lock->alreadyExisted()) {
        ctx.err << "vonalorctl: a Vonalor program fut ezen az adatkönyvtáron (" << ctx.home.string()
                << "): a módosítást az ablakában végezze, vagy előbb lépjen ki belőle\n";
        return nullptr;
    }
    // The caller keeps the returned lock alive until it returns, so the program cannot start and
    // take the home while the values are written.
    return lock;
}

// Known means a stored record exists; an empty name is rejected without looking in the store, and
// both failures print the same unknown-connection text.
bool knownConnection(CtlContext& ctx, const std::string& connection) {
    if (!connection.empty() && hasConnectionRecord(ctx.store, connection))
        return true;
    ctx.err << "vonalorctl: " << unknownConnectionText(connection) << "\n";
    return false;
}

int storeFailed(CtlContext& ctx) {
    ctx.err << "vonalorctl: cannot write the setting store in " << ctx.home.string()
            << "; nothing was stored\n";
    return CtlFailure;
}

// Names are compared byte by byte, ignoring ASCII case: hetkozdelelott matches HetKozDelelott, and
// texts of different lengths fail at once.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Each byte is cast to unsigned char first because std::tolower is undefined for negative
        // values, which bytes of accented UTF-8 letters would give.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

struct TariffsArguments {
    std::string connection;
    std::vector<std::pair<std::string, std::string>> sets; // NAME, TEXT as given
    // The fee amount as typed; it is checked only when the change is planned.
    std::optional<std::string> fee;
    // Set by --no-fee; it and fee are never both set, since the parser rejects a second fee
    // option.
    bool noFee = false;
};

// CONNECTION, then "--set NAME=TEXT ..." (the words up to the next option) and "--fee AMOUNT"
// ("--fee=AMOUNT") or "--no-fee".
TariffsArguments tariffsArguments(const std::vector<std::string>& args) {
    TariffsArguments parsed;
    bool connectionGiven = false;
    // True after --set, so bare words are taken as NAME=TEXT until a fee option ends the run; the
    // CONNECTION must therefore come before --set or after a fee option.
    bool inSet = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--set") {
            inSet = true;
            continue;
        }
        // Every fee option closes a --set run, so "X --set A=1 --fee 5 Y" reads Y as a second
        // connection and fails.
        if (arg == "--no-fee" || arg == "--fee" || arg.rfind("--fee=", 0) == 0) {
            inSet = false;
            if (parsed.fee || parsed.noFee)
                throw CtlUsageError{"tariffs takes one of --fee AMOUNT and --no-fee, once"};
            if (arg == "--no-fee")
                parsed.noFee = true;
            else if (arg != "--fee")
                parsed.fee = arg.substr(6);
            else if (i + 1 < args.size())
                parsed.fee = args[++i];
            else
                throw CtlUsageError{"--fee needs an AMOUNT"};
            continue;
        }
        // Any other word starting with two dashes is refused here, including a misspelt --set.
        if (arg.rfind("--", 0) == 0)
            throw CtlUsageError{"tariffs has no option " + arg + " (it takes --set, --fee and --no-fee)"};
        if (inSet) {
            const std::size_t equals = arg.find('=');
            if (equals == std::string::npos)
                throw CtlUsageError{"--set takes NAME=TEXT words (HetKozDelelott=6), not '" + arg + "'"};
            // The word is split at its first '=', so HetKozDelelott=6 gives the pair
            // (HetKozDelelott, 6); the name is matched against the tariff fields only later.
            parsed.sets.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
            continue;
        }
        if (connectionGiven)
            throw CtlUsageError{"tariffs takes one CONNECTION, got '" + parsed.connection + "' and '" + arg +
                                "'"};
        parsed.connection = arg;
        connectionGiven = true;
    }
    // An empty argument list or one made only of options ends here as a usage error.
    if (!connectionGiven)
        throw CtlUsageError{"tariffs needs the CONNECTION whose tariffs to show or set"};
    return parsed;
}

// A phonebook entry the program has not started with yet has no record: its tariffs are those a
// new record starts with, and setting them gives it the whole record in the same transaction.
bool newPhonebookEntry(CtlContext& ctx, const std::string& connection) {
    // A name with a naming problem, or one that already has a record, is never treated as new;
    // only an exact match in the phonebook's entry list counts.
    if (!entryNameProblem(connection).empty() || hasConnectionRecord(ctx.store, connection))
        return false;
    const std::vector<std::string> entries = ctx.platform.ras().entries();
    return std::find(entries.begin(), entries.end(), connection) != entries.end();
}

int tariffs(CtlContext& ctx, const std::vector<std::string>& args) {
    const TariffsArguments parsed = tariffsArguments(args);
    const std::string& connection = parsed.connection;
    const bool newEntry = newPhonebookEntry(ctx, connection);
    // A new phonebook entry passes without a record; any other name must already have one.
    if (!newEntry && !knownConnection(ctx, connection))
        return CtlFailure;
    // For a new entry a value comes from the defaults of a fresh record, matched by setting
    // suffix; otherwise, or when the suffix has no default, it is read from the store under the
    // connection name followed by the setting name.
    const auto stored = [&](std::string_view name) {
        if (newEntry) {
            for (const auto& [suffix, text] : newConnectionRecord()) {
                if (suffix == name)
                    return std::string(text);
            }
        }
        return ctx.store.ReadSettingQuiet(connection + std::string(name));
    };
    // With no change options the command only shows the values: the six tariffs and then the two
    // fee settings, each as name, tab and value.
    if (parsed.sets.empty() && !parsed.fee && !parsed.noFee) {
        for (const std::string_view name : TariffFieldNames)
            ctx.out << name << "\t" << stored(name) << "\n";
        ctx.out << "VanKapcsDij\t" << stored("VanKapcsDij") << "\n";
        ctx.out << "KapcsDijErteke\t" << stored("KapcsDijErteke") << "\n";
        return CtlOk;
    }

    // The same checks as the page: all six prices together, the fee on its own; nothing is
    // written unless everything passes.
    TariffChange change;
    std::string problem;
    if (!parsed.sets.empty()) {
        TariffTexts texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = stored(TariffFieldNames[i]);
        for (const auto& [name, text] : parsed.sets) {
            std::size_t index = 0;
            // A linear, case-insensitive search; when a name is given twice, the later text
            // replaces the earlier one.
            while (index < TariffFieldNames.size() && !sameLetters(name, TariffFieldNames[index]))
                ++index;
            if (index == TariffFieldNames.size()) {
                ctx.err
                    << "vonalorctl: " << name
                    << ": nincs ilyen tarifa (HetKozDelelott, HetKozDelutan, HetKozEjjel, HetVegDelelott, "
                       "HetVegDelutan, HetVegEjjel); nothing was stored\n";
                return CtlFailure;
            }
            texts[index] = text;
        }
        // On failure planTariffs leaves its reason in problem, and the command stops before the
        // lock is taken or anything is written.
        const auto planned = planTariffs(connection, texts, problem);
        if (!planned) {
            ctx.err << "vonalorctl: " << problem << "; nothing was stored\n";
            return CtlFailure;
        }
        change = *planned;
    }
    if (parsed.fee || parsed.noFee) {
        // As on the page, a fee of "0" is no fee, its amount kept.
        const bool charged = parsed.fee && *parsed.fee != "0";
        const auto planned = planFee(connection, charged, parsed.fee.value_or(""), problem);
        if (!planned) {
            ctx.err << "vonalorctl: " << problem << "; nothing was stored\n";
            return CtlFailure;
        }
        // The fee values follow the tariff values in the one change, so they are applied together
        // or not at all.
        change.values.insert(change.values.end(), planned->values.begin(), planned->values.end());
    }
    if (newEntry) {
        std::vector<std::pair<std::string, std::string>> record;
        for (const auto& [suffix, text] : newConnectionRecord())
            record.emplace_back(connection + std::string(suffix), std::string(text));
        // A new entry's whole default record is put ahead of the planned values in the same
        // change.
        change.values.insert(change.values.begin(), record.begin(), record.end());
    }
    // The lock is taken only after every check has passed, so refused input never waits on the
    // program.
    const auto lock = lockAgainstTheProgram(ctx);
    if (!lock)
        return CtlFailure;
    if (!applyTariffChange(ctx.store, ctx.log, change))
        return storeFailed(ctx);
    // The settings are already stored when the log is saved; a log that cannot be saved still
    // makes the command fail.
    return saveProgramLog(ctx) ? CtlOk : CtlFailure;
}

int adjust(CtlContext& ctx, const std::vector<std::string>& args) {
    std::optional<std::string> connection;
    std::optional<std::string> cost;
    std::optional<std::string> time;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Parsing follows costArguments: a bare word is the connection, and an option's value may
        // follow '=' or come as the next word.
        if (arg.rfind("--", 0) != 0) {
            if (connection)
                throw CtlUsageError{"adjust takes one CONNECTION, got '" + *connection + "' and '" + arg +
                                    "'"};
            connection = arg;
            continue;
        }
        const std::string name = arg.substr(0, arg.find('='));
        std::optional<std::string>* slot = name == "--cost" ? &cost : name == "--time" ? &time : nullptr;
        if (!slot)
            throw CtlUsageError{"adjust has no option " + name + " (it takes --cost and --time)"};
        takeOptionValue(*slot, name, arg, args, i);
    }
    if (!connection)
        throw CtlUsageError{"adjust needs the CONNECTION whose totals to adjust"};
    // At least one of the two adjustments must be asked for; giving both adjusts both.
    if (!cost && !time)
        throw CtlUsageError{"adjust needs --cost AMOUNT, --time H:MM:SS or both"};
    const bool newEntry = newPhonebookEntry(ctx, *connection);
    if (!newEntry && !knownConnection(ctx, *connection))
        return CtlFailure;

    std::optional<TimeOfDay> added;
    if (time) {
        // The added time is read as a time of day, so it is bounded as the message says, from
        // 0:00:00 to 23:59:59.
        added = Regional::hungarian().parseTime(*time);
        if (!added) {
            ctx.err << "vonalorctl: Idő: '" << *time
                    << "' is not a time of the form H:MM:SS from 0:00:00 to 23:59:59; nothing was stored\n";
            return CtlFailure;
        }
    }
    std::string problem;
    if (cost) {
        // The cost text is checked as an amount before the lock is taken.
        if (const std::string why = valueProblem(ValueKind::Amount, *cost); !why.empty()) {
            ctx.err << "vonalorctl: Költség: " << why << "; nothing was stored\n";
            return CtlFailure;
        }
    }
    // Both inputs are checked before the lock is taken; the plans that follow read the store, so
    // they come after it.
    const auto lock = lockAgainstTheProgram(ctx);
    if (!lock)
        return CtlFailure;
    // An entry the program has not met yet gets its new record first, as the program would give
    // it; the input is already known to be good.
    if (newEntry && !CreateConnectionRecord(ctx.store, *connection))
        return storeFailed(ctx);

    // Both are worked out before either is written, so a bad one stores neither.
    std::vector<TotalsAdjustment> adjustments;
    if (cost) {
        // The plan is given the store, which for a new entry already holds its fresh record.
        const auto planned = planCostAdjustment(ctx.store, *connection, *cost, problem);
        if (!planned) {
            ctx.err << "vonalorctl: " << problem << "; nothing was stored\n";
            return CtlFailure;
        }
        adjustments.push_back(*planned);
    }
    if (added) {
        const auto planned = planTimeAdjustment(ctx.store, *connection, *added, problem);
        if (!planned) {
            ctx.err << "vonalorctl: " << problem << "; nothing was stored\n";
            return CtlFailure;
        }
        adjustments.push_back(*planned);
    }
    // All planned adjustments are applied in one call, the cost adjustment before the time
    // adjustment when both are given.
    if (!applyTotalsAdjustments(ctx.store, ctx.log, adjustments))
        return storeFailed(ctx);
    // When a time was given its plan was pushed last, so back() is the time adjustment, and
    // newTime is the total it produces.
    if (time)
        ctx.out << "A módosítás után a " << *connection
                << " kapcsolat összideje: " << adjustments.back().newTime << "\n";
    return saveProgramLog(ctx) ? CtlOk : CtlFailure;
}

} // namespace

// Each entry gives the command word, its usage, its help text, the fewest and most words it takes,
// its handler and, where given, how it uses the data home, optionally chosen from its words.
std::vector<CtlCommand> tariffCommands() {
    return {
        {"cost", "CONNECTION --date YYYY.MM.DD. --from H:MM:SS --to H:MM:SS",
         "the cost of a span on that date with CONNECTION's tariffs", 1, AnyCount, cost},
        {"tariffs", "CONNECTION [--set NAME=TEXT ...] [--fee AMOUNT|--no-fee]",
         "CONNECTION's six tariffs and fee; with --set/--fee stores them (all or nothing)", 1, AnyCount,
         tariffs, CtlHome::Reads,
         [](const std::vector<std::string>& args) {
             // Shown, they are a query; set, they make the data home as `set` does.
             for (const std::string& arg : args) {
                 // Any fee or --set option makes the command a change, which may create the data
                 // home; without one it only reads.
                 if (arg == "--set" || arg == "--no-fee" || arg == "--fee" || arg.rfind("--fee=", 0) == 0)
                     return CtlHome::Creates;
             }
             return CtlHome::Reads;
         }},
        {"adjust", "CONNECTION [--cost AMOUNT] [--time H:MM:SS]",
         "adds a cost and an online time to CONNECTION's period totals", 1, AnyCount, adjust,
         CtlHome::Creates},
        {"easter", "YEAR", "the date of Easter Sunday the holiday calendar uses", 1, 1,
         [](CtlContext& ctx, const std::vector<std::string>& args) {
             // The year is checked to lie from 1 to 9999 before Easter is worked out, and the date
             // is printed as a single field.
             CtlOutput(ctx, CtlOutput::Shape::One)
                 .row({CtlField::date("date", EasterSunday(yearArgument(args[0])))});
             return CtlOk;
         },
         CtlHome::None},
        {"holidays", "YEAR", "the ten public holidays of a year in calendar order", 1, 1,
         [](CtlContext& ctx, const std::vector<std::string>& args) {
             // Unlike the single-row commands, this output is opened in its default shape and gets
             // one row per holiday.
             CtlOutput output(ctx);
             for (const Date& day : holidaysOfYear(yearArgument(args[0])))
                 output.row({CtlField::date("date", day)});
             return CtlOk;
         },
         CtlHome::None},
        // The moment may come as one quoted word or as date and time apart.
        {"tariff-name", "\"YYYY.MM.DD. H:MM:SS\"", "the tariff in force at that moment", 1, 2,
         [](CtlContext& ctx, const std::vector<std::string>& args) {
             // Two words are joined with a space, so 2006.03.15. and 10:00:00 become "2006.03.15.
             // 10:00:00", the same as one quoted word.
             const std::string moment = args.size() == 2 ? args[0] + " " + args[1] : args[0];
             // The moment is split at its first space: the date before it, the time after it.
             const std::size_t space = moment.find(' ');
             // Without a space the whole moment is read as the date, and the time below stays
             // empty.
             const auto date = Regional::hungarian().parseDate(moment.substr(0, space));
             // With no space the time is empty, so the check below raises the usage error even
             // when the date is good.
             const auto time = space == std::string::npos
                                   ? std::nullopt
                                   : Regional::hungarian().parseTime(moment.substr(space + 1));
             if (!date || !time)
                 throw CtlUsageError{"tariff-name takes a moment of the form \"YYYY.MM.DD. H:MM:SS\" "
                                     "(\"2006.03.15. 10:00:00\"), not '" +
                                     moment + "'"};
             // The tariff name is worked out for the given moment rather than the machine's clock.
             CtlOutput(ctx, CtlOutput::Shape::One)
                 .row({CtlField::text("tariff", CurrentTariffName(DateTime{*date, *time}))});
             return CtlOk;
         },
         CtlHome::None},
    };
}

} // namespace vonalor
