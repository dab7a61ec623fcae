// Editing a pickets cell in place: the editor of a numeric column carries the
// key filter of the numeric fields, and what the user commits goes onto the
// undo stack as one edit instead of straight into the model.
#pragma once

#include <QSet>

#include "window/MeasuringDelegate.h"

class QUndoStack;

namespace zemras::route::window {

class PicketsModel;

class CellDelegate : public MeasuringDelegate {
    Q_OBJECT
public:
    CellDelegate(QUndoStack* undo, PicketsModel* pickets, QSet<int> numericColumns, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QUndoStack* undo_;
    PicketsModel* pickets_;
    QSet<int> numericColumns_;
};

}  // namespace zemras::route::window
