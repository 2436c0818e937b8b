// Crystal cell coordinates: recounts between fractional and Cartesian form, and the removal of
// atoms and whole molecules that repeat one another when wrapped into one cell.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "foundation/outproc_u.h"
#include "foundation/simplefuncs.h"
#include "molecule/MolData_u.h"
#include "platform/Notifier.h"

// The direction of the recount lies entirely in the matrix, as the opposite method has the same
// body. Bonds are dropped in both, so a caller who needs them has to build them again.
void TMolData::RecountFractionalToCartesianByRotMatrix(const TRotMatrix& mat) {
    ClearBonds();
    RotateCoords(mat);
}

void TMolData::RecountCartesianToFractionalByRotMatrix(const TRotMatrix& mat) {
    ClearBonds();
    RotateCoords(mat);
}

// The matrix comes from the cell parameters. Like the lattice vector variants, this ends in the
// matrix method and so loses the bonds as well.
void TMolData::RecountFractionalToCartesian(const TCrystABCParams& cellabc) {
    RecountFractionalToCartesianByRotMatrix(cellabc.ComputeFracToCartMatrix());
}

void TMolData::RecountCartesianToFractional(const TCrystABCParams& cellabc) {
    RecountCartesianToFractionalByRotMatrix(cellabc.ComputeCartToFracMatrix());
}

void TMolData::RecountFractionalToCartesianByLatVects(const TLatticeVects& latvects) {
    RecountFractionalToCartesianByRotMatrix(GetFracToCartRotMatrixFromLatVects(latvects));
}

void TMolData::RecountCartesianToFractionalByLatVects(const TLatticeVects& latvects) {
    // The inverse of the matrix used for the opposite direction, which exists only if the three
    // lattice vectors span a volume.
    RecountCartesianToFractionalByRotMatrix(UnderAnyMatrix(GetFracToCartRotMatrixFromLatVects(latvects)));
}

namespace crystal_detail {
TVect WrapFrac(const TVect& v) { return TVect{SafeFrac(v.x), SafeFrac(v.y), SafeFrac(v.z)}; }
} // namespace crystal_detail

// Gives for each atom the lowest-numbered earlier atom of the same element at an equal position,
// or -1. That earlier atom may itself be a repeat. The positions are wrapped in place, and they
// stay wrapped when the user stops the search and nullopt is returned.
std::optional<std::vector<int>> TMolData::GetFracEqualAtomsNums(double mindist, bool checkz,
                                                                const TBondsProgress& progress) {
    int n = FAtomsCount;
    // Progress is reported only above 5000 atoms, either to the caller's function or, without one,
    // to the form.
    bool show = n > 5000;
    TProgressShowForm* form = nullptr;
    if (show && !progress) {
        form = &ProgressShowForm();
        form->PrepareWithCaption(1, "Checking atoms with equal fractional coordinates", "Stop");
    }
    for (int i = 0; i < n; ++i) FAtoms[i].Pos = crystal_detail::WrapFrac(FAtoms[i].Pos);
    std::vector<int> res(n, -1);
    // Buckets of the wrapped cell at least mindist wide: atoms that FracCoordsEqual may pair lie
    // in neighbouring buckets (across the cell's faces in x and y, and in z with checkz).
    const int divs = mindist > 0 ? static_cast<int>(std::clamp(std::floor(0.999 / mindist), 1.0, 100.0)) : 100;
    // A non-finite coordinate has no bucket and converting it to int would be undefined, so it
    // goes to bucket 0. The clamp keeps a value of exactly 1 in the last bucket.
    auto bucket = [divs](double f) {
        if (!std::isfinite(f)) return 0;
        return std::clamp(static_cast<int>(f * divs), 0, divs - 1);
    };
    // Reads the three indices as digits of base divs, so different buckets never share a key: with
    // 9 divisions (1, 2, 3) becomes (1 * 9 + 2) * 9 + 3 = 102.
    auto key = [divs](int x, int y, int z) { return (static_cast<long long>(x) * divs + y) * divs + z; };
    std::unordered_map<long long, std::vector<int>> buckets;
    for (int i = 0; i < n; ++i) {
        const TVect& p = FAtoms[i].Pos;
        const int bx = bucket(p.x), by = bucket(p.y), bz = bucket(p.z);
        int best = -1;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    int z = bz + dz;
                    // With checkz the neighbour of bucket 0 is the last one, as in x and y.
                    // Otherwise the cell is not periodic in z and there is nothing beyond its
                    // ends.
                    if (checkz) z = (z + divs) % divs;
                    else if (z < 0 || z >= divs) continue;
                    // With fewer than three buckets a neighbour repeats; visiting it twice is harmless.
                    const auto it = buckets.find(key((bx + dx + divs) % divs, (by + dy + divs) % divs, z));
                    if (it == buckets.end()) continue;
                    for (int j : it->second) {
                        // Atom numbers in a bucket ascend, so nothing after this point can beat
                        // the match already found in another bucket.
                        if (best >= 0 && j >= best) break;
                        if (FAtoms[j].AtomType == FAtoms[i].AtomType &&
                            FracCoordsEqual(p, FAtoms[j].Pos, mindist, checkz)) {
                            best = j;
                            break;
                        }
                    }
                }
        res[i] = best;
        // Added only after its own search, which keeps an atom from matching itself and limits
        // matches to earlier atoms.
        buckets[key(bx, by, bz)].push_back(i);
        if (show && (i & 255) == 0) {
            const double f = double(i) / n;
            // The form is read only when no callback was given, which is the very case in which it
            // was set. Either one asks for a stop by returning true.
            const bool stop = FProgramStopped || (progress ? progress(f) : form->OutProc(f));
            if (stop) {
                if (form) form->Finish();
                return std::nullopt;
            }
        }
    }
    if (form) form->Finish();
    return res;
}

// Keeps the first atom of each set of repeats. The molecule is rebuilt from atoms alone, so its
// bonds are gone; after a stop no atom is removed.
void TMolData::WrapFracCoordsWithSmartCut(double mindist, bool checkz) {
    std::optional<std::vector<int>> eq = GetFracEqualAtomsNums(mindist, checkz);
    if (!eq) return;
    std::vector<TAtomInfo> kept;
    for (int i = 0; i < FAtomsCount; ++i)
        if ((*eq)[i] == -1) kept.push_back(FAtoms[i]);
    Clear();
    for (const TAtomInfo& a : kept) AddAtom(a.AtomType, a.Pos);
}

void TMolData::WrapFracCoordMolsWithSmartCut(double mindist) {
    int n = FAtomsCount;
    std::vector<std::vector<int>> resids = GetAllNonBondedFragsAsAtNumbers(false);
    std::vector<int> residof(n, -1);
    for (int r = 0; r < int(resids.size()); ++r)
        for (int a : resids[r]) residof[a] = r;
    // The search wraps positions, so it runs on a copy. The original coordinates are needed at the
    // end to keep molecules that cross a cell face in one piece.
    TMolData copy(*this);
    std::optional<std::vector<int>> eq = copy.GetFracEqualAtomsNums(mindist, true);
    if (!eq) return;

    // Groups of repeating atoms, each ascending.
    std::vector<int> groupof(n, -1);
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < n; ++i) {
        if ((*eq)[i] == -1) {
            groupof[i] = int(groups.size());
            groups.push_back({i});
        } else {
            // The matching atom has a lower number and so already has its group, even if it is a
            // repeat itself.
            groupof[i] = groupof[(*eq)[i]];
            groups[groupof[i]].push_back(i);
        }
    }
    // True when each atom of the residue has exactly one partner, as expected when a whole
    // molecule is present twice.
    auto inpair = [&](int r) {
        for (int a : resids[r])
            if (groupof[a] < 0 || groups[groupof[a]].size() != 2) return false;
        return true;
    };
    // Takes the atoms out of their groups but leaves the groups in place, so the loop below can go
    // on iterating over them.
    auto deleteresid = [&](int r) {
        for (int a : resids[r]) {
            if (groupof[a] >= 0) std::erase(groups[groupof[a]], a);
            groupof[a] = -1;
            residof[a] = -1;
        }
    };
    int deleted = 0, nonconsistent = 0;
    bool large = false, changed = true;
    // Repeats because a pass removes at most one residue per group. Three equal single atoms need
    // two passes, and a third finds nothing left. Each deletion shrinks the groups, so the loop
    // ends.
    while (changed && !large) {
        changed = false;
        for (const std::vector<int>& g : groups) {
            if (g.size() < 2) continue;
            int r1 = residof[g[0]], r2 = residof[g[1]];
            // Two equal atoms in one residue mean that it overlaps its own periodic image, so
            // removing a repeat would remove the residue itself. The whole operation is given up
            // and the molecule stays unchanged.
            if (r1 == r2) {
                large = true;
                break;
            }
            ++deleted;
            // Has to be evaluated before the deletion, which alters the group sizes that inpair
            // looks at.
            if (!(resids[r1].size() == resids[r2].size() && inpair(r1) && inpair(r2))) ++nonconsistent;
            deleteresid(r2);
            changed = true;
        }
    }
    if (large) {
        qv::GetNotifier().ShowMessage(
            "Operation not finished, because large residues have been found, which occupy more than 2 cells.");
        return;
    }
    // Maps old atom numbers to new ones, with -1 for deleted atoms, so that the bonds of the
    // remaining molecules can be carried over.
    std::vector<int> newnum(n, -1);
    TMolData res;
    for (int i = 0; i < n; ++i)
        if (residof[i] >= 0) {
            newnum[i] = res.FAtomsCount;
            res.AddAtom(FAtoms[i].AtomType, FAtoms[i].Pos);
        }
    for (int b = 0; b < FBondsCount; ++b) {
        const TBondInfo& bi = FBonds[b];
        if (newnum[bi.atom1] >= 0 && newnum[bi.atom2] >= 0)
            res.AddBondCheck(bi.bondtype, newnum[bi.atom1], newnum[bi.atom2], false);
    }
    Assign(res);
    qv::GetNotifier().ShowMessage("Operation finished, " + std::to_string(deleted) +
                                  " dublicated residues (molecules) have been deleted," + " " +
                                  std::to_string(nonconsistent) + " non-consistent residues have been found.");
}

// Takes no distance limit: atoms of one element are repeats when their wrapped coordinates pass
// Equal. Each atom is compared with those already kept, so the time grows with the square of the
// atom count.
void TMolData::CropFracCoords() {
    std::vector<TAtomInfo> kept;
    for (int i = 0; i < FAtomsCount; ++i) {
        TAtomInfo a{crystal_detail::WrapFrac(FAtoms[i].Pos), FAtoms[i].AtomType};
        bool dup = false;
        for (const TAtomInfo& k : kept)
            if (k.AtomType == a.AtomType && Equal(k.Pos.x, a.Pos.x) && Equal(k.Pos.y, a.Pos.y) && Equal(k.Pos.z, a.Pos.z)) {
                dup = true;
                break;
            }
        if (!dup) kept.push_back(a);
    }
    // The kept atoms are copies, so clearing first is possible. Only atoms are put back, without
    // bonds.
    Clear();
    for (const TAtomInfo& a : kept) AddAtom(a.AtomType, a.Pos);
}
