/*
 * Checks the pipe insulation calculation and the table of insulation materials. One set of cases
 * runs CalcPipeInsulation and compares its four results as written texts, which needs the decimal
 * comma in force; a second set expects an overflow and compares no text. The material table is
 * checked for its items in order, and the compaction coefficient is then looked up by position in
 * that same order.
 */
#include "zemras/insulation.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "comma_separator.h"

namespace {

// Bare surface, insulation volume, material volume, insulated surface.
using Texts = std::array<std::string, 4>;

struct InsulationCase {
    const char* name;
    double diameterMm, thicknessMm, lengthM, coefficient;  // as StrToFloat gives the texts
    Texts shown;
};

// Test names and failure messages show the case by its name.
void PrintTo(const InsulationCase& c, std::ostream* os) { *os << c.name; }

const InsulationCase kInsulationCases[] = {
    {"Pipe100", 100, 50, 10, 1.5, {"3,14", "3,14", "4,71", "6,28"}},
    // The insulation volume does not change with the diameter.
    {"Pipe200", 200, 50, 10, 1.5, {"6,28", "3,14", "4,71", "9,42"}},
    {"Pipe57", 57, 40, 1, 1, {"0,17898", "0,2512", "0,2512", "0,43018"}},
    // The extended 3.14 shows in the insulation volume: a double 3.14 gives 9,42.
    {"Pipe219", 219, 60, 25, 4, {"17,1915", "9,41999999999999", "37,68", "26,6115"}},
    // The surfaces are grouped (3.14*D)*L: 3.14*(D*L) would show 19,625628
    // and 29,438442 for the two volumes.
    {"Pipe1040", 1040, 11, 284.1, 1.5, {"927,75696", "19,6256280000001", "29,4384420000002", "947,382588"}},
    {"NoThickness", 100, 0, 10, 1.5, {"3,14", "0", "0", "3,14"}},
    {"AllZero", 0, 0, 0, 0, {"0", "0", "0", "0"}},
    {"AllZeroAnyCoefficient", 0, 0, 0, 70, {"0", "0", "0", "0"}},
    {"ZeroCoefficient", 100, 50, 10, 0, {"3,14", "3,14", "0", "6,28"}},
    {"NegativeLength", 100, 50, -10, 1.5, {"-3,14", "-3,14", "-4,71", "-6,28"}},
};

class InsulationCaseTest : public WithCommaSeparator<::testing::TestWithParam<InsulationCase>> {};

TEST_P(InsulationCaseTest, Results) {
    const InsulationCase& c = GetParam();
    const zemras::PipeInsulationResult r =
        zemras::CalcPipeInsulation(c.diameterMm, c.thicknessMm, c.lengthM, c.coefficient);
    // The four texts are compared as one array, so a failure prints them all together. The outer
    // parentheses keep the preprocessor from splitting the braced list at its commas into extra
    // macro arguments.
    EXPECT_EQ((Texts{Text(r.BareSurfaceArea), Text(r.InsulationVolume), Text(r.InsulationMaterialVolume),
                     Text(r.InsulatedSurfaceArea)}),
              c.shown);
}

// GoogleTest builds the full test name from this string, so case names must be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Insulation, InsulationCaseTest, ::testing::ValuesIn(kInsulationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The comparison is exact, without a tolerance: a zero thickness must add nothing to the diameter,
// not even a rounding difference.
TEST(InsulationTest, NoThicknessGivesEqualSurfaces) {
    const zemras::PipeInsulationResult r = zemras::CalcPipeInsulation(219, 0, 25, 4);
    EXPECT_EQ(r.BareSurfaceArea, r.InsulatedSurfaceArea);
}

struct InsulationOverflowCase {
    const char* name;
    double diameterMm, thicknessMm, lengthM, coefficient;
};

void PrintTo(const InsulationOverflowCase& c, std::ostream* os) { *os << c.name; }

// Each row pushes a result past the largest double, about 1.8e308. BareSurface reaches
// 3.14*1*1e308, and InsulatedSurface 3.14*2e305*1000 while its bare surface is a mere 314. The
// last row shows that a negative result overflows as well.
const InsulationOverflowCase kOverflowCases[] = {
    {"BareSurface", 1000, 50, 1e308, 1.5},
    {"InsulatedSurface", 100, 1e308, 1000, 1.5},
    {"MaterialVolume", 100, 50, 10, 1e308},
    {"NegativeMaterialVolume", 100, 50, 10, -1e308},
};

class InsulationOverflowTest : public ::testing::TestWithParam<InsulationOverflowCase> {};

TEST_P(InsulationOverflowTest, RaisesOverflow) {
    const InsulationOverflowCase& c = GetParam();
    ExpectOverflow([&] { zemras::CalcPipeInsulation(c.diameterMm, c.thicknessMm, c.lengthM, c.coefficient); });
}

INSTANTIATE_TEST_SUITE_P(Insulation, InsulationOverflowTest, ::testing::ValuesIn(kOverflowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InsulationMaterialTableTest, ListItemsInOrder) {
    const std::vector<std::string> expected = {
        "Минеральные ваты \"ISOVER\"",
        "Минеральные ваты \"URSA\" ",                                                // ends with a blank
        "\u0425\u0425\u0425\u0425\u0425\u0425\u0425\u0425\u0425\u0425\u0425\u0425",  // twelve Х
        "\u0425\u0425\u0425\u0425\u0425\u0425\u0425\u0425\u0425\u0425\u0425",        // eleven Х
        "Маты минераловатные прошивные",
        "Маты стекловолокнистые на синтет.связующем",
        "Маты теплоизол-е вертик-слоистые для труб диам. до 219 мм",
        "Тоже для труб диаметром от 219 мм до 377 мм",
        "Тоже для труб диаметром свыше 377 мм",
        "Маты и холсты из ультрасупертонкого волокна, маты АТМ-1",
        "Маты теплоизоляционные  АТМ-10",  // two blanks before АТМ-10
    };
    std::vector<std::string> items;
    for (const auto& row : zemras::InsulationMaterialTable) items.push_back(row.Item);
    EXPECT_EQ(items, expected);
}

// The list has eleven items, at positions 0 to 10. Positions 8 to 10 are real items without a
// coefficient, while -1 and 11 lie just outside the list; all of them must give nullptr.
TEST(InsulationMaterialTableTest, CompactionCoefficientByPosition) {
    const struct {
        int position;
        const char* coefficient;  // nullptr: the field keeps its text
    } cases[] = {
        {-1, nullptr}, {0, "1,5"}, {1, "1,5"},   {2, "4"},     {3, "70"},     {4, "50"},     {5, "1"},
        {6, "0"},      {7, "4"},   {8, nullptr}, {9, nullptr}, {10, nullptr}, {11, nullptr},
    };
    for (const auto& c : cases) {
        const char* text = zemras::CompactionCoefficientText(c.position);
        // A missing coefficient is told by the pointer itself, which differs from an empty text.
        // EXPECT_STREQ compares the characters and reports a null pointer as a failure instead of
        // reading through it.
        if (c.coefficient == nullptr) EXPECT_EQ(text, nullptr) << c.position;
        else EXPECT_STREQ(text, c.coefficient) << c.position;
    }
}

}  // namespace
