#include "scene/shown_vectors.h"
#include "results/result_data.h"

#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "render/draw_frame.h"
#include "render/figure_factory.h"
#include "render/id_buffer.h"
#include "scene/scene.h"
#include "scene/sphere_maps.h"

#include <cmath>
#include <numbers>


std::string VectTypeName(TVectType vecttype) {
    static const char* const names[] = {"Vibrational displacements", "Forces (energy gradient)", "Dipole moment", "Axes",
                                  "Symmetry axes", "Crystal lattice vectors", "Crystal cell", "Custom vectors"};
    return vecttype < VectTypesCount ? names[vecttype] : "";
}

void TShownVector::Initialize(const TFont& font) {
    *this = TShownVector();
    captionfont = font;
}

namespace shownvectorsimpl {
template <class T>
T& Take(std::vector<T>& arr, int& count) {
    if (static_cast<int>(arr.size()) <= count) arr.resize(arr.size() * 5 + 30);
    T& e = arr[static_cast<std::size_t>(count++)];
    e = T();
    return e;
}
} // namespace shownvectorsimpl

TShownVector& TShownVectors::NewVector(TPicture& pic) {
    ++Edits;
    TShownVector& v = shownvectorsimpl::Take(FVectors, FVectorsCount);
    v.Initialize(DrawScheme(pic).AxesLabelsFont);
    return v;
}

void TShownVectors::CopyVector(const TShownVector& v) {
    ++Edits;
    shownvectorsimpl::Take(FVectors, FVectorsCount).Assign(v);
}

TShownPlane& TShownVectors::NewPlane() {
    ++Edits;
    return shownvectorsimpl::Take(FPlanes, FPlanesCount);
}

void TShownVectors::AddVector(TPicture& pic, const TVect& pos1, const TVect& vect, TVectType vecttype, const std::string& caption,
                              double captionpos, double captionrad, double captionbackrad) {
    TShownVector& v = NewVector(pic);
    v.pos1 = pos1;
    v.vect = vect;
    v.vecttype = vecttype;
    v.caption = caption;
    v.captionpos = captionpos;
    v.captionrad = captionrad;
    v.captionbackrad = captionbackrad;
    v.StandardStyle = true;
    v.endtype = vetOneArrow;
}

void TShownVectors::AddVector(TPicture& pic, const TVect& pos1, const TVect& vect, TVectType vecttype) {
    AddVector(pic, pos1, vect, vecttype, "", 0, 0, 0);
}

void TShownVectors::AddCustomVector(TPicture& pic, const TVect& pos1, const TVect& pos2, bool standardstyle, TVectEndType endtype, double width,
                                    double arrowsize, const tSurface& surf) {
    TShownVector& v = NewVector(pic);
    v.pos1 = pos1;
    v.vect = SubstrVects(pos2, pos1);
    v.vecttype = vtcustom;
    v.captionpos = 1.2;
    v.captionrad = 0.3;
    v.captionbackrad = 1;
    v.StandardStyle = standardstyle;
    v.endtype = endtype;
    v.styledata = {surf, width, 0.8 * arrowsize, arrowsize};
}

void TShownVectors::AddCustomVector(TPicture& pic, const TVect& pos1, const TVect& pos2, TVectEndType endtype, double width, double arrowlength,
                                    double arrowwidth, const tSurface& surf) {
    TShownVector& v = NewVector(pic);
    v.pos1 = pos1;
    v.vect = SubstrVects(pos2, pos1);
    v.vecttype = vtcustom;
    v.captionpos = 1.2;
    v.captionrad = 0.5;
    v.captionbackrad = 1;
    v.FixedCaptionRad = true;
    v.StandardStyle = false;
    v.endtype = endtype;
    v.styledata = {surf, width, arrowwidth, arrowlength};
}

void TShownVectors::AddLabeledSimpleCustomVector(TPicture& pic, const TVect& pos1, const TVect& vect, const std::string& caption) {
    const double rad = std::abs(static_cast<double>(DrawScheme(pic).AxesLabelsFont.height)) * 0.003;
    AddVector(pic, pos1, vect, vtcustom, caption, 2 * rad + 1, rad, 0.5);
}

void TShownVectors::AddStandCustomVectorWithLabel(TPicture& pic, const TVect& pos1, const TVect& pos2, const std::string& caption) {
    AddCustomVector(pic, pos1, pos2, false, vetOneArrow, 0.036, 0.12, DrawScheme(pic).VectsStyle[vtcustom].surf);
    TShownVector& v = Vector(FVectorsCount - 1);
    v.caption = caption;
    v.captionpos = 1.2;
    v.captionrad = 0.5;
    v.captionbackrad = 1;
    v.FixedCaptionRad = true;
}

void TShownVectors::AddStandCustomVector(TPicture& pic, const TVect& pos1, const TVect& pos2) { AddStandCustomVectorWithLabel(pic, pos1, pos2, ""); }

void TShownVectors::AddStandCustomVector(TPicture& pic, const TConstructionVector& vect) {
    AddStandCustomVector(pic, vect.pos1, SumVects(vect.pos1, vect.vect));
    Vector(FVectorsCount - 1).vect = vect.vect; // exactly as built
}

void TShownVectors::AddPlane(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& pos4, int planetype,
                             bool isvary) {
    TShownPlane& p = NewPlane();
    p.pos1 = pos1;
    p.pos2 = pos2;
    p.pos3 = pos3;
    p.pos4 = pos4;
    p.planetype = planetype;
    p.IsVary = isvary;
    p.StandardStyle = true;
    FLastAddedPlanesCount = 1;
}

void TShownVectors::AddCustomNonStPlane(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& pos4,
                                        const tSurface& surf) {
    TShownPlane& p = NewPlane();
    p.pos1 = pos1;
    p.pos2 = pos2;
    p.pos3 = pos3;
    p.pos4 = pos4;
    p.StandardStyle = false;
    p.surf = surf;
    FLastAddedPlanesCount = 1;
}

void TShownVectors::AddCustomNonStPlane(TPicture& pic, const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& pos4) {
    const TScheme& s = DrawScheme(pic);
    tSurface surf = SurfaceFromFColor(s.SymPlaneColor, false);
    surf.transparent = s.SymPlaneTransp;
    AddCustomNonStPlane(pos1, pos2, pos3, pos4, surf);
}

void TShownVectors::AddCustomNonStPlane(TPicture& pic, const TConstructionPlane& plane) {
    AddCustomNonStPlane(pic, plane.pos1, plane.pos2, plane.pos3, plane.pos4);
}

void TShownVectors::AddLabel(const TVect& pos, double rad, double maxbackrad, const std::string& text) {
    ++Edits;
    TShownLabel& l = shownvectorsimpl::Take(FLabels, FLabelsCount);
    l.pos = pos;
    l.rad = rad;
    l.backrad = maxbackrad;
    l.text = text;
}

void TShownVectors::Clear() {
    ++Edits;
    ClearVectors();
    FPlanesCount = 0;
    FLabelsCount = 0;
}

void TShownVectors::ClearVectors() {
    ++Edits;
    for (int i = 0; i < FVectorsCount; ++i) Vector(i).Finalize();
    FVectorsCount = 0;
}

void TShownVectors::ClearVaryPlanes() {
    ++Edits;
    int k = 0;
    for (int i = 0; i < FPlanesCount; ++i)
        if (!Plane(i).IsVary) FPlanes[static_cast<std::size_t>(k++)] = Plane(i);
    FPlanesCount = k;
}

void TShownVectors::Assign(const TShownVectors& othervectors) {
    if (&othervectors == this) return;
    Clear();
    for (int i = 0; i < othervectors.FVectorsCount; ++i) CopyVector(othervectors.Vector(i));
    for (int i = 0; i < othervectors.FPlanesCount; ++i) NewPlane() = othervectors.Plane(i);
}

void TShownVectors::AssignConstructions(TPicture& pic, const TStepConstructions& constructions) {
    Clear();
    const int lastadded = FLastAddedPlanesCount;
    for (const TConstructionVector& v : constructions.vectors) AddStandCustomVector(pic, v);
    for (const TConstructionPlane& p : constructions.planes) AddCustomNonStPlane(pic, p);
    FLastAddedPlanesCount = lastadded;
}

void TShownVectors::Append(const TShownVectors& othervectors) {
    if (&othervectors == this) return;
    for (int i = 0; i < othervectors.FVectorsCount; ++i) CopyVector(othervectors.Vector(i));
    for (int i = 0; i < othervectors.FPlanesCount; ++i) {
        const TShownPlane& p = othervectors.Plane(i);
        AddPlane(p.pos1, p.pos2, p.pos3, p.pos4, p.planetype, p.IsVary);
    }
    for (int i = 0; i < othervectors.FLabelsCount; ++i) {
        const TShownLabel& l = othervectors.Label(i);
        AddLabel(l.pos, l.rad, l.backrad, l.text);
    }
}

void TShownVectors::GetVectorCoords(TPicture& pic, int vectnum, TVect& pos1, TVect& pos2) const {
    const TShownVector& v = Vector(vectnum);
    const TVectorStyle& st = DrawScheme(pic).VectsStyle[v.vecttype < VectTypesCount ? v.vecttype : vtcustom];
    TVect d = MultVect(v.vect, st.Length);
    if (v.StandardStyle) {
        if (st.LengthRelToMolSize) d = MultVect(d, FCurMolSize);
        if (st.BothSided) {
            pos1 = SubstrVects(v.pos1, MultVect(d, 0.5));
            pos2 = SumVects(v.pos1, MultVect(d, 0.5));
            return;
        }
    }
    pos1 = v.pos1;
    pos2 = SumVects(v.pos1, d);
}

void TShownVectors::GetVectorCoordsAndWidths(TPicture& pic, int vectnum, TVect& pos1, TVect& pos2, double& cwid, double& pwid,
                                             double& plen) const {
    GetVectorCoords(pic, vectnum, pos1, pos2);
    const TShownVector& v = Vector(vectnum);
    if (v.StandardStyle) {
        const TScheme& s = DrawScheme(pic);
        const TVectType k = v.vecttype < VectTypesCount ? v.vecttype : vtcustom;
        cwid = s.GetVectFinalWidth(k, FCurMolSize);
        pwid = cwid * s.VectsStyle[k].RelPointerThickness;
        plen = cwid * s.VectsStyle[k].RelPointerLength;
    } else {
        cwid = v.styledata.width;
        pwid = v.styledata.arrowwidth;
        plen = v.styledata.arrowlength;
    }
}

tSurface TShownVectors::GetVectorSurface(TPicture& pic, int vectnum) const {
    const TShownVector& v = Vector(vectnum);
    if (v.StandardStyle) return DrawScheme(pic).VectsStyle[v.vecttype < VectTypesCount ? v.vecttype : vtcustom].surf;
    return v.styledata.surf;
}

namespace shownvectorsimpl {

// A cone of 10 segments: base circle at distance baset along the axis, apex at apext.
void AddHead(TPicture& pic, const TVect& S, const TRotMatrix& R, double pwid, double baset, double apext, const TVect& inside,
             const tSurface& mat, std::uint16_t id) {
    const TVect basec = SumVects(S, RotateVect({0, 0, baset}, R));
    const TVect apex = SumVects(S, RotateVect({0, 0, apext}, R));
    const TVect axis = NormalizedVect(SubstrVects(apex, basec));
    TVect rim[10];
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * std::numbers::pi * i / 10;
        rim[i] = SumVects(S, RotateVect({pwid * std::cos(a), pwid * std::sin(a), baset}, R));
    }
    for (int i = 0; i < 10; ++i) {
        const TVect& p = rim[i];
        const TVect& q = rim[(i + 9) % 10];
        AddBothSidedTriangleToFigures(pic, p, q, basec, axis, mat, id);
        AddTriangleToFiguresFrom(pic, p, q, apex, inside, mat, id);
    }
}

} // namespace shownvectorsimpl

void TShownVectors::GenerateVector(TPicture& pic, TScene& scene, int vectnum) {
    using namespace shownvectorsimpl;
    TVect S, E;
    double cwid = 0, pwid = 0, plen = 0;
    GetVectorCoordsAndWidths(pic, vectnum, S, E, cwid, pwid, plen);
    const TShownVector& v = Vector(vectnum);
    const TVect d = SubstrVects(E, S);
    const double r = d.VectRad();
    const std::uint16_t id = NewId(pic);
    const TRotMatrix R = MatrixToVect(d);
    const tSurface mat = GetVectorSurface(pic, vectnum);
    const bool heads = pwid > cwid && !Equal(pwid, cwid);
    const bool endhead = heads && v.endtype != vetNoArrows;
    const bool starthead = heads && v.endtype == vetBothArrows;
    const double tip = cwid * plen / Safe(pwid - cwid);
    TVect shaftbeg = S, shaftend = E;
    if (endhead) {
        AddHead(pic, S, R, pwid, r - plen, r + tip, E, mat, id);
        shaftend = SumVects(S, RotateVect({0, 0, r - plen}, R));
    }
    if (starthead) {
        AddHead(pic, S, R, pwid, plen, -tip, E, mat, id);
        shaftbeg = SumVects(S, RotateVect({0, 0, plen}, R));
    }
    AddCylinderToFigures(pic, shaftbeg, shaftend, 0, 0, cwid, id, mat, BlackSurface(), 2.0, 0, false, mat.transparent, false);
    auto cap = [&](const TVect& p) {
        if (v.StandardStyle) {
            const TVectType k = v.vecttype < VectTypesCount ? v.vecttype : vtcustom;
            AddSphereToFigures(pic, p.x, p.y, p.z, cwid, id, mat, false, GetVectsMapPointer(pic, scene, k), GetVectsShMapPointer(pic, scene, k), false, false);
        } else {
            AddDisposalSphereToFigures(pic, p.x, p.y, p.z, cwid, id, mat, false, false);
        }
    };
    if (!starthead) cap(S);
    if (!endhead) cap(E);
    if (!v.caption.empty()) {
        const double textrad = v.FixedCaptionRad ? v.captionrad : d.VectRad() * v.captionrad;
        AddCaptionToFigures(pic, v.caption, SumVects(S, MultVect(d, v.captionpos)), v.captionfont, false, false, 0xFFFF, textrad, true,
                            v.captionbackrad);
    }
}

void TShownVectors::Generate(TPicture& pic, TScene& scene, const TMolecule& mol) {
    if (Empty()) return;
    if (FVectorsCount > 0 || FPlanesCount > 0) pic.fullzbuffering = true;
    FCurMolSize = mol.GetCurMolSize();
    for (int i = 0; i < FVectorsCount; ++i) GenerateVector(pic, scene, i);
    const TScheme& s = DrawScheme(pic);
    for (int i = 0; i < FPlanesCount; ++i) {
        const TShownPlane& p = Plane(i);
        const std::uint16_t id = NewId(pic);
        tSurface mat = p.surf;
        if (p.StandardStyle) {
            mat = Surface(s.SymPlaneColor, BlackColor(), BlackColor(), 0);
            mat.transparent = true;
        }
        const TVect c = p.GetCentCoord();
        const TVect m12 = MidOfVects(p.pos1, p.pos2), m23 = MidOfVects(p.pos2, p.pos3), m34 = MidOfVects(p.pos3, p.pos4),
                    m14 = MidOfVects(p.pos1, p.pos4);
        const TVect n = NormalizedVect(p.GetNormal());
        const TVect tri[8][3] = {{p.pos1, c, m12}, {p.pos1, c, m14}, {p.pos2, c, m12}, {p.pos2, c, m23},
                                 {p.pos3, c, m23}, {p.pos3, c, m34}, {p.pos4, c, m34}, {p.pos4, c, m14}};
        for (const auto& t : tri) AddBothSidedTriangleToFigures(pic, t[0], t[1], t[2], n, mat, id);
    }
    for (int i = 0; i < FLabelsCount; ++i) {
        const TShownLabel& l = Label(i);
        AddCaptionToFigures(pic, l.text, l.pos, s.AxesLabelsFont, false, false, 0xFFFF, l.rad, true, l.backrad);
    }
}


bool VectorsOfClearedMolecule(const TScene& scene, const TMolecule& mol) {
    // Vectors shown since the last build were shown over the molecule as it is now.
    return scene.BuiltWithCleared != mol.CurMolState.ClearedStamp && scene.ShownVectors.Edits == scene.BuiltWithVectorEdits;
}

void DropVectorsOfClearedMolecule(TScene& scene, const TMolecule& mol) {
    if (VectorsOfClearedMolecule(scene, mol)) scene.ShownVectors.Clear();
    scene.BuiltWithCleared = mol.CurMolState.ClearedStamp;
}

void InstallStepConstructions(TPicture& pic, TScene& scene, TResultData& results) {
    results.Hooks.ShowStepConstructions = [&pic, &scene](const TStepConstructions* constructions) {
        scene.ShownVectors.Clear();
        if (constructions) scene.ShownVectors.AssignConstructions(pic, *constructions);
    };
}
