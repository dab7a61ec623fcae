#include "window/RouteWindowMain.h"

#include <QApplication>
#include <QIcon>

#include "io/EndingSignals.h"
#include "model/Parallel.h"
#include "common/DecimalSeparator.h"
#include "common/Look.h"
#include "window/QtTranslations.h"
#include "window/RouteWindow.h"

namespace zemras::route::window {
namespace {

// About what a paste of 10^5 rows takes from the window's heap at once:
// the clipboard's text in two forms and the headers of three views. Made
// beforehand, they took some 2.5 ms off that paste; the window starts with
// 12 MB more resident (50 MB).
constexpr std::size_t kReadyHeapBytes = std::size_t{16} << 20;

}  // namespace

int RunRouteWindow(const WindowStart& start) {
    zemras::ui::ReadDecimalSeparator();
    zemras::ui::WatchDecimalSeparator(QCoreApplication::instance());
    zemras::ui::InstallApplicationLook();
    LoadQtTranslations(QCoreApplication::instance());
    // Recent files are kept under the program's name; the desktop entry
    // ties the window to its menu entry and icon.
    QCoreApplication::setOrganizationName(QStringLiteral("zemras"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zemras-route"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zemras")));

    PrepareWorkers();
    const ReadyHeap heap(kReadyHeapBytes);
    RouteWindow window;
    // A signal that ends the program (a closed session, kill) leaves the
    // unsaved route in its recovery copy and no export half written.
    int endingSignal = 0;
    DeliverEndingSignals(&window, [&](int signal) {
        if (endingSignal != 0) return;
        endingSignal = signal;
        window.KeepRecovery();
        QCoreApplication::exit(128 + signal);
    });
    // The window comes up at once; a long route loads while it answers.
    window.show();
    // A route left unsaved by a window that was ended comes first: restored,
    // it takes the place of the route the command line names.
    if (!window.OfferRecovery()) {
        if (!start.route.isEmpty()) window.BeginOpening(start.route, start.given);
        else window.ApplyDefaults(start.given);
    }
    // A signal heard in a box of the start ended that box's loop already.
    const int status = endingSignal != 0 ? 0 : QApplication::exec();
    if (endingSignal != 0) EndBySignal(endingSignal);
    return status;
}

}  // namespace zemras::route::window
