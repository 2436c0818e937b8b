#pragma once
// Crystal views of the results window: the view mode, the cell offsets shown, the saved
// 5x5x5 block from which floating boxes are cut, the displays of a crystal geometry and
// the crystal tools menu's handlers for them. The window's dialogs are the tree's requests.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "molecule/cell_parameters.h"
#include "molecule/cell_standard.h"

class TResultDataTree;
class TMainNodeData;
class TMolData;
class TStepGeometry;

// View modes: 0 asymmetric unit, 1 cell content, 2 symmetry-equivalent positions, 3, 4, 6
// blocks of 2, 3 and 5 cells per vector, 7 custom subcells, 8 floating box, 9..12 structural
// parameters; 501..550 a block of -(v-500)..(v-500) for the lattice tools.
using TCrystViewMode = int;
constexpr TCrystViewMode cvmAsymUnit = 0, cvmCell = 1, cvmSymEq = 2, cvmDupl2 = 3, cvmDupl3 = 4, cvmDupl5 = 6,
                         cvmCustom = 7, cvmFloat = 8;

// 0: atoms inside one by one; 1: molecules whose centroid is inside; 2: molecules with any
// atom inside; 3: molecules with all atoms inside.
using TCrystExtractionMode = int;

struct TChosenCrystSubCells {
    std::vector<TVectorInt> cells;
    double xbeg = 0, xlast = 1, ybeg = 0, ylast = 1, zbeg = 0, zlast = 1;
};

// A block of cells kept in fractional coordinates, its atoms grouped into molecules.
class TSavedCrystMol555Data {
public:
    struct TAtomRec {
        int AtNumInCroppedMol = -1;
        int tmpoldmolnum = 0;
        int molnum = 0;
    };
    struct TMolRec {
        int NumAtoms = 0;
        TVect CentPos{};
        int tmpnewnumunder = 0;
        bool ShouldBeVisible = false;
    };
    std::unique_ptr<TMolData> FMoldata;
    std::vector<TAtomRec> FAtomsArr;
    bool FHasResidsData = false;
    std::vector<int> FTmpMolsArr;
    int FMolsCount = 0;
    std::vector<TMolRec> FMolsArr;
    TLatticeVects FCellParams{};
    // Cell offsets the block spans along each vector (-2..2 unless a box needed more).
    std::array<int, 3> FLo{-2, -2, -2}, FHi{2, 2, 2};

    TSavedCrystMol555Data();
    ~TSavedCrystMol555Data();
    // From a molecule in Cartesian coordinates with its bonds.
    void InitFrom(const TMolData& mol, const TLatticeVects& latvects, bool findresids);
    void Clear();
    bool Initialized() const { return FMoldata != nullptr; }
    int AtomsCount() const;
    int BondsCount() const;
    // The atoms of the box (closed below, open above), in Cartesian coordinates with bonds.
    std::unique_ptr<TMolData> GetCroppedMolData(double begx, double lastx, double begy, double lasty, double begz,
                                                double lastz, TCrystExtractionMode mode);
};

// The subcells window's choice: offsets listed x outermost, z innermost, each checkable.
struct TChooseCrystSubcellsModel {
    int FCellSize = 3;
    int FXSupercellCount = 3, FYSupercellCount = 3, FZSupercellCount = 3;
    std::vector<TVectorInt> FCells;
    std::vector<bool> Checked;
    bool AutoUpdate = true;
    bool ShowCellBoundaries = false;

    // 3x3x3, all checked.
    void Reset();
    // The list for the current counts, all checked.
    void ShowCurChoiceSize();
    // ComboBox1: sizes 2..6 by item index; the count combos: 1..FCellSize.
    void SetCellSizeIndex(int index);
    void SetCountIndex(int axis, int index);
    std::string ItemText(int i) const;
    std::vector<TVectorInt> CheckedCells() const;
};

// The floating-boundaries window's values: six edits and six scroll bars (0..120 for -1..2).
struct TCrystFloatBoundariesModel {
    std::array<std::string, 6> Edits{"0.0", "1.0", "0.0", "1.0", "0.0", "1.0"};
    std::array<int, 6> Scrolls{40, 80, 40, 80, 40, 80};
    bool AutoUpdate = true;
    bool ShowCellBoundaries = false;
    bool FOldShowCellChecked = false;
    bool StyleListEnabled = true;
    int StyleIndex = 0;

    static double ScrollToValue(int pos) { return pos / 120.0 * 3 - 1; }
    static int ValueToScroll(double v);
    void SetBox(const std::array<double, 6>& box);
    void SetScroll(int i, int pos);
    // The edits as numbers; raises the conversion error for a text that is no number.
    std::array<double, 6> ReadBox() const;
};

class TCrystView {
public:
    explicit TCrystView(TResultDataTree& tree);
    ~TCrystView();

    TCrystViewMode FCrystViewMode = cvmCell;
    TCrystViewMode FPrevCrystViewMode = cvmCell;
    bool FLatVectShown = false;
    bool FCrystCutDuplicatedCoords = false;
    TChosenCrystSubCells FChosenCrystSubCells;
    TCrystExtractionMode FCrystFloatBoundariesMode = 0;
    TSavedCrystMol555Data FSavedCrystMol555;
    // Atoms (element and position) to be located in a duplicated block.
    std::unique_ptr<TMolData> FSelMol;
    TVect SymEqTranslVect{0, 0, 0};
    // Cut-off of "Increase the distance cutoff ..." (angstrom).
    double CutCoordsCifBigThreshold() const;

    // The focused geometry node when its geometry has crystal data, else null.
    TMainNodeData* CrystNode() const;
    // The block of whole cells the view shows (2x2x2 and the like, custom subcells that fill a
    // box); the one cell at the origin for every other view (a floating box, one cell, its unit).
    TCellBlockRange ShownCellBlock() const;

    void SetCrystViewMode(TCrystViewMode newmode);
    void SetCrystViewModeUpdatingComps(TCrystViewMode newmode);
    void UpdateStandardCellBoundaries();
    void UpdateShowCrystalData();
    void UpdateVisibleCrystalCell(bool updatekamera);
    // The standard view mode, the cell content, with its menu marks; the focused crystal is shown in it.
    void SetStandCrystMode();

    // The molecule holds the crystal geometry's cell content as read: each atom is moved by whole
    // cells into the cell (its fractional coordinates in [0, 1)), the bonds counted again. Every
    // node that shows a crystal geometry shows it so (nothing for another geometry or none).
    void WrapShownCellContent(const TStepGeometry* geom);

    // The displays (the node's geometry must have crystal data).
    // geomapplied: the node has just applied its geometry (the focus), so the cell content
    // keeps what the panel drew on it.
    void ShowCrystData(TMainNodeData& node, bool autoupdatekamera, bool geomapplied = false);
    void ShowAsymUnit(TMainNodeData& node);
    void ShowSymEqPos(TMainNodeData& node, const TVect& translvect);
    void ShowStructParams(TMainNodeData& node, bool showdistances, bool showangles, bool showtorsions,
                          bool togetherwithown);
    void ShowDuplCell(bool usenormcoords, bool autoupdatekamera);
    void CreateDuplCoords(bool usenormcoords);
    void CreateWholeDuplCoords(bool usenormcoords, bool showcaption);
    void CreateDuplCoordsWithFloatBounds();
    void ShowLatVects();
    void ShowCrystCell();
    void CheckShowLatVectsAndCrystCell();
    // The lattice vectors or the cell edges are switched on.
    bool FrameShown() const;
    // Asks the view to take in the atoms and the shown cell edges and lattice vectors when some
    // of them stand outside the picture.
    void KeepFrameInView();
    // Locates FSelMol in a duplicated block, grows it by bonds and shows it as an extraction;
    // false when no atom was found.
    bool ShowExpandedFromACell(TCrystViewMode crystviewmode, int iterscount, bool dodrawmol);
    // Boxes may reach this far from the cell at the origin (cell offsets).
    static constexpr int MaxFloatOffset = 10;

    // The two windows of the subcells and the floating box (their state; the widgets mirror it).
    TChooseCrystSubcellsModel Subcells;
    TCrystFloatBoundariesModel FloatBounds;
    void SubcellsProceedShow();
    void UpdateVisibleCellsFromChecked();
    void SubcellsShowBoundariesClick();
    void FloatBoundsProceedShow(double xbeg, double xlast, double ybeg, double ylast, double zbeg, double zlast);
    // false (said) when a value is no number or reaches too far.
    bool FloatBoundsApplyChanges();
    void FloatBoundsStyleClick(int index);
    void FloatBoundsShowBoundariesClick();
    void FloatBoundsCloseAndRestore();
    void FloatBoundsClose();
    // The box of "Show subcell with floating boundaries" around the selected atoms.
    void InitialFloatingBox(double& xbeg, double& xlast, double& ybeg, double& ylast, double& zbeg, double& zlast) const;

    // Crystal files and cell data.
    void SaveCrystData(TMainNodeData& node, const std::string& filename, int crystdataformat);
    void Saveciffile2Click();
    void Saveposcarfile1Click();
    void Rebuildcifdatafromcurrentmolecule1Click();
    // A crystal job whose lengths and angles are computed from the lattice vectors of the cell content.
    void Rebuildcifabcparametersfilefromlatticevectors1Click();
    void Showcrystalcellparameters1Click();
    // The cell-parameters window's texts: a, b, c and the angles in degrees ("-" without
    // them), and the lattice vectors (from the parameters when there are any).
    static std::array<std::string, 6> CellParamTexts(bool hasabc, const TCrystABCParams& abc);
    static std::array<std::array<std::string, 3>, 3> LatticeVectorTexts(bool hasabc, const TCrystABCParams& abc,
                                                                       const TLatticeVects& latvect);
    // Stores edited parameters (angles in degrees) into the geometry's cell; false (said)
    // when all six are zero. A text that is no number raises its conversion error.
    static bool SetNewABCParams(TStepGeometry& geom, const std::array<std::string, 6>& values);
    // A crystal job from an asymmetric unit (fractional) and the parent's cell and operations
    // (AddCrystCifJob), shown without a job node.
    void BuildCrystCifData(const TStepGeometry& parentcrystgeom, const TMolData& unatomsmoldatafrac);
    // Appends the job "Crystal coordinates" (the main window's when it takes the request) and focuses it.
    void BuildCrystData(const TCrystABCParams& cellabc, const TMolData& mol);

    // A crystal tools item; false when the name is none of them.
    bool MenuItemClick(const std::string& name, int tag);

private:
    // The file the tree asks for (TCrystSaveFileQuestion) gets the
    // cell content in crystdataformat (0 CIF, 1 POSCAR); a failed save is said.
    void SaveCrystFileAs(TMainNodeData& node, int crystdataformat, const std::string& command,
                         const std::string& filter, const std::string& defaultname);
    TResultDataTree& ftree;
    TStepGeometry* FocusedGeom() const;
    void RandomHint(int n);
    void SubunitFromCell(TCrystViewMode mode);
};

// The lattice vectors of a geometry's cell as lines "%.12f   %.12f   %.12f".
std::vector<std::string> LatticeVectorsDescription(const TLatticeVects& v);
// Writers of a crystal structure: a P1 CIF (format 0) and a VASP 5 POSCAR (format 1), of
// atoms given by element and Cartesian position in the cell. Dummy atoms are left out; raises
// EQuorvantaError when no atom is left.
std::string CrystFileText(const std::vector<int>& elements, const std::vector<TVect>& cartesian,
                          const TLatticeVects& latvects, const TCrystABCParams& abc, bool hasabc, int format,
                          const std::string& title);
// The crystal file of a geometry with crystal data: its atoms in its cell, from the cell's origin.
std::string CrystalGeometryFileText(TStepGeometry& g, int format);
