// The two-parameter surface: the grid from uneven inputs, interpolation over two
// triangles, isolines, colours, equal values, the view and the scan job view; and the
// 32-bit bitmap the surface draws into.
#include "charts/scan_2d_map.h"
#include "platform/notifier.h"
#include "render/scene_bitmap.h"
#include "results/job_data.h"
#include "results/result_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "test_data.h"

namespace {

std::vector<TSource3dValsElement> Points(std::initializer_list<std::array<double, 3>> pts) {
    std::vector<TSource3dValsElement> v;
    for (const auto& p : pts) v.push_back({true, true, true, p[0], p[1], p[2]});
    return v;
}

// A full grid of x1 = 0..n1-1, x2 = 0..n2-1 with y = f(x1, x2).
template <class F>
std::vector<TSource3dValsElement> Grid(int n1, int n2, F f) {
    std::vector<TSource3dValsElement> v;
    for (int j = 0; j < n2; ++j)
        for (int i = 0; i < n1; ++i) v.push_back({true, true, true, double(i), double(j), f(i, j)});
    return v;
}

} // namespace

class Scan2d : public ::testing::Test {
protected:
    void SetUp() override {
        prev = qv::SetNotifier(&notes);
        notes.quiet = true;
        s.FImageWidth = 100;
        s.FImageHeight = 100;
    }
    void TearDown() override {
        qv::SetNotifier(prev);
    }
    TResultData results;
    TScan2dCore s;
    qv::HeadlessNotifier notes;
    qv::Notifier* prev = nullptr;
};

TEST_F(Scan2d, MissingNodeMakesItsCellsGrey) {
    auto pts = Grid(3, 3, [](int i, int j) { return double(i + j); });
    pts.erase(pts.begin() + 2); // node (row 0, column 2)
    s.ViewCustomGraph(pts, "g", "a", "b", "E", 0);
    ASSERT_TRUE(s.FHasData);
    EXPECT_EQ(s.FSource2dData.FWidth, 3);
    EXPECT_EQ(s.FSource2dData.FHeight, 3);
    double v = 0;
    EXPECT_FALSE(s.FSource2dData.GetInterpolatedVal(1.5, 0.5, v));  // touches the missing node
    EXPECT_TRUE(s.FSource2dData.GetInterpolatedVal(0.5, 0.5, v));
    EXPECT_TRUE(s.FSource2dData.GetInterpolatedVal(1.5, 1.5, v));
    EXPECT_NEAR(v, 3, 1e-12);
    // In the picture: grey in the cell's pixels, coloured elsewhere.
    s.C.DrawIsoLinesCheck.Checked = false;
    s.DrawIsoLinesClick();
    const TParamToPixelRecountData& t = s.FParamToPixelRecountData;
    EXPECT_EQ(s.FBitmap.Pixel(int(t.GetPixelPx(1.6)), int(t.GetPixelPy(0.4))), 0x808080u);
    EXPECT_NE(s.FBitmap.Pixel(int(t.GetPixelPx(0.4)), int(t.GetPixelPy(0.4))), 0x808080u);
    // The grid text lists every point with the shown value.
    EXPECT_EQ(s.Grid[0], (std::vector<std::string>{"a", "b", "E"}));
    EXPECT_EQ(s.Grid.size(), pts.size() + 1);
}

TEST_F(Scan2d, SpacingRuleOfTheX1Values) {
    struct Case {
        std::vector<double> x1;
        int columns; // 0: no surface
        const char* message;
    };
    const Case cases[] = {
        {{1.0, 1.5, 2.5}, 4, ""},
        {{1.0, 1.5, 2.3}, 0, "Can't build the surface because x1 values are not equidistant."},
        {{1.0, 1.00005, 1.5, 2.0}, 3, ""},
        {{2.0, 2.0, 2.0}, 0, ""},
    };
    for (const Case& c : cases) {
        TScan2dCore t;
        notes.messages.clear();
        std::vector<TSource3dValsElement> pts;
        for (double x : c.x1)
            for (double x2 : {0.0, 1.0}) pts.push_back({true, true, true, x, x2, x + x2});
        t.ViewCustomGraph(pts, "g", "a", "b", "E", 0);
        EXPECT_EQ(t.FHasData, c.columns > 0) << c.x1[2];
        if (c.columns > 0) {
            EXPECT_EQ(t.FSource2dData.FWidth, c.columns) << c.x1[2];
        }
        EXPECT_EQ(t.Message, c.message);
        EXPECT_EQ(notes.messages.size(), std::string(c.message).empty() ? 0u : 1u);
    }
    // 1.0, 1.5, 2.5: the column for 2.0 stays empty.
    TScan2dCore t;
    t.ViewCustomGraph(Points({{1.0, 0, 1}, {1.5, 0, 1}, {2.5, 0, 1}, {1.0, 1, 1}, {1.5, 1, 1}, {2.5, 1, 1}}), "g", "a",
                      "b", "E", 0);
    EXPECT_FALSE(t.FSource2dData.At(0, 2).hasval);
    EXPECT_TRUE(t.FSource2dData.At(0, 3).hasval);
}

TEST_F(Scan2d, PointsOnTheLargestXCannotBeInterpolated) {
    s.ViewCustomGraph(Grid(3, 3, [](int i, int j) { return double(i * j); }), "g", "a", "b", "E", 0);
    double v = 0;
    EXPECT_FALSE(s.FSource2dData.GetInterpolatedVal(2.0, 1.0, v));
    EXPECT_FALSE(s.FSource2dData.GetInterpolatedVal(1.0, 2.0, v));
    EXPECT_TRUE(s.FSource2dData.GetInterpolatedVal(1.999, 1.999, v));
    // The two triangles of a cell: below and above its diagonal.
    EXPECT_TRUE(s.FSource2dData.GetInterpolatedVal(1.25, 1.75, v));
    EXPECT_NEAR(v, (1 - 0.75) * 1 + (0.75 - 0.25) * 2 + 0.25 * 4, 1e-12);
    EXPECT_TRUE(s.FSource2dData.GetInterpolatedVal(1.75, 1.25, v));
    EXPECT_NEAR(v, (1 - 0.75) * 1 + (0.75 - 0.25) * 2 + 0.25 * 4, 1e-12);
}

TEST_F(Scan2d, DefaultIsolinesCutALinearSurfaceIntoEvenBands) {
    s.ViewCustomGraph(Grid(11, 3, [](int i, int) { return double(i); }), "g", "a", "b", "E", 0);
    EXPECT_DOUBLE_EQ(s.FIsoLinesBeg, 0);
    EXPECT_DOUBLE_EQ(s.FIsoLinesStep, 0.5);
    // Black pixel columns along one row are evenly spaced.
    std::vector<int> black;
    const int row = 50;
    for (int x = 0; x < s.FBitmap.width; ++x)
        if (s.FBitmap.Pixel(x, row) == 0 && (black.empty() || black.back() != x - 1)) black.push_back(x);
    ASSERT_GE(black.size(), 15u);
    std::set<int> gaps;
    for (size_t i = 2; i < black.size(); ++i) gaps.insert(black[i] - black[i - 1]);
    EXPECT_LE(*gaps.rbegin() - *gaps.begin(), 1);
}

TEST_F(Scan2d, EqualValuesDrawOneColourAndAStepOfZeroIsRefused) {
    s.ViewCustomGraph(Grid(3, 3, [](int, int) { return -5.0; }), "g", "a", "b", "E", 0);
    ASSERT_TRUE(s.FHasData);
    EXPECT_TRUE(s.FFlatValues);
    std::set<IntColor> colours;
    for (IntColor c : s.FBitmap.pixels) colours.insert(c);
    colours.erase(0x808080u); // the last row and column lie outside the grid
    EXPECT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours.count(0u), 0u); // no isoline
    // A typed step of 0 changes nothing.
    s.ViewCustomGraph(Grid(3, 3, [](int i, int) { return double(i); }), "g", "a", "b", "E", 0);
    const double step = s.FIsoLinesStep;
    s.C.IsoLinesBegEdit.Text = "0.3";
    s.C.IsoLinesStepEdit.Text = "0";
    s.IsoEditsEnter();
    EXPECT_DOUBLE_EQ(s.FIsoLinesStep, step);
    EXPECT_FALSE(s.SetIsoLinesBegStep(0, 1));
    int found = 0;
    EXPECT_FALSE(s.FSource2dData.CalculatePointValIsInRange(0.5, 0.5, 0.1, 0.1, 0, 0, found));
}

TEST_F(Scan2d, ZoomRectangleAndFit) {
    s.ViewCustomGraph(Grid(5, 5, [](int i, int j) { return double(i + j); }), "g", "a", "b", "E", 0);
    const TParamToPixelRecountData full = s.FParamToPixelRecountData;
    s.ZoomRect(0, 0, 50, 50, 100, 100);
    EXPECT_NEAR(s.FParamToPixelRecountData.GetParamX1(100), 2, 1e-12);
    EXPECT_NEAR(s.FParamToPixelRecountData.GetParamX2(100), 2, 1e-12);
    s.ZoomRect(50, 50, 50, 80, 100, 100); // no width: nothing
    EXPECT_NEAR(s.FParamToPixelRecountData.GetParamX1(100), 2, 1e-12);
    s.ZoomRect(60, 60, 10, 10, 100, 100); // dragged to the left: the full view
    EXPECT_DOUBLE_EQ(s.FParamToPixelRecountData.X1k, full.X1k);
    EXPECT_DOUBLE_EQ(s.FParamToPixelRecountData.Addx2, full.Addx2);
    s.ShowCurMousePos(50, 50);
    EXPECT_EQ(s.C.X1Edit.Text, "2");
    EXPECT_EQ(s.C.EnEdit.Text, "4");
}

TEST_F(Scan2d, ScanJobWithTwoParametersInKcalPerMol) {
    TJobData* job = results.NewJob();
    job->ftype = jtscan;
    job->FScanParams.AddParam("R1");
    job->FScanParams.AddParam("R2");
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            TScanDataRec d;
            if (!(i == 1 && j == 1)) d.Energy = -40 + 0.001 * (i + 2 * j);
            d.paramsvalues = std::make_unique<TDoubleArray>();
            d.paramsvalues->Add(1.0 + 0.1 * i);
            d.paramsvalues->Add(j == 2 && i == 0 ? -111111 : 2.0 + 0.2 * j);
            job->fScanData.push_back(std::move(d));
        }
    job->fScanCount = 9;
    job->fScanBorders.resize(9);
    for (int i = 0; i < 9; ++i) job->AddStep()->existing = true;
    ASSERT_TRUE(s.ViewScanGraph(results, 0, 0));
    EXPECT_EQ(s.Caption, "Scan results");
    EXPECT_EQ(s.Grid[0], (std::vector<std::string>{"R1", "R2", "Energy"}));
    EXPECT_TRUE(s.C.Recount.RecountECheck.Checked);
    EXPECT_EQ(s.C.Recount.StandERecountTypeCombo.ItemIndex, 1);
    EXPECT_DOUBLE_EQ(s.FMultE, 627.5095);
    EXPECT_EQ(s.Grid[5][2], "???");
    EXPECT_EQ(s.Grid[7][1], "???");
    EXPECT_EQ(s.Grid[1][2], "0");
    EXPECT_EQ(s.Grid[9][2], "3.7651"); // 0.006 hartree in kcal/mol, to 4 decimals
    ASSERT_TRUE(s.FHasData);
    EXPECT_EQ(s.FSource2dData.FWidth, 3);
    EXPECT_EQ(s.FSource2dData.FHeight, 3);
    // Recount off shows hartree.
    s.C.Recount.RecountECheck.Checked = false;
    s.RecountCheckClick();
    EXPECT_EQ(s.Grid[0][2], "Energy, A.U.");
    EXPECT_EQ(s.Grid[1][2], "-40");
    EXPECT_FALSE(s.C.Recount.MultECoefEdit.Enabled);
    // One scanned parameter: not a two-parameter scan.
    job->FScanParams.FParams.resize(1);
    EXPECT_FALSE(s.ViewScanGraph(results, 0, 0));
}

TEST(Bitmap32, PrimitivesCopiesAndComparisons) {
    TBitmap32 b;
    b.SetSize(10, 10);
    b.FillAll(0x112233);
    b.SetSize(10, 10); // the same size keeps the pixels
    EXPECT_EQ(b.Pixel(3, 3), 0x112233u);
    b.SetSize(12, 10);
    EXPECT_EQ(b.Pixel(3, 3), 0u);
    EXPECT_EQ(b.FLastx, 11);
    // Spheres: radius 0.9 draws nothing, radius 1 fills the pixels within 1.5 of the centre.
    b.FillAll(0);
    b.PutSimpleSphere(5, 5, 0.9, 0xFF);
    EXPECT_EQ(std::count(b.pixels.begin(), b.pixels.end(), 0xFFu), 0);
    b.PutSimpleSphere(5, 5, 1, 0xFF);
    int inside = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const bool near = (x - 5) * (x - 5) + (y - 5) * (y - 5) <= 2.25;
            EXPECT_EQ(b.Pixel(x, y) == 0xFFu, near) << x << "," << y;
            inside += near;
        }
    EXPECT_EQ(inside, 9);
    // Minimising a 5 x 5 by 2 gives 2 x 2 means; the last row and column are dropped.
    TBitmap32 src;
    src.SetSize(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) src.ScanLine(y)[x] = static_cast<IntColor>(x * 10 + y);
    TBitmap32 small = src;
    small.Minimize(2);
    EXPECT_EQ(small.width, 2);
    EXPECT_EQ(small.height, 2);
    EXPECT_EQ(small.Pixel(1, 1), 27u); // (22 + 23 + 32 + 33) / 4, integer mean
    // Agreement with itself is 0; two pictures of absent pixels give 1e50.
    EXPECT_DOUBLE_EQ(src.GetRMSAgreementWithOtherBitmap(src), 0);
    TBitmap32 absent;
    absent.SetSize(3, 3);
    absent.FillAll(AbsentPixel);
    EXPECT_DOUBLE_EQ(absent.GetRMSAgreementWithOtherBitmap(absent), 1e50);
    TBitmap32 other = src;
    other.ScanLine(0)[0] = 0x030201;
    // Channels differ by 1, 2, 3 at one of 25 pixels.
    EXPECT_DOUBLE_EQ(src.GetRMSAgreementWithOtherBitmap(other), (1.0 + 4.0 + 9.0) / 25);
    EXPECT_EQ(src.GetAbsDifferencePicture(other).Pixel(0, 0), 0x030201u);
    // A line walks every column between its ends.
    TBitmap32 l;
    l.SetSize(20, 20);
    l.PutCountedLine(2, 3, 12, 8, 0xFF);
    for (int x = 2; x <= 12; ++x) {
        int hits = 0;
        for (int y = 0; y < 20; ++y) hits += l.Pixel(x, y) == 0xFFu;
        EXPECT_EQ(hits, 1) << x;
    }
}

TEST_F(Scan2d, XtbTwoDistanceWaterScanShowsAsAMapWithIsolines) {
    // Made with tools/xtb-2d-scan (one relaxed xtb scan of r(O-H1) per r(O-H2)).
    std::ifstream in(qvtest::FixtureFile("scan2d/water_2d_scan.tsv"));
    ASSERT_TRUE(in) << "tests/fixtures/scan2d/water_2d_scan.tsv";
    std::vector<TSource3dValsElement> pts;
    TSource3dValsElement e;
    while (in >> e.x1 >> e.x2 >> e.y) {
        e.hasx1 = e.hasx2 = e.hasy = true;
        pts.push_back(e);
    }
    ASSERT_EQ(pts.size(), 42u);
    s.FImageWidth = 240;
    s.FImageHeight = 200;
    s.ViewCustomGraph(pts, "Custom 3d graph", "X1", "X2", "Y", 2);
    ASSERT_TRUE(s.FHasData);
    EXPECT_EQ(s.FSource2dData.FWidth, 7);
    EXPECT_EQ(s.FSource2dData.FHeight, 6);
    for (const TSource2dItem& n : s.FSource2dData.points) EXPECT_TRUE(n.hasval);
    // kcal/mol from the lowest energy: the smallest shown value is 0.
    double lowest = 1e9;
    for (const TSource2dItem& n : s.FSource2dData.points) lowest = std::min(lowest, n.val);
    EXPECT_DOUBLE_EQ(lowest, 0);
    EXPECT_EQ(s.Grid[0][2], "Y");
    // Coloured cells and isolines.
    std::set<IntColor> colours(s.FBitmap.pixels.begin(), s.FBitmap.pixels.end());
    EXPECT_TRUE(colours.count(0u));
    EXPECT_GT(colours.size(), 20u);
    // The readout inside the grid gives an interpolated value between its nodes.
    const TParamToPixelRecountData& t = s.FParamToPixelRecountData;
    s.ShowCurMousePos(int(t.GetPixelPx(0.975)), int(t.GetPixelPy(0.94)));
    EXPECT_FALSE(s.C.EnEdit.Text.empty());
}
