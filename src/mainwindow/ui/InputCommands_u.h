#pragma once
// Commands that start the input tools: "Build Z-matrix" in its four formats, the basis-set
// input windows, the orbitals written as input, the GED listings, the fragments extractor and
// the default radii table; and the picture services the Z-matrix builder borrows.
#include <functional>
#include <string>

class QMenu;
class TMainForm;
class TStepOrbitalsBase;

// The File menu's "Build Z-matrix" submenu (BuildZmatrixItem).
void BuildZmatrixMenu(TMainForm* form, QMenu* filemenu);
// The Tools menu's input, orbital, GED, extractor and radii items.
void BuildInputToolsItems(TMainForm* form, QMenu* tools);
// Lends the picture to the builder and closes the input windows that use the molecule before
// it is cleared.
void InstallZmatPictureHooks(TMainForm* form);
// Starts a build (0 Gaussian, 1 KCED, 2 GAMESS, 3 Molpro) with its hints.
void StartZmatBuild(TMainForm* form, int format);

// Where the orbital text window plugs in: the chosen orbital set and the format (0 GAMESS,
// 1 Gaussian). Empty until that window is built.
extern std::function<void(TStepOrbitalsBase* orbitals, int format)> ShowOrbitalsAsInputHook;
// Where the fragments extractor plugs in: starts extraction on the current molecule.
extern std::function<void()> FragmentsExtractorHook;
// The refusal of "Fragments Extractor", empty when the molecule can be extracted from.
std::string FragmentsExtractorRefusal();
