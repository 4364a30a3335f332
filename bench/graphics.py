#!/usr/bin/env python3
"""Whole-process timings of the drawing primitives.

    bench/graphics.py [TELVAR]

Draws 10,000 lines, 1,000 filled circles and 100 full-screen paints (each
program also run with the drawing statement replaced by an assignment of
the same arguments, whose time is subtracted) and reports the time per
primitive: the drawing alone, without the interpreter's loop and argument
evaluation.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TELVAR = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), "build", "telvar")

CASES = [
    ("640-pixel line", 10000,
     "line (0,i mod 480)-(639,(i*7) mod 480),i mod 16",
     "x=(0+i mod 480)+(639+(i*7) mod 480)+i mod 16"),
    ("horizontal 640-pixel line", 10000,
     "line (0,i mod 480)-(639,i mod 480),i mod 16",
     "x=(0+i mod 480)+(639+i mod 480)+i mod 16"),
    ("filled circle r=50", 1000,
     "circle (i mod 640,(i*3) mod 480),50,i mod 16,f,(i+1) mod 16",
     "x=(i mod 640+(i*3) mod 480)+50+i mod 16+(i+1) mod 16"),
    ("full-screen paint", 100,
     "paint (320,240),i mod 14+1,15",
     "x=(320+240)+i mod 14+1+15"),
]


def run(program):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "b.tq")
        with open(path, "w") as f:
            f.write(program)
        t = time.perf_counter()
        subprocess.run([TELVAR, "-q", "b.tq"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       cwd=tmp, check=True)
        return time.perf_counter() - t


def program(n, stmt):
    return "10 screen\n20 for i=0 to %d\n30 %s\n40 next\n" % (n - 1, stmt)


def main():
    print("%-28s %10s %12s" % ("primitive", "count", "per call"))
    for name, n, draw, base in CASES:
        d = statistics.median(run(program(n, draw)) for _ in range(3))
        b = statistics.median(run(program(n, base)) for _ in range(3))
        per = (d - b) / n
        print("%-28s %10d %9.2f us" % (name, n, per * 1e6))


if __name__ == "__main__":
    main()
