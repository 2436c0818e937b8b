#pragma once
// View camera, perspective projection, lights and depth fog.
#include "foundation/geometry.h"
#include "render/colors_materials.h"
#include "render/picture.h"

extern const double ViewAngles[2];

constexpr double OffScreenCoord = -100000000000.0;

// Camera space of the picture: moved to the camera, then turned with it (and back).
void Move(const TPicture& pic, double& x, double& y, double& z);
void Rotate(const TPicture& pic, double& x, double& y, double& z);
void MoveRotate(const TPicture& pic, double& x, double& y, double& z);
TVect MoveRotate(const TPicture& pic, const TVect& pos);
void UnderRotate(const TPicture& pic, double& x, double& y, double& z);
void UnderMove(const TPicture& pic, double& x, double& y, double& z);
// Pixel position and depth of a point.
TVPos CountVPos(const TPicture& pic, const TVect& vect);
TVect RotPointToKamera(const TPicture& pic);
void MoveKamera(TPicture& pic, double dx, double dy, double dz);
void MoveKamera(TPicture& pic, const TVect& addvect);
void RotateKameraByx(TPicture& pic, double value);
void RotateKameraByy(TPicture& pic, double value);
void RotateKameraByz(TPicture& pic, double value);
// Turns the view about the picture's turning point.
void RotateSceneByx(TPicture& pic, double value);
void RotateSceneByy(TPicture& pic, double value);
void RotateSceneByz(TPicture& pic, double value);

void SetLightVect(TPicture& pic, const TVect& newvect);
inline void WatchLightAttitude(const TPicture& pic, const TVect& n, double& normsin, double& lightsin, bool mainlight) {
    if (mainlight && pic.AlwaysInShadow) {
        normsin = 0;
        lightsin = 1;
        return;
    }
    const TVect& L = mainlight ? pic.light.direction : pic.secondlight.direction;
    double ns = n.x * L.x + n.y * L.y + n.z * L.z;
    // Mirror image of the light about the normal.
    TVect R{2 * ns * n.x - L.x, 2 * ns * n.y - L.y, 2 * ns * n.z - L.z};
    const double rl = std::sqrt(R.x * R.x + R.y * R.y + R.z * R.z);
    if (rl > 1e-10) R = {R.x / rl, R.y / rl, R.z / rl};
    const double a = -R.z;
    double ls = a > 0 ? std::sqrt(std::max(0.0, 1 - a * a)) : 1;
    if (ns < 0) {
        ns = 0;
        ls = 1;
    }
    normsin = ns;
    lightsin = ls;
}
fColor CountColor(const TPicture& pic, const tSurface& surf, double lightsin, double normsin);
// The same with the specular weight given (SpecularWeight(lightsin, surf.shininess)).
inline fColor CountColorWith(const TPicture& pic, const tSurface& surf, double normsin, double s) {
    const TMainLight& light = pic.light;
    return {surf.ambient.red * light.ambient.red + normsin * surf.diffuse.red * light.diffuse.red +
                s * surf.specular.red * light.specular.red,
            surf.ambient.green * light.ambient.green + normsin * surf.diffuse.green * light.diffuse.green +
                s * surf.specular.green * light.specular.green,
            surf.ambient.blue * light.ambient.blue + normsin * surf.diffuse.blue * light.diffuse.blue +
                s * surf.specular.blue * light.specular.blue};
}
fColor CountAddedColor(const TPicture& pic, const tSurface& surf, const fColor& countedcolor, double lightsin, double normsin);
// The second light's share with its specular weight already worked out
// (SpecularWeight(lightsin, surf.shininess)), for colours sharing it.
inline fColor CountAddedColorWith(const TPicture& pic, const tSurface& surf, const fColor& c, double normsin, double s) {
    const TSecondLight& secondlight = pic.secondlight;
    return {c.red + normsin * surf.diffuse.red * secondlight.diffuse.red + s * surf.specular.red * secondlight.specular.red,
            c.green + normsin * surf.diffuse.green * secondlight.diffuse.green +
                s * surf.specular.green * secondlight.specular.green,
            c.blue + normsin * surf.diffuse.blue * secondlight.diffuse.blue + s * surf.specular.blue * secondlight.specular.blue};
}
double SpecularWeight(double lightsin, double shininess);
fColor FindColor(const TPicture& pic, const tSurface& surf, const TVect& normvect);
// The same at a point drawn with shadows: lit by the main light unless the shadow map holds
// something nearer the light at its shadow-map position shad.
fColor FindColor(const TPicture& pic, const tSurface& surf, const TVect& normvect, const TVect& shad);
double GetFogging(const TPicture& pic, double z);
// Resets camera factors, lights and fog to their start values.
void ResetRendererLights(TPicture& pic);
