// The "Tarifák" and "Költségek" pages and the "Hangolás" group of "Speciális 3" on the offscreen
// platform, over a program core on virtual time.

#include "core/program_core.h"
#include "settings/connection_record.h"
#include "text/regional.h"
#include "ui/main_window.h"
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolTip>
#include <QtTest>
#include <fstream>

using namespace vonalor;

class TariffsCostsPagesTest : public QObject {
    Q_OBJECT

private:
    // A new fixture is built in init before every test slot. It supplies the settings store, the
    // ports, virtual time, the simulated connections, the shown dialogs and the log.
    std::unique_ptr<WindowFixture> m_world;
    std::unique_ptr<ProgramCore> m_core;
    // The window is given the core by reference, so cleanup destroys it before the core.
    std::unique_ptr<TfrmVonalor> m_window;

    // Returns the stored text unchanged, so prices compare in their comma form, for example "4,5".
    std::string stored(const std::string& name) const { return m_world->store().ReadSettingQuiet(name); }

    // Kept apart from init so that a test can write settings into the store first, as the costs
    // and adjustment tests do. The window's text callback only forwards each message to qWarning.
    void makeWindow() {
        m_core = std::make_unique<ProgramCore>(m_world->ports());
        m_window = std::make_unique<TfrmVonalor>(
            *m_core, [](const std::string& text) { qWarning("%s", text.c_str()); });
        m_window->show();
    }
    // Finds a widget by object name. A missing name stops the whole run through qFatal instead of
    // returning null, so callers can dereference the result directly.
    template <typename W> W* child(const char* name) const {
        W* widget = m_window->findChild<W*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QString text(const char* label) const { return child<QLabel>(label)->text(); }
    // The user picks an entry of a chooser.
    void choose(const char* combo, const QString& entry) {
        auto* box = child<QComboBox>(combo);
        const int index = box->findText(entry);
        // A missing entry records a failure and returns from this helper only.
        QVERIFY(index >= 0);
        // setCurrentIndex alone does not emit activated, the signal of a user's choice. So it is
        // emitted by hand with the same index, and the window reacts as it would to a pick.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // The user empties a field and types the text key by key.
    void retype(const char* field, const QString& keys) {
        auto* edit = child<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        // Select-all then Backspace empties the field. keyClicks then sends each key separately,
        // so the field's per-key checks see them, unlike setText. Empty keys leave the field
        // empty.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
    }
    // The six texts come in a fixed order: weekday day, evening, night, then weekend day, evening,
    // night. The expected lists in the tests follow this order.
    QStringList tariffFields() const {
        QStringList texts;
        for (const char* name : {"edHetKozNappal", "edHetKozDelutan", "edHetKozEjjel", "edHetVegeNappal",
                                 "edHetVegeDelutan", "edHetVegeEjjel"})
            texts << child<QLineEdit>(name)->text();
        return texts;
    }

private slots:
    void init() {
        m_world = std::make_unique<WindowFixture>();
        // Writes two entries, Otthon and Munkahely, into the simulated connection file, matching
        // the two connection records created below.
        std::ofstream(m_world->home() / SimRas::FileName) << "entry Otthon\nentry Munkahely\n";
        m_world->store().WriteSetting("ElsoInditas", "0");
        // The period from 2004.10.01. to 2004.11.01. shows up later in the costs page labels and
        // in the help text.
        m_world->store().WriteSetting("KezdoDatum", "2004.10.01.");
        m_world->store().WriteSetting("VegDatum", "2004.11.01.");
        m_world->store().WriteSetting("KapcsolatokSzama", "2");
        CreateConnectionRecord(m_world->store(), "Otthon");
        CreateConnectionRecord(m_world->store(), "Munkahely");
    }
    // Window first, then core, because the window holds a reference to the core. The fixture
    // itself is replaced by the next init.
    void cleanup() {
        m_window.reset();
        m_core.reset();
    }

    void tariffsAreLoadedTypedSavedAndReloaded() {
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(1);
        auto* group = child<QGroupBox>("GroupBox3");
        QCOMPARE(group->title(), QStringLiteral("Nincs kapcsolat kiválasztva"));
        QCOMPARE(child<QGroupBox>("GroupBox2")->title(), QStringLiteral("Kapcsolat választása"));
        QCOMPARE(child<QLabel>("Label10")->text(), QStringLiteral("Hétköznap"));
        QCOMPARE(child<QLabel>("Label14")->text(), QStringLiteral("00:00 - 07:00"));
        auto* save = child<QPushButton>("BitBtn5");
        // With no connection chosen there is nothing to save, so the save button starts disabled.
        QVERIFY(!save->isEnabled());

        choose("comboKapcsolatok", QStringLiteral("Otthon"));
        QCOMPARE(group->title(), QStringLiteral("Otthon tarifái "));
        // Newly created connection records hold "1" in all six tariff fields.
        QCOMPARE(tariffFields(), QStringList(6, QStringLiteral("1")));
        QVERIFY(save->isEnabled());

        retype("edHetKozNappal", QStringLiteral("6"));
        retype("edHetKozDelutan", QStringLiteral("4,5"));
        retype("edHetKozEjjel", QStringLiteral("2"));
        // The weekday evening and night prices are copied; a weekend field changes only itself.
        QCOMPARE(tariffFields(),
                 (QStringList{QStringLiteral("6"), QStringLiteral("4,5"), QStringLiteral("2"),
                              QStringLiteral("4,5"), QStringLiteral("4,5"), QStringLiteral("2")}));
        // Writing the weekend day price copies nothing back. The weekday evening stays 4,5.
        retype("edHetVegeNappal", QStringLiteral("4"));
        QCOMPARE(child<QLineEdit>("edHetKozDelutan")->text(), QStringLiteral("4,5"));
        // A letter or a point is refused where it is typed.
        QTest::keyClicks(child<QLineEdit>("edHetKozNappal"), QStringLiteral("a."));
        QCOMPARE(child<QLineEdit>("edHetKozNappal")->text(), QStringLiteral("6"));
        // An empty field leaves nothing to save.
        retype("edHetVegeEjjel", QString());
        QVERIFY(!save->isEnabled());
        retype("edHetVegeEjjel", QStringLiteral("3"));
        QVERIFY(save->isEnabled());

        QTest::mouseClick(save, Qt::LeftButton);
        // The weekday and weekend day fields are stored under the keys HetKozDelelott and
        // HetVegDelelott, not under their field names.
        QCOMPARE(stored("OtthonHetKozDelelott"), std::string("6"));
        QCOMPARE(stored("OtthonHetKozDelutan"), std::string("4,5"));
        QCOMPARE(stored("OtthonHetVegDelelott"), std::string("4"));
        QCOMPARE(stored("OtthonHetVegEjjel"), std::string("3"));
        // The log line joins the six prices with commas in field order, so "4,5" reads as two
        // numbers: 6 | 4,5 | 2 | 4 | 4,5 | 3.
        QCOMPARE(m_world->log().entries().back().subItems.front(),
                 std::string("\"Otthon\" tarifái módosítva:(6,4,5,2,4,4,5,3)"));

        // Switching away and back shows the saved values again, so the fields are reloaded from
        // the store rather than kept from before.
        choose("comboKapcsolatok", QStringLiteral("Munkahely"));
        QCOMPARE(tariffFields(), QStringList(6, QStringLiteral("1")));
        choose("comboKapcsolatok", QStringLiteral("Otthon"));
        QCOMPARE(tariffFields(),
                 (QStringList{QStringLiteral("6"), QStringLiteral("4,5"), QStringLiteral("2"),
                              QStringLiteral("4"), QStringLiteral("4,5"), QStringLiteral("3")}));
    }

    void aPastedTextThatIsNoPriceIsNotStored() {
        makeWindow();
        choose("comboKapcsolatok", QStringLiteral("Otthon"));
        // setText skips the per-key refusal, so "1,2,3" reaches the save as it is.
        child<QLineEdit>("edHetKozEjjel")->setText(QStringLiteral("1,2,3")); // pasted, not typed
        QTest::mouseClick(child<QPushButton>("BitBtn5"), Qt::LeftButton);
        // The invalid weekday night price is not stored, and neither is its weekend copy. Both
        // keep the old "1", and a dialog names the field.
        QCOMPARE(stored("OtthonHetKozEjjel"), std::string("1"));
        QCOMPARE(stored("OtthonHetVegEjjel"), std::string("1"));
        QVERIFY(!m_world->dialogs().shown().empty());
        QVERIFY(m_world->dialogs().shown().back().text.find("HetKozEjjel") != std::string::npos);
    }

    void theFeeSwitchStoresAtOnce() {
        makeWindow();
        choose("comboKapcsolatok", QStringLiteral("Otthon"));
        auto* box = child<QCheckBox>("chbKapcsDij");
        auto* fee = child<QLineEdit>("edKapcsolasiDijErteke");
        QCOMPARE(box->text(), QStringLiteral("Kapcsolási  díj  értéke:"));
        QVERIFY(!box->isChecked());
        QVERIFY(!fee->isEnabled());
        // The checkbox writes VanKapcsDij at once, without the save button, and enables the fee
        // field.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(stored("OtthonVanKapcsDij"), std::string("1"));
        QVERIFY(fee->isEnabled());
        retype("edKapcsolasiDijErteke", QStringLiteral("20"));
        // Return commits the typed fee straight to the store.
        QTest::keyClick(fee, Qt::Key_Return);
        QCOMPARE(stored("OtthonKapcsDijErteke"), std::string("20"));
        // A fee of 0 turns the switch off and disables the field. The last nonzero fee, 20, stays
        // stored and is shown again after a reload.
        retype("edKapcsolasiDijErteke", QStringLiteral("0"));
        QTest::keyClick(fee, Qt::Key_Return);
        QVERIFY(!box->isChecked());
        QVERIFY(!fee->isEnabled());
        QCOMPARE(stored("OtthonVanKapcsDij"), std::string("0"));
        QCOMPARE(stored("OtthonKapcsDijErteke"), std::string("20"));
        choose("comboKapcsolatok", QStringLiteral("Munkahely"));
        choose("comboKapcsolatok", QStringLiteral("Otthon"));
        QCOMPARE(fee->text(), QStringLiteral("20"));
    }

    void theCostsPageShowsTheBookedFiguresAndTheRunningOnes() {
        // Written before the window opens, so the bill total below is Otthon's cost plus these
        // 10,25.
        m_world->store().WriteSetting("MunkahelyOsszKoltseg", "10,25");
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(2);
        // The unit buttons stay disabled until a connection is chosen.
        for (const char* unit : {"rdbMb", "rdbKb", "rdbB"})
            QVERIFY(!child<QRadioButton>(unit)->isEnabled());
        m_world->ras().connect("Otthon", 1, {53'333, 600, 4'800});
        m_world->time().advance(5'000);
        // During the session the cost chooser is locked.
        QVERIFY(!child<QComboBox>("comboKapcsKolt")->isEnabled());
        const QString running = text("lbOsszKoltseg");
        m_world->time().advance(60'000);
        QVERIFY(text("lbOsszKoltseg") != running); // overwritten every second while connected
        QVERIFY(text("lbOsszFogadBajt") != QStringLiteral("0"));
        m_world->ras().drop("Otthon");
        m_world->time().advance(2'000);
        // When the session ends, the running figure goes back to 0 because no connection is chosen
        // on the page.
        QCOMPARE(text("lbOsszKoltseg"), QStringLiteral("0"));

        choose("comboKapcsKolt", QStringLiteral("Otthon"));
        QCOMPARE(child<QGroupBox>("GroupBox12")->title(), QStringLiteral("Otthon költségei "));
        QCOMPARE(text("lbHonap"), QStringLiteral("Október"));
        QCOMPARE(text("lbKezdDat"), QStringLiteral("2004.10.01."));
        // What the books hold, as vonalorctl totals prints it.
        QCOMPARE(text("lbOsszKoltseg").toStdString(), stored("OtthonOsszKoltseg"));
        QCOMPARE(text("lbOsszOra").toStdString() + ":" + text("lbOsszPerc").toStdString() + ":" +
                     text("lbOsszMPerc").toStdString(),
                 stored("OtthonOsszOra") + ":" + stored("OtthonOsszPerc") + ":" + stored("OtthonOsszMPerc"));
        // The virtual time advanced, 5 000 + 60 000 + 2 000 ms, is about 67 seconds, so the booked
        // minutes read 01.
        QVERIFY(text("lbOsszPerc") == QStringLiteral("01"));
        const Regional& regional = Regional::hungarian();
        // The bill label sums the totals of both connections, here Otthon's booked cost plus
        // Munkahely's 10,25, formatted the Hungarian way.
        QCOMPARE(
            text("lbszamla").toStdString(),
            regional.formatFloat(regional.toFloat(stored("OtthonOsszKoltseg")) + regional.toFloat("10,25")));
        for (const char* unit : {"rdbMb", "rdbKb", "rdbB"})
            QVERIFY(child<QRadioButton>(unit)->isEnabled());
        QVERIFY(child<QRadioButton>("rdbMb")->isChecked());
        // Megabytes is the default unit. The count received in this session is below a million
        // bytes, so it shows as "0,…".
        QVERIFY(text("lbOsszFogadBajt").startsWith(QStringLiteral("0,")));
        QTest::mouseClick(child<QRadioButton>("rdbB"), Qt::LeftButton);
        const std::uint64_t received = std::stoull(stored("OtthonFogadottBajt"));
        QVERIFY(received >= 1000);
        // In bytes, the label shows the stored count whole and grouped by three digits.
        QCOMPARE(text("lbOsszFogadBajt").toStdString(), Regional::hungarian().groupDigits(received));
    }

    // The lists whose entries can only be picked: a typed letter would otherwise choose the first
    // entry that starts with it ("m" Munkahely, "k" Költségek, "i" Időtartam, "d" D).
    void choosersTakeNoTypedKeys() {
        // Every chooser in the list must be enabled, which the loop checks first for each one.
        m_world->store().WriteSetting("MatavFele", "1");
        m_world->store().WriteSetting("JelezzenOrat", "1");
        makeWindow();
        for (const char* name :
             {"comboKapcsolatok", "comboKapcsKolt", "ComboKapcsDia", "cmbDiaAdat", "comboKedvKapcs",
              "ComboKedvOraKapcs", "combGyBKapcsBetu", "combGyBKapcsList", "combGyBLapCim", "ComboFoAktFul",
              "ComboBeallAktFul", "cmbKapcsHangol", "ComboAlapKapcs"}) {
            auto* box = child<QComboBox>(name);
            QVERIFY2(box->isEnabled(), name);
            const int before = box->currentIndex();
            QSignalSpy activated(box, &QComboBox::activated);
            box->setFocus();
            // The keys include letters matching entry names in both cases, a space and a digit,
            // followed by a Backspace. None of them may move the choice or emit activated.
            QTest::keyClicks(box, QStringLiteral("mkidMKID ab1"));
            QTest::keyClick(box, Qt::Key_Backspace);
            QVERIFY2(box->currentIndex() == before, name);
            QVERIFY2(activated.isEmpty(), name);
            // Nor does the open list search by them.
            box->showPopup();
            // The open popup's current row must not move either while the letters are typed into
            // it.
            const QModelIndex shown = box->view()->currentIndex();
            QTest::keyClicks(box->view(), QStringLiteral("mkidMKID"));
            QVERIFY2(box->view()->currentIndex() == shown, name);
            box->hidePopup();
            QVERIFY2(box->currentIndex() == before, name);
            // The arrows still move the choice.
            if (box->count() > 1) {
                // Moves down unless the choice is already the last entry, in which case it moves
                // up. Either way, exactly one activated is expected.
                QTest::keyClick(box, before + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
                QVERIFY2(box->currentIndex() != before, name);
                QVERIFY2(activated.count() == 1, name);
            }
        }
    }

    void theHourSpinnerAndTheDiagramDatesTakeNoTypedKeys() {
        m_world->store().WriteSetting("JelezzenOrat", "1");
        makeWindow();
        for (const char* name : {"DateTimePicker4", "DateTimePicker3"}) {
            auto* field = child<QDateEdit>(name);
            const QDate shown = field->date();
            field->setFocus();
            // With the year section selected, typed digits would replace the year, and Delete
            // would clear it. The date must stay as it was.
            field->setSelectedSection(QDateTimeEdit::YearSection); // typing would replace the year
            QTest::keyClicks(field, QStringLiteral("1999"));
            QTest::keyClick(field, Qt::Key_Delete);
            QCOMPARE(field->date(), shown);
        }
        // Choosing a connection fills the hour spinner from that connection's stored value.
        choose("ComboKedvOraKapcs", QStringLiteral("Otthon"));
        auto* hours = child<QSpinBox>("SpinEdit1");
        const int before = hours->value();
        hours->setFocus();
        QTest::keyClick(hours, Qt::Key_A, Qt::ControlModifier); // all selected: typing would replace it
        QTest::keyClicks(hours, QStringLiteral("57a"));
        QTest::keyClick(hours, Qt::Key_Backspace);
        QCOMPARE(hours->value(), before);
        QTest::keyClick(hours, Qt::Key_Up);
        // An arrow step changes the value and writes KedvOraErteke for the chosen connection at
        // once.
        QCOMPARE(hours->value(), before + 1);
        QCOMPARE(stored("OtthonKedvOraErteke"), std::to_string(before + 1));
    }

    // Settings of connections cannot change under a running session: the tariffs and the
    // choosers of the tariff, cost, diagram and default-connection pages are locked until it ends.
    void aSessionLocksTheTariffsAndTheConnectionChoosers() {
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(1);
        choose("comboKapcsolatok", QStringLiteral("Otthon"));
        auto* tariffs = child<QGroupBox>("GroupBox3");
        const char* locked[] = {"comboKapcsolatok", "comboKapcsKolt", "ComboKapcsDia", "ComboAlapKapcs"};
        QVERIFY(tariffs->isEnabled());
        for (const char* name : locked)
            QVERIFY2(child<QComboBox>(name)->isEnabled(), name);
        // Without byte figures, a session is still reported as connected once 3 000 ms have
        // passed.
        m_world->ras().connect("Otthon", 1);
        m_world->time().advance(3'000);
        QCOMPARE(text("lbKapcsAllap"), QStringLiteral("Csatlakoztatva"));
        QVERIFY(!tariffs->isEnabled());
        QVERIFY(!child<QLineEdit>("edHetKozNappal")->isEnabled());
        QVERIFY(!child<QPushButton>("BitBtn5")->isEnabled());
        for (const char* name : locked)
            QVERIFY2(!child<QComboBox>(name)->isEnabled(), name);
        // The adjustment is not a setting of the running session.
        QVERIFY(child<QComboBox>("cmbKapcsHangol")->isEnabled());
        m_world->ras().drop("Otthon");
        m_world->time().advance(2'000);
        // Dropping the session unlocks the tariff group and every chooser in the list again.
        QVERIFY(tariffs->isEnabled());
        for (const char* name : locked)
            QVERIFY2(child<QComboBox>(name)->isEnabled(), name);
    }

    void theCostsGroupExplainsItselfInHelpMode() {
        // The hint shows at once, not at the end of a fade.
        QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(2);
        // A short advance lets the page's timed updates run before the clicks.
        m_world->time().advance(100);
        auto* group = child<QGroupBox>("GroupBox12");
        QCOMPARE(group->title(), QStringLiteral("Nincs kapcsolat kiválasztva"));
        // Out of help mode a click is only a click.
        QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(5, group->height() - 5));
        QVERIFY(!QToolTip::isVisible());
        // Help mode is switched on directly in the core's window state rather than through a
        // control.
        m_core->state().window.helpMode = true;
        // A click on one of its labels is a click on the group.
        QTest::mouseClick(child<QLabel>("lbOsszKoltseg"), Qt::LeftButton);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("Az aktív kapcsolat összköltsége és összideje 2004.10.01. - 2004.11.01."));
        // One hint uses up help mode, so it is off again afterwards.
        QVERIFY(!m_core->state().window.helpMode);
        // Hidden so that no hint is carried over into the next test.
        QToolTip::hideText();
    }

    void theMonthIsNamedFromThePeriodsStart_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("month");
        // The month name follows the month digits of the start date, for example 01 gives Január
        // and 10 gives Október.
        QTest::newRow("01") << QStringLiteral("2005.01.01.") << QStringLiteral("Január");
        QTest::newRow("10") << QStringLiteral("2004.10.01.") << QStringLiteral("Október");
        QTest::newRow("11") << QStringLiteral("2004.11.01.") << QStringLiteral("November");
        QTest::newRow("12") << QStringLiteral("2004.12.01.") << QStringLiteral("December");
        // A month of 00, or a start too short to hold a month, both give December.
        QTest::newRow("00") << QStringLiteral("2004.00.01.") << QStringLiteral("December");
        QTest::newRow("short") << QStringLiteral("2004.1") << QStringLiteral("December");
    }
    void theMonthIsNamedFromThePeriodsStart() {
        QFETCH(QString, start);
        QFETCH(QString, month);
        m_world->store().WriteSetting("KezdoDatum", start.toStdString());
        // Only the start date varies between rows; the end date is the same in every row.
        m_world->store().WriteSetting("VegDatum", "2005.02.01.");
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(2);
        m_world->time().advance(100);
        QCOMPARE(child<QGroupBox>("GroupBox12")->title(), QStringLiteral("Nincs kapcsolat kiválasztva"));
        // The start date label shows the stored text unchanged, even when it is malformed.
        QCOMPARE(text("lbKezdDat"), start);
        QCOMPARE(text("lbHonap"), month);
    }

    void switchingTheByteUnitDuringASessionShowsTheNewUnitWithinASecond() {
        m_world->store().WriteSetting("OtthonFogadottBajt", "3000000");
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(2);
        m_world->ras().connect("Otthon", 1, {53'333, 600, 4'800});
        m_world->time().advance(5'000);
        auto* bytes = child<QRadioButton>("rdbB");
        QVERIFY(bytes->isEnabled());
        const QString inMbyte = text("lbOsszFogadBajt");
        // Megabytes here are 1 048 576 bytes: 3 000 000 / 1 048 576 is about 2,86, so the label
        // starts with "2,".
        QVERIFY2(inMbyte.startsWith(QStringLiteral("2,")), qPrintable(inMbyte));
        QTest::mouseClick(bytes, Qt::LeftButton);
        // The label refreshes on the running timer, so one second of virtual time is enough to
        // show the new unit.
        m_world->time().advance(1'000);
        QString inBytes = text("lbOsszFogadBajt");
        // The stored count and the session's bytes, whole and grouped by three.
        QVERIFY2(inBytes.startsWith(QStringLiteral("3 0")), qPrintable(inBytes));
        QVERIFY(!inBytes.contains(QLatin1Char(',')));
        const std::uint64_t shown = std::stoull(inBytes.remove(QLatin1Char(' ')).toStdString());
        // The shown count is the stored 3 000 000 plus the session's bytes. The test bounds that
        // addition below 10 × 4 800 = 48 000.
        QVERIFY(shown > 3'000'000);
        QVERIFY(shown < 3'000'000 + 10 * 4'800);
        QTest::mouseClick(child<QRadioButton>("rdbKb"), Qt::LeftButton);
        m_world->time().advance(1'000);
        // 3 000 000 / 1 024 is about 2 929,7, so the kilobyte figure starts with "2 9".
        QVERIFY2(text("lbOsszFogadBajt").startsWith(QStringLiteral("2 9")),
                 qPrintable(text("lbOsszFogadBajt")));
        m_world->ras().drop("Otthon");
        m_world->time().advance(2'000);
    }

    void theAdjustmentAddsCostAndTimeWithTheCarries() {
        // 59 stored minutes, so adding two minutes below must carry into the hours.
        m_world->store().WriteSetting("OtthonOsszPerc", "59");
        m_world->store().WriteSetting("OtthonOsszKoltseg", "100");
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(5);
        m_window->settingsTabs()->setCurrentIndex(6);
        QCOMPARE(child<QGroupBox>("GroupBox29")->title(),
                 QStringLiteral("Hangolás - Kapcsolat értékeinek utólagos beállítása"));
        auto* cost = child<QLineEdit>("edHangKolt");
        auto* addCost = child<QPushButton>("btnHangKoltAd");
        auto* addTime = child<QPushButton>("btnIdoHang");
        // The cost field and the time button stay disabled until a connection is chosen.
        QVERIFY(!cost->isEnabled());
        QVERIFY(!addTime->isEnabled());
        choose("cmbKapcsHangol", QStringLiteral("Otthon"));
        QVERIFY(cost->isEnabled());
        QVERIFY(addTime->isEnabled());
        // The add-cost button also needs text in the field, so right after the choice it is still
        // disabled.
        QVERIFY(!addCost->isEnabled());
        retype("edHangKolt", QStringLiteral("12,346x"));
        // The letter is refused as it is typed, but the third decimal is kept in the field.
        QCOMPARE(cost->text(), QStringLiteral("12,346"));
        QVERIFY(addCost->isEnabled());
        QTest::mouseClick(addCost, Qt::LeftButton);
        // 100 + 12,346 = 112,346, which is stored rounded to two decimals as 112,35.
        QCOMPARE(stored("OtthonOsszKoltseg"), std::string("112,35"));

        // QTime(0, 2, 0) is two minutes. Added to 59 minutes, that gives 61 minutes, which carries
        // into 01:01:00.
        child<QTimeEdit>("dtpHangIdo")->setTime(QTime(0, 2, 0));
        QTest::mouseClick(addTime, Qt::LeftButton);
        QCOMPARE(stored("OtthonOsszOra") + ":" + stored("OtthonOsszPerc") + ":" + stored("OtthonOsszMPerc"),
                 std::string("01:01:00"));
        // The dialog reports the new total time in the same hh:mm:ss form as the stored values.
        QCOMPARE(m_world->dialogs().shown().back().text,
                 std::string("A módosítás után a Otthon kapcsolat összideje: 01:01:00"));
        QCOMPARE(m_world->log().entries().back().subItems.front(),
                 std::string("\"Otthon\" kapcsolat időtartama hangolva!"));
    }
};

QTEST_MAIN(TariffsCostsPagesTest)
#include "tariffs_costs_pages_test.moc"
