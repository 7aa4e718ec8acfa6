// The "Tarifák" and "Költségek" pages and the "Hangolás" group of "Speciális 3" on the offscreen
// platform, over a program core on virtual time.

#include "core/program_core.h"
#include "platform/browser.h"
#include "platform/sim/recording_power.h"
#include "platform/sim/recording_sound.h"
#include "platform/sim/scripted_dialogs.h"
#include "platform/sim/sim_ras.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/virtual_time.h"
#include "platform/sqlite_registry.h"
#include "settings/connection_record.h"
#include "settings/installation.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"
#include "text/regional.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>
#include <fstream>

using namespace vonalor;

class TariffsCostsPagesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SqliteRegistry> m_registry;
    std::unique_ptr<VirtualTime> m_time;
    std::unique_ptr<ProgramLog> m_log;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<SimRas> m_ras;
    std::unique_ptr<SimAutostart> m_autostart;
    SimSystemInfo m_system;
    SimNet m_net;
    RecordingShell m_shell;
    MemoryBrowser m_browser;
    RecordingPower m_power;
    RecordingPrograms m_programs;
    RecordingSound m_sound;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<ProgramCore> m_core;
    std::unique_ptr<TfrmVonalor> m_window;

    std::filesystem::path home() const { return m_dir->path().toStdString(); }
    std::string stored(const std::string& name) const { return m_store->ReadSettingQuiet(name); }

    void makeWindow() {
        m_core = std::make_unique<ProgramCore>(CorePorts{.home = home(),
                                                         .programFolder = "/opt/vonalor",
                                                         .clock = *m_time,
                                                         .timers = *m_time,
                                                         .store = *m_store,
                                                         .log = *m_log,
                                                         .dialogs = m_dialogs,
                                                         .sound = m_sound,
                                                         .ras = *m_ras,
                                                         .autostart = *m_autostart,
                                                         .system = m_system,
                                                         .net = m_net,
                                                         .shell = m_shell,
                                                         .browser = m_browser,
                                                         .power = m_power,
                                                         .programs = m_programs});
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
        m_dir = std::make_unique<QTemporaryDir>();
        m_registry = SqliteRegistry::open(home() / "registry.db");
        provisionInstallation(*m_registry);
        m_time = std::make_unique<VirtualTime>(DateTime{Date{2004, 10, 25}, TimeOfDay{9, 5, 31}});
        m_log = std::make_unique<ProgramLog>(*m_time);
        m_store = std::make_unique<SettingsStore>(*m_registry, *m_log);
        m_ras = std::make_unique<SimRas>(home() / SimRas::FileName, *m_time);
        m_autostart = std::make_unique<SimAutostart>(*m_registry, "/opt/vonalor");
        m_dialogs.clear();
        std::ofstream(home() / SimRas::FileName) << "entry Otthon\nentry Munkahely\n";
        m_store->WriteSetting("ElsoInditas", "0");
        m_store->WriteSetting("KezdoDatum", "2004.10.01.");
        m_store->WriteSetting("VegDatum", "2004.11.01.");
        m_store->WriteSetting("KapcsolatokSzama", "2");
        CreateConnectionRecord(*m_store, "Otthon");
        CreateConnectionRecord(*m_store, "Munkahely");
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
        QCOMPARE(m_log->entries().back().subItems.front(),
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
        QVERIFY(!m_dialogs.shown().empty());
        QVERIFY(m_dialogs.shown().back().text.find("HetKozEjjel") != std::string::npos);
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
        m_store->WriteSetting("MunkahelyOsszKoltseg", "10,25");
        makeWindow();
        m_window->mainTabs()->setCurrentIndex(2);
        for (const char* unit : {"rdbMb", "rdbKb", "rdbB"})
            QVERIFY(!child<QRadioButton>(unit)->isEnabled());
        m_ras->connect("Otthon", 1, {53'333, 600, 4'800});
        m_time->advance(5'000);
        QVERIFY(!child<QComboBox>("comboKapcsKolt")->isEnabled());
        const QString running = text("lbOsszKoltseg");
        m_time->advance(60'000);
        QVERIFY(text("lbOsszKoltseg") != running); // overwritten every second while connected
        QVERIFY(text("lbOsszFogadBajt") != QStringLiteral("0"));
        m_ras->drop("Otthon");
        m_time->advance(2'000);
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
        m_store->WriteSetting("OtthonOsszPerc", "59");
        m_store->WriteSetting("OtthonOsszKoltseg", "100");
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
        QCOMPARE(m_dialogs.shown().back().text,
                 std::string("A módosítás után a Otthon kapcsolat összideje: 01:01:00"));
        QCOMPARE(m_log->entries().back().subItems.front(),
                 std::string("\"Otthon\" kapcsolat időtartama hangolva!"));
    }
};

QTEST_MAIN(TariffsCostsPagesTest)
#include "tariffs_costs_pages_test.moc"
