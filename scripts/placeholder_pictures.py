#!/usr/bin/env python3
"""Draws the project's own placeholder pictures for the dialog frame into
src/resources/image: the close buttons, the check-box images, the on/off
switch, the loading and connecting spinners (animated GIFs), the dialogs' icons,
the feature guide's pictures, the BYOD device rows' icons and level
segments, the log-in prompt's picture and the file-share icons. Standard library only; the output is deterministic."""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "resources", "image")
SS = 4  # supersampling per axis


def png(path, w, h, shade, ss=SS):
    """shade(x, y) -> (r, g, b, a) in 0..255 floats at a sub-pixel centre."""
    SS = ss
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = shade(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                px = [acc[i] / acc[3] for i in range(3)]
            else:
                px = [0, 0, 0]
            rows.extend(int(round(v)) for v in px)
            rows.append(int(round(alpha)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def over(top, bottom):
    ta = top[3] / 255.0
    ba = bottom[3] / 255.0
    a = ta + ba * (1 - ta)
    if a == 0:
        return (0, 0, 0, 0)
    c = [(top[i] * ta + bottom[i] * ba * (1 - ta)) / a for i in range(3)]
    return (c[0], c[1], c[2], a * 255)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def cross(x, y, cx, cy, half, width):
    d = min(seg_dist(x, y, cx - half, cy - half, cx + half, cy + half),
            seg_dist(x, y, cx - half, cy + half, cx + half, cy - half))
    return d <= width / 2


def rounded_rect(x, y, x0, y0, x1, y1, r):
    qx = min(max(x, x0 + r), x1 - r)
    qy = min(max(y, y0 + r), y1 - r)
    return math.hypot(x - qx, y - qy) <= r


CLEAR = (0, 0, 0, 0)


def windows_close(bg):
    def shade(x, y):
        c = CLEAR
        if bg and rounded_rect(x, y, 0, 0, 32, 32, 6):
            c = bg
        if cross(x, y, 16, 16, 8, 2.6):
            c = over((0x33, 0x33, 0x33, 255), c)
        return c
    return shade


def macos_close(fill, mark):
    def shade(x, y):
        c = CLEAR
        if math.hypot(x - 12, y - 12) <= 11.5:
            c = fill
        if mark and cross(x, y, 12, 12, 4.5, 2.2):
            c = over(mark, c)
        return c
    return shade


def checkbox(selected):
    def shade(x, y):
        if not rounded_rect(x, y, 1, 1, 27, 27, 5):
            return CLEAR
        if not selected:
            inner = rounded_rect(x, y, 3.5, 3.5, 24.5, 24.5, 3)
            return (255, 255, 255, 255) if inner else (0xB0, 0xB0, 0xB0, 255)
        tick = min(seg_dist(x, y, 7, 14.5, 12, 19.5), seg_dist(x, y, 12, 19.5, 21, 9)) <= 1.6
        return (255, 255, 255, 255) if tick else (0x49, 0x81, 0xF2, 255)
    return shade


def switch(on):
    def shade(x, y):
        if not rounded_rect(x, y, 0, 0, 72, 40, 20):
            return CLEAR
        c = (0x49, 0x81, 0xF2, 255) if on else (0xD6, 0xD9, 0xE0, 255)
        if math.hypot(x - (52 if on else 20), y - 20) <= 16:
            c = (255, 255, 255, 255)
        return c
    return shade


def download_success():
    """A green disc with a white tick."""
    def shade(x, y):
        if math.hypot(x - 52, y - 52) > 48:
            return CLEAR
        tick = min(seg_dist(x, y, 30, 54, 46, 70), seg_dist(x, y, 46, 70, 75, 38)) <= 5
        return (255, 255, 255, 255) if tick else (0x3C, 0xC4, 0x6E, 255)
    return shade


def arrow(up):
    """A grey chevron pointing down, or up."""
    def shade(x, y):
        yy = 16 - y if up else y
        on = min(seg_dist(x, yy, 4, 6, 8, 10), seg_dist(x, yy, 8, 10, 12, 6)) <= 1.0
        return (0x7A, 0x7A, 0x7A, 255) if on else CLEAR
    return shade


def wifi_icon():
    """Blue disc with three white Wi-Fi arcs and a dot."""
    def shade(x, y):
        c = CLEAR
        if math.hypot(x - 52, y - 52) <= 50:
            c = (0x49, 0x81, 0xF2, 255)
        d = math.hypot(x - 52, y - 72)
        ang = math.atan2(y - 72, x - 52)
        if d <= 6:
            return (255, 255, 255, 255)
        if -math.pi * 0.75 <= ang <= -math.pi * 0.25:
            for r in (18, 32, 46):
                if abs(d - r) <= 3.5:
                    return (255, 255, 255, 255)
        return c
    return shade


def fail_icon():
    """Red disc with a white cross."""
    def shade(x, y):
        c = CLEAR
        if math.hypot(x - 52, y - 52) <= 50:
            c = (0xF0, 0x10, 0x6B, 255)
        if cross(x, y, 52, 52, 20, 9):
            c = over((255, 255, 255, 255), c)
        return c
    return shade


def about_icon():
    """Orange disc with a white exclamation mark."""
    def shade(x, y):
        c = CLEAR
        if math.hypot(x - 52, y - 52) <= 50:
            c = (0xFF, 0x9F, 0x1A, 255)
        if seg_dist(x, y, 52, 26, 52, 60) <= 5 or math.hypot(x - 52, y - 76) <= 6:
            c = (255, 255, 255, 255)
        return c
    return shade


def permission_icon():
    """Green shield with a white padlock."""
    def shade(x, y):
        c = CLEAR
        # Shield: a rounded top half over a point at the bottom.
        top = rounded_rect(x, y, 14, 6, 90, 60, 10)
        w = max(0.0, (98 - y) / 38.0) * 38
        bottom = 54 <= y <= 98 and abs(x - 52) <= w
        if top or bottom:
            c = (0x1E, 0xB4, 0x6E, 255)
        lock_body = rounded_rect(x, y, 36, 46, 68, 72, 4)
        shackle = abs(math.hypot(x - 52, y - 46) - 11) <= 3 and y <= 46
        if lock_body or shackle:
            c = (255, 255, 255, 255)
        return c
    return shade


def update_download_icon():
    """Blue disc with a white arrow down onto a white tray."""
    def shade(x, y):
        if math.hypot(x - 52, y - 52) > 50:
            return CLEAR
        shaft = seg_dist(x, y, 52, 24, 52, 62) <= 5
        head = min(seg_dist(x, y, 36, 50, 52, 66), seg_dist(x, y, 52, 66, 68, 50)) <= 5
        tray = min(seg_dist(x, y, 30, 70, 30, 78), seg_dist(x, y, 30, 78, 74, 78),
                   seg_dist(x, y, 74, 78, 74, 70)) <= 4
        return (255, 255, 255, 255) if shaft or head or tray else (0x2E, 0x6B, 0xE6, 255)
    return shade


def badge(fill, mark):
    """A round badge (104 px, shown at 52) with a white mark drawn by mark(x, y)."""
    def shade(x, y):
        if math.hypot(x - 52, y - 52) > 50:
            return CLEAR
        return (255, 255, 255, 255) if mark(x, y) else fill
    return shade


def shield_mark(x, y):
    inside = 28 <= y <= 80 and abs(x - 52) <= 24 - max(0.0, y - 56) * 0.9
    tick = min(seg_dist(x, y, 40, 52, 49, 62), seg_dist(x, y, 49, 62, 66, 42)) <= 4
    return inside and not tick


def panel(w, h, radius, top, bottom, mark=None):
    """A rounded card with a vertical gradient and an optional mark(x, y) -> colour or None."""
    def shade(x, y):
        if not rounded_rect(x, y, 0, 0, w, h, radius):
            return CLEAR
        t = y / h
        c = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3)) + (255,)
        if mark:
            m = mark(x, y)
            if m:
                c = over(m, c)
        return c
    return shade


def driver_bars(count):
    """count blue bars side by side in the middle of the driver-install card."""
    def mark(x, y):
        for i in range(count):
            x0 = 404 - count * 60 + i * 120 + 10
            if rounded_rect(x, y, x0, 118, x0 + 100, 218, 12):
                return (0x49, 0x81, 0xF2, 255)
        return None
    return mark


def screen_mark(x, y):
    if rounded_rect(x, y, 131, 80, 291, 190, 8) and not rounded_rect(x, y, 139, 88, 283, 182, 4):
        return (0x49, 0x81, 0xF2, 255)
    if rounded_rect(x, y, 196, 190, 226, 214, 2) or rounded_rect(x, y, 171, 212, 251, 220, 3):
        return (0x49, 0x81, 0xF2, 255)
    return None


def fileshare_mark(x, y):
    if rounded_rect(x, y, 151, 70, 271, 220, 10) and not rounded_rect(x, y, 159, 78, 263, 212, 6):
        return (0x5C, 0xD4, 0x01, 255)
    if any(rounded_rect(x, y, 175, ly, 247, ly + 8, 3) for ly in (110, 140, 170)):
        return (0x5C, 0xD4, 0x01, 255)
    return None


def devctrl_mark(x, y):
    d = math.hypot(x - 211, y - 145)
    if 44 <= d <= 58:
        return (0xF7, 0x81, 0x00, 255)
    if d <= 20:
        return (0xF7, 0x81, 0x00, 255)
    return None


def expansion_mark(x, y):
    """Two overlapping screens: the Mac's and the extended one."""
    if rounded_rect(x, y, 120, 70, 240, 150, 6) and not rounded_rect(x, y, 126, 76, 234, 144, 3):
        return (0xFF, 0xFF, 0xFF, 255)
    if rounded_rect(x, y, 150, 50, 270, 130, 6):
        return (0x9C, 0xC0, 0xFF, 255)
    return None


def null_icon():
    """Grey rounded tile with a white empty window frame."""
    def shade(x, y):
        if not rounded_rect(x, y, 2, 2, 30, 30, 6):
            return CLEAR
        if rounded_rect(x, y, 8, 9, 24, 23, 2) and not rounded_rect(x, y, 10, 13, 22, 21, 1):
            return (255, 255, 255, 255)
        return (0xA8, 0xAE, 0xB8, 255)
    return shade


def title_mark(x, y):
    if any(rounded_rect(x, y, 20 + 46 * k, 12, 56 + 46 * k, 28, 4) for k in range(6)):
        return (0x49, 0x81, 0xF2, 255)
    return None


def tool_bar_line():
    # A white bar across the pill.
    def shade(x, y):
        return (255, 255, 255, 255) if 1 <= x <= 29 else CLEAR
    return shade


def tool_bar_chevron():
    # A white downward chevron.
    def shade(x, y):
        if seg_dist(x, y, 2, 1.5, 16, 6.5) <= 1.3 or seg_dist(x, y, 16, 6.5, 30, 1.5) <= 1.3:
            return (255, 255, 255, 255)
        return CLEAR
    return shade


def lzw_fixed(indices, min_size):
    """LZW stream with a clear code before the table grows, so every code keeps min_size + 1 bits."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    width = min_size + 1
    run = (1 << min_size) - 2
    codes = []
    for i, v in enumerate(indices):
        if i % run == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for code in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    blocks = bytearray([min_size])
    for i in range(0, len(out), 255):
        part = out[i:i + 255]
        blocks.append(len(part))
        blocks.extend(part)
    blocks.append(0)
    return bytes(blocks)


def loading_gif(path, size=68, frames=12, dots=12, colour=(0x49, 0x81, 0xF2), radius=5):
    # Index 0 transparent, 1..8 the colour at falling strength.
    palette = [(255, 255, 255)]
    for k in range(8):
        t = k / 7.0
        palette.append(tuple(int(round(c + (255 - c) * t * 0.85)) for c in colour))
    palette += [(255, 255, 255)] * (16 - len(palette))
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", size, size, 0xF3, 0, 0))
    for r, g, b in palette:
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    c = size / 2.0
    ring = size / 2.0 - 8
    for f in range(frames):
        pix = []
        for y in range(size):
            for x in range(size):
                v = 0
                for d in range(dots):
                    ang = 2 * math.pi * d / dots - math.pi / 2
                    if math.hypot(x + 0.5 - (c + ring * math.cos(ang)), y + 0.5 - (c + ring * math.sin(ang))) <= radius:
                        age = (f - d) % dots
                        v = 1 + min(7, age * 7 // (dots - 1))
                pix.append(v)
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, 8, 0, 0)  # restore to background, 80 ms, index 0 clear
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        data += lzw_fixed(pix, 4)
    data += b"\x3B"
    with open(path, "wb") as f:
        f.write(data)


# The mini-mode bar: white marks on the round buttons' own colour, the
# receiver icon, and the screen card's arrows.
WHITE = (255, 255, 255, 255)


def glyph(mark):
    """A white mark(x, y) on a transparent 56 px square (the button paints its disc)."""
    return lambda x, y: WHITE if mark(x, y) else CLEAR


def pause_mark(x, y):
    return 19 <= y <= 37 and (20 <= x <= 25 or 31 <= x <= 36)


def resume_mark(x, y):
    return 20 <= x <= 38 and abs(y - 28) <= (38 - x) * 0.5


def stop_mark(x, y):
    return rounded_rect(x, y, 20, 20, 36, 36, 2)


def app_cast_mark(x, y):
    frame = rounded_rect(x, y, 16, 18, 40, 36, 3) and not rounded_rect(x, y, 18.5, 20.5, 37.5, 33.5, 1.5)
    return frame or (24 <= x <= 32 and 38 <= y <= 40)


def unfold_mark(x, y):
    return app_cast_mark(x, y - 4) and y < 30 or min(seg_dist(x, y, 22, 33, 28, 39), seg_dist(x, y, 28, 39, 34, 33)) <= 1.6


def remote_device(x, y):
    if rounded_rect(x, y, 4, 8, 44, 36, 4):
        return (0x3E, 0x7C, 0xFA, 255) if not rounded_rect(x, y, 7, 11, 41, 33, 2) else (0xD8, 0xE6, 0xFE, 255)
    if 20 <= x <= 28 and 36 <= y <= 40 or 14 <= x <= 34 and 40 <= y <= 43:
        return (0x3E, 0x7C, 0xFA, 255)
    return CLEAR


def page_arrow(right):
    def shade(x, y):
        if math.hypot(x - 12, y - 12) > 11.5:
            return CLEAR
        tip = 15 if right else 9
        back = 10 if right else 14
        d = min(seg_dist(x, y, back, 7, tip, 12), seg_dist(x, y, tip, 12, back, 17))
        return (0x66, 0x66, 0x66, 255) if d <= 1.3 else (0xEE, 0xEE, 0xEE, 255)
    return shade


def file_send_icon(x, y):
    """A blue upward arrow over an open tray (36 px, shown at 18)."""
    blue = (0x49, 0x81, 0xF2, 255)
    if 16 <= x <= 20 and 8 <= y <= 24:
        return blue
    if y >= 6 and y <= 16 and abs(x - 18) <= (y - 6) and abs(x - 18) >= (y - 6) - 3:
        return blue
    if (5 <= x <= 8 or 28 <= x <= 31) and 20 <= y <= 31:
        return blue
    if 5 <= x <= 31 and 28 <= y <= 31:
        return blue
    return CLEAR


def default_file_icon(x, y):
    """A blue sheet with a folded corner and three text lines (80 px)."""
    if not rounded_rect(x, y, 14, 4, 66, 76, 6) or (x > 48 and y < 4 + (x - 48)):
        return CLEAR
    if x > 48 and y < 22 and y >= 4 + (x - 48) - 2:
        return (0xB8, 0xCF, 0xFA, 255)
    if any(rounded_rect(x, y, 24, ly, 56, ly + 4, 2) for ly in (34, 46, 58)):
        return (255, 255, 255, 255)
    return (0x49, 0x81, 0xF2, 255)


def device_icon(mark):
    """A blue rounded tile (48 px, shown at 24) with a white device mark(x, y)."""
    def shade(x, y):
        if not rounded_rect(x, y, 0, 0, 48, 48, 10):
            return CLEAR
        return (255, 255, 255, 255) if mark(x, y) else (0x49, 0x81, 0xF2, 255)
    return shade


def camera_mark(x, y):
    body = rounded_rect(x, y, 8, 15, 32, 35, 4)
    lens = 32 <= x <= 40 and abs(y - 25) <= (x - 30) * 0.9
    return body or lens


def microphone_mark(x, y):
    capsule = rounded_rect(x, y, 19, 8, 29, 28, 5)
    arc = 13 <= math.hypot(x - 24, y - 22) <= 16 and y >= 22
    stem = abs(x - 24) <= 1.5 and 37 <= y <= 41
    foot = rounded_rect(x, y, 17, 40, 31, 43, 1.5)
    return capsule or arc or stem or foot


def speaker_mark(x, y):
    box = rounded_rect(x, y, 9, 19, 17, 29, 2)
    cone = 15 <= x <= 26 and abs(y - 24) <= 5 + (x - 15) * 0.9
    wave = 3 <= math.hypot(x - 26, y - 24) - 8 <= 5.5 and x > 30
    return box or cone or wave


def level_segment(on):
    def shade(x, y):
        if not rounded_rect(x, y, 0, 0, 6, 36, 3):
            return CLEAR
        return (0x49, 0x81, 0xF2, 255) if on else (0xD6, 0xD9, 0xE0, 255)
    return shade


def login_mark(x, y):
    """A person's head and shoulders over the card."""
    if math.hypot(x - 164, y - 96) <= 34:
        return (0x49, 0x81, 0xF2, 255)
    if y >= 146 and rounded_rect(x, y, 104, 146, 224, 210, 40):
        return (0x49, 0x81, 0xF2, 255)
    return None


def main():
    os.makedirs(OUT, exist_ok=True)
    out = lambda name: os.path.join(OUT, name)
    png(out("windows_close_normal@2x.png"), 32, 32, windows_close(None))
    png(out("windows_close_hover@2x.png"), 32, 32, windows_close((0, 0, 0, 0x1A)))
    png(out("windows_close_press@2x.png"), 32, 32, windows_close((0, 0, 0, 0x33)))
    png(out("macos_close_normal@2x.png"), 24, 24, macos_close((0xFF, 0x5F, 0x57, 255), None))
    png(out("macos_close_hover@2x.png"), 24, 24, macos_close((0xFF, 0x5F, 0x57, 255), (0x4D, 0x00, 0x00, 255)))
    png(out("macos_close_press@2x.png"), 24, 24, macos_close((0xBF, 0x47, 0x41, 255), (0x4D, 0x00, 0x00, 255)))
    # The close bar's own hover and press pictures, at 1x.
    half = lambda shade: (lambda x, y: shade(x * 2, y * 2))
    png(out("macos_close_hover.png"), 12, 12, half(macos_close((0xFF, 0x5F, 0x57, 255), (0x4D, 0x00, 0x00, 255))))
    png(out("macos_close_press.png"), 12, 12, half(macos_close((0xBF, 0x47, 0x41, 255), (0x4D, 0x00, 0x00, 255))))
    png(out("switch_btn_off@2x.png"), 72, 40, switch(False))
    png(out("switch_btn_on@2x.png"), 72, 40, switch(True))
    png(out("mirror_item_checkbox_sel@2x.png"), 28, 28, checkbox(True))
    png(out("mirror_item_checkbox_nor@2x.png"), 28, 28, checkbox(False))
    loading_gif(out("loading.gif"))
    # Log export and problem feedback.
    png(out("macos_download_success@2x.png"), 104, 104, download_success())
    fit24 = lambda shade: (lambda x, y: shade(x * 28 / 24, y * 28 / 24))
    png(out("select_on.png"), 24, 24, fit24(checkbox(True)))
    png(out("select_off.png"), 24, 24, fit24(checkbox(False)))
    png(out("arrow_down.png"), 16, 16, arrow(False))
    png(out("arrow_up.png"), 16, 16, arrow(True))
    # Connect dialog, notices and permission prompts.
    loading_gif(out("connecting.gif"), size=104, frames=8, dots=8, colour=(0x2B, 0x8C, 0xFF), radius=8)
    png(out("connect_wifi_icon@2x.png"), 104, 104, wifi_icon())
    png(out("macos_download_fail@2x.png"), 104, 104, fail_icon())
    png(out("about_icon@2x.png"), 104, 104, about_icon())
    png(out("permission_icon@2x.png"), 104, 104, permission_icon())
    # The update prompt and its download page.
    png(out("macos_update_download@2x.png"), 104, 104, update_download_icon())
    # The user experience plan's icon.
    png(out("user_experience_plan_icon@2x.png"), 104, 104, badge((0x5C, 0xB8, 0x8C, 255), shield_mark))
    # The feature guide's card, heading and feature pictures (drawn at 1x
    # density per pixel: they are large and stretched by border-image).
    png(out("guide_background@2x.png"), 480, 340, panel(480, 340, 16, (0x1E, 0x2F, 0x56), (0x0C, 0x14, 0x28)), 1)
    png(out("guide_title@2x.png"), 290, 40, panel(290, 40, 8, (0x2A, 0x3D, 0x66), (0x22, 0x33, 0x58), title_mark), 1)
    png(out("guide_screen@2x.png"), 422, 392,
        panel(422, 392, 20, (0x2C, 0x44, 0x7A), (0x16, 0x22, 0x3E), screen_mark), 1)
    png(out("guide_fileshare@2x.png"), 422, 392,
        panel(422, 392, 20, (0x27, 0x4A, 0x3A), (0x14, 0x24, 0x1E), fileshare_mark), 1)
    png(out("guide_devctrl@2x.png"), 422, 392,
        panel(422, 392, 20, (0x52, 0x3A, 0x22), (0x2A, 0x1E, 0x12), devctrl_mark), 1)
    # The driver-install dialog's pictures, one per macOS generation: a card
    # with one, two or three bars (at 1x density per pixel: scaled to 404 x 168).
    for name, top, bars in (("macos12", (0xE6, 0xF0, 0xFF), 1), ("macos13", (0xE9, 0xFB, 0xEE), 2),
                            ("macos15", (0xFD, 0xEE, 0xE6), 3)):
        png(out(name + "_driver_install_zentor@2x.png"), 808, 336,
            panel(808, 336, 16, top, (0xFF, 0xFF, 0xFF), driver_bars(bars)), 1)
    # The mini-mode bar's buttons and icon, the screen card's arrows.
    png(out("pause@2x.png"), 56, 56, glyph(pause_mark))
    png(out("resume@2x.png"), 56, 56, glyph(resume_mark))
    png(out("min_stop_mirror@2x.png"), 56, 56, glyph(stop_mark))
    png(out("app_cast@2x.png"), 56, 56, glyph(app_cast_mark))
    png(out("switch_near_device_unfold@2x.png"), 56, 56, glyph(unfold_mark))
    png(out("remote_device@2x.png"), 48, 48, remote_device)
    png(out("next_btn.png"), 24, 24, page_arrow(True))
    png(out("pre_btn.png"), 24, 24, page_arrow(False))
    # The mirror list's extended-display preview (388 x 220, shown at 194 x 110)
    # and the icon of a window without one.
    png(out("expansion_preview.png"), 388, 220,
        panel(388, 220, 16, (0x3A, 0x6E, 0xE8), (0x1C, 0x3C, 0x9A), expansion_mark), 1)
    png(out("null_icon@2x.png"), 32, 32, null_icon())
    # The mini-mode bar's expand button: a bar, and a chevron under the pointer.
    png(out("tool_bar_nor@2x.png"), 30, 2, tool_bar_line())
    png(out("tool_bar_hover@2x.png"), 32, 8, tool_bar_chevron())
    # The BYOD page's device rows: icons and the input-level segments.
    png(out("camera_icon@2x.png"), 48, 48, device_icon(camera_mark))
    png(out("microphone_icon@2x.png"), 48, 48, device_icon(microphone_mark))
    png(out("speaker_icon@2x.png"), 48, 48, device_icon(speaker_mark))
    png(out("level_on@2x.png"), 6, 36, level_segment(True))
    png(out("level_off@2x.png"), 6, 36, level_segment(False))
    # The log-in prompt's picture (shown at 164 x 124).
    png(out("login_empty@2x.png"), 328, 248, panel(328, 248, 20, (0xE6, 0xF0, 0xFF), (0xFF, 0xFF, 0xFF), login_mark), 1)
    # The file-share drop zone's icon and the receive banner's file icon.
    png(out("file_send_icon@2x.png"), 36, 36, file_send_icon)
    png(out("default_file_icon@2x.png"), 80, 80, default_file_icon)
    return 0


if __name__ == "__main__":
    sys.exit(main())
