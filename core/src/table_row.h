// The one lookup rule of every reference table: a list position from 0 to
// the last row gives that row; -1 (nothing chosen) and any position past the
// end give none.
#pragma once

#include <array>
#include <cstddef>

namespace zemras::detail {

template <typename Row, std::size_t N>
const Row* RowAt(const std::array<Row, N>& table, int position) {
    // -1 and every other negative position wrap to a huge unsigned value.
    if (static_cast<std::size_t>(position) >= N) return nullptr;
    return &table[static_cast<std::size_t>(position)];
}

}  // namespace zemras::detail
