// The undoable edits of the pickets table. Each works through the model's
// own editing interface (WriteCells, insertRows, removeRows), so whatever
// the view or the window changes goes the same way and comes back on undo;
// a block of cells of any size is one change of the model.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include "window/RouteSheet.h"

namespace zemras::route::window {

// Cells written with new texts: a typed cell, a pasted block, cleared cells.
// A paste below the last row first appends the rows it needs.
class SetCellsCommand : public QUndoCommand {
public:
    SetCellsCommand(PicketsModel* model, QList<CellText> cells, const QString& name);
    void redo() override;
    void undo() override;

private:
    PicketsModel* model_;
    QList<CellText> new_;
    QList<CellText> old_;
    int rowsBefore_ = 0;
    int rowsAdded_ = 0;
};

// Empty rows put in at a place (at the row count: added at the end).
class InsertRowsCommand : public QUndoCommand {
public:
    InsertRowsCommand(QAbstractItemModel* model, int row, int count, const QString& name);
    void redo() override;
    void undo() override;

private:
    QAbstractItemModel* model_;
    int row_;
    int count_;
};

// Rows taken out; undo puts them back with every text they held.
class RemoveRowsCommand : public QUndoCommand {
public:
    RemoveRowsCommand(PicketsModel* model, int row, int count, const QString& name);
    void redo() override;
    void undo() override;

private:
    PicketsModel* model_;
    int row_;
    int count_;
    QList<QStringList> texts_;
};

// The cells' texts as the model holds them for editing.
QString EditText(const QAbstractItemModel* model, int row, int column);

}  // namespace zemras::route::window
