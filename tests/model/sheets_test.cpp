// The sheets as data, checked on the description itself: the font table
// against what Qt's font engine measured for Liberation Sans on a 600-dpi
// PDF, the bill's sheets and their numbering, every text inside the page,
// the table's columns, the workbook's cells, and the drawings' labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "model/RouteBill.h"
#include "model/RouteDocument.h"
#include "model/sheets/BillSheets.h"
#include "model/sheets/BillWorkbook.h"
#include "model/sheets/FontMetrics.h"
#include "model/sheets/RouteDrawings.h"
#include "tests/model/SampleRoutes.h"

namespace zemras::sheets {
namespace {

using route::Index;
using route::RouteColumn;
using route::RouteDocument;

constexpr double kDpi = 600;

// Values QFontMetricsF gave for QFont("Liberation Sans") on a QPdfWriter
// of 600 dpi: advances in 1/64 pixel, kerning included ("AV", "11").
TEST(SheetsFontTest, MeasuresAsQtDoesOnAPdfPage) {
    struct Case {
        double points;
        bool bold;
        const char* text;
        double advance;
    };
    const Case cases[] = {
        {7, false, "A", 38.671875},
        {7, false, "AV", 73.046875},
        {7, false, "11", 60.203125},
        {7, false, "1111,11", 192.421875},
        {7, false, "ПК", 75.46875},
        {7, false, "Объем песчаной", 452.0},
        {7, true, "Объем песчаной", 482.203125},
        {6.3, true, "AV", 69.671875},
        {4.5, false, "To", 40.109375},
        {14, true, "ПК", 155.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TextMeasure(c.points, c.bold, kDpi).advance(c.text), c.advance)
            << c.points << " pt " << c.text;
    }
    const TextMeasure seven(7, false, kDpi);
    EXPECT_DOUBLE_EQ(seven.ascent(), 52.5);
    EXPECT_DOUBLE_EQ(seven.descent(), 12.296875);
    EXPECT_DOUBLE_EQ(seven.leading(), 1.890625);
    EXPECT_DOUBLE_EQ(seven.height(), 64.796875);
    // 6,3 pt is 52,5 px: the font engine takes 53.
    EXPECT_DOUBLE_EQ(TextMeasure(6.3, false, kDpi).ascent(), 47.984375);
}

// A caption wrapped in a box as Qt's boundingRect wraps it: its lines and
// its height (the lines a whole pixel apart).
TEST(SheetsFontTest, WrapsAsATextBox) {
    const TextMeasure bold(7, true, kDpi);
    const WrappedText narrow = Wrapped(bold, "Объем песчаной подготовки, м3", 300);
    EXPECT_EQ(narrow.lines, (std::vector<std::string>{"Объем", "песчаной", "подготовки,", "м3"}));
    EXPECT_DOUBLE_EQ(narrow.height, 265.796875);
    const WrappedText wide = Wrapped(bold, "Объем песчаной подготовки, м3", 600);
    EXPECT_EQ(wide.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(wide.height, 131.796875);
    EXPECT_EQ(Wrapped(bold, "№", 10).lines, std::vector<std::string>{"№"});
}

TEST(SheetsPageTest, A4LandscapeAsThePdfWriterLaysItOut) {
    const PageGeometry page = A4Landscape(600);
    EXPECT_EQ(page.width, 6551);
    EXPECT_EQ(page.height, 4492);
    EXPECT_EQ(A4Landscape(96).width, 1049);
}

RouteDocument Route(int sections, double step = 50) { return test::SurveyedRoute(sections, step, "route.csv"); }

BillTitles Titles() {
    BillTitles titles;
    titles.route = "Трасса: route.csv";
    titles.date = "Дата: 25.12.2026";
    titles.defaults =
        "Значения по умолчанию: ширина по дну 0,8 м; откос 0,5; диаметр 315 мм; песок 0,1 м; трубы пластик; "
        "колодцы нет";
    return titles;
}

// Every sheet of a bill, as a back end paints it.
struct Printed {
    std::vector<Drawing> sheets;
    BillPrint print;
};

Printed Print(const RouteDocument& document) {
    const route::RouteBill bill(document);
    BillSurvey survey;
    const auto totals = route::TotalsTexts(bill.forEach([&](const route::BillRow& row) { survey.add(row); }));
    survey.addTotals(totals);
    Printed printed{{}, BillPrint(A4Landscape(kDpi), survey, Titles(), document.decimals)};
    BillSheetMaker maker(printed.print, [&](int sheet, const Drawing& drawing) {
        EXPECT_EQ(sheet, static_cast<int>(printed.sheets.size()));
        printed.sheets.push_back(drawing);
    });
    bill.forEach([&](const route::BillRow& section) { maker.addSection(section.texts()); });
    maker.addTotals(totals);
    const RouteProfile profile = RouteProfileOf(document);
    for (int sheet = printed.print.drawingsSheet(); sheet < printed.print.sheetCount(); ++sheet)
        printed.sheets.push_back(printed.print.drawings(sheet, profile));
    return printed;
}

std::vector<Text> TextsOf(const Drawing& drawing) {
    std::vector<Text> texts;
    for (const Primitive& item : drawing.items) {
        if (const Text* text = std::get_if<Text>(&item)) texts.push_back(*text);
    }
    return texts;
}

bool Shows(const Drawing& drawing, const std::string& text) {
    const std::vector<Text> texts = TextsOf(drawing);
    return std::any_of(texts.begin(), texts.end(), [&](const Text& t) { return t.text == text; });
}

// A route whose figures are as long as they come: the table is wider than
// a sheet at 7 pt.
RouteDocument WideRoute(int sections) {
    RouteDocument d = Route(sections, 37.123456789);
    d.defaults[Index(RouteColumn::Diameter)] = "315,123456789012";
    d.defaults[Index(RouteColumn::BottomWidth)] = "0,812345678901234";
    for (route::RouteRow& row : d.rows) {
        const auto depth = static_cast<std::size_t>(Index(RouteColumn::Depth));
        row.cells.Set(depth, std::string(row.cells[depth]) + "12345678901");
    }
    return d;
}

// The sheets are numbered "Лист N из M" with M every sheet painted; a
// route that fills its table sheets exactly puts Итого (with the
// signatures under it) on a sheet of its own.
TEST(BillPrintTest, NumbersEverySheetAndItogoMayOpenOne) {
    // 35 sections of 20 m fill the first sheet (its header's height follows
    // the columns' widths, and they the route's texts): Итого and the
    // signatures under it open the second.
    constexpr int kFilling = 35;
    for (const auto& [sections, step] :
         {std::pair{1, 50.0}, std::pair{kFilling - 1, 20.0}, std::pair{kFilling, 20.0}, std::pair{400, 50.0}}) {
        const Printed printed = Print(Route(sections, step));
        const int count = printed.print.sheetCount();
        ASSERT_EQ(static_cast<int>(printed.sheets.size()), count) << sections;
        for (int n = 0; n < count; ++n) {
            const std::vector<Text> texts = TextsOf(printed.sheets[n]);
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back().text, "Лист " + std::to_string(n + 1) + " из " + std::to_string(count)) << sections;
        }
        // Rows follow each other from sheet to sheet, and Итого is the last,
        // the signatures under it.
        int next = 0;
        for (const BillPrint::TableSheet& sheet : printed.print.tableSheets()) {
            if (sheet.part > 0) continue;
            EXPECT_EQ(sheet.firstRow, next);
            EXPECT_GT(sheet.rowCount, 0);
            next += sheet.rowCount;
        }
        EXPECT_EQ(next, sections + 1);
        const Drawing& last = printed.sheets[static_cast<std::size_t>(printed.print.drawingsSheet() - 1)];
        EXPECT_TRUE(Shows(last, "Итого"));
        EXPECT_TRUE(Shows(last, "Составил"));
        EXPECT_TRUE(Shows(last, "Проверил"));
        if (sections == kFilling) {
            EXPECT_EQ(count, 3);
            EXPECT_EQ(printed.print.tableSheets()[1].rowCount, 1);
        }
        if (sections == kFilling - 1) {
            EXPECT_EQ(count, 2);
        }
    }
}

TEST(BillPrintTest, EveryTextStandsInsideTheMargins) {
    for (const RouteDocument& document : {Route(1, 100), Route(7, 100), Route(120, 12.5), WideRoute(70)}) {
        const Printed printed = Print(document);
        const PageGeometry& page = printed.print.page();
        for (std::size_t n = 0; n < printed.sheets.size(); ++n) {
            for (const Text& text : TextsOf(printed.sheets[n])) {
                const Box ink = InkBox(text, kDpi);
                EXPECT_GE(ink.left, 0) << text.text << " on sheet " << n + 1;
                EXPECT_GE(ink.top, 0) << text.text << " on sheet " << n + 1;
                EXPECT_LE(ink.right(), page.width) << text.text << " on sheet " << n + 1;
                EXPECT_LE(ink.bottom(), page.height) << text.text << " on sheet " << n + 1;
            }
        }
    }
}

// Each table sheet shows its part of the columns in order, side by side
// across the page, the parts after the first led by №, ПК начала and ПК
// конца; each figure or word stands whole inside its own column's cell, in
// the body's size.
TEST(BillPrintTest, ColumnsOfEachSheetHoldTheirTexts) {
    struct Case {
        RouteDocument document;
        double points;
        int parts;  // 0: as many as the figures' lengths take
    };
    RouteDocument rounded = Route(60);
    rounded.decimals = 2;
    const Case cases[] = {{Route(60), 7, 1}, {rounded, 8, 0}, {WideRoute(60), 7, 2}};
    for (const Case& c : cases) {
        const Printed printed = Print(c.document);
        const BillPrint& print = printed.print;
        EXPECT_DOUBLE_EQ(print.fontPoints(), c.points);
        if (c.parts > 0) {
            ASSERT_EQ(print.partCount(), c.parts);
        }
        std::vector<int> seen;
        for (std::size_t n = 0; n < print.tableSheets().size(); ++n) {
            const BillPrint::TableSheet& sheet = print.tableSheets()[n];
            EXPECT_EQ(sheet.block, static_cast<int>(n) / print.partCount());
            EXPECT_EQ(sheet.part, static_cast<int>(n) % print.partCount());
            ASSERT_EQ(sheet.columns.size(), sheet.widths.size());
            ASSERT_GT(sheet.columns.size(), 3u);
            EXPECT_EQ(std::vector<int>(sheet.columns.begin(), sheet.columns.begin() + 3),
                      (std::vector<int>{route::kBillNumber, route::kBillStartChainage, route::kBillEndChainage}));
            EXPECT_TRUE(std::is_sorted(sheet.columns.begin(), sheet.columns.end()));
            if (sheet.block == 0)
                seen.insert(seen.end(), sheet.columns.begin() + (sheet.part == 0 ? 0 : 3), sheet.columns.end());
            std::vector<double> lefts{0};
            for (double width : sheet.widths) lefts.push_back(lefts.back() + width);
            EXPECT_NEAR(lefts.back(), print.page().width, 1e-6);
            for (const Text& text : TextsOf(printed.sheets[n])) {
                if (text.font.points != print.fontPoints() || text.down != Down::Baseline)
                    continue;  // the header and titles
                const Box ink = InkBox(text, kDpi);
                const auto column = std::upper_bound(lefts.begin(), lefts.end(), text.box.left) - lefts.begin() - 1;
                ASSERT_GE(column, 0);
                ASSERT_LT(column, static_cast<long>(sheet.columns.size()));
                EXPECT_GE(ink.left, lefts[column]) << text.text;
                EXPECT_LE(ink.right(), lefts[column + 1]) << text.text;
                EXPECT_EQ(text.across, IsLeftAlignedBillColumn(sheet.columns[column]) || text.text == "Итого"
                                           ? Across::Left
                                           : Across::Right)
                    << text.text;
            }
        }
        // Every column once across the parts of a block.
        std::vector<int> all(route::kBillColumnCount);
        for (int k = 0; k < route::kBillColumnCount; ++k) all[k] = k;
        EXPECT_EQ(seen, all);
    }
}

bool Overlap(const Box& a, const Box& b) { return a.intersects(b); }

// The profile labels its pickets upright in its two bands; a dense route
// leaves labels out rather than let them overlap, the first and last kept.
TEST(RouteDrawingsTest, ProfileLabelsNeverOverlap) {
    for (const auto& [sections, step] : {std::pair{40, 100.0}, std::pair{300, 5.0}, std::pair{300, 0.5}}) {
        const RouteProfile profile = RouteProfileOf(Route(sections, step));
        ASSERT_EQ(profile.pickets.size(), static_cast<std::size_t>(sections + 1));
        const Drawing drawing = ProfileDrawing({0, 0, 6551, 2300}, profile, {6, false}, kDpi);
        std::vector<Box> labels;
        std::vector<std::string> chainages;
        for (const Text& text : TextsOf(drawing)) {
            if (text.degrees != 90) continue;
            labels.push_back(InkBox(text, kDpi));
            if (text.text.rfind("ПК", 0) == 0) chainages.push_back(text.text);
        }
        ASSERT_GE(chainages.size(), 2u);
        EXPECT_EQ(chainages.front(), profile.pickets.front().chainage);
        EXPECT_EQ(chainages.back(), profile.pickets.back().chainage);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                EXPECT_FALSE(Overlap(labels[i], labels[j])) << "labels " << i << " and " << j << " at step " << step;
            }
        }
        // Sparse pickets are all labelled, dense ones only some.
        if (sections == 40) {
            EXPECT_EQ(chainages.size(), 41u);
        } else {
            EXPECT_LT(chainages.size(), 301u);
        }
    }
}

TEST(RouteDrawingsTest, LabelledPicketsKeepTheFirstAndTheLast) {
    EXPECT_EQ(LabelledPickets({0, 10, 20, 30}, 5), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(LabelledPickets({0, 2, 4, 6, 8, 12}, 5), (std::vector<std::size_t>{0, 3, 5}));
    // The last label pushes out one too close before it.
    EXPECT_EQ(LabelledPickets({0, 2, 4, 6, 8, 10}, 5), (std::vector<std::size_t>{0, 5}));
    EXPECT_EQ(LabelledPickets({0, 2}, 5), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(LabelledPickets({0}, 5), std::vector<std::size_t>{0});
}

// The cross-section's labels stand clear of each other, for a shallow and
// a deep trench, a thin and a large pipe.
TEST(RouteDrawingsTest, CrossSectionLabelsDoNotOverlapEachOther) {
    struct Case {
        double depth, width, slope, diameter, sand;
    };
    for (const Case& c : {Case{1.75, 0.8, 0.5, 426, 0.1}, Case{4, 1.2, 1, 1020, 0.3}, Case{0.6, 0.5, 0, 110, 0.05}}) {
        CrossSection section;
        section.depthM = c.depth;
        section.bottomWidthM = c.width;
        section.slopeRatio = c.slope;
        section.pipeDiameterMm = c.diameter;
        section.sandHeightM = c.sand;
        section.depthText = "1,75";
        section.bottomWidthText = "0,8";
        section.slopeText = "0,5";
        section.diameterText = "426";
        section.sandText = "0,1";
        section.title = "Участок 1: ПК0+00 – ПК0+50";
        const Box area{0, 2600, 6551, 1500};
        const Drawing drawing = CrossSectionDrawing(area, section, {8, false}, kDpi);
        const std::vector<Text> texts = TextsOf(drawing);
        ASSERT_EQ(texts.size(), 6u);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Box a = InkBox(texts[i], kDpi);
            EXPECT_GE(a.left, area.left) << texts[i].text;
            EXPECT_LE(a.right(), area.right()) << texts[i].text;
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(Overlap(a, InkBox(texts[j], kDpi)))
                    << texts[i].text << " and " << texts[j].text << " at depth " << c.depth;
            }
        }
    }
}

TEST(SheetsTextTest, TurnedTextStandsUpright) {
    const Text text{"ПК1+00", {6, false}, {0, -50, 400, 50}, Across::Left, Down::Bottom, kBlack, {1000, 2000}, 90};
    const Box ink = InkBox(text, kDpi);
    const TextMeasure measure(6, false, kDpi);
    EXPECT_NEAR(ink.height, measure.advance("ПК1+00"), 1e-9);
    EXPECT_NEAR(ink.width, measure.height(), 1e-9);
    EXPECT_NEAR(ink.bottom(), 2000, 1e-9);
}

// A figure becomes a number cell of its own form.
TEST(BillWorkbookTest, FiguresKeepTheirShownDigits) {
    struct Case {
        const char* shown;
        const char* value;
        const char* format;
    };
    const Case cases[] = {
        {"12", "12", "0"},          {"12,345", "12.345", "0.000"},
        {"-0,5", "-0.5", "0.0"},    {"1,5E-7", "1.5E-7", "0.0E+0"},
        {"2E+20", "2E+20", "0E+0"}, {"295,51", "295.51", "0.00"},
    };
    for (const Case& c : cases) {
        FigureCell figure;
        ASSERT_TRUE(ReadFigure(c.shown, figure)) << c.shown;
        EXPECT_EQ(figure.value, c.value);
        EXPECT_EQ(figure.numberFormat, c.format) << c.shown;
    }
    FigureCell figure;
    for (const char* word : {"пластик", "", "1,2,3", "E5", "1E", ",5"}) EXPECT_FALSE(ReadFigure(word, figure)) << word;
}

TEST(BillWorkbookTest, CellsFormatsAndWidths) {
    RouteDocument d = Route(2);
    d.fileName = "/home/user/route.csv";
    d.title.object = "Водопровод, ул. Садовая";
    d.title.author = "Иванов И. И.";
    BillWorkbook book(BillTitlesOf(d, "26.12.2026"));
    EXPECT_EQ(book.sheetName(), "Ведомость");
    const std::vector<Cell> head = book.head();
    std::vector<std::string> lines;
    for (const Cell& cell : head) {
        if (cell.row < book.headerRow()) lines.push_back(cell.text);
    }
    // The customer is not given: no line for it; the date is today's.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Ведомость объемов земляных работ", "Трасса: route.csv", "Объект: Водопровод, ул. Садовая",
                  "Дата: 26.12.2026",
                  "Значения по умолчанию: ширина по дну 0,8 м; откос 0,5; диаметр 315 мм; песок 0,1 м; трубы пластик; "
                  "колодцы нет"}));
    ASSERT_EQ(head.size(), lines.size() + route::kBillColumnCount);
    EXPECT_EQ(head[0].format.fontPoints, 14);
    EXPECT_TRUE(head[0].format.bold);
    const Cell& caption = head[lines.size()];
    EXPECT_EQ(caption.row, 5);
    EXPECT_TRUE(caption.format.wrap && caption.format.centred && caption.format.framed);
    EXPECT_EQ(book.frozenRows(), 6);
    // "Объем песчаной подготовки, м3" takes four lines of the bold font.
    const TextMeasure bold(BillWorkbook::kFontPoints, true, 96);
    ASSERT_EQ(book.rowHeights().size(), 1u);
    EXPECT_EQ(book.rowHeights()[0].first, 5);
    EXPECT_GE(book.rowHeights()[0].second, 4 * (bold.height() + bold.leading()) * 72 / 96);

    const route::RouteBill bill(d);
    std::vector<std::vector<Cell>> rows;
    const auto totals = bill.forEach([&](const route::BillRow& row) { rows.push_back(book.row(row.texts(), false)); });
    rows.push_back(book.row(route::TotalsTexts(totals), true));
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<Cell>& first = rows[0];
    // Every cell of the table framed, an empty one too.
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), static_cast<std::size_t>(route::kBillColumnCount));
        for (const Cell& cell : row) EXPECT_TRUE(cell.format.framed) << cell.row << ", " << cell.column;
    }
    EXPECT_EQ(first[0].row, 6);
    EXPECT_TRUE(first[0].number);
    EXPECT_EQ(first[0].text, "1");
    EXPECT_EQ(first[route::kBillStartChainage].text, "ПК0+00");
    EXPECT_FALSE(first[route::kBillStartChainage].number);
    for (const Cell& cell : rows[2]) EXPECT_TRUE(cell.format.bold);
    EXPECT_FALSE(first[0].format.bold);
    EXPECT_EQ(rows[2][0].text, "Итого");
    EXPECT_FALSE(rows[2][0].number);
    EXPECT_TRUE(rows[2][route::kBillStartChainage].text.empty());

    const std::vector<Cell> foot = book.foot();
    ASSERT_EQ(foot.size(), 2u);
    EXPECT_GT(foot[0].row, rows[2][0].row + 1);
    EXPECT_EQ(foot[0].text, "Составил: ____________________ Иванов И. И.");
    EXPECT_EQ(foot[1].text, "Проверил: ____________________");

    // A column two digits wider than its widest text: the caption's
    // widest word in bold, or a chainage.
    const TextMeasure plain(BillWorkbook::kFontPoints, false, 96);
    const double digit = plain.advance("0");
    EXPECT_EQ(book.columnWidths()[route::kBillFirstVolume + 5], std::ceil(bold.advance("подготовки,") / digit) + 2);
    EXPECT_EQ(book.columnWidths()[route::kBillStartChainage],
              std::ceil(std::max(bold.advance("начала"), plain.advance("ПК0+00")) / digit) + 2);

    // Twenty columns are wider than a landscape sheet: № and the chainages
    // print on every page, the header row too.
    const PrintSetup print = book.printSetup();
    EXPECT_TRUE(print.landscape && print.a4 && print.acrossThenDown);
    EXPECT_EQ(print.leftMargin, 10);
    EXPECT_EQ(print.footerMargin, 10);
    EXPECT_EQ(print.footer, "&CЛист &P из &N");
    EXPECT_EQ(std::pair(print.repeatedRowsFirst, print.repeatedRowsLast), std::pair(5, 5));
    EXPECT_EQ(std::pair(print.repeatedColumnsFirst, print.repeatedColumnsLast),
              std::pair(int{route::kBillNumber}, int{route::kBillEndChainage}));
}

}  // namespace
}  // namespace zemras::sheets
