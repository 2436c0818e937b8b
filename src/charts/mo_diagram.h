#pragma once
// The MO energy diagram without its window: alpha levels on the left, beta
// levels on the right, electron arrows and labels, the level table, the unit
// of the shown energies and the difference of two chosen levels.
#include "charts/chart.h"
#include "charts/mo_diagram_style.h"

#include <string>
#include <vector>

class TOriginGridCells;

struct TMOAlphaLevel {
    double energy = 0;          // hartree
    bool occupiedalpha = false;
    bool occupiedbeta = false;  // only without a separate beta list
    int orbnum = 0;             // 0-based
    std::string sym;
};

struct TMOBetaLevel {
    double energy = 0;
    bool occupied = false;
    int orbnum = 0;
    std::string sym;
};

struct TMOArrowLists {
    int UpArrowsCount = 0;
    int UpArrowsCapacity = 0;
    std::vector<double> UpArrows;     // energies in the shown unit
    int DownArrowsCount = 0;
    int DownArrowsCapacity = 0;
    std::vector<double> DownArrows;
};

// Factors from hartree to the units of the unit lists.
constexpr double HartreeToEV = 27.2114214632408;
constexpr double HartreeToCm = 219474.6111925611962;

class TMODiagramCore {
public:
    TMODiagramCore();
    TMODiagramCore(const TMODiagramCore&) = delete;
    TMODiagramCore& operator=(const TMODiagramCore&) = delete;

    // Series: 0 alpha levels, 1 beta levels, 2 labels, 3 up arrows, 4 down arrows, 5 border.
    TChart Chart1;
    TMODiagramStyle FDiagramStyle = CreateMoDiagramStyle();
    std::vector<TMOAlphaLevel> FAlphaMos;
    std::vector<TMOBetaLevel> FBetaMos;
    TMOArrowLists FArrows;
    bool FIsROHF = false;
    bool FHasSymmetries = false;
    bool FRecalcEnergies = false;
    double FEnergiesRecalcCoef = 1;

    // Controls.
    std::vector<std::string> EnergiesUnitsItems{"MO energies (A.U.)", "MO energies (eV)", "MO energies (cm**-1)"};
    int EnergiesUnitsIndex = 0;
    std::vector<std::string> LabelsTypeItems;
    int LabelsTypeIndex = 0;
    std::vector<std::string> NumComboItems;  // both level combos: "" then alpha, then beta levels
    int LumoNumIndex = 0;
    int HomoNumIndex = 0;
    std::vector<std::string> OrbDiffUnitsItems{"A. U.", "eV", "cm**-1"};
    int OrbDiffUnitsIndex = 0;
    std::string OrbEnDiffText;

    int FAlphaMOsCount() const { return static_cast<int>(FAlphaMos.size()); }
    int FBetaMOsCount() const { return static_cast<int>(FBetaMos.size()); }
    bool HasBetaMos() const { return !FBetaMos.empty(); }

    // betamos null: restricted or restricted open-shell levels; alphasyms null: no labels.
    void ShowDiagram(const std::vector<double>& alphamos, const std::vector<double>* betamos,
                     const std::vector<std::string>* alphasyms, const std::vector<std::string>* betasyms,
                     bool hasuorro, int alphaocccount, int realbetaocccount, int firstalphamonum, int firstbetamonum,
                     bool ismcscf);
    void ShowMOsOnGraph();
    // Needs a layout of the chart (the pixels of the energy axis).
    void ShowArrowsOnGraph();
    void ApplyGraphStyle();
    void UpdateGraphIncrement();
    // The label text of alpha level i and of beta level i.
    std::string AlphaLabel(int i) const;
    std::string BetaLabel(int i) const;
    void FillTable(TOriginGridCells& grid) const;
    void PrepareNumCombos();
    // Recomputes OrbEnDiffText from the two level combos and the unit.
    void UpdateOrbEnDiff();
    // Index 0 hartree, 1 eV, 2 cm**-1: levels drawn in that unit.
    void SetEnergiesUnits(int index);
    // Stores the label kind and applies the style.
    void SetLabelsType(int index);
    // Range handling: every axis automatic (all levels); after a zoom or its undo; zooming out.
    void ResizeChart();
    // The range a diagram opens with: HOMO-10 .. LUMO+10 (false when that is every level).
    static constexpr int ValenceLevelsShown = 10;
    bool ValenceRange(double& lo, double& hi) const;
    void ShowValenceRange();
    void AfterZoom();
    void ZoomOut();
    // A hand-set energy range on both vertical axes; false (nothing changed) when ymax < ymin.
    bool SetEnergyFrame(double ymin, double ymax);
    // The horizontal axis back to automatic when the X scale is fixed.
    void ResetHorizAxis();
    // "(%.6f)" of the energy at a pixel row of the last layout.
    std::string MouseReadout(int py) const;
    // Closing: no levels.
    void Clear();
    double LevelEnergy(int comboindex, bool& ok) const;
};
