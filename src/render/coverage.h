#pragma once
// Coverage recorders: log the rows a shape covers (id buffer, span log, dirty
// sectors) without drawing it.
#include "render/draw_state.h"

#include <cstdint>

void TriangleDrawn(const TDrawState& ds, double x1, double y1, double x2, double y2, double x3, double y3, std::uint16_t id);
// The ellipse's semi-axis rx lies along (c, -s), ry across it.
void EllipseDrawn(const TDrawState& ds, double x, double y, double rx, double ry, double s, double c, std::uint16_t id);
void CylinderDrawn(const TDrawState& ds, double x1, double y1, double x2, double y2, double r1, double r2, double kparr, bool makebigger, std::uint16_t id);
// The same for a depth-tested cylinder about to be drawn (axis ends at depths
// z1 and z2, radius zrad in depth units): its id goes only where nothing
// already drawn lies in front of it, so the id buffer holds what is seen.
void CylinderDrawnInFront(const TDrawState& ds, double x1, double y1, double z1, double x2, double y2, double z2, double r1, double r2, double kparr,
                          double zrad, std::uint16_t id);
