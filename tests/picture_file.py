#!/usr/bin/env python3
"""Picture files: a gsave file compared byte for byte with a hand-checked
image, reloaded by gload; damaged files give their messages.

    picture_file.py TELVAR
"""
import os
import struct
import subprocess
import sys
import tempfile


def run(telvar, cwd, lines, env=None):
    p = subprocess.run([telvar, "-q"], input=("\n".join(lines) + "\n").encode(), capture_output=True,
                       cwd=cwd, timeout=60, env=env)
    return p.stdout.decode()


def entry(s, stored, width):
    return struct.pack("<HHHHHH4x", s, 0, stored, 0, width, 0)


def expected_small():
    # Mode 3 (640 by 400), only plane 0 displayed: one entry, block 0.
    # Pixels (0, 0) and (8, 1) set: plane bytes 0 and 81 are 0x80.
    # Step 1 (byte ^ next byte): bytes 0, 80 and 81 are 0x80.
    # Step 2 (row ^ next row): byte 0 becomes 0; bytes 1, 80, 81 are 0x80.
    # Zero runs: 0 0 | 80 | 0 77 (78 zeros) | 80 80 | 31918 zeros =
    # 124 runs of 256 (0 255) and one of 174 (0 173).
    data = bytes([0, 0, 0x80, 0, 77, 0x80, 0x80]) + bytes([0, 255]) * 124 + bytes([0, 173])
    assert len(data) == 257
    header = entry(32000, len(data), 80) + bytes(240)
    return header + data


def main():
    telvar = sys.argv[1]
    failures = []

    def check(name, got, want):
        if got != want:
            failures.append("%s:\n  got  %r\n  want %r" % (name, got, want))

    with tempfile.TemporaryDirectory() as tmp:
        # The function-key line is hidden: it would be drawn on the planes.
        out = run(telvar, tmp, ['console *,*,0: screen 3,,1: pset (0,0),1: pset (8,1),1: pset (5,5),2: gsave "small"'])
        check("gsave output", out, "OK \nOK \n")
        with open(os.path.join(tmp, "small.tqp"), "rb") as f:
            got = f.read()
        check("gsave file bytes", got.hex(), expected_small().hex())

        out = run(telvar, tmp, ['gload "small": print dot(0,0); dot(8,1); dot(1,0); dot(5,5); dot(0,400)'])
        check("gload of the small file", out, 'OK \ngload "small.TQP"\n 1  1  0  0 -1 \nOK \n')

        # 800 by 600: four blocks, each plane, reloaded to the same pixels.
        prog = ('console *,*,0: screen 823: line (0,0)-(799,599),5: circle (700,500),90,14,f,3: '
                'gsave "wide": a=dot(799,599)*1000+dot(700,500)*10+dot(10,10)')
        out = run(telvar, tmp, [prog + ': gload "wide": print a; dot(799,599)*1000+dot(700,500)*10+dot(10,10); dot(0,0); dot(799,0)'])
        check("800x600 reload", out, 'OK \ngload "wide.TQP"\n 5030  5030  5  0 \nOK \n')
        with open(os.path.join(tmp, "wide.tqp"), "rb") as f:
            head = f.read(256)
        sizes = [struct.unpack_from("<HHHHH", head, e * 16) for e in range(16)]
        check("800x600 sizes", [(s[0], s[4]) for s in sizes],
              [(32000, 80)] * 4 + [(8000, 20)] * 4 + [(16000, 80)] * 4 + [(4000, 20)] * 4)

        # 640 by 480: blocks 0 and 2 only.
        run(telvar, tmp, ['console *,*,0: screen: gsave "vga"'])
        with open(os.path.join(tmp, "vga.tqp"), "rb") as f:
            head = f.read(256)
        sizes = [struct.unpack_from("<HHH", head, e * 16)[0] for e in range(16)]
        check("640x480 blocks", sizes, [32000] * 4 + [0] * 4 + [6400] * 4 + [0] * 4)
        # All-zero planes: 125 pairs (0, 255) for a block of 32000 bytes.
        check("zero block", struct.unpack_from("<H", head, 4)[0], 250)

        # Damaged files.
        good = expected_small()
        damaged = {
            "truncated": good[:300],
            "short header": good[:100],
            "runs too long": good[:256] + bytes([0, 255]) * 128 + good[256 + 256:],
            "size not whole rows": entry(31999, 257, 80) + good[16:],
            "stored size above the size": entry(200, 257, 80) + good[16:],
        }
        for name, data in damaged.items():
            with open(os.path.join(tmp, "bad.tqp"), "wb") as f:
                f.write(data)
            out = run(telvar, tmp, ['gload "bad"'])
            check("damaged file: " + name, out, 'OK \ngload "bad.TQP"\nディスク関係のエラーです \n')
        out = run(telvar, tmp, ['gload "missing"'])
        check("missing file", out, 'OK \ngload "missing.TQP"\nファイルがありません \n')

        # copy 2 prints the displayed planes as a bit image: the first byte
        # column holds pixel (0, 0) and the row 7 line.
        prn = os.path.join(tmp, "graphics.prn")
        run(telvar, tmp, ["console *,*,0: pset (0,0),3: line (0,7)-(7,7),1: copy 2"],
            env=dict(os.environ, TELVAR_PRINTER=prn))
        with open(prn, "rb") as f:
            printed = f.read()
        first = bytes.fromhex("1b2a260800" + "c00300" + "000300" * 7)
        check("graphics hardcopy", first in printed, True)

    if failures:
        print("\n".join(failures))
        return 1
    print("picture files: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
