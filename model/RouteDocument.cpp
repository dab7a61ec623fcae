/*
 * Decides which column a header caption means and stores and fetches a row's cell texts. A caption
 * is split into name and unit and compared with the route columns' names, first exactly but for
 * case, then by edit distance, and what matches neither way becomes a text column. ReadHeader
 * turns a whole header into column numbers, which RowText, SetRowText and columnName take too: 0
 * to 7 are route columns, 8 and up are text columns. RowCells packs a row's eight route cells into
 * one string, and its writes keep the cell ends in step with it.
 */
#include "RouteDocument.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "Text.h"

namespace zemras::route {
namespace {

const std::array<std::string, kRouteColumnCount>& ColumnNames() {
    // In the order of RouteColumn, whose values index this array.
    static const std::array<std::string, kRouteColumnCount> names = {
        "ПК", "Глубина", "Ширина по дну", "Откос", "Диаметр", "Песок", "Трубы", "Колодцы",
    };
    return names;
}

// The unit a caption may give after the column's name; empty: none.
std::string_view ColumnUnit(RouteColumn column) {
    switch (column) {
    case RouteColumn::Depth:
    case RouteColumn::BottomWidth:
    case RouteColumn::Sand: return "м";
    case RouteColumn::Diameter: return "мм";
    default: return {};
    }
}

// A caption split into the name and the unit after a comma or in brackets:
// "Глубина, м", "Диаметр (мм)", "Песок [м]", a closing period allowed.
struct SplitCaption {
    std::string_view name;
    std::string_view unit;
    bool hasUnit = false;
};

// The views returned point into the caller's text. "Диаметр (мм)" is cut at the bracket: the name
// is trimmed to "Диаметр", and "мм)" loses its closing bracket. After a comma no closing mark is
// looked for.
SplitCaption Split(std::string_view caption) {
    caption = Trimmed(caption);
    const std::size_t mark = caption.find_first_of(",([");
    if (mark == std::string_view::npos) return {caption, {}, false};
    std::string_view unit = Trimmed(caption.substr(mark + 1));
    const char closing = caption[mark] == '(' ? ')' : caption[mark] == '[' ? ']' : '\0';
    if (closing != '\0' && !unit.empty() && unit.back() == closing) unit = Trimmed(unit.substr(0, unit.size() - 1));
    if (!unit.empty() && unit.back() == '.') unit.remove_suffix(1);
    return {Trimmed(caption.substr(0, mark)), unit, true};
}

// Code points, not bytes, so that one wrong Cyrillic letter counts as one edit, not two.
std::u32string Folded(std::string_view text) {
    std::u32string folded;
    for (std::size_t pos = 0; pos < text.size();) folded += FoldCase(NextCodePoint(text, pos));
    return folded;
}

// The fewest code points put in, taken out or changed to turn a into b.
std::size_t EditDistance(const std::u32string& a, const std::u32string& b) {
    // One row of the distance table is kept: row[j] is the distance from the part of a read so far
    // to the first j letters of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which row[j - 1] has already lost to the
        // current row.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::u32string FirstWord(const std::u32string& text) {
    // With no blank in the text, end is its length and the whole text is the word.
    const std::size_t end = std::find_if(text.begin(), text.end(), IsSpace) - text.begin();
    return text.substr(0, end);
}

// A name a letter away from a short route name, two from a longer one.
bool Near(const std::u32string& a, const std::u32string& name) {
    // For "Глубина", seven letters, two edits pass, so "Глубна" at distance 1 is near; for
    // "Песок", five letters, only one does.
    return EditDistance(a, name) <= (name.size() <= 5 ? 1u : 2u);
}

}  // namespace

const std::string& RouteColumnName(RouteColumn column) {
    return ColumnNames()[static_cast<std::size_t>(Index(column))];
}

Caption ReadCaption(std::string_view header) {
    if (IsEmptyCell(header)) return {};
    const SplitCaption caption = Split(header);
    const std::u32string name = Folded(caption.name);
    // Exact names are tried for every column before any near one, so that a correct caption is
    // never taken for a misspelling of another.
    for (int k = 0; k < kRouteColumnCount; ++k) {
        const RouteColumn column = static_cast<RouteColumn>(k);
        if (!EqualIgnoringCase(caption.name, RouteColumnName(column))) continue;
        // A missing unit fits, even after a bare comma. "Диаметр, м" does not, as the column's
        // unit is "мм"; nor does any unit on a column that has none, such as "Откос".
        const bool unitFits = caption.unit.empty() || EqualIgnoringCase(caption.unit, ColumnUnit(column));
        return {unitFits ? CaptionKind::Route : CaptionKind::LikeRoute, column};
    }
    // Words added to a name or taken from it keep its first word. "ПК" is
    // left out: a chainage ("ПК1", "ПК 2") is that near it.
    for (int k = Index(RouteColumn::Depth); k < kRouteColumnCount; ++k) {
        const RouteColumn column = static_cast<RouteColumn>(k);
        const std::u32string known = Folded(RouteColumnName(column));
        // "Ширина" is far from "Ширина по дну" as a whole but equals its first word. The first
        // column near enough wins.
        if (Near(name, known) || Near(FirstWord(name), FirstWord(known))) return {CaptionKind::LikeRoute, column};
    }
    return {CaptionKind::Text, RouteColumn::Chainage};
}

std::optional<RouteColumn> RouteColumnNamed(std::string_view header) {
    const Caption caption = ReadCaption(header);
    if (caption.kind != CaptionKind::Route) return std::nullopt;
    return caption.column;
}

// The document is not changed: new text columns get the numbers they will have once appended after
// its own. With one text column there, columnCount() is 9, so two new captions get 9 and 10, and a
// repeat of the first gets 9 again.
HeaderColumns ReadHeader(const RouteDocument& document, const std::vector<std::string>& header) {
    HeaderColumns read;
    for (std::size_t k = 0; k < header.size(); ++k) {
        const Caption caption = ReadCaption(header[k]);
        int target = -1;
        switch (caption.kind) {
        case CaptionKind::Blank: break;
        case CaptionKind::Route: target = Index(caption.column); break;
        case CaptionKind::LikeRoute: read.refused.push_back(k); break;
        case CaptionKind::Text: {
            // The whole caption is compared, unit included, so captions that differ only in their
            // unit are separate text columns.
            target = document.textColumnNamed(header[k]);
            for (std::size_t n = 0; target < 0 && n < read.newTextColumns.size(); ++n)
                if (EqualIgnoringCase(Trimmed(header[k]), read.newTextColumns[n]))
                    target = document.columnCount() + static_cast<int>(n);
            if (target < 0) {
                target = document.columnCount() + static_cast<int>(read.newTextColumns.size());
                read.newTextColumns.emplace_back(Trimmed(header[k]));
            }
            break;
        }
        }
        // Pushed for blank and refused cells too, so that target[k] always belongs to header[k].
        read.target.push_back(target);
    }
    return read;
}

RowCells::RowCells(const RouteCells& cells) {
    for (std::size_t column = 0; column < cells.size(); ++column) Set(column, cells[column]);
}

RowCells::RowCells(std::initializer_list<std::string_view> texts) {
    if (texts.size() > size()) throw std::out_of_range("more texts than a row has cells");
    std::size_t column = 0;
    for (std::string_view text : texts) Set(column++, text);
}

// The standard leaves a moved-from string's content unspecified, so it is cleared, and the ends
// are zeroed to match it.
RowCells::RowCells(RowCells&& other) noexcept : texts_(std::move(other.texts_)), ends_(std::exchange(other.ends_, {})) {
    other.texts_.clear();
}

RowCells& RowCells::operator=(RowCells&& other) noexcept {
    texts_ = std::move(other.texts_);
    ends_ = std::exchange(other.ends_, {});
    other.texts_.clear();
    return *this;
}

// Replaces one cell's bytes inside the joined string. Cells not yet set have the end of the one
// before them, so they read as empty and filling a row from the left only appends.
void RowCells::Set(std::size_t column, std::string_view text) {
    const std::uint32_t from = column == 0 ? 0 : ends_[column - 1];
    const std::uint32_t before = ends_[column] - from;
    // Compares with the room the other cells leave, so that the sum cannot overflow; thrown before
    // anything is changed.
    if (text.size() > std::numeric_limits<std::uint32_t>::max() - (texts_.size() - before))
        throw std::length_error("a row's cells are too long");
    texts_.replace(from, before, text);
    // The ends from this cell's on move by what it grew (modulo 2^32 when it shrank).
    const std::uint32_t grown = static_cast<std::uint32_t>(text.size()) - before;
    // With ends 3 and 6, a first cell cut to 2 bytes gives grown = 2^32 - 1, and the ends wrap
    // round to 2 and 5.
    for (std::size_t k = column; k < ends_.size(); ++k) ends_[k] += grown;
}

std::string_view RowText(const RouteRow& row, int column) {
    if (column < kRouteColumnCount) return row.cells[static_cast<std::size_t>(column)];
    const std::size_t text = static_cast<std::size_t>(column - kRouteColumnCount);
    // A row may hold fewer text cells than the route has text columns; those past its end read as
    // empty.
    return text < row.textCells.size() ? std::string_view(row.textCells[text]) : std::string_view();
}

void SetRowText(RouteRow& row, int column, std::string text) {
    if (column < kRouteColumnCount) {
        row.cells.Set(static_cast<std::size_t>(column), text);
        return;
    }
    const std::size_t at = static_cast<std::size_t>(column - kRouteColumnCount);
    if (at >= row.textCells.size()) {
        // Clearing a cell the row does not hold must not lengthen it; a text put there fills the
        // gap before it with empty cells.
        if (text.empty()) return;
        row.textCells.resize(at + 1);
    }
    row.textCells[at] = std::move(text);
}

int RouteDocument::textColumnNamed(std::string_view name) const {
    // The first match wins, and its number counts from the route columns on, as RowText expects.
    for (std::size_t k = 0; k < textColumns.size(); ++k)
        if (EqualIgnoringCase(Trimmed(name), Trimmed(textColumns[k]))) return kRouteColumnCount + static_cast<int>(k);
    return -1;
}

const std::string& RouteDocument::columnName(int column) const {
    if (column < kRouteColumnCount) return RouteColumnName(static_cast<RouteColumn>(column));
    return textColumns[static_cast<std::size_t>(column - kRouteColumnCount)];
}

bool IsEmptyCell(std::string_view text) { return Trimmed(text).empty(); }

}  // namespace zemras::route
