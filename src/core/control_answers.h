#pragma once

#include "platform/control_socket.h"

#include <functional>
#include <map>
#include <string>

namespace vonalor {

class ProgramCore;
struct MainWindowState;

// What the running program (the desktop one, the command line's monitor) answers the command
// line: the live session, dialling, hanging up, showing the window. Rooms add their own
// requests with add().
class ControlAnswers {
public:
    using Answer = std::function<ControlReply(const ControlRequest&)>;

    // `showWindow` brings the window back; empty where there is no window.
    ControlAnswers(ProgramCore& core, std::function<bool()> showWindow);

    ControlReply answer(const ControlRequest& request);
    void add(std::string verb, Answer answer);

private:
    ControlReply dial(const ControlRequest& request);
    ControlReply hangUp();

    ProgramCore& m_core;
    std::function<bool()> m_showWindow;
    std::map<std::string, Answer> m_answers;
};

// The live session as `vonalorctl status` prints it: a name and a value a line, tab-separated.
std::string sessionStatusText(const MainWindowState& state);

inline constexpr const char* NoConnectionText = "Nincs aktív kapcsolat";

} // namespace vonalor
