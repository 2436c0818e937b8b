#include "molecule/atom_bond_objects.h"

#include "molecule/current_molecule.h"
#include "molecule/van_der_waals_radii.h"
#include "render/draw_frame.h"
#include "render/display_scheme.h"

std::function<const TScheme*(int slot)> MixedSchemeOfSlot;

TAtom::TAtom() {
    caption.Assign(DrawScheme().captionstyle);
    caption.ftext.clear();
}

const TAtomTypeInfo& TAtom::GetSourceStyle() const {
    if (FIndividStyle) return *FIndividStyle;
    return DrawScheme().atomsinfo[typ < kElementsCount ? typ : 0];
}

void TAtom::UpdateCurStyle() {
    const int el = typ < kElementsCount ? typ : 0;
    const TScheme* mixed = MixedSchemeOfSlot ? MixedSchemeOfSlot(FSchemeApplied) : nullptr;
    if (FIndividStyle) FCurStyle.Assign(*FIndividStyle);
    else if (mixed) FCurStyle.Assign(mixed->atomsinfo[el]);
    else FCurStyle.Assign(DrawScheme().atomsinfo[el]);
    if (Selected && !DrawScheme().SelectAtomsWithBorder) {
        const bool transparent = FCurStyle.Surf.transparent;
        FCurStyle.Surf = GraySelection ? GraySurface() : SelectSurface;
        FCurStyle.Surf.transparent = transparent;
    }
}

void TAtom::SetNewStyle(const TAtomTypeInfo& newstyle) {
    if (!FIndividStyle) FIndividStyle = std::make_unique<TAtomTypeInfo>();
    FIndividStyle->Assign(newstyle);
}

void TAtom::RestoreDefaultStyle() { FIndividStyle.reset(); }

bool TAtom::SetCaption(const TCaptionData& newcaption) {
    const bool changed = caption.ftext != newcaption.ftext;
    caption.Assign(newcaption);
    StyleChanged();
    return changed;
}

void TAtom::StyleChanged() {
    FreeMap();
    FreeShMap();
    ++FStyleVersion;
}

double TAtom::GetVanRad() const { return CurVanRadius(typ); }

TBond::TBond() = default;

void TBond::SetNewStyle(const TBondTypeInfo& newstyle) {
    if (!StyleInfo) StyleInfo = std::make_unique<TBondTypeInfo>();
    StyleInfo->Assign(newstyle);
}

bool TBond::IsWithAtom(int atomnum, int& otheratom) const {
    if (Atom1 == atomnum) {
        otheratom = Atom2;
        return true;
    }
    if (Atom2 == atomnum) {
        otheratom = Atom1;
        return true;
    }
    return false;
}

static int atombond_AtomType(int atomnum) {
    return atomnum >= 0 && atomnum < AtomsCount && atoms[atomnum] ? atoms[atomnum]->typ : -1;
}

bool TBond::HasDummyAtom() const { return atombond_AtomType(Atom1) == 0 || atombond_AtomType(Atom2) == 0; }
bool TBond::HasHydrogenAtom() const { return atombond_AtomType(Atom1) == 1 || atombond_AtomType(Atom2) == 1; }

TBondType BondOrderToType(double order) {
    if (order <= 0.55) return btHBond;
    if (order < 1.2) return btSingle;
    if (order < 1.65) return btAromatic;
    if (order < 2.5) return btDouble;
    return btTriple;
}
