/*
 * Builds the phonebook tab: a list of entry names, five fields holding the selected entry's
 * values, and four buttons. Each user action goes to the core's phonebook editor inside runEvent.
 * State comes back through load() and render(). listEntries() rebuilds the list only when the
 * names differ and reselects the state's selected entry with signals blocked. showFields() copies
 * values in only when the load counter has moved. lock() enables the controls from the session and
 * editor flags.
 */
#include "ui/pages/connections_page.h"

#include "ui/qt_text.h"
#include "ui/widget_builders.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vonalor {

namespace {

// The password field masks with "*", whatever the desktop's style draws.
class StarMaskStyle final : public QProxyStyle {
public:
    // For the password-character hint this returns the code of '*'; every other hint goes to the
    // wrapped style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

ConnectionsPage::ConnectionsPage(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet5", parent) {
    auto* layout = new QVBoxLayout(this);
    m_entries = named(new QListWidget(this), "lbKapcsolatok");
    layout->addWidget(m_entries);

    auto* form = new QFormLayout;
    m_name = named(new QLineEdit(this), "edKapcsNeve");
    m_userName = named(new QLineEdit(this), "edFelNev");
    m_password = named(new QLineEdit(this), "edJelszo");
    // Parented to the field so it is deleted with it, since setStyle does not take ownership of
    // the style.
    auto* mask = new StarMaskStyle;
    mask->setParent(m_password);
    m_password->setStyle(mask);
    m_password->setEchoMode(QLineEdit::Password);
    m_phoneNumber = named(new QLineEdit(this), "edTelSzam");
    m_devices = pickOnlyCombo(this, "combEszTip");
    form->addRow(QStringLiteral("Kapcsolat neve : "), m_name);
    form->addRow(QStringLiteral("Felhasználói név :"), m_userName);
    form->addRow(QStringLiteral("Jelszó :"), m_password);
    form->addRow(QStringLiteral("Telefonszám"), m_phoneNumber);
    form->addRow(QStringLiteral("Eszköz típusa : "), m_devices);
    layout->addLayout(form);
    // Nothing to change until an entry's values are loaded.
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_name, m_userName, m_password, m_phoneNumber, m_devices})
        field->setEnabled(false);

    m_dial = named(new QPushButton(QStringLiteral("Kapcsolat tárcsázása"), this), "BitBtn6");
    m_loadValues = named(new QPushButton(QStringLiteral("Eredeti értékek betöltése"), this), "BitBtn1");
    m_save = named(new QPushButton(QStringLiteral("Változások elmentése"), this), "BitBtn3");
    m_newEntry = named(new QPushButton(QStringLiteral("Új kapcsolat létrehozása"), this), "BitBtn14");
    // Dial stays off until lock() finds both the session and the editor allowing it.
    m_dial->setEnabled(false);
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_dial, 0, 0);
    buttons->addWidget(m_loadValues, 0, 1);
    buttons->addWidget(m_save, 1, 0);
    buttons->addWidget(m_newEntry, 1, 1);
    layout->addLayout(buttons);

    // A null item, for instance after the list is cleared, gives an empty entry name.
    auto entryOf = [](QListWidgetItem* item) { return item ? utf8(item->text()) : std::string(); };
    // Choosing a row only selects the entry; a click also loads its stored values, and a double
    // click dials it. A click on a new row fires both this signal and itemClicked.
    connect(m_entries, &QListWidget::currentItemChanged, this, [this, entryOf](QListWidgetItem* item) {
        m_core.runEvent([this, entry = entryOf(item)] { m_core.phonebookEditor().select(entry); });
    });
    connect(m_entries, &QListWidget::itemClicked, this, [this, entryOf](QListWidgetItem* item) {
        m_core.runEvent([this, entry = entryOf(item)] {
            m_core.phonebookEditor().select(entry);
            m_core.phonebookEditor().BitBtn1Click();
        });
    });
    connect(m_entries, &QListWidget::itemDoubleClicked, this, [this, entryOf](QListWidgetItem* item) {
        m_core.runEvent([this, entry = entryOf(item)] {
            m_core.phonebookEditor().select(entry);
            m_core.BitBtn6Click();
        });
    });
    connect(m_dial, &QPushButton::clicked, this,
            [this] { m_core.runEvent([this] { m_core.BitBtn6Click(); }); });
    connect(m_loadValues, &QPushButton::clicked, this,
            [this] { m_core.runEvent([this] { m_core.phonebookEditor().BitBtn1Click(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The fields are read when the button is clicked and copied into the event. With no device
        // picked, currentIndex() gives -1.
        const EntryFields fields{utf8(m_name->text()), utf8(m_userName->text()), utf8(m_password->text()),
                                 utf8(m_phoneNumber->text()), m_devices->currentIndex()};
        m_core.runEvent([this, fields] { m_core.phonebookEditor().BitBtn3Click(fields); });
    });
    connect(m_newEntry, &QPushButton::clicked, this,
            [this] { m_core.runEvent([this] { m_core.phonebookEditor().BitBtn14Click(); }); });
}

Aspects ConnectionsPage::watches() const {
    return Aspect::Session | Aspect::Phonebook;
}

void ConnectionsPage::chooseRow(int row) {
    // Blocked so that a selection made by the program is not sent back to the core as a user
    // choice.
    const QSignalBlocker quiet(m_entries);
    m_entries->setCurrentRow(row);
}

void ConnectionsPage::listEntries(const MainWindowState& state) {
    const std::vector<std::string>& entries = state.phonebook.entries;
    // The list counts as the same only when the count and every name match in order; the same
    // names in a new order trigger a rebuild.
    bool same = m_entries->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < m_entries->count(); ++i)
        same = utf8(m_entries->item(i)->text()) == entries[static_cast<std::size_t>(i)];
    // The items stay while the list is the same: a click's own item must outlive its handler.
    if (!same) {
        const QSignalBlocker quiet(m_entries);
        m_entries->clear();
        for (const std::string& entry : entries)
            m_entries->addItem(qs(entry));
    }
    const auto chosen = std::find(entries.begin(), entries.end(), state.phonebookEdit.selected);
    // -1 clears the selection when the selected name is not in the list.
    chooseRow(chosen == entries.end() ? -1 : static_cast<int>(chosen - entries.begin()));
}

void ConnectionsPage::showFields(const PhonebookEditState& edit) {
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_name, m_userName, m_password, m_phoneNumber, m_devices})
        field->setEnabled(edit.fieldsEnabled);
    // The fields are filled on a load only, so what the user typed stays through other changes.
    if (edit.loads == m_shownLoads)
        return;
    m_shownLoads = edit.loads;
    m_name->setText(qs(edit.edKapcsNeve));
    m_userName->setText(qs(edit.edFelNev));
    m_password->setText(qs(edit.edJelszo));
    m_phoneNumber->setText(qs(edit.edTelSzam));
    m_devices->setCurrentIndex(edit.combEszTip);
}

void ConnectionsPage::lock(const MainWindowState& state) {
    // The session flag gates the list, Load and Save, while Dial needs the editor's flag too; New
    // entry is never disabled here.
    const bool free = state.session.connectionSettingsEnabled;
    m_entries->setEnabled(free);
    m_loadValues->setEnabled(free);
    m_save->setEnabled(free);
    m_dial->setEnabled(free && state.phonebookEdit.dialEnabled);
}

void ConnectionsPage::load(const MainWindowState& state) {
    listEntries(state);
    // The device list is filled only here, and index -1 leaves no device shown until an entry's
    // values are loaded.
    m_devices->clear();
    for (const RasDevice& device : state.phonebook.devices)
        m_devices->addItem(qs(device.name));
    m_devices->setCurrentIndex(-1);
}

void ConnectionsPage::render(const MainWindowState& state, Aspects aspects) {
    if (has(aspects, Aspect::Phonebook)) {
        listEntries(state);
        showFields(state.phonebookEdit);
    }
    // Phonebook changes also recheck the locks, since they can change dialEnabled.
    if (has(aspects, Aspect::Session) || has(aspects, Aspect::Phonebook))
        lock(state);
}

} // namespace vonalor
