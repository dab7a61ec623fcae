#include "PasteBlock.h"

#include <algorithm>
#include <optional>

namespace zemras::route {
namespace {

std::string Quoted(const std::string& cell) {
    if (cell.find_first_of("\t\n\r\"") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The columns a header row names, one per cell; none unless every cell
// names one.
std::optional<std::vector<int>> HeaderColumns(const std::vector<std::string>& row) {
    std::vector<int> columns;
    for (const std::string& name : row) {
        const std::optional<RouteColumn> named = RouteColumnNamed(name);
        if (!named) return std::nullopt;
        columns.push_back(Index(*named));
    }
    return columns;
}

}  // namespace

CellBlock ParseBlock(std::string_view text) {
    CellBlock rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    bool cellStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += c;
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"' && !cellStarted) {
            quoted = true;
            cellStarted = true;
        } else if (c == '\t') {
            row.push_back(std::move(cell));
            cell.clear();
            cellStarted = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(std::move(cell));
            rows.push_back(std::move(row));
            row.clear();
            cell.clear();
            cellStarted = false;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    if (cellStarted || !cell.empty() || !row.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string BlockText(const CellBlock& rows) {
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += '\t';
            text += Quoted(row[c]);
        }
        text += '\n';
    }
    return text;
}

std::vector<CellText> PastedCells(std::string_view text, int row, int column) {
    CellBlock rows = ParseBlock(text);
    if (rows.empty()) return {};
    std::vector<int> columns;
    std::size_t firstRow = 0;
    if (std::optional<std::vector<int>> named = HeaderColumns(rows.front())) {
        columns = std::move(*named);
        firstRow = 1;
    } else {
        std::size_t widest = 0;
        for (const std::vector<std::string>& cells : rows) widest = std::max(widest, cells.size());
        for (std::size_t c = 0; c < widest; ++c) columns.push_back(column + static_cast<int>(c));
    }
    std::vector<CellText> cells;
    for (std::size_t r = firstRow; r < rows.size(); ++r) {
        const int at = row + static_cast<int>(r - firstRow);
        for (std::size_t c = 0; c < rows[r].size() && c < columns.size(); ++c)
            if (columns[c] < kRouteColumnCount) cells.push_back({at, columns[c], std::move(rows[r][c])});
    }
    return cells;
}

}  // namespace zemras::route
