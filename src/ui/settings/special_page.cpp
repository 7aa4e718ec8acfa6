#include "ui/settings/special_page.h"

#include "browser/browser_settings.h"
#include "settings/settings_store.h"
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
    layout->addWidget(buildBrowserGroup());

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

QWidget* SpecialPage::buildBrowserGroup() {
    auto* group = namedGroup(QStringLiteral("Internet Explorer ablak tulajdonságai"), this, "GroupBox22");
    auto* layout = new QVBoxLayout(group);
    m_maximised =
        named(new QCheckBox(QStringLiteral("Új Internet Explorer ablak teljes méretben nyíljon meg."), group),
              "checkTeljes");
    m_fullScreen =
        named(new QCheckBox(QStringLiteral("Új Internet Explorer ablak teljes képernyős módban nyíljon meg."),
                            group),
              "checkFullScreen");
    layout->addWidget(m_maximised);
    layout->addWidget(m_fullScreen);
    // Both are stored at once: the program's own flag, and the browser's own value.
    connect(m_maximised, &QCheckBox::clicked, this, [this](bool checked) {
        m_core.runEvent(
            [this, checked] { m_core.ports().store.WriteSetting("UjIETeljes", checked ? "1" : "0"); });
    });
    connect(m_fullScreen, &QCheckBox::clicked, this, [this](bool checked) {
        m_core.runEvent(
            [this, checked] { WriteFullScreen(m_core.ports().store.registry(), checked ? "yes" : "no"); });
    });
    return group;
}

void SpecialPage::showEvent(QShowEvent* event) {
    // Each showing reads them again: the browser or an import may have changed them.
    loadBrowserBoxes();
    CorePage::showEvent(event);
}

void SpecialPage::loadBrowserBoxes() {
    SettingsStore& store = m_core.ports().store;
    m_maximised->setChecked(store.ReadSettingQuiet("UjIETeljes") == "1");
    m_fullScreen->setChecked(ReadFullScreen(store.registry()) == "yes");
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
