/*
 * Manages the individual styles and labels of atoms and bonds and answers which atoms a bond
 * joins. Style records are created on first use, and no record means the default style. Atom
 * stamps tell caches when to redraw, while bond labels share one record until an edit forces a
 * copy.
 */
#include "molecule/atom_bond_objects.h"

#include "molecule/current_molecule.h"
#include "molecule/van_der_waals_radii.h"

#include <atomic>

namespace {
// The counter is raised before it is returned, so stamps start at 1, and being atomic it gives
// distinct values across threads.
std::uint64_t NewStyleStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
} // namespace

TAtom::TAtom() : FStyleStamp(NewStyleStamp()) {}

void TAtom::SetNewStyle(const TAtomTypeInfo& newstyle) {
    if (!FIndividStyle) FIndividStyle = std::make_unique<TAtomTypeInfo>();
    FIndividStyle->Assign(newstyle);
}

void TAtom::RestoreDefaultStyle() { FIndividStyle.reset(); }

// The stamp is renewed even when the text is equal, because other caption properties may differ;
// the result reports the text alone.
bool TAtom::SetCaption(const TCaptionData& newcaption) {
    const bool changed = caption.ftext != newcaption.ftext;
    caption.Assign(newcaption);
    StyleChanged();
    return changed;
}

void TAtom::StyleChanged() { FStyleStamp = NewStyleStamp(); }

double TAtom::GetVanRad() const { return CurVanRadius(typ); }

const TCaptionData& TBondCaption::Default() {
    static const TCaptionData empty;
    return empty;
}

// Writing to a record held by several labels would change them all, hence the copy when the use
// count exceeds 1.
TCaptionData& TBondCaption::Edit() {
    if (!frec) frec = std::make_shared<TCaptionData>();
    else if (frec.use_count() > 1) frec = std::make_shared<TCaptionData>(*frec);
    return *frec;
}

void TBondCaption::SetText(const std::string& text) {
    if (text == Get().ftext) return;
    Edit().ftext = text;
}

// A label without text adopts the shared record itself; one with text copies only the properties
// into its own.
void TBondCaption::SetProps(const std::shared_ptr<TCaptionData>& style) {
    if (Get().ftext.empty()) frec = style;
    else Edit().AssignPropsOnly(*style);
}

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

// When both ends are shared, the second test wins and commonatom is Atom2.
bool TBond::ConnectedWithBond(const TMolecule& mol, int bondnum, int& commonatom) const {
    if (bondnum < 0 || bondnum >= mol.BondsCount || !mol.bonds[bondnum]) return false;
    const TBond& other = *mol.bonds[bondnum];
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

// An invalid atom gives -1, which cannot be taken for a dummy atom (0) or hydrogen (1).
static int atombond_AtomType(const TMolecule& mol, int atomnum) {
    return atomnum >= 0 && atomnum < mol.AtomsCount && mol.atoms[atomnum] ? mol.atoms[atomnum]->typ : -1;
}

bool TBond::HasDummyAtom(const TMolecule& mol) const {
    return atombond_AtomType(mol, Atom1) == 0 || atombond_AtomType(mol, Atom2) == 0;
}
bool TBond::HasHydrogenAtom(const TMolecule& mol) const {
    return atombond_AtomType(mol, Atom1) == 1 || atombond_AtomType(mol, Atom2) == 1;
}

TBondType BondOrderToType(double order) {
    if (order <= 0.55) return btHBond;
    if (order < 1.2) return btSingle;
    if (order < 1.65) return btAromatic;
    if (order < 2.5) return btDouble;
    return btTriple;
}
