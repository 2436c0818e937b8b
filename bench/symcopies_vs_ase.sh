#!/bin/sh
# C6 rotation copies of a 2,000-atom structure merged at 0.2 A: this program's merge and whole
# command (symcopies_bench) next to ASE's get_duplicate_atoms(cutoff=0.2) on the same 12,000
# coordinates, in one run. Usage: bench/symcopies_vs_ase.sh BUILD_DIR
build=${1:-build}
"$build/bench/symcopies_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true || echo "symcopies_bench failed (exit $?)"
"${PYTHON:-/usr/bin/python3}" - <<'PY'
import math, time
from ase import Atoms
from ase.geometry import get_duplicate_atoms
pts = []
for k in range(333):
    r, z, phi = 2 + (k % 20), (k // 20) * 1.5, k * 0.05
    for j in range(6):
        a = phi + j * math.pi / 3
        pts.append((r * math.cos(a), r * math.sin(a), z))
pts += [(0, 0, -3), (0, 0, -4.5)]
n = len(pts)
for j in range(1, 6):
    a = j * math.pi / 3
    for (x, y, z) in pts[:n]:
        pts.append((x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a), z))
best = None
for _ in range(3):
    atoms = Atoms("C%d" % len(pts), positions=pts)
    t = time.perf_counter()
    get_duplicate_atoms(atoms, cutoff=0.2, delete=True)
    dt = time.perf_counter() - t
    best = dt if best is None else min(best, dt)
print("ASE get_duplicate_atoms(cutoff=0.2) on %d atoms: %.1f ms (best of 3), %d atoms left" % (len(pts), best * 1000, len(atoms)))
PY
