// A dial the system accepted but whose link never came: the report names the system's reason.

#include "core_fixture.h"

namespace vonalor::test {
namespace {

struct DialFailureTest : LaterStartTest {
    DialFailureTest() {
        phonebook("entry Otthon\nentry Munkahely\ndevice modem Standard 56000 bps Modem\n");
        ras.attach(time);
    }
};

TEST_F(DialFailureTest, TheSystemsReasonIsToldAndLoggedWhenTheWaitEnds) {
    start();
    ras.failNextDial("nincs tárcsahang (NetworkManager: az eszköz hibakódja 24).");
    core->runEvent([this] { EXPECT_TRUE(core->dial("Otthon", DialVariant::Entry)); });
    time.advance(91'000);
    const std::string text = "A(z) \"Otthon\" kapcsolat nem jött létre: nincs tárcsahang (NetworkManager: az "
                             "eszköz hibakódja 24).";
    EXPECT_EQ(errors(), std::vector<std::string>{text});
    EXPECT_EQ(logTexts().back(), text);

    // The next dial's reason is its own: one that comes up tells nothing.
    core->runEvent([this] { EXPECT_TRUE(core->dial("Munkahely", DialVariant::Entry)); });
    time.advance(91'000);
    EXPECT_EQ(state().session.connectionName, "Munkahely");
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(ras.dialFailure("Otthon"), "");
}

} // namespace
} // namespace vonalor::test
