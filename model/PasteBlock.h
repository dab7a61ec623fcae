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

// A block pasted at a cell of the pickets, as the cells it writes. A block
// copied from a spreadsheet lands at the cell, cell for cell. A block whose
// first row names columns of a route (a route document's header, by the
// rule a CSV route's header follows) lands at the row, each column under
// its name. Cells right of the last column are left out; rows below the
// last row are for SetCells to append.
std::vector<CellText> PastedCells(std::string_view text, int row, int column);

}  // namespace zemras::route
