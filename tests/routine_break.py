#!/usr/bin/env python3
"""The break key stops a machine-code routine that runs away: the program
stops after the call with "Break" and its line, and `cont` goes on behind
the call."""
import os
import signal
import subprocess
import sys
import tempfile
import time


def main():
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "loop.tqb"), "wb") as f:
            f.write(bytes([0xEB, 0xFE]))  # here: jmp here
        p = subprocess.Popen([sys.argv[1], "--batch", "-q"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             cwd=tmp)
        p.stdin.write(b'10 dim l%(199): bload "loop", l%()\n20 call l%(): print "after"\nrun\n')
        p.stdin.flush()
        time.sleep(0.3)
        p.send_signal(signal.SIGINT)
        time.sleep(0.3)
        p.stdin.write(b"cont\n")
        p.stdin.close()
        out = p.stdout.read().decode("utf-8", "replace")
        status = p.wait(timeout=20)
    want = "OK \nBreak in 20\nafter\nOK \n"
    if out != want or status != 0:
        print("expected:\n" + want + "got:\n" + out + f"(status {status})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
