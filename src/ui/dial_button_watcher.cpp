#include "ui/dial_button_watcher.h"

#include "platform/ras.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

namespace vonalor {

DialButtonWatcher::DialButtonWatcher(std::function<std::string()> watchedEntry, QObject* parent)
    : QObject(parent), m_watchedEntry(std::move(watchedEntry)) {}

bool DialButtonWatcher::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the program passes here: the cheap tests come first.
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowActivate)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow())
        return false;
    const std::string entry = m_watchedEntry();
    if (entry.empty() || window->windowTitle() != qs(ConnectDialogTitle + entry))
        return false;
    const QString dialText = qs(DialButtonText);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text() == dialText && button->isEnabled()) {
            // After the window has finished showing; gone with the button if the window closes first.
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            break;
        }
    }
    return false;
}

} // namespace vonalor
