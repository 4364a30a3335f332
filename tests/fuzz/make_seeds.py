#!/usr/bin/env python3
"""Builds the fuzzing targets' seed corpora and dictionaries.

    make_seeds.py TELVAR

Seeds come from the transcript tests (tests/transcripts/**/*.t):
  corpus/line/          the typed input of every case, in code page 932
  corpus/program_file/  the numbered lines of every case, saved by TELVAR in
                        the binary and the text form
  corpus/eval/          the token text of every print statement of those
                        programs (and of the typed print lines), after the
                        entry-point byte 0
  corpus/data_file/     the data files (.TQD, .TXT) each case leaves or is
                        given
  corpus/machine_code/  the routine files (.TQB) the cases are given
  corpus/picture/       the picture files (.TQP) the cases leave, and a few
                        drawn in each screen mode
(corpus/memory_image/ holds a few hand-made patch lists: its inputs change
a memory image the target makes itself.)
Dictionaries come from the keyword tables (src/text/keywords.cpp):
  line.dict             every written form of every keyword
  eval.dict             every keyword code as it stands in the token text,
                        and the literal and reference forms
  program_file.dict     both

Files are named by the SHA-1 of their content; the corpus folders are
emptied first. Run it again when the transcripts or the tables change.
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests"))
import run_transcript  # noqa: E402


def cp932(b):
    """UTF-8 keyboard bytes as the interpreter keeps them (code page 932)."""
    out = bytearray()
    for c in b.decode("utf-8", errors="surrogateescape"):
        if 0xDC80 <= ord(c) <= 0xDCFF:
            out.append(ord(c) - 0xDC00)  # a byte that was not UTF-8
            continue
        try:
            out += c.encode("cp932")
        except UnicodeEncodeError:
            out += b"?"  # what the host makes of a character code page 932 lacks
    return bytes(out)


def put(folder, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def empty(folder):
    os.makedirs(folder, exist_ok=True)
    for n in os.listdir(folder):
        os.remove(os.path.join(folder, n))


def cases():
    for dirpath, _, names in sorted(os.walk(os.path.join(ROOT, "tests", "transcripts"))):
        for n in sorted(names):
            if n.endswith(".t"):
                yield from run_transcript.parse(os.path.join(dirpath, n))


def save_program(telvar, lines):
    """The binary and text program files TELVAR writes for the lines."""
    with tempfile.TemporaryDirectory() as tmp:
        inp = b"".join(l + b"\n" for l in lines) + b'save "B"\nasave "T"\n'
        subprocess.run([telvar, "--batch", "-q"], input=inp, capture_output=True, cwd=tmp, timeout=60)
        out = []
        names = {n.lower(): n for n in os.listdir(tmp)}
        for n in ("b.tq", "t.tq"):
            if n in names:
                out.append(open(os.path.join(tmp, names[n]), "rb").read())
        return out


def case_files(telvar, case):
    """The files in the case's directory after it ran, by lower-case name."""
    with tempfile.TemporaryDirectory() as tmp:
        for fname, lines in case["files"].items():
            with open(os.path.join(tmp, fname), "wb") as f:
                f.write(b"".join(run_transcript.unescape(l) + b"\n" for l in run_transcript.trim_section(lines)))
        inp = b"".join(run_transcript.unescape(l) + b"\n" for l in (case["input"] or []))
        try:
            subprocess.run([telvar, "--batch"] + case["args"], input=inp, capture_output=True, cwd=tmp, timeout=60)
        except subprocess.TimeoutExpired:
            pass
        out = {}
        for n in os.listdir(tmp):
            p = os.path.join(tmp, n)
            if os.path.isfile(p) and os.path.getsize(p) <= 4096:
                out[n.lower()] = open(p, "rb").read()
        return out


def print_token_texts(image):
    """The token text after each print token of a binary program image."""
    out = []
    off = 0
    while off + 5 <= len(image):
        link = image[off] | image[off + 1] << 8
        if link == 0 or link <= off or link > len(image):
            break
        tokens = image[off + 5 : link - 1]
        if tokens[:1] == b"\x99":
            out.append(tokens[1:])
        off = link
    return out


def token_names():
    """tok::Name, tok::c::Name and tok::d::Name to their byte values (core/tokens.h)."""
    names = {}
    ns = "tok"
    for line in open(os.path.join(ROOT, "src", "core", "tokens.h"), encoding="utf-8"):
        m = re.match(r"\s*namespace\s+([a-z]+)\s*\{", line)
        if m and m.group(1) in ("c", "d"):
            ns = "tok::" + m.group(1)
        elif re.match(r"\s*\}\s*//\s*namespace\s+(c|d)\b", line):
            ns = "tok"
        m = re.match(r"\s*inline constexpr uint8_t (\w+) = (0x[0-9A-Fa-f]+|'.'|\d+);", line)
        if m:
            v = m.group(2)
            names[ns + "::" + m.group(1)] = ord(v[1]) if v.startswith("'") else int(v, 0)
    return names


def keyword_tables():
    src = open(os.path.join(ROOT, "src", "text", "keywords.cpp"), encoding="utf-8").read()
    names = token_names()
    tables = {}
    for m in re.finditer(r"constexpr Entry kTable([ABCD])\[\] = \{(.*?)\n\};", src, re.S):
        entries = []
        for e in re.finditer(r'\{"((?:[^"\\]|\\.)*)",\s*(0x[0-9A-Fa-f]+|tok::[\w:]+)\}', m.group(2)):
            code = e.group(2)
            value = int(code, 16) if code.startswith("0x") else names[code]
            entries.append((e.group(1).encode().decode("unicode_escape"), value))
        tables[m.group(1)] = entries
    assert set(tables) == {"A", "B", "C", "D"}, "keyword tables not found"
    return tables


def dict_line(data):
    esc = "".join(chr(c) if 32 <= c < 127 and chr(c) not in '"\\' else "\\x%02X" % c for c in data)
    return '"%s"' % esc


def write_dict(path, entries):
    seen = []
    for e in entries:
        if e not in seen:
            seen.append(e)
    with open(path, "w") as f:
        f.write("# Generated by make_seeds.py from the keyword tables.\n")
        for e in seen:
            f.write(dict_line(e) + "\n")


def main():
    telvar = os.path.abspath(sys.argv[1])
    corpus = os.path.join(HERE, "corpus")
    targets = ("line", "program_file", "eval", "data_file", "machine_code", "picture")
    for t in targets:
        empty(os.path.join(corpus, t))
    prints = set()
    for c in cases():
        for n, data in case_files(telvar, c).items():
            if n.endswith((".tqd", ".txt")):
                put(os.path.join(corpus, "data_file"), data)
            elif n.endswith(".tqb"):
                put(os.path.join(corpus, "machine_code"), data)
            elif n.endswith(".tqp"):
                put(os.path.join(corpus, "picture"), data)
        lines = [cp932(run_transcript.unescape(l)) for l in (c["input"] or [])]
        if not lines:
            continue
        put(os.path.join(corpus, "line"), b"\n".join(lines) + b"\n")
        numbered = [l for l in lines if re.match(rb"\s*[0-9]", l)]
        typed_prints = [l for l in lines if re.match(rb"\s*(print|\?)", l, re.I)]
        if numbered:
            for f in save_program(telvar, numbered):
                put(os.path.join(corpus, "program_file"), f)
                if f.endswith(b"\x00"):
                    prints.update(print_token_texts(f))
        if typed_prints:
            as_program = [b"%d %s" % (10 * (i + 1), l) for i, l in enumerate(typed_prints[:200])]
            for f in save_program(telvar, as_program):
                if f.endswith(b"\x00"):
                    prints.update(print_token_texts(f))
    for p in prints:
        put(os.path.join(corpus, "eval"), b"\x00" + p)
    for mode in ("1", "3", "3,,1", "23", "803", "823"):
        drawing = {"input": ['screen %s: pset (0,0),1: pset (8,1),2: line (10,10)-(60,30),3,bf: '
                             'circle (100,50),20,5: gsave "pic"' % mode], "args": ["-q"], "files": {}}
        for n, data in case_files(telvar, drawing).items():
            if n.endswith(".tqp"):
                put(os.path.join(corpus, "picture"), data)

    tables = keyword_tables()
    spellings = [w.encode() for t in "ABCD" for w, _ in tables[t]]
    tokens = [bytes([code]) for t in "AB" for _, code in tables[t]]
    tokens += [b"\x80" + bytes([code]) for _, code in tables["C"]]
    tokens += [b"\xB2" + bytes([code]) for _, code in tables["D"]]
    tokens += [
        b"\xF0", b"\xF1\x01\x00", b"\xF1\xFF\xFF", b"\xF2\x01\x00\x01\x00", b"\xF2\x02\x00\xFF\xFF\xFF\xFF",
        b"\x83\x02A\x00", b"\x84\x02A\x00", b"\x81\x02I\x00", b"\x85\x02X\x00", b"\xF5\x01L\x00\x00",
        b"\xF4\x10\x0E", b'"abc"', b"\x8D\x00\x00", b"\x80\xE7\x00\x00", b"\xAF\x00\x00\xB0\x00\x00", b"_X",
    ]
    write_dict(os.path.join(HERE, "line.dict"), spellings)
    write_dict(os.path.join(HERE, "eval.dict"), tokens)
    write_dict(os.path.join(HERE, "program_file.dict"), spellings + tokens)
    for t in targets:
        print(t, len(os.listdir(os.path.join(corpus, t))), "seeds")


if __name__ == "__main__":
    main()
