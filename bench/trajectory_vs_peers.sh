#!/bin/sh
# Generates a big multi-structure XYZ file (frames of the xtb ethanol optimisation with
# shifted coordinates) and a 100,000-frame XTC file (the generated water-box frames
# repeated), then reads them with our readers and with the peers: obabel for the XYZ
# file, "gmx check" for the XTC file when GROMACS is installed. Prints times and peak
# memory (GNU time).
# Usage: bench/trajectory_vs_peers.sh BUILD_DIR WORK_DIR [XYZ_MB]
set -e
build=${1:-build}
work=${2:-/tmp/qv-trajbench}
mb=${3:-1000}
data=${QV_TESTDATA_DIR:-$(dirname "$0")/../../shared/testdata}
mkdir -p "$work"
[ -s "$work/big.xyz" ] && [ -s "$work/big.xtc" ] || python3 - "$data" "$work" "$mb" <<'PY'
import sys, os
data, work, mb = sys.argv[1], sys.argv[2], int(sys.argv[3])
lines = open(os.path.join(data, "generated/xtb/ethanol_ohess/xtbopt.log")).read().split("\n")
n = int(lines[0]); caption = lines[1]; atoms = [l.split() for l in lines[2:2 + n]]
target = mb * 1000 * 1000
with open(os.path.join(work, "big.xyz"), "w") as f:
    k = 0; size = 0
    while size < target:
        d = (k % 1000) * 1e-5
        block = "%d\n%s\n" % (n, caption) + "".join(
            "%s %20.14f %20.14f %20.14f\n" % (a[0], float(a[1]) + d, float(a[2]) - d, float(a[3]) + d) for a in atoms)
        f.write(block); size += len(block); k += 1
xtc = open(os.path.join(data, "generated/gromacs/traj.xtc"), "rb").read()
with open(os.path.join(work, "big.xtc"), "wb") as f:
    for _ in range(10000):
        f.write(xtc)
PY
cp "$data/generated/gromacs/traj.gro" "$work/big.gro"
ls -l "$work"
. "$(dirname "$0")/timed_run.sh"
t() { # t COMMAND...: its output, then its time and peak memory, or "failed" with its exit code
  local rc=0
  timed_run "$work/time.txt" "  %e s, peak %M KB" "$@" || rc=$?
  if [ $rc = 0 ]; then tail -1 "$work/time.txt"; else echo "  failed (exit $rc)"; fi
}
echo "obabel reading big.xyz:"; t obabel -ixyz "$work/big.xyz" -oxyz -O /dev/null 2>&1 | tail -2
echo "ours (quorvanta -c) reading big.xyz:"; t "$build/bin/quorvanta" -c "$work/big.xyz" "$work/out.xyz"
for f in 1 5; do
  echo "ours, stride $f:"; QV_BENCH_XYZ="$work/big.xyz" t "$build/bench/trajectory_bench" \
    --benchmark_filter="BM_MultXYZBigFile/$f/" 2>&1 | grep -E "BM_|peak|failed"
done
echo "ours reading big.xtc:"; QV_BENCH_XTC="$work/big.xtc" QV_BENCH_GRO="$work/big.gro" t "$build/bench/trajectory_bench" \
  --benchmark_filter=BM_XtcFile 2>&1 | grep -E "BM_|peak|failed"
if command -v gmx >/dev/null; then echo "gmx check:"; t gmx check -f "$work/big.xtc" 2>&1 | tail -2; fi
