/*
 * Shows the program in the system tray. trayPictures draws one picture for each state in advance,
 * and Tray picks among them by index. The constructor builds the icon and its context menu. Every
 * click and menu item runs its core handler inside runEvent. Just before the menu opens, it is
 * rebuilt from the core's current offer: all items can be hidden, and the firewall item can be
 * hidden on its own. render applies a TrayState and touches the tooltip or the picture only when
 * they change. showBalloon shows a notification message.
 */
#include "ui/tray.h"

#include "core/program_core.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolTip>
#include <QWidget>

namespace vonalor {

namespace {

// Each picture is a rounded body with two lamps, the left one for sending and the right one for
// receiving.
QIcon drawTrayPicture(const QColor& body, const QColor& sent, const QColor& received) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(4, 8, 24, 16), 4, 4);
    painter.setBrush(sent);
    painter.drawEllipse(QRectF(7, 12, 8, 8));
    painter.setBrush(received);
    painter.drawEllipse(QRectF(17, 12, 8, 8));
    return QIcon(pixmap);
}

} // namespace

std::vector<QIcon> trayPictures() {
    const QColor body(40, 90, 160), quiet(200, 200, 200), lit(120, 230, 90), off(110, 110, 110);
    // In this order: both lamps quiet, sending lit, receiving lit, both lit, and last an all-grey
    // picture. TrayPicture values index this vector directly, so their order must match.
    return {drawTrayPicture(body, quiet, quiet), drawTrayPicture(body, lit, quiet),
            drawTrayPicture(body, quiet, lit), drawTrayPicture(body, lit, lit),
            drawTrayPicture(off, off, off)};
}

// The tray object, its icon and its menu all have the window as parent, so they go when the window
// does.
Tray::Tray(ProgramCore& core, QWidget* window) : QObject(window), m_core(core), m_pictures(trayPictures()) {
    m_icon = new QSystemTrayIcon(m_pictures[static_cast<std::size_t>(TrayPicture::NoConnection)], window);
    m_icon->setObjectName(QStringLiteral("TrayIcon1"));
    m_icon->setToolTip(QStringLiteral("Nincs aktív kapcsolat"));
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A single click and a double click both run the same core handler.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            m_core.runEvent([this] { m_core.trayLeftClick(); });
    });

    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    // The items are laid out right to left.
    m_menu->setLayoutDirection(Qt::RightToLeft);
    // Each item with its picture, from the desktop's own icon set.
    const auto picture = [](QStyle::StandardPixmap which) {
        return QApplication::style()->standardIcon(which);
    };
    auto* status = m_menu->addAction(picture(QStyle::SP_MessageBoxInformation), QStringLiteral("Állapot"));
    m_menu->addSeparator();
    m_hangUp = m_menu->addAction(picture(QStyle::SP_DialogCancelButton), QStringLiteral("Kapcsolat bontása"));
    QAction* firewallSeparator = m_menu->addSeparator();
    QAction* firewall = m_menu->addAction(picture(QStyle::SP_VistaShield),
                                          QStringLiteral("Windows tűzfal beállításainak módosítása"));
    m_menu->addSeparator();
    auto* network = m_menu->addAction(picture(QStyle::SP_DriveNetIcon),
                                      QStringLiteral("Hálózati kapcsolatok megnyitása"));
    m_menu->addSeparator();
    auto* internet =
        m_menu->addAction(picture(QStyle::SP_ComputerIcon), QStringLiteral("Internet tulajdonságai"));
    m_menu->addSeparator();
    auto* close = m_menu->addAction(picture(QStyle::SP_DialogCloseButton), QStringLiteral("Bezárás"));
    connect(status, &QAction::triggered, this,
            [this] { m_core.runEvent([this] { m_core.trayMenuAllapot(); }); });
    connect(m_hangUp, &QAction::triggered, this,
            [this] { m_core.runEvent([this] { m_core.btnKapcsBontClick(); }); });
    // Each applet item passes its name to the core, which opens it inside runEvent.
    auto applet = [this](const char* name) {
        return [this, name] { m_core.runEvent([this, name] { m_core.OpenControlPanelApplet(name); }); };
    };
    connect(network, &QAction::triggered, this, applet("ncpa.cpl"));
    connect(internet, &QAction::triggered, this, applet("inetcpl.cpl"));
    connect(firewall, &QAction::triggered, this, applet("firewall.cpl"));
    // Bezárás closes the window and does not call the core.
    connect(close, &QAction::triggered, window, &QWidget::close);
    connect(m_menu, &QMenu::aboutToShow, this, [this, firewall, firewallSeparator] {
        // Behind the restore password the menu is empty: nothing may bypass the prompt.
        const bool offered = m_core.trayMenuOffered();
        bool firewallOffered = false;
        m_core.runEvent([this, &firewallOffered] { firewallOffered = m_core.trayFirewallItemOffered(); });
        for (QAction* action : m_menu->actions())
            action->setVisible(offered &&
                               (firewallOffered || (action != firewall && action != firewallSeparator)));
        // Hang-up is usable only while the session allows it and no hang-up is already waiting.
        m_hangUp->setEnabled(m_core.state().session.btnKapcsBontEnabled &&
                             !m_core.state().dial.hangUpWaiting);
    });
    m_icon->setContextMenu(m_menu);
}

void Tray::render(const TrayState& state) {
    // The hint's lines are separated by a carriage return alone; the tray shows them as lines.
    const QString hint = qs(state.hint).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (m_icon->toolTip() != hint) {
        // A tray that embeds the icon shows the hint as the program's own tooltip, which keeps
        // the text it opened with: while it is open it is shown again with the new text. Only a
        // changed hint gets here, so nothing of this runs while no session does.
        const bool open = QToolTip::isVisible() && QToolTip::text() == m_icon->toolTip();
        m_icon->setToolTip(hint);
        if (open)
            QToolTip::showText(QCursor::pos(), hint, QApplication::widgetAt(QCursor::pos()));
    }
    // The icon is replaced only when the picture changes, which avoids needless updates of the
    // tray.
    if (state.picture != m_shownPicture) {
        m_shownPicture = state.picture;
        m_icon->setIcon(m_pictures[static_cast<std::size_t>(state.picture)]);
    }
    // Visibility is applied on every render, whether or not anything else changed.
    m_icon->setVisible(state.visible);
}

void Tray::showBalloon(const QString& title, const QString& text, int seconds) {
    // Qt takes the display time in milliseconds, so 5 seconds becomes 5000.
    m_icon->showMessage(title, text, QSystemTrayIcon::Information, seconds * 1000);
}

} // namespace vonalor
