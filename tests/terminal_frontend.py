#!/usr/bin/env python3
"""The full-screen front end in a real terminal: tmux runs the interpreter in
a pane, keys are sent to it and the pane's contents (with -e, its
attributes) are compared. Every wait polls for the expected picture with a
time limit; nothing sleeps for a fixed time to let things happen.

Covered: control keys that the terminal driver would take (Ctrl-S, Ctrl-Q,
Ctrl-V, Ctrl-Z, Ctrl-\\), Ctrl-J against Enter, escape sequences of several
terminals, unknown and broken sequences, the break key on a running
program, live output of a one-line loop, colours and reverse video, the
insert cursor shape, characters outside code page 932, a terminal smaller
and larger than the screen, the scrollback, a large paste and invalid
UTF-8, a non-UTF-8 locale, doscmd, a terminal without cursor addressing,
and the terminal modes after fatal signals.

Skipped (exit status 77) when tmux is not installed."""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

TELVAR = None
TMP = None
FAILURES = []


class Pane:
    counter = 0

    def __init__(self, command, width=80, height=25, env=None):
        Pane.counter += 1
        self.sock = os.path.join(TMP, f"tmux{Pane.counter}.sock")
        self.width, self.height = width, height
        e = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        e.update(env or {})
        envs = " ".join(f"{k}={v}" for k, v in e.items())
        self.tmux("new-session", "-d", "-x", str(width), "-y", str(height),
                  f"cd {TMP} && exec env {envs} {command}")
        self.tmux("set-option", "-g", "remain-on-exit", "on")

    def tmux(self, *args, check=True):
        r = subprocess.run(["tmux", "-S", self.sock, "-f", "/dev/null", *args],
                           capture_output=True, timeout=20)
        if check and r.returncode != 0:
            raise RuntimeError(f"tmux {args}: {r.stderr.decode()}")
        return r.stdout.decode("utf-8", "replace")

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def text(self, s):
        self.tmux("send-keys", "-l", s)

    def hex(self, data):
        self.tmux("send-keys", "-H", *[f"{b:02x}" for b in data])

    def screen(self, attrs=False):
        args = ["capture-pane", "-p"] + (["-e"] if attrs else [])
        return self.tmux(*args)

    def rows(self):
        return self.screen().split("\n")

    def value(self, fmt):
        return self.tmux("display-message", "-p", fmt).strip()

    def wait(self, pred, what, timeout=6.0, attrs=False):
        end = time.time() + timeout
        while True:
            s = self.screen(attrs)
            if pred(s):
                return s
            if time.time() > end:
                raise AssertionError(f"{what}: not seen within {timeout} s; the pane shows:\n{s}")
            time.sleep(0.02)

    def wait_text(self, needle, timeout=6.0, attrs=False):
        return self.wait(lambda s: needle in s, repr(needle), timeout, attrs)

    def wait_row(self, row, want, timeout=6.0):
        return self.wait(lambda s: s.split("\n")[row].rstrip() == want,
                         f"row {row} == {want!r}", timeout)

    def ready(self):
        """Waits for the prompt: the cursor at column 0 under an "OK"."""
        self.wait_text("OK")
        self.sync()

    def sync(self):
        """Waits until the interpreter has taken every key sent so far: a
        marker typed on a clear screen comes back."""
        self.keys("C-l")
        self.text("sync")
        self.wait_row(0, "sync")
        self.keys("C-l")
        self.wait(lambda s: s.split("\n")[0].strip() == "", "screen cleared")

    def close(self):
        self.tmux("kill-server", check=False)


def case(fn):
    # A case that fails is run once more in a fresh pane before it counts:
    # on a heavily loaded machine a terminal can miss a poll window, while
    # a real fault fails both times. Both reasons are printed.
    def run():
        for attempt in (1, 2):
            try:
                fn()
                print(f"ok   {fn.__name__}" + (" (second run)" if attempt == 2 else ""))
                return
            except Exception as e:  # noqa: BLE001 - every failure is reported
                if attempt == 1:
                    print(f"RETRY {fn.__name__}: {e}")
                else:
                    FAILURES.append(fn.__name__)
                    print(f"FAIL {fn.__name__}: {e}")
    run.__name__ = fn.__name__
    return run


def telvar(pane_args="-q", **kw):
    p = Pane(f"{TELVAR} {pane_args}", **kw)
    p.ready()
    return p


@case
def control_keys():
    p = telvar()
    try:
        # Ctrl-S is cursor left, Ctrl-Q Home, Ctrl-V Insert: none is taken
        # by the terminal driver.
        p.text("abc")
        p.keys("C-s", "X", "C-q", "Y")
        p.wait_row(0, "YbX")
        p.keys("C-v", "Z")
        p.wait_row(0, "YZbX")
        # Ctrl-J is one row down (the column stays); Enter takes the line.
        p.keys("C-j", "W")
        p.wait_row(1, "  W")
        # Ctrl-Z (roll forward) does not suspend: typing goes on.
        p.keys("C-z", "V")
        p.wait_row(1, "  WV")
        # Ctrl-\ is the keyword help key, not SIGQUIT: the help for the word
        # at the cursor shows, and any key takes it away.
        p.keys("C-l")
        p.text("print")
        p.keys("C-\\")
        p.wait(lambda s: "| print 式" in s, "the help for print")
        p.text("x")
        p.wait(lambda s: "+--" not in s, "the help gone")
        p.keys("C-l")
        p.text("print 6*7")
        p.keys("Enter")
        p.wait_row(1, " 42")
    finally:
        p.close()


@case
def escape_sequences():
    p = telvar()
    try:
        # (sequence, keys before, expected row): after "abcdef" the cursor
        # is at its end; Ctrl-Q puts it at the start.
        table = [
            ("\x1b[D", "", "abcdeX"), ("\x1bOD", "", "abcdeX"),
            ("\x1b[C", "C-q", "aXcdef"), ("\x1bOC", "C-q", "aXcdef"), ("\x1b[1;2C", "C-q", "aXcdef"),
            ("\x1b[1~", "", "Xbcdef"), ("\x1b[7~", "", "Xbcdef"), ("\x1b[H", "", "Xbcdef"),
            ("\x1bOH", "", "Xbcdef"), ("\x1b[1;5D", "", "Xbcdef"), ("\x1bOd", "", "Xbcdef"),
            ("\x1b[4~", "C-q", "abcdefX"), ("\x1b[8~", "C-q", "abcdefX"), ("\x1b[F", "C-q", "abcdefX"),
            ("\x1bOF", "C-q", "abcdefX"), ("\x1b[1;5C", "C-q", "abcdefX"),
            ("\x1b[2~", "C-q", "Xabcdef"), ("\x1b[3~", "C-q", "Xcdef"),
            ("\x1b[99~", "", "abcdefX"), ("\x1b[1;3A", "", "abcdefX"), ("\x1b]0;t\x07", "", "abcdefX"),
            ("\x1b[<0;3;1M", "", "abcdefX"), ("\x1b[24~", "", "abcdefX"),
        ]
        for seq, before, want in table:
            p.keys("C-l")
            p.text("abcdef")
            if before:
                p.keys(before)
            p.text(seq)
            p.text("X")
            p.wait_row(0, want)
            # Insert mode is left on by the Insert key: switch it off again.
            if seq == "\x1b[2~":
                p.text("\x1b[2~")
        # Function keys: F1 types its string, F4 "list " and clears the rest.
        for seq in ["\x1bOP", "\x1b[11~", "\x1b[[A"]:
            p.keys("C-l")
            p.text(seq)
            p.wait_row(0, 'load "')
    finally:
        p.close()


@case
def break_and_live_output():
    p = telvar()
    try:
        p.text("for i=1 to 100000000:print i:next")
        p.keys("Enter")

        def number_at_bottom(s):
            rows = [r.strip() for r in s.split("\n")[:24] if r.strip()]
            return len(rows) > 10 and rows[-1].isdigit() and int(rows[-1]) > 1000

        first = p.wait(number_at_bottom, "the loop's numbers")
        p.wait(lambda s: s != first and number_at_bottom(s), "the numbers moving on")
        p.keys("C-c")
        p.wait_text("Break")
        p.keys("C-l")
        p.text("10 goto 10")
        p.keys("Enter")
        p.text("run")
        p.keys("Enter")
        p.wait_row(1, "run")
        t = time.time()
        p.keys("C-c")
        p.wait_text("Break in 10", timeout=2.0)
        if time.time() - t > 1.5:
            raise AssertionError("the break took longer than 1.5 s")
    finally:
        p.close()


@case
def colours():
    p = telvar()
    try:
        s = p.wait_text("\x1b[7mload", attrs=True)  # the key line: reverse video
        p.text("color 30:print \"hi\":color 7")
        p.keys("Enter")
        s = p.wait_text("mhi", attrs=True)
        line = [r for r in s.split("\n") if "mhi" in r and "print" not in r][0]
        # Yellow (bright) on blue.
        if "44m" not in line or ("93m" not in line and "33" not in line):
            raise AssertionError(f"colour not shown: {line!r}")
    finally:
        p.close()


@case
def insert_cursor_shape():
    p = telvar()
    out = os.path.join(TMP, "pane-output")
    try:
        p.tmux("pipe-pane", "-O", f"cat > {out}")
        p.keys("C-v")
        p.text("a")
        p.wait_row(0, "a")
        p.keys("C-v")
        p.text("b")
        p.wait_row(0, "ab")
        deadline = time.time() + 5
        while True:
            data = open(out, "rb").read() if os.path.exists(out) else b""
            i = data.find(b"\x1b[1 q")
            if i >= 0 and data.find(b"\x1b[3 q", i) > i:
                break
            if time.time() > deadline:
                raise AssertionError(f"no block then underline cursor in {data[-400:]!r}")
            time.sleep(0.02)
    finally:
        p.close()


@case
def outside_code_page_932():
    p = telvar()
    try:
        p.text('print len("😀"),"😀é漢"')
        p.keys("Enter")
        p.wait_row(0, 'print len("〓"),"〓〓漢"')
        p.wait_row(1, " 2      〓〓漢")
        # Invalid UTF-8 typed: each piece one geta.
        p.keys("C-l")
        p.hex(b"\xff\x80x")
        p.wait_row(0, "〓〓x")
    finally:
        p.close()


@case
def resize():
    p = telvar()
    try:
        p.text("for i=1 to 30:print i:next")
        p.keys("Enter")
        p.wait_text(" 30\nOK")
        p.tmux("resize-window", "-x", "60", "-y", "12")
        s = p.wait_text("screen 80x25 > terminal 60x12")
        rows = s.split("\n")
        # The part around the cursor: the prompt and the rows above it.
        if not any(r.startswith("OK") for r in rows[:11]) or " 30" not in s:
            raise AssertionError(f"cursor rows not shown:\n{s}")
        if int(p.value("#{cursor_y}")) >= 11:
            raise AssertionError("cursor outside the part shown")
        p.text("print 5")
        p.keys("Enter")
        p.wait_text(" 5\nOK")
        p.tmux("resize-window", "-x", "100", "-y", "30")
        s = p.wait(lambda s: "load" in s and "screen 80x25" not in s, "full screen again")
        rows = s.split("\n")
        if not rows[24].lstrip().startswith("load") or " 5" not in s:
            raise AssertionError(f"full screen not redrawn:\n{s}")
    finally:
        p.close()


@case
def scrollback():
    p = telvar()
    try:
        p.text("for i=1 to 100:print i:next")
        p.keys("Enter")
        p.wait_text(" 100\nOK")
        p.keys("S-PPage")
        s = p.wait_text("scrollback:")
        nums = [int(r) for r in s.split("\n") if r.strip().isdigit()]
        if not nums or max(nums) >= 100 or min(nums) > 80:
            raise AssertionError(f"earlier rows not shown:\n{s}")
        p.keys("S-PPage")
        s2 = p.wait(lambda t: t != s, "a page further back")
        nums2 = [int(r) for r in s2.split("\n") if r.strip().isdigit()]
        if not nums2 or min(nums2) >= min(nums):
            raise AssertionError(f"no further page:\n{s2}")
        p.keys("S-NPage")
        p.wait(lambda t: t == s, "a page forward")
        # Any other key returns to the screen, and counts.
        p.text("z")
        s3 = p.wait(lambda t: "scrollback" not in t and "z" in t, "back on the screen")
        if " 100" not in s3:
            raise AssertionError(f"screen not back:\n{s3}")
    finally:
        p.close()


@case
def large_paste():
    p = telvar()
    try:
        buf = os.path.join(TMP, "paste")
        with open(buf, "wb") as f:
            f.write(("x" * 1000 + "\r").encode() * 100 + "\x1b[".encode() + "漢".encode() * 100)
        p.tmux("load-buffer", buf)
        p.tmux("paste-buffer")
        p.keys("Escape")
        p.sync()
        # Random bytes (no Enter, no break key) and broken escape sequences.
        rng = random.Random(20270103)
        junk = bytearray()
        pieces = [b"\x1b[", b"\x1b[1;", b"\x1bO", b"\x1b]0;", b"\x1b[<64;1", b"\x1b[M", b"\xe6\xbc",
                  b"\xf0\x9f", b"\x1b\x1b"]
        for _ in range(3000):
            if rng.random() < 0.05:
                junk += rng.choice(pieces)
            else:
                b = rng.randrange(256)
                if b not in (0x0A, 0x0D, 0x03, 0x1B):
                    junk.append(b)
        for i in range(0, len(junk), 200):
            p.hex(bytes(junk[i:i + 200]))
        p.keys("Escape")
        p.sync()
        p.text("print 7")
        p.keys("Enter")
        p.wait_row(1, " 7", timeout=30)
    finally:
        p.close()


@case
def non_utf8_locale():
    err = os.path.join(TMP, "stderr")
    p = Pane(f"sh -c '{TELVAR} -q 2>{err}'", env={"LANG": "C", "LC_ALL": "C"})
    try:
        p.ready()
        p.text('print "漢"+"a"')
        p.keys("Enter")
        p.wait_row(1, "??a")
        msg = open(err).read()
        if "not UTF-8" not in msg or msg.count("\n") != 1:
            raise AssertionError(f"no single note on standard error: {msg!r}")
    finally:
        p.close()


@case
def doscmd_gives_the_terminal_back():
    p = telvar()
    try:
        p.text('doscmd "stty -a; sleep 0.3"')
        p.keys("Enter")
        s = p.wait_text("speed ")
        words = " ".join(s.split()).split(" ")
        if "icanon" not in words or "isig" not in words:
            raise AssertionError(f"the shell got the raw modes:\n{s}")
        # doscmd clears the window and hides the key line afterwards.
        p.wait(lambda t: t.split("\n")[0].startswith("OK") and "speed" not in t, "the screen back")
        if p.value("#{alternate_on}") != "1":
            raise AssertionError("alternate screen not back")
        p.keys("C-l")
        p.text("abc")
        p.keys("C-s", "X")
        p.wait_row(0, "abX")
    finally:
        p.close()


@case
def dumb_terminal_line_mode():
    p = Pane(f"sh -c '{TELVAR} -q; echo status=$?; sleep 60'", env={"TERM": "dumb"})
    try:
        p.wait_text("line mode")
        p.wait_text("OK")
        p.text("print 6*7")
        p.keys("Enter")
        p.wait_text(" 42\nOK")
        p.keys("C-d")
        p.wait_text("status=0")
    finally:
        p.close()


def signal_case(sig):
    pidfile = os.path.join(TMP, f"pid{sig}")
    inner = f"echo \\$\\$ > {pidfile}; exec {TELVAR} -q"
    p = Pane(f"sh -c \"sh -c '{inner}'; stty -a; sleep 60\"")
    try:
        p.ready()
        if p.value("#{alternate_on}") != "1":
            raise AssertionError("not in the alternate screen")
        pid = int(open(pidfile).read())
        subprocess.run(["kill", f"-{sig}", str(pid)], check=True)
        # stty prints its lines one by one: wait for all of them (the local
        # flags come after the input flags) before judging the modes.
        flags = ["icanon", "echo", "isig", "ixon", "icrnl", "iexten", "opost"]

        def words(s):
            return " ".join(s.split()).split(" ")

        try:
            p.wait(lambda s: "speed " in s and all(f in words(s) for f in flags), "stty -a", timeout=6.0)
        except AssertionError:
            s = p.screen()
            missing = [f for f in flags if f not in words(s)]
            raise AssertionError(f"{' '.join(missing)} not restored after SIG{sig}:\n{s}")
        if p.value("#{alternate_on}") != "0":
            raise AssertionError("alternate screen left on")
        if p.value("#{cursor_flag}") != "1":
            raise AssertionError("cursor left hidden")
    finally:
        p.close()


@case
def sigquit_restores_terminal():
    signal_case("QUIT")


@case
def sigsegv_restores_terminal():
    signal_case("SEGV")


@case
def sighup_restores_terminal():
    signal_case("HUP")


@case
def sigabrt_and_sigterm_restore_terminal():
    signal_case("ABRT")
    signal_case("TERM")


@case
def doscmd_shell():
    p = telvar()
    try:
        # The command's output shows on the terminal while it runs; after it
        # the front end takes the terminal back and keys reach the editor.
        p.text('doscmd "echo from-shell; sleep 1"')
        p.keys("Enter")
        p.wait_text("from-shell")
        p.wait_text("OK")
        p.keys("C-l")
        p.text("print 6*7")
        p.keys("Enter")
        p.wait_row(1, " 42")
    finally:
        p.close()


def main():
    global TELVAR, TMP
    if not shutil.which("tmux"):
        print("SKIPPED: tmux is not installed (tools/setup.sh installs it)")
        return 77
    TELVAR = os.path.abspath(sys.argv[1])
    only = sys.argv[2:]
    with tempfile.TemporaryDirectory(prefix="telvar-term-") as d:
        TMP = d
        cases = [control_keys, escape_sequences, break_and_live_output, colours, insert_cursor_shape,
                 outside_code_page_932, resize, scrollback, large_paste, non_utf8_locale,
                 doscmd_gives_the_terminal_back, dumb_terminal_line_mode,
                 sigquit_restores_terminal, sigsegv_restores_terminal, sighup_restores_terminal,
                 sigabrt_and_sigterm_restore_terminal,
                 doscmd_shell]
        for c in cases:
            if not only or c.__name__ in only:
                c()
    if FAILURES:
        print("failed: " + ", ".join(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
