// Atoms and bonds of the current molecule turned into scene figures, their own sphere maps
// and picking.
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "render/picture.h"
#include "render/scene_bitmap.h"
#include "render/draw_frame.h"
#include "render/figure_factory.h"
#include "render/id_buffer.h"
#include "scene/scheme_list_state.h"
#include "scene/overlay_labels.h"
#include "scene/scene_build.h"
#include "scene/sphere_maps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace atombondscene {

int ElementOf(int typ) { return typ < SchemeElementsCount ? typ : 0; }

bool MixedOtherScheme(const TAtom& a) {
    return SchemesData.MixedSchemesMode && a.FSchemeApplied != SchemesData.curscheme;
}

tSurface SelectionMaterial(const TAtom& a) { return a.GraySelection ? GraySurface() : WhiteGraySurface(); }

bool SelectedWithMaterial(const TAtom& a) { return a.Selected && !DrawScheme().SelectAtomsWithBorder; }

// Renders an atom's own map: with its painted label, or with the ellipse switch of its style.
void RenderOwnMap(TAtom& a, std::unique_ptr<TSphereMap>& slot, bool shadow) {
    a.UpdateCurStyle();
    const tSurface surf = SelectedWithMaterial(a) ? SelectionMaterial(a) : a.FCurStyle.Surf;
    slot = std::make_unique<TSphereMap>();
    if (a.SurfLabeled()) {
        const TsurfMap labelmap = TsurfMap::CreateOnSphereFromCaption(a.caption);
        GetSphereMapWithScheme(surf, &labelmap, shadow, *slot, false);
    } else {
        GetSphereMapWithScheme(surf, nullptr, shadow, *slot, a.FCurStyle.FWithEllipse);
    }
}

bool NeedsOwnMap(const TAtom& a) { return a.SurfLabeled() || a.FIndividStyle != nullptr || MixedOtherScheme(a); }

bool LabelsHiddenFor(bool selected) { return ShowLabelsOnSelectedAtomsOnly && !selected; }

TAtom* AtomAt(int num) { return num >= 0 && num < AtomsCount ? atoms[num].get() : nullptr; }

} // namespace atombondscene

bool TAtom::SurfLabeled() const { return !caption.IsNil() && caption.fOnAtom && caption.fstyle3d; }

bool TAtom::AtomUsesIndividualMap() const {
    if (!Selected) return FIndividStyle != nullptr;
    return FIndividStyle != nullptr || !DrawScheme().SelectAtomsWithBorder;
}

void TAtom::DrawMap() { atombondscene::RenderOwnMap(*this, fmap, false); }
void TAtom::DrawShMap() { atombondscene::RenderOwnMap(*this, fshmap, true); }

const TSphereMap* TAtom::GetMap() {
    using namespace atombondscene;
    if (!DrawScheme().enablelighting) return nullptr;
    if (NeedsOwnMap(*this)) {
        if (!fmap) DrawMap();
        return fmap.get();
    }
    if (SelectedWithMaterial(*this)) return GraySelection ? GrayMapPointer() : SelWhiteMapPointer();
    return MapPointer(ElementOf(typ));
}

const TSphereMap* TAtom::GetShMap() {
    using namespace atombondscene;
    if (NeedsOwnMap(*this)) {
        if (!fshmap) DrawShMap();
        return fshmap.get();
    }
    if (SelectedWithMaterial(*this)) return GraySelection ? GrayShMapPointer() : SelWhiteShMapPointer();
    return ShMapPointer(ElementOf(typ));
}

void TAtom::GenerateToScene() {
    using namespace atombondscene;
    fsphere = nullptr;
    if (!Visible) return;
    UpdateCurStyle();
    const TScheme& info = DrawScheme();
    TAtomTypeInfo style;
    style.Assign(FShowAsDummy ? info.atomsinfo[0] : FCurStyle);
    if (SceneParams.SmallAtoms) style.Radius *= SceneParams.AtomSizeCoef;
    bool drawcaption = !caption.IsNil();
    if (std::abs(info.bondsinfo[btSingle].Radius - style.Radius) <= 0.03) drawcaption = false;
    if (LabelsHiddenFor(Selected)) drawcaption = false;
    const TSphereMap* shmap = infodata.GetDrawShadows() ? GetShMap() : nullptr;
    if (caption.fOnAtom && drawcaption) {
        fsphere = AddLabeledSphereToFigures(pos.x, pos.y, pos.z, style.Radius, NewId(), style.Surf, caption, style.FHideFrame,
                                            IgnoreSmallDigsForCaption || !caption.FSmallDigits, style.FHideFrame, GetMap(),
                                            shmap);
    } else {
        const TSphereMap* map = GetMap();
        fsphere = AddSphereToFigures(pos.x, pos.y, pos.z, style.Radius, NewId(), style.Surf, style.FHideFrame, map, shmap, true,
                                     info.GridOnAtoms || style.FWithEllipse);
    }
    if (!caption.IsNil() && !caption.fOnAtom && !LabelsHiddenFor(Selected)) GeneratePutingCaption(fsphere, &caption);
    if (ShowVanSphere) {
        AddSphereToFigures(pos.x, pos.y, pos.z, GetVanRad(), NewId(), TranspYellowSurface(), false, VanMapPointer(), nullptr, true,
                           false);
        fullzbuffering = true;
    }
}

bool TAtom::PointInSelf(double vx, double vy, double& z) { return fsphere && fsphere->PointInSelf(vx, vy, z); }

bool TAtom::WithinScreen() const {
    if (!fsphere) return false;
    const TVPos p = fsphere->MidVPos();
    const TDrawState& frame = CurPicture().DrawState;
    return p.z > 0 && Scenebegx < p.vx && p.vx < Scenelastx && frame.Scenebegy < p.vy && p.vy < frame.Scenelasty;
}

// ---- Bonds

bool TBond::ConnectedWithBond(int bondnum, int& commonatom) const {
    if (bondnum < 0 || bondnum >= BondsCount || !bonds[bondnum]) return false;
    const TBond& other = *bonds[bondnum];
    bool res = false;
    if (Atom1 == other.Atom1 || Atom1 == other.Atom2) {
        commonatom = Atom1;
        res = true;
    }
    if (Atom2 == other.Atom1 || Atom2 == other.Atom2) {
        commonatom = Atom2;
        res = true;
    }
    return res;
}

const TBondTypeInfo& TBond::GetStyle() const {
    if (StyleInfo) return *StyleInfo;
    const int bt = Typ < SchemeBondTypesCount ? Typ : btSingle;
    if (SchemesData.MixedSchemesMode) {
        const TAtom* a1 = atombondscene::AtomAt(Atom1);
        const TAtom* a2 = atombondscene::AtomAt(Atom2);
        if (a1 && a2 && a1->FSchemeApplied == a2->FSchemeApplied && a1->FSchemeApplied != SchemesData.curscheme &&
            a1->FSchemeApplied >= 0 && a1->FSchemeApplied < SchemesData.SchemesCount && SchemesData.schemes[a1->FSchemeApplied])
            return SchemesData.schemes[a1->FSchemeApplied]->bondsinfo[bt];
    }
    return DrawScheme().bondsinfo[bt];
}

bool TBond::SurfLabeled() const { return !caption.IsNil() && caption.fOnAtom && caption.fstyle3d; }

namespace atombondscene {

void AddBondCaption3d(const TCaptionData& caption, const TVect& a1, const TVect& a2) {
    AddCaptionToFigures(caption.ftext, MidOfVects(a1, a2), caption.ffont, false, false, NewId(), 0.3 * caption.fSizeKoef,
                        caption.fpropsize, 0.1);
}

void GenerateFragmented(TBond& b, const TBondTypeInfo& st, const TVect& a1, const TVect& a2, double r1, double r2) {
    const double d = Safe(CoordsDist(a1, a2));
    const double rad = st.Radius;
    const double kr = rad / d, kr1 = r1 / d;
    const double kl = 1 - r1 / d - r2 / d;
    const int spnum = kr > 0 ? static_cast<int>(std::trunc(std::min(kl / kr / 3, 1e6))) : 0;
    if (spnum > 0) {
        const double km = kl / spnum - 2 * kr;
        const double step = 2 * kr + km;
        const std::uint16_t id = NewId();
        const TVect dv = SubstrVects(a2, a1);
        for (int q = 0; q < spnum; ++q) {
            const TVect c = SumVects(a1, MultVect(dv, kr1 + km + q * step));
            b.ffigures.push_back(AddSimpleSphereToFigures(c.x, c.y, c.z, rad, id, st.surf, true));
        }
    }
    if (!b.caption.IsNil() && !b.SurfLabeled() && !b.ffigures.empty())
        AddCaptionToFigures(b.caption.ftext, b.caption.ffont, b.caption.fpropsize, b.ffigures, 0.3 * b.caption.fSizeKoef);
}

} // namespace atombondscene

void TBond::GenerateToScene() {
    using namespace atombondscene;
    TAtom* at1 = AtomAt(Atom1);
    TAtom* at2 = AtomAt(Atom2);
    fcyl = nullptr;
    ffigures.clear();
    if (!at1 || !at2) return;
    const TVect a1 = at1->pos, a2 = at2->pos;
    const double r1 = at1->FCurStyle.Radius, r2 = at2->FCurStyle.Radius;
    bool capflag = !caption.IsNil() && caption.fOnAtom;
    if (ShowLabelsOnSelectedAtomsOnly && !(at1->Selected && at2->Selected)) capflag = false;
    if (FHide) {
        if (capflag) AddBondCaption3d(caption, a1, a2);
        TVect p1, p2;
        if (CountLineCoordsToAvoidSphereIntersection(a1, a2, p1, r1, r2, 0.1, p2)) AddSimpleLineToFigures(p1, p2);
        return;
    }
    if (!SceneParams.ShowBonds || !at1->Visible || !at2->Visible) return;
    const TBondTypeInfo& st = GetStyle();
    const double rad = st.Radius;
    const int bondnum = FindBond(Atom1, Atom2);
    if (st.F2dStyle) {
        T2dLineType linetype = std::clamp<int>(st.F2dLineType, 0, 4);
        // Ring circles stand for the aromatic lines; other multiple bonds keep theirs.
        if (CurrentMoleculeHasAromaticCycles && linetype == C2dLineArom) linetype = 1;
        const TVect orient = bondnum >= 0 ? GetOrientPos(bondnum) : NilVect();
        AddComplexLineToFigures(a1, a2, linetype, orient, st.F2dStick1Pen, st.F2dStick2Pen);
        TComplexLine* line = static_cast<TComplexLine*>(scene[numberoffigures - 1]);
        line->FAtom1 = Atom1;
        line->FAtom2 = Atom2;
        fcyl = AddCylinderToFigures(a1, a2, 0, 0, rad, 0, BlackSurface(), BlackSurface(), 0, 0, true, false, false);
        if (capflag) AddBondCaption3d(caption, a1, a2);
        return;
    }
    if (st.Style == notexist) return;
    if (st.Style == fragmented) {
        GenerateFragmented(*this, st, a1, a2, r1, r2);
        return;
    }
    const int N = TScheme::SafeBondNumber(st.Number);
    double l1 = 0, l2 = 0;
    if (N == 1) {
        l1 = SafeSqrt(r1 * r1 - rad * rad);
        l2 = SafeSqrt(r2 * r2 - rad * rad);
        if (CoordsDist(a1, a2) - l1 - l2 < 0.01) return;
    } else {
        const double off = rad + 0.8 * rad / std::sin(std::numbers::pi / N);
        l1 = SafeSqrt(r1 * r1 - off * off);
        l2 = SafeSqrt(r2 * r2 - off * off);
    }
    tSurface col1 = st.surf, col2 = nilSurface();
    double kcol1 = 2.0, kmid = 0;
    if (st.Style == doublecylinder) {
        col1 = at1->FCurStyle.Surf;
        if (!(at1->typ == at2->typ && !at1->AtomUsesIndividualMap() && !at2->AtomUsesIndividualMap())) {
            col2 = at2->FCurStyle.Surf;
            kcol1 = 0.5;
            kmid = st.KInterColor;
        }
    }
    const bool transp = at1->FCurStyle.Surf.transparent || at2->FCurStyle.Surf.transparent || st.surf.transparent;
    std::vector<TVect> offsets;
    SetCylsToRound(rad, N, offsets);
    const TRotMatrix rot = MatrixToVect(SubstrVects(a2, a1));
    for (int q = 0; q < N; ++q) {
        const TVect off = N == 1 ? offsets[0] : RotateVect(offsets[q], rot);
        const TVect p1 = SumVects(a1, off), p2 = SumVects(a2, off);
        TCylinder* c;
        if (SurfLabeled() && N == 1)
            c = AddLabeledCylinderToFigures(caption, p1, p2, l1, l2, rad, NewId(), col1, col2, kcol1, kmid, transp, true);
        else
            c = AddCylinderToFigures(p1, p2, l1, l2, rad, NewId(), col1, col2, kcol1, kmid, false, transp, true);
        ffigures.push_back(c);
        if (N > 1) c->Overlapping = true;
    }
    if (N == 1 && !ffigures.empty() && ffigures.back()->IsCylinder()) {
        fcyl = static_cast<TCylinder*>(ffigures.back());
        if (rad > std::min(r1, r2) / 2) {
            fcyl->Overlapping = true;
            if (at1->fsphere) at1->fsphere->Overlapping = true;
            if (at2->fsphere) at2->fsphere->Overlapping = true;
        }
    }
    if (N > 1) {
        if (at1->fsphere) at1->fsphere->Overlapping = true;
        if (at2->fsphere) at2->fsphere->Overlapping = true;
    }
    if (caption.IsNil()) return;
    if (!caption.fOnAtom) {
        if (fcyl) GeneratePutingCaption(fcyl, &caption);
    } else if (!caption.fstyle3d && !ffigures.empty()) {
        AddCaptionToFigures(caption.ftext, caption.ffont, caption.fpropsize, ffigures, 0.3 * caption.fSizeKoef);
    }
}

bool TBond::PointInSelf(double vx, double vy, double& z) {
    if (fcyl) return fcyl->PointInSelf(vx, vy, z);
    for (T3dfigure* f : ffigures)
        if (f && f->PointInSelf(vx, vy, z)) return true;
    return false;
}

void SetCylsToRound(double cylrad, int cylnum, std::vector<TVect>& cyls) {
    cylnum = TScheme::SafeBondNumber(cylnum);
    cyls.assign(static_cast<std::size_t>(cylnum), TVect{});
    if (cylnum == 1) return;
    const double zonerad = 0.8 * cylrad / std::sin(std::numbers::pi / cylnum);
    for (int q = 0; q < cylnum; ++q) {
        const double a = 2 * std::numbers::pi * q / cylnum;
        cyls[q] = {zonerad * std::cos(a), zonerad * std::sin(a), 0};
    }
}

bool CountLineCoordsToAvoidSphereIntersection(const TVect& sphpos1, const TVect& sphpos2, TVect& pos1, double sphrad1,
                                              double sphrad2, double gapdist, TVect& pos2) {
    const TVect d = SubstrVects(sphpos2, sphpos1);
    const double len = d.VectRad();
    if (len < std::min(0.05, sphrad1 + sphrad2 + gapdist)) return false;
    pos1 = SumVects(sphpos1, MultVect(d, (sphrad1 + gapdist) / len));
    pos2 = SubstrVects(sphpos2, MultVect(d, (sphrad2 + gapdist) / len));
    return true;
}
