// The sum is a fixed-point integer of 666 decimal digits in base-10^9 limbs,
// 342 of them after the point: the finest digit FloatToStr writes for a
// double is that of 4,94065645841247E-324 at 10^-338, and the coarsest, at
// 10^308, leaves ten digits of headroom below the admitted 10^318 and more
// above it, far beyond any count of rows. Negative sums are ten's
// complements modulo 10^666, so adding and subtracting are the same carry
// loops whatever the signs, and every operation is exact.
#include "zemras/route_decimal.h"

#include "zemras/errors.h"
#include "zemras/numtext.h"

namespace zemras {
namespace {

constexpr std::uint32_t kBase = 1000000000;
constexpr int kFractionDigits = 342;
constexpr int kLowestPower = -kFractionDigits;
constexpr int kHighestPower = 318;
constexpr std::uint32_t kPow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

[[noreturn]] void Reject(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void DecimalSum::Add(std::string_view shownText, char separator) { Apply(shownText, separator, false); }

void DecimalSum::Subtract(std::string_view shownText, char separator) { Apply(shownText, separator, true); }

void DecimalSum::Apply(std::string_view text, char separator, bool subtract) {
    std::size_t pos = 0;
    const std::size_t size = text.size();
    bool negative = false;
    if (pos < size && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    // The digits read as one number on the way, which holds them when there
    // are 19 or fewer.
    std::uint64_t m = 0;
    const std::size_t integerStart = pos;
    for (; pos < size && IsDigit(text[pos]); ++pos) m = m * 10 + static_cast<unsigned>(text[pos] - '0');
    const std::size_t integerEnd = pos;
    std::size_t fractionStart = pos, fractionEnd = pos;
    if (pos < size && text[pos] == separator) {
        fractionStart = ++pos;
        for (; pos < size && IsDigit(text[pos]); ++pos) m = m * 10 + static_cast<unsigned>(text[pos] - '0');
        fractionEnd = pos;
    }
    if (integerEnd == integerStart && fractionEnd == fractionStart) Reject(text);
    int exponent = 0;
    if (pos < size && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < size && text[pos] == '-') {
            negativeExponent = true;
            ++pos;
        }
        const std::size_t exponentStart = pos;
        for (; pos < size && IsDigit(text[pos]); ++pos) {
            if (exponent > 100000) Reject(text);
            exponent = exponent * 10 + (text[pos] - '0');
        }
        if (pos == exponentStart) Reject(text);
        if (negativeExponent) exponent = -exponent;
    }
    if (pos != size) Reject(text);

    const bool down = negative != subtract;
    const auto addAt = [&](int at, std::uint32_t amount) {
        for (int i = at; i < kLimbs && amount != 0; ++i) {
            std::uint32_t& limb = limbs_[static_cast<std::size_t>(i)];
            if (down) {
                const bool borrow = limb < amount;
                limb = borrow ? limb + kBase - amount : limb - amount;
                amount = borrow ? 1 : 0;
            } else {
                limb += amount;
                amount = limb >= kBase ? 1 : 0;
                if (amount) limb -= kBase;
            }
        }
    };
    const std::size_t fractionLength = fractionEnd - fractionStart;
    const std::size_t digitCount = (integerEnd - integerStart) + fractionLength;
    if (digitCount <= 19) {
        // Every figure the bill shows: its digits the number m, its last
        // digit at 10^power, split at the limbs. The range is checked on
        // the digits that are not zero: 19 digits at most, the top one
        // below 10^(power + 19).
        if (m == 0) return;
        long long power = static_cast<long long>(exponent) - static_cast<long long>(fractionLength);
        for (; m % 10 == 0; m /= 10) ++power;
        if (power < kLowestPower) Reject(text);
        if (power + 18 > kHighestPower) {
            long long highest = power;
            for (std::uint64_t rest = m / 10; rest != 0; rest /= 10) ++highest;
            if (highest > kHighestPower) Reject(text);
        }
        const int index = static_cast<int>(power) + kFractionDigits;
        int limb = index / 9;
        const int slot = index % 9;
        const std::uint64_t split = kPow10[9 - slot - 1] * std::uint64_t{10};  // 10^(9 - slot)
        addAt(limb, static_cast<std::uint32_t>(m % split) * kPow10[slot]);
        for (m /= split; m != 0; m /= kBase) addAt(++limb, static_cast<std::uint32_t>(m % kBase));
        return;
    }

    // The digits as one run, integer part then fraction, the last at 10^power;
    // the first and last that are not zero must lie within the sum's range.
    const auto digitFromEnd = [&](std::size_t k) {  // k = 0: the last digit
        return k < fractionLength ? text[fractionEnd - 1 - k] : text[integerEnd - 1 - (k - fractionLength)];
    };
    std::size_t lowest = 0;
    while (lowest < digitCount && digitFromEnd(lowest) == '0') ++lowest;
    if (lowest == digitCount) return;  // zero
    std::size_t highest = digitCount - 1;
    while (digitFromEnd(highest) == '0') --highest;
    const long long power = static_cast<long long>(exponent) - static_cast<long long>(fractionLength);
    if (power + static_cast<long long>(lowest) < kLowestPower ||
        power + static_cast<long long>(highest) > kHighestPower)
        Reject(text);

    // From the lowest digit up, nine digits a limb, each limb's digits
    // added (or taken) at once, its carry (or borrow) going up.
    const int first = static_cast<int>(power + static_cast<long long>(lowest)) + kFractionDigits;
    int limb = first / 9;
    int slot = first % 9;
    std::uint32_t chunk = 0;
    for (std::size_t k = lowest; k <= highest; ++k) {
        chunk += static_cast<std::uint32_t>(digitFromEnd(k) - '0') * kPow10[slot];
        if (++slot == 9) {
            addAt(limb++, chunk);
            chunk = 0;
            slot = 0;
        }
    }
    addAt(limb, chunk);
}

void DecimalSum::Add(const DecimalSum& other) {
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
        limbs_[i] += other.limbs_[i] + carry;
        carry = limbs_[i] >= kBase ? 1 : 0;
        if (carry) limbs_[i] -= kBase;
    }
}

void DecimalSum::Subtract(const DecimalSum& other) {
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
        const std::uint32_t amount = other.limbs_[i] + borrow;
        borrow = limbs_[i] < amount ? 1 : 0;
        limbs_[i] = borrow ? limbs_[i] + kBase - amount : limbs_[i] - amount;
    }
}

bool DecimalSum::IsZero() const {
    for (std::uint32_t limb : limbs_) {
        if (limb != 0) return false;
    }
    return true;
}

std::string DecimalSum::PlainText() const {
    // A ten's complement is negative when its top digit is 5 or more.
    const bool negative = limbs_[kLimbs - 1] >= kBase / 2;
    DecimalSum magnitude;
    if (negative) {
        magnitude.Subtract(*this);
    } else {
        magnitude = *this;
    }
    const auto& limbs = magnitude.limbs_;

    std::string text;
    if (negative) text += '-';
    auto appendLimb = [&text](std::uint32_t limb, bool padded) {
        char digits[9];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + limb % 10);
            limb /= 10;
        } while (limb != 0);
        if (padded) {
            while (count < 9) digits[count++] = '0';
        }
        while (count > 0) text += digits[--count];
    };

    int top = kLimbs - 1;
    while (top >= kFractionLimbs && limbs[static_cast<std::size_t>(top)] == 0) --top;
    if (top < kFractionLimbs) {
        text += '0';
    } else {
        appendLimb(limbs[static_cast<std::size_t>(top)], false);
        for (int i = top - 1; i >= kFractionLimbs; --i) appendLimb(limbs[static_cast<std::size_t>(i)], true);
    }

    int bottom = 0;
    while (bottom < kFractionLimbs && limbs[static_cast<std::size_t>(bottom)] == 0) ++bottom;
    if (bottom < kFractionLimbs) {
        text += '.';
        for (int i = kFractionLimbs - 1; i >= bottom; --i) appendLimb(limbs[static_cast<std::size_t>(i)], true);
        while (text.back() == '0') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::string TotalText(const DecimalSum& sum, char separator) {
    return FloatToStr(DecimalToExtended(sum.PlainText()), separator);
}

}  // namespace zemras
