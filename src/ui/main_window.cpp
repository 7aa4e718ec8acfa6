/*
 * Builds the program's main window: a fixed-size tab control holding the main pages and a nested
 * settings tab control, plus a tray icon and a watcher for the system connect dialog, then
 * registers itself with the core as its view. The core reports what changed as a set of aspects
 * through changed(). render() reads the core's state and hands each page only the aspects it
 * watches, and changes that are traffic alone are batched through a 200 ms timer. Tab switches,
 * window state changes, moves and closes go back to the core. While render() runs, m_rendering
 * marks tab changes as the program's own so they are not reported back.
 */
#include "ui/main_window.h"

#include "platform/timer_service.h"
#include "text/conversion_error.h"
#include "ui/connection_chooser_window.h"
#include "ui/dial_button_watcher.h"
#include "ui/log_viewer_page.h"
#include "ui/pages/about_page.h"
#include "ui/pages/connections_page.h"
#include "ui/pages/costs_page.h"
#include "ui/pages/download_page.h"
#include "ui/pages/general_page.h"
#include "ui/pages/tariffs_page.h"
#include "ui/password_prompt.h"
#include "ui/qt_text.h"
#include "ui/settings/config_page.h"
#include "ui/settings/diagram_page.h"
#include "ui/settings/hotkeys_page.h"
#include "ui/settings/maintenance_page.h"
#include "ui/settings/security_page.h"
#include "ui/settings/special2_page.h"
#include "ui/settings/special3_page.h"
#include "ui/settings/special_page.h"
#include "ui/settings/tasks_page.h"
#include "ui/tray.h"
#include "ui/widget_builders.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace vonalor {

// The order matters: pages, tray and watcher exist before setView and FormCreate, so calls the
// core makes on its view during FormCreate reach a built window. Pages load the state only after
// FormCreate has filled it, and a full render follows.
TfrmVonalor::TfrmVonalor(ProgramCore& core, std::function<void(const std::string&)> onFailure,
                         QWidget* parent)
    : QWidget(parent), m_core(core), m_onFailure(std::move(onFailure)) {
    setObjectName(QStringLiteral("TfrmVonalor"));
    setWindowTitle(QStringLiteral("Vonalor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint);
    setFixedSize(451, 510);
    // The window's layout is drawn for a small dialog font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // Centres the window in the primary screen's usable area; when there is no primary screen the
    // position is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    buildPages();
    m_tray = new Tray(m_core, this);
    // Presses the system's connect dialog's dial button; gone from the application with the window.
    m_dialWatcher =
        new DialButtonWatcher([this] { return m_core.dialWatchedEntry(); }, m_core.ports().timers, this);
    // Installed on the application rather than on this window, so the watcher sees events for
    // every widget.
    qApp->installEventFilter(m_dialWatcher);
    // Created disabled and turns itself off when it fires. A traffic change arms it, and 200 ms
    // later one render shows the latest figures, so 100 traffic changes in a second give at most
    // five renders.
    m_trafficRender = &m_core.ports().timers.createTimer("TrafficRender", 200, false, [this] {
        m_trafficRender->setEnabled(false);
        render(static_cast<Aspects>(Aspect::Traffic));
    });

    m_core.setView(this);
    // Only a ConversionError is caught here; after reporting it, the window still loads its pages
    // and renders.
    try {
        m_core.FormCreate();
    } catch (const ConversionError& e) {
        if (m_onFailure)
            m_onFailure(e.what());
    }
    const MainWindowState& state = m_core.state();
    for (Page* page : m_pageList)
        page->load(state);
    render(AllAspects);
}

TfrmVonalor::~TfrmVonalor() {
    // The timer service outlives the window: its timer must never call back into it.
    m_trafficRender->setEnabled(false);
    // Detaches the view so the core stops calling into a window that is being destroyed.
    m_core.setView(nullptr);
}

// Pages render in the order they are pushed here; addTab makes the tab widget the page's parent.
template <typename P> P* TfrmVonalor::addPage(QTabWidget* tabs, const QString& caption) {
    auto* page = new P(m_core);
    m_pageList.push_back(page);
    tabs->addTab(page, caption);
    return page;
}

void TfrmVonalor::buildPages() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 2);
    m_pages = named(new QTabWidget(this), "PageControl1");
    // Eight tabs share 451 pixels: keep them narrow enough to stand side by side.
    m_pages->setUsesScrollButtons(false);
    m_pages->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 3px 2px; border: 1px solid #a8a8a8; border-bottom: none;"
                       " background: #e4e4e4; margin-right: -1px; border-top-left-radius: 3px; "
                       "border-top-right-radius: 3px; }"
                       "QTabBar::tab:selected { background: #fafafa; }"
                       "QTabBar::tab:!selected { margin-top: 2px; }"));
    layout->addWidget(m_pages);

    addPage<GeneralPage>(m_pages, QStringLiteral("Általános"));
    addPage<TariffsPage>(m_pages, QStringLiteral("Tarifák"));
    addPage<CostsPage>(m_pages, QStringLiteral("Költségek"));
    addPage<DownloadPage>(m_pages, QStringLiteral("Letöltés"));
    addPage<ConnectionsPage>(m_pages, QStringLiteral("Kapcsolatok"));
    m_pages->addTab(buildSettingsPages(), QStringLiteral("Beállítások"));
    m_logViewer = new LogViewerPage(m_core.ports().home, m_core.ports().dialogs, m_core.ports().sound);
    m_logViewer->setObjectName(QStringLiteral("TabSheet7"));
    m_pageList.push_back(m_logViewer);
    m_pages->addTab(m_logViewer, QStringLiteral("Napló"));
    addPage<AboutPage>(m_pages, QStringLiteral("Névjegy"));

    // The index is cast straight to MainTab, so the tabs above must stay in the enum's order.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_rendering)
            return; // the program chose the tab, not the user
        const auto tab = static_cast<MainTab>(index);
        m_core.mainTabChosen(tab);
        // The log viewer reloads each time the user switches to its tab, not while it is left
        // open.
        if (tab == MainTab::Log)
            m_logViewer->refresh();
    });
}

QWidget* TfrmVonalor::buildSettingsPages() {
    auto* page = named(new QWidget, "TabSheet6");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_settingsPages = named(new QTabWidget(page), "PageControl2");
    layout->addWidget(m_settingsPages);
    addPage<TasksPage>(m_settingsPages, QStringLiteral("Feladatok"));
    addPage<DiagramPage>(m_settingsPages, QStringLiteral("Diagram"));
    addPage<HotkeysPage>(m_settingsPages, QStringLiteral("Gyorsbillentyűk"));
    addPage<ConfigPage>(m_settingsPages, QStringLiteral("Konfiguráció"));
    addPage<SpecialPage>(m_settingsPages, QStringLiteral("Speciális"));
    addPage<Special2Page>(m_settingsPages, QStringLiteral("Speciális 2"));
    addPage<Special3Page>(m_settingsPages, QStringLiteral("Speciális 3"));
    addPage<MaintenancePage>(m_settingsPages, QStringLiteral("Karbantartás"));
    addPage<SecurityPage>(m_settingsPages, QStringLiteral("Biztonság"));
    // The settings tab index is cast to SettingsTab by position, just as the main tabs are.
    connect(m_settingsPages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_rendering)
            return;
        m_core.settingsTabChosen(static_cast<SettingsTab>(index));
    });
    return page;
}

void TfrmVonalor::changed(Aspects aspects) {
    // Only a change that is exactly Traffic waits for the timer. A mix such as Traffic with
    // Duration renders at once, traffic included.
    if (aspects == static_cast<Aspects>(Aspect::Traffic)) {
        // While a render is already pending, further traffic changes add nothing; that render
        // shows them all.
        if (!m_trafficRender->enabled())
            m_trafficRender->setEnabled(true);
        return;
    }
    render(aspects);
}

void TfrmVonalor::render(Aspects aspects) {
    const MainWindowState& state = m_core.state();
    // Setting tab indices below emits currentChanged; this flag makes those handlers ignore it.
    m_rendering = true;
    // The title carries the cost, so it follows Cost changes as well as Window changes.
    if (has(aspects, Aspect::Cost) || has(aspects, Aspect::Window))
        setWindowTitle(qs(state.window.windowTitle));
    for (Page* page : m_pageList) {
        // A page renders only when its watched set shares at least one bit with the change.
        if ((aspects & page->watches()) != 0)
            page->render(state, aspects);
    }
    if (has(aspects, Aspect::Tray))
        m_tray->render(state.tray);
    if (has(aspects, Aspect::Window)) {
        m_pages->setCurrentIndex(static_cast<int>(state.window.mainTab));
        m_settingsPages->setCurrentIndex(static_cast<int>(state.window.settingsTab));
    }
    m_rendering = false;
}

QSystemTrayIcon* TfrmVonalor::trayIcon() const {
    return m_tray->icon();
}

QMenu* TfrmVonalor::trayMenu() const {
    return m_tray->menu();
}

int TfrmVonalor::trayPicture() const {
    const auto shown = m_tray->shownPicture();
    // Returns -1 when the tray shows no picture.
    return shown ? static_cast<int>(*shown) : -1;
}

void TfrmVonalor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_core.FormShow();
}

void TfrmVonalor::showMainWindow() {
    // Clears only the minimised bit and keeps any other window state bits, such as maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TfrmVonalor::hideMainWindow() {
    // Without a tray the icon could not bring the window back: it is minimised instead, and the
    // icon still appears once a tray does.
    if (m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable()) {
        hide();
        return;
    }
    m_minimisedForTray = true;
    showMinimized();
}

void TfrmVonalor::showHintBubble(const std::string& text) {
    // The hint appears as a tooltip at the window's centre.
    QToolTip::showText(mapToGlobal(rect().center()), qs(text), this);
}

void TfrmVonalor::closeHintBubble() {
    QToolTip::hideText();
}

void TfrmVonalor::showBalloon(const std::string& title, const std::string& text, int seconds) {
    m_tray->showBalloon(qs(title), qs(text), seconds);
}

void TfrmVonalor::bringToForeground() {
    raise();
    activateWindow();
}

void TfrmVonalor::processEvents() {
    QApplication::processEvents();
}

void TfrmVonalor::showConnectionChooser() {
    // The chooser is created once and reused. The name chosen in it reaches the phonebook editor
    // inside runEvent.
    if (!m_connectionChooser)
        m_connectionChooser = new TfrmKapcsolatok(
            [this] { return m_core.ports().ras.entries(); },
            [this](const std::string& chosen) {
                m_core.runEvent([this, chosen] { m_core.phonebookEditor().connectionChooserClosed(chosen); });
            },
            this);
    m_connectionChooser->show();
}

bool TfrmVonalor::askRestorePassword() {
    // Built on first use and kept. exec() is modal, and the result is true only when the dialog is
    // accepted.
    if (!m_restorePrompt)
        m_restorePrompt = new PasswordPrompt(PasswordPrompt::Kind::Restore, m_core.ports().store,
                                             m_core.ports().dialogs, this);
    return m_restorePrompt->exec() == QDialog::Accepted;
}

void TfrmVonalor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const bool minimised = windowState() & Qt::WindowMinimized;
        // Every state change tells the core whether the window is now minimised.
        m_core.onSystemCommand(minimised);
        if (m_minimisedForTray && !minimised) {
            // Restored from the task bar: what a click on the tray icon would do, the restore
            // password included.
            m_minimisedForTray = false;
            // Deferred through a zero-delay timer so the restore finishes first. If the core
            // leaves the main window hidden after the click, the window goes back to waiting
            // minimised.
            QTimer::singleShot(0, this, [this] {
                m_core.runEvent([this] { m_core.trayLeftClick(); });
                if (!m_core.state().window.mainWindowVisible) {
                    m_minimisedForTray = true;
                    showMinimized();
                }
            });
        }
    }
    QWidget::changeEvent(event);
}

void TfrmVonalor::moveEvent(QMoveEvent* event) {
    // Moves of a hidden window are not reported.
    if (isVisible())
        m_core.onSystemCommand(false);
    QWidget::moveEvent(event);
}

void TfrmVonalor::closeAnsweringYes() {
    m_answerYes = true;
    close();
}

void TfrmVonalor::closeEvent(QCloseEvent* event) {
    // A refused close clears the Yes answer, so the user's next close is asked about again.
    if (!m_core.FormCloseQuery(m_answerYes)) {
        m_answerYes = false;
        event->ignore();
        return;
    }
    m_core.FormClose();
    event->accept();
    // An accepted close ends the whole application, not just this window.
    QApplication::quit();
}

} // namespace vonalor
