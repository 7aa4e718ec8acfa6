// The "Tarifák" page's room: loading, the weekend copies, saving all six or none, the fee.

#include "core_fixture.h"

#include "tariff/tariff_editor.h"

namespace vonalor::test {
namespace {

// Gives "Otthon" six stored prices and a fee before start. The weekend values (5, "4,5", 3) differ
// from the weekday ones, so a test can tell a copied price from a stored one. "Munkahely" gets no
// settings, and the first test relies on that to see what a connection with nothing stored loads.
struct TariffEditorTest : LaterStartTest {
    TariffEditorTest() {
        const char* stored[][2] = {{"HetKozDelelott", "6"}, {"HetKozDelutan", "4"},   {"HetKozEjjel", "2"},
                                   {"HetVegDelelott", "5"}, {"HetVegDelutan", "4,5"}, {"HetVegEjjel", "3"}};
        for (const auto& value : stored)
            store.WriteSetting(std::string("Otthon") + value[0], value[1]);
        store.WriteSetting("OtthonVanKapcsDij", "1");
        store.WriteSetting("OtthonKapcsDijErteke", "20");
        // start() comes after the writes so the core finds these settings when it builds the
        // editor.
        start();
    }
    TariffEditor& editor() { return core->tariffEditor(); }
    const TariffEditorState& page() const { return state().tariffs; }
    // Reads the six settings back from the store in TariffFieldNames order, so tests compare what
    // was saved rather than what the page shows.
    std::vector<std::string> storedTariffs() {
        std::vector<std::string> texts;
        for (const std::string_view name : TariffFieldNames)
            texts.push_back(setting("Otthon" + std::string(name)));
        return texts;
    }
    // Copies the page's six field texts into a vector, so a whole row of fields is checked in one
    // EXPECT_EQ.
    std::vector<std::string> fields() const { return {std::begin(page().fields), std::end(page().fields)}; }
};

TEST_F(TariffEditorTest, ChoosingAConnectionLoadsItsOwnSixTariffsAndItsFee) {
    // Before any choice the page names no connection and saving is off.
    EXPECT_EQ(page().caption, "Nincs kapcsolat kiválasztva");
    EXPECT_FALSE(page().saveEnabled);
    editor().comboKapcsolatokChange("Otthon");
    // The expected caption keeps its trailing space exactly.
    EXPECT_EQ(page().caption, "Otthon tarifái ");
    // The weekend fields show their own stored prices, not the weekday copies.
    EXPECT_EQ(fields(), (std::vector<std::string>{"6", "4", "2", "5", "4,5", "3"}));
    EXPECT_TRUE(page().chbKapcsDijChecked);
    EXPECT_TRUE(page().feeFieldEnabled);
    EXPECT_EQ(page().edKapcsolasiDijErteke, "20");
    EXPECT_TRUE(page().saveEnabled);

    // A connection with nothing stored shows "1" in every field and an unticked fee box, which
    // also disables the fee field.
    editor().comboKapcsolatokChange("Munkahely");
    EXPECT_EQ(fields(), (std::vector<std::string>(6, "1")));
    EXPECT_FALSE(page().chbKapcsDijChecked);
    EXPECT_FALSE(page().feeFieldEnabled);
}

TEST_F(TariffEditorTest, TheWeekdayEveningAndNightPricesAreCopiedIntoTheWeekendOnly) {
    // Each step edits one field and gives all six texts afterwards. Editing field 1 overwrote
    // fields 3 and 4, and editing field 2 overwrote field 5. Fields 0, 3 and 4 change only
    // themselves.
    const struct {
        std::size_t field;
        const char* text;
        std::vector<std::string> after;
    } steps[] = {
        {1, "3", {"6", "3", "2", "3", "3", "3"}},     {2, "1,5", {"6", "3", "1,5", "3", "3", "1,5"}},
        {3, "7", {"6", "3", "1,5", "7", "3", "1,5"}}, // a weekend field changes only itself
        {0, "8", {"8", "3", "1,5", "7", "3", "1,5"}}, {4, "", {"8", "3", "1,5", "7", "", "1,5"}},
    };
    editor().comboKapcsolatokChange("Otthon");
    for (const auto& step : steps) {
        editor().tariffEdited(step.field, step.text);
        EXPECT_EQ(fields(), step.after) << step.field << " " << step.text;
        // Saving follows the edited text: only the last step empties a field (field 4), and only
        // there is saving turned off.
        EXPECT_EQ(page().saveEnabled, std::string(step.text) != "") << step.field;
    }
}

TEST_F(TariffEditorTest, SavingStoresTheSixPricesTogetherAndLogsThemInPageOrder) {
    editor().comboKapcsolatokChange("Otthon");
    // The copies fire during this loop too, but fields 3 to 5 are typed after fields 1 and 2. The
    // later edit of field 1 to "4,5" then overwrites fields 3 and 4 again, giving 6, "4,5", 2,
    // "4,5", "4,5", 2.
    const char* texts[] = {"6", "4", "2", "4", "4", "2"};
    for (std::size_t i = 0; i < 6; ++i)
        editor().tariffEdited(i, texts[i]);
    editor().tariffEdited(1, "4,5");
    EXPECT_TRUE(editor().BitBtn5Click());
    EXPECT_EQ(storedTariffs(), (std::vector<std::string>{"6", "4,5", "2", "4,5", "4,5", "2"}));
    // The six values are joined with commas, so each decimal comma in "4,5" makes the entry look
    // like more values; the exact text is pinned.
    EXPECT_EQ(logTexts().back(), "\"Otthon\" tarifái módosítva:(6,4,5,2,4,5,4,5,2)");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(TariffEditorTest, AFieldThatIsNoPriceStoresNoneOfTheSixAndNamesTheField) {
    const struct {
        std::size_t field;
        const char* text;
        const char* named;
    } cases[] = {
        {0, "4.5", "HetKozDelelott (Hétköznap 07:00 -18:00)"},
        {5, "1,2,3", "HetVegEjjel (Hétvégén 00:00 - 07:00)"},
        {3, "", "HetVegDelelott (Hétvégén 07:00 -18:00)"},
        {1, "-3", "HetKozDelutan (Hétköznap 18:00 - 00:00)"},
        {2, "1E20", "HetKozEjjel (Hétköznap 00:00 - 07:00)"},
    };
    for (const auto& c : cases) {
        editor().comboKapcsolatokChange("Otthon");
        // The page is reloaded each case. A valid edit of field 0 precedes the bad one, to show
        // that one failing field discards every edit.
        editor().tariffEdited(0, "9"); // a good change that must not be stored either
        editor().tariffEdited(c.field, c.text);
        // The log size is taken after the edits, so only the save click is checked for writing
        // nothing.
        const std::size_t logged = log.entries().size();
        dialogs.clear();
        EXPECT_FALSE(editor().BitBtn5Click()) << c.text;
        // The store still holds the fixture's six values for every case.
        EXPECT_EQ(storedTariffs(), (std::vector<std::string>{"6", "4", "2", "5", "4,5", "3"})) << c.text;
        EXPECT_EQ(log.entries().size(), logged) << c.text;
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.text;
        // The one dialog names the failing field by its setting name and its time span. The cases
        // cover a dot decimal, two commas, an empty field, a negative value and an exponent.
        EXPECT_NE(dialogs.shown().front().text.find(c.named), std::string::npos)
            << dialogs.shown().front().text;
    }
}

TEST_F(TariffEditorTest, TheHelpModeShowsTheButtonsHintInsteadOfSaving) {
    editor().comboKapcsolatokChange("Otthon");
    editor().tariffEdited(0, "9");
    // Help mode is set straight on the core state, so the next click of the save button is taken
    // as a request for its hint.
    core->state().window.helpMode = true;
    // The click goes through the core's handler. In help mode this shows the bubble, clears help
    // mode and stores nothing, so the second click really saves "9".
    core->BitBtn5Click();
    EXPECT_EQ(view.calls.back(), "bubble:A kapcsolat új tarifáinak elmentése!");
    EXPECT_FALSE(state().window.helpMode);
    EXPECT_EQ(setting("OtthonHetKozDelelott"), "6");
    core->BitBtn5Click();
    EXPECT_EQ(setting("OtthonHetKozDelelott"), "9");
}

TEST_F(TariffEditorTest, TheFeeIsStoredAsItsControlsChangeAndOnlyAsAnAmount) {
    editor().comboKapcsolatokChange("Otthon");
    // The tick box is stored as soon as it is clicked, with no save click; unticking also disables
    // the amount field.
    editor().chbKapcsDijClick(false);
    EXPECT_EQ(setting("OtthonVanKapcsDij"), "0");
    EXPECT_FALSE(page().feeFieldEnabled);
    editor().chbKapcsDijClick(true);
    EXPECT_EQ(setting("OtthonVanKapcsDij"), "1");

    editor().edKapcsolasiDijErtekeChange("25,5");
    // The amount is stored only when the field is left, not on each change.
    editor().edKapcsolasiDijErtekeExit();
    EXPECT_EQ(setting("OtthonKapcsDijErteke"), "25,5");

    // "0" is no fee: the box is unticked and the amount stays.
    editor().edKapcsolasiDijErtekeChange("0");
    editor().edKapcsolasiDijErtekeExit();
    // Leaving the field with "0" rewrites the flag setting to "0" but leaves the stored amount as
    // "25,5".
    EXPECT_EQ(setting("OtthonVanKapcsDij"), "0");
    EXPECT_FALSE(page().chbKapcsDijChecked);
    EXPECT_EQ(setting("OtthonKapcsDijErteke"), "25,5");

    // An emptied or broken fee would stop the next session's cost step: refused, the field
    // shows the stored amount again.
    for (const char* text : {"", "2,5,0", "abc"}) {
        dialogs.clear();
        editor().edKapcsolasiDijErtekeChange(text);
        editor().edKapcsolasiDijErtekeExit();
        EXPECT_EQ(setting("OtthonKapcsDijErteke"), "25,5") << text;
        EXPECT_EQ(page().edKapcsolasiDijErteke, "25,5") << text;
        ASSERT_EQ(dialogs.shown().size(), 1u) << text;
        EXPECT_NE(dialogs.shown().front().text.find("KapcsDijErteke"), std::string::npos);
    }
}

} // namespace
} // namespace vonalor::test
