#!/usr/bin/env bash
# Open Babel writing the Gaussian Z-matrix of the zigzag carbon chain of zmatinput_bench.
#   bench/zmat_vs_obabel.sh [atoms]
set -eu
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
TIMEFORMAT="obabel -ogzmat, $n atoms: %R s"
time obabel "$dir/chain.xyz" -ogzmat -O "$dir/chain.gzmat" 2> /dev/null
