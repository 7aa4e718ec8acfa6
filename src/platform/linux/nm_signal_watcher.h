#pragma once

#include <QDBusMessage>
#include <QObject>

#include <atomic>

namespace vonalor {

// Takes NetworkManager's signals on a thread of its own and tells the owner's event loop of
// them through a descriptor: a change of the connections, or of the profiles as well.
class NmSignalWatcher final : public QObject {
    Q_OBJECT
public:
    NmSignalWatcher(int notifyDescriptor, std::atomic<bool>& profilesStale)
        : m_notify(notifyDescriptor), m_profilesStale(profilesStale) {}

public slots:
    void connectionsChanged(const QDBusMessage& message);
    void profilesChanged(const QDBusMessage& message);

private:
    void wake();
    int m_notify;
    std::atomic<bool>& m_profilesStale;
};

} // namespace vonalor
