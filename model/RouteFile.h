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
// required, each at most once; from version 2 on, the route's text columns,
// any other names as RouteDocument.h's ReadCaption reads them, written after
// the route's own); each row is an array of exactly that many
// strings, empty for an empty cell. Every key is once in its object. Versions
// up to kRouteFileVersion are read, so files written now open in every later
// version; a newer version, a broken document or any other content is an
// error saying what and where. Reading and writing the file itself is the
// caller's: these take and give its bytes.
#pragma once

#include <string>
#include <string_view>

#include "RouteDocument.h"
#include "RouteError.h"

namespace zemras::route {

// The newest version this program reads. Version 2 added the object's
// data, the bill's decimals and text columns; a document with none of them
// is written as version 1, so that older programs still open it.
inline constexpr int kRouteFileVersion = 2;
inline constexpr const char* kRouteFileFormat = "zemras-route";
inline constexpr const char* kRouteFileSuffix = "zroute";

// fileName is for messages and the document only. Raises RouteError.
RouteDocument ParseRouteFile(std::string_view bytes, const std::string& fileName);
// The lowest version that holds everything in the document.
int RouteFileVersionOf(const RouteDocument& document);
// The document as a .zroute file: one row per line, every column written.
std::string RouteFileBytes(const RouteDocument& document);

}  // namespace zemras::route
