/*
 * Binds the simulator's recording, scripted and in-memory ports. It runs either on a borrowed
 * virtual time, which also serves as its timers, or on a real clock it owns, whose timers the
 * composition root supplies later through useTimers.
 */
#include "platform/sim/sim_platform.h"

#include <stdexcept>

namespace vonalor {

namespace {

// This throws before SimRas is ever built on a null clock.
const Clock& present(const std::unique_ptr<Clock>& clock) {
    if (!clock)
        throw std::invalid_argument("the simulator needs a clock");
    return *clock;
}

} // namespace

SimPlatform::SimPlatform(std::filesystem::path home, Registry& registry, VirtualTime& time,
                         std::string programFolder)
    : Platform(PlatformKind::Sim, home, registry, programFolder), m_simRas(home / SimRas::FileName, time),
      m_simAutostart(registry, programFolder) {
    // Only the virtual-time constructor sets timers; the other leaves ports() throwing until
    // useTimers is called.
    m_timers = &time;
    bindPorts(&time);
}

SimPlatform::SimPlatform(std::filesystem::path home, std::unique_ptr<Registry> registry,
                         std::unique_ptr<Clock> clock, std::string programFolder, bool makeMissingFiles)
    : Platform(PlatformKind::Sim, home, std::move(registry), programFolder), m_realClock(std::move(clock)),
      m_simRas(home / SimRas::FileName, present(m_realClock), makeMissingFiles),
      m_simAutostart(Platform::registry(), programFolder) {
    bindPorts(m_realClock.get()); // its timers are the composition root's
}

SimPlatform::~SimPlatform() = default;

void SimPlatform::bindPorts(Clock* clock) {
    bind(clock, m_simRas, m_simAutostart, m_simSystem, m_simNet, m_recordingShell, m_memoryBrowser);
    bindTaskPorts(m_recordingPower, m_recordingPrograms);
    m_sound = &m_recordingSound;
    m_dialogs = &m_scriptedDialogs;
}

} // namespace vonalor
