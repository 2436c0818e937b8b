#!/usr/bin/env bash
# Runs tools/list-hooks on a small tree that holds each form of upward channel it counts (slots,
# posted events, signals, interfaces, calls by name, written at the call or held in a constant or
# a member, virtual calls, casts up, synthetic input, event pumping, below the main window and in
# its commands) and each kind it leaves out, and compares its report.
#   list_hooks_test.sh PYTHON3 LIST-HOOKS FIXTURE-TREE
set -uo pipefail
out=$("$1" "$2" -a "$3")
expected=$(cat <<'REPORT'
== hook structs (2)
  TSampleHooks (2) results/sample_hooks.h
    Redraw
    Ask
== installed slots (4)
  TCore (1) mainwindow/core.h
    LeavingMode  <- mainwindow/ui/form.cpp:6
  TMember (1) results/membership.h
    FListener  <- scene/services_install.cpp:9
  TOrbitalServices (1) results/orbital_services.h
    MakeOrbitals  <- orbitals/orbital_set.cpp:7  (makes TOrbitals)
  TServices (1) results/services.h
    Make  <- scene/services_install.cpp:6
== variables (2)
    list Listeners()  results/listeners.cpp:5  <- scene/services_install.cpp:7
    HintsOff  results/listeners.cpp:13  <- scene/services_install.cpp:8
== posted events (1)
    PassEventType  platform/ui/pass_event.cpp:4  <- mainwindow/ui/events.cpp:4  (posted <- platform/ui/pass_event.cpp:8, molecule/note.cpp:3)
== signals (1)
    TTextView::Moved  results/ui/text_view.h:8  <- mainwindow/ui/events.cpp:6
== interfaces (1)
    TDecoder  results/frames.h:3  <- readers/xyz_frames.cpp:2  (kept at results/frames.h:11)
== calls by name (4)
    objectName(FTarget = "legendaction")  charts/ui/legend.cpp:8  <- mainwindow/ui/commands.cpp:12  (held in charts/ui/legend_names.h:3)
    findChild("fitaction")  tools/ui/centre.cpp:4  <- mainwindow/ui/form.cpp:14
    findChild(kZoom = "zoomaction")  tools/ui/zoom.cpp:7  <- mainwindow/ui/commands.cpp:10  (held in tools/ui/zoom.cpp:6)
    findChild(kHelpName = "helpaction")  tools/ui/zoom.cpp:8  <- mainwindow/ui/commands.cpp:11  (held in foundation/ui/action_names.h:2)
== virtual calls (1)
    TGeometryBase::IsGrid  results/geometry.h:2  <- orbitals/grid.h:2  (called at results/geometry.h:8)
== casts up (2)
    qobject_cast<QMainWindow>  explorer/ui/tree_window.cpp:6  <- mainwindow/ui/form.cpp:13
    inherits("TForm")  explorer/ui/tree_window.cpp:8  <- mainwindow/ui/form.cpp:13
== synthetic input (3)
    sendEvent(target, QKeyEvent)  charts/ui/keys.cpp:9  (a window it did not make: activeWindow(); it reaches what the windows above install)
    keyClick(QApplication::focusWidget(), QKeyEvent)  charts/ui/keys.cpp:11  (a window it did not make: focusWidget(); it reaches what the windows above install)
    postEvent(w, QKeyEvent)  charts/ui/keys.cpp:14  (a window it did not make: topLevelWidgets(); it reaches what the windows above install)
== event pumping (3)
    waits for the user (WaitWhile)  platform/pump.h:8  <- molecule/ui/combiner.cpp:6  (the core takes the changes so far as the loop turns: mainwindow/ui/form.cpp:16; modal windows below that wait so too: 1)
    processEvents  charts/ui/table.cpp:3  (pumps past the platform's event pump)
    processEvents  mainwindow/ui/commands.cpp:18  (pumps past the platform's event pump in a command of the main window)
== no channels
    TClickTaker::Click  molecule/ui/click_taker.h:4  (called only by the layers that install it: mainwindow/ui/form.cpp:8, molecule/ui/atom_window.cpp:3)
    CanvasFactorySlot()  platform/canvas.cpp:6  (seam: a platform interface: platform/canvas.cpp:9)
    TPanel::AfterChange  scene/ui/panel.h:4  (installed in its own library and layer: scene/ui/window.cpp:3)
    RepaintLater  scene/ui/own_event.cpp:6  (answered only in its own layer or below)
    TColourButton::clicked  foundation/ui/colour_button.h:6  (seam: a shared control's own signal, as a Qt control's: scene/ui/own_event.cpp:11)
    TTextView::Unused  results/ui/text_view.h:9  (connected nowhere)
    TSlider::Moved  scene/ui/slider.h:6  (connected only in its own library and layer: scene/ui/own_event.cpp:10)
    TMeasure  charts/layout.h:2  (lent: taken as a parameter or bound to a reference, kept in no pointer: charts/ui/view.h:2)
    TDesktop  jobs/desktop.h:2  (kept only in its implementers' layer or above: jobs/ui/scheduler_form.h:3)
    Pump  platform/pump.h:4  (seam: a platform interface: platform/ui/qt_pump.h:2)
    TOrbitals  results/orbital_services.h:3  (counted with the slot that makes it, TOrbitalServices::MakeOrbitals: orbitals/orbital_set.cpp:2)
    findChild("ownpanel")  scene/ui/window.cpp:6  (an object made in its own library or below: scene/ui/window.cpp:5, scene/ui/window.cpp:9)
    findChild(name)  scene/ui/window.cpp:7  (a name it is given (a parameter): not followed)
    findChild(QString::fromLatin1(kOwnPanel) = "ownpanel")  scene/ui/window.cpp:10  (an object made in its own library or below: scene/ui/window.cpp:5, scene/ui/window.cpp:6)
    TCells::Changed  foundation/cells.h:2  (seam: a shared control's own, as a Qt control's: foundation/ui/grid.h:2)
    qobject_cast<QDockWidget>  charts/ui/dock.cpp:4  (a window its own library or one below makes)
    postEvent(grid, QKeyEvent)  charts/ui/keys.cpp:17  (sent to a window it made or was given)
    sendEvent(QApplication::activeWindow(), an event given)  charts/ui/keys.cpp:18  (forwards the input it was given)
    sendEvent(QApplication::activeWindow(), QKeyEvent)  mainwindow/ui/commands.cpp:16  (sent by the main window: no window lies above it)
    ProcessMessages  foundation/progress.cpp:3  (a pass of the platform's event pump: it waits for no one and the core takes nothing)
    ProcessMessages  mainwindow/ui/commands.cpp:19  (a pass of the platform's event pump: it waits for no one and the core takes nothing)
== counts
hook structs     2
installed slots  4
variables        2
posted events    1
signals          1
interfaces       1
calls by name    4
virtual calls    1
casts up         2
synthetic input  3
event pumping    3
channels in all  24
REPORT
)
if [ "$out" != "$expected" ]; then
  echo "report:"
  echo "$out"
  echo "expected:"
  echo "$expected"
  exit 1
fi
echo "list-hooks counts each form of channel of the fixture and leaves out the rest."
