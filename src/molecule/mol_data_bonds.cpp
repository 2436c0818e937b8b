// Bond perception from the element-pair table and the filters that follow it.
#include <algorithm>
#include <cmath>

#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "molecule/mol_data.h"
#include "molecule/spatial_index.h"
#include "molecule/bond_table.h"

namespace molbonds_detail {

// Angle a-center-b in radians, so the cutoffs compared with it must be radians too. An arm shorter
// than 1e-10 has no direction and gives 0, which falls under a positive cutoff.
double AngleAt(const TVect& a, const TVect& center, const TVect& b) {
    double ax = a.x - center.x, ay = a.y - center.y, az = a.z - center.z;
    double bx = b.x - center.x, by = b.y - center.y, bz = b.z - center.z;
    double la = std::sqrt(ax * ax + ay * ay + az * az), lb = std::sqrt(bx * bx + by * by + bz * bz);
    if (la < 1e-10 || lb < 1e-10) return 0;
    double c = (ax * bx + ay * by + az * bz) / (la * lb);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

double Dist2(const TVect& a, const TVect& b) {
    double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The cell edge of the neighbour grid: 3.2 A, or the longest bond kind among the elements
// present, so that no bond of the table depends on where the cell borders fall. Atoms of no
// element of the table get no bonds and do not count.
// The longest bond any two elements of the molecule can form (angstrom).
double LongestBondOf(const TMolDataSource& mol) {
    std::vector<char> present(kElementsCount, 0);
    for (int i = 0; i < mol.FAtomsCount; ++i)
        if (IsTableElement(mol.FAtoms[i].AtomType)) present[mol.FAtoms[i].AtomType] = 1;
    std::vector<int> els;
    for (int e = 0; e < kElementsCount; ++e)
        if (present[e]) els.push_back(e);
    return PossibleBondsData.LongestBondLength(els);
}

// The progress of a long molecule operation: the caller's callback, or else the shared
// progress window, which is closed when the operation ends in any way.
class ProgressScope {
public:
    // progress is held by reference, so the callback must outlive the scope. The window is opened
    // only when show is set and the callback is empty, which is the one case where Stop uses
    // fform.
    ProgressScope(bool show, const TBondsProgress& progress, const char* caption) : fshow(show), fprogress(progress) {
        if (fshow && !fprogress) {
            fform = &ProgressShowForm();
            fform->PrepareWithCaption(1, caption, "Stop");
        }
    }
    ~ProgressScope() {
        if (fform) fform->Finish();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    // True asks the caller to stop. The program-wide flag is tested first, so a run without
    // progress display can be interrupted as well.
    bool Stop(double fraction) {
        if (FProgramStopped) return true;
        if (!fshow) return false;
        return fprogress ? fprogress(fraction) : fform->OutProc(fraction);
    }

private:
    bool fshow;
    const TBondsProgress& fprogress;
    TProgressShowForm* fform = nullptr;
};

// The bonds found become the molecule's list, its capacity their count. Collected apart, they
// grow without value-initialising room that is never used.
void TakeBonds(TMolDataSource& mol, std::vector<TBondInfo>&& found) {
    mol.FBondsCount = static_cast<int>(found.size());
    mol.FBonds = std::move(found);
    mol.FBondsCapacity = mol.FBondsCount;
}

} // namespace molbonds_detail

std::unique_ptr<TMolSectionsOptimizer> TMolData::GetMolSectionsOptimizer(double minseclen) const {
    return std::make_unique<TMolSectionsOptimizer>(*this, minseclen);
}

std::unique_ptr<TMolBondingSecsOptimizer> TMolData::GetMolBondingSectOptimizer() const {
    return std::make_unique<TMolBondingSecsOptimizer>(*this);
}

// Rebuilds the bond list in stages: a grid search types near pairs by squared distance,
// hydrogen-bond candidates are screened against the finished list of other bonds, then the filters
// chosen in the table run. Molecules over 5000 atoms are left without bonds unless
// foranynumberofatoms is set. A stop in either of the first two stages returns early and skips the
// filters, so the list may be partial.
void TMolData::CountBonds(bool foranynumberofatoms, bool slowmode, bool showprogress, const TBondsProgress& progress) {
    using namespace molbonds_detail;
    EnsureBondsDataReady();
    const TPossibleBondsDataList& table = PossibleBondsData;
    ClearBonds();
    if (FAtomsCount == 0 || !table.CalculateBonds) return;
    if (!foranynumberofatoms && FAtomsCount > 5000) return;
    // Copied before slowmode is lowered: with 3000 atoms and slowmode set, hydrogen bonds are
    // still sought unless DoNotComputeHBondsForBigMols forbids it, while the valence step is off.
    bool wanthbonds = slowmode;
    if (FAtomsCount > 2000) {
        slowmode = false;
        if (table.DoNotComputeHBondsForBigMols) wanthbonds = false;
    }
    if (!table.CountHBonds) wanthbonds = false;
    FTag = 0;

    std::vector<TBondInfo> found;
    found.reserve(2 * static_cast<size_t>(FAtomsCount));
    std::vector<std::pair<int, int>> hcandidates;
    hcandidates.reserve(wanthbonds ? FAtomsCount : 0);

    ProgressScope scope(showprogress, progress, "Counting bonds");
    const double longest = LongestBondOf(*this);
    const double edge = std::max(3.2, longest + 1e-6);
    // A partner lies within the longest bond along every axis, so only the cells that the box of
    // that half-edge touches are searched (a little wider against rounding).
    const double reach = longest + 1e-9;
    TMolSectionsOptimizer grid(*this, edge);
    for (int i = 0; i < FAtomsCount; ++i) {
        const TVect pi = FAtoms[i].Pos;
        const TAtomType ti = FAtoms[i].AtomType;
        if (!IsTableElement(ti)) continue;
        grid.ForLaterAtomsInBox(pi, reach, i, [&](int j) {
            const TAtomType tj = FAtoms[j].AtomType;
            if (!IsTableElement(tj)) return;
            const TPossibleBondData& pair = table.Bonds(ti, tj);
            const double m = pair.maxvalue;
            const TVect& pj = FAtoms[j].Pos;
            double dx = pj.x - pi.x;
            if (dx > m || -dx > m) return;
            double dy = pj.y - pi.y;
            if (dy > m || -dy > m) return;
            double dz = pj.z - pi.z;
            if (dz > m || -dz > m) return;
            double r2 = dx * dx + dy * dy + dz * dz;
            // Pairs closer than 0.5 (0.5 * 0.5 = 0.25) get no bond, which also covers atoms lying
            // on one point.
            if (r2 < 0.25) return;
            TBondType t = table.PossibleBond(ti, tj, r2);
            if (t == btNoBond) return;
            if (t == btHBond) {
                // Hydrogen bonds wait in a list of their own, because the test for a shared
                // neighbour needs the other bonds to be complete.
                if (wanthbonds) hcandidates.emplace_back(i, j);
            } else {
                found.push_back(TBondInfo{i, j, t});
            }
        });
        if (i % 100 == 0 && scope.Stop(double(i) / FAtomsCount)) {
            TakeBonds(*this, std::move(found));
            return;
        }
    }
    TakeBonds(*this, std::move(found));

    if (wanthbonds && !hcandidates.empty()) {
        TMolBondingSecsOptimizer opt(*this);
        std::vector<std::pair<int, int>> kept;
        kept.reserve(hcandidates.size());
        for (size_t k = 0; k < hcandidates.size(); ++k) {
            // A candidate whose two atoms are bonded to the same third atom is a contact within
            // one bond angle and is dropped: with bonds 4-7 and 7-9, candidate 4-9 goes.
            if (!HasCommonBondedAtom(hcandidates[k].first, hcandidates[k].second, opt)) kept.push_back(hcandidates[k]);
            // This stage reports from 0.8 upwards: candidate 50 of 100 gives 0.9. kept has not
            // been added yet, so a stop here leaves no hydrogen bonds in the list.
            if (k % 20 == 0 && scope.Stop(0.8 + 0.2 * double(k) / hcandidates.size())) return;
        }
        SetBondsCapacity(std::max(FBondsCapacity, FBondsCount + static_cast<int>(kept.size())));
        for (const auto& c : kept) AddBondCheck(btHBond, c.first, c.second, false);
    }
    // The filters need the hydrogen bonds in the list already. The valence step comes last, so
    // bonds thrown out by the angle cutoff use up no valence.
    if (table.DoNotIdentifyIntramHBonds) RemoveIntramolecularHBonds();
    if (table.DoNotIdentifyHBondsForProtonsAttachedToC) RemoveHBondsWithHAttachedToC();
    if (table.UseAngleCutoffForBondsCounting || table.UseAngleCutoffForHBondsCounting)
        RemoveBadBondsByAngleCutoff1(table.UseAngleCutoffForBondsCounting, table.UseAngleCutoffForHBondsCounting);
    if (slowmode && table.AdjustBondsByValences && FAtomsCount < 500)
        AdjustBondsByAtomValences(table.AdjustSettongDoubleBonds);
}

bool TMolData::HasCommonBondedAtom(int atom1, int atom2) const {
    std::vector<int> n1 = FirstBondedAtoms(atom1, false);
    std::vector<int> n2 = FirstBondedAtoms(atom2, false);
    for (int a : n1)
        if (std::find(n2.begin(), n2.end(), a) != n2.end()) return true;
    return false;
}

// Answers from opt, which must describe the current bonds, and so builds no neighbour lists per
// pair. Hydrogen bonds are ignored on both sides. A direct bond between the two atoms does not
// count by itself, as each then sees the other and not a common third.
bool TMolData::HasCommonBondedAtom(int atom1, int atom2, const TMolBondingSecsOptimizer& opt) const {
    for (int k = 0; k < opt.BondsCount(atom1); ++k) {
        const TBondingSecsBond& a = opt.Bond(atom1, k);
        if (a.bondtype == btHBond) continue;
        for (int l = 0; l < opt.BondsCount(atom2); ++l) {
            const TBondingSecsBond& b = opt.Bond(atom2, l);
            if (b.bondtype != btHBond && b.otheratom == a.otheratom) return true;
        }
    }
    return false;
}

// Groups are formed without hydrogen bonds, so equal group numbers mean the two atoms are already
// joined by other bonds. With groups {0,0,0,3,3} a hydrogen bond 1-2 is removed and 2-3 stays.
void TMolData::RemoveIntramolecularHBonds() {
    std::vector<int> groups = GetNonBondedAtomsGroups(false);
    int nb = 0;
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        if (b.bondtype == btHBond && groups[b.atom1] == groups[b.atom2]) continue;
        // nb never passes i, so the list is packed in place without overwriting an unread bond.
        // Order is kept, but bond numbers change.
        FBonds[nb++] = b;
    }
    FBondsCount = nb;
}

// Two passes: the first marks hydrogens that have an ordinary bond to an element of group 14 or
// lower, the second drops the hydrogen bonds of marked atoms. The group test takes in more than
// carbon: silicon (14) and boron (13) count too.
void TMolData::RemoveHBondsWithHAttachedToC() {
    EnsureChemDataReady();
    std::vector<char> marked(FAtomsCount, 0);
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        if (b.bondtype == btHBond) continue;
        int a1 = FAtoms[b.atom1].AtomType, a2 = FAtoms[b.atom2].AtomType;
        if (!IsTableElement(a1) || !IsTableElement(a2)) continue;
        if (a1 == atH && MendeleevTableData()[a2].IupacGroup <= 14) marked[b.atom1] = 1;
        if (a2 == atH && MendeleevTableData()[a1].IupacGroup <= 14) marked[b.atom2] = 1;
    }
    int nb = 0;
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        if (b.bondtype == btHBond) {
            int h = FAtoms[b.atom1].AtomType == atH ? b.atom1 : (FAtoms[b.atom2].AtomType == atH ? b.atom2 : -1);
            if (h < 0 || marked[h]) continue;
        }
        FBonds[nb++] = b;
    }
    FBondsCount = nb;
}

// Drops a bond when, at one of its ends, another ordinary bond of equal or smaller length lies at
// an angle below the limit. Bonds are only marked while the passes run, since opt and len2 go by
// the present bond numbers; packing comes last.
void TMolData::RemoveBadBondsByAngleCutoff1(bool checknormalbonds, bool checkhbonds) {
    using molbonds_detail::AngleAt;
    std::vector<double> len2(FBondsCount);
    for (int i = 0; i < FBondsCount; ++i)
        len2[i] = molbonds_detail::Dist2(FAtoms[FBonds[i].atom1].Pos, FAtoms[FBonds[i].atom2].Pos);
    std::vector<char> marked(FBondsCount, 0);
    TMolBondingSecsOptimizer opt(*this);
    auto pass = [&](bool hpass, double limit) {
        for (int i = 0; i < FBondsCount; ++i) {
            const TBondInfo& bi = FBonds[i];
            if ((bi.bondtype == btHBond) != hpass || marked[i]) continue;
            const int A = bi.atom1, B = bi.atom2;
            auto testAt = [&](int center, int other) {
                for (int k = 0; k < opt.BondsCount(center); ++k) {
                    const TBondingSecsBond& bj = opt.Bond(center, k);
                    // A marked bond is out of the contest. Of two equally long ordinary bonds in
                    // conflict, the one with the lower number is marked first, and the other then
                    // stays unless a third bond rules it out.
                    if (bj.bondnum == i || marked[bj.bondnum] || bj.bondtype == btHBond) continue;
                    double ang = AngleAt(FAtoms[bj.otheratom].Pos, FAtoms[center].Pos, FAtoms[other].Pos);
                    if (ang < limit && len2[bj.bondnum] <= len2[i]) return true;
                }
                return false;
            };
            // A hydrogen bond with one hydrogen end is measured only at that hydrogen: with A as
            // hydrogen, the test centred on B is skipped and the one centred on A runs.
            if (!(hpass && FAtoms[A].AtomType == atH) && testAt(B, A)) {
                marked[i] = 1;
                continue;
            }
            if (!(hpass && FAtoms[B].AtomType == atH) && testAt(A, B)) marked[i] = 1;
        }
    };
    if (checkhbonds) pass(true, PossibleBondsData.AngleCutoffMinHBonds);
    if (checknormalbonds) pass(false, PossibleBondsData.AngleCutoffMin);
    int nb = 0;
    for (int i = 0; i < FBondsCount; ++i)
        if (!marked[i]) FBonds[nb++] = FBonds[i];
    FBondsCount = nb;
}

// Greedy variant: it counts for each bond the angles at or below the limit in which it takes part,
// then removes the worst bond again and again until no conflict is left. Each removal lowers the
// counts of its partners, so a bond whose rivals are gone survives.
void TMolData::RemoveBadBondsByAngleCutoff() {
    using molbonds_detail::AngleAt;
    const double limit = PossibleBondsData.AngleCutoffMin;
    TMolBondingSecsOptimizer opt(*this);
    std::vector<int> bad(FBondsCount, 0);
    std::vector<std::vector<int>> partners(FBondsCount);
    for (int a = 0; a < FAtomsCount; ++a)
        for (int k = 0; k < opt.BondsCount(a); ++k)
            for (int l = k + 1; l < opt.BondsCount(a); ++l) {
                const TBondingSecsBond &b1 = opt.Bond(a, k), &b2 = opt.Bond(a, l);
                if (b1.bondtype == btHBond && b2.bondtype == btHBond) continue;
                if (AngleAt(FAtoms[b1.otheratom].Pos, FAtoms[a].Pos, FAtoms[b2.otheratom].Pos) <= limit) {
                    ++bad[b1.bondnum];
                    ++bad[b2.bondnum];
                    partners[b1.bondnum].push_back(b2.bondnum);
                    partners[b2.bondnum].push_back(b1.bondnum);
                }
            }
    std::vector<double> margin(FBondsCount, 0);
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        const int t1 = FAtoms[b.atom1].AtomType, t2 = FAtoms[b.atom2].AtomType;
        double m2 = 0;
        if (IsTableElement(t1) && IsTableElement(t2)) {
            const TPossibleBondData& p = PossibleBondsData.Bonds(t1, t2);
            for (int k = 0; k < p.typescount; ++k)
                if (p.types[k].typ != btHBond) m2 = std::max(m2, p.types[k].maxvalue2);
        }
        // Squared slack below the longest allowed non-hydrogen bond of the pair; a short bond has
        // a large margin and a lower score. For atoms outside the table m2 is 0, so the margin is
        // negative and raises the score.
        margin[i] = m2 - molbonds_detail::Dist2(FAtoms[b.atom1].Pos, FAtoms[b.atom2].Pos);
    }
    std::vector<char> removed(FBondsCount, 0);
    while (true) {
        int best = -1;
        double bestscore = -100000;
        for (int i = 0; i < FBondsCount; ++i) {
            if (removed[i] || bad[i] <= 0) continue;
            // Two conflicts with margin 0.5 score 199.5, one with margin 0.1 scores 99.9, and a
            // hydrogen bond with one conflict and margin 0.1 scores 599.9, so it goes first. On
            // equal scores the lower bond number goes.
            double s = 100.0 * bad[i] - margin[i];
            if (FBonds[i].bondtype == btHBond) s += 500;
            if (best < 0 || s > bestscore) {
                best = i;
                bestscore = s;
            }
        }
        if (best < 0) break;
        removed[best] = 1;
        for (int p : partners[best])
            if (!removed[p]) --bad[p];
    }
    int nb = 0;
    for (int i = 0; i < FBondsCount; ++i)
        if (!removed[i]) FBonds[nb++] = FBonds[i];
    FBondsCount = nb;
}

// Derives bond orders from free valences. Bonds start single; atoms with valence left raise their
// open bonds, and atoms with none are taken out of play. Example without setdoublebonds: in a ring
// of six atoms with FreeValencemm2 2 and two open bonds each, the first settled atom makes both
// its bonds aromatic, its neighbours drop to 1, and the rest follow one bond at a time until all
// six bonds are aromatic.
void TMolData::AdjustBondsByAtomValences(bool setdoublebonds) {
    EnsureChemDataReady();
    struct AtomState {
        bool GoodValenceUsed = false;
        // Free valence counted in halves beyond the single bonds, so that the extra half order of
        // an aromatic bond is a whole number.
        int FreeValencemm2 = 0;
        std::vector<int> Bonds;
    };
    std::vector<AtomState> st(FAtomsCount);
    // An atom of no element of the table has no valence to share.
    const TAtomTypeData none{};
    auto data = [&](int a) -> const TAtomTypeData& {
        const int t = FAtoms[a].AtomType;
        return IsTableElement(t) ? AtomTypesData()[t] : none;
    };
    for (int i = 0; i < FBondsCount; ++i) {
        TBondInfo& b = FBonds[i];
        if (b.bondtype == btHBond) continue;
        b.bondtype = btSingle;
        st[b.atom1].Bonds.push_back(i);
        st[b.atom2].Bonds.push_back(i);
    }
    for (int a = 0; a < FAtomsCount; ++a) {
        const TAtomTypeData& d = data(a);
        // MaxValence 4 with three bonds gives 2 * (4 - 3) = 2. Metals get 0, and too many bonds
        // give a negative value; such atoms are detached in the first round.
        st[a].FreeValencemm2 = d.IsMetal ? 0 : 2 * (d.MaxValence - int(st[a].Bonds.size()));
    }
    auto removeFrom = [&](int atom, int bond) {
        auto& v = st[atom].Bonds;
        auto it = std::find(v.begin(), v.end(), bond);
        if (it != v.end()) v.erase(it);
    };
    // Needs at least one open bond and a positive free valence, which the caller's test ensures.
    // It does not shorten the Bonds lists; an atom brought to zero is detached by step a of the
    // next round.
    auto settle = [&](int a) {
        AtomState& s = st[a];
        if (setdoublebonds || s.Bonds.size() < 2) {
            int v = std::min(s.FreeValencemm2, 4);
            int bond = s.Bonds[0];
            TBondInfo& b = FBonds[bond];
            if (setdoublebonds)
                b.bondtype = v == 2 ? btDouble : btTriple;
            else
                b.bondtype = v == 1 ? btAromatic : (v == 2 ? btDouble : btTriple);
            st[b.atom1].FreeValencemm2 -= v;
            st[b.atom2].FreeValencemm2 -= v;
        } else {
            for (int k = 0; k < 2; ++k) {
                TBondInfo& b = FBonds[s.Bonds[k]];
                b.bondtype = btAromatic;
                int other = b.atom1 == a ? b.atom2 : b.atom1;
                st[other].FreeValencemm2 -= 1;
            }
            s.FreeValencemm2 -= 2;
        }
    };
    long long guard = 0;
    const long long maxrounds = 16LL * (FAtomsCount + FBondsCount) + 100;
    bool changed = true;
    while (changed && guard++ < maxrounds) {
        changed = false;
        // a. detach atoms without free valence
        for (int a = 0; a < FAtomsCount; ++a)
            if (st[a].FreeValencemm2 < 1 && !st[a].Bonds.empty()) {
                for (int bond : st[a].Bonds) {
                    const TBondInfo& b = FBonds[bond];
                    removeFrom(b.atom1 == a ? b.atom2 : b.atom1, bond);
                }
                st[a].Bonds.clear();
                changed = true;
            }
        // After a change the round restarts, so the later steps see only atoms that have free
        // valence or no open bonds.
        if (changed) continue;
        // b. switch to the usual valence
        for (int a = 0; a < FAtomsCount && !changed; ++a) {
            const TAtomTypeData& d = data(a);
            if (d.GoodValence < d.MaxValence && !st[a].GoodValenceUsed) {
                // Done once per atom, one atom per round: MaxValence 6 and GoodValence 4 take 4
                // off, which may send the atom back to step a.
                st[a].GoodValenceUsed = true;
                st[a].FreeValencemm2 += 2 * (d.GoodValence - d.MaxValence);
                changed = true;
            }
        }
        if (changed) continue;
        // c..e. settle the first atom with free valence and 1, 2, or more bonds
        for (int want = 1; want <= 3 && !changed; ++want)
            for (int a = 0; a < FAtomsCount && !changed; ++a) {
                int n = int(st[a].Bonds.size());
                bool fits = want < 3 ? n == want : n > 2;
                if (st[a].FreeValencemm2 > 0 && fits) {
                    settle(a);
                    changed = true;
                }
            }
    }
}

// Removes atoms that lie within mindist of a later atom of the same type. The lower number is
// marked, so of atoms 3, 5 and 8 on one spot only 8 stays. Removal waits until the scan ends
// because grid and marks go by the present numbers; a stop returns with no atom removed.
void TMolData::CropOverlappingAtoms(double mindist, bool showprogress, const TBondsProgress& progress) {
    molbonds_detail::ProgressScope scope(showprogress, progress, "Cutting overlapping atoms");
    TMolSectionsOptimizer grid(*this, 3.2);
    std::vector<bool> marked(FAtomsCount, false);
    bool any = false;
    std::vector<int> near;
    const double md2 = mindist * mindist;
    for (int i = 0; i < FAtomsCount; ++i) {
        const TVect& pi = FAtoms[i].Pos;
        grid.GetSecAtomsAndAllNear(pi, std::max(3.2, mindist), near);
        for (int j : near) {
            if (j <= i || FAtoms[j].AtomType != FAtoms[i].AtomType) continue;
            const TVect& pj = FAtoms[j].Pos;
            if (std::fabs(pj.x - pi.x) > mindist || std::fabs(pj.y - pi.y) > mindist || std::fabs(pj.z - pi.z) > mindist)
                continue;
            if (molbonds_detail::Dist2(pi, pj) <= md2) {
                marked[i] = true;
                any = true;
                break;
            }
        }
        if (i % 100 == 0 && scope.Stop(double(i) / FAtomsCount)) return;
    }
    if (any) RemoveAtoms(marked);
}
