#include "drawing/RouteDrawing.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>

#include <variant>

#include "io/QtText.h"

namespace zemras::route {
namespace {

QColor ColorOf(const sheets::Color& c) { return QColor(c.red, c.green, c.blue, c.alpha); }

QPen PenOf(const sheets::Pen& pen) {
    return QPen(QBrush(ColorOf(pen.color)), pen.width, pen.dashed ? Qt::DashLine : Qt::SolidLine);
}

QPointF PointOf(const sheets::Point& p) { return {p.x, p.y}; }
QRectF RectOf(const sheets::Box& b) { return {b.left, b.top, b.width, b.height}; }

bool SamePen(const sheets::Pen& a, const sheets::Pen& b) {
    return a.color == b.color && a.width == b.width && a.dashed == b.dashed;
}

class Painter {
public:
    explicit Painter(QPainter& painter) : painter_(painter) {}

    void operator()(const sheets::Line& line) {
        // Lines of one pen in a row go out together.
        if (!lines_.isEmpty() && !SamePen(linePen_, line.pen)) flushLines();
        linePen_ = line.pen;
        lines_ << QLineF(PointOf(line.from), PointOf(line.to));
    }
    void operator()(const sheets::Path& path) {
        QPolygonF points;
        points.reserve(static_cast<qsizetype>(path.points.size()));
        for (const sheets::Point& p : path.points) points << PointOf(p);
        painter_.setPen(path.pen ? PenOf(*path.pen) : QPen(Qt::NoPen));
        painter_.setBrush(path.fill ? QBrush(ColorOf(*path.fill)) : QBrush(Qt::NoBrush));
        if (path.closed) {
            painter_.drawPolygon(points);
        } else {
            painter_.drawPolyline(points);
        }
    }
    void operator()(const sheets::Rectangle& rectangle) {
        if (rectangle.fill && !rectangle.pen) {
            painter_.fillRect(RectOf(rectangle.box), ColorOf(*rectangle.fill));
            return;
        }
        painter_.setPen(rectangle.pen ? PenOf(*rectangle.pen) : QPen(Qt::NoPen));
        painter_.setBrush(rectangle.fill ? QBrush(ColorOf(*rectangle.fill)) : QBrush(Qt::NoBrush));
        painter_.drawRect(RectOf(rectangle.box));
    }
    void operator()(const sheets::Ellipse& ellipse) {
        painter_.setPen(PenOf(ellipse.pen));
        painter_.setBrush(ellipse.fill ? QBrush(ColorOf(*ellipse.fill)) : QBrush(Qt::NoBrush));
        painter_.drawEllipse(PointOf(ellipse.centre), ellipse.radiusX, ellipse.radiusY);
    }
    void operator()(const sheets::Text& text) {
        painter_.setFont(SheetFont(text.font));
        painter_.setPen(ColorOf(text.color));
        const QString shown = ToQString(text.text);
        const bool turned = text.degrees != 0 || text.origin != sheets::Point{};
        if (turned) {
            painter_.save();
            painter_.translate(PointOf(text.origin));
            painter_.rotate(-text.degrees);
        }
        if (text.down == sheets::Down::Baseline) {
            const double advance = QFontMetricsF(painter_.font()).horizontalAdvance(shown);
            double x = text.box.left;
            if (text.across == sheets::Across::Right) x = text.box.right() - advance;
            if (text.across == sheets::Across::Centre) x += (text.box.width - advance) / 2;
            painter_.drawText(QPointF(x, text.box.top), shown);
        } else {
            const Qt::Alignment across = text.across == sheets::Across::Left    ? Qt::AlignLeft
                                         : text.across == sheets::Across::Right ? Qt::AlignRight
                                                                                : Qt::AlignHCenter;
            const Qt::Alignment down = text.down == sheets::Down::Top      ? Qt::AlignTop
                                       : text.down == sheets::Down::Bottom ? Qt::AlignBottom
                                                                           : Qt::AlignVCenter;
            painter_.drawText(RectOf(text.box), static_cast<int>(across | down), shown);
        }
        if (turned) painter_.restore();
    }

    void flushLines() {
        if (lines_.isEmpty()) return;
        painter_.setPen(PenOf(linePen_));
        painter_.drawLines(lines_);
        lines_.clear();
    }

private:
    QPainter& painter_;
    QList<QLineF> lines_;
    sheets::Pen linePen_;
};

}  // namespace

QFont SheetFont(const sheets::TextFont& font) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    return f;
}

void PaintDrawing(QPainter& painter, const sheets::Drawing& drawing) {
    painter.save();
    Painter paint(painter);
    for (const sheets::Primitive& item : drawing.items) {
        if (!std::holds_alternative<sheets::Line>(item)) paint.flushLines();
        std::visit(paint, item);
    }
    paint.flushLines();
    painter.restore();
}

void DrawRouteProfile(QPainter& painter, const QRectF& area, const sheets::RouteProfile& profile, int highlightedSection) {
    const double points = painter.font().pointSizeF() > 0 ? painter.font().pointSizeF() : 9;
    const double dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 96;
    PaintDrawing(painter, sheets::ProfileDrawing({area.left(), area.top(), area.width(), area.height()}, profile, {points, false}, dpi,
                                                 highlightedSection));
}

}  // namespace zemras::route
