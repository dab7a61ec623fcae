// The round trips every route document must survive, for the fuzz targets:
// written as a .zroute file and read back, it is the same document (rows,
// defaults, the object's data and the decimals, every text as it was);
// written as the route's CSV and read back, it has the same rows. A
// difference aborts, naming the trip.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/RouteBill.h"
#include "model/RouteCsv.h"
#include "model/RouteDocument.h"
#include "model/RouteError.h"
#include "model/RouteFile.h"

namespace zemras::route::fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "route round trip: %s %s\n", what, detail.c_str());
    std::abort();
}

// The same rows under the same columns, the text columns' too.
inline bool SameRows(const RouteDocument& a, const RouteDocument& b) {
    if (a.rows.size() != b.rows.size() || a.textColumns != b.textColumns) return false;
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
        for (int column = 0; column < a.columnCount(); ++column)
            if (RowText(a.rows[r], column) != RowText(b.rows[r], column)) return false;
    }
    return true;
}

inline void CheckRoundTrips(const RouteDocument& document) {
    try {
        const RouteDocument fromFile = ParseRouteFile(RouteFileBytes(document), "again.zroute");
        const auto titleOf = [](const RouteDocument& d) {
            return std::array{d.title.object, d.title.customer, d.title.author, d.title.checker, d.title.date};
        };
        if (!SameRows(fromFile, document) || fromFile.defaults != document.defaults ||
            titleOf(fromFile) != titleOf(document) || fromFile.decimals != document.decimals) {
            Fail("the .zroute file read back differs");
        }
        const std::string csv = RouteCsvText(document);
        const RouteDocument fromCsv = ParseRouteCsv(csv, "again.csv");
        if (!SameRows(fromCsv, document)) Fail("the route's CSV read back differs");
    } catch (const RouteError& error) {
        Fail("a file this program wrote does not read:", error.text());
    }
}

// Any bytes through a reader of route files: it either reads a document or
// raises RouteError, with no crash and no sanitizer report; a document that
// reads survives the round trips, and its bill is computed or refused with
// RouteError.
template <typename Reader>
int CheckReader(const std::uint8_t* data, std::size_t size, Reader read) {
    RouteDocument document;
    try {
        document = read(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const RouteError&) {
        return 0;
    }
    CheckRoundTrips(document);
    try {
        RouteBill(document).forEach([](const BillRow&) {});
    } catch (const RouteError&) {
    }
    return 0;
}

}  // namespace zemras::route::fuzz
