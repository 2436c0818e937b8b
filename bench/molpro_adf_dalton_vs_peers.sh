#!/usr/bin/env bash
# Reads a generated big ADF optimisation (the geometry updates of dvb_gopt
# repeated with changed coordinates and energies), a generated big Molpro
# optimisation (optimisation points with coordinates, SCF table and state
# energy, built from the 2012 dvb_gopt output) and a generated big Dalton
# optimisation (the optimisation sections of dvb_gopt_ks repeated) with this
# program's dump tool, Open Babel (not for Dalton, which it does not read) and
# cclib (Debian python3-cclib), each in a fresh process, and prints CPU time,
# MB/s and peak memory of each.
#   bench/molpro_adf_dalton_vs_peers.sh [build folder] [size in MB, default 1024]
set -euo pipefail
. "$(dirname "$0")/timed_run.sh"
BUILD=${1:-build}
MB=${2:-1024}
DATA=${QV_TESTDATA_DIR:-$(dirname "$0")/../../shared/testdata}
OUT=${TMPDIR:-/tmp}/qv_peers_bench
mkdir -p "$OUT"
ADF=$OUT/adf_opt_${MB}MB.adfout
MOLPRO=$OUT/molpro_opt_${MB}MB.out
DALTON=$OUT/dalton_opt_${MB}MB.out

python3 - "$DATA" "$ADF" "$MOLPRO" "$DALTON" "$MB" <<'PY'
import sys
data, adf, molpro, dalton, mb = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
target = mb * 1024 * 1024

def size(ls):
    return sum(len(l) + 1 for l in ls)

def write(dst, head, body, tail, change):
    count = max(1, (target - size(head) - size(tail)) // max(1, size(body)))
    with open(dst, "w", encoding="latin-1") as f:
        f.write("\n".join(head) + "\n")
        for k in range(count):
            f.write("\n".join(change(body, k)) + "\n")
        f.write("\n".join(tail) + "\n")
    print(f"{dst}: {count} repeated steps")

def shift(l, a, b, d, fmt):
    # The number in columns a..b (1-based) moved by d, written in the same width.
    return l[:a - 1] + fmt % (float(l[a - 1:b]) + d) + l[b:]

# ADF: the updates between the first and the second "Coordinates (Cartesian)".
lines = open(f"{data}/adf/cclib__basicADF2013.01--dvb_gopt.adfout", encoding="latin-1").read().split("\n")
ups = [i for i, l in enumerate(lines) if l.startswith(" Coordinates (Cartesian)")]
def adf_change(body, k):
    d = 1e-6 * (k % 1000)
    out = []
    for l in body:
        if len(l) > 86 and l[16:17] == "." and l[55:56] == ".":
            l = shift(l, 51, 62, d, "%12.6f")
        elif l.startswith("current energy"):
            l = shift(l, 37, 56, -d, "%20.8f")
        out.append(l)
    return out
write(adf, lines[:ups[0]], lines[ups[0]:ups[1]], lines[ups[-1]:], adf_change)

# Molpro: optimisation points with their coordinates, SCF table and energy.
lines = open(f"{data}/molpro/cclib__basicMolpro2012--dvb_gopt.out", encoding="latin-1").read().split("\n")
c = lines.index(" ATOMIC COORDINATES")
ce = c + 4
while lines[ce].strip():
    ce += 1
it = next(i for i, l in enumerate(lines) if l.startswith(" ITERATION"))
de = next(i for i, l in enumerate(lines) if l.startswith(" Dipole moment /Debye"))
head = lines[:ce + 1]
body = [" Optimization point", ""] + lines[c:ce + 1] + [""] + lines[it:de + 1] + [""]
def molpro_change(body, k):
    d = 1e-5 * (k % 1000)
    out = []
    for l in body:
        if len(l) > 60 and l[15:16] == "." and l[3:4].isdigit():
            l = shift(l, 19, 33, d, "%15.9f")
        elif l.startswith(" !RKS STATE 1.1 Energy"):
            l = shift(l, 23, 57, -d, "%35.12f")
        elif l == " Optimization point":
            l = f" Optimization point {k + 1:4d}"
        out.append(l)
    return out
write(molpro, head, body, [" END OF GEOMETRY OPTIMIZATION."], molpro_change)

# Dalton: the optimisation sections between the first and the last control centre.
lines = open(f"{data}/dalton/cclib__basicDALTON-2015--dvb_gopt_ks.out", encoding="latin-1").read().split("\n")
occ = [i for i, l in enumerate(lines) if "Optimization Control Center" in l]
def dalton_change(body, k):
    d = 1e-6 * (k % 1000)
    out = []
    for l in body:
        if len(l) >= 70 and l[13:14] == "." and l[1:2] in "CH":
            l = shift(l, 8, 24, d, "%17.10f")
        out.append(l)
    return out
write(dalton, lines[:occ[0]], lines[occ[0]:occ[1]], lines[occ[-1]:], dalton_change)
PY

measure() { # measure NAME FILE COMMAND...
  local name=$1 file=$2 user sys wall kb rc=0
  shift 2
  timed_run "$OUT/time.txt" "%U %S %e %M" "$@" > "$OUT/last.txt" 2> /dev/null || rc=$?
  [ $rc = 0 ] || { print_failed "$name" $rc 20; return; }
  read -r user sys wall kb < <(tail -1 "$OUT/time.txt")
  local size
  size=$(du -m "$file" | cut -f1)
  awk -v n="$name" -v u="$user" -v s="$sys" -v w="$wall" -v k="$kb" -v m="$size" \
    'BEGIN { c = u + s; printf "%-22s cpu %7.1f s  wall %7.1f s  %7.1f MB/s  peak %7.0f MB\n", n, c, w, m / (c > 0 ? c : 1), k / 1024 }'
}
for f in "$ADF" "$MOLPRO" "$DALTON"; do
  echo "== $(basename "$f") ($(du -m "$f" | cut -f1) MB)"
  measure qvdump "$f" "$BUILD/bin/qvdump" "$f"
  grep -m1 "steps" "$OUT/last.txt" || true
  case $f in
    "$ADF") measure "obabel -iadfout" "$f" obabel -iadfout "$f" -oxyz --writeconformers -O "$OUT/peer.xyz" ;;
    "$MOLPRO") measure "obabel -impo" "$f" obabel -impo "$f" -oxyz --writeconformers -O "$OUT/peer.xyz" ;;
  esac
  if /usr/bin/python3 -c "import cclib" 2> /dev/null; then
    measure "cclib ccread" "$f" /usr/bin/python3 -c "import cclib,sys; d=cclib.io.ccread(sys.argv[1]); print(len(d.atomcoords))" "$f"
  fi
done
