#!/usr/bin/env bash
# One big structure converted (quorvanta -c FILE out.xyz), where the bonds of the step are
# copied into the molecule: the atoms of 100 models written as one geometry of 18,300 atoms
# and about 1.1 million bonds (the models of the generated GROMACS trajectory repeated, without
# MODEL records, which would make them steps) and the slow SHELX fuzz input (a cell expanded by
# 24 operations). Prints wall time and peak memory of each build given, side by
# side in the same conditions:
#   bench/bigstructures.sh [build folder] [other build folder...]
set -euo pipefail
. "$(dirname "$0")/timed_run.sh"
HERE=$(cd "$(dirname "$0")/.." && pwd)
DATA=${QV_TESTDATA_DIR:-$HERE/../shared/testdata}
DIR=${TMPDIR:-/tmp}/qv_bigstructures; mkdir -p "$DIR"
BUILDS=("${@:-build}")
PDB="$DIR/models100_one_geometry.pdb"
[ -s "$PDB" ] || python3 - "$DATA/generated/gromacs/traj_from_xtc.pdb" "$PDB" <<'PY'
import sys
src = open(sys.argv[1]).read().split("\n")
models, cur = [], None
for l in src:
    if l.startswith("MODEL"): cur = []
    elif l.startswith("ENDMDL"): models.append(cur); cur = None
    elif cur is not None and l.startswith(("ATOM", "HETATM")): cur.append(l)
out = src[:4]
for k in range(100):
    d = (k // len(models)) * 0.05
    for l in models[k % len(models)]:
        out.append(l[:30] + "%8.3f%8.3f%8.3f" % (float(l[30:38]) + d, float(l[38:46]), float(l[46:54])) + l[54:])
open(sys.argv[2], "w").write("\n".join(out + ["END"]) + "\n")
PY
SHELX="$HERE/tests/fixtures/fuzz/jftShellxOut/slow-dense-expansion-below-guard.res"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for f in "$PDB" "$SHELX"; do
  for b in "${BUILDS[@]}"; do
    printf '%-60s %-28s ' "$(basename "$f")" "$b"
    rc=0
    timed_run "$DIR/time.txt" "%e s  %U s user  %S s sys  peak %M KB" "$b/bin/quorvanta" -c "$f" "$DIR/out.xyz" \
      > /dev/null 2>&1 || rc=$?
    [ $rc = 0 ] || { echo "failed (exit $rc)"; continue; }
    tail -1 "$DIR/time.txt"
    echo "  atoms written: $(grep -c . "$DIR/out.xyz")"
  done
done
