// The main window on the offscreen platform, over a program core on virtual time.

#include "core/program_core.h"
#include "settings/connection_record.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>
#include <map>

using namespace vonalor;

// Each test gets a fresh WindowFixture in init, and makeWindow builds a ProgramCore and the main
// window over it. The tests drive the window with clicks, signals and the fixture's virtual clock.
// They read the results from widgets, from the core's state and from the fixture's store, shell
// and dialogs.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_world;
    // Set only when a test asks for real Qt dialogs; otherwise it stays empty and nullptr is
    // passed as the dialogs port.
    std::unique_ptr<QtDialogs> m_qtDialogs;
    // The window holds a reference to *m_core, so the core must outlive it. Windows are locals
    // that are destroyed when each test returns, which is before cleanup resets this pointer.
    std::unique_ptr<ProgramCore> m_core;

    // With realDialogs the core gets real Qt dialogs, which block in their own event loop. Without
    // it, the tests read the messages shown from m_world->dialogs(). Each call replaces m_core, so
    // a window built earlier must be destroyed before the next call.
    std::unique_ptr<TfrmVonalor> makeWindow(bool realDialogs = false) {
        if (realDialogs)
            m_qtDialogs = std::make_unique<QtDialogs>();
        m_core = std::make_unique<ProgramCore>(
            m_world->ports({.dialogs = realDialogs ? m_qtDialogs.get() : nullptr}));
        auto window = std::make_unique<TfrmVonalor>(
            *m_core, [](const std::string& text) { qWarning("%s", text.c_str()); });
        // The desktop of these tests has a tray unless a test says otherwise.
        window->setTrayAvailable([] { return true; });
        return window;
    }
    static QStringList captions(QTabWidget* tabs) {
        QStringList list;
        for (int i = 0; i < tabs->count(); ++i)
            list << tabs->tabText(i);
        return list;
    }

private slots:
    // Only the core is reset here; the fixture is replaced in the next init.
    void cleanup() { m_core.reset(); }

    void init() { m_world = std::make_unique<WindowFixture>(); }

    void tabsInTheirOrder() {
        auto window = makeWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Vonalor"));
        // The window opens at 451 by 510 pixels.
        QCOMPARE(window->size(), QSize(451, 510));
        QCOMPARE(
            captions(window->mainTabs()),
            (QStringList{QStringLiteral("Általános"), QStringLiteral("Tarifák"), QStringLiteral("Költségek"),
                         QStringLiteral("Letöltés"), QStringLiteral("Kapcsolatok"),
                         QStringLiteral("Beállítások"), QStringLiteral("Napló"), QStringLiteral("Névjegy")}));
        QCOMPARE(captions(window->settingsTabs()),
                 (QStringList{QStringLiteral("Feladatok"), QStringLiteral("Diagram"),
                              QStringLiteral("Gyorsbillentyűk"), QStringLiteral("Konfiguráció"),
                              QStringLiteral("Speciális"), QStringLiteral("Speciális 2"),
                              QStringLiteral("Speciális 3"), QStringLiteral("Karbantartás"),
                              QStringLiteral("Biztonság")}));
    }

    void phonebookFillsEveryChooserAndTheProgramLogShowsThisRun() {
        auto window = makeWindow();
        for (const char* name :
             {"comboKapcsolatok", "comboKapcsKolt", "comboKedvKapcs", "ComboAlapKapcs", "combGyBKapcsList",
              "ComboKedvOraKapcs", "ComboKapcsDia", "cmbKapcsHangol"}) {
            auto* combo = window->findChild<QComboBox*>(QString::fromLatin1(name));
            QVERIFY2(combo, name);
            // The fixture's phonebook gives each of these choosers two items, with "Munkahely" at
            // index 1; QVERIFY2 names any chooser that was not found.
            QCOMPARE(combo->count(), 2);
            QCOMPARE(combo->itemText(1), QStringLiteral("Munkahely"));
        }
        QCOMPARE(window->findChild<QListWidget*>(QStringLiteral("lbKapcsolatok"))->count(), 2);
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("combEszTip"))->itemText(0),
                 QStringLiteral("Standard 56000 bps Modem"));
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("comboTol"))->count(), 28);
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("BitBtn20"))->isEnabled());
        auto* programLog = window->findChild<QTreeWidget*>(QStringLiteral("lwProgNaplo"));
        // The first row is this run's start entry, stamped with the fixture's virtual start time.
        QCOMPARE(programLog->topLevelItem(0)->text(0), QStringLiteral("2004.10.25.-9:05:31"));
        QCOMPARE(programLog->topLevelItem(0)->text(1), QStringLiteral("Vonalor 1.3 elindítva!"));
    }

    // Each row maps the stored BeallitasnalAktFul text to the caption the settings tabs must show.
    // The stored value "x" is not a number and falls back to the first tab, "Feladatok".
    void storedSettingsTabIsShown_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::newRow("6") << QStringLiteral("6") << QStringLiteral("Karbantartás");
        QTest::newRow("7") << QStringLiteral("7") << QStringLiteral("Biztonság");
        QTest::newRow("5") << QStringLiteral("5") << QStringLiteral("Speciális 2");
        QTest::newRow("bad") << QStringLiteral("x") << QStringLiteral("Feladatok");
    }
    void storedSettingsTabIsShown() {
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        m_world->store().WriteSetting("BeallitasnalAktFul", stored.toStdString());
        // "5" selects index 5 of the main tabs, "Beállítások", so the settings tabs are the ones
        // on screen.
        m_world->store().WriteSetting("FoablaknalAktFul", "5");
        auto window = makeWindow();
        window->show();
        QCOMPARE(window->mainTabs()->tabText(window->mainTabs()->currentIndex()),
                 QStringLiteral("Beállítások"));
        QCOMPARE(window->settingsTabs()->tabText(window->settingsTabs()->currentIndex()), caption);
    }

    void closeQuestionOnlyWhileConnectedAndNemKeepsTheWindow() {
        auto window = makeWindow(true);
        window->show();
        // Writes the connection fields straight into the core state, so close() sees a live
        // connection without running a scenario.
        m_core->state().session.lbKapcsAllap = "Csatlakoztatva";
        m_core->state().session.lbKapcsNeve = "Otthon";
        QString asked;
        // close() blocks in the modal question, so the answer has to be queued before calling it.
        // The zero-delay timer fires inside the dialog's event loop, where activeModalWidget is
        // that question.
        QTimer::singleShot(0, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            asked = dialog->windowTitle();
            QPushButton* no = dialog->findChild<QPushButton*>(QStringLiteral("No"));
            QCOMPARE(no->text(), QStringLiteral("&Nem"));
            QTest::mouseClick(no, Qt::LeftButton);
        });
        window->close();
        QCOMPARE(asked, QStringLiteral("Kérdés..."));
        // Answering Nem keeps the window open, and the program log is not saved.
        QVERIFY(window->isVisible());
        QVERIFY(!std::filesystem::exists(m_world->home() / "ProgramNaplo.sav"));

        m_core->state().session.lbKapcsAllap = "Nincs Kapcsolat";
        window->close(); // no question without a connection
        QVERIFY(!window->isVisible());
        // A close that goes through writes ProgramNaplo.sav into the fixture's home.
        QVERIFY(std::filesystem::exists(m_world->home() / "ProgramNaplo.sav"));
    }

    void toTheTrayAndBack() {
        auto window = makeWindow();
        window->show();
        // BitBtn2 hides the window into the tray, which makeWindow reports as available.
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(window->trayIcon()->isVisible());
        QCOMPARE(window->trayIcon()->toolTip(), QStringLiteral("Nincs aktív kapcsolat"));
        // Emitting the signal stands in for a click on the icon; Trigger brings the window back
        // and hides the icon.
        emit window->trayIcon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(window->isVisible());
        QVERIFY(!window->trayIcon()->isVisible());
    }

    // A desktop without a tray: the window waits minimised (the icon is asked for, for a tray that
    // may come), and coming back from the task bar is what a click on the icon does.
    void withoutATrayHidingMinimises() {
        auto window = makeWindow();
        // Overrides the tray availability set in makeWindow, before the window is first shown.
        window->setTrayAvailable([] { return false; });
        window->show();
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        QVERIFY(window->isVisible());
        QVERIFY(window->isMinimized());
        QVERIFY(m_core->state().tray.visible);
        window->setWindowState(Qt::WindowNoState);
        // QTRY_VERIFY keeps processing events until the condition holds, because the window-state
        // change arrives as an event and not inside setWindowState.
        QTRY_VERIFY(!m_core->state().tray.visible);
        QVERIFY(m_core->state().window.mainWindowVisible);
        QVERIFY(!window->isMinimized());
    }

    void trayMenuOffersItsItemsUnlessThePasswordIsAsked() {
        auto window = makeWindow();
        window->show();
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        // Emitting aboutToShow lets the window set each item's visibility as it would when the
        // menu opens. Separators are listed as "-" and hidden items are left out.
        auto visibleItems = [&] {
            emit window->trayMenu()->aboutToShow();
            QStringList items;
            for (QAction* action : window->trayMenu()->actions()) {
                if (action->isVisible())
                    items << (action->isSeparator() ? QStringLiteral("-") : action->text());
            }
            return items;
        };
        QCOMPARE(visibleItems(), (QStringList{QStringLiteral("Állapot"), QStringLiteral("-"),
                                              QStringLiteral("Kapcsolat bontása"), QStringLiteral("-"),
                                              QStringLiteral("Hálózati kapcsolatok megnyitása"),
                                              QStringLiteral("-"), QStringLiteral("Internet tulajdonságai"),
                                              QStringLiteral("-"), QStringLiteral("Bezárás")}));
        // Indices count hidden actions too. The firewall separator and item sit at 3 and 4, so
        // index 6 is "Hálózati kapcsolatok megnyitása", the fifth entry of the visible list.
        QAction* hangUp = window->trayMenu()->actions().at(2);
        QVERIFY(!hangUp->isEnabled()); // no connection
        window->trayMenu()->actions().at(6)->trigger();
        QCOMPARE(m_world->shell().opened().back(),
                 std::string("rundll32.exe shell32.dll,Control_RunDLL ncpa.cpl"));
        window->trayMenu()->actions().at(0)->trigger(); // "Állapot"
        QVERIFY(window->isVisible());
        QVERIFY(!window->trayIcon()->isVisible());

        // With JelszoMinim set, every item is hidden the next time the menu is about to show.
        m_world->store().WriteSetting("JelszoMinim", "1");
        QVERIFY(visibleItems().isEmpty());
    }

    // The firewall item belongs to one system's dial-up networking; on any other it is hidden as
    // the menu first opens, and stays hidden even if the system later says otherwise.
    void theFirewallItemGoesWithItsDialUpNetworkingOnly() {
        // True only when both the separator at index 3 and the firewall item at index 4 are
        // visible.
        const auto firewallShown = [](TfrmVonalor& window) {
            emit window.trayMenu()->aboutToShow();
            const QList<QAction*> actions = window.trayMenu()->actions();
            return actions.at(3)->isVisible() && actions.at(4)->isVisible();
        };
        // Appends a dial-up networking line to the simulated RAS file before the first window
        // reads it.
        std::ofstream(m_world->home() / SimRas::FileName, std::ios::app) << "dun DUN WinXP Szervizcsomag 2\n";
        {
            // The inner scope destroys this window before the makeWindow call below replaces
            // m_core, which the window refers to.
            auto window = makeWindow();
            QVERIFY(firewallShown(*window));
            QCOMPARE(window->trayMenu()->actions().at(4)->text(),
                     QStringLiteral("Windows tűzfal beállításainak módosítása"));
            window->trayMenu()->actions().at(4)->trigger();
            QCOMPARE(m_world->shell().opened().back(),
                     std::string("rundll32.exe shell32.dll,Control_RunDLL firewall.cpl"));
        }
        // Overwrites the file rather than appending, so it now holds only the other networking
        // line.
        std::ofstream(m_world->home() / SimRas::FileName) << "entry Otthon\ndun DUN 1.4\n";
        auto window = makeWindow();
        QVERIFY(!firewallShown(*window));
        // Appending the matching line after the menu has opened changes nothing, because the
        // item's visibility was decided once.
        std::ofstream(m_world->home() / SimRas::FileName, std::ios::app) << "dun DUN WinXP Szervizcsomag 2\n";
        QVERIFY(!firewallShown(*window));
    }

    void aTabTheUserChoseStaysWhileTheDisplaysMove() {
        auto window = makeWindow();
        window->show();
        // Clicks the centre of tab 2's rectangle on the tab bar, as a user would.
        QTest::mouseClick(window->mainTabs()->tabBar(), Qt::LeftButton, {},
                          window->mainTabs()->tabBar()->tabRect(2).center());
        QCOMPARE(window->mainTabs()->currentIndex(), 2);
        // Three seconds of virtual time let the timers render the window many times.
        m_world->time().advance(3000); // the timers render the window again and again
        QCOMPARE(window->mainTabs()->currentIndex(), 2);
        // The refresh timer runs while tab 2 is current.
        QVERIFY(m_core->timer(TimerId::KapcsFrissit).enabled());
        QTest::mouseClick(window->mainTabs()->tabBar(), Qt::LeftButton, {},
                          window->mainTabs()->tabBar()->tabRect(1).center());
        QVERIFY(!m_core->timer(TimerId::KapcsFrissit).enabled()); // "Tarifák" stops the list refresh
    }

    void aNewPhonebookEntryGetsItsRecordAndTheTariffsPage() {
        auto window = makeWindow();
        window->show();
        // The appended phonebook entry is picked up on the program's timers within the 2000 ms of
        // virtual time that follow.
        std::ofstream(m_world->home() / SimRas::FileName, std::ios::app) << "entry Mobil net\n";
        m_world->time().advance(2000);
        QCOMPARE(window->findChild<QListWidget*>(QStringLiteral("lbKapcsolatok"))->count(), 3);
        QCOMPARE(
            m_world->dialogs().shown().back().text,
            std::string("Új kapcsolat lett létrehozva!A program elvégezte a szükséges műveleteket!\rKérem "
                        "állítsa be a tarifáit a \"Mobil net\" kapcsolatnak!"));
        // The new entry's record is written to the store, and KapcsolatokSzama now counts three
        // connections.
        QCOMPARE(m_world->store().ReadSettingQuiet("Mobil netHetKozDelelott"), std::string("1"));
        QCOMPARE(m_world->store().ReadSettingQuiet("KapcsolatokSzama"), std::string("3"));
        QVERIFY(std::filesystem::exists(m_world->home() / "Mobil netDiagram.ini"));
        // The window switches to index 1, "Tarifák", with the new entry chosen, so its tariffs can
        // be set.
        QCOMPARE(window->mainTabs()->currentIndex(), 1);
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("comboKapcsolatok"))->currentText(),
                 QStringLiteral("Mobil net"));
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("cmbKapcsHangol"))->count(), 2);
    }

    // "Program minimalizálása" on "Speciális 2": the boxes show the stored values and a click
    // stores at once.
    void minimiseBoxesShowAndStoreTheirValues() {
        m_world->store().WriteSetting("IndulMin", "1");
        m_world->store().WriteSetting("CsatMin", "0");
        auto window = makeWindow();
        auto* startMinimised = window->findChild<QCheckBox*>(QStringLiteral("chbIndulMin"));
        auto* dialMinimises = window->findChild<QCheckBox*>(QStringLiteral("CheckCsatMin"));
        QVERIFY(startMinimised && dialMinimises);
        QVERIFY(startMinimised->isChecked());
        QVERIFY(!dialMinimises->isChecked());
        // Each click flips a box and stores the new value at once: IndulMin goes from "1" to "0"
        // and CsatMin from "0" to "1".
        startMinimised->click();
        dialMinimises->click();
        QCOMPARE(m_world->store().ReadSettingQuiet("IndulMin"), std::string("0"));
        QCOMPARE(m_world->store().ReadSettingQuiet("CsatMin"), std::string("1"));
    }

    // "A program induljon együtt a rendszerrel": shows StartUp; a click stores it and adds or
    // removes the system's autostart entry.
    void startUpBoxShowsStoresAndMovesTheEntry() {
        m_world->store().WriteSetting("StartUp", "1");
        SimAutostart& autostart = m_world->platform().simAutostart();
        // Creates the autostart entry first, so the checked box starts out matching an existing
        // entry.
        QVERIFY(autostart.add());
        auto window = makeWindow();
        auto* box = window->findChild<QCheckBox*>(QStringLiteral("checkStartUp"));
        QVERIFY(box);
        QVERIFY(box->isChecked());
        box->click();
        QCOMPARE(m_world->store().ReadSettingQuiet("StartUp"), std::string("0"));
        QVERIFY(!autostart.entry());
        box->click();
        QCOMPARE(m_world->store().ReadSettingQuiet("StartUp"), std::string("1"));
        QVERIFY(autostart.entry());
    }

    void hiddenModeLeavesNoTrayIcon() {
        // With Elrejtes set, hiding leaves neither the window nor a tray icon on screen.
        m_world->store().WriteSetting("Elrejtes", "1");
        auto window = makeWindow();
        window->show();
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(!window->trayIcon()->isVisible());
    }

    void aScriptedSessionShowsItsFiguresSecondBySecond() {
        m_world->store().WriteSetting("ElsoInditas", "0");
        m_world->store().WriteSetting("KapcsolatokSzama", "2");
        CreateConnectionRecord(m_world->store(), "Otthon");
        CreateConnectionRecord(m_world->store(), "Munkahely");
        std::string error;
        // The scenario starts dialling at 1 s with a 2 s setup, so the line is up at 3 s, and it
        // drops at 30 s. attach drives the scenario from the fixture's virtual clock.
        QVERIFY(m_world->ras().loadScenario(
            "at 1 connect Otthon setup 2 speed 53333 send 700 receive 5200\nat 30 drop\n", &error));
        m_world->ras().attach(m_world->time());
        auto window = makeWindow();
        window->show();
        auto label = [&](const char* name) {
            return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        // At 1.5 s the call is still being set up.
        m_world->time().advance(1500);
        QCOMPARE(label("lbKapcsAllap"), QStringLiteral("Ellenőrzés"));
        QCOMPARE(label("lbKapcsNeve"), QStringLiteral("Otthon"));
        m_world->time().advance(1500); // connected at 3 s
        QCOMPARE(label("lbKapcsAllap"), QStringLiteral("Csatlakoztatva"));
        QCOMPARE(label("lbMPerc"), QStringLiteral("07"));
        QVERIFY(!window->findChild<QComboBox*>(QStringLiteral("comboKapcsolatok"))->isEnabled());
        m_world->time().advance(10'000);
        QCOMPARE(label("lbMPerc"), QStringLiteral("17"));
        // 1 Ft a minute for eleven seconds (one of them while dialling), cut after two decimals.
        QCOMPARE(label("lbJelenKoltseg"), QStringLiteral("0,18"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Csatlakoztatva : Otthon  -  Percdíj : 1"));
        QCOMPARE(label("lbKapcsSebes"), QStringLiteral("53 333 bps"));
        // Ten seconds after connecting at 3 s, the sent figure reads 7 000, ten times the
        // scenario's 700.
        QCOMPARE(label("lbBajtKuld"), QStringLiteral("7 000"));
        // At 33 s, past the drop at 30 s, the window returns to its idle title and unlocks the
        // connection chooser.
        m_world->time().advance(20'000);
        QCOMPARE(label("lbKapcsAllap"), QStringLiteral("Nincs Kapcsolat"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vonalor"));
        QVERIFY(window->findChild<QComboBox*>(QStringLiteral("comboKapcsolatok"))->isEnabled());
    }

    // An open hint (a tray that embeds the icon shows it as the program's own tooltip) follows
    // the session second by second; another tooltip is left alone.
    void theTrayHintIsRefreshedWhileItIsOpen() {
        m_world->store().WriteSetting("ElsoInditas", "0");
        m_world->store().WriteSetting("KapcsolatokSzama", "2");
        CreateConnectionRecord(m_world->store(), "Otthon");
        CreateConnectionRecord(m_world->store(), "Munkahely");
        std::string error;
        // Connects at 0 s with no setup time, so a session is live when the tooltip is first read.
        QVERIFY(m_world->ras().loadScenario("at 0 connect Otthon setup 0 send 700 receive 5200\n", &error));
        m_world->ras().attach(m_world->time());
        auto window = makeWindow();
        window->show();
        m_world->time().advance(3000);
        QSystemTrayIcon* icon = window->trayIcon();
        const QString first = icon->toolTip();
        QVERIFY2(first.startsWith(QStringLiteral("Költség")), qPrintable(first));
        // Showing the icon's own text stands in for a tray that displays the hint as a QToolTip.
        QToolTip::showText(QPoint(10, 10), first);
        QVERIFY(QToolTip::isVisible());
        m_world->time().advance(1000);
        QVERIFY(icon->toolTip() != first);
        QCOMPARE(QToolTip::text(), icon->toolTip());
        QVERIFY(QToolTip::isVisible());
        // Somebody else's tooltip keeps its text.
        QToolTip::showText(QPoint(10, 10), QStringLiteral("más"));
        m_world->time().advance(1000);
        QCOMPARE(QToolTip::text(), QStringLiteral("más"));
        QToolTip::hideText();
    }

    void trafficFiguresRenderFiveTimesASecondOnTheProgramsTimers() {
        auto window = makeWindow();
        window->show();
        auto* speed = window->findChild<QLabel*>(QStringLiteral("lbKapcsSebes"));
        const QString before = speed->text();
        SessionState& session = m_core->state().session;
        session.lbKapcsSebes = "28 800 bps";
        // The first change starts a 200 ms wait; the label is not rendered at once.
        window->changed(static_cast<Aspects>(Aspect::Traffic));
        m_world->time().advance(150);
        session.lbKapcsSebes = "31 200 bps";
        window->changed(static_cast<Aspects>(Aspect::Traffic)); // within the same fifth of a second
        QCOMPARE(speed->text(), before);
        m_world->time().advance(49);
        QCOMPARE(speed->text(), before);
        m_world->time().advance(1); // 200 ms after the first change, on virtual time alone
        // The label shows the latest value, 31 200, and never 28 800: changes that arrive within
        // one wait are merged into a single render.
        QCOMPARE(speed->text(), QStringLiteral("31 200 bps"));
        // A change after a render starts a new 200 ms wait: after 199 ms the label shows the old
        // value, and at 200 ms the new one.
        session.lbKapcsSebes = "33 600 bps";
        window->changed(static_cast<Aspects>(Aspect::Traffic));
        m_world->time().advance(199);
        QCOMPARE(speed->text(), QStringLiteral("31 200 bps"));
        m_world->time().advance(1);
        QCOMPARE(speed->text(), QStringLiteral("33 600 bps"));
    }

    // Each row gives the aspect to announce, the label that must show its new value, and a label
    // of another aspect that must not change. The tray row renders no label, so only the unchanged
    // lbMPerc is checked.
    void aChangeRendersOnlyTheWidgetsOfItsAspect_data() {
        QTest::addColumn<unsigned>("aspect");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept");
        QTest::newRow("duration") << static_cast<unsigned>(Aspect::Duration) << QStringLiteral("lbMPerc")
                                  << QStringLiteral("lbKapcsAllap");
        QTest::newRow("session") << static_cast<unsigned>(Aspect::Session) << QStringLiteral("lbKapcsAllap")
                                 << QStringLiteral("lbJelenKoltseg");
        QTest::newRow("cost") << static_cast<unsigned>(Aspect::Cost) << QStringLiteral("lbJelenKoltseg")
                              << QStringLiteral("lbOsszKoltseg");
        QTest::newRow("totals") << static_cast<unsigned>(Aspect::Totals) << QStringLiteral("lbOsszKoltseg")
                                << QStringLiteral("lbMPerc");
        QTest::newRow("tray") << static_cast<unsigned>(Aspect::Tray) << QString()
                              << QStringLiteral("lbMPerc");
    }
    void aChangeRendersOnlyTheWidgetsOfItsAspect() {
        QFETCH(unsigned, aspect);
        QFETCH(QString, shown);
        QFETCH(QString, kept);
        auto window = makeWindow();
        window->show();
        auto label = [&](const QString& name) { return window->findChild<QLabel*>(name)->text(); };
        const QString keptBefore = label(kept);
        // All four fields change before a single aspect is announced, so only the widgets of that
        // aspect may pick up their new values.
        MainWindowState& state = m_core->state();
        state.duration.lbMPerc = "42";
        state.session.lbKapcsAllap = "Tárcsázás";
        state.cost.lbJelenKoltseg = "9,99";
        state.totals.lbOsszKoltseg = "123";
        const std::map<QString, QString> expected{
            {QStringLiteral("lbMPerc"), QStringLiteral("42")},
            {QStringLiteral("lbKapcsAllap"), QStringLiteral("Tárcsázás")},
            {QStringLiteral("lbJelenKoltseg"), QStringLiteral("9,99")},
            {QStringLiteral("lbOsszKoltseg"), QStringLiteral("123")}};
        window->changed(aspect);
        if (!shown.isEmpty())
            QCOMPARE(label(shown), expected.at(shown));
        QCOMPARE(label(kept), keptBefore);
        // AllAspects renders every widget, which shows that the kept label had a new value waiting
        // that it was not asked to show.
        window->changed(AllAspects);
        QCOMPARE(label(kept), expected.at(kept));
    }

    void firstShowAfterASystemStartGoesToTheTray() {
        // A 30-second system uptime; 200 ms after the first show, the window has moved to the
        // tray.
        m_world->system().setUptimeSeconds(30);
        auto window = makeWindow();
        window->show();
        QVERIFY(window->isVisible());
        m_world->time().advance(200);
        QVERIFY(!window->isVisible());
        QVERIFY(window->trayIcon()->isVisible());
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot, including each _data row, with
// init before each test and cleanup after it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
