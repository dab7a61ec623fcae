// A route's CSV read as it streams, for a route too long to hold: its bill
// computed section by section with two rows held at a time, so that memory
// does not grow with the route.
//
//   std::optional<RouteCsvStream> route = RouteCsvStream::Check(open, name);
//   if (route) totals = route->forEachSection(defaults, sink);
//
// Check reads the file through once and raises the faults ParseRouteCsv
// raises; forEachSection reads it again and raises those of
// RouteBill::forEach, so faults come in the order of a file read whole.
// A file that is not UTF-8 throughout (Windows-1251, a bad byte) is not
// streamed: its encoding is decided by its header (Csv.h), and it is read
// whole with ParseRouteCsv.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "RouteBill.h"
#include "RouteDocument.h"

namespace zemras::route {

// Puts up to most bytes into into and says how many; 0 at the end.
using ByteSource = std::function<std::size_t(char* into, std::size_t most)>;
// The file's bytes from its first, every time it is called.
using OpenBytes = std::function<ByteSource()>;

class RouteCsvStream {
public:
    // nullopt when the bytes are not UTF-8 throughout. Raises RouteError.
    static std::optional<RouteCsvStream> Check(OpenBytes open, std::string fileName);

    // The bill's rows in order with the route's defaults and decimals, then
    // the totals.
    BillTotals forEachSection(const RouteCells& defaults, std::optional<int> decimals,
                              const std::function<void(const BillRow&)>& sink) const;

private:
    RouteCsvStream(OpenBytes open, std::string fileName) : open_(std::move(open)), fileName_(std::move(fileName)) {}

    OpenBytes open_;
    std::string fileName_;
};

}  // namespace zemras::route
