/*
 * Reads a decimal text into a 64-bit significand and a power of two with integer arithmetic alone,
 * and judges a value read elsewhere against that result. Read checks the syntax, gathers the
 * digits in an accumulator rounded to 64 bits as it goes, then scales it by the net power of ten
 * with one final rounding. Disagreement runs Read, takes the other value apart with PartsOf and
 * measures the distance with UlpsApart, in units of the reference's last place. The powers of five
 * are kept between calls; no other state is.
 */
#include "exact_reading.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace exact {
namespace {

// The extended format: 64-bit significand, largest value below 2^16384,
// least subnormal 2^-16445.
constexpr int kSignificandBits = 64;
constexpr std::int64_t kRangeTopExponent = 16384;
constexpr std::int64_t kLeastExponent = -16445;

// Non-negative integers of any size, 32-bit limbs, least significant first,
// no leading zero limbs.
class Natural {
public:
    Natural() = default;
    explicit Natural(std::uint64_t value) {
        while (value != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    bool IsZero() const { return limbs_.empty(); }

    std::int64_t BitLength() const {
        if (limbs_.empty()) return 0;
        std::uint32_t top = limbs_.back();
        std::int64_t bits = 32 * static_cast<std::int64_t>(limbs_.size() - 1);
        while (top != 0) {
            ++bits;
            top >>= 1;
        }
        return bits;
    }

    bool Bit(std::int64_t index) const {
        const std::size_t limb = static_cast<std::size_t>(index / 32);
        return limb < limbs_.size() && (limbs_[limb] >> (index % 32) & 1u) != 0;
    }

    // True when any of the bits below index is set.
    bool AnyBitBelow(std::int64_t index) const {
        const std::size_t whole = static_cast<std::size_t>(index / 32);
        for (std::size_t k = 0; k < whole && k < limbs_.size(); ++k)
            if (limbs_[k] != 0) return true;
        if (whole < limbs_.size() && index % 32 != 0) return (limbs_[whole] & ((1u << (index % 32)) - 1)) != 0;
        return false;
    }

    std::uint64_t Low64() const {
        std::uint64_t value = 0;
        for (std::size_t k = std::min<std::size_t>(limbs_.size(), 2); k-- > 0;) value = value << 32 | limbs_[k];
        return value;
    }

    Natural ShiftedLeft(std::int64_t bits) const {
        if (IsZero()) return {};
        Natural out;
        const std::size_t whole = static_cast<std::size_t>(bits / 32);
        const unsigned part = static_cast<unsigned>(bits % 32);
        out.limbs_.assign(whole, 0);
        std::uint32_t carry = 0;
        for (std::uint32_t limb : limbs_) {
            out.limbs_.push_back(part == 0 ? limb : (limb << part | carry));
            carry = part == 0 ? 0 : limb >> (32 - part);
        }
        if (carry != 0) out.limbs_.push_back(carry);
        return out;
    }

    Natural ShiftedRight(std::int64_t bits) const {
        Natural out;
        const std::size_t whole = static_cast<std::size_t>(bits / 32);
        if (whole >= limbs_.size()) return out;
        const unsigned part = static_cast<unsigned>(bits % 32);
        for (std::size_t k = whole; k < limbs_.size(); ++k) {
            std::uint32_t limb = limbs_[k] >> part;
            if (part != 0 && k + 1 < limbs_.size()) limb |= limbs_[k + 1] << (32 - part);
            out.limbs_.push_back(limb);
        }
        out.Trim();
        return out;
    }

    Natural Times(const Natural& other) const {
        if (IsZero() || other.IsZero()) return {};
        Natural out;
        out.limbs_.assign(limbs_.size() + other.limbs_.size(), 0);
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
                // Cannot overflow: (2^32-1)^2 plus two terms of up to 2^32-1 is at most 2^64-1.
                const std::uint64_t t =
                    static_cast<std::uint64_t>(limbs_[i]) * other.limbs_[j] + out.limbs_[i + j] + carry;
                out.limbs_[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            // Stored, not added: earlier rows reached only as far as the limb below this one, so
            // it is still zero.
            out.limbs_[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
        }
        out.Trim();
        return out;
    }

    Natural Plus(const Natural& other) const {
        Natural out;
        const std::size_t size = std::max(limbs_.size(), other.limbs_.size());
        std::uint64_t carry = 0;
        for (std::size_t k = 0; k < size; ++k) {
            const std::uint64_t t =
                carry + (k < limbs_.size() ? limbs_[k] : 0) + (k < other.limbs_.size() ? other.limbs_[k] : 0);
            out.limbs_.push_back(static_cast<std::uint32_t>(t));
            carry = t >> 32;
        }
        if (carry != 0) out.limbs_.push_back(static_cast<std::uint32_t>(carry));
        return out;
    }

    // this -= other, for other <= this.
    void Subtract(const Natural& other) {
        std::uint32_t borrow = 0;
        for (std::size_t k = 0; k < limbs_.size(); ++k) {
            const std::uint64_t take =
                static_cast<std::uint64_t>(k < other.limbs_.size() ? other.limbs_[k] : 0) + borrow;
            if (take == 0 && k >= other.limbs_.size()) break;
            borrow = limbs_[k] < take ? 1 : 0;
            limbs_[k] = static_cast<std::uint32_t>(limbs_[k] - take);
        }
        Trim();
    }

    void Halve() {
        for (std::size_t k = 0; k < limbs_.size(); ++k)
            limbs_[k] = limbs_[k] >> 1 | (k + 1 < limbs_.size() ? limbs_[k + 1] << 31 : 0);
        Trim();
    }

    // The number with more limbs is the greater, which holds only while top limbs are non-zero;
    // hence Trim after the operations that may leave zeros there.
    friend int Compare(const Natural& a, const Natural& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t k = a.limbs_.size(); k-- > 0;)
            if (a.limbs_[k] != b.limbs_[k]) return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
        return 0;
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

// 5^n, remembered: the readings of one run use few distinct exponents.
const Natural& PowerOfFive(std::int64_t n) {
    static std::map<std::int64_t, Natural> known;
    auto found = known.find(n);
    if (found != known.end()) return found->second;
    Natural power(1);
    Natural base(5);
    // Square and multiply: for n = 6 the bits 110 take 5^2 and 5^4, giving 15625. The last
    // squaring, the costliest, is skipped as nothing would use it. n must not be negative: it
    // would never shift down to 0.
    for (std::int64_t rest = n; rest != 0; rest >>= 1) {
        if ((rest & 1) != 0) power = power.Times(base);
        if (rest > 1) base = base.Times(base);
    }
    return known.emplace(n, power).first->second;
}

// (whole + a fraction flagged by sticky) / 2^shift, rounded to the nearest
// integer, ties to even.
Natural RoundedShift(const Natural& whole, std::int64_t shift, bool sticky) {
    // Nothing of whole is cut off here and sticky goes unused. The division in Read, which may set
    // sticky, brings at least 66 bits, so its shift is 2 or more.
    if (shift <= 0) return whole.ShiftedLeft(-shift);
    const Natural kept = whole.ShiftedRight(shift);
    const bool half = whole.Bit(shift - 1);
    const bool belowHalf = sticky || whole.AnyBitBelow(shift - 1);
    // With a shift of 1, 5 is 2.5 and stays 2, 7 is 3.5 and becomes 4; with sticky set, 5 lies
    // above the half and becomes 3.
    if (half && (belowHalf || kept.Bit(0))) return kept.Plus(Natural(1));
    return kept;
}

// An integer x 2^exponent rounded to the extended format's precision, with
// `sticky` meaning a non-zero fraction below the integer's last bit; the
// last place is never below 2^leastPlace.
Binary Round(const Natural& whole, std::int64_t exponent, bool sticky, std::int64_t leastPlace) {
    Binary out;
    if (whole.IsZero()) return out;
    const std::int64_t top = whole.BitLength() - 1 + exponent;
    // Normally 63 places below the leading bit, so that 64 bits are kept. Near the bottom of the
    // range leastPlace wins and the significand has fewer bits, down to none at all.
    const std::int64_t lastPlace = std::max(top - (kSignificandBits - 1), leastPlace);
    Natural rounded = RoundedShift(whole, lastPlace - exponent, sticky);
    std::int64_t place = lastPlace;
    if (rounded.BitLength() > kSignificandBits) {  // rounded up to the next power of two
        rounded = rounded.ShiftedRight(1);
        ++place;
    }
    out.significand = rounded.Low64();
    out.exponent = out.significand == 0 ? 0 : place;
    return out;
}

// The integer high:low (two 64-bit words) x 2^exponent rounded to 64 bits,
// to nearest with ties to even.
void RoundWords(std::uint64_t high, std::uint64_t low, std::int64_t exponent, Binary& out) {
    // shift becomes the number of significant bits in high, thus how many low bits must go. high
    // must stay below 2^63, as shifting low by 64 is undefined; the callers bring at most 8 bits.
    int shift = 0;
    while (shift < 64 && (high >> shift) != 0) ++shift;
    if (shift == 0) {
        out.significand = low;
        out.exponent = low == 0 ? 0 : exponent;
        return;
    }
    std::uint64_t kept = high << (64 - shift) | low >> shift;
    const std::uint64_t dropped = low & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (dropped > half || (dropped == half && (kept & 1) != 0)) {
        // All ones rounded up wrap to 0: the result is 2^64, kept as 2^63 with one more place.
        if (++kept == 0) {
            kept = std::uint64_t{1} << 63;
            ++shift;
        }
    }
    out.significand = kept;
    out.exponent = exponent + shift;
}

// The value as a multiple of 2^exponent; for a non-zero value that exponent must not be above its
// own, as the shift goes left only.
Natural WholeOf(const Binary& value, std::int64_t exponent) {
    return Natural(value.significand).ShiftedLeft(value.exponent - exponent);
}

// A non-zero value is below 2^(BitLength + exponent) and at least half that, so a sum of 16385
// means 2^16384 or more, while 16384 is still in range.
bool BeyondRange(const Binary& value) {
    return value.significand != 0 && Natural(value.significand).BitLength() + value.exponent > kRangeTopExponent;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Reading Read(std::string_view text, char separator) {
    Reading reading;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < size && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';

    // The digits and at most one separator; nothing at all is no number.
    const std::size_t digitsStart = pos;
    std::int64_t fractionDigits = 0;
    bool inFraction = false;
    for (; pos < size; ++pos) {
        if (text[pos] == separator && !inFraction) {
            inFraction = true;
        } else if (IsDigit(text[pos])) {
            if (inFraction) ++fractionDigits;
        } else {
            break;
        }
    }
    // A separator alone passes and reads as zero; a second separator ends the loop and is rejected
    // as left-over text further down.
    if (pos == digitsStart) reading.rejected = true;
    const std::string_view digits = text.substr(digitsStart, pos - digitsStart);

    std::int64_t exponent = 0;
    if (pos < size && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < size && (text[pos] == '+' || text[pos] == '-')) negativeExponent = text[pos++] == '-';
        // Stops taking digits once the number is 500 or more, so 4999 is the largest exponent
        // read: of 5000 the last 0 stays unread and the text is rejected. No digits after the E
        // count as exponent 0.
        for (; pos < size && IsDigit(text[pos]) && exponent < 500; ++pos) exponent = exponent * 10 + (text[pos] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (pos < size && text[pos] == ' ') ++pos;
    if (pos != size) reading.rejected = true;
    if (reading.rejected) return reading;

    // The accumulator: digit after digit, times ten and plus the digit, each
    // rounded to 64 bits; it is an integer, so its exponent is not negative.
    Binary accumulator;
    for (char c : digits) {
        if (c == separator) continue;
        const std::uint64_t high = accumulator.significand >> 32, low = accumulator.significand & 0xFFFFFFFFu;
        const std::uint64_t highTimes10 = high * 10, lowTimes10 = low * 10;
        // The significand times ten as two words: the bits of highTimes10 that do not fit here go
        // to the high word, with 1 more when this sum wraps.
        std::uint64_t lowWord = (highTimes10 << 32) + lowTimes10;
        RoundWords((highTimes10 >> 32) + (lowWord < lowTimes10 ? 1 : 0), lowWord, accumulator.exponent, accumulator);
        // Adding a digit changes nothing once it is below half the last place.
        const std::int64_t e = accumulator.exponent;
        // The digit is added to the integer itself, the significand shifted left by e. Half the
        // last place is 2^(e-1), already 16 at e = 5 and so above any digit: the limit of 8 skips
        // no digit that counts.
        if (e <= 8) {
            const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
            lowWord = accumulator.significand << e;
            std::uint64_t highWord = e == 0 ? 0 : accumulator.significand >> (64 - e);
            lowWord += digit;
            if (lowWord < digit) ++highWord;
            RoundWords(highWord, lowWord, 0, accumulator);
        }
        // Judged on the digits alone: a run of them reaching 2^16384 is rejected even if a
        // negative exponent would bring it back.
        if (BeyondRange(accumulator)) {
            reading.rejected = true;
            return reading;
        }
    }

    // 12,5E3 leaves 125 in the accumulator and one fraction digit: net is 2, and the value 125 x
    // 10^2.
    const std::int64_t net = exponent - fractionDigits;
    reading.netExponent = net;
    Binary value;
    if (accumulator.significand == 0) {
        value = {};
    } else if (net >= 0) {
        value = Round(Natural(accumulator.significand).Times(PowerOfFive(net)), accumulator.exponent + net, false,
                      kLeastExponent);
    } else {
        // m 2^e / 10^k = (m 2^(e-k) / 5^k): a quotient of at least 66 bits
        // and whether anything remains below it.
        const Natural& divisor = PowerOfFive(-net);
        const Natural m(accumulator.significand);
        // For 0,1 the divisor is 5 and m is 1: shift is 3 - 1 + 66 = 68, and 2^68 / 5 has 66 bits,
        // two more than the result keeps, for rounding.
        const std::int64_t shift = std::max<std::int64_t>(0, divisor.BitLength() - m.BitLength() + 66);
        Natural remainder = m.ShiftedLeft(shift);
        const std::int64_t quotientBits = remainder.BitLength() - divisor.BitLength() + 1;
        Natural quotient;
        // Long division, one bit a turn. step starts above the remainder and is divisor x 2^bit at
        // each turn, so the remainder stays below twice step and one subtraction is enough.
        Natural step = divisor.ShiftedLeft(quotientBits);
        for (std::int64_t bit = quotientBits; bit >= 0; --bit) {
            quotient = quotient.ShiftedLeft(1);
            if (Compare(remainder, step) >= 0) {
                remainder.Subtract(step);
                quotient = quotient.Plus(Natural(1));
            }
            step.Halve();
        }
        value = Round(quotient, accumulator.exponent + net - shift, !remainder.IsZero(), kLeastExponent);
    }
    value.negative = negative;
    reading.value = value;
    reading.beyondRange = BeyondRange(value);
    return reading;
}

std::uint64_t Tolerance(const Reading& reading) { return reading.netExponent < -4932 ? 2 : 1; }

// An empty result means no disagreement. A null value stands for a text the other reader refused,
// which fits a reference that is rejected or beyond the range.
std::string Disagreement(std::string_view text, char separator, const zemras::Extended* value) {
    const Reading reference = Read(text, separator);
    const std::uint64_t tolerance = Tolerance(reference);
    if (value == nullptr) {
        // Rejected for its syntax or an overflow, or within the tolerance of one.
        if (!reference.rejected && !reference.beyondRange && UlpsApart(LargestFinite(), reference.value) > tolerance)
            return "a number was rejected";
        return "";
    }
    if (reference.rejected) return "a text that is no number was accepted";
    if (!IsFinite(*value)) return "a text was read as no finite number";
    const Binary parts = PartsOf(*value);
    // Compared here for zeros too, since UlpsApart passes over the sign when either side is zero.
    if (parts.negative != reference.value.negative) return "the sign differs from the exact reading";
    const std::uint64_t apart = UlpsApart(parts, reference.value);
    if (apart > tolerance) {
        return "the value is " + std::to_string(apart) + " units of the last place off the exact reading, " +
               "more than " + std::to_string(tolerance);
    }
    return "";
}

Binary PartsOf(zemras::Extended value) {
    // The extended format: 64-bit significand with its integer bit, 15 bits
    // of biased exponent and the sign.
    Binary out;
    out.significand = value.Significand();
    const unsigned top = value.SignExponent();
    out.negative = (top & 0x8000u) != 0;
    const std::int64_t biased = top & 0x7FFF;
    // The number 1 has biased exponent 16383 and significand 2^63, which gives 2^63 x 2^-63. A
    // biased 0 shares the scale of a biased 1: 1 - 16383 - 63 = -16445.
    out.exponent = biased == 0 ? kLeastExponent : biased - 16383 - 63;
    if (out.significand == 0) out.exponent = 0;
    return out;
}

bool IsFinite(zemras::Extended value) { return (value.SignExponent() & 0x7FFF) != 0x7FFF; }

// Distance in units of the reference's last place, rounded up, so that any difference counts at
// least 1. A reference of zero is measured in least subnormals. kFar stands for opposite signs and
// for distances too great to count.
std::uint64_t UlpsApart(const Binary& value, const Binary& reference) {
    constexpr std::uint64_t kFar = std::uint64_t{1} << 62;
    std::int64_t lastPlace = kLeastExponent;
    if (reference.significand != 0) {
        lastPlace = std::max(
            lastPlace, Natural(reference.significand).BitLength() - 1 + reference.exponent - (kSignificandBits - 1));
    }
    if (value.significand != 0 && reference.significand != 0 && value.negative != reference.negative) return kFar;
    // A value far above the reference needs no exact difference.
    if (value.significand != 0 && Natural(value.significand).BitLength() - 1 + value.exponent > lastPlace + 70)
        return kFar;
    // The lowest place in play, so that both values become whole numbers at base. The test above
    // keeps a value thousands of places higher from being expanded here.
    const std::int64_t base = std::min({value.significand == 0 ? lastPlace : value.exponent,
                                        reference.significand == 0 ? lastPlace : reference.exponent, lastPlace});
    const Natural a = WholeOf(value, base);
    const Natural b = WholeOf(reference, base);
    Natural difference = Compare(a, b) >= 0 ? a : b;
    difference.Subtract(Compare(a, b) >= 0 ? b : a);
    const std::int64_t scale = lastPlace - base;
    const Natural ulps = difference.ShiftedRight(scale);
    if (ulps.BitLength() > 62) return kFar;
    return ulps.Low64() + (difference.AnyBitBelow(scale) ? 1 : 0);
}

// (2^64 - 1) x 2^16320, one last place below 2^16384.
Binary LargestFinite() { return {false, ~std::uint64_t{0}, kRangeTopExponent - kSignificandBits}; }

}  // namespace exact
