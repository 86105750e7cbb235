#!/usr/bin/env python3
"""Independent reference renderer for vorl's --export .trace output.

Reads a grid file, builds the same view state that a fresh view gets (no stored settings),
applies the command-line options and writes the drawing calls of one pass as trace records.
Every formula is evaluated in the order of its terms as the drawing code must evaluate it, so
that the double arithmetic and the truncations agree bit for bit.

Usage: vorl_reference.py OUT.trace [options] FILE   (options as for vorl --export)
"""
import math
import os
import re
import sys

INT_MAX = 2147483647
INT_MIN = -2147483648


def itrunc(v):
    """Double to 32-bit int: toward zero, NaN to 0, saturating."""
    if v != v:
        return 0
    if v >= INT_MAX:
        return INT_MAX
    if v <= INT_MIN:
        return INT_MIN
    return int(v)


def wrap32(v):
    """Two's-complement 32-bit wrap-around of an integer sum (device coordinates are int)."""
    return ((v + 2 ** 31) % 2 ** 32) - 2 ** 31


def idiv(a, b):
    """Integer division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def cfmt(fmt, v):
    """printf-style formatting of one double, with C's spelling of inf and nan."""
    if v != v:
        m = re.search(r'%(\d*)(?:\.\d+)?f', fmt)
        width = int(m.group(1)) if m.group(1) else 0
        s = ('-nan' if math.copysign(1.0, v) < 0 else 'nan')
        return fmt[:m.start()] + s.rjust(width) + fmt[m.end():]
    return fmt % v


def csin(x):
    """sin as the C library has it: NaN for infinities instead of an exception."""
    return math.sin(x) if math.isfinite(x) else math.nan


def ccos(x):
    return math.cos(x) if math.isfinite(x) else math.nan


# ---------------------------------------------------------------- loader

_NUM = re.compile(rb'[ \t\n\v\f\r]*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eEdD][+-]?[0-9]+)?)')


def atof(b):
    m = _NUM.match(b)
    if not m:
        return 0.0
    s = m.group(1).replace(b'd', b'e').replace(b'D', b'e').decode('ascii')
    try:
        return float(s)
    except OverflowError:  # pragma: no cover - float() returns inf rather than raising
        return math.inf


def _scan(text):
    """Yield (value_text, ends_line) for every value that has a separator."""
    i, n = 0, len(text)
    while i < n:
        while i < n and text[i] == 0x20:
            i += 1
        j = i
        while j < n and text[j] not in (0x2C, 0x20, 0x0A):
            j += 1
        if j >= n:
            return
        yield text[i:j], text[j] == 0x0A
        i = j + 1


def load_grid(path):
    """Returns (rows, cols, cells, vmin, vmax) or None for a document without a grid."""
    with open(path, 'rb') as f:
        data = f.read()
    if not data:
        return None
    nul = data.find(b'\0')
    text = data if nul < 0 else data[:nul]
    rows, cols, cur = 0, 0, 0
    for _, eol in _scan(text):
        cur += 1
        if eol:
            rows += 1
            cols = max(cols, cur)
            cur = 0
    if rows * cols < 4:
        return None
    cells = [0.0] * (rows * cols)   # cells a short row leaves unfilled hold 0.0
    r, c = 0, 0
    for vt, eol in _scan(text):
        if r >= rows:
            break       # values after the last line feed are not part of the grid
        cells[r * cols + c] = atof(vt[:127])
        c += 1
        if eol:
            r += 1
            c = 0
    vmin = vmax = cells[0]
    for v in cells[1:]:
        if v < vmin:
            vmin = v
        elif v > vmax:
            vmax = v
    return rows, cols, cells, vmin, vmax


# ---------------------------------------------------------------- ramps

def colour_ramp():
    ramp = []
    for i in range(1024):
        if i < 256:
            r, g, b = 0, i, 255
        elif i < 512:
            r, g, b = 0, 255, 511 - i
        elif i < 768:
            r, g, b = i - 512, 255, 0
        else:
            r, g, b = 255, 1023 - i, 0
        ramp.append(r | (g << 8) | (b << 16))
    return ramp


def grey_ramp():
    out = []
    for i in range(256):
        g = 96 + i // 2
        out.append(g | (g << 8) | (g << 16))
    return out


RAMP = colour_ramp()
GREY = grey_ramp()


def col(cr):
    return '#%02x%02x%02x' % (cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF)


def pen(cr, width=0):
    return '%s:%d' % (col(cr), width)


def quote(s):
    s = s.replace('\\', '\\\\').replace('"', '\\"')
    s = s.replace('\t', '\\t').replace('\n', '\\n').replace('\r', '\\r')
    return '"' + s + '"'


def nbytes(s):
    """Byte length in the code page of the fonts (full-width characters take two)."""
    try:
        return len(s.encode('cp932'))
    except UnicodeEncodeError:
        return sum(len(ch.encode('cp932', errors='replace')) for ch in s)


# ---------------------------------------------------------------- view

class View:
    def __init__(self, grid, title):
        rows, cols, cells, vmin, vmax = grid
        self.rows, self.cols, self.cells = rows, cols, cells
        self.zoom = 1.0
        self.yscale = 1.0
        self.ax, self.ay, self.az = 337.5, 45.0, 0.0
        self.fore, self.back, self.ccol = 0x800000, 0xFFFFFF, 0xFF0000
        self.ccolor, self.border, self.fill, self.layer = 1, 1, 0, 7
        self.axes = ('X', 'Y', 'Z')
        # initial update
        self.c0, self.r0, self.c1, self.r1 = 0, 0, cols - 1, rows - 1
        self.zmin, self.zmax = vmin, vmax
        self.cmin, self.cmax = self.zmin, self.zmax
        d = self.zmax - self.zmin
        self.pitch = d * 0.1
        a = cols / d if d != 0 else math.copysign(math.inf, cols)
        b = rows / d if d != 0 else math.copysign(math.inf, rows)
        self.zscale = a if a < b else b
        if self.zscale > 1.0:
            self.zscale = 1.0
        self.title = title
        self.cw, self.ch = 800, 600
        self.paper = None

    # projection ---------------------------------------------------
    def proj(self, dx, dy, dz):
        R = self.R
        X = itrunc(self.scale * (R[0] * dx - R[1] * dz + R[2] * dy))
        Y = itrunc(self.scale * (R[3] * dx + R[4] * dz + R[5] * dy))
        return X, Y

    def rot(self, dx, dy, dz):
        R = self.R
        return (R[0] * dx - R[1] * dz + R[2] * dy,
                R[3] * dx + R[4] * dz + R[5] * dy,
                R[6] * dx + R[7] * dz + R[8] * dy)

    def proj_point(self, c, r, v):
        dx = c - self.cx
        dy = (self.cy - r) * self.yscale
        dz = (v - self.cz) * self.zscale
        return self.proj(dx, dy, dz)

    # passes -------------------------------------------------------
    def draw(self):
        out = ['vorl-trace 1',
               'page %d %d printing=%d' % (self.cw, self.ch, 1 if self.paper else 0)]
        if self.c1 - self.c0 < 1 or self.r1 - self.r0 < 1:
            out.append('end')
            return out
        self.prepare(out)
        self.mesh(out)
        if self.layer & 1:
            self.box(out)
        if self.layer & 2:
            self.draw_title(out)
        if (self.layer & 4) and self.ccolor != 0 and self.pitch > 0:
            self.legend(out)
        out.append('noclip')
        if self.paper:
            a = itrunc(0.5 * self.pw)
            b = itrunc(0.5 * self.ph)
            p = pen(self.fore, 5)
            for (x1, y1, x2, y2) in ((-a, -b, a, -b), (a, -b, a, b), (a, b, -a, b), (-a, b, -a, -b)):
                out.append('line %d %d %d %d pen=%s' % (x1, y1, x2, y2, p))
        out.append('end')
        return out

    def prepare(self, out):
        cw, ch = self.cw, self.ch
        if self.paper:
            wmm, hmm = self.paper
            f = 10 if (wmm >= 327 or hmm >= 327) else 100
            PW, PH = wmm * f, hmm * f
            k = min(PW / cw, PH / ch)
            pw, ph = cw * k, ch * k
            self.pw, self.ph = 0.8 * pw, 0.8 * ph
        else:
            self.pw, self.ph = float(cw), float(ch)
        a = self.pw / (self.c1 - self.c0)
        b = self.ph / (self.r1 - self.r0)
        self.scale = (a if a < b else b) * self.zoom
        hx = itrunc(0.5 * self.pw)
        hy = itrunc(0.5 * self.ph)
        out.append('rect %d %d %d %d pen=%s brush=%s' % (
            -(hx + 1), hy + 1, hx + 1, -(hy + 1), pen(self.back), col(self.back)))
        out.append('clip %d %d %d %d' % (-(hx + 1), hy + 1, hx + 1, -(hy + 1)))
        out.append('status 1 "%s"' % cfmt('X=%6.2f', self.ax))
        out.append('status 2 "%s"' % cfmt('Y=%6.2f', self.ay))
        out.append('status 3 "%s"' % cfmt('Z=%6.2f', self.az))
        out.append('status 4 "%s"' % cfmt('V=%6.3f', self.zscale))
        out.append('status 5 "%s"' % cfmt('Zoom=%7.4f', self.zoom))
        self.cx = self.c0 + (self.c1 - self.c0) * 0.5
        self.cy = self.r0 + (self.r1 - self.r0) * 0.5
        self.cz = self.zmin + (self.zmax - self.zmin) * 0.5
        rad = math.atan(1) / 45
        sX, cX = csin(self.ax * rad), ccos(self.ax * rad)
        sY, cY = csin(self.ay * rad), ccos(self.ay * rad)
        sZ, cZ = csin(self.az * rad), ccos(self.az * rad)
        self.R = [cY * cZ - sX * sY * sZ,
                  cX * sZ,
                  sY * cZ + sX * cY * sZ,
                  cY * sZ + sX * sY * cZ,
                  cX * cZ,
                  sY * sZ - sX * cY * cZ,
                  -cX * sY,
                  sX,
                  cX * cY]

    def mesh(self, out):
        kfill = 1023 / (self.zmax - self.zmin) if self.zmax != self.zmin else math.inf
        meshpen = self.fore if self.border else self.back
        mp = pen(meshpen)
        self.first = self.zmin if self.zmin > self.cmin else self.cmin
        self.last = self.zmax if self.zmax < self.cmax else self.cmax
        span = self.cmax - self.cmin
        self.kc = 1023 / span if span != 0 else math.copysign(math.inf, 1.0)
        cells, ncols = self.cells, self.cols
        for r in range(self.r0, self.r1):
            for c in range(self.c0, self.c1):
                va = cells[r * ncols + c]
                vb = cells[r * ncols + c + 1]
                vc = cells[(r + 1) * ncols + c + 1]
                vd = cells[(r + 1) * ncols + c]
                x0 = c - self.cx
                x1 = x0 + 1
                y0 = (self.cy - r) * self.yscale
                y1 = y0 - self.yscale
                inside = all(self.zmin <= v <= self.zmax for v in (va, vb, vc, vd))
                if inside:
                    corners = ((x0, y0, va), (x1, y0, vb), (x1, y1, vc), (x0, y1, vd))
                    P = [self.proj(x, y, (v - self.cz) * self.zscale) for (x, y, v) in corners]
                    pts = ' '.join('%d %d' % p for p in P)
                    fs = self.fill
                    if fs == 0:
                        if self.border:
                            out.append('polyline pen=%s 5 %s %d %d' % (mp, pts, P[0][0], P[0][1]))
                    elif fs == 1:
                        out.append('polygon pen=%s brush=%s 4 %s' % (mp, col(self.back), pts))
                    elif fs in (2, 3):
                        crf = None
                        if fs == 2:
                            mean = (va + vb + vc + vd) * 0.25
                            idx = itrunc((mean - self.zmin) * kfill)
                            idx = min(max(idx, 0), 1023)
                            crf = RAMP[idx]
                        else:
                            A = self.rot(*self._off(corners[0]))
                            C = self.rot(*self._off(corners[2]))
                            D = self.rot(*self._off(corners[3]))
                            e1 = (A[0] - C[0], A[1] - C[1], A[2] - C[2])
                            e2 = (C[0] - D[0], C[1] - D[1], C[2] - D[2])
                            nX = e1[2] * e2[1] - e2[2] * e1[1]
                            nY = e2[2] * e1[0] - e1[2] * e2[0]
                            nD = e1[1] * e2[0] - e2[1] * e1[0]
                            ln = math.sqrt(nX * nX + nY * nY + nD * nD)
                            s = nD / ln if ln != 0 else math.nan
                            if not (s < 0 or s != s):
                                idx = min(max(itrunc(255 * s), 0), 255)
                                crf = GREY[idx]
                        if crf is not None:
                            fp = mp if self.border else pen(crf)
                            out.append('polygon pen=%s brush=%s 4 %s' % (fp, col(crf), pts))
                self.contours(out, va, vb, vc, vd, x0, y0)

    def _off(self, corner):
        x, y, v = corner
        return x, y, (v - self.cz) * self.zscale

    def contours(self, out, va, vb, vc, vd, x0, y0):
        if not (self.pitch > 0):
            return
        ys = self.yscale
        x1 = x0 + 1
        y1 = y0 - ys
        L = self.first
        count = 0
        while L <= self.last:
            pts = []
            if (L >= va) != (L >= vb):
                t = (L - va) / (vb - va)
                pts.append((x0 + t, y0))
            if (L >= vb) != (L >= vc):
                t = (L - vb) / (vc - vb)
                pts.append((x1, y0 - t * ys))
            if (L >= vc) != (L >= vd):
                t = (L - vc) / (vd - vc)
                pts.append((x1 - t, y1))
            if (L >= vd) != (L >= va):
                t = (L - vd) / (va - vd)
                pts.append((x0, y1 + t * ys))
            if len(pts) >= 2:
                if len(pts) == 4:
                    pts.append(pts[0])
                dz = (L - self.cz) * self.zscale
                P = [self.proj(x, y, dz) for (x, y) in pts]
                if self.ccolor:
                    idx = itrunc((L - self.first) * self.kc)
                    idx = min(max(idx, 0), 1023)
                    cr = RAMP[idx]
                else:
                    cr = self.ccol
                out.append('polyline pen=%s %d %s' % (pen(cr), len(P), ' '.join('%d %d' % p for p in P)))
            nl = L + self.pitch
            count += 1
            if nl == L or count >= self.max_levels:
                break
            L = nl

    max_levels = 1000000

    def box(self, out):
        w_pen = pen(0xFF00FF, 3 if self.paper else 1)
        P = []
        for (c, r, v) in ((self.c0, self.r1, self.zmin), (self.c1, self.r1, self.zmin),
                          (self.c1, self.r1, self.zmax), (self.c0, self.r1, self.zmax),
                          (self.c0, self.r0, self.zmin), (self.c1, self.r0, self.zmin),
                          (self.c1, self.r0, self.zmax), (self.c0, self.r0, self.zmax)):
            P.append(self.proj_point(c, r, v))
        for loop in ((0, 1, 2, 3, 0), (4, 0, 3, 7, 4), (1, 5, 6, 2, 1), (5, 4, 7, 6, 5)):
            for a, b in zip(loop, loop[1:]):
                out.append('line %d %d %d %d pen=%s' % (P[a][0], P[a][1], P[b][0], P[b][1], w_pen))
        h = itrunc(self.pw * (1 / 59.4))
        if h < 2:
            h = 2
        w = idiv(h, 2)

        def mid(a, b):
            return (idiv(wrap32(P[a][0] + P[b][0]), 2), idiv(wrap32(P[a][1] + P[b][1]), 2))

        def right(p, s, dy=0):
            return (wrap32(p[0] + w), wrap32(p[1] + dy), s)

        def left(p, s, dy=0):
            return (wrap32(p[0] - (nbytes(s) + 1) * w), wrap32(p[1] + dy), s)

        sc0, sc1 = '%d' % self.c0, '%d' % self.c1
        sr0, sr1 = '%d' % self.r0, '%d' % self.r1
        sz0, sz1 = cfmt('%.3f', self.zmin), cfmt('%.3f', self.zmax)
        AX, AY, AZ = self.axes
        if P[0][0] > P[4][0]:
            texts = [right(P[0], sc0), right(P[1], sc1), right(mid(0, 1), AX),
                     left(P[0], sr1), left(P[4], sr0), left(mid(0, 4), AY),
                     left(P[4], sz0, h), left(P[7], sz1), left(mid(4, 7), AZ, w)]
        else:
            texts = [left(P[0], sc0), left(P[1], sc1), left(mid(0, 1), AX),
                     right(P[1], sr1), right(P[5], sr0), right(mid(1, 5), AY),
                     right(P[5], sz0, h), right(P[6], sz1), right(mid(5, 6), AZ, w)]
        for (x, y, s) in texts:
            out.append('text %d %d color=%s font=%d:%d:0 %s' % (x, y, col(self.fore), h, w, quote(s)))

    def draw_title(self, out):
        h = itrunc(self.pw * (1 / 29.7))
        if h < 2:
            h = 2
        w = idiv(h, 2)
        n = nbytes(self.title)
        x = -idiv(n * w, 2)
        y = itrunc(self.ph * 0.5 - h * 0.5)
        out.append('text %d %d color=%s font=%d:%d:1 %s' % (x, y, col(self.fore), h, w, quote(self.title)))

    def legend(self, out):
        h = itrunc(self.pw * (1 / 59.4))
        if h < 2:
            h = 2
        w = idiv(h, 2)
        xL = itrunc(self.pw * 0.5) - 15 * w
        xR = xL + 4 * w
        yB = 2 * h
        yT = itrunc(self.ph * 0.5) - 4 * h
        L = yB - yT
        s = L * (1 / 1023)
        for i in range(1024):
            y = yB - itrunc(i * s)
            out.append('line %d %d %d %d pen=%s' % (xL, y, xR, y, pen(RAMP[i])))
        x = xL + 5 * w
        q = L * 0.25
        d = (self.cmax - self.cmin) * 0.25
        for k in range(5):
            out.append('text %d %d color=%s font=%d:%d:0 %s' % (
                x, yB + w - itrunc(k * q), col(self.fore), h, w,
                quote(cfmt('%.3f', self.cmin + k * d))))


# ---------------------------------------------------------------- command line

def _floats(s, n):
    parts = s.split(',')
    if len(parts) != n:
        raise ValueError(s)
    return [float(p) for p in parts]


def _size(s):
    w, h = s.lower().split('x')
    return int(w), int(h)


# Options that set one attribute of the view, by the conversion of their value.
_FLOAT_OPTIONS = {'--zoom': 'zoom', '--zscale': 'zscale', '--yscale': 'yscale'}
_INT_OPTIONS = {'--contour-type': 'ccolor', '--fill': 'fill', '--border': 'border',
                '--layer': 'layer'}
_COLOUR_OPTIONS = {'--fore': 'fore', '--back': 'back', '--contour-color': 'ccol'}


def render(path, opts):
    """opts: list of (name, value) pairs in command-line order."""
    grid = load_grid(path)
    title = os.path.basename(path)
    if grid is None:
        d = dict(opts)
        cw, ch = _size(d['--size']) if '--size' in d else (800, 600)
        return ['vorl-trace 1', 'page %d %d printing=%d' % (cw, ch, 1 if '--paper' in d else 0), 'end']
    v = View(grid, title)
    for k, val in opts:
        if k == '--size':
            v.cw, v.ch = _size(val)
        elif k == '--paper':
            v.paper = _size(val)
        elif k == '--angles':
            v.ax, v.ay, v.az = _floats(val, 3)
        elif k in _FLOAT_OPTIONS:
            setattr(v, _FLOAT_OPTIONS[k], float(val))
        elif k in _INT_OPTIONS:
            setattr(v, _INT_OPTIONS[k], int(val))
        elif k in _COLOUR_OPTIONS:
            setattr(v, _COLOUR_OPTIONS[k], int(val, 0))
        elif k == '--range':
            v.c0, v.r0, v.c1, v.r1 = [int(x) for x in val.split(',')]
        elif k == '--zrange':
            v.zmin, v.zmax = _floats(val, 2)
        elif k == '--contour':
            v.cmin, v.cmax, v.pitch = _floats(val, 3)
        elif k == '--title':
            v.title = val
        elif k == '--axes':
            v.axes = tuple(val.split(','))
        else:
            raise ValueError('unknown option ' + k)
    return v.draw()


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    rest = argv[2:]
    opts = []
    i = 0
    while i < len(rest) - 1:
        opts.append((rest[i], rest[i + 1]))
        i += 2
    lines = render(rest[-1], opts)
    with open(out, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
