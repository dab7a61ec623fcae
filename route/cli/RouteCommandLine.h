// The command line of zemras-route, in the manner of converters: with
// --export-filename it writes the bill and exits, without a window.
//
//   zemras-route --export-filename=OUT [--export-type=csv|xlsx|pdf]
//                [--pipe=plastic|steel] [--bottom-width=M] [--slope=M]
//                [--diameter=MM] [--sand=M] [--wells] [--decimals=N]
//                [--object=TEXT] [--customer=TEXT] [--date=TEXT]
//                [--author=NAME] [--checker=NAME] ROUTE.csv|ROUTE.zroute
//
// Exit statuses: 0 done, 1 a data error (the route, its file or the output
// file), 2 a usage error (an OUT that is the route's own file among them).
// Messages go to stderr in Russian and name the file and the place. Parse
// first (no application object needed), then make the application the
// command needs, then run it.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "model/RouteDocument.h"
#include "export/BillExport.h"

namespace zemras::route {

inline constexpr int kExitDone = 0;
inline constexpr int kExitDataError = 1;
inline constexpr int kExitUsageError = 2;

struct RouteCommand {
    enum class Kind {
        Export,  // write the bill of `route` into `output`
        Window,  // no --export-filename: the route window
        Help,
        Version,
        UsageError,  // `error` says what
    };
    Kind kind = Kind::UsageError;
    QString error;
    QString route;   // the ROUTE argument, empty when none was given
    QString output;  // OUT, "-" for standard output
    BillFormat format = BillFormat::Csv;
    // The defaults the options give, as typed (the pipe and wells options
    // as the words of their columns); empty where no option was given.
    RouteCells defaults;
    // The object's data the options give, as typed; empty where none.
    RouteTitle title;
    // --decimals: the volumes rounded for print.
    std::optional<int> decimals;
};

// arguments: the whole command line, the program name first.
RouteCommand ParseRouteCommandLine(const QStringList& arguments);

// The help text, in Russian. Needs the application object.
QString RouteHelpText();

// Makes QCommandLineParser's own texts Russian. Needs the application object.
void InstallRussianCommandLineTexts();

// Reads the route, puts the options' defaults over the file's, writes the
// bill; messages to stderr. Returns the exit status.
int RunRouteExport(const RouteCommand& command);

// Prints "zemras-route: <message>" and the hint to --help; returns 2.
int ReportUsageError(const QString& message);

}  // namespace zemras::route
