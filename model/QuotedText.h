// How the route program's messages show a text they quote: a cell, a key
// or a column name from a file, an option's value, a file name. Every
// message (stderr, boxes, the status bar, tooltips) goes through these, so
// that a file can neither flood a message nor reach the terminal raw.
//
//   Quoted("2м")                  «2м»
//   Quoted("ПК1\x1B]0;title\x07") «ПК1\x1B]0;title\x07»
//   Quoted(50 MB of "1")          «11111111111111111111…1111111111111111111»
//
// Shown texts are visible: C0 controls and DEL as \xNN, C1 controls, the
// bidirectional controls (U+061C, U+200E, U+200F, U+202A–U+202E,
// U+2066–U+2069), the line and paragraph separators as \uNNNN, and a byte
// that is no UTF-8 as \xNN. A shown text longer than kShownLength code
// points (escapes counted as shown) keeps its start and its end, cut on
// user-perceived character boundaries, with "…" between: kShownLength code
// points in all. Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zemras::route {

inline constexpr int kShownLength = 40;

// The whole text, every invisible character escaped.
std::string VisibleText(std::string_view text);
// VisibleText cut to at most kShownLength code points: for a file name at
// the head of a message.
std::string ShownText(std::string_view text);
// ShownText in «».
std::string Quoted(std::string_view text);

}  // namespace zemras::route
