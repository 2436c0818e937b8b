#pragma once
// What the structure-editing windows need from the main window: its picture-click hook, its
// status line and the help pages. The main window installs the hooks; empty ones are skipped.
#include <functional>
#include <string>

// A left click on the main picture while an insertion window is open: the atom under the
// click (-1 for empty space) and the click's pixel position.
using TPictureClickProc = std::function<void(int atomnum, int vx, int vy)>;
extern TPictureClickProc MainPictureClickHook;
// The main window's status line.
extern std::function<void(const std::string&)> MainStatusHook;
// Opens the product's help page of a window.
extern std::function<void(const std::string&)> ShowHelpPageHook;
// Switches the main window's keyboard shortcuts on or off (off while a preview owns the scene).
extern std::function<void(bool)> MainShortcutsHook;

void SetMainStatus(const std::string& text);
void ShowHelpPage(const std::string& topic);
