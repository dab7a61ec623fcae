// The parts of the extended type that need the platform's long double or a
// stream: reading a long double, and printing for test messages.
#include "zemras/extended.h"

#include <cstdio>
#include <ostream>

#include "zemras/numtext.h"

namespace zemras {

SoftExtended::SoftExtended(long double value) {
#if LDBL_MANT_DIG == 64
    // The x87 layout: the significand, then the sign and exponent.
    std::memcpy(&significand_, &value, 8);
    std::memcpy(&signExponent_, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
#elif LDBL_MANT_DIG == 53
    *this = SoftExtended(static_cast<double>(value));
#elif LDBL_MANT_DIG == 113 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The quadruple format has the same exponent; its 113-bit significand
    // is rounded once to 64 bits.
    std::uint64_t words[2];
    std::memcpy(words, &value, 16);
    const bool negative = (words[1] >> 63) != 0;
    const int exponent = static_cast<int>(words[1] >> 48) & 0x7FFF;
    const detail::U128 fraction = (static_cast<detail::U128>(words[1] & 0xFFFFFFFFFFFFULL) << 64) | words[0];
    const std::uint16_t sign = negative ? detail::kExtendedSignBit : 0;
    if (exponent == 0x7FFF) {
        *this = FromBits(
            fraction == 0 ? detail::kIntegerBit : 0xC000000000000000ULL | static_cast<std::uint64_t>(fraction >> 49),
            static_cast<std::uint16_t>(sign | 0x7FFF));
    } else if (exponent == 0 && fraction == 0) {
        *this = FromBits(0, sign);
    } else {
        const detail::U128 significand = exponent == 0 ? fraction : fraction | (static_cast<detail::U128>(1) << 112);
        *this = Make(detail::RoundToExtended(negative, significand, (exponent == 0 ? 1 : exponent) - 16383 - 112,
                                             detail::Fraction::Zero));
    }
#else
#error "no conversion from this long double format"
#endif
}

namespace {

template <class E>
std::ostream& Print(std::ostream& out, const E& value) {
    char bits[32];
    std::snprintf(bits, sizeof bits, " [%04X:%016llX]", static_cast<unsigned>(value.SignExponent()),
                  static_cast<unsigned long long>(value.Significand()));
    return out << detail::FloatToStrAs(value, '.') << bits;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const SoftExtended& value) { return Print(out, value); }
#if ZEMRAS_HAVE_X87_EXTENDED
std::ostream& operator<<(std::ostream& out, const X87Extended& value) { return Print(out, value); }
#endif

}  // namespace zemras
