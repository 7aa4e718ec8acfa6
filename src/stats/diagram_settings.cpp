/*
 * Backs the diagram settings page with the settings store. It loads and saves the chart's date
 * range and look options under fixed setting names. It opens the chart by reading the stored
 * range, not the texts on the page, through readDiagramData. A failed opening is both written to
 * the program log and shown in an error dialog, and closing the chart logs one event.
 */
#include "stats/diagram_settings.h"

#include "core/message_dialogs.h"
#include "platform/dialogs.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"
#include "text/regional.h"

namespace vonalor {

namespace {

constexpr std::string_view FirstName = "DiaKezdoDatum";
constexpr std::string_view LastName = "DiaVegDatum";

} // namespace

DiagramSettings::Fields DiagramSettings::load(const Date& today) const {
    const Regional& regional = Regional::hungarian();
    Fields fields;
    fields.first = regional.parseDate(m_store.ReadSettingQuiet(FirstName)).value_or(today);
    fields.last = regional.parseDate(m_store.ReadSettingQuiet(LastName)).value_or(addDays(today, 30));
    // The checkboxes count as ticked only for the exact text "1"; any other stored text, empty
    // included, leaves them off.
    fields.threeD = m_store.ReadSettingQuiet("Dia3D") == "1";
    fields.marks = m_store.ReadSettingQuiet("DiaMarks") == "1";
    fields.axes = m_store.ReadSettingQuiet("DiaAxis") == "1";
    return fields;
}

void DiagramSettings::firstDateChanged(const Date& day) {
    m_store.WriteSetting(FirstName, Regional::hungarian().formatDate(day));
}

std::optional<Date> DiagramSettings::lastDateChanged(const Date& last, const Date& first) {
    // The end date is written before the check, so a rejected end is stored and then overwritten.
    // For a start on the 10th and an end on the 5th, the warning shows and the 11th is stored and
    // returned.
    m_store.WriteSetting(LastName, Regional::hungarian().formatDate(last));
    if (first <= last)
        return std::nullopt;
    LocalizedMessageDlg(m_dialogs, m_sound, CaptionSet::Standard, DiagramRangeWarningText,
                        MessageKind::Warning, buttons::Ok);
    const Date next = addDays(first, 1);
    m_store.WriteSetting(LastName, Regional::hungarian().formatDate(next));
    return next;
}

void DiagramSettings::check3dClick(bool on) {
    m_store.WriteSetting("Dia3D", on ? "1" : "0");
}

void DiagramSettings::checkMarksClick(bool on) {
    m_store.WriteSetting("DiaMarks", on ? "1" : "0");
}

void DiagramSettings::checkAxisClick(bool on) {
    m_store.WriteSetting("DiaAxis", on ? "1" : "0");
}

void DiagramSettings::choiceChanged(bool connectionChosen, bool quantityChosen) {
    if (connectionChosen && quantityChosen)
        m_showEnabled = true;
}

DiagramSettings::Opening DiagramSettings::open(const std::string& connection, DiagramQuantity quantity,
                                               const std::string& firstText, const std::string& lastText) {
    const Regional& regional = Regional::hungarian();
    Opening opening;
    opening.caption = "Vonalor Diagramm " + connection;
    opening.title = diagramTitle(connection, quantity, firstText, lastText);
    // The range as stored, as the page's fields store it at every change.
    const auto first = regional.parseDate(m_store.ReadSettingQuiet(FirstName));
    const auto last = regional.parseDate(m_store.ReadSettingQuiet(LastName));
    // firstText and lastText feed only the title; the data always comes from the stored range, so
    // it is read only when both stored dates parse.
    if (first && last)
        opening.data = readDiagramData(m_home, connection, quantity, *first, *last);
    if (!first || !last || opening.data.status != DiagramData::Status::Read) {
        m_log.AddProgramLogEntry(ProgramLog::Error, DiagramOpenErrorLogText);
        m_dialogs.plainError(DiagramOpenErrorText);
        // On failure the returned opening keeps its caption and title, but ok stays false and
        // skipped stays empty.
        return opening;
    }
    opening.skipped = diagramSkipText(opening.data);
    opening.ok = true;
    return opening;
}

void DiagramSettings::closed(const std::string& connection, DiagramQuantity quantity) {
    m_log.AddProgramLogEntry(ProgramLog::Event, diagramViewedText(connection, quantity));
}

} // namespace vonalor
