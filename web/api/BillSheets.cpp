#include "BillSheets.h"

#include <stdexcept>

#include "model/BillRounding.h"
#include "model/RouteBill.h"
#include "model/RouteError.h"
#include "model/Text.h"
#include "model/sheets/RouteDrawings.h"
#include "zemras/errors.h"
#include "zemras/numtext.h"
#include "zemras/route.h"

namespace zemras::web {
namespace {

using route::RouteColumn;

std::string Lowered(std::string_view text) {
    std::string lowered;
    for (std::size_t pos = 0; pos < text.size();)
        route::AppendUtf8(lowered, route::FoldCase(route::NextCodePoint(text, pos)));
    return lowered;
}

}  // namespace

std::string DefaultsLine(const route::RouteDocument& document) {
    struct Part {
        RouteColumn column;
        const char* name;
        const char* unit;
    };
    static const Part kParts[] = {
        {RouteColumn::BottomWidth, "ширина по дну", " м"},
        {RouteColumn::Slope, "откос", ""},
        {RouteColumn::Diameter, "диаметр", " мм"},
        {RouteColumn::Sand, "песок", " м"},
        {RouteColumn::Pipe, "трубы", ""},
        {RouteColumn::Wells, "колодцы", ""},
    };
    std::string line;
    for (const Part& p : kParts) {
        const std::string text(route::Trimmed(document.defaults[static_cast<std::size_t>(route::Index(p.column))]));
        std::string shown = text;
        if (p.column == RouteColumn::Wells) {
            shown = text.empty() ? route::kNoWord : Lowered(text);
        } else if (p.column == RouteColumn::Pipe) {
            shown = Lowered(text);
        } else if (!text.empty()) {
            try {
                shown = zemras::FloatToStr(zemras::ReadRouteNumber(text), route::kBillSeparator);
            } catch (const zemras::Exception&) {
            }
        }
        if (!line.empty()) line += "; ";
        line += p.name;
        line += shown.empty() ? (p.column == RouteColumn::Pipe ? " не заданы" : " не задан") : " " + shown + p.unit;
    }
    return line;
}

namespace {

sheets::BillTitles BillTitles(const route::RouteDocument& document, const std::string& today) {
    return sheets::BillTitlesOf(document, today, DefaultsLine(document));
}

}  // namespace

BillWorkbookCells DescribeBillWorkbook(const route::RouteDocument& document, const std::string& today) {
    BillWorkbookCells book{sheets::BillWorkbook(BillTitles(document, today)), {}};
    book.cells = book.described.head();
    auto add = [&](const sheets::BillTexts& texts, bool totals) {
        std::vector<sheets::Cell> cells;
        try {
            cells = book.described.row(texts, totals);
        } catch (const std::invalid_argument& error) {
            throw route::RouteError(document.fileName, {}, error.what());
        }
        book.cells.insert(book.cells.end(), cells.begin(), cells.end());
    };
    const route::RouteBill bill(document);
    const auto totals = bill.forEach([&](const route::BillRow& row) { add(row.texts(), false); });
    add(route::TotalsTexts(totals), true);
    const auto foot = book.described.foot();
    book.cells.insert(book.cells.end(), foot.begin(), foot.end());
    return book;
}

void DrawBillSheets(const route::RouteDocument& document, const std::string& today,
                    const std::function<void(const sheets::Drawing&)>& sheetDone) {
    const route::RouteBill bill(document);
    sheets::BillSurvey survey;
    const sheets::BillTexts totals =
        route::TotalsTexts(bill.forEach([&](const route::BillRow& row) { survey.add(row); }));
    survey.addTotals(totals);
    const sheets::BillPrint print(sheets::A4Landscape(kBillSheetsDotsPerInch), survey, BillTitles(document, today),
                                  document.decimals);
    sheets::BillSheetMaker maker(print, [&](int, const sheets::Drawing& drawing) { sheetDone(drawing); });
    bill.forEach([&](const route::BillRow& row) { maker.addSection(row.texts()); });
    maker.addTotals(totals);
    const sheets::RouteProfile profile = sheets::RouteProfileOf(document);
    for (int sheet = print.drawingsSheet(); sheet < print.sheetCount(); ++sheet)
        sheetDone(print.drawings(sheet, profile));
}

}  // namespace zemras::web
