#include <gtest/gtest.h>

#include "results/result_records.h"

TEST(TransitionsTest, SortedWithoutDeExcitations) {
    TTransDataRec band;
    EXPECT_EQ(band.GetTransitionsCount(), 0);
    band.Transitions = std::make_unique<std::vector<TTdTransitionRec>>();
    band.Transitions->push_back({1, false, 5, false, 0.3, false});
    band.Transitions->push_back({2, false, 6, false, -0.6, true});
    band.Transitions->push_back({3, false, 7, false, -0.5, false});
    EXPECT_EQ(band.GetSortedListOfTransitions(), (std::vector<int>{2, 0}));
}

TEST(SpectrumDataTest, DeExcitationsAndBands) {
    TSpectrumData s;
    double v = 0;
    EXPECT_FALSE(s.CheckIfHasBadDeescitations(v));
    s.AddSpectrum("a");
    s.AddSpectrum("b");
    s.SetBandsCount(5);
    EXPECT_EQ(s.FSpectrums[0].Bands.size(), 5u);
    EXPECT_EQ(s.FSpectrums[1].Bands.size(), 5u);
    auto& t = s.FSpectrums[0].Bands[1].Transitions;
    t = std::make_unique<std::vector<TTdTransitionRec>>();
    t->push_back({1, false, 2, false, 0.05, true});
    t->push_back({1, false, 3, false, -0.08, true});
    ASSERT_TRUE(s.CheckIfHasBadDeescitations(v));
    EXPECT_DOUBLE_EQ(v, -0.08);
    t->clear();
    t->push_back({1, false, 2, false, 0.07, true});
    EXPECT_FALSE(s.CheckIfHasBadDeescitations(v));
    for (int i = 0; i < 5; ++i) s.AddSpectrum("more");
    EXPECT_EQ(s.SpectrumsCount(), 7);
    s.Clear();
    EXPECT_EQ(s.SpectrumsCount(), 0);
    EXPECT_EQ(s.BandsCount(), 0);
}

TEST(CrystalDataTest, CellFromLatticeVectors) {
    TCrystalData c;
    c.flatticevectscount = 2;
    c.fCellLatVectsNonStandardForabc = false;
    c.UpdateABCParamsByLatticeVectors();
    EXPECT_FALSE(c.fhasabc);
    EXPECT_FALSE(c.fCellLatVectsNonStandardForabc);
    c.flatticevectscount = 3;
    c.flatticevects.vects = {TVect{5, 0, 0}, TVect{0, 5, 0}, TVect{0, 0, 5}};
    c.UpdateABCParamsByLatticeVectors();
    EXPECT_TRUE(c.fhasabc);
    EXPECT_DOUBLE_EQ(c.fcellabc.c, 5);
    c.flatticevects.vects[0] = TVect{0, 5, 0};
    c.UpdateABCParamsByLatticeVectors();
    EXPECT_FALSE(c.fhasabc);
    EXPECT_TRUE(c.fCellLatVectsNonStandardForabc);
}

TEST(ScanParamsTest, GrowsPastElevenParameters) {
    TScanParamsData p;
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(p.AddParam("R" + std::to_string(i)));
    EXPECT_TRUE(p.AddParam("twelfth"));
    EXPECT_EQ(p.ParamsCount(), 12);
    EXPECT_EQ(p.FParams[11].ParamName, "twelfth");
    TSpectrumData sp;
    sp.SetBandsCount(2);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(sp.AddSpectrum("S" + std::to_string(i)));
    EXPECT_EQ(sp.SpectrumsCount(), 9);
    EXPECT_EQ(sp.FSpectrums[8].Bands.size(), 2u);
    TAddCrystalData a, empty;
    a.symops.resize(2);
    a.Clear();
    a.AssignSymops(empty);
    EXPECT_EQ(a.SymOpsCount(), 0);
    EXPECT_TRUE(a.symops.empty());
}
