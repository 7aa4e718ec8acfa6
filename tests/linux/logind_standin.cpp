// A stand-in for systemd-logind on a test's own bus: answers CanPowerOff and CanHibernate as
// told, accepts or refuses PowerOff and Hibernate, and prints every call on standard output.
//   logind_standin ADDRESS CAN-ANSWER accept|refuse

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>

#include <cstdio>

// Exported under the login1 manager interface; QDBusContext lets a slot send an error reply to the
// call it is handling.
class Manager final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    Manager(QString can, bool accept) : m_can(std::move(can)), m_accept(accept) {}

public slots:
    QString CanPowerOff() { return answer("CanPowerOff"); }
    QString CanHibernate() { return answer("CanHibernate"); }
    void PowerOff(bool interactive) { order("PowerOff", interactive); }
    void Hibernate(bool interactive) { order("Hibernate", interactive); }

private:
    // Prints and flushes at once, so a test reading through a pipe sees each call without waiting
    // for a full buffer. Both questions return the same CAN-ANSWER text.
    QString answer(const char* name) {
        std::printf("%s\n", name);
        std::fflush(stdout);
        return m_can;
    }
    void order(const char* name, bool interactive) {
        std::printf("%s %s\n", name, interactive ? "interactive" : "quiet");
        std::fflush(stdout);
        // With refuse, the caller gets AccessDenied instead of an empty reply; the call is printed
        // first either way.
        if (!m_accept)
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Access denied by the stand-in"));
    }

    QString m_can;
    bool m_accept;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exit 2 for a wrong argument count, and 1 below if the object or the name cannot be
    // registered.
    if (argc != 4)
        return 2;
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("standin"));
    Manager manager(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "accept");
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.login1")))
        return 1;
    // Printed only after the object and the name are on the bus, so a test can wait for it before
    // calling.
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "logind_standin.moc"
