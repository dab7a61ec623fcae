// The trench tab's helper calculations and reference tables. Table values
// are display texts with the decimal comma, written into fields as they
// stand; a row is found by its list position (0 is the first item), and any
// other position, -1 for "nothing chosen" included, gives no row (nullptr).
#pragma once

#include <array>

#include "zemras/numtext.h"

namespace zemras {

// (h1 + h2) / 2, left in extended precision for FloatToStr.
Extended CalcAverageDepth(double h1, double h2);
// bucket width + allowance, left in extended precision for FloatToStr.
Extended CalcBottomWidth(double bucketWidth, double allowance);

// The preset slope ratios of the trench and pit slope lists.
extern const std::array<const char*, 11> SlopePresets;

struct BucketRow {
    const char* BucketVolume;  // list item
    const char* BucketWidth;
    const char* GreatestDiggingDepth;
    const char* GreatestUnloadingRadius;
};
extern const std::array<BucketRow, 6> BucketTable;
const BucketRow* LookupBucket(int position);

struct SoilAllowanceRow {
    const char* SoilType;  // list item
    const char* Allowance;
};
extern const std::array<SoilAllowanceRow, 3> SoilAllowanceTable;
const SoilAllowanceRow* LookupSoilAllowance(int position);

enum class DepthBand { UpTo1_5 = 0, From1_5To3 = 1, From3To5 = 2 };

struct SlopeRow {
    const char* SoilType;                    // list item, the same in all three band lists
    std::array<const char*, 3> SlopeByBand;  // indexed by DepthBand
};
extern const std::array<SlopeRow, 8> SlopeTable;
// The slope text of a soil in a depth band, or nullptr.
const char* LookupSlope(DepthBand band, int position);

}  // namespace zemras
