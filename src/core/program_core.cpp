/*
 * Runs the main window's behaviour without widgets. The constructor hands each feature object its
 * part of one MainWindowState and callbacks into the core. FormCreate builds the timers from
 * timerTable and loads the stored state. Every timer tick is wrapped in runEvent. Features call
 * changed() and report() through the core; inside an event the changed aspects and the notices are
 * held back, and only when the outermost event ends are they told to the view once and shown as
 * dialogs. Timers are found by TimerId as an index into m_timers, so timer() works only after
 * createTimers, and the listeners check for that first.
 */
#include "core/program_core.h"

#include "browser/blocked_list.h"
#include "browser/browser_settings.h"
#include "core/data_home.h"
#include "core/message_dialogs.h"
#include "core/timer_table.h"
#include "platform/atomic_file.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/ras.h"
#include "platform/registry.h"
#include "platform/sqlite_registry.h"
#include "platform/system_info.h"
#include "platform/timer_service.h"
#include "settings/connection_record.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "stats/billing_period.h"
#include "stats/daily_statistics.h"
#include "stats/session_books.h"
#include "tasks/program_log.h"
#include "text/conversion_error.h"
#include "text/regional.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vonalor {

namespace {

// A stored tab index that is missing, not a number or out of range shows the first tab.
int storedIndex(const std::string& text, int count) {
    // parseInt yields no value for text that is not a number, so with count 8 the text "3" gives
    // 3, while "8", "-1" or "abc" each give 0.
    const auto value = Regional::hungarian().parseInt(text);
    return value && *value >= 0 && *value < count ? *value : 0;
}

} // namespace

// Members are built in declaration order, so m_state exists before any feature takes references to
// its parts. The lambdas capture only this and reach members such as m_tariffEditor when called,
// so they rely on being called after construction has finished.
ProgramCore::ProgramCore(CorePorts ports)
    : m_ports(std::move(ports)),
      m_watch(m_ports, *this, m_state.session, *this,
              [this](const std::string& name) { return m_connectionList.refused(name); }),
      m_duration(m_state.duration), m_connectionList(m_ports, *this, m_state.phonebook,
                                                     [this](const std::string& name) {
                                                         // A connection chosen from the list opens the
                                                         // tariffs tab with that name in the chooser, passes
                                                         // it to the tariff editor as if its combo had
                                                         // changed, then reports every aspect.
                                                         m_state.window.mainTab = MainTab::Tariffs;
                                                         m_state.window.tariffChooserText = name;
                                                         m_tariffEditor.comboKapcsolatokChange(name);
                                                         changed();
                                                     }),
      m_dialer(m_ports, *this, m_state.dial, m_state.session, m_state.window, [this] { hideToTray(false); }),
      m_phonebookEditor(m_ports, *this, m_state.phonebookEdit, m_state.phonebook, m_state.session,
                        m_state.window,
                        [this] {
                            // After the phonebook editor alters the entries, the connection list
                            // is reloaded and only the Phonebook aspect is reported.
                            m_connectionList.load();
                            changed(Aspect::Phonebook);
                        }),
      m_cost(m_ports, m_state.cost, m_state.session, m_state.duration),
      m_discount(m_ports, *this, m_state.discount, m_state.session),
      m_totals(m_ports, m_state.totals, m_state.session, m_state.costs),
      m_costsView(m_ports, *this, m_state.costs, m_state.session, m_state.phonebook),
      m_tariffEditor(m_ports, *this, m_state.tariffs), m_adjustment(m_ports, *this, m_state.adjustment),
      m_tasks(m_ports, *this, m_state.tasks, m_state.session, m_state.cost, m_state.totals,
              [this] { bringWindowBack(); }),
      m_companion(m_ports, *this, m_state.companion), m_tray(m_ports, m_state.tray),
      m_autostart(m_ports.store, m_ports.autostart),
      m_books(std::make_unique<SessionBooks>(m_ports.store, m_ports.home)) {
    // A service that reports its changes wakes the watch; it need not poll while idle.
    m_ports.ras.setChangeListener([this] {
        // The timers exist only once FormCreate has run; before that timer() would throw from
        // at(), so an early notification is ignored.
        if (!m_timers.empty())
            timer(TimerId::Status).setDormant(false);
    });
    // A service that reports phonebook changes wakes the connection list; it need not look
    // every two seconds.
    m_ports.ras.setPhonebookListener([this] {
        // The same guard as above: a phonebook change before FormCreate has no timer to wake.
        if (!m_timers.empty())
            timer(TimerId::KapcsFrissit).setDormant(false);
    });
    // The store asks for the active connection name whenever it needs it, so it always gets the
    // session's current name rather than a copy taken here.
    m_ports.store.setActiveConnectionName([this] { return m_state.session.lbKapcsNeve; });
    // A failed write becomes an Error notice; because report drops repeated texts, the same
    // setting failing again is shown once per run.
    m_ports.store.setWriteFailureHandler([this](const std::string& name) {
        report(Notice::Error, "A beállítás nem menthető (" + name +
                                  "): a beállítások adatbázisa nem írható (megtelt a lemez?).");
    });
}

ProgramCore::~ProgramCore() {
    // The timer service owns the timers and may outlive the core: silence them.
    for (Timer* timer : m_timers)
        timer->setEnabled(false);
    // These listeners and providers capture this; clearing them keeps the ports from calling into
    // a destroyed core.
    m_ports.ras.setChangeListener(nullptr);
    m_ports.ras.setPhonebookListener(nullptr);
    m_ports.store.setActiveConnectionName(nullptr);
    m_ports.store.setWriteFailureHandler(nullptr);
}

std::size_t ProgramCore::pendingBookings() const {
    return m_books->pendingCount();
}

bool ProgramCore::report(Notice kind, const std::string& text) {
    // Every call counts toward hadFailures, even one whose text was already shown.
    ++m_failures;
    // A text already reported in this run is not shown again, and false tells the caller so.
    if (std::find(m_shownNotices.begin(), m_shownNotices.end(), text) != m_shownNotices.end())
        return false;
    m_shownNotices.push_back(text);
    m_deferredNotices.emplace_back(kind, text);
    // Inside an event the notice waits for runEvent to show it; outside one it is shown at once.
    if (m_eventDepth == 0)
        showDeferredNotices();
    return true;
}

void ProgramCore::showDeferredNotices() {
    // A notice is modal: the state is settled and shown before it opens.
    changed();
    tellView();
    // Notices leave in the order they were reported; the front one is removed before its dialog
    // opens, so it is never shown twice.
    while (!m_deferredNotices.empty()) {
        const auto [kind, text] = m_deferredNotices.front();
        m_deferredNotices.erase(m_deferredNotices.begin());
        if (kind == Notice::Failure)
            m_ports.dialogs.failureNotice(text);
        else
            m_ports.dialogs.plainError(text);
    }
}

void ProgramCore::reportConversion(const std::string& notice, const std::string& source,
                                   const std::string& text) {
    // Without a source only the platform's notice is reported and nothing is logged.
    if (source.empty()) {
        report(Notice::Failure, notice);
        return;
    }
    // The notice keeps the platform's text; the log and a second line say what to repair.
    if (report(Notice::Failure, notice + "\r(" + source + ")"))
        m_ports.log.AddProgramLogEntry(ProgramLog::Error, "Hibás számérték: " + source + " = '" + text + "'");
}

void ProgramCore::reportBooking(const BookingOutcome& outcome) {
    // Booked needs nothing; NotANumber takes the conversion path; NotWritten both logs the session
    // as pending and tells the user in an Error notice.
    switch (outcome.kind) {
    case BookingOutcome::Kind::Booked:
        return;
    case BookingOutcome::Kind::NotANumber:
        reportConversion(outcome.notice, outcome.source, outcome.text);
        return;
    case BookingOutcome::Kind::NotWritten:
        m_ports.log.AddProgramLogEntry(ProgramLog::Error, "A(z) \"" + outcome.connection +
                                                              "\" munkamenet könyvelése függőben (" +
                                                              outcome.failure + ")");
        report(Notice::Error, "A(z) \"" + outcome.connection +
                                  "\" kapcsolat munkamenetét nem sikerült könyvelni (" + outcome.failure +
                                  " nem írható). Az adatai megmaradtak: a program a következő indításkor "
                                  "újra könyveli.");
        return;
    }
}

void ProgramCore::bookPending() {
    // With nothing pending it returns before reporting, so a start without leftovers sends no
    // Books change.
    if (m_books->pendingCount() == 0)
        return;
    for (const BookingOutcome& outcome : m_books->bookPending())
        reportBooking(outcome);
    changed(Aspect::Books);
}

void ProgramCore::changed(Aspects aspects) {
    // Aspects collect in m_changed until tellView hands them over: at once outside an event, at
    // the event's end inside one. The task runner is woken only once the timers exist.
    m_changed |= aspects;
    // The cost step wakes the task runner for its cost tasks; it need not look every second.
    if ((aspects & (Aspect::Cost | Aspect::Totals | Aspect::Discount | Aspect::Session)) != 0 &&
        !m_timers.empty())
        m_tasks.costChanged();
    if (m_eventDepth == 0)
        tellView();
}

CoreView* ProgramCore::settledView() {
    // Every aspect is flushed so the caller gets a view that shows the current state before it
    // does something modal or visible; null when no view is set.
    changed();
    tellView();
    return m_view;
}

void ProgramCore::noteBadSetting(const std::string& name, const std::string& text,
                                 const std::string& fallback) {
    // Said once a run: such a value is looked up again and again.
    if (std::find(m_reportedSettings.begin(), m_reportedSettings.end(), name) != m_reportedSettings.end())
        return;
    m_reportedSettings.push_back(name);
    m_ports.log.AddProgramLogEntry(ProgramLog::Error, "Hibás számérték: " + name + " = '" + text +
                                                          "', helyette " + fallback + " érvényes");
}

void ProgramCore::setView(CoreView* view) {
    // The traffic pace depends on the view, so setting the view applies it again.
    m_view = view;
    updateTrafficPace();
}

void ProgramCore::setMainWindowVisible(bool visible) {
    m_state.window.mainWindowVisible = visible;
    updateTrafficPace();
}

void ProgramCore::updateTrafficPace() {
    if (m_timers.empty())
        return; // applied once the timers exist
    // Live figures are on only when the window is visible, a view is set and that view shows
    // traffic live; any one of these false turns them off.
    m_watch.setFiguresShown(m_state.window.mainWindowVisible && m_view && m_view->showsTrafficLive());
}

void ProgramCore::tellView() {
    // exchange clears the pending aspects before the view is called, so aspects changed while the
    // view handles them wait for the next call.
    const Aspects aspects = std::exchange(m_changed, 0);
    if (m_view && aspects != 0)
        m_view->changed(aspects);
}

Timer& ProgramCore::timer(TimerId id) const {
    // m_timers holds the timers in timerTable order, so this lookup needs the table listed in
    // TimerId order; before createTimers, or for an id past the table, at() throws
    // std::out_of_range.
    return *m_timers.at(static_cast<std::size_t>(id));
}

std::function<void()> ProgramCore::timerWork(TimerId id) {
    // Most ids run a core handler or a feature's handler; Kisero, LetoltIdo and LetoltKesleltet
    // get an empty function.
    switch (id) {
    case TimerId::Status:
        return [this] { TimerStatusTimer(); };
    case TimerId::Idotartam:
        return [this] { TimerIdotartamTimer(); };
    case TimerId::Koltsegek:
        return [this] { TimerKoltsegekTimer(); };
    case TimerId::KapcsFrissit:
        return [this] { TimerKapcsFrissitTimer(); };
    case TimerId::UjHonap:
        return [this] { TimerUjHonapTimer(); };
    case TimerId::Ikon:
        return [this] { TimerIkonTimer(); };
    case TimerId::ElsoInditas:
        return [this] { TimerElsoInditasTimer(); };
    case TimerId::NincsKapModTul:
        return [this] { m_phonebookEditor.TimerNincsKapModTulTimer(); };
    case TimerId::HangUpWait:
        return [this] { m_dialer.TimerBontasVarTimer(); };
    case TimerId::DialWait:
        return [this] { m_dialer.TimerTarcsazasVarTimer(); };
    case TimerId::Feladatok:
        return [this] { m_tasks.TimerFeladatokTimer(); };
    case TimerId::Hibernalas:
        return [this] { m_tasks.countdown().TimerHibernalasTimer(); };
    case TimerId::Figyelmeztet:
        return [this] { m_tasks.countdown().TimerFigyelmeztetTimer(); };
    // Their features come later; the timers exist with their behaviour's settings.
    case TimerId::Kisero:
    case TimerId::LetoltIdo:
    case TimerId::LetoltKesleltet:
        return {};
    }
    // A value outside the listed cases also gets an empty function, which createTimers treats as
    // idle.
    return {};
}

void ProgramCore::createTimers() {
    // Each table row becomes one timer with that row's name, interval and enabled state, in the
    // row's order.
    for (const TimerSpec& spec : timerTable) {
        std::function<void()> handler;
        auto work = timerWork(spec.id);
        // An empty function marks a timer with nothing to run; it gets no handler at all.
        const bool idle = !work;
        if (work)
            handler = [this, work = std::move(work)] { runEvent(work); };
        Timer& created = m_ports.timers.createTimer(std::string(spec.name), spec.interval, spec.enabled,
                                                    std::move(handler));
        created.setCoarse(spec.wake == WakePolicy::Coarse);
        // A timer whose feature has nothing to do yet never wakes the program.
        created.setDormant(idle);
        m_timers.push_back(&created);
    }
    // The traffic pace could not be applied before the timers existed, so it is applied here once
    // they do.
    updateTrafficPace();
}

void ProgramCore::runEvent(const std::function<void()>& work) {
    // A stored text that is not a number ends the event with the platform's notice; the
    // program goes on with the next one.
    ++m_eventDepth;
    try {
        work();
    } catch (const ConversionError& e) {
        // Every aspect is marked changed before the notice, so the view shows whatever the event
        // altered before it stopped.
        changed();
        reportConversion(e.what(), e.source(), e.text());
    } catch (const StoreError& e) {
        // A damaged settings store ends the event; it is never read as empty.
        changed();
        m_ports.log.AddProgramLogEntry(ProgramLog::Error, e.what());
        report(Notice::Error, std::string("A beállítások adatbázisa sérült: ") + e.what());
    }
    if (--m_eventDepth == 0) {
        tellView();
        if (!m_deferredNotices.empty())
            showDeferredNotices();
    }
}

void ProgramCore::FormCreate() {
    // Timers are created on the first call only; a later FormCreate reuses them.
    if (m_timers.empty())
        createTimers();
    SettingsStore& store = m_ports.store;

    m_ports.log.AddProgramLogEntry(ProgramLog::Event, StartEntryText);
    // Whatever a crash cut short is gone: the files themselves were never touched.
    removeStaleTemporaryFiles(m_ports.home);
    removeStaleTemporaryFiles(m_ports.home / "Naplo");

    // A blocked list that cannot be loaded leaves the list empty; the missing file is logged only
    // when ElsoInditas is not "1".
    if (!loadBlockedList(m_ports.home / BlockedListFileName, m_state.browser.blockedList)) {
        m_state.browser.blockedList.clear();
        // The first start makes the file: on a new installation nothing is missing yet.
        if (store.ReadSettingQuiet(setting::ElsoInditas) != "1")
            m_ports.log.AddProgramLogEntry(ProgramLog::Error,
                                           "A tiltott weblapokat tartalmazó fájl hiányzik!");
    }

    // A restart in progress is over once this copy has passed its instance check.
    store.WriteSetting(setting::Ujraindit, "0");

    m_companion.load();
    m_connectionList.load();
    m_phonebookEditor.load();

    // The list starts with about:blank before the registry's typed addresses are read into it.
    m_state.hotkeys.webAddresses = {"about:blank"};
    ReadTypedUrls(store.registry(), m_state.hotkeys.webAddresses);
    m_state.hotkeys.webAddressIndex = store.readInt("WebLista");

    m_state.window.diagramButtonEnabled = false;

    m_state.hotkeys.dialHotkeyLetter = store.readInt("GyorsBillCsat");
    m_state.hotkeys.dialHotkeyEntry = store.readInt("GyBKapcsList");
    m_state.hotkeys.showHotkeyLetter = store.readInt("GyorsBillBiz");
    m_state.hotkeys.hangUpHotkeyLetter = store.readInt("GyorsBillBont");
    m_state.hotkeys.webHotkeyLetter = store.readInt("GyorsBillWeblap");

    // This mark lets FormShow's start-minimised check act on the first show only.
    m_state.window.firstShowMark = true;

    // The Kisero timer runs unless the KiseroAblak setting is off.
    if (!store.readNotOff(setting::KiseroAblak))
        timer(TimerId::Kisero).setEnabled(true);

    // The elapsed time starts at zero; FormShow opens the Download tab only when this text
    // differs.
    m_state.download.lbEltelIdo = "00:00:00";
    m_totals.windowCreated();
    m_state.window.helpMode = false;

    m_tasks.load();

    m_tray.setVisible(false);

    // The billing period, records and daily files are created here, on the start whose ElsoInditas
    // flag is set.
    if (store.readFlag(setting::ElsoInditas)) {
        firstStart();
        // The period exists only now; the cost page shows it from the start.
        m_totals.refreshPeriodHeader();
    }
    m_autostart.applyAtStart();

    m_connectionList.loadDevices();
    // The window counts as visible from here on, which the traffic pace reads.
    setMainWindowVisible(true);
    // A problem found while loading the books is reported only now, after the timers and lists
    // exist.
    if (!m_books->loadProblem().empty())
        report(Notice::Error, m_books->loadProblem());
    // A rollover cut short first (its log still holds the archived entries), then the sessions
    // an earlier run could not book (a full disk, a value that was not a number).
    finishRollover(store, m_ports.home);
    bookPending();
    changed();
}

void ProgramCore::firstStart() {
    SettingsStore& store = m_ports.store;
    // One date is taken for the whole first start, so the period, the daily files and the diagram
    // range all use the same day.
    const Date today = m_ports.clock.now().date;
    const Regional& regional = Regional::hungarian();

    for (const std::string& entry : m_state.phonebook.entries) {
        CreateConnectionRecord(store, entry);
        m_autostart.firstStart();
        store.WriteSetting("KapcsolatokSzama", std::to_string(m_state.phonebook.entries.size()));
        std::error_code ec;
        std::filesystem::create_directory(m_ports.home / "Naplo", ec);
    }
    // If the blocked list cannot be saved, the start goes on and the user gets an Error notice.
    if (!saveBlockedList(m_ports.home / BlockedListFileName, m_state.browser.blockedList))
        report(Notice::Error, "A(z) \"" + std::string(BlockedListFileName) + "\" fájl nem írható.");
    // A period the home already holds (an import, a home prepared by hand) goes on.
    if (!regional.parseDate(store.ReadSettingQuiet(setting::KezdoDatum)) ||
        !regional.parseDate(store.ReadSettingQuiet(setting::VegDatum)))
        InitBillingPeriod(store, today);
    // A data home prepared by hand or a reinstall keeps its records and days.
    for (const std::string& entry : m_state.phonebook.entries) {
        // Each phonebook entry gets its daily statistics file; one that cannot be written is
        // reported by its file name and the loop continues.
        if (!ensureDailyStatistics(m_ports.home, entry, today))
            report(Notice::Error, "A(z) \"" + dailyStatisticsFile(m_ports.home, entry).filename().string() +
                                      "\" fájl nem írható.");
    }
    // Clearing the flag at the end keeps this from running on the next start.
    store.WriteSetting(setting::ElsoInditas, "0");
    store.WriteSetting("DiaKezdoDatum", regional.formatDate(today));
    // The diagram's range runs from today to thirty days later.
    store.WriteSetting("DiaVegDatum", regional.formatDate(addDays(today, 30)));
    RegisterBrowserButton(store.registry(), m_ports.programFolder);
}

SettingsTab ProgramCore::settingsTabOfStartingEntry(int entry) {
    // "Feladatok" ... "Speciális II" are tabs 0 to 5; "Karbantartás" and "Biztonság" follow "Speciális 3".
    return static_cast<SettingsTab>(entry <= 5 ? entry : entry + 1);
}

void ProgramCore::mainTabChosen(MainTab tab) {
    m_state.window.mainTab = tab;
    // Choosing the tariffs tab stops the connection list's refresh timer.
    if (tab == MainTab::Tariffs)
        stopConnectionListTimer();
}

bool ProgramCore::hintInHelpMode(const std::string& hint) {
    // Help mode is one-shot: the first click shows its hint, then turns help mode off and reports
    // the Window aspect.
    if (!m_state.window.helpMode)
        return false;
    if (m_view)
        m_view->showHintBubble(hint);
    m_state.window.helpMode = false;
    changed(Aspect::Window);
    return true;
}

void ProgramCore::BitBtn5Click() {
    if (hintInHelpMode("A kapcsolat új tarifáinak elmentése!"))
        return;
    // Outside help mode the hint bubble is closed before the tariffs are saved.
    if (m_view)
        m_view->closeHintBubble();
    m_tariffEditor.BitBtn5Click();
}

void ProgramCore::settingsTabChosen(SettingsTab tab) {
    m_state.window.settingsTab = tab;
    // The Config tab loads the discount group; Special reloads the companion's figures; Special
    // and Maintenance both reload the phonebook editor and report Phonebook.
    if (tab == SettingsTab::Config)
        loadDiscountGroup();
    if (tab == SettingsTab::Special)
        m_companion.load();
    if (tab == SettingsTab::Special || tab == SettingsTab::Maintenance) {
        m_phonebookEditor.load();
        changed(static_cast<Aspects>(Aspect::Phonebook));
    }
}

void ProgramCore::FormShow() {
    SettingsStore& store = m_ports.store;
    setMainWindowVisible(true);
    m_state.window.taskbarButtonVisible = true;
    // On the first show only, a start within 200 seconds of uptime or with IndulMin set hides the
    // taskbar button and arms ElsoInditas, whose tick hides the window to the tray.
    if (m_state.window.firstShowMark &&
        (m_ports.system.uptimeSeconds() < 200 || store.readFlag(setting::IndulMin))) {
        m_state.window.taskbarButtonVisible = false;
        m_state.window.firstShowMark = false;
        timer(TimerId::ElsoInditas).setEnabled(true);
    }
    // A download whose elapsed time is no longer zero takes priority over the stored main tab.
    if (m_state.download.lbEltelIdo != "00:00:00")
        m_state.window.mainTab = MainTab::Download;
    else
        m_state.window.mainTab =
            static_cast<MainTab>(storedIndex(store.ReadSetting(setting::FoablaknalAktFul), MainTabCount));
    // Eight starting entries are read and mapped through settingsTabOfStartingEntry; an unreadable
    // stored value opens entry 0.
    m_state.window.settingsTab =
        settingsTabOfStartingEntry(storedIndex(store.ReadSetting(setting::BeallitasnalAktFul), 8));
    changed();
}

void ProgramCore::TimerElsoInditasTimer() {
    // The timer disables itself before hiding, so this tick happens only once.
    timer(TimerId::ElsoInditas).setEnabled(false);
    HideToTray();
}

void ProgramCore::HideToTray() {
    hideToTray(true);
}

void ProgramCore::hideToTray(bool helpHint) {
    // In help mode a click of the button only shows its hint and leaves the window where it is.
    if (helpHint && m_state.window.helpMode) {
        if (m_view)
            m_view->showHintBubble("A programot a rendszertálcára minimalizálja!");
        return;
    }
    if (m_view)
        m_view->closeHintBubble();
    SettingsStore& store = m_ports.store;
    // With Elrejtes not off, no tray icon is left and the companion window closes; otherwise the
    // icon stays as the way back.
    if (store.readNotOff(setting::Elrejtes)) {
        m_tray.setVisible(false);
        if (m_view)
            m_view->closeCompanion();
    } else {
        m_tray.setVisible(true);
    }
    setMainWindowVisible(false);
    m_state.window.taskbarButtonVisible = false;
    // With JelszoMinim set, the next restore from the tray asks for the password.
    if (store.readFlag(setting::JelszoMinim))
        m_state.window.restorePasswordMark = true;
    // The view is brought up to date before the window hides.
    if (CoreView* view = settledView())
        view->hideMainWindow();
    changed();
}

void ProgramCore::onSystemCommand(bool minimise) {
    m_state.window.restorePasswordMark = minimise;
}

void ProgramCore::trayLeftClick() {
    if (m_ports.store.readNotOff(setting::JelszoMinim)) {
        m_tray.setVisible(false);
        // Without a view there is nobody to ask, so the restore is accepted; the icon is hidden
        // while the password is asked and comes back if it is refused.
        const bool accepted = !m_view || settledView()->askRestorePassword();
        if (!accepted) {
            m_tray.setVisible(true);
            changed();
            return;
        }
        m_state.window.restorePasswordMark = false;
    }
    setMainWindowVisible(true);
    m_tray.setVisible(false);
    if (m_view)
        m_view->showMainWindow();
    changed();
}

bool ProgramCore::FormCloseQuery(bool answerYes) {
    // With no active connection, or with the answer already given, the window may close without
    // asking.
    if (!connectionActive() || answerYes)
        return true;
    const std::string text = m_state.session.lbKapcsNeve +
                             " kapcsolat aktív!\r\nHa most kilép az adatok nem lesznek pontosak!"
                             "\r\nBiztos kilép és menti az aktuális adatokat? ";
    // Only a Yes lets the window close; any other result keeps it open.
    return LocalizedMessageDlg(m_ports.dialogs, m_ports.sound, CaptionSet::Standard, text,
                               MessageKind::Confirmation, buttons::Yes | buttons::No) == results::Yes;
}

void ProgramCore::FormClose() {
    // m_closed makes the closing steps run once, even when two close requests arrive.
    if (m_closed)
        return; // a signal and the window's own close may both arrive
    m_closed = true;
    // A failed booking is reported and stays pending; the lists are still saved.
    if (connectionActive())
        closeSessionBooks();
    bookPending(); // what failed earlier in this run, once more
    m_tray.setVisible(false);
    m_tasks.save();
    // A program log that cannot be saved is reported as an Error notice, which also counts toward
    // hadFailures.
    if (!m_ports.log.SaveProgramLog(m_ports.home / ProgramLogFileName, m_ports.dialogs))
        report(Notice::Error, "A(z) \"" + std::string(ProgramLogFileName) + "\" fájl nem írható.");
    changed();
}

} // namespace vonalor
