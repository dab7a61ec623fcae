// A route's files on the disk: the model parses and writes bytes, these
// read and write the files themselves.
#pragma once

#include <QString>

#include "model/RouteDocument.h"

namespace zemras::route {

// Reads a route file of either kind: .zroute by its suffix (any case),
// every other file as CSV. Raises RouteError, also when it cannot be read.
RouteDocument ReadRoute(const QString& path);
// Writes the document as a .zroute file, whole or not at all
// (AtomicFile.h): on failure the old file stays as it was. Raises
// RouteError naming the path when it cannot be written.
void WriteRouteFile(const RouteDocument& document, const QString& path);

}  // namespace zemras::route
