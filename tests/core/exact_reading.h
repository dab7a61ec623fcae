// A slow, exact reading of field texts, independent of the core: the same
// scan, the accumulator rounded to a 64-bit significand after each
// operation exactly as the reading defines it, and then the scaling by the
// power of ten done in integers and rounded once, to nearest with ties to
// even, into the extended format (64-bit significand, subnormals below
// 2^-16382). While the digits fit in 64 bits this is the correctly rounded
// value of the decimal text. Plain integer arithmetic: no long double, no
// floating-point unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zemras/numtext.h"

namespace exact {

// significand x 2^exponent, the exponent unbounded, so that a value just
// beyond the extended range can still be compared.
struct Binary {
    bool negative = false;
    std::uint64_t significand = 0;
    std::int64_t exponent = 0;
};

struct Reading {
    bool rejected = false;  // no number, or the accumulator overflowed
    Binary value;           // when not rejected: may lie beyond the range
    bool beyondRange = false;
    std::int64_t netExponent = 0;  // the exponent less the count of fraction digits
};

Reading Read(std::string_view text, char separator);

// How far StrToFloat may be from the exact reading, in units of the last
// place: one scaling by the nearest extended power of ten and its rounding
// stay within one unit; below a net exponent of -4932 the division is made
// in more steps, and each adds its rounding.
std::uint64_t Tolerance(const Reading& reading);

// What is wrong with StrToFloat's outcome for a text, judged by the exact
// reading under the same separator; empty when nothing is. value: what it
// returned, nullptr when it rejected the text.
std::string Disagreement(std::string_view text, char separator, const zemras::Extended* value);

// The parts of an extended value (sign, 64-bit significand, exponent). The
// one place that knows how the core holds a number.
Binary PartsOf(zemras::Extended value);
bool IsFinite(zemras::Extended value);

// |value - reference| in units of the reference's last place (the spacing
// of subnormals at the least), rounded up; saturates at a large number.
std::uint64_t UlpsApart(const Binary& value, const Binary& reference);

// The largest finite extended value.
Binary LargestFinite();

}  // namespace exact
