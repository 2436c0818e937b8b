/*
 * Forwards status texts and help topics to the main window through global hooks, and does nothing
 * while the matching hook is empty.
 */
#include "molecule/ui/MolWindowHooks_u.h"


TPictureClickProc MainPictureClickHook;
std::function<void(const std::string&)> MainStatusHook;
std::function<void(const std::string&)> ShowHelpPageHook;
std::function<void(bool)> MainShortcutsHook;

void SetMainStatus(const std::string& text) {
    if (MainStatusHook) MainStatusHook(text);
}

void ShowHelpPage(const std::string& topic) {
    if (ShowHelpPageHook) ShowHelpPageHook(topic);
}
