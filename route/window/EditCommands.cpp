#include "window/EditCommands.h"

#include "window/RouteSheet.h"

namespace zemras::route::window {

QString EditText(const QAbstractItemModel* model, int row, int column) {
    return model->data(model->index(row, column), Qt::EditRole).toString();
}

PicketsEditCommand::PicketsEditCommand(PicketsModel* pickets, RouteEdit edit, const QString& name)
    : QUndoCommand(name), pickets_(pickets), edit_(std::move(edit)) {}

void PicketsEditCommand::redo() { inverse_ = pickets_->Apply(edit_); }
void PicketsEditCommand::undo() { pickets_->Apply(inverse_); }

}  // namespace zemras::route::window
