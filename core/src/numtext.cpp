// Field text to number: the digits, integer and fraction alike, go into one
// integer accumulator; the value is that accumulator scaled once by a power
// of ten, in extended precision. Overflow or an invalid result rejects the
// text. Number to text: the correctly rounded 18-digit significand, then
// rounding to 15 digits by the 16th digit alone.
//
// Both directions are written once for either back end of Extended. The
// powers of ten and the decimal digits are computed here, exactly, in
// integer arithmetic: nothing depends on how the C library reads or prints
// a long double.
#include "zemras/numtext.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <utility>

#include "bignum.h"
#include "zemras/errors.h"

namespace zemras {

namespace {

using detail::BigUnsigned;
using detail::ExtendedBits;
using detail::Fraction;
using detail::U128;

char g_decimalSeparator = '.';

// Largest and smallest decimal exponents of the extended range: 1.19e4932
// is the largest finite value, 3.65e-4951 the smallest subnormal.
constexpr std::int64_t kMaxPow10 = 4932;
constexpr std::int64_t kMinPow10 = 4951;

constexpr std::uint64_t kPowersOfFive[28] = {
    1ULL,
    5ULL,
    25ULL,
    125ULL,
    625ULL,
    3125ULL,
    15625ULL,
    78125ULL,
    390625ULL,
    1953125ULL,
    9765625ULL,
    48828125ULL,
    244140625ULL,
    1220703125ULL,
    6103515625ULL,
    30517578125ULL,
    152587890625ULL,
    762939453125ULL,
    3814697265625ULL,
    19073486328125ULL,
    95367431640625ULL,
    476837158203125ULL,
    2384185791015625ULL,
    11920928955078125ULL,
    59604644775390625ULL,
    298023223876953125ULL,
    1490116119384765625ULL,
    7450580596923828125ULL,
};

// 10^0 to 10^27 = 5^n * 2^n are exact in a 64-bit significand.
constexpr std::array<ExtendedBits, 28> kExactPow10 = [] {
    std::array<ExtendedBits, 28> table{};
    for (int n = 0; n < 28; ++n) table[n] = detail::RoundToExtended(false, kPowersOfFive[n], n, Fraction::Zero);
    return table;
}();

// 10^n for 0 <= n <= kMaxPow10, the extended value nearest to it: 5^n
// exactly, rounded once. The table is made at the first use beyond the
// exact powers.
ExtendedBits PowerOfTenBits(std::int64_t n) {
    if (n < 28) return kExactPow10[static_cast<std::size_t>(n)];
    static const std::array<ExtendedBits, kMaxPow10 + 1> table = [] {
        std::array<ExtendedBits, kMaxPow10 + 1> bits{};
        BigUnsigned power(1);
        for (std::int64_t k = 0; k <= kMaxPow10; ++k) {
            bits[static_cast<std::size_t>(k)] = detail::RoundBigToExtended(false, power, k);
            power.MultiplyAdd(5, 0);
        }
        return bits;
    }();
    return table[static_cast<std::size_t>(n)];
}

template <class E>
E Pow10(std::int64_t n) {
    const ExtendedBits bits = PowerOfTenBits(n);
    return E::FromBits(bits.significand, bits.signExponent);
}

// accumulator * 10^exponent for an integer accumulator >= 1. Returns an
// infinity when the product is beyond the extended range; an underflow
// gives a subnormal or zero.
template <class E>
E ScaleByPow10(E accumulator, std::int64_t exponent) {
    if (exponent >= 0) {
        if (exponent > kMaxPow10) return std::numeric_limits<E>::infinity();  // at least 10^4933
        return accumulator * Pow10<E>(exponent);
    }
    std::int64_t divisorExponent = -exponent;
    // The accumulator is below 10^4933, so beyond this the quotient is
    // less than half the smallest subnormal.
    if (divisorExponent > kMaxPow10 + kMinPow10 + 1) return E(0);
    while (divisorExponent > kMaxPow10) {
        accumulator /= Pow10<E>(4096);
        divisorExponent -= 4096;
    }
    return accumulator / Pow10<E>(divisorExponent);
}

// The software back end raises no flags: its faults are in its values.
template <class E>
class HeldFloatingPointFaults {
public:
    void Begin(E&, bool) {}
    bool End(const E&) { return false; }
};

#if ZEMRAS_HAVE_X87_EXTENDED
// The exception state as <cfenv> sees it, read straight from the x87 status
// and control words and the SSE control register: the C library's calls
// cost several times more, and the conversion reads it twice. The operand
// ties the read to the value computed before it, so that no arithmetic is
// moved across it.
struct FloatingPointFlags {
    int raised;        // FE_* flags set in either unit
    bool trapEnabled;  // a fault of either unit is unmasked
};

FloatingPointFlags ReadFloatingPointFlags(const X87Extended& after) {
    unsigned short status;
    unsigned short control;
    unsigned sseControl;
    __asm__ volatile("fnstsw %0" : "=a"(status) : "m"(after));
    __asm__ volatile("fnstcw %0" : "=m"(control));
    __asm__ volatile("stmxcsr %0" : "=m"(sseControl));
    const unsigned unmasked = (~control & 0x3Fu) | (~sseControl >> 7 & 0x3Fu);
    return {static_cast<int>((status | sseControl) & FE_ALL_EXCEPT), (unmasked & FE_ALL_EXCEPT) != 0};
}

// The hardware back end keeps the floating-point environment of the caller:
// no fault traps inside the conversion, and the flags it raises are cleared
// again at the end, so the environment is left exactly as it was found.
// Begin() comes before the first operation that can raise a flag; a text of
// few digits without scaling raises none and never pays for it. The full
// save and restore is needed only when a trap is enabled, which the program
// never does; otherwise the flags read before and after tell what to clear,
// and when the operations can raise nothing but an inexact flag that is
// already raised (as it is in a running program), there is nothing to read
// after.
template <>
class HeldFloatingPointFaults<X87Extended> {
public:
    HeldFloatingPointFaults() = default;
    HeldFloatingPointFaults(const HeldFloatingPointFaults&) = delete;
    HeldFloatingPointFaults& operator=(const HeldFloatingPointFaults&) = delete;
    ~HeldFloatingPointFaults() { End(X87Extended(0)); }

    // operand: the value the next operations start from; it passes through
    // an empty instruction so that they cannot be started before the read.
    // onlyInexact: the operations to come cannot overflow, underflow or be
    // invalid.
    void Begin(X87Extended& operand, bool onlyInexact) {
        if (begun_) return;
        begun_ = true;
        const FloatingPointFlags before = ReadFloatingPointFlags(operand);
        flagsBefore_ = before.raised;
        trapsHeld_ = before.trapEnabled;
        if (trapsHeld_) std::feholdexcept(&saved_);
        nothingToRestore_ = !trapsHeld_ && onlyInexact && (flagsBefore_ & FE_INEXACT) != 0;
        __asm__ volatile("" : "+m"(operand));
    }

    // Puts the environment back; true when overflow or an invalid operation
    // was raised since Begin(). result: the last value computed.
    bool End(const X87Extended& result) {
        if (!begun_) return false;
        begun_ = false;
        if (nothingToRestore_) return false;
        int raised = ReadFloatingPointFlags(result).raised;
        if (trapsHeld_) {
            std::fesetenv(&saved_);
        } else {
            raised &= ~flagsBefore_;
            if (raised != 0) std::feclearexcept(raised);
        }
        return (raised & (FE_OVERFLOW | FE_INVALID)) != 0;
    }

private:
    bool begun_ = false;
    bool trapsHeld_ = false;
    bool nothingToRestore_ = false;
    int flagsBefore_ = 0;
    std::fenv_t saved_{};
};
#endif

// The accumulator of the digits: acc * 10 + digit in extended precision.
// While the value fits in 64 bits every step is exact, so those digits are
// summed as an integer, which gives the same value and raises no flag.
template <class E>
class DigitAccumulator {
public:
    explicit DigitAccumulator(HeldFloatingPointFaults<E>& held) : held_(held) {}

    // False once the accumulator has overflowed the extended range.
    bool Add(char digitChar) {
        const unsigned digit = static_cast<unsigned>(digitChar - '0');
        if (!extendedInUse_) {
            if (exact_ <= kExactLimit) {
                exact_ = exact_ * 10 + digit;
                return true;
            }
            extended_ = E(exact_);
            extendedInUse_ = true;
            held_.Begin(extended_, false);
        }
        extended_ = extended_ * 10 + digit;
        return !isinf(extended_);
    }

    E Value() const { return extendedInUse_ ? extended_ : E(exact_); }
    bool Exact() const { return !extendedInUse_; }

private:
    static constexpr std::uint64_t kExactLimit = (UINT64_MAX - 9) / 10;
    HeldFloatingPointFaults<E>& held_;
    std::uint64_t exact_ = 0;
    E extended_ = E(0);
    bool extendedInUse_ = false;
};

// What steps 1 to 7 found in a text that has the syntax of a number.
struct NumberSyntax {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    int exponent = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Steps 1 to 7; false when the text is no number.
bool ScanNumber(std::string_view text, char separator, NumberSyntax& number) {
    const std::size_t size = text.size();
    std::size_t pos = 0;
    auto digitsFrom = [&](std::size_t start) {
        while (pos < size && IsDigit(text[pos])) ++pos;
        return text.substr(start, pos - start);
    };

    while (pos < size && text[pos] == ' ') ++pos;
    if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
        number.negative = text[pos] == '-';
        ++pos;
    }

    number.integerDigits = digitsFrom(pos);
    bool separatorSeen = false;
    if (pos < size && text[pos] == separator) {
        separatorSeen = true;
        ++pos;
        number.fractionDigits = digitsFrom(pos);
    }
    // A lone separator is a number; nothing at all is not.
    if (number.integerDigits.empty() && !separatorSeen) return false;

    // The exponent is read only while it is below 500, so it never exceeds
    // 4999 however many digits follow; those left over reject the text.
    if (pos < size && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        int exponent = 0;
        for (; pos < size && IsDigit(text[pos]) && exponent < 500; ++pos) {
            exponent = exponent * 10 + (text[pos] - '0');
        }
        number.exponent = negativeExponent ? -exponent : exponent;
    }

    while (pos < size && text[pos] == ' ') ++pos;
    return pos == size;
}

// Steps 8 and 9 without the sign; false when the accumulation or the
// scaling overflowed or was invalid.
template <class E>
bool ComputeMagnitude(const NumberSyntax& number, E& magnitude) {
    HeldFloatingPointFaults<E> held;
    DigitAccumulator<E> accumulator(held);
    for (char c : number.integerDigits) {
        if (!accumulator.Add(c)) return false;
    }
    for (char c : number.fractionDigits) {
        if (!accumulator.Add(c)) return false;
    }
    magnitude = accumulator.Value();
    const std::int64_t netExponent = number.exponent - static_cast<std::int64_t>(number.fractionDigits.size());
    if (magnitude != 0 && netExponent != 0) {
        // Below 2^64 and scaled by an exact power of ten, the value stays
        // far inside the extended range: at most it is inexact.
        const bool onlyInexact = accumulator.Exact() && netExponent >= -27 && netExponent <= 27;
        held.Begin(magnitude, onlyInexact);
        magnitude = ScaleByPow10(magnitude, netExponent);
    }
    const bool faulted = held.End(magnitude);
    return isfinite(magnitude) && !faulted;
}

[[noreturn]] void RejectText(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(message);
}

// ---------------------------------------------------------------------------
// The 18 decimal digits of a binary value.

// floor(n * log10(2)) for |n| <= 20000; the 32-bit constant is off by far
// less than the nearest n * log10(2) ever comes to an integer.
std::int64_t FloorLog10OfPow2(std::int64_t n) { return (n * 1292913986LL) >> 32; }

struct ScaledValue {
    std::uint64_t integer;  // floor(value * 10^s)
    Fraction fraction;      // what lies below it
};

Fraction FractionOfShift(U128 shiftedOut, int shift) {
    if (shiftedOut == 0) return Fraction::Zero;
    const U128 half = static_cast<U128>(1) << (shift - 1);
    return shiftedOut < half ? Fraction::BelowHalf : shiftedOut == half ? Fraction::Half : Fraction::AboveHalf;
}

Fraction FractionOfRemainder(std::uint64_t remainder, std::uint64_t divisor) {
    if (remainder == 0) return Fraction::Zero;
    const std::uint64_t complement = divisor - remainder;
    return remainder < complement    ? Fraction::BelowHalf
           : remainder == complement ? Fraction::Half
                                     : Fraction::AboveHalf;
}

// significand * 2^exponent * 10^s, split at the units, for a product below
// 10^19. Values of everyday size take 128-bit arithmetic; the rest the big
// integer.
ScaledValue ScaleToInteger(std::uint64_t significand, std::int64_t exponent, std::int64_t s) {
    if (s >= 0 && s < 28) {
        const U128 product = static_cast<U128>(significand) * kPowersOfFive[s];
        const std::int64_t shift = exponent + s;
        if (shift >= 0 && shift < 64) return {static_cast<std::uint64_t>(product << shift), Fraction::Zero};
        if (shift < 0 && shift > -128) {
            const int right = static_cast<int>(-shift);
            const U128 shiftedOut = product & ((static_cast<U128>(1) << right) - 1);
            return {static_cast<std::uint64_t>(product >> right), FractionOfShift(shiftedOut, right)};
        }
    } else if (s < 0 && s > -28) {
        const std::uint64_t five = kPowersOfFive[-s];
        const std::int64_t shift = exponent + s;
        if (shift >= 0 && shift < 64) {
            const U128 numerator = static_cast<U128>(significand) << shift;
            const std::uint64_t integer = static_cast<std::uint64_t>(numerator / five);
            return {integer, FractionOfRemainder(
                                 static_cast<std::uint64_t>(numerator - static_cast<U128>(integer) * five), five)};
        }
        if (shift < 0 && -shift <= std::countl_zero(five)) {
            const std::uint64_t divisor = five << -shift;
            return {significand / divisor, FractionOfRemainder(significand % divisor, divisor)};
        }
    }
    BigUnsigned numerator(significand);
    BigUnsigned denominator(1);
    if (s >= 0) {
        numerator.MultiplyByPowerOfFive(s);
    } else {
        denominator.MultiplyByPowerOfFive(-s);
    }
    const std::int64_t shift = exponent + s;
    if (shift >= 0) {
        numerator.ShiftLeft(shift);
    } else if (s >= 0) {
        // A power of two only: the bits shifted out are the fraction.
        const bool half = numerator.Bit(-shift - 1);
        const bool below = numerator.AnyBitBelow(-shift - 1);
        return {static_cast<std::uint64_t>(numerator.Bits128(-shift)),
                half ? (below ? Fraction::AboveHalf : Fraction::Half) : (below ? Fraction::BelowHalf : Fraction::Zero)};
    } else {
        denominator.ShiftLeft(-shift);
    }
    const detail::RoundedQuotient q = detail::DivideRounded(numerator, denominator);
    return {static_cast<std::uint64_t>(q.quotient), q.fraction};
}

// The 18 digits as one integer, 10^17 <= digits < 10^18, and X such that
// magnitude = digits * 10^(X - 18).
struct EighteenDigits {
    std::uint64_t digits;
    int exponentX;
};

EighteenDigits RoundToEighteenDigits(std::uint64_t significand, int exponentField) {
    constexpr std::uint64_t k10e17 = 100000000000000000ULL;
    constexpr std::uint64_t k10e18 = 1000000000000000000ULL;
    const std::int64_t exponent = (exponentField == 0 ? 1 : exponentField) - 16446;
    // 2^top <= magnitude < 2^(top + 1), so X is floor(top * log10 2) + 1 or
    // one more.
    const std::int64_t top = exponent + 63 - std::countl_zero(significand);
    std::int64_t exponentX = FloorLog10OfPow2(top) + 1;
    ScaledValue scaled = ScaleToInteger(significand, exponent, 18 - exponentX);
    if (scaled.integer >= k10e18) {
        // One digit too many: the last one joins the fraction.
        const std::uint64_t last = scaled.integer % 10;
        const bool restZero = scaled.fraction == Fraction::Zero;
        scaled.integer /= 10;
        scaled.fraction = last < 5                ? (last == 0 && restZero ? Fraction::Zero : Fraction::BelowHalf)
                          : last == 5 && restZero ? Fraction::Half
                                                  : Fraction::AboveHalf;
        ++exponentX;
    }
    std::uint64_t rounded = scaled.integer;
    if (scaled.fraction == Fraction::AboveHalf || (scaled.fraction == Fraction::Half && (rounded & 1) != 0)) ++rounded;
    if (rounded == k10e18) {
        rounded = k10e17;
        ++exponentX;
    }
    return {rounded, static_cast<int>(exponentX)};
}

// The count decimal digits of value, the last at out[count - 1], two at a
// time.
void WriteDigits(char* out, std::uint64_t value, int count) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // Down to nine digits in 64 bits, the rest in 32, which divide faster.
    for (; count > 9; count -= 2, value /= 100) {
        const auto pair = static_cast<std::uint32_t>(value % 100);
        out[count - 2] = kPairs[2 * pair];
        out[count - 1] = kPairs[2 * pair + 1];
    }
    auto rest = static_cast<std::uint32_t>(value);
    for (; count > 1; count -= 2, rest /= 100) {
        const std::uint32_t pair = rest % 100;
        out[count - 2] = kPairs[2 * pair];
        out[count - 1] = kPairs[2 * pair + 1];
    }
    if (count == 1) out[0] = static_cast<char>('0' + rest);
}

}  // namespace

detail::DecimalSignificand detail::ToDecimalSignificand(std::uint64_t significand, int exponentField) {
    const EighteenDigits rounded = RoundToEighteenDigits(significand, exponentField);
    DecimalSignificand result;
    WriteDigits(result.digits, rounded.digits, 18);
    result.exponentX = rounded.exponentX;
    return result;
}

namespace {

// ---------------------------------------------------------------------------
// An exact decimal to the nearest extended value.

// A midpoint of two extended values has at most 11520 significant decimal
// digits, so digits beyond these many only tell that the value lies above
// the ones kept.
constexpr std::size_t kSignificantDigitsKept = 11600;

ExtendedBits NearestOfDecimal(bool negative, std::string_view integerDigits, std::string_view fractionDigits) {
    // The significant digits, leading zeros dropped, as one string, and the
    // power of ten of its last digit.
    std::string digits;
    digits.reserve(integerDigits.size() + fractionDigits.size() + 1);
    for (std::string_view part : {integerDigits, fractionDigits}) {
        for (char c : part) {
            if (!digits.empty() || c != '0') digits += c;
        }
    }
    std::int64_t exponent10 = -static_cast<std::int64_t>(fractionDigits.size());
    if (digits.empty()) return {0, static_cast<std::uint16_t>(negative ? detail::kExtendedSignBit : 0)};
    const std::int64_t leading = static_cast<std::int64_t>(digits.size()) - 1 + exponent10;
    if (leading > kMaxPow10) return detail::RoundToExtended(negative, 0x7FFF, detail::kIntegerBit, 0, false);
    if (leading < -kMinPow10 - 1) return {0, static_cast<std::uint16_t>(negative ? detail::kExtendedSignBit : 0)};
    if (digits.size() > kSignificantDigitsKept) {
        const bool more = digits.find_first_not_of('0', kSignificantDigitsKept) != std::string::npos;
        exponent10 += static_cast<std::int64_t>(digits.size() - kSignificantDigitsKept);
        digits.resize(kSignificantDigitsKept);
        if (more) {
            digits += '1';
            --exponent10;
        }
    }

    // Fast: up to 19 digits over a power of five of one limb.
    if (digits.size() <= 19 && exponent10 <= 0 && exponent10 > -28) {
        std::uint64_t integer = 0;
        for (char c : digits) integer = integer * 10 + static_cast<unsigned>(c - '0');
        const std::uint64_t five = kPowersOfFive[-exponent10];
        const int shift = 63 + std::countl_zero(integer);  // the numerator just below 2^127
        const U128 numerator = static_cast<U128>(integer) << shift;
        const U128 quotient = numerator / five;
        const auto remainder = static_cast<std::uint64_t>(numerator - quotient * five);
        return detail::RoundToExtended(negative, quotient, exponent10 - shift, FractionOfRemainder(remainder, five));
    }

    BigUnsigned number;
    for (std::size_t k = 0; k < digits.size(); k += 19) {
        const std::size_t end = std::min(digits.size(), k + 19);
        std::uint64_t chunk = 0;
        std::uint64_t scale = 1;
        for (std::size_t i = k; i < end; ++i) {
            chunk = chunk * 10 + static_cast<unsigned>(digits[i] - '0');
            scale *= 10;
        }
        number.MultiplyAdd(scale, chunk);
    }
    if (exponent10 >= 0) {
        number.MultiplyByPowerOfFive(exponent10);
        return detail::RoundBigToExtended(negative, number, exponent10);
    }
    // number / 5^-e10 * 2^e10, the quotient taken to 66 bits or more.
    BigUnsigned denominator(1);
    denominator.MultiplyByPowerOfFive(-exponent10);
    const std::int64_t excess = number.BitLength() - denominator.BitLength();
    std::int64_t exponent2 = exponent10;
    if (excess < 66) {
        number.ShiftLeft(66 - excess);
        exponent2 -= 66 - excess;
    } else {
        denominator.ShiftLeft(excess - 66);
        exponent2 += excess - 66;
    }
    const detail::RoundedQuotient q = detail::DivideRounded(number, denominator);
    return detail::RoundToExtended(negative, q.quotient, exponent2, q.fraction);
}

}  // namespace

// ---------------------------------------------------------------------------

namespace detail {

template <class E>
E StrToFloatAs(std::string_view text, char separator) {
    NumberSyntax number;
    E magnitude = E(0);
    if (!ScanNumber(text, separator, number) || !ComputeMagnitude(number, magnitude)) {
        RejectText(text);
    }
    return number.negative ? -magnitude : magnitude;
}

// The text FloatToStr writes, into out; its length.
template <class E>
int WriteFloatText(E value, char separator, char (&out)[32]) {
    const auto copied = [&out](const char* text) {
        int length = 0;
        for (; text[length] != '\0'; ++length) out[length] = text[length];
        return length;
    };
    const std::uint64_t significand = value.Significand();
    const int signExponent = value.SignExponent();
    const int exponentField = signExponent & 0x7FFF;
    bool negative;
    if (exponentField != 0 && exponentField != 0x7FFF && (significand & detail::kIntegerBit) != 0) {
        negative = (signExponent & detail::kExtendedSignBit) != 0;  // a normal value, told by its bits
    } else {
        if (value == 0) return copied("0");
        if (isnan(value)) return copied("NAN");
        if (isinf(value)) return copied(value < 0 ? "-INF" : "INF");
        negative = value < 0;
    }

    // Rounding to 15 digits looks at the 16th digit alone, not at the rest.
    constexpr std::uint64_t k10e14 = 100000000000000ULL;
    constexpr std::uint64_t k10e15 = 1000000000000000ULL;
    const EighteenDigits eighteen = RoundToEighteenDigits(significand, exponentField);
    int exponentX = eighteen.exponentX;
    std::uint64_t fifteen = eighteen.digits / 1000;
    if (eighteen.digits / 100 % 10 >= 5 && ++fifteen == k10e15) {
        fifteen = k10e14;
        ++exponentX;
    }
    // Trailing zeros dropped, at most 14 of them: 8, 4, 2 and 1 at a time.
    int count = 15;
    static constexpr std::pair<std::uint64_t, int> kZeroRuns[] = {{100000000, 8}, {10000, 4}, {100, 2}, {10, 1}};
    for (const auto& [power, zeros] : kZeroRuns) {
        if (fifteen % power == 0) {
            fifteen /= power;
            count -= zeros;
        }
    }
    char digits[15];
    WriteDigits(digits, fifteen, count);

    int length = 0;
    if (negative) out[length++] = '-';
    if (exponentX > 15 || exponentX < -3) {
        out[length++] = digits[0];
        if (count > 1) {
            out[length++] = separator;
            for (int k = 1; k < count; ++k) out[length++] = digits[k];
        }
        out[length++] = 'E';
        int shown = exponentX - 1;
        if (shown < 0) {
            out[length++] = '-';
            shown = -shown;
        }
        char reversed[8];
        int reversedLength = 0;
        do {
            reversed[reversedLength++] = static_cast<char>('0' + shown % 10);
            shown /= 10;
        } while (shown != 0);
        while (reversedLength > 0) out[length++] = reversed[--reversedLength];
    } else if (exponentX <= 0) {
        out[length++] = '0';
        out[length++] = separator;
        for (int k = 0; k < -exponentX; ++k) out[length++] = '0';
        for (int k = 0; k < count; ++k) out[length++] = digits[k];
    } else {
        for (int k = 0; k < exponentX; ++k) out[length++] = k < count ? digits[k] : '0';
        if (count > exponentX) {
            out[length++] = separator;
            for (int k = exponentX; k < count; ++k) out[length++] = digits[k];
        }
    }
    return length;
}

template <class E>
std::string FloatToStrAs(E value, char separator) {
    char out[32];
    return std::string(out, static_cast<std::size_t>(WriteFloatText(value, separator, out)));
}

template <class E>
E DecimalToExtendedAs(std::string_view plainDecimal) {
    std::size_t pos = 0;
    const bool negative = pos < plainDecimal.size() && plainDecimal[pos] == '-';
    if (negative) ++pos;
    const std::size_t integerStart = pos;
    while (pos < plainDecimal.size() && IsDigit(plainDecimal[pos])) ++pos;
    const std::string_view integerDigits = plainDecimal.substr(integerStart, pos - integerStart);
    std::string_view fractionDigits;
    if (pos < plainDecimal.size() && plainDecimal[pos] == '.') {
        const std::size_t fractionStart = ++pos;
        while (pos < plainDecimal.size() && IsDigit(plainDecimal[pos])) ++pos;
        fractionDigits = plainDecimal.substr(fractionStart, pos - fractionStart);
    }
    if ((integerDigits.empty() && fractionDigits.empty()) || pos != plainDecimal.size()) {
        throw EConvertError("'" + std::string(plainDecimal) + "' is not a valid floating point value");
    }
    const ExtendedBits bits = NearestOfDecimal(negative, integerDigits, fractionDigits);
    const E value = E::FromBits(bits.significand, bits.signExponent);
    if (isinf(value)) throw EOverflow();
    return value;
}

template <class E>
double StoreDoubleAs(E value) {
    const double stored = static_cast<double>(value);
    if (std::isnan(stored)) throw EInvalidOp();
    if (std::isinf(stored)) throw EOverflow();
    return stored;
}

template SoftExtended StrToFloatAs<SoftExtended>(std::string_view, char);
template std::string FloatToStrAs<SoftExtended>(SoftExtended, char);
template SoftExtended DecimalToExtendedAs<SoftExtended>(std::string_view);
template double StoreDoubleAs<SoftExtended>(SoftExtended);
#if ZEMRAS_HAVE_X87_EXTENDED
template X87Extended StrToFloatAs<X87Extended>(std::string_view, char);
template std::string FloatToStrAs<X87Extended>(X87Extended, char);
template X87Extended DecimalToExtendedAs<X87Extended>(std::string_view);
template double StoreDoubleAs<X87Extended>(X87Extended);
#endif

}  // namespace detail

void SetDecimalSeparator(char separator) { g_decimalSeparator = separator; }

char DecimalSeparator() { return g_decimalSeparator; }

Extended StrToFloat(std::string_view text) { return detail::StrToFloatAs<Extended>(text, g_decimalSeparator); }

Extended StrToFloat(std::string_view text, char separator) { return detail::StrToFloatAs<Extended>(text, separator); }

std::string FloatToStr(Extended value) { return detail::FloatToStrAs(value, g_decimalSeparator); }

std::string FloatToStr(Extended value, char separator) { return detail::FloatToStrAs(value, separator); }

void FloatToStr(Extended value, char separator, std::string& text) {
    char out[32];
    text.assign(out, static_cast<std::size_t>(detail::WriteFloatText(value, separator, out)));
}

Extended DecimalToExtended(std::string_view plainDecimal) {
    return detail::DecimalToExtendedAs<Extended>(plainDecimal);
}

double StoreDouble(Extended value) { return detail::StoreDoubleAs(value); }

bool KeyFilterDiscards(char32_t typed) {
    return (typed >= U'A' && typed <= U'Z') || (typed >= U'a' && typed <= U'z') ||
           (typed >= U'\u0410' && typed <= U'\u044F');
}

}  // namespace zemras
