#pragma once
// Commands that add user vectors and planes to the current structure, derive new ones from the
// last vector or plane, place dummy atoms on them, project a selected atom onto them, restyle,
// clear and release them.

class TMainWindowCore;
struct TPicture;
struct TScene;

void Addvectorby2ormoreselectedatoms1Click(TMainWindowCore& core);
void Addplanecomprising3ormoreselectedatoms1Click(TMainWindowCore& core);
void Addvectorperpendiculartocurrentplane1Click(TMainWindowCore& core);
void Addplaneperpendiculartocurrentvector1Click(TMainWindowCore& core);
void Addplanepassingthroughcurrentvectorandperpendiculartocurrentplane1Click(TMainWindowCore& core);
void Add2dummyatomsbycurrentvector1Click(TMainWindowCore& core);
void Add4dummyatomsbycurrentplane1Click(TMainWindowCore& core);
void Projectselectedatomonvector1Click(TMainWindowCore& core);
void Projectselectedatomonplane1Click(TMainWindowCore& core);
void Clearvectorsplanes1Click(TMainWindowCore& core);
void Changethecoloroflastaddedvector1Click(TMainWindowCore& core);
void Changethestyleofallvectors1Click(TMainWindowCore& core);
void Changethecoloroflastaddedplane1Click(TMainWindowCore& core);
void Changethestyleofallplanes1Click(TMainWindowCore& core);
void Addplanewithmultipleedgesbyringspecifiedbyselectedatoms1Click(TMainWindowCore& core);
void Releaseallvectorsisosurfacestoobtainapicturewithmultipleobjects1Click(TMainWindowCore& core);
