// Both drawings are laid out in the device's own pixels from the font's
// metrics, so they come out alike on a 96-dpi widget and a 600-dpi PDF
// page. Texts of figures are written as the bill writes them (FloatToStr).
#include "model/sheets/RouteDrawings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "zemras/numtext.h"
#include "zemras/route.h"

namespace zemras::sheets {
namespace {

constexpr Color kGround{0x6d, 0x4c, 0x2f};
constexpr Color kTrench{0xf3, 0xe6, 0xc4};
constexpr Color kBottom{0x1f, 0x4e, 0x9a};
constexpr Color kHighlight{0xff, 0xd0, 0x60, 160};
constexpr Color kSand{0xf6, 0xd8, 0x7a};
constexpr Color kPipe{0x40, 0x40, 0x40};
constexpr Color kPipeFill{0xd0, 0xd0, 0xd0};
constexpr Color kDimension{0x20, 0x20, 0x20};
constexpr Color kGrid{0xc8, 0xc8, 0xc8};
constexpr Color kMark{0x90, 0x90, 0x90};

std::string Figure(double value) { return zemras::FloatToStr(value, route::kBillSeparator); }

// A step of 1, 2 or 5 times a power of ten giving about `wanted` ticks.
double NiceStep(double range, int wanted) {
    const double raw = range / std::max(wanted, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= factor * power) return factor * power;
    }
    return 10 * power;
}

Box Between(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Text turned a quarter left, read from below, its end at (x, top) of a
// band `height` long.
Text Upright(const TextMeasure& measure, double x, double top, double height, const std::string& text) {
    const double line = measure.height();
    return Text{text,
                measure.font(),
                {0, -line, height, line},
                Across::Left,
                Down::Bottom,
                kBlack,
                {x + line / 2 - measure.descent(), top + height},
                90};
}

}  // namespace

RouteProfile RouteProfileOf(const route::RouteDocument& document) {
    RouteProfile profile;
    std::optional<zemras::Chainage> previous;
    for (std::size_t r = 0; r < document.rows.size(); ++r) {
        const route::RouteCells& cells = document.rows[r].cells;
        try {
            const zemras::Chainage at = zemras::ParseChainage(cells[route::Index(route::RouteColumn::Chainage)]);
            const double depth = zemras::ReadRouteNumber(cells[route::Index(route::RouteColumn::Depth)]);
            if (previous && zemras::CompareChainages(*previous, at) >= 0) continue;
            previous = at;
            profile.pickets.push_back({zemras::ChainageMetres(at), depth,
                                       zemras::ChainageText(at, route::kBillSeparator), static_cast<int>(r)});
        } catch (const zemras::Exception&) {
            // A picket that cannot be read is not drawn; the bill names it.
        }
    }
    return profile;
}

std::vector<std::size_t> LabelledPickets(const std::vector<double>& xs, double lineHeight) {
    std::vector<std::size_t> labelled;
    const double room = lineHeight * 1.05;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i + 1 == xs.size()) {
            while (labelled.size() > 1 && xs[i] - xs[labelled.back()] < room) labelled.pop_back();
            labelled.push_back(i);
        } else if (labelled.empty() || xs[i] - xs[labelled.back()] >= room) {
            labelled.push_back(i);
        }
    }
    return labelled;
}

Drawing ProfileDrawing(const Box& area, const RouteProfile& profile, TextFont font, double dotsPerInch,
                       int highlightedSection) {
    Drawing drawing;
    const TextMeasure measure(font, dotsPerInch);
    const double line = measure.height();
    const std::vector<ProfilePicket>& pickets = profile.pickets;
    const Pen black{kBlack, 0};

    // Bands under the plot, as on a drawn profile: depth, then chainage.
    const std::string depthCaption = "Глубина, м";
    const std::string chainageCaption = "Пикет";
    const double captionWidth = std::max(measure.advance(depthCaption), measure.advance(chainageCaption)) + line;
    const double depthBand = measure.advance("0000,000") + line / 2;
    const double chainageBand = measure.advance("ПК0000+00,00") + line / 2;
    const Box frame{area.left + captionWidth, area.top + line / 2, area.width - captionWidth - line / 2,
                    area.height - depthBand - chainageBand - line / 2};
    // The pickets keep a line's width from the frame, so that the first
    // and last labels stand inside it.
    const Box plot{frame.left + line, frame.top, frame.width - 2 * line, frame.height};
    const Box depthRow{frame.left, frame.bottom(), frame.width, depthBand};
    const Box chainageRow{frame.left, depthRow.bottom(), frame.width, chainageBand};

    drawing.add(Text{depthCaption,
                     font,
                     {area.left, depthRow.top, captionWidth - line / 2, depthBand},
                     Across::Right,
                     Down::Middle});
    drawing.add(Text{chainageCaption,
                     font,
                     {area.left, chainageRow.top, captionWidth - line / 2, chainageBand},
                     Across::Right,
                     Down::Middle});
    drawing.add(Rectangle{depthRow, black, std::nullopt});
    drawing.add(Rectangle{chainageRow, black, std::nullopt});
    if (pickets.empty() || plot.width <= 0 || plot.height <= 0) return drawing;

    const double first = pickets.front().metres;
    const double last = pickets.back().metres;
    double deepest = 0;
    for (const ProfilePicket& p : pickets) deepest = std::max(deepest, p.depthM);
    const double span = last > first ? last - first : 1;
    const double depthRange = deepest > 0 ? deepest * 1.1 : 1;
    auto xOf = [&](const ProfilePicket& p) {
        return pickets.size() == 1 ? plot.left + plot.width / 2 : plot.left + (p.metres - first) / span * plot.width;
    };
    auto yOf = [&](double depth) { return plot.top + std::max(depth, 0.0) / depthRange * plot.height; };

    // Depth axis: ticks at a round step, labelled as the bill writes figures.
    const double step = NiceStep(depthRange, std::max(2, static_cast<int>(plot.height / (2.5 * line))));
    for (int k = 0; k * step <= depthRange; ++k) {
        const double y = yOf(k * step);
        drawing.add(Line{{frame.left, y}, {frame.right(), y}, {kGrid, 0, true}});
    }
    drawing.add(Rectangle{frame, black, std::nullopt});
    for (int k = 0; k * step <= depthRange; ++k) {
        const double y = yOf(k * step);
        drawing.add(Text{Figure(k * step),
                         font,
                         {area.left, y - line / 2, captionWidth - line / 2, line},
                         Across::Right,
                         Down::Middle});
    }

    // The trench, ground to bottom. Many more pickets than device pixels
    // keep only each pixel column's first, shallowest, deepest and last.
    const double pixel = std::max(plot.width / 4000.0, 1e-9);
    std::vector<Point> bottom;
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
        bottom.push_back({x, yOf(pickets[i].depthM)});
        if (j - i > 1) {
            bottom.push_back({x, yOf(low)});
            bottom.push_back({x, yOf(high)});
            bottom.push_back({x, yOf(pickets[j - 1].depthM)});
        }
        markXs.push_back(x);
        i = j;
    }

    if (highlightedSection >= 0) {
        for (std::size_t i = 0; i + 1 < pickets.size(); ++i) {
            if (pickets[i].row == highlightedSection && pickets[i + 1].row == highlightedSection + 1) {
                drawing.add(
                    Rectangle{Between({xOf(pickets[i]), frame.top}, {xOf(pickets[i + 1]), chainageRow.bottom()}),
                              std::nullopt, kHighlight});
            }
        }
    }

    std::vector<Point> trench = bottom;
    trench.push_back({bottom.back().x, yOf(0)});
    trench.push_back({bottom.front().x, yOf(0)});
    drawing.add(Path{std::move(trench), true, std::nullopt, kTrench});

    // Every picket marked from the ground to the bottom, and in both bands.
    for (double x : markXs) {
        drawing.add(Line{{x, yOf(0)}, {x, plot.bottom()}, {kMark, 0}});
        drawing.add(Line{{x, depthRow.top}, {x, chainageRow.bottom()}, {kMark, 0}});
    }

    drawing.add(Path{bottom, false, Pen{kBottom, line / 6}, std::nullopt});
    drawing.add(Line{{frame.left, yOf(0)}, {frame.right(), yOf(0)}, {kGround, line / 5}});
    drawing.add(
        Text{"поверхность земли", font, {plot.left, plot.top + line / 6, plot.width, line}, Across::Right, Down::Top});

    // Labels where they find room, turned upright.
    std::vector<double> xs(pickets.size());
    for (std::size_t i = 0; i < pickets.size(); ++i) xs[i] = xOf(pickets[i]);
    for (std::size_t i : LabelledPickets(xs, line)) {
        drawing.add(Upright(measure, xs[i], depthRow.top + line / 4, depthBand - line / 2, Figure(pickets[i].depthM)));
        drawing.add(Upright(measure, xs[i], chainageRow.top + line / 4, chainageBand - line / 2, pickets[i].chainage));
    }
    return drawing;
}

CrossSection CrossSectionOf(const route::BillRow& row) {
    const zemras::TrenchInput& in = row.section.Input;
    CrossSection s;
    s.depthM = in.DepthM;
    s.bottomWidthM = in.BottomWidthM;
    s.slopeRatio = in.SlopeRatio;
    s.pipeDiameterMm = in.PipeDiameterMm;
    s.sandHeightM = in.SandHeightM;
    s.depthText = row.section.AverageDepthText;
    s.bottomWidthText = row.bottomWidth;
    s.slopeText = row.slope;
    s.diameterText = row.diameter;
    s.sandText = row.sand;
    s.title = "Участок " + std::to_string(row.number) + ": " + row.startChainage + " – " + row.endChainage;
    return s;
}

Drawing CrossSectionDrawing(const Box& area, const CrossSection& section, TextFont font, double dotsPerInch) {
    Drawing drawing;
    const TextMeasure measure(font, dotsPerInch);
    const double line = measure.height();
    drawing.add(Text{section.title, font, {area.left, area.top, area.width, line}, Across::Centre, Down::Top});

    // The trench in metres: bottom width b, walls at slope m, depth H; the
    // drawing is to scale, its margins hold the dimensions.
    const double H = std::max(section.depthM, 0.0);
    const double b = std::max(section.bottomWidthM, 0.0);
    const double m = std::max(section.slopeRatio, 0.0);
    const double top = b + 2 * m * H;
    const double ground = std::max(top * 1.3, std::max(b, 0.5));
    const Box room{area.left + 4 * line, area.top + 3 * line, area.width - 8 * line, area.height - 7 * line};
    if (room.width <= 0 || room.height <= 0) return drawing;
    const double height = std::max(H, 0.1);
    const double scale = std::min(room.width / ground, room.height / height);
    const double cx = room.left + room.width / 2;
    const double y0 = room.top + (room.height - height * scale) / 2;
    auto at = [&](double xm, double depth) { return Point{cx + xm * scale, y0 + depth * scale}; };

    // Ground with its hatching, then the trench outline.
    drawing.add(Line{at(-ground / 2, 0), at(-top / 2, 0), {kGround, line / 6}});
    drawing.add(Line{at(top / 2, 0), at(ground / 2, 0), {kGround, line / 6}});
    for (double x = -ground / 2; x < -top / 2; x += ground / 40)
        drawing.add(Line{at(x, 0), at(x - ground / 80, ground / 80), {kGround, 0}});
    for (double x = top / 2 + ground / 80; x <= ground / 2; x += ground / 40) {
        drawing.add(Line{at(x, 0), at(x - ground / 80, ground / 80), {kGround, 0}});
    }
    drawing.add(
        Path{{at(-top / 2, 0), at(-b / 2, H), at(b / 2, H), at(top / 2, 0)}, true, Pen{kBlack, line / 10}, kTrench});

    // Sand bed across the bottom, the pipe lying on it.
    const double s = std::clamp(section.sandHeightM, 0.0, H);
    const double d = std::max(section.pipeDiameterMm, 0.0) / 1000;
    if (s > 0) {
        drawing.add(Path{{at(-b / 2 - m * s, H - s), at(-b / 2, H), at(b / 2, H), at(b / 2 + m * s, H - s)},
                         true,
                         Pen{kBlack, 0},
                         kSand});
    }
    if (d > 0) drawing.add(Ellipse{at(0, H - s - d / 2), d / 2 * scale, d / 2 * scale, {kPipe, line / 8}, kPipeFill});

    // Dimensions: bottom width under the trench, depth at its right.
    const Pen pen{kDimension, 0};
    const double tick = line / 3;
    const Point bl = at(-b / 2, H), br = at(b / 2, H);
    const double yb = bl.y + 1.5 * line;
    drawing.add(Line{bl, {bl.x, yb + tick}, pen});
    drawing.add(Line{br, {br.x, yb + tick}, pen});
    drawing.add(Line{{bl.x - tick, yb}, {br.x + tick, yb}, pen});
    drawing.add(Line{{bl.x - tick, yb + tick}, {bl.x + tick, yb - tick}, pen});
    drawing.add(Line{{br.x - tick, yb + tick}, {br.x + tick, yb - tick}, pen});
    drawing.add(Text{"b = " + section.bottomWidthText + " м",
                     font,
                     {bl.x - 3 * line, yb, br.x - bl.x + 6 * line, line * 1.2},
                     Across::Centre,
                     Down::Top,
                     kDimension});

    const Point tr = at(top / 2, 0);
    const double xd = std::max(tr.x, br.x) + 1.5 * line;
    drawing.add(Line{tr, {xd + tick, tr.y}, pen});
    drawing.add(Line{br, {xd + tick, br.y}, pen});
    drawing.add(Line{{xd, tr.y - tick}, {xd, br.y + tick}, pen});
    drawing.add(Line{{xd - tick, tr.y + tick}, {xd + tick, tr.y - tick}, pen});
    drawing.add(Line{{xd - tick, br.y + tick}, {xd + tick, br.y - tick}, pen});
    drawing.add(Text{"H = " + section.depthText + " м",
                     font,
                     {xd + line / 2, (tr.y + br.y) / 2 - line / 2, 8 * line, line},
                     Across::Left,
                     Down::Middle,
                     kDimension});

    // The slope on the left wall; the pipe and the sand by short leaders
    // to the right and left of the bottom.
    const Point wall = at(-(b / 2 + m * H / 2), H / 2);
    drawing.add(Text{"1:" + section.slopeText,
                     font,
                     {wall.x - 7.5 * line, wall.y - line / 2, 6.5 * line, line},
                     Across::Right,
                     Down::Middle,
                     kDimension});
    if (d > 0) {
        const Point c = at(0, H - s - d / 2);
        const double r = d / 2 * scale;
        const Point edge{c.x + r * 0.7, c.y - r * 0.7};
        const Point label{std::max(edge.x + 2 * line, br.x + line), edge.y - 1.5 * line};
        drawing.add(Line{edge, label, pen});
        drawing.add(Line{label, {label.x + 5 * line, label.y}, pen});
        drawing.add(Text{"Ø " + section.diameterText + " мм",
                         font,
                         {label.x, label.y - line, 10 * line, line},
                         Across::Left,
                         Down::Bottom,
                         kDimension});
    }
    const Point sandPoint = at(-b / 4, H - s / 2);
    const Point sandLabel{std::min(sandPoint.x - 2 * line, bl.x - line), sandPoint.y - 1.5 * line};
    drawing.add(Line{sandPoint, sandLabel, pen});
    drawing.add(Line{sandLabel, {sandLabel.x - 6 * line, sandLabel.y}, pen});
    drawing.add(Text{"песок " + section.sandText + " м",
                     font,
                     {sandLabel.x - 10 * line, sandLabel.y - line, 10 * line, line},
                     Across::Right,
                     Down::Bottom,
                     kDimension});
    return drawing;
}

}  // namespace zemras::sheets
