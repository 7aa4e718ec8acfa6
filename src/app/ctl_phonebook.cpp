// vonalorctl: the platform's phonebook and devices.

#include "app/ctl_commands.h"
#include "app/ctl_output.h"

#include <ostream>

namespace vonalor {

std::vector<CtlCommand> phonebookCommands() {
    return {
        {"entries", "", "the phonebook entries of the platform, in the system's order", 0, 0,
         [](CtlContext& ctx, const std::vector<std::string>&) {
             // The output is closed by its destructor when the lambda returns, so the JSON array
             // is complete even when there are no entries.
             CtlOutput output(ctx);
             for (const std::string& entry : ctx.platform.ras().entries())
                 output.row({CtlField::text("name", entry)});
             return CtlOk;
         }},
        {"devices", "", "the devices that can carry a connection: name and type (tab-separated)", 0, 0,
         [](CtlContext& ctx, const std::vector<std::string>&) {
             CtlOutput output(ctx);
             for (const RasDevice& device : ctx.platform.ras().devices())
                 output.row({CtlField::text("name", device.name), CtlField::text("type", device.type)});
             return CtlOk;
         }},
    };
}

} // namespace vonalor
