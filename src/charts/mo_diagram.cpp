/*
 * Turns lists of orbital energies into a chart of horizontal bars with labels and electron arrows,
 * and into a table and a HOMO-LUMO difference. ShowDiagram stores the levels in hartree, then
 * fills the combos, draws the series and sets the axes; the other methods work from those stored
 * levels and the style. Conversion to the shown unit happens only on output, through
 * FEnergiesRecalcCoef. Arrow sizes are given in pixels, so the methods that change the energy
 * range place the arrows again and recompute the axis increment. The left axis leads and the right
 * one is kept equal to it.
 */
#include "charts/mo_diagram.h"

#include "foundation/grid_cells.h"
#include "foundation/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace modiagram_detail {
// The unit choices of the diagram: 0 hartree, 1 eV, 2 cm-1.
TShownQuantity MOEnergyQuantity(int unitsindex) {
    // An index other than 1 or 2 falls back to hartree, which agrees with the factor 1.0 that
    // SetEnergiesUnits and UpdateOrbEnDiff use for such an index.
    return unitsindex == 1 ? TShownQuantity::EnergyUnits
           : unitsindex == 2 ? TShownQuantity::Wavenumber
                             : TShownQuantity::Hartree;
}
} // namespace modiagram_detail
using modiagram_detail::MOEnergyQuantity;

// Sets the properties that do not depend on the style, then calls ApplyGraphStyle for the rest.
TMODiagramCore::TMODiagramCore() {
    const char* titles[6] = {"Alpha MOs", "Beta MOs", "Captions", "Up arrows", "Down arrows", "Border"};
    const TSeriesKind kinds[6] = {skHorizBar, skHorizBar, skPoint, skPoint, skPoint, skPoint};
    // The order of creation fixes the indices 0 to 5 by which the other methods address the
    // series, so a new series must go at the end.
    for (int i = 0; i < 6; ++i) Chart1.AddSeries(kinds[i], titles[i]);
    for (int i = 0; i < 2; ++i) {
        TChartSeries& s = Chart1.Series(i);
        s.VertAxis = aBothVertAxis;
        // Each level brings its own colour in AddXY, since occupied, unoccupied and singly
        // occupied levels differ within one series.
        s.ColorEachPoint = true;
        s.BarPen.Visible = false;
    }
    TChartSeries& caps = Chart1.Series(2);
    caps.Pointer.Visible = false;
    caps.Marks.Visible = true;
    caps.Marks.Style = smsLabel;
    caps.Marks.Clip = true;
    caps.Marks.CentredApart = true;  // beside its level, never over another label
    caps.Marks.Arrow.Visible = false;
    caps.ShowInLegend = false;
    caps.Clickable = false;
    // An arrow is one point: the pointer triangle is its head and the line of its mark is the
    // shaft, which is why the marks are visible but have no frame or background.
    for (int i = 3; i < 5; ++i) {
        TChartSeries& s = Chart1.Series(i);
        s.Pointer.Style = i == 3 ? pstTriangle : pstDownTriangle;
        s.Marks.Visible = true;
        s.Marks.Style = smsLabel;
        s.Marks.Transparent = true;
        s.Marks.Frame.Visible = false;
        s.Marks.ArrowClip = true;  // the shafts are cut at the energy range as the levels are
        s.ShowInLegend = false;
        s.Clickable = false;
    }
    TChartSeries& border = Chart1.Series(5);
    border.VertAxis = aBothVertAxis;
    border.Pointer.Visible = false;
    border.ShowInLegend = false;
    border.Clickable = false;
    // X values here are only layout positions around 0.5, with no meaning to the reader, so the
    // horizontal axes stay hidden.
    for (TChartAxis* a : {&Chart1.BottomAxis(), &Chart1.TopAxis()}) {
        a->Visible = false;
        a->Grid.Visible = false;
    }
    for (TChartAxis* a : {&Chart1.LeftAxis(), &Chart1.RightAxis()}) {
        a->ValueFormat = "#,##0.####";
        a->Grid.Visible = false;
    }
    Chart1.Legend.Visible = true;
    ApplyGraphStyle();
}

// Replaces the levels and redraws everything. Occupation goes by position: the first alphaocccount
// alpha levels and the first realbetaocccount beta levels count as occupied, whatever their
// energies. The unit chosen earlier stays in force.
void TMODiagramCore::ShowDiagram(const std::vector<double>& alphamos, const std::vector<double>* betamos,
                                 const std::vector<std::string>* alphasyms, const std::vector<std::string>* betasyms,
                                 bool hasuorro, int alphaocccount, int realbetaocccount, int firstalphamonum,
                                 int firstbetamonum, bool ismcscf) {
    FHasSymmetries = alphasyms != nullptr;
    // A missing or too short symmetry list gives an empty string, which the label methods show as
    // a blank.
    auto symof = [](const std::vector<std::string>* syms, size_t i) {
        return syms && i < syms->size() ? (*syms)[i] : std::string();
    };
    FAlphaMos.assign(alphamos.size(), {});
    for (size_t i = 0; i < alphamos.size(); ++i) {
        TMOAlphaLevel& l = FAlphaMos[i];
        l.orbnum = firstalphamonum + static_cast<int>(i);
        l.energy = alphamos[i];
        l.occupiedalpha = static_cast<int>(i) < alphaocccount;
        l.sym = FHasSymmetries ? symof(alphasyms, i) : std::string();
    }
    FIsROHF = false;
    FBetaMos.clear();
    if (betamos) {
        FBetaMos.assign(betamos->size(), {});
        for (size_t i = 0; i < betamos->size(); ++i) {
            TMOBetaLevel& l = FBetaMos[i];
            l.orbnum = firstbetamonum + static_cast<int>(i);
            l.energy = (*betamos)[i];
            l.occupied = static_cast<int>(i) < realbetaocccount;
            l.sym = FHasSymmetries ? symof(betasyms, i) : std::string();
        }
        for (TMOAlphaLevel& l : FAlphaMos) l.occupiedbeta = false;
    } else {
        // Without a beta list one set of levels serves both spins. With 5 alpha and 4 beta
        // electrons in the open-shell case, the fifth level gets occupiedalpha but not
        // occupiedbeta and is drawn as singly occupied; in the closed-shell case beta copies
        // alpha.
        FIsROHF = hasuorro;
        for (size_t i = 0; i < FAlphaMos.size(); ++i)
            FAlphaMos[i].occupiedbeta = FIsROHF ? static_cast<int>(i) < realbetaocccount : FAlphaMos[i].occupiedalpha;
    }
    Chart1.Series(0).Title = ismcscf ? "NOs" : FDiagramStyle.AlphaMOsTitle;
    Chart1.Series(1).ShowInLegend = HasBetaMos();
    LabelsTypeItems = {"MO numbers", "MO numbers+occupancies"};
    if (FHasSymmetries) LabelsTypeItems.insert(LabelsTypeItems.end(), {"Symmetries", "MO numbers+symmetries"});
    LabelsTypeIndex = FDiagramStyle.ShownLabelsType;
    // The stored label kind may not exist for this diagram: kind 3 without symmetries exceeds the
    // two remaining items and becomes 0. This must come before ShowMOsOnGraph, because the label
    // methods read the kind from the style.
    if (LabelsTypeIndex < 0 || LabelsTypeIndex >= static_cast<int>(LabelsTypeItems.size())) LabelsTypeIndex = 0;
    FDiagramStyle.ShownLabelsType = LabelsTypeIndex;
    PrepareNumCombos();
    // The order matters: the series are filled first, ResizeChart then returns the axes to the
    // full range, and ShowValenceRange narrows it. Calling ResizeChart last would undo the valence
    // range.
    ShowMOsOnGraph();
    ResizeChart();
    ShowValenceRange();
}

// Limits are in hartree. Returns false, so that the full range is kept, when there are no levels
// or when the window leaves none out.
bool TMODiagramCore::ValenceRange(double& lo, double& hi) const {
    // HOMO-10 .. LUMO+10 of each spin; the core levels far below crowd the valence ones.
    bool any = false, cut = false;
    auto take = [&](const auto& levels, auto occupied) {
        const int n = static_cast<int>(levels.size());
        int homo = -1;
        for (int i = 0; i < n; ++i)
            if (occupied(levels[static_cast<size_t>(i)])) homo = i;
        // For 40 levels with the last occupied one at index 14, the window is 4 to 25. With
        // nothing occupied homo is -1 and the window starts at 0 and ends at index 10 at most; an
        // empty list gives to = -1 and the loop does not run.
        const int from = std::max(0, homo - ValenceLevelsShown), to = std::min(n - 1, homo + 1 + ValenceLevelsShown);
        cut = cut || from > 0 || to < n - 1;
        for (int i = from; i <= to; ++i) {
            const double e = levels[static_cast<size_t>(i)].energy;
            lo = any ? std::min(lo, e) : e;
            hi = any ? std::max(hi, e) : e;
            any = true;
        }
    };
    take(FAlphaMos, [](const TMOAlphaLevel& l) { return l.occupiedalpha || l.occupiedbeta; });
    take(FBetaMos, [](const TMOBetaLevel& l) { return l.occupied; });
    return any && cut;
}

void TMODiagramCore::ShowValenceRange() {
    double lo = 0, hi = 0;
    if (!ValenceRange(lo, hi)) return;
    const double coef = FRecalcEnergies ? FEnergiesRecalcCoef : 1.0;
    // Leaves 2 percent free at each end, so -1 to 1 hartree becomes -1.04 to 1.04 before the unit
    // factor. The lower bound on the span keeps the frame from having zero height when the
    // energies coincide.
    const double margin = 0.02 * std::max(hi - lo, 1e-6);
    SetEnergyFrame((lo - margin) * coef, (hi + margin) * coef);
}

// Builds the caption from the label kind: 0 number, 1 number and occupancy, 2 symmetry, 3 number
// and symmetry. Orbital 4 (0-based) gives "5A (O)" when beta levels exist, and "5 (A)" in the
// open-shell case when only its alpha electron is present.
std::string TMODiagramCore::AlphaLabel(int i) const {
    const TMOAlphaLevel& l = FAlphaMos[static_cast<size_t>(i)];
    const int kind = FDiagramStyle.ShownLabelsType;
    std::string t;
    if (kind != 2) {
        t = std::to_string(l.orbnum + 1);
        if (HasBetaMos()) t += "A";
    }
    if (kind == 2 || kind == 3) {
        if (kind == 3) t += " (";
        t += l.sym.empty() ? " " : l.sym;
        if (kind == 3) t += ")";
    }
    if (kind == 1) {
        if (FIsROHF) {
            t += " (";
            if (l.occupiedalpha) t += "A";
            if (l.occupiedbeta) t += "B";
            if (!l.occupiedalpha && !l.occupiedbeta) t += "U";
            t += ")";
        } else {
            t += l.occupiedalpha ? " (O)" : " (U)";
        }
    }
    return t;
}

// Follows AlphaLabel, but the "B" suffix is unconditional because a beta level exists only beside
// alpha ones in the label.
std::string TMODiagramCore::BetaLabel(int i) const {
    const TMOBetaLevel& l = FBetaMos[static_cast<size_t>(i)];
    const int kind = FDiagramStyle.ShownLabelsType;
    std::string t;
    if (kind != 2) t = std::to_string(l.orbnum + 1) + "B";
    if (kind == 2 || kind == 3) {
        if (kind == 3) t += " (";
        t += l.sym.empty() ? " " : l.sym;
        if (kind == 3) t += ")";
    }
    if (kind == 1) t += l.occupied ? " (O)" : " (U)";
    return t;
}

// Rebuilds the six series from the stored levels and the style without resetting the axes.
// Clearing the arrow series here matters when arrows are switched off, as ShowArrowsOnGraph then
// returns before it clears them.
void TMODiagramCore::ShowMOsOnGraph() {
    for (int i = 0; i < 6; ++i) Chart1.Series(i).Clear();
    const TMODiagramStyle& st = FDiagramStyle;
    const double coef = FRecalcEnergies ? FEnergiesRecalcCoef : 1.0;
    // Bars run from BarOrigin to the X of their point. With HorizLength 1 and albethorintersection
    // 0.2, alpha bars span 0 to 0.6 and beta bars 0.4 to 1, overlapping by 0.2 around the middle;
    // without beta levels the alpha bars span the whole 0 to 1.
    Chart1.Series(0).BarOrigin = 0.5 - st.HorizLength / 2;
    Chart1.Series(1).BarOrigin = 0.5 - st.albethorintersection / 2;
    // Border points fix the automatic ranges: the level range widened by 6 percent each side.
    double lo = 1.0, hi = 1.0;
    bool any = false;
    auto take = [&](double e) {
        lo = any ? std::min(lo, e) : e;
        hi = any ? std::max(hi, e) : e;
        any = true;
    };
    for (const TMOAlphaLevel& l : FAlphaMos) take(l.energy);
    for (const TMOBetaLevel& l : FBetaMos) take(l.energy);
    // Levels from -10 to 0 give a border of -10.6 to 0.6. Coinciding energies are left unwidened,
    // and with no levels both limits stay at 1.
    if (std::fabs(hi - lo) > 1e-10) {
        const double d = hi - lo;
        lo -= 0.06 * d;
        hi += 0.06 * d;
    }
    // The X values -0.5 and 1.5 leave room for the captions placed at -0.25 and 1.25.
    Chart1.Series(5).AddXY(-0.5, lo * coef);
    Chart1.Series(5).AddXY(1.5, hi * coef);

    TMOArrowLists& ar = FArrows;
    ar.UpArrowsCount = ar.DownArrowsCount = 0;
    ar.UpArrowsCapacity = st.ShowArrows ? FAlphaMOsCount() : 0;
    ar.DownArrowsCapacity = st.ShowArrows ? (HasBetaMos() ? FBetaMOsCount() : FAlphaMOsCount()) : 0;
    ar.UpArrows.clear();
    ar.DownArrows.clear();
    auto push = [](std::vector<double>& list, int& count, double e) {
        list.push_back(e);
        ++count;
    };

    const double alpharight = HasBetaMos() ? 0.5 + st.albethorintersection / 2 : 0.5 + st.HorizLength / 2;
    for (int i = 0; i < FAlphaMOsCount(); ++i) {
        const TMOAlphaLevel& l = FAlphaMos[static_cast<size_t>(i)];
        const double e = l.energy * coef;
        TColor color = l.occupiedalpha ? st.AlphaOccColor : st.AlphaUnOccColor;
        // Only an open-shell level holding one electron gets this colour; doubly occupied and
        // empty ones keep the alpha colours.
        if (FIsROHF && l.occupiedalpha != l.occupiedbeta) color = st.ROHFSingleColor;
        Chart1.Series(0).AddXY(alpharight, e, {}, color);
        if (st.ShowLabels) Chart1.Series(2).AddXY(-0.25, e, AlphaLabel(i));
        if (st.ShowArrows) {
            if (l.occupiedalpha) push(ar.UpArrows, ar.UpArrowsCount, e);
            // Down arrows come from the alpha list only when there are no beta levels; otherwise
            // the beta loop below supplies them.
            if (!HasBetaMos() && l.occupiedbeta) push(ar.DownArrows, ar.DownArrowsCount, e);
        }
    }
    for (int i = 0; i < FBetaMOsCount(); ++i) {
        const TMOBetaLevel& l = FBetaMos[static_cast<size_t>(i)];
        const double e = l.energy * coef;
        Chart1.Series(1).AddXY(0.5 + st.HorizLength / 2, e, {}, l.occupied ? st.BetaOccColor : st.BetaUnOccColor);
        if (st.ShowLabels) Chart1.Series(2).AddXY(1.25, e, BetaLabel(i));
        if (st.ShowArrows && l.occupied) push(ar.DownArrows, ar.DownArrowsCount, e);
    }
    ShowArrowsOnGraph();
}

// Places the arrows kept in FArrows for the present scale of the left axis. It has to run again
// after a change of range or chart height, since the offset is a pixel length converted to energy.
// Before a layout the axis has no length, and the arrow series are left empty.
void TMODiagramCore::ShowArrowsOnGraph() {
    if (!FDiagramStyle.ShowArrows) return;
    Chart1.Series(3).Clear();
    Chart1.Series(4).Clear();
    const TChartAxis& left = Chart1.LeftAxis();
    const int length = left.IAxisSize();
    if (length < 1) return;
    const double perpixel = (left.Maximum() - left.Minimum()) / length;
    // Half the arrow length in axis units: a range of 2 over 400 pixels is 0.005 per pixel, so a
    // 20 pixel arrow gives 0.05. Heads are shifted by this much, up or down, so that the shaft is
    // centred on its level.
    const double d = FDiagramStyle.ArrowsLength * perpixel * 0.5;
    const double dist = FDiagramStyle.ArrowsDistance / 2;
    for (int i = FArrows.UpArrowsCount - 1; i >= 0; --i)
        Chart1.Series(3).AddXY(0.5 - dist, FArrows.UpArrows[static_cast<size_t>(i)] + d, " ");
    for (int i = FArrows.DownArrowsCount - 1; i >= 0; --i)
        Chart1.Series(4).AddXY(0.5 + dist, FArrows.DownArrows[static_cast<size_t>(i)] - d, " ");
}

// Copies the style to the chart. Energies, bars and captions already in the series are not
// rebuilt, so a change of label kind or bar length also needs ShowMOsOnGraph.
void TMODiagramCore::ApplyGraphStyle() {
    const TMODiagramStyle& st = FDiagramStyle;
    Chart1.Color = st.Background;
    Chart1.Title.Text = {st.Title};
    Chart1.Title.Font = st.TitleFont;
    Chart1.Title.Color = st.TitleBackColor;
    Chart1.Legend.Visible = st.ShowLegend;
    Chart1.Legend.Font = st.LegendFont;
    Chart1.Legend.Color = st.LegendBackColor;
    for (int i = 3; i < 5; ++i) {
        TChartSeries& s = Chart1.Series(i);
        s.Color = st.ArrowsColor;
        s.Pointer.Color = st.ArrowsColor;
        s.Pointer.Pen = TChartPen{st.ArrowsColor};
        s.Marks.Arrow = TChartPen{st.ArrowsColor, st.ArrowsWidth};
        // The sign sends the shaft back from the head towards the level: the up arrow has its head
        // above, the down arrow below.
        s.Marks.ArrowLength = i == 3 ? -st.ArrowsLength : st.ArrowsLength;
        s.Pointer.HorizSize = s.Pointer.VertSize = 2 * st.ArrowsWidth - 1;
        s.Marks.BackColor = st.ArrowsWidth == 1 ? st.Background : st.ArrowsColor;
        s.Marks.Font.Color = s.Marks.BackColor;
    }
    // ShowDiagram sets "NOs" for an MCSCF diagram, and applying a style must not replace it with
    // the alpha title.
    if (Chart1.Series(0).Title != "NOs") Chart1.Series(0).Title = st.AlphaMOsTitle;
    Chart1.Series(1).Title = st.BetaMOsTitle;
    for (int i = 0; i < 2; ++i) Chart1.Series(i).CustomBarSize = st.HorizWidth;
    TChartSeries& caps = Chart1.Series(2);
    caps.Marks.Font = st.LabelsFont;
    caps.Marks.BackColor = st.LabelsBackCol;
    caps.Marks.Frame = TChartPen{st.LabelsBorderCol};
    Chart1.Series(0).Color = st.AlphaOccColor;
    Chart1.Series(1).Color = st.BetaOccColor;
    for (TChartAxis* a : {&Chart1.LeftAxis(), &Chart1.RightAxis()}) {
        a->Visible = st.ShowAxes;
        a->LabelsFont = st.YAxisFont;
    }
    UpdateGraphIncrement();
}

void TMODiagramCore::UpdateGraphIncrement() {
    TChartAxis& left = Chart1.LeftAxis();
    if (FDiagramStyle.UseCustomAxisIncrement) {
        left.Increment = FDiagramStyle.CustomAxisIncrement;
    } else if (left.Automatic()) {
        left.Increment = 0;
    } else {
        // Aims at a step of at least 6 percent of the range, rounded up to 2, 5 or 10 times a
        // power of ten. A range of 20 gives a = 1.2 and a step of 2; a range of 10 gives a = 0.6,
        // p = 0.1, b = 6 and a step of 1. For a range near zero the previous increment stays,
        // which also avoids the logarithm of zero.
        const double a = (left.Maximum() - left.Minimum()) * 0.06;
        if (a >= 1e-10) {
            const double p = std::pow(10.0, std::floor(std::log10(a)));
            const double b = a / p;
            left.Increment = b <= 2 ? p * 2 : b <= 5 ? p * 5 : p * 10;
        }
    }
    Chart1.RightAxis().Increment = left.Increment;
}

// Writes one row per level, alpha and beta side by side by index, with energies in the unit of the
// diagram.
void TMODiagramCore::FillTable(TOriginGridCells& grid) const {
    std::vector<std::string> heads;
    const bool beta = HasBetaMos();
    if (beta && FHasSymmetries)
        heads = {"Alpha MO num", "Alpha energy", "Alpha occ.", "Alpha symm.",
                 "Beta MO num",  "Beta energy",  "Beta occ.",  "Beta symm."};
    else if (beta)
        heads = {"Alpha MO num", "Alpha energy", "Alpha occ.", "Beta MO num", "Beta energy", "Beta occ."};
    else if (FIsROHF)
        heads = {"MO num", "Energy", "Alpha occ.", "Beta occ."};
    else
        heads = {"MO num", "Energy", "Occupancy"};
    if (!beta && FHasSymmetries) heads.push_back("Symmetry");
    const int rows = std::max(FAlphaMOsCount(), FBetaMOsCount()) + 1;
    grid.SetColCount(static_cast<int>(heads.size()));
    // At least one row stays below the heading even when there are no levels.
    grid.SetRowCount(std::max(rows, 2));
    // Old text has to be wiped first, because the two lists may differ in length and the shorter
    // one leaves its cells unwritten.
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, r, {});
    for (size_t c = 0; c < heads.size(); ++c) grid.SetCells(static_cast<int>(c), 0, heads[c]);
    const double coef = FRecalcEnergies ? FEnergiesRecalcCoef : 1.0;
    const TShownQuantity quantity = MOEnergyQuantity(FRecalcEnergies ? EnergiesUnitsIndex : 0);
    auto occ = [](bool o) { return o ? "Occupied" : "Unoccupied"; };
    for (int i = 0; i < FAlphaMOsCount(); ++i) {
        const TMOAlphaLevel& l = FAlphaMos[static_cast<size_t>(i)];
        int c = 0;
        grid.SetCells(c++, i + 1, std::to_string(l.orbnum + 1));
        grid.SetCells(c++, i + 1, ShownValueText(l.energy * coef, quantity));
        grid.SetCells(c++, i + 1, occ(l.occupiedalpha));
        if (!beta && FIsROHF) grid.SetCells(c++, i + 1, occ(l.occupiedbeta));
        if (FHasSymmetries) grid.SetCells(c++, i + 1, l.sym);
    }
    // Beta columns start after the three alpha columns, or four with symmetries. The extra "Beta
    // occ." column of the open-shell case cannot shift them, as it appears only without beta
    // levels.
    const int first = FHasSymmetries ? 4 : 3;
    for (int i = 0; i < FBetaMOsCount(); ++i) {
        const TMOBetaLevel& l = FBetaMos[static_cast<size_t>(i)];
        int c = first;
        grid.SetCells(c++, i + 1, std::to_string(l.orbnum + 1));
        grid.SetCells(c++, i + 1, ShownValueText(l.energy * coef, quantity));
        grid.SetCells(c++, i + 1, occ(l.occupied));
        if (FHasSymmetries) grid.SetCells(c++, i + 1, l.sym);
    }
}

void TMODiagramCore::PrepareNumCombos() {
    // The blank first item makes index 0 mean no choice. With 3 alpha levels, they take indices 1
    // to 3 and the first beta level takes 4; LevelEnergy relies on this numbering.
    NumComboItems = {""};
    const std::string pa = HasBetaMos() || FIsROHF ? "Alpha " : "";
    const std::string pb = HasBetaMos() || FIsROHF ? "Beta " : "";
    auto ou = [](bool o) { return o ? " (O)" : " (U)"; };
    for (const TMOAlphaLevel& l : FAlphaMos)
        NumComboItems.push_back(pa + "MO " + std::to_string(l.orbnum + 1) + ou(l.occupiedalpha));
    for (const TMOBetaLevel& l : FBetaMos)
        NumComboItems.push_back(pb + "MO " + std::to_string(l.orbnum + 1) + ou(l.occupied));
    // HOMO: the occupied level of highest energy; LUMO: the unoccupied one of lowest; later levels win ties.
    double homoe = -1e18, lumoe = 1e18;
    // The search covers both spins and goes by energy, unlike ValenceRange, which takes the last
    // occupied position of each list. An index stays 0 if no level qualifies, and the difference
    // text is then empty.
    int homo = 0, lumo = 0;
    for (int i = 0; i < FAlphaMOsCount(); ++i) {
        const TMOAlphaLevel& l = FAlphaMos[static_cast<size_t>(i)];
        if (l.occupiedalpha && l.energy >= homoe) homoe = l.energy, homo = i + 1;
        if (!l.occupiedalpha && l.energy <= lumoe) lumoe = l.energy, lumo = i + 1;
    }
    for (int i = 0; i < FBetaMOsCount(); ++i) {
        const TMOBetaLevel& l = FBetaMos[static_cast<size_t>(i)];
        const int idx = FAlphaMOsCount() + i + 1;
        if (l.occupied && l.energy >= homoe) homoe = l.energy, homo = idx;
        if (!l.occupied && l.energy <= lumoe) lumoe = l.energy, lumo = idx;
    }
    LumoNumIndex = lumo;
    HomoNumIndex = homo;
    UpdateOrbEnDiff();
}

// Reverses the combo numbering and returns hartree whatever unit is shown. The blank item and
// indices out of range give ok = false and 0, so callers must test ok.
double TMODiagramCore::LevelEnergy(int comboindex, bool& ok) const {
    ok = comboindex >= 1 && comboindex <= FAlphaMOsCount() + FBetaMOsCount();
    if (!ok) return 0;
    if (comboindex <= FAlphaMOsCount()) return FAlphaMos[static_cast<size_t>(comboindex - 1)].energy;
    return FBetaMos[static_cast<size_t>(comboindex - 1 - FAlphaMOsCount())].energy;
}

void TMODiagramCore::UpdateOrbEnDiff() {
    bool ok1 = false, ok2 = false;
    const double e1 = LevelEnergy(LumoNumIndex, ok1), e2 = LevelEnergy(HomoNumIndex, ok2);
    if (!ok1 || !ok2) {
        OrbEnDiffText.clear();
        return;
    }
    // This unit is independent of the one on the axis. Levels at 0.1 and -0.4 hartree differ by
    // 0.5, which is shown as about 13.6057 in eV.
    const double f = OrbDiffUnitsIndex == 1 ? HartreeToEV : OrbDiffUnitsIndex == 2 ? HartreeToCm : 1.0;
    OrbEnDiffText = ShownValueText((e1 - e2) * f, MOEnergyQuantity(OrbDiffUnitsIndex));
}

// The factor must be set before the redraw, which multiplies by it. The axes are reset as well,
// since their old limits were in the previous unit, so a zoom made by the user is lost.
void TMODiagramCore::SetEnergiesUnits(int index) {
    EnergiesUnitsIndex = index;
    FEnergiesRecalcCoef = index == 1 ? HartreeToEV : index == 2 ? HartreeToCm : 1.0;
    FRecalcEnergies = index == 1 || index == 2;
    ShowMOsOnGraph();
    ResizeChart();
    ShowValenceRange();
}

// An index outside the list selects plain numbers. The series are refilled to renew the captions,
// but unlike SetEnergiesUnits this does not reset the axes.
void TMODiagramCore::SetLabelsType(int index) {
    if (index < 0 || index >= static_cast<int>(LabelsTypeItems.size())) index = 0;
    LabelsTypeIndex = index;
    FDiagramStyle.ShownLabelsType = index;
    ApplyGraphStyle();
    ShowMOsOnGraph();
}

void TMODiagramCore::ResetHorizAxis() {
    if (FDiagramStyle.FixedXScale) Chart1.BottomAxis().SetAutomatic(true);
}

void TMODiagramCore::ResizeChart() {
    Chart1.ResetAxes();
    UpdateGraphIncrement();
    ShowArrowsOnGraph();
}

// The zoom is taken from the left axis and copied to the right one, because the level bars belong
// to both. ResetHorizAxis comes first so that, with a fixed X scale, only the energy range stays
// zoomed.
void TMODiagramCore::AfterZoom() {
    ResetHorizAxis();
    TChartAxis& left = Chart1.LeftAxis();
    Chart1.RightAxis().SetAutomatic(left.Automatic());
    if (!left.Automatic()) Chart1.RightAxis().SetMinMax(left.Minimum(), left.Maximum());
    UpdateGraphIncrement();
    ShowArrowsOnGraph();
}

void TMODiagramCore::ZoomOut() {
    ResetHorizAxis();
    TChartAxis& left = Chart1.LeftAxis();
    // Widens the range by 40 percent at each end, so 0 to 10 becomes -4 to 14 and every call
    // multiplies the span by 1.8. The limits are read before automatic scaling is turned off.
    const double lo = left.Minimum(), hi = left.Maximum(), span = hi - lo;
    left.SetAutomatic(false);
    left.SetMinMax(lo - 0.4 * span, hi + 0.4 * span);
    Chart1.RightAxis().SetAutomatic(false);
    Chart1.RightAxis().SetMinMax(left.Minimum(), left.Maximum());
    UpdateGraphIncrement();
    ShowArrowsOnGraph();
}

bool TMODiagramCore::SetEnergyFrame(double ymin, double ymax) {
    // Written as a negation so that NaN limits are refused too. Equal limits are accepted. Both
    // values are in the shown unit, which is why ShowValenceRange multiplies by the factor first.
    if (!(ymax >= ymin)) return false;
    for (TChartAxis* a : {&Chart1.LeftAxis(), &Chart1.RightAxis()}) {
        a->SetAutomatic(false);
        a->SetMinMax(ymin, ymax);
    }
    UpdateGraphIncrement();
    ShowArrowsOnGraph();
    return true;
}

std::string TMODiagramCore::MouseReadout(int py) const {
    char buf[64];
    // The value is in the shown unit, as the axis is, and snprintf cuts a text too long for the
    // buffer.
    std::snprintf(buf, sizeof buf, "(%.6f)", Chart1.LeftAxis().CalcPosPoint(py));
    return buf;
}

// Empties only the level lists; the chart series, combos and arrow lists keep their contents until
// they are rebuilt.
void TMODiagramCore::Clear() {
    FAlphaMos.clear();
    FBetaMos.clear();
}
