#include "model/sheets/FontMetrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace zemras::sheets {
namespace {

struct FontFace {
    int unitsPerEm;
    int ascender;
    int descender;
    int lineGap;
    int missingAdvance;  // of the glyph standing for a character it lacks
};
struct GlyphAdvance {
    char32_t code;
    int advance;
};
struct KerningPair {
    char32_t first;
    char32_t second;
    int value;
};

#include "model/sheets/FontMetrics.inc"

// Latin and Cyrillic, nearly every letter and figure of a bill, are looked
// up directly; the few signs above them by a search of the table.
constexpr char32_t kDirectCodes = 0x500;

struct Face {
    const FontFace& face;
    const GlyphAdvance* advances;
    std::size_t advanceCount;
    const KerningPair* kerning;
    std::size_t kerningCount;
    // Each direct code's advance in font units, and where its kerning
    // pairs (as the first of a pair) begin and end.
    std::array<int, kDirectCodes> directAdvances{};
    std::array<std::size_t, kDirectCodes + 1> kerningFrom{};

    Face(const FontFace& f, const GlyphAdvance* a, std::size_t ac, const KerningPair* k, std::size_t kc)
        : face(f), advances(a), advanceCount(ac), kerning(k), kerningCount(kc) {
        directAdvances.fill(face.missingAdvance);
        for (std::size_t i = 0; i < advanceCount && advances[i].code < kDirectCodes; ++i)
            directAdvances[advances[i].code] = advances[i].advance;
        std::size_t pair = 0;
        for (char32_t code = 0; code <= kDirectCodes; ++code) {
            while (pair < kerningCount && kerning[pair].first < code) ++pair;
            kerningFrom[code] = pair;
        }
    }
};

const Face& FaceOf(bool bold) {
    static const Face kRegular(kRegularFace, kRegularAdvances, std::size(kRegularAdvances), kRegularKerning,
                               std::size(kRegularKerning));
    static const Face kBold(kBoldFace, kBoldAdvances, std::size(kBoldAdvances), kBoldKerning, std::size(kBoldKerning));
    return bold ? kBold : kRegular;
}

int AdvanceUnits(const Face& face, char32_t code) {
    if (code < kDirectCodes) return face.directAdvances[code];
    const GlyphAdvance* end = face.advances + face.advanceCount;
    const GlyphAdvance* found =
        std::lower_bound(face.advances, end, code, [](const GlyphAdvance& g, char32_t c) { return g.code < c; });
    return found != end && found->code == code ? found->advance : face.face.missingAdvance;
}

int KerningUnits(const Face& face, char32_t first, char32_t second) {
    const KerningPair* begin = face.kerning;
    const KerningPair* end = face.kerning + face.kerningCount;
    if (first < kDirectCodes) {
        begin = face.kerning + face.kerningFrom[first];
        end = face.kerning + face.kerningFrom[first + 1];
        if (begin == end) return 0;
    }
    const KerningPair* found =
        std::lower_bound(begin, end, std::pair{first, second}, [](const KerningPair& k, const auto& p) {
            return k.first != p.first ? k.first < p.first : k.second < p.second;
        });
    return found != end && found->first == first && found->second == second ? found->value : 0;
}

enum class Script { Common, Latin, Cyrillic };

Script ScriptOf(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7)) {
        return Script::Latin;
    }
    if (c >= 0x400 && c <= 0x4FF) return Script::Cyrillic;
    return Script::Common;
}

// The value in 1/64 pixel of a quantity in font units, as the font engine
// and the shaper scale it: by the 16.16 ratio of the pixel size to the em,
// rounded (a half down).
long Scaled(long units, int pixels, int unitsPerEm) {
    const std::int64_t scale = static_cast<std::int64_t>(pixels) * 64 * 65536 / unitsPerEm;
    const std::int64_t product = units * scale + 32768;
    return static_cast<long>(product >= 0 ? product / 65536 : -((-product + 65535) / 65536));
}

// The code point at pos, and pos moved past it (a malformed byte stands for
// itself).
char32_t NextCode(std::string_view utf8, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + static_cast<std::size_t>(length) > utf8.size()) {
        ++pos;
        return lead;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[pos + k]) & 0x3F);
    pos += static_cast<std::size_t>(length);
    return code;
}

}  // namespace

std::u32string CodePoints(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out.push_back(NextCode(utf8, i));
    return out;
}

TextMeasure::TextMeasure(TextFont font, double dotsPerInch) : font_(font) {
    // The pixel size as Qt asks its font engine for it: to a hundredth,
    // then to a whole pixel.
    const double pixels = std::floor(font.points * dotsPerInch / 72 * 100 + 0.5) / 100;
    pixels_ = static_cast<int>(std::lround(pixels));
    const FontFace& face = FaceOf(font.bold).face;
    ascent_ = Scaled(face.ascender, pixels_, face.unitsPerEm);
    descent_ = Scaled(face.descender, pixels_, face.unitsPerEm);
    leading_ = Scaled(face.lineGap, pixels_, face.unitsPerEm);
}

double TextMeasure::advance(std::string_view utf8) const {
    const Face& face = FaceOf(font_.bold);
    // Figures, signs and blanks take the script of the letters before
    // them (or, at the start, after them); a text of no letters is kerned
    // as Latin. Pairs across a change of script are not kerned. Read in one
    // walk over the text, every bill's figure measured without a copy.
    Script script = Script::Latin;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Script first = ScriptOf(NextCode(utf8, pos));
        if (first != Script::Common) {
            script = first;
            break;
        }
    }
    long total = 0;
    std::size_t pos = 0;
    char32_t code = pos < utf8.size() ? NextCode(utf8, pos) : 0;
    for (bool more = !utf8.empty(); more;) {
        // The font engine's advance: the exact one, cut to 1/64 pixel.
        const std::int64_t linear =
            static_cast<std::int64_t>(AdvanceUnits(face, code)) * pixels_ * 65536 / face.face.unitsPerEm;  // 16.16
        total += static_cast<long>(linear >> 10);
        more = pos < utf8.size();
        if (!more) break;
        const char32_t next = NextCode(utf8, pos);
        const Script nextScript = ScriptOf(next) != Script::Common ? ScriptOf(next) : script;
        if (nextScript == script) total += Scaled(KerningUnits(face, code, next), pixels_, face.face.unitsPerEm);
        script = nextScript;
        code = next;
    }
    return total / 64.0;
}

std::vector<std::string> TextMeasure::wrap(std::string_view utf8, double width) const {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        const std::size_t blank = utf8.find(' ', start);
        const std::string_view word =
            utf8.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
        if (line.empty()) {
            line = word;
        } else {
            const std::string longer = line + ' ' + std::string(word);
            if (advance(longer) <= width) {
                line = longer;
            } else {
                lines.push_back(line);
                line = word;
            }
        }
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    lines.push_back(line);
    return lines;
}

}  // namespace zemras::sheets
