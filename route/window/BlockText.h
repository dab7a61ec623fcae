// Copying cells of a table as spreadsheets put a block on the clipboard
// (the block's text as model/PasteBlock.h writes and reads it).
#pragma once

#include <QAbstractItemModel>
#include <QModelIndexList>
#include <QString>
#include <string>

namespace zemras::route::window {

// The texts of the selected cells' bounding block, as each cell shows them.
QString CopiedBlock(const QAbstractItemModel* model, const QModelIndexList& selected);

// A pasted block's text in UTF-8, the model's text; a long one is
// converted in parts on every core.
std::string PastedText(const QString& text);

}  // namespace zemras::route::window
