#pragma once

#include <string>
#include <vector>

namespace vonalor {

// What became of a helper program the backend started (pon, poff, the connection editor).
struct ProgramRun {
    enum class Status {
        Finished,     // it ended by itself: see exitCode
        NotFound,     // no such program on PATH
        NotPermitted, // found, but the user may not run it
        StillRunning, // it went on past the wait; it is reaped later
        Failed,       // it could not be started for another reason
    };
    Status status = Status::Failed;
    int exitCode = -1;  // when Finished; 128 + the signal when a signal ended it
    std::string output; // what it wrote on its standard output and error, at most a few kB
};

// Starts a program found on PATH and waits at most `waitMilliseconds` for it to end, reading
// what it prints. A program that outlives the wait is left running and reaped by a later call.
ProgramRun runProgram(const std::vector<std::string>& command, int waitMilliseconds);

// Starts a program found on PATH without waiting for it (a window the user closes himself),
// detached: it outlives the call and leaves nothing for the program to reap. StillRunning when
// it started.
ProgramRun startProgram(const std::vector<std::string>& command);

} // namespace vonalor
