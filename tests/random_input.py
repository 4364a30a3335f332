#!/usr/bin/env python3
"""Feeds the interpreter random keyboard input in batch mode: random bytes,
terminal escape sequences, control codes, double-byte text and long lines.
Whatever arrives, the interpreter must end normally (status 0) when the
input runs out. Deterministic: the seed is fixed."""
import random
import subprocess
import sys

PIECES = [
    b"\x1b[A", b"\x1b[B", b"\x1b[C", b"\x1b[D", b"\x1b[H", b"\x1b[F", b"\x1b[2~", b"\x1b[3~",
    b"\x1b[5~", b"\x1b[6~", b"\x1bOP", b"\x1b[15~", b"\x1b[21~", b"\x1b[1;5D", b"\x1b[99;99Z",
    b"\x1b[", b"\x1b", b"\x1bO", b"\x08", b"\x7f", b"\t", b"\r", b"\r\n", b"\n", b"\x03", b"\x0c",
    "漢字かなカナ".encode(), "ｶﾀｶﾅ".encode(), b"\x83\xce", b"\x81", b"\xff\xfe",
    b"print 1", b"10 print 2", b"run", b"list", b"\"abc", b"rem x", b"a=1", b"0x1F", b"*label",
]


def sample(rng):
    out = bytearray()
    for _ in range(rng.randrange(1, 60)):
        r = rng.random()
        if r < 0.5:
            out += rng.choice(PIECES)
        elif r < 0.8:
            out += bytes(rng.randrange(256) for _ in range(rng.randrange(1, 12)))
        else:
            out += b"x" * rng.randrange(60, 500)
    return bytes(out)


def main():
    telvar = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 150
    rng = random.Random(20261220)
    for i in range(runs):
        data = sample(rng)
        try:
            p = subprocess.run([telvar, "--batch", "-q"], input=data, capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            print(f"run {i}: no end within 20 s; input {data!r}")
            return 1
        if p.returncode != 0:
            print(f"run {i}: exit status {p.returncode}; input {data!r}")
            print(p.stderr.decode("utf-8", "replace")[-3000:])
            return 1
    print(f"{runs} random inputs handled")
    return 0


if __name__ == "__main__":
    sys.exit(main())
