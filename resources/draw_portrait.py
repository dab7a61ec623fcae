#!/usr/bin/python3
"""Draws the author's portrait portrait.png: 800x1096, 24-bit colour.

A drawn head-and-shoulders silhouette on a soft background (a picture, not
a photograph), shown in the menu bar scaled into 16x16.
Needs Debian's python3-pil; deterministic.
"""
from pathlib import Path

from PIL import Image, ImageDraw

OUT = Path(__file__).resolve().parent / "portrait.png"
WIDTH, HEIGHT = 800, 1096

TOP = (170, 200, 225)
BOTTOM = (90, 125, 165)
SUIT = (40, 45, 60)
SHIRT = (235, 235, 240)
TIE = (150, 20, 30)
SKIN = (225, 180, 150)
HAIR = (70, 50, 35)


def background(image):
    d = ImageDraw.Draw(image)
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        d.line([(0, y), (WIDTH, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM)))


def figure(d):
    # Shoulders and jacket.
    d.rounded_rectangle([(70, 760), (730, 1200)], radius=230, fill=SUIT)
    # Shirt collar opening and tie.
    d.polygon([(320, 760), (480, 760), (400, 930)], fill=SHIRT)
    d.polygon([(385, 790), (415, 790), (430, 900), (400, 940), (370, 900)], fill=TIE)
    # Neck.
    d.rectangle([(340, 600), (460, 780)], fill=SKIN)
    d.polygon([(340, 740), (460, 740), (400, 800)], fill=SKIN)
    # Head, ears and hair.
    d.ellipse([(255, 240), (545, 660)], fill=SKIN)
    d.ellipse([(235, 420), (285, 520)], fill=SKIN)
    d.ellipse([(515, 420), (565, 520)], fill=SKIN)
    d.chord([(245, 210), (555, 520)], 180, 360, fill=HAIR)
    d.rectangle([(245, 360), (275, 430)], fill=HAIR)
    d.rectangle([(525, 360), (555, 430)], fill=HAIR)


def main():
    image = Image.new("RGB", (WIDTH, HEIGHT))
    background(image)
    figure(ImageDraw.Draw(image))
    image.save(OUT, "PNG", optimize=False)


if __name__ == "__main__":
    main()
