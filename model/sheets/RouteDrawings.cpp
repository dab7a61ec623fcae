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

// Text turned a quarter left, read from below: its letters stand left of
// x, their foot at y.
Text Upright(const TextMeasure& measure, double x, double y, const std::string& text) {
    const double line = measure.height();
    return Text{
        text, measure.font(), {0, -line, measure.advance(text), line}, Across::Left, Down::Bottom, kBlack, {x, y}, 90};
}

}  // namespace

RouteProfile RouteProfileOf(const route::RouteDocument& document) {
    RouteProfile profile;
    std::optional<zemras::Chainage> previous;
    for (std::size_t r = 0; r < document.rows.size(); ++r) {
        const route::RowCells& cells = document.rows[r].cells;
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

int ProfileSheetCount(int sections) {
    return std::max(1, (sections + kProfileSectionsPerSheet - 1) / kProfileSectionsPerSheet);
}

RouteProfile ProfileOfSheet(const RouteProfile& profile, int sheet) {
    RouteProfile shown;
    const std::size_t count = profile.pickets.size();
    const std::size_t first = static_cast<std::size_t>(sheet) * kProfileSectionsPerSheet;
    if (sheet < 0 || first >= count || (first + 1 == count && first > 0)) return shown;
    const std::size_t last = std::min(first + kProfileSectionsPerSheet, count - 1);
    shown.pickets.assign(profile.pickets.begin() + static_cast<std::ptrdiff_t>(first),
                         profile.pickets.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    return shown;
}

std::vector<std::size_t> LabelledPickets(const std::vector<double>& xs, double room) {
    std::vector<std::size_t> labelled;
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
    // Every label keeps a gap from the lines about it; a tick is the mark
    // of a picket left unlabelled and of the scale's round metres.
    const double gap = line / 6;
    const double tick = line / 3;
    const std::vector<ProfilePicket>& pickets = profile.pickets;
    const Pen black{kBlack, 0};

    // Bands under the plot, as on a drawn profile: the depth and the
    // chainage of each picket upright, then the scale in metres.
    const std::string depthCaption = "Глубина, м";
    const std::string chainageCaption = "Пикет";
    const std::string distanceCaption = "Расстояние, м";
    const double captionWidth =
        std::max({measure.advance(depthCaption), measure.advance(chainageCaption), measure.advance(distanceCaption)}) +
        line;
    double depthLength = measure.advance("00,000");
    double chainageLength = measure.advance("ПК000+00,0");
    for (const ProfilePicket& p : pickets) {
        depthLength = std::max(depthLength, measure.advance(Figure(p.depthM)));
        chainageLength = std::max(chainageLength, measure.advance(p.chainage));
    }
    const double depthBand = depthLength + tick + 2 * gap;
    const double chainageBand = chainageLength + tick + 2 * gap;
    const double distanceBand = tick + 2 * gap + line;
    // Above the frame a line of captions, then room for the upper half of
    // the depth scale's first figure.
    const double frameTop = area.top + line + 2 * gap + line / 2;
    const Box frame{area.left + captionWidth, frameTop, area.width - captionWidth - line / 2,
                    area.bottom() - frameTop - depthBand - chainageBand - distanceBand};
    // The first picket's labels stand left of its line, inside the frame.
    const double margin = line + 2 * gap;
    const Box plot{frame.left + margin, frame.top, frame.width - 2 * margin, frame.height};
    const Box depthRow{frame.left, frame.bottom(), frame.width, depthBand};
    const Box chainageRow{frame.left, depthRow.bottom(), frame.width, chainageBand};
    const Box distanceRow{frame.left, chainageRow.bottom(), frame.width, distanceBand};

    const double captionRight = captionWidth - line / 2;
    for (const auto& [caption, row] :
         {std::pair{&depthCaption, depthRow}, {&chainageCaption, chainageRow}, {&distanceCaption, distanceRow}}) {
        drawing.add(Text{*caption, font, {area.left, row.top, captionRight, row.height}, Across::Right, Down::Middle});
        drawing.add(Rectangle{row, black, std::nullopt});
    }
    drawing.add(Text{"м", font, {area.left, area.top, captionRight, line}, Across::Right, Down::Top});
    if (pickets.empty() || plot.width <= 0 || plot.height <= 0) return drawing;

    const double first = pickets.front().metres;
    const double last = pickets.back().metres;
    double deepest = 0;
    for (const ProfilePicket& p : pickets) deepest = std::max(deepest, p.depthM);
    const double span = last > first ? last - first : 1;
    const double depthRange = deepest > 0 ? deepest * 1.1 : 1;
    auto xAt = [&](double metres) { return plot.left + (metres - first) / span * plot.width; };
    auto xOf = [&](const ProfilePicket& p) { return pickets.size() == 1 ? plot.left + plot.width / 2 : xAt(p.metres); };
    auto yOf = [&](double depth) { return plot.top + std::max(depth, 0.0) / depthRange * plot.height; };

    // The depth scale: dashed lines at a round step across the frame, their
    // metres at its left.
    const double step = NiceStep(depthRange, std::max(2, static_cast<int>(plot.height / (2.5 * line))));
    for (int k = 0; k * step <= depthRange; ++k) {
        const double y = yOf(k * step);
        drawing.add(Line{{frame.left, y}, {frame.right(), y}, {kGrid, 0, true}});
    }
    drawing.add(Rectangle{frame, black, std::nullopt});
    for (int k = 0; k * step <= depthRange; ++k) {
        const double y = yOf(k * step);
        drawing.add(
            Text{Figure(k * step), font, {area.left, y - line / 2, captionRight, line}, Across::Right, Down::Middle});
    }

    // The scale along: round metres of chainage, each a tick at the band's
    // top with its figure under it, the step wide enough for the figures to
    // stand a line apart.
    if (pickets.size() > 1) {
        double along =
            NiceStep(span, std::max(1, static_cast<int>(plot.width / (measure.advance(Figure(last)) + line))));
        double widest = 0;
        for (;;) {
            widest = 0;
            for (double k = std::ceil(first / along); k * along <= last; ++k)
                widest = std::max(widest, measure.advance(Figure(k * along)));
            if (along / span * plot.width >= widest + line) break;
            along = NiceStep(along * 1.5, 1);
        }
        for (double k = std::ceil(first / along); k * along <= last; ++k) {
            const double x = xAt(k * along);
            drawing.add(Line{{x, distanceRow.top}, {x, distanceRow.top + tick}, black});
            const Text figure{Figure(k * along),
                              font,
                              {x - widest, distanceRow.top + tick + gap, 2 * widest, line},
                              Across::Centre,
                              Down::Top};
            const Box ink = InkBox(figure, dotsPerInch);
            if (ink.left > frame.left + gap && ink.right() < frame.right() - gap) drawing.add(figure);
        }
    }

    // The trench, ground to bottom. Many more pickets than device pixels
    // keep only each pixel column's first, shallowest, deepest and last.
    const double pixel = std::max(plot.width / 4000.0, 1e-9);
    std::vector<Point> bottom;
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

    // A labelled picket's line runs from the ground to the bottom and
    // through both bands, its labels at its left reading up; a picket with
    // no room for its labels is a tick at the top of each band, above the
    // labels.
    std::vector<double> xs(pickets.size());
    for (std::size_t i = 0; i < pickets.size(); ++i) xs[i] = xOf(pickets[i]);
    const std::vector<std::size_t> labelled = LabelledPickets(xs, line + 2 * gap);
    std::size_t next = 0;
    double lastTick = -INFINITY;
    for (std::size_t i = 0; i < pickets.size(); ++i) {
        if (next < labelled.size() && labelled[next] == i) {
            ++next;
            drawing.add(Line{{xs[i], yOf(0)}, {xs[i], plot.bottom()}, {kMark, 0}});
            drawing.add(Line{{xs[i], depthRow.top}, {xs[i], chainageRow.bottom()}, {kMark, 0}});
        } else if (xs[i] - lastTick >= pixel) {
            lastTick = xs[i];
            drawing.add(Line{{xs[i], depthRow.top}, {xs[i], depthRow.top + tick}, {kMark, 0}});
            drawing.add(Line{{xs[i], chainageRow.top}, {xs[i], chainageRow.top + tick}, {kMark, 0}});
        }
    }

    drawing.add(Path{bottom, false, Pen{kBottom, line / 6}, std::nullopt});
    drawing.add(Line{{frame.left, yOf(0)}, {frame.right(), yOf(0)}, {kGround, line / 5}});
    drawing.add(Text{"поверхность земли", font, {plot.left, area.top, plot.width, line}, Across::Right, Down::Top});

    for (std::size_t i : labelled) {
        drawing.add(Upright(measure, xs[i] - gap, depthRow.bottom() - gap, Figure(pickets[i].depthM)));
        drawing.add(Upright(measure, xs[i] - gap, chainageRow.bottom() - gap, pickets[i].chainage));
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
    // Room about the trench: above it for the pipe's figure, at its sides
    // and under it for the dimensions.
    const Box room{area.left + 9 * line, area.top + 4.5 * line, area.width - 18 * line, area.height - 8.5 * line};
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

    // Dimensions: bottom width under the trench, depth at its right, each
    // figure a gap clear of its ticks.
    const Pen pen{kDimension, 0};
    const double tick = line / 3;
    const double gap = line / 6;
    const Point bl = at(-b / 2, H), br = at(b / 2, H);
    const double yb = bl.y + 1.5 * line;
    drawing.add(Line{bl, {bl.x, yb + tick}, pen});
    drawing.add(Line{br, {br.x, yb + tick}, pen});
    drawing.add(Line{{bl.x - tick, yb}, {br.x + tick, yb}, pen});
    drawing.add(Line{{bl.x - tick, yb + tick}, {bl.x + tick, yb - tick}, pen});
    drawing.add(Line{{br.x - tick, yb + tick}, {br.x + tick, yb - tick}, pen});
    drawing.add(Text{"b = " + section.bottomWidthText + " м",
                     font,
                     {bl.x - 3 * line, yb + tick + gap, br.x - bl.x + 6 * line, line},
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
                     {xd + tick + gap, (tr.y + br.y) / 2 - line / 2, 8 * line, line},
                     Across::Left,
                     Down::Middle,
                     kDimension});

    // The pipe's leader goes straight up through the backfill to a shelf
    // above the ground, where nothing else is drawn; its figure stands on
    // the shelf.
    if (d > 0) {
        const std::string text = "Ø " + section.diameterText + " мм";
        const Point crown = at(0, H - s - d);
        const double shelf = std::min(crown.y, y0) - 1.5 * line;
        const double width = measure.advance(text);
        drawing.add(Line{crown, {crown.x, shelf}, pen});
        drawing.add(Line{{crown.x, shelf}, {crown.x + width + 2 * gap, shelf}, pen});
        drawing.add(
            Text{text, font, {crown.x + gap, shelf - gap - line, width, line}, Across::Left, Down::Top, kDimension});
    }

    // Left of the trench: the sand's figure on a shelf led out of the sand
    // bed, the slope above it; each a line clear of the wall, which leans
    // out the higher it goes.
    auto wallAt = [&](double y) { return at(-(b / 2 + m * (H - std::clamp((y - y0) / scale, 0.0, H))), 0).x; };
    const std::string sandText = "песок " + section.sandText + " м";
    const double sandY = at(0, H - s / 2).y;
    const double sandTop = sandY - gap - line;
    const double sandRight = wallAt(sandTop) - line / 2;
    const double sandWidth = measure.advance(sandText);
    drawing.add(Line{at(-b / 4, H - s / 2), {sandRight - sandWidth, sandY}, pen});
    drawing.add(
        Text{sandText, font, {sandRight - sandWidth, sandTop, sandWidth, line}, Across::Left, Down::Top, kDimension});

    const std::string slopeText = "1:" + section.slopeText;
    const double slopeTop = std::min(at(0, H / 2).y - line / 2, sandTop - gap - line);
    drawing.add(Text{slopeText,
                     font,
                     {area.left, slopeTop, wallAt(slopeTop) - line / 2 - area.left, line},
                     Across::Right,
                     Down::Top,
                     kDimension});
    return drawing;
}

}  // namespace zemras::sheets
