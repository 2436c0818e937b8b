#pragma once
// Depth-tested 3D lines: one-colour, colour ramps, shadowed and anti-aliased
// silhouettes, and the two-coloured line of a bond. They log nothing: callers
// record the covered area (coverage.h).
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

// The colours of a bond's line: lit and in shadow, at its first and at its second end.
struct TLineColours {
    IntColor col1, col2, shcol1, shcol2;
};
// A bond's line made ready to draw: clipped to the window and, unless it has one colour
// throughout (kcol1 >= 1), cut where its colours blend.
struct TLinePlan {
    enum class TBlend { First, Second, Between };
    // False when nothing of it lies in the window (or the band) or its ends are not numbers.
    bool drawn = false;
    // One colour throughout, drawn between its ends as they are.
    bool whole = false;
    // Drawn with shadows, transparency or a soft edge.
    bool general = false;
    // Its ends are drawn as points of their own.
    bool endpixels = true;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    // The first colour up to t[1], the blend to t[2], the second colour to t[3]; with First or
    // Second one colour from t[0] to t[3].
    double t[4] = {0, 0, 1, 1};
    TBlend blend = TBlend::First;
    // Where the window cut the blend, the weights its colours at the cut are mixed with (none below 0).
    double mixfirst = -1, mixsecond = -1;
};
TLinePlan PlanComplexLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, double kcol1,
                          double kmidcol, bool transp, bool onedge, bool alwaysinscene);
// Whether drawing the line would draw some pixel: without a pixel passing the depth test, its
// colours need not be worked out.
bool ComplexLineShows(const TDrawState& ds, const TLinePlan& line);
void PutComplexLine(const TDrawState& ds, const TLinePlan& line, TLineColours colours, bool transp, bool onedge, bool edgeinleft);
bool CutLineToScene(const TDrawState& ds, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& kcut1, double& kcut2);
