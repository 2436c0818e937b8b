#!/usr/bin/env bash
# Reading a big multi-job Q-Chem output and a big CFOUR optimisation (made by
# tools/mkqchemcfour.py from the real outputs of the test data) side by side:
# this program's dump tool (qvdump) and conversion (quorvanta -c, every step
# written), Open Babel (obabel -iqcout, every conformer written) and cclib
# (Debian python3-cclib: ccread in Python and the cclib-get command, which is
# its ccget). No peer reads CFOUR; its MB/s stands beside the Q-Chem figures.
# Each run is a fresh process; prints the median wall time, CPU time (user +
# system), MB/s over CPU time and peak memory of RUNS runs.
#   bench/qchem_cfour_vs_peers.sh [build folder] [size in MB, default 1024] [runs, default 3]
# QV_BENCH_PEER_RUNS sets the runs of the peers apart (they take minutes per GB);
# QV_BENCH_PEERS=0 times this program alone. Inputs stay in /tmp/qv_qcbench.
set -euo pipefail
. "$(dirname "$0")/timed_run.sh"
BUILD=${1:-build}; MB=${2:-1024}; RUNS=${3:-3}
PEER_RUNS=${QV_BENCH_PEER_RUNS:-$RUNS}
HERE=$(cd "$(dirname "$0")/.." && pwd)
case $BUILD in /*) ;; *) BUILD=$HERE/$BUILD ;; esac
DIR=${TMPDIR:-/tmp}/qv_qcbench; mkdir -p "$DIR"
QCHEM=$DIR/qchem_${MB}MB.out
CFOUR=$DIR/cfour_${MB}MB.c4
[ -s "$QCHEM" ] || python3 "$HERE/tools/mkqchemcfour.py" qchem "$QCHEM" "$MB"
[ -s "$CFOUR" ] || python3 "$HERE/tools/mkqchemcfour.py" cfour "$CFOUR" "$MB"

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
measure() { # measure LABEL FILE RUNS COMMAND...
  local label=$1 file=$2 runs=$3 w=() c=() m=() line rc
  shift 3
  for _ in $(seq "$runs"); do
    rc=0
    timed_run "$DIR/time.txt" "TIME %e %U %S %M" "$@" > "$DIR/last.txt" 2> "$DIR/err.txt" || rc=$?
    if [ $rc != 0 ]; then
      print_failed "$label" $rc 30
      echo "    $(tail -1 "$DIR/err.txt" | cut -c1-80)"
      return
    fi
    line=$(grep '^TIME' "$DIR/time.txt" | tail -1)
    read -r _ e u s k <<< "$line"
    w+=("$e"); c+=("$(echo "$u + $s" | bc)"); m+=("$k")
  done
  local mb cpu
  mb=$(( $(stat -c %s "$file") / 1048576 ))
  cpu=$(printf '%s\n' "${c[@]}" | median)
  printf '  %-30s wall %7.1f s  cpu %7.1f s  %6.1f MB/s  peak %6.0f MB\n' "$label" \
    "$(printf '%s\n' "${w[@]}" | median)" "$cpu" "$(echo "$mb / ($cpu + 0.001)" | bc -l)" \
    "$(echo "$(printf '%s\n' "${m[@]}" | median) / 1024" | bc -l)"
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); medians of $RUNS runs (peers $PEER_RUNS)"
echo "Q-Chem: $QCHEM ($(( $(stat -c %s "$QCHEM") / 1048576 )) MB, $(grep -c 'Q-Chem begins on' "$QCHEM") jobs)"
measure "qvdump" "$QCHEM" "$RUNS" "$BUILD/bin/qvdump" "$QCHEM"
grep -m1 '^Jobs:' "$DIR/last.txt" | sed 's/^/    /' || true
measure "quorvanta -c (xyz)" "$QCHEM" "$RUNS" "$BUILD/bin/quorvanta" -c "$QCHEM" "$DIR/qv.xyz"
if [ "${QV_BENCH_PEERS:-1}" != 0 ]; then
  command -v obabel > /dev/null &&
    measure "obabel -iqcout --writeconformers" "$QCHEM" "$PEER_RUNS" obabel -iqcout "$QCHEM" -oxyz -O "$DIR/ob.xyz" --writeconformers
  if /usr/bin/python3 -c "import cclib" 2> /dev/null; then
    measure "cclib ccread" "$QCHEM" "$PEER_RUNS" /usr/bin/python3 -c \
      "import cclib,sys; d=cclib.io.ccread(sys.argv[1]); print(len(d.atomcoords))" "$QCHEM"
    command -v cclib-get > /dev/null &&
      measure "cclib-get (ccget) atomcoords" "$QCHEM" "$PEER_RUNS" cclib-get atomcoords "$QCHEM"
  fi
fi
echo "CFOUR: $CFOUR ($(( $(stat -c %s "$CFOUR") / 1048576 )) MB, $(grep -c 'optimization cycle #' "$CFOUR") cycles)"
measure "qvdump" "$CFOUR" "$RUNS" "$BUILD/bin/qvdump" "$CFOUR"
grep -m1 'steps' "$DIR/last.txt" | sed 's/^/    /' || true
measure "quorvanta -c (xyz)" "$CFOUR" "$RUNS" "$BUILD/bin/quorvanta" -c "$CFOUR" "$DIR/qv.xyz"
