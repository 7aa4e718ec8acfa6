/*
 * Loads the qtbase translation for the Hungarian locale from Qt's translations directory and
 * installs it into the application; if either step fails, the translator is deleted.
 */
#include "ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vonalor {

QTranslator* installQtHungarian(QObject* parent) {
    auto* translator = new QTranslator(parent);
    if (!translator->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace vonalor
