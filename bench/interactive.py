#!/usr/bin/env python3
"""Whole-process timings of the full-screen front end against batch mode.

    bench/interactive.py build/telvar [runs]

Each program is typed as one direct line ending in `system` and run (a) in
batch mode, keys from a pipe, the transcript into a pipe that is read and
thrown away, and (b) full screen on a pseudo terminal of 80x25 whose output
is read and thrown away as a terminal would. The medians of the runs are
printed with their ratio. The front end should add nothing to a program
that prints nothing, and at most half again to one that prints 200,000
lines."""
import fcntl
import os
import pty
import statistics
import struct
import subprocess
import sys
import termios
import threading
import time

PROGRAMS = [
    ("start-up and system only", "system"),
    ("200,000 printed lines", "for i=1 to 200000:print i:next:system"),
    ("30,000,000 empty loops", "for i=1 to 30000000:next:system"),
    ("3-line loop, no output", None),
]

MULTI = "10 for i=1 to 5000000\r20 a=i+1\r30 next\r40 system\rrun\r"


def batch(telvar, line, multi):
    data = (multi.replace("\r", "\n") if multi else line + "\n").encode()
    t = time.perf_counter()
    p = subprocess.Popen([telvar, "--batch", "-q"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    p.stdin.write(data)
    p.stdin.close()
    while p.stdout.read(65536):
        pass
    p.wait()
    return time.perf_counter() - t


def interactive(telvar, line, multi):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.environ.setdefault("LANG", "C.UTF-8")
        os.execv(telvar, [telvar, "-q"])
    t = time.perf_counter()
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    started = threading.Event()

    def drain():
        seen = b""
        try:
            while True:
                d = os.read(fd, 65536)
                if not d:
                    break
                if not started.is_set():
                    seen += d
                    if b"OK" in seen:  # the prompt: the terminal is in raw mode now
                        started.set()
        except OSError:
            pass
        started.set()

    th = threading.Thread(target=drain, daemon=True)
    th.start()
    started.wait(10)
    os.write(fd, (multi if multi else line + "\r").encode())
    os.waitpid(pid, 0)
    elapsed = time.perf_counter() - t
    os.close(fd)
    return elapsed


def main():
    telvar = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for name, line in PROGRAMS:
        multi = MULTI if line is None else None
        b = statistics.median(batch(telvar, line, multi) for _ in range(runs))
        i = statistics.median(interactive(telvar, line, multi) for _ in range(runs))
        print(f"{name:30s} batch {b * 1000:8.1f} ms   full screen {i * 1000:8.1f} ms   ratio {i / b:5.2f}")


if __name__ == "__main__":
    main()
