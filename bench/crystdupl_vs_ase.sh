#!/bin/sh
# 5x5x5 duplication of a 1,000-atom cell with overlap cutting and a floating-box crop: this
# program (crystdupl_bench) next to ASE's repeat((5,5,5)) plus get_duplicate_atoms on the same
# cell, in one run. Usage: bench/crystdupl_vs_ase.sh BUILD_DIR (needs python3-ase).
build=${1:-build}
"$build/bench/crystdupl_bench" || echo "crystdupl_bench failed (exit $?)"
"${PYTHON:-/usr/bin/python3}" - <<'PY'
import random, time
import numpy as np
from ase import Atoms
from ase.geometry import get_duplicate_atoms
# The bench's cell: a jittered 10x10x10 grid in a 22 angstrom cube (its own seed: same sizes).
rnd = random.Random(35)
sym, frac = [], []
els = ["C", "O", "N", "Si"]
n = 0
for i in range(10):
    for j in range(10):
        for k in range(10):
            sym.append(els[n % 4]); n += 1
            frac.append((0.05 + i * 0.1 + rnd.uniform(-0.01, 0.01), 0.05 + j * 0.1 + rnd.uniform(-0.01, 0.01),
                         0.05 + k * 0.1 + rnd.uniform(-0.01, 0.01)))
cell = Atoms(sym, scaled_positions=frac, cell=[22, 22, 22], pbc=True)
def run(reps):
    best_d = best_b = None
    big = box = None
    for _ in range(3):
        t = time.perf_counter()
        big = cell.repeat(reps)
        big.translate(-np.array(cell.cell.lengths()) * [(r - 1) // 2 for r in reps])
        get_duplicate_atoms(big, cutoff=0.01, delete=True)
        dt = time.perf_counter() - t
        best_d = dt if best_d is None else min(best_d, dt)
        t = time.perf_counter()
        f = cell.cell.scaled_positions(big.positions)
        box = big[np.all((f >= -0.5) & (f < 1.5), axis=1)]
        db = time.perf_counter() - t
        best_b = db if best_b is None else min(best_b, db)
    print("ASE repeat(%s) + get_duplicate_atoms(cutoff=0.01): %.1f ms (best of 3), %d atoms; box [-0.5,1.5)^3 crop %.1f ms, %d atoms"
          % (reps, best_d * 1000, len(big), best_b * 1000, len(box)))
t = time.perf_counter()
big = cell.repeat((5, 5, 5))
print("ASE repeat((5,5,5)) alone: %.1f ms, %d atoms" % ((time.perf_counter() - t) * 1000, len(big)))
try:
    run((5, 5, 5))
except MemoryError as e:
    print("ASE get_duplicate_atoms on the 5x5x5 block: fails (%s)" % str(e).split(" for ")[0])
run((2, 2, 2))
PY
