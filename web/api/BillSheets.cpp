/*
 * Turns a route document's bill into workbook cells and into print drawings. Both paths build one
 * RouteBill and walk it with forEach, whose return value supplies the totals. The workbook needs a
 * single walk, while the sheets need two: one to survey the texts for the layout, one to draw
 * them.
 */
#include "BillSheets.h"

#include <stdexcept>

#include "model/BillRounding.h"
#include "model/RouteBill.h"
#include "model/RouteError.h"
#include "model/sheets/RouteDrawings.h"
#include "zemras/route.h"

namespace zemras::web {

BillWorkbookCells DescribeBillWorkbook(const route::RouteDocument& document, const std::string& today) {
    BillWorkbookCells book{sheets::BillWorkbook(sheets::BillTitlesOf(document, today)), {}};
    book.cells = book.described.head();
    auto add = [&](const sheets::BillTexts& texts, bool totals) {
        std::vector<sheets::Cell> cells;
        try {
            // An invalid_argument from row() becomes a RouteError carrying the file name, so
            // callers have one error type to handle.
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
    // BillPrint is built from the survey, so the totals must be in it beforehand, like the rows.
    survey.addTotals(totals);
    const sheets::BillPrint print(sheets::A4Landscape(kBillSheetsDotsPerInch), survey,
                                  sheets::BillTitlesOf(document, today), document.decimals);
    sheets::BillSheetMaker maker(print, [&](int, const sheets::Drawing& drawing) { sheetDone(drawing); });
    bill.forEach([&](const route::BillRow& row) { maker.addSection(row.texts()); });
    maker.addTotals(totals);
    const sheets::RouteProfile profile = sheets::RouteProfileOf(document);
    // Sheet numbers run on from the table: with drawingsSheet() 3 and sheetCount() 5, sheets 3 and
    // 4 are sent here.
    for (int sheet = print.drawingsSheet(); sheet < print.sheetCount(); ++sheet)
        sheetDone(print.drawings(sheet, profile));
}

}  // namespace zemras::web
