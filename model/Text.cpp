/*
 * Decodes UTF-8 one code point at a time and builds trimming, caseless comparison and grapheme
 * boundaries on that. NextCodePoint is the base: it moves forward at least one byte on each call,
 * bad bytes included, so the loops over a text end. Character properties come from sorted tables
 * searched by halving, and a code point missing from them gets a neutral answer. Nothing here
 * keeps state between calls, and positions are byte offsets.
 */
#include "Text.h"

#include <algorithm>
#include <iterator>

namespace zemras::route {
namespace {

// The Grapheme_Cluster_Break classes that NextGraphemeBoundary compares in pairs; Other also
// stands for a code point found in no range.
enum class Break : unsigned char {
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    Regional_Indicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    LV,
    LVT,
};
struct CaseFold {
    char32_t from;
    char32_t to;
};
struct BreakRange {
    char32_t first;
    char32_t last;
    Break value;
};
struct CodeRange {
    char32_t first;
    char32_t last;
};

#include "UnicodeTables.inc"

// Needs a table sorted by first, with ranges that don't overlap. The search finds the first range
// starting after c, so only the one before it can hold c: with ranges 10–20 and 30–40, 25 leads to
// 10–20 and fails on last, giving null.
template <typename Range, std::size_t N>
const Range* RangeOf(const Range (&table)[N], char32_t c) {
    const Range* it = std::upper_bound(std::begin(table), std::end(table), c,
                                       [](char32_t value, const Range& range) { return value < range.first; });
    if (it == std::begin(table)) return nullptr;
    --it;
    return c <= it->last ? it : nullptr;
}

Break BreakOf(char32_t c) {
    const BreakRange* range = RangeOf(kBreakRanges, c);
    return range ? range->value : Break::Other;
}

bool IsPictographic(char32_t c) { return RangeOf(kPictographicRanges, c) != nullptr; }

bool IsControl(Break b) { return b == Break::CR || b == Break::LF || b == Break::Control; }

}  // namespace

// Needs pos < text.size(). The bytes D0 A8 give 0x10 from the lead and 0x28 from the next byte, so
// (0x10 << 6) | 0x28 = 0x428, "Ш", and pos moves by 2.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;
    // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF, so these
    // and stray continuation bytes leave length at 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (length == 0 || pos + static_cast<std::size_t>(length) > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(pos + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped: the byte that broke the sequence may itself begin a valid
            // character and is read next.
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Well-formed bytes can still hold a forbidden value: E0 80 80 gives 0, below the least 0x800
    // for three bytes, and ED A0 80 gives the surrogate D800.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<std::size_t>(length);
    return c;
}

// Does not check c, which must be a code point up to U+10FFFF. A bad byte read as U+FFFD is
// written back as three bytes, so a text can grow on the way through.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) NextCodePoint(text, pos);
    return count;
}

bool IsSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The result is a view into the caller's text and lives no longer than it does. A text of white
// space alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = start;
        if (!IsSpace(NextCodePoint(text, next))) break;
        start = next;
    }
    // A cell that ends with an ASCII character other than a space, as most
    // do, ends there.
    const auto last = static_cast<unsigned char>(text.empty() ? ' ' : text.back());
    // A byte below 0x80 is never part of a longer UTF-8 sequence, so the last byte alone settles
    // it. The blank put in for an empty text keeps back() from being called on it.
    if (last < 0x80 && !IsSpace(last)) return text.substr(start);
    std::size_t end = start;
    // Characters are decoded from the front, so end moves past each one that is not a space;
    // spaces inside the text are passed over by the next such character.
    for (std::size_t pos = start; pos < text.size();) {
        if (!IsSpace(NextCodePoint(text, pos))) end = pos;
    }
    return text.substr(start, end - start);
}

// One code point gives exactly one, so a folding that needs two letters is not made; a code point
// without an entry comes back as it is.
char32_t FoldCase(char32_t c) {
    const CaseFold* it = std::lower_bound(std::begin(kCaseFolds), std::end(kCaseFolds), c,
                                          [](const CaseFold& fold, char32_t value) { return fold.from < value; });
    return it != std::end(kCaseFolds) && it->from == c ? it->to : c;
}

// Byte lengths are not compared first, because two code points that fold alike may take different
// numbers of bytes. Both texts must end together, so a prefix is not equal.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldCase(NextCodePoint(a, i)) != FoldCase(NextCodePoint(b, j))) return false;
    }
    return i == a.size() && j == b.size();
}

// Takes pos to be a boundary already, since the emoji and flag rules look back no further than
// that. Each turn decides whether the next code point joins the one before and stops at the first
// that does not.
std::size_t NextGraphemeBoundary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    char32_t c = NextCodePoint(text, pos);
    Break before = BreakOf(c);
    // For the emoji rule: a pictograph, then Extend*, then this ZWJ.
    bool pictographSeen = IsPictographic(c);
    bool zwjAfterPictograph = false;
    int regionalIndicators = before == Break::Regional_Indicator ? 1 : 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const char32_t d = NextCodePoint(text, next);
        const Break after = BreakOf(d);
        bool joined = false;
        // Tested before the control rule, which would otherwise split CR LF in two.
        if (before == Break::CR && after == Break::LF) {
            joined = true;
        } else if (IsControl(before) || IsControl(after)) {
            joined = false;
        } else if (before == Break::L) {
            joined = after == Break::L || after == Break::V || after == Break::LV || after == Break::LVT;
        } else if ((before == Break::LV || before == Break::V) && (after == Break::V || after == Break::T)) {
            joined = true;
        } else if ((before == Break::LVT || before == Break::T) && after == Break::T) {
            joined = true;
        }
        // A pair the Hangul rules did not join still gets these tests, so a combining mark after a
        // syllable stays with it.
        if (!joined && !IsControl(before) && !IsControl(after)) {
            if (after == Break::Extend || after == Break::ZWJ || after == Break::SpacingMark ||
                before == Break::Prepend) {
                joined = true;
            } else if (zwjAfterPictograph && IsPictographic(d)) {
                joined = true;
            } else if (before == Break::Regional_Indicator && after == Break::Regional_Indicator) {
                // Flags are pairs of indicators: of four in a row, the second joins at count 1,
                // and the third meets count 2 and starts a new character.
                joined = regionalIndicators % 2 == 1;
            }
        }
        if (!joined) break;
        // Set before pictographSeen changes, because the ZWJ itself clears that flag just below.
        // In pictograph, ZWJ, pictograph, the ZWJ turns this on and the second pictograph then
        // joins.
        zwjAfterPictograph = after == Break::ZWJ && pictographSeen;
        if (IsPictographic(d)) {
            pictographSeen = true;
        } else if (after != Break::Extend) {
            pictographSeen = false;
        }
        regionalIndicators = after == Break::Regional_Indicator ? regionalIndicators + 1 : 0;
        before = after;
        pos = next;
    }
    return pos;
}

}  // namespace zemras::route
