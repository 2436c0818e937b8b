#!/usr/bin/env python3
"""Independent evaluation of the alpha MOs of a Gaussian formatted checkpoint.

Reads the basis set and the MO coefficients from the file itself and evaluates
every MO at the points of a regular grid, written one line per point:
"i j k v_1 v_2 ... v_n". Contracted shells are normalised here from their
primitives; spherical shells are real solid harmonics built from associated
Legendre functions (not from a Cartesian table).

usage: mo_oracle.py FILE.fchk x0 y0 z0 step nx ny nz   (angstrom)
"""
import math
import sys

BOHR_PER_ANGSTROM = 1.8897259885789232


def read_fchk(path):
    sections = {}
    with open(path) as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if len(line) > 43 and line[43] in "IR" and "N=" in line[44:]:
            name = line[:40].strip()
            kind = line[43]
            n = int(line.split("N=")[1])
            vals = []
            i += 1
            while len(vals) < n and i < len(lines):
                vals.extend(lines[i].split())
                i += 1
            sections[name] = [int(v) for v in vals] if kind == "I" else [float(v) for v in vals]
            continue
        i += 1
    return sections


def double_factorial(n):
    r = 1
    while n > 1:
        r *= n
        n -= 2
    return r


# Gaussian's Cartesian orders as (a, b, c) powers.
def cart_order(l):
    if l == 0:
        return [(0, 0, 0)]
    if l == 1:
        return [(1, 0, 0), (0, 1, 0), (0, 0, 1)]
    if l == 2:
        return [(2, 0, 0), (0, 2, 0), (0, 0, 2), (1, 1, 0), (1, 0, 1), (0, 1, 1)]
    if l == 3:
        return [(3, 0, 0), (0, 3, 0), (0, 0, 3), (1, 2, 0), (2, 1, 0), (2, 0, 1), (1, 0, 2), (0, 1, 2),
                (0, 2, 1), (1, 1, 1)]
    # g and above: by rising power of x, then of y
    order = []
    for a in range(0, l + 1):
        for b in range(0, l - a + 1):
            order.append((a, b, l - a - b))
    return order


def assoc_legendre(l, m, x):
    """P_l^m(x) with the Condon-Shortley phase, m >= 0."""
    pmm = 1.0
    if m > 0:
        s = math.sqrt(max(0.0, 1 - x * x))
        fact = 1.0
        for _ in range(m):
            pmm *= -fact * s
            fact += 2
    if l == m:
        return pmm
    pmmp1 = x * (2 * m + 1) * pmm
    if l == m + 1:
        return pmmp1
    pll = 0.0
    for ll in range(m + 2, l + 1):
        pll = (x * (2 * ll - 1) * pmmp1 - (ll + m - 1) * pmm) / (ll - m)
        pmm, pmmp1 = pmmp1, pll
    return pll


def real_harmonic(l, m, x, y, z):
    """r^l times the orthonormal real spherical harmonic."""
    r = math.sqrt(x * x + y * y + z * z)
    if r == 0:
        return 0.0 if l > 0 else 1 / math.sqrt(4 * math.pi)
    ct = z / r
    phi = math.atan2(y, x)
    am = abs(m)
    n = math.sqrt((2 * l + 1) / (4 * math.pi) * math.factorial(l - am) / math.factorial(l + am))
    p = assoc_legendre(l, am, ct)
    if m == 0:
        v = n * p
    elif m > 0:
        v = math.sqrt(2) * n * p * math.cos(am * phi) * (-1) ** am
    else:
        v = math.sqrt(2) * n * p * math.sin(am * phi) * (-1) ** am
    return v * r ** l


def main():
    path = sys.argv[1]
    x0, y0, z0, step = (float(v) for v in sys.argv[2:6])
    nx, ny, nz = (int(v) for v in sys.argv[6:9])
    s = read_fchk(path)
    coords = s["Current cartesian coordinates"]
    types = s["Shell types"]
    nprims = s["Number of primitives per shell"]
    atommap = s["Shell to atom map"]
    exps = s["Primitive exponents"]
    coefs = s["Contraction coefficients"]
    spcoefs = s.get("P(S=P) Contraction coefficients", [0.0] * len(coefs))
    mo = s["Alpha MO coefficients"]
    # Basis functions: (centre, l, kind, prims) where kind is ('c', powers) or ('s', m).
    funcs = []
    p = 0
    for sh, t in enumerate(types):
        n = nprims[sh]
        al = exps[p:p + n]
        d = coefs[p:p + n]
        dp = spcoefs[p:p + n]
        p += n
        c = atommap[sh] - 1
        parts = [(0, d), (1, dp)] if t == -1 else [(abs(t), d)]
        for l, dd in parts:
            # the contraction's norm over normalised primitives
            ss = 0.0
            for i in range(n):
                for j in range(n):
                    ss += dd[i] * dd[j] * (2 * math.sqrt(al[i] * al[j]) / (al[i] + al[j])) ** (l + 1.5)
            cn = 1 / math.sqrt(ss)
            prims = [(al[i], dd[i] * cn) for i in range(n)]
            if t < -1 and l >= 2:
                for k in range(2 * l + 1):
                    m = 0 if k == 0 else ((k + 1) // 2 if k % 2 == 1 else -(k // 2))
                    funcs.append((c, l, ("s", m), prims))
            else:
                for pw in cart_order(l):
                    funcs.append((c, l, ("c", pw), prims))
    nb = len(funcs)
    nmo = len(mo) // nb
    out = []
    for i in range(nx):
        for j in range(ny):
            for k in range(nz):
                px = (x0 + i * step) * BOHR_PER_ANGSTROM
                py = (y0 + j * step) * BOHR_PER_ANGSTROM
                pz = (z0 + k * step) * BOHR_PER_ANGSTROM
                phi = []
                for (c, l, kind, prims) in funcs:
                    dx, dy, dz = px - coords[3 * c], py - coords[3 * c + 1], pz - coords[3 * c + 2]
                    r2 = dx * dx + dy * dy + dz * dz
                    if kind[0] == "c":
                        a, b, cc = kind[1]
                        ang = dx ** a * dy ** b * dz ** cc / math.sqrt(
                            double_factorial(2 * a - 1) * double_factorial(2 * b - 1) * double_factorial(2 * cc - 1))
                        rad = sum(d * (2 * al / math.pi) ** 0.75 * (4 * al) ** (l / 2) * math.exp(-al * r2)
                                  for al, d in prims)
                    else:
                        ang = real_harmonic(l, kind[1], dx, dy, dz)
                        # radial part of r^l exp(-a r^2) Y normalised over r^2 dr
                        rad = sum(d * math.sqrt(2 ** (2 * l + 3.5) * al ** (l + 1.5) / (double_factorial(2 * l + 1) * math.sqrt(math.pi)))
                                  * math.exp(-al * r2) for al, d in prims)
                    phi.append(ang * rad)
                vals = []
                for q in range(nmo):
                    row = mo[q * nb:(q + 1) * nb]
                    vals.append(sum(cf * f for cf, f in zip(row, phi)))
                out.append("%d %d %d %s" % (i, j, k, " ".join(repr(v) for v in vals)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
