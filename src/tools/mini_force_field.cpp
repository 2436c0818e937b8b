/*
 * Relaxes a molecule's coordinates by lowering a simple pair energy. AssignAtoms loads atoms,
 * bonds and positions and empties the pair terms, so SetSimpleParams or ApplyParams must follow
 * before Optimize; ApplyCoords then writes the positions back. Optimize first descends along the
 * gradient and then tries single coordinates. The steps share FCoords, the saved positions and the
 * distance kept in each pair term, which CalculateEnergy refreshes and CalculateGradient reads, so
 * the energy has to be computed at the current positions before the gradient.
 */
#include "tools/mini_force_field.h"

#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "molecule/bond_table.h"
#include "platform/random.h"

#include <cmath>
#include <memory>

void TMMParams::SetStandard() {
    Clear();
    for (int z = 1; z <= 105; ++z) AtomsData.push_back({z, 0.3 * z});
    // Each pair is stored once, with the smaller element first; FindBondParam accepts either
    // order. Combinations without a standard length get no record.
    for (int z1 = 1; z1 <= 105; ++z1)
        for (int z2 = z1; z2 <= 105; ++z2)
            for (int bt = 0; bt <= 4; ++bt) {
                double len = -1;
                if (StandardBondLength(z1, z2, static_cast<TBondType>(bt), len) && len >= 0)
                    BondsData.push_back({z1, z2, static_cast<TBondType>(bt), len, 1.0});
            }
}

// SetStandard puts element z at index z - 1, so that slot is tried first. The scan covers tables
// in another order, and -1 means there is no record.
int TMMParams::FindAtomParam(int element) const {
    const int i = element - 1;
    if (i >= 0 && i < AtomsDataCount() && AtomsData[static_cast<size_t>(i)].typ == element) return i;
    for (int k = 0; k < AtomsDataCount(); ++k)
        if (AtomsData[static_cast<size_t>(k)].typ == element) return k;
    return -1;
}

int TMMParams::FindBondParam(int element1, int element2, TBondType bondtype) const {
    for (int k = 0; k < BondsDataCount(); ++k) {
        const TMMBondParam& b = BondsData[static_cast<size_t>(k)];
        if (b.bondtype != bondtype) continue;
        if ((b.atomtype1 == element1 && b.atomtype2 == element2) || (b.atomtype1 == element2 && b.atomtype2 == element1))
            return k;
    }
    return -1;
}

void TMolMech::Clear() {
    FMemory.clear();
    FAtoms.clear();
    FAtomBonds.clear();
    FCoords.clear();
    FCoordDerivs.clear();
    FSavedCoords.clear();
    FBonds.clear();
    FAngles.clear();
    FParams.Clear();
    FStopped = false;
}

void TMolMech::AssignAtoms(const TMolData& mol) {
    FAtoms.clear();
    FCoords.clear();
    FAtomBonds.clear();
    for (int i = 0; i < mol.AtomsCount(); ++i) {
        FAtoms.push_back(mol.Atom(i).AtomType);
        FCoords.push_back(mol.Atom(i).Pos);
    }
    for (int b = 0; b < mol.BondsCount(); ++b)
        FAtomBonds.push_back({mol.Bond(b).atom1, mol.Bond(b).atom2, mol.Bond(b).bondtype});
    // MoveAlongDerivs reads the derivatives by atom index, so this list must be as long as the
    // coordinates.
    FCoordDerivs.assign(FCoords.size(), TVect{});
    const size_t n = FCoords.size();
    FBonds.clear();
    FBonds.reserve(n * (n + 1) / 2);
}

void TMolMech::AssignAtoms(TMolecule& mol) {
    const std::unique_ptr<TMolData> data = mol.GetCurMolData();
    AssignAtoms(*data);
}

// Pair forces act along the line between two atoms, so an exactly flat or linear start would never
// leave its plane or line. The small shifts break that: a draw of 0.9 moves a coordinate by 0.02.
void TMolMech::AddSomeRandom() {
    qv::Random& r = qv::GetRandom();
    for (TVect& p : FCoords) {
        p.x += (r.Next() - 0.5) * 0.05;
        p.y += (r.Next() - 0.5) * 0.05;
        p.z += (r.Next() - 0.5) * 0.05;
    }
}

namespace molmech {

// A symmetric table that lets the pair loops test a bond without searching the bond list. Bonds
// that point outside the atom list are left out.
std::vector<std::vector<bool>> BondedPairs(const TMolMech& mm) {
    const size_t n = mm.FAtoms.size();
    std::vector<std::vector<bool>> bonded(n, std::vector<bool>(n, false));
    for (const auto& b : mm.FAtomBonds) {
        if (b.atom1 < 0 || b.atom2 < 0 || size_t(b.atom1) >= n || size_t(b.atom2) >= n) continue;
        bonded[size_t(b.atom1)][size_t(b.atom2)] = bonded[size_t(b.atom2)][size_t(b.atom1)] = true;
    }
    return bonded;
}

} // namespace molmech

// Needs no parameter table: every bond gets its standard length with force constant 1, and every
// other pair a repulsion of 0.1 times both atomic numbers. Two unbonded carbons get 0.1 * 6 * 6 =
// 3.6.
void TMolMech::SetSimpleParams() {
    FBonds.clear();
    for (const auto& b : FAtomBonds) {
        TMMPairTerm t;
        t.atom1 = b.atom1;
        t.atom2 = b.atom2;
        t.re = StandardBondLength(FAtoms[size_t(b.atom1)], FAtoms[size_t(b.atom2)], b.bondtype);
        t.f = 1.0;
        FBonds.push_back(t);
    }
    const auto bonded = molmech::BondedPairs(*this);
    for (int i = 0; i < FAtomsCount(); ++i)
        for (int j = i + 1; j < FAtomsCount(); ++j) {
            if (bonded[size_t(i)][size_t(j)]) continue;
            TMMPairTerm t;
            t.atom1 = i;
            t.atom2 = j;
            t.usek = true;
            t.k = 0.1 * FAtoms[size_t(i)] * FAtoms[size_t(j)];
            FBonds.push_back(t);
        }
}

// Takes the constants from FParams, which must be filled first. With the standard charges two
// unbonded carbons get 1.8 * 1.8 = 3.24.
void TMolMech::ApplyParams() {
    FBonds.clear();
    for (const auto& b : FAtomBonds) {
        const int p = FParams.FindBondParam(FAtoms[size_t(b.atom1)], FAtoms[size_t(b.atom2)], b.bondtype);
        // A bond without a record gets no stretching term, and no repulsion either, since
        // BondedPairs still counts it as bonded.
        if (p < 0) continue;
        TMMPairTerm t;
        t.atom1 = b.atom1;
        t.atom2 = b.atom2;
        t.typ = b.bondtype;
        t.re = FParams.BondsData[size_t(p)].EqDist;
        t.f = FParams.BondsData[size_t(p)].ForceConst;
        FBonds.push_back(t);
    }
    const auto bonded = molmech::BondedPairs(*this);
    for (int i = 0; i < FAtomsCount(); ++i)
        for (int j = i + 1; j < FAtomsCount(); ++j) {
            if (bonded[size_t(i)][size_t(j)]) continue;
            const int a = FParams.FindAtomParam(FAtoms[size_t(i)]), b = FParams.FindAtomParam(FAtoms[size_t(j)]);
            if (a < 0 || b < 0) continue;
            TMMPairTerm t;
            t.atom1 = i;
            t.atom2 = j;
            t.usek = true;
            t.k = FParams.AtomsData[size_t(a)].Charge * FParams.AtomsData[size_t(b)].Charge;
            FBonds.push_back(t);
        }
}

// Besides summing, it stores each pair's distance in lastval for the gradient. Two repelling atoms
// at the same point count as 1e30, which avoids a division by zero.
long double TMolMech::CalculateEnergy() {
    long double e = 0;
    for (TMMPairTerm& t : FBonds) {
        const double r = CoordsDist(FCoords[size_t(t.atom1)], FCoords[size_t(t.atom2)]);
        t.lastval = r;
        if (t.usek) e += r > 0 ? t.k / std::pow(static_cast<long double>(r), 6) : 1e30L;
        else e += t.f * static_cast<long double>(r - t.re) * (r - t.re);
    }
    for (const TMMAngleTerm& a : FAngles) {
        const double th = CoordsAngle(FCoords[size_t(a.atom1)], FCoords[size_t(a.atom2)], FCoords[size_t(a.atom3)]);
        e += a.f * (th - a.re) * (th - a.re);
    }
    FLastEnergy = e;
    return e;
}

void TMolMech::CalculateGradient() {
    FCoordDerivs.assign(FCoords.size(), TVect{});
    for (const TMMPairTerm& t : FBonds) {
        const double r = t.lastval;
        // Coinciding atoms give no direction to push along, and the factor below divides by r.
        if (r <= 0) continue;
        const TVect d = SubstrVects(FCoords[size_t(t.atom1)], FCoords[size_t(t.atom2)]);
        // This is dE/dr divided by r, so multiplying it by the difference vector gives the
        // Cartesian derivative. The second atom receives the opposite vector.
        const double c = t.usek ? -6 * t.k * std::pow(r, -7) / r : 2 * t.f * (r - t.re) / r;
        FCoordDerivs[size_t(t.atom1)] = SumVects(FCoordDerivs[size_t(t.atom1)], MultVect(d, c));
        FCoordDerivs[size_t(t.atom2)] = SubstrVects(FCoordDerivs[size_t(t.atom2)], MultVect(d, c));
    }
    FMaxDeriv = 0;
    for (const TVect& v : FCoordDerivs) FMaxDeriv = std::max({FMaxDeriv, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Starts from the saved positions rather than the current ones, so trial steps do not add up.
// SavePositions must have run before.
void TMolMech::MoveAlongDerivs(double factor) {
    for (size_t i = 0; i < FCoords.size(); ++i) FCoords[i] = SumVects(FSavedCoords[i], MultVect(FCoordDerivs[i], -factor));
}

void TMolMech::FindBestScons() {
    FCurScon = 0.3 / (FMaxDeriv > 1e-30 ? FMaxDeriv : 1e-30);
    SavePositions();
    const long double e0 = CalculateEnergy();
    bool hasprev = false, found = false;
    long double prev = 0;
    for (int i = 0; i < 101; ++i) {
        MoveAlongDerivs(FCurScon);
        const long double change = CalculateEnergy() - e0;
        if (change < 0 && hasprev && change > prev) {
            FCurScon /= 0.8;
            found = true;
            break;
        }
        prev = change;
        hasprev = true;
        FCurScon *= 0.8;
        if (FCurScon < 1e-10) break;
    }
    RestorePositions();
    CalculateEnergy();
    if (found) CalculateGradient();
}

// Makes one descent step, shrinking the factor until the energy does not rise. The smaller factor
// stays for later calls until FindBestScons sets a new one. When it falls below 1e-10 the old
// positions return and the result is false.
bool TMolMech::IterateGauss() {
    SavePositions();
    const long double e0 = CalculateEnergy();
    CalculateGradient();
    for (;;) {
        MoveAlongDerivs(FCurScon);
        const long double e1 = CalculateEnergy();
        if (e1 <= e0) {
            // Derivative times factor is the largest shift of a single coordinate in this step;
            // Optimize sums these to see whether the descent has stalled.
            FMemory.push_front({e1, FMaxDeriv * FCurScon});
            if (FMemory.size() > 50) FMemory.pop_back();
            return true;
        }
        FCurScon *= 0.8;
        if (FCurScon < 1e-10) {
            RestorePositions();
            CalculateEnergy();
            return false;
        }
    }
}

// One successful call is a sweep over all coordinates in which each keeps the first of plus step,
// minus step or no move that lowers the energy. A sweep without gain halves the step and tries
// again.
bool TMolMech::IterateSimple() {
    for (;;) {
        bool improved = false;
        long double cur = CalculateEnergy();
        const long double start = cur;
        for (TVect& p : FCoords)
            for (double TVect::*c : {&TVect::x, &TVect::y, &TVect::z}) {
                const double v0 = p.*c;
                p.*c = v0 + FCurSimpleStep;
                long double e = CalculateEnergy();
                if (e < cur) {
                    cur = e;
                    improved = true;
                    continue;
                }
                p.*c = v0 - FCurSimpleStep;
                e = CalculateEnergy();
                if (e < cur) {
                    cur = e;
                    improved = true;
                    continue;
                }
                p.*c = v0;
            }
        // A purely repulsive system improves for ever by ever smaller amounts: a sweep that
        // gains less than 1e-12 counts as none.
        const long double gained = start - CalculateEnergy();
        if (improved && gained > 1e-12L) return true;
        if (FCurSimpleStep < FMinSimpleStep) return false;
        FCurSimpleStep /= 2;
        // Setting the step just under the minimum allows one last sweep near it; if that fails
        // too, the test above ends the search. From 0.00125 with a minimum of 0.001, halving gives
        // 0.000625, which is raised to almost 0.001.
        if (FCurSimpleStep < FMinSimpleStep) FCurSimpleStep = FMinSimpleStep - 1e-10;
    }
}

void TMolMech::Optimize(double simplestepmin, double simplestepmax, const TMolMechOutProc& outproc) {
    FStopped = false;
    FMemory.clear();
    AddSomeRandom();
    // The geometric mean of both limits: 0.001 and 0.1 give a first step of 0.01.
    FCurSimpleStep = std::sqrt(simplestepmin * simplestepmax);
    FMinSimpleStep = simplestepmin;
    if (FCoords.empty()) return;
    CalculateEnergy();
    CalculateGradient();
    FindBestScons();
    for (int it = 1; it <= 800000; ++it) {
        if (it % 30 == 0) {
            CalculateEnergy();
            CalculateGradient();
            FindBestScons();
        }
        if (it % 80 == 0) {
            // The memory holds at most the last 50 steps. When their shifts together are under a
            // hundredth of the smallest step, descent has little left to gain.
            double sum = 0;
            for (const TMemoryEntry& m : FMemory) sum += m.change;
            if (sum < 0.01 * simplestepmin) break;
        }
        // A descent that cannot lower the energy any more leaves the rest to the coordinate search.
        const bool moved = IterateGauss();
        if (outproc && outproc()) {
            FStopped = true;
            return;
        }
        if (!moved) break;
    }
    while (IterateSimple()) {
        if (outproc && outproc()) {
            FStopped = true;
            return;
        }
    }
}

// Atoms are matched by index, so the order must be the same as in AssignAtoms. Surplus atoms on
// either side are ignored.
void TMolMech::ApplyCoords(TMolData& mol) const {
    for (int i = 0; i < mol.AtomsCount() && i < FAtomsCount(); ++i) mol.Atom(i).Pos = FCoords[size_t(i)];
}

void TMolMech::ApplyCoords(TMolecule& mol) const {
    const std::unique_ptr<TMolData> data = mol.GetCurMolData();
    ApplyCoords(*data);
    mol.ApplyMolDataCoords(*data);
}
