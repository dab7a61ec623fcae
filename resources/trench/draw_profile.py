#!/usr/bin/python3
"""Draws profile.png, the side view of a pipeline section in the average-depth
panel of the trench tab: 250 x 135 pixels, 24-bit colour, white ground.

Deterministic: the speckles of the grass come from a generator with a fixed
start value, the lettering is drawn without antialiasing. Needs Debian's
python3-pil and fonts-liberation2. Run from anywhere:
    /usr/bin/python3 resources/trench/draw_profile.py
"""
import os
import random

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 250, 135
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
RED = (255, 0, 0)
BROWN = (128, 64, 0)
GRASS = [(0, 128, 0), (0, 160, 0), (34, 139, 34), (0, 100, 0), (96, 192, 64)]
FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"

GRASS_ROWS = range(17, 25)  # the grassed surface
GROUND_ROW = 25             # ground level
PIPE_LEFT_ROW, PIPE_RIGHT_ROW = 59, 83  # centre of the 3-pixel pipeline


def pipe_centre(x):
    return round(PIPE_LEFT_ROW + (PIPE_RIGHT_ROW - PIPE_LEFT_ROW) * x / (WIDTH - 1))


def dimension_line(draw, column, top, bottom):
    draw.line([(column, top), (column, bottom)], fill=RED)
    for row in (top + 1, bottom - 1):
        draw.line([(column - 3, row), (column + 3, row)], fill=RED)


def lettering(picture, text, left, top, size, width=None):
    """Writes text in brown so that its ink starts at (left, top); with a
    width, the letters are spread evenly to fill exactly that many columns."""
    font = ImageFont.truetype(FONT, size)
    ink = Image.new("1", (4 * size * len(text), 3 * size), 0)
    pen = ImageDraw.Draw(ink)
    pen.fontmode = "1"
    natural = font.getmask(text, mode="1").getbbox()
    gaps = max(len(text) - 1, 1)
    extra = 0 if width is None else width - (natural[2] - natural[0])
    for i, letter in enumerate(text):
        x = size + round(font.getlength(text[:i]) + i * extra / gaps)
        pen.text((x, size), letter, fill=1, font=font)
    ink = ink.crop(ink.getbbox())
    picture.paste(BROWN, (left, top), ink)


def main():
    picture = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    draw = ImageDraw.Draw(picture)

    speckles = random.Random(20240501)
    for row in GRASS_ROWS:
        for x in range(WIDTH):
            picture.putpixel((x, row), speckles.choice(GRASS))
    draw.line([(0, GROUND_ROW), (WIDTH - 1, GROUND_ROW)], fill=BLACK)

    for x in range(WIDTH):
        centre = pipe_centre(x)
        draw.line([(x, centre - 1), (x, centre + 1)], fill=BROWN)

    dimension_line(draw, 27, 26, 60)
    dimension_line(draw, 241, 26, 80)

    lettering(picture, "h1", 2, 39, 13)
    lettering(picture, "h2", 222, 43, 14)
    lettering(picture, "трубопровод", 87, 47, 12, width=76)

    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "profile.png")
    picture.save(out, optimize=False)


if __name__ == "__main__":
    main()
