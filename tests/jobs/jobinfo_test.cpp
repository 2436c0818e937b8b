#include "jobs_test_helpers.h"
#include "foundation/streams.h"
#include "jobs/archived_job.h"
#include "results/file_kind_registry.h"
#include "molecule/current_molecule.h"
#include "installed_molecule.h"
#include "registered_file_kinds.h"

#include <gtest/gtest.h>

#include <random>

namespace jobinfo_test {

TEST(JobInfoTexts, EnergyTextsRoundHalvesToEven) {
    const struct {
        double energy;
        const char* text;
    } cases[] = {
        {-78.5874, "-0078.6"}, {-1234.5678, "-1234.6"}, {0.04, "+0000.0"}, {0, "+0000.0"},
        {-0.04, "0000.0"},     {-0.25, "-0000.2"},      {-0.35, "-0000.4"}, {12.25, "+0012.2"},
        {-99999.99, "-100000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(JobEnergyText(c.energy), c.text) << c.energy;
}

TEST(JobInfoTexts, DateChargeTypeAndMethodTexts) {
    TJobInfo j;
    j.AssignFields(jobstest::Ethylene());
    j.DateTime = 40973.75; // 2012-03-05 18:00
    j.UpdateAll();
    EXPECT_EQ(j.FilterData[fcDate], "2012/03/05");
    EXPECT_EQ(j.ChargeSpinText, "0,1");
    EXPECT_EQ(j.FilterData[fcChargeSpin], "0,1");
    EXPECT_EQ(j.FilterData[fcType], "Optimization");
    EXPECT_EQ(j.FilterData[fcEnergy], "-0078.6");
    EXPECT_EQ(j.FilterData[fcBrutto], "C2H4");
    EXPECT_EQ(j.BruttoText, "C2H4");
    EXPECT_EQ(j.ComplexBruttoText, "C2H4");
    EXPECT_EQ(j.StructureName, "C2H4"); // an empty name becomes the combined formula
    EXPECT_EQ(j.MethString, "B3LYP");
    EXPECT_EQ(j.BasString, "6-31G(d)");

    j.HasChargeSpin = false;
    j.HasEnergy = false;
    j.Optimized = false;
    j.MethodString = "B3LYP/6-31G(d)/Auto";
    j.UpdateAll();
    EXPECT_EQ(j.ChargeSpinText, "?,?");
    EXPECT_EQ(j.FilterData[fcChargeSpin], "?");
    EXPECT_EQ(j.FilterData[fcEnergy], "?");
    EXPECT_EQ(j.FilterData[fcType], "Optimization (incomplete)");
    EXPECT_EQ(j.MethString, "B3LYP");
    EXPECT_EQ(j.BasString, "6-31G(d)/Auto");

    j.MethodString = "PM6";
    j.JobType = jtfreq;
    j.UpdateAll();
    EXPECT_EQ(j.MethString, "PM6");
    EXPECT_EQ(j.BasString, "");
    EXPECT_EQ(j.FilterData[fcType], "Frequencies");
}

TEST(JobInfoTexts, CombinedFormulaListsUpToThreeFragments) {
    jobstest::UseFolders("jobinfo_fragments");
    TJobInfo j;
    j.AssignFields(jobstest::Water());
    const TJobInfoFields eth = jobstest::Ethylene();
    for (size_t i = 0; i < eth.Atoms.size(); ++i) {
        j.Atoms.push_back(eth.Atoms[i]);
        j.Coords.push_back(SumVects(eth.Coords[i], TVect{20, 0, 0}));
    }
    j.UpdateAll();
    EXPECT_EQ(j.BruttoText, "C2H6O");
    EXPECT_EQ(j.ComplexBruttoText, "H2O+C2H4");
    // Four separate atoms: the plain formula.
    TJobInfo a;
    a.Atoms = {10, 10, 18, 18};
    a.Coords = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
    a.UpdateAll();
    EXPECT_EQ(a.ComplexBruttoText, "Ar2Ne2");
    EXPECT_EQ(a.ComplexBruttoText, a.BruttoText);
    // A dummy atom apart adds no empty part.
    TJobInfo x;
    x.AssignFields(jobstest::Water());
    x.Atoms.push_back(0);
    x.Coords.push_back({9, 9, 9});
    x.UpdateAll();
    EXPECT_EQ(x.ComplexBruttoText, "H2O");
    // No atoms at all.
    TJobInfo none;
    none.UpdateAll();
    EXPECT_EQ(none.BruttoText, "");
    EXPECT_EQ(none.ComplexBruttoText, "");
}

TEST(JobInfoOrder, CanonicalOrderIsTheSameOnEveryRunAndSkipsDummies) {
    // Atoms at distances that fall on band edges, where the band comparison is not transitive.
    std::vector<int> atoms;
    std::vector<TVect> coords;
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0, 3);
    atoms.push_back(0); // a dummy first: the reference atom is the first real one
    coords.push_back({9, 9, 9});
    for (int i = 0; i < 60; ++i) {
        atoms.push_back(i % 3 == 0 ? 6 : 1);
        coords.push_back({u(gen), i % 5 * 0.075, 0});
    }
    const std::vector<int> first = CanonicalAtomOrder(atoms, coords);
    ASSERT_EQ(first.size(), 60u);
    EXPECT_EQ(atoms[first[0]], 1);
    for (int run = 0; run < 20; ++run) EXPECT_EQ(CanonicalAtomOrder(atoms, coords), first);
    for (size_t k = 1; k < first.size(); ++k) EXPECT_LE(atoms[first[k - 1]], atoms[first[k]]);

    EXPECT_EQ(CanonicalAtomOrder({0, 7, 0}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), std::vector<int>{1});
    EXPECT_TRUE(CanonicalAtomOrder({0, 0}, {{0, 0, 0}, {1, 1, 1}}).empty());
    // Same element: distance bands first, then record order within a band.
    EXPECT_EQ(CanonicalAtomOrder({1, 1, 1, 1}, {{0, 0, 0}, {1.0, 0, 0}, {0.5, 0, 0}, {0.55, 0, 0}}),
              (std::vector<int>{0, 2, 3, 1}));
}

TEST(JobInfoOrder, SimilarityWithinFifteenPercentAndNotBeyondSevenAngstrom) {
    jobstest::UseFolders("jobinfo_similar");
    TJobInfo a, b;
    a.AssignFields(jobstest::Ethylene(0, 0));
    b.AssignFields(jobstest::Ethylene(0, 0.05)); // C=C 1.33 -> 1.43: 7 %
    a.UpdateAll();
    b.UpdateAll();
    EXPECT_TRUE(a.StructSimilar(b.OrigAtoms, b.OrigCoords));
    b.AssignFields(jobstest::Ethylene(0, 0.2)); // 1.33 -> 1.73: 26 %
    b.UpdateAll();
    EXPECT_FALSE(a.StructSimilar(b.OrigAtoms, b.OrigCoords));

    // Two atoms far apart: distances beyond 7 A in both are not compared.
    TJobInfo far1, far2;
    far1.Atoms = far2.Atoms = {2, 2};
    far1.Coords = {{0, 0, 0}, {7.5, 0, 0}};
    far2.Coords = {{0, 0, 0}, {12, 0, 0}};
    far1.UpdateAll();
    far2.UpdateAll();
    EXPECT_TRUE(far1.StructSimilar(far2.OrigAtoms, far2.OrigCoords));
    far2.Coords = {{0, 0, 0}, {6.9, 0, 0}}; // 6.9 against 7.5: compared, 8 % apart
    far2.UpdateAll();
    EXPECT_TRUE(far1.StructSimilar(far2.OrigAtoms, far2.OrigCoords));
    far2.Coords = {{0, 0, 0}, {5, 0, 0}};
    far2.UpdateAll();
    EXPECT_FALSE(far1.StructSimilar(far2.OrigAtoms, far2.OrigCoords));

    // Other elements or counts are never similar; dummy-only records always are.
    TJobInfo w;
    w.AssignFields(jobstest::Water());
    w.UpdateAll();
    EXPECT_FALSE(a.StructSimilar(w.OrigAtoms, w.OrigCoords));
    TJobInfo d1, d2;
    d1.Atoms = {0, 0};
    d1.Coords = {{0, 0, 0}, {1, 0, 0}};
    d2.Atoms = {0};
    d2.Coords = {{5, 5, 5}};
    d1.UpdateAll();
    d2.UpdateAll();
    EXPECT_TRUE(d1.StructSimilar(d2.OrigAtoms, d2.OrigCoords));
}

// The layout of one record, byte by byte.
TEST(JobInfoFile, RecordLayoutMatchesTheHandComputedBytes) {
    TJobInfo j;
    j.JobNum = 1;
    j.Name = "A";
    j.StructureName = "W";
    j.DateTime = 0.5;
    j.SourceFile = "f";
    j.SourceBeg = 2;
    j.SourceLast = 3;
    j.FileType = jftGauss;
    j.JobType = jtopt;
    j.HasEnergy = true;
    j.Energy = -1.5;
    j.HasChargeSpin = true;
    j.Charge = -1;
    j.Spin = 2;
    j.Atoms = {8};
    j.Coords = {{0, 0, 1}};
    j.Description = {"not", "stored"};
    j.RouteSection = "#p";
    j.MethodString = "HF/STO-3G";
    j.Optimized = true;
    TMemoryStream s;
    j.AddToStream(s);
    const std::vector<std::uint8_t> expected = {
        1, 0, 0, 0,                                     // JobNum
        1, 0, 0, 0, 'A', 0,                             // Name
        1, 0, 0, 0, 'W', 0,                             // StructureName
        0, 0, 0, 0, 0, 0, 0xE0, 0x3F,                   // DateTime 0.5
        1, 0, 0, 0, 'f', 0,                             // SourceFile
        0,                                              // Zipped
        0, 0, 0, 0,                                     // ZipFile
        2, 0, 0, 0, 3, 0, 0, 0,                         // SourceBeg, SourceLast
        0, 1,                                           // FileType jftGauss, JobType optimisation
        1, 0, 0, 0, 0, 0, 0, 0xF8, 0xBF,                // HasEnergy, Energy -1.5
        1, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0,          // HasChargeSpin, Charge -1, Spin 2
        1, 0, 0, 0, 8, 0, 0, 0,                         // Atoms
        1, 0, 0, 0,                                     // Coords: count
        0, 0, 0, 0, 0, 0, 0, 0,                         // x
        0, 0, 0, 0, 0, 0, 0, 0,                         // y
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                   // z 1.0
        2, 0, 0, 0, '#', 0, 'p', 0,                     // RouteSection
        9, 0, 0, 0, 'H', 0, 'F', 0, '/', 0, 'S', 0, 'T', 0, 'O', 0, '-', 0, '3', 0, 'G', 0, // MethodString
        1,                                              // Optimized
    };
    EXPECT_EQ(s.Bytes(), expected);

    s.SetPosition(0);
    TJobInfo back;
    back.ReadFromStream(s);
    EXPECT_EQ(s.BytesLeft(), 0);
    EXPECT_TRUE(back.Description.empty());
    back.Description = j.Description;
    EXPECT_EQ(static_cast<const TJobInfoFields&>(back).MethodString, j.MethodString);
    TMemoryStream again;
    back.AddToStream(again);
    EXPECT_EQ(again.Bytes(), expected);
}

// A record keeps its file kind in one byte: a number of the table or of a kind added since
// reads back; a number that is no kind's makes the record unreadable.
TEST(JobInfoFile, KindsOfTheTableAndAddedKindsReadBack) {
    // The last numbers a kind may take: the program's added kinds count up from FirstAddedFileKind.
    const TJobFileType added = TJobFileType(LastAddedFileKind);
    const qvtest::TFileKindsKept kept;
    qvtest::PutFileKind({.kind = added, .name = "jftArchivedKind"});
    struct Case {
        int kind;
        bool reads;
    };
    for (const Case c : {Case{jftGauss, true}, Case{jftUnknown, true}, Case{int(added), true},
                         Case{int(added) - 1, false}}) {
        TJobInfo j;
        j.AssignFields(jobstest::Water());
        j.FileType = TJobFileType(c.kind);
        TMemoryStream s;
        j.AddToStream(s);
        s.SetPosition(0);
        TJobInfo back;
        if (c.reads) {
            EXPECT_NO_THROW(back.ReadFromStream(s)) << c.kind;
            EXPECT_EQ(int(back.FileType), c.kind);
        } else {
            EXPECT_THROW(back.ReadFromStream(s), EQuorvantaError) << c.kind;
        }
    }
}

TEST(JobInfoMolecule, PutToMoleculeReplacesTheCurrentMoleculeWithBonds) {
    jobstest::UseFolders("jobinfo_molecule");
    InitCurrentMolecule();
    TJobInfo j;
    j.AssignFields(jobstest::Water());
    j.PutToMolecule(CurrentMolecule());
    ASSERT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "O");
    EXPECT_EQ(CurrentMolecule().BondsCount, 2);
    InitCurrentMolecule();
}

} // namespace jobinfo_test
