// The bill as CSV for a Russian spreadsheet: UTF-8 with a byte order mark
// so that it reads the text as UTF-8, ";" because the comma is the decimal
// separator, CRLF; the header, a row per section, then the "Итого" row.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "RouteBill.h"
#include "RouteDocument.h"

namespace zemras::route {

// Takes the bytes as they come, record by record: a file, a text in memory.
using ByteSink = std::function<void(std::string_view bytes)>;

// Raises RouteError at the first section that cannot be computed; what
// came before it went to the sink already.
void WriteBillCsv(const RouteDocument& document, const ByteSink& sink);
// The bill's rows as they come, from a document or a route read as it
// streams (RouteCsvStream.h): each row to the sink given, then the totals.
using BillRun = std::function<BillTotals(const std::function<void(const BillRow&)>& sink)>;
void WriteBillCsv(const BillRun& bill, const ByteSink& sink);
std::string BillCsvText(const RouteDocument& document);

}  // namespace zemras::route
