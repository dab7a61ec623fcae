// The two back ends of Extended held side by side: the software arithmetic
// against the x87 unit, bit for bit, on every operation the core uses; the
// conversions against the C library's correctly rounded ones. Where there
// is no x87 unit, the software results are checked against digests of the
// x87 results taken on x86-64, so the same bits come out on every CPU.
#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

#include "zemras/errors.h"
#include "zemras/numtext.h"

namespace {

using zemras::SoftExtended;

// Operands travel through the tests as raw bit patterns, so both back ends start from identical
// inputs. HardCases and RandomBits make the patterns, Operate and Convert run them through one
// back end, and each result is folded into a Digest. With an x87 unit at hand, the two back ends
// are compared pair by pair and the pinned digests are checked against the hardware; the software
// back end is held to those digests in the tests at the end. The digests depend on the order of
// random draws and of Add calls, so changing a generator, a case list or an operation means the
// pinned values must be taken again on x87.
struct Bits {
    std::uint64_t significand;
    std::uint16_t signExponent;
    bool operator==(const Bits&) const = default;
};

// Tests compare through this and not through ==, because bits tell +0 from -0, which compare equal
// as numbers.
template <class E>
Bits BitsOf(E value) {
    return {value.Significand(), value.SignExponent()};
}

// Lets a failed assertion print the pattern. The text needs 4 + 1 + 16 characters and the
// terminating zero, 22 in all, so 32 suffices.
std::ostream& operator<<(std::ostream& out, const Bits& bits) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(bits.signExponent),
                  static_cast<unsigned long long>(bits.significand));
    return out << text;
}

// Results compare bit for bit; every NaN counts as the same NaN.
template <class E>
Bits Canonical(E value) {
    if (isnan(value)) return {0xC000000000000000ULL, 0x7FFF};
    return BitsOf(value);
}

// A digest of a run of results, the same on every CPU.
class Digest {
public:
    // The exponent is widened to 64 bits, so one result always feeds 16 bytes into the digest.
    void Add(Bits bits) {
        Mix(bits.significand);
        Mix(bits.signExponent);
    }
    void Add(std::uint64_t value) { Mix(value); }
    // The length goes in after the characters and marks where a text ends: "ab" then "c" gives a
    // different byte run from "a" then "bc". The cast to unsigned char keeps the digest
    // independent of whether plain char is signed.
    void Add(const std::string& text) {
        for (char c : text) Mix(static_cast<unsigned char>(c));
        Mix(text.size());
    }
    std::uint64_t Value() const { return state_; }

private:
    // Takes bytes from the low end by shifting, not by reading memory, so byte order does not
    // matter. Each byte is xored in before the multiplication, which makes the state depend on the
    // order of the values as well as on the values.
    void Mix(std::uint64_t value) {
        for (int k = 0; k < 8; ++k) {
            state_ ^= (value >> (8 * k)) & 0xFF;
            state_ *= 0x100000001B3ULL;
        }
    }
    std::uint64_t state_ = 0xCBF29CE484222325ULL;
};

// Valid encodings only: the integer bit is set exactly when the exponent
// is not zero; exponent 32767 is an infinity or a quiet NaN.
Bits ValidBits(std::uint64_t significand, unsigned signExponent) {
    const unsigned exponent = signExponent & 0x7FFF;
    // Exponent 0 means zero or a subnormal, where the integer bit is clear; any other exponent
    // needs it set.
    if (exponent == 0) significand &= ~(1ULL << 63);
    else significand |= 1ULL << 63;
    // Any fraction bit makes this a NaN, and bit 62 makes it a quiet one. Significand 1 with
    // exponent 0x7FFF first becomes 0x8000000000000001, then 0xC000000000000001. An infinity, with
    // the integer bit alone, is left as it is.
    if (exponent == 0x7FFF && significand != (1ULL << 63)) significand |= 1ULL << 62;
    return {significand, static_cast<std::uint16_t>(signExponent)};
}

// The hard cases: significands at the ends and at ties, exponents at the
// ends of the range, of the double range and around one, both signs.
std::vector<Bits> HardCases() {
    // A double keeps 53 of the 64 bits, so its last place is worth 0x800 here. The pattern ending
    // in 0x400 is an exact tie on the way to double, 0x7FF lies just under the next double, and
    // 0xFFFFFFFFFFFFF800 fits a double's significand exactly.
    const std::uint64_t significands[] = {
        0x8000000000000000ULL, 0x8000000000000001ULL, 0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFEULL,
        0xC000000000000000ULL, 0xAAAAAAAAAAAAAAABULL, 0x8000000000000400ULL, 0x80000000000007FFULL,
        0xFFFFFFFFFFFFF800ULL, 0xCCCCCCCCCCCCCCCDULL,
    };
    // The bias is 16383. So 15361 is 2^-1022, the smallest normal double, and 15360 lies just
    // below it; 17406 is the top binade of double and 17407 the first beyond; 16446 and 16447 are
    // 2^63 and 2^64, the limits of the 64-bit integers.
    const unsigned exponents[] = {1,     2,     63,    64,    65,    127,   15297, 15298, 15360, 15361, 16320,
                                  16382, 16383, 16384, 16446, 16447, 17406, 17407, 32700, 32765, 32766};
    std::vector<Bits> cases;
    for (unsigned sign : {0u, 0x8000u}) {
        for (std::uint64_t significand : significands) {
            for (unsigned exponent : exponents) cases.push_back(ValidBits(significand, sign | exponent));
        }
        for (std::uint64_t subnormal :
             {1ULL, 2ULL, 3ULL, 0x7FFFFFFFFFFFFFFFULL, 0x4000000000000000ULL, 0x4000000000000001ULL}) {
            cases.push_back(ValidBits(subnormal, sign));
        }
        cases.push_back({0, static_cast<std::uint16_t>(sign)});                    // zero
        cases.push_back({1ULL << 63, static_cast<std::uint16_t>(sign | 0x7FFF)});  // infinity
    }
    // The list holds 2 x (10 x 21 + 6 + 2) + 1 = 437 cases, and since they are used in pairs, one
    // more case adds some 875 pairs.
    cases.push_back({0xC000000000000000ULL, 0xFFFF});  // NaN
    return cases;
}

// Random valid encodings, half of them near a given exponent so that sums
// cancel and round at ties.
Bits RandomBits(std::mt19937_64& random, unsigned nearExponent) {
    // The engine's sequence is fixed by the C++ standard, while the library distributions are not,
    // so values are drawn with plain remainders. Adding, dropping or reordering a draw shifts
    // everything that follows and changes the pinned digests.
    const std::uint64_t significand = random();
    const unsigned sign = (random() & 1) != 0 ? 0x8000u : 0u;
    unsigned exponent;
    switch (random() % 4) {
    case 0: exponent = static_cast<unsigned>(random() % 0x7FFF); break;  // anywhere, subnormals too
    case 1: exponent = nearExponent; break;
    // The offset runs from -65 to +64, about the width of the significand, so one operand of a sum
    // is shifted from not at all to just past the last bit of the other.
    case 2: exponent = nearExponent + static_cast<unsigned>(random() % 130) - 65; break;
    default: exponent = 16383 + static_cast<unsigned>(random() % 200) - 100; break;
    }
    // Also catches unsigned wrap-around: near exponent 10 with an offset of -65 gives a huge
    // number. The replacement lies in 1 to 0x7FFE, so the result is a finite normal number.
    if (exponent == 0 || exponent >= 0x7FFF) exponent = 1 + static_cast<unsigned>(random() % 0x7FFE);
    std::uint64_t shaped = significand;
    // May clear the whole significand below the top bit, and even the top bit's loss would be made
    // good by ValidBits.
    if (random() % 3 == 0) shaped &= ~0ULL << (random() % 64);  // trailing zeros: exact halves
    return ValidBits(shaped, sign | exponent);
}

template <class E>
E Make(Bits bits) {
    return E::FromBits(bits.significand, bits.signExponent);
}

// What the core does with a pair: the four operations and the comparisons.
template <class E>
void Operate(Bits a, Bits b, Digest& digest) {
    const E x = Make<E>(a), y = Make<E>(b);
    digest.Add(Canonical(x + y));
    digest.Add(Canonical(x - y));
    digest.Add(Canonical(x * y));
    digest.Add(Canonical(x / y));
    // Six answers packed into one number, the equality in bit 0. Equal operands give 1 + 4 + 16 =
    // 21, x < y gives 2 + 4 + 32 = 38, and a NaN on either side gives 32, since only != holds.
    digest.Add(static_cast<std::uint64_t>((x == y) | (x < y) << 1 | (x <= y) << 2 | (x > y) << 3 | (x >= y) << 4 |
                                          (x != y) << 5));
}

// One raw word serves as four inputs: the bits of a double, a signed and an unsigned 64-bit
// integer, and, cut to its low 32 bits, an int. The value a is used for the conversion to double,
// the sign operations and the classification.
template <class E>
void Convert(std::uint64_t raw, Bits a, Digest& digest) {
    const E x = Make<E>(a);
    double asDouble;
    std::memcpy(&asDouble, &raw, sizeof asDouble);
    digest.Add(Canonical(E(asDouble)));
    const double back = static_cast<double>(x);
    std::uint64_t backBits;
    std::memcpy(&backBits, &back, sizeof backBits);
    // NaNs are folded into one pattern here too, as Canonical does for extended values.
    digest.Add(std::isnan(back) ? 0x7FF8000000000000ULL : backBits);
    digest.Add(Canonical(E(static_cast<std::int64_t>(raw))));
    digest.Add(Canonical(E(raw)));
    digest.Add(Canonical(E(static_cast<int>(raw))));
    digest.Add(Canonical(-x));
    digest.Add(Canonical(fabs(x)));
    // Packed like the comparisons: a negative finite value gives 4 + 8 = 12, a negative infinity 2
    // + 8 = 10.
    digest.Add(static_cast<std::uint64_t>(isnan(x) | isinf(x) << 1 | isfinite(x) << 2 | signbit(x) << 3));
}

// The digests of the x87 unit's results, taken on x86-64.
constexpr std::uint64_t kHardCasesDigest = 7535404769430711179ULL;
constexpr std::uint64_t kRandomDigest = 28204358377065138ULL;
constexpr std::uint64_t kConversionsDigest = 4715505960435307680ULL;
// Part of what kRandomDigest stands for: another count gives another digest.
constexpr int kRandomPairs = 1000000;

// Field texts read, values written, exact decimals rounded.
template <class E>
std::uint64_t ConversionsDigest() {
    Digest digest;
    std::mt19937_64 random(0xC0417E47ULL);
    for (int i = 0; i < 30000; ++i) {
        std::string digits;
        // Up to 24 digits, more than the 19 or 20 that fit in 64 bits, so the reading of overlong
        // digit strings is covered as well.
        for (int n = 1 + static_cast<int>(random() % 24); n > 0; --n) digits += static_cast<char>('0' + random() % 10);
        // The point may fall at either end. For digits 123 and point 0 the field text starts
        // ",123e" while the decimal becomes "0.123"; for point 3 the decimal is "123." with
        // nothing after the point.
        const std::size_t point = random() % (digits.size() + 1);
        const std::string integer = digits.substr(0, point), fraction = digits.substr(point);
        const std::string decimal = (integer.empty() ? "0" : integer) + "." + fraction;
        const std::string text =
            integer + "," + fraction + "e" + std::to_string(static_cast<int>(random() % 9900) - 4950);
        try {
            const E value = zemras::detail::StrToFloatAs<E>(text, ',');
            digest.Add(Canonical(value));
            digest.Add(zemras::detail::FloatToStrAs(value, ','));
        } catch (const zemras::EConvertError&) {
            // A rejected text leaves its own mark, so a back end that rejects a different set of
            // texts ends with a different digest.
            digest.Add(std::uint64_t{1});
        }
        // Outside the try block: this and the next draws happen whether or not the text was
        // rejected, which keeps the random sequence the same for both back ends.
        digest.Add(Canonical(zemras::detail::DecimalToExtendedAs<E>(decimal)));
        const Bits bits = RandomBits(random, 16383);
        digest.Add(zemras::detail::FloatToStrAs(Make<E>(bits), '.'));
    }
    return digest.Value();
}

template <class E>
std::uint64_t HardCasesDigest() {
    Digest digest;
    const std::vector<Bits> cases = HardCases();
    for (Bits a : cases) {
        for (Bits b : cases) Operate<E>(a, b, digest);
        // The sign and exponent are xored into the top 16 bits so that the raw double varies with
        // them too. For the value one, 0x8000 ^ 0x3FFF = 0xBFFF, which read as a double is
        // -1.9375.
        Convert<E>(a.significand ^ (static_cast<std::uint64_t>(a.signExponent) << 48), a, digest);
    }
    return digest.Value();
}

template <class E>
std::uint64_t RandomDigest() {
    Digest digest;
    std::mt19937_64 random(0x5EEDULL);
    for (int i = 0; i < kRandomPairs; ++i) {
        const Bits a = RandomBits(random, 16383);
        // The second operand is drawn around the exponent of the first, so that many sums cancel
        // or round at the last bit.
        const Bits b = RandomBits(random, a.signExponent & 0x7FFF);
        Operate<E>(a, b, digest);
        // Doubles of every kind, and extended values around the double range.
        const Bits nearDouble = RandomBits(random, 15360 + static_cast<unsigned>(random() % 2) * 2046);
        // The value converted lies around exponent 15360 or 17406, the lower and upper ends of the
        // double range, in about half of the draws.
        Convert<E>(random(), nearDouble, digest);
    }
    return digest.Value();
}

#if ZEMRAS_HAVE_X87_EXTENDED
using zemras::X87Extended;

// The first pair that differs, for the message.
template <class Generate>
void ExpectSameAsX87(Generate generate, int count) {
    for (int i = 0; i < count; ++i) {
        // Called once for each i, in rising order; the random test relies on this because its
        // generator carries state from call to call.
        const auto [a, b] = generate(i);
        Digest soft, hard;
        Operate<SoftExtended>(a, b, soft);
        Operate<X87Extended>(a, b, hard);
        if (soft.Value() != hard.Value()) {
            const SoftExtended x = Make<SoftExtended>(a), y = Make<SoftExtended>(b);
            const X87Extended u = Make<X87Extended>(a), v = Make<X87Extended>(b);
            // The results are worked out again only for the message. If all four lines agree, the
            // difference is in a comparison. FAIL returns from this function, which must therefore
            // return void, and the calling test goes on.
            FAIL() << "a " << a << " b " << b << "\n + " << Canonical(x + y) << " vs " << Canonical(u + v) << "\n - "
                   << Canonical(x - y) << " vs " << Canonical(u - v) << "\n * " << Canonical(x * y) << " vs "
                   << Canonical(u * v) << "\n / " << Canonical(x / y) << " vs " << Canonical(u / v);
        }
        Digest softConverted, hardConverted;
        Convert<SoftExtended>(b.significand, a, softConverted);
        Convert<X87Extended>(b.significand, a, hardConverted);
        if (softConverted.Value() != hardConverted.Value()) {
            double asDouble;
            std::memcpy(&asDouble, &b.significand, sizeof asDouble);
            // Shows only the conversions to and from double; if these agree, look at the integer
            // conversions, the sign operations or the classification.
            FAIL() << "conversions of " << a << " and the double " << asDouble << ": to double "
                   << static_cast<double>(Make<SoftExtended>(a)) << " vs " << static_cast<double>(Make<X87Extended>(a))
                   << ", from double " << Canonical(SoftExtended(asDouble)) << " vs "
                   << Canonical(X87Extended(asDouble));
        }
    }
}

TEST(ExtendedBackEnds, HardCasesBitForBit) {
    const std::vector<Bits> cases = HardCases();
    const int n = static_cast<int>(cases.size());
    // Quotient and remainder walk through all ordered pairs: with n = 437, i = 438 gives case 1
    // with case 1.
    ExpectSameAsX87([&](int i) { return std::pair{cases[i / n], cases[i % n]}; }, n * n);
    EXPECT_EQ(HardCasesDigest<X87Extended>(), HardCasesDigest<SoftExtended>());
}

TEST(ExtendedBackEnds, SeededRandomRunBitForBit) {
    std::mt19937_64 random(0x5EEDULL);
    // The lambda holds the generator by reference, so each call continues the sequence.
    // RandomDigest starts from the same seed but draws more per round, so the two runs part after
    // the first pair.
    ExpectSameAsX87(
        [&](int) {
            const Bits a = RandomBits(random, 16383);
            return std::pair{a, RandomBits(random, a.signExponent & 0x7FFF)};
        },
        kRandomPairs);
}

// The digests pinned below for the CPUs without an x87 unit are the x87's.
TEST(ExtendedBackEnds, PinnedDigestsAreTheX87s) {
    EXPECT_EQ(HardCasesDigest<X87Extended>(), kHardCasesDigest);
    EXPECT_EQ(RandomDigest<X87Extended>(), kRandomDigest);
    EXPECT_EQ(ConversionsDigest<X87Extended>(), kConversionsDigest);
}

TEST(ExtendedBackEnds, NamedConstantsAreTheNearestExtendedValues) {
    // The L suffix matters: without it the literal would be rounded to the 53 bits of a double
    // first and miss the nearest extended value.
    EXPECT_EQ(BitsOf(zemras::kThousandth), BitsOf(X87Extended(0.001L)));
    EXPECT_EQ(BitsOf(zemras::kOneFifth), BitsOf(X87Extended(0.2L)));
    EXPECT_EQ(BitsOf(zemras::kPiFourDecimals), BitsOf(X87Extended(3.1415L)));
    EXPECT_EQ(BitsOf(zemras::kPiTwoDecimals), BitsOf(X87Extended(3.14L)));
    EXPECT_EQ(BitsOf(std::numeric_limits<SoftExtended>::max()), BitsOf(X87Extended(LDBL_MAX)));
    EXPECT_EQ(BitsOf(std::numeric_limits<X87Extended>::max()), BitsOf(X87Extended(LDBL_MAX)));
    EXPECT_EQ(BitsOf(std::numeric_limits<X87Extended>::min()), BitsOf(X87Extended(LDBL_MIN)));
    EXPECT_EQ(BitsOf(std::numeric_limits<X87Extended>::denorm_min()), BitsOf(X87Extended(LDBL_TRUE_MIN)));
    EXPECT_EQ(BitsOf(std::numeric_limits<X87Extended>::epsilon()), BitsOf(X87Extended(LDBL_EPSILON)));
    // 0.001 is 1.024 x 2^-10, hence the exponent field 16383 - 10 = 0x3FF5.
    EXPECT_EQ(BitsOf(SoftExtended(0.001L)), BitsOf(zemras::SoftExtended::FromBits(0x83126E978D4FDF3BULL, 0x3FF5)));
}

// ---------------------------------------------------------------------------
// The conversions: the same on both back ends, and right.

locale_t ClassicLocale() {
    // Made once and kept for the whole run. It fixes the decimal point of the C library as '.',
    // whatever locale the process has set.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
    return classic;
}

// The old scaling by 10^n: binary powering in quadruple precision.
long double QuadruplePow10(int n) {
    __float128 power = 1;
    __float128 base = 10;
    for (;;) {
        // The bits of n are used from the lowest up. For n = 5 the power becomes 10, the base goes
        // through 100 to 10^4, and the power ends as 10^5.
        if (n & 1) power *= base;
        n >>= 1;
        // Leaves before a squaring that is no longer needed: for n = 4932 the last base is
        // 10^4096, and its square would overflow the quadruple format.
        if (n == 0) break;
        base *= base;
    }
    return static_cast<long double>(power);
}

TEST(ExtendedConversions, PowersOfTenAreTheNearestAndTheSameAsBefore) {
    // 10^4932 is the largest power of ten in the extended range, whose end is about 1.19e4932.
    for (int n = 0; n <= 4932; ++n) {
        const std::string text = "1e" + std::to_string(n);
        const long double nearest = strtold_l(text.c_str(), nullptr, ClassicLocale());
        ASSERT_EQ(BitsOf(zemras::detail::StrToFloatAs<X87Extended>(text, ',')), BitsOf(X87Extended(nearest))) << n;
        ASSERT_EQ(BitsOf(zemras::detail::StrToFloatAs<SoftExtended>(text, ',')), BitsOf(X87Extended(nearest))) << n;
        // From 28 on the power has to be rounded: 5^27 still fits in 64 bits, 5^28 does not.
        if (n >= 28) {
            ASSERT_EQ(BitsOf(X87Extended(QuadruplePow10(n))), BitsOf(X87Extended(nearest))) << n;
        }
    }
}

TEST(ExtendedConversions, EighteenDigitsAreCorrectlyRounded) {
    std::mt19937_64 random(0xD161757ULL);
    for (int i = 0; i < 60000; ++i) {
        Bits bits =
            i % 2 == 0 ? RandomBits(random, 16383) : ValidBits(random(), static_cast<unsigned>(random() % 0x7FFF));
        // The decimal significand is compared without a sign, so the expected text must have none.
        bits.signExponent &= 0x7FFF;
        if (i % 7 == 0) bits.significand &= ~0ULL << (random() % 64);  // exact ties in the 19th digit
        // Clearing low bits can turn a subnormal into zero, which has no leading digit to compare.
        if (bits.significand == 0) continue;
        const X87Extended value = Make<X87Extended>(bits);
        char expected[48];
        // snprintf takes its decimal point from the thread's locale, so that is switched for this
        // one call and put back at once.
        const locale_t previous = uselocale(ClassicLocale());
        std::snprintf(expected, sizeof expected, "%.17Le", value.Hardware());
        uselocale(previous);
        const zemras::detail::DecimalSignificand ours =
            zemras::detail::ToDecimalSignificand(bits.significand, bits.signExponent);
        char written[48];
        // exponentX counts with the point before the first digit, %Le with the point after it,
        // hence the 1 taken off: the value 1 has exponentX 1 and is written e+00. One leading
        // digit and 17 more make the eighteen.
        std::snprintf(written, sizeof written, "%c.%.17se%+03d", ours.digits[0], ours.digits + 1, ours.exponentX - 1);
        ASSERT_STREQ(written, expected) << bits;
    }
}

TEST(ExtendedConversions, TextsAreTheSameOnBothBackEnds) {
    std::mt19937_64 random(0x7E575ULL);
    const std::string alphabet = "0123456789,.eE+- ";
    for (int i = 0; i < 50000; ++i) {
        std::string text;
        if (i % 2 == 0) {
            for (int n = 1 + static_cast<int>(random() % 24); n > 0; --n)
                text += static_cast<char>('0' + random() % 10);
            text.insert(random() % (text.size() + 1), ",");
            text += "e" + std::to_string(static_cast<int>(random() % 9900) - 4950);
        } else {
            // Mostly malformed texts, the empty one among them, to check that both back ends
            // accept and reject alike.
            for (int n = static_cast<int>(random() % 12); n > 0; --n) text += alphabet[random() % alphabet.size()];
        }
        bool softRejected = false, hardRejected = false;
        SoftExtended soft;
        X87Extended hard;
        try {
            soft = zemras::detail::StrToFloatAs<SoftExtended>(text, ',');
        } catch (const zemras::EConvertError&) {
            softRejected = true;
        }
        try {
            hard = zemras::detail::StrToFloatAs<X87Extended>(text, ',');
        } catch (const zemras::EConvertError&) {
            hardRejected = true;
        }
        ASSERT_EQ(softRejected, hardRejected) << text;
        if (softRejected) continue;
        ASSERT_EQ(BitsOf(soft), BitsOf(hard)) << text;
        ASSERT_EQ(zemras::detail::FloatToStrAs(soft, ','), zemras::detail::FloatToStrAs(hard, ',')) << text;
        // Both start at zero, so that when both stores overflow the byte comparison below still
        // holds.
        double softStored = 0, hardStored = 0;
        int softFault = 0, hardFault = 0;
        try {
            softStored = zemras::detail::StoreDoubleAs(soft);
        } catch (const zemras::EOverflow&) {
            softFault = 1;
        }
        try {
            hardStored = zemras::detail::StoreDoubleAs(hard);
        } catch (const zemras::EOverflow&) {
            hardFault = 1;
        }
        ASSERT_EQ(softFault, hardFault) << text;
        // Compares bytes so that a zero of the wrong sign is noticed.
        ASSERT_EQ(std::memcmp(&softStored, &hardStored, sizeof softStored), 0) << text;
    }
}

// Exact decimals, short and very long, as the C library rounds them.
TEST(ExtendedConversions, DecimalsAreRoundedAsTheCLibraryRoundsThem) {
    std::mt19937_64 random(0xDEC1ULL);
    // Around 2^64 the last place changes weight: 2^64 - 1 is exact, 2^64 + 1 is a tie and goes to
    // the even 2^64, and 2^65 + 1 is only a quarter of a unit above 2^65 and goes down.
    std::vector<std::string> texts = {
        "0",
        "-0",
        "0.0",
        "-0.000",
        "1",
        "18446744073709551615",
        "18446744073709551617",
        "36893488147419103233",
        "0.1",
        "64.9",
        "1.18973149535723176502e4932",
        "0." + std::string(4940, '0') + "3645199531882474602528",
        "0." + std::string(4950, '0') + "1823",
        "0." + std::string(4950, '0') + "18225997659412373012",
        "9" + std::string(4932, '9'),
        "1" + std::string(4932, '0'),
        "0." + std::string(20000, '3'),
        std::string(3000, '7') + "." + std::string(3000, '1'),
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        // Every tenth round allows up to 59 digits on each side of the point, the others up to 19.
        const int integerDigits = static_cast<int>(random() % (i % 10 == 0 ? 60 : 20));
        const int fractionDigits = static_cast<int>(random() % (i % 10 == 0 ? 60 : 20));
        for (int n = 0; n < integerDigits; ++n) text += static_cast<char>('0' + random() % 10);
        // Without integer digits the text begins with the point, as in "-.7", and at least one
        // fraction digit is written so that it is still a number.
        if (fractionDigits > 0 || integerDigits == 0) {
            text += '.';
            for (int n = 0; n < std::max(fractionDigits, 1); ++n) text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    // Replaces the entry that was written with an exponent by plain digits: 21 digits and 4912
    // zeros make 4933 places, about 1.19e4932. The index counts from the start of the list, so an
    // entry put in before it must move it.
    texts[10] = "118973149535723176502" + std::string(4912, '0');  // the largest finite, about
    for (const std::string& text : texts) {
        std::fenv_t saved;
        // strtold may raise overflow, underflow or inexact. They are held here without trapping,
        // and restoring the saved environment discards them before the core's own conversion runs.
        std::feholdexcept(&saved);
        const long double expected = strtold_l(text.c_str(), nullptr, ClassicLocale());
        std::fesetenv(&saved);
        // The C library reports overflow as infinity, the core by throwing EOverflow. Messages
        // give a length or a cut text because some inputs run to thousands of characters.
        if (std::isinf(expected)) {
            EXPECT_THROW(zemras::detail::DecimalToExtendedAs<SoftExtended>(text), zemras::EOverflow) << text.size();
            EXPECT_THROW(zemras::detail::DecimalToExtendedAs<X87Extended>(text), zemras::EOverflow) << text.size();
            continue;
        }
        ASSERT_EQ(BitsOf(zemras::detail::DecimalToExtendedAs<SoftExtended>(text)), BitsOf(X87Extended(expected)))
            << text.substr(0, 80) << " (" << text.size() << " characters)";
        ASSERT_EQ(BitsOf(zemras::detail::DecimalToExtendedAs<X87Extended>(text)), BitsOf(X87Extended(expected)))
            << text.substr(0, 80);
    }
}
#endif

// ---------------------------------------------------------------------------
// On every CPU: the software arithmetic gives the x87's results.

TEST(SoftExtended, HardCasesGiveTheX87Results) { EXPECT_EQ(HardCasesDigest<SoftExtended>(), kHardCasesDigest); }

TEST(SoftExtended, SeededRandomRunGivesTheX87Results) { EXPECT_EQ(RandomDigest<SoftExtended>(), kRandomDigest); }

TEST(SoftExtended, ConversionsGiveTheX87Results) { EXPECT_EQ(ConversionsDigest<SoftExtended>(), kConversionsDigest); }

// Rounding at the edges, stated as values.
TEST(SoftExtended, RoundsOnceToNearestEven) {
    const SoftExtended one = 1;
    // The last place of 1 is 2^-63, so this is exactly half of it.
    const SoftExtended halfUnit = SoftExtended::FromBits(1ULL << 63, 16383 - 64);  // 2^-64
    EXPECT_EQ(BitsOf(one + halfUnit), BitsOf(one));                                // a tie: even stays
    const SoftExtended oneUp = SoftExtended::FromBits((1ULL << 63) | 1, 16383);
    EXPECT_EQ(BitsOf(oneUp + halfUnit), BitsOf(SoftExtended::FromBits((1ULL << 63) | 2, 16383)));  // odd goes up
    const SoftExtended allOnes = SoftExtended::FromBits(~0ULL, 16383);
    EXPECT_EQ(BitsOf(allOnes + halfUnit), BitsOf(SoftExtended(2)));  // the carry reaches the exponent
    const SoftExtended max = std::numeric_limits<SoftExtended>::max();
    EXPECT_TRUE(isinf(max + max));
    EXPECT_TRUE(isinf(max * 2));
    EXPECT_TRUE(signbit(-max * 2));
    EXPECT_EQ(BitsOf(max * 1), BitsOf(max));
    const SoftExtended tiny = std::numeric_limits<SoftExtended>::denorm_min();
    EXPECT_EQ(BitsOf(tiny / 2), BitsOf(SoftExtended(0)));  // half the smallest: a tie, to zero
    EXPECT_EQ(BitsOf(tiny * 3 / 2), BitsOf(tiny * 2));     // 1.5 of it: a tie, to even
    // The sign survives the rounding to zero; == could not show this.
    EXPECT_EQ(BitsOf(-tiny / 2), BitsOf(-SoftExtended(0)));
    EXPECT_EQ(BitsOf(SoftExtended(5) - 5), BitsOf(SoftExtended(0)));  // x - x is +0
    EXPECT_EQ(BitsOf(-SoftExtended(0) + -SoftExtended(0)), BitsOf(-SoftExtended(0)));
    EXPECT_TRUE(isnan(SoftExtended(0) / 0));
    EXPECT_TRUE(isinf(SoftExtended(1) / 0));
    EXPECT_TRUE(isnan(std::numeric_limits<SoftExtended>::infinity() - std::numeric_limits<SoftExtended>::infinity()));
    EXPECT_EQ(static_cast<double>(SoftExtended::FromBits(0x8000000000000400ULL, 16383)), 1.0);  // tie to even
    // 0xC00 is one and a half units of a double's last place: a tie between 1 and 2 units, and the
    // even 2 units are 2^-51.
    EXPECT_EQ(static_cast<double>(SoftExtended::FromBits(0x8000000000000C00ULL, 16383)), 1.0 + 0x1p-51);
    EXPECT_EQ(static_cast<double>(std::numeric_limits<SoftExtended>::min()), 0.0);
    EXPECT_TRUE(std::isinf(static_cast<double>(max)));
    // Three quarters of the smallest subnormal double is nearer to it than to zero, while the half
    // on the next line is a tie and goes to zero.
    EXPECT_EQ(static_cast<double>(SoftExtended(0x1p-1074) * 0.75), 0x1p-1074);  // to the smallest subnormal
    EXPECT_EQ(static_cast<double>(SoftExtended(0x1p-1074) / 2), 0.0);
}

}  // namespace
