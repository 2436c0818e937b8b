/*
 * Projects world points to screen pixels, moves the camera and works out surface colours under two
 * lights and fog. A point has the camera position subtracted, is turned by the camera matrix and
 * is then divided by its depth. For colour, WatchLightAttitude turns a normal into two numbers,
 * the specular weight comes from the second, and the main light's sum is made before the second
 * light adds to it. All of it reads the camera, lights and fog held in TPicture.
 */
#include "render/camera_lighting.h"

#include "foundation/positions.h"
#include "render/display_scheme.h"
#include "render/row_bands.h"
#include "render/scene_bitmap.h"
#include "render/shadow_map.h"

#include <cmath>

const double ViewAngles[2] = {40, 0.5};

TPicture::TPicture() {
    // DrawState keeps this object's address, so the pointer holds only while the picture stays
    // where it was built.
    DrawState.Picture = this;
    Threads = StartRenderThreads();
    ResetRendererLights(*this);
    SetStandartEllipses(EllArr1, EllArr2, EllArr3);
}

void ResetRendererLights(TPicture& pic) {
    // Each component is 1/sqrt(3), so the directions have length 1. WatchLightAttitude uses the
    // dot product with the normal directly as brightness and does not normalise the light.
    const double s3 = 1 / std::sqrt(3.0);
    pic.light.ambient = GrayColor(0.7);
    pic.light.diffuse = GrayColor(0.3);
    pic.light.specular = GrayColor(1.2);
    pic.light.direction = {s3, s3, -s3};
    pic.secondlight.diffuse = GrayColor(0.1);
    pic.secondlight.specular = GrayColor(0.3);
    pic.secondlight.direction = {-s3, s3, -s3};
    pic.SecondLightCounting = true;
    pic.AlwaysInShadow = false;
    pic.Fogging = false;
    pic.FoggingBegZ = 1.0;
    pic.FoggingKoef = 0.05;
    pic.FoggingOrig = 0.3;
    pic.LightKamera.pos = {0, 0, 20};
    // The direction points from the surface to the light, so it is reversed for a camera looking
    // from the light at the scene.
    pic.LightKamera.rotmatrix = UnderMatrixToVect(MinVect(pic.light.direction));
    pic.LightKamera = MovePositionView(pic.LightKamera, {0, 0, -20});
    CountQuickMatrix(pic);
}

void Move(const TPicture& pic, double& x, double& y, double& z) {
    x -= pic.Kamera.pos.x;
    y -= pic.Kamera.pos.y;
    z -= pic.Kamera.pos.z;
}

void Rotate(const TPicture& pic, double& x, double& y, double& z) {
    const TVect r = RotateVect({x, y, z}, pic.Kamera.rotmatrix);
    x = r.x;
    y = r.y;
    z = r.z;
}

void MoveRotate(const TPicture& pic, double& x, double& y, double& z) {
    // The position is in world axes, so it is subtracted before turning. Going back takes the
    // opposite order: UnderRotate, then UnderMove.
    Move(pic, x, y, z);
    Rotate(pic, x, y, z);
}

TVect MoveRotate(const TPicture& pic, const TVect& pos) {
    TVect v = pos;
    MoveRotate(pic, v.x, v.y, v.z);
    return v;
}

void UnderRotate(const TPicture& pic, double& x, double& y, double& z) {
    const TVect r = UnderRotateVect({x, y, z}, pic.Kamera.rotmatrix);
    x = r.x;
    y = r.y;
    z = r.z;
}

void UnderMove(const TPicture& pic, double& x, double& y, double& z) {
    x += pic.Kamera.pos.x;
    y += pic.Kamera.pos.y;
    z += pic.Kamera.pos.z;
}

TVPos CountVPos(const TPicture& pic, const TVect& vect) {
    const TVect c = MoveRotate(pic, vect);
    TVPos p;
    p.z = c.z;
    // Dividing by a zero or negative depth would fail or mirror the point, so it gets
    // OffScreenCoord but keeps its real z. Otherwise, with kamzx 1000, xsred 400, c.x 2 and c.z
    // 10, vx is 600.
    if (c.z <= 0.000001) {
        p.vx = p.vy = OffScreenCoord;
        return p;
    }
    p.vx = pic.kamzx * c.x / c.z + pic.xsred;
    p.vy = pic.kamzy * c.y / c.z + pic.ysred;
    return p;
}

TVect RotPointToKamera(const TPicture& pic) { return RotateVect(SubstrVects(pic.RotationPoint, pic.Kamera.pos), pic.Kamera.rotmatrix); }

void MoveKamera(TPicture& pic, double dx, double dy, double dz) { pic.Kamera = MovePositionView(pic.Kamera, {dx, dy, dz}); }
void MoveKamera(TPicture& pic, const TVect& addvect) { pic.Kamera = MovePositionView(pic.Kamera, addvect); }
void RotateKameraByx(TPicture& pic, double value) { pic.Kamera.rotmatrix = RotateMatrixByx(pic.Kamera.rotmatrix, value); }
void RotateKameraByy(TPicture& pic, double value) { pic.Kamera.rotmatrix = RotateMatrixByy(pic.Kamera.rotmatrix, value); }
void RotateKameraByz(TPicture& pic, double value) { pic.Kamera.rotmatrix = RotateMatrixByz(pic.Kamera.rotmatrix, value); }

void RotateSceneByx(TPicture& pic, double value) {
    // The vector to the turning point is taken before the camera moves, and its exact opposite is
    // applied after the turn. The camera turns by -value, so the scene appears to turn by value.
    const TVect r = RotPointToKamera(pic);
    MoveKamera(pic, r);
    RotateKameraByx(pic, -value);
    MoveKamera(pic, MinVect(r));
}
void RotateSceneByy(TPicture& pic, double value) {
    const TVect r = RotPointToKamera(pic);
    MoveKamera(pic, r);
    RotateKameraByy(pic, -value);
    MoveKamera(pic, MinVect(r));
}
void RotateSceneByz(TPicture& pic, double value) {
    const TVect r = RotPointToKamera(pic);
    MoveKamera(pic, r);
    RotateKameraByz(pic, -value);
    MoveKamera(pic, MinVect(r));
}

void SetLightVect(TPicture& pic, const TVect& newvect) {
    pic.light.direction = newvect;
    TVect v = newvect;
    // Only the shadow camera sees the scaled y; shading keeps newvect as given, so callers should
    // pass a unit vector.
    v.y *= pic.optionsvycoef;
    pic.LightKamera.rotmatrix = UnderMatrixToVect(MinVect(v));
    CountQuickMatrix(pic);
}

namespace lightingimpl {
inline double SpecWeight(double lightsin, double shininess) {
    const double e = lightsin * shininess;
    // From e = 10 the weight would be below 0.00005, so it is cut to 0. For example, lightsin 0.1
    // with shininess 20 gives exp(-2), about 0.135.
    return e < 10 ? std::exp(-e) : 0;
}
} // namespace lightingimpl

fColor CountColor(const TPicture& pic, const tSurface& surf, double lightsin, double normsin) {
    return CountColorWith(pic, surf, normsin, lightingimpl::SpecWeight(lightsin, surf.shininess));
}

double SpecularWeight(double lightsin, double shininess) { return lightingimpl::SpecWeight(lightsin, shininess); }

fColor CountAddedColor(const TPicture& pic, const tSurface& surf, const fColor& c, double lightsin, double normsin) {
    return CountAddedColorWith(pic, surf, c, normsin, lightingimpl::SpecWeight(lightsin, surf.shininess));
}

fColor FindColor(const TPicture& pic, const tSurface& surf, const TVect& normvect) {
    double ns, ls;
    WatchLightAttitude(pic, normvect, ns, ls, true);
    // WatchLightAttitude returns normsin first, but CountColor takes lightsin first. Both are
    // doubles, so a swap would compile unnoticed.
    fColor c = CountColor(pic, surf, ls, ns);
    if (pic.SecondLightCounting) {
        WatchLightAttitude(pic, normvect, ns, ls, false);
        c = CountAddedColor(pic, surf, c, ls, ns);
    }
    return c;
}

fColor FindColor(const TPicture& pic, const tSurface& surf, const TVect& normvect, const TVect& shad) {
    double ns, ls;
    WatchLightAttitude(pic, normvect, ns, ls, true);
    // A surface turned away already has ns 0, so the map lookup is skipped. A shadowed point gets
    // the same values as one facing away, and the second light is still added without a shadow
    // test.
    if (ns > 1e-10 && PointInShadow(pic, shad)) {
        ns = 0;
        ls = 1;
    }
    fColor c = CountColor(pic, surf, ls, ns);
    if (pic.SecondLightCounting) {
        WatchLightAttitude(pic, normvect, ns, ls, false);
        c = CountAddedColor(pic, surf, c, ls, ns);
    }
    return c;
}

double GetFogging(const TPicture& pic, double z) {
    // The Fogging flag is not tested here. With the start values, z = 21 gives exp(-1), about
    // 0.37, and the floor of 0.15 is reached near z = 39.
    if (z < pic.FoggingBegZ) return 1;
    const double k = std::exp(-(z - pic.FoggingBegZ) * pic.FoggingKoef);
    return k < pic.FoggingOrig * 0.5 ? pic.FoggingOrig * 0.5 : k;
}
