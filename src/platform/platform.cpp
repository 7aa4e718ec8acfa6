/*
 * Forms the common base of every platform. It holds an owned or a borrowed registry and the port
 * pointers a derived platform binds. ports() hands these to the program core as references, and
 * only once every one of them is set.
 */
#include "platform/platform.h"

#include <stdexcept>

namespace vonalor {

Platform::Platform(PlatformKind kind, std::filesystem::path home, std::unique_ptr<Registry> registry,
                   std::string programFolder)
    : m_kind(kind), m_home(std::move(home)), m_ownRegistry(std::move(registry)),
      m_registry(m_ownRegistry.get()), m_programFolder(std::move(programFolder)) {
    // Only the owning constructor can get a null registry, since the borrowing one takes a
    // reference.
    if (!m_registry)
        throw std::invalid_argument("a platform needs an open registry");
}

Platform::Platform(PlatformKind kind, std::filesystem::path home, Registry& registry,
                   std::string programFolder)
    : m_kind(kind), m_home(std::move(home)), m_registry(&registry),
      m_programFolder(std::move(programFolder)) {}

Platform::~Platform() = default;

// The clock may be null here; ports() is where an unbound one is caught.
void Platform::bind(Clock* clock, Ras& ras, Autostart& autostart, SystemInfo& system, Net& net, Shell& shell,
                    Browser& browser) {
    m_clock = clock;
    m_ras = &ras;
    m_autostart = &autostart;
    m_system = &system;
    m_net = &net;
    m_shell = &shell;
    m_browser = &browser;
}

CorePorts Platform::ports(SettingsStore& store, ProgramLog& log) const {
    // A forgotten choice is a fault of the composition, found at the first start.
    if (!m_clock || !m_timers || !m_ras || !m_autostart || !m_system || !m_net || !m_shell || !m_sound ||
        !m_dialogs || !m_browser || !m_power || !m_programs)
        throw std::logic_error("a port of the platform is unbound");
    // Designated initializers must follow CorePorts' declaration order.
    return CorePorts{
        .home = m_home,
        .programFolder = m_programFolder,
        .clock = *m_clock,
        .timers = *m_timers,
        .store = store,
        .log = log,
        .dialogs = *m_dialogs,
        .sound = *m_sound,
        .ras = *m_ras,
        .autostart = *m_autostart,
        .system = *m_system,
        .net = *m_net,
        .shell = *m_shell,
        .browser = *m_browser,
        .power = *m_power,
        .programs = *m_programs,
    };
}

} // namespace vonalor
