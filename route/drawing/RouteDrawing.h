// The sheets' drawings painted with QPainter: the primitives the route model
// lays out (model/sheets/Drawing.h) put on any paint device, a PDF page, a
// printer's page or a widget. This is only a back end: every place, size
// and label is decided in the model, every text measured by its font table.
//
//   PaintDrawing(painter, print.head(0));
//   DrawRouteProfile(painter, rect, RouteProfileOf(document), selectedSection);
//
//   DrawingPainter pages(painter);  // a document of many drawings
//   for (...) pages.paint(print.row(row, texts, false));
#pragma once

#include <QFont>
#include <QList>
#include <QLineF>
#include <QRectF>
#include <QTransform>

#include <optional>
#include <vector>

#include "drawing/FigureRuns.h"
#include "model/sheets/Drawing.h"
#include "model/sheets/RouteDrawings.h"

class QPainter;

namespace zemras::route {

using sheets::CrossSectionOf;
using sheets::RouteProfileOf;

// The sheets' font (Liberation Sans) at a size.
QFont SheetFont(const sheets::TextFont& font);

// Paints drawing after drawing on one painter, in the painter's device
// pixels. Each font is made once and set only when a text asks for another,
// the pen likewise, and a text is placed by the advance its font table
// gives (the layout's own measure) rather than shaped once more to measure
// it: a bill of a million texts costs what its texts cost Qt, less on a
// PDF, where its figures are set as glyph runs (FigureRuns). Leaves the
// painter as it found it when it goes.
class DrawingPainter {
public:
    explicit DrawingPainter(QPainter& painter);
    ~DrawingPainter();
    DrawingPainter(const DrawingPainter&) = delete;
    DrawingPainter& operator=(const DrawingPainter&) = delete;

    void paint(const sheets::Drawing& drawing);

    void operator()(const sheets::Line& line);
    void operator()(const sheets::Path& path);
    void operator()(const sheets::Rectangle& rectangle);
    void operator()(const sheets::Ellipse& ellipse);
    void operator()(const sheets::Text& text);

private:
    struct Face {
        sheets::TextFont font;
        QFont qt;
        sheets::TextMeasure measure;
        std::optional<FigureRuns> figures;  // on a PDF, if the font passes
    };
    std::size_t faceOf(const sheets::TextFont& font);
    void setPen(const sheets::Pen& pen);
    void setShapePen(const std::optional<sheets::Pen>& pen);
    void flushLines();
    // Back to the page's frame from a turned text's.
    void upright();

    QPainter& painter_;
    double dotsPerInch_;
    std::vector<Face> faces_;
    std::optional<std::size_t> shownFace_;
    // The pen last set, unless none or not known.
    std::optional<sheets::Pen> shownPen_;
    QList<QLineF> lines_;
    // The painter's frame when it came, and the turn it has been given for
    // turned texts, if any.
    QTransform page_;
    std::optional<double> turnedBy_;
    sheets::Pen pendingPen_;
};

// Paints the primitives in order, in the painter's device pixels, and
// leaves the painter as it found it.
void PaintDrawing(QPainter& painter, const sheets::Drawing& drawing);

// The longitudinal profile in a rectangle of the painter's device, its
// labels at the painter's font size (highlightedSection as in
// sheets::ProfileDrawing).
void DrawRouteProfile(QPainter& painter, const QRectF& area, const sheets::RouteProfile& profile,
                      int highlightedSection = -1);

}  // namespace zemras::route
