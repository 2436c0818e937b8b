// The minimal force field and the program's own optimiser (with a stand-in energy source and
// with real xtb).
#include "test_data.h"
#include "molecule/mol_data.h"
#include "molecule/bond_table.h"
#include "platform/notifier.h"
#include "platform/random.h"
#include "platform/ui/qt_process_runner.h"
#include "tools/xtb_optimiser.h"
#include "tools/mini_force_field.h"
#include "tools/xtb_driver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace molmech_test {

TMolData Pair(int z1, int z2, double dist, bool bonded) {
    TMolData m;
    m.AddAtom(z1, Vector(0, 0, 0));
    m.AddAtom(z2, Vector(dist, 0, 0));
    if (bonded) m.AddBond(btSingle, 0, 1);
    return m;
}

double Dist(const TMolMech& mm) { return CoordsDist(mm.FCoords[0], mm.FCoords[1]); }

} // namespace molmech_test

using namespace molmech_test;

TEST(MolMech, BondedAndUnbondedPairs) {
    qv::GetRandom().Seed(5);
    // Two bonded carbons relax to the standard C-C length (no repulsion between bonded atoms).
    TMolMech cc;
    cc.AssignAtoms(Pair(6, 6, 1.9, true));
    cc.SetSimpleParams();
    ASSERT_EQ(cc.FBonds.size(), 1u);
    EXPECT_FALSE(cc.FBonds[0].usek);
    cc.Optimize(2e-8, 0.2, {});
    EXPECT_NEAR(Dist(cc), StandardBondLength(6, 6, btSingle), 1e-4);

    // Two unbonded atoms are pushed apart.
    TMolMech apart;
    apart.AssignAtoms(Pair(6, 8, 1.2, false));
    apart.SetSimpleParams();
    ASSERT_EQ(apart.FBonds.size(), 1u);
    EXPECT_TRUE(apart.FBonds[0].usek);
    EXPECT_NEAR(apart.FBonds[0].k, 0.1 * 6 * 8, 1e-12);
    const long double e0 = apart.CalculateEnergy();
    apart.Optimize(2e-8, 0.2, {});
    EXPECT_GT(Dist(apart), 1.5);
    EXPECT_LT(apart.CalculateEnergy(), e0);
}

TEST(MolMech, StopKeepsTheCoordinatesReached) {
    qv::GetRandom().Seed(6);
    TMolMech mm;
    mm.AssignAtoms(Pair(6, 6, 2.5, true));
    mm.SetSimpleParams();
    int calls = 0;
    mm.Optimize(2e-8, 0.2, [&] { return ++calls == 3; });
    EXPECT_TRUE(mm.FStopped);
    EXPECT_EQ(calls, 3);
    // Moved towards the bond length, not back to the start and not finished.
    EXPECT_LT(Dist(mm), 2.5);
    EXPECT_GT(std::fabs(Dist(mm) - StandardBondLength(6, 6, btSingle)), 1e-4);
}

TEST(MolMech, StandardTableAndItsLookups) {
    TMMParams p;
    p.SetStandard();
    ASSERT_EQ(p.AtomsDataCount(), 105);
    EXPECT_NEAR(p.AtomsData[5].Charge, 1.8, 1e-12);
    const int ch = p.FindBondParam(6, 1, btSingle);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(p.BondsData[size_t(ch)].atomtype1, 1); // stored as (1, 6)
    EXPECT_EQ(p.BondsData[size_t(ch)].atomtype2, 6);
    EXPECT_EQ(p.FindBondParam(6, 1, btSingle), p.FindBondParam(1, 6, btSingle));
    EXPECT_EQ(p.FindAtomParam(8), 7);
    EXPECT_EQ(p.FindAtomParam(200), -1);

    // A bond of a pair without a standard length gets no stretching term.
    int z = 0;
    for (int k = 2; k <= 105 && !z; ++k)
        if (p.FindBondParam(k, k, btSingle) < 0) z = k;
    ASSERT_GT(z, 0);
    TMolMech mm;
    mm.AssignAtoms(Pair(z, z, 2.0, true));
    mm.FParams = p;
    mm.ApplyParams();
    EXPECT_TRUE(mm.FBonds.empty());
    TMolMech ch4;
    ch4.AssignAtoms(Pair(6, 1, 1.2, true));
    ch4.FParams = p;
    ch4.ApplyParams();
    ASSERT_EQ(ch4.FBonds.size(), 1u);
    EXPECT_NEAR(ch4.FBonds[0].re, StandardBondLength(6, 1, btSingle), 1e-12);
}

// ------------------------------------------------------------------ the optimiser

namespace molmech_test {

TMolData Water() {
    TMolData m;
    m.AddAtom(8, Vector(0, 0, 0.1173));
    m.AddAtom(1, Vector(0, 0.7572, -0.4692));
    m.AddAtom(1, Vector(0, -0.7572, -0.4692));
    return m;
}

// E = sum (x - t)^2 / 2 over all coordinates, t = 0; the gradient is scaled by gradscale.
struct Bowl {
    int calls = 0;
    double gradscale = 1;
    bool operator()(const TMolData& m, double& e, TVectsArray* g) {
        ++calls;
        e = 0;
        if (g) *g = TVectsArray();
        for (int i = 0; i < m.AtomsCount(); ++i) {
            const TVect p = m.Atom(i).Pos;
            e += 0.5 * ScalMult(p, p);
            if (g) g->Add(MultVect(p, gradscale));
        }
        return true;
    }
};

} // namespace molmech_test

TEST(BuiltInOptimiser, FirstStepOnlyComputesAndARejectedStepRestores) {
    qv::GetRandom().Seed(11);
    TMolMechProcessor p(0, 1, 1);
    p.TMolDataSource::Assign(Water());
    auto bowl = std::make_shared<Bowl>();
    bowl->gradscale = 3; // too long a step: x -> -2x
    p.Provider = [bowl](const TMolData& m, double& e, TVectsArray* g) { return (*bowl)(m, e, g); };
    EXPECT_FALSE(p.DoNextOptStepGradStopped());
    EXPECT_TRUE(p.FCurPointCalculated && p.FCurPointGradsCalculated);
    EXPECT_EQ(p.Atom(1).Pos.y, 0.7572); // nothing moved
    const double e0 = p.FCurEnergy;

    EXPECT_FALSE(p.DoNextOptStepGradStopped());
    EXPECT_EQ(p.Atom(1).Pos.y, 0.7572); // the rise was undone
    EXPECT_EQ(p.FCurEnergy, e0);
    EXPECT_NEAR(p.FGradK, 0.9, 1e-15);
    EXPECT_EQ(p.FCurGrads.Count(), 3);

    // The next step moves from there without recomputing the start point.
    const int calls = bowl->calls;
    p.FGradK = 1.0 / 3;
    EXPECT_TRUE(p.DoNextOptStepGradStopped()); // lands on the minimum: converged
    EXPECT_EQ(bowl->calls, calls + 1);
    EXPECT_NEAR(p.Atom(1).Pos.y, 0, 1e-12);
}

TEST(BuiltInOptimiser, ThresholdsRandomPhaseAndFailures) {
    qv::GetRandom().Seed(12);
    struct Case {
        int level;
        double threshold;
    } levels[] = {{0, 0.001}, {1, 1e-5}, {2, 1e-7}};
    for (const Case& c : levels) EXPECT_EQ(TMolMechProcessor(0, 1, c.level).cOptEndGradThreshold, c.threshold);

    // Tight: a largest component of 5e-7 does not end the optimisation.
    TMolMechProcessor tight(0, 1, 2);
    tight.AddAtom(1, Vector(1, 0, 0));
    tight.Provider = [](const TMolData& m, double& e, TVectsArray* g) {
        e = -m.Atom(0).Pos.x * 1e-9;
        if (g) *g = TVectsArray(), g->Add(Vector(-5e-7, 0, 0));
        return true;
    };
    tight.DoNextOptStepGradStopped();
    EXPECT_FALSE(tight.DoNextOptStepGradStopped());
    EXPECT_TRUE(tight.FSwitchedToRand);

    // Without rotatable bonds the random phase shifts every atom.
    TMolMechProcessor w(0, 1, 1);
    w.TMolDataSource::Assign(Water());
    w.FSwitchedToRand = true;
    w.PerformRandomRotation();
    for (int i = 0; i < 3; ++i) EXPECT_GT(CoordsDist(w.Atom(i).Pos, Water().Atom(i).Pos), 0) << i;

    // A failed computation stops it, and says so.
    TMolMechProcessor f(0, 1, 1);
    f.TMolDataSource::Assign(Water());
    f.Provider = [](const TMolData&, double&, TVectsArray*) { return false; };
    EXPECT_TRUE(f.DoNextOptStepAnyStopped());
    EXPECT_TRUE(f.FCalcFailed);
}

TEST(BuiltInOptimiser, ReachesXtbsOwnOptimisedEnergyOfWater) {
    qv::QtProcessRunner runner;
    qv::SetProcessRunner(&runner);
    qv::GetHeadlessNotifier().quiet = true;
    TProgComputator& c = ProgComputator();
    c.Prefs = TXtbPrefs{};
    c.FExeOverride.clear();
    if (c.ExeFile().empty()) qv::SetProcessRunner(nullptr);
    QV_REQUIRE_PROGRAM(!c.ExeFile().empty(), "xtb (Debian package xtb)");
    const std::unique_ptr<TMMGeomsTrajectory> own = c.DoOPtComputation(Water(), 0, 1, 2);
    ASSERT_TRUE(own && own->FCount() > 0);
    const double target = own->Item(own->FCount() - 1).FEnergy;

    qv::GetRandom().Seed(3);
    TMolMechProcessor p(0, 1, 1);
    p.TMolDataSource::Assign(Water());
    int steps = 0;
    while (!p.DoNextOptStepAnyStopped() && ++steps < 400) {
    }
    qv::SetProcessRunner(nullptr);
    EXPECT_FALSE(p.FCalcFailed);
    EXPECT_NEAR(p.FCurEnergy, target, 1e-4) << steps << " steps";
}
