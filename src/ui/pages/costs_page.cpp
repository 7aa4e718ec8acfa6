/*
 * Builds the costs tab: the running session's cost, a connection chooser, and a group of
 * billing-period totals with byte-unit radio buttons and the bill. Choices in the chooser and
 * clicks on the units go to the core's costs view through runEvent. render() fills the totals
 * either from the chosen connection's stored figures or from the period totals, depending on
 * costs.figuresShown. An event filter on the totals group turns clicks into a help hint while help
 * mode is on.
 */
#include "ui/pages/costs_page.h"

#include "stats/costs_view.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vonalor {

namespace {

// A figure with its unit after it, as one row of a form.
QLabel* figureRow(QFormLayout* form, const QString& caption, QWidget* parent, const char* name,
                  const QString& unit) {
    // The trailing stretch keeps the figure and its unit together at the left of the row.
    QLabel* figure = namedLabel(parent, name);
    auto* row = new QHBoxLayout;
    row->addWidget(figure);
    row->addWidget(new QLabel(unit, parent));
    row->addStretch(1);
    form->addRow(caption, row);
    return figure;
}

// Maps a radio button's index to its unit (0 Mbyte, 1 Kbyte, 2 byte); both the click handlers and
// render use this mapping.
constexpr ByteUnit unitOrder[] = {ByteUnit::Mbyte, ByteUnit::Kbyte, ByteUnit::Byte};

} // namespace

CostsPage::CostsPage(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet3", parent) {
    auto* layout = new QVBoxLayout(this);
    auto* current = namedGroup(QStringLiteral("Jelenlegi kapcsolat költségei"), this, "GroupBox11");
    auto* currentLayout = new QHBoxLayout(current);
    m_currentCost = namedLabel(current, "lbJelenKoltseg");
    currentLayout->addWidget(m_currentCost);
    currentLayout->addWidget(new QLabel(QStringLiteral("Ft"), current));
    currentLayout->addStretch(1);
    layout->addWidget(current);

    auto* choice = new QFormLayout;
    m_chooser = new ConnectionChooser(this, "comboKapcsKolt", ConnectionChooser::Lock::WhileConnected);
    choice->addRow(QStringLiteral("Válasszon :"), m_chooser);
    // activated fires only for the user's picks, not for setCurrentIndex calls made in load or
    // render.
    connect(m_chooser, &QComboBox::activated, this, [this] {
        m_core.runEvent([this] { m_core.costsView().comboKapcsKoltChange(utf8(m_chooser->currentText())); });
    });
    layout->addLayout(choice);
    layout->addWidget(buildTotalsGroup());
    layout->addStretch(1);
}

QWidget* CostsPage::buildTotalsGroup() {
    m_group = named(new QGroupBox(this), "GroupBox12");
    // In help mode a click on the group (its labels pass their clicks on to it) shows its hint.
    m_group->installEventFilter(this);
    auto* period = new QFormLayout(m_group);
    m_month = labelledRow(period, QStringLiteral("Hónap : "), m_group, "lbHonap");
    auto* dates = new QHBoxLayout;
    m_periodStart = namedLabel(m_group, "lbKezdDat");
    m_periodEnd = namedLabel(m_group, "lbVegDat");
    dates->addWidget(m_periodStart);
    dates->addWidget(new QLabel(QStringLiteral("-"), m_group));
    dates->addWidget(m_periodEnd);
    dates->addStretch(1);
    period->addRow(QStringLiteral("Dátum :"), dates);
    m_totalTime = clockFields(m_group, "lbOsszOra", "lbOsszPerc", "lbOsszMPerc");
    period->addRow(QStringLiteral("Összidő : "), m_totalTime.row);
    m_totalCost =
        figureRow(period, QStringLiteral("Öszköltség :"), m_group, "lbOsszKoltseg", QStringLiteral("Ft"));
    m_totalSent = labelledRow(period, QStringLiteral("Összes küldött bájt:"), m_group, "lbOsszKuldBajt");
    m_totalReceived =
        labelledRow(period, QStringLiteral("Összes fogadott bájt:"), m_group, "lbOsszFogadBajt");
    auto* units = new QHBoxLayout;
    const char* unitNames[] = {"rdbMb", "rdbKb", "rdbB"};
    const QString unitCaptions[] = {QStringLiteral("Mbyte"), QStringLiteral("Kbyte"), QStringLiteral("byte")};
    for (int i = 0; i < 3; ++i) {
        m_units[i] = named(new QRadioButton(unitCaptions[i], m_group), unitNames[i]);
        // The unit buttons stay off until render finds a connection chosen or the units enabled.
        m_units[i]->setEnabled(false);
        units->addWidget(m_units[i]);
        connect(m_units[i], &QRadioButton::clicked, this, [this, i] { unitChosen(unitOrder[i]); });
    }
    // Mbyte is checked before any state arrives, matching index 0 of unitOrder.
    m_units[0]->setChecked(true);
    units->addStretch(1);
    period->addRow(QString(), units);
    m_bill = figureRow(period, QStringLiteral("Számla:"), m_group, "lbszamla", QStringLiteral("Ft"));
    return m_group;
}

bool CostsPage::eventFilter(QObject* watched, QEvent* event) {
    // In help mode, both press and release are swallowed.
    const bool click =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    if (watched == m_group && click && m_core.state().window.helpMode) {
        // Shown when the button comes up, or the release would close the hint at once; the
        // hint is the last thing help mode shows.
        if (event->type() == QEvent::MouseButtonRelease) {
            // The hint joins fixed text with the period dates as they are currently shown.
            const std::string hint = "Az aktív kapcsolat összköltsége és összideje " +
                                     utf8(m_periodStart->text()) + " - " + utf8(m_periodEnd->text());
            m_core.runEvent([this, &hint] { m_core.hintInHelpMode(hint); });
        }
        // Returning true keeps the group from handling the click itself.
        return true;
    }
    return CorePage::eventFilter(watched, event);
}

void CostsPage::unitChosen(ByteUnit unit) {
    m_core.runEvent([this, unit] { m_core.costsView().rdbMbClick(unit); });
}

Aspects CostsPage::watches() const {
    return Aspect::Session | Aspect::Cost | Aspect::Totals | Aspect::Phonebook;
}

void CostsPage::load(const MainWindowState& state) {
    // Label widths are fixed once, at load.
    for (QLabel* figure : {m_currentCost, m_totalCost, m_bill, m_totalSent, m_totalReceived})
        fixFigureSize(figure);
    fixClockSize(m_totalTime);
    m_chooser->load(state);
    // The chooser starts with no connection shown.
    m_chooser->setCurrentIndex(-1);
}

void CostsPage::render(const MainWindowState& state, Aspects aspects) {
    // The chooser gets every aspect set and decides for itself what to update.
    m_chooser->render(state, aspects);
    if (has(aspects, Aspect::Cost))
        m_currentCost->setText(qs(state.cost.lbJelenKoltseg));
    if (!has(aspects, Aspect::Totals))
        return;
    const PeriodTotalsState& totals = state.totals;
    const CostsViewState& costs = state.costs;
    // The chosen connection's stored figures until a session writes its running ones.
    const bool chosen = costs.figuresShown;
    // With figuresShown true, the total cost comes from costs.lbOsszKoltseg; otherwise it comes
    // from totals.lbOsszKoltseg. The same choice applies to the time, bytes and bill below.
    m_totalCost->setText(qs(chosen ? costs.lbOsszKoltseg : totals.lbOsszKoltseg));
    m_totalTime.hours->setText(qs(chosen ? costs.lbOsszOra : totals.lbOsszOra));
    m_totalTime.minutes->setText(qs(chosen ? costs.lbOsszPerc : totals.lbOsszPerc));
    m_totalTime.seconds->setText(qs(chosen ? costs.lbOsszMPerc : totals.lbOsszMPerc));
    m_totalSent->setText(qs(chosen ? costs.lbOsszKuldBajt : totals.lbOsszKuldBajt));
    m_totalReceived->setText(qs(chosen ? costs.lbOsszFogadBajt : totals.lbOsszFogadBajt));
    m_bill->setText(qs(chosen ? costs.lbszamla : totals.lbszamla));
    // The month and dates always come from the period totals, and the title from the costs view,
    // whichever figures are shown.
    m_month->setText(qs(totals.lbHonap));
    m_group->setTitle(qs(costs.caption));
    m_periodStart->setText(qs(totals.lbKezdDat));
    m_periodEnd->setText(qs(totals.lbVegDat));
    // Offered while a connection is chosen here (known at once) or a session is up (the header's tick).
    const bool unitsEnabled = totals.byteUnitsEnabled || !costs.chooserText.empty();
    for (int i = 0; i < 3; ++i) {
        m_units[i]->setEnabled(unitsEnabled);
        // Only the matching button is checked; the buttons share the group as parent, so Qt
        // unchecks the others.
        if (unitOrder[i] == costs.byteUnit)
            m_units[i]->setChecked(true);
    }
    // When the core has no chosen connection, the combo is cleared to show none.
    if (costs.chooserText.empty())
        m_chooser->setCurrentIndex(-1);
}

} // namespace vonalor
