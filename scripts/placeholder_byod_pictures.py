#!/usr/bin/env python3
"""Draws the BYOD page's own placeholder pictures (the illustration, the two
step numbers and the step-2 picture) into src/resources/image and makes its
short test tone (src/resources/sound/test_audio.mp3, needs ffmpeg)."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from placeholder_pictures import OUT, png, panel, rounded_rect  # noqa: E402

BLUE = (0x49, 0x81, 0xF2, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)
SOUND = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "resources", "sound")


def number(digit):
    """A blue disc (40 px, shown at 20) with a white 1 or 2."""
    def mark(x, y):
        if digit == 1:
            return 18 <= x <= 23 and 10 <= y <= 30
        top = 10 <= y <= 14 and 13 <= x <= 27
        right = 23 <= x <= 27 and 10 <= y <= 20
        middle = 18 <= y <= 22 and 13 <= x <= 27
        left = 13 <= x <= 17 and 18 <= y <= 30
        bottom = 26 <= y <= 30 and 13 <= x <= 27
        return top or right or middle or left or bottom

    def shade(x, y):
        if (x - 20) ** 2 + (y - 20) ** 2 > 19 ** 2:
            return CLEAR
        return WHITE if mark(x, y) else BLUE
    return shade


def screen_mark(w, h):
    """A white screen with a camera dot above it, centred in the card."""
    def mark(x, y):
        if rounded_rect(x, y, w * 0.3, h * 0.3, w * 0.7, h * 0.75, 6):
            return WHITE
        if (x - w / 2) ** 2 + (y - h * 0.2) ** 2 < (h * 0.05) ** 2:
            return WHITE
        return None
    return mark


def main():
    out = lambda name: os.path.join(OUT, name)
    png(out("byom_title_img@2x.png"), 640, 308,
        panel(640, 308, 24, (0x6E, 0x9B, 0xF5), (0x49, 0x81, 0xF2), screen_mark(640, 308)), 1)
    png(out("number1@2x.png"), 40, 40, number(1))
    png(out("number2@2x.png"), 40, 40, number(2))
    png(out("byom_step2_img@2x.png"), 284, 480,
        panel(284, 480, 16, (0xE6, 0xF0, 0xFF), (0xFF, 0xFF, 0xFF), screen_mark(284, 480)), 1)
    os.makedirs(SOUND, exist_ok=True)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=880:duration=0.4",
                    "-ac", "1", "-ar", "44100", "-c:a", "libmp3lame", "-b:a", "64k", "-map_metadata", "-1",
                    "-fflags", "+bitexact", "-flags:a", "+bitexact", os.path.join(SOUND, "test_audio.mp3")],
                   check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
