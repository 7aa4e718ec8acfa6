// The "Feladatok" page, the task editor and the countdown window on the offscreen platform.

#include "core/program_core.h"
#include "settings/connection_record.h"
#include "ui/countdown_window.h"
#include "ui/settings/tasks_page.h"
#include "ui/task_editor.h"
#include "ui/task_pictures.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <fstream>
#include <iterator>
#include <memory>

using namespace vonalor;

namespace {

// Renders the page as the main window does: at the end of every core event.
struct PageView final : CoreView {
    // Both pointers start null, so changed() draws nothing until init() has set them after the
    // page has loaded the core's state once.
    TasksPage* page = nullptr;
    const ProgramCore* core = nullptr;
    // Redraws only the aspects the core reports, from the core's current state, so the page shows
    // each event's outcome as soon as that event ends.
    void changed(Aspects aspects) override {
        if (page && core)
            page->render(core->state(), aspects);
    }
};

// The editor's choices and the row they make (the clock stands at 9:05:31 on 2004.10.25.).
struct EditorCase {
    // Label of the data row in the Qt test output; it also names the case's intent.
    const char* name;
    TaskAction action;
    const char* trigger;
    const char* typed; // into the trigger's cost field, or the page's address
    // Asks the test to tick the warning check box; the tick is skipped when the chosen action has
    // left that box disabled.
    bool warn;
    // The seven column texts expected in the first list row, in column order, compared whole
    // against rowTexts(0).
    const char* row[7];
};
// Each entry becomes one data row by index. Traced: case one types "5x0" and expects "50", so the
// letter is dropped; case three types nothing and expects "250", the number init() stores as
// KedvErteke; case four sets no time and expects "9:05:31", the fixture clock's time.
const EditorCase editorCases[] = {
    {"hang up at a session cost, no entry chosen, letters dropped",
     TaskAction::HangUp,
     "RadioButton2",
     "5x0",
     true,
     {"Kapcsolat bontása", "Ha a  jelenlegi  kapcsolat  költsége", "50", "", "Igen", "2004.10.25.",
      "Egyszer"}},
    {"switch off at the total cost",
     TaskAction::PowerOff,
     "RadioButton3",
     "120",
     false,
     {"Számítógép kikapcsolása", "Ha az aktív kapcsolat összköltsége", "120", "Nincs", "Nem", "2004.10.25.",
      "Egyszer"}},
    {"hibernate when the discount runs out",
     TaskAction::Hibernate,
     "RadioButton4",
     "",
     true,
     {"Számítógép hibernálása", "Ha lejár a kedvezmény", "250", "Nincs", "Igen", "2004.10.25.", "Egyszer"}},
    {"a page at its time, never announced",
     TaskAction::OpenPage,
     "RadioButton1",
     "http://lap.hu",
     true,
     {"Weblap megnyitása", "Ha az időpont", "9:05:31", "http://lap.hu", "Nem", "2004.10.25.", "Egyszer"}},
};

} // namespace

// Each test runs on a fresh world, core and page made by init() and torn down by cleanup(), so no
// list rows, dialogs or log entries carry over between tests.
class TasksPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_world;
    // Declared after m_world and before m_page, so the members are destroyed in the order page,
    // core, world.
    std::unique_ptr<ProgramCore> m_core;
    std::unique_ptr<TasksPage> m_page;
    PageView m_view;

    // The editor belongs to the page and is reached through it, so it lives only as long as
    // m_page.
    TaskEditor* editor() const { return m_page->editor(); }
    // findChild searches all descendants by objectName; a missing name calls qFatal, which ends
    // the whole run rather than failing one test.
    template <typename W> W* in(QWidget* parent, const char* name) const {
        W* widget = parent->findChild<W*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the
    // editor's reaction. The index is the enum value, so the combo's order must match TaskAction.
    void chooseAction(TaskAction action) {
        auto* combo = in<QComboBox>(editor(), "comboMuvelet");
        combo->setCurrentIndex(static_cast<int>(action));
        emit combo->activated(static_cast<int>(action));
    }
    // Near the left edge: a check box or radio button answers only on its indicator and text.
    void click(QWidget* parent, const char* name) {
        // The click lands 8 pixels from the left at half the widget's height.
        QWidget* widget = in<QWidget>(parent, name);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    }
    // A missing row yields an empty list, because a null item stops the loop at once.
    QStringList rowTexts(int row) const {
        QStringList texts;
        QTreeWidgetItem* item = in<QTreeWidget>(m_page.get(), "ListView1")->topLevelItem(row);
        for (int column = 0; item && column < item->columnCount(); ++column)
            texts << item->text(column);
        return texts;
    }
    // Takes only the first sub-item of each log entry, the message text the tests compare.
    std::vector<std::string> logTexts() const {
        std::vector<std::string> texts;
        for (const ListRow& row : m_world->log().entries())
            texts.push_back(row.subItems.front());
        return texts;
    }

private slots:
    // The lambda runs before the simulator looks at the home. That way the phonebook with Otthon
    // and Munkahely is already in place, and Otthon later shows in ComboMuvKapcs. FormCreate runs
    // before the page is built. The view is attached last, so only later core events redraw the
    // page.
    void init() {
        m_world = std::make_unique<WindowFixture>([](WindowFixture& world) {
            world.store().WriteSetting("ElsoInditas", "0");
            world.store().WriteSetting("KedvErteke", "250");
            std::ofstream(world.home() / SimRas::FileName) << "entry Otthon\nentry Munkahely\n";
        });
        m_core = std::make_unique<ProgramCore>(m_world->ports());
        m_core->FormCreate();
        m_page = std::make_unique<TasksPage>(*m_core);
        m_page->load(m_core->state());
        m_view.page = m_page.get();
        m_view.core = m_core.get();
        m_core->setView(&m_view);
    }
    // The view is detached first, so tearing down the core cannot render into a freed page. The
    // page, which was built on the core, goes before the core.
    void cleanup() {
        m_core->setView(nullptr);
        m_page.reset();
        m_core.reset();
    }

    // One data row per editorCases entry, named by the case and carrying its index.
    void theEditorsChoicesBecomeTheRowsTexts_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(std::size(editorCases)); ++i)
            QTest::newRow(editorCases[i].name) << i;
    }
    // Drives the editor as a user would: new task, action, trigger radio, typed value, optional
    // warning, then BitBtn1 to confirm. It checks that the editor closed, that row 0 holds the
    // expected texts and that the last log line names the action.
    void theEditorsChoicesBecomeTheRowsTexts() {
        QFETCH(int, index);
        const EditorCase& c = editorCases[index];
        QStringList row;
        for (const char* text : c.row)
            row << QString::fromUtf8(text);
        editor()->prepareNew();
        editor()->show();
        chooseAction(c.action);
        click(editor(), c.trigger);
        const QString typed = QString::fromUtf8(c.typed);
        // Only the two cost triggers have a field of their own. The time and discount triggers get
        // no typed cost.
        if (std::string(c.trigger) == "RadioButton2")
            QTest::keyClicks(in<QLineEdit>(editor(), "edJelKapcsKolt"), typed);
        else if (std::string(c.trigger) == "RadioButton3")
            QTest::keyClicks(in<QLineEdit>(editor(), "edOsszKapcsKolt"), typed);
        // For the page action the typed text is the address and goes into the action's value
        // field.
        if (c.action == TaskAction::OpenPage)
            QTest::keyClicks(in<QLineEdit>(editor(), "edMuvErtek"), typed);
        auto* warnBox = in<QCheckBox>(editor(), "CheckJelez");
        if (c.warn && warnBox->isEnabled())
            click(editor(), "CheckJelez");
        click(editor(), "BitBtn1");
        QVERIFY(!editor()->isVisible());
        QCOMPARE(rowTexts(0), row);
        // The expected log line is built from the action text in column 0.
        const std::string added = "\"" + std::string(c.row[0]) + "\" feladat hozzáadva!";
        QCOMPARE(logTexts().back(), added);
    }

    // Two rejected confirmations follow, first with no action and then with a cost trigger but an
    // empty field. Each shows exactly one dialog, the editor stays open and no task is stored.
    // reject() closes the editor so it is not left showing.
    void confirmingWithoutAnActionShowsTheEmptyFieldsBoxAndStaysOpen() {
        editor()->prepareNew();
        editor()->show();
        click(editor(), "BitBtn1");
        QVERIFY(editor()->isVisible());
        const auto& shown = m_world->dialogs().shown();
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(shown.back().caption), QStringLiteral("Figyelem : Üres kulcsmezők"));
        chooseAction(TaskAction::HangUp);
        click(editor(), "RadioButton2"); // a cost limit with an empty field
        click(editor(), "BitBtn1");
        QVERIFY(editor()->isVisible());
        QCOMPARE(m_world->dialogs().shown().size(), std::size_t{2});
        QVERIFY(m_core->state().tasks.list.empty());
        editor()->reject();
    }

    // The warning is ticked under HangUp first, so the test can show that Dial clears it as well
    // as disabling it. Dial also locks the trigger to RadioButton1.
    void choosingDialFixesTheTimeTriggerAndClearsTheWarning() {
        editor()->prepareNew();
        editor()->show();
        chooseAction(TaskAction::HangUp);
        click(editor(), "CheckJelez");
        chooseAction(TaskAction::Dial);
        QVERIFY(in<QRadioButton>(editor(), "RadioButton1")->isChecked());
        for (const char* other : {"RadioButton2", "RadioButton3", "RadioButton4"})
            QVERIFY(!in<QRadioButton>(editor(), other)->isEnabled());
        QVERIFY(!in<QCheckBox>(editor(), "CheckJelez")->isEnabled());
        QVERIFY(!in<QCheckBox>(editor(), "CheckJelez")->isChecked());
        QCOMPARE(in<QComboBox>(editor(), "ComboMuvKapcs")->currentText(), QStringLiteral("Otthon"));
        QCOMPARE(in<QGroupBox>(editor(), "GroupBox3")->title(), QStringLiteral("Művelet értéke: Kapcsolat"));
        // After reject() the action index is back to -1 and the radio buttons that Dial disabled
        // are enabled again.
        editor()->reject();
        // Closing resets the choices.
        QCOMPARE(in<QComboBox>(editor(), "comboMuvelet")->currentIndex(), -1);
        QVERIFY(in<QRadioButton>(editor(), "RadioButton2")->isEnabled());
    }

    // A click into a condition's field selects that condition and disables the other conditions'
    // inputs. Typing 75 then appears in column 2 next to the condition text in column 1.
    void aClickIntoAFieldChoosesItsCondition() {
        editor()->prepareNew();
        editor()->show();
        chooseAction(TaskAction::PowerOff);
        QTest::mouseClick(in<QLineEdit>(editor(), "edOsszKapcsKolt"), Qt::LeftButton);
        QVERIFY(in<QRadioButton>(editor(), "RadioButton3")->isChecked());
        QVERIFY(!in<QLineEdit>(editor(), "edJelKapcsKolt")->isEnabled());
        QVERIFY(!in<QTimeEdit>(editor(), "DateTimePicker1")->isEnabled());
        QTest::keyClicks(in<QLineEdit>(editor(), "edOsszKapcsKolt"), QStringLiteral("75"));
        click(editor(), "BitBtn1");
        QCOMPARE(rowTexts(0).mid(1, 2),
                 (QStringList{QStringLiteral("Ha az aktív kapcsolat összköltsége"), QStringLiteral("75")}));
    }

    // Moving the spin box from 5 to 6 reaches the store even though the editor is then rejected.
    void theSecondsBoxIsWrittenAtOnceEvenWhenCancelled() {
        editor()->prepareNew();
        editor()->show();
        auto* seconds = in<QSpinBox>(editor(), "spinJelezMPerc");
        QCOMPARE(seconds->value(), 5);
        seconds->stepUp();
        editor()->reject();
        QCOMPARE(m_world->store().ReadSettingQuiet("JelezzenMPerc"), std::string("6"));
    }

    // Edit and Delete stay disabled until a row is selected. The task is added inside runEvent, so
    // the view draws the new row when the event ends.
    void thePagesButtonsFollowTheSelectionAndEditAndDeleteTheTask() {
        auto* edit = in<QPushButton>(m_page.get(), "BitBtn10");
        auto* remove = in<QPushButton>(m_page.get(), "BitBtn11");
        QVERIFY(!edit->isEnabled() && !remove->isEnabled());
        TaskDraft draft;
        draft.action = TaskAction::OpenPage;
        draft.trigger = TaskTrigger::Time;
        draft.time = {20, 0, 0};
        draft.actionValue = "http://este.hu";
        draft.date = {2004, 10, 25};
        draft.repeat = TaskRepeat::Daily;
        m_core->runEvent([&] { m_core->tasks().addTask(draft); });
        auto* list = in<QTreeWidget>(m_page.get(), "ListView1");
        QCOMPARE(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        QVERIFY(edit->isEnabled() && remove->isEnabled());

        // Edit opens the editor on the row's values; confirming unchanged writes the same texts.
        const QStringList before = rowTexts(0);
        // Queued with zero delay, so it runs from the event loop after the Edit click has opened
        // the editor. It checks the loaded values, then confirms with them unchanged.
        QTimer::singleShot(0, this, [this] {
            QCOMPARE(editor()->windowTitle(), QStringLiteral("Feladat szerkesztése"));
            QCOMPARE(in<QLineEdit>(editor(), "edMuvErtek")->text(), QStringLiteral("http://este.hu"));
            QCOMPARE(in<QTimeEdit>(editor(), "DateTimePicker1")->time(), QTime(20, 0, 0));
            click(editor(), "BitBtn1");
        });
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(rowTexts(0), before);
        QCOMPARE(logTexts().back(), std::string("\"Weblap megnyitása\" feladat módosítva!"));

        // Delete asks; No keeps it, Yes removes it.
        m_world->dialogs().queueAnswer(7);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        m_world->dialogs().queueAnswer(6);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(!edit->isEnabled());
        QCOMPARE(logTexts().back(), std::string("\"Weblap megnyitása\" feladat törölve!"));
    }

    // Icons are compared as 16×16 images. Each of the six actions must have a non-null picture
    // that differs from the earlier ones and equals taskPicture(i).
    void theActionsAndTheRowsShowTheirPictures() {
        auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
        auto* combo = in<QComboBox>(editor(), "comboMuvelet");
        QCOMPARE(combo->count(), 6);
        QList<QImage> pictures;
        for (int i = 0; i < combo->count(); ++i) {
            const QImage picture = image(combo->itemIcon(i));
            QVERIFY2(!picture.isNull() && !pictures.contains(picture), qPrintable(combo->itemText(i)));
            QCOMPARE(picture, image(taskPicture(i)));
            pictures << picture;
        }
        // A row shows the picture of its image number, whatever its caption says; a number
        // without a picture shows none.
        ListRows rows(3, ListRow{"Kapcsolódás", {}, 0});
        rows[1].imageIndex = 4;
        rows[2].imageIndex = 9;
        // The state is written directly and redrawn through changed() with the Window aspect, with
        // no core event involved.
        m_core->state().tasks.list = rows;
        m_core->changed(static_cast<Aspects>(Aspect::Window));
        auto* list = in<QTreeWidget>(m_page.get(), "ListView1");
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(image(list->topLevelItem(0)->icon(0)), pictures[0]);
        QCOMPARE(image(list->topLevelItem(1)->icon(0)), pictures[4]);
        QVERIFY(list->topLevelItem(2)->icon(0).isNull());
    }

    // Typed characters, Backspace and Delete must leave both the date and its yyyy.MM.dd. text
    // unchanged. The Up arrow must still move the date later.
    void theDateTakesArrowsButNoTypedCharacters() {
        editor()->prepareNew();
        editor()->show();
        auto* date = in<QDateEdit>(editor(), "DateTimePicker2");
        date->setFocus();
        const QDate before = date->date();
        QTest::keyClicks(date, QStringLiteral("1999.01.01."));
        QTest::keyClick(date, Qt::Key_Backspace);
        QTest::keyClick(date, Qt::Key_Delete);
        QCOMPARE(date->date(), before);
        QCOMPARE(date->text(), before.toString(QStringLiteral("yyyy.MM.dd.")));
        QTest::keyClick(date, Qt::Key_Up);
        QVERIFY(date->date() > before);
        editor()->reject();
    }

    // Starts from 5 stored seconds. The label reads 5, then 4 after one virtual second. BitBtn2
    // hides the window, and after five more seconds no power request has been recorded.
    void theCountdownWindowCountsAndCancels() {
        m_world->store().WriteSetting("JelezzenMPerc", "5");
        m_core->runEvent([&] { m_core->tasks().countdown().show("hiber"); });
        CountdownWindow* window = m_page->countdown();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Figyelem !"));
        QCOMPARE(in<QLabel>(window, "Label1")->text(),
                 QStringLiteral("A számítógép hibernálásáig hátralévő idő:"));
        QCOMPARE(in<QLabel>(window, "Label2")->text(), QStringLiteral("5"));
        m_world->time().advance(1000);
        QCOMPARE(in<QLabel>(window, "Label2")->text(), QStringLiteral("4"));
        QTest::mouseClick(in<QPushButton>(window, "BitBtn2"), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        m_world->time().advance(5000);
        QVERIFY(m_world->platform().recordingPower().requests().empty());
    }
};

// QTEST_MAIN supplies main. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TasksPageTest)
#include "tasks_page_test.moc"
