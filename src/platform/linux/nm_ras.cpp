/*
 * Drives NetworkManager over the system D-Bus as the program's connection backend: listing
 * profiles as phonebook entries, dialling and hanging up, reading and writing a profile's number,
 * device, user name and password, and telling why a dial failed. NmRas::Impl keeps the cached
 * profile list, the dialled activations and the byte-count baselines. An NmSignalWatcher on its
 * own thread and D-Bus connection turns NetworkManager's signals into bytes on a pipe, marks the
 * profiles stale and records how activations ended. The owner's event loop watches
 * changeDescriptor() and calls processChanges(); every other call blocks on D-Bus.
 */
#include "platform/linux/nm_ras.h"

#include "platform/linux/nm_signal_watcher.h"
#include "platform/linux/program_run.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QThread>

#include <algorithm>
#include <clocale>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace vonalor {

namespace {

using NmSettings = QMap<QString, QVariantMap>;

const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
const QString ManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString SettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
// An active connection's handle is the number after this prefix; activePath() and
// activeConnections() convert between the two.
const QString ActivePrefix = QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/");
const QString ManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString SettingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString ProfileInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString ActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString DeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The watcher's own connection: the shared one hands signals over only through the main
// thread's Qt event loop, which the command line does not run.
const QString SignalConnection = QStringLiteral("vonalor-nm-signals");

// Active connection states (NMActiveConnectionState).
constexpr unsigned ActiveActivating = 1;
constexpr unsigned ActiveActivated = 2;
constexpr unsigned ActiveDeactivated = 4;
// Only a device change into this state has its reason kept, for the next activation that ends.
constexpr unsigned DeviceFailed = 120;   // NMDeviceState
// An activation that ended for this reason is not reported by dialFailure().
constexpr unsigned UserDisconnected = 2; // NMActiveConnectionStateReason

// Why a device could not bring its connection up (NMDeviceStateReason), in the user's words.
const char* deviceReasonText(unsigned reason) {
    // Codes not listed give nullptr, so endText falls back to the other reason or to the bare
    // numbers.
    switch (reason) {
    case 4:
        return "az eszköz nem állítható be";
    case 5:
        return "nem kapott IP-címet (nincs szabad cím, vagy lejárt a várakozás)";
    case 6:
        return "lejárt az IP-címe";
    case 7:
        return "hiányzik a jelszó vagy más titkos adat";
    case 12:
        return "a PPP kapcsolat nem indítható el";
    case 13:
        return "a PPP kapcsolat megszakadt";
    case 14:
        return "a PPP kapcsolat felépítése nem sikerült";
    case 15:
    case 16:
    case 17:
        return "nem kapott címet a DHCP-kiszolgálótól";
    case 23:
        return "a vonal foglalt";
    case 24:
        return "nincs tárcsahang";
    case 25:
        return "nincs vivő, a hívott fél nem válaszol";
    case 26:
        return "a tárcsázás ideje lejárt";
    case 27:
        return "a tárcsázás nem sikerült";
    case 28:
        return "a modem nem készíthető elő";
    case 29:
        return "a hozzáférési pont (APN) nem választható ki";
    case 30:
    case 31:
    case 32:
    case 33:
        return "a mobilhálózat nem fogadta a bejelentkezést";
    case 34:
    case 59:
        return "a PIN-kód nem megfelelő";
    case 36:
        return "az eszközt eltávolították";
    case 38:
        return "a kapcsolatot törölték";
    case 39:
        return "a felhasználó megszakította";
    case 40:
        return "nincs vivőjel a vonalon (nincs bedugva a kábel?)";
    case 43:
        return "nem található modem";
    case 44:
        return "a Bluetooth kapcsolat nem jött létre";
    case 45:
        return "nincs SIM-kártya a modemben";
    case 46:
        return "a SIM-kártya PIN-kódot kér";
    case 47:
        return "a SIM-kártya PUK-kódot kér";
    case 48:
        return "a SIM-kártya hibás";
    case 50:
        return "egy kapcsolat, amelyre épül, nem jött létre";
    case 52:
        return "a ModemManager nem fut";
    case 57:
        return "a modem hibát jelzett";
    case 64:
        return "az IP-címét már más használja";
    default:
        return nullptr;
    }
}

// The same for an active connection's end (NMActiveConnectionStateReason).
const char* activeReasonText(unsigned reason) {
    // Codes not listed give nullptr, leaving endText to show the number alone.
    switch (reason) {
    case 2:
        return "a felhasználó megszakította";
    case 3:
        return "az eszköz kapcsolata megszakadt";
    case 4:
        return "a VPN szolgáltatás leállt";
    case 5:
        return "az IP-beállítás érvénytelen";
    case 6:
        return "lejárt a kapcsolódás ideje";
    case 7:
        return "a VPN szolgáltatás nem indult el időben";
    case 8:
        return "a VPN szolgáltatás nem indítható el";
    case 9:
        return "hiányzik a jelszó vagy más titkos adat";
    case 10:
        return "a bejelentkezés nem sikerült (hibás felhasználónév vagy jelszó?)";
    case 11:
        return "a kapcsolatot törölték";
    case 12:
        return "egy kapcsolat, amelyre épül, nem jött létre";
    case 13:
        return "az eszköz nem hozható létre";
    case 14:
        return "az eszközt eltávolították";
    default:
        return nullptr;
    }
}

// The device's reason is tried first as the more specific one: a device reason of 23 gives "a
// vonal foglalt (NetworkManager: az eszköz hibakódja 23)." With no text for either, both numbers
// are shown as active/device.
std::string endText(const NmActivationEnds::End& end) {
    if (const char* text = deviceReasonText(end.deviceReason))
        return std::string(text) + " (NetworkManager: az eszköz hibakódja " +
               std::to_string(end.deviceReason) + ").";
    if (const char* text = activeReasonText(end.activeReason))
        return std::string(text) + " (NetworkManager: hibakód " + std::to_string(end.activeReason) + ").";
    return "a NetworkManager nem tudta felépíteni (hibakód " + std::to_string(end.activeReason) + "/" +
           std::to_string(end.deviceReason) + ").";
}

// Profile kinds a user pays for by the minute or the byte.
bool paidKind(const QString& type) {
    // Only these types, or a profile marked metered, are listed unless every profile was asked
    // for.
    static const QStringList kinds{QStringLiteral("gsm"),   QStringLiteral("cdma"),
                                   QStringLiteral("pppoe"), QStringLiteral("bluetooth"),
                                   QStringLiteral("vpn"),   QStringLiteral("wireguard")};
    return kinds.contains(type);
}

std::string text(const QString& value) {
    return value.toStdString();
}
QString qtext(const std::string& value) {
    return QString::fromStdString(value);
}

// Qt's D-Bus waits for replies and delivers signals through event loops, which need an
// application object; the command line has none, so one is made for the process here. It
// would set the C locale from the environment: the program's own is kept.
void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    // Static because QCoreApplication keeps references to argc and argv for its whole life, and
    // the application object is never deleted.
    static int argc = 1;
    static char name[] = "vonalor";
    static char* argv[] = {name, nullptr};
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
    // Puts back the locale that QCoreApplication's constructor set from the environment.
    std::setlocale(LC_ALL, locale.c_str());
}

bool storable(const std::string& value) {
    // Control characters and DEL are refused in anything written into a profile.
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

QDBusMessage call(const QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    // Each call blocks up to ten seconds; an error or time-out comes back as an error message,
    // which callers tell apart by its type.
    return bus.call(message, QDBus::Block, 10000);
}

QVariant property(const QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& name) {
    // Goes through org.freedesktop.DBus.Properties.Get; an invalid QVariant means the property
    // could not be read, which connectStatus takes as a failed call.
    const QDBusMessage reply = call(bus, path, PropertiesInterface, QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().front().value<QDBusVariant>().variant();
}

QList<QDBusObjectPath> paths(const QVariant& value) {
    // An array of object paths may arrive still marshalled as a QDBusArgument or already as a
    // list; both forms are accepted.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QList<QDBusObjectPath>>(value.value<QDBusArgument>());
    return value.value<QList<QDBusObjectPath>>();
}

// The setting that holds a kind's user name and password, and its phone number when it has one.
QString secretSetting(const QString& type) {
    // These kinds keep credentials in a setting named like the type; a Bluetooth profile uses its
    // gsm setting, and any other kind gets an empty name, which callers take as no credentials.
    if (type == QStringLiteral("gsm") || type == QStringLiteral("cdma") || type == QStringLiteral("pppoe") ||
        type == QStringLiteral("vpn"))
        return type;
    if (type == QStringLiteral("bluetooth"))
        return QStringLiteral("gsm"); // a phone's dial-up carries a gsm setting
    return {};
}

QString userKey(const QString& setting) {
    // The vpn setting names the key "user-name", the others "username".
    return setting == QStringLiteral("vpn") ? QStringLiteral("user-name") : QStringLiteral("username");
}

} // namespace

void NmSignalWatcher::wake() {
    // One byte per signal; processChanges reads them all at once, so a burst of signals gives one
    // round of notifications.
    const char byte = 1;
    if (::write(m_notify, &byte, 1) < 0) {
        // The pipe is full: the owner has a wake-up waiting already.
    }
}

void NmSignalWatcher::connectionsChanged(const QDBusMessage& message) {
    // Property changes of other objects (access points, statistics) are not the connections'.
    if (message.member() == QStringLiteral("PropertiesChanged") && !message.arguments().isEmpty()) {
        // The first argument names the interface whose properties changed; a message without
        // arguments wakes the owner too.
        const QString interface = message.arguments().front().toString();
        if (interface != ActiveInterface && interface != ManagerInterface)
            return;
    }
    wake();
}

void NmSignalWatcher::activeStateChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() >= 2) {
        const unsigned state = arguments[0].toUInt();
        // The lock guards the end records, which dialFailure() reads on the owner's thread.
        const std::lock_guard lock(m_ends.mutex);
        if (state == ActiveActivated) {
            m_ends.cameUp.insert(message.path());
        } else if (state == ActiveDeactivated) {
            // An activation that never came up failed; one that did was ended.
            if (!m_ends.cameUp.erase(message.path()))
                m_ends.ended[message.path()] = {arguments[1].toUInt(), m_ends.lastDeviceFailure};
            // Cleared after each deactivation so an old device failure is not carried into the
            // next record.
            m_ends.lastDeviceFailure = 0;
        }
    }
    wake();
}

void NmSignalWatcher::deviceStateChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    // The new state is the first argument and the reason the third.
    if (arguments.size() >= 3 && arguments[0].toUInt() == DeviceFailed) {
        const std::lock_guard lock(m_ends.mutex);
        m_ends.lastDeviceFailure = arguments[2].toUInt();
    }
}

void NmSignalWatcher::subscribe() {
    // A named connection of its own, made on the watcher's thread so that thread's event loop
    // delivers its signals; the destructor drops it by the same name.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus, SignalConnection);
    // An empty path matches signals from every object of the service.
    const QString any;
    bus.connect(Service, any, ActiveInterface, QStringLiteral("StateChanged"), this,
                SLOT(activeStateChanged(QDBusMessage)));
    bus.connect(Service, any, DeviceInterface, QStringLiteral("StateChanged"), this,
                SLOT(deviceStateChanged(QDBusMessage)));
    bus.connect(Service, any, PropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                SLOT(connectionsChanged(QDBusMessage)));
    bus.connect(Service, SettingsPath, SettingsInterface, QStringLiteral("NewConnection"), this,
                SLOT(profilesChanged(QDBusMessage)));
    bus.connect(Service, SettingsPath, SettingsInterface, QStringLiteral("ConnectionRemoved"), this,
                SLOT(profilesChanged(QDBusMessage)));
    bus.connect(Service, any, ProfileInterface, QStringLiteral("Updated"), this,
                SLOT(profilesChanged(QDBusMessage)));
}

void NmSignalWatcher::profilesChanged(const QDBusMessage&) {
    // Only marks the list; it is read again on the next phonebook() call.
    m_profilesStale = true;
    wake();
}

struct NmRas::Impl {
    struct Profile {
        QString path;
        std::string id;
        QString uuid;
        QString type;
        NmSettings settings;
    };

    // The shared system bus connection, used for the calls made on the owner's thread.
    QDBusConnection bus = QDBusConnection::systemBus();
    bool allProfiles = false;
    std::filesystem::path net;
    // Read end for changeDescriptor(), write end for the watcher; both stay -1 when pipe2 failed.
    int pipe[2] = {-1, -1};
    QThread thread;
    NmSignalWatcher* watcher = nullptr;
    // Starts true so the first phonebook() reads the list; the watcher sets it from its own
    // thread, hence atomic.
    std::atomic<bool> profilesStale{true};
    NmActivationEnds ends;
    std::vector<std::pair<std::string, QString>> dialled; // an entry, its last activation
    std::vector<Profile> profiles;
    // Counters at the last resetStatistics() for each handle, subtracted in statistics().
    std::vector<std::pair<std::uint32_t, RasStatistics>> baselines;

    // The profiles in NetworkManager's order, read again after it reported a change.
    const std::vector<Profile>& phonebook() {
        // exchange clears the flag and reads it in one step, so a change signalled during the
        // reload sets it again and is not lost.
        if (!profilesStale.exchange(false)) {
            return profiles;
        }
        profiles.clear();
        const QDBusMessage reply =
            call(bus, SettingsPath, SettingsInterface, QStringLiteral("ListConnections"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            // A failed list is retried on the next call instead of being kept as empty.
            profilesStale = true;
            return profiles;
        }
        for (const QDBusObjectPath& path : paths(reply.arguments().front())) {
            NmSettings settings;
            // A profile whose settings cannot be read is left out.
            if (!readSettings(path.path(), settings))
                continue;
            const QVariantMap connection = settings.value(QStringLiteral("connection"));
            const QString type = connection.value(QStringLiteral("type")).toString();
            // A metered value of 1 is what this code takes as metered; any other value leaves the
            // profile to its type.
            const bool metered = connection.value(QStringLiteral("metered")).toInt() == 1;
            if (!allProfiles && !paidKind(type) && !metered)
                continue;
            profiles.push_back({path.path(), text(connection.value(QStringLiteral("id")).toString()),
                                connection.value(QStringLiteral("uuid")).toString(), type, settings});
        }
        // Profiles may share a name; each entry needs one of its own, and the same one each run.
        std::vector<std::string> names;
        for (const Profile& profile : profiles)
            names.push_back(profile.id);
        for (Profile& profile : profiles) {
            // Every profile sharing a name gets the first eight characters of its uuid appended in
            // parentheses, two "Mobil" profiles each becoming "Mobil (" plus those characters and
            // ")"; the suffix comes from the uuid, not the list order.
            if (std::count(names.begin(), names.end(), profile.id) > 1)
                profile.id += " (" + text(profile.uuid.left(8)) + ")";
        }
        return profiles;
    }

    bool readSettings(const QString& path, NmSettings& settings) {
        const QDBusMessage reply = call(bus, path, ProfileInterface, QStringLiteral("GetSettings"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        // Converted through the NmSettings type that the constructor registers.
        settings = qdbus_cast<NmSettings>(reply.arguments().front().value<QDBusArgument>());
        return true;
    }

    // Goes through phonebook(), so it may reload the list and leave pointers returned earlier
    // dangling; callers copy the profile before calling anything that may reload.
    const Profile* find(const std::string& entry) {
        for (const Profile& profile : phonebook()) {
            if (profile.id == entry)
                return &profile;
        }
        return nullptr;
    }

    // The stored secrets of a setting; NetworkManager gives them to a user allowed to see them.
    QVariantMap secrets(const QString& path, const QString& setting) {
        if (setting.isEmpty())
            return {};
        const QDBusMessage reply = call(bus, path, ProfileInterface, QStringLiteral("GetSecrets"), {setting});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // Only the asked setting's map is kept from the reply; any failure gives an empty map.
        return qdbus_cast<NmSettings>(reply.arguments().front().value<QDBusArgument>()).value(setting);
    }

    // Writes a profile's settings back whole: NetworkManager replaces all of them, so the
    // secrets it keeps are read first and sent along.
    RasOutcome update(const Profile& profile, NmSettings settings, const std::string& entry) {
        const QString setting = secretSetting(profile.type);
        if (!setting.isEmpty()) {
            const QVariantMap kept = secrets(profile.path, setting);
            for (auto item = kept.begin(); item != kept.end(); ++item) {
                // Values already in the new settings win; only secrets they lack are added, so a
                // password just typed replaces the stored one.
                if (!settings[setting].contains(item.key()))
                    settings[setting].insert(item.key(), item.value());
            }
        }
        const QDBusMessage reply = call(bus, profile.path, ProfileInterface, QStringLiteral("Update"),
                                        {QVariant::fromValue(settings)});
        // Marked stale whether or not the update succeeded, so the next phonebook() shows what
        // NetworkManager holds.
        profilesStale = true;
        if (reply.type() == QDBusMessage::ReplyMessage)
            return {};
        return RasOutcome::failed(problem(reply, entry, "beállításai nem írhatók"));
    }

    // NetworkManager's refusal in the user's words, with its own reason after it.
    static std::string problem(const QDBusMessage& reply, const std::string& entry, const std::string& what) {
        // Matched on the end of the D-Bus error name: a name ending in PermissionDenied gives
        // "...: nincs hozzá jogosultsága." followed by NetworkManager's message. Errors of D-Bus
        // itself, such as a time-out, read as NetworkManager not answering.
        const QString name = reply.errorName();
        const std::string reason = " (NetworkManager: " + text(reply.errorMessage()) + ")";
        const std::string subject = "A(z) \"" + entry + "\" kapcsolat ";
        if (name.endsWith(QStringLiteral("PermissionDenied")) ||
            name.endsWith(QStringLiteral("AccessDenied")) || name.endsWith(QStringLiteral("NotAuthorized")))
            return subject + what + ": nincs hozzá jogosultsága." + reason;
        if (name.endsWith(QStringLiteral("ConnectionNotAvailable")) ||
            name.endsWith(QStringLiteral("UnknownDevice")))
            return subject + what + ": nincs hozzá használható eszköz (modem, hálózati csatoló)." + reason;
        if (name.endsWith(QStringLiteral("ConnectionAlreadyActive")))
            return subject + "már létrejött.";
        if (name.endsWith(QStringLiteral("UnknownConnection")))
            return "Nincs ilyen kapcsolat: \"" + entry + "\"";
        if (name.endsWith(QStringLiteral("DependencyFailed")))
            return subject + what + ": egy kapcsolat, amelyre épül, nem jött létre." + reason;
        if (name.startsWith(QStringLiteral("org.freedesktop.DBus.Error.")))
            return subject + what + ": a NetworkManager nem válaszol." + reason;
        return subject + what + "." + reason;
    }

    QString activePath(std::uint32_t handle) const { return ActivePrefix + QString::number(handle); }

    std::string interfaceOf(std::uint32_t handle) {
        // Takes the connection's first device; no device gives an empty name, for which counters()
        // reads nothing.
        const QList<QDBusObjectPath> devices =
            paths(property(bus, activePath(handle), ActiveInterface, QStringLiteral("Devices")));
        if (devices.isEmpty())
            return {};
        // A modem's traffic runs on the link it brings up (ppp0, wwan0), not on the modem.
        QString name =
            property(bus, devices.front().path(), DeviceInterface, QStringLiteral("IpInterface")).toString();
        // Falls back to the device's own interface when it reports no separate IP interface.
        if (name.isEmpty())
            name = property(bus, devices.front().path(), DeviceInterface, QStringLiteral("Interface"))
                       .toString();
        return text(name);
    }

    RasStatistics counters(const std::string& interface) const {
        RasStatistics stats;
        // A name holding a slash is refused so the path stays one folder below net; an empty name
        // returns the counts untouched.
        if (interface.empty() || interface.find('/') != std::string::npos)
            return stats;
        std::ifstream sent(net / interface / "statistics/tx_bytes");
        std::ifstream received(net / interface / "statistics/rx_bytes");
        sent >> stats.bytesSent;
        received >> stats.bytesReceived;
        return stats;
    }
};

NmRas::NmRas(bool allProfiles, std::filesystem::path netFolder)
    : m_impl((ensureApplication(), std::make_unique<Impl>())) {
    // Registers the settings map type so replies and Update arguments can be converted.
    qDBusRegisterMetaType<NmSettings>();
    m_impl->allProfiles = allProfiles;
    m_impl->net = std::move(netFolder);
    // With no pipe both ends are -1: the watcher's writes then fail and changeDescriptor() gives
    // -1.
    if (::pipe2(m_impl->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_impl->pipe[0] = m_impl->pipe[1] = -1;
    // The watcher holds references to Impl's stale flag and end records, so the destructor stops
    // its thread before Impl goes.
    m_impl->watcher = new NmSignalWatcher(m_impl->pipe[1], m_impl->profilesStale, m_impl->ends);
    m_impl->watcher->moveToThread(&m_impl->thread);
    // The watcher has no parent; the thread deletes it when it finishes.
    QObject::connect(&m_impl->thread, &QThread::finished, m_impl->watcher, &QObject::deleteLater);
    // Started before the blocking call below, which waits for this thread's event loop to run
    // subscribe().
    m_impl->thread.start();
    // On the watcher's thread, whose event loop serves its connection.
    QMetaObject::invokeMethod(m_impl->watcher, &NmSignalWatcher::subscribe, Qt::BlockingQueuedConnection);
}

NmRas::~NmRas() {
    // The thread is stopped and joined before the pipe closes, so the watcher never writes to a
    // closed descriptor.
    m_impl->thread.quit();
    m_impl->thread.wait();
    // Drops the watcher's named connection.
    QDBusConnection::disconnectFromBus(SignalConnection);
    for (int fd : m_impl->pipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool NmRas::running() {
    // Needs the application object too, since it is asked before any NmRas exists.
    ensureApplication();
    QDBusConnectionInterface* bus = QDBusConnection::systemBus().interface();
    // isServiceRegistered blocks on the bus; an unreachable bus counts as not running.
    return bus && bus->isServiceRegistered(Service).value();
}

int NmRas::changeDescriptor() const {
    return m_impl->pipe[0];
}

void NmRas::processChanges() {
    char buffer[64];
    bool any = false;
    // Reads until the non-blocking pipe is empty; any byte means at least one signal arrived.
    while (m_impl->pipe[0] >= 0 && ::read(m_impl->pipe[0], buffer, sizeof buffer) > 0)
        any = true;
    if (!any)
        return;
    // Phonebook listeners are told first, then the general change; the flag is not cleared here,
    // so the next phonebook() still reloads.
    if (m_impl->profilesStale)
        notifyPhonebookChange();
    notifyChange();
}

std::vector<std::string> NmRas::entries() {
    std::vector<std::string> names;
    for (const Impl::Profile& profile : m_impl->phonebook())
        names.push_back(profile.id);
    return names;
}

std::vector<RasDevice> NmRas::devices() {
    std::vector<RasDevice> result;
    // NetworkManager's devices, filtered to the types given a kind below.
    const QDBusMessage reply = call(m_impl->bus, ManagerPath, ManagerInterface, QStringLiteral("GetDevices"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return result;
    for (const QDBusObjectPath& path : paths(reply.arguments().front())) {
        // NMDeviceType: the ones a paid connection runs on.
        const unsigned type =
            property(m_impl->bus, path.path(), DeviceInterface, QStringLiteral("DeviceType")).toUInt();
        // Only the four type numbers named here are kept, each with its kind; any other type is
        // skipped.
        const char* kind = type == 8    ? "modem"
                           : type == 5  ? "bluetooth"
                           : type == 1  ? "ethernet"
                           : type == 20 ? "veth"
                                        : nullptr;
        if (!kind)
            continue;
        result.push_back(
            {text(
                 property(m_impl->bus, path.path(), DeviceInterface, QStringLiteral("Interface")).toString()),
             kind});
    }
    return result;
}

std::vector<RasConnection> NmRas::activeConnections() {
    std::vector<RasConnection> result;
    // The list is taken once; an active connection whose uuid matches no listed profile is left
    // out.
    const auto& profiles = m_impl->phonebook();
    for (const QDBusObjectPath& path :
         paths(property(m_impl->bus, ManagerPath, ManagerInterface, QStringLiteral("ActiveConnections")))) {
        if (!path.path().startsWith(ActivePrefix))
            continue;
        const QString uuid =
            property(m_impl->bus, path.path(), ActiveInterface, QStringLiteral("Uuid")).toString();
        const auto profile = std::find_if(profiles.begin(), profiles.end(),
                                          [&](const Impl::Profile& item) { return item.uuid == uuid; });
        if (profile == profiles.end())
            continue;
        bool ok = false;
        // A path ending in "ActiveConnection/7" gives the handle 7; a tail that is not a number is
        // skipped.
        const std::uint32_t handle = path.path().mid(ActivePrefix.size()).toUInt(&ok);
        if (ok)
            result.push_back({handle, profile->id});
    }
    return result;
}

std::uint16_t NmRas::connectStatus(std::uint32_t handle) {
    const QVariant state =
        property(m_impl->bus, m_impl->activePath(handle), ActiveInterface, QStringLiteral("State"));
    // An unreadable state, as for an activation that no longer exists, reads as a failed call.
    if (!state.isValid())
        return rasstate::CallFailed;
    switch (state.toUInt()) {
    case ActiveActivated:
        return rasstate::Connected;
    case ActiveActivating:
        return 14; // still being set up
    default:
        return rasstate::Disconnected;
    }
}

RasStatistics NmRas::statistics(std::uint32_t handle) {
    RasStatistics stats = m_impl->counters(m_impl->interfaceOf(handle));
    // Counts since the last reset: 5000 bytes sent with a baseline of 1200 gives 3800; a counter
    // below its baseline gives 0 through min instead of going below zero.
    for (const auto& [baseHandle, base] : m_impl->baselines) {
        if (baseHandle == handle) {
            stats.bytesSent -= std::min(stats.bytesSent, base.bytesSent);
            stats.bytesReceived -= std::min(stats.bytesReceived, base.bytesReceived);
        }
    }
    return stats;
}

void NmRas::resetStatistics(std::uint32_t handle) {
    // One baseline per handle: an older one is removed before the current counters are stored.
    std::erase_if(m_impl->baselines, [handle](const auto& entry) { return entry.first == handle; });
    m_impl->baselines.emplace_back(handle, m_impl->counters(m_impl->interfaceOf(handle)));
}

RasOutcome NmRas::hangUp(std::uint32_t handle) {
    // A refused deactivation returns NetworkManager's message in the text.
    const QDBusMessage reply =
        call(m_impl->bus, ManagerPath, ManagerInterface, QStringLiteral("DeactivateConnection"),
             {QVariant::fromValue(QDBusObjectPath(m_impl->activePath(handle)))});
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {};
    // The service's own words: a refusal by the system's policy reads as one.
    const QString name = reply.errorName();
    const std::string said = reply.errorMessage().toStdString();
    if (name.endsWith(QStringLiteral("PermissionDenied")) || name.endsWith(QStringLiteral("AccessDenied")))
        return RasOutcome::failed("Nincs jogosultság a kapcsolat bontásához (" + said + ").");
    return RasOutcome::failed("A NetworkManager nem bontotta a kapcsolatot" +
                              (said.empty() ? std::string(".") : ": " + said));
}

std::optional<RasEntryProperties> NmRas::entryProperties(const std::string& entry) {
    const Impl::Profile* profile = m_impl->find(entry);
    if (!profile)
        return std::nullopt;
    RasEntryProperties properties;
    // For a kind with no credential setting the empty name finds no map, so the phone number is
    // empty.
    const QString setting = secretSetting(profile->type);
    properties.phoneNumber =
        text(profile->settings.value(setting).value(QStringLiteral("number")).toString());
    QString device = profile->settings.value(QStringLiteral("connection"))
                         .value(QStringLiteral("interface-name"))
                         .toString();
    // A profile bound to no interface may name a PPPoE parent device, which is shown instead.
    if (device.isEmpty())
        device = profile->settings.value(QStringLiteral("pppoe")).value(QStringLiteral("parent")).toString();
    properties.deviceName = text(device);
    properties.deviceType = text(profile->type);
    return properties;
}

RasOutcome NmRas::setEntryProperties(const std::string& entry, const RasEntryProperties& properties) {
    const Impl::Profile* found = m_impl->find(entry);
    if (!found)
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + entry + "\"");
    // A text with control characters fails without a message.
    if (!storable(properties.phoneNumber) || !storable(properties.deviceName))
        return RasOutcome::failed();
    // Copied because entryProperties() below goes through find(), which may reload the list the
    // found profile lives in.
    const Impl::Profile profile = *found;
    NmSettings settings = profile.settings;
    const std::optional<RasEntryProperties> now = entryProperties(entry);
    // Only values that differ from the stored ones are written, so an unchanged number is accepted
    // even for a kind that has none.
    if (now && properties.phoneNumber != now->phoneNumber) {
        const QString setting = secretSetting(profile.type);
        // Only gsm and cdma settings take a number here, a Bluetooth profile's gsm setting
        // included.
        if (setting != QStringLiteral("gsm") && setting != QStringLiteral("cdma"))
            return RasOutcome::failed("A(z) \"" + entry + "\" kapcsolathoz nem tartozik telefonszám.");
        settings[setting].insert(QStringLiteral("number"), qtext(properties.phoneNumber));
    }
    if (now && properties.deviceName != now->deviceName) {
        // An empty name lets NetworkManager choose the device itself.
        if (properties.deviceName.empty())
            settings[QStringLiteral("connection")].remove(QStringLiteral("interface-name"));
        else
            settings[QStringLiteral("connection")].insert(QStringLiteral("interface-name"),
                                                          qtext(properties.deviceName));
    }
    // update() adds the stored secrets before sending, since NetworkManager replaces the settings
    // whole.
    return m_impl->update(profile, settings, entry);
}

std::optional<RasDialParams> NmRas::dialParams(const std::string& entry) {
    const Impl::Profile* profile = m_impl->find(entry);
    if (!profile)
        return std::nullopt;
    RasDialParams params;
    const QString setting = secretSetting(profile->type);
    // A kind without credentials gives empty parameters, not nullopt; nullopt means no such entry.
    if (setting.isEmpty())
        return params;
    params.userName = text(profile->settings.value(setting).value(userKey(setting)).toString());
    const QVariantMap secrets = m_impl->secrets(profile->path, setting);
    // A vpn setting keeps its password in a nested string map under "secrets"; the other kinds
    // keep it directly.
    if (setting == QStringLiteral("vpn")) {
        const auto map = qdbus_cast<QMap<QString, QString>>(
            secrets.value(QStringLiteral("secrets")).value<QDBusArgument>());
        params.password = text(map.value(QStringLiteral("password")));
    } else {
        params.password = text(secrets.value(QStringLiteral("password")).toString());
    }
    return params;
}

RasOutcome NmRas::setDialParams(const std::string& entry, const RasDialParams& params) {
    const Impl::Profile* found = m_impl->find(entry);
    if (!found)
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + entry + "\"");
    if (!storable(params.userName) || !storable(params.password))
        return RasOutcome::failed();
    const Impl::Profile profile = *found;
    const QString setting = secretSetting(profile.type);
    // The vpn credentials sit in that nested map, which this method does not write; such kinds are
    // sent to the connection editor.
    if (setting.isEmpty() || setting == QStringLiteral("vpn"))
        return RasOutcome::failed("A(z) \"" + entry +
                                  "\" kapcsolat felhasználóneve és jelszava itt nem állítható: a kapcsolatok "
                                  "szerkesztőjében módosítható.");
    NmSettings settings = profile.settings;
    settings[setting].insert(userKey(setting), qtext(params.userName));
    // An empty password is one that could not be read: the stored one is kept.
    if (!params.password.empty())
        settings[setting].insert(QStringLiteral("password"), qtext(params.password));
    return m_impl->update(profile, settings, entry);
}

RasOutcome NmRas::validateEntryName(const std::string& name) {
    // An empty name or one with control characters is refused before NetworkManager is asked.
    if (name.empty() || !storable(name))
        return RasOutcome::failed("A kapcsolat neve nem használható: \"" + name + "\"");
    // Every profile's name counts, not only the listed ones: NetworkManager dials by name.
    const QDBusMessage reply =
        call(m_impl->bus, SettingsPath, SettingsInterface, QStringLiteral("ListConnections"));
    // When the list cannot be read, the name is refused without a message.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return RasOutcome::failed();
    for (const QDBusObjectPath& path : paths(reply.arguments().front())) {
        NmSettings settings;
        // Profiles whose settings cannot be read are not compared.
        if (m_impl->readSettings(path.path(), settings) &&
            text(settings.value(QStringLiteral("connection")).value(QStringLiteral("id")).toString()) == name)
            return RasOutcome::failed("Már van ilyen nevű kapcsolat: \"" + name + "\"");
    }
    return {};
}

RasOutcome NmRas::renameEntry(const std::string& from, const std::string& to) {
    const Impl::Profile* found = m_impl->find(from);
    if (!found)
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + from + "\"");
    // The new name is checked against every profile's stored name, this one's too, so renaming to
    // its own stored name fails as a duplicate.
    const Impl::Profile profile = *found;
    if (RasOutcome valid = validateEntryName(to); !valid)
        return valid;
    NmSettings settings = profile.settings;
    settings[QStringLiteral("connection")].insert(QStringLiteral("id"), qtext(to));
    // The old name goes into any failure text, since the rename has not taken effect.
    return m_impl->update(profile, settings, from);
}

RasOutcome NmRas::dial(const std::string& entry) {
    const Impl::Profile* profile = m_impl->find(entry);
    if (!profile)
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + entry + "\"");
    // The path is copied before activeConnections(), which goes through phonebook() and may reload
    // the list the profile points into.
    const QDBusObjectPath profilePath(profile->path);
    // Dialling an entry that is already active fails instead of starting it again.
    for (const RasConnection& connection : activeConnections()) {
        if (connection.entryName == entry)
            return RasOutcome::failed("A(z) \"" + entry + "\" kapcsolat már létrejött.");
    }
    // "/" for the device and the specific object leaves NetworkManager to choose them.
    const QDBusObjectPath none(QStringLiteral("/"));
    const QDBusMessage reply =
        call(m_impl->bus, ManagerPath, ManagerInterface, QStringLiteral("ActivateConnection"),
             {QVariant::fromValue(profilePath), QVariant::fromValue(none), QVariant::fromValue(none)});
    if (reply.type() == QDBusMessage::ReplyMessage) {
        // How it ends is known by this activation's path (dialFailure).
        const QString active = reply.arguments().isEmpty()
                                   ? QString()
                                   : reply.arguments().front().value<QDBusObjectPath>().path();
        // Only the latest activation of each entry is kept; an empty path is stored when the reply
        // carried none.
        std::erase_if(m_impl->dialled, [&](const auto& item) { return item.first == entry; });
        m_impl->dialled.emplace_back(entry, active);
        return {};
    }
    return RasOutcome::failed(Impl::problem(reply, entry, "tárcsázása nem indítható el"));
}

std::string NmRas::dialFailure(const std::string& entry) {
    // Looks up the entry's last activation among the recorded ends; no record, meaning not failed
    // yet or ended after coming up, gives an empty text.
    for (const auto& [name, active] : m_impl->dialled) {
        if (name != entry)
            continue;
        const std::lock_guard lock(m_impl->ends.mutex);
        const auto end = m_impl->ends.ended.find(active);
        // A disconnect by the user is not reported as a failure.
        if (end == m_impl->ends.ended.end() || end->second.activeReason == UserDisconnected)
            return {};
        return endText(end->second);
    }
    return {};
}

namespace {

// Only NotFound adds `what`, the other way to do it; every other status than a running editor
// gives a general failure.
RasOutcome openEditor(const std::vector<std::string>& command, const std::string& what) {
    const ProgramRun run = startProgram(command);
    if (run.status == ProgramRun::Status::StillRunning)
        return {};
    if (run.status == ProgramRun::Status::NotFound)
        return RasOutcome::failed("A kapcsolatok szerkesztője (nm-connection-editor) nincs telepítve: " +
                                  what);
    return RasOutcome::failed("A kapcsolatok szerkesztője (nm-connection-editor) nem indítható el.");
}

} // namespace

RasOutcome NmRas::editEntry(const std::string& entry) {
    const Impl::Profile* profile = m_impl->find(entry);
    if (!profile)
        return RasOutcome::failed("Nincs ilyen kapcsolat: \"" + entry + "\"");
    // The editor is opened by the profile's uuid, since the listed name may carry a suffix
    // NetworkManager does not know.
    return openEditor({"nm-connection-editor", "--edit", text(profile->uuid)},
                      "a(z) \"" + entry + "\" kapcsolat az nmcli connection edit paranccsal módosítható.");
}

RasOutcome NmRas::createEntry() {
    return openEditor({"nm-connection-editor", "--create"},
                      "új kapcsolat az nmcli connection add paranccsal hozható létre.");
}

} // namespace vonalor
