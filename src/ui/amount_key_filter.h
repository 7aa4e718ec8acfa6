#pragma once

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace vonalor {

// A field of forints takes digits, the comma and backspace; other printable keys are refused with
// a beep. Keys that type nothing (Return, Tab, the arrows, shortcuts such as Ctrl+V) keep working.
class AmountKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const bool editing = text.isEmpty() || !text[0].isPrint();
            if (!editing && !(text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char(',')))) {
                QApplication::beep();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace vonalor
