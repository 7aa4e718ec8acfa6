/*
 * Shows the simulated dialer's system windows as ordinary Qt dialogs owned by the main window. The
 * constructor registers the object with the simulator, and the destructor removes it again, so the
 * simulator calls the three show methods only while this object exists. Each show method builds a
 * fresh non-modal dialog, fills it from the simulator's current data, and returns at once. When
 * the user confirms, the dialog's button handler passes the result back to the simulator. A failed
 * write leaves the dialog open: the properties window reports the error through Dialogs, and the
 * wizard shows it in its own label.
 */
#include "ui/sim_system_windows.h"

#include "platform/dialogs.h"
#include "ui/qt_text.h"
#include "ui/widget_builders.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vonalor {

namespace {

// Every system window deletes itself when closed, so callers never keep or free the pointer. When
// the owner widget is already gone, the QPointer yields null and the dialog becomes a top-level
// window.
QDialog* systemWindow(QWidget* owner, const char* name, const QString& title) {
    auto* window = named(new QDialog(owner), name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    return window;
}

} // namespace

QtSimSystemWindows::QtSimSystemWindows(SimRas& ras, Dialogs& dialogs, QWidget* owner)
    : m_ras(ras), m_dialogs(dialogs), m_owner(owner) {
    m_ras.setSystemWindows(this);
}

QtSimSystemWindows::~QtSimSystemWindows() {
    m_ras.setSystemWindows(nullptr);
}

// Only a SimRas gets windows; with any other Ras the cast fails and the caller receives null.
std::unique_ptr<QtSimSystemWindows> QtSimSystemWindows::bindTo(Ras& ras, Dialogs& dialogs, QWidget* owner) {
    auto* sim = dynamic_cast<SimRas*>(&ras);
    if (!sim)
        return nullptr;
    return std::make_unique<QtSimSystemWindows>(*sim, dialogs, owner);
}

void QtSimSystemWindows::showConnectDialog(const std::string& entry) {
    QDialog* window = systemWindow(m_owner, "SimConnectDialog", qs(ConnectDialogTitle + entry));
    auto* form = new QFormLayout(window);
    // An entry with no stored dial parameters opens with empty user name and password fields.
    const auto params = m_ras.dialParams(entry).value_or(RasDialParams{});
    auto* user = named(new QLineEdit(qs(params.userName), window), "SimUserName");
    auto* password = named(new QLineEdit(qs(params.password), window), "SimPassword");
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Felhasználónév:"), user);
    form->addRow(QStringLiteral("Jelszó:"), password);
    auto* dial = new QPushButton(qs(DialButtonText), window);
    auto* cancel = new QPushButton(QStringLiteral("Mégse"), window);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(dial);
    row->addWidget(cancel);
    form->addRow(row);
    // The lambda copies the entry name because it runs after this method has returned; using the
    // window as context disconnects it once the dialog is deleted.
    QObject::connect(dial, &QPushButton::clicked, window, [this, window, dial, entry] {
        // Pressed once: a second press (the user's and the watcher's) dials nothing more.
        dial->setEnabled(false);
        m_ras.dialPressed(entry);
        window->close();
    });
    QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::close);
    window->show();
}

void QtSimSystemWindows::showEntryProperties(const std::string& entry) {
    // With no properties for the entry, no window opens at all.
    const auto properties = m_ras.entryProperties(entry);
    if (!properties)
        return;
    QDialog* window = systemWindow(m_owner, "SimEntryProperties", qs(entry + " tulajdonságai"));
    auto* form = new QFormLayout(window);
    auto* phone = named(new QLineEdit(qs(properties->phoneNumber), window), "SimPhoneNumber");
    auto* device = named(new QComboBox(window), "SimDevice");
    // The device list is copied once, and the accept handler captures that copy, so combo indices
    // always refer to this snapshot even if the simulator's devices change while the window is
    // open.
    const std::vector<RasDevice> devices = m_ras.devices();
    for (const RasDevice& d : devices)
        device->addItem(qs(d.name));
    // When several devices share the stored name, the last one wins. With no match the combo keeps
    // its first item, which Qt selects when the first item is added, so OK would then write that
    // device.
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].name == properties->deviceName)
            device->setCurrentIndex(static_cast<int>(i));
    }
    form->addRow(QStringLiteral("Telefonszám:"), phone);
    form->addRow(QStringLiteral("Eszköz:"), device);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    QObject::connect(
        buttons, &QDialogButtonBox::accepted, window, [this, window, phone, device, devices, entry] {
            RasEntryProperties changed{utf8(phone->text()), {}, {}};
            const int index = device->currentIndex();
            // With an empty device list the index is -1, so the device name and type stay empty in
            // the written properties.
            if (index >= 0 && index < static_cast<int>(devices.size())) {
                changed.deviceName = devices[static_cast<std::size_t>(index)].name;
                changed.deviceType = devices[static_cast<std::size_t>(index)].type;
            }
            const RasOutcome written = m_ras.setEntryProperties(entry, changed);
            // On failure the window stays open, and a generic text is used when the simulator
            // gives no reason.
            if (!written) {
                m_dialogs.plainError(written.problem.empty() ? "A kapcsolat tulajdonságai nem menthetők."
                                                             : written.problem);
                return;
            }
            window->close();
        });
    window->show();
}

void QtSimSystemWindows::showNewConnectionWizard() {
    QDialog* window =
        systemWindow(m_owner, "SimNewConnectionWizard", QStringLiteral("Új kapcsolat varázsló"));
    auto* layout = new QVBoxLayout(window);
    auto* form = new QFormLayout;
    auto* name = named(new QLineEdit(window), "SimEntryName");
    form->addRow(QStringLiteral("A kapcsolat neve:"), name);
    layout->addLayout(form);
    auto* problem = named(new QLabel(window), "SimProblem");
    problem->setWordWrap(true);
    layout->addWidget(problem);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    QObject::connect(buttons, &QDialogButtonBox::accepted, window, [this, window, name, problem] {
        const RasOutcome added = m_ras.addEntry(utf8(name->text()));
        if (!added) {
            // The wizard stays, so the name can be corrected.
            problem->setText(added.problem.empty() ? QStringLiteral("A kapcsolat nem hozható létre.")
                                                   : qs(added.problem));
            return;
        }
        window->close();
    });
    window->show();
}

} // namespace vonalor
