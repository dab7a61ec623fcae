// The single-section calculator of the page, in texts: what the trench tab
// reads from its fields and writes into them, with a bad number said in the
// route program's Russian. Plain C++, so that any front end can call it.
#pragma once

#include <array>
#include <string>

#include "zemras/route.h"

namespace zemras::web {

// The six typed inputs, in the order the trench tab reads them.
enum TrenchField { kDepth, kBottomWidth, kSlope, kLength, kDiameter, kSand, kTrenchFieldCount };

struct TextsOutcome {
    std::array<std::string, 7> volumes;  // TrenchResult order; empty on failure
    int badField = -1;                   // the field whose text is wrong, or -1
    std::string message;                 // empty when the calculation went through
};

// Reads the inputs as a route cell is read (the point or the comma), the
// wells option as the tab's hidden 1 % field, calculates, and writes the
// seven volumes as the tab writes them under the comma.
TextsOutcome CalculateTrenchTexts(PipeFamily pipe, const std::array<std::string, kTrenchFieldCount>& inputs,
                                  bool wells);

struct AverageDepthOutcome {
    std::string depth;  // empty on failure
    int badField = -1;  // 0 or 1: the depth at the start or the end
    std::string message;
};

// The average-depth helper: the two depths read, their mean written.
AverageDepthOutcome AverageDepthText(const std::string& startDepth, const std::string& endDepth);

}  // namespace zemras::web
