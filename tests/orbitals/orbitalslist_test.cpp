// The orbital set list of a step: binding, existence, the set queries, the
// 200-set limit and copies with Cartesian conversion.
#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"

namespace {

struct TFlags {
    bool normal, beta, initial;
};

void MakeSets(TOrbitalsMatrixList& l, std::initializer_list<TFlags> sets) {
    l.SetCount(int(sets.size()));
    int k = 0;
    for (const TFlags& f : sets) {
        TOrbitalsMatrix& m = *l.GetMatrix(k++);
        m.SetCount(2, 2);
        m.MatExisting = true;
        m.FIsNormal = f.normal;
        m.FIsBeta = f.beta;
        m.FIsInitial = f.initial;
    }
}

TEST(OrbitalsListTest, QueriesOverSetKinds) {
    TBasisData basis(nullptr);
    TOrbitalsMatrixList l(nullptr);
    l.UpdateExisting();
    EXPECT_FALSE(l.OrbExisting());
    EXPECT_EQ(l.GetNormalMatrixesCount(), 0);
    EXPECT_FALSE(l.HasNormalOrbitals());

    MakeSets(l, {{false, false, false}});  // natural orbitals only
    EXPECT_EQ(l.GetUsualMatrixesCount(), 0);
    EXPECT_EQ(l.GetNormalMatrixesCount(), 1);

    MakeSets(l, {{true, false, false}, {true, true, false}, {false, false, false}, {false, true, false}});
    EXPECT_EQ(l.GetUsualMatrixesCount(), 2);
    EXPECT_FALSE(l.HasOnlyNormalOrbitals());
    EXPECT_TRUE(l.HasNormalOrbitals());
    int a = 0, b = 0;
    EXPECT_TRUE(l.GetNormalAplhaBetaOrbSectionNums(a, b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    MakeSets(l, {{true, false, false}, {true, true, false}, {true, false, false}});
    EXPECT_FALSE(l.HasNormalOrbitals());  // no total density from three canonical sets
    EXPECT_EQ(l.GetAllNormalMatrixesCount(), 3);

    MakeSets(l, {{true, false, true}});
    EXPECT_FALSE(l.CanComputeSumSCFDensity());
    MakeSets(l, {{true, false, false}});
    EXPECT_TRUE(l.CanComputeSumSCFDensity());
    EXPECT_TRUE(l.HasAllOrbitals());
    l.GetMatrix(0)->MO(0).orbnum = 5;  // printed from its 6th MO on
    EXPECT_FALSE(l.HasAllOrbitals());

    // Existence needs a basis set for every set.
    l.UpdateExisting();
    EXPECT_FALSE(l.OrbExisting());
    TIntArray atoms;
    l.SetSourceData(nullptr, atoms, &basis);
    l.UpdateExisting();
    EXPECT_TRUE(l.OrbExisting());
    EXPECT_EQ(l.GetMatrix(0)->FBasisData, &basis);
    EXPECT_EQ(l.GetMatrix(0)->FParentMatrixList, &l);
}

TEST(OrbitalsListTest, MoreThan200SetsAreRefused) {
    TJobData job(nullptr);
    TStepGeometry step(&job);
    TOrbitalsMatrixList l(&step);
    ASSERT_TRUE(l.AddCount(199));
    EXPECT_TRUE(l.AddCount(1));
    EXPECT_FALSE(job.FSignificantReadError);
    EXPECT_FALSE(l.AddCount(1));
    EXPECT_EQ(l.FCount, 200);
    EXPECT_TRUE(job.FSignificantReadError);
    l.SetCount(250);
    EXPECT_EQ(l.FCount, 200);
}

TEST(OrbitalsListTest, AssignConvertsOnlyWhenThereAreSphericalFunctions) {
    TBasisData cart(nullptr);
    TBasisShell& s = cart.AddFunc(1);
    s.PrimType = 2;
    s.prims[0] = {1, 1, 1};
    TOrbitalsMatrixList l(nullptr);
    TIntArray atoms;
    l.SetSourceData(nullptr, atoms, &cart);
    MakeSets(l, {{true, false, false}});
    l.GetMatrix(0)->SetCount(1, 6);
    l.GetMatrix(0)->MatExisting = true;
    l.UpdateExisting();
    l.AssignBasisData();
    TOrbitalsMatrixList copy(nullptr);
    copy.Assign(l, true);
    EXPECT_EQ(copy.FBasisData, &cart);
    EXPECT_FALSE(copy.FHasOwnBasisData);

    cart.Func(0).SetInternal(true);
    l.GetMatrix(0)->SetCount(1, 5);
    l.GetMatrix(0)->MatExisting = true;
    l.GetMatrix(0)->FBasisData = &cart;
    l.GetMatrix(0)->AssignBasisData();
    TOrbitalsMatrixList conv(nullptr);
    conv.Assign(l, true);
    ASSERT_TRUE(conv.FHasOwnBasisData);
    EXPECT_NE(conv.FBasisData, &cart);
    EXPECT_FALSE(conv.FBasisData->Func(0).finternal);
    EXPECT_EQ(conv.GetMatrix(0)->FYCount, 6);
    EXPECT_EQ(conv.GetMatrix(0)->FBasisData, conv.FBasisData);
}

} // namespace

namespace {

TEST(MOEnergiesByOrbitalsTest, TableFromTheCanonicalSets) {
    TResultData data;
    TJobData& job = *data.NewJob();
    TStepGeometry& step = *job.AddStep();
    TOrbitalsMatrixList& l = *orbtest::Orbitals(step);
    l.SetCount(2);
    const double occ[4] = {2, 2, 1, 0};
    for (int s = 0; s < 2; ++s) {
        TOrbitalsMatrix& m = *l.GetMatrix(s);
        m.SetCount(4, 4);
        m.FIsNormal = s == 0;  // the second set is not canonical
        for (int j = 0; j < 4; ++j) {
            m.MO(j).orbnum = j + 2;
            m.MO(j).HasEnergy = true;
            m.MO(j).Energy = -1.0 + j;
            m.MO(j).sym = "A";
            m.MO(j).HasOccupiedVal = true;
            m.MO(j).OccupiedVal = occ[j];
        }
    }
    step.UpdateMOEnergiesByOrbitals();
    ASSERT_TRUE(step.FHasMOEnergies);
    const TMOEnergies& e = step.FMOEnergies.Read();
    EXPECT_EQ(e.AlphaMOsCount(), 4);
    EXPECT_EQ(e.BetaMOsCount(), 0);
    EXPECT_EQ(e.AlphaOccMOsCount, 3);
    EXPECT_TRUE(e.IsROHF);  // one singly occupied MO
    EXPECT_EQ(e.SourceBetaOccMOsCount, 2);
    EXPECT_EQ(e.FirstAlphaMONum, 2);
    EXPECT_TRUE(e.HasSyms);
    EXPECT_DOUBLE_EQ(e.AlphaMOs[3], 2.0);
    // Without a first energy the set counts no MOs.
    l.GetMatrix(0)->MO(0).HasEnergy = false;
    step.UpdateMOEnergiesByOrbitals();
    EXPECT_EQ(step.FMOEnergies->AlphaMOsCount(), 0);
}

} // namespace
