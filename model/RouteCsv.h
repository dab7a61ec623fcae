// A route from a spreadsheet's CSV: a header row naming the columns by the
// rule of captions (RouteDocument.h's ReadCaption: "ПК" and "Глубина"
// required, the parameter columns optional, in any order, with their units
// or none; any other caption a text column of the route), then one row per
// picket. Blank rows (nothing but delimiters and blanks) are skipped; a row
// may be shorter than the header, and cells past the header or under a
// blank caption must be empty. Captions like a route column's name,
// repeated and missing columns are errors naming them. A cell that begins
// with ' loses that one ', a spreadsheet's mark of a text cell. Defaults
// stay empty: the caller sets them.
//
// The file's encoding is the one its header reads in (Csv.h): UTF-8, with
// or without a byte order mark, or Windows-1251. A byte that is no text in
// it is an error naming its line and column.

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Csv.h"

#include "RouteDocument.h"
#include "RouteError.h"

namespace zemras::route {

inline constexpr char kRouteCsvDelimiter = ';';

// fileName is for messages and the document only. Raises RouteError.
RouteDocument ParseRouteCsv(std::string_view bytes, const std::string& fileName);

// The same reading of records that come one at a time (a long route read
// as it streams, RouteCsvStream.h): the header into document's fileColumn,
// then each row to sink, in order. next gives the next record, false at the
// end, and may raise CsvSyntaxError. Raises RouteError naming
// document.fileName.
using CsvRecordSource = std::function<bool(CsvRecord& record)>;
using RouteRowSink = std::function<void(RouteRow&& row)>;
void ReadRouteCsvRecords(const CsvRecordSource& next, RouteDocument& document, const RouteRowSink& sink);

// The route's rows as a spreadsheet's CSV: UTF-8 with a byte order mark,
// ";" (the comma is the decimal separator), CRLF, the header of every
// column (the text columns after the route's), then each row's cells as
// typed. A cell a spreadsheet would take
// for a formula, one that begins with =, +, -, @, a tab, a carriage return
// or ' itself and is no number under either separator, is written after a
// '; a row of blank cells has its first cell in quotes, so that it is no
// blank line. ParseRouteCsv reads it back as the same rows; the defaults
// stay behind.
std::string RouteCsvText(const RouteDocument& document);

}  // namespace zemras::route
