#include "window/RouteWindowMain.h"

#include <QApplication>
#include <QIcon>

#include "common/DecimalSeparator.h"
#include "common/Look.h"
#include "window/RouteWindow.h"

namespace zemras::route::window {

int RunRouteWindow(const RouteCommand& command) {
    zemras::ui::ReadDecimalSeparator();
    zemras::ui::WatchDecimalSeparator(QCoreApplication::instance());
    zemras::ui::InstallApplicationLook();
    // Recent files are kept under the program's name; the desktop entry
    // ties the window to its menu entry and icon.
    QCoreApplication::setOrganizationName(QStringLiteral("zemras"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zemras-route"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zemras")));

    RouteWindow window;
    if (!command.route.isEmpty()) window.OpenFile(command.route);
    window.ApplyDefaults(command.defaults);
    window.show();
    return QApplication::exec();
}

}  // namespace zemras::route::window
