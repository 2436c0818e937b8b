#!/usr/bin/env bash
# Opening big optimisation logs side by side: this program's conversion
# (quorvanta -c log out.xyz, every step read), Open Babel (obabel, all
# conformers written) and cclib (Debian python3-cclib, ccread). Each run is a
# fresh process; prints the median wall time, the median CPU time (user + system)
# and the median peak memory over RUNS runs, then the peak over the file's size
# and the speed over obabel's. Inputs are generated under /tmp:
#   bench/bigfiles_vs_peers.sh [build folder] [runs] [sizes...]
# sizes: gauss43 gamess43 gauss820 gamess820 (default: gauss43 gamess43).
# QV_BIGBENCH_PEERS=0 times this program alone.
set -euo pipefail
. "$(dirname "$0")/timed_run.sh"
BUILD=${1:-build}; RUNS=${2:-5}; shift $(( $# > 2 ? 2 : $# )) || true
SIZES=${*:-gauss43 gamess43}
HERE=$(cd "$(dirname "$0")/.." && pwd)
MKGLOG=${QV_MKGLOG:-$HERE/../shared/tools/mkglog.py}
DIR=${TMPDIR:-/tmp}/qv_bigbench; mkdir -p "$DIR"
input() { # input NAME -> path (made once)
  local f="$DIR/$1.log"
  if [ ! -s "$f" ]; then
    case $1 in
      gauss43) python3 "$MKGLOG" 200 1000 > "$f" ;;
      gauss820) python3 "$MKGLOG" 200 19000 > "$f" ;;
      gamess43) python3 "$HERE/tools/mkgamesslog.py" 200 1100 > "$f" ;;
      gamess820) python3 "$HERE/tools/mkgamesslog.py" 200 21000 > "$f" ;;
    esac
  fi
  echo "$f"
}
WALL=""; PEAK=""
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
measure() { # measure LABEL COMMAND... : RUNS fresh runs
  local w=() c=() m=() line rc
  for _ in $(seq "$RUNS"); do
    rc=0
    timed_run "$DIR/time.txt" "TIME %e %U %S %M" "${@:2}" > /dev/null 2>&1 || rc=$?
    [ $rc = 0 ] || { print_failed "$1" $rc; return; }
    line=$(grep '^TIME' "$DIR/time.txt" | tail -1)
    read -r _ e u s k <<< "$line"
    w+=("$e"); c+=("$(echo "$u + $s" | bc)"); m+=("$k")
  done
  WALL=$(printf '%s\n' "${w[@]}" | median); PEAK=$(printf '%s\n' "${m[@]}" | median)
  printf '  %-34s wall %6.2f s  cpu %6.2f s  peak %7.0f MB\n' "$1" \
    "$WALL" "$(printf '%s\n' "${c[@]}" | median)" "$(echo "$PEAK / 1024" | bc -l)"
}
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $RUNS runs each, medians"
for s in $SIZES; do
  f=$(input "$s"); mb=$(( $(stat -c %s "$f") / 1000000 ))
  echo "$s: $f ($mb MB)"
  fmt=g09; case $s in gamess*) fmt=gamout ;; esac
  ours=""; ourpeak=""
  for t in ${QV_BIGBENCH_THREADS:-0 1}; do
    WALL=""
    QV_READ_THREADS=$t measure "quorvanta -c (threads $([ "$t" = 0 ] && echo auto || echo "$t"))" \
      "$HERE/$BUILD/bin/quorvanta" -c "$f" "$DIR/out.xyz"
    [ "$t" = 0 ] && ours=$WALL && ourpeak=$PEAK
  done
  [ -n "$ours" ] && printf '  %-34s peak / file %.2f\n' "quorvanta (auto)" \
    "$(echo "$ourpeak * 1024 / $(stat -c %s "$f")" | bc -l)"
  if [ "${QV_BIGBENCH_PEERS:-1}" != 0 ]; then
    WALL=""
    command -v obabel > /dev/null && measure "obabel -i$fmt --writeconformers" obabel -i$fmt "$f" -oxyz -O "$DIR/ob.xyz" --writeconformers
    [ -n "$ours" ] && [ -n "$WALL" ] && printf '  %-34s %.1fx faster than obabel (wall)\n' "quorvanta (auto)" \
      "$(echo "$WALL / $ours" | bc -l)"
    /usr/bin/python3 -c "import cclib" 2> /dev/null &&
      measure "cclib ccread" /usr/bin/python3 -c "import cclib,sys; d=cclib.io.ccread(sys.argv[1]); print(len(d.atomcoords))" "$f"
  fi
done
