// The "Költségek" page's room: the chosen connection's stored figures, the byte units and the
// bill of all connections, and the running session taking the page over.

#include "core_fixture.h"

#include "stats/costs_view.h"
#include "text/regional.h"

namespace vonalor::test {
namespace {

// ByteUnitValue divides by powers of 1024 and gives comma-decimal text: 1860115 / 1048576 =
// 1,77394390106201 in Mbyte and 1860115 / 1024 = 1816,5185546875 in Kbyte. It also accepts a
// space-grouped count. GroupThousands cuts to two decimals without rounding (1816,518… gives 1
// 816,51) and pads nothing (0,5 stays). It groups the whole part by spaces only from 1000 up.
TEST(ByteUnits, ACountIsShownInItsUnitWithTheWholePartGroupedAndTwoDecimalsCut) {
    const struct {
        const char* bytes;
        ByteUnit unit;
        const char* value;
        const char* shown;
    } cases[] = {
        {"1860115", ByteUnit::Mbyte, "1,77394390106201", "1,77"},
        {"1 860 115", ByteUnit::Kbyte, "1816,5185546875", "1 816,51"},
        {"1860115", ByteUnit::Byte, "1860115", "1 860 115"},
        {"512", ByteUnit::Kbyte, "0,5", "0,5"},
        {"999", ByteUnit::Byte, "999", "999"},
        {"1000", ByteUnit::Byte, "1000", "1 000"},
        {"0", ByteUnit::Mbyte, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ByteUnitValue(c.bytes, c.unit), c.value) << c.bytes;
        EXPECT_EQ(GroupThousands(ByteUnitValue(c.bytes, c.unit)), c.shown) << c.bytes;
    }
}

// Otthon gets a full stored record and Munkahely only a total cost, so the bill of all is 4325,5 +
// 10,25 = 4335,75. Both names are phonebook entries.
struct CostsViewTest : LaterStartTest {
    CostsViewTest() {
        // Each pair is a suffix and its text; the stored name is the connection's name followed by
        // the suffix, such as OtthonOsszOra.
        const char* otthon[][2] = {{"OsszOra", "12"},         {"OsszPerc", "05"},
                                   {"OsszMPerc", "17"},       {"OsszKoltseg", "4325,5"},
                                   {"KuldottBajt", "215304"}, {"FogadottBajt", "1860115"}};
        for (const auto& value : otthon)
            store.WriteSetting(std::string("Otthon") + value[0], value[1]);
        store.WriteSetting("MunkahelyOsszKoltseg", "10,25");
        phonebook("entry Otthon\nentry Munkahely\n");
    }
    CostsView& costs() { return core->costsView(); }
    const CostsViewState& page() const { return state().costs; }
};

TEST_F(CostsViewTest, ChoosingAConnectionShowsItsStoredTotalsInMbyteAndTheBillOfAll) {
    start();
    EXPECT_EQ(page().caption, "Nincs kapcsolat kiválasztva");
    core->runEvent([&] { costs().comboKapcsKoltChange("Otthon"); });
    EXPECT_EQ(page().caption, "Otthon költségei ");
    EXPECT_TRUE(page().figuresShown);
    EXPECT_EQ(page().lbOsszOra + ":" + page().lbOsszPerc + ":" + page().lbOsszMPerc, "12:05:17");
    EXPECT_EQ(page().lbOsszKoltseg, "4325,5");
    // Mbyte is the starting unit: 215304 / 1048576 = 0,2053…, cut to 0,20.
    EXPECT_EQ(page().lbOsszKuldBajt, "0,20");
    EXPECT_EQ(page().lbOsszFogadBajt, "1,77");
    // The bill sums every connection's stored total, not only the chosen one's.
    EXPECT_EQ(page().lbszamla, "4335,75");

    // Switching the unit redraws the byte figures from the same stored counts.
    core->runEvent([&] { costs().rdbMbClick(ByteUnit::Byte); });
    EXPECT_EQ(page().lbOsszKuldBajt, "215 304");
    EXPECT_EQ(page().lbOsszFogadBajt, "1 860 115");
    core->runEvent([&] { costs().rdbMbClick(ByteUnit::Kbyte); });
    EXPECT_EQ(page().lbOsszFogadBajt, "1 816,51");
}

// Nothing chosen (the list's text empty): no record is read, the bill is still that of all.
TEST_F(CostsViewTest, AnEmptyChoiceShowsNoFiguresButStillTheBill) {
    start();
    core->runEvent([&] { costs().comboKapcsKoltChange("Otthon"); });
    // The log's size before the empty choice, so that any read logged for it would show.
    const std::size_t logged = log.entries().size();
    core->runEvent([&] { costs().comboKapcsKoltChange(""); });
    EXPECT_EQ(page().caption, "Nincs kapcsolat kiválasztva");
    EXPECT_TRUE(page().figuresShown);
    // Each part of the time is shown in two digits even when no record is read.
    EXPECT_EQ(page().lbOsszOra + ":" + page().lbOsszPerc + ":" + page().lbOsszMPerc, "00:00:00");
    EXPECT_EQ(page().lbOsszKoltseg, "0");
    EXPECT_EQ(page().lbOsszKuldBajt, "0");
    EXPECT_EQ(page().lbOsszFogadBajt, "0");
    EXPECT_EQ(page().lbszamla, "4335,75");
    EXPECT_EQ(log.entries().size(), logged); // no read of a value named "OsszOra"
}

TEST_F(CostsViewTest, ATotalThatIsNoNumberStopsTheBillWithTheNotice) {
    // Munkahely's total is made unreadable as a number before the page starts.
    store.WriteSetting("MunkahelyOsszKoltseg", "1,2,3");
    start();
    core->runEvent([&] { costs().comboKapcsKoltChange("Otthon"); });
    // The chosen connection's own figure is still shown. Only the bill gives up, showing 0 and a
    // failure notice that names the setting.
    EXPECT_EQ(page().lbOsszKoltseg, "4325,5");
    EXPECT_EQ(page().lbszamla, "0");
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().kind, "failureNotice");
    EXPECT_NE(dialogs.shown().back().text.find("MunkahelyOsszKoltseg"), std::string::npos);
}

TEST_F(CostsViewTest, ARunningSessionTakesThePageOverAndLeavesNothingChosen) {
    start();
    core->runEvent([&] { costs().comboKapcsKoltChange("Munkahely"); });
    EXPECT_TRUE(page().figuresShown);
    // A session on Otthon hides the figures even though Munkahely was the one chosen.
    ras.connect("Otthon", 1);
    time.advance(10'000);
    EXPECT_FALSE(page().figuresShown);
    // The session's own totals are shown: Otthon's stored cost and time with the session in them.
    EXPECT_EQ(state().totals.lbOsszOra, "12");
    EXPECT_EQ(state().totals.lbOsszPerc, "05");
    ras.drop("Otthon");
    time.advance(2'000);
    // After the drop the status is back to no connection, yet the page stays hidden with the
    // chooser emptied, so figures come back only with a new choice.
    EXPECT_EQ(state().session.lbKapcsAllap, "Nincs Kapcsolat");
    EXPECT_FALSE(page().figuresShown);
    EXPECT_EQ(page().chooserText, "");
    // Chosen again, the page shows the booked figures.
    core->runEvent([&] { costs().comboKapcsKoltChange("Otthon"); });
    // The figures are read again from the store, where the finished session was booked, so the
    // cost no longer equals the fixture's 4325,5.
    EXPECT_EQ(page().lbOsszKoltseg, setting("OtthonOsszKoltseg"));
    EXPECT_EQ(page().lbOsszMPerc, setting("OtthonOsszMPerc"));
    EXPECT_NE(page().lbOsszKoltseg, "4325,5");
}

} // namespace
} // namespace vonalor::test
