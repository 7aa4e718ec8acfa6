/*
 * Builds the tariffs tab: a connection chooser above a group holding six tariff fields in a
 * two-by-three grid, a connection-fee box and field, and a save button. User actions go one way,
 * into the core's tariff editor or into ProgramCore through runEvent. render draws the editor's
 * state back from MainWindowState. Redrawn texts pass through showText, so a render is never
 * reported back to the editor as an edit.
 */
#include "ui/pages/tariffs_page.h"

#include "tariff/tariff_editor.h"
#include "ui/amount_key_filter.h"
#include "ui/qt_text.h"
#include "ui/widget_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vonalor {

namespace {

// Object names of the six tariff fields, in the order of m_fields and of the index passed to
// tariffEdited: the first three fill the first tariff row, the last three the second.
constexpr const char* fieldNames[] = {"edHetKozNappal",  "edHetKozDelutan",  "edHetKozEjjel",
                                      "edHetVegeNappal", "edHetVegeDelutan", "edHetVegeEjjel"};

// Sets a field's text only when it differs, so the cursor of a field being typed in stays put.
void showText(QLineEdit* field, const std::string& text) {
    const QString shown = qs(text);
    // The blocker keeps the textChanged handlers connected in buildTariffGroup from firing, so a
    // redraw is not reported to the tariff editor as an edit.
    if (field->text() != shown) {
        const QSignalBlocker block(field);
        field->setText(shown);
    }
}

} // namespace

TariffsPage::TariffsPage(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet2", parent) {
    auto* layout = new QVBoxLayout(this);
    auto* choice = namedGroup(QStringLiteral("Kapcsolat választása"), this, "GroupBox2");
    auto* choiceLayout = new QVBoxLayout(choice);
    m_chooser = new ConnectionChooser(choice, "comboKapcsolatok", ConnectionChooser::Lock::WhileConnected);
    choiceLayout->addWidget(m_chooser);
    // activated fires only on the user's choice, not on setCurrentIndex in load or render. The
    // connection list timer is stopped before the change runs as a core event.
    connect(m_chooser, &QComboBox::activated, this, [this] {
        m_core.stopConnectionListTimer();
        m_core.runEvent(
            [this] { m_core.tariffEditor().comboKapcsolatokChange(utf8(m_chooser->currentText())); });
    });
    layout->addWidget(choice);
    layout->addWidget(buildTariffGroup());
    layout->addStretch(1);
}

QWidget* TariffsPage::buildTariffGroup() {
    m_group = named(new QGroupBox(this), "GroupBox3");
    auto* grid = new QGridLayout(m_group);
    grid->addWidget(named(new QLabel(QStringLiteral("Hétköznap"), m_group), "Label10"), 1, 0);
    grid->addWidget(named(new QLabel(QStringLiteral("Hétvégén"), m_group), "Label11"), 2, 0);
    grid->addWidget(named(new QLabel(QStringLiteral("07:00 -18:00"), m_group), "Label12"), 0, 1);
    grid->addWidget(named(new QLabel(QStringLiteral("18:00 - 00:00"), m_group), "Label13"), 0, 2);
    grid->addWidget(named(new QLabel(QStringLiteral("00:00 - 07:00"), m_group), "Label14"), 0, 3);
    // Field i goes to grid row 1 + i / 3 and column 1 + i % 3, below the label row and right of
    // the label column. For example, i = 4 lands on row 2, column 2, under the 18:00 - 00:00
    // label.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        QLineEdit* field = named(new QLineEdit(m_group), fieldNames[i]);
        field->installEventFilter(new AmountKeyFilter(field));
        grid->addWidget(field, 1 + static_cast<int>(i / 3), 1 + static_cast<int>(i % 3));
        // i is captured by value, so each field reports its own index to tariffEdited on every
        // text change.
        connect(field, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { m_core.tariffEditor().tariffEdited(i, utf8(text)); });
        m_fields[i] = field;
    }

    auto* feeRow = new QHBoxLayout;
    m_chbKapcsDij = named(new QCheckBox(QStringLiteral("Kapcsolási  díj  értéke:"), m_group), "chbKapcsDij");
    m_edKapcsolasiDijErteke = named(new QLineEdit(m_group), "edKapcsolasiDijErteke");
    m_edKapcsolasiDijErteke->installEventFilter(new AmountKeyFilter(m_edKapcsolasiDijErteke));
    feeRow->addWidget(m_chbKapcsDij);
    feeRow->addWidget(m_edKapcsolasiDijErteke);
    feeRow->addWidget(new QLabel(QStringLiteral("Ft"), m_group));
    feeRow->addStretch(1);
    grid->addLayout(feeRow, 3, 0, 1, 4);
    connect(m_chbKapcsDij, &QCheckBox::clicked, this,
            [this](bool on) { m_core.tariffEditor().chbKapcsDijClick(on); });
    connect(m_edKapcsolasiDijErteke, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_core.tariffEditor().edKapcsolasiDijErtekeChange(utf8(text)); });
    // Leaving the fee field, or pressing Enter in it, runs edKapcsolasiDijErtekeExit as a core
    // event; the textChanged calls above have already passed each keystroke.
    connect(m_edKapcsolasiDijErteke, &QLineEdit::editingFinished, this,
            [this] { m_core.runEvent([this] { m_core.tariffEditor().edKapcsolasiDijErtekeExit(); }); });

    m_save = named(new QPushButton(QStringLiteral("Új tarifák elmentése"), m_group), "BitBtn5");
    // Starts disabled; only render turns it on, from tariffs.saveEnabled.
    m_save->setEnabled(false);
    grid->addWidget(m_save, 4, 0, 1, 4, Qt::AlignRight);
    connect(m_save, &QPushButton::clicked, this,
            [this] { m_core.runEvent([this] { m_core.BitBtn5Click(); }); });
    return m_group;
}

Aspects TariffsPage::watches() const {
    return Aspect::Session | Aspect::Window | Aspect::Phonebook;
}

void TariffsPage::load(const MainWindowState& state) {
    m_chooser->load(state);
    // Nothing is chosen until the user chooses: the caption says so.
    m_chooser->setCurrentIndex(-1);
    // The full render re-selects tariffs.connection when it is not empty, so the cleared selection
    // stays only while the editor holds no connection.
    render(state, AllAspects);
}

void TariffsPage::render(const MainWindowState& state, Aspects aspects) {
    m_chooser->render(state, aspects);
    // Session decides whether the tariff group accepts input; Phonebook reaches this page only
    // through the chooser's own render.
    if (has(aspects, Aspect::Session))
        m_group->setEnabled(state.session.connectionSettingsEnabled);
    if (!has(aspects, Aspect::Window))
        return;
    const TariffEditorState& tariffs = state.tariffs;
    m_group->setTitle(qs(tariffs.caption));
    // findText gives -1 for a name not in the list, which clears the selection; an empty name
    // leaves the selection as it is.
    if (!tariffs.connection.empty())
        m_chooser->setCurrentIndex(m_chooser->findText(qs(tariffs.connection)));
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        showText(m_fields[i], tariffs.fields[i]);
    m_chbKapcsDij->setChecked(tariffs.chbKapcsDijChecked);
    showText(m_edKapcsolasiDijErteke, tariffs.edKapcsolasiDijErteke);
    m_edKapcsolasiDijErteke->setEnabled(tariffs.feeFieldEnabled);
    m_save->setEnabled(tariffs.saveEnabled);
}

} // namespace vonalor
