#!/usr/bin/env python3
"""Draws a picture program and compares the screen dump with its fixture.

    compare_picture.py TELVAR PROGRAM.tq FIXTURE.png

The program runs as `telvar -q --dump-graphics=OUT.png PROGRAM.tq` with an
empty standard input in a fresh directory; OUT.png must equal the fixture
pixel for pixel. Without GNU Unifont the glyphs differ: the test is skipped
(exit status 77). With --update the fixture is written instead.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file: " + path)
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 2 or interlace != 0:
                raise ValueError("only 8-bit RGB without interlace is read")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def main():
    args = [a for a in sys.argv[1:] if a != "--update"]
    update = "--update" in sys.argv
    telvar, program, fixture = args
    if not os.path.exists(os.environ.get("TELVAR_UNIFONT", "/usr/share/unifont/unifont.hex")):
        print("SKIPPED: GNU Unifont (package unifont) is not installed; the glyphs would differ")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copy(program, tmp)
        out = os.path.join(tmp, "out.png")
        p = subprocess.run([telvar, "-q", "--dump-graphics=" + out, os.path.basename(program)],
                           stdin=subprocess.DEVNULL, capture_output=True, cwd=tmp, timeout=60)
        if p.returncode != 0 or not os.path.exists(out):
            print("telvar failed:", p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace"))
            return 1
        if update:
            shutil.copy(out, fixture)
            print("written", fixture)
            return 0
        w1, h1, r1 = read_png(out)
        w2, h2, r2 = read_png(fixture)
        if (w1, h1) != (w2, h2):
            print("size %dx%d, fixture %dx%d" % (w1, h1, w2, h2))
            return 1
        diffs = [(x, y) for y in range(h1) if r1[y] != r2[y]
                 for x in range(w1) if r1[y][3 * x:3 * x + 3] != r2[y][3 * x:3 * x + 3]]
        if diffs:
            x, y = diffs[0]
            print("%d pixels differ; first at (%d, %d): %s, fixture %s" %
                  (len(diffs), x, y, r1[y][3 * x:3 * x + 3].hex(), r2[y][3 * x:3 * x + 3].hex()))
            return 1
    print("picture matches", os.path.basename(fixture))
    return 0


if __name__ == "__main__":
    sys.exit(main())
