#!/usr/bin/env python3
"""Writes big Q-Chem and CFOUR outputs from real ones for the reader benchmarks.

  tools/mkqchemcfour.py qchem OUT [MB]   many Q-Chem jobs in one file: the real outputs
                                         (an optimisation and a frequency job) one after
                                         another, each with its own header, as a multi-job
                                         run prints them; coordinates moved a little per job
  tools/mkqchemcfour.py cfour OUT [MB]   one CFOUR optimisation: the first cycle of the real
                                         optimisation repeated with renumbered cycles and
                                         moved coordinates and energies

MB defaults to 1024. Test data: QV_TESTDATA_DIR, default ../shared/testdata.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.environ.get("QV_TESTDATA_DIR", os.path.join(HERE, "..", "..", "shared", "testdata"))


def lines_of(path):
    with open(os.path.join(DATA, path), encoding="latin-1") as f:
        return f.read().split("\n")


def size(ls):
    return sum(len(l) + 1 for l in ls)


def shift(line, a, b, d, fmt):
    # The number in columns a..b (1-based) moved by d, written in the same width.
    return line[:a - 1] + fmt % (float(line[a - 1:b]) + d) + line[b:]


QCHEM_ATOM = re.compile(r"^ {3,4}\d+ {6}[A-Z][a-z]? +-?\d+\.\d{10} +-?\d+\.\d{10} +-?\d+\.\d{10}$")

CFOUR_ATOM = re.compile(r"^ +[A-Z][A-Za-z]? +\d+ +-?\d+\.\d{8} +-?\d+\.\d{8} +-?\d+\.\d{8}$")


def qchem(out, target):
    jobs = [lines_of("qchem/cclib__basicQChem5.1--dvb_gopt.out"),
            lines_of("qchem/cclib__basicQChem5.1--dvb_ir.out")]
    for j in jobs:
        while j and not j[-1]:
            j.pop()
    written = count = 0
    with open(out, "w", encoding="latin-1") as f:
        while written < target:
            job = jobs[count % len(jobs)]
            d = 1e-6 * (count % 997)
            body = []
            for l in job:
                if QCHEM_ATOM.match(l):
                    l = shift(l, len(l) - 16, len(l), d, "%17.10f")
                body.append(l)
            text = "\n".join(body) + "\n"
            f.write(text)
            written += len(text)
            count += 1
    print(f"{out}: {count} jobs, {written // (1024 * 1024)} MB")


def cfour(out, target):
    lines = lines_of("cfour/cclib__dvb_gopt.c4")
    cyc = [i for i, l in enumerate(lines) if "optimization cycle #" in l]
    head, body, tail = lines[:cyc[0]], lines[cyc[0]:cyc[1]], lines[cyc[-1]:]
    count = max(1, (target - size(head) - size(tail)) // size(body))
    with open(out, "w", encoding="latin-1") as f:
        f.write("\n".join(head) + "\n")
        for k in range(count):
            d = 1e-6 * (k % 997)
            part = []
            for l in body:
                if "optimization cycle #" in l:
                    l = re.sub(r"#\s*\d+\.", "#%3d." % (k + 1), l)
                elif CFOUR_ATOM.match(l):
                    l = shift(l, len(l) - 14, len(l), d, "%15.8f")
                elif l.startswith("     E(SCF)="):
                    m = re.search(r"-?\d+\.\d+", l)
                    l = l[:m.start()] + "%.15f" % (float(m.group()) - d) + l[m.end():]
                part.append(l)
            f.write("\n".join(part) + "\n")
        f.write("\n".join(tail) + "\n")
    print(f"{out}: {count + len(cyc) - 1} optimisation cycles, {os.path.getsize(out) // (1024 * 1024)} MB")


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("qchem", "cfour"):
        sys.exit(__doc__)
    mb = int(sys.argv[3]) if len(sys.argv) > 3 else 1024
    (qchem if sys.argv[1] == "qchem" else cfour)(sys.argv[2], mb * 1024 * 1024)
