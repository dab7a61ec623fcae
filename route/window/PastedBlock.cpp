/*
 * Turns clipboard text into cell edits. ParseBlock splits the text into rows, undoing the quotes,
 * and PastedCells gives each text its row and column. The table is not changed here: the model is
 * asked only for its headers and column count.
 */
#include "window/PastedBlock.h"

namespace zemras::route::window {
namespace {

// The column a header cell names, or -1.
int NamedColumn(const QAbstractItemModel* model, const QString& name) {
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

}  // namespace

QList<QStringList> ParseBlock(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool cellStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: "x""y" gives x"y. Tabs and line ends
            // are plain text there.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && !cellStarted) {
            // A quote opens only at the cell's start, so 5" keeps its quote. Marking the cell
            // started lets a lone "" at the text's end still make a row.
            quoted = true;
            cellStarted = true;
        } else if (c == QLatin1Char('\t')) {
            row << cell;
            cell.clear();
            cellStarted = false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            cellStarted = false;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // A text ending in a tab still has its last, empty cell: a and a tab give two cells.
    if (cellStarted || !cell.isEmpty() || !row.isEmpty()) rows << (row << cell);
    return rows;
}

QList<CellText> PastedCells(const QString& text, const QAbstractItemModel* model, int row, int column) {
    QList<QStringList> rows = ParseBlock(text);
    if (rows.isEmpty()) return {};
    // A header row puts each column under its name.
    QList<int> columns;
    bool header = true;
    for (const QString& name : rows.first()) {
        // One name the table lacks makes the whole first row data.
        const int named = NamedColumn(model, name);
        header = header && named >= 0;
        columns << named;
    }
    if (header) {
        rows.removeFirst();
        column = 0;
    } else {
        columns.clear();
        for (int c = 0; c < rows.first().size(); ++c) columns << column + c;
        // Later rows may be longer than the first: at column 3, rows of 2 and 4 cells give columns
        // 3, 4, 5, 6.
        for (const QStringList& cells : rows)
            for (qsizetype c = columns.size(); c < cells.size(); ++c) columns << column + static_cast<int>(c);
    }
    QList<CellText> cells;
    // Cells right of the last column are dropped; row numbers past the table's end are passed on.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (columns[c] < model->columnCount()) cells.append({row + r, columns[c], rows[r][c]});
    return cells;
}

}  // namespace zemras::route::window
