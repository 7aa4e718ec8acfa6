// The "Kapcsolatok" page, the chooser window, the dial-button watcher and the simulated system's
// windows, on the offscreen platform over a program core on virtual time.

#include "core/program_core.h"
#include "ui/dial_button_watcher.h"
#include "ui/main_window.h"
#include "ui/sim_system_windows.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <fstream>
#include <sstream>

using namespace vonalor;

namespace {

// The phonebook each test starts from. Otthon comes first and has a stored user and password;
// Munkahely has neither. The two device lines give the tests a modem and an ISDN adapter, and the
// tests expect combEszTip and SimDevice to show the ISDN adapter at index 1.
const char* const phonebookText = "entry Otthon\n"
                                  "  phone 0651234567\n"
                                  "  user otthoni\n"
                                  "  password titok\n"
                                  "  uses Standard 56000 bps Modem\n"
                                  "entry Munkahely\n"
                                  "  phone 0619876543\n"
                                  "  uses Standard 56000 bps Modem\n"
                                  "device modem Standard 56000 bps Modem\n"
                                  "device isdn ISDN Adapter\n";

// Builds the title the simulated system gives an entry's connect dialog: the ConnectDialogTitle
// prefix with the entry name appended. Comparisons with shown.titles and windowTitle() rely on
// this exact concatenation.
QString dialogTitle(const char* entry) {
    return QString::fromUtf8(ConnectDialogTitle) + QString::fromUtf8(entry);
}

// Lets queued calls (the watcher's press) and deferred deletions run; no wall-clock wait.
void settle() {
    // Runs three rounds, because work done in one round can queue further calls or deletions.
    // Deferred deletions are sent explicitly, since processEvents alone does not carry them out
    // here.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Searches top-level widgets only, by object name, and skips hidden ones, so a dialog that was
// closed but not yet deleted counts as gone. It returns the first match or nullptr.
QWidget* visibleWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return window;
    }
    return nullptr;
}

// Counts instead of stopping at the first match, so a test can tell one visible window of a name
// from none or from two.
int visibleWindows(const char* name) {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += window->objectName() == QLatin1String(name) && window->isVisible() ? 1 : 0;
    return count;
}

// The simulator's service whose hang-up the system accepts but does not carry out.
class StuckHangUpRas final : public Ras {
public:
    // Holds the simulator by reference without owning it. cleanup resets m_stuck while m_world
    // still holds the simulator, so the reference stays valid.
    explicit StuckHangUpRas(SimRas& ras) : m_ras(ras) {}

    // Every call here except hangUp forwards unchanged to the simulator, so entries, connections,
    // statistics and dialogs behave as the simulator's own.
    std::vector<std::string> entries() override { return m_ras.entries(); }
    std::vector<RasDevice> devices() override { return m_ras.devices(); }
    std::vector<RasConnection> activeConnections() override { return m_ras.activeConnections(); }
    std::uint16_t connectStatus(std::uint32_t handle) override { return m_ras.connectStatus(handle); }
    RasStatistics statistics(std::uint32_t handle) override { return m_ras.statistics(handle); }
    void resetStatistics(std::uint32_t handle) override { m_ras.resetStatistics(handle); }
    // Returns a default RasOutcome and does nothing else, so the simulated link stays up;
    // theHangUpButtonIsHeldWhileTheWaitRuns depends on this.
    RasOutcome hangUp(std::uint32_t) override { return {}; }
    std::optional<RasEntryProperties> entryProperties(const std::string& entry) override {
        return m_ras.entryProperties(entry);
    }
    RasOutcome setEntryProperties(const std::string& entry, const RasEntryProperties& properties) override {
        return m_ras.setEntryProperties(entry, properties);
    }
    std::optional<RasDialParams> dialParams(const std::string& entry) override {
        return m_ras.dialParams(entry);
    }
    RasOutcome setDialParams(const std::string& entry, const RasDialParams& params) override {
        return m_ras.setDialParams(entry, params);
    }
    RasOutcome validateEntryName(const std::string& name) override { return m_ras.validateEntryName(name); }
    RasOutcome renameEntry(const std::string& from, const std::string& to) override {
        return m_ras.renameEntry(from, to);
    }
    RasOutcome dial(const std::string& entry) override { return m_ras.dial(entry); }
    RasOutcome editEntry(const std::string& entry) override { return m_ras.editEntry(entry); }
    RasOutcome createEntry() override { return m_ras.createEntry(); }

private:
    SimRas& m_ras;
};

} // namespace

class ConnectionsPageTest : public QObject {
    Q_OBJECT

private:
    // The fixture lives from one init to the next. Core, window and system windows are built per
    // test by makeWindow; m_stuck is built only by the test that needs it.
    std::unique_ptr<WindowFixture> m_world;
    // The core's ports point at this wrapper when it is used, so it must outlive m_core; cleanup
    // resets it last for that reason.
    std::unique_ptr<StuckHangUpRas> m_stuck;
    std::unique_ptr<ProgramCore> m_core;
    std::unique_ptr<TfrmVonalor> m_window;
    std::unique_ptr<QtSimSystemWindows> m_systemWindows;

    // Reads the whole file in binary mode so comparisons see the exact bytes, newlines included.
    // Equality of the text before and after an action shows that the action wrote nothing.
    std::string phonebookFile() const {
        std::ifstream in(m_world->home() / SimRas::FileName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Builds the core, the window and the system windows in that order: the window takes the core,
    // and the system windows bind to the window. A Ras given here reaches the core through the
    // ports. The system windows still bind to the fixture's own SimRas, so the simulated dialogs
    // keep working under a wrapper.
    TfrmVonalor& makeWindow(Ras* ras = nullptr) {
        m_core = std::make_unique<ProgramCore>(m_world->ports({.ras = ras}));
        m_window = std::make_unique<TfrmVonalor>(
            *m_core, [](const std::string& text) { qWarning("%s", text.c_str()); });
        m_systemWindows = QtSimSystemWindows::bindTo(m_world->ras(), m_world->dialogs(), m_window.get());
        m_window->show();
        // Shows the Connections tab so the list is on screen and clickEntry gets real item
        // rectangles to click.
        m_window->mainTabs()->setCurrentIndex(static_cast<int>(MainTab::Connections));
        return *m_window;
    }

    // Stops the whole run with qFatal on an unknown name instead of returning null, so every
    // lookup below can be dereferenced directly.
    template <typename W> W* find(const char* name) const {
        auto* widget = m_window->findChild<W*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QListWidget* list() const { return find<QListWidget>("lbKapcsolatok"); }
    QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
    // Some buttons are on a page not shown: the click the button itself takes.
    void click(const char* button) { find<QPushButton>(button)->click(); }

    // Clicks the centre of the row's rectangle on the viewport, which is the widget where
    // QListWidget receives its mouse input.
    void clickEntry(int row, bool twice = false) {
        QListWidget* entries = list();
        const QPoint at = entries->visualItemRect(entries->item(row)).center();
        // A double click is a click and then the second press, as the window system sends it.
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(entries->viewport(), Qt::LeftButton, {}, at);
    }

    // Asks the simulator directly rather than the core, so it reports whether the system has the
    // link before the core has noticed it.
    bool connected(const std::string& entry) {
        for (const RasConnection& connection : m_world->ras().activeConnections()) {
            if (connection.entryName == entry)
                return true;
        }
        return false;
    }

    // Dials an entry from the list and lets the simulated link come up.
    void dialUp(int row) {
        // The first settle lets the watcher's queued press run. Advancing by (DialSetupSeconds +
        // 2) * 1000 ms goes two seconds past the setup time, so the link comes up. The second
        // settle delivers that change to the core.
        clickEntry(row, true);
        settle();
        m_world->time().advance((SimRas::DialSetupSeconds + 2) * 1000);
        settle();
    }

private slots:
    // The phonebook is written from inside the fixture's construction callback. attach then puts
    // the simulator on the fixture's virtual time, which every advance() below drives.
    void init() {
        m_world = std::make_unique<WindowFixture>(
            [](WindowFixture& world) { std::ofstream(world.home() / SimRas::FileName) << phonebookText; });
        m_world->ras().attach(m_world->time());
    }

    // Tears down in dependency order: system windows before the window they bind to, the window
    // before the core it uses, the core before m_stuck. The last settle runs deferred deletions
    // before the next init.
    void cleanup() {
        m_systemWindows.reset();
        m_window.reset();
        m_core.reset();
        m_stuck.reset();
        settle();
    }

    void loadingAndSavingAnEntryChangesThePhonebookFile() {
        makeWindow();
        // With no entry chosen, edKapcsNeve and BitBtn6 start disabled; choosing row 0 loads
        // Otthon and enables them.
        QVERIFY(!field("edKapcsNeve")->isEnabled());
        QVERIFY(!find<QPushButton>("BitBtn6")->isEnabled());
        clickEntry(0);
        QCOMPARE(field("edKapcsNeve")->text(), QStringLiteral("Otthon"));
        QCOMPARE(field("edFelNev")->text(), QStringLiteral("otthoni"));
        QCOMPARE(field("edJelszo")->text(), QStringLiteral("titok"));
        // A password field masks each character, so the five letters of "titok" display as five
        // asterisks.
        QCOMPARE(field("edJelszo")->displayText(), QStringLiteral("*****"));
        QCOMPARE(field("edTelSzam")->text(), QStringLiteral("0651234567"));
        QCOMPARE(find<QComboBox>("combEszTip")->currentText(), QStringLiteral("Standard 56000 bps Modem"));
        QVERIFY(field("edTelSzam")->isEnabled());
        QVERIFY(find<QPushButton>("BitBtn6")->isEnabled());

        field("edTelSzam")->setText(QStringLiteral("0699999999"));
        field("edFelNev")->setText(QStringLiteral("uj.nev"));
        field("edJelszo")->setText(QStringLiteral("masik"));
        // Index 1 is the ISDN adapter, which is why the saved block must end with "uses ISDN
        // Adapter".
        find<QComboBox>("combEszTip")->setCurrentIndex(1);
        click("BitBtn3");
        const std::string saved = phonebookFile();
        // The saved block is expected with its lines in the order phone, user, password, uses.
        QVERIFY2(saved.find("entry Otthon\n  phone 0699999999\n  user uj.nev\n  password masik\n  uses ISDN "
                            "Adapter\n") != std::string::npos,
                 saved.c_str());
        // A successful save is expected to give exactly one "beep:0" and a log line naming the
        // entry.
        QCOMPARE(m_world->sound().played(), (std::vector<std::string>{"beep:0"}));
        QCOMPARE(m_world->log().entries().back().subItems.front(),
                 std::string("\"Otthon\" értékei módosultak!"));

        // "Eredeti értékek betöltése" reads the stored values back over what was typed.
        field("edTelSzam")->setText(QStringLiteral("1"));
        // BitBtn1 reads the stored values back: the "1" typed into edTelSzam gives way to the
        // saved number, and the device reverts to the saved adapter.
        click("BitBtn1");
        QCOMPARE(field("edTelSzam")->text(), QStringLiteral("0699999999"));
        QCOMPARE(find<QComboBox>("combEszTip")->currentText(), QStringLiteral("ISDN Adapter"));
    }

    void renamingMovesTheEntryInTheList() {
        makeWindow();
        clickEntry(1);
        // The surrounding spaces are trimmed, so "  Iroda  " is stored as "Iroda". The entry keeps
        // row 1 and its phone number, and item 1 of ComboAlapKapcs follows the new name.
        field("edKapcsNeve")->setText(QStringLiteral("  Iroda  "));
        click("BitBtn3");
        QCOMPARE(list()->item(1)->text(), QStringLiteral("Iroda"));
        QCOMPARE(list()->currentItem()->text(), QStringLiteral("Iroda"));
        QCOMPARE(field("edKapcsNeve")->text(), QStringLiteral("Iroda"));
        QVERIFY(phonebookFile().find("entry Iroda\n  phone 0619876543\n") != std::string::npos);
        QCOMPARE(find<QComboBox>("ComboAlapKapcs")->itemText(1), QStringLiteral("Iroda"));
    }

    // Three names that must be refused: one already used by the other entry, one of only spaces,
    // and one starting with a dot.
    void aRejectedNewNameBeepsAndChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("taken") << QStringLiteral("Munkahely");
        QTest::newRow("blank") << QStringLiteral("   ");
        QTest::newRow("leading dot") << QStringLiteral(".rejtett");
    }

    // The phone number is changed too, so a save that went ahead despite the refusal would show in
    // the file. The beep is the same as for a successful save, but the file, the log and the list
    // must stay exactly as they were.
    void aRejectedNewNameBeepsAndChangesNothing() {
        QFETCH(QString, name);
        makeWindow();
        clickEntry(0);
        const std::string before = phonebookFile();
        const std::size_t logged = m_world->log().entries().size();
        field("edKapcsNeve")->setText(name);
        field("edTelSzam")->setText(QStringLiteral("0611111111"));
        click("BitBtn3");
        QCOMPARE(m_world->sound().played(), (std::vector<std::string>{"beep:0"}));
        QCOMPARE(phonebookFile(), before);
        QCOMPARE(m_world->log().entries().size(), logged);
        QCOMPARE(list()->item(0)->text(), QStringLiteral("Otthon"));
        QCOMPARE(list()->count(), 2);
    }

    void doubleClickDialsAndTheWatcherPressesTheDialButton() {
        makeWindow();
        ShownConnectDialogs shown;
        // The filter records the titles of the connect dialogs shown while it is installed. It is
        // removed before the checks so that later dialogs cannot add to the list.
        qApp->installEventFilter(&shown);
        clickEntry(0, true);
        settle();
        qApp->removeEventFilter(&shown);
        // The system's dialog was shown for the entry, and its button pressed: it is gone and
        // the connection is on its way.
        QCOMPARE(shown.titles, QStringList{dialogTitle("Otthon")});
        QVERIFY(!visibleWindow("SimConnectDialog"));
        QVERIFY(connected("Otthon"));
        // Only after the link comes up on virtual time does the core name the session and the page
        // lock.
        m_world->time().advance((SimRas::DialSetupSeconds + 2) * 1000);
        settle();
        QCOMPARE(m_core->state().session.connectionName, std::string("Otthon"));
        QCOMPARE(find<QLabel>("lbKapcsNeve")->text(), QStringLiteral("Otthon"));
        // Connected: the page is locked, as its entries must not change under the session.
        QVERIFY(!list()->isEnabled());
        QVERIFY(!find<QPushButton>("BitBtn6")->isEnabled());
        QVERIFY(m_world->dialogs().shown().empty());
    }

    void theWatcherLeavesAnotherEntrysDialogAlone() {
        makeWindow();
        // Because the chosen entry differs from the dialog's entry, the watcher must not press
        // this dialog, so Otthon stays unconnected.
        clickEntry(1); // Munkahely is chosen, Otthon's dialog opens
        m_world->ras().dial("Otthon");
        settle();
        QWidget* dialog = visibleWindow("SimConnectDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), dialogTitle("Otthon"));
        // The simulated dialog is prefilled from the entry's stored dial parameters.
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("SimUserName"))->text(),
                 QStringLiteral("otthoni"));
        QVERIFY(!connected("Otthon"));
        // The user's own press dials.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QString::fromUtf8(DialButtonText))
                button->click();
        }
        QVERIFY(connected("Otthon"));
    }

    // The dialog stays watched while it is open: choosing its entry afterwards presses it; with no
    // dialog open the watcher sleeps.
    void aDialogWhoseEntryIsChosenWhileItIsOpenIsPressed() {
        makeWindow();
        // The watcher is a child of the window; while no connect dialog is open it does not watch.
        auto* watcher = m_window->findChild<DialButtonWatcher*>();
        QVERIFY(watcher);
        QVERIFY(!watcher->watching());
        clickEntry(1);
        m_world->ras().dial("Otthon");
        settle();
        QVERIFY(visibleWindow("SimConnectDialog"));
        QVERIFY(watcher->watching());
        // Three look intervals pass while the chosen entry is Munkahely, so nothing is pressed.
        m_world->time().advance(DialButtonWatcher::LookIntervalMs * 3);
        settle();
        QVERIFY(!connected("Otthon"));
        // Choosing Otthon does not press at once; the press comes at the watcher's next look, one
        // LookIntervalMs later.
        clickEntry(0);
        settle();
        QVERIFY(!connected("Otthon"));
        m_world->time().advance(DialButtonWatcher::LookIntervalMs);
        settle();
        QVERIFY(connected("Otthon"));
        QVERIFY(!visibleWindow("SimConnectDialog"));
        // Once the dialog is gone, one more look ends the watching.
        m_world->time().advance(DialButtonWatcher::LookIntervalMs);
        QVERIFY(!watcher->watching());
    }

    void afterATasksDialTheWatcherPressesOnlyForTheTasksEntry() {
        makeWindow();
        // The dial runs inside runEvent as a Task dial, the way a scheduled task starts one.
        m_core->runEvent([this] { QVERIFY(m_core->dial("Munkahely", DialVariant::Task)); });
        settle();
        QVERIFY(connected("Munkahely"));
        m_world->time().advance((SimRas::DialSetupSeconds + 2) * 1000);
        settle();
        // The session is hung up and two seconds pass until the core clears its handle, so the
        // next dial starts from no connection.
        click("btnKapcsBont");
        m_world->time().advance(2000);
        settle();
        QCOMPARE(m_core->state().session.connectionHandle, 0u);

        // The user dials Otthon: its dialog waits for the user now.
        dialUp(0);
        QWidget* dialog = visibleWindow("SimConnectDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), dialogTitle("Otthon"));
        QVERIFY(!connected("Otthon"));
        // The task's entry is still pressed for.
        dialog->close();
        settle();
        m_world->ras().dial("Munkahely");
        settle();
        QVERIFY(connected("Munkahely"));
    }

    void hangingUpEndsTheSessionWithinTheWaitsBound() {
        makeWindow();
        dialUp(0);
        QVERIFY(m_core->state().session.connectionHandle != 0);
        auto* hangUp = find<QPushButton>("btnKapcsBont");
        QVERIFY(hangUp->isEnabled());
        click("btnKapcsBont");
        // The simulator drops the link at once. The core notices only as virtual time runs, and
        // then clears the handle and the hang-up wait, disables the button and unlocks the list.
        QVERIFY(!connected("Otthon"));
        m_world->time().advance(3000);
        settle();
        QCOMPARE(m_core->state().session.connectionHandle, 0u);
        QVERIFY(!m_core->state().dial.hangUpWaiting);
        QVERIFY(!hangUp->isEnabled());
        QVERIFY(list()->isEnabled());
    }

    void theHangUpButtonIsHeldWhileTheWaitRuns() {
        m_stuck = std::make_unique<StuckHangUpRas>(m_world->ras());
        makeWindow(m_stuck.get());
        // Puts a link up directly in the simulator, with no dialog, and gives the core 100 ms to
        // see it.
        m_world->ras().connect("Otthon", 0);
        m_world->time().advance(100);
        auto* hangUp = find<QPushButton>("btnKapcsBont");
        QVERIFY(hangUp->isEnabled());
        hangUp->click();
        // The button is disabled at the click itself, before any virtual time passes.
        QVERIFY(!hangUp->isEnabled());
        // The wait is split as HangUpWaitMs - 50 and then 50 ms: one moment short of the bound and
        // exactly at it.
        m_world->time().advance(Dialer::HangUpWaitMs - 50);
        QVERIFY(!hangUp->isEnabled());
        // The bound: the connection is still up, so the button is offered again.
        m_world->time().advance(50);
        QVERIFY(hangUp->isEnabled());
        QVERIFY(connected("Otthon"));
    }

    void propertiesWithoutAConnectionAskWhichEntryAndMegseDoesNotRepeat() {
        makeWindow();
        // With no connection, BitBtn8 opens the modal TfrmKapcsolatok chooser listing both
        // entries, with nothing chosen. Its button reads Mégse until a choice is made and Rendben
        // after one.
        click("BitBtn8");
        auto* chooser = qobject_cast<QDialog*>(visibleWindow("TfrmKapcsolatok"));
        QVERIFY(chooser);
        QVERIFY(chooser->isModal());
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Nincs aktív kapcsolatot"));
        auto* combo = chooser->findChild<QComboBox*>(QStringLiteral("comboKapcs"));
        auto* button = chooser->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(button->text(), QStringLiteral("Mégse"));
        combo->setCurrentIndex(1);
        QCOMPARE(button->text(), QStringLiteral("Rendben"));
        button->click();
        QVERIFY(!chooser->isVisible());
        // The properties window does not open at the click; it appears within the following 1000
        // ms of virtual time, for the chosen row-1 entry.
        QCOMPARE(visibleWindows("SimEntryProperties"), 0);
        m_world->time().advance(1000);
        QCOMPARE(visibleWindows("SimEntryProperties"), 1);
        QWidget* properties = visibleWindow("SimEntryProperties");
        QCOMPARE(properties->findChild<QLineEdit*>(QStringLiteral("SimPhoneNumber"))->text(),
                 QStringLiteral("0619876543"));
        properties->close();
        settle();

        // A later showing starts with nothing chosen; leaving it asks for nothing.
        click("BitBtn8");
        // The same chooser object is shown again, reset to no choice. Cancelling it leaves
        // chooserResultMark unset, and no properties window appears even after five seconds.
        QVERIFY(chooser->isVisible());
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(button->text(), QStringLiteral("Mégse"));
        button->click();
        QVERIFY(!chooser->isVisible());
        m_world->time().advance(5000);
        settle();
        QCOMPARE(visibleWindows("SimEntryProperties"), 0);
        QVERIFY(!m_core->state().phonebookEdit.chooserResultMark);
    }

    void thePropertiesWindowWritesThroughThePhonebook() {
        makeWindow();
        dialUp(0);
        // With a session up, the active entry is used directly, so the chooser stays hidden.
        click("BitBtn8"); // the active connection's entry, no question asked
        QVERIFY(!visibleWindow("TfrmKapcsolatok"));
        QWidget* properties = visibleWindow("SimEntryProperties");
        QVERIFY(properties);
        properties->findChild<QLineEdit*>(QStringLiteral("SimPhoneNumber"))
            ->setText(QStringLiteral("0655555555"));
        // Index 1 is the ISDN adapter, which the stored properties report as the device type
        // "isdn".
        properties->findChild<QComboBox*>(QStringLiteral("SimDevice"))->setCurrentIndex(1);
        auto* ok = properties->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ok->click();
        settle();
        QVERIFY(!visibleWindow("SimEntryProperties"));
        const auto stored = m_world->ras().entryProperties("Otthon");
        QVERIFY(stored);
        QCOMPARE(stored->phoneNumber, std::string("0655555555"));
        QCOMPARE(stored->deviceType, std::string("isdn"));
    }

    void theWizardAddsAnEntryAndTellsWhyANameIsRefused() {
        makeWindow();
        click("BitBtn14");
        QWidget* wizard = visibleWindow("SimNewConnectionWizard");
        QVERIFY(wizard);
        auto* name = wizard->findChild<QLineEdit*>(QStringLiteral("SimEntryName"));
        auto* ok = wizard->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        const std::string before = phonebookFile();
        name->setText(QStringLiteral("Otthon"));
        // A name already taken keeps the wizard open with a non-empty SimProblem text and leaves
        // the phonebook file untouched.
        ok->click();
        QVERIFY(wizard->isVisible());
        QVERIFY(!wizard->findChild<QLabel*>(QStringLiteral("SimProblem"))->text().isEmpty());
        QCOMPARE(phonebookFile(), before);
        name->setText(QStringLiteral("Mobil"));
        ok->click();
        settle();
        QVERIFY(!visibleWindow("SimNewConnectionWizard"));
        // An accepted name is added after the existing entries.
        QCOMPARE(m_world->ras().entries(), (std::vector<std::string>{"Otthon", "Munkahely", "Mobil"}));
    }

    void theDefaultConnectionIsWrittenAndShown() {
        // The stored DefaultInternet value is shown when the Maintenance tab opens.
        m_world->store().WriteAutoDialSetting("DefaultInternet", "Munkahely");
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(static_cast<int>(MainTab::Settings));
        m_window->settingsTabs()->setCurrentIndex(static_cast<int>(SettingsTab::Maintenance));
        auto* combo = find<QComboBox>("ComboAlapKapcs");
        QCOMPARE(combo->currentText(), QStringLiteral("Munkahely"));
        combo->setFocus();
        // Key_Up moves from Munkahely at index 1 to Otthon at index 0, and the choice is written
        // to the store at once.
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(combo->currentText(), QStringLiteral("Otthon"));
        QCOMPARE(m_world->store().ReadAutoDialSetting("DefaultInternet"), std::string("Otthon"));

        // Changed elsewhere, shown when the tab is chosen again.
        m_world->store().WriteAutoDialSetting("DefaultInternet", "Munkahely");
        // Leaving the tab and coming back re-reads the store, so the value written elsewhere is
        // shown.
        m_window->settingsTabs()->setCurrentIndex(static_cast<int>(SettingsTab::Security));
        m_window->settingsTabs()->setCurrentIndex(static_cast<int>(SettingsTab::Maintenance));
        QCOMPARE(combo->currentText(), QStringLiteral("Munkahely"));
    }

    void theReplacementSwitchIsStoredAndExplained() {
        // A stored "1" checks CheckHelyetesit, and the click stores "0".
        m_world->store().WriteSetting("Helyetesit", "1");
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(static_cast<int>(MainTab::Settings));
        m_window->settingsTabs()->setCurrentIndex(static_cast<int>(SettingsTab::Special));
        auto* check = find<QCheckBox>("CheckHelyetesit");
        QVERIFY(check->isChecked());
        check->click();
        QCOMPARE(m_world->store().ReadSetting("Helyetesit"), std::string("0"));
        emit find<QLabel>("Label64")->linkActivated(QStringLiteral("#"));
        QCOMPARE(m_world->dialogs().shown().size(), std::size_t{1});
        QCOMPARE(m_world->dialogs().shown().front().kind, std::string("plainNotice"));
        // rfind with position 0 is a prefix test: the single plainNotice must begin with the given
        // text.
        QVERIFY(m_world->dialogs().shown().front().text.rfind("A program mindazt tudja", 0) == 0);
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot in turn, with init before it and
// cleanup after.
QTEST_MAIN(ConnectionsPageTest)
#include "connections_page_test.moc"
