#!/usr/bin/env bash
# Runs the guide's name check on a small checkout whose guide and notes name code that is
# there, texts and commands that are no names, and names that are gone, and compares its report.
#   check_guide_names_test.sh PYTHON CHECK-GUIDE-NAMES FIXTURE-TREE
set -uo pipefail
out=$("$1" "$2" "$3")
status=$?
expected='docs/DEVELOPING.md:10: `TGone` is in no file of the code
docs/DEVELOPING.md:10: `lib/gone.h` is in no file of the code
docs/DEVELOPING.md:10: `holder.Thing.Shrink()` is in no file of the code
docs/DEVELOPING.md:10: `THolder::Gone` is in no file of the code
docs/DEVELOPING.md:10: `GoneSuite.Case` is in no file of the code
docs/DEVELOPING.md:11: `QV_GONE=1` is in no file of the code
docs/DEVELOPING.md:11: `gone_test` is in no file of the code
docs/DEVELOPING.md:11: `holder.Box.Count` is in no file of the code
docs/DEVELOPING.md:11: `OnlyInNotes` is in no file of the code
src/lib/NOTES.md:3: `OldName` is in no file of the code
src/lib/NOTES.md:3: `OnlyInNotes` is in no file of the code
11 name(s) in backticks are not in the code (tools/check-guide-names).'
if [ $status -ne 1 ] || [ "$out" != "$expected" ]; then
  echo "exit status $status, report:"
  echo "$out"
  echo "expected exit status 1, report:"
  echo "$expected"
  exit 1
fi
echo "The name check reports each name of the fixture that is gone and nothing else."
