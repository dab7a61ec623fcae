/*
 * Answers size hints from a table of texts already measured, which exists only while a
 * ColumnMeasure lives; outside one each cell goes to Qt's own measuring.
 */
#include "window/MeasuringDelegate.h"

#include <QAbstractItemView>

namespace zemras::route::window {

QSize MeasuringDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!measured_ || index.data(Qt::FontRole).isValid() || index.data(Qt::DecorationRole).isValid() ||
        index.data(Qt::CheckStateRole).isValid() || index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    // The text as the cell shows it, in the view's locale.
    const QString text = displayText(index.data(Qt::DisplayRole), option.locale);
    if (const auto known = measured_->constFind(text); known != measured_->constEnd()) return *known;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    measured_->insert(text, size);
    return size;
}

MeasuringDelegate::ColumnMeasure::ColumnMeasure(const QAbstractItemView* view)
    : delegate_(qobject_cast<const MeasuringDelegate*>(view->itemDelegate())) {
    // A view with another kind of delegate leaves delegate_ null and is measured as usual. One
    // measure at a time per delegate: emplace() starts an empty table, and the first measure to
    // end drops it.
    if (delegate_) delegate_->measured_.emplace();
}

MeasuringDelegate::ColumnMeasure::~ColumnMeasure() {
    if (delegate_) delegate_->measured_.reset();
}

}  // namespace zemras::route::window
