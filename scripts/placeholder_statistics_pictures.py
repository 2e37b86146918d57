#!/usr/bin/env python3
"""Draws the statistics page's and the mirroring options' placeholder
pictures into src/resources/image: the cast button's start and end marks,
the seven option icons, the option check marks and the page's four icons."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from placeholder_pictures import OUT, png, rounded_rect, seg_dist  # noqa: E402

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
BLUE = (0x3D, 0x7C, 0xFA, 255)
GREY = (0x60, 0x60, 0x60, 255)


def disc_with(colour, mark):
    """A disc of 48 px with a white mark(x, y) on it."""
    def shade(x, y):
        if math.hypot(x - 24, y - 24) > 23:
            return CLEAR
        return WHITE if mark(x, y) else colour
    return shade


def triangle(x, y):
    return 18 <= x <= 34 and abs(y - 24) <= (34 - x) * 0.55


def square(x, y):
    return 17 <= x <= 31 and 17 <= y <= 31


def icon(colour, mark):
    """A 40 px rounded square with a white mark on it."""
    def shade(x, y):
        if not rounded_rect(x, y, 1, 1, 39, 39, 8):
            return CLEAR
        return WHITE if mark(x, y) else colour
    return shade


def bars(n):
    return lambda x, y: any(abs(x - (10 + 7 * i)) <= 2 and y >= 30 - 5 * i for i in range(n)) and y <= 31


def check(selected):
    def shade(x, y):
        if not rounded_rect(x, y, 1, 1, 23, 23, 5):
            return CLEAR
        if not selected:
            return GREY if not rounded_rect(x, y, 3, 3, 21, 21, 3) else WHITE
        tick = min(seg_dist(x, y, 6, 12, 10, 17), seg_dist(x, y, 10, 17, 18, 7)) <= 1.6
        return WHITE if tick else BLUE
    return shade


def main():
    out = lambda name: os.path.join(OUT, name)
    png(out("start@2x.png"), 48, 48, disc_with(BLUE, triangle), 2)
    png(out("end@2x.png"), 48, 48, disc_with((0xEF, 0x0F, 0x6B, 255), square), 2)
    marks = {
        "option_icon_dnd@2x.png": ((0x7A, 0x4D, 0xF2, 255), lambda x, y: math.hypot(x - 20, y - 20) <= 8),
        "option_icon_weaknet@2x.png": ((0xF2, 0x9A, 0x2E, 255), bars(3)),
        "option_icon_hd@2x.png": ((0x2E, 0xB8, 0x6E, 255), lambda x, y: 10 <= x <= 30 and abs(y - 20) <= 3),
        "option_icon_touchback@2x.png": ((0x3D, 0x7C, 0xFA, 255), lambda x, y: abs(x - 20) <= 3 and 8 <= y <= 32),
        "option_icon_fullscreen@2x.png": ((0x1F, 0x9E, 0xC9, 255),
                                          lambda x, y: rounded_rect(x, y, 9, 11, 31, 29, 2)
                                          and not rounded_rect(x, y, 12, 14, 28, 26, 1)),
        "option_icon_quality_enhance@2x.png": ((0xD9, 0x3F, 0x87, 255),
                                               lambda x, y: abs(x - 20) + abs(y - 20) <= 10),
        "pc_speaker.png": ((0x55, 0x55, 0x66, 255), lambda x, y: 10 <= x <= 18 and 15 <= y <= 25
                           or 18 <= x <= 28 and abs(y - 20) <= (x - 14) * 0.8),
        "statistics_device_icon@2x.png": ((0x3D, 0x7C, 0xFA, 255),
                                          lambda x, y: rounded_rect(x, y, 8, 10, 32, 26, 2) or
                                          (14 <= x <= 26 and 29 <= y <= 31)),
        "statistics_desktop_icon@2x.png": ((0x2B, 0x8C, 0xFF, 255), lambda x, y: rounded_rect(x, y, 8, 10, 32, 28, 2)
                                           and not rounded_rect(x, y, 11, 13, 29, 25, 1)),
        "statistics_switch_icon@2x.png": ((0x1B, 0x6C, 0xE0, 255),
                                          lambda x, y: min(seg_dist(x, y, 10, 20, 30, 20),
                                                           seg_dist(x, y, 22, 12, 30, 20),
                                                           seg_dist(x, y, 22, 28, 30, 20)) <= 2),
        "statistics_score_shape@2x.png": ((0xF5, 0xB0, 0x1E, 255),
                                          lambda x, y: abs(x - 20) + abs(y - 20) * 0.7 <= 9),
    }
    for name, (colour, mark) in marks.items():
        png(out(name), 40, 40, icon(colour, mark), 2)
    png(out("checkbox_selected@2x.png"), 24, 24, check(True), 2)
    png(out("checkbox_unselect@2x.png"), 24, 24, check(False), 2)


if __name__ == "__main__":
    main()
