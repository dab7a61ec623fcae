#include "RouteEdits.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace zemras::route {
namespace {

int RowCount(const RouteDocument& document) { return static_cast<int>(document.rows.size()); }
int SectionCount(int rows) { return std::max(0, rows - 1); }

// A picket's texts belong to the sections on both sides of it; a
// parameter's to the section it starts.
bool IsPicketColumn(int column) {
    return column == Index(RouteColumn::Chainage) || column == Index(RouteColumn::Depth);
}

}  // namespace

RouteEdit SetCells(const RouteDocument& document, std::vector<CellText> cells) {
    RouteEdit edit;
    edit.at = RowCount(document);
    int bottom = -1;
    for (const CellText& cell : cells) bottom = std::max(bottom, cell.row);
    if (bottom >= edit.at) edit.inserted.resize(static_cast<std::size_t>(bottom + 1 - edit.at));
    edit.cells = std::move(cells);
    return edit;
}

RouteEdit InsertRows(int row, int count) {
    RouteEdit edit;
    edit.at = row;
    edit.inserted.resize(static_cast<std::size_t>(std::max(0, count)));
    return edit;
}

RouteEdit RemoveRows(int row, int count) {
    RouteEdit edit;
    edit.at = row;
    edit.removed = count;
    return edit;
}

bool Fits(const RouteDocument& document, const RouteEdit& edit) {
    const int rows = RowCount(document);
    if (edit.at < 0 || edit.removed < 0 || edit.at > rows || edit.removed > rows - edit.at) return false;
    const int rowsAfter = rows - edit.removed + static_cast<int>(edit.inserted.size());
    // Cells are written while the columns put in or taken out are there.
    const int columnsAfter = std::max(
        document.columnCount(), edit.textColumns ? kRouteColumnCount + static_cast<int>(edit.textColumns->size()) : 0);
    return std::all_of(edit.cells.begin(), edit.cells.end(), [&](const CellText& cell) {
        return cell.row >= 0 && cell.row < rowsAfter && cell.column >= 0 && cell.column < columnsAfter;
    });
}

EditReach Reach(const RouteDocument& document, const RouteEdit& edit) {
    if (!Fits(document, edit)) throw std::out_of_range("the edit does not fit the route");
    EditReach reach;
    reach.at = edit.at;
    reach.removed = edit.removed;
    reach.inserted = static_cast<int>(edit.inserted.size());
    const int before = SectionCount(RowCount(document));
    const int after = SectionCount(RowCount(document) - reach.removed + reach.inserted);
    // The sections before the first changed one and after the last keep
    // their rows; count both runs, in the sections after the change.
    int unchangedHead = std::min(before, after);
    int unchangedTail = unchangedHead;
    const auto changed = [&](int firstSection, int lastSection) {
        unchangedHead = std::min(unchangedHead, std::max(0, firstSection));
        unchangedTail = std::min(unchangedTail, std::max(0, after - 1 - lastSection));
    };
    if (reach.removed > 0 || reach.inserted > 0) {
        // The section joining the row before `at` to the first row from it
        // on, and every section of a row put in.
        changed(reach.at - 1, reach.at + reach.inserted - 1);
    }
    if (!edit.cells.empty()) {
        reach.top = reach.bottom = edit.cells.front().row;
        reach.left = reach.right = edit.cells.front().column;
    }
    for (const CellText& cell : edit.cells) {
        reach.top = std::min(reach.top, cell.row);
        reach.bottom = std::max(reach.bottom, cell.row);
        reach.left = std::min(reach.left, cell.column);
        reach.right = std::max(reach.right, cell.column);
        if (cell.column < kRouteColumnCount) changed(IsPicketColumn(cell.column) ? cell.row - 1 : cell.row, cell.row);
    }
    unchangedTail = std::min(unchangedTail, std::min(before, after) - unchangedHead);
    reach.firstSection = unchangedHead;
    reach.oldSections = before - unchangedHead - unchangedTail;
    reach.newSections = after - unchangedHead - unchangedTail;
    return reach;
}

AppliedEdit Apply(RouteDocument& document, RouteEdit edit) {
    AppliedEdit applied;
    applied.reach = Reach(document, edit);
    RouteEdit& inverse = applied.inverse;
    inverse.at = edit.at;
    inverse.removed = static_cast<int>(edit.inserted.size());

    RouteRows& rows = document.rows;
    if (edit.removed == static_cast<int>(rows.size())) {  // every row, or into a route with none: as a whole
        inverse.inserted = std::move(rows);
        rows = std::move(edit.inserted);
    } else {
        const auto from = rows.begin() + edit.at;
        inverse.inserted.assign(std::make_move_iterator(from), std::make_move_iterator(from + edit.removed));
        rows.insert(rows.erase(from, from + edit.removed), std::make_move_iterator(edit.inserted.begin()),
                    std::make_move_iterator(edit.inserted.end()));
    }
    // Text columns are put in before the cells are written, and taken out
    // (with their cells) after, so that an edit's cells and its inverse's
    // always have their columns.
    const int columnsBefore = document.columnCount();
    const bool growing = edit.textColumns && edit.textColumns->size() >= document.textColumns.size();
    if (growing) {
        inverse.textColumns = std::move(document.textColumns);
        document.textColumns = std::move(*edit.textColumns);
    }
    // A cell of a row put in goes with its row, one of a column put in with
    // its column; any other gets back its old text, in the row it had
    // before. The old texts are written in the reverse order, so that a
    // cell written twice ends with its first one.
    const int insertedEnd = edit.at + inverse.removed;
    const auto rowBefore = [&](int row) { return row < edit.at ? row : row - inverse.removed + edit.removed; };
    const auto kept = [&](int row) { return row < edit.at || row >= insertedEnd; };
    for (CellText& cell : edit.cells) {
        RouteRow& row = rows[static_cast<std::size_t>(cell.row)];
        if (kept(cell.row) && cell.column < columnsBefore)
            inverse.cells.push_back({rowBefore(cell.row), cell.column, std::string(RowText(row, cell.column))});
        SetRowText(row, cell.column, std::move(cell.text));
    }
    if (edit.textColumns && !growing) {
        const std::size_t columns = edit.textColumns->size();
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            std::vector<std::string>& texts = rows[static_cast<std::size_t>(r)].textCells;
            for (std::size_t k = columns; kept(r) && k < texts.size(); ++k)
                if (!texts[k].empty())
                    inverse.cells.push_back({rowBefore(r), kRouteColumnCount + static_cast<int>(k), texts[k]});
            if (texts.size() > columns) texts.resize(columns);
        }
        inverse.textColumns = std::move(document.textColumns);
        document.textColumns = std::move(*edit.textColumns);
    }
    std::reverse(inverse.cells.begin(), inverse.cells.end());
    return applied;
}

}  // namespace zemras::route
