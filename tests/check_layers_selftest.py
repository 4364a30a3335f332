#!/usr/bin/env python3
"""The layer check itself: on small made-up source trees it passes downward
includes and reports an upward include, an include of an unknown folder and
a folder outside the layer order.

    check_layers_selftest.py tools/check_layers.py
"""
import os
import subprocess
import sys
import tempfile


def tree(files):
    root = tempfile.mkdtemp()
    for rel, text in files.items():
        path = os.path.join(root, "src", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return os.path.join(root, "src")


def check(script, files):
    r = subprocess.run([sys.executable, script, "--src", tree(files)], capture_output=True, text=True)
    return r.returncode, r.stdout


def main():
    script = sys.argv[1]
    failures = []
    rc, out = check(script, {
        "core/machine.h": "#pragma once\n",
        "arith/ops.cpp": '#include "arith/arith.h"\n#include "core/machine.h"\n',
        "exec/dispatch.cpp": '#include "arith/eval.h"\n#include "funcs/dispatch.h"\n#include <vector>\n',
        "startup/main.cpp": '#include "exec/exec.h"\n',
    })
    if rc != 0 or out:
        failures.append(f"downward includes rejected: {rc} {out!r}")
    rc, out = check(script, {"arith/ops.cpp": '#include "core/machine.h"\n  #  include "exec/exec.h"\n'})
    if rc != 1 or "arith/ops.cpp:2: arith/ includes exec/" not in out:
        failures.append(f"upward include not reported: {rc} {out!r}")
    rc, out = check(script, {"host/dos.cpp": '#include "console/console.h"\n'})
    if rc != 1 or "host/ includes console/" not in out:
        failures.append(f"host above core only: {rc} {out!r}")
    rc, out = check(script, {"text/a.cpp": '#include "nowhere/x.h"\n'})
    if rc != 1 or "unknown folder nowhere/" not in out:
        failures.append(f"unknown folder not reported: {rc} {out!r}")
    rc, out = check(script, {"misc/a.cpp": "int x;\n"})
    if rc != 1 or "misc/: folder not in the layer order" not in out:
        failures.append(f"stray folder not reported: {rc} {out!r}")
    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
