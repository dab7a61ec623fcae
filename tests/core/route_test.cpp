// The route calculation: chainages, section texts checked against the
// trench calculation run by hand on the same typed texts, and exact totals.
#include "zemras/route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "comma_separator.h"
#include "zemras/route_decimal.h"
#include "zemras/trench.h"

namespace {

using zemras::Chainage;
using zemras::ChainageText;
using zemras::DecimalSum;
using zemras::ParseChainage;
using zemras::PipeFamily;
using zemras::RoutePicket;
using zemras::RouteSection;
using zemras::SectionParameters;

// ---- Chainages -----------------------------------------------------------

struct ChainageCase {
    const char* text;
    const char* written;  // ChainageText under the comma
};

// A plain number is metres from the start, so 305 is three pickets of 100 m and 5 m more. Writing
// pads the metres to two digits, drops leading zeros of the picket and trailing zeros of the
// fraction. The last two rows sit at the limits of 18 whole and 18 fractional digits.
const ChainageCase kChainages[] = {
    {"ПК12+35,5", "ПК12+35,5"},
    {"пк12+35.5", "ПК12+35,5"},
    {"Пк 12 + 35,5", "ПК12+35,5"},
    {" \tПК12+35,50 ", "ПК12+35,5"},
    {"ПК3+5", "ПК3+05"},
    {"ПК3+05", "ПК3+05"},
    {"ПК0", "ПК0+00"},
    {"ПК0+00", "ПК0+00"},
    {"ПК007+0,25", "ПК7+00,25"},
    {"ПК1+99,999", "ПК1+99,999"},
    {"1235,5", "ПК12+35,5"},
    {"1235.5", "ПК12+35,5"},
    {"0", "ПК0+00"},
    {"305", "ПК3+05"},
    {"100,000", "ПК1+00"},
    {"123456789012345678", "ПК1234567890123456+78"},
    {"0,000000000000000001", "ПК0+00,000000000000000001"},
};

TEST(RouteChainage, ReadAndWrittenExactly) {
    for (const ChainageCase& c : kChainages) {
        SCOPED_TRACE(c.text);
        // ParseChainage takes no separator because it reads comma and point alike; the separator
        // given to ChainageText affects the writing alone.
        EXPECT_EQ(ChainageText(ParseChainage(c.text), ','), c.written);
    }
    EXPECT_EQ(ChainageText(ParseChainage("ПК12+35,5"), '.'), "ПК12+35.5");
    // A chainage is held as a whole number and a count of fractional digits: 1235.5 is 12355 with
    // one digit, so no binary rounding enters.
    EXPECT_EQ(ParseChainage("ПК12+35,5"), (Chainage{12355, 1}));
}

TEST(RouteChainage, NonChainagesAreRejectedQuotingTheText) {
    // Several rows are one step past a limit: 100 metres after a picket, 19 whole digits, a
    // 17-digit picket that makes 19 with its metres, and 19 fractional digits. PK12+00 is in Latin
    // letters, which do not count as the Cyrillic prefix.
    const char* kBad[] = {
        "",
        " ",
        "ПК",
        "ПК+5",
        "ПК12+",
        "ПК12+100",
        "ПК12+35,5,1",
        "ПК12 35",
        "12a",
        "-5",
        "ПК-1+00",
        "1e3",
        ",5",
        "5,",
        "PK12+00",
        "П12+00",
        "ПК12++1",
        "1 000",
        "1234567890123456789",
        "ПК12345678901234567+00",
        "0,0000000000000000001",
    };
    for (const char* text : kBad) {
        SCOPED_TRACE(text);
        try {
            ParseChainage(text);
            ADD_FAILURE() << "accepted";
        } catch (const zemras::ERouteError& e) {
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test. The wording after the quoted text and the first words stays free to
            // change.
            EXPECT_EQ(e.Message().rfind("'" + std::string(text) + "' не пикет", 0), 0u) << e.Message();
        }
    }
}

TEST(RouteChainage, OrderAndDifference) {
    EXPECT_LT(zemras::CompareChainages(ParseChainage("ПК12+35,1"), ParseChainage("ПК13")), 0);
    // Order goes by value and not by the digits typed: trailing zeros in the fraction must not
    // make two equal chainages differ.
    EXPECT_EQ(zemras::CompareChainages(ParseChainage("1300"), ParseChainage("ПК13+00,000")), 0);
    EXPECT_GT(zemras::CompareChainages(ParseChainage("0,000000000000000001"), ParseChainage("0")), 0);
    // The difference is the second chainage less the first, 1300 - 1235.1 = 64.9, and is written
    // with a point whatever separator was typed.
    EXPECT_EQ(zemras::ChainageDifference(ParseChainage("ПК12+35,1"), ParseChainage("ПК13+00")), "64.9");
    EXPECT_EQ(zemras::ChainageDifference(ParseChainage("ПК13"), ParseChainage("ПК12+35,1")), "-64.9");
    // This result has 36 significant digits, far more than a floating-point type here can hold, so
    // the subtraction has to be done in decimal.
    EXPECT_EQ(zemras::ChainageDifference(ParseChainage("0,000000000000000001"), ParseChainage("123456789012345678")),
              "123456789012345677.999999999999999999");
    EXPECT_DOUBLE_EQ(zemras::ChainageMetres(ParseChainage("ПК12+35,5")), 1235.5);
}

// ---- Numbers of a route -------------------------------------------------

TEST(RouteNumber, CommaAndPointAlikeWithTheTrenchTabsMessages) {
    EXPECT_EQ(zemras::ReadRouteNumber("1,5"), 1.5);
    EXPECT_EQ(zemras::ReadRouteNumber("1.5"), 1.5);
    EXPECT_EQ(zemras::ReadRouteNumber(" 2 "), 2.0);
    // A number too small for a double quietly becomes zero, whereas 1e400 at the end of this test
    // is too large and raises an overflow, not a conversion error.
    EXPECT_EQ(zemras::ReadRouteNumber("1E-400"), 0.0);
    for (const char* text : {"", "1,5.2", "1.5,2", "\t1", "- 5", "abc"}) {
        SCOPED_TRACE(text);
        try {
            zemras::ReadRouteNumber(text);
            ADD_FAILURE() << "accepted";
        } catch (const zemras::EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
    ExpectOverflow([] { zemras::ReadRouteNumber("1e400"); });
}

// ---- Sections ------------------------------------------------------------

RoutePicket Picket(const char* chainage, const char* depth) {
    return {ParseChainage(chainage), zemras::ReadRouteNumber(depth)};
}

// The same section typed into the trench tab by hand: the shown average
// depth and length texts, the parameters as typed, the hidden fields, all
// read with StrToFloat under the comma; the seven results as written.
std::array<std::string, 7> ByHand(const std::string& depth, const std::string& length, const char* width,
                                  const char* slope, const char* diameter, const char* sand, bool wells,
                                  PipeFamily pipe) {
    // StoreDouble narrows the extended value to a double, as a calculation input is stored.
    // StrToFloat uses the process-wide separator here, so callers must have the comma in force.
    auto read = [](const std::string& text) { return zemras::StoreDouble(zemras::StrToFloat(text)); };
    // The fields are filled by position: depth, width, slope, length, diameter, sand, then the two
    // allowances in percent. Swapping two of them would still compile.
    zemras::TrenchInput in{
        read(depth), read(width), read(slope), read(length), read(diameter), read(sand), read(wells ? "1" : "0"),
        read("0")};
    const zemras::TrenchResult r =
        pipe == PipeFamily::Steel ? zemras::CalcTrenchSteel(in) : zemras::CalcTrenchPlastic(in);
    // This order must match RouteSection::VolumeTexts, which is compared with the array element by
    // element.
    return {Text(r.MachineExcavation), Text(r.ManualFinishing), Text(r.Backfill),  Text(r.ManualBackfill),
            Text(r.ExcessSoil),        Text(r.SandVolume),      Text(r.PipeVolume)};
}

// The inputs stay as texts so that the route calculation and ByHand each read them for themselves.
// The last two fields are worked out independently of both.
struct SectionCase {
    const char* startChainage;
    const char* startDepth;
    const char* endChainage;
    const char* endDepth;
    const char* width;
    const char* slope;
    const char* diameter;
    const char* sand;
    PipeFamily pipe;
    bool wells;
    // For the second row this is 1235.1 - 100 = 1135.1.
    const char* length;        // shown length, worked out by hand
    // The mean of the two depths; for the last row (0.5 + 0.333) / 2 = 0.4165.
    const char* averageDepth;  // shown average depth
};

// A route with a depth changing at every picket, parameters changing along
// it, both pipe families and the wells option.
const SectionCase kRoute[] = {
    {"ПК0+00", "2", "ПК1+00", "2", "1", "0,5", "200", "0,1", PipeFamily::Plastic, false, "100", "2"},
    {"ПК1+00", "2", "ПК12+35,1", "1,2", "1", "0,5", "200", "0,1", PipeFamily::Plastic, true, "1135,1", "1,6"},
    {"ПК12+35,1", "1,2", "ПК13+00", "2,4", "0,8", "0,25", "315", "0,15", PipeFamily::Steel, false, "64,9", "1,8"},
    {"ПК13+00", "2,4", "1312,37", "1,75", "1,2", "0,67", "110", "0,1", PipeFamily::Steel, true, "12,37", "2,075"},
    {"1312,37", "1,75", "ПК14+00,003", "0,5", "0,6", "0", "1420", "0,3", PipeFamily::Plastic, true, "87,633", "1,125"},
    {"ПК14+00,003", "0,5", "ПК15", "0,333", "0,9", "1,25", "50", "0", PipeFamily::Steel, false, "99,997", "0,4165"},
};

// ByHand reads and writes with the process-wide separator, so the fixture sets the comma around
// each test.
class RouteSectionTest : public WithCommaSeparator<> {};

TEST_F(RouteSectionTest, EverySectionIsTheTrenchTabByHand) {
    for (const SectionCase& c : kRoute) {
        SCOPED_TRACE(std::string(c.startChainage) + " - " + c.endChainage);
        const SectionParameters parameters{zemras::ReadRouteNumber(c.width),
                                           zemras::ReadRouteNumber(c.slope),
                                           zemras::ReadRouteNumber(c.diameter),
                                           zemras::ReadRouteNumber(c.sand),
                                           c.pipe,
                                           c.wells};
        const RouteSection s = zemras::CalcRouteSection(Picket(c.startChainage, c.startDepth),
                                                        Picket(c.endChainage, c.endDepth), parameters, ',');
        EXPECT_EQ(s.LengthText, c.length);
        EXPECT_EQ(s.AverageDepthText, c.averageDepth);
        // ByHand is given the shown length and average depth. A section calculated from unrounded
        // values could differ from these texts in the last digit.
        EXPECT_EQ(s.VolumeTexts,
                  ByHand(c.averageDepth, c.length, c.width, c.slope, c.diameter, c.sand, c.wells, c.pipe));
        // The wells option reaches the calculation as an allowance of 1 percent, or 0 when it is
        // off.
        EXPECT_EQ(s.Input.WellAllowancePct, c.wells ? 1.0 : 0.0);
        EXPECT_EQ(s.Input.ExtraAllowancePct, 0.0);
    }
}

// The trench holds (1 + 0.5*2)*2*100 = 400 cubic metres, of which 3 percent, 12, is finished by
// hand and 388 dug by machine. Wells add 1 percent to both: 391.88 and 12.12.
TEST_F(RouteSectionTest, TheTrenchTabsWorkedExampleOverOneHundredMetres) {
    const SectionParameters plastic{1, 0.5, 200, 0.1, PipeFamily::Plastic, false};
    const RoutePicket start = Picket("ПК0", "2"), end = Picket("ПК1", "2");
    using Texts = std::array<std::string, 7>;
    EXPECT_EQ(zemras::CalcRouteSection(start, end, plastic, ',').VolumeTexts,
              (Texts{"388", "12", "295,5", "91,3585", "3,1415", "10", "3,1415"}));
    SectionParameters steelWithWells = plastic;
    steelWithWells.Pipe = PipeFamily::Steel;
    steelWithWells.Wells = true;
    EXPECT_EQ(zemras::CalcRouteSection(start, end, steelWithWells, ',').VolumeTexts,
              (Texts{"391,88", "12,12", "345,42", "45,307085", "3,272915", "10", "3,1415"}));
    // Texts under the point read back the same.
    EXPECT_EQ(zemras::CalcRouteSection(start, end, plastic, '.').VolumeTexts[2], "295.5");
}

TEST_F(RouteSectionTest, PicketsMustIncrease) {
    const SectionParameters p{1, 0.5, 200, 0.1, PipeFamily::Plastic, false};
    // The first pair has zero length and the second runs backwards, from 100 m to 99.99 m. Both
    // are refused, so the order must be strictly increasing.
    for (auto [from, to] : {std::pair{"ПК1+00", "ПК1+00"}, std::pair{"ПК1+00", "99,99"}}) {
        try {
            zemras::CalcRouteSection(Picket(from, "2"), Picket(to, "2"), p, ',');
            ADD_FAILURE() << from << " - " << to;
        } catch (const zemras::ERouteError& e) {
            EXPECT_NE(e.Message().find("пикеты должны возрастать"), std::string::npos) << e.Message();
        }
    }
}

TEST_F(RouteSectionTest, OverflowOfTheCalculationStopsTheSection) {
    // The diameter is squared: 1e200 mm is 1e197 m, whose square of 1e394 is beyond a double
    // although the input itself fits.
    const SectionParameters huge{1, 0.5, 1e200, 0.1, PipeFamily::Steel, false};
    ExpectOverflow([&] { zemras::CalcRouteSection(Picket("0", "2"), Picket("100", "2"), huge, ','); });
    // The trench volume still fits at about 1e300*2*100 = 2e302. It is the sand, 1e300*1e10*100 =
    // 1e312, that overflows.
    const SectionParameters wide{1e300, 0.5, 200, 1e10, PipeFamily::Plastic, false};
    ExpectOverflow([&] { zemras::CalcRouteSection(Picket("0", "2"), Picket("100", "2"), wide, ','); });
}

// ---- Exact totals ---------------------------------------------------------

// An exact sum done the slow way, independent of DecimalSum: every text
// becomes a string of digits at a fixed scale, added or subtracted digit by
// digit in sign and magnitude.
class SlowSum {
public:
    // Takes well-formed texts alone and checks nothing. "0,25" becomes the digits 025 with two of
    // them fractional, so the shift is 398 and the 5, 2 and 0 land at indexes 398, 399 and 400.
    void Add(const std::string& text, char separator) {
        bool negative = text[0] == '-';
        std::string body = negative ? text.substr(1) : text;
        int exponent = 0;
        if (const auto e = body.find('E'); e != std::string::npos) {
            exponent = std::stoi(body.substr(e + 1));
            body.resize(e);
        }
        std::string digits;
        int fraction = 0;
        if (const auto s = body.find(separator); s != std::string::npos) {
            digits = body.substr(0, s) + body.substr(s + 1);
            fraction = static_cast<int>(body.size() - s - 1);
        } else {
            digits = body;
        }
        // digits x 10^(exponent - fraction), placed at kScale digits after the point.
        const int shift = kScale + exponent - fraction;
        std::vector<int> value(kWidth, 0);
        for (std::size_t k = 0; k < digits.size(); ++k) {
            // The text has its highest digit first and the array its lowest, so the index runs
            // backwards from the end of the digits. The shift must not be negative and the top
            // digit must stay below kWidth.
            value[static_cast<std::size_t>(shift) + digits.size() - 1 - k] = digits[k] - '0';
        }
        Combine(value, negative);
    }

    // "[-]digits[.digits]" as DecimalSum::PlainText writes it.
    std::string Plain() const {
        std::string out;
        // The search stops at the units digit, so a value below one still gets its leading 0.
        int top = kWidth - 1;
        while (top > kScale && magnitude_[static_cast<std::size_t>(top)] == 0) --top;
        for (int k = top; k >= kScale; --k) out += static_cast<char>('0' + magnitude_[static_cast<std::size_t>(k)]);
        // Zeros at the fine end are skipped, and when no fractional digit is left the point is not
        // written either.
        int bottom = 0;
        while (bottom < kScale && magnitude_[static_cast<std::size_t>(bottom)] == 0) ++bottom;
        if (bottom < kScale) {
            out += '.';
            for (int k = kScale - 1; k >= bottom; --k)
                out += static_cast<char>('0' + magnitude_[static_cast<std::size_t>(k)]);
        }
        // Equal amounts of opposite sign can leave a zero that is still marked negative; it must
        // be written without the minus.
        return negative_ && out != "0" ? "-" + out : out;
    }

private:
    // Index kScale holds the units digit: lower indexes are the 400 fractional places, higher ones
    // the tens and up.
    static constexpr int kScale = 400;
    static constexpr int kWidth = 800;

    // Compares magnitudes without signs. The first difference from the highest digit down decides,
    // since both arrays share one fixed scale.
    static int Compare(const std::vector<int>& a, const std::vector<int>& b) {
        for (int k = kWidth - 1; k >= 0; --k) {
            if (a[static_cast<std::size_t>(k)] != b[static_cast<std::size_t>(k)]) {
                return a[static_cast<std::size_t>(k)] < b[static_cast<std::size_t>(k)] ? -1 : 1;
            }
        }
        return 0;
    }

    // Signs that agree add the magnitudes and keep the sign. A carry out of the top digit would be
    // dropped, so sums must stay well within kWidth digits.
    void Combine(const std::vector<int>& value, bool negative) {
        if (negative == negative_) {
            int carry = 0;
            for (std::size_t k = 0; k < kWidth; ++k) {
                const int d = magnitude_[k] + value[k] + carry;
                magnitude_[k] = d % 10;
                carry = d / 10;
            }
            return;
        }
        // Opposite signs: the larger magnitude less the smaller.
        const bool valueLarger = Compare(value, magnitude_) > 0;
        // Both references may point at magnitude_, so the difference is built in a separate vector
        // and assigned after the loop has finished reading.
        const std::vector<int>& big = valueLarger ? value : magnitude_;
        const std::vector<int>& small = valueLarger ? magnitude_ : value;
        std::vector<int> result(kWidth, 0);
        int borrow = 0;
        for (std::size_t k = 0; k < kWidth; ++k) {
            // For 3 - 8 the difference is -5, which gives the digit 5 and a borrow of 1 from the
            // next place. Since big is at least as large as small, no borrow is left at the end.
            int d = big[k] - small[k] - borrow;
            borrow = d < 0 ? 1 : 0;
            result[k] = d + 10 * borrow;
        }
        magnitude_ = result;
        // The sign changes when the new value outweighs the sum. On a tie the old sign stays on a
        // zero result, which Plain allows for.
        if (valueLarger) negative_ = negative;
    }

    std::vector<int> magnitude_ = std::vector<int>(kWidth, 0);
    bool negative_ = false;
};

TEST(RouteTotals, ExactSumOfTheShownTexts) {
    // Where a binary running sum loses the small figures or the last digit.
    const std::vector<std::vector<std::string>> columns = {
        {"0,1", "0,2", "0,3"},
        {"1E20", "1", "-1E20"},
        {"123456789012345", "0,5", "0,5", "0,000000000000001"},
        {"-42", "3,91999999999999", "91,3585", "-0,0001"},
        {"4,94065645841247E-324", "1,79769313486232E308", "-1,79769313486232E308"},
        {"2,2250738585072E-308", "-2,2250738585072E-308"},
        {"0"},
    };
    // Row by row the totals of the columns above. The fourth is -42 + 3.91999999999999 + 91.3585 -
    // 0.0001; in the fifth the two huge values cancel and the smallest figure must survive whole.
    const std::string kPlain[] = {
        "0.6",
        "1",
        "123456789012346.000000000000001",
        "53.27839999999999",
        "0." + std::string(323, '0') + "494065645841247",
        "0",
        "0",
    };
    for (std::size_t c = 0; c < columns.size(); ++c) {
        DecimalSum sum;
        SlowSum slow;
        for (const std::string& text : columns[c]) {
            sum.Add(text, ',');
            slow.Add(text, ',');
        }
        // The hand-written total comes first: a mistake shared by both sums would pass the
        // comparison between them, but not this one.
        EXPECT_EQ(sum.PlainText(), kPlain[c]);
        EXPECT_EQ(sum.PlainText(), slow.Plain());
    }
}

// Texts of every shape the sum reads, added and taken away in turns, at
// every scale from the finest digit to the coarsest, with carries and
// borrows running across many limbs: the sum is always the slow one's.
TEST(RouteTotals, EveryShapeOfTextAddsAndSubtractsExactly) {
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20261226);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto digits = [&](int count) {
        std::string text;
        // One digit in four is forced to 9 on top of those drawn by chance, which makes long runs
        // of nines and so long carries and borrows likely.
        for (int k = 0; k < count; ++k) text += static_cast<char>('0' + (pick(0, 3) == 0 ? 9 : pick(0, 9)));
        return text;
    };
    // Both sums live through all 3000 steps, so an early error in a digit stays visible in the
    // later comparisons.
    DecimalSum sum;
    SlowSum slow;
    for (int n = 0; n < 3000; ++n) {
        std::string text = digits(pick(1, 20));
        const int fraction = pick(0, 3) == 0 ? 0 : pick(1, 20);
        if (fraction > 0) text += ',' + digits(fraction);
        // An exponent keeps every digit within 10^-342 .. 10^318.
        if (pick(0, 2) == 0) text += 'E' + std::to_string(pick(-300, 290));
        if (pick(0, 1) == 0) text = '-' + text;
        SCOPED_TRACE(text);
        if (pick(0, 1) == 0) {
            sum.Add(text, ',');
            slow.Add(text, ',');
        } else {
            sum.Subtract(text, ',');
            // SlowSum has no subtraction, so the text is added with its sign turned round.
            slow.Add(text[0] == '-' ? text.substr(1) : '-' + text, ',');
        }
        // Writing out the slow sum costs far more than adding a text, so it is compared at every
        // hundredth step. The last step, 2999, is not one of them, hence the check after the loop.
        if (n % 100 == 0) {
            ASSERT_EQ(sum.PlainText(), slow.Plain());
        }
    }
    EXPECT_EQ(sum.PlainText(), slow.Plain());
}

TEST(RouteTotals, TotalTextIsTheNearestExtendedWritten) {
    auto total = [](std::initializer_list<const char*> texts) {
        DecimalSum sum;
        for (const char* t : texts) sum.Add(t, ',');
        return zemras::TotalText(sum, ',');
    };
    EXPECT_EQ(total({"0,1", "0,2"}), "0,3");
    EXPECT_EQ(total({"1E20", "1", "-1E20"}), "1");
    EXPECT_EQ(total({"64,9", "35,1"}), "100");
    // The three texts add up to exactly 1 in decimal, so the total shows no trace of the rounding
    // in each third.
    EXPECT_EQ(total({"0,333333333333333", "0,333333333333333", "0,333333333333334"}), "1");
    EXPECT_EQ(total({"-42", "-0,5"}), "-42,5");
    EXPECT_EQ(total({"1,5E-7", "1,5E-7"}), "3E-7");
    // The sum has 16 digits before the point, one more than FloatToStr writes in plain form, so it
    // turns to the exponent form.
    EXPECT_EQ(total({"999999999999999", "1"}), "1E15");
    EXPECT_EQ(total({}), "0");
}

TEST(RouteTotals, AddingAndSubtractingStayExactInAnyOrder) {
    std::mt19937_64 random(20261222);
    std::vector<std::string> texts;
    for (int k = 0; k < 2000; ++k) {
        // A random 53-bit whole number, which a double holds exactly, is scaled by a power of two
        // from -150 to 49 to spread the texts over many magnitudes.
        const double magnitude =
            std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150);
        texts.push_back(zemras::FloatToStr(random() % 3 == 0 ? -magnitude : magnitude, ','));
    }
    DecimalSum sum, fresh;
    SlowSum slow;
    for (const std::string& t : texts) {
        sum.Add(t, ',');
        slow.Add(t, ',');
    }
    EXPECT_EQ(sum.PlainText(), slow.Plain());

    // An editor's way: replace every other text by its half, one at a time.
    std::vector<std::string> edited = texts;
    for (std::size_t k = 0; k < edited.size(); k += 2) {
        // The old text has to be taken away before it is overwritten. Subtracting exactly what was
        // added is what keeps the running sum free of drift.
        sum.Subtract(edited[k], ',');
        edited[k] = zemras::FloatToStr(zemras::ReadRouteNumber(edited[k]) / 2, ',');
        sum.Add(edited[k], ',');
    }
    std::shuffle(edited.begin(), edited.end(), random);
    for (const std::string& t : edited) fresh.Add(t, ',');
    // The sums themselves are compared, not just their texts: a sum that went through edits must
    // end up equal to one built afresh in another order.
    EXPECT_EQ(sum, fresh);
    EXPECT_EQ(sum.PlainText(), fresh.PlainText());

    // Taking every text away again must leave a true zero, with no residue at any scale.
    for (const std::string& t : edited) sum.Subtract(t, ',');
    EXPECT_TRUE(sum.IsZero());
    EXPECT_EQ(sum.PlainText(), "0");
}

TEST(RouteTotals, RowsAddAndSubtractAsAWhole) {
    const SectionParameters p{1, 0.5, 200, 0.1, PipeFamily::Steel, true};
    const RouteSection a = zemras::CalcRouteSection(Picket("0", "2"), Picket("64,9", "1,3"), p, ',');
    const RouteSection b = zemras::CalcRouteSection(Picket("64,9", "1,3"), Picket("100", "0,5"), p, ',');
    zemras::RouteTotals totals, onlyB;
    totals.Add(a, ',');
    totals.Add(b, ',');
    onlyB.Add(b, ',');
    // The sections meet at 64,9, so their lengths 64.9 and 35.1 add up to exactly 100.
    EXPECT_EQ(zemras::TotalText(totals.Length, ','), "100");
    totals.Subtract(a, ',');
    // Removing a section must leave the totals as if it had never been added, which lets one row
    // be replaced without summing the others again.
    EXPECT_EQ(totals, onlyB);
}

TEST(RouteTotals, TextsNoDoubleIsWrittenAsAreRejected) {
    // 1E-343 and 1E319 are one power of ten outside the accepted range; the end of this test adds
    // 1E-342 and 1E318, which are just inside it.
    for (const char* text : {"", "-", ",", "1,2,3", "1E", "1E+5", "abc", "1E-343", "1E319", "INF", "1;5"}) {
        SCOPED_TRACE(text);
        DecimalSum sum;
        EXPECT_THROW(sum.Add(text, ','), zemras::EConvertError);
        // A rejected text must leave the sum untouched, including when its first digits were
        // readable, as in 1,2,3.
        EXPECT_TRUE(sum.IsZero());
    }
    DecimalSum sum;
    sum.Add("1E-342", ',');
    sum.Add("1E318", ',');
    EXPECT_FALSE(sum.IsZero());
}

}  // namespace
