// The bill's workbook as data: its sheet's cells, their formats, the
// columns' widths, the rows' heights, the frozen panes and the print setup.
// A back end (libxlsxwriter) writes exactly this; the page can offer the
// same workbook.
//
// Sheet "Ведомость" in Liberation Sans: the title block of the printed
// bill (its heading, the route's file, the object's data: "Объект",
// "Заказчик", the date; the route's defaults), the
// header row (captions wrapped, bold, centred, framed, as high as its
// longest caption needs) frozen, then one framed row per section, the
// totals in bold, and the signature block ("Составил", "Проверил"). Each
// figure is a number cell holding the value of its shown text, with a
// number format of the same count of decimals (or the same exponent form),
// so the sheet shows exactly the bill's figures. Columns are as wide as
// their texts in the workbook's font.
//
// It prints as the PDF does: A4 landscape, 10 mm margins, "Лист N из M" at
// the foot, the header row on every page and, where the table is wider
// than a page, № and the chainages on every page too, the pages of one
// block of rows one after another.
//
// Rows are given one by one, as the bill computes them, and forgotten: a
// million sections cost no more memory than ten.
//
//   BillWorkbook book(BillTitlesOf(document, today, defaultsLine));
//   write book.head(); then for each row book.row(texts, false), the totals
//   book.row(totalsTexts, true), book.foot(); then book.columnWidths() and
//   book.printSetup().
#pragma once

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "model/RouteBill.h"
#include "model/sheets/BillSheets.h"
#include "model/sheets/BillTexts.h"

namespace zemras::sheets {

struct CellFormat {
    bool bold = false;
    double fontPoints = 0;  // 0: the workbook's own size
    bool wrap = false;
    bool centred = false;        // across and down
    bool framed = false;         // a thin border
    std::string numberFormat{};  // "0.00", "0.0E+0"; empty: General
    friend bool operator==(const CellFormat&, const CellFormat&) = default;
    // An order, for a map of formats. Written out: a defaulted <=> needs
    // std::string's, which the web build's C++ library lacks.
    friend bool operator<(const CellFormat& a, const CellFormat& b) {
        return std::tie(a.bold, a.fontPoints, a.wrap, a.centred, a.framed, a.numberFormat) <
               std::tie(b.bold, b.fontPoints, b.wrap, b.centred, b.framed, b.numberFormat);
    }
};

struct Cell {
    int row = 0, column = 0;
    // A text cell's text (empty: a blank cell with its format); a number
    // cell's value in the C form a spreadsheet reads ("-1.5E-7", "12.345").
    std::string text;
    bool number = false;
    CellFormat format;
};

// How the sheet prints. Margins in millimetres; the footer's is its
// distance from the sheet's lower edge.
struct PrintSetup {
    bool landscape = true;
    bool a4 = true;
    double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10, footerMargin = 10;
    int repeatedRowsFirst = -1, repeatedRowsLast = -1;        // -1: none
    int repeatedColumnsFirst = -1, repeatedColumnsLast = -1;  // -1: none
    bool acrossThenDown = true;                               // the pages of a block of rows in turn
    std::string footer;                                       // in the spreadsheet's codes: "&CЛист &P из &N"
};

// A figure as the bill writes it ("1 234,5" never occurs: "1234,5",
// "1,5E-7") as a number cell: its value's C text and the number format of
// its form. A text that is no such figure gives nothing.
struct FigureCell {
    std::string value;
    std::string numberFormat;
};
bool ReadFigure(const std::string& shown, FigureCell& out);

class BillWorkbook {
public:
    static constexpr const char* kFontName = "Liberation Sans";
    static constexpr double kFontPoints = 11;
    static constexpr double kHeadingPoints = 14;

    // The printed bill's titles (BillTitlesOf): the same lines as on its
    // first sheet.
    explicit BillWorkbook(BillTitles titles);

    const std::string& sheetName() const { return sheetName_; }
    int headerRow() const { return headerRow_; }
    // The cells above the bill's rows: title, object's data, defaults,
    // header.
    std::vector<Cell> head() const;
    // Rows of a given height, in points: the header's, from its captions
    // wrapped into the narrowest width their columns can have.
    std::vector<std::pair<int, double>> rowHeights() const { return {{headerRow_, headerPoints_}}; }
    int frozenRows() const { return headerRow_ + 1; }
    int frozenColumns() const { return 0; }

    // The next row's cells: a section's, or Итого's. A text in a figure's
    // column that is no figure is a fault of the bill: std::invalid_argument.
    std::vector<Cell> row(const BillTexts& texts, bool totals);
    // The signature block, after the totals.
    std::vector<Cell> foot();
    // Each column's width, in characters (the advance of a digit), for the
    // rows given so far.
    std::array<double, route::kBillColumnCount> columnWidths() const;
    // The print setup for the rows given so far.
    PrintSetup printSetup() const;

private:
    std::string sheetName_ = "Ведомость";
    BillTitles titles_;
    std::vector<std::string> titleLines_;
    int headerRow_ = 0;
    double headerPoints_ = 0;
    int nextRow_ = 0;
    std::array<double, route::kBillColumnCount> widths_{};  // of the longest text, in digits
};

// Columns holding words, not figures: the chainages, pipe and wells.
bool IsTextBillColumn(int column);

}  // namespace zemras::sheets
