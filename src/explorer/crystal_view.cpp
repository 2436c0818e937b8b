// Crystal views: view modes, duplication over cell offsets, the saved 5x5x5 block with its
// floating boxes, and the displays of a crystal geometry.
#include "explorer/crystal_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "explorer/crystal_cell_tools.h"
#include "explorer/results_tree.h"
#include "foundation/number_format.h"
#include "foundation/progress_windows.h"
#include "molecule/work_molecule.h"
#include "molecule/spatial_index.h"
#include "molecule/current_molecule.h"
#include "molecule/shown_parameters.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/random.h"
#include "results/job_data.h"
#include "results/reader_settings.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "scene/scene.h"
#include "scene/scheme_list_state.h"
#include "scene/scene_build.h"
#include "scene/shown_vectors.h"
#include "scene/molecule_display.h"

namespace crystview {
// Atoms x cells above which duplication and location show their progress window.
constexpr int ProgressAtoms = 2000;
// Grouping atoms into molecules for the saved block stops at this count.
constexpr int MaxAtomsForResids = 10000;

// The index is not checked: i must be a valid place in vects, whatever number of vectors the
// crystal really has.
TVect LatVect(const TLatticeVects& v, int i) { return v.vects[static_cast<size_t>(i)]; }

// CRYSTAL gives the directions of a slab or a polymer that are not periodic a formal cell
// length of 500 angstrom; no real cell comes near it.
constexpr double FormalCellLength = 499;

// Positions of a crystal geometry's cell moved into it by whole cells along its periodic
// directions; true when any moved.
bool WrapToCell(std::vector<TVect>& positions, const TCrystalData& cd) {
    // Counts the leading vectors shorter than the formal length and stops at the first long one,
    // so periodic directions have to come first. For a slab with lengths 4, 5 and 500 the count is
    // 2, and atoms are not moved along the third.
    int periodic = 0;
    while (periodic < cd.flatticevectscount &&
           cd.flatticevects.vects[static_cast<size_t>(periodic)].VectRad() < FormalCellLength)
        ++periodic;
    return WrapIntoCell(positions, cd.flatticevects, periodic, cd.fLatticeOrigin);
}

// Each range includes its lower bound and excludes the upper. In a box from 0 to 1 an atom at 0 is
// in and its image at 1 is out, so adjoining boxes never share an atom.
bool Inside(const TVect& p, double bx, double lx, double by, double ly, double bz, double lz) {
    return p.x >= bx && p.x < lx && p.y >= by && p.y < ly && p.z >= bz && p.z < lz;
}

// Atoms closer than this (angstrom) stand on one position, as the overlap cut-off has it.
constexpr double SamePositionDistance = 0.01;

// A joined caption longer than a few characters is drawn smaller, so that it keeps to about
// the width of the atom's other captions.
double JoinedCaptionScale(const std::string& text) {
    // Up to four characters keep the full size. "1,5,9" has five and gets 0.8; from nine
    // characters on the floor of 0.45 holds. The max avoids a division by zero for an empty text.
    return std::clamp(4.0 / static_cast<double>(std::max<size_t>(text.size(), 1)), 0.45, 1.0);
}

// Captioned atoms that stand on one position (symmetry copies of an atom on a special position)
// show one caption, their texts joined in atom order ("1,5,9") on the first of them, instead of
// captions printed over one another.
void JoinCoincidentCaptions(TMolecule& mol) {
    const int n = mol.AtomsCount;
    auto pos = [&mol](int i) -> const TVect& { return mol.atoms[static_cast<size_t>(i)]->pos; };
    auto text = [&mol](int i) -> std::string& { return mol.atoms[static_cast<size_t>(i)]->caption.ftext; };
    std::vector<int> byx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) byx[static_cast<size_t>(i)] = i;
    // Sorted by x, an atom has to be compared just with those that follow it until x differs by
    // the cut-off, instead of with the whole molecule.
    std::sort(byx.begin(), byx.end(), [&pos](int a, int b) { return pos(a).x < pos(b).x; });
    std::vector<bool> grouped(static_cast<size_t>(n), false);
    std::vector<int> group;
    for (size_t k = 0; k < byx.size(); ++k) {
        const int i = byx[k];
        if (grouped[static_cast<size_t>(i)] || text(i).empty()) continue;
        group.assign(1, i);
        // Distances are measured from the first atom of the group and not from one member to the
        // next, so a chain of close atoms cannot grow into one long group.
        for (size_t m = k + 1; m < byx.size() && pos(byx[m]).x - pos(i).x < SamePositionDistance; ++m) {
            const int j = byx[m];
            if (!grouped[static_cast<size_t>(j)] && !text(j).empty() && CoordsDist(pos(i), pos(j)) < SamePositionDistance)
                group.push_back(j);
        }
        if (group.size() < 2) continue;
        // The group was gathered in order of x; sorting the indices gives the texts in atom order
        // and makes the lowest atom the one that carries the caption.
        std::sort(group.begin(), group.end());
        std::string joined;
        for (int j : group) {
            joined += (joined.empty() ? "" : ",") + text(j);
            // Every member is emptied, the first included; the joined text is put on the first
            // after the loop.
            text(j).clear();
            grouped[static_cast<size_t>(j)] = true;
        }
        text(group.front()) = joined;
        // The scale multiplies whatever size the caption has, so the caller must set a fresh size
        // before each call, as ShowSymEqPos does; otherwise repeated calls would shrink it
        // further.
        mol.atoms[static_cast<size_t>(group.front())]->caption.fSizeKoef *= JoinedCaptionScale(joined);
    }
}
} // namespace crystview

// ---- the saved block ---------------------------------------------------------------

TSavedCrystMol555Data::TSavedCrystMol555Data() = default;
TSavedCrystMol555Data::~TSavedCrystMol555Data() = default;

// Drops the atoms and the grouping and puts the offsets back to the standard -2..2. A caller that
// built a larger block has to set FLo and FHi again after this.
void TSavedCrystMol555Data::Clear() {
    FMoldata.reset();
    FLo = {-2, -2, -2};
    FHi = {2, 2, 2};
    FAtomsArr.clear();
    FTmpMolsArr.clear();
    FMolsArr.clear();
    FMolsCount = 0;
    FHasResidsData = false;
}

int TSavedCrystMol555Data::AtomsCount() const { return FMoldata ? FMoldata->FAtomsCount : 0; }
int TSavedCrystMol555Data::BondsCount() const { return FMoldata ? FMoldata->FBondsCount : 0; }

// Takes over a block of cells in Cartesian coordinates and keeps it in fractional ones, so that
// GetCroppedMolData can compare atoms directly with box bounds given in cells. Each atom ends up
// with a molecule number, each molecule with a centre and an atom count.
void TSavedCrystMol555Data::InitFrom(const TMolData& mol, const TLatticeVects& latvects, bool findresids) {
    // mol must not be the molecule held here, which this call destroys before the copy is made.
    Clear();
    FMoldata = std::make_unique<TMolData>(mol);
    const int n = FMoldata->FAtomsCount;
    // The bonds survive the conversion: they group atoms into molecules.
    std::vector<TBondInfo> bonds(FMoldata->FBonds.begin(), FMoldata->FBonds.begin() + FMoldata->FBondsCount);
    FMoldata->RecountCartesianToFractionalByLatVects(latvects);
    for (const TBondInfo& b : bonds) FMoldata->AddBondCheck(b.bondtype, b.atom1, b.atom2, false);
    FCellParams = latvects;
    FHasResidsData = findresids;
    FAtomsArr.assign(static_cast<size_t>(n), {});
    // Each atom starts as a molecule of its own. Without findresids this stays so, and the modes
    // of GetCroppedMolData that go by molecules then act atom by atom.
    for (int i = 0; i < n; ++i) FAtomsArr[static_cast<size_t>(i)].tmpoldmolnum = i;
    if (findresids) {
        // Union by the smallest label, to the fixed point of the relaxation.
        std::vector<int> parent(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) parent[static_cast<size_t>(i)] = i;
        auto root = [&](int a) {
            while (parent[static_cast<size_t>(a)] != a) {
                // The path is shortened while it is walked: each visited atom is linked to its
                // grandparent, which keeps later searches short.
                parent[static_cast<size_t>(a)] = parent[static_cast<size_t>(parent[static_cast<size_t>(a)])];
                a = parent[static_cast<size_t>(a)];
            }
            return a;
        };
        for (const TBondInfo& b : bonds) {
            if (b.atom1 < 0 || b.atom2 < 0 || b.atom1 >= n || b.atom2 >= n) continue;
            const int r1 = root(b.atom1), r2 = root(b.atom2);
            // The smaller root wins, so the root of a molecule is its lowest atom index. Bonds
            // 0-1, 1-3 and 2-4 give the roots 0, 0, 2, 0, 2.
            if (r1 < r2) parent[static_cast<size_t>(r2)] = r1;
            else if (r2 < r1) parent[static_cast<size_t>(r1)] = r2;
        }
        for (int i = 0; i < n; ++i) FAtomsArr[static_cast<size_t>(i)].tmpoldmolnum = root(i);
    }
    FTmpMolsArr.assign(static_cast<size_t>(n), -1);
    FMolsArr.assign(static_cast<size_t>(n), {});
    FMolsCount = 0;
    for (int i = 0; i < n; ++i) {
        TAtomRec& a = FAtomsArr[static_cast<size_t>(i)];
        // FTmpMolsArr is indexed by root atom and holds the compact molecule number, -1 while
        // unseen. The roots 0, 0, 2, 0, 2 become molecules 0, 0, 1, 0, 1, numbered in order of
        // their first atoms.
        int& m = FTmpMolsArr[static_cast<size_t>(a.tmpoldmolnum)];
        if (m < 0) {
            m = FMolsCount++;
            FMolsArr[static_cast<size_t>(m)].tmpnewnumunder = a.tmpoldmolnum;
        }
        a.molnum = m;
        TMolRec& r = FMolsArr[static_cast<size_t>(m)];
        // CentPos is a running sum here and becomes the centre in the loop below.
        r.CentPos = SumVects(r.CentPos, FMoldata->FAtoms[static_cast<size_t>(i)].Pos);
        ++r.NumAtoms;
    }
    for (int m = 0; m < FMolsCount; ++m) {
        TMolRec& r = FMolsArr[static_cast<size_t>(m)];
        // The plain mean of the atom positions in fractional coordinates, without masses. NumAtoms
        // is at least 1, since a molecule is created by its first atom.
        r.CentPos = MultVect(r.CentPos, 1.0 / r.NumAtoms);
    }
}

// Cuts a box, given in cells, out of the saved block. Mode 0 keeps the atoms inside, 1 whole
// molecules whose centre is inside, 2 molecules with at least one atom inside, 3 molecules wholly
// inside. For a molecule with atoms at x = 0.9 and 1.2 and a box from 0 to 1, mode 0 keeps the
// first atom, mode 2 both, modes 1 and 3 none.
std::unique_ptr<TMolData> TSavedCrystMol555Data::GetCroppedMolData(double begx, double lastx, double begy,
                                                                   double lasty, double begz, double lastz,
                                                                   TCrystExtractionMode mode) {
    auto res = std::make_unique<TMolData>();
    if (!FMoldata) return res;
    const int n = FMoldata->FAtomsCount;
    auto inside = [&](const TVect& p) { return crystview::Inside(p, begx, lastx, begy, lasty, begz, lastz); };
    for (int m = 0; m < FMolsCount; ++m) {
        TMolRec& r = FMolsArr[static_cast<size_t>(m)];
        // Start values for the atom loop below: mode 3 begins with true and an atom outside lowers
        // it, mode 2 begins with false and an atom inside raises it. Mode 1 is settled here.
        r.ShouldBeVisible = mode == 1 ? inside(r.CentPos) : mode == 3;
    }
    if (mode == 2 || mode == 3)
        for (int i = 0; i < n; ++i) {
            TMolRec& r = FMolsArr[static_cast<size_t>(FAtomsArr[static_cast<size_t>(i)].molnum)];
            const bool in = inside(FMoldata->FAtoms[static_cast<size_t>(i)].Pos);
            if (mode == 2 && in) r.ShouldBeVisible = true;
            if (mode == 3 && !in) r.ShouldBeVisible = false;
        }
    for (int i = 0; i < n; ++i) {
        TAtomRec& a = FAtomsArr[static_cast<size_t>(i)];
        const TAtomInfo& at = FMoldata->FAtoms[static_cast<size_t>(i)];
        const bool keep = mode == 0 ? inside(at.Pos) : FMolsArr[static_cast<size_t>(a.molnum)].ShouldBeVisible;
        // Records where the atom goes in the cropped molecule, -1 for none. The count is read
        // before the atom is added and is therefore its index, as numbered ahead of the overlap
        // cut below.
        a.AtNumInCroppedMol = keep ? res->FAtomsCount : -1;
        if (keep) res->AddAtom(at.AtomType, at.Pos);
    }
    // Back to Cartesian with the vectors InitFrom kept; the overlap threshold and the bond search
    // that follow work on distances.
    res->RecountFractionalToCartesianByLatVects(FCellParams);
    if (ReaderSettings.CutCoordsForCifFiles) res->CutOverlappingAtoms(ReaderSettings.CutCoordsCifThreshold);
    // AddAtom passes on type and position alone, so the bonds of the cropped molecule are found
    // anew.
    res->CountBonds(false, false, false);
    return res;
}

// ---- the view state ------------------------------------------------------------------

TCrystView::TCrystView(TResultDataTree& tree) : FSelMol(std::make_unique<TMolData>()), ftree(tree) {}
TCrystView::~TCrystView() = default;

double TCrystView::CutCoordsCifBigThreshold() const { return ReaderSettings.CutCoordsCifBigThreshold; }

// The focused geometry node if it is a crystal, otherwise null. The commands rely on this one test
// and then use FGeom and its crystal data without further checks.
TMainNodeData* TCrystView::CrystNode() const {
    TMainNodeData* g = ftree.SelectedGeometryNode();
    return g && g->FGeom && g->FGeom->FHasCrystalData ? g : nullptr;
}

TStepGeometry* TCrystView::FocusedGeom() const {
    TMainNodeData* g = CrystNode();
    return g ? g->FGeom : nullptr;
}

void TCrystView::RandomHint(int n) {
    // Opens the hint on roughly one call in ten.
    if (qv::GetRandom().Next() < 0.1) ftree.OpenWindow(TSpecialHintRequest{n});
}

// Remembers the mode being left, which ShowCrystData needs to clear captions, and refills the cell
// list. Setting the current mode again makes the previous mode equal to it.
void TCrystView::SetCrystViewMode(TCrystViewMode newmode) {
    FPrevCrystViewMode = FCrystViewMode;
    FCrystViewMode = newmode;
    // The saved block serves the floating box alone; any other mode drops it, and the next
    // floating view builds it again.
    if (newmode != cvmFloat) FSavedCrystMol555.Clear();
    UpdateStandardCellBoundaries();
}

void TCrystView::SetCrystViewModeUpdatingComps(TCrystViewMode newmode) {
    SetCrystViewMode(newmode);
    static const std::pair<const char*, int> marks[] = {
        {"Showuniqueatoms1", 0},     {"Showallatoms1", 1},   {"Shownonnormalizedcoordinates1", 2},
        {"Showduplicated2cell1", 3}, {"Showduplicated3cell1", 4}, {"Showcustomsubcells1", 7},
        {"Showallbonddistances1", 9}, {"Showallangles1", 10}, {"Showalltorsions1", 11},
        {"Showall1", 12}};
    // Checks the item of the new mode and unchecks the others; a mode missing from the table
    // leaves them all unchecked.
    for (const auto& [name, mode] : marks)
        if (TMenuItemState* m = ftree.CrystToolsPopup.Find(name)) m->Checked = newmode == mode;
}

// Fills the list of cell offsets that the standard modes draw. It is called again before drawing,
// since the focused geometry may have another number of lattice vectors than when the mode was
// set.
void TCrystView::UpdateStandardCellBoundaries() {
    int lo = 0, hi = 0;
    const int v = FCrystViewMode;
    // In these two modes the list is not derived from the mode, so it is kept as it is.
    if (v == cvmCustom || v == cvmFloat) return;
    // Offsets per direction: 0..1 for two cells, -1..1 for three, -2..2 for five. Modes 501 to 550
    // carry the reach in the number, so 503 means -3..3. Other modes keep the single cell 0.
    if (v == cvmDupl2) hi = 1;
    else if (v == cvmDupl3) lo = -1, hi = 1;
    else if (v == cvmDupl5) lo = -2, hi = 2;
    else if (v >= 501 && v <= 550) lo = -(v - 500), hi = v - 500;
    std::vector<TVectorInt>& cells = FChosenCrystSubCells.cells;
    // Emptied before the geometry is looked at, so without a focused crystal the list ends up
    // empty and does not keep the cells of the last one.
    cells.clear();
    const TStepGeometry* g = FocusedGeom();
    if (!g) return;
    const int n = g->FCrystalData->flatticevectscount;
    if (n < 1 || n > 3) return;
    // Directions the crystal lacks stay at offset 0. With two lattice vectors the three-cell mode
    // gives 3 x 3 = 9 cells, not 27.
    const int jlo = n >= 2 ? lo : 0, jhi = n >= 2 ? hi : 0;
    const int klo = n >= 3 ? lo : 0, khi = n >= 3 ? hi : 0;
    for (int i = lo; i <= hi; ++i)
        for (int j = jlo; j <= jhi; ++j)
            for (int k = klo; k <= khi; ++k) cells.push_back(TVectorInt{i, j, k});
}

TCellBlockRange TCrystView::ShownCellBlock() const {
    // In the floating mode the list can still hold the helper block of
    // CreateDuplCoordsWithFloatBounds, which is not what the picture shows, so the default range
    // is returned. A list that is not a full block gives the same.
    if (FCrystViewMode == cvmFloat) return {};
    return WholeCellBlock(FChosenCrystSubCells.cells).value_or(TCellBlockRange{});
}

void TCrystView::UpdateShowCrystalData() {
    // Sets the mode to itself to refresh the cell list and, outside the floating mode, to drop the
    // saved block. UpdateVisibleCrystalCell redraws without this step.
    SetCrystViewMode(FCrystViewMode);
    if (TMainNodeData* g = CrystNode()) ShowCrystData(*g, false);
}

void TCrystView::UpdateVisibleCrystalCell(bool updatekamera) {
    if (TMainNodeData* g = CrystNode()) ShowCrystData(*g, updatekamera);
}

void TCrystView::SetStandCrystMode() {
    // The standard mode holds without a crystal focused too: the next crystal starts from it.
    SetCrystViewModeUpdatingComps(cvmCell);
    if (TMainNodeData* g = CrystNode()) ShowCrystData(*g, true);
}

// ---- the displays ------------------------------------------------------------------

void TCrystView::WrapShownCellContent(const TStepGeometry* shown) {
    // Moves the atoms of the current molecule into the cell of the given geometry; null or a
    // geometry without crystal data changes nothing.
    if (!shown || !shown->FHasCrystalData) return;
    const TStepGeometry& geom = *shown;
    TMolecule& mol = ftree.Molecule;
    std::vector<TVect> pos;
    for (int i = 0; i < mol.AtomsCount; ++i) pos.push_back(mol.atoms[static_cast<size_t>(i)]->pos);
    // If no atom moved, the molecule keeps its bonds and nothing is recounted.
    if (!crystview::WrapToCell(pos, geom.FCrystalData.Read())) return;
    for (int i = 0; i < mol.AtomsCount; ++i) mol.atoms[static_cast<size_t>(i)]->pos = pos[static_cast<size_t>(i)];
    // Atoms moved by whole cells may have left their bonded neighbours behind, so the old bonds
    // are dropped and found again from the new positions.
    mol.ClearBonds();
    mol.CountBonds(true);
}

// Redraws the node in the current view mode: the molecule first, then the history step, then
// lattice vectors and cell frame on top. geomapplied says that the caller has already put the
// geometry into the current molecule, which spares the standard mode a second application.
void TCrystView::ShowCrystData(TMainNodeData& node, bool autoupdatekamera, bool geomapplied) {
    TMolecule& mol = ftree.Molecule;
    TStepGeometry* geom = node.FGeom;
    if (!geom || !geom->FHasCrystalData) return;
    const TMenuItemState* wrap = ftree.CrystToolsPopup.Find("Usenormalizedcoordinatesforduplication1");
    // A menu without this item counts as checked, so wrapped coordinates are the default.
    bool duplnormcoords = !wrap || wrap->Checked;
    // Without symmetry-generated positions there is nothing else to duplicate than the cell content.
    if (!geom->FAddCrystalData->CIFDuplicatedAtoms) duplnormcoords = true;
    const int mode = FCrystViewMode;
    if (mode == cvmAsymUnit) {
        ShowAsymUnit(node);
    } else if (mode == cvmCell) {
        if (!geomapplied) node.ApplyGeom();
        // The captions of the symmetry view number its copies and would mean nothing on the cell
        // content.
        if (FPrevCrystViewMode == cvmSymEq && !geomapplied) mol.ClearCaptions();
        if (FCrystCutDuplicatedCoords) mol.CutOverlappingAtoms_NoLog(CutCoordsCifBigThreshold(), true);
    } else if (mode == cvmSymEq) {
        ShowSymEqPos(node, SymEqTranslVect);
        // The copies reach beyond the cell the view was fitted to.
        if (autoupdatekamera && ftree.Hooks.OpenWindow) ftree.OpenWindow(TFitToWindowRequest{});
    } else if (mode == cvmDupl2 || mode == cvmDupl3 || mode == cvmDupl5 || mode == cvmCustom) {
        ShowDuplCell(duplnormcoords, autoupdatekamera);
    } else if (mode == cvmFloat) {
        // The floating box is built from wrapped coordinates regardless of the menu setting, so
        // that the block fills its cells evenly.
        ShowDuplCell(true, autoupdatekamera);
    } else if (mode >= 9 && mode <= 12) {
        const TMenuItemState* own = ftree.CrystToolsPopup.Find(
            "ShowparameterscomputedasusualbyCartesiancoordinatestogetherwithparametersfromthefile1");
        ShowStructParams(node, mode == 9 || mode == 12, mode == 10 || mode == 12, mode == 11 || mode == 12,
                         own && own->Checked);
    }
    // What the view shows is a step of the history, of the node it shows. The cell content as the
    // node applied it is the node's own step.
    if (mode != cvmCell || FCrystCutDuplicatedCoords) mol.RecordStep("Crystal view", ftree.NodeRecord(node));
    ftree.Scene.ShownVectors.Clear();
    CheckShowLatVectsAndCrystCell();
    if (autoupdatekamera && FrameShown()) KeepFrameInView();
    mol.CurMolState.MolLog.SetCifHasBeenProjectedAndDrawn();
    // The molecule has just been made from the crystal data, so the two agree again and the
    // rebuild hint after saving is not due.
    mol.CurMolState.CifMustBeRebuilt = false;
}

void TCrystView::ShowAsymUnit(TMainNodeData& node) {
    const TAddCrystalData& c = node.FGeom->FAddCrystalData.Read();
    if (!c.CIFUniqueatoms) return;
    // A copy, because the stored unit is in fractional coordinates and has to stay so.
    TMolData mol(*c.CIFUniqueatoms);
    mol.RecountFractionalToCartesian(node.FGeom->FCrystalData->fcellabc);
    mol.CountBonds(true, false, false);
    ftree.Molecule.ApplyMolData(mol);
    ftree.GeometryShown();
}

void TCrystView::ShowSymEqPos(TMainNodeData& node, const TVect& translvect) {
    TMolecule& curmol = ftree.Molecule;
    const TAddCrystalData& c = node.FGeom->FAddCrystalData.Read();
    if (!c.CIFDuplicatedAtoms) return;
    const int n = c.CIFUniqueatoms ? c.CIFUniqueatoms->FAtomsCount : 0;
    // Works on a copy, so the translation and the conversion below do not add up in the stored
    // atoms from one display to the next.
    TMolData mol(*c.CIFDuplicatedAtoms);
    // The first n atoms are the asymmetric unit and stay in place; the translation, in whole
    // cells, moves the copies after them. It is added before the conversion because the positions
    // are still fractional here.
    for (int i = n; i < mol.FAtomsCount; ++i)
        mol.FAtoms[static_cast<size_t>(i)].Pos = SumVects(mol.FAtoms[static_cast<size_t>(i)].Pos, translvect);
    mol.RecountFractionalToCartesian(node.FGeom->FCrystalData->fcellabc);
    mol.CountBonds(false, false, false);
    curmol.ApplyMolData(mol);
    // Captions give the number of the symmetry copy: with n = 4 and 12 atoms, atoms 0-3 read 1,
    // atoms 4-7 read 2 and atoms 8-11 read 3. If the atoms do not divide evenly by n, this
    // numbering has no meaning and is left out.
    if (n > 0 && curmol.AtomsCount % n == 0) {
        const double size = curmol.CurLabelStyle().fSizeKoef;
        for (int i = 0; i < curmol.AtomsCount; ++i) {
            TCaptionData& c = curmol.atoms[static_cast<size_t>(i)]->caption;
            c.ftext = std::to_string(i / n + 1);
            c.fSizeKoef = size;
        }
        crystview::JoinCoincidentCaptions(curmol);
        // After joining, since that step changes both texts and sizes.
        for (int i = 0; i < curmol.AtomsCount; ++i) curmol.atoms[static_cast<size_t>(i)]->StyleChanged();
    }
    ftree.GeometryShown();
    char buf[96];
    std::snprintf(buf, sizeof buf, "Transl. vector: [%d;%d;%d]", static_cast<int>(std::lround(translvect.x)),
                  static_cast<int>(std::lround(translvect.y)), static_cast<int>(std::lround(translvect.z)));
    ftree.OpenWindow(TStatusTextRequest{buf});
}

void TCrystView::ShowStructParams(TMainNodeData& node, bool showdistances, bool showangles, bool showtorsions,
                                  bool togetherwithown) {
    TMolecule& curmol = ftree.Molecule;
    const TAddCrystalData& c = node.FGeom->FAddCrystalData.Read();
    TMolData mol;
    // Without these atoms mol stays empty, and the index check below then skips every parameter.
    if (c.StructParamsAtoms) mol.Assign(*c.StructParamsAtoms);
    mol.RecountFractionalToCartesian(node.FGeom->FCrystalData->fcellabc);
    curmol.ApplyMolData(mol);
    curmol.ShownVaries.Clear();
    for (const TStructParamRec& p : c.StructParams) {
        const TVariInfo& v = p.vary;
        // Parameters naming an atom the file did not give are skipped.
        const int used = v.typ == vtRange ? 2 : v.typ == vtAngle ? 3 : 4;
        bool ok = true;
        // Checks as many atom numbers as the parameter uses: two for a distance, three for an
        // angle, four otherwise.
        for (int k = 0; k < used; ++k)
            if (v.Num(k) < 0 || v.Num(k) >= curmol.AtomsCount) ok = false;
        if (!ok) continue;
        const bool wanted = (v.typ == vtRange && showdistances) || (v.typ == vtAngle && showangles) ||
                            (v.typ == vtAngle2 && showtorsions);
        if (!wanted) continue;
        // With togetherwithown the text has the file's value, a bar and the value computed from
        // the current molecule, which is why the atoms were applied before this loop.
        ftree.Molecule.ShownVaries.AddVariWithText(v, togetherwithown ? p.textvalue + "|" + GetVariValueAsText(ftree.Picture, ftree.Molecule, v) : p.textvalue);
    }
    // The cut comes after the parameters are added, because their atom numbers refer to the uncut
    // list.
    if (FCrystCutDuplicatedCoords) curmol.CutOverlappingAtoms_NoLog(CutCoordsCifBigThreshold(), false);
    ftree.GeometryShown();
}

void TCrystView::ShowDuplCell(bool usenormcoords, bool autoupdatekamera) {
    UpdateStandardCellBoundaries();
    // The cell list must be up to date by now, since the duplication reads it.
    CreateDuplCoords(usenormcoords);
    ftree.GeometryShown();
    // The view is refitted if some atom falls off the screen; a block that already fits leaves the
    // camera as the user set it.
    if (autoupdatekamera && ftree.Hooks.OpenWindow && !AllAtomsWithinScreen(ftree.Picture, ftree.Scene, ftree.Molecule))
        ftree.OpenWindow(TFitToWindowRequest{});
}

void TCrystView::CreateDuplCoords(bool usenormcoords) {
    if (FCrystViewMode == cvmFloat) return CreateDuplCoordsWithFloatBounds();
    const TMenuItemState* num = ftree.CrystToolsPopup.Find("Numberincell1");
    CreateWholeDuplCoords(usenormcoords, num && num->Checked);
}

// Replaces the current molecule with copies of one source, one for each offset in the cell list.
// With usenormcoords, or without symmetry-generated positions, the source is the cell content
// wrapped into the cell; otherwise it is the generated positions as they lie.
void TCrystView::CreateWholeDuplCoords(bool usenormcoords, bool showcaption) {
    TMolecule& mol = ftree.Molecule;
    TStepGeometry* g = FocusedGeom();
    if (!g) return;
    const TCrystalData& cd = g->FCrystalData.Read();
    std::unique_ptr<TMolData> source;
    if (usenormcoords || !g->FAddCrystalData->CIFDuplicatedAtoms) {
        source.reset(g->GetMolData_WithoutBonds());
        std::vector<TVect> pos;
        for (int i = 0; i < source->FAtomsCount; ++i) pos.push_back(source->FAtoms[static_cast<size_t>(i)].Pos);
        if (crystview::WrapToCell(pos, cd))
            for (size_t i = 0; i < pos.size(); ++i) source->FAtoms[i].Pos = pos[i];
    } else {
        // A copy of the stored fractional atoms, converted with the same vectors that shift the
        // copies below.
        source = std::make_unique<TMolData>(*g->FAddCrystalData->CIFDuplicatedAtoms);
        source->RecountFractionalToCartesianByLatVects(cd.flatticevects);
    }
    const std::vector<TVectorInt>& cells = FChosenCrystSubCells.cells;
    const int n = source->FAtomsCount;
    // Widened to 64 bits before multiplying, as the product of atoms and cells could overflow an
    // int. 100 atoms in 27 cells make 2700 and show the progress window; in 8 cells they make 800
    // and do not.
    const bool progress = static_cast<long long>(n) * static_cast<long long>(cells.size()) > crystview::ProgressAtoms;
    TProgressShowForm* form = nullptr;
    if (progress) {
        form = &ProgressShowForm();
        form->PrepareWithCaption(1, "Duplicating coordinates", "Stop");
    }
    mol.ClearMoleculeExceptShownVectors();
    {
        TBulkAddingGuard bulk(mol);
        const TVect a = crystview::LatVect(cd.flatticevects, 0), b = crystview::LatVect(cd.flatticevects, 1),
                    c = crystview::LatVect(cd.flatticevects, 2);
        for (size_t ci = 0; ci < cells.size(); ++ci) {
            const TVectorInt& o = cells[ci];
            // The offset (1, 0, -1) shifts the atoms by a - c.
            const TVect shift = SumVects(SumVects(MultVect(a, o.x), MultVect(b, o.y)), MultVect(c, o.z));
            for (int i = 0; i < n; ++i) {
                const TAtomInfo& at = source->FAtoms[static_cast<size_t>(i)];
                mol.AddAtom(SumVects(at.Pos, shift), at.AtomType);
                // The caption is the atom's number within the source, so images of one atom carry
                // the same number in each cell.
                if (showcaption) mol.atoms[static_cast<size_t>(mol.AtomsCount - 1)]->caption.ftext = std::to_string(i + 1);
            }
            // Looked at after a complete cell, so stopping leaves a smaller number of whole cells;
            // the cut and the bonds below are still done for them.
            if (form && (FProgramStopped || form->OutProc(static_cast<double>(ci + 1) / cells.size()))) break;
        }
    }
    if (form) form->Finish();
    // Neighbouring copies can put atoms on the same site, and these repeats are removed unless the
    // geometry is marked as not needing it.
    if (ReaderSettings.CutCoordsForCifFiles && !cd.fNoNeedToCutOverl)
        mol.CutOverlappingAtoms_NoLog(ReaderSettings.CutCoordsCifThreshold, progress);
    // Bonds are counted after the cut, so that removed repeats take no part in them.
    mol.CountBondsForAnyNumberOfAtoms(progress);
    mol.AtomsChanged_NoLog(true);
}

void TCrystView::CreateDuplCoordsWithFloatBounds() {
    TMolecule& curmol = ftree.Molecule;
    TStepGeometry* g = FocusedGeom();
    if (!g) return;
    // A reference to the user's box. The mode switches below rewrite the cell list of the same
    // object but leave these bounds alone.
    const TChosenCrystSubCells& b = FChosenCrystSubCells;
    // The block spans -2..2 cells; a box reaching further gets a block that holds it.
    const int nvects = std::clamp(g->FCrystalData->flatticevectscount, 0, 3);
    const double begs[3] = {b.xbeg, b.ybeg, b.zbeg}, lasts[3] = {b.xlast, b.ylast, b.zlast};
    std::array<int, 3> lo{0, 0, 0}, hi{0, 0, 0};
    for (int i = 0; i < nvects; ++i) {
        // floor and ceil give the cells the box touches. A box from -2.3 to 3.5 needs the offsets
        // -3..3; ending at exactly 3 it needs 2, because the upper bound is excluded. The clamp
        // keeps the values within the range of int.
        lo[static_cast<size_t>(i)] = std::min(-2, static_cast<int>(std::floor(std::clamp(begs[i], -1e6, 1e6))));
        hi[static_cast<size_t>(i)] = std::max(2, static_cast<int>(std::ceil(std::clamp(lasts[i], -1e6, 1e6))) - 1);
    }
    TSavedCrystMol555Data& saved = FSavedCrystMol555;
    // The saved block is used again as long as it holds the new box, so moving the box inside it
    // costs a crop and no new duplication.
    bool covers = saved.Initialized();
    for (size_t i = 0; i < 3 && covers; ++i) covers = saved.FLo[i] <= lo[i] && saved.FHi[i] >= hi[i];
    if (!covers) {
        const TCrystViewMode old = FCrystViewMode;
        SetCrystViewMode(cvmDupl5);
        std::vector<TVectorInt>& cells = FChosenCrystSubCells.cells;
        // Filled after the mode switch, which writes its own -2..2 list that would be too small
        // for a wide box.
        cells.clear();
        if (nvects >= 1)
            for (int i = lo[0]; i <= hi[0]; ++i)
                for (int j = lo[1]; j <= hi[1]; ++j)
                    for (int k = lo[2]; k <= hi[2]; ++k) cells.push_back(TVectorInt{i, j, k});
        const TMenuItemState* num = ftree.CrystToolsPopup.Find("Numberincell1");
        // The block is built in the current molecule, the place CreateWholeDuplCoords writes to,
        // then taken over by the saved block and cleared from the molecule again.
        CreateWholeDuplCoords(true, num && num->Checked);
        // From 10000 atoms on, the grouping into molecules is skipped and each atom counts as its
        // own molecule.
        saved.InitFrom(*curmol.GetCurMolData(), g->FCrystalData->flatticevects, curmol.AtomsCount < crystview::MaxAtomsForResids);
        // Set after InitFrom, whose Clear puts the range back to -2..2.
        saved.FLo = lo;
        saved.FHi = hi;
        curmol.ClearMoleculeExceptShownVectors();
        // The old mode is the floating one, since CreateDuplCoords calls this method in no other,
        // so the switch back keeps the block just saved.
        SetCrystViewMode(old);
    }
    std::unique_ptr<TMolData> mol =
        saved.GetCroppedMolData(b.xbeg, b.xlast, b.ybeg, b.ylast, b.zbeg, b.zlast, FCrystFloatBoundariesMode);
    curmol.ApplyMolData_NoAutoUpdateKamera(*mol, false);
}

void TCrystView::ShowLatVects() {
    const TStepGeometry* g = FocusedGeom();
    if (!g) return;
    const TCrystalData& cd = g->FCrystalData.Read();
    const int n = std::clamp(cd.flatticevectscount, 0, 3);
    if (n == 0) return;
    double mean = 0;
    for (int i = 0; i < n; ++i) mean += CoordsDist(TVect{0, 0, 0}, crystview::LatVect(cd.flatticevects, i));
    mean /= n;
    static const char* const names[] = {"a", "b", "c"};
    for (int i = 0; i < n; ++i) {
        const TVect v = crystview::LatVect(cd.flatticevects, i);
        const double len = CoordsDist(TVect{0, 0, 0}, v);
        // The last but one value is divided by the vector's length, so that times the length it is
        // the same for all. Lengths 4, 6 and 20 have the mean 10 and get 0.125, 0.083 and 0.025,
        // each amounting to 0.5. A zero vector gets 0 instead of a division by zero.
        ftree.Scene.ShownVectors.AddVector(ftree.Picture, cd.fLatticeOrigin, v, vtCrystAxes, names[i], 1.06, len > 0 ? mean * 0.05 / len : 0, 0.5);
    }
}

void TCrystView::ShowCrystCell() {
    const TStepGeometry* g = FocusedGeom();
    if (!g) return;
    UpdateStandardCellBoundaries();
    const TCrystalData& cd = g->FCrystalData.Read();
    TVect a = crystview::LatVect(cd.flatticevects, 0), b = crystview::LatVect(cd.flatticevects, 1),
          c = crystview::LatVect(cd.flatticevects, 2);
    // Draws the twelve edges of a cell once each: three from corner p, two from each of its
    // neighbours pa, pb and pc, and three back from the opposite corner pabc.
    auto box = [this](const TVect& p, const TVect& a, const TVect& b, const TVect& c) {
        const TVect pa = SumVects(p, a), pb = SumVects(p, b), pc = SumVects(p, c);
        const TVect pabc = SumVects(SumVects(pa, b), c);
        TShownVectors& shown = ftree.Scene.ShownVectors;
        shown.AddVector(ftree.Picture, p, a, vtCrystCell);
        shown.AddVector(ftree.Picture, p, b, vtCrystCell);
        shown.AddVector(ftree.Picture, p, c, vtCrystCell);
        shown.AddVector(ftree.Picture, pa, b, vtCrystCell);
        shown.AddVector(ftree.Picture, pa, c, vtCrystCell);
        shown.AddVector(ftree.Picture, pb, a, vtCrystCell);
        shown.AddVector(ftree.Picture, pb, c, vtCrystCell);
        shown.AddVector(ftree.Picture, pc, a, vtCrystCell);
        shown.AddVector(ftree.Picture, pc, b, vtCrystCell);
        shown.AddVector(ftree.Picture, pabc, MinVect(a), vtCrystCell);
        shown.AddVector(ftree.Picture, pabc, MinVect(b), vtCrystCell);
        shown.AddVector(ftree.Picture, pabc, MinVect(c), vtCrystCell);
    };
    if (FCrystViewMode == cvmFloat) {
        const TChosenCrystSubCells& s = FChosenCrystSubCells;
        const TVect o = SumVects(cd.fLatticeOrigin,
                                 SumVects(SumVects(MultVect(a, s.xbeg), MultVect(b, s.ybeg)), MultVect(c, s.zbeg)));
        // One frame around the whole box, its edges scaled by the box's extent in cells: from -0.5
        // to 1 along a gives an edge of 1.5 a.
        box(o, MultVect(a, s.xlast - s.xbeg), MultVect(b, s.ylast - s.ybeg), MultVect(c, s.zlast - s.zbeg));
        return;
    }
    for (const TVectorInt& o : FChosenCrystSubCells.cells)
        box(SumVects(cd.fLatticeOrigin, SumVects(SumVects(MultVect(a, o.x), MultVect(b, o.y)), MultVect(c, o.z))), a,
            b, c);
}

bool TCrystView::FrameShown() const {
    const TMenuItemState* lat = ftree.CrystToolsPopup.Find("Showlatticevectors1");
    const TMenuItemState* cell = ftree.CrystToolsPopup.Find("Showcrystalcell1");
    return (lat && lat->Checked) || (cell && cell->Checked);
}

void TCrystView::KeepFrameInView() { ftree.Molecule.NoteChange({.View = {.fit = TViewRequest::fitIfOutside}}); }

void TCrystView::CheckShowLatVectsAndCrystCell() {
    const TMenuItemState* lat = ftree.CrystToolsPopup.Find("Showlatticevectors1");
    const TMenuItemState* cell = ftree.CrystToolsPopup.Find("Showcrystalcell1");
    const bool showlat = lat && lat->Checked, showcell = cell && cell->Checked;
    // Set when both are drawn, as the lattice vectors then run along edges of the cell frame.
    DrawScheme(ftree.Picture).FAddThicknessToCrystVect = showlat && showcell;
    // Cleared before redrawing, so that calling this again does not pile up vectors and an
    // unchecked item takes its vectors away.
    ftree.Scene.ShownVectors.Clear();
    if (showlat) ShowLatVects();
    if (showcell) ShowCrystCell();
    FLatVectShown = showlat;
}

// ---- locating a group in a block -------------------------------------------------------

bool TCrystView::ShowExpandedFromACell(TCrystViewMode crystviewmode, int iterscount, bool dodrawmol) {
    // Builds the block of the given mode in the current molecule, finds the atoms of FSelMol in it
    // by element and position, widens that group along bonds and contacts for iterscount rounds,
    // and leaves it selected. -1 rounds means until the group stops growing, 0 just the found
    // atoms.
    TMolecule& mol = ftree.Molecule;
    if (iterscount == -1) iterscount = 9999999;
    const TCrystViewMode oldmode = FCrystViewMode;
    // Assigned directly and not through SetCrystViewMode, so the previous mode and the saved
    // floating block are left as they were. The mode and its cell list are put back as soon as the
    // block is built.
    FCrystViewMode = crystviewmode;
    UpdateStandardCellBoundaries();
    CreateDuplCoords(true);
    FCrystViewMode = oldmode;
    UpdateStandardCellBoundaries();

    std::unique_ptr<TMolData> block = mol.GetCurMolData();
    std::unique_ptr<TMolSectionsOptimizer> sections = block->GetMolSectionsOptimizer(3.2);
    const int nsel = FSelMol->FAtomsCount;
    const bool progress = block->FAtomsCount > crystview::ProgressAtoms;
    TProgressShowForm* form = nullptr;
    if (progress) {
        form = &ProgressShowForm();
        form->PrepareWithCaption(1, "Examining coordinates", "Stop");
    }
    std::vector<int> group;
    for (int i = 0; i < nsel; ++i) {
        const TAtomInfo& a = FSelMol->FAtoms[static_cast<size_t>(i)];
        // The tolerance is very tight, so a selected atom is found when the block reproduces its
        // position. Atoms not found are passed over, and one found twice enters the group once.
        const int found = block->FindAtomByCoord(a.AtomType, a.Pos, 1e-10, *sections);
        if (found >= 0 && std::find(group.begin(), group.end(), found) == group.end()) group.push_back(found);
        if (form && (FProgramStopped || form->OutProc(static_cast<double>(i + 1) / nsel))) break;
    }
    if (form) form->Finish();
    if (group.empty()) {
        qv::GetNotifier().ShowMessage("Problems with atoms identification.");
        return false;
    }
    for (int round = 0; round < iterscount; ++round) {
        std::vector<int> next = mol.AtomsFirstBondedToGroup(group, false, false);
        // Adding without repeats is needed for the size comparison below, which would otherwise
        // take a repeated atom for growth.
        auto add = [&](int a) {
            if (std::find(next.begin(), next.end(), a) == next.end()) next.push_back(a);
        };
        for (int a : group) add(a);
        for (int a : mol.AtomsBondedToGroupBySpheres(group, 0.1, false)) add(a);
        const bool grew = next.size() > group.size();
        group = std::move(next);
        if (!grew) break;
    }
    mol.selected.DeselectAll();
    for (int a : group) mol.selected.AddSelected(a, false);
    mol.EnableExtractionMode();
    if (dodrawmol) ftree.GeometryShown();
    return true;
}

// Proposes a floating box in fractional units around the selected atoms, at least one cell wide in
// each direction. Without a crystal or a selection it is the unit cell, 0 to 1.
void TCrystView::InitialFloatingBox(double& xbeg, double& xlast, double& ybeg, double& ylast, double& zbeg,
                                    double& zlast) const {
    TMolecule& mol = ftree.Molecule;
    xbeg = ybeg = zbeg = 0;
    xlast = ylast = zlast = 1;
    const TStepGeometry* g = FocusedGeom();
    const std::vector<int> sel = mol.selected.GetAsIntArray();
    if (!g || sel.empty()) return;
    const TRotMatrix m = g->FCrystalData->GetCartToFracRotMatrix();
    TVect lo{1e50, 1e50, 1e50}, hi{-1e50, -1e50, -1e50};
    int used = 0;
    for (int a : sel) {
        if (a < 0 || a >= mol.AtomsCount) continue;
        ++used;
        const TVect f = RotateVect(mol.atoms[static_cast<size_t>(a)]->pos, m);
        lo = {std::min(lo.x, f.x), std::min(lo.y, f.y), std::min(lo.z, f.z)};
        hi = {std::max(hi.x, f.x), std::max(hi.y, f.y), std::max(hi.z, f.z)};
    }
    if (used == 0) return;
    auto span = [](double l, double h, double& b, double& e) {
        // A narrow selection gets one cell centred on it: 0.2 to 0.6 has the middle 0.4 and gives
        // -0.1 to 0.9. A range of one cell or more is taken as it is.
        if (h - l < 1) {
            const double mid = (l + h) / 2;
            b = mid - 0.5;
            e = mid + 0.5;
        } else {
            b = l;
            e = h;
        }
    };
    span(lo.x, hi.x, xbeg, xlast);
    span(lo.y, hi.y, ybeg, ylast);
    span(lo.z, hi.z, zbeg, zlast);
}

void TCrystView::SubunitFromCell(TCrystViewMode mode) {
    TMolecule& mol = ftree.Molecule;
    if (mol.selected.selnum == 0) {
        qv::GetNotifier().ShowMessage("At least one atom must be selected.");
        return;
    }
    // The molecule is copied before ShowExpandedFromACell replaces it with the block; the request
    // below carries a plain pointer to this copy, which lives until the method returns.
    std::unique_ptr<TMolData> kept = mol.GetCurMolData();
    FSelMol->Clear();
    // Type and position are copied rather than indices, because atom numbers change once the block
    // is built and the atoms are looked up there by element and position.
    for (int a : mol.selected.GetAsIntArray())
        if (a >= 0 && a < mol.AtomsCount) FSelMol->AddAtom(mol.atoms[static_cast<size_t>(a)]->typ, mol.atoms[static_cast<size_t>(a)]->pos);
    // Zero rounds select the atoms themselves without bonded neighbours, and the drawing is left
    // out. If none of them is found the method has shown its message, and the extractor is not
    // opened.
    if (!ShowExpandedFromACell(mode, 0, false)) return;
    if (!ftree.OpenWindow(TFragmentsExtractorRequest{kept.get()})) qv::ReportUnhandledCommand("Fragments extractor");
    RandomHint(7);
}
