// The "Tarifák" and "Költségek" pages and the "Hangolás" group of "Speciális 3" on the offscreen
// platform, over a program core on virtual time.

#include "core/program_core.h"
#include "settings/connection_record.h"
#include "text/regional.h"
#include "ui/main_window.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>
#include <fstream>

using namespace vonalor;

class TariffsCostsPagesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_world;
    std::unique_ptr<ProgramCore> m_core;
    std::unique_ptr<TfrmVonalor> m_window;

    std::string stored(const std::string& name) const { return m_world->store().ReadSettingQuiet(name); }

    void makeWindow() {
        m_core = std::make_unique<ProgramCore>(m_world->ports());
        m_window = std::make_unique<TfrmVonalor>(
            *m_core, [](const std::string& text) { qWarning("%s", text.c_str()); });
        m_window->show();
    }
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
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // The user empties a field and types the text key by key.
    void retype(const char* field, const QString& keys) {
        auto* edit = child<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
    }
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
        std::ofstream(m_world->home() / SimRas::FileName) << "entry Otthon\nentry Munkahely\n";
        m_world->store().WriteSetting("ElsoInditas", "0");
        m_world->store().WriteSetting("KezdoDatum", "2004.10.01.");
        m_world->store().WriteSetting("VegDatum", "2004.11.01.");
        m_world->store().WriteSetting("KapcsolatokSzama", "2");
        CreateConnectionRecord(m_world->store(), "Otthon");
        CreateConnectionRecord(m_world->store(), "Munkahely");
    }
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
        QVERIFY(!save->isEnabled());

        choose("comboKapcsolatok", QStringLiteral("Otthon"));
        QCOMPARE(group->title(), QStringLiteral("Otthon tarifái "));
        QCOMPARE(tariffFields(), QStringList(6, QStringLiteral("1")));
        QVERIFY(save->isEnabled());

        retype("edHetKozNappal", QStringLiteral("6"));
        retype("edHetKozDelutan", QStringLiteral("4,5"));
        retype("edHetKozEjjel", QStringLiteral("2"));
        // The weekday evening and night prices are copied; a weekend field changes only itself.
        QCOMPARE(tariffFields(),
                 (QStringList{QStringLiteral("6"), QStringLiteral("4,5"), QStringLiteral("2"),
                              QStringLiteral("4,5"), QStringLiteral("4,5"), QStringLiteral("2")}));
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
        QCOMPARE(stored("OtthonHetKozDelelott"), std::string("6"));
        QCOMPARE(stored("OtthonHetKozDelutan"), std::string("4,5"));
        QCOMPARE(stored("OtthonHetVegDelelott"), std::string("4"));
        QCOMPARE(stored("OtthonHetVegEjjel"), std::string("3"));
        QCOMPARE(m_world->log().entries().back().subItems.front(),
                 std::string("\"Otthon\" tarifái módosítva:(6,4,5,2,4,4,5,3)"));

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
        child<QLineEdit>("edHetKozEjjel")->setText(QStringLiteral("1,2,3")); // pasted, not typed
        QTest::mouseClick(child<QPushButton>("BitBtn5"), Qt::LeftButton);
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
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(stored("OtthonVanKapcsDij"), std::string("1"));
        QVERIFY(fee->isEnabled());
        retype("edKapcsolasiDijErteke", QStringLiteral("20"));
        QTest::keyClick(fee, Qt::Key_Return);
        QCOMPARE(stored("OtthonKapcsDijErteke"), std::string("20"));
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
        m_world->store().WriteSetting("MunkahelyOsszKoltseg", "10,25");
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(2);
        for (const char* unit : {"rdbMb", "rdbKb", "rdbB"})
            QVERIFY(!child<QRadioButton>(unit)->isEnabled());
        m_world->ras().connect("Otthon", 1, {53'333, 600, 4'800});
        m_world->time().advance(5'000);
        QVERIFY(!child<QComboBox>("comboKapcsKolt")->isEnabled());
        const QString running = text("lbOsszKoltseg");
        m_world->time().advance(60'000);
        QVERIFY(text("lbOsszKoltseg") != running); // overwritten every second while connected
        QVERIFY(text("lbOsszFogadBajt") != QStringLiteral("0"));
        m_world->ras().drop("Otthon");
        m_world->time().advance(2'000);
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
        QVERIFY(text("lbOsszPerc") == QStringLiteral("01"));
        const Regional& regional = Regional::hungarian();
        QCOMPARE(
            text("lbszamla").toStdString(),
            regional.formatFloat(regional.toFloat(stored("OtthonOsszKoltseg")) + regional.toFloat("10,25")));
        for (const char* unit : {"rdbMb", "rdbKb", "rdbB"})
            QVERIFY(child<QRadioButton>(unit)->isEnabled());
        QVERIFY(child<QRadioButton>("rdbMb")->isChecked());
        QVERIFY(text("lbOsszFogadBajt").startsWith(QStringLiteral("0,")));
        QTest::mouseClick(child<QRadioButton>("rdbB"), Qt::LeftButton);
        const std::uint64_t received = std::stoull(stored("OtthonFogadottBajt"));
        QVERIFY(received >= 1000);
        QCOMPARE(text("lbOsszFogadBajt").toStdString(), Regional::hungarian().groupDigits(received));
    }

    void theAdjustmentAddsCostAndTimeWithTheCarries() {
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
        QVERIFY(!cost->isEnabled());
        QVERIFY(!addTime->isEnabled());
        choose("cmbKapcsHangol", QStringLiteral("Otthon"));
        QVERIFY(cost->isEnabled());
        QVERIFY(addTime->isEnabled());
        QVERIFY(!addCost->isEnabled());
        retype("edHangKolt", QStringLiteral("12,346x"));
        QCOMPARE(cost->text(), QStringLiteral("12,346"));
        QVERIFY(addCost->isEnabled());
        QTest::mouseClick(addCost, Qt::LeftButton);
        QCOMPARE(stored("OtthonOsszKoltseg"), std::string("112,35"));

        child<QTimeEdit>("dtpHangIdo")->setTime(QTime(0, 2, 0));
        QTest::mouseClick(addTime, Qt::LeftButton);
        QCOMPARE(stored("OtthonOsszOra") + ":" + stored("OtthonOsszPerc") + ":" + stored("OtthonOsszMPerc"),
                 std::string("01:01:00"));
        QCOMPARE(m_world->dialogs().shown().back().text,
                 std::string("A módosítás után a Otthon kapcsolat összideje: 01:01:00"));
        QCOMPARE(m_world->log().entries().back().subItems.front(),
                 std::string("\"Otthon\" kapcsolat időtartama hangolva!"));
    }
};

QTEST_MAIN(TariffsCostsPagesTest)
#include "tariffs_costs_pages_test.moc"
