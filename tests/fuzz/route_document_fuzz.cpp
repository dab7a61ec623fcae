// Any bytes as a route document drawn from the route alphabet
// (route_alphabet.h): every text of it survives the round trips
// (route_round_trip.h).
#include <cstddef>
#include <cstdint>

#include "route_alphabet.h"
#include "route_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    auto next = [&]() -> unsigned char { return at < size ? data[at++] : 0; };
    zemras::route::fuzz::CheckRoundTrips(zemras::route::alphabet::Document(next));
    return 0;
}
