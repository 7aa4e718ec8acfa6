#include "ui/settings/special_page.h"

#include "ui/widget_builders.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace vonalor {

SpecialPage::SpecialPage(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet13", parent) {
    auto* layout = new QVBoxLayout(this);
    auto* shown = namedGroup(QStringLiteral("Kisérőablakban megjelenitendő adat"), this, "RadioGroup2");
    auto* shownLayout = new QVBoxLayout(shown);
    m_current = named(new QRadioButton(QStringLiteral("Jelenlegi adatokat "), shown), "rdbtnJelen");
    m_totals = named(new QRadioButton(QStringLiteral("Összesített adatokat"), shown), "rdbtnOssz");
    shownLayout->addWidget(m_current);
    shownLayout->addWidget(m_totals);
    layout->addWidget(shown);

    auto* replace = namedGroup(QStringLiteral("Helyettesítés"), this, "GroupBox23");
    m_replaceNotice =
        named(new QCheckBox(QStringLiteral("Helyettesítse a rendszer kapcsolat ablakát"), replace),
              "CheckHelyetesit");
    auto* whatIsIt = namedLabel(replace, "Label64");
    whatIsIt->setText(QStringLiteral("<a href=\"#\">Mi ez ?</a>"));
    whatIsIt->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    auto* row = new QHBoxLayout(replace);
    row->addWidget(m_replaceNotice);
    row->addWidget(whatIsIt);
    row->addStretch(1);
    layout->addWidget(replace);
    layout->addStretch(1);
    connect(m_replaceNotice, &QCheckBox::clicked, this, [this](bool checked) {
        m_core.runEvent([this, checked] { m_core.phonebookEditor().CheckHelyetesitClick(checked); });
    });
    connect(m_current, &QRadioButton::clicked, this,
            [this] { m_core.runEvent([this] { m_core.companionFiguresChosen(false); }); });
    connect(m_totals, &QRadioButton::clicked, this,
            [this] { m_core.runEvent([this] { m_core.companionFiguresChosen(true); }); });
    connect(whatIsIt, &QLabel::linkActivated, this,
            [this] { m_core.runEvent([this] { m_core.phonebookEditor().Label64Click(); }); });
}

Aspects SpecialPage::watches() const {
    return Aspect::Companion | Aspect::Phonebook;
}

void SpecialPage::render(const MainWindowState& state, Aspects aspects) {
    if (has(aspects, Aspect::Companion)) {
        m_current->setChecked(state.companion.rdbtnJelenChecked);
        m_totals->setChecked(state.companion.rdbtnOsszChecked);
    }
    if (has(aspects, Aspect::Phonebook))
        m_replaceNotice->setChecked(state.phonebookEdit.helyetesitChecked);
}

} // namespace vonalor
