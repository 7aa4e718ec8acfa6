#include "ui/dial_button_watcher.h"

#include "platform/ras.h"
#include "platform/timer_service.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace vonalor {

DialButtonWatcher::DialButtonWatcher(std::function<std::string()> watchedEntry, TimerService& timers,
                                     QObject* parent)
    : QObject(parent), m_watchedEntry(std::move(watchedEntry)) {
    m_timer = &timers.createTimer("DialButtonWatch", LookIntervalMs, false, [this] {
        if (!look())
            m_timer->setEnabled(false);
    });
}

DialButtonWatcher::~DialButtonWatcher() {
    // The timer service outlives the watcher: its timer must never call back into it.
    m_timer->setEnabled(false);
}

bool DialButtonWatcher::watching() const {
    return m_timer->enabled();
}

bool DialButtonWatcher::look() {
    const QString prefix = qs(ConnectDialogTitle);
    const std::string entry = m_watchedEntry();
    const QString title = entry.empty() ? QString() : qs(ConnectDialogTitle + entry);
    const QString dialText = qs(DialButtonText);
    bool open = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->windowTitle().startsWith(prefix))
            continue;
        open = true;
        if (title.isEmpty() || window->windowTitle() != title)
            continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->text() == dialText && button->isEnabled()) {
                // After the window has finished showing; gone with the button if the window closes first.
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                break;
            }
        }
    }
    return open;
}

bool DialButtonWatcher::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the program passes here: the cheap tests come first.
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowActivate)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->windowTitle().startsWith(qs(ConnectDialogTitle)))
        return false;
    look();
    // The dialog stays watched while it is open: the press is repeated as long as it exists.
    if (!m_timer->enabled()) {
        m_timer->setDormant(false);
        m_timer->setEnabled(true);
    }
    return false;
}

} // namespace vonalor
