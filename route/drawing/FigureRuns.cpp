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

}  // namespace

FigureRuns::FigureRuns(const QRawFont& raw) : raw_(raw) {
    slot_.fill(-1);
    for (std::size_t k = 0; k < kCount; ++k) slot_[static_cast<unsigned char>(kCharacters[k])] = static_cast<int>(k);
    const QList<quint32> glyphs =
        raw_.glyphIndexesForString(QString::fromLatin1(kCharacters.data(), static_cast<qsizetype>(kCount)));
    for (std::size_t k = 0; k < kCount && k < static_cast<std::size_t>(glyphs.size()); ++k)
        glyphs_[k] = glyphs[static_cast<qsizetype>(k)];
}

std::optional<FigureRuns> FigureRuns::For(const QFont& font, const QPainter& painter) {
    if (!IsPdf(painter)) return std::nullopt;
    QPaintDevice* device = painter.device();
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return std::nullopt;
    // The size Qt's font engine takes on the device: the point size at its
    // resolution, in whole pixels (the check below finds any other).
    raw.setPixelSize(std::round(font.pointSizeF() * device->logicalDpiY() / 72.0));
    FigureRuns runs(raw);
    for (const quint32 glyph : runs.glyphs_)
        if (glyph == 0) return std::nullopt;  // the font has no glyph for it

    // Every pair of the characters, one after another, shaped by Qt. The
    // step from a character to the next is read inside each pair; every
    // place along the whole text, across the pairs too, must then come out
    // of those steps and no others.
    std::string pairs;
    for (const char a : kCharacters)
        for (const char b : kCharacters) pairs += {a, b};
    QTextLayout layout(QString::fromLatin1(pairs.data(), static_cast<qsizetype>(pairs.size())), font, device);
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
    if (places.size() != static_cast<qsizetype>(pairs.size())) return std::nullopt;
    for (std::size_t a = 0; a < kCount; ++a)
        for (std::size_t b = 0; b < kCount; ++b) {
            const auto first = static_cast<qsizetype>(2 * (a * kCount + b));
            runs.step_[a][b] = places[first + 1].x() - places[first].x();
        }
    if (!runs.set(pairs) || shaped != runs.ids_) return std::nullopt;
    for (qsizetype k = 0; k < places.size(); ++k) {
        const QPointF from = places[k] - places[0];
        if (from.x() != runs.places_[k].x() || from.y() != 0) return std::nullopt;
    }
    return runs;
}

bool FigureRuns::set(std::string_view text) {
    if (text.empty()) return false;
    const auto size = static_cast<qsizetype>(text.size());
    ids_.resize(size);
    places_.resize(size);
    qreal x = 0;
    int before = -1;
    for (qsizetype k = 0; k < size; ++k) {
        const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(k)]);
        const int slot = c < slot_.size() ? slot_[c] : -1;
        if (slot < 0) return false;
        if (before >= 0) x += step_[static_cast<std::size_t>(before)][static_cast<std::size_t>(slot)];
        ids_[k] = glyphs_[static_cast<std::size_t>(slot)];
        places_[k] = QPointF(x, 0);
        before = slot;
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
