#!/bin/sh
# Slab search and build of silicon for (7 3 2) and (10 1 1): slabs_bench next to pymatgen's
# SlabGenerator on the same conventional cell, in one run. Usage: bench/slabs_vs_pymatgen.sh BUILD_DIR
build=${1:-build}
"$build/bench/slabs_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true || echo "slabs_bench failed (exit $?)"
"${PYTHON:-/usr/bin/python3}" - <<'PY'
import time
from pymatgen.core import Lattice, Structure
from pymatgen.core.surface import SlabGenerator
si = Structure(Lattice.cubic(5.4307), ["Si"] * 8,
               [[0, 0, 0], [0, .5, .5], [.5, 0, .5], [.5, .5, 0],
                [.25, .25, .25], [.25, .75, .75], [.75, .25, .75], [.75, .75, .25]])
for hkl in [(7, 3, 2), (10, 1, 1), (1, 1, 1)]:
    best = None
    for _ in range(3):
        t = time.perf_counter()
        gen = SlabGenerator(si, hkl, min_slab_size=1, min_vacuum_size=30, primitive=False)
        slab = gen.get_slab()
        dt = time.perf_counter() - t
        best = dt if best is None else min(best, dt)
    print("pymatgen SlabGenerator(%s).get_slab(): %.1f ms (best of 3), %d atoms" % (hkl, best * 1000, len(slab)))
PY
