// Fragment enumerations and the effective molecular length of TAdvMolData.
#include <algorithm>
#include <cmath>

#include "foundation/first_minimum.h"
#include "foundation/sphere_extents.h"
#include "molecule/work_molecule.h"
#include "platform/random.h"

// The size of the bond sets is fixed from these options when an enumeration starts, while the
// recombination flag and the limit on other bonds are read again at each step.
TMassSpecFragsEnumeratorOptions MassSpecFragsEnumeratorOptions;

// Averages the x extent of the spheres over random rotations. The radii come from the built-in
// VanRadii, not from the current table. A single atom of radius 1.7 gives 3.4 in each orientation
// and so as the mean. effmollen is written only on success.
bool TAdvMolData::CalculateEffMolLen(const TPercentOutProc& progressshowproccancel, double& effmollen) const {
    if (FAtomsCount == 0) return false;
    constexpr int kOrientations = 10000000;
    double sum = 0;
    for (int q = 0; q < kOrientations; ++q) {
        const TRotMatrix m = GetRandomMatrix();
        // Start values beyond any real coordinate, so that the first atom replaces both.
        double lo = 1e90, hi = -1e90;
        for (int i = 0; i < FAtomsCount; ++i) {
            const double x = RotateVect(FAtoms[i].Pos, m).x;
            const double r = VanRadii[TableElementOf(FAtoms[i].AtomType)];
            lo = std::min(lo, x - r);
            hi = std::max(hi, x + r);
        }
        sum += hi - lo;
        // The callback is asked once per 100 orientations, which limits its cost and still lets
        // the user stop soon.
        if (q % 100 == 0 && progressshowproccancel && progressshowproccancel(double(q) / 1e7)) return false;
    }
    effmollen = sum / 1e7;
    return true;
}

void TAdvMolData::StartEnumeratingFragmentsBoolAt(std::int64_t& variantscount) {
    FEnumeratorBoolAt = std::make_unique<TCustomEnumerator>();
    // Each atom is one item with two states, 0 for left out and 1 for kept. Starting again
    // discards an enumeration in progress.
    for (int i = 0; i < FAtomsCount; ++i) FEnumeratorBoolAt->AddItemWithEnumCount(2);
    FEnumeratorBoolAt->StartEnumerating(false, variantscount);
    FBoolAtEnded = false;
}

TMolData TAdvMolData::CurEnumFragmentBoolAt() const {
    TMolData res;
    if (!FEnumeratorBoolAt || FBoolAtEnded) return res;
    const std::vector<int> state = FEnumeratorBoolAt->GetCurVar();
    // Maps old atom numbers to those in the subset, -1 for atoms left out. State {1, 0, 1} gives
    // {0, -1, 1}: a bond between atoms 0 and 2 becomes 0-1, and a bond to atom 1 is dropped.
    std::vector<int> newnum(FAtomsCount, -1);
    for (int i = 0; i < FAtomsCount && i < int(state.size()); ++i)
        if (state[i] == 1) {
            newnum[i] = res.AtomsCount();
            res.AddAtom(FAtoms[i].AtomType, FAtoms[i].Pos);
        }
    for (int b = 0; b < FBondsCount; ++b) {
        const TBondInfo& bi = FBonds[b];
        if (newnum[bi.atom1] >= 0 && newnum[bi.atom2] >= 0)
            res.AddBondCheck(bi.bondtype, newnum[bi.atom1], newnum[bi.atom2], false);
    }
    return res;
}

TMolData TAdvMolData::NextEnumFragmentBoolAt() {
    if (!FEnumeratorBoolAt) return {};
    std::vector<int> state;
    // The end is remembered in a flag, so from then on CurEnumFragmentBoolAt also returns an empty
    // molecule.
    if (!FEnumeratorBoolAt->NextVar(state)) FBoolAtEnded = true;
    return CurEnumFragmentBoolAt();
}

std::unique_ptr<TMolData> TAdvMolData::NextEnumFragmentBoolAtSafe(bool excludeifmanymolecules) {
    TMolData m = NextEnumFragmentBoolAt();
    // An empty subset and the end of the enumeration both give null here, so a caller should count
    // steps against variantscount rather than stop at the first null.
    if (m.AtomsCount() == 0) return nullptr;
    if (excludeifmanymolecules && m.HasMoreThanOneMolecule(true)) m.Clear();
    return std::make_unique<TMolData>(std::move(m));
}

void TAdvMolData::StartEnumeratingFragmentsRemBonds(std::int64_t& variantscount) {
    FEnumeratorIntRemBonds = std::make_unique<TCustomEnumerator>();
    // A set cannot hold more bonds than the molecule has: with a limit of 4 and three bonds, k is
    // 3.
    const int k = std::min(MassSpecFragsEnumeratorOptions.MaxNumbefOfSingleBondsToRem, FBondsCount);
    FEnumeratorIntRemBonds->InitByNSetAndStartEnumerating(FBondsCount, k, true, variantscount);
}

// Removes the next set of bonds and returns the pieces. Null means the enumeration is over or was
// not started; an empty list means that this set was rejected and the caller should go on.
std::unique_ptr<TMolDatasList> TAdvMolData::NextEnumFragmentsRemBonds() {
    if (!FEnumeratorIntRemBonds) return nullptr;
    std::vector<int> set;
    if (!FEnumeratorIntRemBonds->NextVarWithNSetWithBlanks(set)) return nullptr;
    TMolData copy;
    copy.Assign(*this);
    std::vector<int> remove;
    for (int b : set)
        if (b >= 0 && b < FBondsCount) remove.push_back(b);
    // Must be counted before DeleteBonds, since the drop in this number shows how many non-single
    // bonds the set removed.
    const int nonsinglebefore = copy.GetRealNonSingleBondsCount();
    copy.DeleteBonds(remove);
    auto res = std::make_unique<TMolDatasList>();
    const auto& o = MassSpecFragsEnumeratorOptions;
    // The test matters only when the limit for other bonds is the smaller one, as a set never
    // exceeds the single-bond limit. With limits 1 and 4, a drop from 3 to 1 non-single bonds is 2
    // and rejects the set.
    if (o.MaxNumbefOfOtherBondsToRem < o.MaxNumbefOfSingleBondsToRem &&
        nonsinglebefore - copy.GetRealNonSingleBondsCount() > o.MaxNumbefOfOtherBondsToRem)
        return res;
    std::vector<TMolData> frags = copy.GetAllNonBondedFragments(false);
    // Combinations double with each piece: 3 pieces allow up to 8, 30 already about a thousand
    // million, hence the upper bound. Otherwise the pieces are returned as they are.
    if (o.RecombineFragments && frags.size() > 2 && frags.size() < 31) {
        TCustomEnumerator en;
        for (std::size_t i = 0; i < frags.size(); ++i) en.AddItemWithEnumCount(2);
        std::int64_t cnt = 0;
        en.StartEnumerating(false, cnt);
        std::vector<int> state;
        while (en.NextVar(state)) {
            // A recombined molecule receives atoms only; no bonds are copied into it.
            TMolData m;
            for (std::size_t i = 0; i < frags.size(); ++i)
                if (state[i] == 1)
                    for (int a = 0; a < frags[i].AtomsCount(); ++a) m.AddAtom(frags[i].Atom(a).AtomType, frags[i].Atom(a).Pos);
            res->Add(std::move(m));
        }
    } else {
        for (auto& f : frags) res->Add(std::move(f));
    }
    return res;
}

// Searches the three Euler angles on a coarse grid, then on ever finer grids around the best point
// so far. It finds the best grid point, which need not be the exact minimum.
bool TMolDataWithRads::ComputeCollDiam(TVect& begpos, TRotMatrix& rot, double& a, double& b, double& c,
                                       const TPercentOutProc& progress, int threads) const {
    // 100 x 100 x 100 orientations in the first pass plus 9 passes of 10 x 10 x 10; it must be
    // changed together with the step counts, or the reported fraction goes wrong.
    constexpr double kTotal = 1009000;
    TSpheresSoA spheres;
    for (int i = 0; i < FAtomsCount; ++i) spheres.Add(FAtoms[i].Pos, i < int(FAtomRads.size()) ? FAtomRads[std::size_t(i)] : 0.0);
    auto extents = [&](const TRotMatrix& R, double lo[3], double hi[3]) { RotatedSphereExtents(spheres, R, lo, hi); };
    double best = 1e17;
    double beg[3] = {0, 0, 0};
    double span[3] = {2 * M_PI, 2 * M_PI, 2 * M_PI};
    double bestang[3] = {0, 0, 0};
    bool found = false;
    long long donebefore = 0;
    for (int pass = 0; pass < 10; ++pass) {
        const int steps = pass == 0 ? 100 : 10;
        auto angles = [&](long long q) {
            // Splits the running number into three grid indices: with 100 steps, 12345 gives 1, 23
            // and 45.
            const int qa = int(q / (steps * steps)), qb = int(q / steps % steps), qg = int(q % steps);
            return EulerMatrix(beg[0] + double(qa) / steps * span[0], beg[1] + double(qb) / steps * span[1],
                               beg[2] + double(qg) / steps * span[2]);
        };
        // Several threads may call this at once, so it reads beg, span and steps and writes only
        // its own locals.
        auto volume = [&](long long q) {
            double lo[3], hi[3];
            extents(angles(q), lo, hi);
            return (hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]);
        };
        auto report = [&](long long done) { return progress && progress(double(donebefore + done) / kTotal); };
        long long q = -1;
        double vol = best;
        const long long count = (long long)steps * steps * steps;
        // Stopping returns before the output arguments are touched.
        if (!FindFirstMinimum(count, volume, best, report, threads, q, vol)) return false;
        donebefore += count;
        // A negative q means that no orientation of this pass beat the earlier best; the angles
        // are kept and the window still narrows around them.
        if (q >= 0) {
            best = vol;
            found = true;
            const int qa = int(q / (steps * steps)), qb = int(q / steps % steps), qg = int(q % steps);
            bestang[0] = beg[0] + double(qa) / steps * span[0];
            bestang[1] = beg[1] + double(qb) / steps * span[1];
            bestang[2] = beg[2] + double(qg) / steps * span[2];
        }
        for (int k = 0; k < 3; ++k) {
            // The next window is two grid steps wide and centred on the best angle. In degrees the
            // span goes from 360 to 7.2 and then 1.44, so the step shrinks from 3.6 to 0.72 and
            // then 0.144.
            span[k] = span[k] / steps * 2;
            beg[k] = bestang[k] - span[k] / 2;
        }
    }
    if (progress) progress(1.0);
    // No volume fell below the starting limit: the answer is true, but the output arguments keep
    // their old values.
    if (!found) return true;
    const TRotMatrix R = EulerMatrix(bestang[0], bestang[1], bestang[2]);
    double lo[3], hi[3];
    extents(R, lo, hi);
    rot = UnderMatrix(R);
    a = hi[2] - lo[2];
    b = hi[1] - lo[1];
    c = hi[0] - lo[0];
    // The minimum corner was found in the rotated frame and is taken back to the coordinates of
    // the molecule.
    begpos = UnderRotateVect(TVect{lo[0], lo[1], lo[2]}, R);
    return true;
}
