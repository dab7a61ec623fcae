// Figures and words drawn on a PDF as glyph runs. Nearly every text of a
// long bill is a figure ("1234,567", "-0,5"), a chainage ("ПК12+35,5") or
// one of its words ("пластик", "нет"), and QPainter::drawText shapes each
// of them anew, which took much of the bill's time in Qt. Such a text is
// set here from each character's glyph and its step to the next, as Qt's
// shaper gives them, read once a face.
//
// The page comes out the same either way. Qt kerns a text of figures alone
// as Latin and one with Cyrillic letters as Cyrillic, so each kind has its
// own steps (its letters are those of the chainages and the words), and a
// kind is used only where Qt's own shaping, on the same device, sets every
// pair of its characters to the same glyphs at the same places (checked
// when the face is made). Any other text (other letters, a blank,
// "1,5E-7"), or a kind that fails the check, is drawn by drawText as
// before.
#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

class QPainter;

namespace zemras::route {

class FigureRuns {
public:
    // For a font on a painter's device: none where it is not a PDF, or
    // neither kind passes the check.
    static std::optional<FigureRuns> For(const QFont& font, const QPainter& painter);

    // Draws a text of either kind with the left end of its baseline at
    // start; false, and nothing drawn, for any other text.
    bool draw(QPainter& painter, const QPointF& start, std::string_view utf8);

private:
    // The characters, by slot: the figures' first, then "+" and the
    // letters of the other kind.
    static constexpr int kFigureSlots = 13;  // "0123456789,.-"
    static constexpr int kSlots = kFigureSlots + 1 + 13;
    enum Kind { kFigures, kCyrillic, kKinds };

    explicit FigureRuns(const QRawFont& raw);
    static int SlotOf(char32_t c);
    static char32_t CharacterOf(int slot);
    // Reads the kind's steps from Qt's shaping of all its pairs, and checks
    // them against the whole of it.
    bool learn(Kind kind, const QFont& font, QPaintDevice* device);
    // The glyphs and their places along the baseline; false for a text of
    // neither kind that passed.
    bool set(std::string_view utf8);

    QRawFont raw_;
    std::array<quint32, kSlots> glyphs_{};
    std::array<bool, kKinds> usable_{};
    // From a character to the next, as shaped: figures, then Cyrillic.
    std::array<std::vector<qreal>, kKinds> steps_;
    QList<quint32> ids_;
    QList<QPointF> places_;
    std::vector<int> slots_;
};

}  // namespace zemras::route
