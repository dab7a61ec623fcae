#include "zemras/trench.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "comma_separator.h"

namespace {

using zemras::CalcTrenchPlastic;
using zemras::CalcTrenchSteel;
using zemras::Extended;
using zemras::TrenchInput;
using zemras::TrenchResult;

// In the order the trench tab writes them: machine excavation, manual
// finishing, backfill, manual backfill, excess soil, sand, pipe.
using Texts = std::array<std::string, 7>;

Texts TextsOf(const TrenchResult& r) {
    return {Text(r.MachineExcavation), Text(r.ManualFinishing), Text(r.Backfill),  Text(r.ManualBackfill),
            Text(r.ExcessSoil),        Text(r.SandVolume),      Text(r.PipeVolume)};
}

// H, b, m, L, D, s, pW, pX
constexpr TrenchInput kExample{2, 1, 0.5, 100, 200, 0.1, 0, 0};

TrenchInput With(TrenchInput in, double TrenchInput::*field, double value) {
    in.*field = value;
    return in;
}

struct TrenchCase {
    const char* name;
    TrenchInput input;
    Texts plastic;
    Texts steel;
};

// Test names and failure messages show the case by its name.
void PrintTo(const TrenchCase& c, std::ostream* os) { *os << c.name; }

const TrenchCase kTrenchCases[] = {
    {"AllZero", {}, {"0", "0", "0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0", "0", "0"}},
    {"Example",
     kExample,
     {"388", "12", "295,5", "91,3585", "3,1415", "10", "3,1415"},
     {"388", "12", "341,42", "45,307085", "3,272915", "10", "3,1415"}},
    // The wells option adds 1 % to the trench volume only.
    {"ExampleWithWells",
     With(kExample, &TrenchInput::WellAllowancePct, 1),
     {"391,88", "12,12", "299,5", "91,3585", "3,1415", "10", "3,1415"},
     {"391,88", "12,12", "345,42", "45,307085", "3,272915", "10", "3,1415"}},
    // Shallower than the hand-backfilled zone: nothing clamps the backfill,
    // and the rounding of the steps shows in the steel figure.
    {"ShallowTrench",
     With(kExample, &TrenchInput::DepthM, 0.5),
     {"60,625", "1,875", "-42", "91,3585", "3,1415", "10", "3,1415"},
     {"60,625", "1,875", "3,91999999999999", "45,307085", "3,272915", "10", "3,1415"}},
    // The steel zone height adds the extended 0.2, not the double 0.2: the
    // difference survives into the last shown digit of the backfill.
    {"SmallPipeWithWells",
     {0.4, 1, 0.75, 12.5, 90, 0.1, 1, 0},
     {"6,36805", "0,19695", "-5,3234375", "10,55891828125", "0,07951921875", "1,25", "0,07951921875"},
     {"6,36805", "0,19695", "0,844928125000001", "4,3772574640625", "0,0928144109375", "1,25", "0,07951921875"}},
    // The second allowance joins the first in the total, in both families.
    {"ExampleWithExtraAllowance",
     With(kExample, &TrenchInput::ExtraAllowancePct, 2),
     {"395,76", "12,24", "303,5", "91,3585", "3,1415", "10", "3,1415"},
     {"395,76", "12,24", "349,42", "45,307085", "3,272915", "10", "3,1415"}},
    {"ExampleWithBothAllowances",
     {2, 1, 0.5, 100, 200, 0.1, 1, 2},
     {"399,64", "12,36", "307,5", "91,3585", "3,1415", "10", "3,1415"},
     {"399,64", "12,36", "353,42", "45,307085", "3,272915", "10", "3,1415"}},
    // The trench volume is grouped ((m*H + b)*H)*L: (m*H + b)*(H*L) would
    // show in the last digit of the plastic backfill here...
    {"GroupingShowsInBackfill",
     {0.89, 1.57, 1, 21.4, 233, 0.1, 1, 0},
     {"45,902040852", "1,419650748", "7,836573", "35,212882019775", "0,912436580225", "3,3598", "0,912436580225"},
     {"45,902040852", "1,419650748", "25,182493014", "17,8242396399727", "0,95515894602725", "3,3598",
      "0,912436580225"}},
    // ...and in the machine excavation of both families here.
    {"GroupingShowsInExcavation",
     {4.95, 1.45, 1.25, 286.7, 448, 0.1, 1, 0},
     {"10618,8435719437", "328,41784243125", "10189,519048375", "670,9789459232", "45,1919200768", "41,5715",
      "45,1919200768"},
     {"10618,8435719437", "328,41784243125", "10481,209119215", "378,421240882432", "46,059554277568", "41,5715",
      "45,1919200768"}},
    {"NegativeLength",
     With(kExample, &TrenchInput::LengthM, -100),
     {"-388", "-12", "-295,5", "-91,3585", "-3,1415", "-10", "-3,1415"},
     {"-388", "-12", "-341,42", "-45,307085", "-3,272915", "-10", "-3,1415"}},
};

class TrenchCaseTest : public WithCommaSeparator<::testing::TestWithParam<TrenchCase>> {};

TEST_P(TrenchCaseTest, PlasticResults) { EXPECT_EQ(TextsOf(CalcTrenchPlastic(GetParam().input)), GetParam().plastic); }

TEST_P(TrenchCaseTest, SteelResults) { EXPECT_EQ(TextsOf(CalcTrenchSteel(GetParam().input)), GetParam().steel); }

TEST_P(TrenchCaseTest, PlasticExcessSoilIsThePipeVolume) {
    const TrenchResult r = CalcTrenchPlastic(GetParam().input);
    EXPECT_EQ(r.ExcessSoil, r.PipeVolume);
}

// Steps 1 to 9 are shared: the pipe, the sand, the excavation and the hand
// finishing come out the same doubles in both pipe families.
TEST_P(TrenchCaseTest, BothFamiliesShareTheCommonSteps) {
    const TrenchResult plastic = CalcTrenchPlastic(GetParam().input);
    const TrenchResult steel = CalcTrenchSteel(GetParam().input);
    EXPECT_EQ(plastic.MachineExcavation, steel.MachineExcavation);
    EXPECT_EQ(plastic.ManualFinishing, steel.ManualFinishing);
    EXPECT_EQ(plastic.SandVolume, steel.SandVolume);
    EXPECT_EQ(plastic.PipeVolume, steel.PipeVolume);
}

INSTANTIATE_TEST_SUITE_P(Trench, TrenchCaseTest, ::testing::ValuesIn(kTrenchCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TrenchTest : public WithCommaSeparator<> {};

TEST_F(TrenchTest, SteelExcessSoilExceedsThePipeVolumeForPositiveInputs) {
    const TrenchInput positive[] = {
        kExample,
        With(kExample, &TrenchInput::WellAllowancePct, 1),
        With(kExample, &TrenchInput::DepthM, 0.5),
        {1.3, 0.95, 0.67, 12.5, 110, 0.15, 1, 0},
        {0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001},
    };
    for (const TrenchInput& in : positive) {
        const TrenchResult r = CalcTrenchSteel(in);
        EXPECT_GT(r.ExcessSoil, r.PipeVolume) << "depth " << in.DepthM << ", length " << in.LengthM;
    }
}

// The example's totals and hand-backfill zones, recovered from the results.
TEST_F(TrenchTest, ExampleIntermediates) {
    const TrenchResult plastic = CalcTrenchPlastic(kExample);
    const TrenchResult steel = CalcTrenchSteel(kExample);
    const TrenchResult steelWithWells = CalcTrenchSteel(With(kExample, &TrenchInput::WellAllowancePct, 1));

    // Total volume = excavation by machine + finishing by hand.
    EXPECT_EQ(zemras::FloatToStr(Extended(steel.MachineExcavation) + steel.ManualFinishing), "400");
    EXPECT_EQ(zemras::FloatToStr(Extended(steelWithWells.MachineExcavation) + steelWithWells.ManualFinishing), "404");
    // Hand-backfilled zone of 0.7 m (plastic) and 0.4 m (steel) high: the
    // trench volume up to that height is the zone volume plus the pipe.
    EXPECT_EQ(zemras::FloatToStr(Extended(plastic.ManualBackfill) + plastic.PipeVolume), "94,5");
    // Steel manual backfill is the zone volume 44.8585 plus its 1 %.
    const Extended steelZoneVolume = Extended(steel.ManualBackfill) * 100 / 101;
    EXPECT_EQ(zemras::FloatToStr(steelZoneVolume), "44,8585");
    EXPECT_EQ(zemras::FloatToStr(steelZoneVolume + steel.PipeVolume), "48");
}

// A sand volume just under the double's limit: the plastic calculation only
// subtracts it, the steel one adds its 1 % and leaves the range.
TEST_F(TrenchTest, SteelOverflowsWhereItsIncrementsLeaveTheRange) {
    const TrenchInput hugeSand{0, 1, 0, 1, 0, 1.79e308, 0, 0};
    EXPECT_EQ(Text(CalcTrenchPlastic(hugeSand).Backfill), "-1,79E308");
    ExpectOverflow([&] { CalcTrenchSteel(hugeSand); });
}

struct OverflowCase {
    const char* name;
    TrenchInput input;
};

void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

const OverflowCase kOverflowCases[] = {
    {"PipeRadiusSquare", With(kExample, &TrenchInput::PipeDiameterMm, 1e308)},
    {"TrenchVolume", With(kExample, &TrenchInput::LengthM, 1e308)},
    {"NegativeTrenchVolume", With(kExample, &TrenchInput::LengthM, -1e308)},
    {"WellAllowance", With(kExample, &TrenchInput::WellAllowancePct, 1e308)},
};

class TrenchOverflowTest : public WithCommaSeparator<::testing::TestWithParam<OverflowCase>> {};

TEST_P(TrenchOverflowTest, PlasticRaisesOverflow) {
    ExpectOverflow([&] { CalcTrenchPlastic(GetParam().input); });
}

TEST_P(TrenchOverflowTest, SteelRaisesOverflow) {
    ExpectOverflow([&] { CalcTrenchSteel(GetParam().input); });
}

INSTANTIATE_TEST_SUITE_P(Trench, TrenchOverflowTest, ::testing::ValuesIn(kOverflowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
