// Field text to number and back, the error texts, and the key filter.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "exact_reading.h"
#include "extended_literal.h"
#include "zemras/errors.h"
#include "zemras/numtext.h"

namespace {

using zemras::Extended;
using zemras::FloatToStr;
using zemras::StrToFloat;
using zemras_test::operator""_ext;
// The same calls on a double and on an Extended, whichever its back end.
using std::fabs;
using std::isfinite;
using std::isinf;
using std::signbit;

using Limits = std::numeric_limits<Extended>;

// Sets the process-wide separator for one test and puts the old one back.
class SeparatorScope {
public:
    explicit SeparatorScope(char separator) : saved_(zemras::DecimalSeparator()) {
        zemras::SetDecimalSeparator(separator);
    }
    ~SeparatorScope() { zemras::SetDecimalSeparator(saved_); }

private:
    char saved_;
};

std::string RejectionMessage(const std::string& text) { return "'" + text + "' is not a valid floating point value"; }

// Either StrToFloat returns a finite number, or it raises EConvertError
// quoting the text exactly; anything else fails the test.
void ExpectNumberOrQuotedRejection(const std::string& text) {
    try {
        EXPECT_TRUE(isfinite(StrToFloat(text))) << "text of " << text.size() << " bytes";
    } catch (const zemras::EConvertError& error) {
        EXPECT_EQ(error.Message(), RejectionMessage(text)) << "text of " << text.size() << " bytes";
    }
}

void ExpectRejected(const std::string& text) {
    try {
        const Extended value = StrToFloat(text);
        ADD_FAILURE() << "'" << text << "' was read as " << static_cast<double>(value);
    } catch (const zemras::EConvertError& error) {
        EXPECT_EQ(error.Message(), RejectionMessage(text));
    }
}

// StrToFloat accepts exactly the texts the exact reading accepts within the
// extended range, and reads them within the tolerance of the scaling.
void ExpectTheExactReading(const std::string& text) {
    const std::string shown = text.size() <= 80 ? text : text.substr(0, 40) + "..." + text.substr(text.size() - 20);
    try {
        const Extended value = StrToFloat(text);
        EXPECT_EQ(exact::Disagreement(text, zemras::DecimalSeparator(), &value), "") << shown;
    } catch (const zemras::EConvertError& error) {
        EXPECT_EQ(error.Message(), RejectionMessage(text));
        EXPECT_EQ(exact::Disagreement(text, zemras::DecimalSeparator(), nullptr), "") << shown;
    }
}

// ---------------------------------------------------------------------------
// Texts the user may leave in a field, under the Russian decimal comma.

struct Reading {
    const char* text;
    Extended value;
};

// An exact value written as a decimal with the point.
Extended Exact(const char* decimal) { return zemras::DecimalToExtended(decimal); }

class StrToFloatUnderComma : public ::testing::TestWithParam<Reading> {
protected:
    SeparatorScope comma_{','};
};

TEST_P(StrToFloatUnderComma, ReadsTheNumber) {
    const Reading& row = GetParam();
    const Extended value = StrToFloat(row.text);
    EXPECT_EQ(value, row.value) << "'" << row.text << "'";
    EXPECT_EQ(signbit(value), signbit(row.value)) << "'" << row.text << "'";
}

INSTANTIATE_TEST_SUITE_P(Table, StrToFloatUnderComma,
                         ::testing::Values(Reading{" 2,5 ", 2.5_ext}, Reading{"+2,5", 2.5_ext},
                                           Reading{"-2,5", -2.5_ext}, Reading{",5", 0.5_ext}, Reading{"5,", 5},
                                           Reading{",", 0}, Reading{"-,", -0.0_ext}, Reading{"0,25", 0.25_ext},
                                           Reading{"007", 7}, Reading{"1e3", 1000}, Reading{"1E3", 1000},
                                           Reading{"1,5e-2", 0.015_ext}, Reading{"1E", 1}, Reading{"1E+", 1},
                                           Reading{"1e-", 1}, Reading{",E5", 0}, Reading{"1e0500", 1e500_ext},
                                           Reading{"91,3585", 91.3585_ext}, Reading{"-0", -0.0_ext},
                                           Reading{"   1,08", 1.08_ext}, Reading{"1E-4932", 1e-4932_ext},
                                           // 20 significant digits at the top of the exact
                                           // accumulator: 2^64 - 1, 2^64, 2^64 + 3 (a tie, to
                                           // even) and 2^64 scaled down.
                                           Reading{"18446744073709551615", Exact("18446744073709551615")},
                                           Reading{"18446744073709551616", Exact("18446744073709551616")},
                                           Reading{"18446744073709551619", Exact("18446744073709551620")},
                                           Reading{"1844674407370955161,6", Exact("1844674407370955161.6")},
                                           Reading{"18446744073709551609", Exact("18446744073709551609")}));

class StrToFloatRejectsUnderComma : public ::testing::TestWithParam<const char*> {
protected:
    SeparatorScope comma_{','};
};

TEST_P(StrToFloatRejectsUnderComma, QuotingTheTextExactly) { ExpectRejected(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Table, StrToFloatRejectsUnderComma,
                         ::testing::Values("2.5", "", "   ", "+", "-", "- 5", "1 000", "1,00,5", "E5", "\t1", "1e5000",
                                           "1e-5000", "1,2e4932", "2,5\t", "++1", "0x10", "INF", "1,5 e3", "Ё", "1Ё"));

// The error box shows the message with a period added.
TEST(ErrorBoxText, RejectedFieldTexts) {
    SeparatorScope comma(',');
    const struct {
        const char* text;
        const char* box;
    } rows[] = {
        {"2.5", "'2.5' is not a valid floating point value."},
        {"", "'' is not a valid floating point value."},
    };
    for (const auto& row : rows) {
        try {
            StrToFloat(row.text);
            ADD_FAILURE() << "'" << row.text << "' was accepted";
        } catch (const zemras::EConvertError& error) {
            EXPECT_EQ(zemras::ErrorBoxText(error.what()), row.box);
        }
    }
}

TEST(ErrorBoxText, ArithmeticFaults) {
    const struct {
        zemras::Exception error;
        const char* box;
    } rows[] = {
        {zemras::EInvalidOp(), "Invalid floating point operation."},
        {zemras::EOverflow(), "Floating point overflow."},
        {zemras::EConvertError(RejectionMessage("1Ё")), "'1Ё' is not a valid floating point value."},
    };
    for (const auto& row : rows) EXPECT_EQ(zemras::ErrorBoxText(row.error.Message()), row.box);
    // A message ending in a character at or below the period gets none.
    EXPECT_EQ(zemras::ErrorBoxText("x."), "x.");
    EXPECT_EQ(zemras::ErrorBoxText("x "), "x ");
}

// ---------------------------------------------------------------------------
// Values too large or too small for a double: the conversion passes, the
// store of the calculation decides.

TEST(StoreDouble, BeyondTheDoubleRangeIsAnOverflowOnStore) {
    SeparatorScope comma(',');
    for (const char* text : {"1e499", "1e500", "-1e500", "1,8e308"}) {
        const Extended value = StrToFloat(text);
        try {
            zemras::StoreDouble(value);
            ADD_FAILURE() << text << " was stored";
        } catch (const zemras::EOverflow& error) {
            EXPECT_EQ(error.Message(), "Floating point overflow");
        }
    }
    const double tiny = zemras::StoreDouble(StrToFloat("1E-400"));
    EXPECT_EQ(tiny, 0.0);
    EXPECT_FALSE(signbit(tiny));
    EXPECT_EQ(zemras::StoreDouble(StrToFloat("1,5")), 1.5);
    EXPECT_THROW(zemras::StoreDouble(Limits::quiet_NaN()), zemras::EInvalidOp);
}

// ---------------------------------------------------------------------------
// Number to text.

struct Writing {
    Extended value;
    const char* text;  // with the comma
};

const double kPointOne = 0.1;
const double kPointTwo = 0.2;

class FloatToStrUnderComma : public ::testing::TestWithParam<Writing> {
protected:
    SeparatorScope comma_{','};
};

TEST_P(FloatToStrUnderComma, WritesTheText) { EXPECT_EQ(FloatToStr(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Table, FloatToStrUnderComma,
    ::testing::Values(Writing{2.5_ext, "2,5"}, Writing{-3.25_ext, "-3,25"}, Writing{100, "100"}, Writing{0, "0"},
                      Writing{-0.0_ext, "0"}, Writing{0.5_ext, "0,5"}, Writing{0.05_ext, "0,05"},
                      Writing{1e-4_ext, "0,0001"}, Writing{1e-5_ext, "1E-5"}, Writing{1e-6_ext, "1E-6"},
                      Writing{1.5e-7_ext, "1,5E-7"}, Writing{1.0_ext / 3, "0,333333333333333"},
                      Writing{2.0_ext / 3, "0,666666666666667"}, Writing{7.0_ext / 3, "2,33333333333333"},
                      Writing{kPointOne + kPointTwo, "0,3"}, Writing{1e15_ext - 1, "999999999999999"},
                      Writing{1e15_ext, "1E15"}, Writing{1234567890123456.0_ext, "1,23456789012346E15"},
                      Writing{1e20_ext, "1E20"}, Writing{1e100_ext, "1E100"},
                      // The 16th digit alone decides, after rounding to 18 digits: a
                      // deliberate double rounding.
                      Writing{0.1234567890123454996_ext, "0,123456789012346"},
                      Writing{0.1234567890123454_ext, "0,123456789012345"},
                      // A carry out of the first digit.
                      Writing{0.99999999999999996_ext, "1"}, Writing{9999999999999999.0_ext, "1E16"},
                      Writing{99999.99999999999_ext, "100000"}, Writing{0.000099999999999999996_ext, "0,0001"},
                      Writing{123456789012345.6_ext, "123456789012346"}, Writing{0.00012345_ext, "0,00012345"},
                      Writing{-1e-100_ext, "-1E-100"}, Writing{Limits::max(), "1,18973149535723E4932"},
                      Writing{Limits::denorm_min(), "3,64519953188247E-4951"}, Writing{Limits::infinity(), "INF"},
                      Writing{-Limits::infinity(), "-INF"}, Writing{Limits::quiet_NaN(), "NAN"}));

// Under the point separator the comma is no number, and results are written
// with a point.
TEST(PointSeparator, ReadsAndWritesThePoint) {
    SeparatorScope point('.');
    ExpectRejected("0,25");
    ExpectRejected("1,08");
    EXPECT_EQ(StrToFloat("0.25"), 0.25_ext);
    EXPECT_EQ(StrToFloat(" -.5 "), -0.5_ext);
    EXPECT_EQ(StrToFloat("."), 0);
    EXPECT_EQ(FloatToStr(2.5_ext), "2.5");
    EXPECT_EQ(FloatToStr(1.5e-7_ext), "1.5E-7");
    EXPECT_EQ(FloatToStr(2.0_ext / 3), "0.666666666666667");
    EXPECT_EQ(FloatToStr(1234567890123456.0_ext), "1.23456789012346E15");
}

// Texts that do not come from the window name their separator: the process
// one is neither read nor changed.
TEST(ExplicitSeparator, ReadsAndWritesWithTheGivenOne) {
    SeparatorScope point('.');
    EXPECT_EQ(StrToFloat("2,5", ','), 2.5_ext);
    EXPECT_EQ(StrToFloat("2.5", '.'), 2.5_ext);
    ExpectRejected("2,5");
    EXPECT_EQ(FloatToStr(2.5_ext, ','), "2,5");
    EXPECT_EQ(FloatToStr(1.5e-7_ext, ','), "1,5E-7");
    EXPECT_EQ(zemras::DecimalSeparator(), '.');
}

// An exact decimal becomes the extended value nearest it: beyond 2^64 and
// with more digits than any single reading step keeps.
TEST(DecimalToExtended, NearestExtendedValue) {
    using zemras::DecimalToExtended;
    EXPECT_EQ(DecimalToExtended("64.9"), 64.9_ext);
    EXPECT_EQ(DecimalToExtended("-0.5"), -0.5_ext);
    EXPECT_EQ(DecimalToExtended("18446744073709551616"), 18446744073709551616.0_ext);
    // 2^64 + 1 is a tie between 2^64 and 2^64 + 2: even wins.
    EXPECT_EQ(DecimalToExtended("18446744073709551617"), 18446744073709551616.0_ext);
    EXPECT_EQ(DecimalToExtended("18446744073709551617.000000000000000000001"), 18446744073709551618.0_ext);
    EXPECT_EQ(FloatToStr(DecimalToExtended("1234567.123456789012345678901234"), ','), "1234567,12345679");
    for (const char* bad : {"", "-", ".", "1,5", "1e5", " 1", "1.2.3"}) {
        EXPECT_THROW(DecimalToExtended(bad), zemras::EConvertError) << bad;
    }
    EXPECT_THROW(DecimalToExtended("1" + std::string(5000, '0')), zemras::EOverflow);
}

// The C library's own locale writes a comma under Russian settings; the
// conversions do not follow it.
TEST(PointSeparator, IndependentOfTheCLibraryLocale) {
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) GTEST_SKIP() << "ru_RU.UTF-8 is not generated";
    SeparatorScope point('.');
    EXPECT_EQ(FloatToStr(2.5_ext), "2.5");
    EXPECT_EQ(StrToFloat("2.5"), 2.5_ext);
    {
        SeparatorScope comma(',');
        EXPECT_EQ(FloatToStr(1.5e-7_ext), "1,5E-7");
        EXPECT_EQ(StrToFloat("1,5"), 1.5_ext);
    }
    std::setlocale(LC_ALL, "C");
}

// ---------------------------------------------------------------------------
// The floating-point environment around the conversion. WebAssembly has
// none (no flags, no traps): its C library names no exception, and these
// tests are left out there.
#if defined(FE_INEXACT)

class FloatingPointEnvironment : public ::testing::Test {
protected:
    void SetUp() override { std::fegetenv(&saved_); }
    void TearDown() override { std::fesetenv(&saved_); }

private:
    std::fenv_t saved_;
};

TEST_F(FloatingPointEnvironment, FlagsAreLeftAsFound) {
    SeparatorScope comma(',');
    // Inexact, underflow, overflow, and the scaling by a large power of ten.
    const char* texts[] = {"91,3585", "1E-4950", "1,2e4932", "1e100", "0,1e-4940", "1e5000"};
    for (int raisedBefore : {0, FE_INEXACT, FE_OVERFLOW | FE_UNDERFLOW}) {
        for (const char* text : texts) {
            std::feclearexcept(FE_ALL_EXCEPT);
            if (raisedBefore != 0) std::feraiseexcept(raisedBefore);
            // Some CPUs raise inexact along with an overflow or underflow.
            const int found = std::fetestexcept(FE_ALL_EXCEPT);
            EXPECT_EQ(found & ~FE_INEXACT, raisedBefore & ~FE_INEXACT);
            try {
                StrToFloat(text);
            } catch (const zemras::EConvertError&) {
            }
            EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), found) << text;
        }
    }
}

TEST_F(FloatingPointEnvironment, UnmaskedFaultsDoNotTrapInside) {
    SeparatorScope comma(',');
    std::feclearexcept(FE_ALL_EXCEPT);
    if (feenableexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO | FE_UNDERFLOW | FE_INEXACT) == -1) {
        GTEST_SKIP() << "floating-point faults do not trap on this CPU";
    }
    bool rejected = false;
    try {
        StrToFloat("1,2e4932");
    } catch (const zemras::EConvertError&) {
        rejected = true;
    }
    // Inexact steps of the long accumulator and of the scaling by a large
    // power of ten, and an underflow.
    const Extended longNumber = StrToFloat("1234567890123456789012345,5");
    const Extended large = StrToFloat("1e100");
    const Extended tiny = StrToFloat("1E-4950");
    const Extended third = StrToFloat("0,333");
    const int traps = fegetexcept();
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_TRUE(rejected);
    EXPECT_EQ(traps, FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO | FE_UNDERFLOW | FE_INEXACT);
    EXPECT_EQ(raised, 0);
    EXPECT_LE(fabs(longNumber - 1234567890123456789012345.5_ext), 1e6);
    EXPECT_EQ(large, 1e100_ext);
    EXPECT_GT(tiny, 0);
    EXPECT_EQ(third, 0.333_ext);
}

#endif  // FE_INEXACT

// ---------------------------------------------------------------------------
// Every text FloatToStr writes is read back to the same text, and agrees
// with the value to 15 significant digits, under either separator.

Extended ExtendedFromBits(std::uint64_t significand, unsigned exponentAndSign) {
    // Only valid encodings: the explicit integer bit is set exactly when the
    // exponent is not zero.
    const unsigned exponent = exponentAndSign & 0x7FFF;
    significand = exponent == 0 ? significand & ~(1ULL << 63) : significand | (1ULL << 63);
    return Extended::FromBits(significand, static_cast<std::uint16_t>(exponentAndSign));
}

void ExpectReadBack(Extended value) {
    const std::string text = FloatToStr(value);
    Extended back = 0;
    try {
        back = StrToFloat(text);
    } catch (const zemras::EConvertError& error) {
        ADD_FAILURE() << error.Message();
        return;
    }
    ASSERT_EQ(FloatToStr(back), text);
    // 15 digits are within half a unit of the 15th digit, plus one unit of
    // a subnormal's last bit.
    const Extended slack = fabs(value) < Limits::min() ? Limits::denorm_min() : Extended(0);
    ASSERT_LE(fabs(back - value), 5.0001e-15_ext * fabs(value) + slack) << text;
}

TEST(FloatToStrProperty, TextIsReadBackUnderEitherSeparator) {
    constexpr std::uint64_t kFixedStart = 0x5A3E7A5D2024ULL;
    std::mt19937_64 random(kFixedStart);
    for (char separator : {',', '.'}) {
        SeparatorScope scope(separator);
        for (int i = 0; i < 20000; ++i) {
            double asDouble;
            const std::uint64_t bits = random();
            std::memcpy(&asDouble, &bits, sizeof asDouble);
            if (isfinite(asDouble)) ExpectReadBack(asDouble);

            const Extended asExtended = ExtendedFromBits(random(), static_cast<unsigned>(random() % 0xFFFF) & 0xFFFF);
            if (isfinite(asExtended)) ExpectReadBack(asExtended);
            if (HasFatalFailure()) return;
        }
    }
}

// Well-formed numbers of all sizes read as the slow exact reading does: the
// same texts accepted, and the value within one unit of the last bit where
// one scaling by an exact power of ten suffices, within two where a net
// exponent below -4932 divides in more steps.
TEST(StrToFloatProperty, AgreesWithTheExactReading) {
    SeparatorScope comma(',');
    constexpr std::uint64_t kFixedStart = 20240611ULL;
    std::mt19937_64 random(kFixedStart);
    for (int i = 0; i < 20000; ++i) {
        // Mostly up to 40 digits, so that the accumulator goes past 2^64;
        // now and then a long run of zeros behind them.
        std::string digits;
        for (int n = 1 + static_cast<int>(random() % 40); n > 0; --n) digits += static_cast<char>('0' + random() % 10);
        if (i % 16 == 0) digits += std::string(random() % 4900, '0');
        const std::size_t point = random() % (digits.size() + 1);
        const std::string mantissa = digits.substr(0, point) + "," + digits.substr(point);
        const int exponent = static_cast<int>(random() % 9999) - 4999;
        const std::string text = i % 8 == 1 ? mantissa : mantissa + "e" + std::to_string(exponent);
        ExpectTheExactReading(text);
        // Without an exponent and with an exact accumulator the reading is
        // the correctly rounded decimal.
        if (i % 8 == 1 && digits.size() <= 19) {
            const std::string decimal = digits.substr(0, point) + "." + digits.substr(point) + "0";
            EXPECT_EQ(exact::UlpsApart(exact::PartsOf(Exact(decimal.c_str())), exact::Read(text, ',').value), 0u)
                << text;
        }
        if (HasFailure()) return;
    }
}

// ---------------------------------------------------------------------------
// Texts nobody types but a paste can leave: always a number or the message.

TEST(StrToFloatBadInput, ReturnsANumberOrQuotesTheText) {
    SeparatorScope comma(',');
    ExpectRejected("");
    ExpectRejected(std::string(1000, ' '));
    ExpectRejected(std::string(1 << 20, '7'));                         // the accumulator overflows
    ExpectRejected("0," + std::string(1000000, '3'));                  // so it does here
    EXPECT_EQ(StrToFloat(std::string(1 << 20, '0')), 0);               // but zeros never do
    EXPECT_EQ(StrToFloat("0," + std::string(1000000, '0') + "5"), 0);  // underflows to zero
    // Long texts of a plain value: the accumulator rounds at every digit
    // beyond the 19th, and the scaling brings the value back.
    EXPECT_NEAR(static_cast<double>(StrToFloat("1" + std::string(4000, '0') + "e-4000")), 1, 1e-15);
    EXPECT_EQ(StrToFloat("0," + std::string(4000, '0') + "1e4001"), 1);
    // A long accumulator and a very negative exponent: far from zero.
    EXPECT_EQ(FloatToStr(StrToFloat("1" + std::string(4931, '0') + "e-4999")), "1E-68");

    const std::string withNul(
        "1\0"
        "5",
        3);
    ExpectRejected(withNul);
    try {
        StrToFloat(withNul);
    } catch (const zemras::EConvertError& error) {
        EXPECT_EQ(error.Message().size(), RejectionMessage(withNul).size());
    }
    ExpectRejected(std::string("\0", 1));
    ExpectRejected(std::string("2,5\0", 4));

    constexpr std::uint64_t kFixedStart = 77ULL;
    std::mt19937_64 random(kFixedStart);
    const std::string alphabet = std::string("0123456789,.eE+- \t\x80\xD0\xB5") + '\0';
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = static_cast<int>(random() % 16); n > 0; --n) {
            text += i % 2 == 0 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        }
        ExpectNumberOrQuotedRejection(text);
    }
}

// ---------------------------------------------------------------------------
// The key filter of the numeric fields.

struct KeyCase {
    char32_t typed;
    bool discarded;
};

class KeyFilter : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFilter, DiscardsLettersOnly) {
    EXPECT_EQ(zemras::KeyFilterDiscards(GetParam().typed), GetParam().discarded)
        << "U+" << std::hex << static_cast<std::uint32_t>(GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyFilter,
    ::testing::Values(
        // Latin and Cyrillic letters, at the ends of each range.
        KeyCase{U'A', true}, KeyCase{U'Z', true}, KeyCase{U'a', true}, KeyCase{U'z', true}, KeyCase{U'e', true},
        KeyCase{U'E', true}, KeyCase{U'А', true}, KeyCase{U'Я', true}, KeyCase{U'а', true}, KeyCase{U'я', true},
        KeyCase{U'ж', true},
        // Ё, ё and the neighbours of each range pass.
        KeyCase{U'Ё', false}, KeyCase{U'ё', false}, KeyCase{U'\u040F', false}, KeyCase{U'\u0450', false},
        KeyCase{U'@', false}, KeyCase{U'[', false}, KeyCase{U'`', false}, KeyCase{U'{', false},
        // Every character of Windows-1251 codes 128 to 191, in code order (152
        // has none): the letters і, ў, ђ, є, ї, ј, љ, њ, ћ, ќ, џ and the rest pass.
        KeyCase{U'\u0402', false}, KeyCase{U'\u0403', false}, KeyCase{U'\u201A', false}, KeyCase{U'\u0453', false},
        KeyCase{U'\u201E', false}, KeyCase{U'\u2026', false}, KeyCase{U'\u2020', false}, KeyCase{U'\u2021', false},
        KeyCase{U'\u20AC', false}, KeyCase{U'\u2030', false}, KeyCase{U'\u0409', false}, KeyCase{U'\u2039', false},
        KeyCase{U'\u040A', false}, KeyCase{U'\u040C', false}, KeyCase{U'\u040B', false}, KeyCase{U'\u040F', false},
        KeyCase{U'\u0452', false}, KeyCase{U'\u2018', false}, KeyCase{U'\u2019', false}, KeyCase{U'\u201C', false},
        KeyCase{U'\u201D', false}, KeyCase{U'\u2022', false}, KeyCase{U'\u2013', false}, KeyCase{U'\u2014', false},
        KeyCase{U'\u2122', false}, KeyCase{U'\u0459', false}, KeyCase{U'\u203A', false}, KeyCase{U'\u045A', false},
        KeyCase{U'\u045C', false}, KeyCase{U'\u045B', false}, KeyCase{U'\u045F', false}, KeyCase{U'\u00A0', false},
        KeyCase{U'\u040E', false}, KeyCase{U'\u045E', false}, KeyCase{U'\u0408', false}, KeyCase{U'\u00A4', false},
        KeyCase{U'\u0490', false}, KeyCase{U'\u00A6', false}, KeyCase{U'\u00A7', false}, KeyCase{U'\u0401', false},
        KeyCase{U'\u00A9', false}, KeyCase{U'\u0404', false}, KeyCase{U'\u00AB', false}, KeyCase{U'\u00AC', false},
        KeyCase{U'\u00AD', false}, KeyCase{U'\u00AE', false}, KeyCase{U'\u0407', false}, KeyCase{U'\u00B0', false},
        KeyCase{U'\u00B1', false}, KeyCase{U'\u0406', false}, KeyCase{U'\u0456', false}, KeyCase{U'\u0491', false},
        KeyCase{U'\u00B5', false}, KeyCase{U'\u00B6', false}, KeyCase{U'\u00B7', false}, KeyCase{U'\u0451', false},
        KeyCase{U'\u2116', false}, KeyCase{U'\u0454', false}, KeyCase{U'\u00BB', false}, KeyCase{U'\u0458', false},
        KeyCase{U'\u0405', false}, KeyCase{U'\u0455', false}, KeyCase{U'\u0457', false},
        // Digits, punctuation, signs and the blank.
        KeyCase{U'0', false}, KeyCase{U'9', false}, KeyCase{U',', false}, KeyCase{U'.', false}, KeyCase{U'+', false},
        KeyCase{U'-', false}, KeyCase{U' ', false}, KeyCase{U'№', false},
        // Ctrl+C, Backspace, Enter, Ctrl+V, Ctrl+X.
        KeyCase{3, false}, KeyCase{8, false}, KeyCase{13, false}, KeyCase{22, false}, KeyCase{24, false}));

}  // namespace
