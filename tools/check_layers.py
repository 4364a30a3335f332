#!/usr/bin/env python3
"""Checks that the folders of src/ import downward only.

Every #include "folder/..." line of every source under src/ must name a
folder at the same layer or below the including file's folder; the layer
order is the one in docs/ARCHITECTURE.md:

    core < host < arith < console < text < funcs < files < graphics < ema
         < inspect < exec < startup

With --objects DIR, also checks the symbol table of the object files under
DIR: no object of a folder may use a symbol defined by a higher folder (an
upward call that bypasses the headers).

Exit status 0 when the layering holds, 1 with one line per violation.
"""
import argparse
import os
import re
import subprocess
import sys

LAYERS = ["core", "host", "arith", "console", "text", "funcs", "files",
          "graphics", "ema", "inspect", "exec", "startup"]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z0-9_]+)/[^"]+"')


def check_includes(src):
    bad = []
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in RANK:
            bad.append(f"{folder}/: folder not in the layer order")
            continue
        for root, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                f = os.path.join(root, name)
                rel = os.path.relpath(f, src)
                with open(f, encoding="utf-8", errors="replace") as fh:
                    for n, line in enumerate(fh, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if target not in RANK:
                            bad.append(f"{rel}:{n}: includes unknown folder {target}/")
                        elif RANK[target] > RANK[folder]:
                            bad.append(f"{rel}:{n}: {folder}/ includes {target}/ (a higher layer)")
    return bad


def folder_of_object(path):
    # CMake names objects .../src/<folder>/<file>.cpp.o
    parts = path.replace(os.sep, "/").split("/")
    for i in range(len(parts) - 1, 0, -1):
        if parts[i - 1] == "src" and parts[i] in RANK:
            return parts[i]
    return None


def source_of_object(path, src):
    # .../src/<folder>/<file>.cpp.o -> src/<folder>/<file>.cpp
    parts = path.replace(os.sep, "/").split("/")
    i = len(parts) - 1 - parts[::-1].index("src")
    return os.path.join(src, *parts[i + 1:])[:-2]


def check_objects(objdir, src):
    objs = []
    for root, _, files in os.walk(objdir):
        for name in files:
            if name.endswith(".o"):
                p = os.path.join(root, name)
                # Objects of sources that no longer exist are left-overs.
                if folder_of_object(p) and os.path.exists(source_of_object(p, src)):
                    objs.append(p)
    defined = {}
    used = {}
    for o in objs:
        out = subprocess.run(["nm", "-P", o], capture_output=True, text=True).stdout
        folder = folder_of_object(o)
        for line in out.splitlines():
            f = line.split()
            if len(f) < 2:
                continue
            sym, kind = f[0], f[1]
            if kind == "U":
                used.setdefault(o, set()).add(sym)
            elif kind in "TDBR" and not sym.startswith("_ZGV"):
                defined[sym] = folder
    bad = []
    for o, syms in sorted(used.items()):
        folder = folder_of_object(o)
        for s in sorted(syms):
            d = defined.get(s)
            if d and RANK[d] > RANK[folder]:
                dem = subprocess.run(["c++filt", s], capture_output=True, text=True).stdout.strip()
                bad.append(f"{os.path.basename(o)}: {folder}/ calls {dem} of {d}/ (a higher layer)")
    return bad


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))
    ap.add_argument("--objects")
    a = ap.parse_args()
    bad = check_includes(a.src)
    if a.objects:
        bad += check_objects(a.objects, a.src)
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
