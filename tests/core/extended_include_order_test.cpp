// <cmath> before the extended header, on purpose: libc++'s <cmath> asks
// std::numeric_limits of the type its isinf and isnan are called with, so
// the header's specialisation of the limits must come before its first call.
#include <cmath>

#include "zemras/extended.h"

#include <gtest/gtest.h>

namespace {

using zemras::Extended;
using Limits = std::numeric_limits<Extended>;

TEST(ExtendedIncludeOrder, LimitsAndClassificationAfterCmath) {
    static_assert(Limits::is_specialized && Limits::digits == 64);
    EXPECT_TRUE(isinf(Limits::infinity()));
    EXPECT_TRUE(isnan(Limits::quiet_NaN()));
    EXPECT_TRUE(isfinite(Limits::max()));
    EXPECT_TRUE(isinf(Limits::max() * 2));
    EXPECT_EQ(Limits::max().SignExponent(), 0x7FFE);
    EXPECT_EQ(Limits::denorm_min().Significand(), 1u);
}

}  // namespace
