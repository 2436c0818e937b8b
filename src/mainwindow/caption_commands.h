#pragma once
// Captions on the atoms and bonds of a molecule: numbers, element types, names, bond
// numbers and types, free text; saving and restoring them around windows that show values as
// captions; hiding and showing groups of atoms. The functions change captions only; the picture
// follows them.
#include <string>
#include <vector>

#include "render/captions.h"

class TMolecule;
struct TPicture;
struct TScene;

// Every atom's caption takes the properties (not the text) of the scheme's caption style.
void SetDefaultAtomsCapInfoForAll(TMolecule& mol);
// Smaller captions for values: the scheme's property-label size factor.
void DecAtomsCaptions(TMolecule& mol, TPicture& pic);
// Default properties and the 1-based numbers as captions.
void SetAtomNumbersAsCaptions(TMolecule& mol);
void SetAtomTypesAsCaptions(TMolecule& mol);            // element symbols
void SetAtomTypesNumbersAsCaptions(TMolecule& mol);     // "C1", "C2", "H3"
void SetAtomTypeGroupNumbersAsCaptions(TMolecule& mol); // the atoms' names: "C1", "C2", "H1"
void SetBondNumbersAsCaptions(TMolecule& mol);
void SetBondTypesAsCaptions(TMolecule& mol);            // first letter of the bond type's name
void ClearAllLabels(TMolecule& mol);
// Empties the captions of unselected atoms and of bonds without both atoms selected.
void ClearLabelsExceptSelected(TMolecule& mol);
void SetCaptionOnSelectedAtoms(TMolecule& mol, const std::string& text);
// Turns every caption now shown (atoms, bonds, user vectors, and the scene's own labels with
// their leader lines) into a free overlay label at its place on the screen, and empties the
// captions so that new ones can be shown next to the old; the picture shows both at its next build.
void ReleaseAllCaptions(TMolecule& mol, TPicture& pic, TScene& scene);

// The saved captions (text and style: a value label keeps its smaller size), one per atom.
extern std::vector<TCaptionData> FSavedCaptions;
void SaveAtomicCaptions(const TMolecule& mol);
void SaveAtomicCaptionsAndShowNumbers(TMolecule& mol);
// Puts the saved captions back on the atoms (as many as were saved) and empties the list.
void RestoreAtomicCaptions(TMolecule& mol);
void ClearAtomicCaptions(TMolecule& mol);

// Hiding.
void SetShowHydrogens(TMolecule& mol, bool show);
void SetHideHydrogensWithCarbons(TMolecule& mol, bool hide);
void SetShowDummies(TMolecule& mol, bool show);
void RestoreHiddenAll(TMolecule& mol);
void SetShowVanDerWaalsSpheres(TMolecule& mol, bool show);

// Preconditions of the atom and bond property commands: the refusal text, empty when the
// selection fits (bondnum gets the bond of two selected atoms).
std::string SeveralAtomsPropsRefusal(const TMolecule& mol);
std::string OneAtomPropsRefusal(const TMolecule& mol);
std::string BondPropsRefusal(TMolecule& mol, int& bondnum);
// The same for "Set atom style" and "Set bond style" (the double right click).
std::string OneAtomStyleRefusal(const TMolecule& mol);
std::string BondStyleRefusal(TMolecule& mol, int& bondnum);
