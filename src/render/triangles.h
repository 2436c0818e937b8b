/*
 * Declares two triangle fills that take vertices as x, y and depth and tag the drawn pixels with
 * an id.
 */
#pragma once
// Flat-lit and colour-interpolated triangles.
#include "foundation/geometry.h"
#include "render/colors_materials.h"
#include "render/draw_state.h"

void PutCountedFast3dTryangle(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, double vx3, double vy3,
                              double z3, const TVect& normvect, int id, const tSurface& surf);
// Takes ds by non-const reference because usingsectors can change during the call; it is restored
// before returning.
void PutCountedCool3dTryangle(TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, double vx3, double vy3,
                              double z3, int id, const fColor& col1, const fColor& col2, const fColor& col3, bool transp);
