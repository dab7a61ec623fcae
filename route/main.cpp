// zemras-route: the bill of quantities of a whole route. The application
// object is chosen by the command: a CSV or XLSX export needs QtCore alone,
// a PDF needs fonts and so a QGuiApplication, on the offscreen platform
// unless another is asked for, so that exports run without a display.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/RouteCommandLine.h"
#include "window/RouteWindowMain.h"
#include "zemras/version.h"

using zemras::route::RouteCommand;

namespace {

// An export's stderr carries its own messages: Qt's debug output and
// warnings (such as the offscreen platform's about a missing runtime
// folder) are dropped, its critical and fatal messages kept.
void ExportMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    const QByteArray text = (message + u'\n').toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
}

// Blocks of up to glibc's largest threshold (32 MB here: a PDF page's
// content, a pasted block's text, a long route's rows) come from the heap
// and their pages are kept for the next block, rather than mapped afresh
// for each and handed back: the kernel makes a fresh page in a few
// microseconds, hundreds of thousands of times in a long PDF bill. glibc
// raises its threshold so of itself only once it has freed a block that
// large, so an export's speed would hang on what it happened to free first.
void KeepLargeBlocks() {
#if defined(__GLIBC__)
    constexpr int kLargest = 4 * 1024 * 1024 * static_cast<int>(sizeof(long));
    mallopt(M_MMAP_THRESHOLD, kLargest);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargest);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    KeepLargeBlocks();
    QCoreApplication::setApplicationName(QStringLiteral("zemras-route"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEMRAS_VERSION));
    QStringList arguments;
    for (int k = 0; k < argc; ++k) arguments << QString::fromLocal8Bit(argv[k]);

    RouteCommand command = zemras::route::ParseRouteCommandLine(arguments);
    if (command.kind == RouteCommand::Kind::Export) qInstallMessageHandler(ExportMessages);
    std::unique_ptr<QCoreApplication> application;
    if (command.kind == RouteCommand::Kind::Export && zemras::route::BillFormatNeedsGui(command.format)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else if (command.kind == RouteCommand::Kind::Window) {
        application = std::make_unique<QApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Parsed again now that QCommandLineParser's own messages are Russian.
    zemras::route::InstallRussianCommandLineTexts();
    command = zemras::route::ParseRouteCommandLine(arguments);

    switch (command.kind) {
    case RouteCommand::Kind::Help: {
        const QByteArray text = zemras::route::RouteHelpText().toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
        return zemras::route::kExitDone;
    }
    case RouteCommand::Kind::Version: std::printf("zemras-route %s\n", ZEMRAS_VERSION); return zemras::route::kExitDone;
    case RouteCommand::Kind::Export: return zemras::route::RunRouteExport(command);
    case RouteCommand::Kind::Window:
        return zemras::route::window::RunRouteWindow(
            {command.route, {command.defaults, command.title, command.decimals}});
    case RouteCommand::Kind::UsageError: break;
    }
    return zemras::route::ReportUsageError(command.error);
}
