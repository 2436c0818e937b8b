#pragma once
// Commands that add user vectors and planes to the current structure, derive new ones from the
// last vector or plane, place dummy atoms on them, project a selected atom onto them, restyle,
// clear and release them.

void Addvectorby2ormoreselectedatoms1Click();
void Addplanecomprising3ormoreselectedatoms1Click();
void Addvectorperpendiculartocurrentplane1Click();
void Addplaneperpendiculartocurrentvector1Click();
void Addplanepassingthroughcurrentvectorandperpendiculartocurrentplane1Click();
void Add2dummyatomsbycurrentvector1Click();
void Add4dummyatomsbycurrentplane1Click();
void Projectselectedatomonvector1Click();
void Projectselectedatomonplane1Click();
void Clearvectorsplanes1Click();
void Changethecoloroflastaddedvector1Click();
void Changethestyleofallvectors1Click();
void Changethecoloroflastaddedplane1Click();
void Changethestyleofallplanes1Click();
void Addplanewithmultipleedgesbyringspecifiedbyselectedatoms1Click();
void Releaseallvectorsisosurfacestoobtainapicturewithmultipleobjects1Click();
