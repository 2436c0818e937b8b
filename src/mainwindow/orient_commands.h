#pragma once
// Commands that put the current molecule into a chosen frame (two atoms on an axis, a plane on
// XY, a vector on Z, principal axes, the origin at an atom or the centre of mass, the Z-matrix
// frame of three atoms) and that move one bonded fragment onto another.

struct TPicture;
struct TScene;

// axis: 0 X, 1 Y, 2 Z.
void AlignTwoSelectedAtomsAlongAxis(TPicture& pic, int axis);
void Movecoordinatecentertoselectedatom1Click();
void Movecoordinatecentertothecenterofmassofallorselectedatoms1Click();
void MoveXYZaxesto3selectedatoms1Click(TPicture& pic);
void Rotatethemoleculesothattheplaneliesonxy1Click(TScene& scene);
void Rotatethemoleculesothatthevectorliesonz1Click(TScene& scene);
void Setprincipalaxes1Click();
void Superposeselectedfragments1Click();
void Unitetwogroups1Click();
