// Routes the model's and the exporters' tests build: defaults given as a
// user types them, and a surveyed route of any length.
#pragma once

#include <cmath>
#include <string>

#include "model/RouteDocument.h"

namespace zemras::test {

// The trench defaults, each as typed; a plastic pipe, wells not given.
struct TrenchDefaults {
    std::string bottomWidth = "0,8";
    std::string slope = "0,5";
    std::string diameter = "315";
    std::string sand = "0,1";
    std::string pipe = "пластик";
};

inline route::RouteDocument RouteWithDefaults(const std::string& fileName, const TrenchDefaults& given = {}) {
    using route::Index;
    using route::RouteColumn;
    route::RouteDocument d;
    d.fileName = fileName;
    d.defaults[Index(RouteColumn::BottomWidth)] = given.bottomWidth;
    d.defaults[Index(RouteColumn::Slope)] = given.slope;
    d.defaults[Index(RouteColumn::Diameter)] = given.diameter;
    d.defaults[Index(RouteColumn::Sand)] = given.sand;
    d.defaults[Index(RouteColumn::Pipe)] = given.pipe;
    return d;
}

// A picket every `step` metres, its chainage in metres with the decimal
// comma ("1012,5"), depths 1,5, 2,25 and 1,875 in turn, each followed by
// depthTail; the defaults above.
inline route::RouteDocument SurveyedRoute(int sections, double step, const std::string& fileName,
                                          const std::string& depthTail = "") {
    using route::Index;
    using route::RouteColumn;
    route::RouteDocument d = RouteWithDefaults(fileName);
    for (int i = 0; i <= sections; ++i) {
        route::RouteRow row;
        const long tenths = std::lround(i * step * 10);
        row.cells.Set(Index(RouteColumn::Chainage), std::to_string(tenths / 10) + "," + std::to_string(tenths % 10));
        row.cells.Set(Index(RouteColumn::Depth), (i % 3 == 0 ? "1,5" : i % 3 == 1 ? "2,25" : "1,875") + depthTail);
        d.rows.push_back(row);
    }
    return d;
}

}  // namespace zemras::test
