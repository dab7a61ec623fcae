// The bill rounded for print: each volume rounded half away from zero from
// its shown digits, and the "Итого" the exact sum of the rounded figures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/BillRounding.h"
#include "model/RouteBill.h"
#include "model/RouteDocument.h"
#include "tests/model/SampleRoutes.h"

namespace zemras::route {
namespace {

TEST(RoundedFigure, HalfAwayFromZeroOnTheShownDigits) {
    struct Case {
        const char* shown;
        int decimals;
        const char* rounded;
    };
    const Case kCases[] = {
        // Ties go away from zero on the decimal digits: the doubles nearest
        // 1,005 and 2,675 lie below them.
        {"1,005", 2, "1,01"},
        {"-1,005", 2, "-1,01"},
        {"2,675", 2, "2,68"},
        {"91,3585", 3, "91,359"},
        {"0,5", 0, "1"},
        {"-0,5", 0, "-1"},
        {"0,49999", 0, "0"},
        {"1,0049999", 2, "1,00"},
        // Nines carry into the digits before them.
        {"0,995", 2, "1,00"},
        {"99,995", 2, "100,00"},
        {"9,5", 0, "10"},
        {"-999,9996", 3, "-1000,000"},
        // Places added, none dropped.
        {"42", 2, "42,00"},
        {"-42", 3, "-42,000"},
        {"91,3585", 6, "91,358500"},
        {"0", 2, "0,00"},
        {"3,1415", 0, "3"},
        // Rounded to zero: no sign.
        {"-0,004", 2, "0,00"},
        {"-0,4", 0, "0"},
        {"-0,005", 2, "-0,01"},
        // Exponent form, small and large.
        {"1,5E-7", 2, "0,00"},
        {"5E-7", 6, "0,000001"},
        {"4,9E-7", 6, "0,000000"},
        {"-1E-100", 2, "0,00"},
        {"9,9999E-3", 2, "0,01"},
        {"1,23456789012346E15", 2, "1234567890123460,00"},
        {"1E20", 0, "100000000000000000000"},
        {"-2,5E1", 0, "-25"},
        // No figure: as it is.
        {"INF", 2, "INF"},
        {"", 2, ""},
        {"1,", 2, "1,"},
        {"1E", 2, "1E"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(RoundedFigure(c.shown, c.decimals), c.rounded) << c.shown << " to " << c.decimals;
}

// A route whose sections' volumes carry more digits than print shows.
RouteDocument Route(std::optional<int> decimals) {
    RouteDocument d = test::RouteWithDefaults("route.csv", {.slope = "0,67", .sand = "0,15"});
    const char* const pickets[][2] = {{"ПК0+00", "1,83"}, {"ПК0+37,5", "2,115"}, {"ПК1+12,25", "1,975"},
                                      {"ПК2+00", "2,4"},  {"ПК2+63,3", "2,05"},  {"ПК3+00", "1,5"}};
    for (const auto& [chainage, depth] : pickets) {
        RouteRow row;
        row.cells.Set(Index(RouteColumn::Chainage), chainage);
        row.cells.Set(Index(RouteColumn::Depth), depth);
        d.rows.push_back(row);
    }
    d.decimals = decimals;
    return d;
}

// A text of a figure with exactly places digits after the comma, in units
// of its last place: an adder of the test's own.
std::int64_t Units(const std::string& text, int places) {
    const std::size_t comma = text.find(',');
    EXPECT_EQ(comma == std::string::npos ? 0 : text.size() - comma - 1, static_cast<std::size_t>(places)) << text;
    std::string digits = text;
    if (comma != std::string::npos) digits.erase(comma, 1);
    return std::stoll(digits);
}

TEST(BillTotals, ItogoIsTheExactSumOfTheRoundedFiguresShown) {
    for (int decimals = kMinBillDecimals; decimals <= kMaxBillDecimals; ++decimals) {
        const RouteDocument full = Route(std::nullopt);
        const RouteDocument rounded = Route(decimals);
        const RouteBill fullBill(full), roundedBill(rounded);
        std::vector<std::int64_t> sums(kBillVolumeCount);
        const BillTotals totals = roundedBill.forEach([&](const BillRow& row) {
            const auto texts = row.texts();
            const auto fullTexts = fullBill.section(row.number - 1).texts();
            for (int k = 0; k < kBillColumnCount; ++k) {
                const std::size_t at = static_cast<std::size_t>(k);
                if (k < kBillFirstVolume) {
                    EXPECT_EQ(texts[at], fullTexts[at]) << "only the volumes are rounded";
                    continue;
                }
                EXPECT_EQ(texts[at], RoundedFigure(fullTexts[at], decimals));
                sums[at - kBillFirstVolume] += Units(texts[at], decimals);
            }
        });
        const auto shown = TotalsTexts(totals);
        const auto fullTotals = TotalsTexts(fullBill.forEach([](const BillRow&) {}));
        EXPECT_EQ(shown[kBillLength], fullTotals[kBillLength]);
        bool differs = false;  // somewhere the rounded total is no rounded full total
        for (std::size_t k = 0; k < kBillVolumeCount; ++k) {
            EXPECT_EQ(Units(shown[kBillFirstVolume + k], decimals), sums[k]) << "volume " << k << ", " << decimals;
            differs =
                differs || shown[kBillFirstVolume + k] != RoundedFigure(fullTotals[kBillFirstVolume + k], decimals);
        }
        if (decimals == 2) {
            EXPECT_TRUE(differs) << "the route shows no difference between the two sums";
        }
    }
}

// Totals kept apart (as counters on several threads keep them) and then
// merged are the totals of every row added one by one: one part holds a
// row added twice, the other the same row taken out twice, below zero.
TEST(BillTotals, MergedTotalsAreTheTotalsAddedRowByRow) {
    for (const std::optional<int> decimals : {std::optional<int>(), std::optional<int>(2), std::optional<int>(0)}) {
        const RouteDocument d = Route(decimals);
        const RouteBill bill(d);
        const BillTotals rowByRow = bill.forEach([](const BillRow&) {});
        BillTotals even(decimals), odd(decimals);
        const BillRow second = bill.section(1);
        even.add(second);
        even.add(second);
        odd.subtract(second);
        odd.subtract(second);
        for (int i = 0; i < bill.sectionCount(); ++i) (i % 2 ? odd : even).add(bill.section(i));
        BillTotals merged(decimals);
        merged.add(even);
        merged.add(odd);
        EXPECT_EQ(merged, rowByRow);
        EXPECT_EQ(TotalsTexts(merged), TotalsTexts(rowByRow));
        EXPECT_NE(TotalsTexts(even), TotalsTexts(rowByRow));
    }
}

TEST(BillTotals, WithoutDecimalsEveryFigureIsAsComputed) {
    const RouteDocument d = Route(std::nullopt);
    const RouteBill bill(d);
    zemras::RouteTotals exact;
    const BillTotals totals = bill.forEach([&](const BillRow& row) {
        for (std::size_t k = 0; k < kBillVolumeCount; ++k) {
            EXPECT_EQ(row.texts()[kBillFirstVolume + k], row.section.VolumeTexts[k]);
        }
        exact.Add(row.section, kBillSeparator);
    });
    const auto shown = TotalsTexts(totals);
    EXPECT_EQ(shown[kBillLength], zemras::TotalText(exact.Length, kBillSeparator));
    for (std::size_t k = 0; k < kBillVolumeCount; ++k)
        EXPECT_EQ(shown[kBillFirstVolume + k], zemras::TotalText(exact.Volumes[k], kBillSeparator));
}

}  // namespace
}  // namespace zemras::route
