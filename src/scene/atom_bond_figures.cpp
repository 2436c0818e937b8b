// Atoms and bonds of a molecule turned into scene figures, their own sphere maps
// and picking.
#include "scene/atom_bond_figures.h"

#include "foundation/stamp.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "render/picture.h"
#include "render/scene_bitmap.h"
#include "render/draw_frame.h"
#include "render/figure_factory.h"
#include "render/id_buffer.h"
#include "scene/molecule_display.h"
#include "scene/scene.h"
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

bool SelectedWithMaterial(TPicture& pic, const TAtom& a) { return a.Selected && !DrawScheme(pic).SelectAtomsWithBorder; }

// Renders an atom's own map: with its painted label, or with the ellipse switch of its style.
void RenderOwnMap(TPicture& pic, const TAtom& a, std::unique_ptr<TSphereMap>& slot, bool shadow) {
    // A selected atom's replacement material is rendered into the map itself, so AtomMap and
    // AtomShMap can return an own map without testing the selection.
    const TAtomTypeInfo inforce = StyleInForce(pic, a);
    const tSurface surf = SelectedWithMaterial(pic, a) ? SelectionMaterial(a) : inforce.Surf;
    slot = std::make_unique<TSphereMap>();
    if (a.SurfLabeled()) {
        const TsurfMap labelmap = TsurfMap::CreateOnSphereFromCaption(a.caption);
        GetSphereMapWithScheme(pic, surf, &labelmap, shadow, *slot, false);
    } else {
        GetSphereMapWithScheme(pic, surf, nullptr, shadow, *slot, inforce.FWithEllipse);
    }
}

bool NeedsOwnMap(const TAtom& a) { return a.SurfLabeled() || a.FIndividStyle != nullptr || MixedOtherScheme(a); }

bool LabelsHiddenFor(const TScene& scene, bool selected) { return scene.ShowLabelsOnSelectedAtomsOnly && !selected; }

const TAtom* AtomAt(const TMolecule& mol, int num) { return num >= 0 && num < mol.AtomsCount ? mol.atoms[num].get() : nullptr; }

// The atom's own map (lit or in shadow), rendered when missing or drawn from an older style or light.
const TSphereMap* OwnMap(TPicture& pic, TScene& scene, const TMolecule& mol, int atomnum, bool shadow) {
    const TAtom& a = *mol.atoms[atomnum];
    TMoleculeFigures& table = MoleculeFigures(scene);
    // Stale maps must go before the slot is tested, or a map of an older style would be returned
    // as if it were current.
    table.CheckMaps(atomnum, a);
    std::unique_ptr<TSphereMap>& slot = shadow ? table.Atom(atomnum).shmap : table.Atom(atomnum).map;
    if (!slot) RenderOwnMap(pic, a, slot, shadow);
    return slot.get();
}

} // namespace atombondscene

// ---- The table

TAtomFigures& TMoleculeFigures::Atom(int num) {
    // Growing can move the entries and so invalidate references handed out earlier. Number 5 in a
    // table of 3 makes 6 entries; callers must exclude negative numbers, which would become a huge
    // index.
    if (num >= static_cast<int>(fatoms.size())) fatoms.resize(static_cast<std::size_t>(num) + 1);
    return fatoms[static_cast<std::size_t>(num)];
}

TBondFigures& TMoleculeFigures::Bond(int num) {
    if (num >= static_cast<int>(fbonds.size())) fbonds.resize(static_cast<std::size_t>(num) + 1);
    return fbonds[static_cast<std::size_t>(num)];
}

TSphere* TMoleculeFigures::AtomSphere(const TMolecule& mol, int num) const {
    // A lookup must not grow the table, so the range is tested here; after a renumbering the
    // pointer could belong to another atom.
    return !Renumbered(mol) && num >= 0 && num < static_cast<int>(fatoms.size()) ? fatoms[static_cast<std::size_t>(num)].sphere : nullptr;
}

TCylinder* TMoleculeFigures::BondCylinder(const TMolecule& mol, int num) const {
    return !Renumbered(mol) && num >= 0 && num < static_cast<int>(fbonds.size()) ? fbonds[static_cast<std::size_t>(num)].cyl : nullptr;
}

void TMoleculeFigures::CheckMaps(int num, const TAtom& atom) {
    TAtomFigures& e = Atom(num);
    // Style and light share one stamp, so a change of either drops both maps; OwnMap renders each
    // again when it is asked for.
    const std::uint64_t stamp = TStamp().Add(atom.FStyleStamp, flight).Value();
    if (e.mapstamp == stamp) return;
    e.map.reset();
    e.shmap.reset();
    e.mapstamp = stamp;
}

bool TMoleculeFigures::Renumbered(const TMolecule& mol) const { return fnumbering != mol.CurMolState.NumberingStamp; }

void TMoleculeFigures::ForgetFigures(const TMolecule& mol) {
    // Taking the present numbering stamp makes the emptied table valid again. The pointers are
    // dropped, not deleted, as the scene list owns the figures.
    fnumbering = mol.CurMolState.NumberingStamp;
    for (TAtomFigures& e : fatoms) e.sphere = nullptr;
    for (TBondFigures& e : fbonds) {
        e.figures.clear();
        e.cyl = nullptr;
    }
}

void TMoleculeFigures::Trim(int atomscount, int bondscount) {
    // Larger counts change nothing, because Atom and Bond add entries on demand; a negative count
    // empties the list.
    if (atomscount < static_cast<int>(fatoms.size())) fatoms.resize(static_cast<std::size_t>(std::max(atomscount, 0)));
    if (bondscount < static_cast<int>(fbonds.size())) fbonds.resize(static_cast<std::size_t>(std::max(bondscount, 0)));
}

void TMoleculeFigures::Clear(const TMolecule& mol) {
    fatoms.clear();
    fbonds.clear();
    fnumbering = mol.CurMolState.NumberingStamp;
}

TMoleculeFigures& MoleculeFigures(TScene& scene) { return scene.Figures; }

std::uint64_t OwnMapsLight(TPicture& pic) {
    TStamp stamp;
    // The mode flag is part of the stamp, so switching mixing on or off makes the own maps stale
    // even with unchanged schemes.
    stamp.Add(SphereMapLightStamp(pic), SchemesData.MixedSchemesMode);
    if (!SchemesData.MixedSchemesMode) return stamp.Value();
    for (int i = 0; i < SchemesData.SchemesCount && i < TSchemesData::MaxSchemes; ++i)
        if (const TScheme* s = SchemesData.schemes[static_cast<std::size_t>(i)].get()) AddToStamp(stamp, *s);
    return stamp.Value();
}

// ---- Atoms

const TSphereMap* AtomMap(TPicture& pic, TScene& scene, const TMolecule& mol, int atomnum) {
    using namespace atombondscene;
    const TAtom& a = *mol.atoms[atomnum];
    if (!DrawScheme(pic).enablelighting) return nullptr;
    // Own maps come before the selection test, since a shared selection map would lose the atom's
    // painted label.
    if (NeedsOwnMap(a)) return OwnMap(pic, scene, mol, atomnum, false);
    if (SelectedWithMaterial(pic, a)) return a.GraySelection ? GrayMapPointer(pic, scene) : SelWhiteMapPointer(pic, scene);
    return MapPointer(pic, scene, ElementOf(a.typ));
}

const TSphereMap* AtomShMap(TPicture& pic, TScene& scene, const TMolecule& mol, int atomnum) {
    using namespace atombondscene;
    const TAtom& a = *mol.atoms[atomnum];
    if (NeedsOwnMap(a)) return OwnMap(pic, scene, mol, atomnum, true);
    if (SelectedWithMaterial(pic, a)) return a.GraySelection ? GrayShMapPointer(pic, scene) : SelWhiteShMapPointer(pic, scene);
    return ShMapPointer(pic, scene, ElementOf(a.typ));
}

void GenerateAtomFigures(TPicture& pic, TScene& scene, TMolecule& mol, int atomnum) {
    using namespace atombondscene;
    TAtom& a = *mol.atoms[atomnum];
    MoleculeFigures(scene).ForgetIfRenumbered(mol);
    // The reference survives the map calls below: they ask the table for the same number, whose
    // entry already exists, so the vector does not grow.
    TSphere*& fsphere = MoleculeFigures(scene).Atom(atomnum).sphere;
    fsphere = nullptr;
    const TAtomTypeInfo inforce = StyleInForce(pic, a);
    const TCaptionData& caption = a.caption;
    const TVect& pos = a.pos;
    const TScheme& info = DrawScheme(pic);
    TAtomTypeInfo style;
    style.Assign(mol.ExtractModeData.ShownAsDummy(atomnum) ? info.atomsinfo[0] : inforce);
    if (mol.SceneParams.SmallAtoms) style.Radius *= mol.SceneParams.AtomSizeCoef;
    bool drawcaption = !caption.IsNil();
    // An atom about as thick as a single bond gets no painted label. With a bond radius of 0.15,
    // an atom of 0.17 loses its label and one of 0.30 keeps it.
    if (std::abs(info.bondsinfo[btSingle].Radius - style.Radius) <= 0.03) drawcaption = false;
    if (LabelsHiddenFor(scene, a.Selected)) drawcaption = false;
    const TSphereMap* shmap = infodata.GetDrawShadows(pic, mol) ? AtomShMap(pic, scene, mol, atomnum) : nullptr;
    if (caption.fOnAtom && drawcaption) {
        fsphere = AddLabeledSphereToFigures(pic, pos.x, pos.y, pos.z, style.Radius, NewId(pic), style.Surf, caption, style.FHideFrame,
                                            a.IgnoreSmallDigsForCaption || !caption.FSmallDigits, style.FHideFrame,
                                            AtomMap(pic, scene, mol, atomnum), shmap);
    } else {
        const TSphereMap* map = AtomMap(pic, scene, mol, atomnum);
        fsphere = AddSphereToFigures(pic, pos.x, pos.y, pos.z, style.Radius, NewId(pic), style.Surf, style.FHideFrame, map, shmap, true,
                                     info.GridOnAtoms || style.FWithEllipse);
    }
    // The radius test above is left out here, so a caption beside the atom stays even on atoms as
    // thin as their bonds.
    if (!caption.IsNil() && !caption.fOnAtom && !LabelsHiddenFor(scene, a.Selected)) GeneratePutingCaption(pic, fsphere, &a.caption);
    if (a.ShowVanSphere) {
        // This extra sphere is not recorded in the table, so AtomPointInSelf still answers for the
        // atom's ordinary sphere.
        AddSphereToFigures(pic, pos.x, pos.y, pos.z, a.GetVanRad(), NewId(pic), TranspYellowSurface(), false, VanMapPointer(pic, scene), nullptr, true,
                           false);
        pic.fullzbuffering = true;
    }
}

bool AtomPointInSelf(TScene& scene, const TMolecule& mol, int atomnum, double vx, double vy, double& z) {
    TSphere* fsphere = MoleculeFigures(scene).AtomSphere(mol, atomnum);
    return fsphere && fsphere->PointInSelf(vx, vy, z);
}

bool AtomWithinScreen(TPicture& pic, TScene& scene, const TMolecule& mol, int atomnum) {
    const TSphere* fsphere = MoleculeFigures(scene).AtomSphere(mol, atomnum);
    if (!fsphere) return false;
    const TVPos p = fsphere->MidVPos();
    const TDrawState& frame = pic.DrawState;
    // The centre alone is tested: a sphere that reaches into the picture from a centre outside it,
    // or on its border, gives false.
    return p.z > 0 && pic.Scenebegx < p.vx && p.vx < pic.Scenelastx && frame.Scenebegy < p.vy && p.vy < frame.Scenelasty;
}

// ---- Bonds

namespace atombondscene {

void AddBondCaption3d(TPicture& pic, const TCaptionData& caption, const TVect& a1, const TVect& a2) {
    AddCaptionToFigures(pic, caption.ftext, MidOfVects(a1, a2), caption.ffont, false, false, NewId(pic), 0.3 * caption.fSizeKoef,
                        caption.fpropsize, 0.1);
}

void GenerateFragmented(TPicture& pic, const TBond& b, std::vector<T3dfigure*>& ffigures, const TBondTypeInfo& st, const TVect& a1,
                        const TVect& a2, double r1, double r2) {
    const double d = Safe(CoordsDist(a1, a2));
    const double rad = st.Radius;
    // Lengths are fractions of the centre distance, and kl is the free part between the atoms.
    // With d = 2, r1 = r2 = 0.4 and rad = 0.09, kr is 0.045, kr1 0.2 and kl 0.6; that gives 4
    // spheres, a gap km of 0.06 and a step of 0.15, with centres at 0.26, 0.41, 0.56 and 0.71 of
    // the way.
    const double kr = rad / d, kr1 = r1 / d;
    const double kl = 1 - r1 / d - r2 / d;
    // Allowing three radii per sphere keeps a gap of at least one radius. Overlapping atoms give
    // no positive count and so no spheres, and the cap keeps a huge quotient within the range of
    // int.
    const int spnum = kr > 0 ? static_cast<int>(std::trunc(std::min(kl / kr / 3, 1e6))) : 0;
    if (spnum > 0) {
        const double km = kl / spnum - 2 * kr;
        const double step = 2 * kr + km;
        const std::uint16_t id = NewId(pic);
        const TVect dv = SubstrVects(a2, a1);
        for (int q = 0; q < spnum; ++q) {
            const TVect c = SumVects(a1, MultVect(dv, kr1 + km + q * step));
            ffigures.push_back(AddSimpleSphereToFigures(pic, c.x, c.y, c.z, rad, id, st.surf, true));
        }
    }
    const TCaptionData& caption = b.Caption();
    if (!caption.IsNil() && !b.SurfLabeled() && !ffigures.empty())
        AddCaptionToFigures(pic, caption.ftext, caption.ffont, caption.fpropsize, ffigures, 0.3 * caption.fSizeKoef);
}

} // namespace atombondscene

void GenerateBondFigures(TPicture& pic, TScene& scene, TMolecule& mol, int bondnum) {
    using namespace atombondscene;
    const TBond& b = *mol.bonds[static_cast<std::size_t>(bondnum)];
    const int Atom1 = b.Atom1, Atom2 = b.Atom2;
    TMoleculeFigures& table = MoleculeFigures(scene);
    table.ForgetIfRenumbered(mol);
    // fig1 and fig2 point into the vector, so it is grown for the higher number first. For atoms 2
    // and 7, fetching 2 and then growing for 7 could leave fig1 dangling.
    if (Atom1 >= 0 && Atom2 >= 0 && Atom1 < mol.AtomsCount && Atom2 < mol.AtomsCount) table.Atom(std::max(Atom1, Atom2));
    TAtomFigures* fig1 = Atom1 >= 0 && Atom1 < mol.AtomsCount ? &table.Atom(Atom1) : nullptr;
    TAtomFigures* fig2 = Atom2 >= 0 && Atom2 < mol.AtomsCount ? &table.Atom(Atom2) : nullptr;
    TBondFigures& own = table.Bond(bondnum);
    TCylinder*& fcyl = own.cyl;
    std::vector<T3dfigure*>& ffigures = own.figures;
    const TAtom* at1 = AtomAt(mol, Atom1);
    const TAtom* at2 = AtomAt(mol, Atom2);
    // Cleared ahead of the early returns, so a bond that is not drawn this time keeps no pointers
    // from an earlier build.
    fcyl = nullptr;
    ffigures.clear();
    if (!at1 || !at2) return;
    const TCaptionData& caption = b.Caption();
    const TVect a1 = at1->pos, a2 = at2->pos;
    const double r1 = StyleInForceSource(pic, *at1).Radius, r2 = StyleInForceSource(pic, *at2).Radius;
    bool capflag = !caption.IsNil() && caption.fOnAtom;
    if (scene.ShowLabelsOnSelectedAtomsOnly && !(at1->Selected && at2->Selected)) capflag = false;
    // This comes before the ShowBonds and visible tests, so a hidden bond gets its thin line
    // regardless of them. The line is not recorded, so BondPointInSelf does not find it.
    if (b.FHide) {
        if (capflag) AddBondCaption3d(pic, caption, a1, a2);
        TVect p1, p2;
        if (CountLineCoordsToAvoidSphereIntersection(a1, a2, p1, r1, r2, 0.1, p2)) AddSimpleLineToFigures(pic, p1, p2);
        return;
    }
    // The visible flags, and further down the atoms' spheres, are read from the table, so both
    // atoms must be handled before their bond.
    if (!mol.SceneParams.ShowBonds || !fig1->visible || !fig2->visible) return;
    const TBondTypeInfo& st = GetBondStyle(pic, mol, b);
    const double rad = st.Radius;
    if (st.F2dStyle) {
        const int foundnum = mol.FindBond(Atom1, Atom2);
        T2dLineType linetype = std::clamp<int>(st.F2dLineType, 0, 4);
        // Ring circles stand for the aromatic lines; other multiple bonds keep theirs.
        if (scene.CurrentMoleculeHasAromaticCycles && linetype == C2dLineArom) linetype = 1;
        const TVect orient = foundnum >= 0 ? mol.GetOrientPos(foundnum) : NilVect();
        AddComplexLineToFigures(pic, a1, a2, linetype, orient, st.F2dStick1Pen, st.F2dStick2Pen);
        // The line just added is the scene's last entry, so it must be fetched before the cylinder
        // below is added.
        TComplexLine* line = static_cast<TComplexLine*>(pic.scene[pic.numberoffigures - 1]);
        line->FAtom1 = Atom1;
        line->FAtom2 = Atom2;
        // The line itself is not recorded; this cylinder of the bond's radius gives
        // BondPointInSelf something to test.
        fcyl = AddCylinderToFigures(pic, a1, a2, 0, 0, rad, 0, BlackSurface(), BlackSurface(), 0, 0, true, false, false);
        if (capflag) AddBondCaption3d(pic, caption, a1, a2);
        return;
    }
    if (st.Style == notexist) return;
    if (st.Style == fragmented) {
        GenerateFragmented(pic, b, ffigures, st, a1, a2, r1, r2);
        return;
    }
    const int N = TScheme::SafeBondNumber(st.Number);
    double l1 = 0, l2 = 0;
    if (N == 1) {
        // The cylinder starts where its wall meets the sphere: r1 = 0.5 and rad = 0.3 give 0.4.
        // Starting at r1 would leave a gap around the rim.
        l1 = SafeSqrt(r1 * r1 - rad * rad);
        l2 = SafeSqrt(r2 * r2 - rad * rad);
        if (CoordsDist(a1, a2) - l1 - l2 < 0.01) return;
    } else {
        // For several cylinders the outermost wall counts, at the circle radius of SetCylsToRound
        // plus one cylinder radius. For N = 2 and rad = 0.1 that is 0.18, so an atom of radius 0.3
        // gives l1 = 0.24.
        const double off = rad + 0.8 * rad / std::sin(std::numbers::pi / N);
        l1 = SafeSqrt(r1 * r1 - off * off);
        l2 = SafeSqrt(r2 * r2 - off * off);
    }
    const tSurface surf1 = SurfaceInForce(pic, *at1), surf2 = SurfaceInForce(pic, *at2);
    tSurface col1 = st.surf, col2 = nilSurface();
    double kcol1 = 2.0, kmid = 0;
    if (st.Style == doublecylinder) {
        col1 = surf1;
        // Two atoms of one type without individual maps need just one colour. Otherwise the second
        // atom's surface is passed as well, with the division at 0.5.
        if (!(at1->typ == at2->typ && !AtomUsesIndividualMap(pic, *at1) && !AtomUsesIndividualMap(pic, *at2))) {
            col2 = surf2;
            kcol1 = 0.5;
            kmid = st.KInterColor;
        }
    }
    const bool transp = surf1.transparent || surf2.transparent || st.surf.transparent;
    std::vector<TVect> offsets;
    SetCylsToRound(rad, N, offsets);
    const TRotMatrix rot = MatrixToVect(SubstrVects(a2, a1));
    for (int q = 0; q < N; ++q) {
        // The offsets lie in the plane z = 0 and are turned to stand across the bond; a single
        // cylinder's offset is zero.
        const TVect off = N == 1 ? offsets[0] : RotateVect(offsets[q], rot);
        const TVect p1 = SumVects(a1, off), p2 = SumVects(a2, off);
        TCylinder* c;
        if (b.SurfLabeled() && N == 1)
            c = AddLabeledCylinderToFigures(pic, caption, p1, p2, l1, l2, rad, NewId(pic), col1, col2, kcol1, kmid, transp, true);
        else
            c = AddCylinderToFigures(pic, p1, p2, l1, l2, rad, NewId(pic), col1, col2, kcol1, kmid, false, transp, true);
        ffigures.push_back(c);
        // Neighbouring axes are 1.6 radii apart, less than the 2 radii at which cylinders just
        // touch, so they cut into each other.
        if (N > 1) c->Overlapping = true;
    }
    if (N == 1 && !ffigures.empty() && ffigures.back()->IsCylinder()) {
        fcyl = static_cast<TCylinder*>(ffigures.back());
        // With atom radii 0.3 and 0.5 the limit is 0.15, so a bond of radius 0.2 marks itself and
        // both spheres.
        if (rad > std::min(r1, r2) / 2) {
            fcyl->Overlapping = true;
            if (fig1->sphere) fig1->sphere->Overlapping = true;
            if (fig2->sphere) fig2->sphere->Overlapping = true;
        }
    }
    if (N > 1) {
        if (fig1->sphere) fig1->sphere->Overlapping = true;
        if (fig2->sphere) fig2->sphere->Overlapping = true;
    }
    if (caption.IsNil()) return;
    if (!caption.fOnAtom) {
        // The bond is const here, so its editable caption is reached through mol. Multiple and
        // dotted bonds have no fcyl to attach it to.
        if (fcyl) GeneratePutingCaption(pic, fcyl, &mol.bonds[static_cast<std::size_t>(bondnum)]->caption.Edit());
    } else if (!caption.fstyle3d && !ffigures.empty()) {
        AddCaptionToFigures(pic, caption.ftext, caption.ffont, caption.fpropsize, ffigures, 0.3 * caption.fSizeKoef);
    }
}

bool BondPointInSelf(TScene& scene, const TMolecule& mol, int bondnum, double vx, double vy, double& z) {
    TMoleculeFigures& table = MoleculeFigures(scene);
    // A recorded cylinder decides alone. For dotted and multiple bonds the first listed figure
    // that contains the pixel supplies z.
    if (TCylinder* fcyl = table.BondCylinder(mol, bondnum)) return fcyl->PointInSelf(vx, vy, z);
    // Bond does not check for negative numbers, and figures of an older numbering may belong to
    // another bond.
    if (bondnum < 0 || table.Renumbered(mol)) return false;
    for (T3dfigure* f : table.Bond(bondnum).figures)
        if (f && f->PointInSelf(vx, vy, z)) return true;
    return false;
}

void SetCylsToRound(double cylrad, int cylnum, std::vector<TVect>& cyls) {
    cylnum = TScheme::SafeBondNumber(cylnum);
    cyls.assign(static_cast<std::size_t>(cylnum), TVect{});
    if (cylnum == 1) return;
    // The factor 0.8 sets neighbours 1.6 radii apart for any count above one. Three cylinders of
    // radius 0.1 stand on a circle of radius 0.092 at 0, 120 and 240 degrees.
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
    // Each end moves inwards by radius plus gap. For centres 2 apart, radii 0.3 and 0.5 and a gap
    // of 0.1, pos1 is 0.4 from its centre and pos2 0.6 from its own.
    pos1 = SumVects(sphpos1, MultVect(d, (sphrad1 + gapdist) / len));
    pos2 = SubstrVects(sphpos2, MultVect(d, (sphrad2 + gapdist) / len));
    return true;
}
