#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace vonalor {

// How NetworkManager's activations ended before they came up, written on the watcher's
// thread and read on the owner's: its reasons by active connection.
struct NmActivationEnds {
    struct End {
        unsigned activeReason = 0; // NMActiveConnectionStateReason
        unsigned deviceReason = 0; // NMDeviceStateReason of the device's failure, 0 when none
    };
    std::mutex mutex;
    std::map<QString, End> ended;   // by active connection path
    std::set<QString> cameUp;       // active connections that were activated once
    unsigned lastDeviceFailure = 0; // a device fails just before its activation ends
};

// Takes NetworkManager's signals on a thread of its own and tells the owner's event loop of
// them through a descriptor: a change of the connections, or of the profiles as well.
class NmSignalWatcher final : public QObject {
    Q_OBJECT
public:
    NmSignalWatcher(int notifyDescriptor, std::atomic<bool>& profilesStale, NmActivationEnds& ends)
        : m_notify(notifyDescriptor), m_profilesStale(profilesStale), m_ends(ends) {}

    // Asks for the signals, on the watcher's thread.
    void subscribe();

public slots:
    void connectionsChanged(const QDBusMessage& message);
    void activeStateChanged(const QDBusMessage& message);
    void deviceStateChanged(const QDBusMessage& message);
    void profilesChanged(const QDBusMessage& message);

private:
    void wake();
    int m_notify;
    std::atomic<bool>& m_profilesStale;
    NmActivationEnds& m_ends;
};

} // namespace vonalor
