/*
 * These tests check how a connection's daily file is read into chart data, and how the diagram
 * settings page behaves. DiagramDataTest writes "OtthonDiagram.ini" directly and reads a date
 * range into one bar per day, with its value and label, plus the damaged lines skipped and the
 * days missing. The free functions for durations, titles, log texts and quantity words are checked
 * on their own. DiagramSettingsTest builds the page on ProgramCoreTest's store, log, dialogs and
 * sound, and checks the stored range, the warning dialog, the show button, and logging on open and
 * close.
 */
#include "core_fixture.h"

#include "stats/daily_statistics.h"
#include "stats/diagram_data.h"
#include "stats/diagram_settings.h"

namespace vonalor::test {
namespace {

struct DiagramDataTest : ::testing::Test {
    TempHome home;
    // The file name joins the connection "Otthon" with "Diagram.ini", the name read() asks for.
    void daily(const std::string& text) { writeFile(home / "OtthonDiagram.ini", text); }
    DiagramData read(DiagramQuantity quantity, Date first, Date last) {
        return readDiagramData(home.path(), "Otthon", quantity, first, last);
    }
    static std::vector<std::string> labels(const DiagramData& data) {
        std::vector<std::string> out;
        for (const DiagramBar& bar : data.bars)
            out.push_back(bar.label);
        return out;
    }
};

// Each line holds a date, then cost in [], minutes in () and megabytes in {}, with comma decimals
// and CRLF endings. The 10.24 line lies before the range, so bars start at 10.25. Worked example:
// 41,26 minutes is 41 min 15.6 s, which is labelled 00:41:16.
TEST_F(DiagramDataTest, EachQuantityGivesOneBarADayOfTheRangeWithItsValueAndLabel) {
    daily("2004.10.24.-[1](2){3}\r\n2004.10.25.-[147,3](41,26){3,51}\r\n2004.10.26.-[0](60,5){0}\r\n"
          "2004.10.27.-[12](0,08){1}\r\n");
    const struct {
        DiagramQuantity quantity;
        std::vector<long double> values;
        std::vector<std::string> labels;
    } cases[] = {
        {DiagramQuantity::Cost, {147.3L, 0, 12}, {"147,3 Ft", "0 Ft", "12 Ft"}},
        {DiagramQuantity::Time, {41.26L, 60.5L, 0.08L}, {"00:41:16", "01:00:30", "00:00:05"}},
        {DiagramQuantity::Traffic, {3.51L, 0, 1}, {"3,51 Mbyte", "0 Mbyte", "1 Mbyte"}},
    };
    for (const auto& c : cases) {
        const DiagramData data = read(c.quantity, {2004, 10, 25}, {2004, 10, 27});
        ASSERT_EQ(data.bars.size(), 3u);
        EXPECT_EQ(labels(data), c.labels);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(data.bars[i].value, c.values[i]);
            EXPECT_EQ(data.bars[i].day, (Date{2004, 10, 25 + static_cast<int>(i)}));
        }
        EXPECT_EQ(diagramSkipText(data), "");
    }
}

// Minutes turn into h:m:s rounded to the second. 0.08 min is 4.8 s, labelled 00:00:05. 23.6666 min
// is 23 min 39.996 s, labelled 00:23:40. Hours do not wrap, so 1440 gives 24:00:00.
TEST_F(DiagramDataTest, DurationLabelsRoundToWholeSeconds) {
    const struct {
        long double minutes;
        const char* label;
    } cases[] = {{60.5L, "01:00:30"},    {0.08L, "00:00:05"}, {60, "01:00:00"}, {23.6666L, "00:23:40"},
                 {60.0834L, "01:00:05"}, {1440, "24:00:00"},  {0, "00:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(diagramDurationLabel(c.minutes), c.label) << static_cast<double>(c.minutes);
}

TEST_F(DiagramDataTest, AFreshFileShowsTheRangeItCoversAndSaysWhatItLacks) {
    ASSERT_TRUE(CreateDailyStatistics(home.path(), "Otthon", {2004, 10, 20}));
    EXPECT_EQ(read(DiagramQuantity::Cost, {2004, 10, 25}, {2004, 10, 25}).bars.size(), 1u);
    EXPECT_EQ(read(DiagramQuantity::Cost, {2004, 10, 25}, {2004, 11, 3}).bars.size(), 10u);
    // From the day before the file to ten days after its last line.
    const DiagramData longer = read(DiagramQuantity::Cost, {2004, 10, 19}, addDays({2004, 10, 20}, 1010));
    EXPECT_EQ(longer.bars.size(), 1001u);
    EXPECT_EQ(longer.missingDays, 11u);
    EXPECT_EQ(diagramSkipText(longer, true), "11 day(s) of the range are not in the file");
    // Outside the file's dates there are no bars, and each of January's 31 days counts as missing.
    const DiagramData outside = read(DiagramQuantity::Cost, {2001, 1, 1}, {2001, 1, 31});
    EXPECT_TRUE(outside.bars.empty());
    EXPECT_EQ(outside.missingDays, 31u);
}

// A damaged line no longer takes the whole chart with it: the rest is shown, the line named.
TEST_F(DiagramDataTest, DamagedLinesInTheRangeAreSkippedAndNamed) {
    daily("2004.10.24.-[x](2){3}\r\n" // outside the range: not looked at
          "2004.10.25.-[5](1){1}\r\n"
          "szemet\r\n"                  // no date
          "2004.10.26.-[abc](1){1}\r\n" // not a number
          "2004.10.27.-[7](1)\r\n"      // a bracket missing
          "2004.10.28.-[-4](1){1}\r\n"  // a figure that never shrinks below zero
          "2004.10.29.-[9](1){1}\r\n");
    const DiagramData data = read(DiagramQuantity::Cost, {2004, 10, 25}, {2004, 10, 29});
    EXPECT_EQ(labels(data), (std::vector<std::string>{"5 Ft", "9 Ft"}));
    ASSERT_EQ(data.skipped.size(), 4u);
    EXPECT_EQ(data.skipped[0].line, 3u);
    EXPECT_EQ(data.skipped[3].line, 6u);
    EXPECT_EQ(data.missingDays, 0u);
    EXPECT_EQ(diagramSkipText(data), "4 hibás sor kimaradt (3, 4, 5, 6. sor)");
}

// The lines stand one a day: an undated line is the day its neighbours leave for it, told once
// as damaged and not again as a day the file lacks.
TEST_F(DiagramDataTest, AnUndatedLineIsTheDayBetweenItsNeighbours) {
    // Fourth case: the two "?" lines take 10.27 and 10.28, both skipped, which leaves only 10.29
    // missing. In the last case, with no dated line, the single "?" is skipped and both days stay
    // missing.
    const struct {
        const char* file;
        Date last;
        std::size_t skipped;
        std::size_t missing;
    } cases[] = {
        {"2004.10.25.-[1](1){1}\r\nszemet\r\n2004.10.27.-[2](1){1}\r\n", {2004, 10, 27}, 1, 0},
        {"szemet\r\n2004.10.26.-[2](1){1}\r\n", {2004, 10, 26}, 1, 0},
        {"2004.10.25.-[1](1){1}\r\n-\r\n", {2004, 10, 27}, 1, 1},
        {"2004.10.25.-[1](1){1}\r\n2004.10.26.-[1](1){1}\r\n?\r\n?\r\n", {2004, 10, 29}, 2, 1},
        {"?\r\n", {2004, 10, 26}, 1, 2}, // no dated line: its day cannot be told
    };
    for (const auto& c : cases) {
        daily(c.file);
        const DiagramData data = read(DiagramQuantity::Cost, {2004, 10, 25}, c.last);
        EXPECT_EQ(data.skipped.size(), c.skipped) << c.file;
        EXPECT_EQ(data.missingDays, c.missing) << c.file;
    }
}

// An absent file gives Missing, while a folder at the file's path gives Unreadable.
TEST_F(DiagramDataTest, AMissingFileIsToldApartFromAnEmptyRange) {
    EXPECT_EQ(read(DiagramQuantity::Cost, {2004, 10, 25}, {2004, 10, 29}).status,
              DiagramData::Status::Missing);
    std::filesystem::create_directory(home / "OtthonDiagram.ini");
    EXPECT_EQ(read(DiagramQuantity::Cost, {2004, 10, 25}, {2004, 10, 29}).status,
              DiagramData::Status::Unreadable);
}

TEST_F(DiagramDataTest, TitleAndLogEventNameTheConnectionAndTheQuantity) {
    EXPECT_EQ(diagramTitle("Otthon", DiagramQuantity::Time, "2004.10.25.", "2004.11.24."),
              "\"Otthon\" kapcsolat - Időtartam adat\n2004.10.25.-2004.11.24.");
    EXPECT_EQ(diagramViewedText("Otthon", DiagramQuantity::Traffic),
              "\"Otthon\" kapcsolatról \"Fogadott Bájtok\" diagram megtekintve!");
    EXPECT_EQ(diagramQuantityFromWord("time"), DiagramQuantity::Time);
    // Quantity words are matched case-sensitively, so "Time" is refused.
    EXPECT_EQ(diagramQuantityFromWord("Time"), std::nullopt);
}

} // namespace
} // namespace vonalor::test

namespace vonalor::test {
namespace {

struct DiagramSettingsTest : ProgramCoreTest {
    DiagramSettings page{home.path(), store, log, dialogs, sound};
};

// An end after the start is stored as DiaVegDatum, gives nullopt and shows no dialog. An end
// before the start returns the day after the start, stores it and shows one warning.
TEST_F(DiagramSettingsTest, AnEndBeforeTheStartIsWarnedAboutAndMovedToTheDayAfterTheStart) {
    page.firstDateChanged({2004, 10, 25});
    EXPECT_EQ(page.lastDateChanged({2004, 11, 1}, {2004, 10, 25}), std::nullopt);
    EXPECT_EQ(setting("DiaVegDatum"), "2004.11.01.");
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(page.lastDateChanged({2004, 10, 20}, {2004, 10, 25}), (Date{2004, 10, 26}));
    EXPECT_EQ(setting("DiaVegDatum"), "2004.10.26.");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, DiagramRangeWarningText);
}

// The button turns on only once both arguments are true. Later passing false for both leaves it
// on.
TEST_F(DiagramSettingsTest, TheButtonWaitsForAConnectionAndAQuantity) {
    EXPECT_FALSE(page.showEnabled());
    page.choiceChanged(true, false);
    EXPECT_FALSE(page.showEnabled());
    page.choiceChanged(true, true);
    EXPECT_TRUE(page.showEnabled());
    page.choiceChanged(false, false);
    EXPECT_TRUE(page.showEnabled());
}

// The file starts on 10.20, so the stored range from 10.21 to 10.30 yields 10 bars with nothing
// skipped. Closing logs the viewed text, naming Cost as "Költség".
TEST_F(DiagramSettingsTest, OpeningReadsTheStoredRangeAndClosingLogsOneEvent) {
    ASSERT_TRUE(CreateDailyStatistics(home.path(), "Otthon", {2004, 10, 20}));
    page.firstDateChanged({2004, 10, 21});
    page.lastDateChanged({2004, 10, 30}, {2004, 10, 21});
    const auto opening = page.open("Otthon", DiagramQuantity::Cost, "2004.10.21.", "2004.10.30.");
    ASSERT_TRUE(opening.ok);
    EXPECT_EQ(opening.caption, "Vonalor Diagramm Otthon");
    EXPECT_EQ(opening.data.bars.size(), 10u);
    EXPECT_EQ(opening.skipped, "");
    page.closed("Otthon", DiagramQuantity::Cost);
    EXPECT_EQ(logTexts().back(), "\"Otthon\" kapcsolatról \"Költség\" diagram megtekintve!");
}

// "Nincs" has no diagram file, so open fails: one log entry and one error dialog are made.
TEST_F(DiagramSettingsTest, AMissingFileIsLoggedAndReportedAndNothingIsShown) {
    page.firstDateChanged({2004, 10, 21});
    page.lastDateChanged({2004, 10, 30}, {2004, 10, 21});
    const auto opening = page.open("Nincs", DiagramQuantity::Time, "2004.10.21.", "2004.10.30.");
    EXPECT_FALSE(opening.ok);
    EXPECT_EQ(logTexts().back(), "Diagram megnyitási hiba!");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Hiba a diagram megnyitásában!");
}

} // namespace
} // namespace vonalor::test
