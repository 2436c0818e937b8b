#pragma once
// Commands that put the current molecule into a chosen frame (two atoms on an axis, a plane on
// XY, a vector on Z, principal axes, the origin at an atom or the centre of mass, the Z-matrix
// frame of three atoms) and that move one bonded fragment onto another.

class TMainWindowCore;
struct TPicture;
struct TScene;

// axis: 0 X, 1 Y, 2 Z.
void AlignTwoSelectedAtomsAlongAxis(TMainWindowCore& core, int axis);
void Movecoordinatecentertoselectedatom1Click(TMainWindowCore& core);
void Movecoordinatecentertothecenterofmassofallorselectedatoms1Click(TMainWindowCore& core);
void MoveXYZaxesto3selectedatoms1Click(TMainWindowCore& core);
void Rotatethemoleculesothattheplaneliesonxy1Click(TMainWindowCore& core);
void Rotatethemoleculesothatthevectorliesonz1Click(TMainWindowCore& core);
void Setprincipalaxes1Click(TMainWindowCore& core);
void Superposeselectedfragments1Click(TMainWindowCore& core);
void Unitetwogroups1Click(TMainWindowCore& core);
