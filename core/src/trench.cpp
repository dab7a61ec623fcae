// The two trench calculations. Each numbered step is one expression in
// extended precision, evaluated left to right, and is stored to a double
// through StoreDouble before a later step uses it; the first operand of each
// expression is widened and the rest follow by promotion. The constants
// 0.001, 3.1415 and 0.2 are the extended values nearest those decimals.
#include "zemras/trench.h"

#include "zemras/numtext.h"

namespace zemras {
namespace {

Extended Ext(double value) { return value; }

// Steps 1 to 9, the same for both pipe families.
struct CommonSteps {
    double PipeVolume;
    double SandVolume;
    double TotalVolume;
    double ManualFinishing;
    double MachineExcavation;
};

CommonSteps CalcCommonSteps(const TrenchInput& in) {
    const double H = in.DepthM, b = in.BottomWidthM, m = in.SlopeRatio, L = in.LengthM;
    const double D = in.PipeDiameterMm, s = in.SandHeightM;
    const double pW = in.WellAllowancePct, pX = in.ExtraAllowancePct;

    // 1. The radius in metres is squared before it is ever rounded.
    const Extended pipeRadius = kThousandth * D / 2;
    const double PipeRadiusSq = StoreDouble(pipeRadius * pipeRadius);
    // 2. The circle constant of the system is 3.1415.
    const double PipeVolume = StoreDouble(kPiFourDecimals * PipeRadiusSq * L);
    // 3.
    const double SandVolume = StoreDouble(Ext(s) * b * L);
    // 4. Trapezoid section (m*H + b)*H along the length.
    const double TrenchVolume = StoreDouble(((Ext(m) * H) + b) * H * L);
    // 5., 6.
    const double WellAllowanceVolume = StoreDouble(Ext(TrenchVolume) * pW / 100);
    const double ExtraAllowanceVolume = StoreDouble(Ext(TrenchVolume) * pX / 100);
    // 7.
    const double TotalVolume = StoreDouble(Ext(TrenchVolume) + WellAllowanceVolume + ExtraAllowanceVolume);
    // 8. Hand finishing is a fixed 3 % of the total.
    const double ManualFinishing = StoreDouble(Ext(TotalVolume) * 3 / 100);
    // 9.
    const double MachineExcavation = StoreDouble(Ext(TotalVolume) - ManualFinishing);

    return {PipeVolume, SandVolume, TotalVolume, ManualFinishing, MachineExcavation};
}

}  // namespace

TrenchResult CalcTrenchPlastic(const TrenchInput& in) {
    const double b = in.BottomWidthM, m = in.SlopeRatio, L = in.LengthM, D = in.PipeDiameterMm;
    const CommonSteps c = CalcCommonSteps(in);

    // 10. The hand-backfilled zone reaches the pipe's diameter plus 0.5 m.
    const double ManualZoneHeight = StoreDouble(kThousandth * D + 0.5);
    // 11. The trench up to that height, less the pipe.
    const double ManualBackfill = StoreDouble(((Ext(m) * ManualZoneHeight) + b) * ManualZoneHeight * L - c.PipeVolume);
    // 12.
    const double Backfill = StoreDouble(Ext(c.TotalVolume) - c.PipeVolume - c.SandVolume - ManualBackfill);
    // 13. The soil the pipe displaces is the excess.
    const double ExcessSoil = c.PipeVolume;

    return {c.MachineExcavation, c.ManualFinishing, Backfill, ManualBackfill, ExcessSoil, c.SandVolume, c.PipeVolume};
}

TrenchResult CalcTrenchSteel(const TrenchInput& in) {
    const double b = in.BottomWidthM, m = in.SlopeRatio, L = in.LengthM, D = in.PipeDiameterMm;
    const CommonSteps c = CalcCommonSteps(in);

    // Each 1 % increment is a stored value of its own, then added: not x*1.01.
    // 10., 11.
    const double PipeIncrement = StoreDouble(Ext(c.PipeVolume) / 100);
    const double PipeVolumeLoose = StoreDouble(Ext(c.PipeVolume) + PipeIncrement);
    // 12. The hand-backfilled zone reaches the pipe's diameter plus 0.2 m.
    const double ManualZoneHeight = StoreDouble(kThousandth * D + kOneFifth);
    // 13. The trench up to that height, less the plain pipe volume.
    const double ManualZoneVolume =
        StoreDouble(((Ext(m) * ManualZoneHeight) + b) * ManualZoneHeight * L - c.PipeVolume);
    // 14., 15.
    const double ManualZoneIncrement = StoreDouble(Ext(ManualZoneVolume) / 100);
    const double ManualBackfill = StoreDouble(Ext(ManualZoneVolume) + ManualZoneIncrement);
    // 16., 17.
    const double SandIncrement = StoreDouble(Ext(c.SandVolume) / 100);
    const double SandVolumeLoose = StoreDouble(Ext(c.SandVolume) + SandIncrement);
    // 18. The total itself gets no increment.
    const double Backfill = StoreDouble(Ext(c.TotalVolume) - PipeVolumeLoose - SandVolumeLoose - ManualBackfill);
    // 19.
    const double ExcessSoil = StoreDouble(Ext(SandIncrement) + PipeVolumeLoose);

    return {c.MachineExcavation, c.ManualFinishing, Backfill, ManualBackfill, ExcessSoil, c.SandVolume, c.PipeVolume};
}

}  // namespace zemras
