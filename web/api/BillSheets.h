// The bill's workbook and printed sheets for the page, described by the
// route model (model/sheets) exactly as the desktop's back ends get them:
// the page's script only writes the cells and draws the primitives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/RouteDocument.h"
#include "model/sheets/BillSheets.h"
#include "model/sheets/BillWorkbook.h"

namespace zemras::web {

// The workbook as BillWorkbook describes it, every cell in order. Raises
// RouteError for a route whose bill cannot be computed.
struct BillWorkbookCells {
    sheets::BillWorkbook described;
    std::vector<sheets::Cell> cells;
};
BillWorkbookCells DescribeBillWorkbook(const route::RouteDocument& document, const std::string& today);

// The PDF's sheets in print order, at the PDF's resolution: the table's,
// then the drawings'. Raises RouteError as above.
inline constexpr double kBillSheetsDotsPerInch = 600;
void DrawBillSheets(const route::RouteDocument& document, const std::string& today,
                    const std::function<void(const sheets::Drawing&)>& sheetDone);

}  // namespace zemras::web
