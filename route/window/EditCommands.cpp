/*
 * Applies route edits through the pickets model as undo steps, and reads a cell's editing text.
 */
#include "window/EditCommands.h"

#include "window/RouteSheet.h"

namespace zemras::route::window {

QString EditText(const QAbstractItemModel* model, int row, int column) {
    return model->data(model->index(row, column), Qt::EditRole).toString();
}

PicketsEditCommand::PicketsEditCommand(PicketsModel* pickets, RouteEdit edit, const QString& name)
    : QUndoCommand(name), pickets_(pickets), next_(std::move(edit)) {}

// QUndoStack calls redo as it takes the command, so the edit must not be applied beforehand.
void PicketsEditCommand::redo() { ApplyNext(); }
void PicketsEditCommand::undo() { ApplyNext(); }
void PicketsEditCommand::ApplyNext() { next_ = pickets_->Apply(std::move(next_)); }

}  // namespace zemras::route::window
