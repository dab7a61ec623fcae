/*
 * Turns typed texts into numbers, runs a trench or average-depth calculation on them and writes
 * the results back as texts. Both entry points read their fields in order through one helper and
 * stop at the first text that fails, so an outcome carries one message and one field index. They
 * share no state between calls.
 */
#include "TrenchTexts.h"

#include "model/RouteError.h"
#include "zemras/numtext.h"
#include "zemras/trench.h"
#include "zemras/trench_helpers.h"

namespace zemras::web {
namespace {

constexpr char kComma = ',';

// A field's text read as the route program reads a cell; the message names
// what is wrong with it.
bool ReadField(const std::string& text, double& value, std::string& message) {
    // On failure the assignment never happens, so value keeps what the caller put there; message
    // is written only on failure.
    try {
        value = ReadRouteNumber(text);
        return true;
    } catch (const Exception& e) {
        message = route::TextErrorMessage(e, text);
        return false;
    }
}

}  // namespace

TextsOutcome CalculateTrenchTexts(PipeFamily pipe, const std::array<std::string, kTrenchFieldCount>& inputs,
                                  bool wells) {
    TextsOutcome outcome;
    std::array<double, kTrenchFieldCount> values{};
    for (int i = 0; i < kTrenchFieldCount; ++i) {
        if (!ReadField(inputs[i], values[i], outcome.message)) {
            // The index is the TrenchField value: if the slope and the sand texts are both bad,
            // badField is 2 and the sand is not read.
            outcome.badField = i;
            return outcome;
        }
    }
    TrenchInput input;
    input.DepthM = values[kDepth];
    input.BottomWidthM = values[kBottomWidth];
    input.SlopeRatio = values[kSlope];
    input.LengthM = values[kLength];
    input.PipeDiameterMm = values[kDiameter];
    input.SandHeightM = values[kSand];
    // The hidden allowance fields: "1" while the wells option is on, else
    // "0", and the second one always "0".
    input.WellAllowancePct = StoreDouble(StrToFloat(wells ? "1" : "0", kComma));
    input.ExtraAllowancePct = 0;
    try {
        // Any family other than Steel takes the plastic calculation.
        const TrenchResult r = pipe == PipeFamily::Steel ? CalcTrenchSteel(input) : CalcTrenchPlastic(input);
        // The order here fixes each volume's index in the outcome, and the loop below needs an
        // entry for each of its seven slots.
        const double shown[] = {r.MachineExcavation, r.ManualFinishing, r.Backfill,  r.ManualBackfill,
                                r.ExcessSoil,        r.SandVolume,      r.PipeVolume};
        for (std::size_t i = 0; i < outcome.volumes.size(); ++i) outcome.volumes[i] = FloatToStr(shown[i], kComma);
    } catch (const Exception& e) {
        // badField stays -1 here, which tells a failed calculation from an unreadable field.
        outcome.message = route::CalculationErrorMessage(e);
    }
    return outcome;
}

AverageDepthOutcome AverageDepthText(const std::string& startDepth, const std::string& endDepth) {
    AverageDepthOutcome outcome;
    double h1 = 0, h2 = 0;
    // If both depths are bad, only the start is reported, as the end is read only after the start
    // succeeds.
    if (!ReadField(startDepth, h1, outcome.message)) {
        outcome.badField = 0;
    } else if (!ReadField(endDepth, h2, outcome.message)) {
        outcome.badField = 1;
    } else {
        outcome.depth = FloatToStr(CalcAverageDepth(h1, h2), kComma);
    }
    return outcome;
}

}  // namespace zemras::web
