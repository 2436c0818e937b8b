// Crystal tools of the results window that build new cells and edit disorder groups and
// the coordinates of the picture.
#include "explorer/crystal_cell_tools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "explorer/crystal_view.h"
#include "explorer/results_tree.h"
#include "foundation/progress_windows.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/work_molecule.h"
#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "molecule/bond_table.h"
#include "molecule/crystal_sites.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "render/frame_loops.h"
#include "render/picture.h"
#include "results/job_data.h"
#include "results/main_geometry.h"
#include "results/reader_settings.h"
#include "results/result_data.h"
#include "results/result_records.h"
#include "results/step_geometry.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"

namespace crysttools {

// The largest group number still accepted: GroupNumOk lets 100000 pass and refuses 100001.
constexpr int MaxGroupNum = 100000;

// Returns void so that a command can report and leave in one statement, as in "return
// Say(message)".
void Say(const std::string& text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information); }

// Bond perception is switched off while big blocks exist and comes back on every way out.
class TBondsOptionGuard {
public:
    // The saved option comes back in the destructor, so an early return or an exception restores
    // it as well. Copying is forbidden because a copy would restore it a second time.
    TBondsOptionGuard() { PossibleBondsData.SaveOptionCalculateBonds(); }
    ~TBondsOptionGuard() { PossibleBondsData.RestoreOptionCalculateBonds(); }
    TBondsOptionGuard(const TBondsOptionGuard&) = delete;
    TBondsOptionGuard& operator=(const TBondsOptionGuard&) = delete;
};

// The focused geometry with a full cell, else null.
TStepGeometry* CellGeometry(TResultDataTree& tree) {
    TMainNodeData* g = tree.SelectedGeometryNode();
    // The order matters: each test makes the next dereference possible. Geometries with fewer than
    // three lattice vectors are turned away, since the tools here need a full cell.
    if (!g || !g->FGeom || !g->FGeom->FHasCrystalData || g->FGeom->FCrystalData->flatticevectscount != 3) return nullptr;
    return g->FGeom;
}

// The new axes appear one by one, each a frame of its own that stays for a moment.
void ShowNewAxes(TResultDataTree& tree, const TVect& a, const TVect& b, const TVect& c) {
    // The three vectors are added to the scene's list and left there; CutNewCell takes them off
    // again by resetting the count. The whole show lasts about 1.5 seconds, 500 ms for each axis,
    // and events are handled meanwhile.
    const TVect vects[3] = {a, b, c};
    const char* names[3] = {"A", "B", "C"};
    TLoopRun axes(tree.Picture.Work, TFrameLoops::NewAxesShown);
    for (int i = 0; i < 3; ++i) {
        const TLoopFrame pass(axes);
        tree.Scene.ShownVectors.AddLabeledSimpleCustomVector(tree.Picture, TVect{0, 0, 0}, vects[i], names[i]);
        tree.NodeShown();
        // The events run meanwhile: the main window draws the pass's frame.
        SafeSleep(500);
    }
}

void NewCrystJob(TResultDataTree& tree, const TCrystABCParams& cell, const TMolData& mol) {
    SafeSleep(300);
    tree.Cryst.BuildCrystData(cell, mol);
}

// The new cell cut from a block of the focused geometry's cells; false when it cannot be made.
bool CutNewCell(TResultDataTree& tree, TStepGeometry& geom, const TVect& a, const TVect& b, const TVect& c,
                const TCellCutOptions& options, double zfrom, double zto) {
    // The old lattice and the cell's atoms are copied before the axes are shown. Events run during
    // that show, and geom is not read again after it.
    const TLatticeVects old = geom.FCrystalData->flatticevects;
    const TCellBlockRange range = NeededBlockRange(old, a, b, c, zfrom, zto);
    std::unique_ptr<TAdvMolData> cell(geom.GetMolData_WithoutBonds());
    // CellsCount is a long long, so the product does not overflow an int. A block of 50 x 50 x 50
    // cells with 200 atoms each gives 25,000,000 atoms and is refused before any of it is
    // allocated; 10 x 10 x 10 gives 200,000 and goes on.
    const long long atoms = range.CellsCount() * cell->FAtomsCount;
    if (atoms > 20000000) {
        Say("The new cell needs a block of " + std::to_string(atoms) + " atoms, which is too big.");
        return false;
    }
    std::unique_ptr<TMolData> res;
    TCrystABCParams abc;
    {
        // The guard lives only in this block, so bond calculation is restored before the message
        // or the new job below.
        TBondsOptionGuard bondsoff;
        const int shown = tree.Scene.ShownVectors.FVectorsCount;
        ShowNewAxes(tree, a, b, c);
        const TMolData block = DuplicateOverBlock(*cell, old, range);
        // A failure may leave something in res, so it is emptied here and the one test below
        // covers both cases.
        if (!PrepareDataForCif(block, TVect{0, 0, 0}, a, b, c, false, options, res, abc)) res.reset();
        // Takes the axes off the scene by going back to the earlier count: 2 vectors before and 5
        // now gives 2. The minimum covers a list that got shorter while events ran; 0 stays 0
        // instead of growing back to 2.
        tree.Scene.ShownVectors.FVectorsCount = std::min(shown, tree.Scene.ShownVectors.FVectorsCount);
        tree.NodeShown();
    }
    if (!res) {
        Say("Problems encountered");
        return false;
    }
    NewCrystJob(tree, abc, *res);
    return true;
}

// Accepts 0 to MaxGroupNum. The message is written only on refusal, so callers can pass their own
// message through.
bool GroupNumOk(int g, std::string& message) {
    if (g < 0) {
        message = "Negative numbers of group nums found, error.";
        return false;
    }
    if (g > MaxGroupNum) {
        message = "Too big numbers of group nums found, error.";
        return false;
    }
    return true;
}

// The cell content rebuilt with the new groups, and the node shows them.
void ShowNewGroups(TResultDataTree& tree, TMainNodeData& node) {
    // Needs a node with a geometry. The rebuild comes first so that the node takes focus with the
    // new content; a geometry without a parent job skips it.
    if (TJobData* job = node.FGeom->FParentJob)
        job->SetCroppedDuplicatedNormCoords(ReaderSettings.CutCoordsForCifFiles, ReaderSettings.CutCoordsCifThreshold);
    node.GotFocus();
    // Both controls are set before PropsComboClick, which is called by hand because nobody has
    // clicked the combo.
    tree.Charges.ShowPropsCheck.Checked = true;
    tree.Charges.PropsCombo.ItemIndex = 2;
    tree.PropsComboClick();
}

// The current molecule through its fractional coordinates; false without a cell.
bool CellMatrices(TResultDataTree& tree, TRotMatrix& tofrac, TRotMatrix& tocart) {
    // The matrices come from the focused geometry, while the tools using them turn the molecule in
    // the picture. On false both outputs are left as they were.
    TStepGeometry* g = CellGeometry(tree);
    if (!g) return false;
    tofrac = g->FCrystalData->GetCartToFracRotMatrix();
    tocart = g->FCrystalData->GetFracToCartRotMatrix();
    return true;
}

// The shared last step of the tools that edit the picture: the molecule is replaced first, then
// the change is announced under undoname, and the node is redrawn last.
void ApplyToPicture(TResultDataTree& tree, const TMolData& mol, const std::string& undoname) {
    tree.Molecule.ApplyMolData(mol);
    tree.Molecule.AtomsChanged(true, undoname);
    tree.NodeShown();
}

// The occupancies and disorder groups of the unique atoms numbered unatoms (numbers in props' unit).
TCIFAtomsPropsRec UnitAtomsProps(const TCIFAtomsPropsRec& props, const std::vector<int>& unatoms) {
    // Entry i of the result describes atom unatoms[i]. With occupancies {1, 0.5, 0.5, 0.25} and
    // unatoms {0, 3} the result is {1, 0.25}. A list that is empty in props stays empty, which
    // keeps "no data" apart from zeros.
    TCIFAtomsPropsRec r;
    r.DisordGroupsNames = props.DisordGroupsNames;
    for (int u : unatoms) {
        const size_t k = static_cast<size_t>(u);
        if (!props.Occs.empty()) {
            // An index past the end gives 0 with its flag false, so value and flag lists keep the
            // same length. A negative number turns into a huge size_t and ends up here too.
            r.Occs.push_back(k < props.Occs.size() ? props.Occs[k] : 0);
            r.HasOccs.push_back(k < props.HasOccs.size() && props.HasOccs[k]);
        }
        if (!props.DisordGroups.empty()) {
            r.DisordGroups.push_back(k < props.DisordGroups.size() ? props.DisordGroups[k] : 0);
            r.HasDisordGroups.push_back(k < props.HasDisordGroups.size() && props.HasDisordGroups[k]);
        }
    }
    return r;
}

} // namespace crysttools

// ---- Building blocks

std::vector<std::string> LatticeVectorsDescription(const TCrystABCParams& cell) {
    TLatticeVects v;
    // The vectors are computed from the cell parameters, then described by the overload for
    // vectors under a heading line.
    cell.ComputeLatticeVectors(v.vects[0], v.vects[1], v.vects[2]);
    std::vector<std::string> lines{"Lattice vectors:"};
    for (std::string& l : LatticeVectorsDescription(v)) lines.push_back(std::move(l));
    return lines;
}

void SetGeometryCell(TStepGeometry& geom, const TCrystABCParams& cell) {
    geom.FHasCrystalData = true;
    // CellABCChanged must follow the assignment, as it takes no arguments and has only the stored
    // parameters to work from. The description is appended to, so a second call on the same
    // geometry adds the lattice lines again.
    geom.FCrystalData->fhasabc = true;
    geom.FCrystalData->fcellabc = cell;
    geom.FCrystalData->CellABCChanged();
    geom.Description.AddStrings(LatticeVectorsDescription(cell));
}

// Keeps the atoms whose numbers FirstOfEachSite returns. Fractional positions serve only this
// comparison; the atoms kept are copied with their original Cartesian positions, so no rounding
// from a conversion there and back gets in.
TMolData OneAtomToASite(const TMolData& mol, const TCrystABCParams& cell, double mindist) {
    const TRotMatrix tofrac = cell.ComputeCartToFracMatrix();
    std::vector<TVect> frac;
    std::vector<int> types;
    for (int i = 0; i < mol.FAtomsCount; ++i) {
        frac.push_back(RotateVect(mol.FAtoms[static_cast<size_t>(i)].Pos, tofrac));
        types.push_back(mol.FAtoms[static_cast<size_t>(i)].AtomType);
    }
    const std::vector<int> kept = FirstOfEachSite(frac, types, cell.ComputeFracToCartMatrix(), mindist);
    // With nothing to drop the molecule is returned whole, with whatever else it carries. The
    // rebuilt one below holds only atom types and positions, so its bonds have to be counted by
    // the caller.
    if (static_cast<int>(kept.size()) == mol.FAtomsCount) return mol;
    TMolData res;
    for (const int i : kept) res.AddAtom(types[static_cast<size_t>(i)], mol.FAtoms[static_cast<size_t>(i)].Pos);
    return res;
}

// Finds the smallest box around the cells and accepts it only if the list fills it exactly. Cells
// (0,0,0), (1,0,0), (0,1,0), (1,1,0) give the range 0..1, 0..1, 0..0 with 4 cells. With only
// (0,0,0) and (1,1,0) the box is the same but the list has 2, so there is no result.
std::optional<TCellBlockRange> WholeCellBlock(const std::vector<TVectorInt>& cells) {
    if (cells.empty()) return std::nullopt;
    TCellBlockRange r;
    const auto comps = [](const TVectorInt& v) { return std::array<int, 3>{v.x, v.y, v.z}; };
    for (int a = 0; a < 3; ++a) r.from[a] = r.to[a] = comps(cells.front())[static_cast<size_t>(a)];
    for (const TVectorInt& c : cells)
        for (int a = 0; a < 3; ++a) {
            r.from[a] = std::min(r.from[a], comps(c)[static_cast<size_t>(a)]);
            r.to[a] = std::max(r.to[a], comps(c)[static_cast<size_t>(a)]);
        }
    // Fewer cells than the box holds means a gap, more means repeats.
    if (r.CellsCount() != static_cast<long long>(cells.size())) return std::nullopt;
    std::vector<std::array<int, 3>> sorted;
    for (const TVectorInt& c : cells) sorted.push_back(comps(c));
    std::sort(sorted.begin(), sorted.end());
    // The count alone can be fooled: (0,0,0) twice with (1,0,0) and (1,1,0) makes 4 cells in a box
    // of 4, yet (0,1,0) is missing. Sorting puts equal cells side by side, so one pass finds the
    // repeat.
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return std::nullopt;
    return r;
}

TCellOfBlock CellOfBlock(const TMolData& mol, const TCrystABCParams& cell, const TLatticeVects& vects,
                         const TCellBlockRange& block) {
    TCellOfBlock r{cell, mol};
    // Both ends of the range belong to the block, hence the + 1: from -1 to 1 makes the axis three
    // times as long. The angles stay as they are.
    r.cell.a *= block.to[0] - block.from[0] + 1;
    r.cell.b *= block.to[1] - block.from[1] + 1;
    r.cell.c *= block.to[2] - block.from[2] + 1;
    // The block's lowest corner moves to the origin. For a block starting at (-1, 0, 0) the corner
    // is minus the first vector, so the atoms are shifted by plus that vector.
    const TVect corner = IntCombinationOfVects({block.from[0], block.from[1], block.from[2]}, vects);
    r.mol.MoveCoords(TVect{-corner.x, -corner.y, -corner.z});
    return r;
}

TJobData* AddCrystCoordsJob(TResultData& data, const TCrystABCParams& cell, const TMolData& mol) {
    // A threshold set below SameSiteDistance, even zero, still lets atoms on the same site be
    // merged.
    const double mindist = std::max(ReaderSettings.CutCoordsCifThreshold, SameSiteDistance);
    TJobData* job = data.AddSimpleGeomJob(OneAtomToASite(mol, cell, mindist), "Crystal coordinates", false, false);
    TStepGeometry* g = job->GetMainGeometry();
    SetGeometryCell(*g, cell);
    // Bonds are counted last, when the repeated atoms are gone and the cell is set.
    g->CountBonds(true);
    return job;
}

// Builds one molecule per disorder group, each made of the atoms without a group followed by that
// group's own. If atoms 0 and 1 have no group, 2 and 4 are in group 1 and 3 in group 2, unatoms
// becomes {0,1,2,4} and {0,1,3}. mols[i] and unatoms[i] belong together, atom by atom. On failure
// both lists are empty.
bool SplitByDisorderGroups(const TAddCrystalData& crystal, std::vector<TMolData>& mols,
                           std::vector<std::vector<int>>& unatoms, std::string& message) {
    mols.clear();
    unatoms.clear();
    const TCIFAtomsPropsRec* props = crystal.CIFUnAtomsProps.get();
    if (!props || props->DisordGroups.empty() || !crystal.CIFUniqueatoms) {
        message = "Disorder groups not found";
        return false;
    }
    const TMolData& u = *crystal.CIFUniqueatoms;
    std::vector<int> common;
    // The map keeps group numbers in ascending order, which fixes the order of the fragments.
    std::map<int, std::vector<int>> groups;
    for (int i = 0; i < u.FAtomsCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        // An atom beyond the end of either list counts as having no group and goes into every
        // fragment.
        const bool has = k < props->DisordGroups.size() && k < props->HasDisordGroups.size() && props->HasDisordGroups[k];
        if (!has) {
            common.push_back(i);
            continue;
        }
        if (!crysttools::GroupNumOk(props->DisordGroups[k], message)) return false;
        groups[props->DisordGroups[k]].push_back(i);
    }
    for (const auto& [num, list] : groups) {
        std::vector<int> nums = common;
        nums.insert(nums.end(), list.begin(), list.end());
        TMolData m;
        for (int i : nums) m.AddAtom(u.FAtoms[static_cast<size_t>(i)].AtomType, u.FAtoms[static_cast<size_t>(i)].Pos);
        mols.push_back(std::move(m));
        unatoms.push_back(std::move(nums));
    }
    // Reached when the lists exist but no atom is flagged as having a group.
    if (mols.empty()) {
        message = "Disorder groups not found";
        return false;
    }
    return true;
}

// Gives atoms of equal occupancy the same group, numbered in order of first appearance.
// Occupancies {1, 0.6, 0.4, 0.6} give groups {0, 1, 2, 1}, where the first atom is flagged as
// having none.
bool DisorderGroupsFromOccupancies(TCIFAtomsPropsRec& props, std::string& message) {
    if (props.Occs.empty()) {
        message = "Occupancies not found in file.";
        return false;
    }
    auto has = [&](size_t i) { return i < props.HasOccs.size() && props.HasOccs[i]; };
    std::vector<double> values;
    std::vector<int> groups(props.Occs.size(), 0);
    std::vector<bool> hasgroups(props.Occs.size(), false);
    for (size_t i = 0; i < props.Occs.size(); ++i) {
        // Full or unknown occupancy means no group; SplitByDisorderGroups then puts such atoms
        // into every fragment.
        if (!has(i) || std::fabs(props.Occs[i] - 1) <= 1e-10) continue;
        auto it = std::find_if(values.begin(), values.end(),
                               [&](double v) { return std::fabs(v - props.Occs[i]) <= 1e-10; });
        // The iterator must be taken from insert, because the vector may have moved its storage
        // and the old one would be invalid.
        if (it == values.end()) it = values.insert(values.end(), props.Occs[i]);
        groups[i] = static_cast<int>(it - values.begin()) + 1;
        hasgroups[i] = true;
    }
    if (values.empty()) {
        message = "No occupancy values found (except 1.0).";
        return false;
    }
    // Written only after the checks have passed, so a failure leaves the earlier groups in place.
    props.DisordGroups = std::move(groups);
    props.HasDisordGroups = std::move(hasgroups);
    props.DisordGroupsNames = "Disorder groups from occupancies";
    return true;
}

// Reads group numbers typed as labels on the atoms of the full cell and carries them to the unique
// atoms these were made from. One labelled copy is enough; if two copies of a unique atom say 1
// and 2, the call fails. props is changed only on success.
bool DisorderGroupsFromLabels(const TAddCrystalData& crystal, const std::vector<std::string>& captions,
                              TCIFAtomsPropsRec& props, std::string& message) {
    if (!crystal.CIFUniqueatoms || !crystal.CIFDuplicatedAtoms) {
        message = "Currently checking disorder groups by labels is available for .cif files only.";
        return false;
    }
    const TAdvMolData& dup = *crystal.CIFDuplicatedAtoms;
    // Labels and duplicated atoms are matched by position in their lists, so a different count
    // would put labels on the wrong atoms.
    if (static_cast<int>(captions.size()) != dup.FAtomsCount) {
        message = "The number of atoms differs from the data from .cif file.";
        return false;
    }
    const size_t n = static_cast<size_t>(crystal.CIFUniqueatoms->FAtomsCount);
    std::vector<int> groups(n, 0);
    std::vector<bool> hasgroups(n, false);
    for (size_t i = 0; i < captions.size(); ++i) {
        const std::string text = CuttenString(captions[i]);
        // A blank label says nothing about the group and does not conflict with a labelled copy.
        if (text.empty()) continue;
        int g = 0;
        if (!TryStrToIntStd(text, g)) {
            message = "Incorrect label on atom " + std::to_string(i + 1) + " (" + captions[i] + ")";
            return false;
        }
        if (!crysttools::GroupNumOk(g, message)) return false;
        // OldNum is the zero-based number of the unique atom. Without a usable one the label is
        // checked but has no effect.
        const int u = i < dup.FAtomsAddData.size() ? dup.FAtomsAddData[i].OldNum : -1;
        if (u < 0 || static_cast<size_t>(u) >= n) continue;
        if (hasgroups[static_cast<size_t>(u)] && groups[static_cast<size_t>(u)] != g) {
            message = "Inconsistency found for atom " + std::to_string(i + 1) + " (" + std::to_string(u + 1) +
                      " in asymmetric cell) - different numbers of groups";
            return false;
        }
        groups[static_cast<size_t>(u)] = g;
        hasgroups[static_cast<size_t>(u)] = true;
    }
    props.DisordGroups = std::move(groups);
    props.HasDisordGroups = std::move(hasgroups);
    props.DisordGroupsNames = "Disorder groups from labels";
    return true;
}

// Adds a job with a crystal made from the given unique atoms and the symmetry and cell of src.
// unatoms holds the numbers these atoms have in src, in the same order as in unique; with null,
// the new crystal gets no occupancies or groups.
TJobData* AddCrystCifJob(TResultData& data, const TStepGeometry& src, const TMolData& unique,
                         const std::vector<int>* unatoms, const std::string& geomname) {
    TJobData* job = data.NewJob();
    job->fname = "Crystal coordinates";
    TMainGeometry* g = job->fMainGeometry.get();
    TAddCrystalData& c = *g->FAddCrystalData;
    c.AssignSymops(*src.FAddCrystalData);
    c.CIFUniqueatoms = std::make_unique<TMolData>(unique);
    const TCIFAtomsPropsRec* p = src.FAddCrystalData->CIFUnAtomsProps.get();
    if (p && unatoms) c.CIFUnAtomsProps = std::make_unique<TCIFAtomsPropsRec>(crysttools::UnitAtomsProps(*p, *unatoms));
    // Takes no arguments and works on the geometry's own data, so symmetry operations, unique
    // atoms and their properties have to be stored before it.
    g->DuplicateCrystData();
    SetGeometryCell(*g, src.FCrystalData->fcellabc);
    job->SetCroppedDuplicatedNormCoords(ReaderSettings.CutCoordsForCifFiles, ReaderSettings.CutCoordsCifThreshold);
    g->Name = geomname;
    g->WatchExisting();
    job->WatchCorrect();
    job->UnderAssignCoords();
    // Comes after the steps that set the cell and the coordinates, since bonds depend on both.
    g->CountBonds(true);
    return job;
}

// Works on a copy, so mol is untouched. The result has atoms but no bonds, as only types and
// positions are added; the caller counts them.
TMolData KeepAtomsInsideCell(const TMolData& mol, const TRotMatrix& carttofrac, const TRotMatrix& fractocart) {
    TMolData frac(mol);
    frac.RecountCartesianToFractionalByRotMatrix(carttofrac);
    TMolData kept;
    // Both faces belong to the cell: atoms at 0 and at 1 are kept, 1.2 is dropped. The margin of
    // 1e-10 saves an atom that rounding has put just outside.
    auto in = [](double v) { return v >= -1e-10 && v <= 1.0000000001; };
    for (int i = 0; i < frac.FAtomsCount; ++i) {
        const TAtomInfo& a = frac.FAtoms[static_cast<size_t>(i)];
        if (in(a.Pos.x) && in(a.Pos.y) && in(a.Pos.z)) kept.AddAtom(a.AtomType, a.Pos);
    }
    kept.RecountFractionalToCartesianByRotMatrix(fractocart);
    return kept;
}

// ---- Commands

void RedefineLatticeClick(TResultDataTree& tree) {
    using namespace crysttools;
    TStepGeometry* geom = CellGeometry(tree);
    if (!geom || qv::RefuseWhileBusy()) return;
    const TLatticeVects old = geom->FCrystalData->flatticevects;
    TRedefMatrixQuestion redef{old, {}};
    // Ones on the diagonal stand for the present lattice, so the question opens with an unchanged
    // cell.
    redef.Matrix.ax = redef.Matrix.by = redef.Matrix.cz = 1;
    if (!tree.Ask(redef, true)) return;
    const TRotMatrixInt& mat = redef.Matrix;
    // Tested before the matrix is used, which bounds the size of the new vectors.
    if (MaxAbsEntry(mat) > MaxCrystToolIndex) {
        Say("Matrix entries above " + std::to_string(MaxCrystToolIndex) + " in magnitude are not supported.");
        return;
    }
    TVect a, b, c;
    NewVectsByIntMatrix(mat, old, a, b, c);
    // The entries are whole numbers, so the determinant is 0 or at least 1 in magnitude and 0.5
    // separates the two despite rounding. Rows (1 1 0), (1 1 0), (0 0 1) give 0 and are refused;
    // (1 1 0), (-1 1 0), (0 0 1) give 2, a cell of twice the volume.
    if (std::fabs(GetMatrixDet(mat.GetAsRotMat())) < 0.5) {
        Say("The new lattice vectors do not span a cell.");
        return;
    }
    TRotMatrix r;
    // Only the yes or no is used here; the matrix r is not needed further.
    if (!UnderMatrixToVectsForXY(a, b, c, r)) {
        Say("These lattice vectors redefining is incorrect since it leads to enantiomers formation.");
        return;
    }
    TCellCutOptions options;
    options.mindist = ReaderSettings.CutCoordsCifThreshold;
    // From 0 to 1 along the new c takes exactly one new cell.
    CutNewCell(tree, *geom, a, b, c, options, 0, 1);
}

void BuildSlabClick(TResultDataTree& tree) {
    using namespace crysttools;
    TStepGeometry* geom = CellGeometry(tree);
    if (!geom || qv::RefuseWhileBusy()) return;
    TTextQuestion miller{"Enter 3 Miller index values", "1 1 1", "1 1 1"};
    if (!tree.Ask(miller, true)) return;
    const auto words = SeekStrings(miller.Text);
    int v[3] = {0, 0, 0};
    // Needs three whole numbers; words after the third are ignored.
    for (size_t i = 0; i < 3; ++i)
        if (i >= words.size() || !TryStrToIntStd(words[i], v[i])) {
            Say("String error");
            return;
        }
    const TVectorInt hkl{v[0], v[1], v[2]};
    if (std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])}) > MaxCrystToolIndex) {
        Say("Miller indices above " + std::to_string(MaxCrystToolIndex) + " in magnitude are not supported.");
        return;
    }
    TVectorInt ai, bi;
    bool found = false;
    {
        TProgressShowForm& progress = ProgressShowForm();
        progress.PrepareWithCaption(1, "Finding lattice vectors", "Cancel");
        TFinishGuard<TProgressShowForm> finish(progress);
        found = FindRedefLatParamsForMillIndex(hkl, progress.AsOutProc(), ai, bi);
    }
    if (!found) {
        Say("Unfortunately, Quorvanta was unable to find proper A and B axes perpendicular to the new C axis.");
        return;
    }
    const TLatticeVects old = geom->FCrystalData->flatticevects;
    // The new axes are whole-number sums of the old vectors: indices 1 1 0 make c the sum of the
    // first two.
    const TVect a = IntCombinationOfVects(ai, old), b = IntCombinationOfVects(bi, old), c = IntCombinationOfVects(hkl, old);
    TSlabParamsQuestion slab{ai, bi, hkl, old, {}};
    TCellCutOptions& options = slab.Options;
    options.extractabplane = true;
    // The gap is a fraction of the new c axis: with c of length 10, 30 gives 3. The lower bound
    // keeps a zero-length c from causing a division by zero.
    options.newgap = 30 / std::max(c.VectRad(), 1e-10);
    if (!tree.Ask(slab, true)) return;
    options.mindist = ReaderSettings.CutCoordsCifThreshold;
    // The block has to cover the slab as well as the plain cell from 0 to 1. A top of -0.5 with
    // thickness 2 gives -0.5 to 1.5; 0.2 with 0.5 stays inside and gives 0 to 1.
    const double zfrom = std::min(0.0, options.newtop), zto = std::max(1.0, options.newtop + options.newthickness);
    // The option may have been switched off in the question, and then one plain cell is cut.
    CutNewCell(tree, *geom, a, b, c, options, options.extractabplane ? zfrom : 0, options.extractabplane ? zto : 1);
}

void BuildCellsByDisorderGroupsClick(TResultDataTree& tree) {
    using namespace crysttools;
    TMainNodeData* node = tree.SelectedGeometryNode();
    if (!node || !node->FGeom || !tree.Data() || qv::RefuseWhileBusy()) return;
    std::vector<TMolData> mols;
    std::vector<std::vector<int>> unatoms;
    std::string message;
    if (!SplitByDisorderGroups(*node->FGeom->FAddCrystalData, mols, unatoms, message)) return Say(message);
    // Taken before the jobs are added, so it is the index of the first new one, which
    // UpdateWithData gets.
    const int first = tree.Data()->fjobscount;
    for (size_t k = 0; k < mols.size(); ++k)
        AddCrystCifJob(*tree.Data(), *node->FGeom, mols[k], &unatoms[k], "Fragment " + std::to_string(k + 1));
    // Each formula is compared with the first fragment's, and one note is enough however many
    // differ.
    for (size_t k = 1; k < mols.size(); ++k)
        if (mols[k].GetBruttoName() != mols[0].GetBruttoName()) {
            Say("Note: the cells built by disorder groups do not have equal numbers atoms or atom types.");
            break;
        }
    tree.UpdateWithData(first);
}

void CheckDisorderGroupsByOccupanciesClick(TResultDataTree& tree) {
    using namespace crysttools;
    TMainNodeData* node = tree.SelectedGeometryNode();
    if (!node || !node->FGeom || qv::RefuseWhileBusy()) return;
    TAddCrystalData& c = *node->FGeom->FAddCrystalData;
    if (!c.CIFUnAtomsProps) return Say("Occupancies not found in file.");
    std::string message;
    // Works directly on the geometry's own properties; when it fails they are unchanged and the
    // node is not refreshed.
    if (!DisorderGroupsFromOccupancies(*c.CIFUnAtomsProps, message)) return Say(message);
    ShowNewGroups(tree, *node);
}

void CheckDisorderGroupsByLabelsClick(TResultDataTree& tree) {
    using namespace crysttools;
    TMainNodeData* node = tree.SelectedGeometryNode();
    if (!node || !node->FGeom || qv::RefuseWhileBusy()) return;
    TAddCrystalData& c = *node->FGeom->FAddCrystalData;
    std::unique_ptr<TAdvMolData> cur = tree.Molecule.GetCurMolDataAsAdvData();
    std::vector<std::string> captions;
    // Atoms without additional data get an empty caption, so the list has one entry per atom, as
    // DisorderGroupsFromLabels requires.
    for (int i = 0; i < cur->FAtomsCount; ++i)
        captions.push_back(static_cast<size_t>(i) < cur->FAtomsAddData.size() ? cur->FAtomsAddData[static_cast<size_t>(i)].caption : "");
    // The groups are read into a separate record and only the three group fields are moved over,
    // so occupancies from the file survive.
    TCIFAtomsPropsRec props;
    std::string message;
    if (!DisorderGroupsFromLabels(c, captions, props, message)) return Say(message);
    if (!c.CIFUnAtomsProps) c.CIFUnAtomsProps = std::make_unique<TCIFAtomsPropsRec>();
    c.CIFUnAtomsProps->DisordGroups = std::move(props.DisordGroups);
    c.CIFUnAtomsProps->HasDisordGroups = std::move(props.HasDisordGroups);
    c.CIFUnAtomsProps->DisordGroupsNames = props.DisordGroupsNames;
    ShowNewGroups(tree, *node);
}

void DeleteAtomsOutsideCellClick(TResultDataTree& tree) {
    TRotMatrix tofrac, tocart;
    if (!crysttools::CellMatrices(tree, tofrac, tocart) || qv::RefuseWhileBusy()) return;
    TMolData kept = KeepAtomsInsideCell(*tree.Molecule.GetCurMolData(), tofrac, tocart);
    // KeepAtomsInsideCell returns atoms without bonds, so they are counted before the molecule
    // goes to the picture.
    kept.CountBonds(true, false, false);
    crysttools::ApplyToPicture(tree, kept, "Delete atoms outside the cell");
}

void PlaceAtomsIntoFirstCellClick(TResultDataTree& tree) {
    TRotMatrix tofrac, tocart;
    if (!crysttools::CellMatrices(tree, tofrac, tocart) || qv::RefuseWhileBusy()) return;
    std::unique_ptr<TMolData> mol = tree.Molecule.GetCurMolData();
    // Goes to fractional coordinates, wraps and comes back. The recount drops the bonds, and atoms
    // may have moved to the other side of the cell, so bonds are counted anew at the end.
    mol->RecountCartesianToFractionalByRotMatrix(tofrac);
    mol->WrapFracCoordsWithSmartCut(ReaderSettings.CutCoordsCifThreshold, true);
    mol->RecountFractionalToCartesianByRotMatrix(tocart);
    mol->CountBonds(true, false, false);
    crysttools::ApplyToPicture(tree, *mol, "Place all atoms into first cell");
}

void RemoveDuplicatesKeepingMoleculesClick(TResultDataTree& tree) {
    TRotMatrix tofrac, tocart;
    if (!crysttools::CellMatrices(tree, tofrac, tocart) || qv::RefuseWhileBusy()) return;
    std::unique_ptr<TMolData> mol = tree.Molecule.GetCurMolData();
    // Turned without the recount, which drops the bonds the molecules are found by.
    mol->RotateCoords(tofrac);
    // Whole molecules are handled here, and their bonds go through the turn and back, so no new
    // count follows.
    mol->WrapFracCoordMolsWithSmartCut(ReaderSettings.CutCoordsCifThreshold);
    mol->RotateCoords(tocart);
    crysttools::ApplyToPicture(tree, *mol, "Remove duplicated atoms keeping whole molecules");
}

void RecountCartesianToFractionalOnImageClick(TResultDataTree& tree) {
    TRotMatrix tofrac, tocart;
    if (!crysttools::CellMatrices(tree, tofrac, tocart) || qv::RefuseWhileBusy()) return;
    std::unique_ptr<TMolData> mol = tree.Molecule.GetCurMolData();
    // Afterwards the picture holds fractional numbers in place of Cartesian ones, so a second run
    // would convert them again. Bonds are not recounted, because distances between such numbers
    // are no real lengths.
    mol->RotateCoords(tofrac);
    crysttools::ApplyToPicture(tree, *mol, "Recount Cartesian coordinates to fractional");
}

void RecountFractionalToCartesianOnImageClick(TResultDataTree& tree) {
    TRotMatrix tofrac, tocart;
    if (!crysttools::CellMatrices(tree, tofrac, tocart) || qv::RefuseWhileBusy()) return;
    std::unique_ptr<TMolData> mol = tree.Molecule.GetCurMolData();
    // The reverse of the tool above, and expects a picture that holds fractional coordinates;
    // nothing here checks that.
    mol->RotateCoords(tocart);
    crysttools::ApplyToPicture(tree, *mol, "Recount fractional coordinates to Cartesian");
}

// Runs the command belonging to a menu item's name. The result tells only whether the name is
// known: a command that refused or failed still gives true.
bool CrystCellToolsItemClick(TResultDataTree& tree, const std::string& name) {
    static const std::map<std::string, void (*)(TResultDataTree&)> commands = {
        {"Redefinelattice1", RedefineLatticeClick},
        {"CleaveSurface1", BuildSlabClick},
        {"Buildindividualcellsbydisordergroups1", BuildCellsByDisorderGroupsClick},
        {"Checkdisordergroupsbyoccupancies1", CheckDisorderGroupsByOccupanciesClick},
        {"Checkdisordergroupsbylabelsonatoms1", CheckDisorderGroupsByLabelsClick},
        {"Deleteatomswithfractionalcoordinateslessthan0orbiggerthen11", DeleteAtomsOutsideCellClick},
        {"Placeallatomsintofirstcelleg14fractionalcoordinatewillbecome041", PlaceAtomsIntoFirstCellClick},
        {"Removeduplicatedatomsbutkeepingonlywholemolecules1", RemoveDuplicatesKeepingMoleculesClick},
        {"RecounttheCartesiancoordinatesofatomsonimagetofractional1", RecountCartesianToFractionalOnImageClick},
        {"RecountthefractionalcoordinatestoCartesianones1", RecountFractionalToCartesianOnImageClick},
    };
    // The name has to match a key exactly, including case and the trailing digit, so renaming a
    // menu item means changing the table too.
    auto it = commands.find(name);
    if (it == commands.end()) return false;
    it->second(tree);
    return true;
}
