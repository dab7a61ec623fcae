// Results are checked as the texts the user sees under Russian regional
// settings: written by FloatToStr with the decimal comma.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "zemras/errors.h"
#include "zemras/numtext.h"

template <typename Base = ::testing::Test>
class WithCommaSeparator : public Base {
protected:
    void SetUp() override {
        saved_ = zemras::DecimalSeparator();
        zemras::SetDecimalSeparator(',');
    }
    void TearDown() override { zemras::SetDecimalSeparator(saved_); }

private:
    char saved_ = '.';
};

inline std::string Text(double value) { return zemras::FloatToStr(value); }

// Runs a calculation that must stop with the overflow fault and its message.
template <typename Calculation>
void ExpectOverflow(Calculation calculation) {
    try {
        calculation();
        ADD_FAILURE() << "the calculation returned instead of raising EOverflow";
    } catch (const zemras::EOverflow& e) {
        EXPECT_EQ(e.Message(), "Floating point overflow");
    }
}
