#include "window/EditCommands.h"

#include <algorithm>

namespace zemras::route::window {

QString EditText(const QAbstractItemModel* model, int row, int column) {
    return model->data(model->index(row, column), Qt::EditRole).toString();
}

SetCellsCommand::SetCellsCommand(PicketsModel* model, QList<CellText> cells, const QString& name)
    : QUndoCommand(name), model_(model), new_(std::move(cells)) {
    rowsBefore_ = model_->rowCount();
    int lastRow = -1;
    for (const CellText& cell : new_) {
        lastRow = std::max(lastRow, cell.row);
        if (cell.row < rowsBefore_) old_.append({cell.row, cell.column, EditText(model_, cell.row, cell.column)});
    }
    rowsAdded_ = std::max(0, lastRow + 1 - rowsBefore_);
}

void SetCellsCommand::redo() { model_->WriteCells(new_); }

void SetCellsCommand::undo() {
    model_->WriteCells(old_);
    if (rowsAdded_ > 0) model_->removeRows(rowsBefore_, rowsAdded_);
}

InsertRowsCommand::InsertRowsCommand(QAbstractItemModel* model, int row, int count, const QString& name)
    : QUndoCommand(name), model_(model), row_(row), count_(count) {}

void InsertRowsCommand::redo() { model_->insertRows(row_, count_); }
void InsertRowsCommand::undo() { model_->removeRows(row_, count_); }

RemoveRowsCommand::RemoveRowsCommand(PicketsModel* model, int row, int count, const QString& name)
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
    model_->WriteCells(cells);
}

}  // namespace zemras::route::window
