#!/usr/bin/env python3
"""Runs one transcript test file through the interpreter's batch mode.

A file holds one or more cases:

    === name of the case
    args: -q                      (optional: options and words for telvar)
    env: NAME=VALUE               (optional, repeatable: an environment variable)
    --- input
    lines typed at the keyboard
    --- output
    the exact transcript expected on standard output

Every line of the input section is typed, empty lines included. Output lines
are compared exactly, trailing spaces included; the expected output ends at
the next "===" line or at the end of the file (trailing empty lines there
are not part of it). A line "--- screen"
after the output section gives the expected screen dump instead of or in
addition to the transcript. A section "--- file NAME" before the input puts
a file of that name, with the section's lines, in the directory the
interpreter starts in. Inside input, "\\e" stands for the escape byte
and "\\xHH" for any byte.

A line "env: NAME=VALUE ..." before the sections sets environment variables
for the run. A section "--- printer" after the output gives the expected
content of the printer file (telvar.prn in the start directory): the bytes
read as code page 932, carriage return and line feed pairs as line ends,
the escape byte written "\\e" and any other byte below 32, or any byte that
is not code page 932 text, as "\\xHH"; output that stops inside a line
compares as if a line end followed.
"""
import os
import re
import subprocess
import sys
import tempfile


def parse(path):
    cases = []
    cur = None
    section = None
    with open(path, encoding="utf-8") as f:
        for raw in f.read().split("\n"):
            if raw.startswith("=== "):
                cur = {"name": raw[4:].strip(), "args": [], "input": [], "output": None, "screen": None,
                       "printer": None, "files": {}, "env": {}}
                cases.append(cur)
                section = None
                continue
            if cur is None:
                continue
            if raw.startswith("args:") and section is None:
                cur["args"] = raw[5:].split()
                continue
            if raw.startswith("env:") and section is None:
                for item in raw[4:].split():
                    k, _, v = item.partition("=")
                    cur["env"][k] = v
                continue
            if raw in ("--- input", "--- output", "--- screen", "--- printer"):
                section = raw[4:]
                cur[section] = []
                continue
            if raw.startswith("env:") and section is None:
                name, _, value = raw[4:].strip().partition("=")
                cur["env"][name] = value
                continue
            if raw.startswith("--- file "):
                section = ("file", raw[9:].strip())
                cur["files"][section[1]] = []
                continue
            if isinstance(section, tuple):
                cur["files"][section[1]].append(raw)
            elif section:
                cur[section].append(raw)
    return cases


def unescape(s):
    out = bytearray()
    i = 0
    b = s.encode("utf-8")
    while i < len(b):
        if b[i : i + 2] == b"\\e":
            out.append(27)
            i += 2
        elif b[i : i + 2] == b"\\x" and re.match(rb"[0-9a-fA-F]{2}", b[i + 2 : i + 4]):
            out.append(int(b[i + 2 : i + 4], 16))
            i += 4
        else:
            out.append(b[i])
            i += 1
    return bytes(out)


def printer_text(data):
    out = []
    i = 0
    data = data.replace(b"\r\n", b"\n")
    while i < len(data):
        b = data[i]
        if b == 10:
            out.append("\n")
            i += 1
        elif b == 27:
            out.append("\\e")
            i += 1
        elif b < 32 or b == 127:
            out.append("\\x%02X" % b)
            i += 1
        elif b < 128:
            out.append(chr(b))
            i += 1
        else:
            n = 2 if (0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC) else 1
            try:
                out.append(data[i : i + n].decode("cp932"))
            except UnicodeDecodeError:
                out.append("".join("\\x%02X" % x for x in data[i : i + n]))
            i += n
    return "".join(out)


def trim_section(lines):
    # The last line of a section before the next case or the end of the file
    # is the empty string left by the final newline.
    while lines and lines[-1] == "":
        lines = lines[:-1]
    return lines


def main():
    telvar, path = sys.argv[1], sys.argv[2]
    failed = 0
    cases = parse(path)
    if not cases:
        print(f"{path}: no cases")
        return 1
    for c in cases:
        inp = b"".join(unescape(l) + b"\n" for l in (c["input"] or []))
        with tempfile.TemporaryDirectory() as tmp:
            for fname, lines in c["files"].items():
                with open(os.path.join(tmp, fname), "wb") as f:
                    f.write(b"".join(unescape(l) + b"\n" for l in trim_section(lines)))
            dump = os.path.join(tmp, "screen.txt")
            args = [telvar, "--batch", f"--dump-screen={dump}"] + c["args"]
            env = dict(os.environ)
            env.pop("TELVAR_PRINTER", None)
            env.pop("TELVAR_EMS", None)
            env.update(c["env"])
            p = subprocess.run(args, input=inp, capture_output=True, cwd=tmp, timeout=60, env=env)
            got = p.stdout.decode("utf-8", errors="replace")
            ok = True
            if c["output"] is not None:
                want = "".join(l + "\n" for l in trim_section(c["output"]))
                if got != want:
                    ok = False
                    print(f"--- case '{c['name']}': transcript differs")
                    print("expected:")
                    print(want, end="")
                    print("got:")
                    print(got, end="")
            if c["screen"] is not None:
                want = "".join(l + "\n" for l in trim_section(c["screen"]))
                scr = open(dump, encoding="utf-8").read() if os.path.exists(dump) else ""
                scr = "\n".join(scr.rstrip("\n").split("\n")).rstrip("\n") + "\n"
                want = want.rstrip("\n") + "\n"
                if scr.rstrip() != want.rstrip():
                    ok = False
                    print(f"--- case '{c['name']}': screen differs")
                    print("expected:")
                    print(want, end="")
                    print("got:")
                    print(scr, end="")
            if c["printer"] is not None:
                want = "".join(l + "\n" for l in trim_section(c["printer"]))
                prn = os.path.join(tmp, "telvar.prn")
                pgot = printer_text(open(prn, "rb").read()) if os.path.exists(prn) else ""
                if pgot and not pgot.endswith("\n"):
                    pgot += "\n"  # output that stops inside a line compares as a whole line
                if pgot != want:
                    ok = False
                    print(f"--- case '{c['name']}': printer output differs")
                    print("expected:")
                    print(want, end="")
                    print("got:")
                    print(pgot, end="")
            if p.returncode != 0:
                ok = False
                print(f"--- case '{c['name']}': exit status {p.returncode}")
                print(p.stderr.decode("utf-8", errors="replace"))
            if not ok:
                failed += 1
    print(f"{len(cases) - failed}/{len(cases)} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
