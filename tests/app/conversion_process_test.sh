#!/usr/bin/env bash
# The program's two processes: quorvanta converts structure files itself and links no window
# toolkit; the window and pictures go to the windowed program beside it, with the same arguments.
#   conversion_process_test.sh QUORVANTA QUORVANTA_GUI SOURCE_DIR
set -euo pipefail
QV=$1; GUI=$2; SRC=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
export XDG_RUNTIME_DIR="$WORK" QT_QPA_PLATFORM=offscreen
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# No toolkit or window-system library is loaded by the conversion process.
linked=$(readelf -d "$QV" | awk '/NEEDED/ {print $NF}')
if grep -Eiq 'Qt|GL|xcb|X11|fontconfig|freetype' <<< "$linked"; then
  fail "quorvanta links a toolkit library: $(tr '\n' ' ' <<< "$linked")"
fi

printf '3\nwater\nO 0.000 0.000 0.117\nH 0.000 0.757 -0.467\nH 0.000 -0.757 -0.467\n' > "$WORK/w.xyz"
LOG=$SRC/tests/fixtures/gaussian/opt-4atoms-3steps.log

# input, output, expected exit code: each converted by both programs, with the same result.
cases=(
  "$WORK/w.xyz|w.xyz|0"
  "$WORK/w.xyz|w.mfj|0"
  "$LOG|opt.xyz|0"
  "$LOG|opt.mfj|0"
  "$WORK/missing.xyz|none.xyz|1"
  "$WORK/w.xyz|w.png|1"
)
for c in "${cases[@]}"; do
  IFS='|' read -r in out want <<< "$c"
  for prog in "$QV" "$GUI"; do
    dir="$WORK/$(basename "$prog")"; mkdir -p "$dir"
    rc=0; "$prog" -c "$in" "$dir/$out" > "$dir/$out.log" 2>&1 || rc=$?
    [ "$rc" = "$want" ] || fail "$(basename "$prog") -c $(basename "$in") $out exited with $rc, not $want"
    if [ "$want" = 0 ]; then [ -s "$dir/$out" ] || fail "$(basename "$prog") wrote no $out"
    else [ ! -e "$dir/$out" ] || fail "$(basename "$prog") wrote $out although it failed"; fi
  done
  if [ "$want" = 0 ] && ! cmp -s "$WORK/$(basename "$QV")/$out" "$WORK/$(basename "$GUI")/$out"; then
    fail "$out differs between the two programs"
  fi
  if ! cmp -s "$WORK/$(basename "$QV")/$out.log" "$WORK/$(basename "$GUI")/$out.log"; then
    fail "the messages for $out differ between the two programs"
  fi
done

# A picture is drawn by the windowed program, started in the conversion's place.
rc=0; "$QV" -c "$WORK/w.xyz" "$WORK/w.jpg" > "$WORK/jpg.log" 2>&1 || rc=$?
[ "$rc" = 0 ] && [ "$(head -c 2 "$WORK/w.jpg" | od -An -tx1 | tr -d ' ')" = ffd8 ] ||
  fail "quorvanta -c w.xyz w.jpg wrote no JPEG (exit $rc)"

# Without the windowed program beside it, what needs it fails with a message.
mkdir -p "$WORK/alone"; cp "$QV" "$WORK/alone/quorvanta"
rc=0; "$WORK/alone/quorvanta" -c "$WORK/w.xyz" "$WORK/alone/w.jpg" > "$WORK/alone.log" 2>&1 || rc=$?
[ "$rc" = 1 ] && grep -q "quorvanta-gui cannot be started" "$WORK/alone.log" ||
  fail "a missing windowed program gave exit $rc and: $(cat "$WORK/alone.log")"

[ "$failures" = 0 ] || exit 1
echo "conversion processes: all cases pass"
