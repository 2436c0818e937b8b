#include "molecule/ui/MolWindowHooks_u.h"

#include "molecule/Molecules.h"
#include "render/lighting3d.h"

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

void FitViewToMolecule() {
    TVect v;
    MoveToScale(v);
    MoveKamera(v);
}

void FinishInsertion(const std::string& modificationname, bool wereallinside) {
    AtomsChanged(true, modificationname);
    if (wereallinside && HasAtomsOutOfImage()) FitViewToMolecule();
    if (UpdatePic) UpdatePic();
    RotationPoint = MidOfAll();
}
