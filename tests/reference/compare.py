#!/usr/bin/env python3
"""Runs vorl --export and the reference renderer over a table of cases and compares the traces.

Cases: the shipped samples, the grids under /work/shared/data (when present), hand-picked
option sets and seeded random grids with random options. Prints the first differing line of
every case that differs and exits 1 if any did.

    compare.py --vorl PATH [--quick] [--seed N] [--count N] [--keep DIR]
"""
import argparse
import glob
import os
import random
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import vorl_reference  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))

# Option sets tried on every fixed grid (samples and data files).
FIXED_OPTIONS = [
    [],
    ['--fill', '1'],
    ['--fill', '2', '--border', '0'],
    ['--fill', '3'],
    ['--fill', '3', '--border', '0', '--angles', '270,0,0'],
    ['--fill', '7'],
    ['--yscale', '0.3', '--zoom', '1e5', '--fill', '2', '--angles', '30.1,50.7,10.3'],
    ['--paper', '210x297'],
    ['--paper', '297x420', '--fill', '2'],
    ['--paper', '327x100', '--size', '401x301'],
    ['--paper', '326x326', '--fill', '3'],
    ['--size', '10x10'],
    ['--size', '401x301', '--angles', '337.5,225,0'],
    ['--angles', '0,0,90', '--zoom', '0.8'],
    ['--angles', '22.5,45,0', '--fill', '3'],
    ['--contour-type', '0', '--contour-color', '0x00ff00'],
    ['--contour', '5,1,1'],
    ['--contour', '0,0,0'],
    ['--layer', '0'],
    ['--layer', '5', '--title', '標高ﾃｽﾄ'],
    ['--title', 'a"b\\c', '--axes', 'Col,,Val'],
    ['--fore', '0x123456', '--back', '0x000000', '--fill', '1', '--border', '0'],
    ['--yscale', '2.5', '--zscale', '3'],
    ['--contour', '2,2,1'],
    ['--range', '1,1,1,3'],
    ['--range', '0,0,1,1', '--fill', '2'],
    ['--zrange', '5,5', '--fill', '2'],
    ['--zrange', '9,1'],
]

# Options with non-finite or out-of-range values, tried on the first sample grid.
SPECIAL_OPTIONS = [
    ['--zrange', 'nan,nan'], ['--zrange', '-inf,inf', '--fill', '2'], ['--zrange', '0,nan', '--fill', '2'],
    ['--zrange', 'nan,1', '--fill', '3'], ['--contour', '-inf,inf,1'], ['--contour', '0,1,inf'],
    ['--contour', '0,1,nan'], ['--contour', '1,nan,1'], ['--contour', 'nan,3,0.5'],
    ['--angles', 'nan,0,0'], ['--angles', '0,inf,0'], ['--angles', '1e300,45,0'],
    ['--angles', '-22.5,720,0'], ['--zoom', 'inf'], ['--zoom', '0'], ['--zoom', '-1'], ['--zoom', 'nan'],
    ['--zscale', 'nan'], ['--zscale', '-nan'], ['--yscale', 'inf'], ['--yscale', 'nan'],
    ['--layer', '15'], ['--layer', '-1'], ['--fill', '-1'], ['--fill', '4'],
    ['--size', '0x0'], ['--size', '100000x3'], ['--paper', '5000x5000'], ['--fore', '0xff123456'],
    ['--title', 'a\tb\nc\rd\x01e\x7ff\\"'],
]

# Hand-written grid texts for the loader rules; the grid is drawn with the default options.
LOADER_TEXTS = [
    b'1 2 3\n4 5 6\n',
    b'5,-1\n3,9\n',
    b'1 2\r\n3 4\r\n',
    b'1 2 \n3 4 \n',
    b'1,,2\n3,4,5\n',
    b'  1 2\n3 4\n',
    b'1 2\n\n3 4\n',
    b'1 2\n3 4\n5 6',
    b'1 2 3 4',
    b'1 2 3\n',
    b'1 2 3 4\n',
    b'1\n2\n3\n4\n',
    b'1\t2\n3\t4\n',
    b'1e3 2D2 -.5 +7\n0 0 0 0\n',
    b'abc 2\nx1 4\n',
    b'1 2 \r\n3 4 5\n',
    b'1 2\n3 4\x005 6\n7 8\n',
    b'1e400 2\n3 -1e400\n',
    b'1.7e308 1.7e308 0\n1.7e308 -1.7e308 1\n0 1 2\n',
    b'1e-400 5.\n.25e1 7e\n',
    b'1;2 3\n4 5 6\n7,8 9\n',
    b',,\n,,\n',
    b'  \n \n1 2\n3 4\n',
    (b'1' * 127) + b' 2\n3 4\n',
]


def grid_text(cols, rows, f):
    return ''.join(' '.join(repr(float(f(c, r))) for c in range(cols)) + '\n' for r in range(rows))


# Worked examples checked against vorl alone, independently of the reference renderer:
# (grid text, options, texts that must start a line, texts that must not start one); a text
# beginning with a blank may stand anywhere in a line.
EXAMPLES = [
    (grid_text(21, 11, lambda c, r: c + r), ['--size', '400x300'],
     ['rect -201 151 201 -151 pen=#ffffff:0 brush=#ffffff', 'clip -201 151 201 -151'], []),
    (grid_text(21, 11, lambda c, r: c + r), ['--size', '401x301'],
     ['rect -201 151 201 -151 '], []),
    (grid_text(21, 11, lambda c, r: c + r), ['--size', '400x300', '--paper', '210x297'],
     ['page 400 300 printing=1', 'line -8400 -6300 8400 -6300 pen=#000080:5',
      'line -8400 6300 -8400 -6300 pen=#000080:5'], []),
    (grid_text(10, 10, lambda c, r: (c * r) % 6), [],
     ['status 1 "X=337.50"', 'status 2 "Y= 45.00"', 'status 3 "Z=  0.00"',
      'status 4 "V= 1.000"', 'status 5 "Zoom= 1.0000"'], []),
    (grid_text(100, 50, lambda c, r: 1000.0 * ((c + r) % 2)), [], ['status 4 "V= 0.050"'], []),
    ('2 4\n8 6\n', ['--zrange', '0,10', '--fill', '2'], ['polygon pen=#000080:0 brush=#00ff00 4 '], []),
    ('10 10\n10 10\n', ['--zrange', '0,10', '--fill', '2', '--border', '0'],
     ['polygon pen=#ff0000:0 brush=#ff0000 4 '], []),
    ('1 1\n1 1\n', ['--fill', '3'], ['polygon pen=#000080:0 brush=#909090 4 '], []),
    ('1 1\n1 1\n', ['--fill', '3', '--angles', '270,0,0'], ['polygon pen=#000080:0 brush=#dfdfdf 4 '], []),
    ('1 1\n1 1\n', ['--fill', '3', '--angles', '22.5,45,0'], [], ['polygon ']),
    ('1 0\n1 0\n', ['--fill', '3'], ['polygon pen=#000080:0 brush=#bdbdbd 4 '], []),
    ('0 1\n0 1\n', ['--fill', '3'], [], ['polygon ']),
    ('1 2\n3 4\n', ['--fill', '7'], [], ['polygon ', 'polyline pen=#000080']),
    ('1 2\n3 4\n', ['--fill', '0', '--border', '0'], ['polyline pen=#0000ff:0 2 '], ['polyline pen=#000080']),
    ('-1 11\n-1 11\n', ['--contour', '0,10,2.5', '--layer', '0'],
     ['polyline pen=#0000ff:0 2 ', 'polyline pen=#00ffff:0 2 ', 'polyline pen=#00ff00:0 2 ',
      'polyline pen=#ffff00:0 2 ', 'polyline pen=#ff0000:0 2 '], []),
    ('-1 11\n11 -1\n', ['--contour', '0,10,2.5', '--layer', '0'], ['polyline pen=#00ff00:0 5 '], []),
    ('-1 11\n-1 11\n', ['--contour', '0,10,2.5', '--contour-type', '0', '--layer', '7'],
     ['polyline pen=#0000ff:0 2 '], ['polyline pen=#00ff00', 'line 310 26 334 26 ']),
    (grid_text(3, 3, lambda c, r: c * 5), ['--title', 'abcdefgh'],
     ['text -52 287 color=#000080 font=26:13:1 "abcdefgh"', 'line 310 26 334 26 pen=#0000ff:0',
      'line 310 248 334 248 pen=#ff0000:0', 'text 340 32 color=#000080 font=13:6:0 "0.000"',
      'text 340 254 color=#000080 font=13:6:0 "10.000"'], []),
    (grid_text(3, 3, lambda c, r: c * 5), ['--title', 'abcdefg'], ['text -45 287 '], []),
    (grid_text(3, 3, lambda c, r: c * 5), ['--size', '100x100'], [' font=2:1:0 ', ' font=3:1:1 '], []),
    (grid_text(3, 3, lambda c, r: c - 1.5), ['--layer', '1'],
     [' "-1.500"', ' "0.500"', 'line ', ' pen=#ff00ff:1'], [' font=26:13:1 ']),
    (grid_text(3, 3, lambda c, r: c - 1.5), ['--paper', '297x420'], [' pen=#ff00ff:3'], []),
    ('1 2 3 4\n', [], ['end'], ['rect ']),
]


def check_examples(vorl, tmp, env):
    failures = 0
    for i, (text, opts, present, absent) in enumerate(EXAMPLES):
        path = os.path.join(tmp, 'example%02d.txt' % i)
        with open(path, 'w', encoding='ascii') as f:
            f.write(text)
        out = os.path.join(tmp, 'example.trace')
        cmd = [vorl, '--export', out] + opts + [path]
        p = subprocess.run(cmd, env=env, capture_output=True, timeout=60)
        lines = open(out, encoding='utf-8').read().splitlines() if p.returncode == 0 else []
        def has(x):
            return any((x in l) if x.startswith(' ') else l.startswith(x) for l in lines)
        bad = [('missing', x) for x in present if not has(x)]
        bad += [('unexpected', x) for x in absent if has(x)]
        if p.returncode != 0:
            bad.append(('rc', str(p.returncode)))
        for what, x in bad:
            failures += 1
            print('EXAMPLE %d: %s %r: %s' % (i, what, x, ' '.join(shlex.quote(c) for c in cmd)))
    return failures


def fixed_grids():
    files = sorted(glob.glob(os.path.join(REPO, 'samples', '*.txt')))
    files += sorted(glob.glob('/work/shared/data/*.txt'))
    return files


def fmt(v):
    return repr(v) if isinstance(v, float) else str(v)


def random_grid(rng):
    cols = rng.randint(2, 30)
    rows = rng.randint(2, 20)
    if rng.random() < 0.3:
        cols, rows = rng.choice([(2, 2), (3, 2), (2, 3), (1, 4), (4, 1), (5, 1)])
    kind = rng.choice(['int', 'int', 'float', 'flat', 'neg', 'huge', 'wave', 'edge'])
    vals = []
    for r in range(rows):
        row = []
        for c in range(cols):
            if kind == 'int':
                v = rng.randint(0, 5)
            elif kind == 'float':
                v = round(rng.uniform(-50, 150), rng.randint(0, 4))
            elif kind == 'flat':
                v = 3.25
            elif kind == 'neg':
                v = rng.uniform(-1e4, -1)
            elif kind == 'huge':
                v = rng.choice([1e300, -1e300, 0, 1, 2.5, 1e-300, 7])
            elif kind == 'edge':
                v = rng.choice(['1e400', '-1e400', '1.7e308', '-1.7e308', '0', '1', '2D1', 'x', ''])
            else:
                v = ((r - rows / 2) ** 2 - (c - cols / 2) ** 2) / 3.0
            row.append(v)
        vals.append(row)
    sep = rng.choice([' ', ',', ', ', '  '])
    eol = rng.choice(['\n', '\n', '\r\n'])
    lines = [sep.join(fmt(v) for v in row) for row in vals]
    text = eol.join(lines) + eol
    if rng.random() < 0.15:
        text += '9 9 9'          # text after the last line feed is not part of the grid
    if rng.random() < 0.1 and rows > 2:
        parts = text.split('\n')
        parts[1] = ' '.join(parts[1].replace(',', ' ').split()[:max(1, cols // 2)])   # short row
        text = '\n'.join(parts)
    return text, cols, rows


def random_options(rng, cols, rows):
    o = []
    if rng.random() < 0.5:
        o += ['--size', rng.choice(['800x600', '401x301', '10x10', '640x480', '1023x257', '300x900', '1x1', '2x3', '3000x2000', '800x100'])]
    if rng.random() < 0.3:
        o += ['--paper', rng.choice(['210x297', '297x420', '327x100', '326x326', '100x50', '420x297', '10x10', '1x400'])]
    if rng.random() < 0.7:
        if rng.random() < 0.6:
            a = [rng.randrange(16) * 22.5 for _ in range(3)]
        else:
            a = [round(rng.uniform(0, 360), rng.randint(0, 6)) for _ in range(3)]
        if rng.random() < 0.5:
            a[2] = 0.0
        o += ['--angles', ','.join(fmt(x) for x in a)]
    if rng.random() < 0.3:
        o += ['--zoom', fmt(rng.choice([0.5, 0.8, 1.25, 2.0, 0.1, 1e6, 1e-9, round(rng.uniform(0.2, 3), 3)]))]
    if rng.random() < 0.3:
        o += ['--zscale', fmt(rng.choice([0.0, 0.05, 1.5, 10.0, -2.0, 1e200, round(rng.uniform(0, 5), 3)]))]
    if rng.random() < 0.3:
        o += ['--yscale', fmt(rng.choice([0.5, 2.0, 1.0, 0.0, -1.0, 0.3, 1.7, round(rng.uniform(0.1, 4), 3)]))]
    if rng.random() < 0.3 and cols > 1 and rows > 1:
        c0 = rng.randrange(cols - 1)
        c1 = rng.randrange(c0 + 1, cols)
        r0 = rng.randrange(rows - 1)
        r1 = rng.randrange(r0 + 1, rows)
        o += ['--range', '%d,%d,%d,%d' % (c0, r0, c1, r1)]
    if rng.random() < 0.3:
        lo = round(rng.uniform(-20, 100), 2)
        hi = round(lo + rng.uniform(-5, 120), 2)
        o += ['--zrange', '%s,%s' % (fmt(lo), fmt(hi))]
    if rng.random() < 0.4:
        lo = round(rng.uniform(-20, 100), 2)
        hi = round(lo + rng.uniform(-10, 120), 2)
        pitch = rng.choice([0.0, -1.0, 0.5, 2.5, 10.0, 0.01, round(rng.uniform(0.1, 30), 3)])
        o += ['--contour', '%s,%s,%s' % (fmt(lo), fmt(hi), fmt(pitch))]
    if rng.random() < 0.3:
        o += ['--contour-type', rng.choice(['0', '1'])]
    if rng.random() < 0.6:
        o += ['--fill', rng.choice(['0', '1', '2', '3', '3', '7'])]
    if rng.random() < 0.3:
        o += ['--border', rng.choice(['0', '1'])]
    if rng.random() < 0.4:
        o += ['--layer', str(rng.randrange(8))]
    if rng.random() < 0.2:
        o += ['--title', rng.choice(['', 'Test', '標高ﾃｽﾄ', 'a "q" \\ b', 'ﾃﾞｰﾀ 1'])]
    if rng.random() < 0.15:
        o += ['--axes', rng.choice(['Col,Row,Val', ',,', '東,北,高さ'])]
    if rng.random() < 0.15:
        o += ['--fore', rng.choice(['0x000000', '0x00ff00', '0x123456'])]
    if rng.random() < 0.15:
        o += ['--back', rng.choice(['0x000000', '0xc0c0c0'])]
    return o


def pairs(opts):
    return [(opts[i], opts[i + 1]) for i in range(0, len(opts), 2)]


def run_case(vorl, grid, opts, tmp, env):
    out = os.path.join(tmp, 'vorl.trace')
    if os.path.exists(out):
        os.remove(out)
    cmd = [vorl, '--export', out] + opts + [grid]
    p = subprocess.run(cmd, env=env, capture_output=True, timeout=120)
    if p.returncode != 0 or not os.path.exists(out):
        return cmd, 'vorl failed (rc=%d): %s' % (p.returncode, p.stderr.decode(errors='replace').strip())
    with open(out, encoding='utf-8') as f:
        got = f.read().splitlines()
    want = vorl_reference.render(grid, pairs(opts))
    if got == want:
        return cmd, None
    for i in range(max(len(got), len(want))):
        g = got[i] if i < len(got) else '<missing>'
        w = want[i] if i < len(want) else '<missing>'
        if g != w:
            return cmd, 'line %d (of %d / %d)\n    vorl:      %s\n    reference: %s' % (
                i + 1, len(got), len(want), g[:300], w[:300])
    return cmd, 'differs'


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--vorl', required=True)
    ap.add_argument('--quick', action='store_true')
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--count', type=int, default=None, help='random cases')
    ap.add_argument('--keep', default=None, help='directory to keep the random grids in')
    args = ap.parse_args()

    tmp = tempfile.mkdtemp(prefix='vorl-ref-')
    cfg = os.path.join(tmp, 'config')
    os.makedirs(cfg)
    env = dict(os.environ, XDG_CONFIG_HOME=cfg, QT_QPA_PLATFORM='offscreen')
    griddir = args.keep or tmp
    os.makedirs(griddir, exist_ok=True)

    cases = []
    fixed = FIXED_OPTIONS[:7] if args.quick else FIXED_OPTIONS
    for g in fixed_grids():
        for o in fixed:
            cases.append((g, o))
    specials = SPECIAL_OPTIONS[::4] if args.quick else SPECIAL_OPTIONS
    for o in specials:
        cases.append((fixed_grids()[0], o))
    for i, text in enumerate(LOADER_TEXTS):
        path = os.path.join(griddir, 'loader%02d.txt' % i)
        with open(path, 'wb') as f:
            f.write(text)
        for o in ([], ['--fill', '2', '--angles', '0,0,0']):
            cases.append((path, o))
    rng = random.Random(args.seed)
    if not args.quick:
        for g in fixed_grids():
            loaded = vorl_reference.load_grid(g)
            for _ in range(20):
                cases.append((g, random_options(rng, loaded[1], loaded[0])))
    count = args.count if args.count is not None else (60 if args.quick else 600)
    for i in range(count):
        text, cols, rows = random_grid(rng)
        path = os.path.join(griddir, 'grid%04d.txt' % i)
        with open(path, 'w', encoding='ascii', newline='') as f:
            f.write(text)
        loaded = vorl_reference.load_grid(path)
        rows, cols = (loaded[0], loaded[1]) if loaded else (0, 0)
        cases.append((path, random_options(rng, cols, rows)))

    failures = check_examples(args.vorl, tmp, env)
    for grid, opts in cases:
        cmd, diff = run_case(args.vorl, grid, opts, tmp, env)
        if diff:
            failures += 1
            print('DIFF: ' + ' '.join(shlex.quote(c) for c in cmd))
            print('  ' + diff)
    print('%d cases, %d differ' % (len(cases), failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
