#!/usr/bin/env python3
"""Draws the project's own placeholder pictures of the file-share history into
src/resources/image: the 18 file-type icons, the cancel spinner's frames (24
plain, 24 under the pointer), the reveal and delete buttons and the empty-list
picture. Uses the drawing helpers of placeholder_pictures.py; deterministic."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from placeholder_pictures import CLEAR, OUT, panel, png, rounded_rect, seg_dist  # noqa: E402

WHITE = (255, 255, 255, 255)

# (file name stem, page colour, number of text bars): each icon differs.
TYPES = [
    ("unknown", (0x9A, 0xA3, 0xB1), 0), ("gif", (0xF2, 0x8C, 0x28), 1), ("ppt", (0xE0, 0x55, 0x2F), 2),
    ("mp4", (0x7B, 0x4D, 0xE8), 1), ("excel", (0x21, 0x9B, 0x5A), 3), ("pdf", (0xD9, 0x34, 0x34), 2),
    ("word", (0x2F, 0x6B, 0xE0), 3), ("psd", (0x1F, 0x8F, 0xD6), 1), ("eps", (0xC2, 0x7A, 0x1A), 2),
    ("sketch", (0xF5, 0xB7, 0x1E), 3), ("cdr", (0x3C, 0xA8, 0x45), 1), ("html", (0xE8, 0x6A, 0x1F), 3),
    ("zip", (0x8C, 0x6A, 0x3E), 2), ("xmind", (0xD6, 0x3C, 0x8C), 1), ("video", (0x5A, 0x3D, 0xB8), 2),
    ("audio", (0x18, 0xA7, 0xA0), 3), ("image", (0x3A, 0xB0, 0xE0), 2), ("txt", (0x6B, 0x75, 0x85), 3),
]


def file_icon(colour, bars, index):
    """A page with a folded corner, text bars and a small index notch per type."""
    fill = colour + (255,)

    def shade(x, y):
        if not rounded_rect(x, y, 8, 3, 40, 45, 3):
            return CLEAR
        if x + (11 - y) > 37 + 0.5 and y < 14:  # the folded corner
            return CLEAR if x + (11 - y) > 40 else (255, 255, 255, 200)
        for b in range(bars):
            if 14 <= x <= 34 and abs(y - (22 + b * 6)) <= 1.2:
                return WHITE
        if bars == 0 and math.hypot(x - 24, y - 27) <= 5 and math.hypot(x - 24, y - 27) >= 3:
            return WHITE
        # A dot per bit of the type number along the bottom edge.
        for bit in range(5):
            if index >> bit & 1 and math.hypot(x - (14 + bit * 5), y - 40) <= 1.5:
                return WHITE
        return fill
    return shade


def cancel_frame(frame, hover):
    """A ring with a turning bright arc and a cross in the middle."""
    base = (0x49, 0x81, 0xF2, 255) if hover else (0x9A, 0xA3, 0xB1, 255)
    dim = (0xDC, 0xE4, 0xF5, 255) if hover else (0xE3, 0xE6, 0xEA, 255)

    def shade(x, y):
        r = math.hypot(x - 24, y - 24)
        if min(seg_dist(x, y, 18, 18, 30, 30), seg_dist(x, y, 18, 30, 30, 18)) <= 1.8:
            return base
        if 17 <= r <= 21:
            ang = (math.degrees(math.atan2(y - 24, x - 24)) + 90) % 360
            start = frame * 15
            return base if (ang - start) % 360 <= 90 else dim
        return CLEAR
    return shade


def folder(colour):
    fill = colour + (255,)

    def shade(x, y):
        if rounded_rect(x, y, 6, 14, 42, 38, 3) or rounded_rect(x, y, 6, 10, 22, 18, 2):
            return fill
        return CLEAR
    return shade


def bin_icon(colour):
    fill = colour + (255,)

    def shade(x, y):
        if rounded_rect(x, y, 12, 16, 36, 40, 3):
            if 19 <= x <= 29 and abs(x - 20) > 1 and abs(x - 24) > 1 and abs(x - 28) > 1 and 20 <= y <= 36:
                return fill
            if (abs(x - 20) <= 1 or abs(x - 24) <= 1 or abs(x - 28) <= 1) and 20 <= y <= 36:
                return WHITE
            return fill
        if rounded_rect(x, y, 9, 11, 39, 14, 1) or rounded_rect(x, y, 20, 7, 28, 11, 1):
            return fill
        return CLEAR
    return shade


def empty_mark(x, y):
    """An empty tray with a document above it."""
    tray = 150 <= y <= 160 and 110 <= x <= 270 or (120 <= y <= 160 and (110 <= x <= 118 or 262 <= x <= 270))
    doc = rounded_rect(x, y, 160, 60, 220, 135, 6) and not (172 <= x <= 208 and (abs(y - 85) <= 2 or abs(y - 100) <= 2))
    if tray:
        return (0xB8, 0xC4, 0xD9, 255)
    if doc:
        return (0xFF, 0xFF, 0xFF, 255)
    return None


def main():
    out = lambda name: os.path.join(OUT, name)
    for index, (stem, colour, bars) in enumerate(TYPES):
        png(out(stem + "_file_icon@2x.png"), 48, 48, file_icon(colour, bars, index), 2)
    cancel_dir = os.path.join(OUT, "fileshare_cancel")
    os.makedirs(cancel_dir, exist_ok=True)
    for frame in range(24):
        png(os.path.join(cancel_dir, "file_cancel_nor_%d.png" % frame), 48, 48, cancel_frame(frame, False), 2)
        png(os.path.join(cancel_dir, "file_cancel_hover_%d.png" % frame), 48, 48, cancel_frame(frame, True), 2)
    for state, colour in (("nor", (0x9A, 0xA3, 0xB1)), ("hover", (0x49, 0x81, 0xF2)), ("press", (0x2E, 0x5F, 0xC8))):
        png(out("folder_%s@2x.png" % state), 48, 48, folder(colour), 2)
        png(out("del_%s@2x.png" % state), 48, 48, bin_icon(colour), 2)
    png(out("app_empty_img@2x.png"), 380, 248, panel(380, 248, 16, (0xF4, 0xF7, 0xFC), (0xE8, 0xEE, 0xF8), empty_mark), 1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
