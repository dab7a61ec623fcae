// The route document: what the user typed, nothing computed.
//
// A route is its defaults and its rows, one row per picket in order along
// the route. Every cell is kept as text exactly as typed (UTF-8), a bad one
// too, so that nothing the user wrote is lost; an empty (or blank)
// parameter cell means the route default. Reading a file (RouteCsv.h,
// RouteFile.h) fills a document; RouteBill.h computes the bill from one;
// RouteFile.h writes it as a .zroute file. The document is a plain value: a
// front end keeps one, edits rows and defaults in place and recomputes the
// sections it touched.
//
// The model is standard C++ without Qt, so that every front end (the Qt
// program, a page in the browser) reads, checks and computes a route by
// the same rules.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Parallel.h"

namespace zemras::route {

// The columns of a route, in the order the program writes them.
enum class RouteColumn : int {
    Chainage,     // "ПК": "ПК12+35,5" or metres "1235,5"
    Depth,        // "Глубина": trench depth at the picket, m
    BottomWidth,  // "Ширина по дну", m
    Slope,        // "Откос", slope ratio
    Diameter,     // "Диаметр", pipe outer diameter, mm
    Sand,         // "Песок", sand bedding height, m
    Pipe,         // "Трубы": "пластик" or "сталь"
    Wells,        // "Колодцы": "да" or "нет"
};
inline constexpr int kRouteColumnCount = 8;

// The columns a section takes from its starting row, or else from the
// route's defaults.
inline constexpr std::array<RouteColumn, 6> kParameterColumns = {
    RouteColumn::BottomWidth, RouteColumn::Slope, RouteColumn::Diameter,
    RouteColumn::Sand,        RouteColumn::Pipe,  RouteColumn::Wells,
};

inline constexpr int Index(RouteColumn column) { return static_cast<int>(column); }

// The columns whose cells hold a number and nothing else: an editor lets
// only the characters of a number into them. The chainage ("ПК12+35,5")
// and the word columns take any text.
constexpr bool IsNumberColumn(RouteColumn column) {
    return column == RouteColumn::Depth || column == RouteColumn::BottomWidth || column == RouteColumn::Slope ||
           column == RouteColumn::Diameter || column == RouteColumn::Sand;
}

// The name a file's header gives the column: "ПК", "Глубина", ...
const std::string& RouteColumnName(RouteColumn column);
// The column a header cell names, compared case-insensitively after
// trimming blanks, with the column's unit after a comma or in brackets
// where it has one ("Глубина, м", "Диаметр (мм)"); none for any other text.
std::optional<RouteColumn> RouteColumnNamed(std::string_view header);

// The one rule by which a header cell of a CSV route, of a pasted block or
// of a .zroute file is read:
// - blank: no column;
// - a route column's name, with its unit or none: that column;
// - a caption like a route column's name but not it, which is more likely a
//   typo than a column of its own: a name a letter or two away
//   ("Глубна"), a name with words added or taken away ("Диаметр трубы",
//   "Ширина"), a name with a unit the column does not take ("Диаметр, м");
//   the reader refuses it, naming the column meant;
// - any other text ("Примечание"): a text column of the route.
enum class CaptionKind { Blank, Route, LikeRoute, Text };
struct Caption {
    CaptionKind kind = CaptionKind::Blank;
    RouteColumn column = RouteColumn::Chainage;  // Route: the column; LikeRoute: the column meant
};
Caption ReadCaption(std::string_view header);

// The words of the two word columns, as the program writes them. Cells are
// matched case-insensitively after trimming blanks.
inline constexpr const char* kPlasticWord = "пластик";
inline constexpr const char* kSteelWord = "сталь";
inline constexpr const char* kYesWord = "да";
inline constexpr const char* kNoWord = "нет";

// Eight texts indexed by Index(RouteColumn): the route's defaults, a row
// given whole.
using RouteCells = std::array<std::string, kRouteColumnCount>;

// A row's route cells, indexed by Index(RouteColumn): their texts one after
// another in one string, with the end of each. A row of a long route takes
// a few dozen bytes so, where eight strings would take 256: the memory a
// route of 10^6 rows takes, and its pages the kernel makes as it is read or
// pasted, shrink threefold.
class RowCells {
public:
    RowCells() = default;
    RowCells(const RouteCells& cells);  // implicit: a row given as eight texts
    // The leading cells' texts; the others empty.
    RowCells(std::initializer_list<std::string_view> texts);
    RowCells(const RowCells&) = default;
    RowCells& operator=(const RowCells&) = default;
    // Moved from, a row's cells are empty.
    RowCells(RowCells&& other) noexcept;
    RowCells& operator=(RowCells&& other) noexcept;

    // Const, so that a cell cannot be written through it by mistake: Set
    // writes one.
    const std::string_view operator[](std::size_t column) const {
        const std::uint32_t from = column == 0 ? 0 : ends_[column - 1];
        return {texts_.data() + from, ends_[column] - from};
    }
    void Set(std::size_t column, std::string_view text);
    static constexpr std::size_t size() { return kRouteColumnCount; }

    friend bool operator==(const RowCells&, const RowCells&) = default;

private:
    std::string texts_;
    std::array<std::uint32_t, kRouteColumnCount> ends_{};
};

struct RouteRow {
    RowCells cells;  // indexed by Index(RouteColumn)
    // The row's line in the file it was read from: in a CSV the header is
    // line 1, in a .zroute it is the line the row's array opens on; 0 for a
    // row made in the window. Messages name it.
    int line = 0;
    // The cells of the route's text columns (RouteDocument::textColumns),
    // in their order; shorter when the last ones are empty.
    std::vector<std::string> textCells;
};

// A route's rows; a long route's memory comes with its pages made.
using RouteRows = std::vector<RouteRow, ReadyPagesAllocator<RouteRow>>;

// A header row read by that rule against a document's text columns.
struct HeaderColumns {
    // Each cell's column in the pickets table (a route column, a text
    // column of the document, or one of newTextColumns counted after
    // those); -1 for a blank or refused cell. A name given twice gives its
    // column twice.
    std::vector<int> target;
    // Text columns the document has not, in their order, as captioned.
    std::vector<std::string> newTextColumns;
    // The cells refused as like a route column's name.
    std::vector<std::size_t> refused;
};
struct RouteDocument;
HeaderColumns ReadHeader(const RouteDocument& document, const std::vector<std::string>& header);

// A row's cells as the pickets table shows them: the route columns
// (Index(RouteColumn)), then the text columns from kRouteColumnCount on.
std::string_view RowText(const RouteRow& row, int column);
void SetRowText(RouteRow& row, int column, std::string text);

// The object's data a printed bill carries: the title block ("Объект",
// "Заказчик", the date) and the signature block ("Составил", "Проверил").
// Texts as typed; empty when not given.
struct RouteTitle {
    std::string object;
    std::string customer;
    std::string author;
    std::string checker;
    std::string date;  // as typed; empty: the day the bill is printed

    bool empty() const {
        return object.empty() && customer.empty() && author.empty() && checker.empty() && date.empty();
    }
};

// The digits after the comma a bill may be rounded to for print.
inline constexpr int kMinBillDecimals = 0;
inline constexpr int kMaxBillDecimals = 6;

struct RouteDocument {
    // The path the route was read from: titles and messages show it.
    std::string fileName;
    // Only the parameter columns are used; the chainage and depth entries
    // stay empty. Texts exactly as typed, empty when not given.
    RouteCells defaults;
    RouteRows rows;
    // Each column's 1-based position in the file it was read from, 0 when
    // the file had none: messages name the column where the user sees it.
    std::array<int, kRouteColumnCount> fileColumn{};

    RouteTitle title;
    // The bill's volumes rounded to this many digits after the comma for
    // print; none: every figure exactly as the trench tab writes it.
    std::optional<int> decimals;
    // Columns of the file or paste that no route column is named by
    // ("Примечание"): kept as text, shown, saved, left out of the bill.
    std::vector<std::string> textColumns;

    // The pickets table's columns: the route columns, then the text columns.
    int columnCount() const { return kRouteColumnCount + static_cast<int>(textColumns.size()); }
    // The column of the text column of that name (compared as captions
    // are), or -1.
    int textColumnNamed(std::string_view name) const;
    // The name of a column of the pickets table.
    const std::string& columnName(int column) const;
};

// A cell counts as empty when it holds nothing but blanks (Unicode white
// space).
bool IsEmptyCell(std::string_view text);

}  // namespace zemras::route
