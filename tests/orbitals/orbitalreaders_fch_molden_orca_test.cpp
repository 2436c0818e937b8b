// The MO sets of formatted checkpoints, Molden [MO] sections and ORCA tables.
#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"
#include "orbitals/orbital_summary.h"
#include "results/fchk_sections.h"

namespace {

using orbtest::ListOf;

// ---- Formatted checkpoints

TEST(FchOrbitalsTest, RestrictedCheckpointNamesItsMOs) {
    // Checkpoint sets keep the section title as FSecName. MO indexes start at 0 while the names
    // count from 1, so with 35 occupied MOs index 35 is number 36, the first unoccupied one. The
    // number is padded to the widest in the set, hence the two blanks before 1, and briefname
    // differs from name in its small first letter.
    QV_REQUIRE_TESTDATA("gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk");
    const auto data = orbtest::ReadFile("gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk");
    const TOrbitalsMatrixList& l = *orbtest::Orbitals(*data->Job(0)->fMainGeometry);
    ASSERT_TRUE(l.OrbExisting());
    ASSERT_EQ(l.FCount, 1);
    EXPECT_TRUE(l.FIsGaussFCH);
    const TOrbitalsMatrix& m = *l.GetMatrix(0);
    EXPECT_EQ(m.FSecName, "Alpha MO coefficients");
    EXPECT_EQ(m.MO(0).name, "Molecular orbital  1 (Occ., E=-10.0202)");
    EXPECT_EQ(m.MO(35).name, "Molecular orbital 36 (Unocc., E=0.0374)");
    EXPECT_EQ(m.MO(0).briefname, "molecular orbital  1 (Occ., E=-10.0202)");
    EXPECT_EQ(m.GetOccupiedCount(), 35);
}

TEST(FchOrbitalsTest, WithoutElectronCountsNoMOIsOccupied) {
    // A minimal checkpoint: two basis functions and two energies need 2 x 2 = 4 coefficients, here
    // the unit matrix. There are no alpha or beta electron counts, and their absence must cost the
    // set its occupations but not its coefficients.
    TParserList list = ListOf({"title", "SP        RHF                                                         STO-3G",
                               "Number of basis functions                  I                2",
                               "Alpha Orbital Energies                     R   N=           2",
                               " -1.00000000E+00  1.00000000E+00",
                               "Alpha MO coefficients                      R   N=           4",
                               "  1.00000000E+00  0.00000000E+00  0.00000000E+00  1.00000000E+00"});
    TFCHReader r(list);
    TJobData job(nullptr);
    TStepGeometry step(&job);
    TOrbitalsMatrixList l(&step);
    l.ReadFCH(r);
    ASSERT_EQ(l.FCount, 1);
    EXPECT_TRUE(l.GetMatrix(0)->MatExisting);
    EXPECT_EQ(l.GetMatrix(0)->GetOccupiedCount(), 0);
    EXPECT_DOUBLE_EQ(l.GetMatrix(0)->Coef(1, 1), 1);
    // A coefficient section too short for the MOs leaves the set empty.
    list.SetString(5, "Alpha MO coefficients                      R   N=           3");
    // Three values cannot fill the 2 x 2 matrix. The text must agree with the N= 3 of the header
    // just changed, so that the count is what fails and not the parsing.
    list.SetString(6, "  1.00000000E+00  0.00000000E+00  0.00000000E+00");
    TFCHReader r2(list);
    // The same list is read again on purpose: the set from the first read must not survive as
    // usable. GetMatrix(0) stays valid to ask, so callers have to look at MatExisting or
    // OrbExisting and not at the pointer.
    l.ReadFCH(r2);
    EXPECT_FALSE(l.GetMatrix(0)->MatExisting);
    EXPECT_FALSE(l.OrbExisting());
}

// ---- Molden

TParserList MoldenMOs(std::initializer_list<std::pair<const char*, const char*>> spins_occs, int aos) {
    TParserList l;
    l.Add("[MO]");
    int k = 0;
    for (auto [spin, occ] : spins_occs) {
        l.Add(" Sym=  A1");
        // The digit is appended as text, giving -0.5, -0.6 and so on. This falls steadily for up
        // to five MOs; a sixth would read -0.10.
        l.Add(" Ene= -0." + std::to_string(5 + k));
        l.Add(std::string(" Spin= ") + spin);
        l.Add(std::string(" Occup= ") + occ);
        // Each AO of MO k gets the same value 0.1 * (k + 1), so a coefficient read back tells
        // which MO it came from. AO numbers start at 1, as the format has them.
        for (int i = 0; i < aos; ++i) l.Add("   " + std::to_string(i + 1) + "   " + std::to_string(0.1 * (k + 1)));
        ++k;
    }
    return l;
}

TEST(MoldenOrbitalsTest, AlphaThenBetaGivesTwoSets) {
    const TParserList l = MoldenMOs({{"Alpha", "1.0"}, {"Alpha", "0.0"}, {"Beta", "1.0"}, {"Beta", "0.0"}}, 3);
    TJobData job(nullptr);
    TStepGeometry step(&job);
    TOrbitalsMatrixList list(&step);
    list.ReadMolden(l, 0, l.Count() - 1);
    // The spins change once, from alpha to beta, which is what splits the section into two sets.
    ASSERT_EQ(list.FCount, 2);
    EXPECT_EQ(list.GetMatrix(1)->FSecName, "BETA SET");
    EXPECT_EQ(list.GetMatrix(1)->MO(0).orbnum, 2);  // numbered after the alpha MOs
    EXPECT_TRUE(list.GetMatrix(0)->MO(0).occupied);
    EXPECT_FALSE(list.GetMatrix(0)->MO(1).occupied);
    // The first beta MO is the third one written, k = 2, hence 0.1 * 3. The arguments of Coef are
    // AO first, then MO.
    EXPECT_DOUBLE_EQ(list.GetMatrix(1)->Coef(2, 0), 0.3);
    EXPECT_FALSE(job.FSignificantReadError);
}

TEST(MoldenOrbitalsTest, AlternatingSpinsStayOneSetWithOwnSpins) {
    const TParserList l = MoldenMOs({{"Alpha", "1.0"}, {"Beta", "0.5"}, {"Alpha", "0.0"}, {"Beta", "0.0"}}, 2);
    TJobData job(nullptr);
    TStepGeometry step(&job);
    TOrbitalsMatrixList list(&step);
    list.ReadMolden(l, 0, l.Count() - 1);
    // Splitting by spin would reorder interleaved MOs, so they stay in file order in one set and
    // each MO carries its own spin instead.
    ASSERT_EQ(list.FCount, 1);
    const TOrbitalsMatrix& m = *list.GetMatrix(0);
    EXPECT_TRUE(m.MO(1).HasMixedSpinData);
    EXPECT_TRUE(m.MO(1).MixedSpinDataBeta);
    EXPECT_FALSE(m.MO(1).occupied);  // 0.5 does not exceed 0.9
    TBasisData basis(&job);
    TBasisShell& s = basis.AddFunc(1);
    s.PrimType = 1;
    basis.FuncsCount();
    TIntArray atoms;
    TOrbitalsMatrixList two(&step);
    // Three AOs per MO this time, not two, to go with the single shell of the basis above; the
    // names are checked on a set that has its basis assigned.
    const TParserList l3 = MoldenMOs({{"Alpha", "1.0"}, {"Beta", "0.5"}, {"Alpha", "0.0"}}, 3);
    two.ReadMolden(l3, 0, l3.Count() - 1);
    // The geometry and basis have to be handed over before AssignMoldenBasisData, which works with
    // them.
    two.SetSourceData(&step, atoms, &basis);
    two.AssignMoldenBasisData();
    ASSERT_TRUE(two.OrbExisting());
    EXPECT_EQ(two.GetMatrix(0)->MO(0).name, "Alpha molecular orbital 1 (Occ., E=-0.5000)");
    // The number runs through the whole set and is not restarted per spin: the only beta MO is
    // second in the file and is called 2.
    EXPECT_EQ(two.GetMatrix(0)->MO(1).name, "Beta molecular orbital 2 (Unocc., E=-0.6000)");
}

TEST(MoldenOrbitalsTest, ShortCoefficientListMarksTheJob) {
    TParserList l = MoldenMOs({{"Alpha", "2.0"}, {"Alpha", "0.0"}}, 3);
    // The last MO now has two of its three coefficients. They are still numbered 1 and 2 without a
    // gap, unlike the sparse table in the next test, so this counts as a damaged file.
    l.Delete(l.Count() - 1);
    TJobData job(nullptr);
    TStepGeometry step(&job);
    TOrbitalsMatrixList list(&step);
    list.ReadMolden(l, 0, l.Count() - 1);
    EXPECT_TRUE(job.FSignificantReadError);
}

// CP2K leaves out the zero coefficients: each goes to the AO its line names.
TEST(MoldenOrbitalsTest, SparseCoefficientsGoToTheirAOs) {
    TParserList l = ListOf({"[MO]", "Ene= -0.9", "Spin= Alpha", "Occup= 2.0", "     1  0.7", "     4  0.2",
                            "Ene= -0.4", "Spin= Alpha", "Occup= 2.0", "     2 -0.7", "     3  0.1"});
    TJobData job(nullptr);
    TStepGeometry step(&job);
    TOrbitalsMatrixList list(&step);
    list.ReadMolden(l, 0, l.Count() - 1);
    ASSERT_EQ(list.FCount, 1);
    const TOrbitalsMatrix& m = *list.GetMatrix(0);
    // Each MO lists two coefficients, yet the matrix must reach AO 4, the highest number named.
    ASSERT_EQ(m.FYCount, 4);
    EXPECT_DOUBLE_EQ(m.Coef(3, 0), 0.2);
    // AO 2 has no line under the first MO, so its place must read as zero and not take the next
    // value listed.
    EXPECT_DOUBLE_EQ(m.Coef(1, 0), 0);
    EXPECT_DOUBLE_EQ(m.Coef(2, 1), 0.1);
    EXPECT_FALSE(job.FSignificantReadError);
    // An AO number far beyond the lines written is no table.
    l.SetString(5, " 999999999  0.2");
    // The huge number must be refused before a matrix of that size is made. Reading into the same
    // list also shows that the set from the first read is dropped.
    list.ReadMolden(l, 0, l.Count() - 1);
    EXPECT_EQ(list.FCount, 0);
    EXPECT_TRUE(job.FSignificantReadError);
}

TEST(MoldenOrbitalsTest, UnreadableEnergyLeavesNoOrbitals) {
    TParserList l = MoldenMOs({{"Alpha", "2.0"}}, 2);
    l.SetString(2, " Ene= abc");
    TJobData job(nullptr);
    TStepGeometry step(&job);
    TOrbitalsMatrixList list(&step);
    list.ReadMolden(l, 0, l.Count() - 1);
    EXPECT_EQ(list.FCount, 0);
    EXPECT_TRUE(job.FSignificantReadError);
}

// ---- ORCA tables

TEST(OrcaOrbitalsTest, UnrestrictedTablesGiveAlphaAndBetaSets) {
    QV_REQUIRE_TESTDATA("orca/cclib__dvb_sp_un.out");
    const auto r = orbtest::RunOrca("orca/cclib__dvb_sp_un.out");
    const TOrbitalsMatrixList& l = *orbtest::Orbitals(*r->step);
    // The summaries of basis and sets are compared as one text, so a change in the wording of
    // either breaks this test as well as a change in what is read. Alpha has 35 occupied MOs and
    // beta 34.
    std::string text = BasisSummaryLine(*orbtest::Basis(*r->job)) + "\n";
    for (const std::string& s : OrbitalsSummaryLines(l)) text += s + "\n";
    EXPECT_EQ(text,
              "basis: shells 40, AOs 60, highest P, spherical none, ECP no, exists yes\n"
              "orbitals \"\": sets 2, usable yes\n"
              "  set \"ALPHA SET\": canonical yes, beta no, initial no, exists yes; MOs 60, AOs 60, occupied 35, "
              "HOMO -0.36621, LUMO -0.17391\n"
              "    first MO \"Alpha molecular orbital  1 (Occ.=1.00000, E=-10.25015)\"\n"
              "  set \"BETA SET\": canonical yes, beta yes, initial no, exists yes; MOs 60, AOs 60, occupied 34, "
              "HOMO -0.38511, LUMO -0.29677\n"
              "    first MO \"Beta molecular orbital  1 (Occ.=1.00000, E=-10.24713)\"\n");
    // ORCA prints p shells as pz, px, py: the types follow the labels.
    EXPECT_EQ(OrbTypeName(l.GetMatrix(0)->AO(2).orbtype), "Pz");
    EXPECT_EQ(l.GetMatrix(0)->AO(3).atomnum, 0);
    EXPECT_TRUE(r->job->FHasOccupiedData);
    // Orthonormality ties the coefficients to the basis: a wrong order of the p functions or a
    // wrong sign would spoil it even with every number read correctly. The tolerance leaves room
    // for the few decimals printed.
    EXPECT_LT(orbtest::OrthonormalityError(*l.GetMatrix(0)), 1e-4);
    EXPECT_LT(orbtest::OrthonormalityError(*l.GetMatrix(1)), 1e-4);
}

TEST(OrcaOrbitalsTest, SignCorrectionFlipsFThreeAndGHThreeFour) {
    TOrbitalsMatrixList l(nullptr);
    l.SetCount(1);
    TOrbitalsMatrix& m = *l.GetMatrix(0);
    // One MO over a full f, g and h shell: 7 + 9 + 11 = 27 AOs. The loops below must fill exactly
    // these, as k is not checked against the size.
    m.SetCount(1, 27);
    int k = 0;
    for (int type = 3; type <= 5; ++type)
        for (int s = 0; s < OrbDegs[1][type]; ++s) {
            m.AO(k).orbtype = {static_cast<TOrbitalTypeNum>(type), s, true};
            m.Coef(k++, 0) = 1;
        }
    l.AlterCoefsForOrcaFGHFuncs();
    for (int i = 0; i < 27; ++i) {
        const TOrbitalType& t = m.AO(i).orbtype;
        const int am = std::abs(t.GetM());
        // Both signs of m are treated alike. That flips 2 of the f functions, 4 of the g and 4 of
        // the h, 10 of the 27 in all; m = 5 of the h shell keeps its sign.
        const bool flipped = (t.typenum == 3 && am == 3) || (t.typenum >= 4 && (am == 3 || am == 4));
        EXPECT_EQ(m.Coef(i, 0), flipped ? -1 : 1) << OrbTypeName(t);
    }
    // The correction is its own inverse, so a second call brings the printed signs back. Reading
    // code must therefore apply it exactly once per set.
    l.AlterCoefsForOrcaFGHFuncs();
    for (int i = 0; i < 27; ++i) EXPECT_EQ(m.Coef(i, 0), 1);
}

TEST(OrcaOrbitalsTest, UnreadableLabelMarksTheJob) {
    // The label 1q names no known shell. The table still has its extent and occupations read, two
    // MOs by two AOs, so the fault shows in the job's error mark and not in a missing set.
    TParserList l = ListOf({"MOLECULAR ORBITALS", "------------------",
                            "                      0         1   ",
                            "                 -10.25015 -10.25010",
                            "                   1.00000   0.00000",
                            "                  --------  --------",
                            "  0C   1q        -0.700265  0.700289",
                            "  0C   2s        -0.031278  0.031084", ""});
    TJobData job(nullptr);
    TStepGeometry step(&job);
    TOrbitalsMatrixList list(&step);
    list.FindReadOrca(l, 0, l.Count() - 1);
    ASSERT_EQ(list.FCount, 1);
    EXPECT_EQ(list.GetMatrix(0)->FXCount, 2);
    EXPECT_EQ(list.GetMatrix(0)->FYCount, 2);
    EXPECT_TRUE(list.GetMatrix(0)->MO(0).occupied);
    EXPECT_FALSE(list.GetMatrix(0)->MO(1).occupied);
    EXPECT_EQ(list.GetMatrix(0)->MO(1).name, "Molecular orbital 2");
    EXPECT_TRUE(job.FSignificantReadError);
}

} // namespace
