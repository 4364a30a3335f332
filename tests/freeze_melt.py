#!/usr/bin/env python3
"""freeze in one process, melt in a fresh one: the program, the variables,
the screen, a data file read halfway, a file array, the print = file and
the clock go on where they were; damaged or foreign images are refused."""
import os
import subprocess
import sys
import tempfile


def run(telvar, cwd, lines, clock=None, dump=None):
    env = dict(os.environ)
    if clock:
        env["TELVAR_CLOCK"] = clock
    args = [telvar, "--batch", "-q"] + ([f"--dump-screen={dump}"] if dump else [])
    p = subprocess.run(args, input="".join(l + "\n" for l in lines).encode(), capture_output=True,
                       cwd=cwd, env=env, timeout=60)
    return p.returncode, p.stdout.decode("utf-8", errors="replace")


def main():
    telvar = os.path.abspath(sys.argv[1])
    failures = []

    def expect(cond, what, out):
        if not cond:
            failures.append(f"{what}:\n{out}")

    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "T.TXT"), "wb") as f:
            f.write(b"one\r\ntwo\r\nthree\r\n")
        rc, out = run(telvar, tmp, [
            '10 print "resumed in the program"; x',
            '20 print "program end"',
            'x = 3^200: y# = 1/7: dim a(3): a(2) = -5',
            'open "T.TXT" for input as #1: input #1, s',
            'open "D" for output as #2: print #2, 11',
            'open "F" as file1(9) word 4: file1(3) = 77',
            'print = print + "OUT.TXT"',
            'print "marker line"',
            'clr time',
            'freeze "IMG"',
            'print "after freeze"',
        ], clock="2027-01-03T10:00:00")
        expect(rc == 0 and "after freeze" in out, "freeze", out)
        expect(os.path.exists(os.path.join(tmp, "IMG.ice")), "the image file", os.listdir(tmp))
        dump = os.path.join(tmp, "screen.txt")
        rc, out = run(telvar, tmp, [
            'melt "IMG"',
            'print x = 3^200; y# * 7; a(2); s;',
            'input #1, t: print t;',
            'print #2, 22: close #2',
            'print file1(3); file1(-2)',
            'print "second marker"',
            'print time$',
            'list',
        ], clock="2027-01-03T11:00:00", dump=dump)
        expect(rc == 0, "melt exit status", out)
        want = [" 1  0.9999999999999999998 -5 one", "two", " 77  4 ", "second marker", "  0:00:00",
                '   10   print "resumed in the program";X']
        for w in want:
            expect(w in out, f"melt output holds {w!r}", out)
        screen = open(dump, encoding="utf-8").read()
        expect(screen.startswith('freeze "IMG"\nOK\nprint x'), "the screen came back", screen)
        rc, out2 = run(telvar, tmp, ['open "D" for input as #1: input #1, a, b: print a; b',
                                      'open "OUT.TXT" for input as #2: while not eof(2): input #2, p: print p;: wend'])
        expect(" 11  22 " in out2, "the file open for writing went on at its end", out2)
        expect("marker line" in out2 and "after freeze" in out2 and "second marker" in out2,
               "the print = file went on", out2)
        # A program frozen while it runs goes on after the freeze.
        rc, out = run(telvar, tmp, ['new', '10 print "a": freeze "RUN": print "b"', '20 print "c"', 'run'])
        rc, out = run(telvar, tmp, ['melt "RUN"'])
        expect(out.split("\n")[1:4] == ["b", "c", "OK "], "a running program resumes", out)
        # freeze in graphics mode leaves it first; melt in a process that is in
        # graphics mode leaves it too, and the image brings back text mode:
        # graphics mode entered again starts afresh (the whole screen is the
        # view again, nothing drawn before the freeze or the melt is there).
        rc, out = run(telvar, tmp, ['new', '10 print "p"',
                                    'x = 7: view (100,100)-(300,300): pset (-50,-50),6: print dot(-50,-50)',
                                    'freeze "GFX"', 'print "after"; x'])
        expect(rc == 0 and " 6 " in out and "after 7" in out, "freeze in graphics mode", out)
        rc, out = run(telvar, tmp, ['pset (1,1),3: print dot(1,1)', 'melt "GFX"', 'print x',
                                    'pset (2,2),4: print dot(2,2); dot(-50,-50); dot(1,1)', 'list'])
        lines = out.split("\n")
        expect(rc == 0 and lines[1:9] == [" 3 ", "OK ", "OK ", " 7 ", "OK ", " 4 -1  0 ", "OK ",
                                          '   10   print "p"'], "melt from graphics mode", out)
        # Foreign, damaged and missing images.
        img = open(os.path.join(tmp, "RUN.ice"), "rb").read()
        variants = {
            "MOVED.ICE": bytes([img[0] ^ 1]) + img[1:],   # another load address
            "BUILD.ICE": img[:2] + bytes([img[2] ^ 1]) + img[3:],  # another build
            "CUT.ICE": img[:len(img) // 2],
            "BAD.ICE": img[:600000] + bytes([img[600000] ^ 0x10]) + img[600001:],
            "LONG.ICE": img + b"x",
        }
        for name, data in variants.items():
            with open(os.path.join(tmp, name), "wb") as f:
                f.write(data)
        rc, out = run(telvar, tmp, ['x = 5'] + [f'melt "{n}"' for n in variants] +
                      ['melt "NONE"', 'print x', 'open "T.TXT" for input as #3', 'melt "RUN"'])
        expect(out.count("melt できません") == len(variants), "foreign and damaged images refused", out)
        expect("ファイルがありません" in out and " 5 " in out, "nothing changed by a refused image", out)
        expect("open 中のファイルがあります" in out, "melt with a data file open", out)
        # Another screen is another video mode.
        p = subprocess.run([telvar, "--batch", "-q", "--screen=100x30"], input=b'melt "RUN"\n',
                           capture_output=True, cwd=tmp, timeout=60)
        out = p.stdout.decode("utf-8", errors="replace")
        expect("video mode が違います" in out, "an image of another screen size", out)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
