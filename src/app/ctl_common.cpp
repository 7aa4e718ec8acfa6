// vonalorctl: what several commands share.

#include "app/ctl_commands.h"
#include "core/data_home.h"
#include "platform/sim/scripted_dialogs.h"
#include "settings/connection_record.h"
#include "settings/settings_store.h"
#include "tasks/program_log.h"

#include <algorithm>
#include <ostream>

namespace vonalor {

std::string unknownConnectionText(const std::string& name) {
    return "there is no connection named " + name;
}

// An empty name is unknown without consulting the store or the phonebook. Otherwise the stored
// record is checked first, then an exact match among the phonebook entries.
bool connectionKnown(CtlContext& ctx, const std::string& name) {
    if (name.empty())
        return false;
    if (hasConnectionRecord(ctx.store, name))
        return true;
    const std::vector<std::string> entries = ctx.platform.ras().entries();
    return std::find(entries.begin(), entries.end(), name) != entries.end();
}

bool saveProgramLog(CtlContext& ctx) {
    // Any dialog SaveProgramLog shows is echoed as one prefixed line on ctx.err.
    ScriptedDialogs dialogs;
    dialogs.setEcho(
        [&ctx](const ScriptedDialogs::Shown& shown) { ctx.err << CtlPrefix << shown.text << "\n"; });
    if (ctx.log.SaveProgramLog(ctx.home / ProgramLogFileName, dialogs))
        return true;
    // This line follows any dialog text already echoed.
    ctx.err << CtlPrefix << ProgramLogFileName << " could not be written\n";
    return false;
}

} // namespace vonalor
