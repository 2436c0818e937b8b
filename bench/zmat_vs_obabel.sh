#!/usr/bin/env bash
# Open Babel writing the Gaussian Z-matrix of the zigzag carbon chain of zmatinput_bench.
#   bench/zmat_vs_obabel.sh [atoms]
set -eu
. "$(dirname "$0")/timed_run.sh"
n=${1:-200}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
{
  echo "$n"
  echo "chain"
  for ((i = 0; i < n; i++)); do
    awk -v i="$i" 'BEGIN { printf "C %.4f %.4f 0.0\n", i * 1.2573, (i % 2) * 0.8890 }'
  done
} > "$dir/chain.xyz"
rc=0
timed_run "$dir/time.txt" "%e s" obabel "$dir/chain.xyz" -ogzmat -O "$dir/chain.gzmat" 2> /dev/null || rc=$?
if [ $rc = 0 ]; then echo "obabel -ogzmat, $n atoms: $(tail -1 "$dir/time.txt")"; else print_failed "obabel -ogzmat, $n atoms:" $rc 0; fi
