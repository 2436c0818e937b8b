#pragma once
// Sphere rasterisation: stamped from a precomputed sphere map or lit pixel by
// pixel, and the rendering of sphere maps themselves.
#include "render/colors_materials.h"
#include "render/draw_state.h"

#include <array>

class TsurfMap;

using TSphereMap = std::array<IntColor, SphereMapSize * SphereMapSize>;

void PutSphereMap(const TDrawState& ds, double vx, double vy, double z, double vr, double zr, int id, const TSphereMap& map, const TSphereMap& shmap,
                  bool transp);
void PutCountedLabeled3dSphere(const TDrawState& ds, double vx, double vy, double z, double vr, double zr, const TsurfMap* surfmap, int id,
                               const tSurface& col, bool softedges);
void PutCountedCool3dSphere(const TDrawState& ds, double vx, double vy, double z, double vr, double zr, int id, const tSurface& col, bool softedges);
void PutCountedPoint(const TDrawState& ds, double vx, double vy, double z, IntColor col, IntColor shcol);
// Whether PutCountedPoint would draw the point: it lies in the window and passes the depth test.
bool CountedPointShows(const TDrawState& ds, double vx, double vy, double z);
void PutCountedPointS(const TDrawState& ds, double vx, double vy, double z, IntColor col, IntColor shcol);
void GetSphereMap(TPicture& pic, const tSurface& surf, const TsurfMap* labelmap, TSphereMap& map);
