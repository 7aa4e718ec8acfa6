#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace vonalor {

// A list, date or number field whose value can only be picked or stepped: typed characters
// (and the keys that edit text, paste and cut among them) are dropped before the field searches or edits by
// them. The keys that type nothing still work: the arrows move the choice, Tab moves on, F4 opens a list.
class TypingRefused final : public QObject {
public:
    using QObject::QObject;

    static bool types(const QKeyEvent& key) {
        if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete ||
            key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut))
            return true;
        const QString text = key.text();
        return !text.isEmpty() && text[0].isPrint();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && types(*static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

inline void refuseTyping(QWidget* field) {
    field->installEventFilter(new TypingRefused(field));
    // An open list searches by typed letters too.
    if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->view()->installEventFilter(new TypingRefused(combo->view()));
}

} // namespace vonalor
