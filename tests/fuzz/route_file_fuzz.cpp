// Any bytes as a .zroute file, through CheckReader (route_round_trip.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/RouteFile.h"
#include "route_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zemras::route::fuzz::CheckReader(
        data, size, [](std::string_view bytes) { return zemras::route::ParseRouteFile(bytes, "route.zroute"); });
}
