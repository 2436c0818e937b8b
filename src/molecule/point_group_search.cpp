#include "molecule/point_group_search.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "foundation/text_basic.h"
#include "platform/random.h"

namespace pgsearch_detail {

bool IsAuto(const std::string& name) {
    std::string s = CuttenString(name);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s == "auto";
}

bool Cancelled(const TPercentOutProc& progress, double fraction) { return progress && progress(fraction); }

// Restores the matching distances of the symmetry tests when a search ends, cancelled or not.
class TMatchingDistancesKeeper {
public:
    TMatchingDistancesKeeper() : FMax(MatchingDistances.MaxPossibleDist), FBase(MatchingDistances.BaseMaxPossibleDist) {}
    ~TMatchingDistancesKeeper() { SetMaxPossibleDistances(FMax, FBase); }
    TMatchingDistancesKeeper(const TMatchingDistancesKeeper&) = delete;
    TMatchingDistancesKeeper& operator=(const TMatchingDistancesKeeper&) = delete;

private:
    double FMax, FBase;
};

// The rotation that carries the group's z axis onto the molecule's axis of the largest moment,
// its x onto the smallest and its y onto the middle one, keeping the handedness.
TRotMatrix AxesOfMoments(const std::array<double, 3>& moments) {
    std::array<int, 3> idx{0, 1, 2};
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return moments[a] < moments[b]; });
    TRotMatrixAsArr a{};
    // Column k is the molecule axis that group axis k goes to.
    for (int k = 0; k < 3; ++k) a[idx[k]][k] = 1;
    TRotMatrix m = MatAsArrToMat(a);
    if (GetMatrixDet(m) < 0) {
        // Turn the x column round so that the matrix stays a proper rotation.
        m.ax = -m.ax;
        m.ay = -m.ay;
        m.az = -m.az;
    }
    return m;
}

// Whether every power of every generator, not only the generator itself, carries each atom
// within limit of its partner under the same power of the permutation. Without it a 16-fold axis
// that turns the atoms by 22.5 degrees only passes for water, and "D16h" tops the list although
// its half turn moves the oxygen by more than an angstrom.
bool PowersMatch(const TMolData& mol, const TPointGroup& group, const TNumsGroup& nums, double limit) {
    const int n = mol.FAtomsCount;
    const double lim2 = limit * limit;
    for (int g = 0; g < group.FGeneratorsCount; ++g) {
        const TRotMatrix r = group.GetRotatedGenerator(g);
        const int k = GetMatrixOrder(r);
        std::vector<TVect> img(n);
        std::vector<int> perm(n);
        for (int i = 0; i < n; ++i) {
            img[i] = mol.FAtoms[i].Pos;
            perm[i] = i;
        }
        for (int m = 1; m < std::max(k, 2); ++m) {
            for (int i = 0; i < n; ++i) {
                img[i] = RotateVect(img[i], r);
                perm[i] = nums.farr[g][perm[i]];
            }
            // After m turns the image of atom perm[i] lies on atom i.
            for (int i = 0; i < n; ++i)
                if (CoordsDist2(mol.FAtoms[i].Pos, img[perm[i]]) > lim2) return false;
        }
    }
    return true;
}

} // namespace pgsearch_detail

int RandomTrialsOfMode(TSearchMode mode) {
    switch (mode) {
    case smironman: return 200000;
    case smquick: return 2000;
    case smfew: return 100;
    case smstan:
    default: return 4000;
    }
}

void TPointGroupApplInformation::AddItem(const TPointGroupSupplDescr& item) {
    FItems.push_back(item);
    FItems.back().Deleted = false;
}

void TPointGroupApplInformation::AddList(const TPointGroupApplInformation& other) {
    for (const TPointGroupSupplDescr& d : other.FItems) AddItem(d);
}

void TPointGroupApplInformation::Assign(const TPointGroupApplInformation& other) {
    FMolData = other.FMolData;
    FItems = other.FItems;
}

void TPointGroupApplInformation::AssignWithoutDeleted(const TPointGroupApplInformation& other) {
    FMolData = other.FMolData;
    FItems.clear();
    for (const TPointGroupSupplDescr& d : other.FItems)
        if (!d.Deleted) FItems.push_back(d);
}

void TPointGroupApplInformation::RemoveDeletedItems() {
    std::erase_if(FItems, [](const TPointGroupSupplDescr& d) { return d.Deleted; });
}

int TPointGroupApplInformation::ItemsWithBadBondsCount() const {
    return int(std::count_if(FItems.begin(), FItems.end(), [](const TPointGroupSupplDescr& d) { return d.BadBonds; }));
}

int TPointGroupApplInformation::ItemsWithNotBadBondsCount() const { return FCount() - ItemsWithBadBondsCount(); }

int TPointGroupApplInformation::GetNotDeletedItemsCount() const {
    return int(std::count_if(FItems.begin(), FItems.end(), [](const TPointGroupSupplDescr& d) { return !d.Deleted; }));
}

void TPointGroupApplInformation::DeleteItemsWithBadBonds() {
    for (TPointGroupSupplDescr& d : FItems)
        if (d.BadBonds) d.Deleted = true;
    RemoveDeletedItems();
}

void TPointGroupApplInformation::FindMoreItemsWithBadBonds() {
    for (TPointGroupSupplDescr& d : FItems)
        if (!d.BadBonds && FMolData->BadBondsWithGroup(d.group, d.Nums)) d.BadBonds = true;
}

double TPointGroupApplInformation::GetMinGroupDispl() const {
    double r = 999999999999.0;
    for (const TPointGroupSupplDescr& d : FItems)
        if (!d.BadBonds && d.DisplVal < r) r = d.DisplVal;
    return r;
}

bool TPointGroupApplInformation::HasItem(int index, double maxpossibledispl) const {
    if (index < 0 || index >= FCount()) return false;
    const TPointGroupSupplDescr& d = FItems[index];
    return d.Nums.FGeneratorsCount > 0 && d.DisplVal < maxpossibledispl;
}

bool TPointGroupApplInformation::CheckItemHasPossiblyProblematicBonds(int index) const {
    const TPointGroupSupplDescr& d = FItems[index];
    TMolData plain(*FMolData), symm(*FMolData);
    TPointGroup g;
    g.Assign(d.group);
    symm.ApplyPointGroup(g, d.Nums);
    plain.CountBonds(true, true, false);
    symm.CountBonds(true, true, false);
    if (plain.FBondsCount != symm.FBondsCount) return true;
    for (int b = 0; b < plain.FBondsCount; ++b) {
        const TBondInfo &x = plain.FBonds[b], &y = symm.FBonds[b];
        if (x.atom1 != y.atom1 || x.atom2 != y.atom2 || x.bondtype != y.bondtype) return true;
    }
    return false;
}

void TPointGroupApplInformation::AddTestGroup(const TPointGroup& basegroup, const TRotMatrix& testmatrix,
                                              bool discardbadbonds, bool randomgeommodifications, bool loosekriteria) {
    TPointGroup g;
    g.Assign(basegroup);
    g.Rotate(testmatrix);
    if (loosekriteria)
        SetMaxPossibleDistances(2, 4);
    else
        SetMaxPossibleDistances(1, 2);
    TPointGroupSupplDescr d;
    bool found;
    if (randomgeommodifications && qv::GetRandom().Next() < 0.7) {
        TMolData shaken(*FMolData);
        shaken.AddRandomCoords(8);
        found = shaken.CheckPointGroupNums(g, discardbadbonds, d);
    } else {
        found = FMolData->CheckPointGroupNums(g, discardbadbonds, d);
    }
    if (found && pgsearch_detail::PowersMatch(*FMolData, d.group, d.Nums, MatchingDistances.MaxPossibleDist)) AddItem(d);
}

bool TPointGroupApplInformation::GetGroupsListFromNameAndTest_NoAuto(
    const std::string& groupname, const std::array<double, 3>& inertvalues, bool discardbadbonds,
    TSearchMode searchmode, bool randomgeommodifications, bool loosekriteria, const TPercentOutProc& progress,
    double progressbeg, double progressrange) {
    using pgsearch_detail::Cancelled;
    Clear();
    pgsearch_detail::TMatchingDistancesKeeper keeper;
    TPointGroup base = GetPointGroupFromName(groupname);
    auto test = [&](const TRotMatrix& m) {
        AddTestGroup(base, m, discardbadbonds, randomgeommodifications, loosekriteria);
    };

    int n = base.MaxAxisOrder();
    if (n > 1) {
        std::array<double, 3> sorted = inertvalues;
        std::sort(sorted.begin(), sorted.end());
        if (sorted[2] > 1.5 * sorted[1]) {
            TRotMatrix axes = pgsearch_detail::AxesOfMoments(inertvalues);
            const double pi = std::numbers::pi;
            for (int k = 0; k < 80; ++k) {
                double theta = -pi / n + (2 * pi / n) * k / 79.0;
                // First about the group's z, then onto the molecule's axes.
                test(MultMatrixes(ZAxisRotationMatrix(theta), axes));
            }
        }
    }
    for (const TRotMatrix& v : axeschangevariants) test(v);

    int trials = RandomTrialsOfMode(searchmode);
    for (int t = 0; t < trials; ++t) {
        if (t % 10 == 0 && Cancelled(progress, progressbeg + progressrange * 0.6 * t / std::max(trials - 1, 1))) {
            Clear();
            return false;
        }
        test(GetRandomMatrix());
    }

    if (!FindAndDeleteEqualGroups(true, discardbadbonds, progress, progressbeg + progressrange * 0.6,
                                  progressrange * 0.2) ||
        !FineTuneGroups(true, discardbadbonds, progress, progressbeg + progressrange * 0.8, progressrange * 0.2)) {
        Clear();
        return false;
    }
    return true;
}

bool TPointGroupApplInformation::FindAndDeleteEqualGroups(bool applyfornormal, bool applyforbadbonds,
                                                          const TPercentOutProc& progress, double progressbeg,
                                                          double progressrange) {
    using pgsearch_detail::Cancelled;
    // By fingerprint: of equal fingerprints only the smallest displacement stays.
    std::unordered_map<int, int> best;
    for (int i = 0; i < FCount(); ++i) {
        TPointGroupSupplDescr& d = FItems[i];
        if (!TakesPart(d, applyfornormal, applyforbadbonds)) continue;
        auto [it, fresh] = best.try_emplace(d.Nums.GetNumsDescr(), i);
        if (fresh) continue;
        TPointGroupSupplDescr& kept = FItems[it->second];
        if (d.DisplVal < kept.DisplVal) {
            kept.Deleted = true;
            it->second = i;
        } else {
            d.Deleted = true;
        }
    }
    RemoveDeletedItems();
    // By permutations: of two equal sets the larger displacement goes (the later on a tie).
    for (int i = 0; i < FCount(); ++i) {
        if (i % 10 == 0 && Cancelled(progress, progressbeg + progressrange * i / std::max(FCount(), 1))) {
            Clear();
            return false;
        }
        TPointGroupSupplDescr& a = FItems[i];
        if (a.Deleted || !TakesPart(a, applyfornormal, applyforbadbonds)) continue;
        for (int j = i + 1; j < FCount(); ++j) {
            TPointGroupSupplDescr& b = FItems[j];
            if (b.Deleted || !TakesPart(b, applyfornormal, applyforbadbonds) || !a.Nums.Equal(b.Nums)) continue;
            if (b.DisplVal < a.DisplVal) {
                a.Deleted = true;
                break;
            }
            b.Deleted = true;
        }
    }
    RemoveDeletedItems();
    return true;
}

bool TPointGroupApplInformation::FineTuneGroups(bool applyfornormal, bool applyforbadbonds,
                                                const TPercentOutProc& progress, double progressbeg,
                                                double progressrange) {
    bool finetune = FCount() < 1000;
    for (int i = 0; i < FCount(); ++i) {
        TPointGroupSupplDescr& d = FItems[i];
        if (TakesPart(d, applyfornormal, applyforbadbonds)) {
            FMolData->RMSFitPointGroupRot(d.group, d.Nums, finetune);
            double mx = 0, ave = 0;
            FMolData->PointGroupMaxDisplWithNums(d.group, d.Nums, mx, ave);
            d.DisplVal = ave;
            // A fitted candidate whose operations move atoms by more than half the matching
            // distance is no nearly kept symmetry.
            if (!pgsearch_detail::PowersMatch(*FMolData, d.group, d.Nums, 0.5 * MatchingDistances.MaxPossibleDist)) d.Deleted = true;
        }
        if (pgsearch_detail::Cancelled(progress, progressbeg + progressrange * (i + 1) / FCount())) {
            Clear();
            return false;
        }
    }
    RemoveDeletedItems();
    return true;
}

bool TPointGroupApplInformation::StartDiscarding() {
    FindMoreItemsWithBadBonds();
    if (ItemsWithNotBadBondsCount() == 0) return false;
    DeleteItemsWithBadBonds();
    return true;
}

bool TPointGroupApplInformation::GetGroupsListFromNameAndTest(const std::string& groupname,
                                                              const std::array<double, 3>& inertvalues,
                                                              bool discarding, bool /*unused*/,
                                                              TSearchMode searchmode, const TPercentOutProc& progress) {
    const bool iron = searchmode == smironman;
    if (!pgsearch_detail::IsAuto(groupname))
        return GetGroupsListFromNameAndTest_NoAuto(groupname, inertvalues, false, searchmode, iron, iron, progress, 0,
                                                   1);
    Clear();
    if (searchmode == smstan) searchmode = smquick;
    bool discardstarted = false;
    for (int q = 0; q < kPointGroupsCount; ++q) {
        TPointGroupApplInformation part(FMolData);
        if (!part.GetGroupsListFromNameAndTest_NoAuto(AllPointGroups[q], inertvalues, discardstarted, searchmode, iron,
                                                      iron, progress, double(q) / kPointGroupsCount,
                                                      1.0 / kPointGroupsCount)) {
            Clear();
            return false;
        }
        AddList(part);
        if (discarding && !discardstarted && part.ItemsWithNotBadBondsCount() > 1) discardstarted = StartDiscarding();
    }
    if (discarding && !discardstarted) discardstarted = StartDiscarding();
    if (!discardstarted) {
        if (!FindAndDeleteEqualGroups(false, true, progress, 0.8, 0.1) || !FineTuneGroups(false, true, progress, 0.9, 0.1)) {
            Clear();
            return false;
        }
    }
    return true;
}

int TPointGroupApplInformation::GetGroupsListQuick() const { return QuickPointGroupNum(*FMolData); }

namespace pgsearch_detail {

// The rotation whose rows are the frame x, y, z: it carries d onto the z axis and x0 (made
// perpendicular to d) onto the x axis.
TRotMatrix FrameOf(const TVect& d, const TVect& x0) {
    TVect z = NormalizedVect(d);
    TVect x = SubstrVects(x0, MultVect(z, ScalMult(x0, z)));
    if (CoordsDist(x, TVect{}) < 1e-6) {
        TVect t = std::fabs(z.x) < 0.9 ? TVect{1, 0, 0} : TVect{0, 1, 0};
        x = SubstrVects(t, MultVect(z, ScalMult(t, z)));
    }
    x = NormalizedVect(x);
    TVect y = VectMult(z, x);
    return TRotMatrix{x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
}

// Directions about the axis d that an in-plane two-fold axis or mirror plane may take: towards
// each atom's projection and half-way between neighbouring ones.
std::vector<TVect> InPlaneDirections(const TMolData& mol, const TVect& d, std::size_t cap) {
    TRotMatrix f = FrameOf(d, TVect{1, 0, 0});
    std::vector<double> angles;
    for (int i = 0; i < mol.FAtomsCount; ++i) {
        TVect p = RotateVect(mol.FAtoms[i].Pos, f);
        if (p.x * p.x + p.y * p.y > 1e-6) angles.push_back(std::atan2(p.y, p.x));
    }
    std::sort(angles.begin(), angles.end());
    std::vector<double> uniq;
    for (double a : angles)
        if (uniq.empty() || a - uniq.back() > 1e-6) uniq.push_back(a);
    std::vector<double> all = uniq;
    for (std::size_t k = 0; k < uniq.size(); ++k) {
        double next = k + 1 < uniq.size() ? uniq[k + 1] : uniq[0] + 2 * std::numbers::pi;
        all.push_back((uniq[k] + next) / 2);
    }
    if (all.size() > cap) all.resize(cap);
    std::vector<TVect> res;
    TRotMatrix back = UnderMatrix(f);
    for (double a : all) res.push_back(RotateVect(TVect{std::cos(a), std::sin(a), 0}, back));
    return res;
}

// Frames to test besides the principal axes when moments coincide, where the principal axes
// alone leave the in-plane (or every) direction open.
std::vector<TRotMatrix> DegenerateTopFrames(const TMolData& axesmol, const TVect& m) {
    std::vector<TRotMatrix> frames;
    auto same = [&](double a, double b) { return std::fabs(a - b) <= 1e-3 * std::max(1.0, m.z); };
    bool xy = same(m.x, m.y), yz = same(m.y, m.z);
    if (xy && yz) {
        std::vector<TVect> axes;
        auto addaxis = [&](const TVect& v) {
            if (CoordsDist(v, TVect{}) < 1e-3) return;
            TVect u = NormalizedVect(v);
            for (const TVect& a : axes)
                if (std::fabs(std::fabs(ScalMult(a, u)) - 1) < 1e-8) return;
            axes.push_back(u);
        };
        const int n = axesmol.FAtomsCount;
        for (int i = 0; i < n && axes.size() < 60; ++i) addaxis(axesmol.FAtoms[i].Pos);
        for (int i = 0; i < n && axes.size() < 120; ++i)
            for (int j = i + 1; j < n && axes.size() < 120; ++j)
                if (axesmol.FAtoms[i].AtomType == axesmol.FAtoms[j].AtomType)
                    addaxis(SumVects(axesmol.FAtoms[i].Pos, axesmol.FAtoms[j].Pos));
        for (const TVect& a : axes)
            for (const TVect& x : InPlaneDirections(axesmol, a, 24)) frames.push_back(FrameOf(a, x));
    } else if (xy || yz) {
        TVect unique = xy ? TVect{0, 0, 1} : TVect{1, 0, 0};
        for (const TVect& x : InPlaneDirections(axesmol, unique, 240)) frames.push_back(FrameOf(unique, x));
    }
    return frames;
}

} // namespace pgsearch_detail

int QuickPointGroupNum(const TMolData& mol) {
    if (mol.FAtomsCount == 1) return kGroupSpher;
    if (mol.FAtomsCount == 0) return -1;
    TMoldataWithA axes;
    axes.Assign(mol);
    TVect moments;
    try {
        moments = axes.SetPrincipalAxes();
    } catch (const EQuorvantaError&) {
        return -1;
    }
    // A molecule is linear when the smallest moment vanishes beside the largest.
    bool linear = mol.FAtomsCount == 2 || moments.x <= 1e-8 * std::max(1.0, moments.z);
    // With coinciding moments the principal axes need not lie on the symmetry elements:
    // frames built from the atoms are tried as well.
    std::vector<TRotMatrix> frames(axeschangevariants.begin(), axeschangevariants.end());
    std::vector<TRotMatrix> extra = pgsearch_detail::DegenerateTopFrames(axes, moments);
    frames.insert(frames.end(), extra.begin(), extra.end());
    std::vector<TMolData> turned;
    for (const TRotMatrix& f : frames) {
        turned.emplace_back(axes);
        turned.back().RotateCoords(f);
    }
    int answer = -1;
    for (int q = 0; q < kPointGroupsCount; ++q) {
        TPointGroup g = GetPointGroupFromName(AllPointGroups[q]);
        for (const TMolData& t : turned) {
            std::unique_ptr<TNumsGroup> nums;
            double mx = 0, ave = 0;
            // Besides the average, no atom of a bent molecule may move by more than the last
            // printed digits of a program's coordinates allow: a structure symmetric to 2e-5 only
            // is not. A linear one only asks whether it has a centre.
            if (t.PointGroupMaxDispl(g, nums, mx, ave) && ave <= 4e-5 && (linear || mx <= 1e-5)) {
                answer = q;
                break;
            }
        }
    }
    if (linear) return answer <= 90 ? kGroupCinfv : kGroupDinfh;
    if (answer == 94 || answer == 95 || answer == 97) return -1;
    return answer;
}

int AutoPointGroupNum(const TMolData& mol, double maxdispl) {
    const int quick = QuickPointGroupNum(mol);
    if (mol.FAtomsCount < 3 || quick == kGroupCinfv || quick == kGroupDinfh || quick == kGroupSpher) return quick;
    TMoldataWithA axes;
    axes.Assign(mol);
    TVect moments;
    try {
        moments = axes.SetPrincipalAxes();
    } catch (const EQuorvantaError&) {
        return quick;
    }
    TPointGroupApplInformation info(&axes);
    if (!info.GetGroupsListFromNameAndTest("Auto", {moments.x, moments.y, moments.z}, true, false, smfew, {}))
        return quick;
    // Ranked as the groups window ranks them: bonds kept, then the group number, then the displacement.
    struct TRank {
        bool problem;
        int num;
        double displ;
    };
    auto above = [](const TRank& a, const TRank& b) {
        if (a.problem != b.problem) return !a.problem;
        if (a.num != b.num) return a.num > b.num;
        return a.displ < b.displ;
    };
    std::optional<TRank> best;
    for (int i = 0; i < info.FCount(); ++i) {
        const TPointGroupSupplDescr& d = info.Item(i);
        const TRank r{false, PointGroupNumOfName(d.group.FName), std::fabs(d.DisplVal)};
        if (d.BadBonds || r.displ > maxdispl) continue;
        TRank ranked = r;
        ranked.problem = info.CheckItemHasPossiblyProblematicBonds(i);
        if (!best || above(ranked, *best)) best = ranked;
    }
    return best ? best->num : quick;
}
