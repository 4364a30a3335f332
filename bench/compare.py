#!/usr/bin/env python3
"""Whole-process timings of the interpreter against PARI/GP.

Each case in bench/cases/*.case has a telvar part (typed input, run in batch
mode) and optionally a gp part (a gp script). Both are run several times in
the same session; the medians are reported.

    bench/compare.py [--runs N] [case names...]

A case file:

    # comment
    --- telvar
    10 s=0
    ...
    run
    --- gp
    s=0;for(i=1,3000000,s=s+i);print(s)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def parse(path):
    parts = {}
    cur = None
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.startswith("--- "):
            cur = line[4:].strip()
            parts[cur] = []
        elif cur:
            parts[cur].append(line)
    return {k: "\n".join(v).strip("\n") + "\n" for k, v in parts.items()}


def timed(cmd, stdin):
    t0 = time.perf_counter()
    p = subprocess.run(cmd, input=stdin.encode(), capture_output=True)
    dt = time.perf_counter() - t0
    return dt, p.stdout.decode("utf-8", "replace")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--telvar", default=os.path.join(ROOT, "build", "telvar"))
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    gp = shutil.which("gp")
    cases = sorted(f for f in os.listdir(os.path.join(HERE, "cases")) if f.endswith(".case"))
    if a.names:
        cases = [c for c in cases if c[:-5] in a.names]
    print(f"{'case':28} {'telvar s':>10} {'gp s':>10} {'ratio':>7}")
    for c in cases:
        parts = parse(os.path.join(HERE, "cases", c))
        tt = []
        out_t = ""
        for _ in range(a.runs):
            dt, out_t = timed([a.telvar, "-q"], parts["telvar"])
            tt.append(dt)
        tg = []
        out_g = ""
        if gp and "gp" in parts:
            for _ in range(a.runs):
                dt, out_g = timed([gp, "-q", "-f", "--default", "parisizemax=1000000000"], parts["gp"])
                tg.append(dt)
        mt = statistics.median(tt)
        mg = statistics.median(tg) if tg else float("nan")
        ratio = mt / mg if tg else float("nan")
        print(f"{c[:-5]:28} {mt:10.3f} {mg:10.3f} {ratio:7.2f}")
        if os.environ.get("BENCH_VERBOSE"):
            print("  telvar:", out_t.strip()[-200:])
            print("  gp:    ", out_g.strip()[-200:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
