#pragma once
// Commands that build a larger symmetric structure from the current one: copies of its atoms
// inverted through a selected atom, reflected off the scene's plane or turned about its
// vector; coinciding atoms of one element are merged and bonds perceived anew.

struct TScene;

void Duplicateatomsinvertingthemalongtheselectedatom1Click();
void Duplicateatomsreflectingthemfromplane1Click(const TScene& scene);
void Duplicateatomsrotatingthemaroundaxis1Click(const TScene& scene);
// The rotation copies without the dialog: m copies, the k-th turned by k * angle (degrees).
void DuplicateAtomsRotatingAroundVector(const TScene& scene, double angle, int mult);
