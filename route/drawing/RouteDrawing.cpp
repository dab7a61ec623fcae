// Both drawings are laid out in the painter's own units from the font's
// metrics, so they come out alike on a 96-dpi widget and a 1200-dpi PDF
// page. Texts of figures are written as the bill writes them (FloatToStr).
#include "drawing/RouteDrawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "zemras/numtext.h"

namespace zemras::route {
namespace {

const QColor kGround(0x6d, 0x4c, 0x2f);
const QColor kTrench(0xf3, 0xe6, 0xc4);
const QColor kBottom(0x1f, 0x4e, 0x9a);
const QColor kHighlight(0xff, 0xd0, 0x60, 160);
const QColor kSand(0xf6, 0xd8, 0x7a);
const QColor kPipe(0x40, 0x40, 0x40);
const QColor kDimension(0x20, 0x20, 0x20);

QString Figure(double value) { return QString::fromStdString(zemras::FloatToStr(value, kBillSeparator)); }

// A step of 1, 2 or 5 times a power of ten giving about `wanted` ticks.
double NiceStep(double range, int wanted) {
    const double raw = range / std::max(wanted, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= factor * power) return factor * power;
    }
    return 10 * power;
}

// Text drawn turned a quarter left, its end at (x, top): read from below.
void DrawUpright(QPainter& painter, double x, double top, double height, const QString& text, double lineHeight) {
    painter.save();
    painter.translate(x + lineHeight / 2 - painter.fontMetrics().descent(), top + height);
    painter.rotate(-90);
    painter.drawText(QRectF(0, -lineHeight, height, lineHeight), Qt::AlignLeft | Qt::AlignBottom, text);
    painter.restore();
}

}  // namespace

RouteProfile RouteProfileOf(const RouteDocument& document) {
    RouteProfile profile;
    for (std::size_t r = 0; r < document.rows.size(); ++r) {
        const RouteCells& cells = document.rows[r].cells;
        try {
            ProfilePicket p;
            p.at = zemras::ParseChainage(cells[Index(RouteColumn::Chainage)]);
            p.depthM = zemras::ReadRouteNumber(cells[Index(RouteColumn::Depth)]);
            p.row = static_cast<int>(r);
            if (!profile.pickets.empty() && zemras::CompareChainages(profile.pickets.back().at, p.at) >= 0) continue;
            profile.pickets.push_back(p);
        } catch (const zemras::Exception&) {
            // A picket that cannot be read is not drawn; the bill names it.
        }
    }
    return profile;
}

void DrawRouteProfile(QPainter& painter, const QRectF& area, const RouteProfile& profile, int highlightedSection) {
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    const std::vector<ProfilePicket>& pickets = profile.pickets;

    // Bands under the plot, as on a drawn profile: depth, then chainage.
    const QString depthCaption = QStringLiteral("Глубина, м");
    const QString chainageCaption = QStringLiteral("Пикет");
    const double captionWidth = std::max(metrics.horizontalAdvance(depthCaption), metrics.horizontalAdvance(chainageCaption)) + line;
    const double depthBand = metrics.horizontalAdvance(QStringLiteral("0000,000")) + line / 2;
    const double chainageBand = metrics.horizontalAdvance(QStringLiteral("ПК0000+00,00")) + line / 2;
    const QRectF frame(area.left() + captionWidth, area.top() + line / 2, area.width() - captionWidth - line / 2,
                       area.height() - depthBand - chainageBand - line / 2);
    // The pickets keep a line's width from the frame, so that the first
    // and last labels stand inside it.
    const QRectF plot = frame.adjusted(line, 0, -line, 0);
    const QRectF depthRow(frame.left(), frame.bottom(), frame.width(), depthBand);
    const QRectF chainageRow(frame.left(), depthRow.bottom(), frame.width(), chainageBand);

    painter.setPen(QPen(Qt::black, 0));
    painter.drawText(QRectF(area.left(), depthRow.top(), captionWidth - line / 2, depthBand),
                     Qt::AlignRight | Qt::AlignVCenter, depthCaption);
    painter.drawText(QRectF(area.left(), chainageRow.top(), captionWidth - line / 2, chainageBand),
                     Qt::AlignRight | Qt::AlignVCenter, chainageCaption);
    painter.drawRect(depthRow);
    painter.drawRect(chainageRow);
    if (pickets.empty() || plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }

    const double first = zemras::ChainageMetres(pickets.front().at);
    const double last = zemras::ChainageMetres(pickets.back().at);
    double deepest = 0;
    for (const ProfilePicket& p : pickets) deepest = std::max(deepest, p.depthM);
    const double span = last > first ? last - first : 1;
    const double depthRange = deepest > 0 ? deepest * 1.1 : 1;
    auto xOf = [&](const ProfilePicket& p) {
        return pickets.size() == 1 ? plot.center().x()
                                   : plot.left() + (zemras::ChainageMetres(p.at) - first) / span * plot.width();
    };
    auto yOf = [&](double depth) { return plot.top() + std::max(depth, 0.0) / depthRange * plot.height(); };

    // Depth axis: ticks at a round step, labelled as the bill writes figures.
    const double step = NiceStep(depthRange, std::max(2, static_cast<int>(plot.height() / (2.5 * line))));
    painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 0, Qt::DashLine));
    for (int k = 0; k * step <= depthRange; ++k) {
        const double y = yOf(k * step);
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 0));
    for (int k = 0; k * step <= depthRange; ++k) {
        const double y = yOf(k * step);
        painter.drawText(QRectF(area.left(), y - line / 2, captionWidth - line / 2, line), Qt::AlignRight | Qt::AlignVCenter,
                         Figure(k * step));
    }

    // The trench, ground to bottom. Many more pickets than device pixels
    // keep only each pixel column's first, shallowest, deepest and last.
    const double pixel = std::max(plot.width() / 4000.0, 1e-9);
    QPolygonF bottom;
    bottom.reserve(static_cast<qsizetype>(std::min<std::size_t>(pickets.size(), 16000)));
    std::vector<double> markXs;
    for (std::size_t i = 0; i < pickets.size();) {
        const double x = xOf(pickets[i]);
        const long column = std::lround(x / pixel);
        double low = pickets[i].depthM, high = pickets[i].depthM;
        std::size_t j = i + 1;
        while (j < pickets.size() && std::lround(xOf(pickets[j]) / pixel) == column) {
            low = std::min(low, pickets[j].depthM);
            high = std::max(high, pickets[j].depthM);
            ++j;
        }
        bottom << QPointF(x, yOf(pickets[i].depthM));
        if (j - i > 1) {
            bottom << QPointF(x, yOf(low)) << QPointF(x, yOf(high)) << QPointF(x, yOf(pickets[j - 1].depthM));
        }
        markXs.push_back(x);
        i = j;
    }

    if (highlightedSection >= 0) {
        for (std::size_t i = 0; i + 1 < pickets.size(); ++i) {
            if (pickets[i].row == highlightedSection && pickets[i + 1].row == highlightedSection + 1) {
                painter.fillRect(QRectF(QPointF(xOf(pickets[i]), frame.top()), QPointF(xOf(pickets[i + 1]), chainageRow.bottom())),
                                 kHighlight);
            }
        }
    }

    QPolygonF trench = bottom;
    trench << QPointF(bottom.last().x(), yOf(0)) << QPointF(bottom.first().x(), yOf(0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrench);
    painter.drawPolygon(trench);
    painter.setBrush(Qt::NoBrush);

    // Every picket marked from the ground to the bottom, and in both bands.
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 0));
    QList<QLineF> marks;
    marks.reserve(static_cast<qsizetype>(markXs.size()) * 2);
    for (std::size_t k = 0; k < markXs.size(); ++k) {
        marks << QLineF(markXs[k], yOf(0), markXs[k], bottom.isEmpty() ? yOf(0) : plot.bottom());
        marks << QLineF(markXs[k], depthRow.top(), markXs[k], chainageRow.bottom());
    }
    painter.drawLines(marks);

    painter.setPen(QPen(kBottom, line / 6));
    painter.drawPolyline(bottom);
    painter.setPen(QPen(kGround, line / 5));
    painter.drawLine(QPointF(frame.left(), yOf(0)), QPointF(frame.right(), yOf(0)));
    painter.setPen(QPen(Qt::black, 0));
    painter.drawText(QRectF(plot.left(), plot.top() + line / 6, plot.width(), line), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("поверхность земли"));

    // Labels where they find room, turned upright: the first and the last
    // always, a label between them only a line's height clear of both.
    std::vector<std::size_t> labelled;
    const double room = line * 1.05;
    for (std::size_t i = 0; i < pickets.size(); ++i) {
        const double x = xOf(pickets[i]);
        if (i + 1 == pickets.size()) {
            while (!labelled.empty() && labelled.size() > 1 && x - xOf(pickets[labelled.back()]) < room) labelled.pop_back();
            labelled.push_back(i);
        } else if (labelled.empty() || x - xOf(pickets[labelled.back()]) >= room) {
            labelled.push_back(i);
        }
    }
    for (std::size_t i : labelled) {
        const double x = xOf(pickets[i]);
        DrawUpright(painter, x, depthRow.top() + line / 4, depthBand - line / 2, Figure(pickets[i].depthM), line);
        DrawUpright(painter, x, chainageRow.top() + line / 4, chainageBand - line / 2,
                    QString::fromStdString(zemras::ChainageText(pickets[i].at, kBillSeparator)), line);
    }
    painter.restore();
}

CrossSection CrossSectionOf(const BillRow& row) {
    const zemras::TrenchInput& in = row.section.Input;
    CrossSection s;
    s.depthM = in.DepthM;
    s.bottomWidthM = in.BottomWidthM;
    s.slopeRatio = in.SlopeRatio;
    s.pipeDiameterMm = in.PipeDiameterMm;
    s.sandHeightM = in.SandHeightM;
    s.depthText = QString::fromStdString(row.section.AverageDepthText);
    s.bottomWidthText = QString::fromStdString(row.bottomWidth);
    s.slopeText = QString::fromStdString(row.slope);
    s.diameterText = QString::fromStdString(row.diameter);
    s.sandText = QString::fromStdString(row.sand);
    s.title = QStringLiteral("Участок %1: %2 – %3")
                  .arg(row.number)
                  .arg(QString::fromStdString(row.startChainage), QString::fromStdString(row.endChainage));
    return s;
}

void DrawCrossSection(QPainter& painter, const QRectF& area, const CrossSection& section) {
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    painter.setPen(QPen(Qt::black, 0));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignHCenter | Qt::AlignTop, section.title);

    // The trench in metres: bottom width b, walls at slope m, depth H; the
    // drawing is to scale, its margins hold the dimensions.
    const double H = std::max(section.depthM, 0.0);
    const double b = std::max(section.bottomWidthM, 0.0);
    const double m = std::max(section.slopeRatio, 0.0);
    const double top = b + 2 * m * H;
    const double ground = std::max(top * 1.3, std::max(b, 0.5));
    const QRectF room(area.left() + 4 * line, area.top() + 3 * line, area.width() - 8 * line, area.height() - 7 * line);
    if (room.width() <= 0 || room.height() <= 0) {
        painter.restore();
        return;
    }
    const double height = std::max(H, 0.1);
    const double scale = std::min(room.width() / ground, room.height() / height);
    const double cx = room.center().x();
    const double y0 = room.top() + (room.height() - height * scale) / 2;
    auto at = [&](double xm, double depth) { return QPointF(cx + xm * scale, y0 + depth * scale); };

    // Ground with its hatching, then the trench outline.
    painter.setPen(QPen(kGround, line / 6));
    painter.drawLine(at(-ground / 2, 0), at(-top / 2, 0));
    painter.drawLine(at(top / 2, 0), at(ground / 2, 0));
    painter.setPen(QPen(kGround, 0));
    for (double x = -ground / 2; x < -top / 2; x += ground / 40) painter.drawLine(at(x, 0), at(x - ground / 80, ground / 80));
    for (double x = top / 2 + ground / 80; x <= ground / 2; x += ground / 40) painter.drawLine(at(x, 0), at(x - ground / 80, ground / 80));

    QPolygonF trench;
    trench << at(-top / 2, 0) << at(-b / 2, H) << at(b / 2, H) << at(top / 2, 0);
    painter.setBrush(kTrench);
    painter.setPen(QPen(Qt::black, line / 10));
    painter.drawPolygon(trench);

    // Sand bed across the bottom, the pipe lying on it.
    const double s = std::clamp(section.sandHeightM, 0.0, H);
    const double d = std::max(section.pipeDiameterMm, 0.0) / 1000;
    if (s > 0) {
        QPolygonF sand;
        sand << at(-b / 2 - m * s, H - s) << at(-b / 2, H) << at(b / 2, H) << at(b / 2 + m * s, H - s);
        painter.setBrush(kSand);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawPolygon(sand);
    }
    if (d > 0) {
        painter.setBrush(QColor(0xd0, 0xd0, 0xd0));
        painter.setPen(QPen(kPipe, line / 8));
        const QPointF c = at(0, H - s - d / 2);
        painter.drawEllipse(c, d / 2 * scale, d / 2 * scale);
    }
    painter.setBrush(Qt::NoBrush);

    // Dimensions: bottom width under the trench, depth at its right.
    painter.setPen(QPen(kDimension, 0));
    const double tick = line / 3;
    const QPointF bl = at(-b / 2, H), br = at(b / 2, H);
    const double yb = bl.y() + 1.5 * line;
    painter.drawLine(QPointF(bl.x(), bl.y()), QPointF(bl.x(), yb + tick));
    painter.drawLine(QPointF(br.x(), br.y()), QPointF(br.x(), yb + tick));
    painter.drawLine(QPointF(bl.x() - tick, yb), QPointF(br.x() + tick, yb));
    painter.drawLine(QPointF(bl.x() - tick, yb + tick), QPointF(bl.x() + tick, yb - tick));
    painter.drawLine(QPointF(br.x() - tick, yb + tick), QPointF(br.x() + tick, yb - tick));
    painter.drawText(QRectF(bl.x() - 3 * line, yb, br.x() - bl.x() + 6 * line, line * 1.2), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("b = %1 м").arg(section.bottomWidthText));

    const QPointF tr = at(top / 2, 0);
    const double xd = std::max(tr.x(), br.x()) + 1.5 * line;
    painter.drawLine(QPointF(tr.x(), tr.y()), QPointF(xd + tick, tr.y()));
    painter.drawLine(QPointF(br.x(), br.y()), QPointF(xd + tick, br.y()));
    painter.drawLine(QPointF(xd, tr.y() - tick), QPointF(xd, br.y() + tick));
    painter.drawLine(QPointF(xd - tick, tr.y() + tick), QPointF(xd + tick, tr.y() - tick));
    painter.drawLine(QPointF(xd - tick, br.y() + tick), QPointF(xd + tick, br.y() - tick));
    painter.drawText(QRectF(xd + line / 2, (tr.y() + br.y()) / 2 - line / 2, 8 * line, line), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("H = %1 м").arg(section.depthText));

    // The slope on the left wall; the pipe and the sand by short leaders
    // to the right and left of the bottom.
    const QPointF wall = at(-(b / 2 + m * H / 2), H / 2);
    painter.drawText(QRectF(wall.x() - 7.5 * line, wall.y() - line / 2, 6.5 * line, line), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("1:%1").arg(section.slopeText));
    if (d > 0) {
        const QPointF c = at(0, H - s - d / 2);
        const double r = d / 2 * scale;
        const QPointF edge(c.x() + r * 0.7, c.y() - r * 0.7);
        const QPointF label(std::max(edge.x() + 2 * line, br.x() + line), edge.y() - 1.5 * line);
        painter.drawLine(edge, label);
        painter.drawLine(label, QPointF(label.x() + 5 * line, label.y()));
        painter.drawText(QRectF(label.x(), label.y() - line, 10 * line, line), Qt::AlignLeft | Qt::AlignBottom,
                         QStringLiteral("Ø %1 мм").arg(section.diameterText));
    }
    const QPointF sandPoint = at(-b / 4, H - s / 2);
    const QPointF sandLabel(std::min(sandPoint.x() - 2 * line, bl.x() - line), sandPoint.y() - 1.5 * line);
    painter.drawLine(sandPoint, sandLabel);
    painter.drawLine(sandLabel, QPointF(sandLabel.x() - 6 * line, sandLabel.y()));
    painter.drawText(QRectF(sandLabel.x() - 10 * line, sandLabel.y() - line, 10 * line, line), Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("песок %1 м").arg(section.sandText));
    painter.restore();
}

}  // namespace zemras::route
