// Atom correspondence and superposition: which atom of a molecule lies where another atom of
// a transformed copy (or of another molecule) lies, how far they are apart, and the rigid
// motion that carries one molecule onto another.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <memory>
#include <set>

#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "molecule/mol_data.h"
#include "molecule/spatial_index.h"
#include "platform/clock.h"

// Shared by all searches and read while they run, so a change affects every later search until the
// next change.
TMatchingDistances MatchingDistances;

// Stores each distance together with its square, because the grid needs the first and the
// comparisons use the second. Setting a field directly would let the two drift apart.
void SetMaxPossibleDistances(double maxdist, double basemaxdist) {
    MatchingDistances = {maxdist, maxdist * maxdist, basemaxdist, basemaxdist * basemaxdist};
}

namespace superposition_detail {

// Squared distance of the table: the true one for equal identities, else 100.
constexpr double kOtherIdentDist2 = 100.0;

struct TCand {
    int num;     // the partner (position for an atom, atom for a position)
    double dist2;
};

// The candidate tables of the search, kept sparse: only the possible pairings are stored,
// found through a cell grid of the positions. The atom lists and the position lists mirror
// each other.
class TCompNumsSearch {
public:
    // Only references are stored, so the molecule, the coordinates and the identities must outlive
    // the search. Both lists need at least as many entries as the molecule has atoms;
    // FindCompNumsForCoords checks this before constructing the object.
    TCompNumsSearch(const TMolDataSource& mol, const std::vector<TVect>& coords, const std::vector<int>& idents)
        : fmol(mol), fcoords(coords), fidents(idents), fn(mol.FAtomsCount) {}

    // Call it once per object: the queues fatomfew, fposfew and fexcl are not emptied at the
    // start.
    bool Run(int transorder, std::vector<int>& res, double& avedispl, double& maxdispl);

private:
    // One identity list serves both sides: entry k belongs to atom k and to position k.
    double Dist2(int atom, int pos) const {
        if (fidents[atom] != fidents[pos]) return kOtherIdentDist2;
        return CoordsDist2(fmol.FAtoms[atom].Pos, fcoords[pos]);
    }
    void BuildCandidates();
    void RowFallback(int atom);
    void ColumnFallback(int pos);
    void RecountMax(int atom);
    void UpdateQueues(int atom);
    void UpdatePosQueue(int pos);
    bool RemoveFromAtom(int atom, int pos);
    bool RemoveFromPos(int pos, int atom);
    bool SetConnection(int atom, int pos);
    bool Propagate();
    bool VerifyCyclicity(int transorder) const;

    const TMolDataSource& fmol;
    const std::vector<TVect>& fcoords;
    const std::vector<int>& fidents;
    int fn;
    // Declared before the grids, so it is destroyed after the grid built over it.
    TMolDataSource fposmol; // the positions as a molecule, for the cell grid
    // The atom grid is built only when the first column fallback needs it.
    std::unique_ptr<TMolSectionsOptimizer> fposgrid, fatomgrid;
    std::vector<std::vector<TCand>> fatomvars; // ascending positions
    std::vector<std::vector<int>> fposvars;    // ascending atoms
    std::vector<char> fatomset, fposset;
    std::vector<double> fmaxval2;
    // An index into the atom's candidate list, not a position number, so it goes stale whenever
    // the list changes; UpdateQueues refreshes it.
    std::vector<int> fmaxval2num;
    std::vector<int> fres;
    // Unpaired atoms (positions) with at most one candidate, ascending: the next to pair or to fail.
    std::set<int> fatomfew, fposfew;
    // Atoms with more than one candidate and a farthest candidate beyond 0, farthest first.
    std::set<std::pair<double, int>> fexcl;
    std::vector<double> fexclkey; // the key under which an atom stands in fexcl, or -1
};

// Fills both candidate tables. Normal candidates have the same identity and lie closer than
// MaxPossibleDist; an atom or position left without any gets at most one more from the wider
// fallback. A list that is still empty makes Run fail.
void TCompNumsSearch::BuildCandidates() {
    fposmol.SetAtomsCount(fn);
    for (int j = 0; j < fn; ++j) fposmol.FAtoms[j] = TAtomInfo{fcoords[j], 0};
    fatomvars.assign(fn, {});
    fposvars.assign(fn, {});
    fposgrid = std::make_unique<TMolSectionsOptimizer>(fposmol, MatchingDistances.MaxPossibleDist);
    std::vector<int> near;
    for (int i = 0; i < fn; ++i) {
        // The grid returns whole cells, so it can give atoms beyond the distance; the exact test
        // below sorts them out.
        fposgrid->GetSecAtomsAndAllNear(fmol.FAtoms[i].Pos, MatchingDistances.MaxPossibleDist, near);
        for (int j : near) {
            if (fidents[i] != fidents[j]) continue;
            double d2 = CoordsDist2(fmol.FAtoms[i].Pos, fcoords[j]);
            if (d2 < MatchingDistances.MaxPossibleDist2) fatomvars[i].push_back({j, d2});
        }
        // Removal and pairing find candidates by binary search, so the list must ascend by
        // position whatever order the grid gave.
        std::sort(fatomvars[i].begin(), fatomvars[i].end(), [](const TCand& a, const TCand& b) { return a.num < b.num; });
    }
    // Row fallback, then column fallback (which sees the row additions).
    for (int i = 0; i < fn; ++i)
        if (fatomvars[i].empty()) RowFallback(i);
    // Done after the row fallback so that its additions are mirrored. The outer loop runs over
    // ascending atoms, which leaves each position list sorted without a sort.
    for (int i = 0; i < fn; ++i)
        for (const TCand& c : fatomvars[i]) fposvars[c.num].push_back(i);
    for (int j = 0; j < fn; ++j)
        if (fposvars[j].empty()) ColumnFallback(j);
}

// The nearest position numbered from the atom's own number on, when within the fallback distance.
void TCompNumsSearch::RowFallback(int atom) {
    double best = 1e10 - 1;
    int bestnum = 0;
    // A pair of different identities counts as squared distance 100. With a fallback distance of 5
    // the limit is 25 and such pairs cannot pass, so the grid is enough. With 12 it is 144, and
    // the full scan may pick another identity when no equal one is nearer than 10.
    if (MatchingDistances.BaseMaxPossibleDist2 < kOtherIdentDist2) {
        // Only equal identities can lie within the fallback distance: the grid finds them.
        for (int j : fposgrid->GetSecAtomsAndAllNear(fmol.FAtoms[atom].Pos, MatchingDistances.BaseMaxPossibleDist)) {
            if (j < atom || fidents[j] != fidents[atom]) continue;
            double d2 = CoordsDist2(fmol.FAtoms[atom].Pos, fcoords[j]);
            // The grid does not promise an order, so ties are settled for the lowest number, as
            // the ascending scan in the other branch does by itself.
            if (d2 < best || (d2 == best && j < bestnum)) {
                best = d2;
                bestnum = j;
            }
        }
    } else {
        for (int j = atom; j < fn; ++j) {
            double d2 = Dist2(atom, j);
            if (d2 < best) {
                best = d2;
                bestnum = j;
            }
        }
    }
    if (best <= MatchingDistances.BaseMaxPossibleDist2) fatomvars[atom].push_back({bestnum, best});
}

// Looks for the nearest atom to a position that no atom claimed. Unlike the row fallback it
// considers all atoms, and it must update both tables itself because the mirror lists are already
// built.
void TCompNumsSearch::ColumnFallback(int pos) {
    double best = 1e10 - 1;
    int bestnum = 0;
    if (MatchingDistances.BaseMaxPossibleDist2 < kOtherIdentDist2) {
        if (!fatomgrid) fatomgrid = std::make_unique<TMolSectionsOptimizer>(fmol, MatchingDistances.MaxPossibleDist);
        for (int i : fatomgrid->GetSecAtomsAndAllNear(fcoords[pos], MatchingDistances.BaseMaxPossibleDist)) {
            if (fidents[i] != fidents[pos]) continue;
            double d2 = CoordsDist2(fmol.FAtoms[i].Pos, fcoords[pos]);
            if (d2 < best || (d2 == best && i < bestnum)) {
                best = d2;
                bestnum = i;
            }
        }
    } else {
        for (int i = 0; i < fn; ++i) {
            double d2 = Dist2(i, pos);
            if (d2 < best) {
                best = d2;
                bestnum = i;
            }
        }
    }
    if (best <= MatchingDistances.BaseMaxPossibleDist2) {
        auto& v = fatomvars[bestnum];
        // Inserting at the lower bound keeps the list ascending, and the test avoids a second
        // entry for the same position.
        auto it = std::lower_bound(v.begin(), v.end(), pos, [](const TCand& c, int p) { return c.num < p; });
        if (it == v.end() || it->num != pos) v.insert(it, TCand{pos, best});
        fposvars[pos].push_back(bestnum);
    }
}

// The farthest candidate, the first one on ties; -1 when all lie at distance 0.
void TCompNumsSearch::RecountMax(int atom) {
    double m = 0;
    int num = -1;
    const auto& v = fatomvars[atom];
    for (int k = 0; k < int(v.size()); ++k)
        if (v[k].dist2 > m) {
            m = v[k].dist2;
            num = k;
        }
    fmaxval2[atom] = m;
    fmaxval2num[atom] = num;
}

// Must run after every change to an atom's list. It finds the farthest candidate again and moves
// the atom into or out of the two queues, so that Propagate can trust their first entries.
void TCompNumsSearch::UpdateQueues(int atom) {
    RecountMax(atom);
    int cnt = int(fatomvars[atom].size());
    if (!fatomset[atom] && cnt <= 1)
        fatomfew.insert(atom);
    else
        fatomfew.erase(atom);
    // The set is ordered by distance, so the old entry can be found only under the key it was
    // inserted with; fmaxval2 already holds the new value here.
    if (fexclkey[atom] >= 0) {
        fexcl.erase({-fexclkey[atom], atom});
        fexclkey[atom] = -1;
    }
    if (cnt > 1 && fmaxval2[atom] > 0) {
        fexclkey[atom] = fmaxval2[atom];
        // Negated so that the farthest comes first: 0.25 is stored as -0.25 and sorts before
        // -0.04. Equal distances go by the lower atom number.
        fexcl.insert({-fmaxval2[atom], atom});
    }
}

void TCompNumsSearch::UpdatePosQueue(int pos) {
    if (!fposset[pos] && fposvars[pos].size() <= 1)
        fposfew.insert(pos);
    else
        fposfew.erase(pos);
}

// Removes one side of a pairing only. The caller must also call RemoveFromPos, or the two tables
// stop mirroring each other; a missing entry here is a sign of that.
bool TCompNumsSearch::RemoveFromAtom(int atom, int pos) {
    auto& v = fatomvars[atom];
    auto it = std::lower_bound(v.begin(), v.end(), pos, [](const TCand& c, int p) { return c.num < p; });
    if (it == v.end() || it->num != pos) {
        MyAssertProc("ExcludePossibleConnectionFromVarsFrom - varnum=-1", __FILE__, __LINE__);
        return false;
    }
    v.erase(it);
    UpdateQueues(atom);
    return true;
}

bool TCompNumsSearch::RemoveFromPos(int pos, int atom) {
    auto& v = fposvars[pos];
    auto it = std::lower_bound(v.begin(), v.end(), atom);
    if (it == v.end() || *it != atom) {
        MyAssertProc("Assertion failure", __FILE__, __LINE__);
        return false;
    }
    v.erase(it);
    UpdatePosQueue(pos);
    return true;
}

// Fixes a pair by removing the atom from all other positions and the position from all other
// atoms. Each removal updates the queues, so it can leave a neighbour with one candidate and force
// the next pair. On failure the tables may be half changed, which is why the callers give up at
// once.
bool TCompNumsSearch::SetConnection(int atom, int pos) {
    if (fatomvars[atom].empty()) {
        MyAssertProc("variantsfrom[num1].varcount=0", __FILE__, __LINE__);
        return false;
    }
    const auto& av = fatomvars[atom];
    auto it = std::lower_bound(av.begin(), av.end(), pos, [](const TCand& c, int p) { return c.num < p; });
    if (it == av.end() || it->num != pos) {
        MyAssertProc("Assertion failure", __FILE__, __LINE__);
        return false;
    }
    // Copied because the list it stands in is overwritten below.
    TCand keep = *it;
    for (const TCand& c : std::vector<TCand>(av))
        if (c.num != pos && !RemoveFromPos(c.num, atom)) return false;
    for (int a : std::vector<int>(fposvars[pos]))
        if (a != atom && !RemoveFromAtom(a, pos)) return false;
    fatomvars[atom].assign(1, keep);
    fposvars[pos].assign(1, atom);
    fatomset[atom] = 1;
    fposset[pos] = 1;
    fres[atom] = pos;
    UpdateQueues(atom);
    UpdatePosQueue(pos);
    return true;
}

// Forced pairs come first, for atoms and then for positions; only when there are none is the
// farthest remaining candidate discarded. Say atom 0 has positions 0 (0.01) and 1 (0.25), and atom
// 1 has 0 (0.25) and 1 (0.04). The tie at 0.25 goes to atom 0, which loses position 1 and is
// paired with 0; that leaves atom 1 with position 1. Each round fixes a pair or removes a
// candidate, so the loop ends.
bool TCompNumsSearch::Propagate() {
    for (;;) {
        if (!fatomfew.empty()) {
            int a = *fatomfew.begin();
            // An unpaired atom that has lost its last candidate cannot be matched any more, and no
            // choice is taken back.
            if (fatomvars[a].empty()) return false;
            if (!SetConnection(a, fatomvars[a][0].num)) return false;
            continue;
        }
        if (!fposfew.empty()) {
            int p = *fposfew.begin();
            if (fposvars[p].empty()) return false;
            if (!SetConnection(fposvars[p][0], p)) return false;
            continue;
        }
        if (fexcl.empty()) break;
        int a = fexcl.begin()->second;
        int p = fatomvars[a][fmaxval2num[a]].num;
        if (!RemoveFromAtom(a, p) || !RemoveFromPos(p, a)) return false;
    }
    // Atoms left unpaired hold only candidates at distance 0 (coincident atoms): no answer.
    for (int i = 0; i < fn; ++i)
        if (!fatomset[i]) return false;
    return true;
}

// Following the map transorder times must lead back to the start. With order 4, cycles of length
// 1, 2 and 4 pass, while a cycle of 3 ends one step further on and fails. The map is one to one,
// so testing one atom per cycle is enough. An order of 0 or less skips the check.
bool TCompNumsSearch::VerifyCyclicity(int transorder) const {
    if (transorder <= 0) return true;
    std::vector<char> visited(fn, 0);
    for (int s = 0; s < fn; ++s) {
        if (visited[s]) continue;
        int cur = s;
        for (int k = 0; k < transorder; ++k) {
            visited[cur] = 1;
            cur = fres[cur];
        }
        if (cur != s) return false;
    }
    return true;
}

// The result and both displacements are written only on success. The average is a root mean
// square: displacements of 0.1 and 0.7 give 0.5, with a maximum of 0.7.
bool TCompNumsSearch::Run(int transorder, std::vector<int>& res, double& avedispl, double& maxdispl) {
    BuildCandidates();
    for (int i = 0; i < fn; ++i)
        if (fatomvars[i].empty() || fposvars[i].empty()) return false;
    fatomset.assign(fn, 0);
    fposset.assign(fn, 0);
    fmaxval2.assign(fn, 0);
    fmaxval2num.assign(fn, -1);
    fexclkey.assign(fn, -1);
    fres.assign(fn, -1);
    for (int i = 0; i < fn; ++i) {
        UpdateQueues(i);
        UpdatePosQueue(i);
    }
    if (!Propagate()) return false;
    if (!VerifyCyclicity(transorder)) return false;
    double sum = 0, mx = 0;
    for (int i = 0; i < fn; ++i) {
        // After a successful Propagate each list holds just the chosen pair, so entry 0 is the
        // match.
        double d2 = fatomvars[i][0].dist2;
        sum += d2;
        if (d2 > mx) mx = d2;
    }
    avedispl = std::sqrt(sum / fn);
    maxdispl = std::sqrt(mx);
    res = fres;
    return true;
}

// Atoms are paired by number, and both molecules must already be centred. The result is the mean
// square, without the root.
double RMSD2AfterRotation(const TMolData& centred, const TRotMatrix& r, const TMolData& other) {
    double s = 0;
    int n = centred.FAtomsCount;
    for (int i = 0; i < n; ++i) s += CoordsDist2(RotateVect(centred.FAtoms[i].Pos, r), other.FAtoms[i].Pos);
    return n == 0 ? 0.0 : s / n;
}

} // namespace superposition_detail

std::vector<int> TMolData::DetermineIdents() const {
    std::vector<int> r(FAtomsCount);
    for (int i = 0; i < FAtomsCount; ++i) r[i] = FAtoms[i].AtomType;
    return r;
}

// On success res[i] is the position on which atom i lies; on failure res is empty. An empty
// molecule counts as a failure but sets both displacements to 0, while other failures leave them
// as they were.
bool TMolData::FindCompNumsForCoords(const std::vector<TVect>& coords, const std::vector<int>& idents, int transorder,
                                     std::vector<int>& res, double& avedispl, double& maxdispl) const {
    res.clear();
    if (int(coords.size()) != FAtomsCount || int(idents.size()) < FAtomsCount) {
        MyAssertProc("coords.Count<>FAtomsCount", __FILE__, __LINE__);
        return false;
    }
    if (FAtomsCount == 0) {
        avedispl = 0;
        maxdispl = 0;
        return false;
    }
    superposition_detail::TCompNumsSearch search(*this, coords, idents);
    return search.Run(transorder, res, avedispl, maxdispl);
}

// Position j is the image of atom j, so res[i] = j means that the rotation carries atom j onto
// atom i. The success flag is not passed on: an empty vector is the sign of failure.
std::vector<int> TMolData::FindCompNumsForRotation(const TRotMatrix& rotmatrix, const std::vector<int>& idents,
                                                   double& avedispl, double& maxdispl) const {
    std::vector<TVect> coords(FAtomsCount);
    for (int i = 0; i < FAtomsCount; ++i) coords[i] = RotateVect(FAtoms[i].Pos, rotmatrix);
    std::vector<int> res;
    FindCompNumsForCoords(coords, idents, GetMatrixOrder(rotmatrix), res, avedispl, maxdispl);
    return res;
}

// Expects one partner per atom, numbered as FindCompNumsForRotation returns them. An empty result
// from there must be caught before the call, as nums is read without a check.
double TMolData::GetMaxDisplForRotation(const TRotMatrix& rotmatrix, const std::vector<int>& nums) const {
    double m = 0;
    for (int i = 0; i < FAtomsCount; ++i) {
        double d2 = CoordsDist2(FAtoms[i].Pos, RotateVect(FAtoms[nums[i]].Pos, rotmatrix));
        if (d2 > m) m = d2;
    }
    return std::sqrt(m);
}

// Atoms choose in order, each taking the nearest one still free, so the total need not be the
// smallest. On a line, atoms at 0 and 1 against 0.6 and -0.7 give squares 0.36 and 2.89, though
// the crossed pairing would give 0.49 and 0.16. Only distance decides; atom types are not
// compared.
bool TMolData::FindCompNumsForOtherMol(const TMolData& othermol, std::vector<int>& nums, double& avedispl) const {
    int n = FAtomsCount;
    if (n == 0 || othermol.FAtomsCount != n) return false;
    nums.assign(n, -1);
    std::vector<char> taken(n, 0);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        double best = 1e50;
        int bestnum = -1;
        for (int j = 0; j < n; ++j) {
            if (taken[j]) continue;
            double d2 = CoordsDist2(FAtoms[i].Pos, othermol.FAtoms[j].Pos);
            if (d2 < best) {
                best = d2;
                bestnum = j;
            }
        }
        if (bestnum < 0) return false; // non-finite coordinates
        taken[bestnum] = 1;
        nums[i] = bestnum;
        sum += best;
    }
    avedispl = std::sqrt(sum / n);
    return true;
}

TVect TMolData::GetMassCenterWithEqualWeights() const {
    TVect s;
    if (FAtomsCount == 0) return s;
    for (int i = 0; i < FAtomsCount; ++i) s = SumVects(s, FAtoms[i].Pos);
    return MultVect(s, 1.0 / FAtomsCount);
}

// Returns the mean square. The other molecule must have at least as many atoms, since they are
// paired by number without a check.
double TMolData::GetRMSD2ToMolData(const TMolData& othermoldata) const {
    if (FAtomsCount == 0) return 0;
    double s = 0;
    for (int i = 0; i < FAtomsCount; ++i) s += CoordsDist2(FAtoms[i].Pos, othermoldata.FAtoms[i].Pos);
    return s / FAtomsCount;
}

bool GetRmsDisplByStructuresWithWeights(const std::vector<TVect>& coords1, const std::vector<TVect>& coords2,
                                        const std::vector<double>& weights, int coordscount, double& rmsdispl2) {
    if (coordscount <= 0) return false;
    double s = 0, w = 0;
    for (int i = 0; i < coordscount; ++i) {
        s += weights[i] * CoordsDist2(coords1[i], coords2[i]);
        w += weights[i];
    }
    rmsdispl2 = s / Safe(w);
    return true;
}

bool TranslateCoordsToCenterWithWeights(std::vector<TVect>& coords, const std::vector<double>& weights,
                                        int coordscount, TVect& MoveVect) {
    if (coordscount <= 0) return false;
    TVect s;
    double w = 0;
    for (int i = 0; i < coordscount; ++i) {
        s = SumVects(s, MultVect(coords[i], weights[i]));
        w += weights[i];
    }
    TVect c = MultVect(s, 1.0 / Safe(w));
    for (int i = 0; i < coordscount; ++i) coords[i] = SubstrVects(coords[i], c);
    // The shift that was applied, so a caller can repeat it on other points or undo it by
    // subtracting.
    MoveVect = MinVect(c);
    return true;
}

// Sums the vectors from the bonded neighbours to the atom, which points to its open side.
// Neighbours on opposite sides cancel out, and an atom without bonds has no sum at all; the small
// random vector then supplies a direction, so the result differs between calls.
TVect TMolData::FindBestOrientFromAtom(int atomnum) const {
    TVect s;
    const TVect& p = FAtoms[atomnum].Pos;
    for (int n : FirstBondedAtoms(atomnum, false)) s = SumVects(s, SubstrVects(p, FAtoms[n].Pos));
    return NormalizedVect(SumVects(s, SmallRandomVect()));
}

// Only kept atoms displace later ones. With mindist 1 and equal atoms at 0, 0.8 and 1.6 on a line,
// the second goes and the third stays, because its close neighbour is gone. Bonds are not carried
// over.
void TMolData::CutOverlappingAtoms(double mindist) {
    double m2 = mindist * mindist;
    // An atom goes unless an earlier kept atom of its element lies within mindist: the cell grid
    // finds the earlier atoms nearby.
    TMolSectionsOptimizer grid(*this, std::max(mindist, 0.0));
    std::vector<char> kept(FAtomsCount, 0);
    std::vector<TAtomInfo> res;
    std::vector<int> near;
    for (int i = 0; i < FAtomsCount; ++i) {
        const TAtomInfo& a = FAtoms[i];
        bool dup = false;
        grid.GetSecAtomsAndAllNear(a.Pos, std::max(mindist, 0.0), near);
        for (int j : near)
            if (j < i && kept[j] && FAtoms[j].AtomType == a.AtomType && CoordsDist2(FAtoms[j].Pos, a.Pos) <= m2) {
                dup = true;
                break;
            }
        if (!dup) {
            kept[i] = 1;
            res.push_back(a);
        }
    }
    Clear();
    for (const TAtomInfo& a : res) AddAtom(a.AtomType, a.Pos);
}

namespace superposition_detail {
bool AtomAtCoord(const TAtomInfo& a, int atomtype, const TVect& coord, double mindist) {
    if (a.AtomType != atomtype) return false;
    // A cheap box test ahead of the exact one. Offsets of 0.8 and 0.8 with mindist 1 pass the box
    // but fail below, since 1.28 exceeds 1.
    if (std::fabs(a.Pos.x - coord.x) > mindist || std::fabs(a.Pos.y - coord.y) > mindist ||
        std::fabs(a.Pos.z - coord.z) > mindist)
        return false;
    return CoordsDist2(a.Pos, coord) <= mindist * mindist;
}
} // namespace superposition_detail

int TMolData::FindAtomByCoord(int atomtype, const TVect& coord, double mindist) const {
    for (int i = 0; i < FAtomsCount; ++i)
        if (superposition_detail::AtomAtCoord(FAtoms[i], atomtype, coord, mindist)) return i;
    return -1;
}

// Returns the first match in grid order, which need not be the lowest number that the plain scan
// gives. The bound on i matters when the grid was built over more atoms than there are now.
int TMolData::FindAtomByCoord(int atomtype, const TVect& coord, double mindist,
                              const TMolSectionsOptimizer& optimizer) const {
    for (int i : optimizer.GetSecAtomsAndAllNear(coord, mindist))
        if (i < FAtomsCount && superposition_detail::AtomAtCoord(FAtoms[i], atomtype, coord, mindist)) return i;
    return -1;
}

// Moves this molecule onto the other one, pairing atoms by number, so the types must agree one by
// one. A coarse scan of orientations finds a start and small turns refine it.
bool TMolData::MergeWithOtherMolData(const TMolData& othermoldata, TTranslation& res, double& rmsd) {
    int n = FAtomsCount;
    if (n == 0 || othermoldata.FAtomsCount != n) return false;
    for (int i = 0; i < n; ++i)
        if (FAtoms[i].AtomType != othermoldata.FAtoms[i].AtomType) return false;
    TVect c1 = GetMassCenterWithEqualWeights();
    TVect c2 = othermoldata.GetMassCenterWithEqualWeights();
    // For any rotation the best shift puts one centre on the other, so with both copies centred
    // only the rotation has to be searched.
    TMolData mine(*this), other(othermoldata);
    mine.MoveCoords(MinVect(c1));
    other.MoveCoords(MinVect(c2));
    using superposition_detail::RMSD2AfterRotation;

    // Steps of 36 degrees in three angles make 1000 starting orientations.
    const double step2pi = 2 * std::numbers::pi / 10;
    TRotMatrix best = BlankMatrix();
    double q = 1e16;
    for (int r1 = 0; r1 < 10; ++r1)
        for (int r2 = 0; r2 < 10; ++r2)
            for (int r3 = 0; r3 < 10; ++r3) {
                TRotMatrix r = EulerMatrix(r1 * step2pi, r2 * step2pi, r3 * step2pi);
                double v = RMSD2AfterRotation(mine, r, other);
                if (v < q) {
                    q = v;
                    best = r;
                }
            }

    double step = 0.1;
    std::uint32_t start = qv::GetTickCount();
    using TRot = TRotMatrix (*)(const TRotMatrix&, double);
    const TRot turns[3] = {RotateMatrixByx, RotateMatrixByy, RotateMatrixByz};
    // Tries a small turn both ways about each axis and keeps what lowers the mean square. The step
    // shrinks, from 0.1 to 0.03 to 0.009 and so on, only when no turn helped.
    while (step >= 1e-17) {
        bool taken = false;
        for (TRot turn : turns) {
            for (double sign : {-1.0, 1.0}) {
                TRotMatrix t = turn(best, sign * step);
                double v = RMSD2AfterRotation(mine, t, other);
                if (v < q) {
                    q = v;
                    best = t;
                    taken = true;
                    break;
                }
            }
        }
        if (!taken) step *= 0.3;
        // The unsigned difference stays right when the tick counter wraps round. The time limit
        // means that the last digits can depend on the speed of the machine.
        if (std::uint32_t(qv::GetTickCount() - start) > 500) break;
    }
    res.rotmatrix = best;
    // The motion shifts first and turns afterwards. Turning p - c1 + (c2 turned back) gives the
    // turned p - c1 plus c2, which is the superposition wanted.
    res.pos = SumVects(MinVect(c1), UnderRotateVect(c2, best));
    MoveRotateCoords(res);
    // This is the mean square, without the root.
    rmsd = q;
    return true;
}

// Renumbers the atoms of this molecule in the order of the other one. Orientations are tried on
// centred copies, and the atoms keep their original coordinates.
bool TMolData::UpdateAtomicSequenceFromAnotherMol(TMolData& othermoldata, const TBondsProgress& progress) {
    if (FAtomsCount == 0 || othermoldata.FAtomsCount == 0) return false;
    if (!BruttosEqual(othermoldata)) return false;
    int n = FAtomsCount;
    if (othermoldata.FAtomsCount != n) return false;
    TMolData saved(*this), savedother(othermoldata);
    TMolData mine(*this), other(othermoldata);
    mine.MoveCoords(MinVect(mine.GetMassCenterWithEqualWeights()));
    other.MoveCoords(MinVect(other.GetMassCenterWithEqualWeights()));

    TOutProcForm* form = nullptr;
    if (!progress) {
        form = &OutProcForm();
        form->Prepare("Testing molecular orientations");
    }
    auto stop = [&](double f) { return progress ? progress(f) : form->OutProc(f); };
    // Steps of 4.5 degrees, 80 per angle, make 512000 orientations, each with a pairing whose cost
    // grows with the square of the atom count.
    const double step2pi = 2 * std::numbers::pi / 80;
    std::vector<int> best, nums;
    double bestval = 1e50;
    TMolData turned;
    int done = 0;
    bool stopped = false;
    for (int r1 = 0; r1 < 80 && !stopped; ++r1)
        for (int r2 = 0; r2 < 80 && !stopped; ++r2)
            for (int r3 = 0; r3 < 80; ++r3) {
                // Starts again from the unturned copy, as the angles are absolute and turns must
                // not add up.
                turned = mine;
                turned.RotateCoords(EulerMatrix(r1 * step2pi, r2 * step2pi, r3 * step2pi));
                double ave = 0;
                if (turned.FindCompNumsForOtherMol(other, nums, ave) && ave < bestval) {
                    bestval = ave;
                    best = nums;
                }
                if (++done % 100 == 0 && stop(done / 512000.0)) {
                    stopped = true;
                    break;
                }
            }
    if (form) form->Finish();
    if (stopped || int(best.size()) != n) {
        // A stopped search leaves both molecules as they were.
        *this = saved;
        othermoldata = savedother;
        return false;
    }
    std::vector<int> oldof(n, -1); // oldof[j]: the atom of this molecule paired with atom j of the other
    // Inverts the pairing: best = {2, 0, 1} gives oldof = {1, 2, 0}. Atoms are added through
    // oldof, while bonds go through best, so a bond 0-1 becomes 2-0.
    for (int i = 0; i < n; ++i) oldof[best[i]] = i;
    Clear();
    for (int j = 0; j < n; ++j) AddAtom(saved.FAtoms[oldof[j]].AtomType, saved.FAtoms[oldof[j]].Pos);
    for (int b = 0; b < saved.FBondsCount; ++b) {
        const TBondInfo& bi = saved.FBonds[b];
        AddBondCheck(bi.bondtype, best[bi.atom1], best[bi.atom2], false);
    }
    othermoldata = savedother;
    return true;
}
