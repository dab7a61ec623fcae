// The PDF's drawings checked on their own geometry: every label's rectangle,
// measured by the font table, against every line of its sheet and against
// the other labels; the profile's runs of sections over sheets, its scales
// and its picket labels; and the count of sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "model/RouteBill.h"
#include "model/RouteDocument.h"
#include "model/sheets/BillSheets.h"
#include "model/sheets/Drawing.h"
#include "model/sheets/RouteDrawings.h"

namespace zemras::sheets {
namespace {

using route::Index;
using route::RouteColumn;
using route::RouteDocument;

constexpr double kDpi = 600;

struct Segment {
    Point from, to;
};

// Every line a drawing strokes: lines, the edges of stroked paths and
// rectangles, and ellipses as polygons of many sides.
std::vector<Segment> SegmentsOf(const Drawing& drawing) {
    std::vector<Segment> segments;
    for (const Primitive& item : drawing.items) {
        if (const Line* line = std::get_if<Line>(&item)) {
            segments.push_back({line->from, line->to});
        } else if (const Path* path = std::get_if<Path>(&item)) {
            if (!path->pen) continue;
            for (std::size_t k = 1; k < path->points.size(); ++k)
                segments.push_back({path->points[k - 1], path->points[k]});
            if (path->closed && path->points.size() > 2)
                segments.push_back({path->points.back(), path->points.front()});
        } else if (const Rectangle* r = std::get_if<Rectangle>(&item)) {
            if (!r->pen) continue;
            const Box& b = r->box;
            const Point corners[] = {
                {b.left, b.top}, {b.right(), b.top}, {b.right(), b.bottom()}, {b.left, b.bottom()}};
            for (int k = 0; k < 4; ++k) segments.push_back({corners[k], corners[(k + 1) % 4]});
        } else if (const Ellipse* e = std::get_if<Ellipse>(&item)) {
            constexpr int kSides = 72;
            auto at = [&](int k) {
                const double a = 2 * std::numbers::pi * k / kSides;
                return Point{e->centre.x + e->radiusX * std::cos(a), e->centre.y + e->radiusY * std::sin(a)};
            };
            for (int k = 0; k < kSides; ++k) segments.push_back({at(k), at(k + 1)});
        }
    }
    return segments;
}

// Whether a segment passes through the inside of a box (clipped to it, as
// Liang and Barsky clip); a segment along an edge does not.
bool Crosses(const Segment& s, const Box& box) {
    constexpr double kInside = 0.01;
    const double left = box.left + kInside, right = box.right() - kInside;
    const double top = box.top + kInside, bottom = box.bottom() - kInside;
    const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
    double enter = 0, leave = 1;
    for (const auto& [p, q] : {std::pair{-dx, s.from.x - left}, std::pair{dx, right - s.from.x},
                               std::pair{-dy, s.from.y - top}, std::pair{dy, bottom - s.from.y}}) {
        if (p == 0) {
            if (q < 0) return false;
        } else if (p < 0) {
            enter = std::max(enter, q / p);
        } else {
            leave = std::min(leave, q / p);
        }
    }
    return enter < leave;
}

std::vector<Text> TextsOf(const Drawing& drawing) {
    std::vector<Text> texts;
    for (const Primitive& item : drawing.items) {
        if (const Text* text = std::get_if<Text>(&item)) texts.push_back(*text);
    }
    return texts;
}

// What a person would see as a clash: a label crossed by a line, or two
// labels on each other; an empty list when there is none.
std::vector<std::string> Clashes(const Drawing& drawing) {
    const std::vector<Segment> segments = SegmentsOf(drawing);
    const std::vector<Text> texts = TextsOf(drawing);
    std::vector<Box> inks;
    for (const Text& text : texts) inks.push_back(InkBox(text, kDpi));
    std::vector<std::string> clashes;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (const Segment& s : segments) {
            if (Crosses(s, inks[i])) {
                clashes.push_back("«" + texts[i].text + "» crossed by the line from (" + std::to_string(s.from.x) +
                                  ", " + std::to_string(s.from.y) + ") to (" + std::to_string(s.to.x) + ", " +
                                  std::to_string(s.to.y) + ")");
                break;
            }
        }
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (inks[i].intersects(inks[j])) clashes.push_back("«" + texts[i].text + "» on «" + texts[j].text + "»");
        }
    }
    return clashes;
}

std::string Metres(double metres) {
    const long tenths = std::lround(metres * 10);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

// A route for the table: where its pickets stand, how deep each is, and
// its trench.
struct RouteCase {
    const char* name;
    int sections;
    std::function<double(int)> chainage;  // of picket i, in metres
    std::function<const char*(int)> depth;
    const char* bottomWidth = "0,8";
    const char* slope = "0,5";
    const char* diameter = "426";
    const char* sand = "0,1";
};

RouteDocument RouteOf(const RouteCase& c) {
    RouteDocument d;
    d.fileName = "route.csv";
    d.defaults[Index(RouteColumn::BottomWidth)] = c.bottomWidth;
    d.defaults[Index(RouteColumn::Slope)] = c.slope;
    d.defaults[Index(RouteColumn::Diameter)] = c.diameter;
    d.defaults[Index(RouteColumn::Sand)] = c.sand;
    d.defaults[Index(RouteColumn::Pipe)] = "пластик";
    for (int i = 0; i <= c.sections; ++i) {
        route::RouteRow row;
        row.cells.Set(Index(RouteColumn::Chainage), Metres(c.chainage(i)));
        row.cells.Set(Index(RouteColumn::Depth), c.depth(i));
        d.rows.push_back(row);
    }
    return d;
}

const char* Rolling(int i) { return i % 3 == 0 ? "1,5" : i % 3 == 1 ? "2,25" : "1,875"; }

const std::vector<RouteCase>& Routes() {
    static const std::vector<RouteCase> routes = {
        {"short", 3, [](int i) { return i * 50.0; }, Rolling},
        {"long", 2000, [](int i) { return i * 50.0; }, Rolling},
        {"steep", 120, [](int i) { return i * 20.0; }, [](int i) { return i % 2 == 0 ? "0,6" : "6,25"; }},
        // Sections of half a metre between ones of a hundred.
        {"uneven", 130, [](int i) { return (i / 10) * 100.0 + (i % 10) * 0.5; }, Rolling},
        {"narrow trench", 4, [](int i) { return i * 100.0; }, Rolling, "0,5", "0", "110", "0,05"},
        {"wide trench", 4, [](int i) { return i * 100.0; }, Rolling, "3", "1", "630", "0,3"},
        {"large pipe", 4, [](int i) { return i * 100.0; }, [](int) { return "3,5"; }, "1,6", "0,67", "1420", "0,2"},
        {"shallow", 2, [](int i) { return i * 30.0; }, [](int) { return "0,7"; }, "0,6", "0,25", "110", "0,1"},
    };
    return routes;
}

// A bill laid out for print, and its profile.
struct Printed {
    RouteProfile profile;
    BillPrint print;
};

Printed PrintOf(const RouteDocument& document) {
    const route::RouteBill bill(document);
    BillSurvey survey;
    survey.addTotals(route::TotalsTexts(bill.forEach([&](const route::BillRow& row) { survey.add(row); })));
    BillTitles titles;
    titles.route = "Трасса: route.csv";
    titles.date = "Дата: 25.12.2026";
    titles.defaults = "Значения по умолчанию: ...";
    return {RouteProfileOf(document), BillPrint(A4Landscape(kDpi), survey, titles, document.decimals)};
}

double Number(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    return used == text.size() ? value : NAN;
}

bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789,-") == std::string::npos;
}

const Text* Find(const std::vector<Text>& texts, const std::string& wanted) {
    for (const Text& text : texts) {
        if (text.text == wanted) return &text;
    }
    return nullptr;
}

// Every drawings sheet of every route: no label touched by a line or by
// another label, the profile's run of sections ending where the next
// begins, each sheet counted in "Лист N из M".
TEST(DrawingsSheetTest, NoLabelTouchesALineOrALabel) {
    for (const RouteCase& c : Routes()) {
        const Printed printed = PrintOf(RouteOf(c));
        const BillPrint& print = printed.print;
        const int sheets = (c.sections + kProfileSectionsPerSheet - 1) / kProfileSectionsPerSheet;
        ASSERT_EQ(print.drawingsSheetCount(), sheets) << c.name;
        EXPECT_EQ(print.sheetCount(), static_cast<int>(print.tableSheets().size()) + sheets) << c.name;
        std::string previousLast;
        for (int sheet = print.drawingsSheet(); sheet < print.sheetCount(); ++sheet) {
            const Drawing drawing = print.drawings(sheet, printed.profile);
            const std::string where = std::string(c.name) + ", sheet " + std::to_string(sheet + 1);
            for (const std::string& clash : Clashes(drawing)) ADD_FAILURE() << where << ": " << clash;
            const std::vector<Text> texts = TextsOf(drawing);
            EXPECT_EQ(texts.back().text,
                      "Лист " + std::to_string(sheet + 1) + " из " + std::to_string(print.sheetCount()))
                << where;
            for (const Text& text : texts) {
                const Box ink = InkBox(text, kDpi);
                EXPECT_TRUE(ink.left >= 0 && ink.top >= 0 && ink.right() <= print.page().width &&
                            ink.bottom() <= print.page().height)
                    << where << ": «" << text.text << "» off the sheet";
            }
            // The run's first and last pickets are labelled, and the run
            // begins at the picket the last one ended.
            std::vector<std::string> chainages;
            for (const Text& text : texts) {
                if (text.degrees == 90 && text.text.rfind("ПК", 0) == 0) chainages.push_back(text.text);
            }
            const RouteProfile run = ProfileOfSheet(printed.profile, sheet - print.drawingsSheet());
            ASSERT_GE(run.pickets.size(), 2u) << where;
            EXPECT_LE(run.pickets.size(), static_cast<std::size_t>(kProfileSectionsPerSheet) + 1) << where;
            ASSERT_GE(chainages.size(), 2u) << where;
            EXPECT_EQ(chainages.front(), run.pickets.front().chainage) << where;
            EXPECT_EQ(chainages.back(), run.pickets.back().chainage) << where;
            if (!previousLast.empty()) {
                EXPECT_EQ(run.pickets.front().chainage, previousLast) << where;
            }
            previousLast = run.pickets.back().chainage;
        }
        EXPECT_EQ(previousLast, printed.profile.pickets.back().chainage) << c.name;
    }
}

// A long route of equal sections: each sheet's pickets are few enough for
// every one to be labelled.
TEST(DrawingsSheetTest, EqualSectionsAreAllLabelled) {
    const Printed printed = PrintOf(RouteOf(Routes()[1]));
    ASSERT_EQ(printed.print.drawingsSheetCount(), 40);
    for (int sheet = printed.print.drawingsSheet(); sheet < printed.print.sheetCount(); ++sheet) {
        const RouteProfile run = ProfileOfSheet(printed.profile, sheet - printed.print.drawingsSheet());
        std::size_t chainages = 0, depths = 0;
        for (const Text& text : TextsOf(printed.print.drawings(sheet, printed.profile))) {
            if (text.degrees != 90) continue;
            ++(text.text.rfind("ПК", 0) == 0 ? chainages : depths);
        }
        EXPECT_EQ(chainages, run.pickets.size()) << "sheet " << sheet + 1;
        EXPECT_EQ(depths, run.pickets.size()) << "sheet " << sheet + 1;
    }
}

const Box kProfileArea{0, 0, 6551, 2300};

// A picket with no room for its labels is a tick at the top of each band:
// the ticks and the labelled pickets together are every picket.
TEST(ProfileDrawingTest, PicketsLeftOutAreTicked) {
    const RouteProfile profile = ProfileOfSheet(RouteProfileOf(RouteOf(Routes()[3])), 0);
    ASSERT_EQ(profile.pickets.size(), 51u);
    const Drawing drawing = ProfileDrawing(kProfileArea, profile, {6, false}, kDpi);
    const TextMeasure measure(6, false, kDpi);
    const std::vector<Text> texts = TextsOf(drawing);
    std::size_t labelled = 0, ticks = 0;
    for (const Text& text : texts) labelled += text.degrees == 90 && text.text.rfind("ПК", 0) == 0;
    // The bands' tops: where their captions' boxes begin.
    const double bandTops[] = {Find(texts, "Глубина, м")->box.top, Find(texts, "Пикет")->box.top};
    for (const Primitive& item : drawing.items) {
        const Line* line = std::get_if<Line>(&item);
        if (line == nullptr || line->from.x != line->to.x) continue;
        const double length = line->to.y - line->from.y;
        const bool atTop = std::find(std::begin(bandTops), std::end(bandTops), line->from.y) != std::end(bandTops);
        ticks += atTop && length > 0 && length < measure.height() / 2;
    }
    EXPECT_LT(labelled, 51u);
    EXPECT_GE(labelled, 2u);
    EXPECT_EQ(ticks, 2 * (51 - labelled));
    for (const std::string& clash : Clashes(drawing)) ADD_FAILURE() << clash;
}

// The scales: round metres along, evenly spaced and placed by the metres
// they say; metres of depth down from 0 at the ground, evenly spaced.
TEST(ProfileDrawingTest, ScalesInMetresAlongAndDown) {
    for (const RouteCase& c : Routes()) {
        const RouteProfile profile = ProfileOfSheet(RouteProfileOf(RouteOf(c)), 0);
        const std::vector<Text> texts = TextsOf(ProfileDrawing(kProfileArea, profile, {6, false}, kDpi));
        const Text* along = Find(texts, "Расстояние, м");
        const Text* down = Find(texts, "м");
        ASSERT_NE(along, nullptr);
        ASSERT_NE(down, nullptr);
        std::vector<std::pair<double, double>> alongMarks, downMarks;  // value and place
        for (const Text& text : texts) {
            if (text.degrees != 0 || !IsNumber(text.text)) continue;
            const Box ink = InkBox(text, kDpi);
            const double value = Number(text.text);
            if (ink.top >= along->box.top && ink.bottom() <= along->box.bottom()) {
                alongMarks.push_back({value, ink.left + ink.width / 2});
            } else if (ink.right() <= down->box.right()) {
                downMarks.push_back({value, ink.top + ink.height / 2});
            }
        }
        ASSERT_GE(alongMarks.size(), 2u) << c.name;
        const double step = alongMarks[1].first - alongMarks[0].first;
        const double pixelsPerMetre = (alongMarks[1].second - alongMarks[0].second) / step;
        EXPECT_GT(pixelsPerMetre, 0) << c.name;
        for (std::size_t k = 0; k < alongMarks.size(); ++k) {
            const auto& [metres, x] = alongMarks[k];
            EXPECT_GE(metres, profile.pickets.front().metres) << c.name;
            EXPECT_LE(metres, profile.pickets.back().metres) << c.name;
            EXPECT_NEAR(metres, alongMarks[0].first + static_cast<double>(k) * step, step * 1e-9) << c.name;
            EXPECT_NEAR(x - alongMarks[0].second, (metres - alongMarks[0].first) * pixelsPerMetre, 1e-6) << c.name;
        }
        ASSERT_GE(downMarks.size(), 3u) << c.name;
        EXPECT_EQ(downMarks[0].first, 0) << c.name;
        const double depthStep = downMarks[1].first;
        for (std::size_t k = 1; k < downMarks.size(); ++k) {
            EXPECT_NEAR(downMarks[k].first, static_cast<double>(k) * depthStep, 1e-9) << c.name;
            EXPECT_NEAR(downMarks[k].second - downMarks[k - 1].second, downMarks[1].second - downMarks[0].second, 1e-6)
                << c.name;
        }
    }
}

}  // namespace
}  // namespace zemras::sheets
