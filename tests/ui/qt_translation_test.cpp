// Qt's own dialogs and standard buttons speak Hungarian, as the rest of the program: the
// translation the program installs at its start really loads (qt6-translations-l10n) and
// reaches the standard texts.

#include "ui/qt_translation.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

using namespace vonalor;

class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    void theStandardButtonsSpeakHungarian() {
        QTranslator* translator = installQtHungarian(qApp);
        QVERIFY2(translator, "qtbase_hu.qm did not load: is qt6-translations-l10n installed?");
        QCOMPARE(translator->language(), QStringLiteral("hu_HU"));

        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Mégse"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Mentés"));

        QMessageBox message(QMessageBox::Question, QStringLiteral("Vonalor"), QStringLiteral("?"),
                            QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(message.button(QMessageBox::Yes)->text(), QStringLiteral("&Igen"));
        QCOMPARE(message.button(QMessageBox::No)->text(), QStringLiteral("&Nem"));

        // Without it the same buttons are English: the translation is what makes them Hungarian.
        QVERIFY(QCoreApplication::removeTranslator(translator));
        QDialogButtonBox english(QDialogButtonBox::Cancel);
        QCOMPARE(english.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(QtTranslationTest)
#include "qt_translation_test.moc"
