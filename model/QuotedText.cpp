#include "QuotedText.h"

#include <algorithm>
#include <vector>

#include "Text.h"

namespace zemras::route {
namespace {

// Enough of either end of a text to hold kShownLength code points and the
// character boundaries around them, however long the text is (in bytes:
// four to a code point at most).
constexpr std::size_t kSliceLength = 4 * 8 * kShownLength;

bool IsInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

void AppendHex(std::string& out, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    do {
        hex.insert(hex.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value > 0);
    if (static_cast<int>(hex.size()) < digits) hex.insert(0, static_cast<std::size_t>(digits) - hex.size(), '0');
    out += hex;
}

// \xNN for an ASCII control or a stray byte, \uNNNN for anything else.
void AppendEscape(std::string& out, unsigned value, bool byte) {
    const bool short_ = byte || value < 0x80;
    out += short_ ? "\\x" : "\\u";
    AppendHex(out, value, short_ ? 2 : 4);
}

// The byte positions of text's user-perceived characters, 0 and the end
// included; or of its code points.
std::vector<std::size_t> Boundaries(std::string_view text, bool graphemes) {
    std::vector<std::size_t> at{0};
    for (std::size_t k = 0; k < text.size();) {
        if (graphemes) {
            k = NextGraphemeBoundary(text, k);
        } else {
            NextCodePoint(text, k);
        }
        at.push_back(k);
    }
    return at;
}

// As many whole pieces of text between successive boundaries as fit,
// shown, in budget code points: from the start, or from the end.
std::string Fitting(std::string_view text, const std::vector<std::size_t>& at, std::size_t budget, bool fromEnd) {
    std::vector<std::string> pieces;
    std::size_t length = 0;
    for (std::size_t n = 1; n < at.size(); ++n) {
        const std::size_t k = fromEnd ? at.size() - n : n;
        std::string piece = VisibleText(text.substr(at[k - 1], at[k] - at[k - 1]));
        length += CodePointCount(piece);
        if (length > budget) break;
        pieces.push_back(std::move(piece));
    }
    if (fromEnd) std::reverse(pieces.begin(), pieces.end());
    std::string fitting;
    for (const std::string& piece : pieces) fitting += piece;
    return fitting;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// One end of a long text, shown: whole characters, or code points where
// the first character alone is longer than the budget.
std::string End(std::string_view text, std::size_t budget, bool fromEnd) {
    std::string_view slice = text;
    if (text.size() > kSliceLength) {
        if (fromEnd) {
            std::size_t start = text.size() - kSliceLength;
            while (start < text.size() && IsContinuation(text[start])) ++start;
            slice = text.substr(start);
        } else {
            std::size_t end = kSliceLength;
            while (end > 0 && IsContinuation(text[end])) --end;
            slice = text.substr(0, end);
        }
    }
    std::string whole = Fitting(slice, Boundaries(slice, true), budget, fromEnd);
    return whole.empty() ? Fitting(slice, Boundaries(slice, false), budget, fromEnd) : whole;
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        const std::size_t start = k;
        const char32_t c = NextCodePoint(text, k);
        const bool stray = c == 0xFFFD && k - start == 1;
        if (stray) {
            AppendEscape(visible, static_cast<unsigned char>(text[start]), true);
        } else if (IsInvisible(c)) {
            AppendEscape(visible, c, false);
        } else {
            visible.append(text.substr(start, k - start));
        }
    }
    return visible;
}

std::string ShownText(std::string_view text) {
    // kShownLength code points take at most four times as many bytes.
    if (text.size() <= 4 * static_cast<std::size_t>(kShownLength)) {
        std::string visible = VisibleText(text);
        if (CodePointCount(visible) <= static_cast<std::size_t>(kShownLength)) return visible;
    }
    const std::size_t head = kShownLength / 2;
    const std::size_t tail = kShownLength - 1 - head;
    return End(text, head, false) + "…" + End(text, tail, true);
}

std::string Quoted(std::string_view text) { return "«" + ShownText(text) + "»"; }

}  // namespace zemras::route
