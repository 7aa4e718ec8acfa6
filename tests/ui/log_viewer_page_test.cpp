// The "Napló" page on the offscreen platform: the log, an archived log, and the search.

#include "platform/sim/recording_sound.h"
#include "platform/sim/scripted_dialogs.h"
#include "platform/sim/virtual_time.h"
#include "platform/sqlite_registry.h"
#include "settings/connection_record.h"
#include "settings/settings_store.h"
#include "stats/daily_statistics.h"
#include "stats/session_log.h"
#include "tasks/program_log.h"
#include "ui/log_viewer_page.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>

using namespace vonalor;

namespace {

// Truncates the file and writes the bytes unchanged, so a test controls the log's exact bytes on
// disk, including its CRLF line ends.
void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Reads the whole file back byte for byte, so a test can check that the page left a log or an
// archive exactly as it was written.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Two "Otthon", one "Kapcsolat", no "kapcsolat".
const char* const TwoSessions = "Kapcsolat neve: Otthon\r\nK\xFCld\xF6tt: 5\r\nKapcsolat neve: Otthon\r\n";

} // namespace

// Each slot gets a new page over an empty temporary home, with recording dialogs and sound. The
// slot writes naplo.txt or an archive there, calls refresh or clicks a button, then checks the
// memo, the selection, the search state and the recorded messages.
class LogViewerPageTest : public QObject {
    Q_OBJECT

private:
    // Held by pointer so init can replace it, and each test starts in an empty directory;
    // QTemporaryDir removes the previous directory and every file a test wrote when it is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records each message instead of showing it; init clears it and errors() reads it, so a test
    // sees only its own messages.
    ScriptedDialogs m_dialogs;
    RecordingSound m_sound;
    // Created in init after m_dir, because the page takes home() when it is built and keeps
    // working in that directory.
    std::unique_ptr<LogViewerPage> m_page;

    std::filesystem::path home() const { return m_dir->path().toStdString(); }
    QPushButton* button(const char* name) const {
        return m_page->findChild<QPushButton*>(QLatin1String(name));
    }
    // Formats each recorded dialog as "kind: text", for example "plainError: ...", so the whole
    // list of messages compares in one QCOMPARE; the list is empty when nothing was shown.
    QStringList errors() const {
        QStringList texts;
        for (const auto& shown : m_dialogs.shown())
            texts << QString::fromStdString(shown.kind + ": " + shown.text);
        return texts;
    }
    // A search as the user makes it: the word typed into the find dialog, then "Find Next".
    void find(const QString& word) {
        auto* text = m_page->findDialog()->findChild<QLineEdit*>(QStringLiteral("FindText"));
        text->setText(word); // keyClicks takes Latin-1 only

        QTest::mouseClick(m_page->findDialog()->findChild<QPushButton*>(QStringLiteral("FindNext")),
                          Qt::LeftButton);
    }
    // Start and end of the memo selection, counted in characters of the plain text. A found word
    // is selected, so (16, 22) is "Otthon" after the 16 characters of "Kapcsolat neve: ".
    QPair<int, int> selection() const {
        const QTextCursor cursor = m_page->memo()->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }

private slots:
    // A fresh directory and a cleared message list for every test; the page is resized and shown
    // so that its find dialog and focus behave as they would on screen.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs.clear();
        m_page = std::make_unique<LogViewerPage>(home(), m_dialogs, m_sound);
        m_page->resize(440, 400);
        m_page->show();
    }
    // Destroys the page while the temporary directory it works in still exists; the directory is
    // replaced only in the next init.
    void cleanup() { m_page.reset(); }

    // The object names checked here are the ones that button(), find() and the other slots look
    // up, so renaming a widget breaks those lookups.
    void thePageHasItsControls() {
        QVERIFY(m_page->memo());
        QCOMPARE(m_page->memo()->objectName(), QStringLiteral("Memo1"));
        // The memo stays editable; theUsersEditsAreSearchedButNeverWritten depends on text typed
        // into it.
        QVERIFY(!m_page->memo()->isReadOnly());
        QCOMPARE(m_page->memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(button("BitBtn7")->text(), QStringLiteral("Korábbi napló megnyitása"));
        QCOMPARE(button("BitBtn21")->text(), QStringLiteral("Keresés a naplóban"));
        QCOMPARE(m_page->findDialog()->objectName(), QStringLiteral("FindDialog1"));
    }

    void theFindDialogSpeaksHungarian() {
        QDialog* dialog = m_page->findDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Keresés"));
        QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("FindNext"))->text(),
                 QStringLiteral("&Következő"));
        QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("Cancel"))->text(), QStringLiteral("Mégse"));
        QStringList labels;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            labels << label->text();
        QCOMPARE(labels, QStringList{QStringLiteral("&Keresett szöveg:")});
    }

    // refresh turns the CRLF line ends into \n and the stored bytes into the characters of the
    // expected text.
    void refreshShowsTheLogDecoded() {
        writeBytes(home() / "naplo.txt", TwoSessions);
        m_page->refresh();
        QCOMPARE(m_page->memo()->toPlainText(),
                 QStringLiteral("Kapcsolat neve: Otthon\nKüldött: 5\nKapcsolat neve: Otthon\n"));
    }

    // With no naplo.txt, refresh creates it with zero bytes and clears whatever the user had typed
    // into the memo.
    void aMissingLogIsCreatedEmpty() {
        m_page->memo()->setPlainText(QStringLiteral("the user typed this"));
        QVERIFY(!std::filesystem::exists(home() / "naplo.txt"));
        m_page->refresh();
        QVERIFY(std::filesystem::exists(home() / "naplo.txt"));
        QCOMPARE(readBytes(home() / "naplo.txt"), std::string());
        QCOMPARE(m_page->memo()->toPlainText(), QString());
    }

    // The settings store, the connection record and the daily statistics are what
    // CloseSessionBooks needs to append an entry to naplo.txt. The virtual clock stands at
    // 9:29:11, and that time becomes the end of the range in lines[3].
    void afterABookingThePageEndsWithTheNewEntry() {
        VirtualTime time(DateTime{Date{2004, 10, 25}, TimeOfDay{9, 29, 11}});
        auto registry = SqliteRegistry::open(home() / "registry.db");
        ProgramLog log(time);
        SettingsStore store(*registry, log);
        CreateConnectionRecord(store, "Otthon");
        CreateDailyStatistics(home(), "Otthon", Date{2004, 10, 25});
        writeBytes(home() / "naplo.txt", TwoSessions);
        m_page->refresh();
        CloseSessionBooks(store, home(), time,
                          SessionFigures{"Otthon", true, "2004.10.25.", "9:05:31", "00", "23", "40", "142",
                                         "215 304", "1 860 115"});
        m_page->refresh();
        const QStringList lines = m_page->memo()->toPlainText().split(QLatin1Char('\n'));
        // The 3 old lines, the 14 lines of the new entry, and the empty element that split yields
        // after the last newline; so index 3 is the first line of the entry.
        QCOMPARE(lines.size(), 3 + 14 + 1);
        QCOMPARE(lines[3], QStringLiteral("2004.10.25. 9:05:31 -- 2004.10.25. 9:29:11 internetezés adatai:"));
        QCOMPARE(lines[8], QStringLiteral("Kapcsolat költsége.................................:  142 Ft"));
        QCOMPARE(lines[15], QString(115, QLatin1Char('-')));
    }

    void anArchivedLogReplacesTheTextUntilThePageIsShownAgain() {
        writeBytes(home() / "naplo.txt", TwoSessions);
        std::filesystem::create_directory(home() / "Naplo");
        const std::filesystem::path archive = home() / "Naplo" / "2004.10.25. - 2004.11.25..txt";
        writeBytes(archive, "r\xE9gi id\xF5szak\r\n");
        m_page->refresh();

        QString caption, folder, filter;
        // Replaces the file dialog with a lambda that records its caption, folder and filter and
        // returns the archive path, so no real dialog opens.
        m_page->setFileChooser([&](QWidget*, const QString& c, const QString& f, const QString& fl) {
            caption = c;
            folder = f;
            filter = fl;
            return QString::fromStdString(archive.string());
        });
        QTest::mouseClick(button("BitBtn7"), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Napló megnyitása"));
        QCOMPARE(folder, QString::fromStdString((home() / "Naplo").string()));
        QCOMPARE(filter, QStringLiteral("Internetezési Napló (*.txt)"));
        QCOMPARE(m_page->memo()->toPlainText(), QStringLiteral("régi időszak\n"));

        // refresh reads naplo.txt again, so the archive shows only until then; readBytes then
        // shows that opening the archive wrote nothing back to it.
        m_page->refresh();
        QVERIFY(m_page->memo()->toPlainText().startsWith(QStringLiteral("Kapcsolat neve: Otthon")));
        QCOMPARE(readBytes(archive), std::string("r\xE9gi id\xF5szak\r\n"));
    }

    void cancellingOrAnUnreadableArchiveKeepsTheText() {
        writeBytes(home() / "naplo.txt", TwoSessions);
        m_page->refresh();
        const QString before = m_page->memo()->toPlainText();
        // The chooser returns an empty path on cancel; the memo keeps its text and no message is
        // recorded.
        m_page->setFileChooser(
            [](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
        QTest::mouseClick(button("BitBtn7"), Qt::LeftButton);
        QCOMPARE(m_page->memo()->toPlainText(), before);
        QVERIFY(errors().isEmpty());

        // The Naplo folder is never created in this test, so the file cannot be opened. The page
        // reports a failureNotice with the full path and keeps the current text.
        const std::filesystem::path missing = home() / "Naplo" / "nincs.txt";
        m_page->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            return QString::fromStdString(missing.string());
        });
        QTest::mouseClick(button("BitBtn7"), Qt::LeftButton);
        QCOMPARE(m_page->memo()->toPlainText(), before);
        QCOMPARE(errors(), QStringList{QString::fromStdString("failureNotice: Cannot open file \"" +
                                                              missing.string() + "\".")});
    }

    // A help-hint callback that returns true takes the click: only the hint text is passed on and
    // the chooser is not called. Once the callback returns false, the same click goes on to the
    // chooser.
    void inHelpModeTheButtonOnlyShowsItsHint() {
        QStringList hints;
        bool chooserCalled = false;
        m_page->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            chooserCalled = true;
            return QString();
        });
        m_page->setHelpHint([&](const std::string& hint) {
            hints << QString::fromStdString(hint);
            return true;
        });
        QTest::mouseClick(button("BitBtn7"), Qt::LeftButton);
        QCOMPARE(hints, QStringList{QStringLiteral("Megnyithatja a  korábbi hónapok internetezéseit!")});
        QVERIFY(!chooserCalled);
        m_page->setHelpHint([](const std::string&) { return false; });
        QTest::mouseClick(button("BitBtn7"), Qt::LeftButton);
        QVERIFY(chooserCalled);
    }

    void aWordFoundTwiceThenNotAgainThenFromTheStart() {
        writeBytes(home() / "naplo.txt", TwoSessions);
        m_page->refresh();
        QTest::mouseClick(button("BitBtn21"), Qt::LeftButton);
        QVERIFY(m_page->findDialog()->isVisible());
        // Not modal, so the memo can take focus while the dialog stays open; the focus check after
        // the first find depends on this.
        QVERIFY(!m_page->findDialog()->isModal());
        // The offset of the second "Otthon" is computed from the text rather than written as a
        // number.
        const int second =
            static_cast<int>(m_page->memo()->toPlainText().lastIndexOf(QStringLiteral("Otthon")));

        find(QStringLiteral("Otthon"));
        QCOMPARE(selection(), qMakePair(16, 22));
        // The search state is the match start plus one, 16 + 1, and the next search continues from
        // there.
        QCOMPARE(m_page->searchState(), 17);
        QCOMPARE(m_page->focusWidget(), m_page->memo());
        find(QStringLiteral("Otthon"));
        QCOMPARE(selection(), qMakePair(second, second + 6));
        QVERIFY(errors().isEmpty());
        // A third search finds no later match. It reports the "no more" message and resets the
        // state to 0, so the fourth search starts again at (16, 22) and adds no second message.
        find(QStringLiteral("Otthon"));
        QCOMPARE(errors(), QStringList{QStringLiteral(
                               "plainError: A(z) \"Otthon\" szó nem szerepel többször a naplóban!")});
        QCOMPARE(m_page->searchState(), 0);
        find(QStringLiteral("Otthon"));
        QCOMPARE(selection(), qMakePair(16, 22));
        QCOMPARE(errors().size(), 1);
    }

    void aWordNotFoundIsReportedAtOnceAndTheSearchIsCaseSensitive() {
        writeBytes(home() / "naplo.txt", TwoSessions);
        m_page->refresh();
        QTest::mouseClick(button("BitBtn21"), Qt::LeftButton);
        // Lowercase "kapcsolat" and "otthon" do not match "Kapcsolat" and "Otthon", so matching is
        // case sensitive. An empty word gets the same "not in the log" message as a missing one.
        const struct { const char* word; } cases[] = {{"kapcsolat"}, {"Mobil"}, {"otthon"}, {""}};
        for (const auto& c : cases) {
            // Cleared for each case, so each comparison sees only the message of that word.
            m_dialogs.clear();
            find(QString::fromUtf8(c.word));
            QCOMPARE(errors(),
                     QStringList{QStringLiteral("plainError: A(z) \"%1\" szó nem szerepel a naplóban!")
                                     .arg(QString::fromUtf8(c.word))});
        }
        // A failed search leaves the state at 0, so "Kapcsolat" is found at (0, 9). "Küldött"
        // starts at 23, which is the 22 characters of the first line plus its line end, and ends
        // at 23 + 7 = 30.
        find(QStringLiteral("Kapcsolat"));
        QCOMPARE(selection(), qMakePair(0, 9));
        find(QStringLiteral("Küldött"));
        QCOMPARE(selection(), qMakePair(23, 30));
    }

    void reopeningTheFindDialogStartsFromTheBeginning() {
        writeBytes(home() / "naplo.txt", TwoSessions);
        m_page->refresh();
        QTest::mouseClick(button("BitBtn21"), Qt::LeftButton);
        find(QStringLiteral("Otthon"));
        find(QStringLiteral("Otthon"));
        // Two finds leave the state past 17, the value after the first match.
        QVERIFY(m_page->searchState() > 17);
        // Opening the dialog again resets the search state to 0, so the next find returns to the
        // first match.
        QTest::mouseClick(button("BitBtn21"), Qt::LeftButton);
        QCOMPARE(m_page->searchState(), 0);
        find(QStringLiteral("Otthon"));
        QCOMPARE(selection(), qMakePair(16, 22));
    }

    void theUsersEditsAreSearchedButNeverWritten() {
        writeBytes(home() / "naplo.txt", TwoSessions);
        m_page->refresh();
        // Overwrites the memo to stand for text the user typed.
        m_page->memo()->setPlainText(QStringLiteral("Mobil"));
        QTest::mouseClick(button("BitBtn21"), Qt::LeftButton);
        find(QStringLiteral("Mobil"));
        QCOMPARE(selection(), qMakePair(0, 5));
        // refresh reads the file again: its bytes are unchanged and the memo shows the file's text
        // again.
        m_page->refresh();
        QCOMPARE(readBytes(home() / "naplo.txt"), std::string(TwoSessions));
        QVERIFY(m_page->memo()->toPlainText().startsWith(QStringLiteral("Kapcsolat")));
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot, with init before each one and
// cleanup after it.
QTEST_MAIN(LogViewerPageTest)
#include "log_viewer_page_test.moc"
