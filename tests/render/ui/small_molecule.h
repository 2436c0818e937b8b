/*
 * Provides a fixed nine-atom scene for rendering tests. BuildEthanolScene resets the current
 * picture, attaches the shared scheme, places the camera, then adds spheres and bond cylinders
 * from the tables and finishes with the overlap and unite passes. The scheme is a single mutable
 * object, so a test that changes it must put it back.
 */
#pragma once
// A small molecule (ethanol) built directly as scene figures.
#include "render/draw_frame.h"
#include "render/figure_factory.h"
#include "render/camera_lighting.h"
#include "render/display_scheme.h"
#include "installed_picture.h"

#include <vector>

namespace rendertest {

struct Atom {
    TVect pos;
    double rad;
    tSurface surf;
    std::uint16_t id;
};

// One base colour gives two scaled ones: a red of 1 becomes 0.75 in the first and 0.5 in the
// second. The third is the same grey for each element.
inline tSurface ElementSurface(double r, double g, double b) {
    return Surface({r * 0.75, g * 0.75, b * 0.75}, {r * 0.5, g * 0.5, b * 0.5}, GrayColor(0.6), 8);
}

// Order matters: EthanolBonds refers to atoms by position, and each id is the position plus one.
inline std::vector<Atom> Ethanol() {
    const tSurface C = ElementSurface(0.45, 0.45, 0.45), O = ElementSurface(1, 0.1, 0.1), H = ElementSurface(0.95, 0.95, 0.95);
    return {{{-1.2, -0.2, 0}, 0.45, C, 1},  {{0.25, 0.35, 0}, 0.45, C, 2},   {{1.2, -0.65, 0}, 0.42, O, 3},
            {{2.1, -0.25, 0}, 0.25, H, 4},  {{-1.9, 0.6, 0.1}, 0.25, H, 5},  {{-1.4, -0.8, 0.9}, 0.25, H, 6},
            {{-1.3, -0.9, -0.85}, 0.25, H, 7}, {{0.4, 1.0, 0.9}, 0.25, H, 8}, {{0.45, 1.0, -0.85}, 0.25, H, 9}};
}

// Zero-based positions in Ethanol(), not ids: {2, 3} joins the atoms with ids 3 and 4.
inline const int EthanolBonds[8][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 7}, {1, 8}};

inline TScheme& TestScheme() {
    static TScheme s = [] {
        TScheme t;
        t.enablelighting = true;
        t.drawshadows = true;
        t.backcolor = 0xFFFFFF;
        t.lightvect = {1, 1, -1};
        t.secondlightvect = {-1, 1, -1};
        t.mainlight = TLightData{{1, 1, 1}, 0.7, 0.5, 1.0};
        t.secondlight = TLightData{{1, 1, 1}, 0, 0.1, 0.3};
        t.drawsecondlight = true;
        t.FogKoef = 4;
        return t;
    }();
    return s;
}

// Builds the ethanol scene (optionally with a label painted on one carbon)
// and a camera looking at it.
inline void BuildEthanolScene(int width, int height, bool paintedlabel = false) {
    ClearScene(CurPicture());
    InitShowPutingArrays(CurPicture());
    SetDrawScheme(CurPicture(), &TestScheme());
    CurPicture().ImageWidth = width;
    CurPicture().ImageHeight = height;
    CurPicture().FogMolSize = 12;
    CurPicture().Kamera.pos = {0, 0, -9};
    CurPicture().Kamera.rotmatrix = RotateMatrixByx(RotateMatrixByy(BlankMatrix(), 0.35), 0.45);
    // The offset is turned with the camera's own matrix, so changing the angles moves the camera
    // around the origin at a constant distance of 16.
    CurPicture().Kamera.pos = UnderRotateVect({0, 0, -16}, CurPicture().Kamera.rotmatrix);
    // Scale follows the height alone, 1392 for 480 rows, and is equal on both axes so that spheres
    // stay round.
    CurPicture().kamzx = 2.9 * height;
    CurPicture().kamzy = CurPicture().kamzx;
    CurPicture().fullzbuffering = false;
    const auto atoms = Ethanol();
    for (const auto& a : atoms) {
        if (a.id == 2 && paintedlabel) {
            // The second carbon carries its label painted on the sphere.
            static TCaptionData painted;
            painted.ftext = "C";
            painted.fstyle3d = true;
            painted.fSizeKoef = 0.5;
            painted.ffont.color = 0xFFFFFF;
            painted.fsurf = Surface(WhiteColor(), GrayColor(0.3), GrayColor(0.5), 4);
            AddLabeledSphereToFigures(CurPicture(), a.pos.x, a.pos.y, a.pos.z, a.rad, a.id, a.surf, painted, false, true, false, nullptr, nullptr);
            // Without this the labelled carbon would be added a second time as a plain sphere.
            continue;
        }
        AddDisposalSphereToFigures(CurPicture(), a.pos.x, a.pos.y, a.pos.z, a.rad, a.id, a.surf, true, false);
    }
    // Bonds take ids 20 to 27, apart from atoms 1 to 9 and the floor sphere's 60.
    std::uint16_t id = 20;
    for (const auto& b : EthanolBonds) {
        const Atom& a1 = atoms[b[0]];
        const Atom& a2 = atoms[b[1]];
        AddCylinderToFigures(CurPicture(), a1.pos, a2.pos, a1.rad * 0.8, a2.rad * 0.8, 0.12, id++, a1.surf, a2.surf, 0.5, 0.08, false, false, true);
    }
    // A large pale sphere under the molecule catches its shadow.
    const tSurface floor = Surface(GrayColor(0.75), GrayColor(0.35), GrayColor(0.1), 2);
    // Given relative to the camera, so the floor keeps its place in the view when the angles
    // change. Its depth of 21.5 lies 5.5 beyond the origin, which is 16 away.
    const TVect fc = SumVects(CurPicture().Kamera.pos, UnderRotateVect({-0.8, -7.0, 21.5}, CurPicture().Kamera.rotmatrix));
    AddDisposalSphereToFigures(CurPicture(), fc.x, fc.y, fc.z, 6.0, 60, floor, true, false);
    SetSceneOverlapping(CurPicture());
    UnitePuting(CurPicture());
}

} // namespace rendertest
