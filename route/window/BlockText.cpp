#include "window/BlockText.h"

#include <algorithm>
#include <climits>

#include <vector>

#include "io/QtText.h"
#include "model/Parallel.h"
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

std::string PastedText(const QString& text) {
    constexpr qsizetype kPartLength = 256 * 1024;
    const int parts = static_cast<int>(std::clamp<qsizetype>(text.size() / kPartLength, 1, CoreCount()));
    if (parts == 1) return ToUtf8(text);
    // Parts end between characters: never inside a surrogate pair.
    std::vector<qsizetype> ends(static_cast<std::size_t>(parts) + 1, 0);
    for (int k = 1; k <= parts; ++k) {
        qsizetype end = text.size() * k / parts;
        if (end < text.size() && text[end].isLowSurrogate()) ++end;
        ends[static_cast<std::size_t>(k)] = end;
    }
    std::vector<QByteArray> converted(static_cast<std::size_t>(parts));
    RunParts(parts, [&](int k) {
        const qsizetype from = ends[static_cast<std::size_t>(k)];
        converted[static_cast<std::size_t>(k)] =
            QStringView(text).sliced(from, ends[static_cast<std::size_t>(k) + 1] - from).toUtf8();
    });
    std::string utf8;
    std::size_t length = 0;
    for (const QByteArray& part : converted) length += static_cast<std::size_t>(part.size());
    utf8.reserve(length);
    for (const QByteArray& part : converted) utf8.append(part.constData(), static_cast<std::size_t>(part.size()));
    return utf8;
}

}  // namespace zemras::route::window
