// Earthwork volumes of a pipeline trench with sloped walls.
#pragma once

namespace zemras {

struct TrenchInput {
    double DepthM = 0;             // H, average depth of the trench
    double BottomWidthM = 0;       // b, width at the bottom
    double SlopeRatio = 0;         // m, horizontal run per metre of depth
    double LengthM = 0;            // L
    double PipeDiameterMm = 0;     // D, outer diameter in millimetres
    double SandHeightM = 0;        // s, sand bedding under the pipe
    double WellAllowancePct = 0;   // pW, 1 while the wells option is on
    double ExtraAllowancePct = 0;  // pX, always 0 in the program
};

// Seven volumes in cubic metres, in the order the trench tab writes them.
struct TrenchResult {
    double MachineExcavation = 0;
    double ManualFinishing = 0;
    double Backfill = 0;
    double ManualBackfill = 0;
    double ExcessSoil = 0;
    double SandVolume = 0;
    double PipeVolume = 0;
};

// Polyethylene, ceramic, reinforced-concrete and asbestos-cement pipes.
// Raises EOverflow when a step leaves the double range.
TrenchResult CalcTrenchPlastic(const TrenchInput& in);

// Steel and cast-iron pipes: lower hand-backfill zone and 1 % increments.
// Raises EOverflow when a step leaves the double range.
TrenchResult CalcTrenchSteel(const TrenchInput& in);

}  // namespace zemras
