#pragma once

#include "text/date_time.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vonalor {

// What the diagram shows of a connection's daily statistics.
enum class DiagramQuantity { Cost, Time, Traffic };

// The item of the quantity list: "Költség", "Időtartam", "Fogadott Bájtok".
std::string_view diagramQuantityCaption(DiagramQuantity quantity);
// The command line's word: cost, time, traffic.
std::optional<DiagramQuantity> diagramQuantityFromWord(std::string_view word);

// Minutes as hours:minutes:seconds, rounded to whole seconds, two digits each (60,5 -> 01:00:30).
std::string diagramDurationLabel(long double minutes);

struct DiagramBar {
    Date day;
    long double value = 0; // forints, minutes or megabytes
    std::string label;     // what the bar's mark and the axis show
};

struct DiagramSkip {
    std::size_t line = 0; // from 1
    std::string text;     // the line as it stands
};

struct DiagramData {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Read;
    std::vector<DiagramBar> bars; // one a day of the range the file has, in file order
    // Lines in the range (or whose day cannot be told) that could not be read.
    std::vector<DiagramSkip> skipped;
    // Days of the range the file has no line for (before its first or after its last day).
    std::size_t missingDays = 0;
};

// Reads the connection's daily statistics for the days from `first` to `last`. A damaged line
// does not end the reading: it is skipped and named, and the chart shows what exists.
DiagramData readDiagramData(const std::filesystem::path& home, const std::string& connection,
                            DiagramQuantity quantity, const Date& first, const Date& last);
// The same over the lines of a file (for the reader's own checks and the fuzz target).
DiagramData diagramDataOfLines(const std::vector<std::string>& lines, DiagramQuantity quantity,
                               const Date& first, const Date& last);

// The chart's two-line title: "\"Otthon\" kapcsolat - Költség adat" and "first-last".
std::string diagramTitle(const std::string& connection, DiagramQuantity quantity,
                         const std::string& firstText, const std::string& lastText);
// What the chart could not show, for the user; empty when it shows every day of the range.
std::string diagramSkipText(const DiagramData& data, bool english = false);

inline constexpr const char* DiagramOpenErrorLogText = "Diagram megnyitási hiba!";
inline constexpr const char* DiagramOpenErrorText = "Hiba a diagram megnyitásában!";

// The program log event when a diagram has been looked at.
std::string diagramViewedText(const std::string& connection, DiagramQuantity quantity);

} // namespace vonalor
