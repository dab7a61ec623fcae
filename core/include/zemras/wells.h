// Catalogue of precast well and septic elements.
#pragma once

#include <array>

namespace zemras {

struct WellElementRow {
    const char* Element;            // list item
    const char* DisplacedVolume;    // m3, display text
    const char* WaterproofingArea;  // m2, display text
};
extern const std::array<WellElementRow, 31> WellElementTable;
// The row at a list position, or nullptr (-1 and past the end).
const WellElementRow* LookupWellElement(int position);

}  // namespace zemras
