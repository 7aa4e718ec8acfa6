// vonalor: the desktop program.

#include "app/platform_factory.h"
#include "core/data_home.h"
#include "core/program_core.h"
#include "core/startup.h"
#include "platform/control_socket.h"
#include "platform/instance_lock.h"
#include "platform/linux/termination_signals.h"
#include "platform/sim/scripted_dialogs.h"
#include "platform/sim/sim_ras.h"
#include "settings/installation.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"
#include "ui/command_line_server.h"
#include "ui/main_window.h"
#include "ui/password_prompt.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_sound.h"
#include "ui/qt_timer_service.h"
#include "ui/qt_translation.h"
#include "ui/settings/special2_page.h"
#include "ui/sim_system_windows.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace vonalor;

namespace {

// The running program's core, for the last chance below.
ProgramCore* runningCore = nullptr;

// When the display goes away the window system ends the process with exit() from inside the
// event loop. The books and the lists are still closed then, without a window to show them.
void closeBooksAtExit() {
    if (!runningCore)
        return;
    ProgramCore* core = std::exchange(runningCore, nullptr);
    core->setView(nullptr);
    core->ports().log.setOnAdded(nullptr);
    core->runEvent([core] { core->FormClose(); });
}

// The desktop face of start-up: Qt windows and the Qt event loop.
class DesktopFace final : public StartupFace {
public:
    DesktopFace(QApplication& app, const std::filesystem::path& home, Platform& platform,
                SettingsStore& store, ProgramLog& log, Dialogs& dialogs, bool homeTightened)
        : m_app(app), m_home(home), m_platform(platform), m_store(store), m_log(log), m_dialogs(dialogs),
          m_homeTightened(homeTightened) {}

    // The data home's tightening is still to be written in the program log (no window came up).
    bool tighteningUnlogged() const { return m_homeTightened; }
    // Why the system's connections cannot be listed: told in a window once it is up, not only
    // on a terminal the user started from a menu never sees.
    void setBackendProblem(std::string problem) { m_backendProblem = std::move(problem); }

    bool askStartPassword() override {
        PasswordPrompt prompt(PasswordPrompt::Kind::Start, m_store, m_dialogs);
        return prompt.exec() == QDialog::Accepted;
    }

    void createWindows() override {
        // A scenario's seconds count from here, on the program's own timers.
        if (auto* sim = dynamic_cast<SimRas*>(&m_platform.ras()))
            sim->attach(m_timers);
        // The window system's timers, sound and dialogs; the rest is the platform's.
        m_platform.useTimers(m_timers);
        m_platform.useSound(m_sound);
        m_platform.useDialogs(m_dialogs);
        m_core = std::make_unique<ProgramCore>(m_platform.ports(m_store, m_log));
        m_main = std::make_unique<TfrmVonalor>(
            *m_core, [this](const std::string& text) { m_dialogs.failureNotice(text); });
        if (auto* qtDialogs = dynamic_cast<QtDialogs*>(&m_dialogs))
            qtDialogs->setOwner(m_main.get());
        m_simWindows = QtSimSystemWindows::bindTo(m_platform.ras(), m_dialogs, m_main.get());
        // After the run's start entry, which the window's creation wrote.
        if (std::exchange(m_homeTightened, false))
            m_log.AddProgramLogEntry(ProgramLog::Event, tightenedDataHomeText(m_home));
        watchTerminationSignals();
        if (const int fd = m_platform.ras().changeDescriptor(); fd >= 0) {
            auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, m_main.get());
            QObject::connect(notifier, &QSocketNotifier::activated, m_main.get(),
                             [this] { m_platform.ras().processChanges(); });
        }
        answerCommandLine();
        if (m_core->state().window.mainWindowVisible)
            m_main->show();
        if (!m_backendProblem.empty())
            QTimer::singleShot(0, m_main.get(), [this] { m_dialogs.plainError(m_backendProblem); });
    }

    void secondCopyRefused() override {
        // The copy that runs brings its window back: the user started the program to see it.
        askRunningProgram(m_home, {"show"});
    }

    void showFirstStartTip() override {
        auto* tip = new QDialog(m_main.get());
        tip->setObjectName(QStringLiteral("TfrmTipp"));
        tip->setWindowTitle(QStringLiteral("Első indítás"));
        tip->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(tip);
        auto* text =
            new QLabel(QStringLiteral("Üdvözli a Vonalor!\n\nA program a rendszertálcán figyeli az "
                                      "Internet-kapcsolatokat, méri az időt, a forgalmat és a költséget."),
                       tip);
        text->setWordWrap(true);
        layout->addWidget(text);
        auto* ok = new QPushButton(QStringLiteral("&Rendben"), tip);
        QObject::connect(ok, &QPushButton::clicked, tip, &QDialog::accept);
        layout->addWidget(ok, 0, Qt::AlignRight);
        tip->resize(360, 120);
        tip->show();
    }

    int runMessageLoop() override {
        runningCore = m_core.get();
        std::atexit(closeBooksAtExit);
        const int code = m_app.exec();
        runningCore = nullptr; // the window closed the books itself
        // What could not be written or booked was shown; the exit status says so too.
        if (code == 0 && m_core->hadFailures()) {
            std::cerr << "vonalor: some data could not be written";
            if (m_core->pendingBookings() > 0)
                std::cerr << "; " << m_core->pendingBookings()
                          << " session(s) are kept and booked at the next start";
            std::cerr << "\n";
            return 1;
        }
        return code;
    }

private:
    // The command line's live view and commands; the socket is read only when asked.
    // The server belongs to the main window and goes with it.
    void answerCommandLine() { new CommandLineServer(*m_core, m_home, m_main.get()); }

    void watchTerminationSignals() {
        if (TerminationSignals::descriptor() < 0)
            return;
        auto* notifier =
            new QSocketNotifier(TerminationSignals::descriptor(), QSocketNotifier::Read, m_main.get());
        QObject::connect(notifier, &QSocketNotifier::activated, m_main.get(), [this] {
            if (TerminationSignals::take() != 0)
                m_main->closeAnsweringYes();
        });
    }

    QApplication& m_app;
    std::filesystem::path m_home;
    Platform& m_platform;
    SettingsStore& m_store;
    ProgramLog& m_log;
    Dialogs& m_dialogs;
    QtTimerService m_timers;
    QtSound m_sound;
    std::unique_ptr<ProgramCore> m_core;
    std::unique_ptr<TfrmVonalor> m_main;
    std::unique_ptr<QtSimSystemWindows> m_simWindows; // the simulated system's windows
    bool m_homeTightened;
    std::string m_backendProblem;
};

constexpr const char* UsageLine = "Usage: vonalor [OPTION]...";

constexpr const char* HelpText =
    "Monitor of dial-up and other remote-access Internet connections: from the\n"
    "system tray it watches the connections and measures their time, traffic and\n"
    "cost, keeps the books of each billing period and runs the scheduled tasks.\n"
    "\n"
    "Options:\n"
    "      --home=DIR          the data home (else $VONALOR_HOME, else\n"
    "                          $XDG_DATA_HOME/vonalor)\n"
    "      --platform=KIND     linux (the system's own connections) or sim (the\n"
    "                          built-in simulator); default: $VONALOR_PLATFORM, else\n"
    "                          linux\n"
    "      --answer-dialogs    show no dialogs: print each to standard error and take\n"
    "                          its default answer (scripted runs)\n"
    "      --sim-script=FILE   drive the simulator's connections from a scenario file\n"
    "  -h, --help              display this help and exit\n"
    "  -V, --version           output version information and exit\n"
    "\n"
    "The window system's own options (-style, -platform, -display ...) go to Qt.\n"
    "\n"
    "Exit status:\n"
    "  0  if OK (also when a copy already runs on the same data home),\n"
    "  1  if the data home cannot be used or data could not be written,\n"
    "  2  if the command line is wrong.\n";

struct CommandLine {
    std::optional<std::string> home;
    PlatformKind platform = DefaultPlatformKind;
    bool answerDialogs = false;
    std::optional<std::string> simScript;
};

int usage(const std::string& problem) {
    std::cerr << "vonalor: " << problem << "\n"
              << UsageLine << "\nTry 'vonalor --help' for more information.\n";
    return 2;
}

// Qt's own options, left in argv for QApplication: those that take a value, then the flags.
bool isQtOption(const std::string& arg, bool& takesValue) {
    static const char* const valued[] = {
        "-platform",    "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
        "-qwindowicon", "-qwindowtitle",       "-session",       "-style",  "-stylesheet",
        "-display",     "-geometry",           "-title",         "-name"};
    static const char* const flags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
    const std::string name = arg.substr(0, arg.find('='));
    for (const char* option : valued) {
        if (name == option) {
            takesValue = name.size() == arg.size();
            return true;
        }
    }
    takesValue = false;
    return std::find(std::begin(flags), std::end(flags), arg) != std::end(flags);
}

// Reads the command line before any window system is touched, so --help, --version and a
// wrong option work without a display. What is ours is taken out of argv; Qt's options stay.
std::optional<CommandLine> readCommandLine(int& argc, char** argv, int& exitCode) {
    CommandLine line;
    if (const auto kind = defaultPlatformKind())
        line.platform = *kind;
    else {
        exitCode = usage(std::string(PlatformVariable) + " takes sim or linux");
        return std::nullopt;
    }
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const std::string& name) -> std::optional<std::string> {
            if (arg.rfind(name + "=", 0) == 0)
                return arg.substr(name.size() + 1);
            if (arg == name && i + 1 < argc)
                return std::string(argv[++i]);
            return std::nullopt;
        };
        auto isOption = [&](const std::string& name) { return arg == name || arg.rfind(name + "=", 0) == 0; };
        bool qtValue = false;
        if (arg == "-h" || arg == "--help" || arg == "-?") {
            std::cout << UsageLine << "\n" << HelpText;
            exitCode = 0;
            return std::nullopt;
        }
        if (arg == "-V" || arg == "-v" || arg == "--version") {
            std::cout << "vonalor (Vonalor) " VONALOR_VERSION "\n";
            exitCode = 0;
            return std::nullopt;
        }
        if (isOption("--home")) {
            line.home = value("--home");
            // An empty folder name is a slip (an unset variable), never the default home.
            if (!line.home || line.home->empty()) {
                exitCode = usage("--home needs a folder");
                return std::nullopt;
            }
        } else if (isOption("--platform")) {
            // Qt's "-platform" names its window system plugin; ours, with two dashes, the backends.
            const auto text = value("--platform");
            const auto kind = text ? parsePlatformKind(*text) : std::nullopt;
            if (!kind) {
                exitCode = usage("--platform takes sim or linux");
                return std::nullopt;
            }
            line.platform = *kind;
        } else if (arg == "--answer-dialogs") {
            line.answerDialogs = true;
        } else if (isOption("--sim-script")) {
            line.simScript = value("--sim-script");
            if (!line.simScript || line.simScript->empty()) {
                exitCode = usage("--sim-script needs a file");
                return std::nullopt;
            }
        } else if (isQtOption(arg, qtValue)) {
            argv[kept++] = argv[i];
            if (qtValue && i + 1 < argc)
                argv[kept++] = argv[++i];
        } else {
            exitCode = usage(arg.rfind('-', 0) == 0 ? "unknown option " + arg : "unexpected argument " + arg);
            return std::nullopt;
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return line;
}

} // namespace

int main(int argc, char** argv) {
    // The data home keeps the books, the user name and the passwords: what the program makes
    // is the user's alone.
    ::umask(077);
    // From the very start a termination signal is only noted; once the main window exists it
    // closes the program as the window's own close does (a signal before that ends it there).
    TerminationSignals::install();
    // A restart after an import starts the program with the arguments it was given.
    QStringList restartArguments;
    for (int i = 1; i < argc; ++i)
        restartArguments << QString::fromLocal8Bit(argv[i]);
    int exitCode = 0;
    const std::optional<CommandLine> line = readCommandLine(argc, argv, exitCode);
    if (!line)
        return exitCode;
    const std::filesystem::path home = resolveDataHome(line->home);
    // The program makes its data home, but only the last folder of a --home: a mistyped path
    // is refused instead of made.
    std::error_code ec;
    if (line->home && !std::filesystem::exists(home, ec) &&
        !std::filesystem::is_directory(home.parent_path(), ec)) {
        std::cerr << "vonalor: " << home.string() << ": the folder " << home.parent_path().string()
                  << " does not exist\n";
        return 1;
    }

    QApplication app(argc, argv);
    app.setProperty(RestartArgumentsProperty, restartArguments);
    QApplication::setApplicationName(QStringLiteral("Vonalor"));
    QApplication::setApplicationVersion(QStringLiteral(VONALOR_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("hu.vonalor.Vonalor"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("vonalor"), QIcon(QStringLiteral(":/vonalor.svg"))));
    // The window system's own dialogs (file chooser, colour picker, standard buttons) in
    // Hungarian, as the rest of the program.
    installQtHungarian(&app);
    // The program lives on in the tray with no window shown; it ends when the main window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    std::string error;
    std::vector<std::filesystem::path> tightened;
    if (!prepareDataHome(home, &error, &tightened)) {
        std::cerr << "vonalor: " << error << "\n";
        return 1;
    }
    std::unique_ptr<Platform> platform = makePlatform(line->platform, home, &error);
    if (!platform) {
        std::cerr << "vonalor: " << error << "\n";
        // Started from a menu there is no terminal: the reason is shown in a window too.
        if (!line->answerDialogs)
            QMessageBox::critical(nullptr, QStringLiteral("Vonalor"),
                                  QStringLiteral("Az adatmappa nem használható, a program nem indul el:\n") +
                                      QString::fromStdString(error));
        return 1;
    }
    provisionInstallation(platform->registry());
    installSounds(home);
    if (line->simScript) {
        const std::string& file = *line->simScript;
        switch (loadScenarioFile(*platform, file, &error)) {
        case ScenarioLoad::Loaded:
            break;
        case ScenarioLoad::NotSimulator:
            std::cerr << "vonalor: --sim-script needs --platform sim\n";
            return 2;
        case ScenarioLoad::Unreadable:
            std::cerr << "vonalor: " << file << ": cannot read the scenario\n";
            return 1;
        case ScenarioLoad::Invalid:
            std::cerr << "vonalor: " << file << ": " << error << "\n";
            return 2;
        }
    }

    ProgramLog log(platform->clock());
    const std::string backendProblem = platformProblem(*platform);
    if (!backendProblem.empty()) {
        std::cerr << "vonalor: " << backendProblem << "\n";
        log.AddProgramLogEntry(ProgramLog::Error, backendProblem);
    }
    SettingsStore store(platform->registry(), log);

    std::unique_ptr<Dialogs> dialogs;
    if (line->answerDialogs) {
        auto scripted = std::make_unique<ScriptedDialogs>();
        scripted->setEcho([](const ScriptedDialogs::Shown& shown) {
            std::cerr << "vonalor: dialog \"" << shown.caption << "\": " << shown.text << " -> answer "
                      << shown.answer << "\n";
        });
        dialogs = std::move(scripted);
    } else {
        dialogs = std::make_unique<QtDialogs>();
    }

    Startup startup(store, *dialogs, [&home] { return std::make_unique<InstanceLock>(home / LockFileName); });
    DesktopFace face(app, home, *platform, store, log, *dialogs, !tightened.empty());
    face.setBackendProblem(backendProblem);
    const int code = startup.run(face);
    if (face.tighteningUnlogged()) {
        // The run ended before its window (a second copy, a refused password): the log this
        // run keeps is never written, so the entry is written on its own.
        ProgramLog note(platform->clock());
        note.AddProgramLogEntry(ProgramLog::Event, tightenedDataHomeText(home));
        note.SaveProgramLog(home / ProgramLogFileName, *dialogs);
    }
    return code;
}
