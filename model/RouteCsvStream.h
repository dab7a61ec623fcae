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
// A file in Windows-1251 streams as the UTF-8 text it reads as, when its
// header decides so (Csv.h); a file with a fault of its bytes is not
// streamed: it is read whole with ParseRouteCsv, which names the fault.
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
    enum class Encoding { Utf8, Windows1251 };

    // nullopt when the bytes are to be read whole. Raises RouteError.
    static std::optional<RouteCsvStream> Check(OpenBytes open, std::string fileName);

    // The bill's rows in order with the route's defaults and decimals, then
    // the totals.
    BillTotals forEachSection(const RouteCells& defaults, std::optional<int> decimals,
                              const std::function<void(const BillRow&)>& sink) const;

private:
    RouteCsvStream(OpenBytes open, std::string fileName, Encoding encoding)
        : open_(std::move(open)), fileName_(std::move(fileName)), encoding_(encoding) {}
    // The file's text in UTF-8 from its start.
    ByteSource text() const;

    OpenBytes open_;
    std::string fileName_;
    Encoding encoding_;
};

}  // namespace zemras::route
