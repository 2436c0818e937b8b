#!/bin/sh
# Times "Compute frequencies" (projection on) on the xtb Hessian of a 100-atom molecule and
# checks the wavenumbers against numpy's eigh of the same projected matrix.
# Recipe (Debian programs): obabel builds tritriacontanal (C33H66O, 100 atoms) from SMILES,
# xtb --hess computes its Hessian, python3-numpy diagonalises.
# Usage: bench/hessfreqs_vs_numpy.sh BUILD_DIR [WORK_DIR]
set -e
build=${1:-build}
work=${2:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"
if [ ! -s hessian ]; then
  obabel -:"CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC=O" --gen3d -O mol.xyz >/dev/null 2>&1
  OMP_NUM_THREADS=${OMP_NUM_THREADS:-1} xtb mol.xyz --hess >xtb.log 2>&1
fi
echo "atoms: $(head -1 mol.xyz)"
cd - >/dev/null
QV_HESS_DIR="$work" "$build/bench/hessfreqs_bench" || echo "hessfreqs_bench failed (exit $?)"
/usr/bin/python3 - "$work" <<'PY'
import sys, time
import numpy as np
d = sys.argv[1]
h = np.loadtxt(d + "/projected.txt")
t = time.perf_counter()
w, _ = np.linalg.eigh(h[6:, 6:])
el = time.perf_counter() - t
nu = np.sign(w) * np.sqrt(np.abs(w)) / 4.55633525291329247e-8 / 100
ours = np.loadtxt(d + "/qv_wavenumbers.txt")
rel = np.abs(ours - nu) / np.maximum(np.abs(nu), 1.0)
print("numpy eigh of the %dx%d vibrational block: %.1f ms" % (h.shape[0] - 6, h.shape[0] - 6, el * 1000))
print("modes %d, max relative difference %.2e, max absolute %.2e cm-1" % (len(ours), rel.max(), np.abs(ours - nu).max()))
sys.exit(0 if rel.max() < 1e-6 else 1)
PY
