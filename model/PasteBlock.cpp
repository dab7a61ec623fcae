#include "PasteBlock.h"

#include <algorithm>
#include <optional>

#include "Text.h"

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
            } else {  // up to the next quote at once
                const std::size_t end = std::min(text.find('"', i), text.size());
                cell.append(text, i, end - i);
                i = end - 1;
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
        } else {  // up to the cell's end at once: a quote inside a cell is a quote
            const std::size_t end = std::min(text.find_first_of("\t\n\r", i), text.size());
            cell.append(text, i, end - i);
            i = end - 1;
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

namespace {

// The cells a block pasted at the cell writes, in the pickets table's
// columns; what its header brought beside them into pasted.
std::vector<CellText> BlockCells(const RouteDocument& document, std::string_view text, int row, int column,
                                 PastedBlock& pasted) {
    CellBlock rows = ParseBlock(text);
    std::vector<CellText> cells;
    if (rows.empty()) return cells;
    std::vector<int> columns;
    std::size_t firstRow = 0;
    const bool headed = std::any_of(rows.front().begin(), rows.front().end(), [](const std::string& caption) {
        return ReadCaption(caption).kind == CaptionKind::Route;
    });
    int columnCount = document.columnCount();
    if (headed) {
        HeaderColumns header = ReadHeader(document, rows.front());
        columns = std::move(header.target);
        for (std::size_t k : header.refused) pasted.refused.emplace_back(Trimmed(rows.front()[k]));
        pasted.newTextColumns = std::move(header.newTextColumns);
        columnCount += static_cast<int>(pasted.newTextColumns.size());
        firstRow = 1;
    } else {
        std::size_t widest = 0;
        for (const std::vector<std::string>& line : rows) widest = std::max(widest, line.size());
        for (std::size_t c = 0; c < widest; ++c) columns.push_back(column + static_cast<int>(c));
    }
    for (std::size_t r = firstRow; r < rows.size(); ++r) {
        const int at = row + static_cast<int>(r - firstRow);
        for (std::size_t c = 0; c < rows[r].size() && c < columns.size(); ++c)
            if (columns[c] >= 0 && columns[c] < columnCount) cells.push_back({at, columns[c], std::move(rows[r][c])});
    }
    return cells;
}

}  // namespace

PastedBlock PasteBlock(const RouteDocument& document, std::string_view text, int row, int column) {
    PastedBlock pasted;
    std::vector<CellText> cells = BlockCells(document, text, row, column, pasted);
    pasted.edit = SetCells(document, std::move(cells));
    if (!pasted.newTextColumns.empty()) {
        pasted.edit.textColumns = document.textColumns;
        pasted.edit.textColumns->insert(pasted.edit.textColumns->end(), pasted.newTextColumns.begin(),
                                        pasted.newTextColumns.end());
    }
    return pasted;
}

std::vector<CellText> PastedCells(std::string_view text, int row, int column) {
    PastedBlock pasted;
    std::vector<CellText> cells = BlockCells(RouteDocument{}, text, row, column, pasted);
    std::erase_if(cells, [](const CellText& cell) { return cell.column >= kRouteColumnCount; });
    return cells;
}

}  // namespace zemras::route
