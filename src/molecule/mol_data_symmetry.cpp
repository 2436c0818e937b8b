// Symmetry tests and symmetrisation: how well a molecule obeys a point group, whether it obeys
// it exactly, its symmetry-unique atoms, the fit of a group's axes and the averaging of
// coordinates that imposes the group.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/spatial_index.h"
#include "platform/clock.h"

namespace symmetry_detail {

// Mean over the generators of the root-mean-square displacement, and the largest displacement,
// for the given positions and generator matrices.
void GroupDisplOfPositions(const std::vector<TVect>& pos, const std::vector<TRotMatrix>& gens, const TNumsGroup& nums,
                           double& avedispl, double& maxdispl) {
    int n = int(pos.size());
    double sumrms = 0, mx = 0;
    for (int g = 0; g < int(gens.size()); ++g) {
        double s = 0, m = 0;
        for (int p = 0; p < n; ++p) {
            double d2 = CoordsDist2(pos[p], RotateVect(pos[nums.farr[g][p]], gens[g]));
            s += d2;
            if (d2 > m) m = d2;
        }
        sumrms += n > 0 ? std::sqrt(s / n) : 0.0;
        mx = std::max(mx, std::sqrt(m));
    }
    avedispl = gens.empty() ? 0.0 : sumrms / double(gens.size());
    maxdispl = mx;
}

std::vector<TVect> Positions(const TMolDataSource& mol) {
    std::vector<TVect> r(mol.FAtomsCount);
    for (int i = 0; i < mol.FAtomsCount; ++i) r[i] = mol.FAtoms[i].Pos;
    return r;
}

std::uint32_t Elapsed(std::uint32_t start) { return std::uint32_t(qv::GetTickCount() - start); }

} // namespace symmetry_detail

bool TMolData::PointGroupMaxDispl(const TPointGroup& group, std::unique_ptr<TNumsGroup>& nums, double& maxdispl,
                                  double& avedispl) const {
    nums.reset();
    maxdispl = 0;
    std::vector<int> idents = DetermineIdents();
    nums = std::make_unique<TNumsGroup>();
    nums->SetCount(group.FGeneratorsCount, FAtomsCount);
    double sum = 0;
    for (int g = 0; g < group.FGeneratorsCount; ++g) {
        double ave = 0, mx = 0;
        std::vector<int> c = FindCompNumsForRotation(group.GetRotatedGenerator(g), idents, ave, mx);
        if (c.empty()) {
            nums.reset();
            return false;
        }
        nums->farr[g] = std::move(c);
        if (mx > maxdispl) maxdispl = mx;
        sum += ave;
    }
    // A group without generators displaces nothing.
    avedispl = group.FGeneratorsCount > 0 ? sum / group.FGeneratorsCount : 0.0;
    return true;
}

void TMolData::PointGroupMaxDisplWithNums(const TPointGroup& group, const TNumsGroup& nums, double& res,
                                          double& avedispl) const {
    std::vector<TRotMatrix> gens;
    for (int g = 0; g < group.FGeneratorsCount; ++g) gens.push_back(group.GetRotatedGenerator(g));
    symmetry_detail::GroupDisplOfPositions(symmetry_detail::Positions(*this), gens, nums, avedispl, res);
}

void TMolData::GetGroupDispl(const TPointGroup& group, const TNumsGroup& nums, const TRotMatrix& firstrotate,
                             double& avedispl, double& maxdispl) const {
    std::vector<TVect> pos = symmetry_detail::Positions(*this);
    for (TVect& p : pos) p = RotateVect(p, firstrotate);
    std::vector<TRotMatrix> gens;
    for (int g = 0; g < group.FGeneratorsCount; ++g) gens.push_back(group.GetGenerator(g));
    symmetry_detail::GroupDisplOfPositions(pos, gens, nums, avedispl, maxdispl);
}

bool TMolData::CheckPointGroupNums(const TPointGroup& group, bool discardbadbonds, TPointGroupSupplDescr& groupdescr) {
    std::unique_ptr<TNumsGroup> nums;
    double maxdispl = 0, avedispl = 0;
    if (!PointGroupMaxDispl(group, nums, maxdispl, avedispl)) return false;
    bool bad = BadBondsWithGroup(group, *nums);
    if (discardbadbonds && bad) return false;
    groupdescr.Init();
    groupdescr.group.Assign(group);
    groupdescr.DisplVal = avedispl;
    groupdescr.Nums = std::move(*nums);
    groupdescr.BadBonds = bad;
    return true;
}

bool TMolData::BadBondsWithGroup(const TPointGroup& group, const TNumsGroup& nums) {
    std::vector<TVect> saved = symmetry_detail::Positions(*this);
    QuickApplyPointGroup(group, nums);
    bool bad = false;
    TMolSectionsOptimizer grid(*this, 0.5);
    std::vector<int> near;
    for (int i = 0; i < FAtomsCount && !bad; ++i) {
        if (FAtoms[i].AtomType == atDummy) continue;
        grid.GetSecAtomsAndAllNear(FAtoms[i].Pos, 0.4, near);
        for (int j : near) {
            if (j <= i || FAtoms[j].AtomType == atDummy) continue;
            double d2 = CoordsDist2(FAtoms[i].Pos, FAtoms[j].Pos);
            bool bothh = FAtoms[i].AtomType == atH && FAtoms[j].AtomType == atH;
            if (d2 < 0.09 || (d2 < 0.16 && !bothh)) {
                bad = true;
                break;
            }
        }
    }
    for (int i = 0; i < FAtomsCount; ++i) FAtoms[i].Pos = saved[i];
    return bad;
}

void TMolData::RMSFitPointGroupRot(TPointGroup& group, const TNumsGroup& nums, bool finetune) const {
    TRotMatrix f = UnderMatrix(group.FSpecMatrix);
    double q = 0, mx = 0;
    GetGroupDispl(group, nums, f, q, mx);
    double step = 0.1;
    const double minstep = finetune ? 1e-7 : 0.001;
    std::uint32_t start = qv::GetTickCount();
    using TRot = TRotMatrix (*)(const TRotMatrix&, double);
    const TRot turns[3] = {RotateMatrixByx, RotateMatrixByy, RotateMatrixByz};
    for (;;) {
        bool taken = false;
        for (TRot turn : turns)
            for (double sign : {-1.0, 1.0}) {
                TRotMatrix t = turn(f, sign * step);
                double v = 0;
                GetGroupDispl(group, nums, t, v, mx);
                if (v < q) {
                    q = v;
                    f = t;
                    taken = true;
                    break;
                }
            }
        if (!taken) {
            step /= 2;
            if (step < minstep) break;
        }
        if (symmetry_detail::Elapsed(start) > 200) break;
    }
    group.FSpecMatrix = UnderMatrix(f);
}

namespace symmetry_detail {
// Averaging sweeps in the group's standard frame until the generators move no atom by more
// than threshold, or until timelimitms have passed.
void AveragingSweeps(TMolData& mol, const TPointGroup& group, const TNumsGroup& nums, double threshold,
                     std::uint32_t timelimitms) {
    std::uint32_t start = qv::GetTickCount();
    for (;;) {
        bool changed = false;
        for (int g = 0; g < group.FGeneratorsCount; ++g) {
            TRotMatrix gen = group.GetGenerator(g);
            int k = GetMatrixOrder(gen);
            if (k <= 0) continue; // no finite order: nothing to average over
            if (mol.GetMaxDisplForRotation(gen, nums.farr[g]) > threshold) {
                mol.PerformCoordinateAveraging(gen, nums.farr[g], k);
                changed = true;
            }
        }
        if (!changed || Elapsed(start) > timelimitms) break;
    }
}
} // namespace symmetry_detail

void TMolData::ApplyPointGroup(TPointGroup& group, const TNumsGroup& nums) {
    RMSFitPointGroupRot(group, nums, true);
    RotateCoords(UnderMatrix(group.FSpecMatrix));
    symmetry_detail::AveragingSweeps(*this, group, nums, 1e-8, 500);
}

bool TMolData::ApplyPointGroup(TPointGroup& group) {
    std::vector<int> idents = DetermineIdents();
    TNumsGroup nums;
    nums.SetCount(group.FGeneratorsCount, FAtomsCount);
    for (int g = 0; g < group.FGeneratorsCount; ++g) {
        double ave = 0, mx = 0;
        nums.farr[g] = FindCompNumsForRotation(group.GetRotatedGenerator(g), idents, ave, mx);
        if (nums.farr[g].empty()) return false;
    }
    ApplyPointGroup(group, nums);
    return true;
}

void TMolData::QuickApplyPointGroup(const TPointGroup& group, const TNumsGroup& nums) {
    RotateCoords(UnderMatrix(group.FSpecMatrix));
    symmetry_detail::AveragingSweeps(*this, group, nums, 0.01, 20);
}

void TMolData::PerformCoordinateAveraging(const TRotMatrix& rotmatrix, const std::vector<int>& nums, int transorder) {
    int n = FAtomsCount, k = transorder;
    if (k <= 0 || n == 0) return;
    std::vector<TVect> work = symmetry_detail::Positions(*this);
    std::vector<std::vector<int>> orbits;
    std::vector<char> marked(n, 0);
    for (int a = 0; a < n; ++a) {
        if (marked[a]) continue;
        std::vector<int> orbit;
        int cur = a;
        for (int i = 0; i < k; ++i) {
            orbit.push_back(cur);
            marked[cur] = 1;
            cur = nums[cur];
        }
        orbits.push_back(std::move(orbit));
    }
    std::vector<TVect> sums(orbits.size());
    for (int i = 0; i < k; ++i) {
        for (size_t o = 0; o < orbits.size(); ++o) sums[o] = SumVects(sums[o], work[orbits[o][i]]);
        for (TVect& w : work) w = RotateVect(w, rotmatrix);
    }
    for (TVect& s : sums) s = MultVect(s, 1.0 / k);
    for (int i = 0; i < k; ++i)
        for (size_t o = 0; o < orbits.size(); ++o) {
            work[orbits[o][i]] = sums[o];
            sums[o] = UnderRotateVect(sums[o], rotmatrix);
        }
    for (int i = 0; i < n; ++i) FAtoms[i].Pos = work[i];
}

bool TMolData::IsPointGroup(const std::string& groupname) const {
    std::vector<int> un;
    return IsPointGroup(groupname, false, un);
}

bool TMolData::IsPointGroup(const std::string& groupname, bool getunatoms, std::vector<int>& unatomsnums) const {
    unatomsnums.clear();
    std::string low = CuttenString(groupname);
    for (char& c : low) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (FAtomsCount == 0 || low == "c1" || low == "kh") return false;
    TPointGroup group;
    try {
        group = GetPointGroupFromName(groupname);
    } catch (const std::exception&) {
        return false;
    }
    std::vector<int> idents = DetermineIdents();
    std::vector<std::vector<int>> found;
    bool isgroup = false;
    for (const TRotMatrix& variant : axeschangevariants) {
        group.FSpecMatrix = variant;
        std::vector<std::vector<int>> cur;
        for (int g = 0; g < group.FGeneratorsCount; ++g) {
            double ave = 0, mx = 0;
            std::vector<int> c = FindCompNumsForRotation(group.GetRotatedGenerator(g), idents, ave, mx);
            if (c.empty() || !(mx < 2e-6)) break;
            cur.push_back(std::move(c));
        }
        if (int(cur.size()) == group.FGeneratorsCount) {
            found = std::move(cur);
            isgroup = true;
            break;
        }
    }
    if (!isgroup) return false;
    if (!getunatoms) return true;

    int n = FAtomsCount;
    std::vector<int> label(n);
    for (int i = 0; i < n; ++i) label[i] = i;
    for (const std::vector<int>& nums : found)
        for (int a = 0; a < n; ++a) {
            int la = label[a], lb = label[nums[a]];
            if (la == lb) continue;
            for (int& l : label)
                if (l == lb) l = la;
        }
    std::vector<int> orbitsize(n, 0);
    for (int l : label) ++orbitsize[l];
    std::vector<char> seen(n, 0);
    for (int i = 0; i < n; ++i)
        if (!seen[label[i]]) {
            seen[label[i]] = 1;
            unatomsnums.push_back(label[i]);
        }
    TVect ref = FAtoms[unatomsnums[0]].Pos;
    for (size_t k = 1; k < unatomsnums.size(); ++k)
        if (orbitsize[unatomsnums[k]] >= 2) ref = FAtoms[unatomsnums[k]].Pos;
    for (int& u : unatomsnums) {
        int l = u;
        double best = 1e14 - 1;
        int bestnum = 0;
        for (int i = 0; i < n; ++i) {
            if (label[i] != l) continue;
            double d2 = CoordsDist2(FAtoms[i].Pos, ref);
            if (d2 < best) {
                best = d2;
                bestnum = i;
            }
        }
        u = bestnum;
    }
    return true;
}
