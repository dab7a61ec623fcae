// The extended-precision number every step of every calculation runs in.
//
// Representation: the x87 80-bit format. A sign bit, a 15-bit exponent
// biased by 16383 and a 64-bit significand whose top bit, the integer bit,
// is explicit. Exponent 1 to 32766: a normal number, integer bit set, value
// significand * 2^(exponent - 16446). Exponent 0: zero or a subnormal,
// integer bit clear, value significand * 2^-16445. Exponent 32767: an
// infinity (significand 2^63) or a NaN. Zeros carry their sign.
//
// Rounding: + - * / are exact or rounded once to the nearest value, ties to
// even, to 64 bits; a result below the normal range is rounded once where
// it lands among the subnormals (gradual underflow). x + (-x) is +0. From a
// double or an integer of up to 64 bits a value is exact; to a double it is
// rounded once to nearest, ties to even, subnormal doubles included.
//
// Exceptions: none is raised (the x87 unit leaves its faults masked and
// sets its flags, which only StrToFloat reads and puts back; the software
// keeps no flags). Overflow gives an infinity of the result's sign, a
// division of a non-zero number by zero an infinity, an invalid operation
// (inf - inf, 0 * inf, 0 / 0, inf / inf) a NaN; underflow passes silently.
// The core sees the faults in the values:
// StoreDouble raises EOverflow for an infinity and EInvalidOp for a NaN,
// StrToFloat rejects a text whose reading is not finite. A NaN's payload is
// not part of the contract. The invalid encodings of the x87 format
// (unnormals, pseudo-infinities) are never made.
//
// Two back ends with this one interface: X87Extended is long double where
// that is the x87 format (x86-64) and the hardware does all of the above;
// SoftExtended does it in integer arithmetic on any CPU.
// ZEMRAS_PORTABLE_EXTENDED (a CMake option, on wherever long double is not
// the x87 format) selects SoftExtended; Extended is the selected one, and
// every formula is written against it alone.
#pragma once

#include <bit>
#include <cfloat>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <limits>
#include <type_traits>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
#define ZEMRAS_HAVE_X87_EXTENDED 1
#else
#define ZEMRAS_HAVE_X87_EXTENDED 0
#endif

#ifndef ZEMRAS_PORTABLE_EXTENDED
#define ZEMRAS_PORTABLE_EXTENDED (!ZEMRAS_HAVE_X87_EXTENDED)
#endif

#if !ZEMRAS_PORTABLE_EXTENDED && !ZEMRAS_HAVE_X87_EXTENDED
#error "long double is not the x87 format here: build with ZEMRAS_PORTABLE_EXTENDED"
#endif

#include "zemras/uint128.h"

namespace zemras {

namespace detail {

// std::bit_cast where the library has it; the compiler's builtin, which it is
// made of, where it does not (emscripten 3.1.6's libc++).
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

constexpr std::uint16_t kExtendedSignBit = 0x8000;
constexpr int kExtendedMaxExponent = 0x7FFF;
constexpr std::uint64_t kIntegerBit = 1ULL << 63;

// How the part of a value below its last kept bit compares with half a unit
// of that bit.
enum class Fraction { Zero, BelowHalf, Half, AboveHalf };

struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t signExponent;
};

// The one rounding of the format. The value is (high + low / 2^64 + a
// sticky part) * 2^(exponent - 16446) with high's top bit set, where sticky
// says that something non-zero lies below low. Returns it rounded to
// nearest, ties to even: an infinity beyond the range, a subnormal or zero
// below it.
constexpr ExtendedBits RoundToExtended(bool negative, std::int64_t exponent, std::uint64_t high, std::uint64_t low,
                                       bool sticky) {
    const std::uint16_t sign = negative ? kExtendedSignBit : 0;
    if (exponent >= kExtendedMaxExponent) return {kIntegerBit, static_cast<std::uint16_t>(sign | 0x7FFF)};
    if (exponent <= 0) {
        // Shifted into place among the subnormals; beyond 64 places even
        // the top bit lies below half of the smallest subnormal.
        const std::int64_t shift = 1 - exponent;
        if (shift > 64) return {0, sign};
        if (shift == 64) {
            sticky = sticky || low != 0;
            low = high;
            high = 0;
        } else {
            sticky = sticky || (low << (64 - shift)) != 0;
            low = (low >> shift) | (high << (64 - shift));
            high >>= shift;
        }
        exponent = 0;
    }
    if (low > kIntegerBit || (low == kIntegerBit && (sticky || (high & 1) != 0))) {
        ++high;
        if (high == 0) {
            high = kIntegerBit;
            if (++exponent == kExtendedMaxExponent) return {kIntegerBit, static_cast<std::uint16_t>(sign | 0x7FFF)};
        }
    }
    if (exponent == 0 && (high & kIntegerBit) != 0) exponent = 1;  // rounded up out of the subnormals
    return {high, static_cast<std::uint16_t>(sign | exponent)};
}

// The value (q + fraction) * 2^exponent, q > 0, rounded to an extended one.
constexpr ExtendedBits RoundToExtended(bool negative, U128 q, std::int64_t exponent, Fraction fraction) {
    const std::uint64_t high = static_cast<std::uint64_t>(q >> 64);
    const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(q));
    q <<= shift;
    std::uint64_t low = static_cast<std::uint64_t>(q);
    bool sticky = fraction == Fraction::BelowHalf || fraction == Fraction::AboveHalf;
    if (shift > 0 && (fraction == Fraction::Half || fraction == Fraction::AboveHalf)) {
        low |= 1ULL << (shift - 1);
    } else if (shift == 0 && fraction != Fraction::Zero) {
        sticky = true;
    }
    return RoundToExtended(negative, exponent - shift + 16510, static_cast<std::uint64_t>(q >> 64), low, sticky);
}

}  // namespace detail

class SoftExtended;
#if ZEMRAS_HAVE_X87_EXTENDED
class X87Extended;
#endif

namespace detail {

// The limits of the format, the same for both back ends. Given before either
// class is defined: libc++'s <cmath> templates (isinf, isnan) ask
// std::numeric_limits of their argument type, and a specialisation after
// that first question is refused.
template <class E>
struct ExtendedLimits {
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr int digits = 64;
    static constexpr int radix = 2;
    static constexpr E min() { return E::FromBits(kIntegerBit, 1); }
    static constexpr E max() { return E::FromBits(~0ULL, 0x7FFE); }
    static constexpr E lowest() { return E::FromBits(~0ULL, 0xFFFE); }
    static constexpr E epsilon() { return E::FromBits(kIntegerBit, 16383 - 63); }
    static E denorm_min() { return E::FromBits(1, 0); }
    static E infinity() { return E::FromBits(kIntegerBit, 0x7FFF); }
    static E quiet_NaN() { return E::FromBits(0xC000000000000000ULL, 0x7FFF); }
};

}  // namespace detail

}  // namespace zemras

template <>
class std::numeric_limits<zemras::SoftExtended> : public zemras::detail::ExtendedLimits<zemras::SoftExtended> {};
#if ZEMRAS_HAVE_X87_EXTENDED
template <>
class std::numeric_limits<zemras::X87Extended> : public zemras::detail::ExtendedLimits<zemras::X87Extended> {};
#endif

namespace zemras {

class SoftExtended {
public:
    constexpr SoftExtended() = default;
    constexpr SoftExtended(double value) : SoftExtended(FromDouble(value)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr SoftExtended(T value) : SoftExtended(FromInteger(value)) {}
    // Exact from the x87 or the double format, nearest from a quadruple.
    // Explicit: a long double literal in a formula would be read in the
    // platform's own format; the formulas use named extended constants.
    explicit SoftExtended(long double value);

    static constexpr SoftExtended FromBits(std::uint64_t significand, std::uint16_t signExponent) {
        SoftExtended result;
        result.significand_ = significand;
        result.signExponent_ = signExponent;
        return result;
    }
    constexpr std::uint64_t Significand() const { return significand_; }
    constexpr std::uint16_t SignExponent() const { return signExponent_; }

    explicit constexpr operator double() const;

    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b, false); }
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, b, true); }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Multiply(a, b); }
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Divide(a, b); }
    friend constexpr SoftExtended operator-(SoftExtended a) {
        return FromBits(a.significand_, a.signExponent_ ^ detail::kExtendedSignBit);
    }
    constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == 0; }
    friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == -1; }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return Compare(a, b) == 1; }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return Compare(b, a) == 1 || a == b; }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return Compare(a, b) == 1 || a == b; }

    friend constexpr bool isnan(SoftExtended a) {
        return a.Exponent() == 0x7FFF && a.significand_ != detail::kIntegerBit;
    }
    friend constexpr bool isinf(SoftExtended a) {
        return a.Exponent() == 0x7FFF && a.significand_ == detail::kIntegerBit;
    }
    friend constexpr bool isfinite(SoftExtended a) { return a.Exponent() != 0x7FFF; }
    friend constexpr bool signbit(SoftExtended a) { return (a.signExponent_ & detail::kExtendedSignBit) != 0; }
    friend constexpr SoftExtended fabs(SoftExtended a) {
        return FromBits(a.significand_, a.signExponent_ & ~detail::kExtendedSignBit);
    }

private:
    // A finite non-zero operand as significand * 2^(exponent - 16446) with
    // the integer bit set; a subnormal gets an exponent below 1.
    struct Normalized {
        bool negative;
        std::int64_t exponent;
        std::uint64_t significand;
    };

    constexpr int Exponent() const { return signExponent_ & 0x7FFF; }
    constexpr bool IsZero() const { return significand_ == 0 && Exponent() != 0x7FFF; }
    constexpr Normalized Normalize() const {
        std::int64_t exponent = Exponent();
        std::uint64_t significand = significand_;
        if (exponent == 0) {
            const int shift = std::countl_zero(significand);
            significand <<= shift;
            exponent = 1 - shift;
        }
        return {signbit(*this), exponent, significand};
    }
    static constexpr SoftExtended Make(detail::ExtendedBits bits) {
        return FromBits(bits.significand, bits.signExponent);
    }
    static constexpr SoftExtended Zero(bool negative) { return FromBits(0, negative ? detail::kExtendedSignBit : 0); }
    static constexpr SoftExtended Infinity(bool negative) {
        return FromBits(detail::kIntegerBit, negative ? 0xFFFF : 0x7FFF);
    }
    // The x87 default NaN, the "real indefinite".
    static constexpr SoftExtended DefaultNaN() { return FromBits(0xC000000000000000ULL, 0xFFFF); }
    static constexpr SoftExtended Quieted(SoftExtended nan) {
        return FromBits(nan.significand_ | 0xC000000000000000ULL, nan.signExponent_);
    }

    static constexpr SoftExtended FromDouble(double value);
    template <std::integral T>
    static constexpr SoftExtended FromInteger(T value) {
        bool negative = false;
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        if constexpr (std::is_signed_v<T>) {
            negative = value < 0;
            if (negative) magnitude = 0 - magnitude;
        }
        if (magnitude == 0) return Zero(false);
        const int shift = std::countl_zero(magnitude);
        return FromBits(magnitude << shift,
                        static_cast<std::uint16_t>((negative ? detail::kExtendedSignBit : 0) | (16383 + 63 - shift)));
    }

    // -1, 0, 1, or 2 when unordered.
    static constexpr int Compare(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract);
    static constexpr SoftExtended Multiply(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended Divide(SoftExtended a, SoftExtended b);

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

constexpr SoftExtended SoftExtended::FromDouble(double value) {
    const std::uint64_t bits = detail::BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const std::uint16_t sign = negative ? detail::kExtendedSignBit : 0;
    const int exponent = static_cast<int>(bits >> 52) & 0x7FF;
    const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
    if (exponent == 0x7FF) {
        if (fraction == 0) return Infinity(negative);
        return FromBits(0xC000000000000000ULL | (fraction << 11), static_cast<std::uint16_t>(sign | 0x7FFF));
    }
    if (exponent == 0) {
        if (fraction == 0) return Zero(negative);
        const int shift = std::countl_zero(fraction);
        return FromBits(fraction << shift, static_cast<std::uint16_t>(sign | (16383 - 1074 + 63 - shift)));
    }
    return FromBits(detail::kIntegerBit | (fraction << 11),
                    static_cast<std::uint16_t>(sign | (exponent - 1023 + 16383)));
}

constexpr SoftExtended::operator double() const {
    const std::uint64_t sign = signbit(*this) ? 1ULL << 63 : 0;
    if (Exponent() == 0x7FFF) {
        if (significand_ == detail::kIntegerBit) return detail::BitCast<double>(sign | 0x7FF0000000000000ULL);
        return detail::BitCast<double>(sign | 0x7FF8000000000000ULL | ((significand_ & ~0xC000000000000000ULL) >> 11));
    }
    if (significand_ == 0) return detail::BitCast<double>(sign);
    const Normalized n = Normalize();
    // The double's biased exponent; at or below 0 it is a subnormal, whose
    // last bit lies further up the significand.
    std::int64_t exponent = n.exponent - 16383 + 1023;
    if (exponent >= 0x7FF) return detail::BitCast<double>(sign | 0x7FF0000000000000ULL);
    const std::int64_t shift = exponent >= 1 ? 11 : 11 + 1 - exponent;
    if (shift > 64) return detail::BitCast<double>(sign);
    const std::uint64_t kept = shift == 64 ? 0 : n.significand >> shift;
    const std::uint64_t rest = shift == 64 ? n.significand : n.significand & ((1ULL << shift) - 1);
    const std::uint64_t half = 1ULL << (shift - 1);
    std::uint64_t rounded = kept;
    if (rest > half || (rest == half && (kept & 1) != 0)) ++rounded;
    if (exponent < 1) return detail::BitCast<double>(sign | rounded);  // a carry makes it the smallest normal
    if (rounded == (1ULL << 53)) {
        rounded >>= 1;
        if (++exponent == 0x7FF) return detail::BitCast<double>(sign | 0x7FF0000000000000ULL);
    }
    return detail::BitCast<double>(sign | (static_cast<std::uint64_t>(exponent) << 52) |
                                   (rounded & ((1ULL << 52) - 1)));
}

constexpr int SoftExtended::Compare(SoftExtended a, SoftExtended b) {
    if (isnan(a) || isnan(b)) return 2;
    if (a.IsZero() && b.IsZero()) return 0;
    if (signbit(a) != signbit(b)) return signbit(a) ? -1 : 1;
    // Same sign: the magnitudes order as exponent, then significand.
    const auto key = [](SoftExtended x) { return (static_cast<detail::U128>(x.Exponent()) << 64) | x.significand_; };
    const detail::U128 ka = key(a), kb = key(b);
    if (ka == kb) return 0;
    return (ka < kb) != signbit(a) ? -1 : 1;
}

constexpr SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b, bool subtract) {
    if (subtract) b = -b;
    if (a.Exponent() == 0x7FFF || b.Exponent() == 0x7FFF) {
        if (isnan(a)) return Quieted(a);
        if (isnan(b)) return Quieted(b);
        if (isinf(a) && isinf(b) && signbit(a) != signbit(b)) return DefaultNaN();
        return isinf(a) ? a : b;
    }
    if (a.IsZero()) return b.IsZero() ? Zero(signbit(a) && signbit(b)) : b;
    if (b.IsZero()) return a;

    Normalized x = a.Normalize(), y = b.Normalize();
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
        const Normalized t = x;
        x = y;
        y = t;
    }
    // x's significand in the top half of 128 bits, y's shifted to x's scale;
    // whatever falls out below is only a sticky part.
    const std::int64_t distance = x.exponent - y.exponent;
    const detail::U128 big = static_cast<detail::U128>(x.significand) << 64;
    detail::U128 small = 0;
    bool sticky = false;
    if (distance < 64) {
        small = static_cast<detail::U128>(y.significand) << (64 - distance);
    } else if (distance < 128) {
        small = static_cast<detail::U128>(y.significand) >> (distance - 64);
        sticky = distance > 64 && (y.significand << (128 - distance)) != 0;
    } else {
        sticky = true;
    }
    std::int64_t exponent = x.exponent;
    detail::U128 sum;
    if (x.negative == y.negative) {
        sum = big + small;
        if (sum < big) {  // a carry out of the top bit
            sticky = sticky || (sum & 1) != 0;
            sum = (sum >> 1) | (static_cast<detail::U128>(1) << 127);
            ++exponent;
        }
    } else {
        // A sticky part subtracted: one unit less and the rest still below.
        sum = big - small - (sticky ? 1 : 0);
        if (sum == 0) return Zero(false);
        const std::uint64_t high = static_cast<std::uint64_t>(sum >> 64);
        const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(sum));
        sum <<= shift;
        exponent -= shift;
    }
    return Make(detail::RoundToExtended(x.negative, exponent, static_cast<std::uint64_t>(sum >> 64),
                                        static_cast<std::uint64_t>(sum), sticky));
}

constexpr SoftExtended SoftExtended::Multiply(SoftExtended a, SoftExtended b) {
    const bool negative = signbit(a) != signbit(b);
    if (a.Exponent() == 0x7FFF || b.Exponent() == 0x7FFF) {
        if (isnan(a)) return Quieted(a);
        if (isnan(b)) return Quieted(b);
        if (a.IsZero() || b.IsZero()) return DefaultNaN();
        return Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) return Zero(negative);
    const Normalized x = a.Normalize(), y = b.Normalize();
    detail::U128 product = static_cast<detail::U128>(x.significand) * y.significand;
    std::int64_t exponent = x.exponent + y.exponent - 16382;
    if ((product >> 127) == 0) {
        product <<= 1;
        --exponent;
    }
    return Make(detail::RoundToExtended(negative, exponent, static_cast<std::uint64_t>(product >> 64),
                                        static_cast<std::uint64_t>(product), false));
}

constexpr SoftExtended SoftExtended::Divide(SoftExtended a, SoftExtended b) {
    const bool negative = signbit(a) != signbit(b);
    if (a.Exponent() == 0x7FFF || b.Exponent() == 0x7FFF) {
        if (isnan(a)) return Quieted(a);
        if (isnan(b)) return Quieted(b);
        if (isinf(a) && isinf(b)) return DefaultNaN();
        return isinf(a) ? Infinity(negative) : Zero(negative);
    }
    if (b.IsZero()) return a.IsZero() ? DefaultNaN() : Infinity(negative);
    if (a.IsZero()) return Zero(negative);
    const Normalized x = a.Normalize(), y = b.Normalize();
    // The dividend scaled so that the quotient has exactly 64 bits; the
    // remainder against half the divisor places the rest.
    const bool larger = x.significand >= y.significand;
    const detail::U128 dividend = static_cast<detail::U128>(x.significand) << (larger ? 63 : 64);
    const std::uint64_t quotient = static_cast<std::uint64_t>(dividend / y.significand);
    const std::uint64_t remainder =
        static_cast<std::uint64_t>(dividend - static_cast<detail::U128>(quotient) * y.significand);
    const std::uint64_t complement = y.significand - remainder;  // remainder vs half: 2r vs d
    std::uint64_t low = 0;
    if (remainder != 0)
        low = remainder > complement ? detail::kIntegerBit | 1 : remainder == complement ? detail::kIntegerBit : 1;
    const std::int64_t exponent = x.exponent - y.exponent + (larger ? 16383 : 16382);
    return Make(detail::RoundToExtended(negative, exponent, quotient, low, false));
}

#if ZEMRAS_HAVE_X87_EXTENDED
// The hardware back end: long double in the x87 unit, with nothing but the
// interface added.
class X87Extended {
public:
    constexpr X87Extended() = default;
    constexpr X87Extended(double value) : value_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr X87Extended(T value) : value_(static_cast<long double>(value)) {}
    explicit constexpr X87Extended(long double value) : value_(value) {}

    static constexpr X87Extended FromBits(std::uint64_t significand, std::uint16_t signExponent) {
        if (std::is_constant_evaluated()) {
            // Finite normal values only, as the named constants are.
            long double value = static_cast<long double>(significand);
            for (int e = (signExponent & 0x7FFF) - 16446; e > 0; --e) value *= 2;
            for (int e = (signExponent & 0x7FFF) - 16446; e < 0; ++e) value /= 2;
            return X87Extended((signExponent & detail::kExtendedSignBit) != 0 ? -value : value);
        }
        X87Extended result;
        std::memcpy(&result.value_, &significand, 8);
        std::memcpy(reinterpret_cast<unsigned char*>(&result.value_) + 8, &signExponent, 2);
        return result;
    }
    std::uint64_t Significand() const {
        std::uint64_t significand;
        std::memcpy(&significand, &value_, 8);
        return significand;
    }
    std::uint16_t SignExponent() const {
        std::uint16_t signExponent;
        std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&value_) + 8, 2);
        return signExponent;
    }

    explicit constexpr operator double() const { return static_cast<double>(value_); }
    constexpr long double Hardware() const { return value_; }
    constexpr long double& Hardware() { return value_; }

    friend constexpr X87Extended operator+(X87Extended a, X87Extended b) { return X87Extended(a.value_ + b.value_); }
    friend constexpr X87Extended operator-(X87Extended a, X87Extended b) { return X87Extended(a.value_ - b.value_); }
    friend constexpr X87Extended operator*(X87Extended a, X87Extended b) { return X87Extended(a.value_ * b.value_); }
    friend constexpr X87Extended operator/(X87Extended a, X87Extended b) { return X87Extended(a.value_ / b.value_); }
    friend constexpr X87Extended operator-(X87Extended a) { return X87Extended(-a.value_); }
    constexpr X87Extended& operator+=(X87Extended b) { return *this = *this + b; }
    constexpr X87Extended& operator-=(X87Extended b) { return *this = *this - b; }
    constexpr X87Extended& operator*=(X87Extended b) { return *this = *this * b; }
    constexpr X87Extended& operator/=(X87Extended b) { return *this = *this / b; }

    friend constexpr bool operator==(X87Extended a, X87Extended b) { return a.value_ == b.value_; }
    friend constexpr bool operator<(X87Extended a, X87Extended b) { return a.value_ < b.value_; }
    friend constexpr bool operator>(X87Extended a, X87Extended b) { return a.value_ > b.value_; }
    friend constexpr bool operator<=(X87Extended a, X87Extended b) { return a.value_ <= b.value_; }
    friend constexpr bool operator>=(X87Extended a, X87Extended b) { return a.value_ >= b.value_; }

    friend bool isnan(X87Extended a) { return __builtin_isnan(a.value_); }
    friend bool isinf(X87Extended a) { return __builtin_isinf(a.value_); }
    friend bool isfinite(X87Extended a) { return __builtin_isfinite(a.value_); }
    friend bool signbit(X87Extended a) { return __builtin_signbit(a.value_); }
    friend X87Extended fabs(X87Extended a) { return X87Extended(__builtin_fabsl(a.value_)); }

private:
    long double value_ = 0.0L;
};
#endif

#if ZEMRAS_PORTABLE_EXTENDED
using Extended = SoftExtended;
#else
using Extended = X87Extended;
#endif

// The constants of the formulas: the extended values nearest the decimals.
inline constexpr Extended kThousandth = Extended::FromBits(0x83126E978D4FDF3BULL, 0x3FF5);      // 0.001
inline constexpr Extended kOneFifth = Extended::FromBits(0xCCCCCCCCCCCCCCCDULL, 0x3FFC);        // 0.2
inline constexpr Extended kPiFourDecimals = Extended::FromBits(0xC90E5604189374BCULL, 0x4000);  // 3.1415
inline constexpr Extended kPiTwoDecimals = Extended::FromBits(0xC8F5C28F5C28F5C3ULL, 0x4000);   // 3.14

// For test messages: the value to 21 significant digits and its bits.
std::ostream& operator<<(std::ostream& out, const SoftExtended& value);
#if ZEMRAS_HAVE_X87_EXTENDED
std::ostream& operator<<(std::ostream& out, const X87Extended& value);
#endif

}  // namespace zemras
