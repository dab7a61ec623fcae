// The bill laid out for print, as data: which rows and columns go on which
// sheet, and every text and line of a sheet with its place, font and
// alignment. The PDF, the printer and the print preview paint it (a back end
// draws the primitives and turns the page); the page in the browser can
// show the same sheets.
//
// A4 landscape: the title block on the first sheet (the heading, the
// route's file, the date, the defaults), the table's header on every sheet,
// one line per section, then Итого, "Лист N из M" at the foot of every
// sheet, and a last sheet of the drawings. The table's font is the largest
// from 7 pt down to 4.5 pt at which every column holds its longest text and
// the longest word of its caption.
//
// A route may have a million sections, so the rows are not kept: a first
// pass over the bill surveys it (BillSurvey), the layout is made from the
// survey, and a second pass asks for each row's primitives in turn.
//
//   BillSurvey survey;
//   bill.forEach([&](const BillRow& row) { survey.add(row); });
//   survey.addTotals(totalsTexts);
//   const BillPrint print(A4Landscape(600), survey, titles);
//   painter: print.head(0), then print.row(r, texts, false) for each row
//   (print.sheetOfRow(r) says when to close a sheet with foot() and open
//   the next with head()), the totals, then print.drawingsSheet(...).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/RouteBill.h"
#include "model/sheets/BillTexts.h"
#include "model/sheets/Drawing.h"
#include "model/sheets/RouteDrawings.h"

namespace zemras::sheets {

// Where a sheet is painted: its paint rectangle inside the margins, in
// device pixels at a resolution.
struct PageGeometry {
    double width = 0, height = 0;
    double dotsPerInch = 0;
};

// A4 landscape with 10 mm margins, as a PDF writer of that resolution lays
// it out (the sheet in whole points, the margins rounded to points).
PageGeometry A4Landscape(double dotsPerInch);

// The first pass over the bill: each column's longest text (by its UTF-8
// length; the first of equal ones), the count of sections, the deepest one.
class BillSurvey {
public:
    void add(const route::BillRow& row);
    void addTotals(const BillTexts& totals) { measure(totals); }

    const BillTexts& longest() const { return longest_; }
    int sections() const { return sections_; }
    const std::optional<route::BillRow>& deepest() const { return deepest_; }

private:
    void measure(const BillTexts& texts);

    BillTexts longest_;
    int sections_ = 0;
    std::optional<route::BillRow> deepest_;
};

// The lines of the title block.
struct BillTitles {
    std::string heading = "Ведомость объемов земляных работ";
    std::string route;     // "Трасса: route.csv"
    std::string date;      // "Дата: 25.12.2026"
    std::string defaults;  // "Значения по умолчанию: ширина по дну 1 м; ..."
};

// Columns aligned to the left of their cells: the words and chainages.
bool IsLeftAlignedBillColumn(int column);

class BillPrint {
public:
    // A sheet of the table: its rows (0-based; the row after the last
    // section is Итого), its columns in order, where its rows begin.
    struct TableSheet {
        int firstRow = 0;
        int rowCount = 0;
        std::vector<int> columns;
        double rowsTop = 0;
    };

    BillPrint(PageGeometry page, const BillSurvey& survey, BillTitles titles);

    const PageGeometry& page() const { return page_; }
    double fontPoints() const { return fontPoints_; }
    const std::array<double, route::kBillColumnCount>& columnWidths() const { return widths_; }
    double rowHeight() const { return rowHeight_; }
    double headerHeight() const { return headerHeight_; }
    double titleHeight() const { return titleHeight_; }

    const std::vector<TableSheet>& tableSheets() const { return tables_; }
    // The table's sheets and the drawings' sheet.
    int sheetCount() const { return static_cast<int>(tables_.size()) + 1; }
    int drawingsSheet() const { return static_cast<int>(tables_.size()); }
    int sheetOfRow(int row) const;

    // What a table sheet shows before its rows: on the first the title
    // block, on each the table's header.
    Drawing head(int sheet) const;
    // One row of the table, on its sheet: a section's texts, or Итого's.
    Drawing row(int row, const BillTexts& texts, bool totals) const;
    // The sheet's foot: "Лист N из M".
    Drawing foot(int sheet) const;
    // The last sheet: the profile of the route and the cross-section of
    // its deepest section, then its foot.
    Drawing drawings(const RouteProfile& profile, const std::optional<CrossSection>& deepest) const;

    TextFont tableFont(bool bold = false) const { return {fontPoints_, bold}; }

private:
    double titleBlock(Drawing* drawing) const;
    double columnLeft(const TableSheet& sheet, int column) const;

    PageGeometry page_;
    BillTitles titles_;
    std::array<double, route::kBillColumnCount> widths_{};
    double fontPoints_ = 0;
    double rowHeight_ = 0, headerHeight_ = 0, footerHeight_ = 0, titleHeight_ = 0;
    std::vector<TableSheet> tables_;
};

// A text's lines wrapped into a width, as a word-wrapping box sets them:
// each line's top, from the first line's, and the whole block's height.
struct WrappedText {
    std::vector<std::string> lines;
    double lineStep = 0;
    double height = 0;
};
WrappedText Wrapped(const TextMeasure& measure, const std::string& text, double width);

}  // namespace zemras::sheets
