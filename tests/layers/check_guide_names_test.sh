#!/usr/bin/env bash
# Runs the guide's name check on a small checkout whose guide and notes name code that is
# there, texts and commands that are no names, and names that are gone; its report must be the
# fixture's expected-report.txt, with exit status 1.
#   check_guide_names_test.sh PYTHON CHECK-GUIDE-NAMES FIXTURE-TREE
set -uo pipefail
report=$("$1" "$2" "$3")
status=$?
if ! diff -u "$3/expected-report.txt" <(printf '%s\n' "$report") || [ $status -ne 1 ]; then
  echo "The name check gave exit status $status and the report above (- expected, + given)."
  exit 1
fi
echo "The name check reports each name of the fixture that is gone and nothing else."
