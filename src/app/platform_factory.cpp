/*
 * Builds the platform the programs run on and answers questions that only one kind of platform can
 * answer. makePlatform prepares the data home unless only reading, opens its registry, and hands
 * it to either a simulator or a Linux platform. platformProblem and loadScenarioFile test the
 * concrete type with dynamic_cast and return a neutral result for the other kind.
 */
#include "app/platform_factory.h"

#include <cstdlib>

#include "core/data_home.h"
#include "platform/atomic_file.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/system_clock.h"
#include "platform/sim/sim_platform.h"
#include "platform/sqlite_registry.h"

namespace vonalor {

std::optional<PlatformKind> parsePlatformKind(const std::string& text) {
    if (text == "sim")
        return PlatformKind::Sim;
    if (text == "linux")
        return PlatformKind::Linux;
    // Matching is exact, so "Sim" or " linux" yields nullopt.
    return std::nullopt;
}

std::string platformProblem(Platform& platform) {
    if (auto* system = dynamic_cast<LinuxPlatform*>(&platform))
        return system->backendProblem();
    return {};
}

std::unique_ptr<Platform> makePlatform(PlatformKind kind, const std::filesystem::path& home,
                                       std::string* error, HomeAccess access) {
    // Only-read access skips preparing the home and opens the registry in Existing mode, so a
    // missing store fails instead of being made.
    const bool onlyRead = access == HomeAccess::OnlyRead;
    if (!onlyRead && !prepareDataHome(home, error))
        return nullptr;
    // Both kinds keep time and settings for real; they differ in the connections, the shell
    // and the other facilities that come through their own ports.
    std::unique_ptr<Registry> registry =
        SqliteRegistry::open(home / RegistryFileName, error,
                             onlyRead ? SqliteRegistry::Mode::Existing : SqliteRegistry::Mode::Create);
    if (!registry)
        return nullptr;
    // Only the simulator is given a clock and the !onlyRead flag.
    if (kind == PlatformKind::Sim)
        return std::make_unique<SimPlatform>(home, std::move(registry), std::make_unique<SystemClock>(),
                                             executableFolder(), !onlyRead);
    return std::make_unique<LinuxPlatform>(home, std::move(registry), executableFolder());
}

ScenarioLoad loadScenarioFile(Platform& platform, const std::string& file, std::string* error) {
    auto* sim = dynamic_cast<SimPlatform*>(&platform);
    if (!sim)
        return ScenarioLoad::NotSimulator;
    std::string text;
    if (!readWholeFile(file, text))
        return ScenarioLoad::Unreadable;
    // Invalid leaves loadScenario's reason in error; Unreadable sets none.
    return sim->simRas().loadScenario(text, error) ? ScenarioLoad::Loaded : ScenarioLoad::Invalid;
}

std::optional<PlatformKind> defaultPlatformKind() {
    const char* text = std::getenv(PlatformVariable);
    // An unset or empty variable gives the default, while any other unknown text yields nullopt.
    if (!text || !*text)
        return DefaultPlatformKind;
    return parsePlatformKind(text);
}

std::string executableFolder() {
    std::error_code ec;
    // On Linux /proc/self/exe links to the running binary; if it cannot be read, the current
    // working folder is returned instead.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path().string() : self.parent_path().string();
}

} // namespace vonalor
