// zemras-route without an export option: the route window, with the route
// given on the command line, if any, and the options' defaults over it.
#pragma once

#include <QString>

#include "model/RouteDocument.h"

namespace zemras::route::window {

// What the command line hands the window.
struct WindowStart {
    QString route;        // the route to open, empty when none was given
    RouteCells defaults;  // the options' defaults as typed, empty where none was given
};

// Needs the QApplication; returns the program's exit status.
int RunRouteWindow(const WindowStart& start);

}  // namespace zemras::route::window
