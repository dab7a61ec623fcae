#!/usr/bin/python3
"""Draws the application icon zemras.png: 32x32 in 16 colours.

A yellow hard hat in front of a rolled-up drawing. Drawn pixel by pixel
with the standard 16-colour palette; fuchsia, which the drawing never uses,
is the transparent colour. Needs Debian's python3-pil; deterministic.
"""
from pathlib import Path

from PIL import Image, ImageDraw

OUT = Path(__file__).resolve().parent / "zemras.png"

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, OLIVE, NAVY, SILVER, GREY, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = 0, 3, 4, 7, 8, 11, 12, 13, 14, 15
TRANSPARENT = FUCHSIA


def draw_drawing(d):
    # The sheet, rolled at both ends, lying diagonally behind the hat.
    d.polygon([(3, 12), (22, 1), (30, 12), (11, 23)], fill=WHITE, outline=GREY)
    # Blue lines of the plan on the sheet.
    for i in range(4):
        d.line([(8 + 3 * i, 12 - 2 * i), (14 + 3 * i, 20 - 2 * i)], fill=BLUE)
    d.line([(7, 14), (24, 4)], fill=NAVY)
    # The two rolls.
    d.line([(2, 12), (21, 1)], fill=SILVER, width=3)
    d.line([(11, 24), (30, 13)], fill=SILVER, width=3)
    d.line([(2, 13), (21, 2)], fill=GREY)
    d.line([(11, 25), (30, 14)], fill=GREY)


def draw_hat(d):
    # Brim.
    d.ellipse([(3, 23), (29, 30)], fill=OLIVE, outline=BLACK)
    d.ellipse([(4, 23), (28, 28)], fill=YELLOW)
    # Dome.
    d.chord([(7, 11), (25, 33)], 180, 360, fill=YELLOW, outline=BLACK)
    d.line([(7, 22), (25, 22)], fill=OLIVE)
    # Ridge and shine.
    d.line([(16, 11), (16, 21)], fill=OLIVE)
    d.line([(15, 12), (15, 21)], fill=OLIVE)
    d.line([(10, 16), (12, 13)], fill=WHITE)


def main():
    image = Image.new("P", (32, 32), TRANSPARENT)
    flat = [c for rgb in PALETTE for c in rgb]
    image.putpalette(flat)
    d = ImageDraw.Draw(image)
    draw_drawing(d)
    draw_hat(d)
    image.save(OUT, "PNG", bits=4, transparency=TRANSPARENT, optimize=False)


if __name__ == "__main__":
    main()
