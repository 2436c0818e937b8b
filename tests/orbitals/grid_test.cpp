// The grid itself (value range, interpolation, layout around atoms, copies,
// the memory check) and the arithmetic on grids.
#include <cmath>

#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"
#include "molecule/chem_data.h"
#include "molecule/current_molecule.h"
#include "orbitals/grid_operations.h"
#include "orbitals/volume_grid.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "installed_molecule.h"

namespace {

std::unique_ptr<TSurfGeometry> Grid(int n, double v0, double dv, const std::string& name = "A") {
    auto g = std::make_unique<TSurfGeometry>(nullptr);
    g->SetCubeCoords(0, 0, 0, 1, 1, 1, n, n, n);
    for (size_t i = 0; i < g->fValues.size(); ++i) g->fValues[i] = v0 + dv * double(i);
    g->Name = name;
    return g;
}

struct TLimit {
    explicit TLimit(std::int64_t bytes) { SetGridMemoryLimit(bytes); }
    ~TLimit() { SetGridMemoryLimit(0); }
};

} // namespace

TEST(Grid, ValueRange) {
    auto g = Grid(2, 3.5, 0);
    g->SetMinMax();
    EXPECT_EQ(g->FMinValue, 3.5);
    EXPECT_EQ(g->FMaxValue, 3.5);
    EXPECT_NEAR(g->fRangeobr, 1e10, 1);
    TSurfGeometry empty(nullptr);
    empty.SetMinMax();
    EXPECT_EQ(empty.FMinValue, 1e11);
    EXPECT_EQ(empty.FMaxValue, -1e11);
    auto r = Grid(3, -2, 0.5);
    r->SetMinMax();
    EXPECT_EQ(r->FMinValue, -2);
    EXPECT_EQ(r->FMaxValue, -2 + 0.5 * 26);
}

TEST(Grid, InterpolationInsideAndNearestOutside) {
    auto g = Grid(3, 0, 1);
    // At a grid point: its value; at a cell centre: the mean of the eight corners.
    EXPECT_EQ(g->GetValue({1, 2, 1}), g->V(1, 2, 1));
    double mean = 0;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 2; ++c) mean += g->V(a, b, c) / 8;
    EXPECT_NEAR(g->GetValue({0.5, 0.5, 0.5}), mean, 1e-14);
    // Outside the grid (a surface coloured by a grid of another layout): the nearest value.
    EXPECT_EQ(g->GetValue({-5, -5, -5}), g->V(0, 0, 0));
    EXPECT_EQ(g->GetValue({9, 9, 9}), g->V(2, 2, 2));
    EXPECT_EQ(g->GetValue({9, 1, -3}), g->V(2, 1, 0));
    EXPECT_NEAR(g->GetValue({0.5, 0.5, 40}), (g->V(0, 0, 2) + g->V(1, 0, 2) + g->V(0, 1, 2) + g->V(1, 1, 2)) / 4, 1e-14);
}

TEST(Grid, NormalPointsTowardLowerValues) {
    TSurfGeometry g(nullptr);
    g.SetCubeCoords(0, 0, 0, 0.5, 0.5, 0.5, 4, 4, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) g.V(i, j, k) = 2.0 * j + 0.0 * i + 0.0 * k;
    for (TVect p : {TVect{0.7, 0.6, 0.8}, TVect{0, 0, 0}, TVect{1.5, 1.5, 1.5}, TVect{9, 9, 9}}) {
        const TVect n = g.GetNorm(p);
        EXPECT_NEAR(n.x, 0, 1e-12);
        EXPECT_NEAR(n.y, -1, 1e-12);
        EXPECT_NEAR(n.z, 0, 1e-12);
    }
}

TEST(Grid, LayoutAroundAtomsCentreAndCopies) {
    TIntArray el;
    el.Add(6);
    TVectsArray at;
    at.Add({1, 2, 3});
    TSurfGeometry g(nullptr);
    g.SetAtoms(el, at);
    g.SetCubeForAtoms(1.5, 0.4);
    const double r = VanRadii[6] + 1.5;
    const int n = int(std::ceil(2 * r / 0.4)) + 1;
    EXPECT_EQ(g.fcountx, n);
    EXPECT_EQ(g.fcountz, n);
    EXPECT_NEAR(g.fxbeg + (n - 1) * 0.4 / 2, 1, 1e-12);
    EXPECT_NEAR(g.fzbeg + (n - 1) * 0.4 / 2, 3, 1e-12);
    auto c = Grid(11, 0, 0);
    const TVect centre = c->CubeCenter();
    EXPECT_EQ(centre.x, 5.5);
    EXPECT_EQ(centre.y, 5.5);
    EXPECT_EQ(centre.z, 5.5);
    ASSERT_TRUE(c->FGridCentre);
    EXPECT_EQ(CoordsDist(*c->FGridCentre, centre), 0);
    // A copy keeps its own element numbers when the source's change, and takes the source's centre.
    TSurfGeometry copy(nullptr);
    copy.AssignSurfGeometry(g);
    g.FAtomsPointers.SetItem(0, 8);
    EXPECT_EQ(copy.FAtomsPointers[0], 6);
    EXPECT_EQ(copy.fValues.size(), g.fValues.size());
    EXPECT_EQ(copy.fcount, 1);
    ASSERT_TRUE(copy.FGridCentre);
    EXPECT_NEAR(CoordsDist(*copy.FGridCentre, g.CubeCenter()), 0, 1e-12);
}

TEST(Grid, SizesThatCannotFitAreRefusedBeforeAllocating) {
    TLimit limit(8 * 1000);
    TSurfGeometry g(nullptr);
    g.SetCubeCoords(0, 0, 0, 1, 1, 1, 10, 10, 10);
    EXPECT_EQ(g.fValues.size(), 1000u);
    try {
        g.SetCubeCount(10, 10, 11);
        FAIL() << "accepted";
    } catch (const EQuorvantaError& e) {
        EXPECT_NE(std::string(e.what()).find("10 x 10 x 11"), std::string::npos) << e.what();
    }
    EXPECT_EQ(g.fValues.size(), 1000u);  // the old grid stays
    EXPECT_THROW(g.SetCubeCount(-1, 2, 2), EQuorvantaError);
    std::string message;
    SetGridMemoryLimit(0);
    // 50 points per angstrom over 40 angstrom: 8e9 values.
    EXPECT_FALSE(GridSizeFits(2000, 2000, 2000, message));
    EXPECT_NE(message.find("MB"), std::string::npos);
}

TEST(GridArithmetic, TheTenOperationsAndTheirNames) {
    auto a = Grid(2, 1, 1, "A");
    auto b = Grid(2, -3, 0.5, "B");
    struct TCase {
        TCubeOperationType t;
        double value;
        const char* name;
        double (*f)(double, double, double);
    } cases[] = {
        {cosum, 0, "A + B", [](double x, double y, double) { return x + y; }},
        {comin, 0, "A - B", [](double x, double y, double) { return x - y; }},
        {comult, 0, "A * B", [](double x, double y, double) { return x * y; }},
        {codiv, 0, "A / B", [](double x, double y, double) { return x / Safe(y); }},
        {cosqrmin, 0, "A -^ B", [](double x, double y, double) { return (x - y) * (x - y); }},
        {cominsqr, 0, "A ^- B", [](double x, double y, double) { return x * x - y * y; }},
        {coave, 0, "A ave B", [](double x, double y, double) { return (x + y) * 0.5; }},
        {comultby, 2, "A * 2", [](double x, double, double c) { return x * c; }},
        {codivby, 4, "A / 4", [](double x, double, double c) { return x / c; }},
        {coAbs, 1.0, "A abs 1", [](double x, double, double) { return std::fabs(x); }},
    };
    for (const TCase& c : cases) {
        auto r = PerformOperation(*a, b.get(), {c.t, c.value});
        EXPECT_EQ(r->Name, c.name);
        for (size_t i = 0; i < r->fValues.size(); ++i)
            ASSERT_EQ(r->fValues[i], c.f(a->fValues[i], b->fValues[i], c.value)) << c.name;
    }
    EXPECT_STREQ(FullCubeOperationComment[codivby], "Divide first cube by value");
    EXPECT_STREQ(FullCubeOperationComment[coAbs], "Get absolute value of the first cube");
    // A grid with itself; division by a grid of zeros.
    for (auto t : {comin, cosqrmin, cominsqr}) {
        auto z = PerformOperation(*a, a.get(), {t, 0});
        for (double v : z->fValues) EXPECT_EQ(v, 0);
    }
    auto twice = PerformOperation(*a, a.get(), StandSumOperation());
    EXPECT_EQ(twice->fValues[3], 2 * a->fValues[3]);
    auto zeros = Grid(2, 0, 0, "Z");
    auto q = PerformOperation(*a, zeros.get(), {codiv, 0});
    EXPECT_NEAR(q->fValues[2], a->fValues[2] * 1e10, 1e-3);
}

TEST(GridArithmetic, ContainerOperationRefusesOtherLayoutsAndDivisionByZero) {
    TResultData d;
    auto add = [&](int n, double x0, const std::string& name) {
        TJobData& job = *d.NewJob();
        job.ftype = jtcube;
        job.fname = name;
        auto g = std::make_unique<TSurfGeometry>(&job);
        g->SetCubeCoords(x0, 0, 0, 1, 1, 1, n, n, n);
        for (double& v : g->fValues) v = 2;
        g->Name = name;
        job.fMainGeometry = std::move(g);
    };
    add(2, 0, "A");
    add(3, 0, "B");
    add(2, 0.5, "C");
    add(2, 0.00005, "D");
    EXPECT_EQ(AddCubeOperationJob(d, 0, 1, StandSumOperation()), "The cube sizes must be identical!");
    EXPECT_EQ(AddCubeOperationJob(d, 0, 2, StandSumOperation()), "The cube sizes must be identical!");
    EXPECT_EQ(AddCubeOperationJob(d, 0, 0, {codivby, 0}), DivideByZeroMessage);
    EXPECT_EQ(d.fjobscount, 4);
    EXPECT_EQ(AddCubeOperationJob(d, 0, 3, StandMultOperation()), "");
    ASSERT_EQ(d.fjobscount, 5);
    EXPECT_EQ(d.Job(4)->ftype, jtcube);
    EXPECT_EQ(d.Job(4)->fname, "A * D");
    const auto& r = static_cast<const TSurfGeometry&>(*d.Job(4)->fMainGeometry);
    EXPECT_EQ(r.fValues[0], 4);
    EXPECT_EQ(r.FParentJob, d.Job(4));
}

TEST(GridArithmetic, DialogRulesAndSelections) {
    TResultData d;
    d.NewJob()->fname = "not a grid";
    auto addgrid = [&](const std::string& name) {
        TJobData& job = *d.NewJob();
        job.ftype = jtcube;
        auto g = std::make_unique<TSurfGeometry>(&job);
        g->Name = name;
        job.fMainGeometry = std::move(g);
    };
    addgrid("A");
    TChooseOpState s;
    s.Fill(d);
    // One grid: both lists show it, both selections are its only item.
    EXPECT_EQ(s.names, std::vector<std::string>{"A"});
    EXPECT_EQ(s.first, 0);
    EXPECT_EQ(s.second, 0);
    addgrid("B");
    TChooseOpState two;
    two.Fill(d);
    EXPECT_EQ(two.first, 0);
    EXPECT_EQ(two.second, 1);
    int n1, n2;
    TCubeOperation op;
    std::string refusal;
    ASSERT_TRUE(two.Result(n1, n2, op, refusal));
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(n2, 2);
    EXPECT_EQ(op.operationtype, cosum);
    two.OperationChanged(codivby);
    EXPECT_TRUE(two.valueenabled);
    EXPECT_FALSE(two.secondenabled);
    EXPECT_EQ(two.valuelabel, "Divide by:");
    two.value = "0";
    EXPECT_FALSE(two.Result(n1, n2, op, refusal));
    EXPECT_EQ(refusal, DivideByZeroMessage);
    two.value = "abc";  // a number that does not convert is 0, refused the same way
    EXPECT_FALSE(two.Result(n1, n2, op, refusal));
    two.value = "2.5";
    ASSERT_TRUE(two.Result(n1, n2, op, refusal));
    EXPECT_EQ(op.value, 2.5);
    two.OperationChanged(comultby);
    EXPECT_EQ(two.valuelabel, "Multiply by:");
    two.OperationChanged(coAbs);
    EXPECT_FALSE(two.valueenabled);
    EXPECT_FALSE(two.secondenabled);
    two.OperationChanged(coave);
    EXPECT_TRUE(two.secondenabled);
}

// A job without atoms asks the view to step back; a grid job without atoms also centres it
// on the grid.
TEST(Grid, JobWithoutAtomsAsksTheViewToFrameItsGrid) {
    InitCurrentMolecule();
    TResultData data;
    TJobData& cube = *data.NewJob();
    cube.ftype = jtcube;
    auto g = std::make_unique<TSurfGeometry>(&cube);
    g->SetCubeCoords(1, 2, 3, 0.5, 0.5, 0.5, 5, 5, 5);
    g->existing = true;
    g->SourceCoords(0).Existing = true;
    cube.fMainGeometry = std::move(g);
    const TViewRequest r = cube.ApplyMainGeometry(CurrentMolecule(), 0);
    EXPECT_EQ(r.kind, TViewRequest::vrReset);
    ASSERT_TRUE(r.hascenter);
    EXPECT_NEAR(CoordsDist(r.center, TVect{2.25, 3.25, 4.25}), 0, 1e-12);
    // Laid out anew in its job, the grid is framed where it now lies.
    static_cast<TSurfGeometry&>(*cube.fMainGeometry).SetCubeCoords(-1, 0, 1, 1, 1, 1, 3, 3, 3);
    const TViewRequest moved = cube.ApplyMainGeometry(CurrentMolecule(), 0);
    ASSERT_TRUE(moved.hascenter);
    EXPECT_NEAR(CoordsDist(moved.center, TVect{0.5, 1.5, 2.5}), 0, 1e-12);

    TJobData& plain = *data.NewJob();
    TStepGeometry* step = plain.AddStep();
    EXPECT_EQ(plain.ApplyGeometry(CurrentMolecule(), step, 0).kind, TViewRequest::vrKeep) << "no coordinates: nothing to show";
    step->SourceCoords(0).Existing = true;
    const TViewRequest empty = plain.ApplyGeometry(CurrentMolecule(), step, 0);
    EXPECT_EQ(empty.kind, TViewRequest::vrStepBack);
    EXPECT_EQ(empty.fit, TViewRequest::fitIfPending) << "the view still fits first when it waits for a molecule";

    plain.fatoms.Add(8);
    step->SetSourceCoordsCount(0, 1);
    EXPECT_EQ(plain.ApplyGeometry(CurrentMolecule(), step, 0).kind, TViewRequest::vrKeep);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 1);
}
