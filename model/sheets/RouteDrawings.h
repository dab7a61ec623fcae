// The route's two drawings as lists of primitives (Drawing.h), computed
// from plain inputs: the PDF bill puts them on a sheet of their own, the
// window paints the profile under its tables. Labels are measured with the
// sheets' font (FontMetrics.h) at the size given, in the device's pixels.
//
//   const RouteProfile profile = RouteProfileOf(document);
//   Drawing d = ProfileDrawing(area, profile, {6, false}, 600, selectedSection);
//   Drawing s = CrossSectionDrawing(area, CrossSectionOf(billRow), {8, false}, 600);
#pragma once

#include <string>
#include <vector>

#include "model/RouteBill.h"
#include "model/RouteDocument.h"
#include "model/sheets/Drawing.h"

namespace zemras::sheets {

struct ProfilePicket {
    double metres = 0;  // the chainage
    double depthM = 0;
    std::string chainage;  // as the bill writes it: "ПК12+35,5"
    int row = 0;           // its row in the document
};

// The pickets along the route, in order.
struct RouteProfile {
    std::vector<ProfilePicket> pickets;
};

// The pickets of a document whose chainage and depth can be read; rows that
// cannot, and pickets that do not lie after the previous one, are left out.
RouteProfile RouteProfileOf(const route::RouteDocument& document);

// The profile on paper runs over as many sheets as it needs, each showing
// at most this many sections: on A4 at 6 pt every picket of sections of
// equal length has room for its labels about one and a half times over.
inline constexpr int kProfileSectionsPerSheet = 50;

// The sheets of the profile of a route of `sections` sections, one at least.
int ProfileSheetCount(int sections);

// The pickets a sheet of the profile shows (sheet from 0): its sections'
// pickets, the last one shared with the next sheet; none past the last.
RouteProfile ProfileOfSheet(const RouteProfile& profile, int sheet);

// The longitudinal profile: chainage along, depth down; the ground line at
// depth 0 and the trench bottom through the pickets' depths, with a scale
// of depth in metres at the left. Under the plot three bands: each picket's
// depth and chainage, read upright at the left of the picket's line
// wherever they find room (the first and last always; a picket left out is
// a tick at the top of the bands), then a scale of round metres along.
// No label touches a line. highlightedSection, the document's 0-based
// section (from row i to row i + 1), is shaded; -1 for none. Many more
// pickets than pixels are drawn as the envelope of each pixel column, so a
// long route stays small.
Drawing ProfileDrawing(const Box& area, const RouteProfile& profile, TextFont font, double dotsPerInch,
                       int highlightedSection = -1);

// The pickets the profile labels (indices into xs, their places along): the
// first and the last always, one between them only `room` clear of the
// labelled one before it and of the last.
std::vector<std::size_t> LabelledPickets(const std::vector<double>& xs, double room);

// A trench cross-section as the calculation sees it.
struct CrossSection {
    double depthM = 0;  // the section's average depth
    double bottomWidthM = 0;
    double slopeRatio = 0;
    double pipeDiameterMm = 0;
    double sandHeightM = 0;
    // Texts of the dimensions, as the bill shows them.
    std::string depthText, bottomWidthText, slopeText, diameterText, sandText;
    std::string title;  // "Участок 12: ПК3+00 – ПК3+50"
};

CrossSection CrossSectionOf(const route::BillRow& row);

// The trapezoid of the trench with the sand bed and the pipe on it, drawn
// to scale, with the dimensions: bottom width, depth, slope "1:m", pipe
// diameter and sand height, no figure touching a line.
Drawing CrossSectionDrawing(const Box& area, const CrossSection& section, TextFont font, double dotsPerInch);

}  // namespace zemras::sheets
