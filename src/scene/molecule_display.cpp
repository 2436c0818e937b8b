#include "scene/molecule_display.h"

#include "molecule/current_molecule.h"
#include "render/draw_frame.h"
#include "render/display_scheme.h"
#include "scene/molecule_view.h"
#include "scene/scheme_list_state.h"

const TAtomTypeInfo& GetSourceStyle(TPicture& pic, const TAtom& a) {
    if (a.FIndividStyle) return *a.FIndividStyle;
    return DrawScheme(pic).atomsinfo[a.typ < kElementsCount ? a.typ : 0];
}

const TAtomTypeInfo& StyleInForceSource(TPicture& pic, const TAtom& a) {
    const int el = a.typ < kElementsCount ? a.typ : 0;
    if (a.FIndividStyle) return *a.FIndividStyle;
    if (const TScheme* mixed = MixedSchemeOfSlot(a.FSchemeApplied)) return mixed->atomsinfo[el];
    return DrawScheme(pic).atomsinfo[el];
}

tSurface SurfaceInForce(TPicture& pic, const TAtom& a) {
    tSurface surf = StyleInForceSource(pic, a).Surf;
    if (a.Selected && !DrawScheme(pic).SelectAtomsWithBorder) {
        const bool transparent = surf.transparent;
        surf = a.GraySelection ? GraySurface() : pic.SelectSurface;
        surf.transparent = transparent;
    }
    return surf;
}

TAtomTypeInfo StyleInForce(TPicture& pic, const TAtom& a) {
    TAtomTypeInfo style;
    style.Assign(StyleInForceSource(pic, a));
    style.Surf = SurfaceInForce(pic, a);
    return style;
}

bool AtomUsesIndividualMap(TPicture& pic, const TAtom& a) {
    if (!a.Selected) return a.FIndividStyle != nullptr;
    return a.FIndividStyle != nullptr || !DrawScheme(pic).SelectAtomsWithBorder;
}

const TBondTypeInfo& GetBondStyle(TPicture& pic, const TMolecule& mol, const TBond& b) {
    if (b.StyleInfo) return *b.StyleInfo;
    const int bt = b.Typ < SchemeBondTypesCount ? b.Typ : btSingle;
    if (SchemesData.MixedSchemesMode) {
        auto atomat = [&mol](int num) { return num >= 0 && num < mol.AtomsCount ? mol.atoms[num].get() : nullptr; };
        const TAtom* a1 = atomat(b.Atom1);
        const TAtom* a2 = atomat(b.Atom2);
        if (a1 && a2 && a1->FSchemeApplied == a2->FSchemeApplied && a1->FSchemeApplied != SchemesData.curscheme &&
            a1->FSchemeApplied >= 0 && a1->FSchemeApplied < SchemesData.SchemesCount && SchemesData.schemes[a1->FSchemeApplied])
            return SchemesData.schemes[a1->FSchemeApplied]->bondsinfo[bt];
    }
    return DrawScheme(pic).bondsinfo[bt];
}

std::string GetVariValueAsText(TPicture& pic, const TMolecule& mol, const TVariInfo& vari) {
    const TVariesStyle& st = DrawScheme(pic).StructParamsStyle;
    return mol.GetVariValueAsText(vari, vari.typ == vtRange ? st.DigNumLen : st.DigNumAng);
}

namespace moleculedisplay_detail {
TAutoLabelRules AutoLabelRulesOf(const TScheme& s) {
    TAutoLabelRules r;
    r.AutoLabelsOnAtoms = s.AutoLabelsOnAtoms;
    r.AddHydrogensToLabels = s.AddHydrogensToLabels;
    r.AddAtomToLabelsTypes = s.AddAtomToLabelsTypes;
    r.AddHydrogensToCarbonsOnly = s.AddHydrogensToCarbonsOnly;
    r.HideCertainCaptionsOnAtoms = s.HideCertainCaptionsOnAtoms;
    r.CertainCaptionsOnAtomsToHide = s.CertainCaptionsOnAtomsToHide;
    r.HideCertainFragments = s.HideCertainFragments;
    r.CertainFrasgmentsToHide = s.CertainFrasgmentsToHide;
    return r;
}
} // namespace moleculedisplay_detail

void TakeSchemeLabels(TPicture& pic, TMolecule& mol) {
    const TScheme& s = DrawScheme(pic);
    mol.SchemeLabels.Style.AssignPropsOnly(s.captionstyle);
    // Only the switch is kept when labels are off.
    mol.SchemeLabels.Auto = s.AutoLabelsOnAtoms ? moleculedisplay_detail::AutoLabelRulesOf(s) : TAutoLabelRules{};
}
