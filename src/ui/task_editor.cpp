/*
 * Runs the modal editor for one scheduled task. load fills the connection chooser from the
 * phonebook. Before each opening, prepareNew or prepareEdit sets the clock, the date, the warning
 * seconds and the edited row. While the dialog is open, actionChosen and triggerChosen switch
 * controls on and off so that only the meaningful fields can be filled. confirm reads every
 * control through draft and hands the result to the core's task list inside runEvent. done calls
 * reset on every close, so the next opening starts with no action and no trigger chosen.
 */
#include "ui/task_editor.h"

#include "core/message_dialogs.h"
#include "platform/clock.h"
#include "settings/settings_store.h"
#include "text/regional.h"
#include "ui/qt_text.h"
#include "ui/task_pictures.h"
#include "ui/widget_builders.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimeEdit>

namespace vonalor {

namespace {

QTime qtTime(const TimeOfDay& time) {
    return QTime(time.hour, time.minute, time.second);
}

QDate qtDate(const Date& date) {
    return QDate(date.year, date.month, date.day);
}

// The cost fields take digits only: a limit is a whole number of forints.
QLineEdit* costField(QWidget* parent, const char* name) {
    auto* field = named(new QLineEdit(parent), name);
    // The pattern also accepts an empty text, so a blank limit reaches the core, and the core
    // decides whether the task is complete.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    return field;
}

} // namespace

TaskEditor::TaskEditor(ProgramCore& core, QWidget* parent) : QDialog(parent), m_core(core) {
    setObjectName(QStringLiteral("TfrmUjFeladat"));
    setWindowTitle(QStringLiteral("Új Feladat"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* actionGroup = namedGroup(QStringLiteral("Művelet"), this, "GroupBox1");
    m_action = pickOnlyCombo(actionGroup, "comboMuvelet");
    m_action->setMaxVisibleItems(8);
    // The item index equals the TaskAction value and the picture number. actionChosen, draft and
    // prepareEdit convert between them with plain casts, so the order of TaskActionTexts must
    // match the enum.
    for (std::size_t i = 0; i < TaskActionTexts.size(); ++i)
        m_action->addItem(taskPicture(static_cast<int>(i)), qs(TaskActionTexts[i]));
    (new QVBoxLayout(actionGroup))->addWidget(m_action);
    layout->addWidget(actionGroup);

    auto* triggerGroup = namedGroup(QStringLiteral("Feltétel"), this, "GroupBox2");
    auto* triggerGrid = new QGridLayout(triggerGroup);
    // Radio i stands for TaskTrigger i. Grid rows 0 to 2 pair the first three radios with the time
    // field and the two cost fields, and the fourth radio has no field of its own.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "RadioButton" + std::to_string(i + 1);
        m_triggers[i] = named(
            new QRadioButton(qs(TaskTriggerTexts[static_cast<std::size_t>(i)]), triggerGroup), name.c_str());
        triggerGrid->addWidget(m_triggers[i], i, 0);
        connect(m_triggers[i], &QRadioButton::clicked, this,
                [this, i] { triggerChosen(static_cast<TaskTrigger>(i)); });
    }
    m_time = named(new QTimeEdit(triggerGroup), "DateTimePicker1");
    m_time->setDisplayFormat(QStringLiteral("H:mm:ss"));
    m_sessionCost = costField(triggerGroup, "edJelKapcsKolt");
    m_totalCost = costField(triggerGroup, "edOsszKapcsKolt");
    // Clicks into these three fields go through eventFilter below, which selects the matching
    // condition.
    for (QWidget* field : {static_cast<QWidget*>(m_time), static_cast<QWidget*>(m_sessionCost),
                           static_cast<QWidget*>(m_totalCost)})
        field->installEventFilter(this);
    triggerGrid->addWidget(m_time, 0, 1);
    triggerGrid->addWidget(m_sessionCost, 1, 1);
    triggerGrid->addWidget(m_totalCost, 2, 1);
    layout->addWidget(triggerGroup);

    m_valueGroup = namedGroup(QStringLiteral("Kapcsolat választása"), this, "GroupBox3");
    auto* valueRow = new QHBoxLayout(m_valueGroup);
    m_connection = pickOnlyCombo(m_valueGroup, "ComboMuvKapcs");
    m_value = named(new QLineEdit(m_valueGroup), "edMuvErtek");
    m_browse = named(new QPushButton(QStringLiteral("Tallózás..."), m_valueGroup), "Button1");
    valueRow->addWidget(m_connection);
    valueRow->addWidget(m_value);
    valueRow->addWidget(m_browse);
    // Hidden until the action is starting a program or opening a page, when actionChosen swaps
    // them in for the connection chooser.
    m_value->hide();
    m_browse->hide();
    connect(m_browse, &QPushButton::clicked, this, &TaskEditor::browse);
    layout->addWidget(m_valueGroup);

    auto* dateGroup = namedGroup(QStringLiteral("Dátum"), this, "GroupBox4");
    m_date = named(new QDateEdit(dateGroup), "DateTimePicker2");
    m_date->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    m_date->setCalendarPopup(true);
    // Typed characters are dropped: the date changes by the arrow keys or the calendar.
    refuseTyping(m_date);
    (new QVBoxLayout(dateGroup))->addWidget(m_date);
    layout->addWidget(dateGroup);

    auto* repeatGroup = namedGroup(QStringLiteral("Ismétlés"), this, "RadioGroup1");
    auto* repeatRow = new QHBoxLayout(repeatGroup);
    // The button ids 0 to 2 are the TaskRepeat values that draft and prepareEdit use. The first
    // one is checked by default.
    m_repeat = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* choice = new QRadioButton(qs(TaskRepeatTexts[static_cast<std::size_t>(i)]), repeatGroup);
        m_repeat->addButton(choice, i);
        repeatRow->addWidget(choice);
    }
    m_repeat->button(0)->setChecked(true);
    layout->addWidget(repeatGroup);

    auto* warnGroup = namedGroup(QStringLiteral("Jelezzen"), this, "GroupBox5");
    auto* warnRow = new QHBoxLayout(warnGroup);
    m_warn = named(new QCheckBox(QStringLiteral("Jelezzen "), warnGroup), "CheckJelez");
    m_seconds = named(new QSpinBox(warnGroup), "spinJelezMPerc");
    // The warning lead time can be 5 to 20 seconds and starts at 5.
    m_seconds->setRange(5, 20);
    m_seconds->setValue(5);
    // Only the arrows change it; every change is the setting for all tasks at once.
    m_seconds->setReadOnly(false);
    // Only the inner line edit is made read-only. A read-only spin box would also stop its arrows,
    // so the spin box itself stays editable.
    m_seconds->findChild<QLineEdit*>()->setReadOnly(true);
    // The setting is written on every step, not at confirm, so cancelling the dialog keeps the new
    // value. prepareNew blocks this signal while it fills the spin box.
    connect(m_seconds, &QSpinBox::valueChanged, this,
            [this](int value) { m_core.ports().store.WriteSetting("JelezzenMPerc", std::to_string(value)); });
    warnRow->addWidget(m_warn);
    warnRow->addWidget(m_seconds);
    warnRow->addWidget(new QLabel(QStringLiteral("másodperccel előtte"), warnGroup));
    layout->addWidget(warnGroup);

    auto* buttons = new QHBoxLayout;
    auto* ok = named(new QPushButton(QStringLiteral("&Rendben"), this), "BitBtn1");
    ok->setDefault(true);
    auto* cancel = named(new QPushButton(QStringLiteral("&Mégse"), this), "BitBtn2");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TaskEditor::confirm);
    connect(cancel, &QPushButton::clicked, this, &TaskEditor::reject);
    connect(m_action, &QComboBox::activated, this, &TaskEditor::actionChosen);

    resize(353, 512);
    // The dialog starts with no action and no trigger chosen, the same state done leaves behind.
    reset();
}

void TaskEditor::load(const MainWindowState& state) {
    // Rebuilding leaves nothing selected, so draft would read an empty connection until an action
    // picks one.
    m_connection->clear();
    for (const std::string& entry : state.phonebook.entries)
        m_connection->addItem(qs(entry));
    m_connection->setCurrentIndex(-1);
}

bool TaskEditor::connected() const {
    // Any label text other than this exact one counts as connected.
    return m_core.state().session.lbKapcsAllap != "Nincs Kapcsolat";
}

// Clearing the edited row makes confirm add a new task instead of changing one. A missing or
// unparsable stored value falls back to 5, and QSpinBox clamps an out-of-range value, so a stored
// 30 shows as 20.
void TaskEditor::prepareNew() {
    m_editedRow.reset();
    setWindowTitle(QStringLiteral("Új feladat"));
    const auto seconds =
        Regional::hungarian().parseInt(m_core.ports().store.ReadSettingQuiet("JelezzenMPerc"));
    {
        const QSignalBlocker quiet(m_seconds); // showing writes nothing
        m_seconds->setValue(seconds.value_or(5));
    }
    const DateTime now = m_core.ports().clock.now();
    m_time->setTime(qtTime(now.time));
    m_date->setDate(qtDate(now.date));
}

void TaskEditor::prepareEdit(std::size_t row, const ListRow& task) {
    // prepareNew runs first for the clock, the date and the warning seconds; the row's own values
    // then override them.
    prepareNew();
    setWindowTitle(QStringLiteral("Feladat szerkesztése"));
    m_editedRow = row;
    m_editedTask = task;
    const std::optional<TaskDraft> values = taskDraftOf(task);
    // When the row cannot be read back, the dialog keeps the new-task defaults, but confirm still
    // changes that row.
    if (!values)
        return;
    m_action->setCurrentIndex(static_cast<int>(*values->action));
    // setCurrentIndex does not emit activated, so the enable states are set by a direct call. This
    // must come before the trigger, because choosing Dial forces the time condition.
    actionChosen(m_action->currentIndex());
    // A row without a trigger is shown with the discount-end condition.
    const TaskTrigger trigger = values->trigger.value_or(TaskTrigger::DiscountEnd);
    m_triggers[static_cast<int>(trigger)]->setChecked(true);
    triggerChosen(trigger);
    if (trigger == TaskTrigger::Time)
        m_time->setTime(qtTime(values->time));
    else if (trigger == TaskTrigger::SessionCost)
        m_sessionCost->setText(qs(values->costLimit));
    else if (trigger == TaskTrigger::TotalCost)
        m_totalCost->setText(qs(values->costLimit));
    // The stored connection is restored only where the chooser is shown and usable: for dialing,
    // and for hanging up while offline. When no entry matches, the choice made by actionChosen
    // stays.
    if (!m_connection->isHidden() && m_connection->isEnabled()) {
        const int entry = m_connection->findText(qs(values->actionValue));
        if (entry >= 0)
            m_connection->setCurrentIndex(entry);
    }
    if (!m_value->isHidden())
        m_value->setText(qs(values->actionValue));
    // A stored warning is dropped for actions that cannot warn.
    m_warn->setChecked(values->warn && m_warn->isEnabled());
    m_date->setDate(qtDate(values->date));
    m_repeat->button(static_cast<int>(values->repeat))->setChecked(true);
}

void TaskEditor::actionChosen(int index) {
    // A negative index is the cleared state after reset, and nothing is changed for it.
    if (index < 0)
        return;
    const auto action = static_cast<TaskAction>(index);
    for (QRadioButton* trigger : m_triggers)
        trigger->setEnabled(action != TaskAction::Dial);
    m_time->setEnabled(true);
    m_sessionCost->setEnabled(action != TaskAction::Dial);
    m_totalCost->setEnabled(action != TaskAction::Dial);
    // Dialing may only be triggered by time: every other radio is disabled, and the time radio is
    // checked.
    if (action == TaskAction::Dial) {
        m_triggers[0]->setEnabled(true);
        m_triggers[0]->setChecked(true);
        triggerChosen(TaskTrigger::Time);
    }
    const bool typed = action == TaskAction::StartProgram || action == TaskAction::OpenPage;
    m_connection->setVisible(!typed);
    m_value->setVisible(typed);
    m_browse->setVisible(typed);
    switch (action) {
    case TaskAction::Dial:
        m_connection->setEnabled(true);
        // With an empty phonebook nothing is selected, so the draft's connection is empty.
        m_connection->setCurrentIndex(m_connection->count() > 0 ? 0 : -1);
        m_valueGroup->setTitle(QStringLiteral("Művelet értéke: Kapcsolat"));
        break;
    case TaskAction::HangUp:
        // While connected, the chooser is locked, and draft stores the active connection's name,
        // so the task hangs up whatever line is open.
        m_connection->setEnabled(!connected());
        m_valueGroup->setTitle(connected() ? QStringLiteral("A jelenleg aktív kapcsolat bontódik!")
                                           : QStringLiteral("Művelet értéke: Kapcsolat"));
        break;
    case TaskAction::PowerOff:
    case TaskAction::Hibernate:
        m_connection->setEnabled(false);
        m_valueGroup->setTitle(QStringLiteral("Művelet értéke: Nincs"));
        break;
    case TaskAction::StartProgram:
        m_value->clear();
        m_browse->setText(QStringLiteral("Tallózás..."));
        m_valueGroup->setTitle(QStringLiteral("Művelet értéke: Program elérési útja"));
        break;
    case TaskAction::OpenPage:
        m_value->clear();
        m_browse->setText(QStringLiteral("Listából..."));
        m_valueGroup->setTitle(QStringLiteral("Művelet értéke: Weblap címe"));
        break;
    }
    // For actions that cannot warn, the checkbox is also unchecked, so draft never reports a
    // warning the action cannot give.
    const bool warns = canWarn(action);
    m_warn->setEnabled(warns);
    m_seconds->setEnabled(warns);
    if (!warns)
        m_warn->setChecked(false);
}

// Each condition clears and disables the fields of the other conditions. The discount-end
// condition changes nothing, so the fields keep whatever states they had before.
void TaskEditor::triggerChosen(TaskTrigger trigger) {
    switch (trigger) {
    case TaskTrigger::Time:
        m_sessionCost->clear();
        m_totalCost->clear();
        m_sessionCost->setEnabled(false);
        m_totalCost->setEnabled(false);
        m_time->setEnabled(true);
        break;
    case TaskTrigger::SessionCost:
        m_totalCost->clear();
        m_time->setEnabled(false);
        m_sessionCost->setEnabled(true);
        m_totalCost->setEnabled(false);
        break;
    case TaskTrigger::TotalCost:
        m_sessionCost->clear();
        m_time->setEnabled(false);
        m_sessionCost->setEnabled(false);
        m_totalCost->setEnabled(true);
        break;
    case TaskTrigger::DiscountEnd:
        break;
    }
}

void TaskEditor::browse() {
    // For a program, cancelling the file dialog leaves the typed path as it was.
    if (m_action->currentIndex() == static_cast<int>(TaskAction::StartProgram)) {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), QString(), QStringLiteral("Programok (*);;Parancsfájlok (*.sh)"));
        if (!file.isEmpty())
            m_value->setText(file);
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    // Otherwise a menu of the stored web addresses is shown, without about:blank. It opens 50
    // pixels left of the cursor and blocks until an address is picked or the menu is closed.
    for (const std::string& address : m_core.state().hotkeys.webAddresses) {
        if (address != "about:blank")
            menu.addAction(taskPicture(static_cast<int>(TaskAction::OpenPage)), qs(address), this,
                           [this, address] { m_value->setText(qs(address)); });
    }
    menu.exec(QCursor::pos() - QPoint(50, 0));
}

TaskDraft TaskEditor::draft() const {
    TaskDraft d;
    // With no action chosen, the draft's action stays unset.
    if (m_action->currentIndex() >= 0)
        d.action = static_cast<TaskAction>(m_action->currentIndex());
    // Auto-exclusive radios leave at most one checked; with none checked, the trigger stays unset.
    for (int i = 0; i < 4; ++i) {
        if (m_triggers[i]->isChecked())
            d.trigger = static_cast<TaskTrigger>(i);
    }
    const QTime time = m_time->time();
    d.time = TimeOfDay{time.hour(), time.minute(), time.second()};
    // Only the chosen condition's field supplies the limit; with a time trigger the limit stays
    // empty.
    if (d.trigger == TaskTrigger::SessionCost)
        d.costLimit = utf8(m_sessionCost->text());
    else if (d.trigger == TaskTrigger::TotalCost)
        d.costLimit = utf8(m_totalCost->text());
    // Three cases decide the action's value. A program or page uses the typed text. A usable
    // chooser gives its current entry. A locked chooser, as for power-off or hang-up, gives the
    // active connection's name, or NoConnectionValue when offline.
    if (m_connection->isHidden())
        d.actionValue = utf8(m_value->text());
    else if (m_connection->isEnabled())
        d.actionValue = utf8(m_connection->currentText());
    else
        d.actionValue = connected() ? m_core.state().session.lbKapcsNeve : NoConnectionValue;
    d.warn = m_warn->isChecked();
    const QDate date = m_date->date();
    d.date = Date{date.year(), date.month(), date.day()};
    // With no repeat button checked, checkedId is -1, and std::max turns it into the first repeat
    // value.
    d.repeat = static_cast<TaskRepeat>(std::max(0, m_repeat->checkedId()));
    return d;
}

void TaskEditor::confirm() {
    bool stored = false;
    std::string problem;
    m_core.runEvent([&] {
        // draft() is read inside runEvent, so the core sees the controls exactly as they are at
        // this moment. changeTask also gets the row as it was when editing began.
        stored = m_editedRow ? m_core.tasks().changeTask(*m_editedRow, m_editedTask, draft(), &problem)
                             : m_core.tasks().addTask(draft(), &problem);
    });
    // On failure the core's text names the missing field, and the dialog stays open for the
    // correction.
    if (!stored) {
        CaptionedMessageBox(m_core.ports().dialogs, EmptyFieldsCaption, problem, 5, 6);
        return;
    }
    accept();
}

bool TaskEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Maps the time field to trigger 0 and the session and total cost fields to triggers 1 and
        // 2; any other object maps to -1 and is left alone.
        const int trigger = watched == m_time          ? 0
                            : watched == m_sessionCost ? 1
                            : watched == m_totalCost   ? 2
                                                       : -1;
        if (trigger >= 0 && m_triggers[trigger]->isEnabled()) {
            m_triggers[trigger]->setChecked(true);
            triggerChosen(static_cast<TaskTrigger>(trigger));
        }
    }
    // The event always goes on, so the click still reaches the field after the condition has
    // switched.
    return QDialog::eventFilter(watched, event);
}

void TaskEditor::done(int result) {
    // Both accept and reject end here, so every close clears the choices before the dialog hides.
    reset();
    QDialog::done(result);
}

void TaskEditor::reset() {
    m_action->setCurrentIndex(-1);
    m_connection->setCurrentIndex(-1);
    for (QRadioButton* trigger : m_triggers) {
        // A checked auto-exclusive radio cannot be unchecked directly, so exclusivity is switched
        // off for the moment.
        trigger->setAutoExclusive(false);
        trigger->setChecked(false);
        trigger->setAutoExclusive(true);
        trigger->setEnabled(true);
    }
    m_sessionCost->clear();
    m_totalCost->clear();
    m_warn->setChecked(false);
    // All three fields become usable again. Date, time and values are left alone, because
    // prepareNew or prepareEdit fills them before the next opening.
    m_time->setEnabled(true);
    m_sessionCost->setEnabled(true);
    m_totalCost->setEnabled(true);
}

} // namespace vonalor
