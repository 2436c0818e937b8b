#!/usr/bin/env bash
# Reads a generated big ORCA optimisation (the cycles of dvb_gopt repeated
# with changed coordinates and energies) and a generated big NWChem
# optimisation (the steps of dvb_gopt_hf repeated the same way) with this
# program's dump tool, Open Babel and cclib (Debian python3-cclib), each in a
# fresh process, and prints CPU time, MB/s and peak memory of each.
#   bench/orca_nwchem_vs_peers.sh [build folder] [size in MB, default 1024]
set -euo pipefail
. "$(dirname "$0")/timed_run.sh"
BUILD=${1:-build}
MB=${2:-1024}
DATA=${QV_TESTDATA_DIR:-$(dirname "$0")/../../shared/testdata}
OUT=${TMPDIR:-/tmp}/qv_peers_bench
mkdir -p "$OUT"
ORCA=$OUT/orca_opt_${MB}MB.out
NW=$OUT/nwchem_opt_${MB}MB.out

python3 - "$DATA" "$ORCA" "$NW" "$MB" <<'EOF'
import sys
data, orca, nw, mb = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
target = mb * 1024 * 1024

def generate(src, dst, is_start, coord_line, energy_line):
    lines = open(src, encoding="latin-1").read().split("\n")
    starts = [i for i, l in enumerate(lines) if is_start(l)]
    head, body, tail = lines[:starts[1]], lines[starts[1]:starts[2]], lines[starts[2]:]
    bodysize = sum(len(l) + 1 for l in body)
    count = max(1, (target - sum(len(l) + 1 for l in head + tail)) // bodysize)
    with open(dst, "w", encoding="latin-1") as f:
        f.write("\n".join(head) + "\n")
        for k in range(count):
            d = 1e-6 * (k % 1000)
            out = []
            for l in body:
                c = coord_line(l, d)
                if c is None:
                    c = energy_line(l, d)
                out.append(l if c is None else c)
            f.write("\n".join(out) + "\n")
        f.write("\n".join(tail))
    print(f"{dst}: {count} repeated steps")

def orca_coord(l, d):
    # "  C     -1.415253    0.230222    0.000000"
    if len(l) == 42 and l[2] in "CH" and l[10] == ".":
        x, y, z = (float(v) for v in l[3:].split())
        return f"  {l[2]}{x + d:14.6f}{y - d:12.6f}{z:12.6f}"
    return None

def orca_energy(l, d):
    if l.startswith("FINAL SINGLE POINT ENERGY"):
        return f"FINAL SINGLE POINT ENERGY {float(l[26:]) - d:21.12f}"
    return None

def nw_coord(l, d):
    # "    1 C                    6.0000     0.23680554     1.41416660     0.00000000"
    if len(l) >= 78 and l[28:29] == "." and l[36:37] == ".":
        x = float(l[33:48]) + d
        return l[:33] + f"{x:15.8f}" + l[48:]
    return None

def nw_energy(l, d):
    if l.startswith("         Total SCF energy ="):
        return l[:27] + f"{float(l[27:]) - d:22.12f}"
    return None

generate(f"{data}/orca/cclib__basicORCA5.0--dvb_gopt.out", orca,
         lambda l: l[26:53] == "GEOMETRY OPTIMIZATION CYCLE", orca_coord, orca_energy)
generate(f"{data}/nwchem/cclib__basicNWChem7.0--dvb_gopt_hf.out", nw,
         lambda l: l[10:15] == "Step " and l[15:].strip().isdigit(), nw_coord, nw_energy)
EOF

measure() { # measure NAME FILE COMMAND...
  local name=$1 file=$2 user sys wall kb rc=0
  shift 2
  timed_run "$OUT/time.txt" "%U %S %e %M" "$@" > /dev/null 2> /dev/null || rc=$?
  [ $rc = 0 ] || { print_failed "$name" $rc 20; return; }
  read -r user sys wall kb < <(tail -1 "$OUT/time.txt")
  local size
  size=$(du -m "$file" | cut -f1)
  awk -v n="$name" -v u="$user" -v s="$sys" -v w="$wall" -v k="$kb" -v m="$size" \
    'BEGIN { c = u + s; printf "%-22s cpu %7.1f s  wall %7.1f s  %7.1f MB/s  peak %7.0f MB\n", n, c, w, m / (c > 0 ? c : 1), k / 1024 }'
}
for f in "$ORCA" "$NW"; do
  echo "== $(basename "$f") ($(du -m "$f" | cut -f1) MB)"
  measure qvdump "$f" "$BUILD/bin/qvdump" "$f"
  fmt=orca
  [ "$f" = "$NW" ] && fmt=nwo
  measure "obabel -i$fmt" "$f" obabel "-i$fmt" "$f" -oxyz --writeconformers -O "$OUT/peer.xyz"
  if /usr/bin/python3 -c "import cclib" 2> /dev/null; then
    measure "cclib ccread" "$f" /usr/bin/python3 -c "import cclib,sys; d=cclib.io.ccread(sys.argv[1]); print(len(d.atomcoords))" "$f"
  fi
done
