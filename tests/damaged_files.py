#!/usr/bin/env python3
"""Damaged binary data files and file arrays, read value by value: every
read either gives a value or one of the data-file messages; the interpreter
never crashes (run under the sanitizers by the build-asan tree)."""
import os
import random
import struct
import subprocess
import sys
import tempfile

ALLOWED = {"異常なデータを読み込みました", "データがもうありません", "ファイルの型が違います",
           "数値が大き過ぎます", "配列の添数が不適当です", "OK", ""}


def number_like(rng):
    """A header word with a plausible type and length, and random payload."""
    types = [0x0000, 0x4000, 0x2000, 0x1000, 0x0800, 0x0C00, 0x1800, 0x0400, 0x7C00]
    n = rng.choice([0, 1, 2, 3, 5, 17, 539, 540, 541, 1023])
    h = rng.choice(types) | (n & 0x3FF) | (0x8000 if rng.random() < 0.3 else 0)
    words = [rng.choice([0, 1, 2, 0x8001, 0xFFFF, rng.randrange(65536)]) for _ in range(min(n, rng.randrange(0, 12)))]
    return struct.pack("<H", h) + b"".join(struct.pack("<H", w) for w in words)


def main():
    telvar = os.path.abspath(sys.argv[1])
    rng = random.Random(1234)
    lines = []
    with tempfile.TemporaryDirectory() as tmp:
        for k in range(60):
            body = b"".join(number_like(rng) for _ in range(rng.randrange(1, 8)))
            point = rng.choice([2, 4, 6, 300, 539])
            with open(os.path.join(tmp, f"R{k}.TQD"), "wb") as f:
                f.write(b"QS" + bytes(6) + struct.pack("<H", point) + bytes(6) + body[: rng.randrange(len(body) + 1)])
            lines.append(f'close: open "R{k}" for input as #1: for i = 1 to 20: input #1, a: next')
        for k in range(30):
            slot = rng.choice([4, 6, 8, 22, 1082])
            last = rng.choice([0, 3, 9])
            second = rng.choice([0, 1, 4])
            head = b"DR" + struct.pack("<IHHI", last, slot, rng.choice([2, 4, 6]), second) + bytes(2)
            body = b"".join(number_like(rng) for _ in range(6))
            with open(os.path.join(tmp, f"A{k}.TQD"), "wb") as f:
                f.write(head + body)
            lines.append(f'close: open "A{k}" as file1: for i = 0 to 12: a = file1(i): next')
        lines += [f'point {rng.choice([2, 3, 5, 8])}' for _ in range(1)]
        lines += lines[:20]
        p = subprocess.run([telvar, "--batch", "-q"], input="".join(l + "\n" for l in lines).encode(),
                           capture_output=True, cwd=tmp, timeout=120)
    out = p.stdout.decode("utf-8", errors="replace").split("\n")
    unexpected = [l for l in out if l.strip() not in ALLOWED and not l.startswith("小数部")]
    if p.returncode != 0 or unexpected or p.stderr:
        print(f"exit status {p.returncode}")
        print("unexpected output:", unexpected[:10])
        print(p.stderr.decode("utf-8", errors="replace")[:2000])
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
