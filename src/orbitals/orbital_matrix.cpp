/*
 * Manages one orbital set: a coefficient table with a row per AO and a column per MO, plus a
 * record for each row and column. SetCount sizes the table, and after it is filled AssignBasisData
 * or AssignMoldenBasisData walks the basis shells and gives each its run of rows. Conversion to
 * Cartesian functions and the reordering methods rely on the rows following the shells in that
 * order. MatExisting is cleared when rows and shells do not match, and FOrbTypesSet protects AO
 * types that are already known from being replaced.
 */
#include "orbitals/orbital_matrix.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_helpers.h"
#include "molecule/chem_data.h"
#include "orbitals/orbital_list.h"
#include "results/job_data.h"
#include "results/step_geometry.h"

namespace orbmatrix {

// Lowers letters up to the first space only, so "Alpha MOs" becomes "alpha MOs".
std::string LowerFirstWord(const std::string& s) {
    std::string r = s;
    for (char& c : r) {
        if (c == ' ') break;
        c = LowerAsciiChar(c);
    }
    return r;
}

// Maps a position within a Cartesian f, g or h shell to the function number used here. Null for
// other types means that position and number agree.
const int* CartOrderTable(int type) {
    switch (type) {
    case 3: return FOrbsGaussOrder;
    case 4: return GOrbsGaussOrder;
    case 5: return HOrbsGaussOrder;
    default: return nullptr;
    }
}

} // namespace orbmatrix

void NameMOs(TOrbitalsMatrix& m, const std::string& prefix, const std::string& briefprefix, int maxnum) {
    for (TMolOrbitalRec& r : m.FMolOrbitalsData) {
        // orbnum counts from 0, while the names count from 1.
        const std::string n = UniformNumberString(r.orbnum + 1, maxnum);
        r.name = prefix + n;
        r.briefname = briefprefix + n;
    }
}

void NameMOs(TOrbitalsMatrix& m, const std::string& prefix, const std::string& briefprefix) {
    // The last column is taken to have the highest number: an orbnum of 119 there gives 120. An
    // empty set uses 1.
    const int maxnum = m.FXCount > 0 ? m.MO(m.FXCount - 1).orbnum + 1 : 1;
    NameMOs(m, prefix, briefprefix, maxnum);
}

// Drops the data but keeps the links to basis, centers and list and the spin and normal flags, so
// a bound set can be resized without binding it again.
void TOrbitalsMatrix::Clear() {
    FCoefs.clear();
    FCoefs.shrink_to_fit();
    FAtomOrbitalsData.clear();
    FMolOrbitalsData.clear();
    FXCount = 0;
    FYCount = 0;
    MatExisting = false;
    FOrbTypesSet = false;
}

void TOrbitalsMatrix::SetCount(int mocount, int aocount) {
    Clear();
    FXCount = std::max(0, mocount);
    FYCount = std::max(0, aocount);
    // The factors are widened before multiplying, since 50000 by 50000 would overflow a 32-bit
    // int.
    FCoefs.assign(size_t(FXCount) * size_t(FYCount), 0.0);
    FAtomOrbitalsData.assign(size_t(FYCount), TAtomOrbitalRec{});
    FMolOrbitalsData.assign(size_t(FXCount), TMolOrbitalRec{});
}

// Copies labels and links without any data or sizes. The links are those of the source, so a list
// that takes the copy in must bind it afterwards.
void TOrbitalsMatrix::QuickAssignWithoutCoefs(const TOrbitalsMatrix& other) {
    FSecName = other.FSecName;
    FBasisData = other.FBasisData;
    FCenters = other.FCenters;
    MatExisting = other.MatExisting;
    FParentGeometry = other.FParentGeometry;
    FParentMatrixList = other.FParentMatrixList;
    FOutputType = other.FOutputType;
    FIsBeta = other.FIsBeta;
    FIsNormal = other.FIsNormal;
}

void TOrbitalsMatrix::Assign(const TOrbitalsMatrix& other) {
    if (&other == this) return;
    QuickAssignWithoutCoefs(other);
    FXCount = other.FXCount;
    FYCount = other.FYCount;
    FCoefs = other.FCoefs;
    FAtomOrbitalsData = other.FAtomOrbitalsData;
    FMolOrbitalsData = other.FMolOrbitalsData;
    FIsInitial = other.FIsInitial;
    FSignificantReadError = other.FSignificantReadError;
    FSourceBeg = other.FSourceBeg;
    FSourceLast = other.FSourceLast;
    FOrbTypesSet = other.FOrbTypesSet;
}

TJobData* TOrbitalsMatrix::ParentJob() const { return FParentGeometry ? FParentGeometry->FParentJob : nullptr; }

// The flag is kept on the set as well as on the job, and UpdateExisting of the list reads it from
// the set.
void TOrbitalsMatrix::MarkSignificantReadError() {
    FSignificantReadError = true;
    if (TJobData* job = ParentJob()) job->FSignificantReadError = true;
}

// Gives each shell the next AOCount() rows. With s, p and Cartesian d shells the runs are row 0,
// rows 1-3 and rows 4-9. If only 9 rows exist, the d shell would end at 10, so the walk stops and
// MatExisting is cleared; overflowerror decides whether that also counts as a read error.
// Spherical flags of the shells must be final before the call, because they change AOCount().
void TOrbitalsMatrix::LinkShells(bool alwayssettypes, bool overflowerror) {
    int pos = 0;
    const int shells = FBasisData->FuncsCount();
    for (int k = 0; k < shells; ++k) {
        const TBasisShell& s = FBasisData->Func(k);
        const int n = s.AOCount();
        if (pos + n > FYCount) {
            MatExisting = false;
            if (overflowerror) MarkSignificantReadError();
            return;
        }
        for (int i = 0; i < n; ++i) {
            TAtomOrbitalRec& ao = AO(pos + i);
            ao.basisfunc = k;
            ao.shellnum = k;
            // Types read from labels are kept unless the caller wants them derived from the
            // position in the shell.
            if (alwayssettypes || !FOrbTypesSet) ao.orbtype = {static_cast<TOrbitalTypeNum>(s.PrimType), i, s.finternal};
        }
        pos += n;
    }
    FOrbTypesSet = true;
    // Rows left over after the last shell also mean that table and basis do not belong together.
    if (pos < FYCount) MatExisting = false;
}

void TOrbitalsMatrix::AssignBasisData() {
    if (!FBasisData) {
        MatExisting = false;
        return;
    }
    if (FBasisData->FOutputType == ootGauss && !FBasisData->FAssignedGaussInternal) {
        // A Gaussian log tells pure and Cartesian shells only by its AO labels.
        int pos = 0;
        for (TBasisShell& s : FBasisData->FFuncs) {
            if (pos >= FYCount) break;
            // The first row of the shell decides for all of it, and the flag must be set before
            // pos advances: a pure d shell takes 5 rows, a Cartesian one 6, and a wrong step would
            // shift each later shell. The flag is written to the basis itself, which other sets
            // may share.
            s.SetInternal(AO(pos).orbtype.Internal);
            pos += s.AOCount();
        }
    }
    LinkShells(false, false);
}

void TOrbitalsMatrix::AssignMoldenBasisData() {
    if (!FBasisData) {
        MatExisting = false;
        return;
    }
    const TInternalFuncsRec& f = FBasisData->FInternalFuncs;
    // The basis states pure or Cartesian per function type, not per shell, and s and p shells are
    // never marked pure.
    for (TBasisShell& s : FBasisData->FFuncs) {
        switch (s.PrimType) {
        case 2: s.SetInternal(f.has5d); break;
        case 3: s.SetInternal(f.has7f); break;
        case 4: s.SetInternal(f.has9g); break;
        case 5: s.SetInternal(f.has11h); break;
        default: s.SetInternal(false); break;
        }
    }
    // Types are reset to positions in the shell first, because the reordering that follows takes
    // subnum as such a position.
    LinkShells(true, true);
    ChangeMoldenFGOrder();
}

// Replaces the AO types, row by row, with the recorded sequence. Too few or too many recorded
// functions clear MatExisting.
void TOrbitalsMatrix::AssignGaussiansOrderFromBasisData() {
    if (!FBasisData || !FBasisData->FHasGaussiansOrderData) return;
    int pos = 0;
    for (const TGaussiansOrderRec& o : FBasisData->FGaussiansOrderData)
        for (const TOrbitalType& t : o.Gaussians) {
            if (pos >= FYCount) {
                MatExisting = false;
                return;
            }
            AO(pos++).orbtype = t;
        }
    if (pos != FYCount) MatExisting = false;
}

void TOrbitalsMatrix::AssignAtomNumsFromBasisData() {
    if (!MatExisting || !FBasisData) return;
    // Needs the shell indices set by LinkShells; rows without a valid one keep their atom number.
    for (TAtomOrbitalRec& ao : FAtomOrbitalsData)
        if (ao.basisfunc >= 0 && ao.basisfunc < FBasisData->FuncsCount()) ao.atomnum = FBasisData->Func(ao.basisfunc).AtomNum;
}

// Turns subnum from a position in Gaussian order into the function number used here. Only labels
// change and no coefficient moves, so a second call would translate numbers that are already
// translated.
void TOrbitalsMatrix::ChangeGaussianFGOrder() {
    for (TAtomOrbitalRec& ao : FAtomOrbitalsData) {
        const TOrbitalType& t = ao.orbtype;
        const int* table = orbmatrix::CartOrderTable(t.typenum);
        if (!t.Internal && table && t.subnum >= 0 && t.subnum < OrbDegs[0][t.typenum])
            ao.orbtype.subnum = table[t.subnum];
    }
}

void TOrbitalsMatrix::ChangeMoldenFGOrder() {
    // Only the ten Cartesian f functions are renumbered, again without moving coefficients.
    for (TAtomOrbitalRec& ao : FAtomOrbitalsData)
        if (!ao.orbtype.Internal && ao.orbtype.typenum == 3 && ao.orbtype.subnum >= 0 && ao.orbtype.subnum < 10)
            ao.orbtype.subnum = FOrbsMoldenOrder[ao.orbtype.subnum];
}

// Builds this set from other with each spherical shell expanded into Cartesian functions. An s
// shell and a pure d shell, 1 + 5 rows, become 1 + 6 rows. Columns of MOs not listed stay in place
// with zeros, so MO indices remain valid. other must be a different object, because this one is
// emptied before the coefficients are read.
void TOrbitalsMatrix::AssignConvertingInternalToCartesianFuncs(const TOrbitalsMatrix& other, const std::vector<int>& mos) {
    // This also links the basis of other; the list's Assign later binds its own Cartesian copy.
    QuickAssignWithoutCoefs(other);
    const TBasisData* basis = other.FBasisData;
    int cartcount = 0;
    if (basis)
        for (const TBasisShell& s : basis->FFuncs) cartcount += OrbDegs[0][s.PrimType];
    SetCount(other.FXCount, cartcount);
    std::vector<int> list;
    for (int mo : mos)
        if (mo >= 0 && mo < other.FXCount) list.push_back(mo);
    for (int mo : list) MO(mo) = other.MO(mo);
    const TQuantMechTables& q = QuantMechTables();
    const TIntArray* elements = FParentMatrixList ? &FParentMatrixList->FAtoms : nullptr;
    int src = 0, dst = 0;
    for (int k = 0; basis && k < basis->FuncsCount(); ++k) {
        const TBasisShell& s = basis->Func(k);
        const int nsrc = s.AOCount(), ncart = OrbDegs[0][s.PrimType];
        // Stops when the source has fewer rows than its basis asks for; the remaining target rows
        // stay zero.
        if (src + nsrc > other.FYCount) break;
        // A differing count is what reveals a pure shell. An s or p shell has the same size in
        // both forms and is copied as it is.
        if (nsrc != ncart) {
            for (int c = 0; c < ncart; ++c) {
                TAtomOrbitalRec& ao = AO(dst + c);
                ao.orbtype = {static_cast<TOrbitalTypeNum>(s.PrimType), c, false};
                ao.shellnum = k;
                ao.atomnum = s.AtomNum;
                ao.orbname = std::string(1, OrbNames[s.PrimType]);
                ao.basisfunc = k;
                const int atom = s.AtomNum;
                ao.atomname = elements && atom >= 0 && atom < elements->fcount ? AtomTypeName((*elements)[atom]) : "";
                for (int mo : list) {
                    // Cartesian coefficient c is the sum over the pure functions of their MO
                    // coefficient times their share of c. The share is looked up by subnum, so the
                    // order of the source rows does not matter.
                    double v = 0;
                    for (int i = 0; i < nsrc; ++i)
                        v += other.Coef(src + i, mo) *
                             q.GaussInternalFuncsCoefs[s.PrimType][other.AO(src + i).orbtype.subnum % MaxSphDeg][c];
                    Coef(dst + c, mo) = v;
                }
            }
        } else {
            for (int i = 0; i < nsrc; ++i) {
                AO(dst + i) = other.AO(src + i);
                for (int mo : list) Coef(dst + i, mo) = other.Coef(src + i, mo);
            }
        }
        src += nsrc;
        dst += ncart;
    }
    FOrbTypesSet = true;
    // SetCount cleared the flag copied at the start, so it is taken from the source again.
    MatExisting = other.MatExisting;
}

void TOrbitalsMatrix::AssignConvertingInternalToCartesianFuncs(const TOrbitalsMatrix& other) {
    std::vector<int> all(static_cast<size_t>(other.FXCount));
    std::iota(all.begin(), all.end(), 0);
    AssignConvertingInternalToCartesianFuncs(other, all);
}

std::unique_ptr<TOrbitalsMatrix> TOrbitalsMatrix::DublicateWithoutInternalFuncs(const std::vector<int>& mos) const {
    auto m = std::make_unique<TOrbitalsMatrix>();
    m->AssignConvertingInternalToCartesianFuncs(*this, mos);
    return m;
}

// The result still has all MO columns, with only this one filled, so it is addressed by the same
// index.
std::unique_ptr<TOrbitalsMatrix> TOrbitalsMatrix::DublicateWithoutInternalFuncs(int mo) const {
    return DublicateWithoutInternalFuncs(std::vector<int>{mo});
}

std::unique_ptr<TOrbitalsMatrix> TOrbitalsMatrix::DublicateWithoutInternalFuncs() const {
    auto m = std::make_unique<TOrbitalsMatrix>();
    m->AssignConvertingInternalToCartesianFuncs(*this);
    return m;
}

bool TOrbitalsMatrix::HasInternalFuncs() const {
    bool d, f, g, h;
    return HasInternalFuncs(d, f, g, h);
}

// Reads the basis shells, not the AO labels. The flags are assigned only when a pure shell of type
// d or higher is found and otherwise keep whatever the caller had in them.
bool TOrbitalsMatrix::HasInternalFuncs(bool& has5d, bool& has7f, bool& has9g, bool& has11h) const {
    if (!FBasisData) return false;
    bool found[6] = {};
    bool any = false;
    for (const TBasisShell& s : FBasisData->FFuncs)
        if (s.finternal && s.PrimType >= 2) {
            found[s.PrimType] = true;
            any = true;
        }
    if (!any) return false;
    has5d = found[2];
    has7f = found[3];
    has9g = found[4];
    has11h = found[5];
    return true;
}

// Sorts the rows of each shell by subnum. Shell sizes are taken as Cartesian, so spherical shells
// must have been converted before. For a p shell in rows 1-3 with subnums 1, 0, 2, order gets 2,
// 1, 3 at those places. Rows beyond the last complete shell stay where they are.
void TOrbitalsMatrix::ArrangeAOsInGAMESSOrder() {
    std::vector<int> order(static_cast<size_t>(FYCount));
    std::iota(order.begin(), order.end(), 0);
    int pos = 0;
    for (int k = 0; FBasisData && k < FBasisData->FuncsCount(); ++k) {
        const int n = OrbDegs[0][FBasisData->Func(k).PrimType];
        if (pos + n > FYCount) break;
        for (int i = 0; i < n; ++i) {
            const int sub = AO(pos + i).orbtype.subnum;
            // If two rows of a shell have the same subnum, some row ends up listed twice and the
            // arranging step throws.
            if (sub >= 0 && sub < n) order[size_t(pos + sub)] = pos + i;
        }
        pos += n;
    }
    ArrangeAOsInSpecifiedOrder(order);
}

// Uses the real size of each shell, so spherical shells are allowed; they and s, p and d shells
// are sorted by plain subnum.
void TOrbitalsMatrix::ArrangeAOsInGaussOrder() {
    std::vector<int> order(static_cast<size_t>(FYCount));
    std::iota(order.begin(), order.end(), 0);
    int pos = 0;
    for (int k = 0; FBasisData && k < FBasisData->FuncsCount(); ++k) {
        const TBasisShell& s = FBasisData->Func(k);
        const int n = s.AOCount();
        if (pos + n > FYCount) break;
        const int* table = s.finternal ? nullptr : orbmatrix::CartOrderTable(s.PrimType);
        for (int p = 0; p < n; ++p) {
            // For Cartesian f, g and h the table names the function that belongs at position p.
            const int want = table ? table[p] : p;
            for (int i = 0; i < n; ++i)
                if (AO(pos + i).orbtype.subnum == want) order[size_t(pos + p)] = pos + i;
        }
        pos += n;
    }
    ArrangeAOsInSpecifiedOrder(order);
}

// order[p] is the row that must end up at position p. It is checked to be a full permutation
// before anything moves, so the set is unchanged when this throws.
void TOrbitalsMatrix::ArrangeAOsInSpecifiedOrder(const std::vector<int>& order) {
    std::vector<bool> seen(size_t(FYCount), false);
    bool ok = static_cast<int>(order.size()) == FYCount;
    for (size_t p = 0; ok && p < order.size(); ++p) {
        const int i = order[p];
        if (i < 0 || i >= FYCount || seen[size_t(i)]) ok = false;
        else seen[size_t(i)] = true;
    }
    if (!ok) throw EQuorvantaError("Encountered a problem arranging AO orbitals.");
    // Follow each cycle of the permutation with pairwise swaps.
    std::vector<int> at(static_cast<size_t>(FYCount)), where(static_cast<size_t>(FYCount));
    std::iota(at.begin(), at.end(), 0);     // at[p]: original AO now at p
    std::iota(where.begin(), where.end(), 0);  // where[i]: position of original AO i
    // Positions below p are final, so the wanted row is at p or later. For order 2, 0, 1 the first
    // step swaps rows 0 and 2 and the next swaps 1 and 2, which completes it. Swapping in place
    // avoids a second coefficient table.
    for (int p = 0; p < FYCount; ++p) {
        const int q = where[size_t(order[size_t(p)])];
        if (q == p) continue;
        SwapAOs(p, q);
        std::swap(at[size_t(p)], at[size_t(q)]);
        where[size_t(at[size_t(p)])] = p;
        where[size_t(at[size_t(q)])] = q;
    }
}

// The record and the coefficients of a row must move together, or labels would describe other
// numbers.
void TOrbitalsMatrix::SwapAOs(int a, int b) {
    if (a == b) return;
    std::swap(AO(a), AO(b));
    for (int j = 0; j < FXCount; ++j) std::swap(Coef(a, j), Coef(b, j));
}

// Appends what is known about the MO, such as " (Occ., A1, E=-0.50000)". The occupied flags must
// be set before, and it must run once per name. An MO with nothing to tell keeps its name.
void TOrbitalsMatrix::FinalizeNames() {
    const TJobData* job = ParentJob();
    const bool occdata = job && job->FHasOccupiedData;
    for (TMolOrbitalRec& r : FMolOrbitalsData) {
        if (!occdata && r.sym.empty() && !r.HasEnergy) continue;
        std::string add = " (";
        bool any = false;
        if (occdata) {
            add += r.HasOccupiedVal ? "Occ.=" + Format("%.5f", {r.OccupiedVal}) : r.occupied ? "Occ." : "Unocc.";
            any = true;
        }
        if (!r.sym.empty()) {
            if (any) add += ", ";
            add += r.sym;
            any = true;
        }
        if (r.HasEnergy) {
            if (any) add += ", ";
            add += "E=" + Format("%.5f", {r.Energy});
        }
        r.name += add + ")";
    }
}

// Copies the name as it stands, so a call after FinalizeNames would bring its suffix along.
void TOrbitalsMatrix::SetStandBriefNames() {
    for (TMolOrbitalRec& r : FMolOrbitalsData) {
        r.briefname = r.name;
        for (char& c : r.briefname) c = LowerAsciiChar(c);
    }
}

void TOrbitalsMatrix::SetOccupied(int count) {
    for (int j = 0; j < FXCount; ++j) MO(j).occupied = j < count;
}

// Counts the leading occupied MOs and stops at the first gap. If the first MO is not flagged, the
// occupation numbers decide instead: 2, 2, 1, 0 gives 3.
int TOrbitalsMatrix::GetOccupiedCount() const {
    if (FXCount == 0) return 0;
    if (MO(0).occupied) {
        for (int j = 0; j < FXCount; ++j)
            if (!MO(j).occupied) return j;
        return FXCount;
    }
    for (int j = 0; j < FXCount; ++j)
        if (!(MO(j).OccupiedVal >= 0.5)) return j;
    return FXCount;
}

int TOrbitalsMatrix::GetBetaOccupiedCountForROHF() const {
    // The first singly occupied MO ends the doubly occupied ones, so 2, 2, 1, 0 gives 2 beta
    // electrons' worth of MOs. Without such an MO both spins have the same count.
    for (int j = 0; j < FXCount; ++j)
        if (MO(j).OccupiedVal > 0.5 && MO(j).OccupiedVal < 1.5) return j;
    return GetOccupiedCount();
}

// Writes one paragraph per requested MO, naming its largest AOs until they hold 90% of the squared
// coefficients. Indices outside the set are skipped.
void TOrbitalsMatrix::Analyze(const std::vector<int>& mos, std::vector<std::string>& lines,
                              const TIntArray& elements) const {
    if (mos.empty()) return;
    lines.push_back("Analysis of data from \"" + FSecName + "\" section:");
    lines.emplace_back();
    for (int mo : mos) {
        if (mo < 0 || mo >= FXCount) continue;
        const TMolOrbitalRec& r = MO(mo);
        std::string s = "In " + r.briefname + " (";
        if (r.HasOccupiedVal)
            s += "occ.=" + Format("%.2f", {r.OccupiedVal});
        else
            s += r.occupied ? "occupied" : "unoccupied";
        if (!r.sym.empty()) s += ", " + r.sym;
        if (r.HasEnergy) s += ", E=" + Format("%.6f", {r.Energy});
        s += ") main atomic orbitals are: ";
        std::vector<int> aos(static_cast<size_t>(FYCount));
        std::iota(aos.begin(), aos.end(), 0);
        double total = 0;
        // Overlapping AOs mean the squares need not add up to 1, so the 90% is measured against
        // their actual sum.
        for (int i = 0; i < FYCount; ++i) total += Coef(i, mo) * Coef(i, mo);
        // Equal contributions stay in table order.
        std::stable_sort(aos.begin(), aos.end(),
                         [&](int a, int b) { return Coef(a, mo) * Coef(a, mo) > Coef(b, mo) * Coef(b, mo); });
        double sum = 0;
        for (int i : aos) {
            const double c = Coef(i, mo);
            // Anything smaller would print as 0.000, and the rest are smaller still. A column of
            // zeros therefore lists nothing.
            if (std::fabs(c) < 5e-4) break;
            const TAtomOrbitalRec& ao = AO(i);
            const std::string elem =
                ao.atomnum >= 0 && ao.atomnum < elements.fcount ? AtomTypeName(elements[ao.atomnum]) : "";
            s += "N" + std::to_string(i + 1) + " (" + OrbTypeName(ao.orbtype) + " on atom " + elem +
                 std::to_string(ao.atomnum + 1) + ")" + " [" + Format("%.3f", {c}) + "]" + ", ";
            sum += c * c;
            // Coefficients 0.9, 0.4 and 0.2 give squares 0.81, 0.16 and 0.04 with a limit of
            // 0.909, so the list ends after the second.
            if (sum >= 0.9 * total) break;
        }
        if (s.size() >= 2 && s.compare(s.size() - 2, 2, ", ") == 0) s.resize(s.size() - 2);
        lines.push_back(s);
        lines.emplace_back();
    }
}
