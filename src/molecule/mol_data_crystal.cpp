// Crystal cell coordinates: recounts between fractional and Cartesian form, and the removal of
// atoms and whole molecules that repeat one another when wrapped into one cell.
#include <string>

#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "molecule/mol_data.h"
#include "molecule/cell_standard.h"
#include "platform/notifier.h"

// The direction lies in the matrix alone: the reverse recount has the same body, so a matrix of
// the wrong direction would pass unnoticed. Bonds are dropped and not rebuilt here, so a caller
// that needs them must find them again.
void TMolData::RecountFractionalToCartesianByRotMatrix(const TRotMatrix& mat) {
    ClearBonds();
    RotateCoords(mat);
}

void TMolData::RecountCartesianToFractionalByRotMatrix(const TRotMatrix& mat) {
    ClearBonds();
    RotateCoords(mat);
}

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
    RecountCartesianToFractionalByRotMatrix(UnderAnyMatrix(GetFracToCartRotMatrixFromLatVects(latvects)));
}

namespace crystal_detail {
TVect WrapFrac(const TVect& v) { return TVect{WrapFractional(v.x), WrapFractional(v.y), WrapFractional(v.z)}; }
} // namespace crystal_detail

// Gives each atom the number of an earlier atom of the same type at the same place in the cell, or
// -1 if there is none; nullopt means the run was stopped. The positions of this object are wrapped
// before the search, so a caller that needs the old ones must work on a copy.
std::optional<std::vector<int>> TMolData::GetFracEqualAtomsNums(double mindist, bool checkz,
                                                                const TBondsProgress& progress) {
    int n = FAtomsCount;
    bool show = n > 5000;
    TProgressShowForm* form = nullptr;
    if (show && !progress) {
        form = &ProgressShowForm();
        form->PrepareWithCaption(1, "Checking atoms with equal fractional coordinates", "Stop");
    }
    // z stays as it is when it is not compared: a slab keeps its atoms inside its thickness.
    for (int i = 0; i < n; ++i) {
        const double z = FAtoms[i].Pos.z;
        FAtoms[i].Pos = crystal_detail::WrapFrac(FAtoms[i].Pos);
        if (!checkz) FAtoms[i].Pos.z = z;
    }
    std::vector<int> res(n, -1);
    TFracRepeatGrid grid(mindist, true, true, checkz);
    for (int i = 0; i < n; ++i) {
        const TAtomInfo& a = FAtoms[i];
        // The search comes before Add, so an atom cannot match itself and a hit has a lower
        // number. Repeats are added too, so a hit may itself repeat a third atom.
        res[i] = grid.FindFirst(a.Pos, [&](int j) {
            return FAtoms[j].AtomType == a.AtomType && FracCoordsEqual(a.Pos, FAtoms[j].Pos, mindist, checkz);
        });
        grid.Add(a.Pos, i);
        // With 6000 atoms this reports at 0, 1024 and so on up to 5120, and at 5999. The form is
        // called only when show holds and no progress function was given, which is just when it
        // was set.
        if (show && (i % 1024 == 0 || i == n - 1)) {
            double f = double(i + 1) / n;
            bool stop = FProgramStopped || (progress ? progress(f) : form->OutProc(f));
            if (stop) {
                if (form) form->Finish();
                return std::nullopt;
            }
        }
    }
    if (form) form->Finish();
    return res;
}

// Keeps the atoms without an earlier match. The list is rebuilt from types and positions, so bonds
// are not carried over.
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
    // The search wraps positions in place, so it runs on a copy and the molecules here keep their
    // unwrapped coordinates.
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
            // The hit has a lower number, so its group is already known. With eq = {-1, -1, 0, 2}
            // atoms 0, 2 and 3 form one group and atom 1 stands alone.
            groupof[i] = groupof[(*eq)[i]];
            groups[groupof[i]].push_back(i);
        }
    }
    // True when each atom of the residue has exactly one counterpart left; a group of three fails
    // the test.
    auto inpair = [&](int r) {
        for (int a : resids[r])
            if (groupof[a] < 0 || groups[groupof[a]].size() != 2) return false;
        return true;
    };
    auto deleteresid = [&](int r) {
        for (int a : resids[r]) {
            if (groupof[a] >= 0) std::erase(groups[groupof[a]], a);
            groupof[a] = -1;
            residof[a] = -1;
        }
    };
    int deleted = 0, nonconsistent = 0;
    bool large = false, changed = true;
    // A pass removes at most one residue per group, so passes repeat until nothing changes: three
    // copies of a molecule take two passes, and a third finds no more.
    while (changed && !large) {
        changed = false;
        for (const std::vector<int>& g : groups) {
            if (g.size() < 2) continue;
            int r1 = residof[g[0]], r2 = residof[g[1]];
            // Two atoms of one residue coincide after wrapping, so neither copy can be dropped
            // without breaking the molecule. Only local tables have changed by now, and the early
            // return below leaves the molecule as it was.
            if (r1 == r2) {
                large = true;
                break;
            }
            ++deleted;
            // The check has to precede deleteresid, which shrinks the groups that inpair reads.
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
    std::vector<int> newnum(n, -1);
    TMolData res;
    for (int i = 0; i < n; ++i)
        if (residof[i] >= 0) {
            // Survivors are numbered without gaps, so bonds must go through newnum: if atom 1 of
            // four is deleted, the table reads {0, -1, 1, 2}.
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
                                  " duplicated residues (molecules) have been deleted," + " " +
                                  std::to_string(nonconsistent) + " non-consistent residues have been found.");
}

// Compares each wrapped atom with the ones kept so far, so time grows with the square of their
// number. Bonds are not carried over.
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
    Clear();
    for (const TAtomInfo& a : kept) AddAtom(a.AtomType, a.Pos);
}
