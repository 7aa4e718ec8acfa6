#pragma once

#include "platform/platform.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vonalor {

std::optional<PlatformKind> parsePlatformKind(const std::string& text);
// What an installed program watches when no --platform is given: the real system. The
// simulator is for the demo and the tests, which ask for it by name (or by $VONALOR_PLATFORM).
inline constexpr PlatformKind DefaultPlatformKind = PlatformKind::Linux;
inline constexpr const char* PlatformVariable = "VONALOR_PLATFORM";
// The platform without --platform: $VONALOR_PLATFORM when set, else DefaultPlatformKind;
// nullopt when the variable names neither.
std::optional<PlatformKind> defaultPlatformKind();

// Why the platform cannot show the system's connections (no backend, a phonebook the user may
// not read), in Hungarian; empty when it can. Told once, at the start.
std::string platformProblem(Platform& platform);

// The one choice between the simulator and the Linux system, both on the machine's clock:
// opens the data home's registry and binds the ports of the chosen kind; null with the reason
// when the data home cannot be used. The timers, the sound and the dialogs are the caller's
// (Qt's in the desktop program, the terminal's in vonalorctl). Only reading, the data home must
// exist with its store, and nothing in it is made or changed.
enum class HomeAccess { ReadWrite, OnlyRead };
std::unique_ptr<Platform> makePlatform(PlatformKind kind, const std::filesystem::path& home,
                                       std::string* error, HomeAccess access = HomeAccess::ReadWrite);

// A scenario file for the simulator's connections, read and loaded in one step.
enum class ScenarioLoad { Loaded, NotSimulator, Unreadable, Invalid };
ScenarioLoad loadScenarioFile(Platform& platform, const std::string& file, std::string* error);

// The folder of the running executable.
std::string executableFolder();

} // namespace vonalor
