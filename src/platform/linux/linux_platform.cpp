/*
 * Builds the Linux platform: it picks the connection backend once at construction, hands each
 * system service to the base class, and reports a backend problem only for the pppd backend.
 */
#include "platform/linux/linux_platform.h"

#include "platform/linux/nm_ras.h"
#include "platform/linux/ppp_ras.h"
#include "settings/settings_store.h"

namespace vonalor {

namespace {

std::unique_ptr<Ras> chooseRas(Registry& registry) {
    // NetworkManager owns the links where it runs; pppd's peers are for systems without it.
    if (NmRas::running()) {
        // Only the exact text "1" under the program key lists every profile; any other value, or
        // none, keeps the paid kinds.
        const bool all =
            registry.read(RegistryRoot::LocalMachine, ProgramKey, AllProfilesSetting).text == "1";
        return std::make_unique<NmRas>(all);
    }
    return std::make_unique<PppRas>();
}

} // namespace

// m_ras is made from the base class's registry, which exists by then because the base class is
// constructed before the members.
LinuxPlatform::LinuxPlatform(std::filesystem::path home, std::unique_ptr<Registry> registry,
                             std::string programFolder)
    : Platform(PlatformKind::Linux, home, std::move(registry), programFolder),
      m_ras(chooseRas(Platform::registry())),
      m_xdgAutostart(XdgAutostart::defaultConfigHome(), programFolder, home) {
    bind(&m_systemClock, *m_ras, m_xdgAutostart, m_linuxSystem, m_linuxNet, m_xdgShell, m_memoryBrowser);
    bindTaskPorts(m_logindPower, m_detachedPrograms);
}

LinuxPlatform::~LinuxPlatform() = default;

std::string LinuxPlatform::backendProblem() const {
    // Only the pppd backend can report a phonebook problem; NetworkManager's gives an empty text.
    if (auto* ppp = dynamic_cast<PppRas*>(m_ras.get()))
        return ppp->phonebookProblem();
    return {};
}

} // namespace vonalor
