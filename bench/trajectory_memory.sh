#!/usr/bin/env bash
# Peak memory of trajectories against their frame count: a multi-structure XYZ file (frames of
# the xtb ethanol optimisation, shifted), an XTC file (the generated water-box frames repeated)
# and a TRR file (tools/mktrr.py over the water box), each at several frame counts, converted
# with quorvanta -c by each build given. Memory flat in the frame count shows as equal peaks
# down a column. KINDS picks the files ("xyz xtc trr" by default); each output is kept per
# build (out.<build>.xyz) and compared with the first build's.
#   bench/trajectory_memory.sh [build folder...]      (FRAMES="10000 100000" by default)
# The 1 GB multi-structure XYZ (1,640,000 frames of 640 bytes):
#   KINDS=xyz FRAMES=1640000 bench/trajectory_memory.sh /work/main/build build
set -euo pipefail
. "$(dirname "$0")/timed_run.sh"
HERE=$(cd "$(dirname "$0")/.." && pwd)
DATA=${QV_TESTDATA_DIR:-$HERE/../shared/testdata}
DIR=${TMPDIR:-/tmp}/qv_trajmemory; mkdir -p "$DIR"
BUILDS=("${@:-build}")
FRAMES=${FRAMES:-"10000 100000"}
KINDS=${KINDS:-"xyz xtc trr"}
for n in $FRAMES; do
  missing=""
  for kind in $KINDS; do [ -s "$DIR/frames$n.$kind" ] || missing="$missing $kind"; done
  [ -n "$missing" ] || continue
  case " $missing " in *" trr "*)
    python3 "$HERE/tools/mktrr.py" "$n" "$DATA/generated/gromacs/water_box.gro" >"$DIR/frames$n.trr" ;;
  esac
  python3 - "$DATA" "$DIR" "$n" "$missing" <<'PY'
import sys, os, struct
data, out, n, kinds = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].split()
lines = open(os.path.join(data, "generated/xtb/ethanol_ohess/xtbopt.log")).read().split("\n")
count = int(lines[0]); caption = lines[1]; atoms = [l.split() for l in lines[2:2 + count]]
# The frames repeat every 1000: they are made once and written over and over.
blocks = []
for k in range(min(n, 1000)):
    d = k * 1e-5
    blocks.append("%d\n%s\n" % (count, caption) + "".join(
        "%s %20.14f %20.14f %20.14f\n" % (a[0], float(a[1]) + d, float(a[2]) - d, float(a[3]) + d) for a in atoms))
if "xyz" in kinds:
    with open(os.path.join(out, "frames%d.xyz" % n), "w") as f:
        for k in range(n): f.write(blocks[k % 1000])
if "xtc" not in kinds: sys.exit(0)
# XTC frames: split the generated file at its frame magic (1995) and repeat them.
xtc = open(os.path.join(data, "generated/gromacs/traj.xtc"), "rb").read()
magic = struct.pack(">i", 1995)
# A frame ends where the next header (magic, atom count) starts.
frames = []
natoms = xtc[4:8]
starts = [i for i in range(0, len(xtc), 4) if xtc[i:i + 4] == magic and xtc[i + 4:i + 8] == natoms]
for a, b in zip(starts, starts[1:] + [len(xtc)]): frames.append(xtc[a:b])
with open(os.path.join(out, "frames%d.xtc" % n), "wb") as f:
    for k in range(n): f.write(frames[k % len(frames)])
PY
done
[ -s "$DIR/frames.gro" ] || cp "$DATA/generated/gromacs/traj.gro" "$DIR/frames.gro"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $FRAMES; do
  for kind in $KINDS; do
    f="$DIR/frames$n.$kind"
    first=""
    for b in "${BUILDS[@]}"; do
      out="$DIR/out.$(echo "$b" | tr '/' '_').xyz"
      printf '%-18s %9s B  %-28s ' "$(basename "$f")" "$(stat -c %s "$f")" "$b"
      rc=0
      timed_run "$DIR/time.txt" "%e s  %U s user  peak %M KB" "$b/bin/quorvanta" -c "$f" "$out" > /dev/null 2>&1 || rc=$?
      [ $rc = 0 ] || { echo "failed (exit $rc)"; continue; }
      tail -1 "$DIR/time.txt"
      if [ -z "$first" ]; then first=$out; elif ! cmp -s "$first" "$out"; then echo "  output differs from $first"; fi
    done
  done
done
