// The program's own route file, .zroute: a JSON document holding every text
// the user typed, the route's defaults included, which a spreadsheet's CSV
// cannot hold.
//
//   {
//     "format": "zemras-route",
//     "version": 1,
//     "defaults": {"Ширина по дну": "1,2", "Откос": "0,5", "Трубы": "сталь"},
//     "columns": ["ПК", "Глубина", "Ширина по дну", ...],
//     "rows": [
//       ["ПК0+00", "1,8", "", ...],
//       ...
//     ]
//   }
//
// "defaults" holds the parameter columns by name (any of them may be left
// out: not given); "columns" names the columns of "rows" (ПК and Глубина
// required, each at most once); each row is an array of exactly that many
// strings, empty for an empty cell. Versions up to kRouteFileVersion are
// read, so files written now open in every later version; a newer version,
// a broken document or any other content is an error saying what and where.
// Writing is atomic (AtomicFile.h): on failure the old file stays as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include "doc/RouteDocument.h"
#include "doc/RouteError.h"

namespace zemras::route {

inline constexpr int kRouteFileVersion = 1;
inline constexpr const char* kRouteFileFormat = "zemras-route";
inline constexpr const char* kRouteFileSuffix = "zroute";

// fileName is for messages and the document only. Raises RouteError.
RouteDocument ParseRouteFile(const QByteArray& bytes, const QString& fileName);
// The document as a .zroute file: one row per line, every column written.
QByteArray RouteFileBytes(const RouteDocument& document);
// Raises RouteError naming the path when it cannot be written.
void WriteRouteFile(const RouteDocument& document, const QString& path);

// Reads a route file of either kind: .zroute by its suffix (any case),
// every other file as CSV. Raises RouteError, also when it cannot be read.
RouteDocument ReadRoute(const QString& path);

}  // namespace zemras::route
