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

namespace {

// The block's rows one after another, each into the same cells, so that a
// long block is read without a row of its own for every line.
class BlockReader {
public:
    explicit BlockReader(std::string_view text) : text_(text) {}
    // The next row's cells into row; false after the last row.
    bool Next(std::vector<std::string>& row);

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool BlockReader::Next(std::vector<std::string>& row) {
    row.clear();
    std::string cell;
    bool quoted = false;
    bool cellStarted = false;
    for (; at_ < text_.size(); ++at_) {
        const char c = text_[at_];
        if (quoted) {
            if (c == '"' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                cell += c;
                ++at_;
            } else if (c == '"') {
                quoted = false;
            } else {  // up to the next quote at once
                const std::size_t end = std::min(text_.find('"', at_), text_.size());
                cell.append(text_, at_, end - at_);
                at_ = end - 1;
            }
        } else if (c == '"' && !cellStarted) {
            quoted = true;
            cellStarted = true;
        } else if (c == '\t') {
            row.push_back(std::move(cell));
            cell.clear();
            cellStarted = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
            ++at_;
            row.push_back(std::move(cell));
            return true;
        } else {  // up to the cell's end at once: a quote inside a cell is a quote
            std::size_t end = at_;
            while (end < text_.size() && text_[end] != '\t' && text_[end] != '\n' && text_[end] != '\r') ++end;
            cell.append(text_, at_, end - at_);
            at_ = end - 1;
            cellStarted = true;
        }
    }
    if (!cellStarted && cell.empty() && row.empty()) return false;
    row.push_back(std::move(cell));
    return true;
}

}  // namespace

CellBlock ParseBlock(std::string_view text) {
    CellBlock rows;
    BlockReader reader(text);
    std::vector<std::string> row;
    while (reader.Next(row)) rows.push_back(std::move(row));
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
// columns, each given to take(row, column, text); what its header brought
// beside them into pasted. Read a row at a time, so that a long block is
// held once, where its cells go.
template <typename Take>
void ReadBlockCells(const RouteDocument& document, std::string_view text, int row, int column, PastedBlock& pasted,
                    Take&& take) {
    BlockReader reader(text);
    std::vector<std::string> line;
    if (!reader.Next(line)) return;
    const bool headed = std::any_of(line.begin(), line.end(), [](const std::string& caption) {
        return ReadCaption(caption).kind == CaptionKind::Route;
    });
    int columnCount = document.columnCount();
    std::vector<int> columns;  // a headed block's columns, by its header
    bool read = true;
    if (headed) {
        HeaderColumns header = ReadHeader(document, line);
        columns = std::move(header.target);
        for (std::size_t k : header.refused) pasted.refused.emplace_back(Trimmed(line[k]));
        pasted.newTextColumns = std::move(header.newTextColumns);
        columnCount += static_cast<int>(pasted.newTextColumns.size());
        read = reader.Next(line);
    }
    for (int at = row; read; ++at, read = reader.Next(line)) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            const int target = !headed ? column + static_cast<int>(c) : c < columns.size() ? columns[c] : -1;
            if (target >= 0 && target < columnCount) take(at, target, std::move(line[c]));
        }
    }
}

}  // namespace

// The rows below the last are made as the block is read, each with its
// route columns' texts, rather than made empty and then written cell by
// cell (a long block is mostly such rows). A text column's cells are
// written as cells, after the edit has put their column in.
PastedBlock PasteBlock(const RouteDocument& document, std::string_view text, int row, int column) {
    PastedBlock pasted;
    const int rows = static_cast<int>(document.rows.size());
    std::vector<CellText> cells;
    std::vector<RouteRow> appended;
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    appended.reserve(static_cast<std::size_t>(std::max(0, lines - std::max(0, rows - row))));
    ReadBlockCells(document, text, row, column, pasted, [&](int at, int target, std::string cell) {
        if (at < rows || target >= kRouteColumnCount) {
            cells.push_back({at, target, std::move(cell)});
            return;
        }
        const auto k = static_cast<std::size_t>(at - rows);
        if (appended.size() <= k) appended.resize(k + 1);
        appended[k].cells[static_cast<std::size_t>(target)] = std::move(cell);
    });
    pasted.edit = SetCells(document, std::move(cells));
    if (appended.size() < pasted.edit.inserted.size()) appended.resize(pasted.edit.inserted.size());
    pasted.edit.inserted = std::move(appended);
    if (!pasted.newTextColumns.empty()) {
        pasted.edit.textColumns = document.textColumns;
        pasted.edit.textColumns->insert(pasted.edit.textColumns->end(), pasted.newTextColumns.begin(),
                                        pasted.newTextColumns.end());
    }
    return pasted;
}

std::vector<CellText> PastedCells(std::string_view text, int row, int column) {
    PastedBlock pasted;
    std::vector<CellText> cells;
    ReadBlockCells(RouteDocument{}, text, row, column, pasted, [&](int at, int target, std::string cell) {
        if (target < kRouteColumnCount) cells.push_back({at, target, std::move(cell)});
    });
    return cells;
}

}  // namespace zemras::route
