#include "window/EditCommands.h"

#include <algorithm>

namespace zemras::route::window {
namespace {

void Write(QAbstractItemModel* model, const QList<CellText>& cells) {
    for (const CellText& cell : cells) model->setData(model->index(cell.row, cell.column), cell.text, Qt::EditRole);
}

}  // namespace

QString EditText(const QAbstractItemModel* model, int row, int column) {
    return model->data(model->index(row, column), Qt::EditRole).toString();
}

SetCellsCommand::SetCellsCommand(QAbstractItemModel* model, QList<CellText> cells, const QString& name)
    : QUndoCommand(name), model_(model), new_(std::move(cells)) {
    rowsBefore_ = model_->rowCount();
    int lastRow = -1;
    for (const CellText& cell : new_) {
        lastRow = std::max(lastRow, cell.row);
        if (cell.row < rowsBefore_) old_.append({cell.row, cell.column, EditText(model_, cell.row, cell.column)});
    }
    rowsAdded_ = std::max(0, lastRow + 1 - rowsBefore_);
}

void SetCellsCommand::redo() {
    if (rowsAdded_ > 0) model_->insertRows(rowsBefore_, rowsAdded_);
    Write(model_, new_);
}

void SetCellsCommand::undo() {
    Write(model_, old_);
    if (rowsAdded_ > 0) model_->removeRows(rowsBefore_, rowsAdded_);
}

InsertRowsCommand::InsertRowsCommand(QAbstractItemModel* model, int row, int count, const QString& name)
    : QUndoCommand(name), model_(model), row_(row), count_(count) {}

void InsertRowsCommand::redo() { model_->insertRows(row_, count_); }
void InsertRowsCommand::undo() { model_->removeRows(row_, count_); }

RemoveRowsCommand::RemoveRowsCommand(QAbstractItemModel* model, int row, int count, const QString& name)
    : QUndoCommand(name), model_(model), row_(row), count_(count) {
    const int columns = model_->columnCount();
    for (int r = row_; r < row_ + count_; ++r) {
        QStringList texts;
        for (int c = 0; c < columns; ++c) texts << EditText(model_, r, c);
        texts_ << texts;
    }
}

void RemoveRowsCommand::redo() { model_->removeRows(row_, count_); }

void RemoveRowsCommand::undo() {
    model_->insertRows(row_, count_);
    QList<CellText> cells;
    for (int r = 0; r < count_; ++r)
        for (int c = 0; c < texts_[r].size(); ++c)
            if (!texts_[r][c].isEmpty()) cells.append({row_ + r, c, texts_[r][c]});
    Write(model_, cells);
}

}  // namespace zemras::route::window
