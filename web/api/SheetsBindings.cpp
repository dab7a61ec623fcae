// The bill's workbook and printed sheets exported to the page's script as
// plain objects: cells with their formats, and each sheet's primitives with
// every text already placed by the font table (its baseline's start in its
// frame, each letter's place along it, its font's size in whole device
// pixels), so that the script's writers only put down what they are given.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <variant>

#include "BillSheets.h"
#include "Outcome.h"
#include "RouteSheet.h"
#include "model/RouteError.h"
#include "model/Text.h"

namespace {

using emscripten::val;
using zemras::web::Outcome;
using namespace zemras::sheets;

// A4 in whole points, as the PDF writer and A4Landscape lay it out.
constexpr double kSheetWidthPoints = 842, kSheetHeightPoints = 595;

val FormatOf(const CellFormat& format) {
    val result = val::object();
    result.set("bold", format.bold);
    result.set("fontPoints", format.fontPoints > 0 ? format.fontPoints : BillWorkbook::kFontPoints);
    result.set("wrap", format.wrap);
    result.set("centred", format.centred);
    result.set("framed", format.framed);
    result.set("numberFormat", format.numberFormat);
    return result;
}

val PrintSetupOf(const PrintSetup& print) {
    val result = val::object();
    result.set("landscape", print.landscape);
    result.set("a4", print.a4);
    result.set("leftMargin", print.leftMargin);
    result.set("rightMargin", print.rightMargin);
    result.set("topMargin", print.topMargin);
    result.set("bottomMargin", print.bottomMargin);
    result.set("footerMargin", print.footerMargin);
    result.set("repeatedRowsFirst", print.repeatedRowsFirst);
    result.set("repeatedRowsLast", print.repeatedRowsLast);
    result.set("repeatedColumnsFirst", print.repeatedColumnsFirst);
    result.set("repeatedColumnsLast", print.repeatedColumnsLast);
    result.set("acrossThenDown", print.acrossThenDown);
    result.set("footer", print.footer);
    return result;
}

val BillWorkbookOf(const zemras::web::RouteSheet& sheet, const std::string& today) {
    return Outcome([&](val& result) {
        const auto book = zemras::web::DescribeBillWorkbook(sheet.Document(), today);
        const BillWorkbook& described = book.described;
        result.set("sheetName", described.sheetName());
        result.set("fontName", std::string(BillWorkbook::kFontName));
        result.set("fontPoints", BillWorkbook::kFontPoints);
        val cells = val::array();
        for (const Cell& cell : book.cells) {
            val shown = val::object();
            shown.set("row", cell.row);
            shown.set("column", cell.column);
            shown.set("text", cell.text);
            shown.set("number", cell.number);
            shown.set("format", FormatOf(cell.format));
            cells.call<void>("push", shown);
        }
        result.set("cells", cells);
        val heights = val::array();
        for (const auto& [row, points] : described.rowHeights()) {
            val height = val::object();
            height.set("row", row);
            height.set("points", points);
            heights.call<void>("push", height);
        }
        result.set("rowHeights", heights);
        result.set("frozenRows", described.frozenRows());
        result.set("frozenColumns", described.frozenColumns());
        val widths = val::array();
        for (double width : described.columnWidths()) widths.call<void>("push", width);
        result.set("columnWidths", widths);
        result.set("print", PrintSetupOf(described.printSetup()));
    });
}

val ColorOf(const Color& color) {
    val result = val::object();
    result.set("red", color.red);
    result.set("green", color.green);
    result.set("blue", color.blue);
    result.set("alpha", color.alpha);
    return result;
}

val PointOf(const Point& point) {
    val result = val::object();
    result.set("x", point.x);
    result.set("y", point.y);
    return result;
}

val PenOf(const std::optional<Pen>& pen) {
    if (!pen) return val::null();
    val result = val::object();
    result.set("color", ColorOf(pen->color));
    result.set("width", pen->width);
    result.set("dashed", pen->dashed);
    return result;
}

val FillOf(const std::optional<Color>& fill) { return fill ? ColorOf(*fill) : val::null(); }

// Each primitive as {kind, ...} in device pixels.
struct PrimitiveOf {
    val operator()(const Line& line) const {
        val result = Kind("line");
        result.set("from", PointOf(line.from));
        result.set("to", PointOf(line.to));
        result.set("pen", PenOf(line.pen));
        return result;
    }
    val operator()(const Path& path) const {
        val result = Kind("path");
        val points = val::array();
        for (const Point& point : path.points) points.call<void>("push", PointOf(point));
        result.set("points", points);
        result.set("closed", path.closed);
        result.set("pen", PenOf(path.pen));
        result.set("fill", FillOf(path.fill));
        return result;
    }
    val operator()(const Rectangle& rectangle) const {
        val result = Kind("rectangle");
        result.set("left", rectangle.box.left);
        result.set("top", rectangle.box.top);
        result.set("width", rectangle.box.width);
        result.set("height", rectangle.box.height);
        result.set("pen", PenOf(rectangle.pen));
        result.set("fill", FillOf(rectangle.fill));
        return result;
    }
    val operator()(const Ellipse& ellipse) const {
        val result = Kind("ellipse");
        result.set("centre", PointOf(ellipse.centre));
        result.set("radiusX", ellipse.radiusX);
        result.set("radiusY", ellipse.radiusY);
        result.set("pen", PenOf(ellipse.pen));
        result.set("fill", FillOf(ellipse.fill));
        return result;
    }
    // The text's baseline starts where a painter puts it in its box: across
    // by the advance the font table gives, down by the line's ascent and
    // descent.
    val operator()(const Text& text) const {
        const TextMeasure measure(text.font, dotsPerInch);
        double x = text.box.left;
        if (text.across != Across::Left) {
            const double advance = measure.advance(text.text);
            x = text.across == Across::Right ? text.box.right() - advance : x + (text.box.width - advance) / 2;
        }
        double top = text.box.top;
        if (text.down == Down::Middle) top += (text.box.height - measure.height()) / 2;
        if (text.down == Down::Bottom) top = text.box.bottom() - measure.height();
        const double baseline = text.down == Down::Baseline ? text.box.top : top + measure.ascent();
        val result = Kind("text");
        result.set("text", text.text);
        result.set("bold", text.font.bold);
        // The font engine's size: the points at the resolution, in whole pixels.
        result.set("pixels", std::round(text.font.points * dotsPerInch / 72));
        result.set("x", x);
        result.set("y", baseline);
        result.set("letters", LetterPlaces(measure, text.text));
        result.set("color", ColorOf(text.color));
        result.set("origin", PointOf(text.origin));
        result.set("degrees", text.degrees);
        return result;
    }
    // Where each code point's letter starts along the line, by the font
    // table's advances and kerning, as a painter sets them.
    static val LetterPlaces(const TextMeasure& measure, const std::string& text) {
        val places = val::array();
        for (std::size_t start = 0, end = 0; start < text.size(); start = end) {
            zemras::route::NextCodePoint(text, end);
            const std::string_view letter(text.data() + start, end - start);
            places.call<void>("push", measure.advance(std::string_view(text).substr(0, end)) - measure.advance(letter));
        }
        return places;
    }
    static val Kind(const char* kind) {
        val result = val::object();
        result.set("kind", std::string(kind));
        return result;
    }
    double dotsPerInch;
};

// {sheets: [[primitive, ...], ...], page: where the sheets' pixels lie on
// the paper, in points}.
val BillSheetsOf(const zemras::web::RouteSheet& sheet, const std::string& today) {
    return Outcome([&](val& result) {
        const double dotsPerInch = zemras::web::kBillSheetsDotsPerInch;
        val drawn = val::array();
        zemras::web::DrawBillSheets(sheet.Document(), today, [&](const Drawing& drawing) {
            val items = val::array();
            for (const Primitive& item : drawing.items)
                items.call<void>("push", std::visit(PrimitiveOf{dotsPerInch}, item));
            drawn.call<void>("push", items);
        });
        result.set("sheets", drawn);
        const PageGeometry geometry = A4Landscape(dotsPerInch);
        val page = val::object();
        page.set("width", kSheetWidthPoints);
        page.set("height", kSheetHeightPoints);
        page.set("pointsPerPixel", 72 / dotsPerInch);
        // The painted rectangle stands in the middle of the sheet, its
        // margins in whole pixels.
        page.set("left", (std::round(kSheetWidthPoints * dotsPerInch / 72) - geometry.width) / 2);
        page.set("top", (std::round(kSheetHeightPoints * dotsPerInch / 72) - geometry.height) / 2);
        result.set("page", page);
    });
}

}  // namespace

EMSCRIPTEN_BINDINGS(zemras_sheets) {
    emscripten::function("billWorkbook", &BillWorkbookOf);
    emscripten::function("billSheets", &BillSheetsOf);
}
