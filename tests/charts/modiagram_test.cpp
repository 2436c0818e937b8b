// The MO diagram: its style and style file, levels, labels, arrows, the level
// table, HOMO/LUMO and their difference, units and energy ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "ci_run.h"
#include "test_data.h"
#include "charts/chart_layout.h"
#include "charts/chart_style.h"
#include "charts/mo_diagram.h"
#include "foundation/grid_cells.h"
#include "foundation/streams.h"
#include "foundation/simple_helpers.h"
#include "platform/notifier.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace {

std::vector<double> MOLevels(int n, double first = -1.0, double step = 0.1) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(first + step * i);
    return v;
}

std::string StyleFileBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The MO energies of the last structure with energies of a test-data file, shown in c as the main
// window shows them; null when the file has none.
const TMOEnergies* ShowLevelsOfFile(TMODiagramCore& c, TResultData& data, const std::string& file) {
    const std::string path = qvtest::TestDataFile(file).string();
    data.ReadFromFile(path, WatchFileType(path));
    const auto geoms = data.GetAllGeomsWithEnergies();
    if (geoms.empty()) return nullptr;
    const TMOEnergies& m = geoms.back().second->FMOEnergies.Read();
    const std::vector<double> alpha(m.AlphaMOs.begin(), m.AlphaMOs.begin() + m.AlphaMOsCount());
    const std::vector<double> beta(m.BetaMOs.begin(), m.BetaMOs.begin() + std::max(0, m.BetaMOsCount()));
    c.ShowDiagram(alpha, m.BetaMOsCount() > 0 ? &beta : nullptr, nullptr, nullptr, m.IsUOrROHF(), m.AlphaOccMOsCount,
                  m.GetRealBetaOccCount(), m.FirstAlphaMONum, m.FirstBetaMONum, m.IsMCSCF);
    return &m;
}

} // namespace

TEST(MODiagramStyle, FileRoundTripKeepsEveryFieldAndSkipsTheBuildNumber) {
    TMODiagramStyle s = CreateMoDiagramStyle();
    s.Title = "Levels of dvb";
    s.TitleFont.Name = "Liberation Sans";
    s.TitleFont.Size = 14;
    s.TitleFont.Style = 3;
    FontHeightFromSize(s.TitleFont);
    s.ShowArrows = true;
    s.ArrowsDistance = 0.25;
    s.ArrowsWidth = 3;
    s.ShownLabelsType = 3;
    s.BetaMOsTitle = "\xCE\xB2 levels";
    s.CustomAxisIncrement = 0.05;
    s.FixedXScale = false;
    const auto path = qvtest::TempDir("modiagramstyle") / "modiagramstyle1.bin";
    SaveMoDiagramStyle(s, path.string());
    const std::string bytes = StyleFileBytes(path);
    ASSERT_GE(bytes.size(), 4u);
    int32_t build = 0;
    std::memcpy(&build, bytes.data(), 4);
    EXPECT_EQ(build, QuorvantaBuildNumber);
    // Another build number on reading changes nothing.
    std::string other = bytes;
    other[0] = 1;
    TMemoryStream m(other);
    TMODiagramStyle r = CreateMoDiagramStyle();
    ReadMoDiagramStyle(m, r);
    EXPECT_EQ(r, s);
    TMODiagramStyle fromfile = CreateMoDiagramStyle();
    EXPECT_TRUE(LoadMoDiagramStyle(fromfile, path.string()));
    EXPECT_EQ(fromfile, s);
    // Fractions are stored as fractions: 0.25 right after the arrow flag.
    TMemoryStream d(bytes);
    d.hfReadInteger();
    d.hfReadColor();
    d.hfReadString();
    TFontData f;
    d.hfReadFont(f);
    d.hfReadColor();
    d.hfReadBoolean();
    EXPECT_DOUBLE_EQ(d.hfReadDouble(), 0.25);
}

TEST(MODiagramStyle, CutOrDamagedFilesKeepTheDefaults) {
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    qv::ScopedNotifier scope(notes);
    const auto dir = qvtest::TempDir("modiagramstyle-bad");
    TMODiagramStyle good = CreateMoDiagramStyle();
    good.ArrowsWidth = 0;  // no diagram can draw it
    TMemoryStream zero;
    WriteMoDiagramStyle(zero, good, 816);
    const std::string full(zero.Bytes().begin(), zero.Bytes().end());
    struct Case {
        const char* name;
        std::string bytes;
    };
    TMemoryStream ok;
    WriteMoDiagramStyle(ok, CreateMoDiagramStyle(), 816);
    const std::string okbytes(ok.Bytes().begin(), ok.Bytes().end());
    for (const Case& c : {Case{"cut", okbytes.substr(0, okbytes.size() / 2)}, Case{"width0", full},
                          Case{"empty", std::string()}, Case{"build only", okbytes.substr(0, 4)}}) {
        const auto path = dir / (std::string(c.name) + ".bin");
        std::ofstream(path, std::ios::binary) << c.bytes;
        TMODiagramStyle s = CreateMoDiagramStyle();
        s.Title = "mine";
        EXPECT_FALSE(LoadMoDiagramStyle(s, path.string())) << c.name;
        EXPECT_EQ(s.Title, "mine") << c.name;
        EXPECT_EQ(s.ArrowsWidth, 2) << c.name;
    }
    TMODiagramStyle s = CreateMoDiagramStyle();
    EXPECT_FALSE(LoadMoDiagramStyle(s, (dir / "missing.bin").string()));
}

TEST(MODiagram, RestrictedClosedShell) {
    TMODiagramCore c;
    c.FDiagramStyle.ShowArrows = true;
    c.ShowDiagram(MOLevels(10), nullptr, nullptr, nullptr, false, 5, 5, 0, 0, false);
    LayoutChart(c.Chart1, 600, 500, TApproxTextMeasure());
    c.ShowArrowsOnGraph();
    const TChartSeries& a = c.Chart1.Series(0);
    ASSERT_EQ(a.Count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.PointColor(i), i < 5 ? c.FDiagramStyle.AlphaOccColor : c.FDiagramStyle.AlphaUnOccColor) << i;
    EXPECT_EQ(c.Chart1.Series(3).Count(), 5);
    EXPECT_EQ(c.Chart1.Series(4).Count(), 5);
    // Up arrows left of the middle, above their level; down arrows right, below.
    EXPECT_LT(c.Chart1.Series(3).XValue(0), 0.5);
    EXPECT_GT(c.Chart1.Series(3).YValue(0), -0.6);
    EXPECT_GT(c.Chart1.Series(4).XValue(0), 0.5);
    TOriginGridCells g;
    c.FillTable(g);
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.RowCount(), 11);
    EXPECT_EQ(g.Cells(2, 5), "Occupied");
    EXPECT_EQ(g.Cells(2, 6), "Unoccupied");
    EXPECT_EQ(c.NumComboItems[c.HomoNumIndex], "MO 5 (O)");
    EXPECT_EQ(c.NumComboItems[c.LumoNumIndex], "MO 6 (U)");
    EXPECT_EQ(c.OrbEnDiffText, "0.1");
    // With symmetries one column more.
    std::vector<std::string> syms(10, "AG");
    c.ShowDiagram(MOLevels(10), nullptr, &syms, nullptr, false, 5, 5, 0, 0, false);
    c.FillTable(g);
    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.Cells(3, 0), "Symmetry");
}

TEST(MODiagram, LabelsOfEveryKind) {
    struct Case {
        const char* what;
        bool rohf, beta, syms;
        int kind, level;
        const char* label;
    };
    const Case cases[] = {
        {"ROHF alpha only", true, false, false, 1, 4, "5 (A)"},
        {"ROHF both", true, false, false, 1, 3, "4 (AB)"},
        {"ROHF empty", true, false, false, 1, 5, "6 (U)"},
        {"RHF occupied", false, false, false, 1, 0, "1 (O)"},
        {"UHF number", false, true, false, 0, 2, "3A"},
        {"symmetry", false, false, true, 2, 0, "AG"},
        {"number and symmetry", false, true, true, 3, 1, "2A (AG)"},
    };
    for (const Case& t : cases) {
        TMODiagramCore c;
        std::vector<std::string> syms(10, "AG");
        const std::vector<double> beta = MOLevels(10, -0.95);
        c.FDiagramStyle.ShownLabelsType = t.kind;
        c.ShowDiagram(MOLevels(10), t.beta ? &beta : nullptr, t.syms ? &syms : nullptr, t.syms ? &syms : nullptr,
                      t.rohf || t.beta, 5, 4, 0, 0, false);
        EXPECT_EQ(c.AlphaLabel(t.level), t.label) << t.what;
        EXPECT_EQ(c.Chart1.Series(2).Points[static_cast<size_t>(t.level)].Label, t.label) << t.what;
    }
}

TEST(MODiagram, RestrictedOpenShellColoursAndArrows) {
    TMODiagramCore c;
    c.FDiagramStyle.ShowArrows = true;
    c.ShowDiagram(MOLevels(10), nullptr, nullptr, nullptr, true, 5, 4, 0, 0, false);
    EXPECT_TRUE(c.FIsROHF);
    EXPECT_EQ(c.Chart1.Series(0).PointColor(4), c.FDiagramStyle.ROHFSingleColor);
    EXPECT_EQ(c.Chart1.Series(0).PointColor(3), c.FDiagramStyle.AlphaOccColor);
    EXPECT_EQ(c.FArrows.UpArrowsCount, 5);
    EXPECT_EQ(c.FArrows.DownArrowsCount, 4);
    TOriginGridCells g;
    c.FillTable(g);
    EXPECT_EQ(g.Cells(3, 0), "Beta occ.");
    EXPECT_EQ(g.Cells(3, 5), "Unoccupied");
    EXPECT_EQ(c.NumComboItems[1], "Alpha MO 1 (O)");
}

TEST(MODiagram, UnrestrictedSpansAndLegend) {
    TMODiagramCore c;
    const std::vector<double> beta = MOLevels(10, -0.95);
    c.ShowDiagram(MOLevels(10), &beta, nullptr, nullptr, true, 5, 4, 0, 0, false);
    const TChartSeries& a = c.Chart1.Series(0);
    const TChartSeries& b = c.Chart1.Series(1);
    EXPECT_NEAR(a.BarOrigin, 0.0, 1e-12);
    EXPECT_NEAR(a.XValue(0), 0.7, 1e-12);
    EXPECT_NEAR(b.BarOrigin, 0.3, 1e-12);
    EXPECT_NEAR(b.XValue(0), 1.0, 1e-12);
    EXPECT_TRUE(b.ShowInLegend);
    EXPECT_EQ(c.BetaLabel(2), "3B");
    EXPECT_EQ(c.NumComboItems[11], "Beta MO 1 (O)");
    // HOMO over both spins: alpha 5 at -0.6 beats beta 4 at -0.65; LUMO: beta 5 at -0.55.
    EXPECT_EQ(c.NumComboItems[c.HomoNumIndex], "Alpha MO 5 (O)");
    EXPECT_EQ(c.NumComboItems[c.LumoNumIndex], "Beta MO 5 (U)");
    TOriginGridCells g;
    c.FillTable(g);
    EXPECT_EQ(g.ColCount(), 6);
    EXPECT_EQ(g.Cells(3, 0), "Beta MO num");
}

TEST(MODiagram, LabelKindFromAFileWithoutSymmetriesFallsBack) {
    TMODiagramCore c;
    c.FDiagramStyle.ShownLabelsType = 3;
    c.ShowDiagram(MOLevels(4), nullptr, nullptr, nullptr, false, 2, 2, 0, 0, false);
    EXPECT_EQ(c.LabelsTypeItems.size(), 2u);
    EXPECT_EQ(c.LabelsTypeIndex, 0);
    EXPECT_EQ(c.FDiagramStyle.ShownLabelsType, 0);
    EXPECT_EQ(c.AlphaLabel(0), "1");
}

TEST(MODiagram, BordersUnitsAndRanges) {
    TMODiagramCore c;
    // Equal energies: no margin.
    c.ShowDiagram({-0.5, -0.5, -0.5}, nullptr, nullptr, nullptr, false, 1, 1, 0, 0, false);
    EXPECT_DOUBLE_EQ(c.Chart1.Series(5).YValue(0), -0.5);
    EXPECT_DOUBLE_EQ(c.Chart1.Series(5).YValue(1), -0.5);
    c.ShowDiagram({-1.0, 0.0}, nullptr, nullptr, nullptr, false, 1, 1, 0, 0, false);
    EXPECT_DOUBLE_EQ(c.Chart1.Series(5).YValue(0), -1.06);
    EXPECT_DOUBLE_EQ(c.Chart1.Series(5).YValue(1), 0.06);
    // eV: levels, borders and table in eV; the difference keeps its own unit.
    c.SetEnergiesUnits(1);
    EXPECT_NEAR(c.Chart1.Series(0).YValue(0), -27.2114214632408, 1e-9);
    EXPECT_NEAR(c.Chart1.Series(5).YValue(0), -1.06 * 27.2114214632408, 1e-9);
    TOriginGridCells g;
    c.FillTable(g);
    // Shown to the decimals an energy in eV carries, not the 15 digits of the product.
    EXPECT_EQ(g.Cells(1, 1), "-27.2114");
    EXPECT_EQ(c.OrbEnDiffText, "1");
    c.OrbDiffUnitsIndex = 2;
    c.UpdateOrbEnDiff();
    EXPECT_EQ(c.OrbEnDiffText, "219474.61");
    c.LumoNumIndex = 0;
    c.UpdateOrbEnDiff();
    EXPECT_EQ(c.OrbEnDiffText, "");
    // A hand-set range: Y max below Y min is refused and nothing changes.
    EXPECT_FALSE(c.SetEnergyFrame(2, 1));
    EXPECT_TRUE(c.Chart1.LeftAxis().Automatic());
    EXPECT_TRUE(c.SetEnergyFrame(-30, 5));
    EXPECT_DOUBLE_EQ(c.Chart1.RightAxis().Minimum(), -30);
    EXPECT_DOUBLE_EQ(c.Chart1.LeftAxis().Increment, 5);  // 35 * 0.06 = 2.1 -> 5
    c.ZoomOut();
    EXPECT_DOUBLE_EQ(c.Chart1.LeftAxis().Minimum(), -44);
    EXPECT_DOUBLE_EQ(c.Chart1.RightAxis().Maximum(), 19);
    c.ResizeChart();
    EXPECT_TRUE(c.Chart1.LeftAxis().Automatic());
    EXPECT_DOUBLE_EQ(c.Chart1.LeftAxis().Increment, 0);
}

TEST(MODiagram, OpensOnTheValenceLevelsAndShowsAllOnRescale) {
    TMODiagramCore c;
    // 40 levels from -10 Eh (the core) up, 15 occupied: HOMO is level 14, LUMO level 15.
    std::vector<double> levels{-10.0, -9.5};
    for (int i = 2; i < 40; ++i) levels.push_back(-1.0 + 0.05 * i);
    c.ShowDiagram(levels, nullptr, nullptr, nullptr, false, 15, 15, 0, 0, false);
    double lo = 0, hi = 0;
    ASSERT_TRUE(c.ValenceRange(lo, hi));
    EXPECT_DOUBLE_EQ(lo, levels[4]);   // HOMO-10
    EXPECT_DOUBLE_EQ(hi, levels[25]);  // LUMO+10
    EXPECT_FALSE(c.Chart1.LeftAxis().Automatic());
    EXPECT_GT(c.Chart1.LeftAxis().Minimum(), -9.5);
    EXPECT_LT(c.Chart1.LeftAxis().Minimum(), levels[4]);
    EXPECT_GT(c.Chart1.LeftAxis().Maximum(), levels[25]);
    EXPECT_LT(c.Chart1.LeftAxis().Maximum(), levels[26]);
    EXPECT_DOUBLE_EQ(c.Chart1.RightAxis().Minimum(), c.Chart1.LeftAxis().Minimum());
    // eV: the same levels in the new unit.
    c.SetEnergiesUnits(1);
    EXPECT_GT(c.Chart1.LeftAxis().Minimum(), -9.5 * HartreeToEV);
    EXPECT_LT(c.Chart1.LeftAxis().Maximum(), levels[26] * HartreeToEV);
    // The full range is one click ("Show all levels").
    c.ResizeChart();
    EXPECT_TRUE(c.Chart1.LeftAxis().Automatic());
    // Few levels: every one of them, automatic.
    TMODiagramCore few;
    few.ShowDiagram(MOLevels(12), nullptr, nullptr, nullptr, false, 6, 6, 0, 0, false);
    EXPECT_FALSE(few.ValenceRange(lo, hi));
    EXPECT_TRUE(few.Chart1.LeftAxis().Automatic());
}

TEST(MODiagram, HomoLumoGapOfRealFilesMatchesTheReference) {
    struct Case {
        const char* file;
        double homo, lumo;  // hartree, from the independent reference
        bool beta;
    };
    for (const Case& t : {Case{"gaussian/cclib__basicGaussian16--dvb_sp.out", -0.15308, 0.03742, false},
                          Case{"gaussian/cclib__basicGaussian09--dvb_un_sp.log", -0.36976, -0.30053, true}}) {
        QV_REQUIRE_TESTDATA(t.file);
        TResultData data;
        TMODiagramCore c;
        ASSERT_NE(ShowLevelsOfFile(c, data, t.file), nullptr) << t.file;
        EXPECT_EQ(c.HasBetaMos(), t.beta) << t.file;
        bool ok1 = false, ok2 = false;
        EXPECT_NEAR(c.LevelEnergy(c.HomoNumIndex, ok1), t.homo, 1e-6) << t.file;
        EXPECT_NEAR(c.LevelEnergy(c.LumoNumIndex, ok2), t.lumo, 1e-6) << t.file;
        c.OrbDiffUnitsIndex = 1;
        c.UpdateOrbEnDiff();
        EXPECT_NEAR(std::stod(c.OrbEnDiffText), (t.lumo - t.homo) * HartreeToEV, 1e-4) << t.file;
    }
}

namespace modiagram_test {

// A level's label box as drawn, with its level's height.
struct TLabelBox {
    int level;
    int top, bottom, levely;
};

// The label boxes of the alpha levels drawn in d, top to bottom.
std::vector<TLabelBox> LabelBoxes(const TMODiagramCore& c, const TChartDrawing& d, const TMOEnergies& mo) {
    const std::vector<double> alpha(mo.AlphaMOs.begin(), mo.AlphaMOs.begin() + mo.AlphaMOsCount());
    const TChartAxis& axis = c.Chart1.LeftAxis();
    std::vector<TLabelBox> boxes;
    for (size_t i = 0; i + 1 < d.Shapes.size(); ++i) {
        const TChartShape& box = d.Shapes[i];
        const TChartShape& text = d.Shapes[i + 1];
        if (box.Kind != cskRect || text.Kind != cskText || box.Fill != c.FDiagramStyle.LabelsBackCol) continue;
        const int level = std::stoi(text.Text) - 1 - mo.FirstAlphaMONum;
        if (level < 0 || level >= static_cast<int>(alpha.size())) {
            ADD_FAILURE() << "a label names no level: " << text.Text;
            continue;
        }
        boxes.push_back({level, box.Points[0].y, box.Points[1].y, axis.CalcPosValue(alpha[static_cast<size_t>(level)])});
    }
    std::sort(boxes.begin(), boxes.end(), [](const TLabelBox& l, const TLabelBox& r) { return l.top < r.top; });
    return boxes;
}

const char* const DvbSpGamess = "gamess/cclib__basicGAMESS-US2018--dvb_sp.out";

} // namespace modiagram_test
using modiagram_test::DvbSpGamess;
using modiagram_test::LabelBoxes;
using modiagram_test::TLabelBox;

// The label boxes of a real diagram (GAMESS dvb_sp, with near-degenerate levels 28 to 30 and
// 41/42) at the window's usual size: each box is centred beside its own level, moved only as
// far as it must to keep off the box of a level close by, and no box covers another.
TEST(MODiagram, EachLabelStandsBesideItsLevelAndCoversNoOther) {
    QV_REQUIRE_TESTDATA(DvbSpGamess);
    TResultData data;
    TMODiagramCore c;
    const TMOEnergies* mo = ShowLevelsOfFile(c, data, DvbSpGamess);
    ASSERT_NE(mo, nullptr);
    TApproxTextMeasure measure;
    const TChartDrawing d = BuildChartDrawing(c.Chart1, 1400, 850, measure);
    const std::vector<TLabelBox> boxes = LabelBoxes(c, d, *mo);
    ASSERT_GE(boxes.size(), 20u) << "the valence levels are labelled";
    const int height = boxes[0].bottom - boxes[0].top;
    for (size_t k = 0; k < boxes.size(); ++k) {
        const TLabelBox& b = boxes[k];
        const std::string what = "label " + std::to_string(b.level + 1 + mo->FirstAlphaMONum);
        if (k > 0) {
            EXPECT_LE(boxes[k - 1].bottom, b.top) << what << " covers the label above it";
            EXPECT_GT(boxes[k - 1].level, b.level) << what << ": the labels keep the order of their levels";
        }
        // A level with no other within a box height has its box level with it (36, at 0.0411
        // hartree, was drawn at 0.027), centred on it unless a crowd nearby needs the room.
        bool alone = true;
        for (const TLabelBox& o : boxes) alone = alone && (&o == &b || std::abs(o.levely - b.levely) > height + 2);
        if (alone) {
            EXPECT_LE(b.top, b.levely) << what;
            EXPECT_GE(b.bottom, b.levely) << what;
        }
        if (b.level + 1 + mo->FirstAlphaMONum == 36) EXPECT_NEAR((b.top + b.bottom) / 2.0, b.levely, 1.5) << what;
        // A box moved off its level stays beside it: within as many box heights as levels crowd there.
        int crowd = 0;
        for (const TLabelBox& o : boxes) crowd += std::abs(o.levely - b.levely) <= 2 * height;
        EXPECT_LE(std::abs((b.top + b.bottom) / 2.0 - b.levely), crowd * (height + 1)) << what;
    }
}

// Every label box lies inside the plot's frame, 2 pixels off its edges, also the box of a level
// at the top or the bottom of the energy range shown and a box its neighbours push towards an
// edge: the real diagram (whose level 47, pushed up by 46, sat on the top edge) at the window's
// usual size and a smaller one, and ten evenly spread levels shown exactly from the lowest to the
// highest.
TEST(MODiagram, EveryLabelLiesInsideTheFrame) {
    QV_REQUIRE_TESTDATA(DvbSpGamess);
    TResultData data;
    TMODiagramCore real;
    const TMOEnergies* mo = ShowLevelsOfFile(real, data, DvbSpGamess);
    ASSERT_NE(mo, nullptr);
    TMOEnergies evenlevels;
    evenlevels.AlphaMOs = MOLevels(10);
    TMODiagramCore even;
    even.ShowDiagram(evenlevels.AlphaMOs, nullptr, nullptr, nullptr, false, 5, 5, 0, 0, false);
    ASSERT_TRUE(even.SetEnergyFrame(evenlevels.AlphaMOs.front(), evenlevels.AlphaMOs.back()));
    struct TCase {
        const char* what;
        TMODiagramCore& core;
        const TMOEnergies& levels;
        int width, height;
    };
    for (const TCase& t : {TCase{"dvb_sp 1400 x 850", real, *mo, 1400, 850}, TCase{"dvb_sp 800 x 600", real, *mo, 800, 600},
                           TCase{"even levels 600 x 500", even, evenlevels, 600, 500}}) {
        TApproxTextMeasure measure;
        const TChartDrawing d = BuildChartDrawing(t.core.Chart1, t.width, t.height, measure);
        const std::vector<TLabelBox> boxes = LabelBoxes(t.core, d, t.levels);
        ASSERT_GE(boxes.size(), 10u) << t.what;
        for (const TLabelBox& b : boxes) {
            const std::string what = std::string(t.what) + ", label " + std::to_string(b.level + 1 + t.levels.FirstAlphaMONum);
            EXPECT_GE(b.top, d.PlotTop + 2) << what;
            EXPECT_LE(b.bottom, d.PlotBottom - 2) << what;
        }
    }
}

TEST(MODiagramStyle, ShippedStyleIsTheDefault) {
    const auto shipped = qvtest::BuiltDataDir() / MoDiagramStyleFileName;
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    TMODiagramStyle s = CreateMoDiagramStyle();
    s.Title = "changed";
    ASSERT_TRUE(LoadMoDiagramStyle(s, shipped.string()));
    EXPECT_EQ(s, CreateMoDiagramStyle());
}
