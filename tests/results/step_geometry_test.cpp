#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "results/result_services.h"
#include "results_test_helpers.h"

namespace {
void SetBonds(TStepGeometry& g, std::initializer_list<std::tuple<int, int, double>> bonds) {
    g.SetBondsCount(static_cast<int>(bonds.size()));
    g.SetBondPropsCount(1, {"Bond order"});
    int i = 0;
    for (auto [a1, a2, order] : bonds) {
        g.FBonds[static_cast<size_t>(i)].atom1 = a1;
        g.FBonds[static_cast<size_t>(i)].atom2 = a2;
        g.FBondProps[0].values[static_cast<size_t>(i)] = order;
        ++i;
    }
}
} // namespace

TEST(GaussBriefBondsTest, MergesPairsListedTwice) {
    TStepGeometry g(nullptr);
    SetBonds(g, {{0, 1, 0.95}, {0, 1, 0.96}, {1, 2, 1.5}});
    g.RecountGaussBriefBonds();
    ASSERT_EQ(g.BriefBondsCount(), 2);
    EXPECT_EQ(g.FBonds[static_cast<size_t>(g.FBriefBonds[0])].bondtype, 0);
    EXPECT_EQ(g.FBonds[static_cast<size_t>(g.FBriefBonds[1])].bondtype, 0);
    EXPECT_TRUE(g.FHasDuplicatedBonds);

    struct Case {
        double o1, o2;
        int type;
    };
    for (const Case& c : {Case{1.5, 1.5, 2}, Case{0.4, 0.4, 4}, Case{1.5, 1.6, 2}}) {
        TStepGeometry h(nullptr);
        SetBonds(h, {{0, 1, c.o1}, {0, 1, c.o2}});
        h.RecountGaussBriefBonds();
        ASSERT_EQ(h.BriefBondsCount(), 1);
        EXPECT_EQ(h.FBonds[0].bondtype, c.type) << c.o1 << " " << c.o2;
    }
}

TEST(StepOrientTest, ApplyOrientAndStoredCoordinates) {
    TStepGeometry g(nullptr);
    TVectsArray coords;
    coords.Add(TVect{1, 2, 3});
    g.SetSourceCoords(0, coords);
    EXPECT_TRUE(g.ApplyOrient(0));
    EXPECT_FALSE(g.ApplyOrient(0)); // current and applied
    g.FOrientNotApplied = true;
    EXPECT_TRUE(g.ApplyOrient(0));
    EXPECT_FALSE(g.ApplyOrient(2));

    TVectsArray empty;
    g.SetSourceCoords(2, empty);
    EXPECT_TRUE(g.HasOrient(2));
    g.SetSourceCoordsCount(3, 0);
    EXPECT_FALSE(g.HasOrient(3));
}

TEST(StepPropsTest, FixedCountsAreKept) {
    TJobData job(nullptr);
    job.fatoms.Add(6);
    job.fatoms.Add(1);
    TStepGeometry& g = *job.fMainGeometry;
    g.Add(TVect{});
    g.Add(TVect{});
    for (int i = 0; i < 39; ++i) EXPECT_TRUE(g.AddProp("p" + std::to_string(i)));
    EXPECT_FALSE(g.AddProp("fortieth"));
    EXPECT_EQ(g.PropsCount(), 39);
    g.ClearProps();

    TDoubleArray three;
    for (double v : {1.0, 2.0, 3.0}) three.Add(v);
    EXPECT_FALSE(g.AddPropFromArray("charges", three));
    three.SetCount(2);
    EXPECT_TRUE(g.AddPropFromArray("charges", three));
    TIntArray layers;
    layers.Add(1);
    layers.Add(2);
    EXPECT_TRUE(g.AddPropFromIntArray("Oniom atom numbers", layers, true));
    EXPECT_TRUE(g.HasDifferentLayers());

    for (int i = 0; i < 10; ++i) EXPECT_TRUE(g.AddBondProp("b"));
    EXPECT_FALSE(g.AddBondProp("eleventh"));
}

TEST(StepWarningTest, BigDeExcitationsWarnAbove007) {
    for (auto [coef, warns] : {std::pair{0.07, false}, std::pair{0.0701, true}}) {
        TStepGeometry g(nullptr);
        g.FSpectrum->SetBandsCount(1);
        g.FSpectrum->AddSpectrum("Excitation energies");
        auto& band = g.FSpectrum->FSpectrums[0].Bands[0];
        band.Transitions = std::make_unique<std::vector<TTdTransitionRec>>();
        band.Transitions->push_back({1, false, 2, false, -coef, true});
        g.CheckBadExcitationsWithDeexShowWarning();
        ASSERT_EQ(g.Description.Count(), warns ? 2 : 0);
        if (warns) {
            EXPECT_EQ(g.Description.GetString(0),
                      "[Warning: the spectrum has big de-excitations (-0.0701). This can mean");
        }
    }
}

TEST(StepCrystalTest, DuplicateByOperations) {
    TStepGeometry g(nullptr);
    auto& c = *g.FAddCrystalData;
    c.CIFUniqueatoms = std::make_unique<TMolData>();
    for (int i = 0; i < 3; ++i) c.CIFUniqueatoms->AddAtom(6 + i, TVect{0.1 * i, 0, 0});
    for (int k = 0; k < 4; ++k) {
        TSymOpRec op;
        op.multx = {1, 0, 0};
        op.multy = {0, 1, 0};
        op.multz = {0, 0, 1};
        op.addx = 0.25 * k;
        c.symops.push_back(op);
    }
    g.DuplicateCrystData();
    ASSERT_EQ(c.CIFDuplicatedAtoms->FAtomsCount, 12);
    EXPECT_DOUBLE_EQ(c.CIFDuplicatedAtoms->FAtoms[2].Pos.x, 0.2);
    EXPECT_EQ(c.CIFDuplicatedAtoms->FAtomsAddData[5].OldNum, 2);
    c.symops.clear();
    g.DuplicateCrystData();
    EXPECT_EQ(c.CIFDuplicatedAtoms->FAtomsCount, 0);
}

TEST(MainGeometryTest, ExistingFollowsOrientationsZeroAndOne) {
    TMainGeometry g(nullptr);
    TVectsArray coords;
    coords.Add(TVect{});
    g.SetSourceCoords(1, coords);
    g.WatchExisting();
    EXPECT_TRUE(g.existing);
    g.Clear();
    g.SetSourceCoords(2, coords);
    g.SetSourceCoords(3, coords);
    g.SourceCoords(1).Existing = false;
    g.WatchExisting();
    EXPECT_FALSE(g.existing);
}

TEST(QMMMCoordsTest, FragmentCentresInBohrBecomeAngstrom) {
    char line1[80], line2[80];
    std::snprintf(line1, sizeof line1, "%-16s%15.10f%15.10f%15.10f", " O1", 1.0, 0.0, 2.0);
    std::snprintf(line2, sizeof line2, "%-16s%15.10f%15.10f%15.10f", " H2", 0.0, 1.0, 0.0);
    TParserList list;
    restest::Fill(list, {"header", " COORDINATES OF FRAGMENT MULTIPOLE CENTERS (BOHR)", " NAME X Y Z", line1, line2, "",
                         "tail"});
    TJobData job(nullptr);
    job.FOrientsCount = 4;
    job.FQMMMCoordType = 1;
    job.SourceAtoms(2).atoms.Add(8);
    job.SourceAtoms(2).atoms.Add(1);
    TStepGeometry& g = *job.fMainGeometry;
    TVectsArray qm;
    qm.Add(TVect{5, 5, 5});
    g.SetSourceCoords(0, qm);
    EXPECT_FALSE(g.FindReadQMMMCoordsFromGamessList(list, 0, list.Count() - 1));
    ASSERT_TRUE(g.HasOrient(2));
    ASSERT_EQ(g.SourceCoords(2).Coords.size(), 2u);
    EXPECT_NEAR(g.SourceCoords(2).Coords[0].z, 2 * 0.529177249, 1e-12);
    ASSERT_EQ(g.SourceCoords(3).Coords.size(), 3u);
    EXPECT_DOUBLE_EQ(g.SourceCoords(3).Coords[0].x, 5.0);
    EXPECT_EQ(g.sourcelines.fcount, 2);

    job.FQMMMCoordType = 0; // another layout is expected: nothing is read
    TStepGeometry other(&job);
    other.FindReadQMMMCoordsFromGamessList(list, 0, list.Count() - 1);
    EXPECT_FALSE(other.HasOrient(2));
}

// A step whose stored orientation is its own coordinates keeps one copy of them; every way of
// changing the own coordinates afterwards must leave the stored orientation as it was read.
TEST(StepOrientTest, StoredOrientationOfOwnCoordinatesSurvivesEveryWriter) {
    const std::vector<TVect> read = {{1, 2, 3}, {4, 5, 6}};
    struct Case {
        const char* name;
        void (*change)(TStepGeometry&);
    };
    const Case cases[] = {
        {"index", [](TStepGeometry& g) { g[0] = TVect{9, 9, 9}; }},
        {"SetVect", [](TStepGeometry& g) { g.SetVect(1, TVect{9, 9, 9}); }},
        {"Add", [](TStepGeometry& g) { g.Add(TVect{9, 9, 9}); }},
        {"SetCount", [](TStepGeometry& g) { g.SetCount(1); }},
        {"MultVects", [](TStepGeometry& g) { g.MultVects(2); }},
        {"RotateVects", [](TStepGeometry& g) { g.RotateVects(TRotMatrix{0, 1, 0, -1, 0, 0, 0, 0, 1}); }},
        {"RemoveLast", [](TStepGeometry& g) { g.RemoveLast(); }},
        {"Assign", [](TStepGeometry& g) { g.Assign(TVectsArray()); }},
    };
    for (const Case& c : cases) {
        TStepGeometry g(nullptr);
        for (const TVect& v : read) g.Add(v);
        g.SetSourceCoords(0, g);
        EXPECT_TRUE(g.HasOrient(0)) << c.name;
        c.change(g);
        const std::vector<TVect>& kept = std::as_const(g).SourceCoords(0).Coords;
        ASSERT_EQ(kept.size(), read.size()) << c.name;
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_TRUE(kept[i].x == read[i].x && kept[i].y == read[i].y && kept[i].z == read[i].z) << c.name << " " << i;
        // Applying the orientation again brings the read coordinates back.
        g.FOrientNotApplied = true;
        EXPECT_TRUE(g.ApplyOrient(0)) << c.name;
        ASSERT_EQ(g.fcount, 2) << c.name;
        EXPECT_EQ(g.GetVect(1).z, 6) << c.name;
    }
}

// Switching between a stored orientation and the shared one, and reading the shared one as a
// molecule, give the coordinates each orientation was given.
TEST(StepOrientTest, SwitchingOrientationsKeepsTheSharedOne) {
    TJobData job(nullptr);
    for (int e : {8, 1}) job.fatoms.Add(e);
    job.SourceAtoms(1).atoms.Assign(job.fatoms);
    TStepGeometry& g = *job.AddStep();
    g.Add(TVect{0, 0, 0});
    g.Add(TVect{0.96, 0, 0});
    job.ftype = jtopt;
    job.UnderAssignCoords();
    TVectsArray standard;
    standard.Add(TVect{0, 0, 1});
    standard.Add(TVect{0, 0, 1.96});
    g.SetSourceCoords(1, standard);
    std::unique_ptr<TMolData> shared(g.GetMolData_WithoutBonds(0));
    ASSERT_EQ(shared->FAtomsCount, 2);
    EXPECT_EQ(shared->FAtoms[1].Pos.x, 0.96);
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(g.ApplyOrient(1));
        EXPECT_EQ(g.GetVect(1).z, 1.96);
        EXPECT_TRUE(g.ApplyOrient(0));
        EXPECT_EQ(g.GetVect(1).x, 0.96);
        EXPECT_EQ(g.GetVect(1).z, 0);
    }
    EXPECT_EQ(std::as_const(g).SourceCoords(0).Coords.size(), 2u);
    EXPECT_EQ(std::as_const(g).SourceCoords(1).Coords[1].z, 1.96);
}

namespace {
bool AnyRecordMade(const TStepGeometry& g) {
    return g.FSourceCoords.Allocated() || g.FCrystalData.Allocated() || g.FAddCrystalData.Allocated() ||
           g.FMOEnergies.Allocated() || g.FSpectrum.Allocated() || g.FSCFCycles.Allocated() ||
           g.FSpheresData.Allocated() || g.FLambdas.Allocated() || g.forbitals.Made();
}
} // namespace

// A trajectory frame (coordinates, the read orientation sharing them, a name and an energy)
// makes none of the records it never fills; written records read back and Clear empties them.
TEST(StepRecordsTest, PlainFrameMakesNoRecordsAndWrittenOnesReadBack) {
    TStepGeometry g(nullptr);
    g.Add(TVect{1, 2, 3});
    g.SetSourceCoords(0, g);
    g.FHasEnergy = true;
    g.FEnergy = -1.5;
    g.Name = "frame";
    const TStepGeometry& cg = g;
    EXPECT_TRUE(g.HasOrient(0));
    EXPECT_FALSE(g.HasOrient(1));
    EXPECT_EQ(cg.FCrystalData->flatticevectscount, 0);
    EXPECT_EQ(cg.FMOEnergies->AlphaMOsCount(), 0);
    EXPECT_EQ(g.FSpectrum.Read().BandsCount(), 0);
    g.ApplyOrient(0);
    EXPECT_FALSE(AnyRecordMade(g));
    g.Clear();
    EXPECT_FALSE(AnyRecordMade(g));

    g.FCrystalData->flatticevectscount = 3;
    g.FCrystalData->flatticevects.vects[2] = TVect{0, 0, 12.5};
    g.SetMOEnergiesCount(2, 0);
    g.FMOEnergies->AlphaMOs = {-0.5, 0.25};
    g.SetScfCyclesCount(3);
    EXPECT_EQ(cg.FCrystalData->flatticevects.vects[2].z, 12.5);
    EXPECT_EQ(cg.FMOEnergies->AlphaMOsCount(), 2);
    EXPECT_EQ(cg.FMOEnergies->AlphaMOs[1], 0.25);
    EXPECT_EQ(cg.FSCFCycles->CyclesCount(), 3);
    g.Clear();
    EXPECT_EQ(cg.FMOEnergies->AlphaMOsCount(), 0);
    EXPECT_EQ(cg.FSCFCycles->CyclesCount(), 0);
}

// The slots of stored orientations: a slot sharing the step's coordinates exists without a
// record of its own, becomes a copy when written, and Clear keeps only the first slot's mark.
TEST(StepRecordsTest, SharedOrientationSlotWithoutRecord) {
    for (int orient : {MinOrient, 0, 2}) {
        TStepGeometry g(nullptr);
        g.Add(TVect{1, 2, 3});
        g.SetSourceCoords(orient, g);
        EXPECT_TRUE(g.HasOrient(orient)) << orient;
        EXPECT_FALSE(g.FSourceCoords.Allocated()) << orient;
        int count = 0;
        EXPECT_EQ(g.SourceCoordsData(orient, count)[0].y, 2) << orient;
        EXPECT_FALSE(g.FSourceCoords.Allocated()) << orient;
        g.SourceCoords(orient).AutoCalculateBonds = true;
        EXPECT_TRUE(g.HasOrient(orient)) << orient;
        EXPECT_EQ(std::as_const(g).SourceCoords(orient).Coords.size(), 1u) << orient;
        g.SetSourceCoords(orient, g);
        EXPECT_TRUE(std::as_const(g).SourceCoords(orient).AutoCalculateBonds) << orient;
        g.Clear();
        EXPECT_EQ(g.HasOrient(orient), orient == MinOrient) << orient;
    }
}

namespace {
class TStubOrbitals : public TStepOrbitalsBase {
public:
    explicit TStubOrbitals(TStepGeometry* owner) : FOwner(owner) { ++Made; }
    void Clear() override { ++Cleared; }
    bool OrbExisting() const override { return false; }
    TStepGeometry* FOwner;
    static inline int Made = 0;
    static inline int Cleared = 0;
};
} // namespace

// The orbital sets are made by the installed factory when first asked for, once, for their
// step; without a factory the step has none.
TEST(StepRecordsTest, OrbitalSetsMadeOnFirstUse) {
    const TCreateStepOrbitalsFunc saved = ResultServices().CreateStepOrbitals;
    ResultServices().CreateStepOrbitals = nullptr;
    {
        TStepGeometry g(nullptr);
        EXPECT_FALSE(g.forbitals);
        EXPECT_EQ(g.forbitals.get(), nullptr);
    }
    ResultServices().CreateStepOrbitals = [](TStepGeometry* parent) -> std::unique_ptr<TStepOrbitalsBase> {
        return std::make_unique<TStubOrbitals>(parent);
    };
    TStubOrbitals::Made = TStubOrbitals::Cleared = 0;
    {
        TStepGeometry g(nullptr);
        EXPECT_TRUE(g.forbitals);
        g.Clear();
        EXPECT_FALSE(g.forbitals.Made());
        EXPECT_EQ(TStubOrbitals::Made, 0);
        EXPECT_FALSE(g.forbitals->OrbExisting());
        TStepOrbitalsBase* first = g.forbitals.get();
        EXPECT_EQ(g.forbitals.get(), first);
        EXPECT_EQ(static_cast<TStubOrbitals*>(first)->FOwner, &g);
        EXPECT_EQ(TStubOrbitals::Made, 1);
        g.Clear();
        EXPECT_EQ(TStubOrbitals::Cleared, 1);
    }
    ResultServices().CreateStepOrbitals = saved;
}
