#include "drawing/FigureRuns.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace zemras::route {
namespace {

bool IsPdf(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Pdf && painter.device() != nullptr;
}

constexpr std::string_view kSigns = "0123456789,.-+";
// The letters of a chainage and of the bill's words ("пластик", "сталь",
// "да", "нет"). Not every Cyrillic letter: Qt kerns a few pairs of others
// ("Лб") by what stands around them, which steps cannot follow.
constexpr std::u16string_view kLetters = u"ПКпластикьдне";
}  // namespace

int FigureRuns::SlotOf(char32_t c) {
    static_assert(kSigns.size() + kLetters.size() == kSlots && kSigns.size() == kFigureSlots + 1);
    if (c < 0x80) {
        const std::size_t at = kSigns.find(static_cast<char>(c));
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    }
    const std::size_t at = c <= 0xFFFF ? kLetters.find(static_cast<char16_t>(c)) : std::u16string_view::npos;
    return at == std::u16string_view::npos ? -1 : static_cast<int>(kSigns.size() + at);
}

char32_t FigureRuns::CharacterOf(int slot) {
    const auto letters = static_cast<int>(kSigns.size());
    if (slot < letters) return static_cast<char32_t>(kSigns[static_cast<std::size_t>(slot)]);
    return kLetters[static_cast<std::size_t>(slot - letters)];
}

FigureRuns::FigureRuns(const QRawFont& raw) : raw_(raw) {
    QString all;
    for (int slot = 0; slot < kSlots; ++slot) all += QChar(static_cast<char16_t>(CharacterOf(slot)));
    const QList<quint32> glyphs = raw_.glyphIndexesForString(all);
    for (int slot = 0; slot < kSlots && slot < glyphs.size(); ++slot)
        glyphs_[static_cast<std::size_t>(slot)] = glyphs[slot];
}

std::optional<FigureRuns> FigureRuns::For(const QFont& font, const QPainter& painter) {
    if (!IsPdf(painter)) return std::nullopt;
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return std::nullopt;
    QPaintDevice* device = painter.device();
    // The size Qt's font engine takes on the device: the point size at its
    // resolution, in whole pixels (the check finds any other).
    raw.setPixelSize(std::round(font.pointSizeF() * device->logicalDpiY() / 72.0));
    FigureRuns runs(raw);
    const bool figures = runs.learn(kFigures, font, device);
    const bool cyrillic = runs.learn(kCyrillic, font, device);
    if (!figures && !cyrillic) return std::nullopt;
    return runs;
}

// Every pair of the kind's characters, one after another, shaped by Qt (a
// Cyrillic letter first, so that the figures at the start are shaped as
// Cyrillic too). The step from a character to the next is read inside each
// pair; every place along the whole text, across the pairs too, must then
// come out of those steps and no others.
bool FigureRuns::learn(Kind kind, const QFont& font, QPaintDevice* device) {
    const int count = kind == kFigures ? kFigureSlots : kSlots;
    for (int slot = 0; slot < count; ++slot)
        if (glyphs_[static_cast<std::size_t>(slot)] == 0) return false;  // the font has no glyph for it
    QString pairs;
    const qsizetype lead = kind == kCyrillic ? 1 : 0;
    if (lead) pairs += QChar(kLetters[0]);
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b) {
            pairs += QChar(static_cast<char16_t>(CharacterOf(a)));
            pairs += QChar(static_cast<char16_t>(CharacterOf(b)));
        }
    QTextLayout layout(pairs, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(static_cast<int>(pairs.size()));
    layout.endLayout();
    QList<quint32> shaped;
    QList<QPointF> places;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        shaped += run.glyphIndexes();
        places += run.positions();
    }
    if (places.size() != pairs.size()) return false;
    std::vector<qreal>& steps = steps_[kind];
    steps.assign(static_cast<std::size_t>(count * count), 0);
    for (std::size_t pair = 0; pair < steps.size(); ++pair) {
        const qsizetype first = lead + 2 * static_cast<qsizetype>(pair);
        steps[pair] = places[first + 1].x() - places[first].x();
    }
    usable_[kind] = true;
    bool same = set(pairs.toStdString()) && shaped == ids_;
    for (qsizetype k = 0; same && k < places.size(); ++k) {
        const QPointF from = places[k] - places[0];
        same = from.x() == places_[k].x() && from.y() == 0;
    }
    usable_[kind] = same;
    return same;
}

bool FigureRuns::set(std::string_view utf8) {
    if (utf8.empty()) return false;
    slots_.clear();
    bool letters = false, signs = false;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        char32_t c = lead;
        if (lead >= 0x80) {
            // Only two-byte sequences hold characters of either kind.
            if ((lead & 0xE0) != 0xC0 || pos + 1 >= utf8.size()) return false;
            const auto next = static_cast<unsigned char>(utf8[pos + 1]);
            if ((next & 0xC0) != 0x80) return false;
            c = (static_cast<char32_t>(lead & 0x1F) << 6) | (next & 0x3F);
            pos += 2;
        } else {
            ++pos;
        }
        const int slot = SlotOf(c);
        if (slot < 0) return false;
        letters = letters || slot > kFigureSlots;
        signs = signs || slot == kFigureSlots;  // "+"
        slots_.push_back(slot);
    }
    const Kind kind = letters ? kCyrillic : kFigures;
    if (!usable_[kind] || (kind == kFigures && signs)) return false;
    const int count = kind == kFigures ? kFigureSlots : kSlots;
    const std::vector<qreal>& steps = steps_[kind];
    const auto size = static_cast<qsizetype>(slots_.size());
    ids_.resize(size);
    places_.resize(size);
    qreal x = 0;
    for (qsizetype k = 0; k < size; ++k) {
        const int slot = slots_[static_cast<std::size_t>(k)];
        if (k > 0) x += steps[static_cast<std::size_t>(slots_[static_cast<std::size_t>(k) - 1] * count + slot)];
        ids_[k] = glyphs_[static_cast<std::size_t>(slot)];
        places_[k] = QPointF(x, 0);
    }
    return true;
}

bool FigureRuns::draw(QPainter& painter, const QPointF& start, std::string_view utf8) {
    if (!set(utf8)) return false;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(ids_);
    run.setPositions(places_);
    painter.drawGlyphRun(start, run);
    return true;
}

}  // namespace zemras::route
