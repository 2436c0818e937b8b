#pragma once
// Selection by a coordinate range, renumbering the atoms of the current molecule from labels
// typed on them, and handing the molecule to the residue divider.

class TMainWindowCore;
class TMolData;

// Adds every atom inside the closed box to the selection (atoms already selected keep their places).
void SelectAtomsWithinRange(TMainWindowCore& core, double xbeg, double xlast, double ybeg, double ylast, double zbeg, double zlast);
void Selectatomswithinarangeofcoordinates1Click(TMainWindowCore& core);
void Showthenumbersofselectedatomsorselectatomsbyasetofnumbers1Click(TMainWindowCore& core);
// Raises the conversion error for a label that is not an integer (nothing changed then).
void Setatomicsequencebylabels1Click(TMainWindowCore& core);
// Reorders the current atoms for the best match with `other` (the structure of
// the other running copy) and labels them with their numbers; false, with the
// reason told, when the formulas differ or no order fits.
bool UpdateAtSeqFromOtherMol(TMainWindowCore& core, TMolData& other);
void Dividecurrentstructurebyresidiusesbondedgroupsofatoms1Click(TMainWindowCore& core);
