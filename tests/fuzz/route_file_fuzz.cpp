// Any bytes as a .zroute file: the reader either reads a document or raises
// RouteError, with no crash and no sanitizer report; a document that reads
// survives the round trips (route_round_trip.h), and its bill is computed
// or refused with RouteError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/RouteBill.h"
#include "model/RouteFile.h"
#include "route_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zemras::route;
    RouteDocument document;
    try {
        document = ParseRouteFile(std::string_view(reinterpret_cast<const char*>(data), size), "route.zroute");
    } catch (const RouteError&) {
        return 0;
    }
    fuzz::CheckRoundTrips(document);
    try {
        RouteBill(document).forEach([](const BillRow&) {});
    } catch (const RouteError&) {
    }
    return 0;
}
