// The route's two drawings, plain QPainter functions that draw into a
// rectangle of any paint device: the PDF bill puts them on a page of their
// own, the window paints them in its profile view. They use the painter's
// font for their labels, and leave the painter as they found it.
//
//   RouteProfile profile = RouteProfileOf(document);
//   DrawRouteProfile(painter, rect, profile, selectedSection);
//   DrawCrossSection(painter, rect, CrossSectionOf(billRow));
#pragma once

#include <QRectF>
#include <QString>

#include <vector>

#include "model/RouteBill.h"
#include "model/RouteDocument.h"
#include "zemras/route.h"

class QPainter;

namespace zemras::route {

struct ProfilePicket {
    zemras::Chainage at;
    double depthM = 0;
    int row = 0;  // its row in the document
};

// The pickets along the route, in order.
struct RouteProfile {
    std::vector<ProfilePicket> pickets;
};

// The pickets of a document whose chainage and depth can be read; rows that
// cannot, and pickets that do not lie after the previous one, are left out.
RouteProfile RouteProfileOf(const RouteDocument& document);

// The longitudinal profile: chainage along, depth down; the ground line at
// depth 0 and the trench bottom through the pickets' depths; every picket
// marked with a line from ground to bottom and labelled with its chainage
// ("ПК12+35,5") and depth wherever the label finds room (the first and last
// always). highlightedSection, the document's 0-based section (from row i
// to row i + 1), is shaded; -1 for none. Many more pickets than pixels are
// drawn as the envelope of each pixel column, so a long route stays fast.
void DrawRouteProfile(QPainter& painter, const QRectF& area, const RouteProfile& profile,
                      int highlightedSection = -1);

// A trench cross-section as the calculation sees it.
struct CrossSection {
    double depthM = 0;           // the section's average depth
    double bottomWidthM = 0;
    double slopeRatio = 0;
    double pipeDiameterMm = 0;
    double sandHeightM = 0;
    // Texts of the dimensions, as the bill shows them.
    QString depthText, bottomWidthText, slopeText, diameterText, sandText;
    QString title;  // e.g. "Участок 12: ПК3+00 – ПК3+50"
};

CrossSection CrossSectionOf(const BillRow& row);

// The trapezoid of the trench with the sand bed and the pipe on it, drawn
// to scale, with the dimensions: bottom width, top width, depth, slope
// "1:m", pipe diameter and sand height.
void DrawCrossSection(QPainter& painter, const QRectF& area, const CrossSection& section);

}  // namespace zemras::route
