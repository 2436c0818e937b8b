#pragma once
// The main window's side of the animations: the "Create animation" menu, the dialogs the
// builders need (asked before they build, for the menu and for the results window's frame
// series), and the idle-time driver of the results tree's mode and step animations.
#include <functional>

class QMenu;
class QObject;
class TMainForm;
class Tresultdataform;

// Adds "Create animation" (and its commands) to a menu.
void BuildAnimationMenu(TMainForm& form, QMenu* menu);
// The commands of "Create animation": each asks its dialogs, builds the frames and shows them.
void Moleculerotation1Click(TMainForm& form);
void Frequenciesanimation1Click(TMainForm& form);
void Scananimation1Click(TMainForm& form);
void MultipleXYZfileanimation1Click(TMainForm& form);
void Customanimation1Click(TMainForm& form);
void Buildanimagedgiffilefromasetofbitmapjpegfiles1Click();
// The main window follows the results window's animation as the event loop turns: while one
// runs, its per-frame procedure runs once per idle pass and the picture is drawn after it.
void ConnectResultAnimation(TMainForm& form);
// Gives the results window its mode and step animations with their panels' controls; the
// results window's hooks connect them (`ConnectResultAnimation`).
void InstallResultsAnimation(Tresultdataform& window);
