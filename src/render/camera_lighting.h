#pragma once
// View camera, perspective projection, lights and depth fog.
#include "foundation/geometry.h"
#include "render/colors_materials.h"
#include "render/picture.h"

extern const double ViewAngles[2];

constexpr double OffScreenCoord = -100000000000.0;

void Move(double& x, double& y, double& z);
void Rotate(double& x, double& y, double& z);
void MoveRotate(double& x, double& y, double& z);
TVect MoveRotate(const TVect& pos);
void UnderRotate(double& x, double& y, double& z);
void UnderMove(double& x, double& y, double& z);
TVPos CountVPos(const TVect& vect);
TVect RotPointToKamera();
void MoveKamera(double dx, double dy, double dz);
void MoveKamera(const TVect& addvect);
void RotateKameraByx(double value);
void RotateKameraByy(double value);
void RotateKameraByz(double value);
void RotateSceneByx(double value);
void RotateSceneByy(double value);
void RotateSceneByz(double value);

void SetLightVect(const TVect& newvect);
void WatchLightAttitude(const TVect& normvect, double& normsin, double& lightsin, bool mainlight);
fColor CountColor(const tSurface& surf, double lightsin, double normsin);
// The same with the specular weight given (SpecularWeight(lightsin, surf.shininess)).
fColor CountColorWith(const tSurface& surf, double normsin, double specweight);
fColor CountAddedColor(const tSurface& surf, const fColor& countedcolor, double lightsin, double normsin);
// The second light's share with its specular weight already worked out
// (SpecularWeight(lightsin, surf.shininess)), for colours sharing it.
fColor CountAddedColorWith(const tSurface& surf, const fColor& countedcolor, double normsin, double specweight);
double SpecularWeight(double lightsin, double shininess);
fColor FindColor(const tSurface& surf, const TVect& normvect);
// The same at a point drawn with shadows: lit by the main light unless the shadow map holds
// something nearer the light at its shadow-map position shad.
fColor FindColor(const tSurface& surf, int vx, int vy, double z, const TVect& normvect, const TVect& shad);
double GetFogging(double z);
// Resets camera factors, lights and fog to their start values.
void ResetRendererLights(TPicture& pic);
