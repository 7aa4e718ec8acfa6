#include "ui/settings/special_page.h"

#include "ui/widget_builders.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace vonalor {

SpecialPage::SpecialPage(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet13", parent) {
    auto* layout = new QVBoxLayout(this);
    m_current = named(new QRadioButton(QStringLiteral("Jelenlegi adatokat "), this), "rdbtnJelen");
    m_totals = named(new QRadioButton(QStringLiteral("Összesített adatokat"), this), "rdbtnOssz");
    layout->addWidget(m_current);
    layout->addWidget(m_totals);

    m_replaceNotice = named(new QCheckBox(QStringLiteral("Helyettesítse a rendszer kapcsolat ablakát"), this),
                            "CheckHelyetesit");
    auto* whatIsIt = namedLabel(this, "Label64");
    whatIsIt->setText(QStringLiteral("<a href=\"#\">Mi ez ?</a>"));
    whatIsIt->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    auto* row = new QHBoxLayout;
    row->addWidget(m_replaceNotice);
    row->addWidget(whatIsIt);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    connect(m_replaceNotice, &QCheckBox::clicked, this, [this](bool checked) {
        m_core.runEvent([this, checked] { m_core.phonebookEditor().CheckHelyetesitClick(checked); });
    });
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
