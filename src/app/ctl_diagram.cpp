// vonalorctl diagram: a connection's chart as a picture, drawn without a display.

#include "app/ctl_commands.h"
#include "settings/settings_store.h"
#include "stats/diagram_data.h"
#include "text/regional.h"
#include "ui/diagram_window.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

namespace vonalor {

namespace {

// size defaults to 1200x700 pixels. firstText and lastText hold the dates as formatDate writes
// them, for the chart title.
struct DiagramRequest {
    std::string connection;
    DiagramQuantity quantity = DiagramQuantity::Cost;
    Date first, last;
    std::string firstText, lastText;
    std::string out;
    QSize size{1200, 700};
};

// Options may come in any order, as "--name VALUE" or "--name=VALUE". A repeated option simply
// overwrites its earlier value. The only argument that does not begin with '-' is the connection.
DiagramRequest parseRequest(const std::vector<std::string>& args) {
    const Regional& regional = Regional::hungarian();
    DiagramRequest request;
    std::optional<std::string> quantity, first, last, out, size;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The "name=" prefix is tried first, so "--out=a.png" is split at once. Only an exact
        // match takes the next argument as its value.
        auto take = [&](const char* name, std::optional<std::string>& into) {
            const std::string prefix = std::string(name) + "=";
            if (arg.rfind(prefix, 0) == 0) {
                into = arg.substr(prefix.size());
                return true;
            }
            if (arg != name)
                return false;
            if (i + 1 >= args.size())
                throw CtlUsageError{std::string(name) + " needs a value"};
            into = args[++i];
            return true;
        };
        if (take("--quantity", quantity) || take("--from", first) || take("--to", last) ||
            take("--out", out) || take("--size", size))
            continue;
        if (!arg.empty() && arg[0] == '-')
            throw CtlUsageError{"diagram: unknown option " + arg};
        if (!request.connection.empty())
            throw CtlUsageError{"diagram takes one connection"};
        request.connection = arg;
    }
    // Connection, quantity, both dates and the output file are required; --size alone is optional.
    if (request.connection.empty() || !quantity || !first || !last || !out)
        throw CtlUsageError{"diagram needs CONNECTION --quantity --from --to --out"};
    const auto q = diagramQuantityFromWord(*quantity);
    if (!q)
        throw CtlUsageError{"--quantity takes cost, time or traffic"};
    request.quantity = *q;
    const auto firstDay = regional.parseDate(*first);
    const auto lastDay = regional.parseDate(*last);
    if (!firstDay || !lastDay)
        throw CtlUsageError{"--from and --to take dates such as 2004.10.25."};
    if (*lastDay < *firstDay)
        throw CtlUsageError{"--to is before --from"};
    request.first = *firstDay;
    request.last = *lastDay;
    // The dates are written back out through formatDate, so the title shows them in one form
    // however they were typed.
    request.firstText = regional.formatDate(*firstDay);
    request.lastText = regional.formatDate(*lastDay);
    request.out = *out;
    // The extension check ignores case, so "CHART.PNG" is accepted.
    const QString lower = QString::fromStdString(*out).toLower();
    if (!lower.endsWith(QStringLiteral(".png")) && !lower.endsWith(QStringLiteral(".bmp")))
        throw CtlUsageError{"--out takes a .png or .bmp file"};
    if (size) {
        // For "800x600", x is 3, width parses "800" and height parses "600". Without an 'x' the
        // height is nullopt and the value is refused. Both sides must lie in 100..8000 inclusive.
        const auto x = size->find('x');
        const auto width = regional.parseInt(size->substr(0, x));
        const auto height = x == std::string::npos ? std::nullopt : regional.parseInt(size->substr(x + 1));
        if (!width || !height || *width < 100 || *height < 100 || *width > 8000 || *height > 8000)
            throw CtlUsageError{"--size takes WIDTHxHEIGHT, 100 to 8000 pixels each"};
        request.size = QSize(*width, *height);
    }
    return request;
}

int diagramCommand(CtlContext& ctx, const std::vector<std::string>& args) {
    const DiagramRequest request = parseRequest(args);
    const DiagramData data =
        readDiagramData(ctx.home, request.connection, request.quantity, request.first, request.last);
    // As in daily: a missing file for a name nothing knows gets the unknown-connection message
    // instead.
    if (data.status == DiagramData::Status::Missing && !connectionKnown(ctx, request.connection)) {
        ctx.err << "vonalorctl: " << unknownConnectionText(request.connection) << "\n";
        return CtlFailure;
    }
    if (data.status != DiagramData::Status::Read) {
        ctx.err << "vonalorctl: " << request.connection << ": "
                << (data.status == DiagramData::Status::Missing ? "no daily statistics file"
                                                                : "the daily statistics file cannot be read")
                << "\n";
        return CtlFailure;
    }
    // Skipped data is reported as a warning, but the picture is still drawn.
    if (const std::string skipped = diagramSkipText(data, true); !skipped.empty())
        ctx.err << "vonalorctl: " << request.connection << ": " << skipped << "\n";

    // No display is needed, nor used when there is one: the picture is the same everywhere.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform's remarks on what it cannot do are no news to a script.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Debug, info and warning messages are dropped; only critical and fatal ones reach
        // standard error.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "vonalorctl: %s\n", qPrintable(message));
    });
    // QApplication keeps a reference to argc and uses argv, so both must outlive app; here they
    // share its scope.
    int argc = 1;
    char name[] = "vonalorctl";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    // Each look is on only when its setting is exactly "1"; an unset or other value means off.
    const DiagramLooks looks{ctx.store.ReadSettingQuiet("Dia3D") == "1",
                             ctx.store.ReadSettingQuiet("DiaMarks") == "1",
                             ctx.store.ReadSettingQuiet("DiaAxis") == "1"};
    const QImage picture = renderDiagram(
        data, diagramTitle(request.connection, request.quantity, request.firstText, request.lastText), looks,
        request.size);
    if (!saveDiagramPicture(picture, QString::fromStdString(request.out))) {
        ctx.err << "vonalorctl: " << request.out << ": cannot be written\n";
        return CtlFailure;
    }
    ctx.out << data.bars.size() << " bars written to " << request.out << "\n";
    return CtlOk;
}

} // namespace

// maxArgs 11 is the connection plus five options, each in the two-argument form: 1 + 5 × 2.
std::vector<CtlCommand> diagramCommands() {
    return {
        {"diagram",
         "CONNECTION --quantity cost|time|traffic --from DATE --to DATE --out FILE.png|.bmp [--size WxH]",
         "a connection's daily chart as a picture, drawn without a display", 1, 11, diagramCommand},
    };
}

} // namespace vonalor
