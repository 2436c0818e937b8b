/*
 * Builds a repeatable scene of spheres and bonds in a given picture, ready to be drawn. BuildGrid
 * empties the picture, resets the shared scheme, counts the sphere maps, adds the figures and then
 * places the camera. The scheme and the maps are static and the picture and its figures refer to
 * them, so building a second grid replaces what an earlier one uses, even one in another picture.
 */
#pragma once
// The benchmark's molecule as scene figures: atoms on a jittered cubic grid
// bonded along x and y, optionally with lines and triangles among them.
#include "render/draw_frame.h"
#include "render/figure_factory.h"
#include "render/camera_lighting.h"
#include "render/display_scheme.h"
#include "render/picture.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace rendertest {

// The picture keeps a pointer to its scheme, so the scheme has to outlive the call that sets it.
inline TScheme& GridScheme() {
    static TScheme s;
    return s;
}

inline void ResetGridScheme(bool shadows, double fog) {
    // Starting from a fresh scheme drops whatever an earlier scene switched on in the fields not
    // set below.
    TScheme& t = GridScheme();
    t = TScheme();
    t.enablelighting = true;
    t.drawshadows = shadows;
    t.backcolor = 0xFFFFFF;
    t.lightvect = {1, 1, -1};
    t.secondlightvect = {-1, 1, -1};
    t.mainlight = TLightData{{1, 1, 1}, 0.7, 0.5, 1.0};
    t.secondlight = TLightData{{1, 1, 1}, 0, 0.1, 0.3};
    t.drawsecondlight = true;
    t.FogKoef = fog;
}

struct GridMaps {
    TSphereMap lit, shadow;
};

inline void BuildGrid(TPicture& pic, int atoms, int width, int height, bool shadows, double fog, bool extras) {
    // Spheres get plain pointers into these maps. Holding each GridMaps by unique_ptr keeps its
    // address when the vector grows, and ClearScene runs before the maps are freed.
    static std::vector<std::unique_ptr<GridMaps>> maps;
    ClearScene(pic);
    InitShowPutingArrays(pic);
    ResetGridScheme(shadows, fog);
    SetDrawScheme(pic, &GridScheme());
    pic.ImageWidth = width;
    pic.ImageHeight = height;
    pic.fullzbuffering = false;
    const tSurface surfs[3] = {Surface({0.35, 0.35, 0.35}, {0.3, 0.3, 0.3}, GrayColor(0.6), 8),
                               Surface({0.75, 0.08, 0.08}, {0.5, 0.05, 0.05}, GrayColor(0.6), 8),
                               Surface({0.1, 0.15, 0.75}, {0.05, 0.1, 0.5}, GrayColor(0.6), 8)};
    maps.clear();
    for (const auto& s : surfs) {
        auto m = std::make_unique<GridMaps>();
        GetSphereMapWithScheme(pic, s, nullptr, false, m->lit, false);
        GetSphereMapWithScheme(pic, s, nullptr, true, m->shadow, false);
        maps.push_back(std::move(m));
    }
    // Rounded up so that the cube holds all atoms: 20000 gives side 28 with 21952 places, leaving
    // the last layers partly empty.
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(atoms))));
    std::vector<TVect> pos;
    for (int i = 0; i < atoms; ++i) {
        // x runs fastest, then y, then z: with side 28, atom 1000 sits at x 20, y 7, z 1.
        const int x = i % side, y = (i / side) % side, z = i / (side * side);
        // The shift depends on i alone and stays within 0.15, so each build gives the same
        // picture; tests comparing pixel checksums need that.
        const double j = std::sin(i * 12.9898) * 0.15;
        pos.push_back({(x - side / 2.0) * 1.5 + j, (y - side / 2.0) * 1.5 - j, (z - side / 2.0) * 1.5 + j * 0.5});
        const int e = (i * 7) % 3;
        // Ids run from 1 to 65000 and then start again, which keeps them inside 16 bits and off 0.
        AddSphereToFigures(pic, pos.back().x, pos.back().y, pos.back().z, 0.35, static_cast<std::uint16_t>(i % 65000 + 1), surfs[e], false,
                           &maps[e]->lit, &maps[e]->shadow, true, false);
    }
    for (int i = 0; i < atoms; ++i) {
        // The first condition stops a bond from joining the end of one row to the start of the
        // next; the second guards the partly filled last row.
        if (i % side + 1 < side && i + 1 < atoms)
            AddCylinderToFigures(pic, pos[i], pos[i + 1], 0.3, 0.3, 0.12, 1, surfs[0], surfs[1], 0.5, 0.05, false, false, true);
        if ((i / side) % side + 1 < side && i + side < atoms)
            AddCylinderToFigures(pic, pos[i], pos[i + side], 0.3, 0.3, 0.12, 1, surfs[0], surfs[2], 0.5, 0.05, false, false, true);
    }
    if (extras) {
        for (int i = 0; i + side * side < atoms; i += 5)
            AddSimpleLineToFigures(pic, pos[i], pos[i + side * side]);
        const tSurface tri = Surface({0.2, 0.6, 0.2}, {0.1, 0.3, 0.1}, GrayColor(0.4), 4);
        for (int i = 0; i + side + 1 < atoms; i += 11)
            AddBothSidedTriangleToFigures(pic, pos[i], pos[i + 1], pos[i + side + 1], tri, 2);
    }
    const double size = side * 1.5;
    pic.FogMolSize = size;
    // The position is derived from the rotation, so the rotation comes first: the camera stands
    // 2.2 grid sizes back along its own turned axis.
    pic.Kamera.rotmatrix = RotateMatrixByx(RotateMatrixByy(BlankMatrix(), 0.5), 0.3);
    pic.Kamera.pos = UnderRotateVect({0, 0, -2.2 * size}, pic.Kamera.rotmatrix);
    pic.kamzx = pic.kamzy = 1.6 * height;
    SetSceneOverlapping(pic);
    UnitePuting(pic);
}

} // namespace rendertest
