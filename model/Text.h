// The few Unicode rules the route model needs on UTF-8 text: code points,
// white space, case-insensitive comparison, user-perceived characters.
// Texts in the model are UTF-8; a byte that begins no valid sequence reads
// as U+FFFD, one byte at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zemras::route {

// The code point at pos, pos moved past it.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t c);
// Code points in a UTF-8 text.
std::size_t CodePointCount(std::string_view text);

// Unicode white space: the separators and the controls \t \n \v \f \r and
// U+0085.
bool IsSpace(char32_t c);
// The text without white space at either end.
std::string_view Trimmed(std::string_view text);
// Unicode simple case folding.
char32_t FoldCase(char32_t c);
// Equal code point by code point after case folding.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The byte offset of the next user-perceived character boundary after pos
// (Unicode extended grapheme clusters); text.size() at the end.
std::size_t NextGraphemeBoundary(std::string_view text, std::size_t pos);

}  // namespace zemras::route
