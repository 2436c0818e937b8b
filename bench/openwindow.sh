#!/usr/bin/env bash
# Opening big logs in the main window under Xvfb, timed from the click (File > Open) to the
# painted picture and results tree, each run a fresh process; then Stop pressed at a few
# moments of the open and the time until the open returns. Prints medians of RUNS runs:
# click to picture, CPU of the open, peak memory of the process (and of /usr/bin/time).
#   bench/openwindow.sh [build folder] [runs] [sizes...]
# sizes: gauss43 gamess43 gauss820 gamess820 or a path (default: gauss43). Inputs as in
# bench/bigfiles_vs_peers.sh under /tmp/qv_bigbench. QV_OPENWINDOW_STOPS="300 1000 2000" sets the
# Stop moments in ms (empty: no Stop runs).
set -euo pipefail
. "$(dirname "$0")/timed_run.sh"
BUILD=${1:-build}; RUNS=${2:-3}; shift $(( $# > 2 ? 2 : $# )) || true
SIZES=${*:-gauss43}
HERE=$(cd "$(dirname "$0")/.." && pwd)
BIN=$HERE/$BUILD/bench/openwindow_timing
[ -x "$BIN" ] || { echo "build the target openwindow_timing first" >&2; exit 1; }
DIR=${TMPDIR:-/tmp}/qv_bigbench
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qv_openwindow.XXXXXX"); trap 'rm -rf "$WORK"' EXIT
# A user folder of its own: no options, recent files or hints of the real user.
export XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $RUNS runs each, medians"
for s in $SIZES; do
  f=$s; [ -f "$f" ] || f=$DIR/$s.log
  [ -f "$f" ] || { echo "$s: no input $f (bench/bigfiles_vs_peers.sh makes it)"; continue; }
  echo "$s: $f ($(( $(stat -c %s "$f") / 1000000 )) MB), load $(cut -d' ' -f1 /proc/loadavg)"
  pic=(); cpu=(); peak=(); tpeak=(); twall=()
  for _ in $(seq "$RUNS"); do
    out=$("$HERE/tools/run-under-xvfb" /usr/bin/time -f "TIME %e %U %S %M" "$BIN" "$f" 2>&1) ||
      { rc=$?; echo "$out"; print_failed "open $(basename "$f")" $rc; continue; }
    line=$(grep '^open:' <<< "$out") || { echo "$out"; continue; }
    pic+=("$(sed -E 's/.*click to picture ([0-9.]+) s.*/\1/' <<< "$line")")
    cpu+=("$(sed -E 's/.*cpu ([0-9.]+) s.*/\1/' <<< "$line")")
    peak+=("$(sed -E 's/.*peak ([0-9.]+) MB.*/\1/' <<< "$line")")
    read -r _ e u sy k <<< "$(grep '^TIME' <<< "$out" | tail -1)"
    twall+=("$e"); tpeak+=("$k")
  done
  [ ${#pic[@]} -gt 0 ] || continue
  printf '  click to picture %6.2f s  cpu (open) %6.2f s  peak %6.0f MB  (process: wall %.2f s, peak %.0f MB)\n' \
    "$(printf '%s\n' "${pic[@]}" | median)" "$(printf '%s\n' "${cpu[@]}" | median)" \
    "$(printf '%s\n' "${peak[@]}" | median)" "$(printf '%s\n' "${twall[@]}" | median)" \
    "$(echo "$(printf '%s\n' "${tpeak[@]}" | median) / 1024" | bc -l)"
  for ms in ${QV_OPENWINDOW_STOPS-300 1000 2000}; do
    "$HERE/tools/run-under-xvfb" "$BIN" "$f" --stop-after "$ms" 2>&1 | grep -E '^stop|rror' | sed 's/^/  /' || true
  done
done
