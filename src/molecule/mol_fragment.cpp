#include "molecule/mol_fragment.h"

#include "foundation/simple_helpers.h"
#include "molecule/bond_table.h"
#include "platform/clipboard.h"

bool TFragment::IsRadical() const {
    return !FWasRadical && FAtomsCount >= 2 && FAtoms[0].AtomType == 0 && GetFirstBondedAtom(0, false) >= 0;
}

TBondType TFragment::FirstBond() const {
    if (FAtomsCount == 0 || FAtoms[0].AtomType != 0) return btSingle;
    for (int i = 0; i < FBondsCount; ++i)
        if (FBonds[i].atom1 == 0 || FBonds[i].atom2 == 0) return FBonds[i].bondtype;
    return btSingle;
}

int TFragment::FragmentBondOrder() const {
    if (FAtomsCount == 0 || FAtoms[0].AtomType != 0) return 0;
    int n = 0;
    for (int i = 0; i < FBondsCount; ++i)
        if (FBonds[i].atom1 == 0 || FBonds[i].atom2 == 0) ++n;
    return n;
}

std::vector<int> TFragment::FirstAtoms() const {
    if (IsRadical()) return FirstBondedAtoms(0, false);
    return {0};
}

std::string TFragment::GetFragmentName() const {
    int order = FragmentBondOrder();
    std::string prefix = order == 1 ? "-" : (order >= 2 ? "=" : "");
    return prefix + GetName(true);
}

void TFragment::CopyToClipboard() const {
    std::vector<std::string> lines = WriteToStrings(true);
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) s += "\r\n";
        s += lines[i];
    }
    qv::GetClipboard().SetText(s);
}

void TFragment::PasteFromClipboard() {
    try {
        TMolData::PasteFromClipboard();
    } catch (const std::exception&) {
        throw EQuorvantaError("Incorrect fragment text");
    }
}

// ---- Attaching fragments to a molecule

void TMolData::AddCountedFragment(const TMolData& fragment, int bondednum, const std::vector<int>& bondednumsinfrag) {
    int old = FAtomsCount;
    for (int i = 0; i < fragment.FAtomsCount; ++i) AddAtom(fragment.FAtoms[i].AtomType, fragment.FAtoms[i].Pos);
    for (int i = 0; i < fragment.FBondsCount; ++i) {
        const TBondInfo& b = fragment.FBonds[i];
        AddBondCheck(b.bondtype, b.atom1 + old, b.atom2 + old, false);
    }
    if (bondednum != -1)
        for (int a : bondednumsinfrag) AddBond(btSingle, bondednum, a + old);
}

void TMolData::AddFreeFragment(const TMolData& fragment, const TVect& pos) {
    TMolData copy = fragment;
    TVect c = copy.CoordCenter();
    copy.MoveCoords(TVect{pos.x - c.x, pos.y - c.y, pos.z - c.z});
    AddCountedFragment(copy, -1, {});
}

void TMolData::AddConnectedFragment(const TFragment& fragment, int atomnum) {
    TFragment copy = fragment;
    const bool radical = copy.IsRadical();
    int connection = atomnum;
    TVect direction;
    if (FAtoms[atomnum].AtomType < 2 && GetAtomBondedTo(atomnum) >= 0 && radical) {
        connection = GetAtomBondedTo(atomnum);
        const TVect& pa = FAtoms[atomnum].Pos;
        const TVect& pc = FAtoms[connection].Pos;
        direction = TVect{pa.x - pc.x, pa.y - pc.y, pa.z - pc.z};
        DeleteAtom(atomnum);
        if (connection > atomnum) --connection;
    } else {
        direction = FindBestOrientFromAtom(atomnum);
    }
    double d = radical ? FindBondLength(FAtoms[connection].AtomType, copy.FAtoms[1].AtomType, copy.FirstBond()) : 2.5;
    copy.MoveCoords(TVect{0, 0, d});
    copy.RotateCoords(MatrixToVect(direction));
    copy.MoveCoords(FAtoms[connection].Pos);
    if (radical) {
        copy.FWasRadical = true;
        copy.DeleteAtom(0);
    } else {
        connection = -1;
    }
    AddCountedFragment(copy, connection, copy.FirstAtoms());
}

void TMolData::AddAtomToAtom(int atomtype, int atomnum) {
    TFragment f;
    f.AddAtom(0, TVect{1, 0, 0});
    f.AddAtom(atomtype, TVect{0, 0, 0});
    f.AddBond(btSingle, 0, 1);
    AddFragmentToAtom(f, atomnum);
}
