// The bill's workbook as data: its sheet's cells, their formats, the
// columns' widths, the rows' heights, the frozen panes and the print setup.
// A back end (libxlsxwriter) writes exactly this; the page can offer the
// same workbook.
//
// Sheet "Ведомость": a title row and a row of the route's defaults, the
// header row (48 pt, captions wrapped, bold, centred, framed) frozen, then
// one row per section and the totals in bold. Each figure is a number cell
// holding the value of its shown text, with a number format of the same
// count of decimals (or the same exponent form), so the sheet shows exactly
// the bill's figures. Columns are as wide as their texts.
//
// Rows are given one by one, as the bill computes them, and forgotten: a
// million sections cost no more memory than ten.
//
//   BillWorkbook book("Ведомость объемов земляных работ: route.csv", defaultsLine);
//   write book.head(); then for each row book.row(texts, false), the totals
//   book.row(totalsTexts, true); then book.columnWidths().
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/RouteBill.h"
#include "model/sheets/BillTexts.h"

namespace zemras::sheets {

struct CellFormat {
    bool bold = false;
    double fontPoints = 0;  // 0: the workbook's default
    bool wrap = false;
    bool centred = false;        // across and down
    bool framed = false;         // a thin border
    std::string numberFormat{};  // "0.00", "0.0E+0"; empty: General
    friend bool operator==(const CellFormat&, const CellFormat&) = default;
    friend auto operator<=>(const CellFormat&, const CellFormat&) = default;
};

struct Cell {
    int row = 0, column = 0;
    // A text cell's text; a number cell's value in the C form a
    // spreadsheet reads ("-1.5E-7", "12.345").
    std::string text;
    bool number = false;
    CellFormat format;
};

// How the sheet prints: nothing set is the spreadsheet's default.
struct PrintSetup {
    bool landscape = false;
    int repeatedRowsFirst = -1, repeatedRowsLast = -1;  // -1: none
    std::string footer;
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
    static constexpr int kHeaderRow = 2;
    static constexpr double kHeaderRowPoints = 48;

    BillWorkbook(std::string title, std::string defaultsLine);

    const std::string& sheetName() const { return sheetName_; }
    // The cells above the bill's rows: title, defaults, header.
    std::vector<Cell> head() const;
    // Rows of a given height, in points.
    std::vector<std::pair<int, double>> rowHeights() const { return {{kHeaderRow, kHeaderRowPoints}}; }
    int frozenRows() const { return kHeaderRow + 1; }
    int frozenColumns() const { return 0; }
    const PrintSetup& printSetup() const { return print_; }

    // The next row's cells: a section's, or Итого's. A text in a figure's
    // column that is no figure is a fault of the bill: std::invalid_argument.
    std::vector<Cell> row(const BillTexts& texts, bool totals);
    // Each column's width, in characters, for the rows given so far.
    std::array<double, route::kBillColumnCount> columnWidths() const;

private:
    std::string sheetName_ = "Ведомость";
    std::string title_;
    std::string defaults_;
    PrintSetup print_;
    int nextRow_ = kHeaderRow + 1;
    std::array<int, route::kBillColumnCount> widths_{};
};

// Columns holding words, not figures: the chainages, pipe and wells.
bool IsTextBillColumn(int column);

}  // namespace zemras::sheets
