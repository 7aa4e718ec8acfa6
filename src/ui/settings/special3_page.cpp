/*
 * Builds the "Speciális 3" settings page, which has two parts: a group for adjusting a chosen
 * connection's cost and time afterwards, and a read-only list that mirrors the program log. The
 * adjustment controls pass their values to the core's total adjustment object, with the button
 * actions wrapped in runEvent. render then enables or disables those controls from the window
 * state's adjustment part. showNewLogEntries keeps the log list in step with the log port's
 * entries; it is called on load and from the callback set in the constructor, and the destructor
 * clears that callback.
 */
#include "ui/settings/special3_page.h"

#include "stats/total_adjustment.h"
#include "tasks/program_log.h"
#include "ui/amount_key_filter.h"
#include "ui/qt_text.h"
#include "ui/widget_builders.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QTreeWidget>

namespace vonalor {

Special3Page::Special3Page(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet15", parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildAdjustmentGroup());
    auto* logGroup = namedGroup(QStringLiteral("Programnapló"), this, "GroupBox30");
    auto* logLayout = new QVBoxLayout(logGroup);
    m_programLog = named(new QTreeWidget(logGroup), "lwProgNaplo");
    m_programLog->setHeaderLabels({QStringLiteral("Időpont"), QStringLiteral("Esemény")});
    m_programLog->setRootIsDecorated(false);
    m_programLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_programLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_programLog->header()->resizeSection(0, 130);
    m_programLog->header()->resizeSection(1, 210);
    logLayout->addWidget(m_programLog);
    layout->addWidget(logGroup);
    // Each row added to the log brings the list up to date. The destructor sets this callback back
    // to null, so the log never calls into a destroyed page.
    m_core.ports().log.setOnAdded([this](const ListRow&) { showNewLogEntries(); });
}

QWidget* Special3Page::buildAdjustmentGroup() {
    auto* group =
        namedGroup(QStringLiteral("Hangolás - Kapcsolat értékeinek utólagos beállítása"), this, "GroupBox29");
    auto* grid = new QGridLayout(group);
    m_adjustChooser = new ConnectionChooser(group, "cmbKapcsHangol", ConnectionChooser::Lock::Never);
    grid->addWidget(new QLabel(QStringLiteral("Kapcsolat"), group), 0, 0);
    grid->addWidget(m_adjustChooser, 0, 1, 1, 2);
    m_edHangKolt = named(new QLineEdit(group), "edHangKolt");
    m_edHangKolt->installEventFilter(new AmountKeyFilter(m_edHangKolt));
    m_btnHangKoltAd = named(new QPushButton(QStringLiteral("Hozzáad"), group), "btnHangKoltAd");
    grid->addWidget(new QLabel(QStringLiteral("Költség"), group), 1, 0);
    grid->addWidget(m_edHangKolt, 1, 1);
    grid->addWidget(m_btnHangKoltAd, 1, 2);
    m_dtpHangIdo = named(new QTimeEdit(QTime(0, 0, 0), group), "dtpHangIdo");
    m_dtpHangIdo->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_btnIdoHang = named(new QPushButton(QStringLiteral("Hozzáad"), group), "btnIdoHang");
    grid->addWidget(new QLabel(QStringLiteral("Idő:"), group), 2, 0);
    grid->addWidget(m_dtpHangIdo, 2, 1);
    grid->addWidget(m_btnIdoHang, 2, 2);
    auto* note = new QLabel(
        QStringLiteral("Az adatforgalom a későbbi inditás ellenére is pontos, ezér nem kell hangolni!"),
        group);
    QFont small = note->font();
    // The note is shown at 80% of the label's normal size, for example 10 pt becomes 8 pt.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    note->setFont(small);
    note->setWordWrap(true);
    grid->addWidget(note, 3, 0, 1, 3);
    // All four controls start disabled. Only render turns them on, following the adjustment state,
    // once a Window change arrives.
    for (QWidget* control : {static_cast<QWidget*>(m_edHangKolt), static_cast<QWidget*>(m_btnHangKoltAd),
                             static_cast<QWidget*>(m_dtpHangIdo), static_cast<QWidget*>(m_btnIdoHang)})
        control->setEnabled(false);

    // activated is only emitted when the user picks an item, so the selection that load sets is
    // never reported to the core.
    connect(m_adjustChooser, &QComboBox::activated, this,
            [this] { m_core.totalAdjustment().cmbKapcsHangolChange(utf8(m_adjustChooser->currentText())); });
    // This fires on every change to the text, and it calls the core directly rather than through
    // runEvent.
    connect(m_edHangKolt, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_core.totalAdjustment().edHangKoltChange(utf8(text)); });
    connect(m_btnHangKoltAd, &QPushButton::clicked, this, [this] {
        m_core.runEvent([this] { m_core.totalAdjustment().btnHangKoltAdClick(utf8(m_edHangKolt->text())); });
    });
    connect(m_btnIdoHang, &QPushButton::clicked, this, [this] {
        // The time is read when the button is clicked and copied into the lambda, and milliseconds
        // are always passed as 0. For example, 01:30:00 becomes TimeOfDay{1, 30, 0, 0}.
        const QTime added = m_dtpHangIdo->time();
        m_core.runEvent([this, added] {
            m_core.totalAdjustment().btnIdoHangClick(
                TimeOfDay{added.hour(), added.minute(), added.second(), 0});
        });
    });
    return group;
}

void Special3Page::render(const MainWindowState& state, Aspects aspects) {
    // Window is the only aspect this page reacts to, which matches watches().
    if (!has(aspects, Aspect::Window))
        return;
    const AdjustmentState& adjustment = state.adjustment;
    m_edHangKolt->setEnabled(adjustment.costFieldEnabled);
    m_btnHangKoltAd->setEnabled(adjustment.costButtonEnabled);
    // The time field and its button share a single flag, while the cost field and the cost button
    // each have their own.
    m_dtpHangIdo->setEnabled(adjustment.timeEnabled);
    m_btnIdoHang->setEnabled(adjustment.timeEnabled);
}

Special3Page::~Special3Page() {
    m_core.ports().log.setOnAdded(nullptr);
}

void Special3Page::load(const MainWindowState& state) {
    // The adjustment chooser is filled once, when the window is made.
    m_adjustChooser->load(state);
    // No connection is left selected, so the user has to pick one before adjusting anything.
    m_adjustChooser->setCurrentIndex(-1);
    showNewLogEntries();
}

void Special3Page::showNewLogEntries() {
    const ListRows& rows = m_core.ports().log.entries();
    // Items past the end of the log are removed from the bottom. For example, 5 shown against 3
    // entries removes items 4 and 3. takeTopLevelItem does not free the item, hence the delete.
    while (m_programLog->topLevelItemCount() > static_cast<int>(rows.size()))
        delete m_programLog->takeTopLevelItem(m_programLog->topLevelItemCount() - 1);
    // Only entries beyond those already shown are appended, so the shown items are assumed to
    // match the start of the log. For example, 3 shown and 5 entries adds entries 3 and 4.
    for (std::size_t i = static_cast<std::size_t>(m_programLog->topLevelItemCount()); i < rows.size(); ++i) {
        const ListRow& row = rows[i];
        auto* item = new QTreeWidgetItem(
            QStringList{qs(row.caption), row.subItems.empty() ? QString() : qs(row.subItems.front())});
        // Entries whose image is ProgramLog::Error get the critical icon; every other entry gets
        // the information icon.
        item->setIcon(0, style()->standardIcon(row.imageIndex == ProgramLog::Error
                                                   ? QStyle::SP_MessageBoxCritical
                                                   : QStyle::SP_MessageBoxInformation));
        m_programLog->addTopLevelItem(item);
    }
}

} // namespace vonalor
