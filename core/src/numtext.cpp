// Field text to number: the digits, integer and fraction alike, go into one
// integer accumulator; the value is that accumulator scaled once by a power
// of ten, in extended precision. Overflow or an invalid result rejects the
// text. Number to text: the correctly rounded 18-digit significand, then
// rounding to 15 digits by the 16th digit alone.
#include "zemras/numtext.h"

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>

#if !defined(__x86_64__)
#error "the conversions read the x87 and SSE exception state of x86-64"
#endif

#include "zemras/errors.h"

namespace zemras {

namespace {

char g_decimalSeparator = '.';

// Largest and smallest decimal exponents of the extended range: 1.19e4932
// is the largest finite value, 3.65e-4951 the smallest subnormal.
constexpr std::int64_t kMaxPow10 = 4932;
constexpr std::int64_t kMinPow10 = 4951;

// 10^0 to 10^27 are exact in a 64-bit significand.
constexpr Extended kExactPow10[28] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};
constexpr Extended kPow10Of4096 = 1e4096L;

// 10^n for 0 <= n <= kMaxPow10, the extended value nearest to it: beyond the
// exact table it is raised by binary powering in quadruple precision, whose
// 113-bit roundings stay far below the last bit of the extended result.
// The base is never squared past the top bit of n, so nothing overflows.
Extended Pow10(std::int64_t n) {
    if (n < 28) return kExactPow10[n];
    __float128 power = 1;
    __float128 base = 10;
    for (;;) {
        if (n & 1) power *= base;
        n >>= 1;
        if (n == 0) break;
        base *= base;
    }
    return static_cast<Extended>(power);
}

// accumulator * 10^exponent for an integer accumulator >= 1. Returns an
// infinity when the product is beyond the extended range; an underflow
// gives a subnormal or zero.
Extended ScaleByPow10(Extended accumulator, std::int64_t exponent) {
    if (exponent >= 0) {
        if (exponent > kMaxPow10) return HUGE_VALL;  // at least 10^4933
        return accumulator * Pow10(exponent);
    }
    std::int64_t divisorExponent = -exponent;
    // The accumulator is below 10^4933, so beyond this the quotient is
    // less than half the smallest subnormal.
    if (divisorExponent > kMaxPow10 + kMinPow10 + 1) return 0.0L;
    while (divisorExponent > kMaxPow10) {
        accumulator /= kPow10Of4096;
        divisorExponent -= 4096;
    }
    return accumulator / Pow10(divisorExponent);
}

// The exception state as <cfenv> sees it, read straight from the x87 status
// and control words and the SSE control register: the C library's calls
// cost several times more, and the conversion reads it twice. The operand
// ties the read to the value computed before it, so that no arithmetic is
// moved across it.
struct FloatingPointFlags {
    int raised;        // FE_* flags set in either unit
    bool trapEnabled;  // a fault of either unit is unmasked
};

FloatingPointFlags ReadFloatingPointFlags(const Extended& after) {
    unsigned short status;
    unsigned short control;
    unsigned sseControl;
    __asm__ volatile("fnstsw %0" : "=a"(status) : "m"(after));
    __asm__ volatile("fnstcw %0" : "=m"(control));
    __asm__ volatile("stmxcsr %0" : "=m"(sseControl));
    const unsigned unmasked = (~control & 0x3Fu) | (~sseControl >> 7 & 0x3Fu);
    return {static_cast<int>((status | sseControl) & FE_ALL_EXCEPT), (unmasked & FE_ALL_EXCEPT) != 0};
}

// Keeps the floating-point environment of the caller: no fault traps inside
// the conversion, and the flags it raises are cleared again at the end, so
// the environment is left exactly as it was found. Begin() comes before the
// first operation that can raise a flag; a text of few digits without
// scaling raises none and never pays for it. The full save and restore is
// needed only when a trap is enabled, which the program never does;
// otherwise the flags read before and after tell what to clear, and when
// the operations can raise nothing but an inexact flag that is already
// raised (as it is in a running program), there is nothing to read after.
class HeldFloatingPointFaults {
public:
    HeldFloatingPointFaults() = default;
    HeldFloatingPointFaults(const HeldFloatingPointFaults&) = delete;
    HeldFloatingPointFaults& operator=(const HeldFloatingPointFaults&) = delete;
    ~HeldFloatingPointFaults() { End(0.0L); }

    // operand: the value the next operations start from; it passes through
    // an empty instruction so that they cannot be started before the read.
    // onlyInexact: the operations to come cannot overflow, underflow or be
    // invalid.
    void Begin(Extended& operand, bool onlyInexact) {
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
    bool End(const Extended& result) {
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

// The accumulator of the digits: acc * 10 + digit in extended precision.
// While the value fits in 64 bits every step is exact, so those digits are
// summed as an integer, which gives the same value and raises no flag.
class DigitAccumulator {
public:
    explicit DigitAccumulator(HeldFloatingPointFaults& held) : held_(held) {}

    // False once the accumulator has overflowed the extended range.
    bool Add(char digitChar) {
        const unsigned digit = static_cast<unsigned>(digitChar - '0');
        if (!extendedInUse_) {
            if (exact_ <= kExactLimit) {
                exact_ = exact_ * 10 + digit;
                return true;
            }
            extended_ = static_cast<Extended>(exact_);
            extendedInUse_ = true;
            held_.Begin(extended_, false);
        }
        extended_ = extended_ * 10 + digit;
        return !std::isinf(extended_);
    }

    Extended Value() const { return extendedInUse_ ? extended_ : static_cast<Extended>(exact_); }
    bool Exact() const { return !extendedInUse_; }

private:
    static constexpr std::uint64_t kExactLimit = (UINT64_MAX - 9) / 10;
    HeldFloatingPointFaults& held_;
    std::uint64_t exact_ = 0;
    Extended extended_ = 0.0L;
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
bool ComputeMagnitude(const NumberSyntax& number, Extended& magnitude) {
    HeldFloatingPointFaults held;
    DigitAccumulator accumulator(held);
    for (char c : number.integerDigits) {
        if (!accumulator.Add(c)) return false;
    }
    for (char c : number.fractionDigits) {
        if (!accumulator.Add(c)) return false;
    }
    magnitude = accumulator.Value();
    const std::int64_t netExponent =
        number.exponent - static_cast<std::int64_t>(number.fractionDigits.size());
    if (magnitude != 0 && netExponent != 0) {
        // Below 2^64 and scaled by an exact power of ten, the value stays
        // far inside the extended range: at most it is inexact.
        const bool onlyInexact = accumulator.Exact() && netExponent >= -27 && netExponent <= 27;
        held.Begin(magnitude, onlyInexact);
        magnitude = ScaleByPow10(magnitude, netExponent);
    }
    const bool faulted = held.End(magnitude);
    return std::isfinite(magnitude) && !faulted;
}

[[noreturn]] void RejectText(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(message);
}

// The C locale, so that the C library writes a point and plain digits
// whatever the program's regional settings are.
locale_t ClassicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
    return classic;
}

// The 18-digit decimal significand of a finite non-zero magnitude,
// correctly rounded, and X such that magnitude = 0.d1d2...d18 * 10^X.
struct DecimalSignificand {
    char digits[18];
    int exponentX;
};

DecimalSignificand ToDecimalSignificand(Extended magnitude) {
    // Under the C locale "%.17Le" writes d.ddddddddddddddddde[+-]ddd.
    char text[48];
    const locale_t previous = uselocale(ClassicLocale());
    std::snprintf(text, sizeof text, "%.17Le", magnitude);
    uselocale(previous);

    DecimalSignificand result;
    result.digits[0] = text[0];
    std::memcpy(result.digits + 1, text + 2, 17);
    const char* p = text + 20;  // the exponent's sign, after the 'e'
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    for (++p; IsDigit(*p); ++p) exponent = exponent * 10 + (*p - '0');
    result.exponentX = (negativeExponent ? -exponent : exponent) + 1;
    return result;
}

}  // namespace

void SetDecimalSeparator(char separator) { g_decimalSeparator = separator; }

char DecimalSeparator() { return g_decimalSeparator; }

Extended StrToFloat(std::string_view text) { return StrToFloat(text, g_decimalSeparator); }

Extended StrToFloat(std::string_view text, char separator) {
    NumberSyntax number;
    Extended magnitude = 0.0L;
    if (!ScanNumber(text, separator, number) || !ComputeMagnitude(number, magnitude)) {
        RejectText(text);
    }
    return number.negative ? -magnitude : magnitude;
}

std::string FloatToStr(Extended value) { return FloatToStr(value, g_decimalSeparator); }

Extended DecimalToExtended(std::string_view plainDecimal) {
    // Checked here, so that the C library reads exactly this syntax.
    std::size_t pos = 0;
    if (pos < plainDecimal.size() && plainDecimal[pos] == '-') ++pos;
    std::size_t digits = 0;
    bool point = false;
    for (; pos < plainDecimal.size(); ++pos) {
        const char c = plainDecimal[pos];
        if (IsDigit(c)) {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0 || pos != plainDecimal.size()) {
        throw EConvertError("'" + std::string(plainDecimal) + "' is not a valid floating point value");
    }
    // strtold is correctly rounded; it runs under the C locale, and the
    // floating-point flags it raises are not the caller's.
    const std::string text(plainDecimal);
    std::fenv_t saved;
    std::feholdexcept(&saved);
    const Extended value = strtold_l(text.c_str(), nullptr, ClassicLocale());
    std::fesetenv(&saved);
    if (std::isinf(value)) throw EOverflow();
    return value;
}

std::string FloatToStr(Extended value, char separator) {
    if (value == 0) return "0";
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    const DecimalSignificand decimal = ToDecimalSignificand(std::fabs(value));
    int exponentX = decimal.exponentX;

    // Rounding to 15 digits looks at the 16th digit alone, not at the rest.
    char digits[15];
    int count = 15;
    for (int k = 0; k < 15; ++k) digits[k] = decimal.digits[k];
    if (decimal.digits[15] >= '5') {
        int k = 14;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            digits[0] = '1';
            count = 1;
            ++exponentX;
        }
    }
    while (digits[count - 1] == '0') --count;

    char out[32];
    int length = 0;
    if (value < 0) out[length++] = '-';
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
    return std::string(out, static_cast<std::size_t>(length));
}

double StoreDouble(Extended value) {
    const double stored = static_cast<double>(value);
    if (std::isnan(stored)) throw EInvalidOp();
    if (std::isinf(stored)) throw EOverflow();
    return stored;
}

bool KeyFilterDiscards(char32_t typed) {
    return (typed >= U'A' && typed <= U'Z') || (typed >= U'a' && typed <= U'z') ||
           (typed >= U'\u0410' && typed <= U'\u044F');
}

}  // namespace zemras
