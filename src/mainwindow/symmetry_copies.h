#pragma once
// Commands that build a larger symmetric structure from the current one: copies of its atoms
// inverted through a selected atom, reflected off the scene's plane or turned about its
// vector; coinciding atoms of one element are merged and bonds perceived anew.

class TMainWindowCore;
class TMolecule;
struct TScene;

void Duplicateatomsinvertingthemalongtheselectedatom1Click(TMainWindowCore& core);
void Duplicateatomsreflectingthemfromplane1Click(TMainWindowCore& core);
void Duplicateatomsrotatingthemaroundaxis1Click(TMainWindowCore& core);
// The rotation copies without the dialog: m copies, the k-th turned by k * angle
// (degrees). False, after a message, when the scene has no sound vector.
bool DuplicateAtomsRotatingAroundVector(TMolecule& mol, const TScene& scene, double angle, int mult);
