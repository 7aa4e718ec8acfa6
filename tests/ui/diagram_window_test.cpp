// The diagram page and its chart window, and the settings export group, on the offscreen
// platform over a program core on virtual time.

#include "browser/browser_settings.h"
#include "core/program_core.h"
#include "ui/diagram_window.h"
#include "ui/main_window.h"
#include "ui/settings/diagram_page.h"
#include "ui/settings/special2_page.h"
#include "window_fixture.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <functional>
#include <utility>

using namespace vonalor;

// Runs `look` on the chart window once it is shown (it is modal: the test waits inside its
// event loop), then closes it.
class WhenDiagramShown final : public QObject {
public:
    // The filter is installed on the whole application, so the Show event of every widget passes
    // through it, the modal chart window included. Qt removes a destroyed event filter by itself,
    // so the local object in each test stops watching when that test function returns.
    explicit WhenDiagramShown(std::function<void(TfrmDiagram*)> look) : m_look(std::move(look)) {
        qApp->installEventFilter(this);
    }

protected:
    // Reacts only to a Show event whose widget is a TfrmDiagram, and only while a callback is
    // still held. It then queues the callback instead of running it here, so the window has
    // finished showing and its modal loop is running. The base call's result is returned, so no
    // event is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* diagram = dynamic_cast<TfrmDiagram*>(watched); diagram && m_look) {
                // std::exchange empties m_look as it is moved into the lambda, so only the first
                // diagram shown is looked at and any later Show passes untouched. With the diagram
                // as context, the queued call is dropped if the window is destroyed first.
                QTimer::singleShot(0, diagram, [diagram, look = std::exchange(m_look, nullptr)] {
                    look(diagram);
                    // Closing ends the modal loop, so the click that opened the window returns and
                    // the test can check what the callback captured.
                    diagram->close();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Holds the callback until the first diagram is shown; it is empty afterwards.
    std::function<void(TfrmDiagram*)> m_look;
};

// Each test gets a fresh WindowFixture in init(), which holds the home directory, settings store,
// dialogs, log, simulator and virtual clock. makeWindow() builds the core and the main window over
// it. The window is a local of the test function, so it is destroyed before cleanup() resets the
// core.
class DiagramWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_world;
    std::unique_ptr<ProgramCore> m_core;

    // Stores the new core in m_core so tests can read its state and run events on it, and hands
    // the window *m_core. Text the window reports goes to qWarning, so it appears in the test
    // output and fails nothing.
    std::unique_ptr<TfrmVonalor> makeWindow() {
        m_core = std::make_unique<ProgramCore>(m_world->ports());
        return std::make_unique<TfrmVonalor>(*m_core,
                                             [](const std::string& text) { qWarning("%s", text.c_str()); });
    }
    // Binary mode keeps the "\r\n" line ends exactly as given. The temporary stream is flushed and
    // closed at the end of the statement, before any read.
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(m_world->home() / name, std::ios::binary) << bytes;
    }
    // Only presses Down, one step per press, until the index is reached. A combo already at or
    // past the index is left alone, so pick(combo, 0) only moves a combo with nothing chosen
    // (index -1).
    static void pick(QComboBox* combo, int index) {
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
    }
    // Reads only the first bar set, which is where the chart window puts the values.
    static QList<qreal> barValues(QBarSeries* series) {
        QList<qreal> values;
        for (int i = 0; i < series->barSets().front()->count(); ++i)
            values << series->barSets().front()->at(i);
        return values;
    }

private slots:
    void init() { m_world = std::make_unique<WindowFixture>(); }
    void cleanup() { m_core.reset(); }

    // Column quantity is the index in cmbDiaAdat and is cast to DiagramQuantity later, so it must
    // follow that order. Each file line carries cost in [], duration in () and received bytes in
    // {}, with a decimal comma. Durations are minutes shown as h:mm:ss: 41.26 min gives 41 min
    // 15.6 s, shown as 00:41:16; 60.5 gives 01:00:30; 0.08 gives 4.8 s, shown as 00:00:05.
    void barsEqualTheDailyFileForEachQuantity_data() {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QList<qreal>>("values");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("Költség") << 0 << QList<qreal>{147.3, 0, 12.5}
                                 << QStringList{QStringLiteral("147,3 Ft"), QStringLiteral("0 Ft"),
                                                QStringLiteral("12,5 Ft")};
        QTest::newRow("Időtartam") << 1 << QList<qreal>{41.26, 60.5, 0.08}
                                   << QStringList{QStringLiteral("00:41:16"), QStringLiteral("01:00:30"),
                                                  QStringLiteral("00:00:05")};
        QTest::newRow("Fogadott Bájtok") << 2 << QList<qreal>{3.51, 0, 1}
                                         << QStringList{QStringLiteral("3,51 Mbyte"),
                                                        QStringLiteral("0 Mbyte"), QStringLiteral("1 Mbyte")};
    }

    void barsEqualTheDailyFileForEachQuantity() {
        QFETCH(int, quantity);
        QFETCH(QList<qreal>, values);
        QFETCH(QStringList, labels);
        // The 24th and the 28th carry 9 in every field and lie outside the stored range. If either
        // leaked into the chart, the bar count or a value would differ.
        writeFile("OtthonDiagram.ini", "2004.10.24.-[9](9){9}\r\n2004.10.25.-[147,3](41,26){3,51}\r\n"
                                       "2004.10.26.-[0](60,5){0}\r\n2004.10.27.-[12,5](0,08){1}\r\n"
                                       "2004.10.28.-[9](9){9}\r\n");
        // After the first start, which sets the range to the next 30 days.
        auto window = makeWindow();
        // The range is written after the window is built and is still used at the click, so the
        // page reads it when the chart is asked for. Here it narrows the 30-day default to the
        // three days 25 to 27.
        m_world->store().WriteSetting("DiaKezdoDatum", "2004.10.25.");
        m_world->store().WriteSetting("DiaVegDatum", "2004.10.27.");
        auto* page = dynamic_cast<DiagramPage*>(window->findChild<QWidget*>(QStringLiteral("TabSheet10")));
        auto* show = page->findChild<QPushButton*>(QStringLiteral("BitBtn20"));
        // The show button stays disabled until both a quantity and a connection are chosen.
        QVERIFY(!show->isEnabled());
        pick(page->findChild<QComboBox*>(QStringLiteral("cmbDiaAdat")), quantity);
        // A quantity alone is not enough: the connection is chosen too.
        QVERIFY(!show->isEnabled());
        pick(page->findChild<QComboBox*>(QStringLiteral("ComboKapcsDia")), 0);
        QVERIFY(show->isEnabled());

        QList<qreal> shown;
        QStringList shownLabels;
        QString caption;
        bool maximised = false;
        // Captures by reference into these locals. The callback runs inside the modal loop, before
        // the click below returns.
        WhenDiagramShown whenShown([&](TfrmDiagram* diagram) {
            caption = diagram->windowTitle();
            maximised = diagram->windowState().testFlag(Qt::WindowMaximized);
            shown = barValues(diagram->series());
            shownLabels =
                qobject_cast<QBarCategoryAxis*>(diagram->chartView()->chart()->axes(Qt::Horizontal).front())
                    ->categories();
        });
        // Blocks in the chart window's modal loop until WhenDiagramShown closes it, so every
        // captured value is set by the next line.
        QTest::mouseClick(show, Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Vonalor Diagramm Otthon"));
        QVERIFY(maximised);
        // Sizes are compared first so the loop indexes only within both lists. qFuzzyCompare
        // absorbs rounding from parsing decimal text. Equal values of 0 also pass, since the
        // difference is then 0.
        QCOMPARE(shown.size(), values.size());
        for (int i = 0; i < values.size(); ++i)
            QVERIFY2(qFuzzyCompare(shown[i], values[i]), qPrintable(QString::number(shown[i])));
        QCOMPARE(shownLabels, labels);
        // Closed: the bars are gone, and the log says once what was looked at.
        QCOMPARE(page->diagramWindow()->series(), nullptr);
        // Builds the expected log text from the same caption function the page uses. The row's
        // quantity is the enum value.
        const QString quantityCaption = QString::fromStdString(
            std::string(diagramQuantityCaption(static_cast<DiagramQuantity>(quantity))));
        QCOMPARE(QString::fromStdString(m_world->log().entries().back().subItems.front()),
                 QStringLiteral("\"Otthon\" kapcsolatról \"") + quantityCaption +
                     QStringLiteral("\" diagram megtekintve!"));
    }

    // No range is stored, so the first start sets it: 2004.10.25 to 30 days later, 2004.11.24.
    void anEndBeforeTheStartIsMovedToTheDayAfterTheStartAndTypingIsRefused() {
        auto window = makeWindow();
        auto* page = dynamic_cast<DiagramPage*>(window->findChild<QWidget*>(QStringLiteral("TabSheet10")));
        auto* first = page->findChild<QDateEdit*>(QStringLiteral("DateTimePicker4"));
        auto* last = page->findChild<QDateEdit*>(QStringLiteral("DateTimePicker3"));
        QCOMPARE(first->date(), QDate(2004, 10, 25));
        QCOMPARE(last->date(), QDate(2004, 11, 24));
        // Typed digits leave the date unchanged.
        QTest::keyClicks(last, QStringLiteral("1999"));
        QCOMPARE(last->date(), QDate(2004, 11, 24));
        // The arrow moves the year: the end falls before the start.
        QTest::keyClick(last, Qt::Key_Down);
        // The fixture is fresh, so exactly one dialog means only the message about the reversed
        // range was shown. The down arrow made the end 2003.11.24, before the 2004.10.25 start.
        // The end then moved to the day after the start, 2004.10.26, and that date was stored at
        // once.
        QCOMPARE(m_world->dialogs().shown().size(), std::size_t(1));
        QCOMPARE(m_world->dialogs().shown()[0].kind, std::string("messageDialog"));
        QCOMPARE(last->date(), QDate(2004, 10, 26));
        QCOMPARE(m_world->store().ReadSettingQuiet("DiaVegDatum"), std::string("2004.10.26."));
        // The start moves a year up, to 2005.10.25, and is stored right away with the trailing dot
        // format.
        QTest::keyClick(first, Qt::Key_Up);
        QCOMPARE(m_world->store().ReadSettingQuiet("DiaKezdoDatum"), std::string("2005.10.25."));
    }

    void aDamagedLineIsSkippedAndTheWindowSaysSo() {
        writeFile("OtthonDiagram.ini", "2004.10.25.-[1](1){1}\r\nszemet\r\n2004.10.26.-[2](1){1}\r\n");
        auto window = makeWindow();
        m_world->store().WriteSetting("DiaKezdoDatum", "2004.10.25.");
        m_world->store().WriteSetting("DiaVegDatum", "2004.10.26.");
        auto* page = dynamic_cast<DiagramPage*>(window->findChild<QWidget*>(QStringLiteral("TabSheet10")));
        pick(page->findChild<QComboBox*>(QStringLiteral("cmbDiaAdat")), 0);
        pick(page->findChild<QComboBox*>(QStringLiteral("ComboKapcsDia")), 0);
        QString skipped;
        int bars = -1;
        WhenDiagramShown whenShown([&](TfrmDiagram* diagram) {
            skipped = diagram->findChild<QLabel*>(QStringLiteral("lbKimaradt"))->text();
            bars = diagram->series()->barSets().front()->count();
        });
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("BitBtn20")), Qt::LeftButton);
        QCOMPARE(bars, 2);
        QCOMPARE(skipped, QStringLiteral("1 hibás sor kimaradt (2. sor)"));
    }

    // The lines stand one a day: an unreadable line between the 25th and the 27th is the 26th,
    // told once as damaged and not again as a day the file lacks.
    void aDamagedLineIsToldOnce_data() {
        // Column last is the stored end of the range; the start is always 2004.10.25.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("told");
        QTest::newRow("between") << QStringLiteral(
                                        "2004.10.25.-[1](1){1}\r\nszemet\r\n2004.10.27.-[2](1){1}\r\n")
                                 << QStringLiteral("2004.10.27.")
                                 << QStringLiteral("1 hibás sor kimaradt (2. sor)");
        QTest::newRow("first") << QStringLiteral("2004.10.2x\r\n2004.10.26.-[2](1){1}\r\n")
                               << QStringLiteral("2004.10.26.")
                               << QStringLiteral("1 hibás sor kimaradt (1. sor)");
        QTest::newRow("and a day beyond the file")
            << QStringLiteral("2004.10.25.-[1](1){1}\r\n-\r\n") << QStringLiteral("2004.10.27.")
            << QStringLiteral("1 hibás sor kimaradt (2. sor); az időszak 1 napja nincs a fájlban");
    }
    // Same flow as the skipped-line test, checking only the label text.
    void aDamagedLineIsToldOnce() {
        QFETCH(QString, file);
        QFETCH(QString, last);
        QFETCH(QString, told);
        writeFile("OtthonDiagram.ini", file.toStdString());
        auto window = makeWindow();
        m_world->store().WriteSetting("DiaKezdoDatum", "2004.10.25.");
        m_world->store().WriteSetting("DiaVegDatum", last.toStdString());
        auto* page = dynamic_cast<DiagramPage*>(window->findChild<QWidget*>(QStringLiteral("TabSheet10")));
        pick(page->findChild<QComboBox*>(QStringLiteral("cmbDiaAdat")), 0);
        pick(page->findChild<QComboBox*>(QStringLiteral("ComboKapcsDia")), 0);
        QString skipped;
        WhenDiagramShown whenShown([&](TfrmDiagram* diagram) {
            skipped = diagram->findChild<QLabel*>(QStringLiteral("lbKimaradt"))->text();
        });
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("BitBtn20")), Qt::LeftButton);
        QCOMPARE(skipped, told);
    }

    // "Fényképként mentés" stands in the top left corner at its own size, whether or not the
    // window has something to report beside it.
    void theSaveButtonStandsInTheTopLeftCorner_data() {
        QTest::addColumn<QString>("skipped");
        QTest::newRow("nothing to report") << QString();
        QTest::newRow("a line skipped") << QStringLiteral("1 hibás sor kimaradt (2. sor)");
    }
    // Builds the chart window directly, with no core, and shows it at a fixed size so the layout
    // settles before any geometry is read.
    void theSaveButtonStandsInTheTopLeftCorner() {
        QFETCH(QString, skipped);
        DiagramData data;
        // One bar: its date, its value and the label drawn for it.
        data.bars = {{{2004, 10, 25}, 1, "1 Ft"}};
        TfrmDiagram diagram;
        diagram.showData("Vonalor Diagramm Otthon", "cím", data, {false, false, true}, skipped.toStdString(),
                         QStringLiteral("Otthon"));
        diagram.resize(900, 600);
        diagram.show();
        QVERIFY(QTest::qWaitForWindowExposed(&diagram));
        auto* save = diagram.findChild<QPushButton*>(QStringLiteral("btnMentes"));
        QCOMPARE(save->text(), QStringLiteral("Fényképként mentés"));
        // The button's width must equal its size hint, so a wide label beside it cannot stretch
        // it.
        QCOMPARE(save->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(save->width(), save->sizeHint().width());
        auto* label = diagram.findChild<QLabel*>(QStringLiteral("lbKimaradt"));
        // The label is hidden when there is nothing to report.
        QCOMPARE(label->isVisible(), !skipped.isEmpty());
        // QRect::right() is left + width - 1, so this allows the label to start on the button's
        // last pixel column, but never over the button.
        if (label->isVisible())
            QVERIFY(label->x() >= save->geometry().right());
    }

    void savingWritesADecodablePictureOfTheChartsSize() {
        DiagramData data;
        // The value type takes long double, hence 147.3L.
        data.bars = {{{2004, 10, 25}, 147.3L, "147,3 Ft"}, {{2004, 10, 26}, 12, "12 Ft"}};
        TfrmDiagram diagram;
        diagram.showData("Vonalor Diagramm Otthon",
                         "\"Otthon\" kapcsolat - Költség adat\n2004.10.25.-2004.10.26.", data,
                         {false, true, true}, "", QStringLiteral("Otthon"));
        diagram.resize(800, 500);
        diagram.show();
        QVERIFY(QTest::qWaitForWindowExposed(&diagram));
        // The chart view's size is read before saving, because the picture must match it pixel for
        // pixel.
        const QSize size = diagram.chartView()->size();
        const QString base = m_world->filePath(QStringLiteral("abc"));
        // Without a suffix, saveChart appends ".bmp" and returns the full path it wrote; with
        // ".png" it keeps the name and the format.
        QCOMPARE(diagram.saveChart(base), base + QStringLiteral(".bmp"));
        QCOMPARE(diagram.saveChart(base + QStringLiteral(".png")), base + QStringLiteral(".png"));
        for (const char* format : {"bmp", "png"}) {
            QImageReader reader(base + QLatin1Char('.') + QLatin1String(format));
            // The reader must report the format that was asked for, so each file really holds that
            // format and not just that suffix.
            QCOMPARE(reader.format(), QByteArray(format));
            const QImage picture = reader.read();
            QVERIFY(!picture.isNull());
            QCOMPARE(picture.size(), size);
            // The sky blue bars are in the picture.
            bool blue = false;
            // Scans every second pixel in both directions, a quarter of the picture, and stops at
            // the first pixel in the bar colour.
            for (int y = 0; y < picture.height() && !blue; y += 2)
                for (int x = 0; x < picture.width() && !blue; x += 2)
                    blue = picture.pixelColor(x, y) == QColor::fromRgb(DiagramBarRgb);
            QVERIFY(blue);
        }
    }

    // The connection is up: the values go in, the program keeps running and says why, naming
    // the connection, and starts afresh only when the user restarts it.
    void anImportWhileConnectedKeepsTheProgramRunning() {
        // Special2Page holds the settings export and import group.
        auto window = makeWindow();
        auto* page = dynamic_cast<Special2Page*>(window->findChild<QWidget*>(QStringLiteral("TabSheet14")));
        window->show();
        // The simulator brings the connection up and virtual time is advanced, so the core handles
        // it and its status reads connected.
        m_world->ras().connect("Otthon", 1);
        m_world->time().advance(3'000);
        QCOMPARE(m_core->state().session.lbKapcsAllap, std::string("Csatlakoztatva"));
        writeFile("jo.vlr", "KiseroAblak|1\r\n");
        // Dialogs may already have been shown while connecting, so the count is taken here and
        // exactly one more is expected.
        const std::size_t dialogsBefore = m_world->dialogs().shown().size();
        QCOMPARE(page->importFrom(m_world->filePath(QStringLiteral("jo.vlr"))),
                 Special2Page::Imported::KeepRunning);
        QCOMPARE(m_world->store().ReadSettingQuiet("KiseroAblak"), std::string("1"));
        // The restart flag is set even though the program keeps running, so the restart happens
        // only when the user closes and starts the program again.
        QCOMPARE(m_world->store().ReadSettingQuiet("Ujraindit"), std::string("1"));
        QCOMPARE(m_world->dialogs().shown().size(), dialogsBefore + 1);
        QCOMPARE(m_world->dialogs().shown().back().text,
                 std::string("Otthon kapcsolat aktív, ezért nem történt meg a program újrainditása!\n"
                             "A kapcsolat bontása után zárja be majd indítsa el a programot a változások "
                             "életbe lépéséhez!"));
        QVERIFY(window->isVisible());
        QCOMPARE(QString::fromStdString(m_world->log().entries().back().subItems.front()),
                 QStringLiteral("Adatok importálva!"));
        // Drops the line again and lets the core handle it before the test ends.
        m_world->ras().drop("Otthon");
        m_world->time().advance(2'000);
    }

    void special2ShowsItsGroupsAndStoresWhatIsChosen() {
        // Stored before the window is built: main tab 2, settings tab 7 and the two check boxes.
        m_world->store().WriteSetting("FoablaknalAktFul", "2");
        m_world->store().WriteSetting("BeallitasnalAktFul", "7");
        m_world->store().WriteSetting("AutBong", "1");
        m_world->store().WriteSetting("AutoCookie", "0");
        auto window = makeWindow();
        auto* page = window->findChild<QWidget*>(QStringLiteral("TabSheet14"));
        QStringList titles;
        // Only the group boxes set directly on the page, in creation order, so the list also
        // checks their order. The title with three spaces is compared exactly as it stands.
        for (const QGroupBox* group : page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            titles << group->title();
        QCOMPARE(titles, (QStringList{QStringLiteral("Automatikus böngésző indítás"),
                                      QStringLiteral("Program minimalizálása"),
                                      QStringLiteral("Cookiek automatikus   törlése"),
                                      QStringLiteral("Megjelenés tulajdonságai"),
                                      QStringLiteral("Beállítások exportálása és importálása")}));
        auto* browser = page->findChild<QCheckBox*>(QStringLiteral("checkAutBong"));
        auto* cookie = page->findChild<QCheckBox*>(QStringLiteral("checkCookie"));
        auto* mainTab = page->findChild<QComboBox*>(QStringLiteral("ComboFoAktFul"));
        auto* settingsTab = page->findChild<QComboBox*>(QStringLiteral("ComboBeallAktFul"));
        QCOMPARE(browser->text(),
                 QStringLiteral("Ha létrejön a kapcsolat nyíljon meg az alapértelmezett böngésző"));
        QCOMPARE(cookie->text(),
                 QStringLiteral("Kapcsolat bontásakor internetes temp mappa automatikus üritése"));
        // Both combos sit in one form layout, and labelForField returns the label beside each.
        auto* looks = qobject_cast<QFormLayout*>(mainTab->parentWidget()->layout());
        QVERIFY(looks);
        QCOMPARE(qobject_cast<QLabel*>(looks->labelForField(mainTab))->text(),
                 QStringLiteral("Főablak megjelenitésekor aktív fül legyen: "));
        QCOMPARE(qobject_cast<QLabel*>(looks->labelForField(settingsTab))->text(),
                 QStringLiteral("Beállítások fül kiválasztásakor aktív legyen:"));
        QCOMPARE(mainTab->count(), 8);
        QCOMPARE(settingsTab->itemText(5), QStringLiteral("Speciális II"));
        QCOMPARE(settingsTab->itemText(7), QStringLiteral("Biztonság"));

        window->show();
        // Main tab 5 and settings tab 5, "Speciális II", bring the page up. Its controls now show
        // the stored values: tab 2 is "Költségek" and tab 7 is "Biztonság".
        window->mainTabs()->setCurrentIndex(5);
        window->settingsTabs()->setCurrentIndex(5);
        QVERIFY(browser->isChecked());
        QVERIFY(!cookie->isChecked());
        QCOMPARE(mainTab->currentText(), QStringLiteral("Költségek"));
        QCOMPARE(settingsTab->currentText(), QStringLiteral("Biztonság"));

        // Each click flips a box and stores it at once: AutBong goes from 1 to 0 and AutoCookie
        // from 0 to 1.
        QTest::mouseClick(browser, Qt::LeftButton);
        QTest::mouseClick(cookie, Qt::LeftButton);
        QCOMPARE(m_world->store().ReadSettingQuiet("AutBong"), std::string("0"));
        QCOMPARE(m_world->store().ReadSettingQuiet("AutoCookie"), std::string("1"));
        // From index 2, four Down presses reach 6, and the last choice is what stays stored.
        pick(mainTab, 6);
        QCOMPARE(m_world->store().ReadSettingQuiet("FoablaknalAktFul"), std::string("6"));
        // setCurrentIndex does not emit activated, a signal Qt sends only on user interaction, so
        // the test emits it to reach what the page does on a user's choice.
        settingsTab->setCurrentIndex(5);
        emit settingsTab->activated(5);
        QCOMPARE(m_world->store().ReadSettingQuiet("BeallitasnalAktFul"), std::string("5"));

        // What is stored elsewhere (an import, the command line) shows at the next showing.
        m_world->store().WriteSetting("AutBong", "1");
        // "x" is no index, so after the page is shown again the combo has nothing chosen (-1).
        m_world->store().WriteSetting("FoablaknalAktFul", "x");
        // Leaving the page and coming back re-reads the store, so AutBong written directly shows
        // as checked again.
        window->settingsTabs()->setCurrentIndex(6);
        window->settingsTabs()->setCurrentIndex(5);
        QVERIFY(browser->isChecked());
        QCOMPARE(mainTab->currentIndex(), -1);
        // The window opens on the stored tabs: "Speciális II" names "Speciális 2".
        m_world->store().WriteSetting("FoablaknalAktFul", "5");
        // FormShow runs through runEvent, as the core's events do, and brings both tab widgets to
        // their stored indexes.
        m_core->runEvent([&] { m_core->FormShow(); });
        QCOMPARE(window->mainTabs()->currentIndex(), 5);
        QCOMPARE(window->settingsTabs()->currentIndex(), 5);
    }

    void specialShowsItsGroupsAndStoresTheCompanionsFigures() {
        // KiseroJelOssz 2 shows as the totals radio button, 1 as the current values.
        m_world->store().WriteSetting("KiseroJelOssz", "2");
        auto window = makeWindow();
        auto* page = window->findChild<QWidget*>(QStringLiteral("TabSheet13"));
        QStringList titles;
        for (const QGroupBox* group : page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            titles << group->title();
        QVERIFY(titles.contains(QStringLiteral("Kisérőablakban megjelenitendő adat")));
        QVERIFY(titles.contains(QStringLiteral("Helyettesítés")));
        QVERIFY(titles.contains(QStringLiteral("Internet Explorer ablak tulajdonságai")));
        auto* current = page->findChild<QRadioButton*>(QStringLiteral("rdbtnJelen"));
        auto* totals = page->findChild<QRadioButton*>(QStringLiteral("rdbtnOssz"));
        QCOMPARE(qobject_cast<QGroupBox*>(current->parentWidget())->title(),
                 QStringLiteral("Kisérőablakban megjelenitendő adat"));
        QCOMPARE(qobject_cast<QGroupBox*>(
                     page->findChild<QCheckBox*>(QStringLiteral("CheckHelyetesit"))->parentWidget())
                     ->title(),
                 QStringLiteral("Helyettesítés"));
        window->show();
        window->mainTabs()->setCurrentIndex(5);
        window->settingsTabs()->setCurrentIndex(4);
        QVERIFY(totals->isChecked());
        // Clicked near the left edge, at mid-height, where the indicator sits; a button wider than
        // its text reacts only over its indicator and text.
        QTest::mouseClick(current, Qt::LeftButton, {}, QPoint(5, current->height() / 2));
        QCOMPARE(m_world->store().ReadSettingQuiet("KiseroJelOssz"), std::string("1"));
        QVERIFY(current->isChecked());
        // Stored elsewhere, shown at the next showing; a value of neither kind changes nothing.
        m_world->store().WriteSetting("KiseroJelOssz", "2");
        window->settingsTabs()->setCurrentIndex(5);
        window->settingsTabs()->setCurrentIndex(4);
        QVERIFY(totals->isChecked());
        // 7 is neither 1 nor 2, so the radio buttons keep what they showed before.
        m_world->store().WriteSetting("KiseroJelOssz", "7");
        window->settingsTabs()->setCurrentIndex(5);
        window->settingsTabs()->setCurrentIndex(4);
        QVERIFY(totals->isChecked());

        // How new browser windows open: the program's flag and the browser's own value.
        auto* maximised = page->findChild<QCheckBox*>(QStringLiteral("checkTeljes"));
        auto* fullScreen = page->findChild<QCheckBox*>(QStringLiteral("checkFullScreen"));
        QCOMPARE(fullScreen->text(),
                 QStringLiteral("Új Internet Explorer ablak teljes képernyős módban nyíljon meg."));
        QVERIFY(!maximised->isChecked());
        QVERIFY(!fullScreen->isChecked());
        QTest::mouseClick(maximised, Qt::LeftButton, {}, QPoint(5, maximised->height() / 2));
        QTest::mouseClick(fullScreen, Qt::LeftButton, {}, QPoint(5, fullScreen->height() / 2));
        QCOMPARE(m_world->store().ReadSettingQuiet("UjIETeljes"), std::string("1"));
        QCOMPARE(ReadFullScreen(m_world->registry()), std::string("yes"));
        // Changing the registry value directly is seen at the next showing, while the maximised
        // box keeps its stored 1.
        WriteFullScreen(m_world->registry(), "no");
        window->settingsTabs()->setCurrentIndex(5);
        window->settingsTabs()->setCurrentIndex(4);
        QVERIFY(maximised->isChecked());
        QVERIFY(!fullScreen->isChecked());
    }

    // The companion window's colours and opacity: shown as stored, stored as changed.
    void specialShowsAndStoresTheCompanionsLooks() {
        // A "$" value with no colour name is shown as its own text; a named colour such as clLime
        // is shown without its "cl" prefix.
        m_world->store().WriteSetting("SzinHatter", "$00336699"); // a colour without a name
        m_world->store().WriteSetting("SzinSzoveg", "clLime");
        m_world->store().WriteSetting("Atlatszosag", "90");
        auto window = makeWindow();
        auto* page = window->findChild<QWidget*>(QStringLiteral("TabSheet13"));
        auto* background = page->findChild<QComboBox*>(QStringLiteral("comboSzinHatter"));
        auto* text = page->findChild<QComboBox*>(QStringLiteral("comboSzinSzoveg"));
        auto* opacity = page->findChild<QSlider*>(QStringLiteral("TrackBar1"));
        QCOMPARE(qobject_cast<QGroupBox*>(opacity->parentWidget())->title(),
                 QStringLiteral("Kisérőablak tulajdonságai"));
        window->show();
        window->mainTabs()->setCurrentIndex(5);
        window->settingsTabs()->setCurrentIndex(4);
        QCOMPARE(background->currentText(), QStringLiteral("$00336699"));
        QCOMPARE(text->currentText(), QStringLiteral("Lime"));
        // The slider shows 100 minus the stored value: 90 stored gives 10, and the label says 10%.
        QCOMPARE(opacity->value(), 10);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Label63"))->text(),
                 QStringLiteral("Átlátszóság (10%) :"));
        // Showing the page writes nothing back: the stored value is still 90.
        QCOMPARE(m_world->store().ReadSettingQuiet("Atlatszosag"), std::string("90"));

        // The unnamed colour stands after the named ones: the arrows go up to Navy.
        while (background->currentText() != QStringLiteral("Navy"))
            QTest::keyClick(background, Qt::Key_Up);
        // Each Up press stores the colour it lands on; the last one, Navy, is stored as clNavy.
        QCOMPARE(m_world->store().ReadSettingQuiet("SzinHatter"), std::string("clNavy"));
        // One step up makes the slider 11 and the stored value 100 - 11 = 89.
        QTest::keyClick(opacity, Qt::Key_Up);
        QCOMPARE(opacity->value(), 11);
        QCOMPARE(m_world->store().ReadSettingQuiet("Atlatszosag"), std::string("89"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Label63"))->text(),
                 QStringLiteral("Átlátszóság (11%) :"));
    }

    void importBoxesStoreTheirStatesAndABrokenFileWritesNothing() {
        auto window = makeWindow();
        auto* page = dynamic_cast<Special2Page*>(window->findChild<QWidget*>(QStringLiteral("TabSheet14")));
        auto* tariffs = page->findChild<QCheckBox*>(QStringLiteral("chbImportTarif"));
        auto* discounts = page->findChild<QCheckBox*>(QStringLiteral("chbImportKedv"));
        auto* totals = page->findChild<QCheckBox*>(QStringLiteral("chbImportKolt"));
        window->show();
        // Any box already on is cleared first, so the clicks below start from all off whatever was
        // stored.
        for (QCheckBox* box : {tariffs, discounts, totals}) {
            if (box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton);
        }
        QTest::mouseClick(tariffs, Qt::LeftButton);
        QTest::mouseClick(totals, Qt::LeftButton);
        // One digit per box, in the order tariffs, discounts, totals: on, off, on gives "101".
        QCOMPARE(m_world->store().ReadSettingQuiet("ImportParameter"), std::string("101"));

        const QString exported = m_world->filePath(QStringLiteral("ki"));
        // The name has no suffix, and the export adds ".vlr".
        page->exportTo(exported);
        QVERIFY(QFile::exists(exported + QStringLiteral(".vlr")));
        QCOMPARE(QString::fromStdString(m_world->log().entries().back().subItems.front()),
                 QStringLiteral("Adatok exportálva!"));

        writeFile("rossz.vlr", "KiseroAblak|0\r\nnem sor\r\n");
        const std::string before = m_world->store().ReadSettingQuiet("KiseroAblak");
        QCOMPARE(page->importFrom(m_world->filePath(QStringLiteral("rossz.vlr"))),
                 Special2Page::Imported::Nothing);
        QCOMPARE(m_world->store().ReadSettingQuiet("KiseroAblak"), before);
        QVERIFY(m_world->dialogs().shown().back().text.find("2. sor") != std::string::npos);
        // Compared with == "1", so any other stored value, empty included, passes.
        QCOMPARE(m_world->store().ReadSettingQuiet("Ujraindit") == "1", false);

        // A good file goes in whole; with no connection up the program is due to start afresh.
        QCOMPARE(m_world->store().ReadSettingQuiet("KiseroAblak"), std::string("1"));
        // All three lines are readable. The total cost goes in because the totals box is on; the
        // discount value does not, because its box is off.
        writeFile("jo.vlr", "KiseroAblak|0\r\nOtthonOsszKoltseg|5\r\nOtthonKedvErteke|9\r\n");
        QCOMPARE(page->importFrom(m_world->filePath(QStringLiteral("jo.vlr"))),
                 Special2Page::Imported::RestartDue);
        QCOMPARE(m_world->store().ReadSettingQuiet("KiseroAblak"), std::string("0"));
        QCOMPARE(m_world->store().ReadSettingQuiet("OtthonOsszKoltseg"), std::string("5"));
        QCOMPARE(m_world->store().ReadSettingQuiet("OtthonKedvErteke"),
                 std::string("0")); // the discounts box is off
        QCOMPARE(m_world->store().ReadSettingQuiet("Ujraindit"), std::string("1"));
        QCOMPARE(QString::fromStdString(m_world->log().entries().back().subItems.front()),
                 QStringLiteral("Adatok importálva!"));
    }
};

QTEST_MAIN(DiagramWindowTest)
#include "diagram_window_test.moc"
