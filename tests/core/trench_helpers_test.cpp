/*
 * Checks the arithmetic helpers and the fixed lookup tables for trench input. The two calculations
 * are compared through FloatToStr, so their tests run on the comma-separator fixture, while the
 * table tests compare stored texts and need no formatting. Each table is tested for the order of
 * its entries, for the values found by position, and for nullptr outside its range. Positions are
 * zero-based and shared by the item lists and the lookups, so reordering a table breaks both kinds
 * of test.
 */
#include "zemras/trench_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comma_separator.h"

namespace {

using zemras::DepthBand;

// Reads one column through a member pointer and copies it into strings. Comparing the returned
// vector then checks the number, order and content of the items in one step.
template <typename Table, typename Member>
std::vector<std::string> ItemsOf(const Table& table, Member item) {
    std::vector<std::string> items;
    for (const auto& row : table) items.push_back(row.*item);
    return items;
}

class TrenchHelpersTest : public WithCommaSeparator<> {};

// Inputs are the doubles StrToFloat gives for the panels' texts.
TEST_F(TrenchHelpersTest, AverageDepth) {
    // The last row shows that a negative depth is averaged as it stands: (-1 + 3) / 2 = 1, with no
    // clamping to zero.
    const struct {
        double h1, h2;
        const char* shown;
    } cases[] = {{1, 2, "1,5"}, {1.2, 2.4, "1,8"}, {0, 0, "0"}, {-1, 3, "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(zemras::FloatToStr(zemras::CalcAverageDepth(c.h1, c.h2)), c.shown) << c.h1 << ", " << c.h2;
}

TEST_F(TrenchHelpersTest, BottomWidth) {
    // The nonzero rows pair widths and allowances that also occur in the tables below, such as
    // bucket 1,4 with allowance 0,4, giving 1,8.
    const struct {
        double bucket, allowance;
        const char* shown;
    } cases[] = {{0.8, 0.1, "0,9"}, {0.8, 0.15, "0,95"}, {1.4, 0.4, "1,8"}, {0, 0, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(zemras::FloatToStr(zemras::CalcBottomWidth(c.bucket, c.allowance)), c.shown)
            << c.bucket << " + " << c.allowance;
}

// Both results reach FloatToStr unrounded: 1.2 + 2.4 of the two doubles
// lies exactly between two doubles, so storing it would change the value.
TEST_F(TrenchHelpersTest, ResultsStayExtended) {
    // Narrowing to double and widening again drops the extra bits, so inequality proves they were
    // there. Halving changes only the binary exponent, so the average keeps the same extra bits as
    // the sum.
    for (const zemras::Extended result : {zemras::CalcBottomWidth(1.2, 2.4), zemras::CalcAverageDepth(1.2, 2.4)})
        EXPECT_NE(result, zemras::Extended(static_cast<double>(result)));
}

TEST(SlopePresetsTest, ElevenTextsInListOrder) {
    // These are exactly the distinct slopes expected in SlopeByBandAndPosition, in ascending
    // order, so a changed table slope concerns this list too.
    const std::vector<std::string> expected = {"0",    "0,2",  "0,25", "0,5", "0,57", "0,65",
                                               "0,67", "0,75", "0,85", "1",   "1,25"};
    EXPECT_EQ(std::vector<std::string>(zemras::SlopePresets.begin(), zemras::SlopePresets.end()), expected);
}

TEST(BucketTableTest, ListItemsInOrder) {
    const std::vector<std::string> expected = {"0,15", "0,25-0,3", "0,35", "0,5", "0,65", "1,25"};
    EXPECT_EQ(ItemsOf(zemras::BucketTable, &zemras::BucketRow::BucketVolume), expected);
}

TEST(BucketTableTest, RowsByPosition) {
    const struct {
        int position;
        // Some cells are ranges, such as "4-5", so the columns are compared as texts and not as
        // numbers.
        const char *width, *depth, *radius;
    } cases[] = {{0, "0,8", "2,2", "2,7"},  {1, "0,8", "4-5", "6-6,5"}, {2, "0,92", "4,2", "6,6"},
                 {3, "0,97", "5,8", "8,5"}, {4, "1,05", "5,6", "8,1"},  {5, "1,4", "7,3", "8"}};
    for (const auto& c : cases) {
        const zemras::BucketRow* row = zemras::LookupBucket(c.position);
        // ASSERT stops the test here on a null row; EXPECT would go on and dereference it below.
        ASSERT_NE(row, nullptr) << c.position;
        EXPECT_STREQ(row->BucketWidth, c.width);
        EXPECT_STREQ(row->GreatestDiggingDepth, c.depth);
        EXPECT_STREQ(row->GreatestUnloadingRadius, c.radius);
    }
}

TEST(BucketTableTest, NoRowOutsideTheTable) {
    // -1 and 6 are the nearest positions outside the six rows.
    for (int position : {-1, 6, 1000}) EXPECT_EQ(zemras::LookupBucket(position), nullptr) << position;
}

TEST(SoilAllowanceTableTest, ListItemsAndAllowances) {
    const std::vector<std::string> items = {"Суглинок или глина", "Песчаный или супесчаный",
                                            "Разрыхл.скальный и мерзлый грунт"};
    EXPECT_EQ(ItemsOf(zemras::SoilAllowanceTable, &zemras::SoilAllowanceRow::SoilType), items);
    // Same order as the items above: position 1 pairs the second soil with "0,15".
    const char* allowances[] = {"0,1", "0,15", "0,4"};
    for (int position = 0; position < 3; ++position) {
        const zemras::SoilAllowanceRow* row = zemras::LookupSoilAllowance(position);
        ASSERT_NE(row, nullptr) << position;
        EXPECT_STREQ(row->Allowance, allowances[position]);
    }
}

TEST(SoilAllowanceTableTest, NoRowOutsideTheTable) {
    for (int position : {-1, 3}) EXPECT_EQ(zemras::LookupSoilAllowance(position), nullptr) << position;
}

TEST(SlopeTableTest, ListItemsInOrder) {
    const std::vector<std::string> expected = {"Насыпные",
                                               "Песчаные и гравийные влажные",
                                               "Супеси",
                                               "Суглинки",
                                               "Глины",
                                               "Лессовые сухие",
                                               "Моренные песчаные и супесчаные",
                                               "Моренные суглинистые"};
    EXPECT_EQ(ItemsOf(zemras::SlopeTable, &zemras::SlopeRow::SoilType), expected);
}

// Every cell: the "0" of vertical walls is a value like any other.
TEST(SlopeTableTest, SlopeByBandAndPosition) {
    const struct {
        int position;
        // Indexed by the numeric value of DepthBand, so the enumerators must stay 0, 1, 2 in this
        // order. Position 0 with From3To5 reads slopes[2], "1,25".
        const char* slopes[3];  // "до 1,5", "от 1,5 до 3", "от 3 до 5"
    } cases[] = {
        {0, {"0,67", "1", "1,25"}},    {1, {"0,5", "1", "1"}},      {2, {"0,25", "0,67", "0,85"}},
        {3, {"0", "0,5", "0,75"}},     {4, {"0", "0,25", "0,5"}},   {5, {"0", "0,5", "0,5"}},
        {6, {"0,25", "0,57", "0,75"}}, {7, {"0,2", "0,5", "0,65"}},
    };
    for (const auto& c : cases)
        for (DepthBand band : {DepthBand::UpTo1_5, DepthBand::From1_5To3, DepthBand::From3To5})
            EXPECT_STREQ(zemras::LookupSlope(band, c.position), c.slopes[static_cast<int>(band)])
                << "band " << static_cast<int>(band) << ", position " << c.position;
}

TEST(SlopeTableTest, NoRowOutsideTheTable) {
    // The position limit is the same in every band. A missing row gives nullptr, which stays
    // distinct from the valid text "0".
    for (DepthBand band : {DepthBand::UpTo1_5, DepthBand::From1_5To3, DepthBand::From3To5})
        for (int position : {-1, 8})
            EXPECT_EQ(zemras::LookupSlope(band, position), nullptr)
                << "band " << static_cast<int>(band) << ", position " << position;
}

}  // namespace
