// zemras-route without an export option: the route window, with the route
// given on the command line, if any, and the options' defaults, object's
// data and decimals over it.
#pragma once

#include <QString>

#include "export/BillExport.h"

namespace zemras::route::window {

// What the command line hands the window.
struct WindowStart {
    QString route;       // the route to open, empty when none was given
    RouteOptions given;  // the options as typed, empty where none was given
};

// Needs the QApplication; returns the program's exit status.
int RunRouteWindow(const WindowStart& start);

}  // namespace zemras::route::window
