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

// The longitudinal profile: chainage along, depth down; the ground line at
// depth 0 and the trench bottom through the pickets' depths; every picket
// marked with a line from ground to bottom and labelled with its chainage
// and depth wherever the label finds room (the first and last always).
// highlightedSection, the document's 0-based section (from row i to row
// i + 1), is shaded; -1 for none. Many more pickets than pixels are drawn
// as the envelope of each pixel column, so a long route stays small.
Drawing ProfileDrawing(const Box& area, const RouteProfile& profile, TextFont font, double dotsPerInch,
                       int highlightedSection = -1);

// The pickets the profile labels (indices into profile.pickets), and where
// their labels stand: the first and the last always, one between them only
// a line's height clear of both.
std::vector<std::size_t> LabelledPickets(const std::vector<double>& xs, double lineHeight);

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
// diameter and sand height.
Drawing CrossSectionDrawing(const Box& area, const CrossSection& section, TextFont font, double dotsPerInch);

}  // namespace zemras::sheets
