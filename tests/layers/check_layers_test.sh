#!/usr/bin/env bash
# Runs the layering check on a small tree that breaks the layering in each way the check knows,
# and beside it lines it allows (a window that draws), and compares its report.
#   check_layers_test.sh CHECK-LAYERS FIXTURE-TREE
set -uo pipefail
out=$(bash "$1" "$2")
status=$?
expected='src/CMakeLists.txt: results is linked on render, which it does not lie on
src/CMakeLists.txt: scene is listed before orbitals, which it is linked on
src/CMakeLists.txt: the windows of charts are linked on jobs, which they do not lie on
src/molecule/atoms.cpp:1: molecule includes render/figures.h (molecule does not lie on render)
src/results/job_data.cpp:2: results includes render/figures.h (results does not lie on render)
src/results/job_data.cpp:3: a logic file includes the window header results/ui/job_form.h
src/scene/SceneBuild.cpp:2: scene includes mainwindow/main_window_core.h (scene does not lie on mainwindow)
src/jobs/batch_files.cpp:1: jobs includes scene/scene_build.h (jobs does not lie on scene)
src/scene/SceneBuild.cpp: not a lower-case snake_case .h/.cpp name
The libraries of src/ leave their layering (tools/check-layers) or are misnamed.'
if [ $status -ne 1 ] || [ "$out" != "$expected" ]; then
  echo "exit status $status, report:"
  echo "$out"
  echo "expected exit status 1, report:"
  echo "$expected"
  exit 1
fi
echo "The layering check reports each offence of the fixture and nothing else."
