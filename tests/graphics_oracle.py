#!/usr/bin/env python3
"""Lines, circles and ellipses drawn by the interpreter compared pixel for
pixel with the tracing rules computed here independently: the run formula
of lines (C_r = (int(A_r) + 1) // 2 with A_r = (r + 1) 2N / M in 16.16 fixed
point), the line style, the midpoint circle and the two-phase ellipse with
its 16.16 scaled coordinate, and the row bounds of filled shapes.

    graphics_oracle.py TELVAR

Each figure gets a cell of its own on the screen; the picture comes back
through --dump-graphics.
"""
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_picture import read_png  # noqa: E402

W, H = 640, 480


def line_pixels(x1, y1, x2, y2, style=None):
    dx, dy = x2 - x1, y2 - y1
    horizontal = abs(dx) > abs(dy)
    if horizontal:
        a0, b0, a1, b1 = x1, y1, x2, y2
    else:
        a0, b0, a1, b1 = y1, x1, y2, x2
    if a1 < a0:
        a0, b0, a1, b1 = a1, b1, a0, b0
    n, m = a1 - a0 + 1, abs(b1 - b0) + 1
    step = 1 if b1 > b0 else -1
    s = ((2 * n) << 16) // m
    acc, start, out = 0, 0, set()
    for r in range(m):
        acc += s
        c = ((acc >> 16) + 1) // 2
        if r == m - 1 or c > n:
            c = n
        for a in range(a0 + start, a0 + c):
            b = b0 + r * step
            x, y = (a, b) if horizontal else (b, a)
            v = x if horizontal else y
            if style is None or (style >> (15 - v % 16)) & 1:
                out.add((x, y))
        start = max(start, c)
    return out


def circle_points(r):
    pts, x, y, e = [], r, 0, 0

    def eight():
        for a, b in ((x, y), (y, x)):
            for sx in (1, -1):
                for sy in (1, -1):
                    pts.append((sx * a, sy * b))
    eight()
    while y <= x:
        e += 2 * y + 1
        t = e - (2 * x - 1)
        if t >= 0 or -t < x:
            x -= 1
            e = t
        y += 1
        eight()
    return pts


def ellipse_points(rx, ry):
    big, small = max(rx, ry), min(rx, ry)
    f = (65536 * small) // big
    u, v, e = big, 0, 0
    scaled = 0x8000 if rx > ry else (rx << 16) + 0x8000
    pts = []

    def four():
        X, Y = (u, scaled >> 16) if rx > ry else (scaled >> 16, v)
        for sx in (1, -1):
            for sy in (1, -1):
                pts.append((sx * X, sy * Y))
    four()
    while v < u:
        e += 2 * v + 1
        if e > 0 and e >= u:
            e -= 2 * u - 1
            u -= 1
            if rx < ry:
                scaled -= f
        v += 1
        if rx > ry:
            scaled += f
        four()
    while u != 0:
        e -= 2 * u - 1
        if e < -v:
            e += 2 * v + 1
            v += 1
            if rx > ry:
                scaled += f
        u -= 1
        if rx < ry:
            scaled -= f
        four()
    return pts


def shape(cx, cy, rx, ry, filled):
    pts = circle_points(rx) if rx == ry else ellipse_points(rx, ry)
    out = {(cx + x, cy + y) for x, y in pts}
    if filled:
        left, right = {}, {}
        for x, y in pts:
            row = cy + y
            if x <= 0:
                left[row] = max(left.get(row, -10**9), cx + x + 1)
            if x >= 0:
                right[row] = min(right.get(row, 10**9), cx + x - 1)
        for row in left:
            if row in right:
                for x in range(left[row], right[row] + 1):
                    out.add((x, row))
    return out


def draw(telvar, statements):
    with tempfile.TemporaryDirectory() as tmp:
        prog = ["10 console *,*,0", "20 screen"]
        for i, s in enumerate(statements):
            prog.append("%d %s" % (30 + i, s))
        prog.append("%d cls 1" % (30 + len(statements)))
        with open(os.path.join(tmp, "p.tq"), "w") as f:
            f.write("\n".join(prog) + "\n")
        out = os.path.join(tmp, "o.png")
        subprocess.run([telvar, "-q", "--dump-graphics=" + out, "p.tq"], stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, cwd=tmp, check=True, timeout=60)
        w, h, rows = read_png(out)
    lit = set()
    for y in range(48, h):  # the top rows hold the prompt
        for x in range(w):
            if rows[y][3 * x:3 * x + 3] != b"\0\0\0":
                lit.add((x, y))
    return lit


def main():
    telvar = sys.argv[1]
    rnd = random.Random(11)
    failures = 0
    # Lines in cells of 64 by 48 (the top text row is left free).
    stmts, want = [], set()
    for cy in range(1, 10):
        for cx in range(10):
            x0, y0 = cx * 64, cy * 48
            x1, y1 = x0 + rnd.randrange(60), y0 + rnd.randrange(44)
            x2, y2 = x0 + rnd.randrange(60), y0 + rnd.randrange(44)
            style = rnd.choice([None, None, rnd.randrange(1, 65536)])
            if style is None:
                stmts.append("line (%d,%d)-(%d,%d),15" % (x1, y1, x2, y2))
            else:
                stmts.append("line (%d,%d)-(%d,%d),15,,%d" % (x1, y1, x2, y2, style))
            want |= line_pixels(x1, y1, x2, y2, style)
    got = draw(telvar, stmts)
    if got != want:
        failures += 1
        print("lines: %d pixels missing, %d extra; e.g. %s" %
              (len(want - got), len(got - want), sorted((want - got) | (got - want))[:5]))
    # Circles and ellipses, outlines and filled, in cells of 80 by 80.
    stmts, want = [], set()
    for cy in range(1, 6):
        for cx in range(8):
            x, y = cx * 80 + 40, cy * 80 + 20
            rx, ry = rnd.randrange(1, 38), rnd.randrange(1, 38)
            if rnd.random() < 0.3:
                ry = rx
            filled = rnd.random() < 0.5
            rad = "%d" % rx if rx == ry else "(%d,%d)" % (rx, ry)
            stmts.append("circle (%d,%d),%s,15%s" % (x, y, rad, ",f,15" if filled else ""))
            want |= shape(x, y, rx, ry, filled)
    got = draw(telvar, stmts)
    if got != want:
        failures += 1
        print("circles: %d pixels missing, %d extra; e.g. %s" %
              (len(want - got), len(got - want), sorted((want - got) | (got - want))[:5]))
    if failures:
        return 1
    print("lines, circles and ellipses follow the tracing rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
