#pragma once
// Commands that add user vectors and planes to the current structure, derive new ones from the
// last vector or plane, place dummy atoms on them, project a selected atom onto them, restyle,
// clear and release them.

struct TPicture;
struct TScene;

void Addvectorby2ormoreselectedatoms1Click(TPicture& pic, TScene& scene);
void Addplanecomprising3ormoreselectedatoms1Click(TPicture& pic, TScene& scene);
void Addvectorperpendiculartocurrentplane1Click(TPicture& pic, TScene& scene);
void Addplaneperpendiculartocurrentvector1Click(TPicture& pic, TScene& scene);
void Addplanepassingthroughcurrentvectorandperpendiculartocurrentplane1Click(TPicture& pic, TScene& scene);
void Add2dummyatomsbycurrentvector1Click(TScene& scene);
void Add4dummyatomsbycurrentplane1Click(TScene& scene);
void Projectselectedatomonvector1Click(TScene& scene);
void Projectselectedatomonplane1Click(TScene& scene);
void Clearvectorsplanes1Click(TScene& scene);
void Changethecoloroflastaddedvector1Click(TScene& scene);
void Changethestyleofallvectors1Click(TScene& scene);
void Changethecoloroflastaddedplane1Click(TScene& scene);
void Changethestyleofallplanes1Click(TScene& scene);
void Addplanewithmultipleedgesbyringspecifiedbyselectedatoms1Click(TPicture& pic, TScene& scene);
void Releaseallvectorsisosurfacestoobtainapicturewithmultipleobjects1Click(TScene& scene);
