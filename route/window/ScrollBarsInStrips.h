#pragma once

#include <QProxyStyle>

namespace zemras::route::window {

// Upright scroll bars painted a strip at a time. Qt's raster engine hands
// every fill of 96 lines or more to its thread pool and waits for it; a
// scroll bar's fills are few and small, and waking the pool's threads for
// each took longer than drawing them (about 1 ms for each tall scroll bar
// painted). A strip is filled where it is drawn, with the base style's own
// pixels. Sideways bars are left whole: in strips a few of their pixels
// came out otherwise, and they were no faster.
class ScrollBarsInStrips : public QProxyStyle {
public:
    static constexpr int kStrip = 64;  // pixels, under the engine's 96 lines

    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

}  // namespace zemras::route::window
