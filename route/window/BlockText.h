// A block of cells as spreadsheets put it on the clipboard: cells joined by
// tabs, rows ended by line feeds, a cell holding a tab, a line break or a
// quote written in quotes with its quotes doubled.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QStringList>

namespace zemras::route::window {

// The texts of the selected cells' bounding block, as each cell shows them.
QString CopiedBlock(const QAbstractItemModel* model, const QModelIndexList& selected);

QString BlockText(const QList<QStringList>& rows);

}  // namespace zemras::route::window
