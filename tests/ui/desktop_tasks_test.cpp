// Scheduled tasks in the running desktop program: a cost task hangs up through its countdown,
// and the list on disk is advanced as soon as a task has run, so a kill loses nothing.

#include "platform/atomic_file.h"
#include "tasks/list_view_file.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace vonalor;

class DesktopTasksTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;

    std::filesystem::path home() const { return m_home->path().toStdString(); }

    // vonalorctl as the user types it, on the simulator's phonebook.
    void ctl(const QStringList& arguments) {
        QProcess ctl;
        ctl.setProgram(QStringLiteral(VONALOR_CTL_PATH));
        ctl.setArguments(QStringList{QStringLiteral("--home"), m_home->path(), QStringLiteral("--platform"),
                                     QStringLiteral("sim")} +
                         arguments);
        ctl.start();
        QVERIFY(ctl.waitForFinished(20000));
        QVERIFY2(ctl.exitCode() == 0, ctl.readAllStandardError().constData());
    }
    std::unique_ptr<QProcess> start(const QStringList& extra = {}) {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral(VONALOR_GUI_PATH));
        process->setArguments(QStringList{QStringLiteral("--home"), m_home->path(),
                                          QStringLiteral("--platform"), QStringLiteral("sim"),
                                          QStringLiteral("--answer-dialogs")} +
                              extra);
        process->start();
        return process;
    }
    DecodedList tasksOnDisk() const {
        std::string bytes;
        if (!readWholeFile(home() / "Feladatok.sav", bytes))
            return {};
        return decodeListViewFile(bytes);
    }
    // The seconds of the day of a program log time stamp ("2026.12.12.-21:05:07").
    static int secondOf(const std::string& stamp) {
        const QTime time = QTime::fromString(QString::fromStdString(stamp.substr(stamp.find('-') + 1)),
                                             QStringLiteral("H:mm:ss"));
        return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : -1;
    }

private slots:
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
    }

    void aSessionCostTaskHangsUpThroughItsCountdown() {
        // The fee alone reaches the limit as soon as the line is up.
        ctl({QStringLiteral("tariffs"), QStringLiteral("Otthon"), QStringLiteral("--fee"),
             QStringLiteral("50")});
        ctl({QStringLiteral("set"), QStringLiteral("JelezzenMPerc"), QStringLiteral("5")});
        ctl({QStringLiteral("tasks"), QStringLiteral("add"), QStringLiteral("--action"),
             QStringLiteral("hangup"), QStringLiteral("--session-cost"), QStringLiteral("50"),
             QStringLiteral("--warn")});
        QCOMPARE(tasksOnDisk().rows.size(), std::size_t(1));
        QCOMPARE(tasksOnDisk().rows[0].subItems.at(3), std::string("Igen"));

        // The scenario never drops the line: only the task can end the session.
        const QString scenario = m_home->filePath(QStringLiteral("scenario.txt"));
        QFile file(scenario);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("at 1 connect Otthon setup 0\n");
        file.close();
        auto program = start({QStringLiteral("--sim-script"), scenario});

        QTRY_VERIFY_WITH_TIMEOUT(tasksOnDisk().complete && tasksOnDisk().rows.empty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(home() / "naplo.txt"), 30000);
        QCOMPARE(program->state(), QProcess::Running);
        ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(program->exitCode(), 0);

        std::string bytes;
        QVERIFY(readWholeFile(home() / "ProgramNaplo.sav", bytes));
        int connected = -1;
        int dropped = -1;
        for (const ListRow& row : decodeListViewFile(bytes).rows) {
            if (row.subItems.at(0) == "\"Otthon\" csatlakoztatva!")
                connected = secondOf(row.caption);
            if (row.subItems.at(0) == "\"Otthon\" szétkapcsolva!")
                dropped = secondOf(row.caption);
        }
        QVERIFY(connected >= 0 && dropped >= 0);
        // Five seconds of countdown held the line (a task without warning hangs up at once).
        const int held = (dropped - connected + 86400) % 86400;
        QVERIFY2(held >= 4 && held <= 15, QByteArray::number(held).constData());
    }

    void aKillRightAfterATaskRanKeepsItsAdvance() {
        // A daily page a few seconds ahead; the simulator only records the opening.
        const QDateTime due = QDateTime::currentDateTime().addSecs(4);
        ctl({QStringLiteral("tasks"), QStringLiteral("add"), QStringLiteral("--action"),
             QStringLiteral("page"), QStringLiteral("--at"), due.time().toString(QStringLiteral("H:mm:ss")),
             QStringLiteral("--date"), due.date().toString(QStringLiteral("yyyy.MM.dd.")),
             QStringLiteral("--value"), QStringLiteral("http://example.org/"), QStringLiteral("--repeat"),
             QStringLiteral("daily")});
        const std::string next = due.date().addDays(1).toString(QStringLiteral("yyyy.MM.dd.")).toStdString();
        auto program = start();
        QTRY_VERIFY_WITH_TIMEOUT(
            tasksOnDisk().rows.size() == 1 && tasksOnDisk().rows[0].subItems.at(4) == next, 20000);
        // No close runs: what is on disk is what the task's run wrote.
        ::kill(static_cast<pid_t>(program->processId()), SIGKILL);
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(program->exitStatus(), QProcess::CrashExit);
        const DecodedList list = tasksOnDisk();
        QVERIFY(list.complete);
        QCOMPARE(list.rows.size(), std::size_t(1));
        QCOMPARE(list.rows[0].caption, std::string("Weblap megnyitása"));
        QCOMPARE(list.rows[0].subItems.at(4), next);
        QCOMPARE(list.rows[0].subItems.at(5), std::string("Minden nap"));
    }
};

QTEST_MAIN(DesktopTasksTest)
#include "desktop_tasks_test.moc"
