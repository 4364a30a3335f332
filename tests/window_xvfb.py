#!/usr/bin/env python3
"""The SDL2 window under Xvfb: a drawing shown in the window equals the
picture written by --dump-graphics, but for the cursor's cell.

    window_xvfb.py TELVAR PROGRAM.tq

Skipped (exit status 77) when Xvfb or xwd is missing.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_picture import read_png  # noqa: E402


def read_xwd(data):
    (header_size, _version, _fmt, depth, width, height, _xoff, byte_order, _unit, _bit_order, _pad,
     bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_rgb, _entries,
     ncolors, _ww, _wh, _wx, _wy, _bw) = struct.unpack(">25I", data[:100])
    stride = bits_per_pixel // 8
    if stride not in (3, 4):
        raise ValueError("unexpected pixel format: %d bits" % bits_per_pixel)
    pix = header_size + ncolors * 12

    def shift(mask):
        s = 0
        while mask and not mask & 1:
            mask >>= 1
            s += 1
        return s

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    order = "little" if byte_order == 0 else "big"
    rows = []
    for y in range(height):
        base = pix + y * bytes_per_line
        row = []
        for x in range(width):
            v = int.from_bytes(data[base + x * stride:base + x * stride + stride], order)
            row.append(((v & red_mask) >> rs, (v & green_mask) >> gs, (v & blue_mask) >> bs))
        rows.append(row)
    return width, height, rows


def write_png(path, width, height, rows):
    """The screenshot as a PNG file (for looking at a failure)."""
    raw = b"".join(b"\0" + bytes(c for p in r for c in p) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    telvar, program = sys.argv[1], sys.argv[2]
    xvfb, xwd = shutil.which("Xvfb"), shutil.which("xwd")
    if not xvfb or not xwd:
        print("SKIPPED: Xvfb or xwd is missing (packages xvfb, x11-apps): the window is not tested")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        r, w = os.pipe()
        server = subprocess.Popen([xvfb, "-displayfd", str(w), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                                  pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        display = b""
        while not display.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                break
            display += chunk
        os.close(r)
        if not display.strip():
            server.kill()
            print("SKIPPED: Xvfb did not start")
            return 77
        env = dict(os.environ, DISPLAY=":" + display.decode().strip(), SDL_VIDEODRIVER="x11")
        try:
            shutil.copy(program, tmp)
            dump = os.path.join(tmp, "dump.png")
            t = subprocess.Popen([telvar, "-q", "--window", "--dump-graphics=" + dump, os.path.basename(program)],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 cwd=tmp, env=env)
            # The program ends and the prompt waits for a key: the window is
            # painted then. Its transcript says when.
            out = b""
            deadline = time.time() + 30
            os.set_blocking(t.stdout.fileno(), False)
            while b"OK" not in out and time.time() < deadline:
                time.sleep(0.1)
                try:
                    out += t.stdout.read() or b""
                except (BlockingIOError, TypeError):
                    pass
            time.sleep(0.5)
            shot = subprocess.run([xwd, "-root", "-silent"], env=env, capture_output=True, timeout=30).stdout
            t.stdin.close()
            t.wait(timeout=30)
            if b"OK" not in out:
                print("the program did not finish:", out.decode(errors="replace"), t.stderr.read().decode())
                return 1
        finally:
            server.kill()
            server.wait()
        pw, ph, prow = read_png(dump)
        sw, sh, srow = read_xwd(shot)
        if os.environ.get("TELVAR_WINDOW_SHOT"):
            write_png(os.environ["TELVAR_WINDOW_SHOT"], sw, sh, srow)
        if sw < pw or sh < ph:
            print("screen smaller than the picture")
            return 1
        # Without a window manager the window has no frame; it lies at the
        # screen's corner or in its middle.
        def differing(ox, oy, step=1):
            out = []
            for y in range(0, ph, step):
                for x in range(0, pw, step):
                    if tuple(prow[y][3 * x:3 * x + 3]) != srow[y + oy][x + ox]:
                        out.append((x, y))
            return out

        offsets = [(0, 0), ((sw - pw) // 2, (sh - ph) // 2)]
        ox, oy = min(offsets, key=lambda o: len(differing(o[0], o[1], 7)))
        diffs = differing(ox, oy)
        cells = {(x // 8, y // 16) for x, y in diffs}
        if len(cells) > 1:
            x, y = diffs[0]
            print("%d pixels differ in %d cells; first at (%d, %d): window %r, picture %r" %
                  (len(diffs), len(cells), x, y, srow[y + oy][x + ox], tuple(prow[y][3 * x:3 * x + 3])))
            return 1
    print("the window shows the picture (%d pixels of the cursor cell differ)" % len(diffs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
