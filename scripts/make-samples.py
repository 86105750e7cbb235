#!/usr/bin/env python3
"""Writes the sample grids in samples/: one row per line, blank-separated values, LF line ends.

Deterministic: running it again gives the same bytes.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "samples")


def write(name, rows, cols, f):
    path = os.path.join(SAMPLES, name)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        for r in range(rows):
            out.write(" ".join("%.4f" % f(r, c) for c in range(cols)) + "\n")


def peak_and_pit(r, c):
    # A Gaussian peak and a Gaussian pit on a gently tilted, rippled plane.
    x = (c - 40.0) / 10.0
    y = (r - 30.0) / 10.0
    peak = 8.0 * math.exp(-((x + 1.5) ** 2 + (y + 0.8) ** 2) / 1.2)
    pit = -6.0 * math.exp(-((x - 1.8) ** 2 + (y - 0.9) ** 2) / 0.9)
    ripple = 0.4 * math.sin(1.7 * x) * math.cos(1.3 * y)
    return peak + pit + ripple + 0.3 * x


def saddle(r, c):
    x = (c - 19.5) / 19.5
    y = (r - 19.5) / 19.5
    return 10.0 * (x * x - y * y)


if __name__ == "__main__":
    os.makedirs(SAMPLES, exist_ok=True)
    write("peak-and-pit.txt", 60, 80, peak_and_pit)
    write("saddle.txt", 40, 40, saddle)
