// The undoable edits of the pickets table. Each holds an edit of the route
// model (model/RouteEdits.h: cells written, rows inserted or removed) and
// applies it through the pickets model, which shows the change and
// recomputes the sections it touches; undo applies the inverse the edit
// gave back and redo the inverse of that, so undo and redo mean what they
// mean in every front end. A block of cells of any size is one edit, its
// rows moved between the route and the command, never copied.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QUndoCommand>

#include "model/RouteEdits.h"

namespace zemras::route::window {

class PicketsModel;

class PicketsEditCommand : public QUndoCommand {
public:
    PicketsEditCommand(PicketsModel* pickets, RouteEdit edit, const QString& name);
    void redo() override;
    void undo() override;

private:
    // Redo and undo each apply the edit to apply next, which moves its rows
    // and texts into the route, and keep its inverse as the next.
    void ApplyNext();
    PicketsModel* pickets_;
    RouteEdit next_;
};

// The cells' texts as the model holds them for editing.
QString EditText(const QAbstractItemModel* model, int row, int column);

}  // namespace zemras::route::window
