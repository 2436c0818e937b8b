#include "molecule/fragment_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "molecule/bond_table.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "platform/random.h"

TFragments fragments;

namespace molfrag_detail {

constexpr int kAtomRecordBytes = 32;
constexpr int kBondRecordBytes = 12;
constexpr int kMaxDepth = 200;
// The smallest node: name count, flag and child count of an unnamed empty folder.
constexpr int kMinNodeBytes = 4 + 1 + 4;

[[noreturn]] void Broken(const std::string& what) {
    throw EQuorvantaError("The fragment library is damaged (" + what + ").");
}

} // namespace molfrag_detail

// ---- Tree

TFragmentNode::TFragmentNode(PFragmentData data, const std::string& name)
    : fWithData(data != nullptr), fname(name), fdata(std::move(data)) {}

TFragmentNode* TFragmentNode::AddSubItem(PFragmentData data, const std::string& name) {
    fsubitems.push_back(std::make_unique<TFragmentNode>(std::move(data), name));
    return fsubitems.back().get();
}

void TFragmentNode::Clear() {
    fname.clear();
    if (fWithData) {
        fdata.reset();
        fWithData = false;
    } else {
        fsubitems.clear();
    }
}

void TFragmentNode::DisposeDatas() {
    fdata.reset();
    for (auto& c : fsubitems) c->DisposeDatas();
}

void TFragmentNode::AddToStream(TStream& stream) const {
    stream.hfWriteString(fname);
    stream.hfWriteBoolean(fWithData);
    if (fWithData) {
        static const TFragmentData empty;
        const TFragmentData& d = fdata ? *fdata : empty;
        stream.hfWriteInt64(d.FirstBondType);
        stream.hfWriteInt64(std::int64_t(d.atoms.size()));
        for (const auto& a : d.atoms) {
            std::uint8_t rec[molfrag_detail::kAtomRecordBytes] = {};
            rec[0] = a.typ;
            const double xyz[3] = {a.pos.x, a.pos.y, a.pos.z};
            std::memcpy(rec + 8, xyz, 24);
            stream.WriteBuffer(rec, sizeof rec);
        }
        stream.hfWriteInt64(std::int64_t(d.bonds.size()));
        for (const auto& b : d.bonds) {
            std::uint8_t rec[molfrag_detail::kBondRecordBytes] = {};
            rec[0] = b.typ;
            const std::int32_t ab[2] = {b.atom1, b.atom2};
            std::memcpy(rec + 4, ab, 8);
            stream.WriteBuffer(rec, sizeof rec);
        }
    } else {
        stream.hfWriteInteger(std::int32_t(fsubitems.size()));
        for (const auto& c : fsubitems) c->AddToStream(stream);
    }
}

void TFragmentNode::LoadFromStream(TStream& stream) { LoadFromStreamDepth(stream, 0); }

void TFragmentNode::LoadFromStreamDepth(TStream& stream, int depth) {
    using namespace molfrag_detail;
    if (depth > kMaxDepth) Broken("folders nested too deep");
    Clear();
    fname = stream.hfReadString();
    fWithData = stream.hfReadBoolean();
    if (fWithData) {
        auto d = std::make_shared<TFragmentData>();
        const std::int64_t firstbond = stream.hfReadInt64();
        if (firstbond < -1 || firstbond > btHBond) Broken("attachment bond type");
        d->FirstBondType = static_cast<signed char>(firstbond);
        const std::int64_t natoms = stream.hfReadInt64();
        stream.CheckCountFits(natoms, kAtomRecordBytes, "fragment atoms");
        d->atoms.resize(std::size_t(natoms));
        for (auto& a : d->atoms) {
            std::uint8_t rec[kAtomRecordBytes];
            stream.ReadBuffer(rec, sizeof rec, "a fragment atom");
            if (rec[0] >= kElementsCount) Broken("element index");
            a.typ = rec[0];
            double xyz[3];
            std::memcpy(xyz, rec + 8, 24);
            a.pos = TVect{xyz[0], xyz[1], xyz[2]};
        }
        const std::int64_t nbonds = stream.hfReadInt64();
        stream.CheckCountFits(nbonds, kBondRecordBytes, "fragment bonds");
        d->bonds.resize(std::size_t(nbonds));
        for (auto& b : d->bonds) {
            std::uint8_t rec[kBondRecordBytes];
            stream.ReadBuffer(rec, sizeof rec, "a fragment bond");
            std::int32_t ab[2];
            std::memcpy(ab, rec + 4, 8);
            if (ab[0] < 0 || ab[1] < 0 || ab[0] >= natoms || ab[1] >= natoms) Broken("bond atoms");
            b.typ = rec[0];
            b.atom1 = ab[0];
            b.atom2 = ab[1];
        }
        fdata = std::move(d);
    } else {
        const std::int32_t count = stream.hfReadInteger();
        stream.CheckCountFits(count, kMinNodeBytes, "fragment folders");
        for (int i = 0; i < count; ++i) {
            auto child = std::make_unique<TFragmentNode>(nullptr, std::string());
            child->LoadFromStreamDepth(stream, depth + 1);
            fsubitems.push_back(std::move(child));
        }
    }
}

void TFragments::Clear() {
    TFragmentNode::Clear();
    HasChanges = true;
}

std::string TFragments::SaveToBytes() const {
    TMemoryStream s;
    AddToStream(s);
    return std::string(s.Bytes().begin(), s.Bytes().end());
}

void TFragments::LoadFromBytes(const std::string& bytes) {
    TMemoryStream s(bytes);
    // Read into a scratch tree so that a broken file leaves the library as it was.
    TFragmentNode fresh(nullptr, std::string());
    fresh.LoadFromStream(s);
    fname = fresh.fname;
    fWithData = fresh.fWithData;
    fdata = std::move(fresh.fdata);
    fsubitems = std::move(fresh.fsubitems);
}

void TFragments::LoadFromFile(const std::string& filename) {
    std::ifstream f(filename, std::ios::binary);
    if (!f) throw EQuorvantaError("Cannot open file \"" + filename + "\".");
    LoadFromBytes(std::string(std::istreambuf_iterator<char>(f), {}));
}

void TFragments::LoadFromFile() {
    const auto p = qv::Paths::FindDataFile("Fragments2.bin");
    if (p.empty()) throw EQuorvantaError("Cannot open file \"Fragments2.bin\".");
    LoadFromFile(p.string());
}

void TFragments::SaveToFile(const std::string& filename) const {
    SafeSaveStream(filename, [&](TStream& s) { AddToStream(s); });
}

void TFragments::SaveToFile() const { SaveToFile(qv::Paths::UserFile("Fragments2.bin").string()); }

bool LoadFragmentsLibrary() {
    try {
        fragments.LoadFromFile();
        return true;
    } catch (const std::exception& e) {
        fragments.TFragmentNode::Clear();
        fragments.fname = "All fragments";
        qv::GetNotifier().ShowMessage(std::string(e.what()) + " The fragment library starts empty.",
                                      qv::MessageKind::Warning);
        return false;
    }
}

void SaveFragmentsLibraryIfChanged() {
    if (fragments.HasChanges) fragments.SaveToFile();
}

// ---- Fragment records

TFragmentData CopyFragment(const TFragmentData& fragment) { return fragment; }

void MoveFragmentCoords(TFragmentData& fragment, const TVect& addvect) {
    for (auto& a : fragment.atoms) a.pos = SumVects(a.pos, addvect);
}

void RotateFragmentCoords(TFragmentData& fragment, const TRotMatrix& rotmatrix) {
    for (auto& a : fragment.atoms) a.pos = RotateVect(a.pos, rotmatrix);
}

void SwapAtomsInFragment(TFragmentData& fragment, int atom1, int atom2) {
    const int n = int(fragment.atoms.size());
    if (atom1 == atom2 || atom1 < 0 || atom2 < 0 || atom1 >= n || atom2 >= n) return;
    std::swap(fragment.atoms[atom1], fragment.atoms[atom2]);
    for (auto& b : fragment.bonds)
        for (int* end : {&b.atom1, &b.atom2}) {
            if (*end == atom1)
                *end = atom2;
            else if (*end == atom2)
                *end = atom1;
        }
}

void FreeFragment(TFragmentData& fragment) {
    fragment.atoms.clear();
    fragment.bonds.clear();
}

std::string FragmentName(const TFragmentData& fragment) {
    EnsureChemDataReady(); // the element order of formulas
    std::array<int, kElementsCount> counts{};
    for (const auto& a : fragment.atoms)
        if (a.typ != 0) ++counts[a.typ];
    std::string s = fragment.FirstBondType >= 0 ? "-" : "";
    for (int e : AtomTypesOrder()) {
        if (e <= 0 || e >= kElementsCount || counts[e] == 0) continue;
        s += AtomTypeName(e);
        if (counts[e] > 1) s += std::to_string(counts[e]);
        counts[e] = 0;
    }
    return s;
}

static double molfragBondLength(int typ1, int typ2, signed char firstbond) {
    return FindBondLength(typ1, typ2, TBondType(firstbond));
}

TVect FragmentsCenter(const TFragmentData& fragment) {
    if (fragment.atoms.empty()) return {};
    TVect s;
    for (const auto& a : fragment.atoms) s = SumVects(s, a.pos);
    if (fragment.FirstBondType >= 0) s.z -= molfragBondLength(0, fragment.atoms[0].typ, fragment.FirstBondType);
    return MultVect(s, 1.0 / double(fragment.atoms.size()));
}

// ---- On a molecule

bool GetSelectedFragment(const TMolecule& mol, TFragmentData& res) {
    if (mol.selected.selnum == 0) return false;
    const std::vector<int> sel = mol.selected.GetAsIntArray();
    std::vector<int> list = sel;
    std::vector<int> bondlist = mol.BondsInGroup(sel, false);
    for (int b : bondlist)
        for (int a : {mol.bonds[b]->Atom1, mol.bonds[b]->Atom2})
            if (std::find(list.begin(), list.end(), a) == list.end()) list.push_back(a);
    const int att = sel[0];
    std::vector<int> outside;
    for (int n : mol.FirstBondedAtoms(att, true))
        if (std::find(sel.begin(), sel.end(), n) == sel.end()) outside.push_back(n);
    TFragmentData f;
    TVect orient;
    if (!outside.empty()) {
        const int partner = outside[qv::GetRandom().NextInt(int(outside.size()))];
        // The partner is in the list only when a bond of the group reaches it (not over a hydrogen bond).
        if (auto it = std::find(list.begin(), list.end(), partner); it != list.end()) list.erase(it);
        const int pb = mol.FindBond(att, partner);
        f.FirstBondType = static_cast<signed char>(pb >= 0 ? mol.bonds[pb]->Typ : btSingle);
        // The partner is not stored: every bond to it leaves with it.
        std::erase_if(bondlist, [&](int b) { return mol.bonds[b]->Atom1 == partner || mol.bonds[b]->Atom2 == partner; });
        orient = SubstrVects(mol.atoms[att]->pos, mol.atoms[partner]->pos);
    } else {
        auto& rnd = qv::GetRandom();
        orient = TVect{(rnd.Next() - 0.5) * 1e-10, (rnd.Next() - 0.5) * 1e-10, (rnd.Next() - 0.5) * 1e-10};
        for (std::size_t i = 1; i < sel.size(); ++i) orient = SumVects(orient, SubstrVects(mol.atoms[sel[i]]->pos, mol.atoms[att]->pos));
        f.FirstBondType = -1;
    }
    orient = NormalizedVect(orient);
    std::vector<int> newnum(mol.AtomsCount, -1);
    const TVect origin = mol.atoms[att]->pos;
    const TRotMatrix m = UnderMatrixToVect(orient);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int a = list[i];
        const bool issel = std::find(sel.begin(), sel.end(), a) != sel.end();
        TFragmentAtomInfo ai;
        ai.typ = issel ? mol.atoms[a]->typ : 0;
        ai.pos = RotateVect(SubstrVects(mol.atoms[a]->pos, origin), m);
        f.atoms.push_back(ai);
        newnum[a] = int(i);
    }
    for (int b : bondlist) f.bonds.push_back({mol.bonds[b]->Typ, newnum[mol.bonds[b]->Atom1], newnum[mol.bonds[b]->Atom2]});
    const int attpos = newnum[att];
    SwapAtomsInFragment(f, 0, attpos);
    res = std::move(f);
    return true;
}

TVect FindBestOrient(const TMolecule& mol, int centatomnum, const std::vector<int>& connectedatoms) {
    auto& rnd = qv::GetRandom();
    auto randomvect = [&] { return TVect{rnd.Next(), rnd.Next(), rnd.Next()}; };
    const TVect c = mol.AtomCoord(centatomnum);
    std::vector<TVect> u;
    for (int a : connectedatoms) u.push_back(NormalizedVect(SubstrVects(mol.AtomCoord(a), c)));
    if (u.empty()) return NormalizedVect(randomvect());
    TVect s;
    for (const auto& v : u) s = SumVects(s, v);
    if (s.VectRad() >= 1e-5) return NormalizedVect(MinVect(s));
    if (u.size() == 2) {
        const TVect z{0, 0, 1};
        if (VectMult(u[0], z).VectRad() < 1e-5) return TVect{1, 0, 0};
        return NormalizedVect(RotateVect(TVect{1, 0, 0}, MatrixToRotateVect(z, u[0])));
    }
    s = TVect{};
    for (std::size_t i = 0; i < u.size(); ++i)
        for (std::size_t j = i + 1; j < u.size(); ++j) {
            const TVect cr = VectMult(u[i], u[j]);
            if (cr.VectRad() > 1e-4) s = SumVects(s, NormalizedVect(cr));
        }
    if (s.VectRad() < 1e-5) s = randomvect();
    return NormalizedVect(s);
}

void PutCountedFragment(TMolecule& mol, const TFragmentData& fragment) {
    const int base = mol.AtomsCount;
    for (const auto& a : fragment.atoms) mol.AddAtom(a.pos, a.typ);
    for (const auto& b : fragment.bonds) mol.AddBond(b.atom1 + base, b.atom2 + base, b.typ);
}

void PutCountedConnectedFragment(TMolecule& mol, const TFragmentData& fragment, int atomnum) {
    const int first = mol.AtomsCount;
    PutCountedFragment(mol, fragment);
    if (fragment.FirstBondType >= 0 && !fragment.atoms.empty()) mol.AddBond(atomnum, first, fragment.FirstBondType);
}

void PutConnectedFragment(TMolecule& mol, const TFragmentData& fragment, int atomnum) {
    if (atomnum < 0 || atomnum >= mol.AtomsCount || fragment.atoms.empty()) return;
    TFragmentData copy = fragment;
    int target = atomnum;
    TVect direction;
    const int bonded = mol.FirstBondedAtom(target);
    if (mol.atoms[target]->typ <= 1 && bonded >= 0 && copy.FirstBondType >= 0) {
        direction = SubstrVects(mol.atoms[target]->pos, mol.atoms[bonded]->pos);
        mol.RemoveAtom(target);
        target = bonded > target ? bonded - 1 : bonded;
    } else {
        direction = FindBestOrient(mol, target, mol.FirstBondedAtoms(target, true));
    }
    const double d = copy.FirstBondType < 0 ? 1.5 : molfragBondLength(mol.atoms[target]->typ, copy.atoms[0].typ, copy.FirstBondType);
    MoveFragmentCoords(copy, TVect{0, 0, d});
    RotateFragmentCoords(copy, MatrixToVect(direction));
    MoveFragmentCoords(copy, mol.atoms[target]->pos);
    PutCountedConnectedFragment(mol, copy, target);
}

void PutConnectedAtom(TMolecule& mol, int typ, int atomnum) {
    TFragmentData f;
    f.FirstBondType = btSingle;
    f.atoms.push_back({TAtomType(std::clamp(typ, 0, kElementsCount - 1)), TVect{}});
    PutConnectedFragment(mol, f, atomnum);
}

void PutFragment(TMolecule& mol, const TFragmentData& fragment, const TVect& pos) {
    TFragmentData copy = fragment;
    const TVect c = FragmentsCenter(fragment);
    MoveFragmentCoords(copy, SubstrVects(pos, c));
    const int first = mol.AtomsCount;
    if (fragment.FirstBondType >= 0 && !fragment.atoms.empty()) {
        const double d = molfragBondLength(0, fragment.atoms[0].typ, fragment.FirstBondType);
        mol.AddAtom(SumVects(TVect{0, 0, -d}, SubstrVects(pos, c)), 0);
    }
    PutCountedFragment(mol, copy);
    if (fragment.FirstBondType >= 0 && !fragment.atoms.empty()) mol.AddBond(first, first + 1, fragment.FirstBondType);
}
