/*
 * Runs the dialog that picks one phonebook entry. Each showing refills the combo from readEntries
 * with nothing chosen, and the single button switches between its OK and cancel looks as the pick
 * changes. However the dialog ends, finish passes the pick, or an empty string, to onClosed once
 * per showing.
 */
#include "ui/connection_chooser_window.h"

#include "ui/qt_text.h"
#include "ui/widget_builders.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vonalor {

TfrmKapcsolatok::TfrmKapcsolatok(std::function<std::vector<std::string>()> readEntries,
                                 std::function<void(const std::string&)> onClosed, QWidget* parent)
    : QDialog(parent), m_readEntries(std::move(readEntries)), m_onClosed(std::move(onClosed)) {
    setObjectName(QStringLiteral("TfrmKapcsolatok"));
    setWindowTitle(QStringLiteral("Nincs aktív kapcsolatot"));
    // A title without buttons: the window is left through its own button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* group =
        namedGroup(QStringLiteral("Válassza ki a  módosítani kívánt kapcsolatot !"), this, "GroupBox1");
    auto* groupLayout = new QVBoxLayout(group);
    m_entries = pickOnlyCombo(group, "comboKapcs");
    groupLayout->addWidget(m_entries);
    layout->addWidget(group);
    m_button = named(new QPushButton(this), "BitBtn1");
    m_button->setAutoDefault(false);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    connect(m_entries, &QComboBox::currentIndexChanged, this, [this] { showChoice(); });
    connect(m_button, &QPushButton::clicked, this, [this] {
        // Pressing the button with nothing chosen still closes the window; m_chosen stays false,
        // so finish reports an empty name.
        if (m_entries->currentIndex() >= 0)
            m_chosen = true;
        close();
    });
}

void TfrmKapcsolatok::showChoice() {
    const bool chosen = m_entries->currentIndex() >= 0;
    m_button->setText(chosen ? QStringLiteral("Rendben") : QStringLiteral("Mégse"));
    m_button->setIcon(
        style()->standardIcon(chosen ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCancelButton));
}

void TfrmKapcsolatok::showEvent(QShowEvent* event) {
    m_chosen = false;
    m_finished = false;
    {
        // Signals are blocked while refilling, so currentIndexChanged does not fire for each added
        // entry; that is why showChoice is called by hand below.
        const QSignalBlocker quiet(m_entries);
        m_entries->clear();
        for (const std::string& entry : m_readEntries())
            m_entries->addItem(qs(entry));
        m_entries->setCurrentIndex(-1);
    }
    showChoice();
    adjustSize();
    // The dialog is centred on its owner's geometry; without a parent it keeps the position Qt
    // gives it.
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TfrmKapcsolatok::finish() {
    // Told once per showing, whichever way the window goes (its button, Esc, the system).
    if (std::exchange(m_finished, true))
        return;
    const std::string chosen = m_chosen ? utf8(m_entries->currentText()) : std::string();
    if (m_onClosed)
        m_onClosed(chosen);
}

void TfrmKapcsolatok::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (event->isAccepted())
        finish();
}

// Esc reaches done through QDialog::reject without any close event, so this path covers what
// closeEvent does not.
void TfrmKapcsolatok::done(int result) {
    QDialog::done(result);
    finish();
}

} // namespace vonalor
