#pragma once
// Selection by a coordinate range, renumbering the atoms of the current molecule from labels
// typed on them, and handing the molecule to the residue divider.

// Adds every atom inside the closed box to the selection (atoms already selected keep their places).
void SelectAtomsWithinRange(double xbeg, double xlast, double ybeg, double ylast, double zbeg, double zlast);
void Selectatomswithinarangeofcoordinates1Click();
void Showthenumbersofselectedatomsorselectatomsbyasetofnumbers1Click();
// Raises the conversion error for a label that is not an integer (nothing changed then).
void Setatomicsequencebylabels1Click();
void UpdateAtSeqFromOtherStructMenuClick();
void Dividecurrentstructurebyresidiusesbondedgroupsofatoms1Click();
