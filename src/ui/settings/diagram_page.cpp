/*
 * Builds the diagram tab: a date range, three look options, a quantity list, a connection chooser,
 * and a button that opens the chart. Range and look changes go straight to the DiagramSettings
 * member. After each choice the show button follows m_diagram.showEnabled. Opening reads the chart
 * data inside a core event, then shows a TfrmDiagram window modally and tells m_diagram when it
 * closes; the window is created once and reused.
 */
#include "ui/settings/diagram_page.h"

#include "core/core_ports.h"
#include "platform/clock.h"
#include "settings/settings_store.h"
#include "text/regional.h"
#include "ui/diagram_window.h"
#include "ui/widget_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>

namespace vonalor {

namespace {

// Four-digit year, then two-digit month and day, each followed by a dot.
constexpr const char* DateFormat = "yyyy.MM.dd.";

QDate qdate(const Date& day) {
    return QDate(day.year, day.month, day.day);
}

Date date(const QDate& day) {
    return Date{day.year(), day.month(), day.day()};
}

// Formatted through the Hungarian regional rules rather than the field's display format; this text
// goes to m_diagram.open and into the last text given to showData.
std::string dateText(const QDateEdit* field) {
    return Regional::hungarian().formatDate(date(field->date()));
}

QDateEdit* dateField(QWidget* parent, const char* name) {
    auto* field = named(new QDateEdit(parent), name);
    field->setDisplayFormat(QString::fromLatin1(DateFormat));
    field->setCalendarPopup(false);
    refuseTyping(field); // the date moves by its arrows only
    return field;
}

} // namespace

DiagramPage::DiagramPage(ProgramCore& core, QWidget* parent)
    : CorePage(core, "TabSheet10", parent), m_diagram(core.ports().home, core.ports().store, core.ports().log,
                                                      core.ports().dialogs, core.ports().sound) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildRangeGroup());
    layout->addWidget(buildLooksGroup());

    auto* quantity = namedGroup(QStringLiteral("Megjelenitendő adat"), this, "GroupBox14");
    auto* quantityLayout = new QVBoxLayout(quantity);
    m_quantity = pickOnlyCombo(quantity, "cmbDiaAdat");
    // openDiagram casts the item index to DiagramQuantity, so the order of these items must match
    // the enum's values.
    for (const DiagramQuantity q : {DiagramQuantity::Cost, DiagramQuantity::Time, DiagramQuantity::Traffic})
        m_quantity->addItem(qs(std::string(diagramQuantityCaption(q))));
    // Starts with no quantity chosen; m_show stays disabled until choiceChanged enables it from
    // m_diagram.
    m_quantity->setCurrentIndex(-1);
    quantityLayout->addWidget(m_quantity);
    layout->addWidget(quantity);

    auto* connection = namedGroup(QStringLiteral("Kapcsolat választása"), this, "GroupBox15");
    auto* connectionLayout = new QVBoxLayout(connection);
    m_chooser = new ConnectionChooser(connection, "ComboKapcsDia", ConnectionChooser::Lock::WhileConnected);
    connectionLayout->addWidget(m_chooser);
    layout->addWidget(connection);

    m_show = named(new QPushButton(QStringLiteral("   Diagram megtekintése"), this), "BitBtn20");
    m_show->setEnabled(false);
    layout->addWidget(m_show, 0, Qt::AlignLeft);
    layout->addStretch(1);

    connect(m_quantity, &QComboBox::activated, this, [this] { choiceChanged(); });
    connect(m_chooser, &QComboBox::activated, this, [this] { choiceChanged(); });
    connect(m_show, &QPushButton::clicked, this, [this] { openDiagram(); });
}

DiagramPage::~DiagramPage() = default;

QWidget* DiagramPage::buildRangeGroup() {
    auto* group = namedGroup(QStringLiteral("Időintervallum a diagramhoz"), this, "GroupBoxDiaIdo");
    auto* form = new QFormLayout(group);
    m_first = dateField(group, "DateTimePicker4");
    m_last = dateField(group, "DateTimePicker3");
    form->addRow(QStringLiteral("Kezdő dátum:"), m_first);
    form->addRow(QStringLiteral("Befejező dátum:"), m_last);
    connect(m_first, &QDateEdit::dateChanged, this,
            [this](const QDate& day) { m_diagram.firstDateChanged(date(day)); });
    // lastDateChanged gets the new last date and the current first date. If it returns a date,
    // that date is shown with the field's signals blocked, so the correction does not run this
    // handler again.
    connect(m_last, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (const auto moved = m_diagram.lastDateChanged(date(day), date(m_first->date()))) {
            const QSignalBlocker block(m_last);
            m_last->setDate(qdate(*moved));
        }
    });
    return group;
}

QWidget* DiagramPage::buildLooksGroup() {
    auto* group =
        namedGroup(QStringLiteral("Vizuális beállítások [Nyomtatás optimalizálása]"), this, "GroupBox13");
    auto* layout = new QVBoxLayout(group);
    m_check3d = named(new QCheckBox(QStringLiteral("A diagram 3D hatású legyen"), group), "check3d");
    m_checkMarks = named(new QCheckBox(QStringLiteral("A diagramon legyen látható a fejléc címke"), group),
                         "checkMarks");
    m_checkAxis = named(
        new QCheckBox(QStringLiteral("A diagram rácsozat és tengelyértékek látszódnak"), group), "checkAxis");
    for (QCheckBox* box : {m_check3d, m_checkMarks, m_checkAxis})
        layout->addWidget(box);
    connect(m_check3d, &QCheckBox::clicked, this, [this](bool on) { m_diagram.check3dClick(on); });
    connect(m_checkMarks, &QCheckBox::clicked, this, [this](bool on) { m_diagram.checkMarksClick(on); });
    connect(m_checkAxis, &QCheckBox::clicked, this, [this](bool on) { m_diagram.checkAxisClick(on); });
    return group;
}

Aspects DiagramPage::watches() const {
    return Aspect::Session | Aspect::Phonebook;
}

// The chooser is filled from the state, while the range and the looks come from m_diagram through
// loadFields.
void DiagramPage::load(const MainWindowState& state) {
    m_chooser->load(state);
    // Nothing is chosen until the user chooses, like on the other pages.
    m_chooser->setCurrentIndex(-1);
    loadFields();
}

void DiagramPage::render(const MainWindowState& state, Aspects aspects) {
    m_chooser->render(state, aspects);
}

void DiagramPage::showEvent(QShowEvent* event) {
    // Each showing reads the stored range and looks again: an import may have changed them.
    loadFields();
    CorePage::showEvent(event);
}

void DiagramPage::loadFields() {
    const DiagramSettings::Fields fields = m_diagram.load(m_core.ports().clock.now().date);
    // Both date fields are blocked while they are set, so loading calls neither firstDateChanged
    // nor lastDateChanged; setChecked on the boxes sends no clicked.
    const QSignalBlocker blockFirst(m_first);
    const QSignalBlocker blockLast(m_last);
    m_first->setDate(qdate(fields.first));
    m_last->setDate(qdate(fields.last));
    m_check3d->setChecked(fields.threeD);
    m_checkMarks->setChecked(fields.marks);
    m_checkAxis->setChecked(fields.axes);
}

void DiagramPage::choiceChanged() {
    // Only whether each list has a choice is passed on; an index of -1 means none.
    m_diagram.choiceChanged(m_chooser->currentIndex() >= 0, m_quantity->currentIndex() >= 0);
    m_show->setEnabled(m_diagram.showEnabled());
}

void DiagramPage::openDiagram() {
    // Returns quietly while either list has no choice, so the code below sees only non-negative
    // indexes.
    if (m_chooser->currentIndex() < 0 || m_quantity->currentIndex() < 0)
        return;
    const std::string connection = utf8(m_chooser->currentText());
    const auto quantity = static_cast<DiagramQuantity>(m_quantity->currentIndex());
    const std::string first = dateText(m_first);
    const std::string last = dateText(m_last);
    DiagramSettings::Opening opening;
    // The reading is the event; the window's own loop runs outside it, so the main window
    // goes on showing the session while the chart is open.
    m_core.runEvent([&] { opening = m_diagram.open(connection, quantity, first, last); });
    if (!opening.ok)
        return;
    // The window is created on the first successful opening, as a child of the page, and reused by
    // later openings.
    if (!m_window)
        m_window = new TfrmDiagram(this);
    // The 3D and marks options are read from the boxes, the axes option from the stored DiaAxis
    // setting.
    const DiagramLooks looks{m_check3d->isChecked(), m_checkMarks->isChecked(),
                             m_core.ports().store.ReadSettingQuiet("DiaAxis") == "1"};
    // The last text joins the connection, the first date and the last date with hyphens, as in
    // "name-first-last".
    m_window->showData(opening.caption, opening.title, opening.data, looks, opening.skipped,
                       qs(connection + "-" + first + "-" + last));
    m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    // exec blocks until the window closes; only then is the window's data cleared and m_diagram
    // told which connection and quantity were shown.
    m_window->exec();
    m_window->clear();
    m_diagram.closed(connection, quantity);
}

} // namespace vonalor
