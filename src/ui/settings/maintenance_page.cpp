#include "ui/settings/maintenance_page.h"

#include "core/startup.h"
#include "platform/dialogs.h"
#include "settings/settings_export.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"
#include "ui/qt_text.h"
#include "ui/widget_builders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>

namespace vonalor {

namespace {

// Notes after an import: the first ones, and how many more there were.
std::string notesText(const ImportPlan& plan) {
    std::string text;
    const std::size_t shown = std::min<std::size_t>(plan.notes.size(), 15);
    for (std::size_t i = 0; i < shown; ++i)
        text += importNoteText(plan.notes[i]) + "\n";
    if (plan.notes.size() > shown)
        text += "... és további " + std::to_string(plan.notes.size() - shown) + " sor\n";
    return text;
}

} // namespace

MaintenancePage::MaintenancePage(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet16", parent) {
    auto* layout = new QVBoxLayout(this);
    buildDefaultConnectionGroup(layout);
    layout->addWidget(buildTransferGroup());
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
        const std::string entry = utf8(m_defaultConnection->itemText(index));
        m_core.runEvent([this, entry] { m_core.phonebookEditor().ComboAlapKapcsChange(entry); });
    });
}

QWidget* MaintenancePage::buildTransferGroup() {
    auto* group = namedGroup(QStringLiteral("Beállítások exportálása és importálása"), this, "GroupBox26");
    auto* layout = new QVBoxLayout(group);
    auto* buttons = new QHBoxLayout;
    auto* exportButton = named(new QPushButton(QStringLiteral("Adatok exportálása"), group), "btnExport");
    auto* importButton = named(new QPushButton(QStringLiteral("Adatok importálása"), group), "btnImport");
    buttons->addWidget(exportButton);
    buttons->addWidget(importButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_importTariffs =
        named(new QCheckBox(QStringLiteral("Tarifák íródjanak felül"), group), "chbImportTarif");
    m_importDiscounts =
        named(new QCheckBox(QStringLiteral("Kedvezmények írjódjanak felül"), group), "chbImportKedv");
    m_importTotals = named(new QCheckBox(QStringLiteral("Költség- és időértékeket íródjanak felül"), group),
                           "chbImportKolt");
    for (QCheckBox* box : {m_importTariffs, m_importDiscounts, m_importTotals}) {
        layout->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this] { importBoxClicked(); });
    }
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getSaveFileName(this, QStringLiteral("Vonalor adatok mentése"), {},
                                         QStringLiteral("Vonalor konfigurációs fájl (*.vlr)"));
        if (!file.isEmpty())
            m_core.runEvent([&] { exportTo(file); });
    });
    connect(importButton, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, QStringLiteral("Vonalor adatok importálása"), {},
                                         QStringLiteral("Vonalor konfigurációs fájl [*.vlr] (*.vlr)"));
        if (file.isEmpty())
            return;
        Imported imported = Imported::Nothing;
        m_core.runEvent([&] { imported = importFrom(file); });
        if (imported == Imported::RestartDue)
            restart();
    });
    return group;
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
    loadImportBoxes();
}

void MaintenancePage::render(const MainWindowState& state, Aspects aspects) {
    m_defaultConnection->render(state, aspects);
    if (has(aspects, Aspect::Phonebook))
        showDefaultConnection(state);
}

void MaintenancePage::showEvent(QShowEvent* event) {
    loadImportBoxes();
    CorePage::showEvent(event);
}

void MaintenancePage::loadImportBoxes() {
    const ImportChoice choice =
        importChoiceFromText(m_core.ports().store.ReadSettingQuiet(ImportParameterName));
    m_importTariffs->setChecked(choice.tariffs);
    m_importDiscounts->setChecked(choice.discounts);
    m_importTotals->setChecked(choice.totals);
}

void MaintenancePage::importBoxClicked() {
    const ImportChoice choice{m_importTariffs->isChecked(), m_importDiscounts->isChecked(),
                              m_importTotals->isChecked()};
    m_core.ports().store.WriteSetting(ImportParameterName, importParameterText(choice));
}

void MaintenancePage::exportTo(const QString& file) {
    const CorePorts& ports = m_core.ports();
    const ExportResult result = exportSettings(ports.store, exportFileName(file.toStdString()));
    if (!result.written) {
        ports.dialogs.plainError(result.error);
        return;
    }
    ports.log.AddProgramLogEntry(ProgramLog::Event, ExportedEventText);
    if (!result.skipped.empty()) {
        std::string text = "Ezek az értékek sortörést, | jelet vagy nem szöveges bájtokat tartalmaznak, "
                           "ezért kimaradtak a mentésből:\n";
        for (const std::string& skipped : result.skipped)
            text += skipped + "\n";
        ports.dialogs.plainNotice(text);
    }
}

MaintenancePage::Imported MaintenancePage::importFrom(const QString& file) {
    const CorePorts& ports = m_core.ports();
    const MainWindowState& state = m_core.state();
    const ImportChoice choice{m_importTariffs->isChecked(), m_importDiscounts->isChecked(),
                              m_importTotals->isChecked()};
    const ImportResult result =
        importSettings(ports.store, file.toStdString(), choice, state.phonebook.entries, true);
    if (!result.written) {
        ports.dialogs.plainError("Az importálás nem történt meg:\n" + result.error);
        return Imported::Nothing;
    }
    ports.log.AddProgramLogEntry(ProgramLog::Event, ImportedEventText);
    if (!result.plan.notes.empty())
        ports.dialogs.plainNotice(notesText(result.plan));
    const bool connected = state.session.lbKapcsAllap != "Nincs Kapcsolat";
    const std::string name =
        state.session.connectionName.empty() ? state.session.lbKapcsNeve : state.session.connectionName;
    if (const std::string notice = importRestartNotice(connected, name); !notice.empty()) {
        ports.dialogs.plainNotice(notice);
        return Imported::KeepRunning;
    }
    return Imported::RestartDue;
}

void MaintenancePage::restart() {
    // The new copy starts once this one has closed its books and saved its logs; it passes the
    // instance check because Ujraindit is "1" until it has started.
    QStringList arguments = qApp->property(RestartArgumentsProperty).toStringList();
    if (arguments.isEmpty())
        arguments = QApplication::arguments().mid(1);
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit().toStdString());
    SettingsStore& store = m_core.ports().store;
    const QMetaObject::Connection afterClose =
        connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                [&store, executable = QApplication::applicationFilePath().toLocal8Bit().toStdString(),
                 words] { restartProgram(store, executable, words); });
    // A close the window refused leaves the program running, and no restart waiting.
    if (!window()->close())
        disconnect(afterClose);
}

} // namespace vonalor
