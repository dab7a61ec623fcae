#!/usr/bin/python3
"""Draws zemras-256.png: the application icon at 256x256 for software centres.

The same picture as the 32-pixel icon (a yellow hard hat in front of a
rolled-up drawing), drawn smooth in full colour: every shape is laid out on
the 32-pixel grid, drawn four times larger than the result and scaled down,
which smooths the edges. Needs Debian's python3-pil; deterministic.
"""
from pathlib import Path

from PIL import Image, ImageDraw

OUT = Path(__file__).resolve().parent / "zemras-256.png"
SIZE = 256
SUPER = 4
UNIT = SIZE * SUPER / 32  # one pixel of the 32-pixel grid

PAPER = (252, 252, 248, 255)
PAPER_EDGE = (120, 120, 128, 255)
PLAN = (40, 90, 210, 255)
PLAN_DARK = (20, 40, 120, 255)
ROLL = (205, 205, 210, 255)
ROLL_SHADE = (130, 130, 140, 255)
HAT = (255, 204, 0, 255)
HAT_SHADE = (214, 160, 0, 255)
HAT_EDGE = (70, 50, 0, 255)
SHINE = (255, 248, 210, 255)


def p(*xy):
    """Grid coordinates to canvas pixels."""
    return [(x * UNIT, y * UNIT) for x, y in zip(xy[::2], xy[1::2])]


def w(units):
    return max(1, round(units * UNIT))


def box(x0, y0, x1, y1):
    return [x0 * UNIT, y0 * UNIT, x1 * UNIT, y1 * UNIT]


def roll(d, x0, y0, x1, y1):
    # A rolled end of the sheet: a thick bar with rounded ends and a shadow.
    for colour, width, dy in ((ROLL_SHADE, 3.0, 0.5), (ROLL, 2.4, 0.0)):
        a, b = p(x0, y0 + dy, x1, y1 + dy)
        d.line([a, b], fill=colour, width=w(width))
        r = width * UNIT / 2
        for cx, cy in (a, b):
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=colour)


def draw_drawing(d):
    d.polygon(p(3, 12, 22, 1, 30, 12, 11, 23), fill=PAPER, outline=PAPER_EDGE, width=w(0.3))
    for i in range(4):
        d.line(p(8 + 3 * i, 12 - 2 * i, 14 + 3 * i, 20 - 2 * i), fill=PLAN, width=w(0.45))
    d.line(p(7, 14, 24, 4), fill=PLAN_DARK, width=w(0.6))
    roll(d, 2.5, 12, 21.5, 1)
    roll(d, 11.5, 24, 30, 13)


def draw_hat(d):
    # Brim: a dark ring under a lighter top.
    d.ellipse(box(3, 23, 29, 30.5), fill=HAT_SHADE, outline=HAT_EDGE, width=w(0.4))
    d.ellipse(box(4, 23, 28, 28.5), fill=HAT)
    # Dome, with its band and ridge.
    d.chord(box(7, 11, 25, 33), 180, 360, fill=HAT, outline=HAT_EDGE, width=w(0.4))
    d.line(p(7.3, 22, 24.7, 22), fill=HAT_SHADE, width=w(0.8))
    d.rounded_rectangle(box(14.6, 11.2, 17.4, 21.6), radius=UNIT, fill=HAT_SHADE)
    d.line(p(10, 17, 12.5, 13.3), fill=SHINE, width=w(0.9))


def main():
    canvas = Image.new("RGBA", (SIZE * SUPER, SIZE * SUPER), (0, 0, 0, 0))
    d = ImageDraw.Draw(canvas)
    draw_drawing(d)
    draw_hat(d)
    canvas.resize((SIZE, SIZE), Image.LANCZOS).save(OUT, "PNG", optimize=False)


if __name__ == "__main__":
    main()
