#pragma once

#include "stats/diagram_data.h"
#include "text/date_time.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vonalor {

class Dialogs;
class ProgramLog;
class SettingsStore;
class Sound;

inline constexpr const char* DiagramRangeWarningText =
    "A befejező dátum nem lehet korábbi a kezdő dátumnál! A befejező dátum a kezdő dátum utáni nap lesz.";

// The "Diagram" settings page without its widgets: the stored range and looks, the button that
// opens the chart, and the opening and closing of the chart.
class DiagramSettings {
public:
    DiagramSettings(const std::filesystem::path& home, SettingsStore& store, ProgramLog& log,
                    Dialogs& dialogs, Sound& sound)
        : m_home(home), m_store(store), m_log(log), m_dialogs(dialogs), m_sound(sound) {}

    struct Fields {
        Date first;
        Date last;
        bool threeD = false;
        bool marks = false;
        bool axes = false;
    };
    // What the page shows when it is selected; a stored date that cannot be read shows
    // `today` (first) or today + 30 days (last).
    Fields load(const Date& today) const;

    void firstDateChanged(const Date& day);
    // Stores the end date; an end before the start is warned about and moved to the day after
    // the start, which is returned for the field (and stored).
    std::optional<Date> lastDateChanged(const Date& last, const Date& first);
    // Dia3D, DiaMarks, DiaAxis: "1" ticked, "0" not.
    void check3dClick(bool on);
    void checkMarksClick(bool on);
    void checkAxisClick(bool on);

    // The button opens the chart once a connection and a quantity have been chosen; nothing
    // disables it again.
    void choiceChanged(bool connectionChosen, bool quantityChosen);
    bool showEnabled() const { return m_showEnabled; }

    struct Opening {
        bool ok = false;
        std::string caption; // "Vonalor Diagramm " + connection
        std::string title;   // two lines
        DiagramData data;
        std::string skipped; // what the chart could not show; empty when it shows it all
    };
    // Reads the stored range of the connection's daily statistics. A file that is missing or
    // cannot be read is logged and reported, and the chart is not shown (ok false).
    Opening open(const std::string& connection, DiagramQuantity quantity, const std::string& firstText,
                 const std::string& lastText);
    // The chart was looked at and closed: one program log event.
    void closed(const std::string& connection, DiagramQuantity quantity);

private:
    std::filesystem::path m_home;
    SettingsStore& m_store;
    ProgramLog& m_log;
    Dialogs& m_dialogs;
    Sound& m_sound;
    bool m_showEnabled = false;
};

} // namespace vonalor
