#include "window/BlockText.h"

#include <algorithm>
#include <climits>

#include "io/QtText.h"
#include "model/PasteBlock.h"

namespace zemras::route::window {

QString CopiedBlock(const QAbstractItemModel* model, const QModelIndexList& selected) {
    if (selected.isEmpty()) return {};
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    CellBlock rows;
    for (int r = top; r <= bottom; ++r) {
        std::vector<std::string>& cells = rows.emplace_back();
        for (int c = left; c <= right; ++c)
            cells.push_back(ToUtf8(model->index(r, c).data(Qt::DisplayRole).toString()));
    }
    return ToQString(BlockText(rows));
}

}  // namespace zemras::route::window
