// Text from the clipboard as cells of the pickets table. A block copied from
// a spreadsheet (tab-separated, see BlockText.h) lands at the current cell,
// cell for cell. A block whose first row names columns of the table (a route
// document's header) lands at the current row, each column under its name.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "window/EditCommands.h"

namespace zemras::route::window {

// Rows of cells; the line ending the last row adds no row.
QList<QStringList> ParseBlock(const QString& text);

QList<CellText> PastedCells(const QString& text, const QAbstractItemModel* model, int row, int column);

}  // namespace zemras::route::window
