#pragma once
// Commands that start the input tools: "Build Z-matrix" in its four formats, the basis-set
// input windows, the GED listings, the fragments extractor and
// the default radii table; and the picture services the Z-matrix builder borrows.
#include <functional>
#include <string>

class QMenu;
class TMainForm;
class TMolecule;

// The File menu's "Build Z-matrix" submenu (BuildZmatrixItem).
void BuildZmatrixMenu(TMainForm* form, QMenu* filemenu);
// The Tools menu's input, GED, extractor and radii items.
void BuildInputToolsItems(TMainForm* form, QMenu* tools);
// Lends the picture to the builder.
void InstallZmatPictureHooks(TMainForm* form);
// Before the molecule is cleared: the size and area windows and the frames window close, the
// Z-matrix build ends, and the atom picker and the fragment editor let the molecule go.
void CloseWindowsOverMolecule(TMainForm& form);
// Starts a build (0 Gaussian, 1 KCED, 2 GAMESS, 3 Molpro) with its hints.
void StartZmatBuild(TMainForm* form, int format);

// The refusal of "Fragments Extractor", empty when the molecule can be extracted from.
std::string FragmentsExtractorRefusal(TMolecule& mol);
