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
    // Where the next row starts in the text.
    std::size_t Position() const { return at_; }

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

// Where a block's cells go: a headed block's columns by its header, any
// other's from the cell it is pasted at.
struct BlockLayout {
    bool headed = false;
    std::vector<int> columns;
    int column = 0;
    int columnCount = 0;  // the pickets table's, with the text columns the block adds

    // The column of a row's cell c; -1 or past the last: none.
    int Target(std::size_t c) const {
        return !headed ? column + static_cast<int>(c) : c < columns.size() ? columns[c] : -1;
    }
    bool Takes(int target) const { return target >= 0 && target < columnCount; }
};

// Reads a block's header, if its first row is one, into the layout and
// what its header brought into pasted; the reader then stands at the first
// row of cells.
BlockLayout ReadLayout(const RouteDocument& document, BlockReader& reader, int column, PastedBlock& pasted) {
    BlockLayout layout;
    layout.column = column;
    layout.columnCount = document.columnCount();
    BlockReader peek = reader;
    std::vector<std::string> line;
    if (!peek.Next(line)) return layout;
    layout.headed = std::any_of(line.begin(), line.end(), [](const std::string& caption) {
        return ReadCaption(caption).kind == CaptionKind::Route;
    });
    if (!layout.headed) return layout;
    HeaderColumns header = ReadHeader(document, line);
    layout.columns = std::move(header.target);
    for (std::size_t k : header.refused) pasted.refused.emplace_back(Trimmed(line[k]));
    pasted.newTextColumns = std::move(header.newTextColumns);
    layout.columnCount += static_cast<int>(pasted.newTextColumns.size());
    reader = peek;
    return layout;
}

// Each cell of the row read into `line` given to take(row, column, text).
template <typename Take>
void TakeLine(const BlockLayout& layout, int at, std::vector<std::string>& line, Take&& take) {
    for (std::size_t c = 0; c < line.size(); ++c) {
        const int target = layout.Target(c);
        if (layout.Takes(target)) take(at, target, std::move(line[c]));
    }
}

// A route column's cells into their rows; a text column's written as cells
// after the edit has put their column in.
void FillRow(const BlockLayout& layout, RouteRow& into, int at, std::vector<std::string>& line,
             std::vector<CellText>& cells) {
    TakeLine(layout, at, line, [&](int row, int target, std::string cell) {
        if (target < kRouteColumnCount) into.cells.Set(static_cast<std::size_t>(target), cell);
        else cells.push_back({row, target, std::move(cell)});
    });
}

// The rows of a text that no quote shapes: each line ends at a line feed
// (a CR before it is part of the ending), so it splits into parts at line
// feeds. Lone CRs end rows too, and the split would not see them.
bool SplitsAtLineFeeds(std::string_view text) {
    if (text.find('"') != std::string_view::npos) return false;
    for (std::size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1))
        if (cr + 1 >= text.size() || text[cr + 1] != '\n') return false;
    return true;
}

// The rows BlockReader reads from a text split at line feeds.
int RowsOf(std::string_view part) {
    const auto feeds = static_cast<int>(std::count(part.begin(), part.end(), '\n'));
    return feeds + (!part.empty() && part.back() != '\n' ? 1 : 0);
}

// A long block's rows below the route's last, made on every core: the text
// is split at line feeds into a part per core, each part's rows counted,
// then filled in place. Cells of text columns come in the order of rows.
constexpr std::size_t kRowsTextPerPart = 64 * 1024;

void FillRowsAtOnce(const BlockLayout& layout, std::string_view text, int firstRow, RouteRows& rows, int offset,
                    std::vector<CellText>& cells) {
    const int parts = std::clamp(static_cast<int>(text.size() / kRowsTextPerPart), 1, CoreCount());
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t to = text.size() * (pieces.size() + 1) / static_cast<std::size_t>(parts);
        to = std::min(text.size(), std::max(to, from + 1));
        to = text.find('\n', to - 1);
        to = to == std::string_view::npos ? text.size() : to + 1;
        pieces.push_back(text.substr(from, to - from));
        from = to;
    }
    std::vector<int> firsts(pieces.size() + 1, 0);
    RunParts(static_cast<int>(pieces.size()),
             [&](int k) { firsts[static_cast<std::size_t>(k) + 1] = RowsOf(pieces[k]); });
    for (std::size_t k = 0; k < pieces.size(); ++k) firsts[k + 1] += firsts[k];
    // Each part's rows (the first part's with the empty rows before the block).
    std::vector<std::size_t> starts(pieces.size() + 1, 0);
    for (std::size_t k = 1; k < starts.size(); ++k) starts[k] = static_cast<std::size_t>(offset + firsts[k]);
    std::vector<std::vector<CellText>> partCells(pieces.size());
    FillOnAllCores(rows, starts, [&](int k) {
        BlockReader reader(pieces[static_cast<std::size_t>(k)]);
        std::vector<std::string> line;
        for (int at = offset + firsts[static_cast<std::size_t>(k)]; reader.Next(line); ++at)
            FillRow(layout, rows[static_cast<std::size_t>(at)], firstRow + at, line,
                    partCells[static_cast<std::size_t>(k)]);
    });
    for (std::vector<CellText>& part : partCells)
        cells.insert(cells.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
}

}  // namespace

// The rows below the last are made as the block is read, each with its
// route columns' texts, rather than made empty and then written cell by
// cell (a long block is mostly such rows). A text column's cells are
// written as cells, after the edit has put their column in.
PastedBlock PasteBlock(const RouteDocument& document, std::string_view text, int row, int column) {
    PastedBlock pasted;
    const int rows = static_cast<int>(document.rows.size());
    BlockReader reader(text);
    const BlockLayout layout = ReadLayout(document, reader, column, pasted);
    std::vector<CellText> cells;
    std::vector<std::string> line;
    int at = row;
    for (; at < rows && reader.Next(line); ++at)
        TakeLine(layout, at, line, [&](int r, int target, std::string cell) {
            cells.push_back({r, target, std::move(cell)});
        });
    // The rows below the last; `at` is the first of them read.
    RouteRows appended;
    const int offset = std::max(0, at - rows);
    const std::string_view rest = text.substr(reader.Position());
    if (rest.size() >= 2 * kRowsTextPerPart && SplitsAtLineFeeds(rest)) {
        FillRowsAtOnce(layout, rest, rows, appended, offset, cells);
    } else {
        appended.reserve(static_cast<std::size_t>(offset + RowsOf(rest)));
        for (; reader.Next(line); ++at) {
            const auto k = static_cast<std::size_t>(at - rows);
            if (appended.size() <= k) appended.resize(k + 1);
            FillRow(layout, appended[k], at, line, cells);
        }
    }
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
    BlockReader reader(text);
    const BlockLayout layout = ReadLayout(RouteDocument{}, reader, column, pasted);
    std::vector<CellText> cells;
    std::vector<std::string> line;
    for (int at = row; reader.Next(line); ++at)
        TakeLine(layout, at, line, [&](int r, int target, std::string cell) {
            if (target < kRouteColumnCount) cells.push_back({r, target, std::move(cell)});
        });
    return cells;
}

}  // namespace zemras::route
