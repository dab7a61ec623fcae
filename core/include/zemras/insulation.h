// Thermal insulation of a straight round pipe, and the materials table.
#pragma once

#include <array>

namespace zemras {

struct PipeInsulationResult {
    double BareSurfaceArea = 0;           // m2
    double InsulationVolume = 0;          // m3
    double InsulationMaterialVolume = 0;  // m3
    double InsulatedSurfaceArea = 0;      // m2
};

// Raises EOverflow when a step leaves the double range.
PipeInsulationResult CalcPipeInsulation(double OuterDiameterMm, double InsulationThicknessMm, double PipeLengthM,
                                        double CompactionCoefficient);

struct InsulationMaterialRow {
    const char* Item;         // list item
    const char* Coefficient;  // nullptr for the rows that carry none
};
extern const std::array<InsulationMaterialRow, 11> InsulationMaterialTable;

// The compaction coefficient text at a list position, or nullptr.
const char* CompactionCoefficientText(int position);

}  // namespace zemras
