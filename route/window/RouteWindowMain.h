// zemras-route without an export option: the route window, with the route
// given on the command line, if any, and the options' defaults over it.
#pragma once

#include "cli/RouteCommandLine.h"

namespace zemras::route::window {

// Needs the QApplication; returns the program's exit status.
int RunRouteWindow(const RouteCommand& command);

}  // namespace zemras::route::window
