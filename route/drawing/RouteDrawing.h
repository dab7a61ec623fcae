// The sheets' drawings painted with QPainter: the primitives the route model
// lays out (model/sheets/Drawing.h) put on any paint device, a PDF page, a
// printer's page or a widget. This is only a back end: every place, size
// and label is decided in the model.
//
//   PaintDrawing(painter, print.head(0));
//   DrawRouteProfile(painter, rect, RouteProfileOf(document), selectedSection);
#pragma once

#include <QFont>
#include <QRectF>

#include "model/sheets/Drawing.h"
#include "model/sheets/RouteDrawings.h"

class QPainter;

namespace zemras::route {

using sheets::CrossSectionOf;
using sheets::RouteProfileOf;

// The sheets' font (Liberation Sans) at a size.
QFont SheetFont(const sheets::TextFont& font);

// Paints the primitives in order, in the painter's device pixels, and
// leaves the painter as it found it.
void PaintDrawing(QPainter& painter, const sheets::Drawing& drawing);

// The longitudinal profile in a rectangle of the painter's device, its
// labels at the painter's font size (highlightedSection as in
// sheets::ProfileDrawing).
void DrawRouteProfile(QPainter& painter, const QRectF& area, const sheets::RouteProfile& profile, int highlightedSection = -1);

}  // namespace zemras::route
