// Route documents drawn from a stream of bytes, for the round trips of the
// route's files: the fuzz targets draw them from the fuzzer's input, the
// route document's tests from a pseudo-random generator.
//
// The texts take any Unicode scalar value, and most often the characters
// that a file's syntax or a spreadsheet treats specially: NUL, a bare CR,
// LF and CRLF, blanks at either end, a leading ' and the other marks of a
// formula, quotes and delimiters, U+FEFF (also as the very first character
// of the first cell), digits and separators that make a number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/RouteDocument.h"
#include "model/Text.h"

namespace zemras::route::alphabet {

inline constexpr std::u32string_view kPieces[] = {
    std::u32string_view(U"\0", 1),
    U"\r",
    U"\n",
    U"\r\n",
    U" ",
    U"\t",
    U"'",
    U"\"",
    U";",
    U",",
    U"=",
    U"+",
    U"-",
    U"@",
    U"\uFEFF",
    U"ПК",
    U"1",
    U"2,5",
    U".5",
    U"е",
    U"\U0001F600",
    U"\U0010FFFF",
    U"\uFFFE",
    U"\u00A0",
};
inline constexpr unsigned kPieceCount = sizeof kPieces / sizeof kPieces[0];

// NextByte: a callable giving the next byte of the stream (0 once it is
// used up).
template <typename NextByte>
void AppendPiece(std::string& text, NextByte& next) {
    const unsigned choice = next();
    if (choice < 8 * kPieceCount) {  // three in four
        const std::u32string_view piece = kPieces[choice % kPieceCount];
        for (char32_t c : piece) AppendUtf8(text, c);
        return;
    }
    // Any scalar value: the surrogates' range left out.
    char32_t value = ((static_cast<char32_t>(next()) << 16) | (static_cast<char32_t>(next()) << 8) | next()) % 0x10F800;
    if (value >= 0xD800) value += 0x800;
    AppendUtf8(text, value);
}

template <typename NextByte>
std::string Text(NextByte& next) {
    std::string text;
    for (unsigned pieces = next() % 5; pieces > 0; --pieces) AppendPiece(text, next);
    return text;
}

template <typename NextByte>
RouteDocument Document(NextByte& next) {
    RouteDocument document;
    document.fileName = "route";
    for (RouteColumn column : kParameterColumns) {
        if (next() % 2) document.defaults[static_cast<std::size_t>(Index(column))] = Text(next);
    }
    // Text columns: captions the readers take for one, each once.
    for (unsigned columns = next() % 3; columns > 0; --columns) {
        const std::string name(Trimmed(Text(next)));
        if (ReadCaption(name).kind == CaptionKind::Text && document.textColumnNamed(name) < 0)
            document.textColumns.push_back(name);
    }
    for (unsigned rows = next() % 6; rows > 0; --rows) {
        RouteRow row;
        for (std::size_t k = 0; k < row.cells.size(); ++k) row.cells.Set(k, Text(next));
        for (std::size_t k = 0; k < document.textColumns.size(); ++k) row.textCells.push_back(Text(next));
        document.rows.push_back(row);
    }
    if (!document.rows.empty() && next() % 4 == 0) {
        RowCells& first = document.rows.front().cells;
        first.Set(0, "\uFEFF" + std::string(first[0]));
    }
    return document;
}

}  // namespace zemras::route::alphabet
