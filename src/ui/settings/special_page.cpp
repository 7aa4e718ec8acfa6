/*
 * Builds the "Speciális" settings page, which covers the companion window's colour lists and
 * opacity slider, the choice between current and total figures, two flags for new browser windows,
 * and the replace-notice box. The colours, opacity and browser flags are written to the settings
 * store on each user action, inside runEvent, and loadShownValues reads them back every time the
 * page is shown. The radio buttons and the replace box go to the core instead, and render sets
 * them from the window state for the Companion and Phonebook aspects.
 */
#include "ui/settings/special_page.h"

#include "browser/browser_settings.h"
#include "settings/colour.h"
#include "settings/settings_store.h"
#include "ui/qt_text.h"
#include "ui/widget_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>

namespace vonalor {

SpecialPage::SpecialPage(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet13", parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildCompanionLooksGroup());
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
    tightenGroups(this);
    // clicked is only emitted on a user click, so the setChecked calls in render never send a
    // value back to the core.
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

QComboBox* SpecialPage::colourList(QWidget* parent, const char* name, const char* setting) {
    QComboBox* list = pickOnlyCombo(parent, name);
    // Each named colour gets a 16×12 swatch. Its caption is colourToText without the first two
    // characters, and its item data is the raw value, which is written back when the colour is
    // chosen. For example, 0x00FF0000 fills the swatch with red 0, green 0, blue 255.
    for (const std::uint32_t colour : namedColourValues()) {
        QPixmap swatch(16, 12);
        // Stored as 0x00BBGGRR.
        swatch.fill(QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                           static_cast<int>((colour >> 16) & 0xFF)));
        list->addItem(QIcon(swatch), qs(colourToText(colour).substr(2)), QVariant::fromValue(colour));
    }
    // setting points at a string literal, which lives for the whole program, so it can be captured
    // here. activated ignores setCurrentIndex from loadShownValues, so loading never writes a
    // colour.
    connect(list, &QComboBox::activated, this, [this, list, setting](int index) {
        const auto colour = list->itemData(index).value<std::uint32_t>();
        m_core.runEvent(
            [this, setting, colour] { m_core.ports().store.WriteSetting(setting, colourToText(colour)); });
    });
    return list;
}

void SpecialPage::showOpacity(int position) {
    // For example, position 40 shows "Átlátszóság (40%) :".
    m_opacityCaption->setText(QStringLiteral("Átlátszóság (%1%) :").arg(position));
}

QWidget* SpecialPage::buildCompanionLooksGroup() {
    auto* group = namedGroup(QStringLiteral("Kisérőablak tulajdonságai"), this, "GroupBox18");
    auto* form = new QFormLayout(group);
    m_background = colourList(group, "comboSzinHatter", "SzinHatter");
    m_text = colourList(group, "comboSzinSzoveg", "SzinSzoveg");
    form->addRow(QStringLiteral("Háttérszín :"), m_background);
    form->addRow(QStringLiteral("Szövegszín :"), m_text);
    m_opacity = named(new QSlider(Qt::Horizontal, group), "TrackBar1");
    // Positions run from 1 to 100 and are stored inverted as 100 - position, so the stored values
    // run from 0 to 99. For example, position 70 is stored as "30".
    m_opacity->setRange(1, 100);
    m_opacityCaption = namedLabel(group, "Label63");
    form->addRow(m_opacityCaption, m_opacity);
    // Every move is stored at once; the page's own loading is not a move.
    connect(m_opacity, &QSlider::valueChanged, this, [this](int position) {
        showOpacity(position);
        m_core.runEvent([this, position] {
            m_core.ports().store.WriteSetting("Atlatszosag", std::to_string(100 - position));
        });
    });
    return group;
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
        // The full-screen flag is not kept among the program's settings. It is written as "yes" or
        // "no" through the store's registry.
        m_core.runEvent(
            [this, checked] { WriteFullScreen(m_core.ports().store.registry(), checked ? "yes" : "no"); });
    });
    return group;
}

void SpecialPage::showEvent(QShowEvent* event) {
    // Each showing reads them again: the browser or an import may have changed them.
    loadShownValues();
    CorePage::showEvent(event);
}

void SpecialPage::loadShownValues() {
    SettingsStore& store = m_core.ports().store;
    // A colour without a name of its own is listed after the named ones.
    for (auto [list, setting] : {std::pair{m_background, "SzinHatter"}, std::pair{m_text, "SzinSzoveg"}}) {
        // A missing or unreadable value leaves the list on its previous choice.
        if (const auto colour = textToColour(store.ReadSettingQuiet(setting))) {
            int index = list->findData(QVariant::fromValue(*colour));
            // An unnamed colour is added with its full text and no swatch. findData finds it on
            // later showings, so it is only added once.
            if (index < 0) {
                list->addItem(qs(colourToText(*colour)), QVariant::fromValue(*colour));
                index = list->count() - 1;
            }
            list->setCurrentIndex(index);
        }
    }
    // If the stored value is not a number, the slider keeps its position, but the caption is still
    // refreshed.
    bool number = false;
    const int opacity = QString::fromStdString(store.ReadSettingQuiet("Atlatszosag")).toInt(&number);
    if (number) {
        // The blocker stops valueChanged, which would otherwise write the loaded value straight
        // back. For example, a stored "30" moves the slider to 70.
        const QSignalBlocker block(m_opacity);
        m_opacity->setValue(100 - opacity);
    }
    // This runs outside the blocker because the blocked signal did not update the caption.
    showOpacity(m_opacity->value());
    // The box is checked only for an exact "1".
    m_maximised->setChecked(store.ReadSettingQuiet("UjIETeljes") == "1");
    m_fullScreen->setChecked(ReadFullScreen(store.registry()) == "yes");
}

Aspects SpecialPage::watches() const {
    // Companion drives the two radio buttons, and Phonebook drives the replace box.
    return Aspect::Companion | Aspect::Phonebook;
}

void SpecialPage::render(const MainWindowState& state, Aspects aspects) {
    if (has(aspects, Aspect::Companion)) {
        // Both radio buttons are set from separate state flags rather than one choice.
        m_current->setChecked(state.companion.rdbtnJelenChecked);
        m_totals->setChecked(state.companion.rdbtnOsszChecked);
    }
    if (has(aspects, Aspect::Phonebook))
        m_replaceNotice->setChecked(state.phonebookEdit.helyetesitChecked);
}

} // namespace vonalor
