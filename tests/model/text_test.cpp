// The Unicode rules of the route model on UTF-8 text, and how messages
// show the texts they quote.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/QuotedText.h"
#include "model/Text.h"

namespace zemras::route {
namespace {

// Checks decoding, trimming, case folding, character boundaries and quoting on UTF-8 strings, with
// offsets counted in bytes. Expected values are written out by hand, except for the grapheme
// clusters, which are read from a data file whose path comes from a macro. The quoting cases build
// on the same idea of a character: a long text is shortened without splitting a flag or a letter
// from its accent, unless one character alone exceeds the limit.
std::string Utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

TEST(Text, CodePointsReadAndWrittenAsUtf8) {
    // One character of each UTF-8 length from one to four bytes, then the highest code point of
    // all.
    const std::u32string text = U"aЖ€\U0001F600\U0010FFFF";
    const std::string utf8 = Utf8(text);
    EXPECT_EQ(utf8, "aЖ€😀\xF4\x8F\xBF\xBF");
    std::u32string read;
    // NextCodePoint moves k itself, so the loop has no step of its own.
    for (std::size_t k = 0; k < utf8.size();) read += NextCodePoint(utf8, k);
    EXPECT_EQ(read, text);
    EXPECT_EQ(CodePointCount(utf8), 5u);
    // A byte that begins no valid sequence is one U+FFFD.
    for (const char* bad : {"\xFF", "\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80"}) {
        // In turn: an impossible byte, an overlong form, a surrogate, a cut sequence and a value
        // above U+10FFFF. Just one byte is consumed, so reading resumes at the very next one.
        std::size_t k = 0;
        EXPECT_EQ(NextCodePoint(bad, k), U'\uFFFD') << bad;
        EXPECT_EQ(k, 1u);
    }
}

TEST(Text, BlanksAreUnicodeWhiteSpace) {
    EXPECT_EQ(Trimmed(" \t\u00A0\u2003ПК 1\u3000\r\n\u0085"), "ПК 1");
    EXPECT_EQ(Trimmed("\u200B1"), "\u200B1") << "a zero-width space is no blank";
    EXPECT_EQ(Trimmed(" \u2028 "), "");
    EXPECT_EQ(Trimmed(""), "");
}

TEST(Text, CaseIsFoldedForEveryScript) {
    EXPECT_TRUE(EqualIgnoringCase("ГЛУБИНА", "глубина"));
    EXPECT_TRUE(EqualIgnoringCase("Ёлка", "ёЛКА"));
    EXPECT_TRUE(EqualIgnoringCase("STRASSE", "strasse"));
    // The capital Σ has to match both σ and the final ς.
    EXPECT_TRUE(EqualIgnoringCase("ΣΊΣΥΦΟΣ", "σίσυφος"));
    EXPECT_FALSE(EqualIgnoringCase("Глубина", "Глубин"));
    EXPECT_FALSE(EqualIgnoringCase("е", "ё"));
    EXPECT_EQ(FoldCase(U'Ӏ'), U'ӏ');
}

// Every case of Unicode's own test of user-perceived characters.
TEST(Text, CharactersAreUnicodesGraphemeClusters) {
    std::ifstream file(ZEMRAS_GRAPHEME_BREAK_TEST);
    ASSERT_TRUE(file) << ZEMRAS_GRAPHEME_BREAK_TEST;
    int cases = 0;
    std::string line;
    while (std::getline(file, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string text;
        std::vector<std::size_t> expected;
        bool surrogate = false;
        for (std::string field; fields >> field;) {
            if (field == "÷") {
                // The mark before the first character is skipped, so offset 0 is not expected,
                // while the end of the text is. For "÷ 0020 × 0308 ÷" the list is {3}: one byte
                // and then two.
                if (!text.empty()) expected.push_back(text.size());
            } else if (field != "×") {
                const auto c = static_cast<char32_t>(std::stoul(field, nullptr, 16));
                surrogate = surrogate || (c >= 0xD800 && c <= 0xDFFF);
                AppendUtf8(text, c);
            }
        }
        // Lines holding nothing but a comment end here as well.
        if (text.empty() || surrogate) continue;  // no UTF-8 holds a surrogate
        std::vector<std::size_t> found;
        for (std::size_t k = 0; k < text.size();) found.push_back(k = NextGraphemeBoundary(text, k));
        EXPECT_EQ(found, expected) << line;
        ++cases;
    }
    // Without this, an empty or unreadable list would pass with nothing compared.
    EXPECT_GT(cases, 500);
}

// A text as typed, and how a message quotes it.
struct Shown {
    std::string text;
    std::string shown;
};

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += text;
    return out;
}

TEST(QuotedText, VisibleAndCutBetweenWholeCharacters) {
    // The limit is 40 code points as shown, escapes counted in full. A longer text keeps up to 20
    // in front, the ellipsis and up to 19 behind. Thirty escapes of four give 5 × 4 = 20 in front
    // and 4 × 4 = 16 behind, as a fifth would make 20.
    const Shown kCases[] = {
        {"2м", "«2м»"},
        {"1\x1b]0;title\x07\x1b[2J", R"(«1\x1B]0;title\x07\x1B[2J»)"},
        {std::string("2\0", 2), R"(«2\x00»)"},
        {"\x7f"
         "3",
         R"(«\x7F3»)"},
        {"a\tb", R"(«a\x09b»)"},
        {"4\u009b", R"(«4\u009B»)"},
        {"\u202e"
         "abc\u202a",
         R"(«\u202Eabc\u202A»)"},
        {"\u2066x\u2069\u200f\u061c", R"(«\u2066x\u2069\u200F\u061C»)"},
        {"x\u2028y", R"(«x\u2028y»)"},
        {"b\xFF", R"(«b\xFF»)"},
        {Repeated("x", 40), "«" + Repeated("x", 40) + "»"},
        {Repeated("x", 41), "«" + Repeated("x", 20) + "…" + Repeated("x", 19) + "»"},
        {Repeated("6", 20) + "\x1b" + Repeated("7", 20), "«" + Repeated("6", 20) + "…" + Repeated("7", 19) + "»"},
        {Repeated("\x1b", 30), "«" + Repeated(R"(\x1B)", 5) + "…" + Repeated(R"(\x1B)", 4) + "»"},
        {Repeated("😀", 41), "«" + Repeated("😀", 20) + "…" + Repeated("😀", 19) + "»"},
        {Repeated("🇷🇺", 30), "«" + Repeated("🇷🇺", 10) + "…" + Repeated("🇷🇺", 9) + "»"},
        {Repeated("е\u0301", 30), "«" + Repeated("е\u0301", 10) + "…" + Repeated("е\u0301", 9) + "»"},
        // One character longer than the whole budget: cut between code points.
        {"a" + Repeated("\u0301", 60), "«a" + Repeated("\u0301", 19) + "…" + Repeated("\u0301", 19) + "»"},
        {"1," + Repeated("5", 5'000'000) + "м", "«1," + Repeated("5", 18) + "…" + Repeated("5", 18) + "м»"},
    };
    // The failure note is cut to 80 bytes because one case is millions long.
    for (const Shown& c : kCases) EXPECT_EQ(Quoted(c.text), c.shown) << c.text.substr(0, 80);
    EXPECT_EQ(ShownText("маршрут.csv"), "маршрут.csv");
    // Escapes without shortening: 50 bytes become 200 characters.
    EXPECT_EQ(VisibleText(Repeated("\x01", 50)), Repeated(R"(\x01)", 50));
}

}  // namespace
}  // namespace zemras::route
