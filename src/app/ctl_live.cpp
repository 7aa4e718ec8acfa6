// vonalorctl: the live session and its commands, through the running program when one runs on
// the data home (its books then see what happens), else straight through the platform.

#include "app/ctl_commands.h"
#include "app/ctl_output.h"
#include "core/control_answers.h"
#include "monitor/dialer.h"
#include "platform/clock.h"
#include "platform/control_socket.h"
#include "platform/ras.h"
#include "tasks/program_log.h"
#include "text/regional.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

namespace vonalor {

namespace {

// The status text ("name\tvalue" lines, or the no-connection line) as it is, or with --json as
// one object of raw values: durations in seconds, amounts and counts as plain numbers.
void printStatus(CtlContext& ctx, const std::string& text) {
    if (!ctx.json) {
        ctx.out << text;
        return;
    }
    std::string object = "{\"connected\": ";
    object += text.rfind(NoConnectionText, 0) == 0 ? "false" : "true";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string name = line.substr(0, tab);
        std::string value = line.substr(tab + 1);
        std::string json;
        if (name == "duration" && value.size() == 8) {
            json = CtlField::duration(name, value.substr(0, 2), value.substr(3, 2), value.substr(6, 2)).json;
        } else if (name == "cost" || name == "received" || name == "sent" || name == "speed") {
            value = value.substr(0, value.rfind(' ')); // the unit goes: the name says it
            json = rawNumber(value).empty() ? "null" : rawNumber(value);
        } else {
            json = jsonString(value);
        }
        object += ", " + jsonString(name) + ": " + json;
    }
    ctx.out << object << "}\n";
}

} // namespace

namespace {

// The running program's refusal reads as the command's own, begun as every message of it is.
void printRefusal(CtlContext& ctx, const std::string& text) {
    if (!text.empty() && text.rfind(CtlPrefix, 0) != 0)
        ctx.err << CtlPrefix;
    ctx.err << text;
}

} // namespace

std::optional<int> askTheRunningProgram(CtlContext& ctx, const std::vector<std::string>& request) {
    std::string error;
    const auto reply = askRunningProgram(ctx.home, request, &error);
    if (!reply) {
        if (error.empty())
            return std::nullopt;
        ctx.err << CtlPrefix << error << "\n";
        return CtlFailure;
    }
    if (reply->status == 0)
        ctx.out << reply->text;
    else
        printRefusal(ctx, reply->text);
    return reply->status;
}

namespace {

// A failure of the command's own is kept in the program log, as the program's would be.
void logFailure(CtlContext& ctx, const std::string& text) {
    ctx.log.AddProgramLogEntry(ProgramLog::Error, text);
    saveProgramLog(ctx);
}

// The simulator's connections live in the program that runs it: there is nothing to reach.
bool simulatorWithoutProgram(CtlContext& ctx) {
    if (ctx.platform.kind() != PlatformKind::Sim)
        return false;
    ctx.err << CtlPrefix
            << "a szimulátor kapcsolatai csak a futó programban élnek; indítsa el a vonalor "
               "programot (vagy a vonalorctl monitor parancsot) ezen az adatmappán.\n";
    return true;
}

int status(CtlContext& ctx, const std::vector<std::string>&) {
    std::string error;
    if (const auto reply = askRunningProgram(ctx.home, {"status"}, &error)) {
        if (reply->status != 0) {
            printRefusal(ctx, reply->text);
            return reply->status;
        }
        printStatus(ctx, reply->text);
        return CtlOk;
    }
    if (!error.empty()) {
        ctx.err << CtlPrefix << error << "\n";
        return CtlFailure;
    }
    // No program watches: what the platform reports of its first connection.
    Ras& ras = ctx.platform.ras();
    const auto connections = ras.activeConnections();
    if (connections.empty()) {
        printStatus(ctx, std::string(NoConnectionText) + "\n");
        return CtlOk;
    }
    const RasConnection& first = connections.front();
    const Regional& regional = Regional::hungarian();
    const std::uint16_t state = ras.connectStatus(first.handle);
    const RasStatistics stats = ras.statistics(first.handle);
    printStatus(ctx, std::string("state\t") +
                         (state == rasstate::Connected ? "Csatlakoztatva" : "Kapcsolódás...") + "\n" +
                         "entry\t" + first.entryName + "\n" + "received\t" +
                         regional.groupDigits(stats.bytesReceived) + " byte\n" + "sent\t" +
                         regional.groupDigits(stats.bytesSent) + " byte\n" + "speed\t" +
                         regional.groupDigits(stats.speed) + " bps\n");
    return CtlOk;
}

int dial(CtlContext& ctx, const std::vector<std::string>& args) {
    const std::string& entry = args.front();
    if (const auto code = askTheRunningProgram(ctx, {"dial", entry}))
        return *code;
    Ras& ras = ctx.platform.ras();
    const auto entries = ras.entries();
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) {
        ctx.err << CtlPrefix << "Nincs ilyen kapcsolat: \"" << entry << "\"\n";
        return CtlFailure;
    }
    if (simulatorWithoutProgram(ctx))
        return CtlFailure;
    if (const auto active = ras.activeConnections(); !active.empty()) {
        ctx.err << CtlPrefix << "Már van aktív kapcsolat: \"" << active.front().entryName << "\"\n";
        return CtlFailure;
    }
    const RasOutcome outcome = ras.dial(entry);
    if (!outcome) {
        const std::string text = dialRefusedText(entry, outcome.problem);
        ctx.err << CtlPrefix << text << "\n";
        logFailure(ctx, text);
        return CtlFailure;
    }
    ctx.out << "\"" << entry << "\" tárcsázása elindult.\n";
    return CtlOk;
}

int hangUp(CtlContext& ctx, const std::vector<std::string>&) {
    if (const auto code = askTheRunningProgram(ctx, {"hangup"}))
        return *code;
    if (simulatorWithoutProgram(ctx))
        return CtlFailure;
    Ras& ras = ctx.platform.ras();
    const auto active = ras.activeConnections();
    if (active.empty()) {
        ctx.err << CtlPrefix << NoConnectionText << ".\n";
        return CtlFailure;
    }
    const RasConnection connection = active.front();
    if (const RasOutcome outcome = ras.hangUp(connection.handle); !outcome) {
        const std::string text = hangUpRefusedText(connection.entryName, outcome.problem);
        ctx.err << CtlPrefix << text << "\n";
        logFailure(ctx, text);
        return CtlFailure;
    }
    // The same bounded wait as the window's: the state every 50 ms, for three seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3000);
    for (;;) {
        const std::uint16_t state = ras.connectStatus(connection.handle);
        if (state == rasstate::Disconnected || state == rasstate::CallFailed) {
            ctx.out << "\"" << connection.entryName << "\" szétkapcsolva.\n";
            return CtlOk;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ctx.err << CtlPrefix << "\"" << connection.entryName << "\" három másodperc múlva sem bomlott.\n";
    return CtlFailure;
}

int show(CtlContext& ctx, const std::vector<std::string>&) {
    if (const auto code = askTheRunningProgram(ctx, {"show"}))
        return *code;
    ctx.err << CtlPrefix << "a program nem fut ezen az adatmappán.\n";
    return CtlFailure;
}

} // namespace

std::vector<CtlCommand> liveCommands() {
    return {
        {"status", "", "the live session (state, entry, duration, cost, tariff, bytes, speed), or none", 0, 0,
         status},
        // A dial or hang-up is kept in the program log, so they make the data home as `set` does.
        {"dial", "ENTRY", "dial a phonebook entry (through the running program when one runs)", 1, 1, dial,
         CtlHome::Creates},
        {"hangup", "", "hang up the active connection, waiting up to three seconds for it to go", 0, 0,
         hangUp, CtlHome::Creates},
        {"show", "", "bring the running program's window to the front", 0, 0, show},
    };
}

} // namespace vonalor
