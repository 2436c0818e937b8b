// The MO tables of Gaussian and GAMESS outputs: where they are, their extent,
// their kind and the sets made of them.
#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"
#include "registered_file_kinds.h"
#include "results/file_kind_registry.h"

namespace {

using orbtest::AddGamessTable;
using orbtest::GaussTable;

// The owner chain the readers need, without a file behind it. The order of the members matters:
// each one takes the address of an earlier one, and as members are destroyed in reverse, the list
// goes before the step, basis and job it points to.
struct TStepFixture {
    TJobData job{nullptr};
    TStepGeometry step{&job};
    TBasisData basis{&job};
    TOrbitalsMatrixList list{&step};
    TStepFixture() {
        TIntArray atoms;
        list.SetSourceData(&step, atoms, &basis);
    }
};

TEST(GaussOrbitalsTest, UnrestrictedTablesGiveAlphaAndBetaSets) {
    TParserList l = GaussTable(3, 7, "     Alpha Molecular Orbital Coefficients:");
    // The last argument is the text built so far, so the beta table is appended to the alpha one
    // and a single call has to find both.
    l = GaussTable(3, 7, "     Beta Molecular Orbital Coefficients:", l);
    TStepFixture f;
    f.list.FindReadGauss(l, 0, l.Count() - 1);
    ASSERT_EQ(f.list.FCount, 2);
    EXPECT_EQ(f.list.GetMatrix(0)->FSecName, "ALPHA SET");
    EXPECT_EQ(f.list.GetMatrix(1)->FSecName, "BETA SET");
    EXPECT_TRUE(f.list.GetMatrix(1)->FIsBeta);
    EXPECT_TRUE(f.list.GetMatrix(0)->FIsNormal && f.list.GetMatrix(1)->FIsNormal);
    EXPECT_EQ(f.list.GetMatrix(0)->FXCount, 7);
    EXPECT_EQ(f.list.GetMatrix(1)->FYCount, 3);
    // Both sets share one name and one line range. Lines are counted from 1 here, so the last
    // index, Count() - 1, shows as Count().
    EXPECT_EQ(f.list.FName, "\"Molecular Orbital Coefficients\" (alpha set, beta set) (lines 2-" +
                                std::to_string(l.Count()) + ")");
    EXPECT_EQ(f.list.GetMatrix(1)->MO(6).name, "Beta molecular orbital 7");
    EXPECT_TRUE(f.job.FHasOccupiedData);
    EXPECT_TRUE(f.list.OrbExisting());
}

TEST(GaussOrbitalsTest, LargeTableCountsAOsAndMOs) {
    const TParserList l = GaussTable(1234, 30);
    TStepFixture f;
    f.list.FindReadGauss(l, 0, l.Count() - 1);
    ASSERT_EQ(f.list.FCount, 1);
    EXPECT_EQ(f.list.GetMatrix(0)->FYCount, 1234);
    EXPECT_EQ(f.list.GetMatrix(0)->FXCount, 30);
    // The number is padded to the width of the largest, 30, hence two blanks; the seven MOs of the
    // test before need none.
    EXPECT_EQ(f.list.GetMatrix(0)->MO(8).name, "Molecular orbital  9");
    // The made-up coefficient is the AO number over 100 plus the MO index: 1234 / 100 + 29. A row
    // or column slipped anywhere in the blocks would change it.
    EXPECT_DOUBLE_EQ(f.list.GetMatrix(0)->Coef(1233, 29), 12.34 + 29);
}

TEST(GaussOrbitalsTest, NaturalOrbitalsAreNotCanonical) {
    const TParserList l = GaussTable(2, 4, "     Natural Orbital Coefficients:");
    TStepFixture f;
    f.list.FindReadGauss(l, 0, l.Count() - 1);
    ASSERT_EQ(f.list.FCount, 1);
    // The kind comes from the header line alone, the numbers below being of the same form as for
    // canonical MOs. It decides FIsNormal, FIsMCSCF and the wording of the names.
    EXPECT_FALSE(f.list.GetMatrix(0)->FIsNormal);
    EXPECT_TRUE(f.list.FIsMCSCF);
    EXPECT_EQ(f.list.GetMatrix(0)->MO(0).name, "Natural orbital 1");
    EXPECT_EQ(f.list.FName.rfind("\"Natural Orbital Coefficients\"", 0), 0u);
}

TEST(GaussOrbitalsTest, HeaderWithoutTableReadsNothing) {
    TParserList l;
    l.Add("     Molecular Orbital Coefficients:");
    l.Add(" (nothing follows)");
    TStepFixture f;
    f.list.FindReadGauss(l, 0, l.Count() - 1);
    EXPECT_EQ(f.list.FCount, 0);
    // The name is taken from the header even though no table follows, but without the line range.
    // A filled FName is thus no sign that sets exist; FCount is.
    EXPECT_EQ(f.list.FName, "\"Molecular Orbital Coefficients\"");
}

// ---- GAMESS

TParserList GamessUHF() {
    // The beta table is announced twice, by its BETA SET line and by another EIGENVECTORS line, as
    // in the alpha part. A reader going from marker to marker would count it once too often.
    TParserList l;
    l.Add("          EIGENVECTORS");
    l.Add("          ------------");
    AddGamessTable(l, 4, 4, 5);
    l.Add("");
    l.Add("  ----- BETA SET ----- ");
    l.Add("");
    l.Add("          EIGENVECTORS");
    l.Add("          ------------");
    // The last argument shifts the made-up numbers, so the first coefficient is 1.5 and not 1, and
    // the tests can tell from which table a set was filled.
    AddGamessTable(l, 4, 4, 5, 0.5);
    l.Add(" ...... END OF UHF CALCULATION ......");
    return l;
}

TEST(GamessOrbitalsTest, UhfTablesGiveAlphaAndBetaSets) {
    const TParserList l = GamessUHF();
    TStepFixture f;
    f.list.FindReadGamess(l, 0, l.Count() - 1);
    ASSERT_EQ(f.list.FCount, 2);  // the second EIGENVECTORS heads the beta table already read
    EXPECT_EQ(f.list.GetMatrix(0)->FSecName, "Alpha orbitals");
    EXPECT_EQ(f.list.GetMatrix(1)->FSecName, "Beta orbitals");
    EXPECT_TRUE(f.list.GetMatrix(1)->FIsBeta);
    EXPECT_DOUBLE_EQ(f.list.GetMatrix(1)->MO(0).Energy, -0.5);
    EXPECT_DOUBLE_EQ(f.list.GetMatrix(1)->Coef(0, 0), 1.5);
    EXPECT_EQ(f.list.GetMatrix(0)->MO(3).name, "Alpha molecular orbital 4");
    // The beta table's last line is taken one past its last AO row.
    EXPECT_EQ(f.list.FName, "Orbitals (lines 1-" + std::to_string(l.Count()) + ")");
    EXPECT_TRUE(f.list.OrbExisting());
}

TEST(GamessOrbitalsTest, SevenColumnsPerBlock) {
    TParserList l;
    l.Add("          MOLECULAR ORBITALS");
    AddGamessTable(l, 9, 16, 7);
    l.Add(" ...... END OF PROPERTY EVALUATION ......");
    TStepFixture f;
    f.list.FindReadGamess(l, 0, l.Count() - 1);
    // The count of columns is found from the table and not given. With seven per block the 16 MOs
    // come in blocks of 7, 7 and 2, and MO index 8, checked below, lies in the second block.
    EXPECT_EQ(f.list.FFormatColCount, 7);
    ASSERT_EQ(f.list.FCount, 1);
    EXPECT_EQ(f.list.GetMatrix(0)->FXCount, 16);  // 2 points on the last row + 7 x 2
    EXPECT_EQ(f.list.GetMatrix(0)->FYCount, 9);
    EXPECT_DOUBLE_EQ(f.list.GetMatrix(0)->Coef(8, 8), 1.008);
    EXPECT_EQ(f.list.FName.rfind("\"MOLECULAR ORBITALS\" (lines 1-", 0), 0u);
}

TEST(GamessOrbitalsTest, TableEndedByEndOfLineWithoutBlank) {
    TParserList l;
    l.Add("          EIGENVECTORS");
    AddGamessTable(l, 3, 2, 5);
    l.Add(" ...... END OF RHF CALCULATION ......");
    l.Add("");
    TStepFixture f;
    int x = 0, y = 0, last = 0;
    // The method is called directly here, without FindReadGamess to find the column count, so it
    // is set by hand.
    f.list.FFormatColCount = 5;
    // Index 5 is the first AO row. Three rows make 5, 6 and 7, and the count has to stop at the
    // END OF line at once, since no blank line separates it from the table. The sizes and the last
    // row come back through the three references.
    ASSERT_TRUE(f.list.GetGamessSectionXYCount(l, 5, l.Count() - 1, x, y, last));
    EXPECT_EQ(y, 3);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(last, 7);
}

TEST(GamessOrbitalsTest, LocalizedByPopulationMethodOnlyReadsNothing) {
    TParserList l;
    // This title begins with MOLECULAR ORBITALS, which on its own heads a table that is read, as
    // in the seven-column test. The longer wording must keep the table below it from being taken
    // for canonical MOs.
    l.Add("          MOLECULAR ORBITALS LOCALIZED BY THE POPULATION METHOD");
    AddGamessTable(l, 3, 3, 5);
    TStepFixture f;
    f.list.FindReadGamess(l, 0, l.Count() - 1);
    EXPECT_EQ(f.list.FCount, 0);
    EXPECT_FALSE(f.list.OrbExisting());
}

TEST(GamessOrbitalsTest, NaturalOrbitalsInAOBasisReplaceTheSetsBefore) {
    TParserList l;
    l.Add("          EIGENVECTORS");
    AddGamessTable(l, 3, 3, 5);
    l.Add("");
    l.Add("          NATURAL ORBITALS IN ATOMIC ORBITAL BASIS");
    AddGamessTable(l, 3, 3, 5, 0.25);
    l.Add("");
    TStepFixture f;
    f.list.FindReadGamess(l, 0, l.Count() - 1);
    // Both tables are readable, but the natural orbitals take the place of the set before them and
    // are not added to it. The shifted table is the one that stays.
    ASSERT_EQ(f.list.FCount, 1);
    EXPECT_EQ(f.list.GetMatrix(0)->FSecName, "NATURAL ORBITALS IN ATOMIC ORBITAL BASIS");
    EXPECT_FALSE(f.list.GetMatrix(0)->FIsNormal);
    EXPECT_EQ(f.list.GetMatrix(0)->MO(0).name, "Natural orbital 1");
}

TEST(GamessOrbitalsTest, BoysAndInitialGuessSets) {
    TParserList l;
    l.Add("                              INITIAL GUESS ORBITALS GENERATED BY HUCKEL   ROUTINE.");
    AddGamessTable(l, 2, 2, 5);
    l.Add("");
    l.Add("          BOYS ORBITAL LOCALIZATION");
    // Two lines announce the one Boys table; it must give one set, named after this second line
    // without its ARE.
    l.Add("          THE BOYS LOCALIZED ORBITALS ARE");
    AddGamessTable(l, 2, 2, 5);
    l.Add("");
    TStepFixture f;
    f.list.FindReadGamess(l, 0, l.Count() - 1);
    ASSERT_EQ(f.list.FCount, 2);
    EXPECT_TRUE(f.list.GetMatrix(0)->FIsInitial);
    // A guess is still marked normal: FIsInitial alone separates it from converged MOs, so code
    // that wants the latter has to test both flags.
    EXPECT_TRUE(f.list.GetMatrix(0)->FIsNormal);
    EXPECT_EQ(f.list.GetMatrix(0)->MO(1).name, "Initial molecular orbital 2");
    EXPECT_FALSE(f.list.GetMatrix(1)->FIsNormal);
    EXPECT_EQ(f.list.GetMatrix(1)->FSecName, "THE BOYS LOCALIZED ORBITALS");
    EXPECT_EQ(f.list.GetMatrix(1)->MO(1).name, "Boys localized orbital 2");
    EXPECT_EQ(f.list.GetMatrix(1)->MO(1).briefname, "boys localized orbital 2");
    // Two sets do not imply alpha and beta. Here they are a guess and a localized set, and no
    // total SCF density may be offered from them.
    EXPECT_FALSE(f.list.CanComputeSumSCFDensity());
}

TEST(GamessOrbitalsTest, McscfNaturalAndOptimizedOrbitals) {
    TParserList l;
    l.Add("          MCSCF NATURAL ORBITALS");
    AddGamessTable(l, 3, 3, 5);
    l.Add("");
    l.Add("          MCSCF OPTIMIZED ORBITALS");
    AddGamessTable(l, 3, 3, 5, 0.5);
    l.Add("");
    TStepFixture f;
    f.list.FindReadGamess(l, 0, l.Count() - 1);
    ASSERT_EQ(f.list.FCount, 2);
    EXPECT_EQ(f.list.GetMatrix(0)->FSecName, "MCSCF NATURAL ORBITALS");
    EXPECT_EQ(f.list.GetMatrix(1)->FSecName, "MCHF OPTIMIZED ORBITALS");
    EXPECT_EQ(f.list.GetMatrix(1)->MO(2).name, "Optimized orbital 3");
    // The value 1.5 belongs to the shifted table, which shows that the second set was filled from
    // its own heading and is not a repeat of the first.
    EXPECT_DOUBLE_EQ(f.list.GetMatrix(1)->Coef(0, 0), 1.5);
    EXPECT_FALSE(f.list.GetMatrix(0)->FIsNormal || f.list.GetMatrix(1)->FIsNormal);
    EXPECT_TRUE(f.list.FIsMCSCF);
    EXPECT_TRUE(f.job.FHasOccupiedData);
    EXPECT_EQ(f.list.FName.rfind("\"MCSCF ORBITALS\"", 0), 0u);
}

TEST(GamessOrbitalsTest, SolventModelOrbitalsAreReadOnce) {
    TParserList l;
    // The solvent line and the EIGENVECTORS line below it both lead to the same table. Read from
    // each, it would give two equal sets, which could pass for alpha and beta.
    l.Add("               POLARISABLE CONTINUUM MODEL");
    l.Add("          EIGENVECTORS");
    AddGamessTable(l, 2, 2, 5);
    l.Add("");
    TStepFixture f;
    f.list.FindReadGamess(l, 0, l.Count() - 1);
    ASSERT_EQ(f.list.FCount, 1);  // the EIGENVECTORS marker is not read a second time
    const TOrbitalsMatrix& m = *f.list.GetMatrix(0);
    EXPECT_EQ(m.FSecName, "Molecular orbitals");
    EXPECT_TRUE(m.FIsNormal);
    EXPECT_EQ(m.MO(1).name, "Molecular orbital 2");
    EXPECT_EQ(m.MO(1).briefname, "molecular orbital 2");
    EXPECT_TRUE(f.job.FHasOccupiedData);
}

TEST(GamessOrbitalsTest, PipekMezeyOrbitalsAreNotCanonical) {
    TParserList l;
    l.Add("          THE PIPEK-MEZEY POPULATION LOCALIZED ORBITALS ARE");
    AddGamessTable(l, 2, 2, 5);
    l.Add("");
    TStepFixture f;
    // Set beforehand so that the test can see the reader clear it: localized orbitals have no
    // occupations to offer, and a flag left from an earlier table would claim them.
    f.job.FHasOccupiedData = true;
    f.list.FindReadGamess(l, 0, l.Count() - 1);
    ASSERT_EQ(f.list.FCount, 1);
    EXPECT_FALSE(f.list.GetMatrix(0)->FIsNormal);
    EXPECT_EQ(f.list.GetMatrix(0)->MO(0).name, "Pipek-Mezey population localiZed orbital 1");
    EXPECT_FALSE(f.job.FHasOccupiedData);
    EXPECT_EQ(f.list.FName.rfind("PIPEK-MEZEY POPULATION LOCALIZED ORBITALS (lines 1-", 0), 0u);
}

TEST(GamessOrbitalsTest, QdptStatesAppendOccupationSets) {
    TParserList l;
    for (int st = 1; st <= 2; ++st) {
        l.Add(" ZERO-ORDER PROPERTIES FOR STATE #   " + std::to_string(st));
        l.Add("          ZERO-ORDER QDPT NATURAL ORBITALS");
        AddGamessTable(l, 2, 2, 5, st);
        l.Add("");
    }
    TStepFixture f;
    // The heading of state 2 is where the text is cut. The first range ends one line before it, so
    // each call sees one state.
    const int second = l.FindCopyFromTo("ZERO-ORDER PROPERTIES FOR STATE #", 2, 1, l.Count() - 1);
    f.list.FindReadAddGamessQDPT(l, 0, second - 1);
    // This call appends to the list and keeps the set of state 1, which is why the states can be
    // read one range at a time.
    f.list.FindReadAddGamessQDPT(l, second, l.Count() - 1);
    ASSERT_EQ(f.list.FCount, 2);
    const TOrbitalsMatrix& s2 = *f.list.GetMatrix(1);
    EXPECT_EQ(s2.FSecName, "State 2 QDPT Natural Orbitals");
    EXPECT_EQ(s2.MO(0).name, "State 2 QDPT natural orbital 1");
    EXPECT_EQ(s2.MO(0).briefname, "state 2 qdpt natural orbital 1");
    // The numbers above the columns, which the other GAMESS tables give as energies, are
    // occupations in a QDPT table. They must go to OccupiedVal and leave the MOs without an
    // energy.
    EXPECT_FALSE(s2.MO(0).HasEnergy);
    EXPECT_TRUE(s2.MO(0).HasOccupiedVal);
    EXPECT_DOUBLE_EQ(s2.MO(0).OccupiedVal, 1.0);
    EXPECT_TRUE(f.job.FHasOccupiedData);
}

// The kinds name their orbital readers: the QDPT states of GAMESS and the sets of a formatted
// checkpoint are read through the entries, and a kind without such a reader reads none.
TEST(GamessOrbitalsTest, KindsNameTheirStateAndCheckpointOrbitalReaders) {
    TParserList l;
    l.Add(" ZERO-ORDER PROPERTIES FOR STATE #   1");
    l.Add("          ZERO-ORDER QDPT NATURAL ORBITALS");
    AddGamessTable(l, 2, 2, 5, 1);
    l.Add("");
    TStepFixture f;
    // A kind without a state reader answers false and leaves the list untouched, so the caller can
    // tell this from a table that was not found.
    EXPECT_FALSE(ReadStateOrbitalsOfKind(jftOrca, f.list, l, 0, l.Count() - 1));
    EXPECT_EQ(f.list.FCount, 0);
    EXPECT_TRUE(ReadStateOrbitalsOfKind(jftGamess, f.list, l, 0, l.Count() - 1));
    ASSERT_EQ(f.list.FCount, 1);
    EXPECT_EQ(f.list.GetMatrix(0)->FSecName, "State 1 QDPT Natural Orbitals");

    QV_REQUIRE_TESTDATA("gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk");
    // The file is read afresh on each call because the reader is looked up while reading. The null
    // test on forbitals comes first, as a geometry may have no list at all.
    const auto orbitalsread = [] {
        const auto data = orbtest::ReadFile("gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk");
        return data->fjobscount == 1 && data->Job(0)->fMainGeometry->forbitals &&
               data->Job(0)->fMainGeometry->forbitals->OrbExisting();
    };
    EXPECT_TRUE(orbitalsread());
    // A copy by value, not the pointer: the entry in the registry is about to be replaced, and
    // this copy is what restores it.
    const TFileKind fch = *FindFileKind(jftFCH);
    TFileKind without = fch;
    without.fchOrbitalsReader = nullptr;
    qvtest::PutFileKind(without);
    // EXPECT and not ASSERT, since a failure must not leave the test before the entry is put back.
    // The registry is shared, and later tests in the same run would otherwise get no checkpoint
    // orbitals.
    EXPECT_FALSE(orbitalsread());
    qvtest::PutFileKind(fch);
    EXPECT_TRUE(orbitalsread());
}

// ---- Real outputs

// GAMESS prints the orbitals of the first step and of the optimised structure.
TEST(GamessOrbitalsTest, OptimisationHasOrbitalsWhereTheyArePrinted) {
    QV_REQUIRE_TESTDATA("gamess/cclib__basicGAMESS-US2018--dvb_gopt_a.out");
    const auto data = orbtest::ReadFile("gamess/cclib__basicGAMESS-US2018--dvb_gopt_a.out");
    const TJobData& job = *data->Job(0);
    ASSERT_EQ(job.GeometriesCount(), 7);
    for (int i = 0; i < job.GeometriesCount(); ++i)
        EXPECT_EQ(orbtest::Orbitals(*job.Step(i))->OrbExisting(), i == 0) << i;
    const TOrbitalsMatrixList& last = *orbtest::Orbitals(*job.fMainGeometry);
    ASSERT_TRUE(last.OrbExisting());
    EXPECT_EQ(last.GetMatrix(0)->FXCount, 45);  // the occupied MOs and ten virtual ones
    // A set can be usable and still incomplete: OrbExisting holds with 45 MOs, while
    // HasAllOrbitals does not. Code that needs all the virtual MOs has to ask the second question.
    EXPECT_FALSE(last.HasAllOrbitals());
}

TEST(GaussOrbitalsTest, LogsWithoutAPrintedBasisHaveNoSets) {
    for (const char* f : {"gaussian/cclib__basicGaussian09--dvb_un_sp.log", "gaussian/cclib__dvb_eomccsd.log"}) {
        QV_REQUIRE_TESTDATA(f);
        const auto data = orbtest::ReadFile(f);
        std::string m;
        // True means there is something to report, and m then holds the text shown to the user.
        EXPECT_TRUE(data->GetOrbitalsErrorString(m)) << f;
        EXPECT_EQ(m, "Could not read orbitals properly (probably the basis set is not printed in the file).") << f;
        for (int j = 0; j < data->fjobscount; ++j) {
            const TOrbitalsMatrixList* l = orbtest::Orbitals(*data->Job(j)->fMainGeometry);
            // A missing list and a list without usable sets both count as no orbitals, so the
            // pointer is tested before it is used.
            EXPECT_TRUE(!l || !l->OrbExisting()) << f;
        }
    }
}

} // namespace
