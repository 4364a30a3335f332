#!/usr/bin/env python3
"""Writes that hit the file-size limit (RLIMIT_FSIZE, as ulimit -f sets it)
report "ディスクが一杯です", keep the data files whole and change no other
file."""
import os
import resource
import subprocess
import sys
import tempfile

LIMIT = 64 * 1024


def run(telvar, cwd, lines, limited=True):
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, LIMIT))
    p = subprocess.run([telvar, "--batch", "-q"], input="".join(l + "\n" for l in lines).encode(),
                       capture_output=True, cwd=cwd, timeout=60, preexec_fn=limit if limited else None)
    return p.returncode, p.stdout.decode("utf-8", errors="replace")


def main():
    telvar = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        other = os.path.join(tmp, "KEEP.TXT")
        with open(other, "wb") as f:
            f.write(b"keep\r\n")
        # 100-word integers (202 bytes each) until the limit: the last one
        # that did not fit is taken back whole.
        rc, out = run(telvar, tmp, [
            'open "D" for output as #1',
            'x = 2^1599: for i = 1 to 1000: print #1, x + i: next',
            'print i',
            'open "D" for input as #1',
            'n = 0: m = 0: while not eof(1): input #1, y: n = n + 1: m = m + (y <> x + n): wend: print n; m',
            'open "B" as file1(100000)',
            'print exist("B.TQD")',
        ])
        size = os.path.getsize(os.path.join(tmp, "D.tqd"))
        whole = (LIMIT - 16) // 202
        if rc != 0:
            failures.append(f"exit status {rc}")
        if out.count("ディスクが一杯です") != 2:
            failures.append("two disk-full messages expected:\n" + out)
        if size != 16 + whole * 202:
            failures.append(f"data file size {size}, expected {16 + whole * 202}")
        if f" {whole + 1} " not in out or f" {whole}  0 " not in out:
            failures.append("values read back:\n" + out)
        if " 0 " not in out.split("\n")[-3]:
            failures.append("the failed file array is left behind:\n" + out)
        with open(other, "rb") as f:
            if f.read() != b"keep\r\n":
                failures.append("another file changed")
        if sorted(os.listdir(tmp)) != ["D.tqd", "KEEP.TXT"]:
            failures.append(f"files: {sorted(os.listdir(tmp))}")
        # A memory image that does not fit: the older image stays as it was.
        rc, out = run(telvar, tmp, ['10 print 1', 'freeze "OLD"'], limited=False)
        old = open(os.path.join(tmp, "OLD.ice"), "rb").read()
        rc, out = run(telvar, tmp, ['10 print 2', 'freeze "OLD"'])
        if rc != 0 or "ディスクが一杯です" not in out:
            failures.append("freeze past the limit:\n" + out)
        if open(os.path.join(tmp, "OLD.ice"), "rb").read() != old:
            failures.append("the older image changed")
        if sorted(os.listdir(tmp)) != ["D.tqd", "KEEP.TXT", "OLD.ice"]:
            failures.append(f"files after the failed freeze: {sorted(os.listdir(tmp))}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
