/*
 * Declares the calls that fill a TPicture with spheres, cylinders, lines, triangles, captions,
 * circles and isosurfaces. Each takes the picture first and hands back the concrete type, so a
 * caller can go on to set fields that no parameter covers. Camera and screen fields are worked out
 * by the figure's RecountCoords, so that has to run again after a position is changed.
 */
#pragma once
// The figure factory: each Add...ToFigures makes one figure, appends it to the scene list and
// returns it.
#include "render/draw_frame.h"

#include <cstdint>
#include <string>
#include <vector>

TSphere* AddSphereToFigures(TPicture& pic, double x, double y, double z, double rad, std::uint16_t id, const tSurface& col, bool hideframe, const TSphereMap* pmap, const TSphereMap* pshmap, bool withshadow, bool withellipse);
TSphere* AddDisposalSphereToFigures(TPicture& pic, double x, double y, double z, double rad, std::uint16_t id, const tSurface& col, bool withshadow, bool withellipse);
TSphere* AddSimpleSphereToFigures(TPicture& pic, double x, double y, double z, double rad, std::uint16_t id, const tSurface& col, bool withshadow);
TSphere* AddLabeledSphereToFigures(TPicture& pic, double x, double y, double z, double rad, std::uint16_t id, const tSurface& col, const TCaptionData& caption, bool hideframe, bool ignoresmalldigits, bool addz, const TSphereMap* pmap, const TSphereMap* pshmap);
// TCylinder::RecountCoords pulls the two ends inward by scrange1 and scrange2, so the drawn body
// can be shorter than the distance between the given points.
TCylinder* AddCylinderToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2, double range1, double range2, double rad, std::uint16_t id, const tSurface& col1, const tSurface& col2, double kcol1, double kmidcol, bool hideframe, bool transp, bool withshadows);
TLabeledCylinder* AddLabeledCylinderToFigures(TPicture& pic, const TCaptionData& caption, const TVect& pos1, const TVect& pos2, double range1, double range2, double rad, std::uint16_t id, const tSurface& col1, const tSurface& col2, double kcol1, double kmidcol, bool transp, bool withshadows);
TSimpleLine* AddSimpleLineToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2);
// A TComplexLine draws its second stroke on the side where its FOrientPos lies.
TComplexLine* AddComplexLineToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2, T2dLineType linetype, const TVect& orientpos, const TPen& pen1, const TPen& pen2);
// The normal decides more than shading: TTriangle::RecountCoords hides a one-sided triangle whose
// rotated normal has a positive z.
TTriangle* AddTriangleToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& norm, std::uint16_t id, const tSurface& col);
TTriangle* AddTriangleToFiguresFrom(TPicture& pic, const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& posfrom, const tSurface& col, std::uint16_t id);
// Takes col before id, the reverse of AddTriangleToFigures.
TTriangle* AddBothSidedTriangleToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& norm, const tSurface& col, std::uint16_t id);
TTriangle* AddBothSidedTriangleToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2, const TVect& pos3, const tSurface& col, std::uint16_t id);
T3dCaption* AddCaptionToFigures(TPicture& pic, const std::string& text, const TVect& pos, const TFont& font, bool smalldigits, bool fillbefore, std::uint16_t id, double textrad, bool propsize, double backrad);
T3dCaption* AddCaptionToFigures(TPicture& pic, const std::string& text, const TFont& font, bool propsize, const std::vector<T3dfigure*>& figures, double textrad);
TArCyrcle* AddArCycleToFigures(TPicture& pic, const TVect& centpos, const TVect& planenormal, const TPen& pen, double cyclerad);
// No geometry is passed in, so the caller sizes the surface with SetCount and fills its points and
// indices before the first recount.
TIsoSurface* AddIsoSurfaceToFigures(TPicture& pic);
