#pragma once
// Depth-tested 3D lines: one-colour, colour ramps, shadowed and anti-aliased
// silhouettes, and the two-coloured line of a bond. They log nothing: callers
// record the covered area (drawnarea.h).
#include "render/colors_materials.h"
#include "render/draw_state.h"

void PutCountedLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col);
void PutSoftedLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col1, IntColor col2);
void PutAnyCountedLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col1, IntColor col2,
                       IntColor shcol1, IntColor shcol2, bool transp, bool onedge, bool edgeinleft);
void PutLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col, IntColor shcol, bool transp,
             bool onedge, bool edgeinleft, bool alwaysinscene);
void PutComplexLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col1, IntColor col2,
                    IntColor shcol1, IntColor shcol2, double kcol1, double kmidcol, bool transp, bool onedge, bool edgeinleft,
                    bool alwaysinscene);
bool CutLineToScene(const TDrawState& ds, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& kcut1, double& kcut2);
