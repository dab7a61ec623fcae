/*
 * Carries a block of cells to the clipboard's text and pasted text back to UTF-8. A long paste is
 * converted in two parallel passes over the same parts: the first measures each part, the second
 * writes it at the offset the summed lengths give, so no two threads touch the same bytes.
 */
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
    // Cells inside the rectangle are taken whether selected or not: (0,0) and (2,1) alone give
    // three rows of two cells.
    for (int r = top; r <= bottom; ++r) {
        std::vector<std::string>& cells = rows.emplace_back();
        for (int c = left; c <= right; ++c)
            cells.push_back(ToUtf8(model->index(r, c).data(Qt::DisplayRole).toString()));
    }
    return ToQString(BlockText(rows));
}

namespace {

// A text's UTF-8 as QString::toUtf8 writes it (half of a surrogate pair
// standing alone is a "?"): its length, and when written, written at out.
template <bool kWritten>
std::size_t Utf8(QStringView text, char* out = nullptr) {
    // Measuring and writing run the same branches, so the space reserved is exactly the space
    // filled.
    std::size_t length = 0;
    auto put = [&](unsigned value) {
        if constexpr (kWritten) out[length] = static_cast<char>(value);
        ++length;
    };
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t u = text[k].unicode();
        if (u < 0x80) {
            put(u);
        } else if (u < 0x800) {
            // U+0416 becomes D0 96.
            put(0xC0 | (u >> 6));
            put(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            put(0xE0 | (u >> 12));
            put(0x80 | ((u >> 6) & 0x3F));
            put(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
            // The low half is consumed here too, hence ++k: D83D DE00 is U+1F600, written F0 9F 98
            // 80.
            const char32_t c = QChar::surrogateToUcs4(u, text[++k].unicode());
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            put('?');
        }
    }
    return length;
}

}  // namespace

std::string PastedText(const QString& text) {
    constexpr qsizetype kPartLength = 64 * 1024;
    // 200000 UTF-16 units make three parts if there are as many cores; under 131072 units there is
    // one, converted directly.
    const int parts = static_cast<int>(std::clamp<qsizetype>(text.size() / kPartLength, 1, CoreCount()));
    if (parts == 1) return ToUtf8(text);
    // Parts end between characters: never inside a surrogate pair.
    std::vector<qsizetype> ends(static_cast<std::size_t>(parts) + 1, 0);
    for (int k = 1; k <= parts; ++k) {
        qsizetype end = text.size() * k / parts;
        if (end < text.size() && text[end].isLowSurrogate()) ++end;
        ends[static_cast<std::size_t>(k)] = end;
    }
    auto part = [&](int k) {
        const qsizetype from = ends[static_cast<std::size_t>(k)];
        return QStringView(text).sliced(from, ends[static_cast<std::size_t>(k) + 1] - from);
    };
    std::vector<std::size_t> starts(static_cast<std::size_t>(parts) + 1, 0);
    // Each length goes one place up, so that summing turns the lengths into offsets: 5, 7 and 4
    // give 0, 5, 12, and 16 as the total.
    RunParts(parts, [&](int k) { starts[static_cast<std::size_t>(k) + 1] = Utf8<false>(part(k)); });
    for (std::size_t k = 0; k < static_cast<std::size_t>(parts); ++k) starts[k + 1] += starts[k];
    std::string utf8(starts.back(), '\0');
    RunParts(parts, [&](int k) { Utf8<true>(part(k), utf8.data() + starts[static_cast<std::size_t>(k)]); });
    return utf8;
}

}  // namespace zemras::route::window
