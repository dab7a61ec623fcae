/*
 * Makes a committed cell text an undo command built from the pickets' document with that one cell
 * replaced. QUndoStack runs a command's redo as it is pushed, so nothing is written to the model
 * directly here.
 */
#include "window/CellDelegate.h"

#include <QLineEdit>
#include <QUndoStack>

#include "common/KeyFilter.h"
#include "io/QtText.h"
#include "window/EditCommands.h"
#include "window/RouteSheet.h"

namespace zemras::route::window {

CellDelegate::CellDelegate(QUndoStack* undo, PicketsModel* pickets, QSet<int> numericColumns, QObject* parent)
    : MeasuringDelegate(parent), undo_(undo), pickets_(pickets), numericColumns_(std::move(numericColumns)) {}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = MeasuringDelegate::createEditor(parent, option, index);
    if (numericColumns_.contains(index.column())) zemras::ui::InstallKeyFilter(editor);
    return editor;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    // An editor that is not a line edit takes the base class's way, past the undo command below.
    if (!line) return MeasuringDelegate::setModelData(editor, model, index);
    const QString text = line->text();
    // Qt also commits when an editor merely loses the focus, so an unchanged text often arrives
    // here.
    if (text == EditText(model, index.row(), index.column())) return;  // no change, no undo step
    undo_->push(new PicketsEditCommand(pickets_,
                                       SetCells(pickets_->Document(), {{index.row(), index.column(), ToUtf8(text)}}),
                                       QStringLiteral("ввод в ячейку")));
}

}  // namespace zemras::route::window
