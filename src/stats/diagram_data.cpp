/*
 * Turns a connection's daily statistics lines into chart bars for one quantity over a date range,
 * recording lines it cannot read and counting range days that have no line. readDiagramData reads
 * the file and hands its lines to diagramDataOfLines, which parses each line, keeps only days
 * inside the range and labels each bar. daysOfLines assigns a day to undated lines, so a damaged
 * line still accounts for its day. The remaining functions build the title, the user message about
 * skipped lines and missing days, and the log text.
 */
#include "stats/diagram_data.h"

#include "stats/books_file.h"
#include "stats/daily_statistics.h"
#include "text/regional.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace vonalor {

std::string_view diagramQuantityCaption(DiagramQuantity quantity) {
    switch (quantity) {
    case DiagramQuantity::Cost:
        return "Költség";
    case DiagramQuantity::Time:
        return "Időtartam";
    case DiagramQuantity::Traffic:
        return "Fogadott Bájtok";
    }
    // A value outside the three enumerators gives an empty caption.
    return {};
}

std::optional<DiagramQuantity> diagramQuantityFromWord(std::string_view word) {
    if (word == "cost")
        return DiagramQuantity::Cost;
    if (word == "time")
        return DiagramQuantity::Time;
    if (word == "traffic")
        return DiagramQuantity::Traffic;
    return std::nullopt;
}

std::string diagramDurationLabel(long double minutes) {
    const bool negative = minutes < 0;
    // Seconds are rounded half to even; for example, 60,5 minutes give 3630 seconds, shown as
    // 01:00:30.
    const std::int64_t seconds = roundHalfEven(std::fabs(minutes) * 60.0L);
    char text[40];
    // The minus sign is dropped when the value rounds to zero seconds, so -0,001 minutes (0,06 s)
    // prints 00:00:00 rather than -00:00:00.
    std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", negative && seconds > 0 ? "-" : "",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

namespace {

// The day of every line: its own date, else (the lines standing one a day in order) the day
// after the nearest dated line before it, else the day before the nearest one after it.
std::vector<std::optional<Date>> daysOfLines(const std::vector<std::optional<Date>>& dated) {
    std::vector<std::optional<Date>> days = dated;
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < dated.size(); ++i) {
        if (dated[i])
            previous = i;
        else if (previous)
            days[i] = addDays(*dated[*previous], static_cast<std::int64_t>(i - *previous));
    }
    // The backward pass fills only the lines the forward pass left empty, which are those before
    // the first dated line. For dated = [none, D, none, none], the forward pass gives D+1 and D+2
    // to the last two, and this pass gives D-1 to the first.
    std::optional<std::size_t> next;
    for (std::size_t i = dated.size(); i-- > 0;) {
        if (dated[i])
            next = i;
        else if (!days[i] && next)
            days[i] = addDays(*dated[*next], -static_cast<std::int64_t>(*next - i));
    }
    return days;
}

} // namespace

DiagramData diagramDataOfLines(const std::vector<std::string>& lines, DiagramQuantity quantity,
                               const Date& first, const Date& last) {
    const Regional& regional = Regional::hungarian();
    DiagramData data;
    std::set<Date> days;
    // The day each line begins with, where it begins with one.
    std::vector<std::optional<Date>> datedLines(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Only the first 11 characters are tried as a date, so a line that parseDailyLine rejects
        // can still be placed by its day.
        if (line.size() >= 11)
            datedLines[i] = regional.parseDate(std::string_view(line).substr(0, 11));
        const auto parsed = parseDailyLine(line);
        if (!parsed) {
            // A line whose day lies outside the range is not shown whatever else it holds.
            if (!datedLines[i] || (*datedLines[i] >= first && *datedLines[i] <= last))
                data.skipped.push_back({i + 1, line});
            continue;
        }
        // Readable lines outside the range are dropped without being reported.
        if (parsed->date < first || parsed->date > last)
            continue;
        const std::string& text = quantity == DiagramQuantity::Cost   ? parsed->cost
                                  : quantity == DiagramQuantity::Time ? parsed->minutes
                                                                      : parsed->megabytes;
        const auto value = regional.parseFloat(text);
        // The day's figures only ever grow from zero.
        if (!value || !std::isfinite(*value) || *value < 0) {
            data.skipped.push_back({i + 1, line});
            continue;
        }
        // days is a set, so a date repeated on several lines is counted once.
        days.insert(parsed->date);
        std::string label = quantity == DiagramQuantity::Cost   ? text + " Ft"
                            : quantity == DiagramQuantity::Time ? diagramDurationLabel(*value)
                                                                : text + " Mbyte";
        data.bars.push_back({parsed->date, *value, std::move(label)});
    }
    // An inverted range leaves missingDays at zero.
    if (first <= last) {
        const auto rangeDays = static_cast<std::size_t>(daysFromCivil(last) - daysFromCivil(first) + 1);
        // A damaged line already says so for its day; the other days have no line.
        const std::vector<std::optional<Date>> lineDays = daysOfLines(datedLines);
        std::set<Date> told = days;
        for (const DiagramSkip& skip : data.skipped) {
            if (const auto& day = lineDays[skip.line - 1]; day && *day >= first && *day <= last)
                told.insert(*day);
        }
        // For a 10-day range with bars on 7 days and one skipped line dated on an eighth day, told
        // holds 8 days and missingDays is 2; the subtraction is guarded so it never goes below
        // zero.
        data.missingDays = rangeDays > told.size() ? rangeDays - told.size() : 0;
    }
    return data;
}

DiagramData readDiagramData(const std::filesystem::path& home, const std::string& connection,
                            DiagramQuantity quantity, const Date& first, const Date& last) {
    std::vector<std::string> lines;
    // Any read result other than Read or Missing ends as Unreadable, with no bars.
    switch (readBooksLines(dailyStatisticsFile(home, connection), lines)) {
    case BooksFileRead::Read:
        return diagramDataOfLines(lines, quantity, first, last);
    case BooksFileRead::Missing: {
        DiagramData data;
        data.status = DiagramData::Status::Missing;
        return data;
    }
    case BooksFileRead::Unreadable:
        break;
    }
    DiagramData data;
    data.status = DiagramData::Status::Unreadable;
    return data;
}

std::string diagramTitle(const std::string& connection, DiagramQuantity quantity,
                         const std::string& firstText, const std::string& lastText) {
    return "\"" + connection + "\" kapcsolat - " + std::string(diagramQuantityCaption(quantity)) + " adat\n" +
           firstText + "-" + lastText;
}

std::string diagramSkipText(const DiagramData& data, bool english) {
    std::string text;
    if (!data.skipped.empty()) {
        std::string numbers;
        // At most ten line numbers are listed, followed by ", ..." when there are more, while the
        // count in front is always the full number of skipped lines.
        for (std::size_t i = 0; i < data.skipped.size() && i < 10; ++i)
            numbers += (i ? ", " : "") + std::to_string(data.skipped[i].line);
        if (data.skipped.size() > 10)
            numbers += ", ...";
        text += english
                    ? std::to_string(data.skipped.size()) + " damaged line(s) skipped (line " + numbers + ")"
                    : std::to_string(data.skipped.size()) + " hibás sor kimaradt (" + numbers + ". sor)";
    }
    if (data.missingDays > 0) {
        // The two parts are joined by a semicolon when both are present, and the text stays empty
        // when there is nothing to report.
        if (!text.empty())
            text += english ? "; " : "; ";
        text += english ? std::to_string(data.missingDays) + " day(s) of the range are not in the file"
                        : "az időszak " + std::to_string(data.missingDays) + " napja nincs a fájlban";
    }
    return text;
}

std::string diagramViewedText(const std::string& connection, DiagramQuantity quantity) {
    return "\"" + connection + "\" kapcsolatról \"" + std::string(diagramQuantityCaption(quantity)) +
           "\" diagram megtekintve!";
}

} // namespace vonalor
