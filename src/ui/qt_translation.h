#pragma once

class QObject;
class QTranslator;

namespace vonalor {

// Qt's own Hungarian texts (the standard buttons, the file chooser, the find and colour
// dialogs), from the Qt translations installed with the system. Installs the translator into the
// application (owned by `parent`) and returns it; null when the translation is not installed.
QTranslator* installQtHungarian(QObject* parent);

} // namespace vonalor
