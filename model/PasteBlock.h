// A block of cells as spreadsheets put it on the clipboard: cells joined by
// tabs, rows ended by line feeds (or CR LF), a cell holding a tab, a line
// break or a quote written in quotes with its quotes doubled. Texts are
// UTF-8; the characters that shape a block are ASCII, so no character of a
// cell is ever split.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "RouteEdits.h"

namespace zemras::route {

using CellBlock = std::vector<std::vector<std::string>>;

// Rows of cells; the line ending the last row adds no row.
CellBlock ParseBlock(std::string_view text);
// The rows as a block, each row ended by a line feed.
std::string BlockText(const CellBlock& rows);

// A block pasted at a cell of the pickets, as an edit of the document. A
// block copied from a spreadsheet lands at the cell, cell for cell. A block
// whose first row names a route column is headed: its header is read by the
// rule a CSV route's header follows (RouteDocument.h's ReadCaption), and the
// block lands at the row, each column under its name; a caption no route
// column has becomes a text column of the route (one of that name the
// route has already takes its cells), and a caption like a route column's
// name is left out with its cells. Cells right of the last column are left
// out; rows below the last row are appended.
struct PastedBlock {
    RouteEdit edit;
    std::vector<std::string> newTextColumns;  // the text columns the edit adds
    std::vector<std::string> refused;         // the captions left out
};
PastedBlock PasteBlock(const RouteDocument& document, std::string_view text, int row, int column);

// The cells of the route columns a block pasted into a route without text
// columns writes.
std::vector<CellText> PastedCells(std::string_view text, int row, int column);

}  // namespace zemras::route
