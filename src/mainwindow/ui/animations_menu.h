#pragma once
// The main window's side of the animations: the "Create animation" menu, the dialogs the
// builders ask, and the idle-time driver of the results tree's mode and step animations.
#include <functional>

class QMenu;
class QObject;
class TMainForm;
class TResultAnimation;
class Tresultdataform;

// Adds "Create animation" (and its commands) to a menu.
void BuildAnimationMenu(TMainForm& form, QMenu* menu);
// The builders' dialogs (the main window installs them with its hooks).
void InstallAnimationDialogs(TMainForm& form);
// Connects a results animation to the main window: its per-frame procedure runs once per idle
// pass and the picture is drawn after it; the builders serve its save commands.
void ConnectResultAnimation(TResultAnimation& anim, TMainForm& form);
// Gives the results window its mode and step animations with their panels' controls; the
// results window's hooks connect them (`ConnectResultAnimation`).
void InstallResultsAnimation(Tresultdataform& window);
// Whether the idle driver is running (tests).
bool AnimationIdleRunning();
