#include "model/sheets/Drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zemras::sheets {

Box InkBox(const Text& text, double dotsPerInch) {
    const TextMeasure measure(text.font, dotsPerInch);
    const double width = measure.advance(text.text);
    const double height = measure.height();
    double left = text.box.left;
    if (text.across == Across::Centre) left += (text.box.width - width) / 2;
    if (text.across == Across::Right) left = text.box.right() - width;
    double top = text.box.top;
    if (text.down == Down::Middle) top += (text.box.height - height) / 2;
    if (text.down == Down::Bottom) top = text.box.bottom() - height;
    if (text.down == Down::Baseline) top -= measure.ascent();
    // The corners turned with the frame, then placed at its origin.
    const double angle = -text.degrees * std::numbers::pi / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Point corner :
         {Point{left, top}, Point{left + width, top}, Point{left, top + height}, Point{left + width, top + height}}) {
        const double x = text.origin.x + corner.x * c - corner.y * s;
        const double y = text.origin.y + corner.x * s + corner.y * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace zemras::sheets
