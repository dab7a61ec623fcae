#include "zemras/trench_helpers.h"

#include "table_row.h"

namespace zemras {

// Both results stay extended: the panels write them unrounded.
Extended CalcAverageDepth(double h1, double h2) { return (Extended(h1) + h2) / 2; }

Extended CalcBottomWidth(double bucketWidth, double allowance) { return Extended(bucketWidth) + allowance; }

constexpr std::array<const char*, 11> SlopePresets = {
    "0", "0,2", "0,25", "0,5", "0,57", "0,65", "0,67", "0,75", "0,85", "1", "1,25",
};

// Backhoe bucket by volume: width, greatest digging depth, greatest
// unloading radius, in metres. Some cells are ranges, not numbers.
constexpr std::array<BucketRow, 6> BucketTable = {{
    {"0,15", "0,8", "2,2", "2,7"},
    {"0,25-0,3", "0,8", "4-5", "6-6,5"},
    {"0,35", "0,92", "4,2", "6,6"},
    {"0,5", "0,97", "5,8", "8,5"},
    {"0,65", "1,05", "5,6", "8,1"},
    {"1,25", "1,4", "7,3", "8"},
}};

const BucketRow* LookupBucket(int position) { return detail::RowAt(BucketTable, position); }

// Width added to the bucket width, by soil.
constexpr std::array<SoilAllowanceRow, 3> SoilAllowanceTable = {{
    {"Суглинок или глина", "0,1"},
    {"Песчаный или супесчаный", "0,15"},
    {"Разрыхл.скальный и мерзлый грунт", "0,4"},
}};

const SoilAllowanceRow* LookupSoilAllowance(int position) { return detail::RowAt(SoilAllowanceTable, position); }

// Wall slope by soil, in the depth bands "до 1,5", "от 1,5 до 3" and
// "от 3 до 5" m. A "0" is a value: vertical walls.
constexpr std::array<SlopeRow, 8> SlopeTable = {{
    {"Насыпные", {"0,67", "1", "1,25"}},
    {"Песчаные и гравийные влажные", {"0,5", "1", "1"}},
    {"Супеси", {"0,25", "0,67", "0,85"}},
    {"Суглинки", {"0", "0,5", "0,75"}},
    {"Глины", {"0", "0,25", "0,5"}},
    {"Лессовые сухие", {"0", "0,5", "0,5"}},
    {"Моренные песчаные и супесчаные", {"0,25", "0,57", "0,75"}},
    {"Моренные суглинистые", {"0,2", "0,5", "0,65"}},
}};

const char* LookupSlope(DepthBand band, int position) {
    const SlopeRow* row = detail::RowAt(SlopeTable, position);
    if (row == nullptr) return nullptr;
    const auto bandIndex = static_cast<std::size_t>(band);
    return bandIndex < row->SlopeByBand.size() ? row->SlopeByBand[bandIndex] : nullptr;
}

}  // namespace zemras
