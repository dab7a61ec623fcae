/*
 * Turns a drawing's primitives into QPainter calls in their own order, leaving out pen, font and
 * transform changes that would set what the painter already has. Lines are held back and sent in
 * batches, so every other primitive first flushes them to keep the painting order. What the
 * painter currently shows is mirrored in shownPen_, shownFace_ and turnedBy_, which holds only
 * while nobody else changes the painter between two calls of paint. The constructor saves the
 * painter's state and the destructor restores it.
 */
#include "drawing/RouteDrawing.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>

#include <variant>

#include "io/QtText.h"

namespace zemras::route {
namespace {

QColor ColorOf(const sheets::Color& c) { return QColor(c.red, c.green, c.blue, c.alpha); }

// A width of 0 gives Qt's cosmetic pen, one pixel wide under any transform.
QPen PenOf(const sheets::Pen& pen) {
    return QPen(QBrush(ColorOf(pen.color)), pen.width, pen.dashed ? Qt::DashLine : Qt::SolidLine);
}

QPointF PointOf(const sheets::Point& p) { return {p.x, p.y}; }
QRectF RectOf(const sheets::Box& b) { return {b.left, b.top, b.width, b.height}; }

// A text at 0 degrees with an origin other than (0, 0) counts as turned too, because its start
// still has to be moved by that origin.
bool IsTurned(const sheets::Text& text) { return text.degrees != 0 || text.origin != sheets::Point{}; }

bool SamePen(const sheets::Pen& a, const sheets::Pen& b) {
    return a.color == b.color && a.width == b.width && a.dashed == b.dashed;
}

double DotsPerInchOf(const QPainter& painter) {
    return painter.device() != nullptr ? painter.device()->logicalDpiY() : 96;
}

}  // namespace

QFont SheetFont(const sheets::TextFont& font) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    return f;
}

// page_ keeps whatever transform the caller had already set, so returning to it never drops the
// caller's own scaling or offset.
DrawingPainter::DrawingPainter(QPainter& painter)
    : painter_(painter), dotsPerInch_(DotsPerInchOf(painter)), page_(painter.worldTransform()) {
    painter_.save();
}

DrawingPainter::~DrawingPainter() { painter_.restore(); }

void DrawingPainter::paint(const sheets::Drawing& drawing) {
    for (const sheets::Primitive& item : drawing.items) {
        // Pending lines were queued in the page's frame, so they must go out before a text turns
        // the painter.
        if (!std::holds_alternative<sheets::Line>(item)) flushLines();
        const sheets::Text* text = std::get_if<sheets::Text>(&item);
        if (text == nullptr || !IsTurned(*text)) upright();
        std::visit(*this, item);
    }
    // Nothing may stay queued or turned after the last primitive: the next drawing, or the caller,
    // starts from the page's frame.
    flushLines();
    upright();
}

// Puts the saved transform back instead of calling restore(), which would also undo the pen and
// font that the mirrors still count as set.
void DrawingPainter::upright() {
    if (!turnedBy_) return;
    painter_.setWorldTransform(page_);
    turnedBy_.reset();
}

// Gives an index and not a reference, since adding a face may move the vector's elements. A new
// face is made for this painter's device: both its measure and its figure runs depend on it.
std::size_t DrawingPainter::faceOf(const sheets::TextFont& font) {
    for (std::size_t k = 0; k < faces_.size(); ++k) {
        if (faces_[k].font == font) return k;
    }
    const QFont qt = SheetFont(font);
    faces_.push_back({font, qt, sheets::TextMeasure(font, dotsPerInch_), FigureRuns::For(qt, painter_)});
    return faces_.size() - 1;
}

void DrawingPainter::setPen(const sheets::Pen& pen) {
    if (shownPen_ && SamePen(*shownPen_, pen)) return;
    painter_.setPen(PenOf(pen));
    shownPen_ = pen;
}

void DrawingPainter::setShapePen(const std::optional<sheets::Pen>& pen) {
    if (pen) return setPen(*pen);
    painter_.setPen(Qt::NoPen);
    // With NoPen set, the mirror is emptied so that the next setPen reaches the painter even for
    // the pen used before this shape.
    shownPen_.reset();
}

void DrawingPainter::operator()(const sheets::Line& line) {
    // Lines of one pen in a row go out together.
    if (!lines_.isEmpty() && !SamePen(pendingPen_, line.pen)) flushLines();
    // Set only after the flush above, which draws the older lines with the old pendingPen_.
    pendingPen_ = line.pen;
    lines_ << QLineF(PointOf(line.from), PointOf(line.to));
}

void DrawingPainter::flushLines() {
    if (lines_.isEmpty()) return;
    setPen(pendingPen_);
    painter_.drawLines(lines_);
    lines_.clear();
}

void DrawingPainter::operator()(const sheets::Path& path) {
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(path.points.size()));
    for (const sheets::Point& p : path.points) points << PointOf(p);
    setShapePen(path.pen);
    // Set for every shape, also when there is no fill, or the previous shape's brush would show.
    // It matters for a closed path only: drawPolyline does not fill.
    painter_.setBrush(path.fill ? QBrush(ColorOf(*path.fill)) : QBrush(Qt::NoBrush));
    if (path.closed) {
        painter_.drawPolygon(points);
    } else {
        painter_.drawPolyline(points);
    }
}

void DrawingPainter::operator()(const sheets::Rectangle& rectangle) {
    if (rectangle.fill && !rectangle.pen) {
        // fillRect touches neither the painter's pen nor its brush, so shownPen_ stays true.
        painter_.fillRect(RectOf(rectangle.box), ColorOf(*rectangle.fill));
        return;
    }
    setShapePen(rectangle.pen);
    painter_.setBrush(rectangle.fill ? QBrush(ColorOf(*rectangle.fill)) : QBrush(Qt::NoBrush));
    painter_.drawRect(RectOf(rectangle.box));
}

void DrawingPainter::operator()(const sheets::Ellipse& ellipse) {
    setShapePen(ellipse.pen);
    painter_.setBrush(ellipse.fill ? QBrush(ColorOf(*ellipse.fill)) : QBrush(Qt::NoBrush));
    painter_.drawEllipse(PointOf(ellipse.centre), ellipse.radiusX, ellipse.radiusY);
}

void DrawingPainter::operator()(const sheets::Text& text) {
    const std::size_t face = faceOf(text.font);
    // Before the first text shownFace_ is empty and differs from any index, so the font is always
    // set once.
    if (shownFace_ != face) {
        painter_.setFont(faces_[face].qt);
        shownFace_ = face;
    }
    // A text is filled with its pen's colour alone: any solid pen of that
    // colour will do, such as the lines' pen before it.
    if (!shownPen_ || shownPen_->color != text.color || shownPen_->dashed) setPen(sheets::Pen{text.color, 0});
    // Drawn at a point, where a text box would set it: a box's layout
    // would shape the text once more only to place it.
    const sheets::Point start = sheets::BaselineStart(text, faces_[face].measure);
    if (!IsTurned(text)) {
        // Figure runs exist only for some faces and take only some texts. draw reports false
        // before drawing anything, so drawText can then set the whole text without doubling it.
        std::optional<FigureRuns>& figures = faces_[face].figures;
        if (!figures || !figures->draw(painter_, PointOf(start), text.text))
            painter_.drawText(PointOf(start), ToQString(text.text));
        return;
    }
    const QString shown = ToQString(text.text);
    // Turned texts in a row share the painter's turn (each change of it
    // sets the PDF's whole state once more): the text's frame is the page
    // turned about its origin, then moved to the text's origin, which in
    // the turned page stands at the origin turned back.
    if (turnedBy_ != text.degrees) {
        // rotate adds to the current transform, so each new angle starts from the page's frame
        // again. At 0 degrees nothing turns, but turnedBy_ is still set and upright() resets it
        // later.
        painter_.setWorldTransform(page_);
        painter_.rotate(-text.degrees);
        turnedBy_ = text.degrees;
    }
    // At 90 degrees an origin of (100, 50) turns back to (-50, 100), which the painter's turn of
    // -90 carries to (100, 50) on the page. A start of (3, 0) makes it (-47, 100), landing at
    // (100, 47): the text runs upwards from its origin.
    painter_.drawText(QTransform().rotate(text.degrees).map(PointOf(text.origin)) + PointOf(start), shown);
}

// The temporary painter lives to the end of the statement, so the state is restored before this
// returns.
void PaintDrawing(QPainter& painter, const sheets::Drawing& drawing) { DrawingPainter(painter).paint(drawing); }

void DrawRouteProfile(QPainter& painter, const QRectF& area, const sheets::RouteProfile& profile,
                      int highlightedSection) {
    // pointSizeF is -1 for a font sized in pixels; 9 points are used then.
    const double points = painter.font().pointSizeF() > 0 ? painter.font().pointSizeF() : 9;
    PaintDrawing(painter, sheets::ProfileDrawing({area.left(), area.top(), area.width(), area.height()}, profile,
                                                 {points, false}, DotsPerInchOf(painter), highlightedSection));
}

}  // namespace zemras::route
