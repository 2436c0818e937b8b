#!/usr/bin/env bash
# Reads the orbitals of a synthetic Gaussian log (pop=full, gfinput, 2,000 basis
# functions, the layout of dvb_sp.out) once with this program's dump tool and
# once with cclib (Debian python3-cclib) reading mocoeffs, and prints the wall
# time and the peak memory of each. Needs a build with the benchmarks and qvdump:
#   bench/orbitals_vs_cclib.sh [build folder]
set -euo pipefail
. "$(dirname "$0")/timed_run.sh"
BUILD=${1:-build}
LOG=${TMPDIR:-/tmp}/qv_orbitals_bench_2000.log
QV_ORBITALS_BENCH_WRITE=$LOG "$BUILD/bench/orbitals_bench"
echo "log: $LOG ($(du -m "$LOG" | cut -f1) MB)"
measure() { # measure NAME COMMAND...
  local rc=0 times=${TMPDIR:-/tmp}/qv_orbitals_bench_time.txt
  timed_run "$times" "%e s, %M kB" "${@:2}" > /dev/null 2>&1 || rc=$?
  [ $rc = 0 ] || { print_failed "$1" $rc 8; return; }
  printf '  %-8s %s\n' "$1" "$(tail -1 "$times")"
}
measure qvdump "$BUILD/bin/qvdump" "$LOG"
measure cclib /usr/bin/python3 -c "import cclib,sys; d=cclib.io.ccread(sys.argv[1]); print(d.mocoeffs[0].shape)" "$LOG"
rm -f "$LOG"
