/*
 * A pick-only combo box over the phonebook entries, refilled from the main window state. When
 * locked while connected, it is enabled only as the session allows.
 */
#include "ui/connection_chooser.h"

#include "ui/qt_text.h"
#include "ui/typing_refused.h"

namespace vonalor {

ConnectionChooser::ConnectionChooser(QWidget* parent, const char* name, Lock lock)
    : QComboBox(parent), m_lock(lock) {
    setObjectName(QString::fromLatin1(name));
    setEditable(false);
    refuseTyping(this); // an entry can only be picked
}

void ConnectionChooser::load(const MainWindowState& state) {
    clear();
    for (const std::string& entry : state.phonebook.entries)
        addItem(qs(entry));
}

void ConnectionChooser::render(const MainWindowState& state, Aspects aspects) {
    if (has(aspects, Aspect::Phonebook)) {
        const QString chosen = currentText();
        load(state);
        // The previous pick is kept by its text; when that entry is gone, findText gives -1 and
        // nothing is chosen.
        setCurrentIndex(findText(chosen));
    }
    if (m_lock == Lock::WhileConnected && has(aspects, Aspect::Session))
        setEnabled(state.session.connectionSettingsEnabled);
}

} // namespace vonalor
