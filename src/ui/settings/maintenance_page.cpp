/*
 * Builds the maintenance tab with a single chooser for the system's default connection. A user
 * pick is sent to the phonebook editor as a core event. load selects the stored default after
 * filling the list, and render selects it again whenever the Phonebook aspect changes.
 */
#include "ui/settings/maintenance_page.h"

#include "ui/qt_text.h"
#include "ui/widget_builders.h"

#include <QComboBox>

namespace vonalor {

MaintenancePage::MaintenancePage(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet16", parent) {
    auto* layout = new QVBoxLayout(this);
    buildDefaultConnectionGroup(layout);
    layout->addStretch(1);
}

void MaintenancePage::buildDefaultConnectionGroup(QVBoxLayout* layout) {
    auto* group = namedGroup(QStringLiteral("Alapértelmezett kapcsolat"), this, "GroupBoxAlapKapcs");
    auto* groupLayout = new QVBoxLayout(group);
    m_defaultConnection =
        new ConnectionChooser(group, "ComboAlapKapcs", ConnectionChooser::Lock::WhileConnected);
    groupLayout->addWidget(m_defaultConnection);
    layout->addWidget(group);
    // The user's pick only; the program's own selection writes nothing.
    connect(m_defaultConnection, &QComboBox::activated, this, [this](int index) {
        // The text is taken from the activated index and copied into the event.
        const std::string entry = utf8(m_defaultConnection->itemText(index));
        m_core.runEvent([this, entry] { m_core.phonebookEditor().ComboAlapKapcsChange(entry); });
    });
}

Aspects MaintenancePage::watches() const {
    return Aspect::Session | Aspect::Phonebook;
}

void MaintenancePage::showDefaultConnection(const MainWindowState& state) {
    // The selection stays as it was when the default is not among the entries.
    const int index = m_defaultConnection->findText(qs(state.phonebookEdit.defaultConnection));
    if (index >= 0)
        m_defaultConnection->setCurrentIndex(index);
}

void MaintenancePage::load(const MainWindowState& state) {
    m_defaultConnection->load(state);
    showDefaultConnection(state);
}

void MaintenancePage::render(const MainWindowState& state, Aspects aspects) {
    m_defaultConnection->render(state, aspects);
    // Session changes reach only the chooser's own render; Phonebook also reselects the default,
    // after the chooser has rendered.
    if (has(aspects, Aspect::Phonebook))
        showDefaultConnection(state);
}

} // namespace vonalor
