// The unsigned 128-bit integer of the software extended arithmetic: the
// compiler's own where it has one (64-bit CPUs), this small class where it
// has none (32-bit CPUs), with the same operators either way.
// ZEMRAS_NO_INT128 takes the class on a 64-bit CPU too, so that it is
// tested there (the "portable" preset).
#pragma once

#include <bit>
#include <cstdint>

namespace zemras::detail {

#if defined(__SIZEOF_INT128__) && !defined(ZEMRAS_NO_INT128)
using U128 = unsigned __int128;
#else
// The value is high_ * 2^64 + low_, and sums, differences and products wrap modulo 2^128. The
// operators take their operands by value and build results through Make; division and remainder
// share one routine.
class U128 {
public:
    constexpr U128() = default;
    // Implicit, so a 64-bit operand or a literal can be mixed into an expression, as in quotient
    // |= 1. The way back is explicit because it drops the high half.
    constexpr U128(std::uint64_t low) : low_(low) {}
    explicit constexpr operator std::uint64_t() const { return low_; }

    friend constexpr U128 operator<<(U128 a, int n) {
        // Handled apart because the last line would shift a 64-bit half by 64 - 0 = 64, which is
        // undefined. The count must lie in 0 to 127.
        if (n == 0) return a;
        if (n >= 64) return Make(a.low_ << (n - 64), 0);
        return Make((a.high_ << n) | (a.low_ >> (64 - n)), a.low_ << n);
    }
    friend constexpr U128 operator>>(U128 a, int n) {
        if (n == 0) return a;
        if (n >= 64) return Make(0, a.high_ >> (n - 64));
        return Make(a.high_ >> n, (a.low_ >> n) | (a.high_ << (64 - n)));
    }
    friend constexpr U128 operator|(U128 a, U128 b) { return Make(a.high_ | b.high_, a.low_ | b.low_); }
    friend constexpr U128 operator&(U128 a, U128 b) { return Make(a.high_ & b.high_, a.low_ & b.low_); }
    friend constexpr U128 operator+(U128 a, U128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        // An unsigned sum has wrapped exactly when it is less than either operand, so this test is
        // the carry into the high half.
        return Make(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr U128 operator-(U128 a, U128 b) {
        return Make(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    // The low 128 bits of the product.
    friend constexpr U128 operator*(U128 a, U128 b) {
        U128 product = Multiply64(a.low_, b.low_);
        // The cross products weigh 2^64 and so touch the high half alone; high times high weighs
        // 2^128 and falls away.
        product.high_ += a.low_ * b.high_ + a.high_ * b.low_;
        return product;
    }
    friend constexpr U128 operator/(U128 a, U128 b) { return DivideWithRemainder(a, b, nullptr); }
    friend constexpr U128 operator%(U128 a, U128 b) {
        U128 remainder;
        DivideWithRemainder(a, b, &remainder);
        return remainder;
    }
    friend constexpr bool operator==(U128 a, U128 b) { return a.high_ == b.high_ && a.low_ == b.low_; }
    friend constexpr bool operator<(U128 a, U128 b) { return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_; }
    friend constexpr bool operator>(U128 a, U128 b) { return b < a; }
    friend constexpr bool operator<=(U128 a, U128 b) { return !(b < a); }
    friend constexpr bool operator>=(U128 a, U128 b) { return !(a < b); }
    constexpr U128& operator<<=(int n) { return *this = *this << n; }
    constexpr U128& operator|=(U128 b) { return *this = *this | b; }

private:
    static constexpr U128 Make(std::uint64_t high, std::uint64_t low) {
        U128 result(low);
        result.high_ = high;
        return result;
    }
    // In 32-bit halves.
    static constexpr U128 Multiply64(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
        const std::uint64_t low = a0 * b0, middle1 = a1 * b0, middle2 = a0 * b1, high = a1 * b1;
        // Each term is below 2^32, so the sum cannot overflow. With a = b = 2^64 - 1 it is
        // 0xFFFFFFFE + 1 + 1 = 2^32, giving carry 1.
        const std::uint64_t carry = ((low >> 32) + (middle1 & 0xFFFFFFFFu) + (middle2 & 0xFFFFFFFFu)) >> 32;
        return Make(high + (middle1 >> 32) + (middle2 >> 32) + carry, low + (middle1 << 32) + (middle2 << 32));
    }
    static constexpr int BitLength(U128 a) {
        // Zero gives 0, since countl_zero of a zero limb is 64.
        return a.high_ != 0 ? 128 - std::countl_zero(a.high_) : 64 - std::countl_zero(a.low_);
    }
    // Bit by bit: the 64-bit CPUs never come here.
    static constexpr U128 DivideWithRemainder(U128 a, U128 b, U128* remainder) {
        U128 quotient;
        const int shift = BitLength(a) - BitLength(b);
        // A negative shift means a < b: the quotient stays 0 and a itself is the remainder.
        if (shift >= 0) {
            U128 divisor = b << shift;
            for (int bit = shift; bit >= 0; --bit) {
                quotient <<= 1;
                if (!(a < divisor)) {
                    a = a - divisor;
                    quotient |= 1;
                }
                divisor = divisor >> 1;
            }
        }
        if (remainder != nullptr) *remainder = a;
        return quotient;
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};
#endif

}  // namespace zemras::detail
