// Figures drawn on a PDF as glyph runs. Most texts of a long bill are
// figures ("1234,567", "-0,5", "12"), and QPainter::drawText shapes each of
// them anew, which took much of the bill's time in Qt. A text made only of
// digits, the comma, the point and the minus is set here from each
// character's glyph and its step to the next, as Qt's shaper gives them,
// read once.
//
// The page comes out the same either way: a face is used so only where
// Qt's own shaping, on the same device, sets every pair of those characters
// to the same glyphs at the same places (checked once, when the face is
// made). Any other text, or a face that fails the check, is drawn by
// drawText as before.
#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <optional>
#include <string_view>

class QPainter;

namespace zemras::route {

class FigureRuns {
public:
    // The characters a figure is made of.
    static constexpr std::string_view kCharacters = "0123456789,.-";

    // For a font on a painter's device: none where it is not a PDF, or the
    // check finds a pair Qt would set otherwise.
    static std::optional<FigureRuns> For(const QFont& font, const QPainter& painter);

    // Draws a figure with the left end of its baseline at start; false, and
    // nothing drawn, for any other text.
    bool draw(QPainter& painter, const QPointF& start, std::string_view utf8);

private:
    static constexpr std::size_t kCount = kCharacters.size();
    explicit FigureRuns(const QRawFont& raw);
    // The glyphs and their places along the baseline for a text of kCharacters.
    bool set(std::string_view text);

    QRawFont raw_;
    std::array<int, 128> slot_;                             // a character's place in kCharacters, or -1
    std::array<quint32, kCount> glyphs_{};                  // each character's glyph
    std::array<std::array<qreal, kCount>, kCount> step_{};  // from a character to the next, kerned as shaped
    QList<quint32> ids_;
    QList<QPointF> places_;
};

}  // namespace zemras::route
