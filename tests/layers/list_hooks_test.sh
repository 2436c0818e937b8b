#!/usr/bin/env bash
# Runs tools/list-hooks on a small tree that holds each form of upward channel it counts and
# each kind of slot it leaves out, and compares its report.
#   list_hooks_test.sh PYTHON3 LIST-HOOKS FIXTURE-TREE
set -uo pipefail
out=$("$1" "$2" -a "$3")
expected='== hook structs (2)
  TSampleHooks (2) results/sample_hooks.h
    Redraw
    Ask
== installed slots (3)
  TCore (1) mainwindow/core.h
    LeavingMode  <- mainwindow/ui/form.cpp:3
  TMember (1) results/membership.h
    FListener  <- scene/services_install.cpp:9
  TServices (1) results/services.h
    Make  <- scene/services_install.cpp:6
== variables (2)
    list Listeners()  results/listeners.cpp:5  <- scene/services_install.cpp:7
    HintsOff  results/listeners.cpp:13  <- scene/services_install.cpp:8
== no channels
    TClickTaker::Click  molecule/ui/click_taker.h:4  (called only by the layers that install it: mainwindow/ui/form.cpp:5, molecule/ui/atom_window.cpp:3)
    CanvasFactorySlot()  platform/canvas.cpp:6  (seam: a platform interface: platform/canvas.cpp:9)
    TPanel::AfterChange  scene/ui/panel.h:4  (installed in its own library and layer: scene/ui/window.cpp:2)
== counts
hook structs     2
installed slots  3
variables        2
slots in all     7'
if [ "$out" != "$expected" ]; then
  echo "report:"
  echo "$out"
  echo "expected:"
  echo "$expected"
  exit 1
fi
echo "list-hooks counts each form of channel of the fixture and leaves out the rest."
