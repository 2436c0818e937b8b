/*
 * Declares three routines that draw one cylinder between two picture points, with a radius, depth
 * and surface for each end.
 */
#pragma once
// Bonds as (truncated-cone) cylinders: the fast fan of lit lines and the
// exact per-pixel form with an optional painted label.
#include "render/colors_materials.h"
#include "render/draw_state.h"

class TsurfMap;

void PutCountedFast3dCylinder(const TDrawState& ds, double vx1, double vy1, double vx2, double vy2, double vr1, double vr2, double kparrrad, double z1,
                              double z2, double zrad, int id, const tSurface& c1, const tSurface& c2, double kc1, double kmidc,
                              bool transp);
// A null surfmap paints no label. kc1 places the change of surface as a fraction of the axis from
// end 1, and kmidc is the width of the blend centred on it.
void PutCountedLabeled3dCylinder(const TDrawState& ds, double vx1, double vy1, double vx2, double vy2, double vr1, double vr2, double kparrrad, double z1,
                                 double z2, double zrad, const TsurfMap* surfmap, int id, const tSurface& c1, const tSurface& c2,
                                 double kc1, double kmidc, bool transp);
void PutCountedCool3dCylinder(const TDrawState& ds, double vx1, double vy1, double vx2, double vy2, double vr1, double vr2, double kparrrad, double z1,
                              double z2, double zrad, int id, const tSurface& c1, const tSurface& c2, double kc1, double kmidc,
                              bool transp);
