// The crystal tools menu's handlers and the state of the subcells and floating-box windows.
#include <cmath>

#include "explorer/crystal_view.h"
#include "explorer/crystal_cell_tools.h"
#include "explorer/results_tree.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/random.h"
#include "results/step_geometry.h"
#include "scene/shown_vectors.h"

// ---- the subcells window -------------------------------------------------------------

void TChooseCrystSubcellsModel::Reset() {
    FCellSize = FXSupercellCount = FYSupercellCount = FZSupercellCount = 3;
    ShowCurChoiceSize();
}

void TChooseCrystSubcellsModel::ShowCurChoiceSize() {
    FCells.clear();
    for (int x = 0; x < FXSupercellCount; ++x)
        for (int y = 0; y < FYSupercellCount; ++y)
            for (int z = 0; z < FZSupercellCount; ++z) FCells.push_back(TVectorInt{x, y, z});
    Checked.assign(FCells.size(), true);
}

void TChooseCrystSubcellsModel::SetCellSizeIndex(int index) {
    FCellSize = std::clamp(index + 2, 2, 6);
    FXSupercellCount = FYSupercellCount = FZSupercellCount = FCellSize;
    ShowCurChoiceSize();
}

void TChooseCrystSubcellsModel::SetCountIndex(int axis, int index) {
    const int v = std::clamp(index + 1, 1, FCellSize);
    (axis == 0 ? FXSupercellCount : axis == 1 ? FYSupercellCount : FZSupercellCount) = v;
    ShowCurChoiceSize();
}

std::string TChooseCrystSubcellsModel::ItemText(int i) const {
    const TVectorInt& c = FCells[static_cast<size_t>(i)];
    return "[" + std::to_string(c.x) + ";" + std::to_string(c.y) + ";" + std::to_string(c.z) + "]";
}

std::vector<TVectorInt> TChooseCrystSubcellsModel::CheckedCells() const {
    std::vector<TVectorInt> r;
    for (size_t i = 0; i < FCells.size(); ++i)
        if (Checked[i]) r.push_back(FCells[i]);
    return r;
}

void TCrystView::SubcellsProceedShow() {
    Subcells.Reset();
    const TMenuItemState* cell = ftree.CrystToolsPopup.Find("Showcrystalcell1");
    Subcells.ShowCellBoundaries = cell && cell->Checked;
    UpdateVisibleCellsFromChecked();
    ftree.OpenWindow(TCrystSubcellsRequest{});
}

void TCrystView::UpdateVisibleCellsFromChecked() {
    FChosenCrystSubCells.cells = Subcells.CheckedCells();
    FPrevCrystViewMode = FCrystViewMode;
    FCrystViewMode = cvmCustom;
    UpdateVisibleCrystalCell(true);
}

void TCrystView::SubcellsShowBoundariesClick() {
    if (TMenuItemState* cell = ftree.CrystToolsPopup.Find("Showcrystalcell1")) cell->Checked = Subcells.ShowCellBoundaries;
    if (!Subcells.ShowCellBoundaries) ftree.ClearVects();
    UpdateVisibleCellsFromChecked();
}

// ---- the floating-boundaries window ------------------------------------------------------

int TCrystFloatBoundariesModel::ValueToScroll(double v) {
    return std::clamp(static_cast<int>(std::lround(120 * (v + 1) / 3)), 0, 120);
}

void TCrystFloatBoundariesModel::SetBox(const std::array<double, 6>& box) {
    for (size_t i = 0; i < 6; ++i) {
        Scrolls[i] = ValueToScroll(box[i]);
        Edits[i] = Format("%.3f", {box[i]});
    }
}

void TCrystFloatBoundariesModel::SetScroll(int i, int pos) {
    Scrolls[static_cast<size_t>(i)] = std::clamp(pos, 0, 120);
    Edits[static_cast<size_t>(i)] = Format("%.3f", {ScrollToValue(Scrolls[static_cast<size_t>(i)])});
}

std::array<double, 6> TCrystFloatBoundariesModel::ReadBox() const {
    std::array<double, 6> r{};
    for (size_t i = 0; i < 6; ++i) r[i] = StrToFloat(Edits[i]);
    return r;
}

void TCrystView::FloatBoundsProceedShow(double xbeg, double xlast, double ybeg, double ylast, double zbeg,
                                        double zlast) {
    TCrystFloatBoundariesModel& m = FloatBounds;
    m.SetBox({xbeg, xlast, ybeg, ylast, zbeg, zlast});
    if (m.AutoUpdate) FloatBoundsApplyChanges();
    TMenuItemState* cell = ftree.CrystToolsPopup.Find("Showcrystalcell1");
    m.FOldShowCellChecked = cell && cell->Checked;
    m.ShowCellBoundaries = true;
    if (cell) cell->Checked = true;
    FloatBoundsApplyChanges();
    m.StyleListEnabled = FSavedCrystMol555.FHasResidsData;
    ftree.OpenWindow(TCrystFloatBoundariesRequest{});
}

bool TCrystView::FloatBoundsApplyChanges() {
    std::array<double, 6> box{};
    try {
        box = FloatBounds.ReadBox();
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    for (double v : box)
        if (!std::isfinite(v) || v < -MaxFloatOffset || v > MaxFloatOffset + 1) {
            qv::GetNotifier().ShowMessage("Boundaries must lie from " + std::to_string(-MaxFloatOffset) + " to " +
                                          std::to_string(MaxFloatOffset + 1) + ".");
            return false;
        }
    TChosenCrystSubCells& b = FChosenCrystSubCells;
    b.xbeg = box[0], b.xlast = box[1], b.ybeg = box[2], b.ylast = box[3], b.zbeg = box[4], b.zlast = box[5];
    FPrevCrystViewMode = FCrystViewMode;
    FCrystViewMode = cvmFloat;
    UpdateVisibleCrystalCell(false);
    return true;
}

void TCrystView::FloatBoundsStyleClick(int index) {
    FloatBounds.StyleIndex = std::clamp(index, 0, 3);
    FCrystFloatBoundariesMode = FloatBounds.StyleIndex;
    FloatBoundsApplyChanges();
}

void TCrystView::FloatBoundsShowBoundariesClick() {
    if (TMenuItemState* cell = ftree.CrystToolsPopup.Find("Showcrystalcell1"))
        cell->Checked = FloatBounds.ShowCellBoundaries;
    if (!FloatBounds.ShowCellBoundaries) ftree.ClearVects();
    FloatBoundsApplyChanges();
}

void TCrystView::FloatBoundsCloseAndRestore() {
    SetStandCrystMode();
    FloatBoundsClose();
}

void TCrystView::FloatBoundsClose() {
    if (TMenuItemState* cell = ftree.CrystToolsPopup.Find("Showcrystalcell1"))
        cell->Checked = FloatBounds.FOldShowCellChecked;
    // The box's atoms stay shown (the document is left as it is); the menu returns to the standard
    // mode for the next view.
    SetCrystViewModeUpdatingComps(cvmCell);
    ftree.Scene.ShownVectors.Clear();
    CheckShowLatVectsAndCrystCell();
    if (FrameShown()) KeepFrameInView();
}

// ---- the menu --------------------------------------------------------------------

bool TCrystView::MenuItemClick(const std::string& name, int tag) {
    TMenuItemState& menu = ftree.CrystToolsPopup;
    TMenuItemState* item = menu.Find(name);
    if (!item || name == "CalculatebondsbyshortcontactsVDWradii1" || name == "Hekp1" || name == "Showgallery1")
        return false;
    auto toggle = [&] { item->Checked = !item->Checked; };
    TMainNodeData* node = CrystNode();

    // Lattice redefinition, slabs, disorder groups, wrapping and conversions are the lattice tools'.
    if (CrystCellToolsItemClick(ftree, name)) return true;

    if (name == "Showlatticevectors1" || name == "Showcrystalcell1") {
        toggle();
        CheckShowLatVectsAndCrystCell();
        if (item->Checked) KeepFrameInView();
    } else if (name == "Increasethedistancecutoffsotherewillbenooverlappingatomscloserthen05A1") {
        toggle();
        FCrystCutDuplicatedCoords = item->Checked;
        UpdateShowCrystalData();
    } else if (name == "Showallatoms1") {
        SetStandCrystMode();
    } else if (name == "Showuniqueatoms1" || name == "Shownonnormalizedcoordinates1") {
        SetCrystViewModeUpdatingComps(name == "Showuniqueatoms1" ? cvmAsymUnit : cvmSymEq);
        if (node) ShowCrystData(*node, true);
    } else if (name == "Showduplicated2cell1" || name == "Showduplicated3cell1" || name == "Showduplicatedcell5551") {
        const int t = item->Tag ? item->Tag : tag;
        SetCrystViewModeUpdatingComps(t == 2 ? cvmDupl2 : t == 3 ? cvmDupl3 : cvmDupl5);
        UpdateVisibleCrystalCell(true);
        RandomHint(6);
    } else if (name == "Showcustomsubcells1") {
        if (!node) return true;
        SetCrystViewModeUpdatingComps(cvmCustom);
        SubcellsProceedShow();
        RandomHint(6);
    } else if (name == "Showsubcellwithfloatingboundaries1") {
        if (!node) return true;
        double b[6];
        InitialFloatingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        SetCrystViewModeUpdatingComps(cvmFloat);
        FloatBoundsProceedShow(b[0], b[1], b[2], b[3], b[4], b[5]);
    } else if (name == "Usenormalizedcoordinatesforduplication1") {
        toggle();
        if (node) ShowCrystData(*node, true);
    } else if (name == "Numberincell1") {
        toggle();
        if (!item->Checked) ftree.Molecule.ClearCaptions();
        if (node) ShowCrystData(*node, false);
    } else if (name == "Showallbonddistances1" || name == "Showallangles1" || name == "Showalltorsions1" ||
               name == "Showall1") {
        SetCrystViewModeUpdatingComps(name == "Showallbonddistances1" ? 9
                                      : name == "Showallangles1"      ? 10
                                      : name == "Showalltorsions1"    ? 11
                                                                      : 12);
        if (node) ShowCrystData(*node, true);
    } else if (name == "ShowparameterscomputedasusualbyCartesiancoordinatestogetherwithparametersfromthefile1") {
        toggle();
        if (node) ShowCrystData(*node, true);
    } else if (name == "Showstructuralsubunitextractedfrom333duplicatedcellbyselectedatoms1") {
        if (node) SubunitFromCell(cvmDupl3);
    } else if (name == "Showstructuralsubunitextractedfrom555duplicatedcellbyselectedat") {
        if (node) SubunitFromCell(cvmDupl5);
    } else if (name == "Saveciffile2") {
        Saveciffile2Click();
    } else if (name == "Saveposcarfile1") {
        Saveposcarfile1Click();
    } else if (name == "Rebuildcifdatafromcurrentmolecule1") {
        Rebuildcifdatafromcurrentmolecule1Click();
    } else if (name == "Rebuildcifabcparametersfilefromlatticevectors1") {
        Rebuildcifabcparametersfilefromlatticevectors1Click();
    } else if (name == "Showcrystalcellparameters1") {
        Showcrystalcellparameters1Click();
    } else {
        // Submenus open by themselves.
        return item->Items.empty() ? false : true;
    }
    return true;
}
