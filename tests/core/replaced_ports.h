/*
 * Builds the CorePorts a test core runs on: the platform's own ports, with the RAS, dialogs and
 * autostart ports swapped for the test's wherever it supplies them.
 */
#pragma once

#include "core/core_ports.h"

namespace vonalor::test {

// The ports a test puts in place of a platform's own; the others stay.
struct ReplacedPorts {
    Ras* ras = nullptr;
    Dialogs* dialogs = nullptr;
    Autostart* autostart = nullptr;
};

// A null pointer in replaced keeps the matching port of own; every other field is copied from own
// as it is.
inline CorePorts withReplaced(const CorePorts& own, ReplacedPorts replaced) {
    return CorePorts{.home = own.home,
                     .programFolder = own.programFolder,
                     .clock = own.clock,
                     .timers = own.timers,
                     .store = own.store,
                     .log = own.log,
                     .dialogs = replaced.dialogs ? *replaced.dialogs : own.dialogs,
                     .sound = own.sound,
                     .ras = replaced.ras ? *replaced.ras : own.ras,
                     .autostart = replaced.autostart ? *replaced.autostart : own.autostart,
                     .system = own.system,
                     .net = own.net,
                     .shell = own.shell,
                     .browser = own.browser,
                     .power = own.power,
                     .programs = own.programs};
}

} // namespace vonalor::test
