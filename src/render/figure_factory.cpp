/*
 * Builds the figures of a picture's scene: spheres, cylinders, lines, triangles, captions, arcs
 * and iso surfaces. Each builder allocates a figure, copies its arguments into it and hands it to
 * Append, which stores it in the picture's scene list, or it does so through a simpler builder.
 * The returned pointer is for further set-up only, since the scene list keeps the figure and
 * ClearScene frees it. Some calls add more than one figure or render sphere maps with the
 * picture's current scheme, so that scheme has to be set before them.
 */
#include "render/figure_factory.h"

#include "foundation/positions.h"
#include "foundation/simple_helpers.h"
#include "render/sphere_sqrt_table.h"
#include "render/camera_lighting.h"
#include "render/vector_overlay.h"
#include "render/ring_bands.h"
#include "render/row_bands.h"
#include "render/picture_files.h"
#include "render/display_scheme.h"
#include "foundation/stl_triangles.h"
#include "render/gif_writer.h"
#include "render/id_buffer.h"
#include "render/shadow_map.h"
#include "render/depth_buffer.h"

#include <algorithm>
#include <cmath>

namespace drawmolimpl {
// Takes over a figure made with new and gives it back under its own type, so a builder can go on
// setting fields that the base figure lacks. The caller must not delete it.
template <class T>
T* Append(TPicture& pic, T* f) {
    // Must come first: the store below writes to the last counted slot and relies on this call to
    // have made room and counted the new figure.
    GrowScene(pic);
    pic.scene[pic.numberoffigures - 1] = f;
    return f;
}
} // namespace drawmolimpl

namespace drawmolimpl {
// The placement, colour and maps every sphere figure shares.
void SetSphereFields(TSphere& s, double x, double y, double z, double rad, std::uint16_t id, const tSurface& col,
                     const TSphereMap* pmap, const TSphereMap* pshmap) {
    s.scx = x;
    s.scy = y;
    s.scz = z;
    s.scrad = rad;
    s._id = id;
    s._col = col;
    // Only the pointers are kept, so maps passed in by a caller have to outlive the figure, unless
    // the sphere is given ownership of them as in AddDisposalSphereToFigures.
    s.mappointer = pmap;
    s.shmappointer = pshmap;
}
} // namespace drawmolimpl

TSphere* AddSphereToFigures(TPicture& pic, double x, double y, double z, double rad, std::uint16_t id, const tSurface& col, bool hideframe,
                            const TSphereMap* pmap, const TSphereMap* pshmap, bool withshadow, bool withellipse) {
    auto* s = new TSphere();
    drawmolimpl::SetSphereFields(*s, x, y, z, rad, id, col, pmap, pshmap);
    s->WithShadow = withshadow;
    s->FHideFrame = hideframe;
    s->FWithEllipse = withellipse;
    return drawmolimpl::Append(pic, s);
}

// Makes a sphere that carries its own pair of maps, for a surface that has no shared map. Both
// maps are rendered on every call under the scheme of that moment, so a later change of lights
// does not reach them.
TSphere* AddDisposalSphereToFigures(TPicture& pic, double x, double y, double z, double rad, std::uint16_t id, const tSurface& col, bool withshadow,
                                    bool withellipse) {
    auto m = std::make_unique<TSphereMap>();
    auto sm = std::make_unique<TSphereMap>();
    m->fill(0);
    sm->fill(0);
    // The two renderings differ only in the shadow flag: the first map is the lit sphere, the
    // second the same surface in shadow.
    GetSphereMapWithScheme(pic, col, nullptr, false, *m, withellipse);
    GetSphereMapWithScheme(pic, col, nullptr, true, *sm, withellipse);
    TSphere* s = AddSphereToFigures(pic, x, y, z, rad, id, col, false, m.get(), sm.get(), withshadow, withellipse);
    // Moving a unique_ptr leaves the map at the same address, so the raw pointers already stored
    // in the sphere stay valid and now live as long as it does.
    s->ownmap = std::move(m);
    s->ownshmap = std::move(sm);
    s->FTempMaps = true;
    return s;
}

TSphere* AddSimpleSphereToFigures(TPicture& pic, double x, double y, double z, double rad, std::uint16_t id, const tSurface& col, bool withshadow) {
    return AddSphereToFigures(pic, x, y, z, rad, id, col, false, nullptr, nullptr, withshadow, false);
}

// Labels a sphere in one of two ways: a 3D caption is mapped onto the surface of a single figure,
// while any other caption becomes a second figure at the sphere's centre. Only the sphere is
// returned in both cases, and addz matters only for the 3D form.
TSphere* AddLabeledSphereToFigures(TPicture& pic, double x, double y, double z, double rad, std::uint16_t id, const tSurface& col,
                                   const TCaptionData& caption, bool hideframe, bool ignoresmalldigits, bool addz,
                                   const TSphereMap* pmap, const TSphereMap* pshmap) {
    const TScheme& sch = DrawScheme(pic);
    if (caption.fstyle3d) {
        auto* s = new TLabeledSphere();
        drawmolimpl::SetSphereFields(*s, x, y, z, rad, id, col, pmap, pshmap);
        s->FHideFrame = hideframe;
        // The sign of fSizeKoef is dropped here and in the flat form below, so -0.4 and 0.4 give
        // the same label size.
        s->surfmap.GetOnSphereFromCaption(caption, std::fabs(caption.fSizeKoef));
        s->surfmap.surf = caption.fsurf;
        s->ftext = caption.ftext;
        s->ffont = caption.ffont;
        s->FLabelSolidStyle = caption.FFilledBackground;
        s->FIgnoreSmallDigits = ignoresmalldigits;
        if (addz) s->FAddZ = -1;
        s->FWithEllipse = sch.GridOnAtoms;
        return drawmolimpl::Append(pic, s);
    }
    TSphere* s = AddSphereToFigures(pic, x, y, z, rad, id, col, hideframe, pmap, pshmap, false, sch.GridOnAtoms);
    // The caption gets id 0 rather than the sphere's id. Its text radius scales with the sphere:
    // rad 1.5 and fSizeKoef -0.4 give 0.6. The digit flag is inverted because the caption stores
    // whether small digits are used, not whether they are ignored.
    AddCaptionToFigures(pic, caption.ftext, {x, y, z}, caption.ffont, !ignoresmalldigits, caption.FFilledBackground, 0,
                        rad * std::fabs(caption.fSizeKoef), caption.fpropsize, sch.Is2dStyle() ? 3 : 0.5);
    return s;
}

namespace drawmolimpl {
// The placement and colours every cylinder figure shares.
void SetCylinderFields(TCylinder& cyl, const TVect& pos1, const TVect& pos2, double range1, double range2, double rad,
                       std::uint16_t id, const tSurface& col1, const tSurface& col2, double kcol1, double kmidcol, bool transp,
                       bool withshadows) {
    TCylinder* c = &cyl;
    c->scpos1 = pos1;
    c->scpos2 = pos2;
    c->scrange1 = range1;
    c->scrange2 = range2;
    c->scrad = rad;
    c->_id = id;
    c->_col1 = col1;
    c->_col2 = col2;
    c->_kcol1 = kcol1;
    c->_kmidcol = kmidcol;
    c->Transp = transp;
    c->WithShadow = withshadows;
}
} // namespace drawmolimpl

TCylinder* AddCylinderToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2, double range1, double range2, double rad, std::uint16_t id,
                                const tSurface& col1, const tSurface& col2, double kcol1, double kmidcol, bool hideframe, bool transp,
                                bool withshadows) {
    auto* c = new TCylinder();
    drawmolimpl::SetCylinderFields(*c, pos1, pos2, range1, range2, rad, id, col1, col2, kcol1, kmidcol, transp, withshadows);
    c->FHideFrame = hideframe;
    return drawmolimpl::Append(pic, c);
}

TLabeledCylinder* AddLabeledCylinderToFigures(TPicture& pic, const TCaptionData& caption, const TVect& pos1, const TVect& pos2, double range1,
                                              double range2, double rad, std::uint16_t id, const tSurface& col1, const tSurface& col2,
                                              double kcol1, double kmidcol, bool transp, bool withshadows) {
    auto* c = new TLabeledCylinder();
    drawmolimpl::SetCylinderFields(*c, pos1, pos2, range1, range2, rad, id, col1, col2, kcol1, kmidcol, transp, withshadows);
    // The label gets the length left between the two end ranges, not the full distance: ends 5
    // apart with ranges 1 and 1.5 leave 2.5. Unlike on spheres, fSizeKoef is passed with its sign.
    c->surfmap.GetOnCylinderFromCaption(caption, caption.fSizeKoef, CoordsDist(pos1, pos2) - range1 - range2, rad);
    c->surfmap.surf = caption.fsurf;
    return drawmolimpl::Append(pic, c);
}

TSimpleLine* AddSimpleLineToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2) {
    auto* l = new TSimpleLine();
    l->scpos1 = pos1;
    l->scpos2 = pos2;
    return drawmolimpl::Append(pic, l);
}

// The two ends have separate pens, and orientpos is stored as given, with nothing computed from it
// here.
TComplexLine* AddComplexLineToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2, T2dLineType linetype, const TVect& orientpos,
                                      const TPen& pen1, const TPen& pen2) {
    auto* l = new TComplexLine();
    l->FVectPos1 = pos1;
    l->FVectPos2 = pos2;
    l->FLineType = linetype;
    l->FPen1 = pen1;
    l->FPen2 = pen2;
    l->FOrientPos = orientpos;
    return drawmolimpl::Append(pic, l);
}

TTriangle* AddTriangleToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& norm, std::uint16_t id,
                                const tSurface& col) {
    auto* t = new TTriangle();
    t->scpos1 = pos1;
    t->scpos2 = pos2;
    t->scpos3 = pos3;
    t->scnorm = norm;
    t->_id = id;
    t->_col = col;
    return drawmolimpl::Append(pic, t);
}

// Derives the normal from the three corners and posfrom, for callers that know a reference point
// rather than a normal. Note that col and id come in the opposite order to AddTriangleToFigures.
TTriangle* AddTriangleToFiguresFrom(TPicture& pic, const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& posfrom,
                                    const tSurface& col, std::uint16_t id) {
    return AddTriangleToFigures(pic, pos1, pos2, pos3, GetTriangleNormVect(pos1, pos2, pos3, posfrom), id, col);
}

TTriangle* AddBothSidedTriangleToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& norm,
                                         const tSurface& col, std::uint16_t id) {
    TTriangle* t = AddTriangleToFigures(pic, pos1, pos2, pos3, norm, id, col);
    t->fbothsided = true;
    return t;
}

// Takes the normal from the corners' own order, as the normalized product of the edges leaving
// pos1; swapping pos2 and pos3 turns it round. The corners must not lie on one line, as they then
// define no normal.
TTriangle* AddBothSidedTriangleToFigures(TPicture& pic, const TVect& pos1, const TVect& pos2, const TVect& pos3, const tSurface& col,
                                         std::uint16_t id) {
    return AddBothSidedTriangleToFigures(pic, pos1, pos2, pos3,
                                         NormalizedVect(VectMult(SubstrVects(pos2, pos1), SubstrVects(pos3, pos1))), col, id);
}

T3dCaption* AddCaptionToFigures(TPicture& pic, const std::string& text, const TVect& pos, const TFont& font, bool smalldigits, bool fillbefore,
                                std::uint16_t id, double textrad, bool propsize, double backrad) {
    auto* c = new T3dCaption();
    c->ftext = text;
    c->ffont = font;
    c->scpos = pos;
    c->scbackrad = backrad;
    c->textrad = textrad;
    c->fpropsize = propsize;
    c->_id = id;
    c->FFillBefore = fillbefore;
    c->SmallDigChars = smalldigits;
    return drawmolimpl::Append(pic, c);
}

// Places one caption for a group of figures at the plain average of their middles, so a figure
// listed twice counts twice. The caption takes the id of the first figure, which makes the order
// of the list matter.
T3dCaption* AddCaptionToFigures(TPicture& pic, const std::string& text, const TFont& font, bool propsize, const std::vector<T3dfigure*>& figures,
                                double textrad) {
    // An empty group adds nothing and returns null, so callers must check the result; the division
    // by the count and figures[0] below need at least one entry.
    if (figures.empty()) return nullptr;
    TVect pos{};
    for (auto* f : figures) pos = SumVects(pos, f->MidPos());
    pos = MultVect(pos, 1.0 / figures.size());
    // Starts below any distance, so the first figure always replaces it. Middles at x = 0 and x =
    // 4 put the caption at 2 with a largest distance of 2, and 2.1 is passed as the back radius.
    double back = -1;
    for (auto* f : figures) back = std::max(back, CoordsDist(f->MidPos(), pos));
    return AddCaptionToFigures(pic, text, pos, font, false, false, figures[0]->_id, textrad, propsize, back + 0.1);
}

TArCyrcle* AddArCycleToFigures(TPicture& pic, const TVect& centpos, const TVect& planenormal, const TPen& pen, double cyclerad) {
    auto* a = new TArCyrcle();
    a->FScPos = centpos;
    a->scbackrad = 0.5;
    a->FPlaneNormalOrient = planenormal;
    a->FCyrcleRad = cyclerad;
    a->FPen = pen;
    return drawmolimpl::Append(pic, a);
}

// The surface is already in the scene when it is returned, with only its default contents, so the
// caller fills it through the pointer.
TIsoSurface* AddIsoSurfaceToFigures(TPicture& pic) { return drawmolimpl::Append(pic, new TIsoSurface()); }
