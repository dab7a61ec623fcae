// A small unsigned big integer for the exact decimal work of the
// conversions: powers of five, long digit strings, and the rare values
// whose digits do not fit in 128 bits. Limbs of 64 bits, least significant
// first, no leading zero limbs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zemras/extended.h"

namespace zemras::detail {

// Zero is the empty vector. Compare, BitLength and LimbCount trust the vector's size, so the top
// limb must never be zero, and the operations that can clear it end with Trim. Numbers are built
// up with MultiplyAdd, MultiplyByPowerOfFive and ShiftLeft, then DivideRounded or
// RoundBigToExtended narrows them to 128 bits plus a Fraction that tells how the discarded part
// lies against one half.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value = 0) {
        if (value != 0) limbs_.push_back(value);
    }

    bool IsZero() const { return limbs_.empty(); }
    std::size_t LimbCount() const { return limbs_.size(); }
    // Reading past the top gives 0, so Bits128, Low128 and Subtract need no length checks of their
    // own.
    std::uint64_t Limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }

    std::int64_t BitLength() const {
        if (limbs_.empty()) return 0;
        return static_cast<std::int64_t>(limbs_.size()) * 64 - std::countl_zero(limbs_.back());
    }
    bool Bit(std::int64_t i) const { return i >= 0 && (Limb(static_cast<std::size_t>(i / 64)) >> (i % 64) & 1) != 0; }
    // True when a bit below bit i is set.
    bool AnyBitBelow(std::int64_t i) const {
        if (i <= 0) return false;
        const std::size_t whole = static_cast<std::size_t>(i / 64);
        // Limbs past the top count as zero, so the scan may stop at the vector's end even when i
        // lies far above it.
        for (std::size_t k = 0; k < whole && k < limbs_.size(); ++k) {
            if (limbs_[k] != 0) return true;
        }
        const int part = static_cast<int>(i % 64);
        return part != 0 && (Limb(whole) & ((1ULL << part) - 1)) != 0;
    }
    // The 128 bits from bit `from` up.
    U128 Bits128(std::int64_t from) const {
        const std::size_t whole = static_cast<std::size_t>(from / 64);
        const int part = static_cast<int>(from % 64);
        const std::uint64_t a = Limb(whole), b = Limb(whole + 1), c = Limb(whole + 2);
        // Without this case the shifts below would be by 64 - 0 = 64, which is undefined. Here
        // from must not be negative.
        if (part == 0) return (static_cast<U128>(b) << 64) | a;
        const std::uint64_t low = (a >> part) | (b << (64 - part));
        const std::uint64_t high = (b >> part) | (c << (64 - part));
        return (static_cast<U128>(high) << 64) | low;
    }
    U128 Low128() const { return (static_cast<U128>(Limb(1)) << 64) | Limb(0); }

    // The factor must not be zero, as nothing is trimmed here. On an empty number the loop does
    // nothing and a non-zero addend becomes the first limb, so a digit string can be gathered from
    // zero by multiplying by ten and adding each digit.
    void MultiplyAdd(std::uint64_t factor, std::uint64_t addend) {
        std::uint64_t carry = addend;
        for (std::uint64_t& limb : limbs_) {
            // Cannot overflow: the largest case, (2^64 - 1)^2 + (2^64 - 1), is 2^128 - 2^64.
            const U128 product = static_cast<U128>(limb) * factor + carry;
            limb = static_cast<std::uint64_t>(product);
            carry = static_cast<std::uint64_t>(product >> 64);
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    void MultiplyByPowerOfFive(std::int64_t n) {
        // The largest power of five that fits in a limb, so each pass over the number does the
        // most work. For n = 60 there are two such passes, then one by 5^6 = 15625.
        constexpr std::uint64_t kFive27 = 7450580596923828125ULL;  // 5^27
        for (; n >= 27; n -= 27) MultiplyAdd(kFive27, 0);
        std::uint64_t rest = 1;
        for (; n > 0; --n) rest *= 5;
        if (rest != 1) MultiplyAdd(rest, 0);
    }
    void ShiftLeft(std::int64_t bits) {
        // Zero must return here: inserting low limbs into the empty vector would leave a number
        // with zero top limbs.
        if (limbs_.empty() || bits == 0) return;
        const std::size_t whole = static_cast<std::size_t>(bits / 64);
        const int part = static_cast<int>(bits % 64);
        // A shift by whole limbs skips the loop, where 64 - part would be an undefined shift by
        // 64. A shift of 70 moves the bits by 6 here and then inserts one zero limb at the bottom.
        if (part != 0) {
            std::uint64_t carry = 0;
            for (std::uint64_t& limb : limbs_) {
                const std::uint64_t next = limb >> (64 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0);
    }
    void ShiftRightByOne() {
        for (std::size_t k = 0; k < limbs_.size(); ++k) {
            // Going upwards, the limb above is still unshifted when its lowest bit is taken.
            limbs_[k] = (limbs_[k] >> 1) | (k + 1 < limbs_.size() ? limbs_[k + 1] << 63 : 0);
        }
        Trim();
    }
    // this /= divisor; returns the remainder.
    std::uint64_t DivideBy(std::uint64_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t k = limbs_.size(); k-- > 0;) {
            // The remainder carried down is below the divisor, so each partial quotient fits in 64
            // bits.
            const U128 dividend = (static_cast<U128>(remainder) << 64) | limbs_[k];
            limbs_[k] = static_cast<std::uint64_t>(dividend / divisor);
            remainder = static_cast<std::uint64_t>(dividend % divisor);
        }
        Trim();
        return remainder;
    }
    int Compare(const BigUnsigned& other) const {
        // With no leading zero limbs, the longer number is the larger.
        if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
        for (std::size_t k = limbs_.size(); k-- > 0;) {
            if (limbs_[k] != other.limbs_[k]) return limbs_[k] < other.limbs_[k] ? -1 : 1;
        }
        return 0;
    }
    // this -= other, for other <= this.
    void Subtract(const BigUnsigned& other) {
        std::uint64_t borrow = 0;
        for (std::size_t k = 0; k < limbs_.size(); ++k) {
            const std::uint64_t subtrahend = other.Limb(k);
            const std::uint64_t difference = limbs_[k] - subtrahend - borrow;
            // Equal limbs borrow again only if a borrow came in. As other is not greater than this
            // number, none is left after the top limb.
            borrow = (limbs_[k] < subtrahend || (limbs_[k] == subtrahend && borrow != 0)) ? 1 : 0;
            limbs_[k] = difference;
        }
        Trim();
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint64_t> limbs_;
};

// numerator / denominator as a quotient below 2^128 and where the
// remainder lies against half the denominator. The quotient must fit.
struct RoundedQuotient {
    U128 quotient;
    Fraction fraction;
};

// The numerator is taken by value because both paths consume it, leaving the quotient or the
// remainder in its place. The denominator must not be zero.
inline RoundedQuotient DivideRounded(BigUnsigned numerator, const BigUnsigned& denominator) {
    U128 quotient = 0;
    if (denominator.LimbCount() == 1) {
        const std::uint64_t divisor = denominator.Limb(0);
        const std::uint64_t remainder = numerator.DivideBy(divisor);
        quotient = numerator.Low128();
        if (remainder == 0) return {quotient, Fraction::Zero};
        // Comparing the remainder with what is missing to the divisor avoids doubling it, which
        // could overflow 64 bits. Divisor 10 with remainder 5 gives complement 5, exactly half;
        // remainder 3 gives 7, below half.
        const std::uint64_t complement = divisor - remainder;
        return {quotient, remainder < complement    ? Fraction::BelowHalf
                          : remainder == complement ? Fraction::Half
                                                    : Fraction::AboveHalf};
    }
    // Binary long division: the quotient has few bits, the operands many.
    const std::int64_t shift = numerator.BitLength() - denominator.BitLength();
    // When the numerator is the shorter, the quotient is 0 and the whole numerator is the
    // remainder.
    if (shift >= 0) {
        BigUnsigned shifted = denominator;
        shifted.ShiftLeft(shift);
        for (std::int64_t bit = shift; bit >= 0; --bit) {
            quotient <<= 1;
            if (numerator.Compare(shifted) >= 0) {
                numerator.Subtract(shifted);
                quotient |= 1;
            }
            // Exact while bits remain to be tried, since ShiftLeft put that many zeros at the
            // bottom.
            shifted.ShiftRightByOne();
        }
    }
    if (numerator.IsZero()) return {quotient, Fraction::Zero};
    // Doubling the remainder rather than halving the denominator keeps the comparison exact for an
    // odd denominator.
    numerator.ShiftLeft(1);
    const int against = numerator.Compare(denominator);
    return {quotient, against < 0 ? Fraction::BelowHalf : against == 0 ? Fraction::Half : Fraction::AboveHalf};
}

// The extended value nearest number * 2^exponent, number > 0.
inline ExtendedBits RoundBigToExtended(bool negative, const BigUnsigned& number, std::int64_t exponent) {
    const std::int64_t length = number.BitLength();
    if (length <= 128) return RoundToExtended(negative, number.Low128(), exponent, Fraction::Zero);
    const std::int64_t dropped = length - 128;
    // The highest dropped bit is worth one half of the last kept unit, and the bits under it only
    // break the tie. For a 130-bit number two bits go: 11 is above half, 10 half, 01 below half
    // and 00 zero.
    const bool half = number.Bit(dropped - 1);
    const bool below = number.AnyBitBelow(dropped - 1);
    const Fraction fraction =
        half ? (below ? Fraction::AboveHalf : Fraction::Half) : (below ? Fraction::BelowHalf : Fraction::Zero);
    // The kept bits moved down by the dropped count, so the exponent rises by as much to leave the
    // value the same.
    return RoundToExtended(negative, number.Bits128(dropped), exponent + dropped, fraction);
}

}  // namespace zemras::detail
