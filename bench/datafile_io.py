#!/usr/bin/env python3
"""Binary data file throughput: 100,000 integers of 100 words written with
`print #` and read back with `input #`, against Python writing and reading
the same numbers with int.to_bytes / int.from_bytes.

    bench/datafile_io.py [path/to/telvar] [--runs N]

Reports the medians of whole-process times (the interpreter's start-up
included) and their ratio; also the same BASIC loops without the file, so
the share of the file work can be seen.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
N = 100_000
WORDS = 100

PROGRAM = f"""10 x = 2^{16 * WORDS - 1}
20 open "D" for create as #1
30 for i = 1 to {N}: print #1, x + i: next
40 close
50 open "D" for input as #1
60 for i = 1 to {N}: input #1, y: next
70 close: print y - x
run
"""

BASELINE = f"""10 x = 2^{16 * WORDS - 1}
30 for i = 1 to {N}: y = x + i: next
60 for i = 1 to {N}: z = y: next
70 print y - x
run
"""


def telvar_time(telvar, program, cwd):
    t = time.perf_counter()
    p = subprocess.run([telvar, "--batch", "-q"], input=program.encode(), capture_output=True, cwd=cwd)
    dt = time.perf_counter() - t
    if p.returncode != 0 or f" {N} " not in p.stdout.decode("utf-8", "replace"):
        sys.exit("telvar run failed:\n" + p.stdout.decode("utf-8", "replace"))
    return dt


def python_time(cwd):
    path = os.path.join(cwd, "py.bin")
    t = time.perf_counter()
    x = 1 << (16 * WORDS - 1)
    nbytes = 2 * WORDS
    with open(path, "wb") as f:
        for i in range(1, N + 1):
            f.write((x + i).to_bytes(nbytes, "little"))
    with open(path, "rb") as f:
        for i in range(1, N + 1):
            y = int.from_bytes(f.read(nbytes), "little")
    assert y - x == N
    return time.perf_counter() - t


def main():
    args = sys.argv[1:]
    runs = 5
    if "--runs" in args:
        k = args.index("--runs")
        runs = int(args[k + 1])
        del args[k:k + 2]
    telvar = os.path.abspath(args[0]) if args else os.path.join(os.path.dirname(HERE), "build", "telvar")
    with tempfile.TemporaryDirectory() as tmp:
        tv = statistics.median(telvar_time(telvar, PROGRAM, tmp) for _ in range(runs))
        base = statistics.median(telvar_time(telvar, BASELINE, tmp) for _ in range(runs))
        py = statistics.median(python_time(tmp) for _ in range(runs))
    print(f"telvar write+read      {tv:.3f} s")
    print(f"telvar loops, no file  {base:.3f} s")
    print(f"python to/from_bytes   {py:.3f} s")
    print(f"ratio telvar/python    {tv / py:.2f}")


if __name__ == "__main__":
    main()
