// A drawing as data: the primitives a back end paints in order (QPainter
// into a PDF, a printer or a widget; a canvas in the page). Coordinates are
// device pixels, y down; a pen width of 0 is the thinnest line the device
// draws. Texts carry their font, a box and how they sit in it, so that the
// description alone says where every letter goes.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/sheets/FontMetrics.h"

namespace zemras::sheets {

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool intersects(const Box& other) const {
        return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
    }
    friend bool operator==(const Box&, const Box&) = default;
};

struct Color {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    friend bool operator==(const Color&, const Color&) = default;
};
inline constexpr Color kBlack{0, 0, 0};

struct Pen {
    Color color = kBlack;
    double width = 0;
    bool dashed = false;
};

struct Line {
    Point from, to;
    Pen pen;
};

// An open polyline, or a closed polygon with an optional fill; without a
// pen only the fill is painted.
struct Path {
    std::vector<Point> points;
    bool closed = false;
    std::optional<Pen> pen{};
    std::optional<Color> fill{};
};

struct Rectangle {
    Box box;
    std::optional<Pen> pen{};
    std::optional<Color> fill{};
};

struct Ellipse {
    Point centre;
    double radiusX = 0, radiusY = 0;
    Pen pen;
    std::optional<Color> fill{};
};

enum class Across { Left, Centre, Right };
// Top, Middle and Bottom place the line of text in the box; Baseline puts
// its baseline on the box's top.
enum class Down { Top, Middle, Bottom, Baseline };

// One line of text. A turned text is laid out in its own frame: the frame's
// origin is `origin` and its x axis turned by `degrees` (counter-clockwise
// on the page, so 90 reads from below), and the box is in that frame.
struct Text {
    std::string text;
    TextFont font;
    Box box;
    Across across = Across::Left;
    Down down = Down::Top;
    Color color = kBlack;
    Point origin{};
    double degrees = 0;
};

using Primitive = std::variant<Line, Path, Rectangle, Ellipse, Text>;

struct Drawing {
    std::vector<Primitive> items;

    template <class Item>
    void add(Item item) {
        items.emplace_back(std::in_place_type<Item>, std::move(item));
    }
    void append(const Drawing& other) { items.insert(items.end(), other.items.begin(), other.items.end()); }
    // A drawing made for this one: its primitives moved, not copied.
    void append(Drawing&& other) {
        items.insert(items.end(), std::make_move_iterator(other.items.begin()),
                     std::make_move_iterator(other.items.end()));
    }
};

// Where a text's line begins in its own frame, as a text box sets it: the
// left end of its baseline, from the advance and the line's height that the
// font table gives.
Point BaselineStart(const Text& text, const TextMeasure& measure);

// Where a text's letters stand on the page, measured by the table: the
// line's ascent to descent across its advance, its frame turned.
Box InkBox(const Text& text, double dotsPerInch);

}  // namespace zemras::sheets
