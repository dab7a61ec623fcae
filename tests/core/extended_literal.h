// Extended values written as literals in expectations: 91.3585_ext is the
// extended value nearest 91.3585, on every CPU. Where long double is the
// x87 format the compiler reads the literal; elsewhere the core's exact
// decimal rounding does.
#pragma once

#include <string>

#include "zemras/numtext.h"

namespace zemras_test {

#if ZEMRAS_HAVE_X87_EXTENDED
inline zemras::Extended operator""_ext(long double value) { return zemras::Extended(value); }
#else
// digits[.digits][e[+-]digits], the exponent moved into the point's place.
inline zemras::Extended operator""_ext(const char* literal) {
    std::string digits;
    long long point = -1;
    long long exponent = 0;
    const char* p = literal;
    for (; *p != 0 && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            point = static_cast<long long>(digits.size());
        } else if (*p != '\'') {
            digits += *p;
        }
    }
    if (*p != 0) exponent = std::stoll(p + 1);
    if (point < 0) point = static_cast<long long>(digits.size());
    point += exponent;
    if (point <= 0)
        return zemras::DecimalToExtended("0." + std::string(static_cast<std::size_t>(-point), '0') + digits);
    if (point >= static_cast<long long>(digits.size())) {
        return zemras::DecimalToExtended(digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0'));
    }
    return zemras::DecimalToExtended(digits.substr(0, static_cast<std::size_t>(point)) + "." +
                                     digits.substr(static_cast<std::size_t>(point)));
}
#endif

}  // namespace zemras_test
