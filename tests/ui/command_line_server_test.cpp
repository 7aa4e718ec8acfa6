// The desktop program answering vonalorctl on its socket: the requests come from another thread,
// as from the command line, while this thread's event loop serves them; the program runs on
// virtual time over the simulator and its system windows.

#include "core/program_core.h"
#include "platform/control_socket.h"
#include "ui/command_line_server.h"
#include "ui/main_window.h"
#include "ui/sim_system_windows.h"
#include "window_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QtTest>

#include <atomic>
#include <fstream>
#include <thread>

using namespace vonalor;

namespace {

const char* const phonebookText = "entry Otthon\n"
                                  "  phone 0651234567\n"
                                  "  uses Standard 56000 bps Modem\n"
                                  "entry Munkahely\n"
                                  "  phone 0619876543\n"
                                  "  uses Standard 56000 bps Modem\n"
                                  "device modem Standard 56000 bps Modem\n";

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

class CommandLineServerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_world;
    std::unique_ptr<ProgramCore> m_core;
    std::unique_ptr<TfrmVonalor> m_window;
    std::unique_ptr<QtSimSystemWindows> m_systemWindows;

    // Asks as vonalorctl does; this thread serves meanwhile. nullopt when no answer came.
    std::optional<ControlReply> ask(const ControlRequest& request) {
        std::optional<ControlReply> reply;
        std::atomic<bool> done = false;
        std::thread client([&] {
            reply = askRunningProgram(m_world->home(), request);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        client.join();
        settle();
        return reply;
    }

    std::vector<std::string> errorBoxes() const {
        std::vector<std::string> texts;
        for (const auto& shown : m_world->dialogs().shown()) {
            if (shown.kind == "plainError")
                texts.push_back(shown.text);
        }
        return texts;
    }

    bool connected(const std::string& entry) {
        for (const RasConnection& connection : m_world->ras().activeConnections()) {
            if (connection.entryName == entry)
                return true;
        }
        return false;
    }

private slots:
    void init() {
        m_world = std::make_unique<WindowFixture>(
            [](WindowFixture& world) { std::ofstream(world.home() / SimRas::FileName) << phonebookText; });
        m_world->ras().attach(m_world->time());
        m_core = std::make_unique<ProgramCore>(m_world->ports());
        m_window = std::make_unique<TfrmVonalor>(
            *m_core, [](const std::string& text) { qWarning("%s", text.c_str()); });
        m_window->setTrayAvailable([] { return true; });
        m_systemWindows = QtSimSystemWindows::bindTo(m_world->ras(), m_world->dialogs(), m_window.get());
        auto* server = new CommandLineServer(*m_core, m_world->home(), m_window.get());
        QVERIFY(server->listening());
        m_window->show();
    }

    void cleanup() {
        m_systemWindows.reset();
        m_window.reset();
        m_core.reset();
        settle();
        // The socket goes with the window.
        QVERIFY(!std::filesystem::exists(m_world->home() / ControlSocketName));
    }

    // Dialled through the program, the entry is chosen in the list, the system's connect dialog
    // opens and the watcher presses it; the session is then seen and hung up through it too.
    void aDialThroughTheProgramIsPressedWatchedAndHungUp() {
        ShownConnectDialogs shown;
        qApp->installEventFilter(&shown);
        const auto dialled = ask({"dial", "Munkahely"});
        qApp->removeEventFilter(&shown);
        QVERIFY(dialled);
        QCOMPARE(dialled->status, 0);
        QCOMPARE(dialled->text, std::string("\"Munkahely\" tárcsázása elindult.\n"));
        QCOMPARE(shown.titles,
                 QStringList{QString::fromUtf8(ConnectDialogTitle) + QStringLiteral("Munkahely")});
        auto* list = m_window->findChild<QListWidget*>(QStringLiteral("lbKapcsolatok"));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Munkahely"));
        QVERIFY(connected("Munkahely"));

        m_world->time().advance((SimRas::DialSetupSeconds + 2) * 1000);
        settle();
        const auto status = ask({"status"});
        QVERIFY(status);
        QVERIFY2(status->text.find("entry\tMunkahely\n") != std::string::npos, status->text.c_str());

        const auto refused = ask({"dial", "Otthon"});
        QCOMPARE(refused->status, 1);
        QCOMPARE(refused->text, std::string("Már van aktív kapcsolat: \"Munkahely\"\n"));

        const auto hungUp = ask({"hangup"});
        QCOMPARE(hungUp->status, 0);
        QVERIFY(!connected("Munkahely"));
        m_world->time().advance(1000);
        settle();
        QCOMPARE(m_core->state().session.connectionHandle, 0u);
        const auto nothing = ask({"hangup"});
        QCOMPARE(nothing->status, 1);
        QCOMPARE(nothing->text, std::string("Nincs aktív kapcsolat.\n"));
        QVERIFY(errorBoxes().empty());
    }

    // An entry the system no longer has: the answer says why at once; the log keeps it and no
    // box waits on the desktop for someone to close it.
    void aFailedDialIsAnsweredAtOnceAndLogged() {
        std::ofstream(m_world->home() / SimRas::FileName) << "entry Otthon\n  phone 1\n"
                                                             "device modem Standard 56000 bps Modem\n";
        const std::size_t logged = m_world->log().entries().size();
        const auto reply = ask({"dial", "Munkahely"});
        QVERIFY(reply);
        QCOMPARE(reply->status, 1);
        const std::string text = "\"Munkahely\" tárcsázása sikertelen: Nincs ilyen kapcsolat: \"Munkahely\"";
        QCOMPARE(reply->text, text + "\n");
        QVERIFY(errorBoxes().empty());
        QCOMPARE(m_world->log().entries().size(), logged + 1);
        QCOMPARE(m_world->log().entries().back().subItems.front(), text);
        QCOMPARE(m_world->log().entries().back().imageIndex, 9);
    }

    // "show" brings back a window hidden to the tray, as a click on the icon does.
    void showBringsBackAWindowHiddenToTheTray() {
        QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_window->trayIcon()->isVisible());
        const auto reply = ask({"show"});
        QVERIFY(reply);
        QCOMPARE(reply->status, 0);
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->trayIcon()->isVisible());
        QVERIFY(m_core->state().window.mainWindowVisible);
    }
};

QTEST_MAIN(CommandLineServerTest)
#include "command_line_server_test.moc"
