#!/usr/bin/env bash
# Start-up cost of a fresh process: this program's conversion (quorvanta -c in out.xyz) beside
# Open Babel (obabel) on a one-atom XYZ file and on a small Gaussian output, then a batch of
# small Gaussian outputs converted one process each, as the conversion scripts do. Prints the
# median wall time, CPU time (user + system), peak memory and minor page faults over RUNS runs.
#   bench/startup_vs_obabel.sh [build folder] [runs] [Gaussian output]
set -euo pipefail
. "$(dirname "$0")/timed_run.sh"
HERE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$HERE/build}; RUNS=${2:-21}
TESTDATA=${QV_TESTDATA_DIR:-$HERE/../shared/testdata}
GLOG=${3:-$TESTDATA/gaussian/cclib__water_hf_solvent_pcm.log}
QV=$BUILD/bin/quorvanta
[ -x "$QV" ] || { echo "no program at $QV" >&2; exit 1; }
[ -f "$GLOG" ] || { echo "no Gaussian output at $GLOG" >&2; exit 1; }
DIR=$(mktemp -d); trap 'rm -rf "$DIR"' EXIT
printf '1\none atom\nH 0.0 0.0 0.0\n' > "$DIR/tiny.xyz"

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
measure() { # measure LABEL COMMAND... : RUNS fresh runs
  local w=() c=() m=() f=() line rc
  for _ in $(seq "$RUNS"); do
    rm -f "$DIR/out.xyz"
    rc=0
    timed_run "$DIR/time.txt" "TIME %e %U %S %M %R" "${@:2}" > /dev/null 2>&1 || rc=$?
    [ $rc = 0 ] || { print_failed "$1" $rc 30; return; }
    [ -s "$DIR/out.xyz" ] || { printf '  %-30s failed (no output)\n' "$1"; return; }
    line=$(grep '^TIME' "$DIR/time.txt" | tail -1)
    read -r _ e u s k r <<< "$line"
    w+=("$e"); c+=("$(echo "$u + $s" | bc)"); m+=("$k"); f+=("$r")
  done
  printf '  %-30s wall %5.0f ms  cpu %5.0f ms  peak %4.0f MB  faults %5.0f\n' "$1" \
    "$(printf '%s\n' "${w[@]}" | median | awk '{print $1 * 1000}')" \
    "$(printf '%s\n' "${c[@]}" | median | awk '{print $1 * 1000}')" \
    "$(printf '%s\n' "${m[@]}" | median | awk '{print $1 / 1024}')" \
    "$(printf '%s\n' "${f[@]}" | median)"
}
batch() { # batch LABEL N COMMAND-PREFIX...: N conversions of the Gaussian output in one loop
  local label=$1 n=$2; shift 2
  local t0 t1 c0 c1
  read -r c0 < <(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  t0=$(date +%s.%N)
  local rc=0
  for i in $(seq "$n"); do "$@" "$DIR/b$i.xyz" > /dev/null 2>&1 || { rc=$?; break; }; done
  t1=$(date +%s.%N)
  read -r c1 < <(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  [ $rc = 0 ] || { print_failed "$label" $rc 30; return; }
  printf '  %-30s wall %5.2f s   cpu %5.2f s\n' "$label" "$(echo "$t1 - $t0" | bc)" \
    "$(echo "($c1 - $c0) / $(getconf CLK_TCK)" | bc -l)"
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg), $RUNS runs each, medians"
echo "one-atom XYZ:"
measure "quorvanta -c" "$QV" -c "$DIR/tiny.xyz" "$DIR/out.xyz"
measure "obabel" obabel -ixyz "$DIR/tiny.xyz" -oxyz -O "$DIR/out.xyz"
echo "$(basename "$GLOG") ($(stat -c %s "$GLOG") bytes):"
measure "quorvanta -c" "$QV" -c "$GLOG" "$DIR/out.xyz"
measure "obabel -ig09" obabel -ig09 "$GLOG" -oxyz -O "$DIR/out.xyz"
echo "batch of 15 conversions of it, one process each:"
batch "quorvanta -c" 15 "$QV" -c "$GLOG"
batch "obabel -ig09" 15 obabel -ig09 "$GLOG" -oxyz -O
