#!/usr/bin/env python3
"""Writes the authored basis-set sources of data/basissets/ from the public basis-set
library of Debian's nwchem-data package (/usr/share/nwchem/libraries), in the two text
forms the program's library keeps: Gaussian general-basis blocks and GAMESS $DATA blocks.
Run by hand when a set is added; the build only reads data/basissets/."""
import re
import sys
from pathlib import Path

LIB = Path("/usr/share/nwchem/libraries")
SYMBOLS = ("X H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar K Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn "
           "Ga Ge As Se Br Kr Rb Sr Y Zr Nb Mo").split()
GAMESS_NAMES = {"H": "HYDROGEN", "He": "HELIUM", "Li": "LITHIUM", "Be": "BERYLLIUM", "B": "BORON",
                "C": "CARBON", "N": "NITROGEN", "O": "OXYGEN", "F": "FLUORINE", "Ne": "NEON",
                "Na": "SODIUM", "Mg": "MAGNESIUM", "Al": "ALUMINUM", "Si": "SILICON", "P": "PHOSPHORUS",
                "S": "SULFUR", "Cl": "CHLORINE", "Ar": "ARGON", "Mo": "MOLYBDENUM"}
LETTERS = "SPDFGHI"


def read_blocks(path):
    """basis and ecp blocks: {(kind, element): [lines]}."""
    blocks, cur = {}, None
    for raw in path.read_text().splitlines():
        line = raw.strip()
        m = re.match(r'(basis|ecp)\s+"(\w+?)_', line)
        if m:
            cur = (m.group(1), m.group(2))
            blocks[cur] = []
        elif line == "end":
            cur = None
        elif cur is not None and line and not line.startswith("#"):
            blocks[cur].append(line)
    return blocks


def shells(lines):
    """[(type, [(exponent, [coefficients])])] with general contractions kept together."""
    res = []
    for line in lines:
        w = line.split()
        if w[0].isalpha() and len(w) == 2 and w[1].isalpha():
            res.append((w[1].upper(), []))
        else:
            res[-1][1].append((w[0], w[1:]))
    return res


def split_contractions(shl):
    """Gaussian and GAMESS take one contraction a shell (SP keeps its two columns)."""
    out = []
    for typ, prims in shl:
        if typ == "SP" or len(prims[0][1]) == 1:
            out.append((typ, prims))
            continue
        for c in range(len(prims[0][1])):
            sub = [(e, [cs[c]]) for e, cs in prims if float(cs[c]) != 0.0]
            out.append((typ, sub))
    return out


def gauss_funcs(el, shl):
    out = [f"{el} 0"]
    for typ, prims in split_contractions(shl):
        out.append(f"{typ:<2} {len(prims):>2} 1.00")
        for e, cs in prims:
            out.append("      " + "".join(f" {x:>18}" for x in [e] + cs))
    out.append("****")
    return out


def gamess_funcs(el, shl):
    out = [GAMESS_NAMES[el]]
    for typ, prims in split_contractions(shl):
        out.append(f"{'L' if typ == 'SP' else typ:<2} {len(prims):>2}")
        for k, (e, cs) in enumerate(prims, 1):
            out.append(f"{k:>3}" + "".join(f" {x:>18}" for x in [e] + cs))
    return out


def ecp_parts(lines):
    nelec, parts = 0, []
    for line in lines:
        w = line.split()
        if len(w) == 3 and w[1] == "nelec":
            nelec = int(w[2])
        elif len(w) == 2 and w[1].isalpha():
            parts.append((w[1].lower(), []))
        else:
            parts[-1][1].append(w)
    return nelec, parts


def gauss_ecp(el, lines):
    nelec, parts = ecp_parts(lines)
    lmax = len(parts) - 1
    top = LETTERS[lmax].lower()
    out = [f"{el.upper()} 0", f"{el.upper()}-ECP {lmax:>4} {nelec:>4}"]
    for name, terms in parts:
        title = f"{top}-ul potential" if name == "ul" else f"{name}-{top} potential"
        out.append(title)
        out.append(f"{len(terms):>3}")
        for n, e, c in terms:
            out.append(f"{n} {e:>18} {c:>18}")
    return out


def gamess_ecp(el, lines):
    nelec, parts = ecp_parts(lines)
    lmax = len(parts) - 1
    top = LETTERS[lmax].lower()
    out = [f"{el.upper()}-ECP GEN {nelec} {lmax}"]
    for name, terms in parts:
        title = f"{top}-ul potential" if name == "ul" else f"{name}-{top} potential"
        out.append(f"{len(terms)}      ----- {title} -----")
        for n, e, c in terms:
            out.append(f"{c:>18} {n} {e:>18}")
    return out


def write(outdir, fname, kind, name, origin, elements, libfile, ecps=()):
    blocks = read_blocks(LIB / libfile)
    text = []
    for el in elements:
        shl = shells(blocks[("basis", el)])
        text += gauss_funcs(el, shl) if kind == "gauss" else gamess_funcs(el, shl)
    if ecps:
        if kind == "gauss":
            text.append("")
        for el in ecps:
            text += gauss_ecp(el, blocks[("ecp", el)]) if kind == "gauss" else gamess_ecp(el, blocks[("ecp", el)])
        if kind == "gauss":
            text.append("")
    head = [f"# {origin}", f"# Taken from /usr/share/nwchem/libraries/{libfile} (Debian nwchem-data) "
            "by tools/basis-from-nwchem.py.", f"kind: {kind}", f"name: {name}", "----"]
    (outdir / fname).write_text("\n".join(head + text) + "\n")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "data/basissets")
    first = ["H", "He", "Li", "Be", "B", "C", "N", "O", "F", "Ne", "Na", "Mg", "Al", "Si", "P", "S", "Cl", "Ar"]
    organic = ["H", "C", "N", "O"]
    write(out, "01-gamess-6-31Gd.txt", "gamess", "6-31G(d)", "6-31G*: Hariharan and Pople, Theor. Chim. Acta 28, 213 (1973).",
          organic, "6-31gs")
    write(out, "02-gamess-lanl2dz.txt", "gamess", "LANL2DZ",
          "LANL2DZ: Dunning and Hay (D95V) for H-Ne; Hay and Wadt, J. Chem. Phys. 82, 270; 284; 299 (1985).",
          ["H", "C", "O", "Cl", "Mo"], "lanl2dz_ecp", ["Cl", "Mo"])
    write(out, "03-gamess-sto-3g.txt", "gamess", "STO-3G", "STO-3G: Hehre, Stewart and Pople, J. Chem. Phys. 51, 2657 (1969).",
          organic, "sto-3g")
    write(out, "11-gauss-sto-3g.txt", "gauss", "STO-3G", "STO-3G: Hehre, Stewart and Pople, J. Chem. Phys. 51, 2657 (1969).",
          first, "sto-3g")
    write(out, "12-gauss-6-31Gd.txt", "gauss", "6-31G(d)",
          "6-31G*: Hariharan and Pople, Theor. Chim. Acta 28, 213 (1973); Francl et al., J. Chem. Phys. 77, 3654 (1982).",
          first, "6-31gs")
    write(out, "13-gauss-def2-svp.txt", "gauss", "def2-SVP", "def2-SVP: Weigend and Ahlrichs, Phys. Chem. Chem. Phys. 7, 3297 (2005).",
          first, "def2-svp")
    write(out, "14-gauss-lanl2dz.txt", "gauss", "LANL2DZ",
          "LANL2DZ: Dunning and Hay (D95V) for H-Ne; Hay and Wadt, J. Chem. Phys. 82, 270; 284; 299 (1985).",
          ["H", "C", "N", "O", "Cl", "Mo"], "lanl2dz_ecp", ["Cl", "Mo"])


main()
