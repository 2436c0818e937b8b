#!/usr/bin/env python3
"""RDKit's reading of SD files, for the round trip of the structure writers.

The paths come on standard input, one a line. Each file is read with RDKit's SD reader as
files are read for work (strict parsing, not sanitised), each record's valences checked as
sanitising checks them, and printed record by record:

  FILE <n>                  the n-th path (from 0)
  MOL <atoms>               a record read, then its total charge and one line per atom and per
                            data item:
  CHARGE <charge>           the sum of its atoms' formal charges
  VALENCE <message>         an atom above the valences RDKit allows (its message's first line)
  A <symbol> <x> <y> <z>
  P <name>
  REFUSED <message>         a record RDKit refused, with the first line of its message

  rdkit_sd_reading.py < LIST
"""
import io
import re
import sys

from rdkit import Chem, rdBase


def records(path):
    """Each record of the file: the molecule, or None with RDKit's message."""
    supplier = Chem.SDMolSupplier(path, sanitize=False, removeHs=False, strictParsing=True)
    while True:
        caught = io.StringIO()
        sys.stderr, kept = caught, sys.stderr
        try:
            mol = next(supplier)
        except StopIteration:
            return
        finally:
            sys.stderr = kept
        yield mol, caught.getvalue()


def message(log):
    """The first line of RDKit's log, without its time and level."""
    lines = [re.sub(r"^\[[\d:.]+\]\s*(ERROR:\s*)?", "", l.strip()) for l in log.splitlines() if l.strip()]
    return lines[0] if lines else "no molecule"


def main():
    rdBase.LogToPythonStderr()
    out = sys.stdout
    for n, path in enumerate(l.rstrip("\n") for l in sys.stdin if l.strip()):
        out.write("FILE %d\n" % n)
        for mol, log in records(path):
            if mol is None:
                out.write("REFUSED %s\n" % message(log))
                continue
            out.write("MOL %d\n" % mol.GetNumAtoms())
            out.write("CHARGE %d\n" % sum(atom.GetFormalCharge() for atom in mol.GetAtoms()))
            try:
                mol.UpdatePropertyCache(strict=True)
            except Exception as e:  # RDKit's AtomValenceException
                out.write("VALENCE %s\n" % str(e).splitlines()[0])
            conf = mol.GetConformer() if mol.GetNumConformers() else None
            for atom in mol.GetAtoms():
                p = conf.GetAtomPosition(atom.GetIdx()) if conf else None
                out.write("A %s %.4f %.4f %.4f\n" % (atom.GetSymbol(), p.x if p else 0, p.y if p else 0,
                                                    p.z if p else 0))
            for name in mol.GetPropNames():
                out.write("P %s\n" % name)


if __name__ == "__main__":
    main()
