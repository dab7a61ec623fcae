// The bill laid out for print, as data: which rows and columns go on which
// sheet, and every text and line of a sheet with its place, font and
// alignment. The PDF, the printer and the print preview paint it (a back end
// draws the primitives and turns the page); the page in the browser can
// show the same sheets.
//
// A4 landscape, one rule for every printed sheet: the table's body text is
// 7 pt (8 pt when the figures are rounded to 2 digits or fewer), every
// figure whole on one line, captions wrapped at their blanks. A table wider
// than the sheet at that size goes on in parts, each on a sheet of its own
// with №, ПК начала and ПК конца repeated; the sheets of one block of rows
// follow each other (left part, then right part). The title block (the
// heading, the object, the customer, the route's file, the date, the
// defaults) opens the first sheet, the table's header opens every sheet,
// one line per section, then Итого and under it the signature block
// ("Составил", "Проверил"); "Лист N из M" at the foot of every sheet, M
// counting the drawings' sheets too.
//
// A route may have a million sections, so the rows are not kept: a first
// pass over the bill surveys it (BillSurvey), the layout is made from the
// survey, and a second pass gives the rows to a BillSheetMaker, which keeps
// one block of rows and hands over each finished sheet.
//
//   BillSurvey survey;
//   bill.forEach([&](const BillRow& row) { survey.add(row); });
//   survey.addTotals(totalsTexts);
//   const BillPrint print(A4Landscape(600), survey, titles, document.decimals);
//   BillSheetMaker sheets(print, [&](int sheet, const Drawing& drawing) { ... });
//   bill.forEach([&](const BillRow& row) { sheets.addSection(row.texts()); });
//   sheets.addTotals(totalsTexts);
//   then print.drawings(sheet, profile) for each of the drawings' sheets.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/RouteBill.h"
#include "model/RouteDocument.h"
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
// length; the first of equal ones), the count of sections, and the
// deepest section of each sheet of the profile.
class BillSurvey {
public:
    void add(const route::BillRow& row);
    void addTotals(const BillTexts& totals) { measure(totals); }

    const BillTexts& longest() const { return longest_; }
    int sections() const { return sections_; }
    // For each sheet of the profile (kProfileSectionsPerSheet sections),
    // the cross-section of its deepest section (the first of equal ones).
    const std::vector<CrossSection>& deepestOfSheets() const { return deepestOfSheets_; }

private:
    void measure(const BillTexts& texts);

    BillTexts longest_;
    int sections_ = 0;
    std::vector<CrossSection> deepestOfSheets_;
};

// The lines of the title block and the names of the signature block.
struct BillTitles {
    std::string heading = "Ведомость объемов земляных работ";
    std::string route;     // "Трасса: route.csv"
    std::string date;      // "Дата: 25.12.2026"
    std::string defaults;  // "Значения по умолчанию: ширина по дну 1 м; ..."
    std::string object;    // "Объект: ..."; no line when empty
    std::string customer;  // "Заказчик: ..."; no line when empty
    std::string author;    // the name after "Составил", may be empty
    std::string checker;   // the name after "Проверил", may be empty
};

// The route's defaults as the title block names them: "ширина по дну 1 м;
// откос 0,5; ...; трубы не заданы; колодцы нет". Numbers as the bill writes
// them, words as the bill's words; a text that is neither as typed (the
// bill stops at it anyway).
std::string BillDefaultsLine(const route::RouteDocument& document);

// The titles of a route's bill: its object's data, the file's name, its
// date or, when it has none, today (as "25.12.2026"), and the line of its
// defaults.
BillTitles BillTitlesOf(const route::RouteDocument& document, const std::string& today);

// The table's body text: 7 pt, 8 pt when the figures are rounded to 2
// digits or fewer.
double BillBodyPoints(const std::optional<int>& decimals);

// The columns every part of a table repeats: №, ПК начала, ПК конца.
bool IsRepeatedBillColumn(int column);

// Columns aligned to the left of their cells: the words and chainages.
bool IsLeftAlignedBillColumn(int column);

class BillPrint {
public:
    // A sheet of the table: a part of its columns for a block of its rows
    // (0-based; the row after the last section is Итого), the columns in
    // order with their widths, where its rows begin.
    struct TableSheet {
        int block = 0, part = 0;
        int firstRow = 0;
        int rowCount = 0;
        std::vector<int> columns;
        std::vector<double> widths;
        double rowsTop = 0;
    };

    BillPrint(PageGeometry page, const BillSurvey& survey, BillTitles titles, const std::optional<int>& decimals);

    const PageGeometry& page() const { return page_; }
    double fontPoints() const { return fontPoints_; }
    double rowHeight() const { return rowHeight_; }
    double headerHeight() const { return headerHeight_; }
    double titleHeight() const { return titleHeight_; }
    double signatureHeight() const { return signatureHeight_; }

    // In print order: for each block of rows, each part of the columns.
    const std::vector<TableSheet>& tableSheets() const { return tables_; }
    int partCount() const { return parts_; }
    // The sheet of the first part of a block.
    int firstSheetOfBlock(int block) const { return block * parts_; }
    int blockCount() const { return static_cast<int>(tables_.size()) / parts_; }

    // Every sheet: the table's, then the drawings'. "Лист N из M" counts
    // them all.
    int sheetCount() const { return static_cast<int>(tables_.size()) + drawingsSheetCount(); }
    // The drawings: the profile in runs of sections, a sheet each.
    int drawingsSheetCount() const { return drawingsSheets_; }
    int drawingsSheet() const { return static_cast<int>(tables_.size()); }

    // What a table sheet shows before its rows: on the first the title
    // block, on each the table's header.
    Drawing head(int sheet) const;
    // One row of the table on a sheet of its block: a section's texts, or
    // Итого's, added to drawing, and its frame (its bottom line and the
    // column rules) to frame.
    void row(int sheet, int row, const BillTexts& texts, bool totals, Drawing& drawing, Drawing& frame) const;
    // Under Итого on the table's last sheet: "Составил", "Проверил", the
    // names and lines to sign on.
    Drawing signatures() const;
    // The sheet's foot: "Лист N из M".
    Drawing foot(int sheet) const;
    // A sheet of the drawings (from drawingsSheet() on): the profile of
    // its run of sections (of the route's whole profile) and the
    // cross-section of the run's deepest section, then its foot.
    Drawing drawings(int sheet, const RouteProfile& profile) const;

    TextFont tableFont(bool bold = false) const { return {fontPoints_, bold}; }

private:
    double titleBlock(Drawing* drawing) const;
    double signatureBlock(Drawing* drawing) const;

    PageGeometry page_;
    BillTitles titles_;
    double fontPoints_ = 0;
    double rowHeight_ = 0, headerHeight_ = 0, footerHeight_ = 0, titleHeight_ = 0, signatureHeight_ = 0;
    int parts_ = 1;
    std::vector<TableSheet> tables_;
    int drawingsSheets_ = 1;
    std::vector<CrossSection> deepestOfSheets_;
};

// The table's sheets made from its rows as they come: the rows of one
// block kept until the block's last row, then each of its sheets, whole
// with its head and foot, handed to sheetDone in print order.
class BillSheetMaker {
public:
    using SheetDone = std::function<void(int sheet, const Drawing& drawing)>;
    BillSheetMaker(const BillPrint& print, SheetDone sheetDone);

    void addSection(const BillTexts& texts);
    // Итого, the last row: the remaining sheets are handed over.
    void addTotals(const BillTexts& texts);

private:
    void add(const BillTexts& texts, bool totals);

    const BillPrint& print_;
    SheetDone sheetDone_;
    int block_ = 0;
    int row_ = 0;
    std::vector<BillTexts> rows_;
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
