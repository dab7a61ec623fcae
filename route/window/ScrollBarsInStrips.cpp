/*
 * Draws an upright scroll bar by having the base style paint the whole control once for each
 * strip, each time onto an image that shows just that strip, and copies the images into place from
 * top to bottom. Other controls, and bars lying sideways, go to the base style unchanged.
 */
#include "window/ScrollBarsInStrips.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace zemras::route::window {

void ScrollBarsInStrips::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar || !painter->device() || bar->orientation != Qt::Vertical)
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Each strip is drawn whole on an image of its size, then put in place:
    // a painter clipped to the strip changed pixels where the style's parts
    // overlap.
    const qreal ratio = painter->device()->devicePixelRatio();
    // kStrip counts device pixels and the rectangles here logical ones: at a ratio of 2 a strip is
    // 32 high. At least 1, or the loop would not advance.
    const int stripLength = std::max(1, static_cast<int>(std::floor(kStrip / ratio)));
    const QRect area = option->rect;
    for (int top = area.top(); top <= area.bottom(); top += stripLength) {
        const QRect strip(area.left(), top, area.width(), std::min(stripLength, area.bottom() + 1 - top));
        QImage image((QSizeF(strip.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter stripPainter(&image);
            stripPainter.setRenderHints(painter->renderHints());
            stripPainter.translate(-strip.topLeft());
            QProxyStyle::drawComplexControl(control, option, &stripPainter, widget);
        }
        painter->drawImage(strip.topLeft(), image);
    }
}

}  // namespace zemras::route::window
