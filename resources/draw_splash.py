#!/usr/bin/python3
"""Draws the splash picture splash.jpg: 450x338, white, text flush left.

Each block of text is placed so that its visible ink fills the rows the
splash layout gives it. Run from anywhere: ./draw_splash.py
Needs Debian's python3-pil and fonts-liberation2; the output is the same on
every run with the same library versions.
"""
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONTS = Path("/usr/share/fonts/truetype/liberation2")
OUT = Path(__file__).resolve().parent / "splash.jpg"
WIDTH, HEIGHT = 450, 338
LEFT = 9

RED = (200, 0, 0)
BLUE = (0, 0, 190)
BLACK = (0, 0, 0)

# (first row, last row, colour, font file, size in pixels, lines)
BLOCKS = [
    (108, 149, RED, "LiberationSans-Bold.ttf", 20,
     ["Серия инженерных программ", "Иванов И.И."]),
    (168, 195, BLUE, "LiberationSans-Bold.ttf", 13,
     ["Версия 1.0", "Расчет объема земляных работ"]),
    (301, 313, BLACK, "LiberationSans-Regular.ttf", 13,
     ["Распространение программы без разрешения автора запрещено"]),
    (316, 328, BLACK, "LiberationSans-Regular.ttf", 13,
     ["Россия, г. Энск, e-mail: zemras@example.org"]),
]


def ink_rows(font, text):
    """First and one-past-last row of the line's visible ink, from the top of the text box."""
    mask = Image.new("L", font.getbbox(text)[2:], 0)
    ImageDraw.Draw(mask).text((0, 0), text, font=font, fill=255)
    rows = [y for y in range(mask.height) if max(mask.crop((0, y, mask.width, y + 1)).getdata()) > 96]
    return rows[0], rows[-1] + 1


def draw_block(draw, first, last, colour, font_file, size, lines):
    font = ImageFont.truetype(str(FONTS / font_file), size)
    tops = [ink_rows(font, line)[0] for line in lines]
    bottoms = [ink_rows(font, line)[1] for line in lines]
    # The first line's ink starts at `first`, the last line's ends at `last`;
    # the lines in between are spread evenly.
    y_first = first - tops[0]
    y_last = last + 1 - bottoms[-1]
    count = len(lines)
    for i, line in enumerate(lines):
        y = y_first if count == 1 else round(y_first + (y_last - y_first) * i / (count - 1))
        draw.text((LEFT, y), line, font=font, fill=colour)


def main():
    image = Image.new("RGB", (WIDTH, HEIGHT), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    for block in BLOCKS:
        draw_block(draw, *block)
    # Baseline, three components, no chroma subsampling so the coloured text stays crisp.
    image.save(OUT, "JPEG", quality=92, subsampling=0, progressive=False, optimize=False)


if __name__ == "__main__":
    main()
