/*
 * Asks systemd-logind over D-Bus to power off or hibernate, first asking whether the system allows
 * it, and starts programs as detached processes. Both give a PowerOutcome whose text explains a
 * failure in Hungarian.
 */
#include "platform/linux/logind_power.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QProcess>
#include <QString>

#include <filesystem>
#include <unistd.h>

namespace vonalor {

namespace {

constexpr int CallTimeoutMs = 10'000;

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QDBusConnection busAt(const std::string& address) {
    if (address.empty())
        return QDBusConnection::systemBus();
    const QString qAddress = QString::fromStdString(address);
    // A connection made from an address is named after it, so Qt hands back the same named
    // connection on later requests to that address.
    return QDBusConnection::connectToBus(qAddress, QStringLiteral("vonalor-power ") + qAddress);
}

} // namespace

LogindPower::LogindPower(std::string busAddress) : m_busAddress(std::move(busAddress)) {}

PowerOutcome LogindPower::powerOff() {
    // The third argument is the noun put into the refusal text, after "a számítógép".
    return request("CanPowerOff", "PowerOff", "kikapcsolását");
}

PowerOutcome LogindPower::hibernate() {
    return request("CanHibernate", "Hibernate", "hibernálását");
}

PowerOutcome LogindPower::request(const char* question, const char* method, const char* what) {
    QDBusConnection bus = busAt(m_busAddress);
    const std::string unreachable = "a rendszer energiakezelője (systemd-logind) nem érhető el";
    if (!bus.isConnected())
        return {false, unreachable + " (" + utf8(bus.lastError().message()) + ")"};
    const auto call = [](const char* name) {
        return QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QString::fromLatin1(name));
    };
    // Blocks for up to ten seconds; an error reply or one without arguments counts as logind being
    // unreachable, with D-Bus's message added.
    const QDBusMessage answer = bus.call(call(question), QDBus::Block, CallTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return {false, unreachable + " (" + utf8(answer.errorMessage()) + ")"};
    // "yes", or "challenge" when the user may be asked to authenticate; "no" and "na" refuse.
    const QString can = answer.arguments().constFirst().toString();
    if (can != QStringLiteral("yes") && can != QStringLiteral("challenge"))
        return {false, std::string("a rendszer nem engedélyezi a számítógép ") + what + " (" + question +
                           ": " + utf8(can) + ")"};
    QDBusMessage order = call(method);
    order << (can == QStringLiteral("challenge")); // interactive: let the agent ask
    const QDBusMessage done = bus.call(order, QDBus::Block, CallTimeoutMs);
    if (done.type() != QDBusMessage::ReplyMessage)
        return {false, "a systemd-logind elutasította a kérést (" + utf8(done.errorMessage()) + ")"};
    return {true, {}};
}

PowerOutcome DetachedPrograms::start(const std::string& path) {
    std::error_code ec;
    // The checks run in this order so the user gets the most specific reason: missing, then not an
    // executable regular file, then not started.
    if (path.empty() || !std::filesystem::exists(path, ec))
        return {false, "a fájl nem található"};
    if (!std::filesystem::is_regular_file(path, ec) || ::access(path.c_str(), X_OK) != 0)
        return {false, "a fájl nem futtatható program"};
    // Started with no arguments; the program outlives this one.
    if (!QProcess::startDetached(QString::fromStdString(path), {}))
        return {false, "a rendszer nem indította el"};
    return {true, {}};
}

} // namespace vonalor
