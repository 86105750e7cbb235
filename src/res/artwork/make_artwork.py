#!/usr/bin/env python3
"""Draws the application's artwork and writes it as XPM text into src/res.

toolbar.xpm      272 x 15, 17 button images of 16 x 15, 16 colours, face (192, 192, 192)
icon128.xpm      32 x 32 application icon, 16 colours
icon128-16.xpm   16 x 16 application icon
icon129.xpm      32 x 32 document icon
background.xpm   128 x 64 tile of the MDI client area

Run it from anywhere: python3 src/res/artwork/make_artwork.py
"""
import math
import os

OUT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))

# The 16 colours of the images.
PAL16 = {
    "k": (0, 0, 0), "R": (128, 0, 0), "G": (0, 128, 0), "O": (128, 128, 0),
    "N": (0, 0, 128), "P": (128, 0, 128), "T": (0, 128, 128), "s": (192, 192, 192),
    "d": (128, 128, 128), "r": (255, 0, 0), "g": (0, 255, 0), "y": (255, 255, 0),
    "b": (0, 0, 255), "m": (255, 0, 255), "c": (0, 255, 255), "w": (255, 255, 255),
}


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, c):  # inclusive, filled
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x1, y0, x1, y1, c)
        self.line(x1, y1, x0, y1, c)
        self.line(x0, y1, x0, y0, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def poly(self, pts, c):  # filled, even-odd, sampled at pixel centres
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                    self.set(x, y, c)

    def outline(self, pts, c):
        for i in range(len(pts)):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
            self.line(xa, ya, xb, yb, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def blit(self, other, ox, oy, transparent=None):
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y][x]
                if c != transparent:
                    self.set(ox + x, oy + y, c)


def write_xpm(name, canvas, palette):
    used = sorted({c for row in canvas.px for c in row})
    keys = {}
    chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    cpp = 1 if len(used) <= len(chars) else 2
    for i, c in enumerate(used):
        keys[c] = chars[i] if cpp == 1 else chars[i // len(chars)] + chars[i % len(chars)]
    var = name.replace("-", "_").replace(".xpm", "")
    lines = ["/* XPM */", "static const char* %s_xpm[] = {" % var,
             '"%d %d %d %d",' % (canvas.w, canvas.h, len(used), cpp)]
    for c in used:
        r, g, b = palette[c]
        lines.append('"%s c #%02X%02X%02X",' % (keys[c], r, g, b))
    for i, row in enumerate(canvas.px):
        lines.append('"%s"%s' % ("".join(keys[c] for c in row), "," if i < canvas.h - 1 else ""))
    lines.append("};")
    with open(os.path.join(OUT, name), "w") as f:
        f.write("\n".join(lines) + "\n")


# ---- Toolbar ----

DIGITS = {  # 3 x 5
    "0": ["www", "w.w", "w.w", "w.w", "www"], "1": [".w.", "ww.", ".w.", ".w.", "www"],
    "5": ["www", "w..", "www", "..w", "www"], "9": ["www", "w.w", "www", "..w", "www"],
}


def digit(cv, ch, x, y, c):
    for j, row in enumerate(DIGITS[ch]):
        for i, v in enumerate(row):
            if v == "w":
                cv.set(x + i, y + j, c)


def btn_open(c):
    c.poly([(1, 5), (5, 5), (6, 4), (9, 4), (9, 6), (13, 6), (13, 13), (1, 13)], "y")
    c.outline([(1, 5), (5, 5), (6, 4), (9, 4), (9, 6), (13, 6), (13, 13), (1, 13)], "k")
    c.poly([(4, 8), (15, 8), (13, 13), (1, 13)], "O")
    c.outline([(4, 8), (15, 8), (12, 13), (1, 13)], "k")
    # the arrow, bent up from the folder's back
    c.line(9, 2, 11, 1, "k"); c.line(11, 1, 13, 1, "k"); c.line(13, 1, 14, 3, "k")
    c.line(12, 3, 15, 3, "k"); c.line(13, 4, 14, 4, "k")


def btn_print(c):
    c.rect(4, 1, 11, 6, "w"); c.frame(4, 1, 11, 6, "k")
    c.line(5, 3, 10, 3, "d"); c.line(5, 5, 9, 5, "d")
    c.rect(1, 6, 14, 11, "s"); c.frame(1, 6, 14, 11, "k")
    c.line(2, 7, 13, 7, "w"); c.rect(11, 8, 12, 8, "g")
    c.rect(3, 10, 12, 13, "w"); c.frame(3, 10, 12, 13, "k"); c.line(2, 12, 13, 12, "k")


def btn_box(c):
    c.frame(1, 5, 10, 13, "m"); c.frame(5, 1, 14, 9, "m")
    c.line(1, 5, 5, 1, "m"); c.line(10, 5, 14, 1, "m")
    c.line(10, 13, 14, 9, "m"); c.line(1, 13, 5, 9, "m")


def btn_title(c):
    c.rect(3, 1, 12, 2, "b"); c.rect(7, 3, 8, 11, "b")
    c.set(3, 3, "b"); c.set(12, 3, "b"); c.rect(6, 11, 9, 11, "b")
    c.rect(1, 13, 14, 13, "b")


def btn_legend(c):
    for i, col in enumerate(["r", "y", "g", "c", "b"]):
        c.rect(2, 1 + i * 3 - (0 if i == 0 else 0), 6, 3 + i * 3, col)
    c.frame(1, 0, 7, 14, "k")
    digit(c, "9", 10, 1, "k"); digit(c, "5", 10, 7, "k")
    c.set(9, 14, "k"); c.set(10, 14, "k")


def btn_mesh(c):
    for i in range(4):
        c.line(2, 2 + i * 4 - (i > 0) * 0, 14, 2 + i * 4, "b")
        c.line(2 + i * 4, 2, 2 + i * 4, 14, "b")


def btn_contour(c):
    for k, y0 in enumerate((3, 7, 11)):
        prev = None
        for x in range(1, 15):
            y = y0 + int(round(1.4 * math.sin(x * 0.7 + k * 0.4)))
            if prev:
                c.line(prev[0], prev[1], x, y, "b")
            prev = (x, y)


def btn_color(c):
    c.poly([(2, 1), (14, 1), (14, 13)], "w")
    c.poly([(2, 1), (14, 13), (2, 13)], "b")
    c.frame(2, 1, 14, 13, "k")


def btn_scale(c):
    c.frame(1, 9, 4, 12, "k"); c.rect(2, 10, 3, 11, "w")
    c.frame(8, 1, 14, 7, "k"); c.rect(9, 2, 13, 6, "w")
    c.line(5, 8, 8, 5, "R"); c.line(6, 5, 8, 5, "R"); c.line(8, 5, 8, 7, "R")


def btn_angle(c):
    c.line(6, 9, 6, 1, "r"); c.line(5, 2, 7, 2, "r")
    c.line(6, 9, 14, 9, "G"); c.line(13, 8, 13, 10, "G")
    c.line(6, 9, 1, 14, "b"); c.line(1, 12, 3, 14, "b")


def triangle(c, pts):
    c.poly(pts, "w")
    c.outline(pts, "k")


def btn_left(c): triangle(c, [(3, 7), (11, 2), (11, 12)])
def btn_right(c): triangle(c, [(12, 7), (4, 2), (4, 12)])
def btn_up(c): triangle(c, [(7, 3), (2, 11), (12, 11)])
def btn_down(c): triangle(c, [(7, 11), (2, 3), (12, 3)])


def btn_plus(c):
    c.rect(2, 6, 13, 8, "k"); c.rect(6, 2, 8, 12, "k")


def btn_minus(c):
    c.rect(2, 6, 13, 8, "k")


def btn_about(c):
    q = [".yyyyy.", "yykkkyy", "yk...ky", "....kky", "...kky.", "..kky..", "..kyy..",
         "..yy...", ".......", "..kk...", "..yy..."]
    for j, row in enumerate(q):
        for i, v in enumerate(row):
            if v != ".":
                c.set(4 + i, 2 + j, v)
    # a dark edge so the yellow shows on grey
    for j in range(15):
        for i in range(16):
            if c.get(i, j) == "y":
                for dx, dy in ((1, 0), (0, 1)):
                    if 0 <= i + dx < 16 and 0 <= j + dy < 15 and c.get(i + dx, j + dy) == "s":
                        c.set(i + dx, j + dy, "O")


BUTTONS = [btn_open, btn_print, btn_box, btn_title, btn_legend, btn_mesh, btn_contour, btn_color,
           btn_scale, btn_angle, btn_left, btn_right, btn_up, btn_down, btn_plus, btn_minus,
           btn_about]


def toolbar():
    strip = Canvas(16 * len(BUTTONS), 15, "s")
    for i, draw in enumerate(BUTTONS):
        b = Canvas(16, 15, "s")
        draw(b)
        strip.blit(b, 16 * i, 0)
    write_xpm("toolbar.xpm", strip, PAL16)


# ---- Icons ----

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def ground(cv):
    # dark blue at the bottom left to blue at the top right, dithered between the two
    for y in range(cv.h):
        for x in range(cv.w):
            t = (x + (cv.h - 1 - y)) / (cv.w + cv.h - 2)
            cv.set(x, y, "b" if t * 16 > BAYER[y % 4][x % 4] + 0.5 else "N")


def stroke(cv, s, dark):
    # a brush stroke: a swelling curve from the lower left up to the upper right
    for i in range(120):
        t = i / 119
        x = (4 + 24 * t) * s
        y = (24 - 18 * t + 9 * math.sin(math.pi * t) * (1 - t) * 1.2 - 5 * math.sin(math.pi * t)) * s
        r = (1.0 + 2.4 * math.sin(math.pi * min(1, t * 1.15))) * s
        cv.disc(x + 0.6 * s, y + 0.8 * s, r, dark)
    for i in range(120):
        t = i / 119
        x = (4 + 24 * t) * s
        y = (24 - 18 * t + 9 * math.sin(math.pi * t) * (1 - t) * 1.2 - 5 * math.sin(math.pi * t)) * s
        r = (1.0 + 2.4 * math.sin(math.pi * min(1, t * 1.15))) * s
        cv.disc(x, y, r, "w")
    # the dry end of the brush
    for k in range(3):
        cv.disc((27.5 - k * 0.8) * s, (6.5 + k * 1.3) * s, 0.7 * s, "w")


def icon(size, name, doc=False):
    cv = Canvas(size, size, "N")
    ground(cv)
    stroke(cv, size / 32.0, "k")
    if doc:  # the document icon: a folded page corner
        n = size // 4
        cv.poly([(size - n, 0), (size, 0), (size, n)], "s")
        cv.line(size - n, 0, size - 1, n - 1, "k")
    if size >= 32:
        cv.frame(0, 0, size - 1, size - 1, "k")
    write_xpm(name, cv, PAL16)


# ---- Background tile ----

GLYPHS = {  # 7 wide, 9 high
    "V": ["ww...ww", "ww...ww", "ww...ww", "ww...ww", ".ww.ww.", ".ww.ww.", "..www..", "..www..",
          "...w..."],
    "o": [".......", ".......", "..www..", ".ww.ww.", "ww...ww", "ww...ww", "ww...ww", ".ww.ww.",
          "..www.."],
    "r": [".......", ".......", "ww.www.", "wwww.ww", "www....", "ww.....", "ww.....", "ww.....",
          "ww....."],
    "l": [".www...", "..ww...", "..ww...", "..ww...", "..ww...", "..ww...", "..ww...", "..ww...",
          ".wwww.."],
}


def background():
    pal = {"g": (128, 128, 128), "c": (0, 255, 255), "n": (0, 0, 128), "w": (255, 255, 255),
           "k": (0, 0, 64), "s": (72, 72, 72)}
    cv = Canvas(128, 64, "g")
    # four cyan lines edged in dark blue
    for y0 in (10, 24, 38, 52):
        cv.rect(0, y0, 127, y0, "n")
        cv.rect(0, y0 + 1, 127, y0 + 2, "c")
        cv.rect(0, y0 + 3, 127, y0 + 3, "n")
    # "Vorl": 4-pixel cells, slanted, outlined
    scale, word, gap = 4, "Vorl", 1
    mask = Canvas(128, 64, 0)
    width = sum(7 for _ in word) * scale + (len(word) - 1) * gap * scale
    x0 = (128 - width) // 2 - 2
    y0 = (64 - 9 * scale) // 2
    for n, ch in enumerate(word):
        gx = x0 + n * (7 + gap) * scale
        for j, row in enumerate(GLYPHS[ch]):
            for i, v in enumerate(row):
                if v == "w":
                    for yy in range(scale):
                        y = y0 + j * scale + yy
                        shear = (y0 + 9 * scale - y) * 0.3
                        for xx in range(scale):
                            mask.set(int(gx + i * scale + xx + shear), y, 1)
    # a shadow, the outline, then the letters
    for y in range(64):
        for x in range(128):
            if mask.get(x, y) == 0 and any(
                    0 <= x - 2 + dx < 128 and 0 <= y - 2 + dy < 64 and mask.get(x - 2 + dx, y - 2 + dy)
                    for dx in (0,) for dy in (0,)):
                cv.set(x, y, "s")
    for y in range(64):
        for x in range(128):
            if mask.get(x, y) == 0 and any(
                    0 <= x + dx < 128 and 0 <= y + dy < 64 and mask.get(x + dx, y + dy)
                    for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                cv.set(x, y, "k")
    for y in range(64):
        for x in range(128):
            if mask.get(x, y):
                cv.set(x, y, "w")
    write_xpm("background.xpm", cv, pal)


if __name__ == "__main__":
    toolbar()
    icon(32, "icon128.xpm")
    icon(16, "icon128-16.xpm")
    icon(32, "icon129.xpm", doc=True)
    background()
