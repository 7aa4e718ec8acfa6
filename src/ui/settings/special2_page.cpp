/*
 * Builds the second special settings tab: check boxes and two starting-tab lists bound directly to
 * named settings, plus export and import of the settings file. Each flag box and list is recorded
 * with its setting name in m_flags or m_lists, so loadStoredChoices can reread them all on load
 * and on every show. A user change writes its setting as a core event. Import also runs as a core
 * event and reports its notes. It then either shows the notice from importRestartNotice and keeps
 * running, or closes the window and hooks restartProgram to the application's quit.
 */
#include "ui/settings/special2_page.h"

#include "core/startup.h"
#include "platform/dialogs.h"
#include "settings/setting_names.h"
#include "settings/settings_export.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"
#include "ui/widget_builders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vonalor {

namespace {

// Notes after an import: the first ones, and how many more there were.
std::string notesText(const ImportPlan& plan) {
    // At most 15 notes are listed, one per line: with 20 notes the text has 15 lines and then one
    // saying there are 5 more; with no notes it is empty.
    std::string text;
    const std::size_t shown = std::min<std::size_t>(plan.notes.size(), 15);
    for (std::size_t i = 0; i < shown; ++i)
        text += importNoteText(plan.notes[i]) + "\n";
    if (plan.notes.size() > shown)
        text += "... és további " + std::to_string(plan.notes.size() - shown) + " sor\n";
    return text;
}

} // namespace

Special2Page::Special2Page(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet14", parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFlagGroup(
        QStringLiteral("Automatikus böngésző indítás"), "GroupBox24",
        flagBox(QStringLiteral("Ha létrejön a kapcsolat nyíljon meg az alapértelmezett böngésző"),
                "checkAutBong", setting::AutBong)));
    layout->addWidget(buildMinimiseGroup());
    layout->addWidget(buildFlagGroup(
        QStringLiteral("Cookiek automatikus   törlése"), "GroupBox25",
        flagBox(QStringLiteral("Kapcsolat bontásakor internetes temp mappa automatikus üritése"),
                "checkCookie", setting::AutoCookie)));
    layout->addWidget(buildLooksGroup());
    layout->addWidget(buildTransferGroup());
    layout->addStretch(1);
    tightenGroups(this);
}

// The state is unused: every value on this page comes from the settings store.
void Special2Page::load(const MainWindowState&) {
    loadStoredChoices();
    loadImportBoxes();
}

QCheckBox* Special2Page::flagBox(const QString& caption, const char* name, std::string_view setting) {
    auto* box = named(new QCheckBox(caption, this), name);
    // Recording the box with its setting lets loadStoredChoices check it again from the store. The
    // setting view is kept here and in the lambda, so the text it refers to must outlive the page.
    m_flags.emplace_back(box, setting);
    // A click stores the value at once.
    connect(box, &QCheckBox::clicked, this, [this, setting](bool checked) {
        // A checked box is stored as "1" and an unchecked one as "0", which is what
        // loadStoredChoices compares against.
        m_core.runEvent(
            [this, setting, checked] { m_core.ports().store.WriteSetting(setting, checked ? "1" : "0"); });
    });
    return box;
}

QWidget* Special2Page::buildFlagGroup(const QString& title, const char* name, QCheckBox* box) {
    auto* group = namedGroup(title, this, name);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(box);
    return group;
}

QComboBox* Special2Page::startingTabList(const QStringList& captions, const char* name,
                                         std::string_view setting) {
    QComboBox* list = pickOnlyCombo(this, name);
    list->addItems(captions);
    // The stored value is the position in captions, so reordering the captions changes what every
    // stored number selects.
    m_lists.emplace_back(list, setting);
    // The entry's index is what the window reads when it is shown.
    connect(list, &QComboBox::activated, this, [this, setting](int index) {
        m_core.runEvent(
            [this, setting, index] { m_core.ports().store.WriteSetting(setting, std::to_string(index)); });
    });
    return list;
}

QWidget* Special2Page::buildLooksGroup() {
    auto* group = namedGroup(QStringLiteral("Megjelenés tulajdonságai"), this, "GroupBox27");
    auto* form = new QFormLayout(group);
    // Eight entries, indexes 0 to 7, stored under FoablaknalAktFul.
    QComboBox* mainTab =
        startingTabList({QStringLiteral("Általános"), QStringLiteral("Tarifák"), QStringLiteral("Költségek"),
                         QStringLiteral("Letöltés"), QStringLiteral("Kapcsolatok"),
                         QStringLiteral("Beállítások"), QStringLiteral("Napló"), QStringLiteral("Névjegy")},
                        "ComboFoAktFul", setting::FoablaknalAktFul);
    // "Speciális 3" has no entry: it cannot be the tab "Beállítások" opens on.
    QComboBox* settingsTab = startingTabList(
        {QStringLiteral("Feladatok"), QStringLiteral("Diagram"), QStringLiteral("Gyorsbillentyűk"),
         QStringLiteral("Konfiguráció"), QStringLiteral("Speciális"), QStringLiteral("Speciális II"),
         QStringLiteral("Karbantartás"), QStringLiteral("Biztonság")},
        "ComboBeallAktFul", setting::BeallitasnalAktFul);
    form->addRow(QStringLiteral("Főablak megjelenitésekor aktív fül legyen: "), mainTab);
    form->addRow(QStringLiteral("Beállítások fül kiválasztásakor aktív legyen:"), settingsTab);
    return group;
}

void Special2Page::loadStoredChoices() {
    SettingsStore& store = m_core.ports().store;
    // Only the exact text "1" checks a box; a missing or different value leaves it unchecked.
    for (const auto& [box, setting] : m_flags)
        box->setChecked(store.ReadSettingQuiet(setting) == "1");
    for (const auto& [list, setting] : m_lists) {
        // A missing or unknown index leaves no entry chosen.
        bool number = false;
        const int index = QString::fromStdString(store.ReadSettingQuiet(setting)).toInt(&number);
        // With eight entries, a stored "3" selects the fourth entry, while "8", "-1" or "x" leave
        // none chosen.
        list->setCurrentIndex(number && index >= 0 && index < list->count() ? index : -1);
    }
}

QWidget* Special2Page::buildMinimiseGroup() {
    auto* group = namedGroup(QStringLiteral("Program minimalizálása"), this, "GroupBoxMinim");
    auto* layout = new QVBoxLayout(group);
    // Both boxes are kept as members as well as in m_flags.
    m_startMinimised =
        flagBox(QStringLiteral("Program minimalizálása minden induláskor"), "chbIndulMin", setting::IndulMin);
    m_dialMinimises = flagBox(QStringLiteral("Kapcsolat tárcsázásakor a program minimalizálódjon a tálcára"),
                              "CheckCsatMin", setting::CsatMin);
    layout->addWidget(m_startMinimised);
    layout->addWidget(m_dialMinimises);
    return group;
}

QWidget* Special2Page::buildTransferGroup() {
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
        // All three boxes share one handler, which writes the whole choice each time any one of
        // them is clicked.
        connect(box, &QCheckBox::clicked, this, [this] { importBoxClicked(); });
    }
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getSaveFileName(this, QStringLiteral("Vonalor adatok mentése"), {},
                                         QStringLiteral("Vonalor konfigurációs fájl (*.vlr)"));
        // An empty name means the dialog was cancelled, and nothing is written.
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
        // The import runs as a core event; the restart, when it is due, starts only after runEvent
        // has returned.
        m_core.runEvent([&] { imported = importFrom(file); });
        if (imported == Imported::RestartDue)
            restart();
    });
    return group;
}

// Rereads the flags, lists and import boxes on every show, so the page shows what the store holds
// each time it appears.
void Special2Page::showEvent(QShowEvent* event) {
    loadStoredChoices();
    loadImportBoxes();
    CorePage::showEvent(event);
}

// The three boxes are decoded from the single text stored under ImportParameterName, which
// importBoxClicked writes.
void Special2Page::loadImportBoxes() {
    const ImportChoice choice =
        importChoiceFromText(m_core.ports().store.ReadSettingQuiet(ImportParameterName));
    m_importTariffs->setChecked(choice.tariffs);
    m_importDiscounts->setChecked(choice.discounts);
    m_importTotals->setChecked(choice.totals);
}

void Special2Page::importBoxClicked() {
    const ImportChoice choice{m_importTariffs->isChecked(), m_importDiscounts->isChecked(),
                              m_importTotals->isChecked()};
    m_core.ports().store.WriteSetting(ImportParameterName, importParameterText(choice));
}

void Special2Page::exportTo(const QString& file) {
    const CorePorts& ports = m_core.ports();
    const ExportResult result = exportSettings(ports.store, exportFileName(file.toStdString()));
    // On failure only the error is shown and no log entry is added.
    if (!result.written) {
        ports.dialogs.plainError(result.error);
        return;
    }
    ports.log.AddProgramLogEntry(ProgramLog::Event, ExportedEventText);
    // A successful export still reports each value it left out, one per line, under an explanatory
    // first line.
    if (!result.skipped.empty()) {
        std::string text = "Ezek az értékek sortörést, | jelet vagy nem szöveges bájtokat tartalmaznak, "
                           "ezért kimaradtak a mentésből:\n";
        for (const std::string& skipped : result.skipped)
            text += skipped + "\n";
        ports.dialogs.plainNotice(text);
    }
}

Special2Page::Imported Special2Page::importFrom(const QString& file) {
    const CorePorts& ports = m_core.ports();
    const MainWindowState& state = m_core.state();
    // The choice comes from the boxes as they stand now, the same values importBoxClicked has
    // stored.
    const ImportChoice choice{m_importTariffs->isChecked(), m_importDiscounts->isChecked(),
                              m_importTotals->isChecked()};
    const ImportResult result =
        importSettings(ports.store, file.toStdString(), choice, state.phonebook.entries, true);
    // A failed import shows its error after a fixed first line and leaves the program running.
    if (!result.written) {
        ports.dialogs.plainError("Az importálás nem történt meg:\n" + result.error);
        return Imported::Nothing;
    }
    ports.log.AddProgramLogEntry(ProgramLog::Event, ImportedEventText);
    if (!result.plan.notes.empty())
        ports.dialogs.plainNotice(notesText(result.plan));
    // The program counts as connected when the session's status label differs from the "Nincs
    // Kapcsolat" text; the name falls back to lbKapcsNeve when connectionName is empty.
    const bool connected = state.session.lbKapcsAllap != "Nincs Kapcsolat";
    const std::string name =
        state.session.connectionName.empty() ? state.session.lbKapcsNeve : state.session.connectionName;
    // A non-empty notice is shown and the program keeps running; an empty notice means the restart
    // goes ahead.
    if (const std::string notice = importRestartNotice(connected, name); !notice.empty()) {
        ports.dialogs.plainNotice(notice);
        return Imported::KeepRunning;
    }
    return Imported::RestartDue;
}

void Special2Page::restart() {
    // The new copy starts once this one has closed its books and saved its logs; it passes the
    // instance check because Ujraindit is "1" until it has started.
    QStringList arguments = qApp->property(RestartArgumentsProperty).toStringList();
    if (arguments.isEmpty())
        arguments = QApplication::arguments().mid(1);
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit().toStdString());
    SettingsStore& store = m_core.ports().store;
    // The quit handler captures the store by reference, and the executable path and arguments by
    // value, so the store must still exist when aboutToQuit is emitted.
    const QMetaObject::Connection afterClose =
        connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                [&store, executable = QApplication::applicationFilePath().toLocal8Bit().toStdString(),
                 words] { restartProgram(store, executable, words); });
    // A close the window refused leaves the program running, and no restart waiting.
    if (!window()->close())
        disconnect(afterClose);
}

} // namespace vonalor
