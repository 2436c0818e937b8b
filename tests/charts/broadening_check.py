#!/usr/bin/env python3
"""Independent check of the spectrum window's broadening.

The lines are read here (Gaussian-style "Frequencies --" / "IR Inten --" rows, or
given X:Y pairs), the grid and band width follow from them as the window derives
them (visible lines above 1e-4 of the largest height set the x range, the widest
band is 0.15 of it, the scroll bar starts at 20 of 200, 3000 points from the
range start minus that band), and every curve point is the sum over the lines of
y_j / (1 + (x - x_j)^2 / h^2) (Lorentzian) or y_j * exp(-ln2 (x - x_j)^2 / h^2)
(Gaussian, 0 below exp(-10000)) with h half the width. The program's own curve
(qvspectrum) must agree within 1e-9 relative at every point, with the same peaks.

  broadening_check.py QVSPECTRUM FILE         every case for the file and the table cases
  broadening_check.py --bench LINES POINTS    seconds of one numpy evaluation
"""
import math
import subprocess
import sys
import time

try:
    import numpy as np
except ImportError:  # the plain-Python sums serve as well for the check
    np = None


def read_lines(path):
    xs, ys = [], []
    with open(path, errors="replace") as f:
        for line in f:
            if line.strip().startswith("Frequencies --"):
                xs += [float(w) for w in line.split("--")[1].split()]
            elif line.strip().startswith("IR Inten"):
                ys += [float(w) for w in line.split("--")[1].split()]
    if not xs or len(xs) != len(ys):
        raise SystemExit(f"{path}: no frequencies with IR intensities")
    return xs, ys


def grid_of(xs, ys):
    top = max(ys)
    visible = [x for x, y in zip(xs, ys) if y > 1e-4 * top]
    pool = visible if any(y != 0 for y in ys) else xs
    lo, hi = min(pool), max(pool)
    if abs(hi - lo) < 1e-10:
        lo, hi = 0.0, 2 * lo
    maxwidth = 0.15 * (hi - lo)
    width = 20 * maxwidth / 200
    beg = lo - maxwidth
    step = (hi - lo + 2 * maxwidth) / 3000
    return beg, step, 3000, width


def curve(xs, ys, beg, step, count, width, kind):
    h = width / 2
    if kind == "lorentz":
        c = 1 / (h * h)
    else:
        c = -math.log(2) / (h * h)
    if np is not None:
        grid = beg + np.arange(count, dtype=float) * step
        d = grid[:, None] - np.asarray(xs)[None, :]
        e = c * d * d
        if kind == "lorentz":
            s = 1 / (1 + e)
        else:
            s = np.where(e > -10000, np.exp(np.maximum(e, -10000)), 0.0)
        return (s * np.asarray(ys)[None, :]).sum(axis=1).tolist()
    out = []
    for i in range(count):
        x = beg + i * step
        total = 0.0
        for xj, yj in zip(xs, ys):
            e = c * (x - xj) ** 2
            total += yj * (1 / (1 + e) if kind == "lorentz" else (math.exp(e) if e > -10000 else 0.0))
        out.append(total)
    return out


def peaks_of(vals):
    n = len(vals)
    return [i for i in range(n) if (i == 0 or vals[i] > vals[i - 1]) and (i == n - 1 or vals[i] > vals[i + 1])]


def close(a, b):
    return abs(a - b) <= 1e-9 * max(abs(a), abs(b)) + 1e-300


def check(prog, args, xs, ys, kind, label):
    out = subprocess.run([prog] + args + [kind], capture_output=True, text=True, check=True).stdout.splitlines()
    rows = [r.split("\t") for r in out[1:] if not r.startswith("peaks")]
    ourpeaks = [int(w) for w in next(r for r in out if r.startswith("peaks")).split("\t")[1:]]
    beg, step, count, width = grid_of(xs, ys)
    ref = curve(xs, ys, beg, step, count, width, kind)
    errors = []
    if len(rows) != count:
        errors.append(f"{len(rows)} grid points, {count} expected")
    for i, (r, v) in enumerate(zip(rows, ref)):
        x, y = float(r[0]), float(r[1])
        if not close(x, beg + i * step) or not close(y, v):
            errors.append(f"point {i}: ({x}, {y}) against ({beg + i * step}, {v})")
            if len(errors) > 5:
                break
    if ourpeaks != peaks_of(ref):
        errors.append(f"peaks {ourpeaks} against {peaks_of(ref)}")
    print(f"{label} {kind}: {count} points, peaks {ourpeaks}, width {width:g}: {'ok' if not errors else 'DIFFERS'}")
    for e in errors:
        print("  " + e)
    return not errors


def main():
    if sys.argv[1] == "--bench":
        lines, points = int(sys.argv[2]), int(sys.argv[3])
        xs = [400 + 3600 * k / lines for k in range(lines)]
        ys = [1 + (k * 37) % 100 for k in range(lines)]
        best = None
        for _ in range(5):
            t = time.perf_counter()
            curve(xs, ys, 0.0, 4400 / points, points, 20.0, "gauss")
            dt = time.perf_counter() - t
            best = dt if best is None else min(best, dt)
        print(f"{best:.6f}")
        return 0
    prog, path = sys.argv[1], sys.argv[2]
    xs, ys = read_lines(path)
    ok = True
    for kind in ("lorentz", "gauss"):
        ok &= check(prog, [path], xs, ys, kind, path.rsplit("/", 1)[-1])
        # The example of two lines at 1000 and 2000: widest band 150, width 15, grid from 850.
        given = [(1000.0, 1.0), (2000.0, 1.0)]
        beg, step, count, width = grid_of([g[0] for g in given], [g[1] for g in given])
        ok &= abs(beg - 850) < 1e-12 and abs(step * 3 - 1.3) < 1e-12 and abs(width - 15) < 1e-12
        ok &= check(prog, ["--given", "1000:1,2000:1"], [g[0] for g in given], [g[1] for g in given], kind, "two lines")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
