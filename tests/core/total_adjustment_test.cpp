// The "Hangolás" group's room: a cost and an online time added to a connection's totals.

#include "core_fixture.h"

#include "stats/total_adjustment.h"

namespace vonalor::test {
namespace {

// Starts the core once for each test; the helpers read and write the three settings that totalTime
// joins with colons.
struct TotalAdjustmentTest : LaterStartTest {
    TotalAdjustmentTest() { start(); }
    TotalAdjustment& adjustment() { return core->totalAdjustment(); }
    // Joins the parts as stored, without parsing them, so a damaged part such as x shows up
    // unchanged.
    std::string totalTime() {
        return setting("OtthonOsszOra") + ":" + setting("OtthonOsszPerc") + ":" + setting("OtthonOsszMPerc");
    }
    void storeTime(const char* h, const char* m, const char* s) {
        store.WriteSetting("OtthonOsszOra", h);
        store.WriteSetting("OtthonOsszPerc", m);
        store.WriteSetting("OtthonOsszMPerc", s);
    }
};

// The cost field and the time controls stay disabled until a connection is chosen. The cost button
// then follows whether the typed amount is empty.
TEST_F(TotalAdjustmentTest, ChoosingAConnectionOffersTheTimeAndTypingOffersTheCost) {
    EXPECT_FALSE(state().adjustment.costFieldEnabled);
    EXPECT_FALSE(state().adjustment.timeEnabled);
    adjustment().cmbKapcsHangolChange("Otthon");
    EXPECT_TRUE(state().adjustment.costFieldEnabled);
    EXPECT_TRUE(state().adjustment.timeEnabled);
    EXPECT_FALSE(state().adjustment.costButtonEnabled);
    adjustment().edHangKoltChange("1");
    EXPECT_TRUE(state().adjustment.costButtonEnabled);
    adjustment().edHangKoltChange("");
    EXPECT_FALSE(state().adjustment.costButtonEnabled);
}

// The sum shows at most two decimals and uses a decimal comma: 100 + 12,346 gives 112,35, and
// 99,99 + 0,01 gives 100 with no zero decimals kept.
TEST_F(TotalAdjustmentTest, TheCostIsRoundedToTwoDecimalsAndAddedToTheTotal) {
    const struct {
        const char* total;
        const char* amount;
        const char* after;
    } cases[] = {
        {"100", "12,346", "112,35"},
        {"0", "120,5", "120,5"},
        {"99,99", "0,01", "100"},
        {"4325,5", "0", "4325,5"},
    };
    adjustment().cmbKapcsHangolChange("Otthon");
    for (const auto& c : cases) {
        // The total is stored afresh before each case, so the cases do not add up.
        store.WriteSetting("OtthonOsszKoltseg", c.total);
        EXPECT_TRUE(adjustment().btnHangKoltAdClick(c.amount)) << c.amount;
        EXPECT_EQ(setting("OtthonOsszKoltseg"), c.after) << c.amount;
        EXPECT_EQ(logTexts().back(), "\"Otthon\" kapcsolat költsége hangolva!");
    }
    // A cost adjustment shows no dialog, unlike the time adjustment below.
    EXPECT_TRUE(dialogs.shown().empty());
}

// Seconds and minutes carry into the next unit and the hours have no cap of 24. For example,
// 123:59:59 + 23:59:59 gives 147:59:58.
TEST_F(TotalAdjustmentTest, TheTimeIsAddedWithTheCarriesAndTheNewTotalIsShown) {
    const struct {
        const char *h, *m, *s;
        TimeOfDay added;
        const char* after;
    } cases[] = {
        {"10", "45", "20", {1, 30, 0, 0}, "12:15:20"},     {"20", "00", "00", {5, 0, 0, 0}, "25:00:00"},
        {"00", "59", "00", {0, 2, 0, 0}, "01:01:00"},      {"00", "00", "59", {0, 0, 2, 0}, "00:01:01"},
        {"123", "59", "59", {23, 59, 59, 0}, "147:59:58"}, {"07", "08", "09", {0, 0, 0, 0}, "07:08:09"},
    };
    adjustment().cmbKapcsHangolChange("Otthon");
    for (const auto& c : cases) {
        storeTime(c.h, c.m, c.s);
        // Cleared each round, so the single notice checked belongs to this case.
        dialogs.clear();
        EXPECT_TRUE(adjustment().btnIdoHangClick(c.added)) << c.after;
        EXPECT_EQ(totalTime(), c.after);
        EXPECT_EQ(logTexts().back(), "\"Otthon\" kapcsolat időtartama hangolva!");
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown().front().kind, "plainNotice");
        EXPECT_EQ(dialogs.shown().front().text,
                  std::string("A módosítás után a Otthon kapcsolat összideje: ") + c.after);
    }
}

TEST_F(TotalAdjustmentTest, AnAmountThatIsNoNumberOrAStoredTotalThatIsNoneChangesNothing) {
    adjustment().cmbKapcsHangolChange("Otthon");
    store.WriteSetting("OtthonOsszKoltseg", "50");
    const std::size_t logged = log.entries().size();
    // Each amount is refused: two commas, empty, negative, not a number, and one written with an
    // exponent.
    for (const char* amount : {"1,2,3", "", "-5", "abc", "1E20"}) {
        dialogs.clear();
        EXPECT_FALSE(adjustment().btnHangKoltAdClick(amount)) << amount;
        EXPECT_EQ(setting("OtthonOsszKoltseg"), "50");
        ASSERT_EQ(dialogs.shown().size(), 1u) << amount;
        EXPECT_NE(dialogs.shown().front().text.find("Költség"), std::string::npos);
    }
    // Refused amounts add no log entry.
    EXPECT_EQ(log.entries().size(), logged);

    storeTime("10", "x", "00");
    dialogs.clear();
    // Called through core->runEvent. The test then expects a failureNotice and the stored parts
    // unchanged; the call's own result is not checked.
    core->runEvent([&] { adjustment().btnIdoHangClick(TimeOfDay{1, 0, 0, 0}); });
    EXPECT_EQ(totalTime(), "10:x:00");
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().front().kind, "failureNotice");
}

} // namespace
} // namespace vonalor::test
