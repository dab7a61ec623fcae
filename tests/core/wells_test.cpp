/*
 * Pins the table of well elements, rings first and then plates, and the lookup that finds a row by
 * its position. One test fixes the names and their order, another the volume and area texts at
 * each position; the last two tie the lookup to the table, by address inside it and by null on
 * either side. The position is the only key, so moving a row changes what a given position yields.
 */
#include "zemras/wells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WellElementTableTest, ListItemsInOrder) {
    const std::vector<std::string> expected = {
        "Кольцо стеновое КЦ-7-3",     "Кольцо стеновое КЦ-7-9",     "Кольцо стеновое КЦ-10-3",
        "Кольцо стеновое КЦ-10-6",    "Кольцо стеновое КЦ-10-9",    "Кольцо стеновое КЦ-10-9а",
        "Кольцо стеновое КЦ-15-6",    "Кольцо стеновое КЦ-15-9",    "Кольцо стеновое КЦ-15-6а",
        "Кольцо стеновое КЦ-15-9а",   "Кольцо стеновое КЦ-20-6",    "Кольцо стеновое КЦ-20-9",
        "Кольцо стеновое КЦ-20-6а",   "Кольцо стеновое КЦ-20-9а",   "Кольцо стеновое КЦ-20-12а",
        "Плита перекрытия КЦП1-10-1", "Плита перекрытия КЦП1-10-2", "Плита перекрытия КЦП1-12,5-2",
        "Плита перекрытия КЦП1-15-1", "Плита перекрытия КЦП1-15-2", "Плита перекрытия КЦП2-15-1",
        "Плита перекрытия КЦП2-15-2", "Плита перекрытия КЦП3-15-1", "Плита перекрытия КЦП3-15-2",
        "Плита перекрытия КЦП1-20-1", "Плита перекрытия КЦП2-20-1", "Плита перекрытия КЦП3-20-1",
        "Плита перекрытия КЦП3-20-2", "Плита днище КЦД-10",         "Плита днище КЦД-15",
        "Плита днище КЦД-20",
    };
    std::vector<std::string> items;
    for (const auto& row : zemras::WellElementTable) items.push_back(row.Element);
    // Vector equality covers the length as well as the order, so a missing or an extra row fails
    // here too.
    EXPECT_EQ(items, expected);
}

TEST(WellElementTableTest, RowsByPosition) {
    // The figures are texts with a decimal comma, compared character by character: "0,30" in place
    // of "0,3" would fail.
    const struct {
        int position;
        const char *volume, *area;
    } cases[] = {
        {0, "0,16", "0,765"},  {1, "0,493", "2,35"},  {2, "0,3", "1,056"},
        {3, "0,623", "2,15"},  {4, "0,94", "3,24"},   {5, "0,94", "3,24"},
        {6, "1,3", "3,11"},    {7, "1,97", "4,7"},  // 7 and 9: the same volume, different areas
        {8, "1,3", "3,11"},    {9, "1,97", "4,4"},    {10, "2,24", "4,075"},
        {11, "3,38", "6,15"},  {12, "3,38", "6,15"},  {13, "4,52", "8,22"},
        {14, "0,16", "1,222"},  // a ring with the texts of the plate after it
        {15, "0,16", "1,222"}, {16, "0,234", "1,84"}, {17, "0,33", "2,625"},
        {18, "0,33", "2,625"}, {19, "0,33", "2,625"}, {20, "0,33", "2,625"},
        {21, "0,33", "2,225"}, {22, "0,33", "2,225"}, {23, "0,57", "4,452"},
        {24, "0,57", "4,452"}, {25, "0,57", "4,452"}, {26, "0,57", "4,452"},
        {27, "0,57", "4,052"}, {28, "0,57", "4,052"}, {29, "0,353", "2,237"},
        {30, "0,69", "3,9"},
    };
    for (const auto& c : cases) {
        const zemras::WellElementRow* row = zemras::LookupWellElement(c.position);
        // ASSERT, not EXPECT: a null row must end the test before the next lines dereference it.
        ASSERT_NE(row, nullptr) << c.position;
        EXPECT_STREQ(row->DisplacedVolume, c.volume) << c.position;
        EXPECT_STREQ(row->WaterproofingArea, c.area) << c.position;
    }
}

// Rows that carry the same pair of texts are still rows of their own.
TEST(WellElementTableTest, EachPositionHasItsOwnRow) {
    // Addresses are compared because texts can't tell twins apart: positions 4 and 5 both hold
    // "0,94" and "3,24".
    for (int position = 0; position < 31; ++position)
        EXPECT_EQ(zemras::LookupWellElement(position), &zemras::WellElementTable[position]) << position;
}

TEST(WellElementTableTest, NoRowOutsideTheTable) {
    // The nearest positions outside the valid 0 to 30; a table of another length needs 31 changed
    // here and in the loop above.
    for (int position : {-1, 31}) EXPECT_EQ(zemras::LookupWellElement(position), nullptr) << position;
}

}  // namespace
