// Text measured without a window system: Liberation Sans, regular and bold,
// the font the bill's PDF and workbook write, from a table generated from
// the font files (make_font_metrics.py writes FontMetrics.inc).
//
// Sizes come out as Qt's font engine gives them on a device of the same
// resolution, so that a layout made here and one made with QFontMetricsF
// wrap and break alike: the pixel size is the point size at that
// resolution rounded to a whole pixel, every value is in 1/64 pixel, an
// advance is cut down to it, a line's ascent and descent rounded, and the
// font's kerning pairs are applied within a text of Latin or Cyrillic
// letters, as the shaper applies them.
//
//   const TextMeasure bold(7, true, 600);
//   double width = bold.advance("Итого");  // in device pixels
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zemras::sheets {

struct TextFont {
    double points = 8;
    bool bold = false;
    friend bool operator==(const TextFont&, const TextFont&) = default;
};

class TextMeasure {
public:
    TextMeasure(TextFont font, double dotsPerInch);
    TextMeasure(double points, bool bold, double dotsPerInch) : TextMeasure(TextFont{points, bold}, dotsPerInch) {}

    TextFont font() const { return font_; }
    double ascent() const { return ascent_ / 64.0; }
    double descent() const { return descent_ / 64.0; }
    double leading() const { return leading_ / 64.0; }
    // Ascent and descent: one line of text.
    double height() const { return (ascent_ + descent_) / 64.0; }
    // The text's width on a line, in device pixels.
    double advance(std::string_view utf8) const;

    // The text broken into lines no wider than width at its blanks, as a
    // word-wrapping text box breaks it: a word longer than the width stands
    // on a line of its own, wider than the box.
    std::vector<std::string> wrap(std::string_view utf8, double width) const;

private:
    TextFont font_;
    int pixels_ = 0;
    long ascent_ = 0, descent_ = 0, leading_ = 0;
};

// The code points of a UTF-8 text (a malformed byte stands for itself).
std::u32string CodePoints(std::string_view utf8);

}  // namespace zemras::sheets
