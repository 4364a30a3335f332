#!/usr/bin/env python3
"""The installed tree and the command line.

    install_and_cli.py BUILD_DIR

Installs the build into a fresh prefix with cmake --install and checks that
bin/telvar, share/telvar/TQCONST7.DAT, share/telvar/TQHELP.TXT and
share/man/man1/telvar.1 are there; that the installed interpreter, started
from another directory with no data file beside it, finds its constants
file; and that --help (status 0, usage on standard output), --version
(status 0) and an unknown option (status 2, usage on standard error)
behave as documented.
"""
import os
import shutil
import subprocess
import sys
import tempfile


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def main():
    build = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, "prefix")
        r = subprocess.run([os.environ.get("CMAKE", "cmake"), "--install", build, "--prefix", prefix],
                           capture_output=True, text=True)
        if r.returncode != 0:
            fail("cmake --install: " + r.stdout + r.stderr)
        for rel in ["bin/telvar", "share/telvar/TQCONST7.DAT", "share/telvar/TQHELP.TXT",
                    "share/man/man1/telvar.1"]:
            if not os.path.isfile(os.path.join(prefix, rel)):
                fail(rel + " not installed")
        if os.path.exists(os.path.join(prefix, "bin", "TQCONST7.DAT")):
            fail("a data file installed in bin/")
        telvar = os.path.join(prefix, "bin", "telvar")
        work = os.path.join(tmp, "work")
        os.mkdir(work)
        env = dict(os.environ)
        env.pop("TELVAR_DRIVES", None)
        r = subprocess.run([telvar, "-q"], input=b"print 2^100\n", capture_output=True, cwd=work,
                           env=env, timeout=60)
        out = r.stdout.decode("utf-8", "replace")
        if "1267650600228229401496703205376" not in out:
            fail("the installed interpreter did not run: " + out + r.stderr.decode("utf-8", "replace"))

        r = subprocess.run([telvar, "--help"], capture_output=True, text=True, timeout=30)
        if r.returncode != 0 or not r.stdout.startswith("usage: telvar") or r.stderr:
            fail(f"--help: status {r.returncode}, stderr {r.stderr!r}")
        for word in ["--batch", "-q", "--screen=", "--dump-screen=", "--dump-graphics=", "--window",
                     "--help", "--version", "TELVAR_DRIVES", "TELVAR_PRINTER", "TELVAR_CLOCK",
                     "TELVAR_EMS", "TELVAR_UNIFONT"]:
            if word not in r.stdout:
                fail("--help does not mention " + word)
        man = open(os.path.join(prefix, "share/man/man1/telvar.1"), encoding="utf-8").read()
        for word in ["TELVAR_DRIVES", "TELVAR_PRINTER", "TELVAR_CLOCK", "TELVAR_EMS", "window",
                     "dump\\-graphics", "dump\\-screen", "batch", "version"]:
            if word not in man:
                fail("telvar.1 does not mention " + word)

        r = subprocess.run([telvar, "--version"], capture_output=True, text=True, timeout=30)
        if r.returncode != 0 or not r.stdout.startswith("telvar "):
            fail(f"--version: status {r.returncode}, output {r.stdout!r}")

        r = subprocess.run([telvar, "--no-such-option"], capture_output=True, text=True, timeout=30)
        if r.returncode != 2 or "usage: telvar" not in r.stderr or r.stdout:
            fail(f"unknown option: status {r.returncode}, stdout {r.stdout!r}")
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
