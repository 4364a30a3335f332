#!/usr/bin/env python3
"""The break key in batch mode: SIGINT stops a running program with "Break"
and its line, the program can be continued, and the interrupted command
does not leave a cancel key behind."""
import signal
import subprocess
import sys
import time


def main():
    p = subprocess.Popen([sys.argv[1], "--batch", "-q"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    p.stdin.write(b"10 i=0\n20 i=i+1 : goto 20\nrun\n")
    p.stdin.flush()
    time.sleep(1.0)
    p.send_signal(signal.SIGINT)
    time.sleep(0.5)
    p.stdin.write(b"print i>0\ncont\n")
    p.stdin.flush()
    time.sleep(1.0)
    p.send_signal(signal.SIGINT)
    time.sleep(0.5)
    p.stdin.write(b"stop 0\nprint 5\n")
    p.stdin.close()
    out = p.stdout.read().decode("utf-8", "replace")
    status = p.wait(timeout=20)
    want = "OK \nBreak in 20\n 1 \nOK \nBreak in 20\nOK \n 5 \nOK \n"
    if out != want or status != 0:
        print("expected:\n" + want + "got:\n" + out + f"(status {status})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
