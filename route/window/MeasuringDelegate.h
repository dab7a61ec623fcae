// A table's delegate that measures each text of a column once while the
// column is fitted: a long route's sample rows repeat many texts (the
// defaults, the empty cells), and Qt lays each one out anew to measure it.
#pragma once

#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

#include <optional>

class QAbstractItemView;

namespace zemras::route::window {

class MeasuringDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A cell's size as Qt measures it; while a column is measured, a text
    // measured before gives its size again. A cell whose size hangs on more
    // than its text (a font, an icon, a check box, a size of its own) is
    // measured every time.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Texts measured from its making to its end are measured once: one
    // column of one view, whose cells all have the view's font and style.
    // Nothing is kept after it, so a changed font or style is measured anew.
    class ColumnMeasure {
    public:
        explicit ColumnMeasure(const QAbstractItemView* view);
        ~ColumnMeasure();
        ColumnMeasure(const ColumnMeasure&) = delete;
        ColumnMeasure& operator=(const ColumnMeasure&) = delete;

    private:
        const MeasuringDelegate* delegate_;
    };

private:
    mutable std::optional<QHash<QString, QSize>> measured_;
};

}  // namespace zemras::route::window
