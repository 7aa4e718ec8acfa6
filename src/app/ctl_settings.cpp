// vonalorctl: settings and list files.

#include "app/ctl_commands.h"
#include "app/ctl_output.h"
#include "core/autostart_setting.h"
#include "core/data_home.h"
#include "platform/atomic_file.h"
#include "platform/autostart.h"
#include "platform/platform.h"
#include "settings/settings_store.h"
#include "settings/value_rules.h"
#include "tasks/list_view_file.h"

#include <optional>
#include <ostream>

namespace vonalor {

namespace {

// A missing, non-regular or unreadable file, or one without the LVF marker, is reported and gives
// nullopt. A truncated file only earns a warning, and the rows read so far are still returned.
std::optional<ListRows> readListFile(CtlContext& ctx, const std::filesystem::path& file) {
    std::string bytes;
    std::error_code ec;
    // Passing ec stops is_regular_file from throwing on a path it cannot inspect.
    if (!std::filesystem::is_regular_file(file, ec) || !readWholeFile(file, bytes)) {
        ctx.err << "vonalorctl: " << file.string() << ": no such file\n";
        return std::nullopt;
    }
    DecodedList decoded = decodeListViewFile(bytes);
    if (!decoded.markerOk) {
        ctx.err << "vonalorctl: " << file.string() << ": not a list file (it does not begin with LVF)\n";
        return std::nullopt;
    }
    if (!decoded.complete)
        ctx.err << "vonalorctl: " << file.string() << ": the file ends before its last row\n";
    return std::move(decoded.rows);
}

// programLog picks the field names and order of the program log file (caption as the time stamp)
// instead of the generic list layout.
int printList(CtlContext& ctx, const std::filesystem::path& file, bool programLog) {
    const auto rows = readListFile(ctx, file);
    // The error has already been printed by readListFile, so only the exit code remains to report.
    if (!rows)
        return CtlFailure;
    CtlOutput output(ctx);
    for (const ListRow& row : *rows) {
        if (programLog)
            output.row({CtlField::text("time", row.caption), CtlField::integer("icon", row.imageIndex),
                        CtlField::list("texts", row.subItems)});
        else
            output.row({CtlField::integer("image", row.imageIndex), CtlField::text("caption", row.caption),
                        CtlField::list("subItems", row.subItems)});
    }
    return CtlOk;
}

// A value's text on one line: the separator and line breaks are escaped, and so the escape.
std::string escapedValue(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '|')
            out += {'\\', c};
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

} // namespace

std::vector<CtlCommand> settingsCommands() {
    return {
        {"get", "NAME", "print a setting's text (exit 1 when it does not exist)", 1, 1,
         [](CtlContext& ctx, const std::vector<std::string>& args) {
             const auto result =
                 ctx.platform.registry().read(RegistryRoot::LocalMachine, ProgramKey, args[0]);
             // Any status other than Found, whether the setting is absent or the read failed, is
             // reported as no such setting.
             if (result.status != Registry::Status::Found) {
                 ctx.err << "vonalorctl: no setting named " << args[0] << "\n";
                 return CtlFailure;
             }
             // A temporary with the One shape: its row is printed and it is destroyed at the end
             // of the statement. One prints nothing more in finish.
             CtlOutput(ctx, CtlOutput::Shape::One).row({CtlField::text("text", result.text)});
             return CtlOk;
         }},
        {"set", "NAME TEXT", "store a setting", 2, 2,
         [](CtlContext& ctx, const std::vector<std::string>& args) {
             // A value the program converts (a number of the books, a date, a switch) must be
             // one it can read.
             if (const std::string problem = storedValueProblem(args[0], args[1]); !problem.empty()) {
                 ctx.err << "vonalorctl: " << args[0] << ": " << problem << "\n";
                 return CtlFailure;
             }
             // A failed write is blamed on the setting store in the data home, whose path is
             // printed.
             if (!ctx.platform.registry().write(RegistryRoot::LocalMachine, ProgramKey, args[0], args[1])) {
                 ctx.err << "vonalorctl: cannot write the setting store in " << ctx.home.string() << "\n";
                 return CtlFailure;
             }
             return CtlOk;
         },
         CtlHome::Creates},
        {"autostart", "[on|off]", "StartUp and the autostart entry's command; on/off sets both", 0, 1,
         [](CtlContext& ctx, const std::vector<std::string>& args) {
             AutostartSetting setting(ctx.store, ctx.platform.autostart());
             if (!args.empty()) {
                 // Any argument other than on or off is a usage error, not a failure of the
                 // command.
                 if (args[0] != "on" && args[0] != "off")
                     throw CtlUsageError{"autostart takes on or off, not '" + args[0] + "'"};
                 setting.checkStartUpClick(args[0] == "on");
             }
             // The state is printed after any change, so on or off is echoed by what was stored.
             CtlOutput(ctx, CtlOutput::Shape::One)
                 .row({CtlField::text("startup", setting.wanted() ? "1" : "0"),
                       CtlField::text("entry", ctx.platform.autostart().entry().value_or(""))});
             return CtlOk;
         },
         CtlHome::Creates},
        {"values", "", "every setting in creation order, as name|text lines (\\| \\n \\r \\\\ escaped)", 0, 0,
         [](CtlContext& ctx, const std::vector<std::string>&) {
             // The "|" separator makes each text line name|text. escapedValue keeps a stray | or
             // line break from breaking that layout.
             CtlOutput output(ctx, CtlOutput::Shape::Rows, "|");
             // shownAs changes only the text output; the JSON still carries the unescaped name and
             // text.
             for (const auto& [name, text] :
                  ctx.platform.registry().values(RegistryRoot::LocalMachine, ProgramKey))
                 output.row({CtlField::text("name", name).shownAs(escapedValue(name)),
                             CtlField::text("text", text).shownAs(escapedValue(text))});
             return CtlOk;
         }},
        {"program-log", "", "the program log file: time stamp, icon, text (tab-separated)", 0, 0,
         [](CtlContext& ctx, const std::vector<std::string>&) {
             // The program log is read from its fixed file name in the data home.
             return printList(ctx, ctx.home / ProgramLogFileName, true);
         }},
        {"dump-list", "FILE", "any list file: image number, caption, sub-items (tab-separated)", 1, 1,
         [](CtlContext& ctx, const std::vector<std::string>& args) { return printList(ctx, args[0], false); },
         CtlHome::None},
    };
}

} // namespace vonalor
