#pragma once
// Captions on the atoms and bonds of the current molecule: numbers, element types, names, bond
// numbers and types, free text; saving and restoring them around windows that show values as
// captions; hiding and showing groups of atoms. The functions change captions only: the caller
// rebuilds the scene and redraws.
#include <string>
#include <vector>

#include "render/captions.h"

struct TPicture;
struct TScene;

// Every atom's caption takes the properties (not the text) of the scheme's caption style.
void SetDefaultAtomsCapInfoForAll();
// Smaller captions for values: the scheme's property-label size factor.
void DecAtomsCaptions(TPicture& pic);
// Default properties and the 1-based numbers as captions.
void SetAtomNumbersAsCaptions();
void SetAtomTypesAsCaptions();          // element symbols
void SetAtomTypesNumbersAsCaptions();   // "C1", "C2", "H3"
void SetAtomTypeGroupNumbersAsCaptions(); // the atoms' names: "C1", "C2", "H1"
void SetBondNumbersAsCaptions();
void SetBondTypesAsCaptions();          // first letter of the bond type's name
void ClearAllLabels();
// Empties the captions of unselected atoms and of bonds without both atoms selected.
void ClearLabelsExceptSelected();
void SetCaptionOnSelectedAtoms(const std::string& text);
// Turns every caption now shown (atoms, bonds, user vectors, and the scene's own labels with
// their leader lines) into a free overlay label at its place on the screen, and empties the
// captions so that new ones can be shown next to the old. The scene is left half built: the
// caller rebuilds it and redraws.
void ReleaseAllCaptions(TPicture& pic, TScene& scene);

// The saved captions (text and style: a value label keeps its smaller size), one per atom.
extern std::vector<TCaptionData> FSavedCaptions;
void SaveAtomicCaptions();
void SaveAtomicCaptionsAndShowNumbers();
// Puts the saved captions back on the atoms (as many as were saved) and empties the list.
void RestoreAtomicCaptions();
void ClearAtomicCaptions();

// Hiding.
void SetShowHydrogens(bool show);
void SetHideHydrogensWithCarbons(bool hide);
void SetShowDummies(bool show);
void RestoreHiddenAll();
void SetShowVanDerWaalsSpheres(bool show);

// Preconditions of the atom and bond property commands: the refusal text, empty when the
// selection fits (bondnum gets the bond of two selected atoms).
std::string SeveralAtomsPropsRefusal();
std::string OneAtomPropsRefusal();
std::string BondPropsRefusal(int& bondnum);
// The same for "Set atom style" and "Set bond style" (the double right click).
std::string OneAtomStyleRefusal();
std::string BondStyleRefusal(int& bondnum);
