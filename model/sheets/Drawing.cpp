/*
 * Places one line of text: its box and alignment give the baseline's start in the text's own
 * frame, and InkBox builds on that point, then applies the turn and origin to get an upright page
 * rectangle.
 */
#include "model/sheets/Drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zemras::sheets {

Point BaselineStart(const Text& text, const TextMeasure& measure) {
    double x = text.box.left;
    if (text.across != Across::Left) {
        const double width = measure.advance(text.text);
        // In a box at 10, 100 wide, a text of 40 starts at 70 when right-aligned, 40 when centred;
        // a wider text overhangs.
        x = text.across == Across::Right ? text.box.right() - width : x + (text.box.width - width) / 2;
    }
    // Returns before the ascent is added, since the box's top already is the baseline.
    if (text.down == Down::Baseline) return {x, text.box.top};
    double top = text.box.top;
    if (text.down == Down::Middle) top += (text.box.height - measure.height()) / 2;
    if (text.down == Down::Bottom) top = text.box.bottom() - measure.height();
    return {x, top + measure.ascent()};
}

Box InkBox(const Text& text, double dotsPerInch) {
    const TextMeasure measure(text.font, dotsPerInch);
    const double width = measure.advance(text.text);
    const double height = measure.height();
    const Point start = BaselineStart(text, measure);
    const double left = start.x, top = start.y - measure.ascent();
    // The corners turned with the frame, then placed at its origin.
    const double angle = -text.degrees * std::numbers::pi / 180;
    // The angle is negated because y runs down: at 90 degrees s is -1, so corner (10, 0) lands 10
    // above the origin.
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
