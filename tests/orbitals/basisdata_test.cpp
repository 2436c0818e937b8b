// The basis-set model and its readers of Gaussian, GAMESS, NBO, Molden and
// ORCA listings.
#include <gtest/gtest.h>

#include <cmath>

#include "orbitals_test_helpers.h"
#include "platform/notifier.h"
#include "results/fchk_sections.h"

namespace {

using orbtest::ListOf;

// Builds small basis sets, either shell by shell in code or from short listings written into the
// tests, and checks the shells that result. A listing travels as lines in a TParserList into one
// of the readers of TBasisData, and the test then looks at Existing, the shell count and the
// fields of single shells. Readers that need atoms or electron counts, or that must mark a read
// error, get a TJobData as owner; elsewhere the owner is null. The refusal cases matter as much as
// the good ones: a listing that cannot be used must leave Existing false, not a partial basis.
TBasisShell& AddShell(TBasisData& b, int type, std::initializer_list<std::pair<double, double>> prims) {
    // The primitive count is passed up front because the loop below writes by index and never
    // extends the list.
    TBasisShell& s = b.AddFunc(int(prims.size()));
    s.PrimType = type;
    int k = 0;
    for (auto [a, c] : prims) {
        s.prims[size_t(k)].exponent = a;
        s.prims[size_t(k++)].origcoef = c;
    }
    // The reference lets a caller set further fields in the same statement, such as IsSpBeg or
    // Num.
    return s;
}

// The norm of a shell's contracted axis component after normalisation.
double ContractedNorm(const TBasisShell& s) {
    // Sums the overlap over ordered pairs of primitives, so a mixed pair enters twice, as the
    // square of a sum requires. It reads coef, not origcoef, so CalculateCoefs must have run
    // before.
    double v = 0;
    const int l = s.PrimType;
    // Entry l is (2l-1)!!/2^l, the angular factor in the integral of x^(2l) exp(-b r^2); for l = 3
    // it is 15/8 = 1.875. The table ends at l = 5, so a higher PrimType would read past it.
    const double k[6] = {1, 0.5, 0.75, 1.875, 6.5625, 29.53125};
    for (const TBasisPrim& p : s.prims)
        for (const TBasisPrim& q : s.prims) {
            const double b = p.exponent + q.exponent;
            // The pair integral is k[l] / b^l * (pi/b)^(3/2). For one s primitive of exponent 1, b
            // is 2 and the integral is about 1.9687, so a coef of about 0.7127 gives the norm 1.
            v += p.coef * q.coef * k[l] / (std::pow(b, l) * b * std::sqrt(b)) * std::sqrt(M_PI) * M_PI;
        }
    return v;
}

TEST(BasisDataTest, OnePrimitiveShellsGetUnitCoefficients) {
    // With one primitive the size of the coefficient carries no information, but its sign does:
    // 0.5 becomes 1 and -2 becomes -1.
    TBasisData b(nullptr);
    AddShell(b, 0, {{1.0, 0.5}});
    AddShell(b, 1, {{1.0, -2}});
    AddShell(b, 2, {{1.0, 1.00000000001}});
    b.NormalizeOrigCoefs();
    EXPECT_EQ(b.Func(0).prims[0].origcoef, 1);
    EXPECT_EQ(b.Func(1).prims[0].origcoef, -1);
    // A value this close to 1 must stay untouched. The exact comparison would notice a rewrite to
    // 1, since 1e-11 is far above the resolution of a double.
    EXPECT_EQ(b.Func(2).prims[0].origcoef, 1.00000000001);
}

TEST(BasisDataTest, ContractionsAreNormalised) {
    TBasisData b(nullptr);
    // STO-3G hydrogen 1s with its published coefficients: already normalised.
    AddShell(b, 0, {{3.42525091, 0.15432897}, {0.62391373, 0.53532814}, {0.16885540, 0.44463454}});
    // PrimType 5 also exercises the last entry of the table in ContractedNorm.
    AddShell(b, 5, {{2.0, 0.3}, {0.7, 0.8}, {0.2, 0.1}});  // an h shell far from normalised
    AddShell(b, 3, {{1.1, 2}, {0.3, 5}});
    // The order matters: this call works on origcoef, and CalculateCoefs below then derives from
    // it the coef values that ContractedNorm reads.
    b.NormalizeOrigCoefs();
    EXPECT_NEAR(b.Func(0).prims[0].origcoef, 0.15432897, 1e-6);
    b.CalculateCoefs();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(ContractedNorm(b.Func(k)), 1, 1e-12) << k;
    // After this call origcoef must still hold the published value, so going to coef and back
    // loses nothing.
    b.UnderCalculateCoefs();
    EXPECT_NEAR(b.Func(0).prims[0].origcoef, 0.15432897, 1e-6);
}

TEST(BasisDataTest, OriginalShellNumbersAndCounts) {
    TBasisData b(nullptr);
    AddShell(b, 0, {{1, 1}});
    // IsSpBeg marks the s half of an SP pair. The p shell after it shares its original number, so
    // four shells get the numbers 0, 1, 1, 2.
    AddShell(b, 0, {{1, 1}}).IsSpBeg = true;
    AddShell(b, 1, {{1, 1}});
    AddShell(b, 2, {{1, 1}});
    b.CalculateOrigShells();
    EXPECT_EQ(b.Func(0).OrigShellNum, 0);
    EXPECT_EQ(b.Func(1).OrigShellNum, 1);
    EXPECT_EQ(b.Func(2).OrigShellNum, 1);
    EXPECT_EQ(b.Func(3).OrigShellNum, 2);
    TBasisData c(nullptr);
    AddShell(c, 2, {{1, 1}});
    AddShell(c, 3, {{1, 1}}).SetInternal(true);
    // A Cartesian d shell has 6 functions and a spherical f shell has 7, together 13. In the copy
    // below the f shell is Cartesian with 10 functions, which gives 16.
    EXPECT_EQ(c.GetAOsCount(), 13);
    const auto cart = c.DublicateWithoutInternalFuncs();
    EXPECT_EQ(cart->GetAOsCount(), 16);
    // Asked of c and not of the copy: the highest type is that of the f shell, whether it is
    // spherical or not.
    EXPECT_EQ(c.MaxFuncType(), 3);
}

TEST(BasisDataTest, SymmetryUniqueAtomsAreExpanded) {
    TBasisData b(nullptr);
    // The jump from 2 to 9 tells how many atoms share a unique atom's shells. The second unique
    // atom has two shells and ends at 10, so the numbers 3 to 10 are 8 shells, or 8 / 2 = 4 atoms.
    const int nums[] = {0, 1, 2, 9, 10};
    const int uniq[] = {0, 0, 0, 1, 1};
    for (int k = 0; k < 5; ++k) {
        TBasisShell& s = AddShell(b, 0, {{1, 1}});
        s.Num = nums[k];
        s.UnAtomNum = uniq[k];
    }
    b.DublicateUnique();
    ASSERT_EQ(b.FuncsCount(), 11);
    // The first atom keeps its 3 shells and four atoms get 2 each, 3 + 8 = 11. Copies are grouped
    // by atom, so both shells of atom 1 come before those of atom 2.
    const int atoms[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
    for (int k = 0; k < 11; ++k) EXPECT_EQ(b.Func(k).AtomNum, atoms[k]) << k;
}

TEST(BasisDataTest, UnsupportedFunctionsAreReported) {
    TBasisData b(nullptr);
    // The text starts non-empty to show that a call without an error clears it.
    std::string m = "x";
    EXPECT_FALSE(b.GetInternalFuncError(m));
    EXPECT_EQ(m, "");
    b.FHasIFuncs = true;
    EXPECT_TRUE(b.GetInternalFuncError(m));
    EXPECT_EQ(m, "I functions are not supported yet.");
    // Clear must also reset the flag, or a later basis in the same object would be reported as
    // unsupported.
    b.Clear();
    EXPECT_FALSE(b.FHasIFuncs);
}

// ---- Formatted checkpoint

std::vector<std::string> FchSections(const char* types, const char* counts, int prims) {
    // Builds the sections for four shells with one primitive value apiece. The headings keep the
    // fixed columns of a formatted checkpoint file, so their blanks must not be changed.
    std::vector<std::string> l = {"title", "SP        RHF                                                         STO-3G"};
    l.push_back("Number of contracted shells                I                4");
    // Only this declared total follows the argument; the exponent and coefficient sections hold
    // four values whatever is passed. A caller can therefore make the total disagree with the
    // shells.
    l.push_back("Number of primitive shells                 I                " + std::to_string(prims));
    l.push_back("Shell types                                I   N=           4");
    l.push_back(types);
    l.push_back("Number of primitives per shell             I   N=           4");
    l.push_back(counts);
    l.push_back("Shell to atom map                          I   N=           4");
    // Atom numbers count from 1 in the file, while AtomNum counts from 0.
    l.push_back("           1           1           2           2");
    l.push_back("Primitive exponents                        R   N=           4");
    l.push_back("  1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00");
    l.push_back("Contraction coefficients                   R   N=           4");
    l.push_back("  1.00000000E+00  1.00000000E+00  1.00000000E+00  1.00000000E+00");
    l.push_back("P(S=P) Contraction coefficients            R   N=           4");
    // Only the second value is non-zero, and it belongs to the second shell, the one that a test
    // may declare as SP.
    l.push_back("  0.00000000E+00  1.00000000E+00  0.00000000E+00  0.00000000E+00");
    return l;
}

TEST(BasisFCHTest, ShellTypesGiveSpAndSphericalShells) {
    TParserList list;
    for (const std::string& s : FchSections("           0          -1          -2           3",
                                            "           1           1           1           1", 4))
        list.Add(s);
    TFCHReader r(list);
    TBasisData b(nullptr);
    b.ReadFCH(r);
    ASSERT_TRUE(b.Existing);
    ASSERT_EQ(b.FuncsCount(), 5);
    // The type -1 is an SP shell and splits in two, -2 is a spherical d shell and 3 a Cartesian f
    // shell. Four shells in the file thus become five here.
    const int types[] = {0, 0, 1, 2, 3};
    // Both halves of the SP shell keep the number 1, so the numbers still refer to the shells of
    // the file.
    const int orig[] = {0, 1, 1, 2, 3};
    const bool sph[] = {false, false, false, true, false};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(b.Func(k).PrimType, types[k]);
        EXPECT_EQ(b.Func(k).OrigShellNum, orig[k]);
        EXPECT_EQ(b.Func(k).finternal, sph[k]);
    }
    EXPECT_TRUE(b.Func(1).IsSpBeg);
    EXPECT_EQ(b.Func(3).AtomNum, 1);
    // The sign of a shell type already decides between spherical and Cartesian, so the flag is set
    // here. The general basis listing tested further down leaves it false.
    EXPECT_TRUE(b.FAssignedGaussInternal);
    EXPECT_EQ(b.FOutputType, ootGauss);
}

TEST(BasisFCHTest, UnconsumedPrimitivesOrIFunctionsReadNothing) {
    {
        TParserList list;
        // The file declares 5 primitives, but the four shells use 1 + 1 + 1 + 1 = 4. The mismatch
        // must reject the whole basis.
        for (const std::string& s : FchSections("           0           0           0           0",
                                                "           1           1           1           1", 5))
            list.Add(s);
        TFCHReader r(list);
        TBasisData b(nullptr);
        b.ReadFCH(r);
        EXPECT_FALSE(b.Existing);
        EXPECT_EQ(b.FuncsCount(), 0);
    }
    {
        TParserList list;
        // The type -6 is a spherical i shell. The three s shells before it are readable, yet none
        // of the basis may be kept.
        for (const std::string& s : FchSections("           0           0           0          -6",
                                                "           1           1           1           1", 4))
            list.Add(s);
        TFCHReader r(list);
        TBasisData b(nullptr);
        b.ReadFCH(r);
        EXPECT_FALSE(b.Existing);
        // The flag separates an unsupported basis from a damaged one, which Existing alone cannot
        // do.
        EXPECT_TRUE(b.FHasIFuncs);
    }
}

// ---- GAMESS

TEST(BasisGamessTest, UniqueAtomsAndLShells) {
    // An L shell shares its exponents between s and p and has two coefficient columns. Shell 1
    // runs over two lines with the same shell number, while a new number starts a new shell.
    TParserList list = ListOf({
        "     ATOMIC BASIS SET",
        "  SHELL TYPE  PRIMITIVE        EXPONENT          CONTRACTION COEFFICIENT(S)",
        "",
        " O         ",
        "",
        "      1   S       1           130.7093200    0.154328967295",
        "      1   S       2            23.8088610    0.535328142282",
        "",
        "      2   L       3             5.0331513   -0.099967229187    0.155916274999",
        "",
        "      3   L       4             1.1695961    0.399512826089    0.607683718598",
        "",
        " H         ",
        "",
        "      4   S       5             3.4252509    0.154328967295",
        "",
        "      5   S       6             0.6239137    0.535328142282",
        "",
        " TOTAL NUMBER OF BASIS SET SHELLS             =    5",
    });
    TBasisData b(nullptr);
    b.ReadFromGamessList(list, 0);
    ASSERT_TRUE(b.Existing);
    // Three S shells give one function each and two L shells give two each, 3 + 4 = 7.
    ASSERT_EQ(b.FuncsCount(), 7);
    const int uniq[] = {0, 0, 0, 0, 0, 1, 1};
    // Num is the printed shell number less one, and both halves of an L shell carry the same one.
    // The H shells follow on directly from 2, so they leave room for just one H atom.
    const int num[] = {0, 1, 1, 2, 2, 3, 4};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(b.Func(k).UnAtomNum, uniq[k]) << k;
        EXPECT_EQ(b.Func(k).Num, num[k]) << k;
    }
    EXPECT_TRUE(b.Func(1).IsSpBeg);
    EXPECT_EQ(b.Func(2).PrimType, 1);
    EXPECT_EQ(b.Func(5).AtomNum, 1);
    EXPECT_EQ(b.FOutputType, ootGamess);
}

TEST(BasisGamessTest, EcpRemovesCoreElectronsFromTheOccupiedCounts) {
    TParserList list = ListOf({
        "     ATOMIC BASIS SET",
        " SHELL TYPE PRIM    EXPONENT          CONTRACTION COEFFICIENTS",
        "",
        " I         ",
        "",
        "   1   S    1       0.816191    2.707814 (  1.000000) ",
        "",
        "          ECP POTENTIALS",
        " THE ECP RUN REMOVES   10 CORE ELECTRONS",
    });
    TJobData job(nullptr);
    // The listing says how many electrons the core potential removes but not how many there were,
    // so the job has to supply the totals.
    job.FAlphaBetaElectronsCount = TElectronsCountRec{30, 30};
    TBasisData b(&job);
    b.ReadFromGamessList(list, 0);
    EXPECT_TRUE(b.Existing);
    EXPECT_TRUE(b.FHasEcp);
    // Ten core electrons are five of each spin, 30 - 5 = 25.
    EXPECT_EQ(b.FAlphaOccupiedCount, 25);
    EXPECT_EQ(b.FBetaOccupiedCount, 25);
    // Printed numbers of kept orbitals take precedence over the subtraction. They differ from 25
    // and from each other, so a mixed-up source or spin would show.
    list.Add(" NUMBER OF OCCUPIED ORBITALS (ALPHA) KEPT IS    =   24");
    list.Add(" NUMBER OF OCCUPIED ORBITALS (BETA ) KEPT IS    =   23");
    // The same object is read again, so the counts must be set anew and not reduced a second time.
    b.ReadFromGamessList(list, 0);
    EXPECT_EQ(b.FAlphaOccupiedCount, 24);
    EXPECT_EQ(b.FBetaOccupiedCount, 23);
}

TEST(BasisGamessTest, UnreadableExponentLeavesNoBasisAndMarksTheJob) {
    TParserList list = ListOf({
        "     ATOMIC BASIS SET",
        "  SHELL TYPE  PRIMITIVE        EXPONENT          CONTRACTION COEFFICIENT(S)",
        "",
        " O         ",
        "",
        "      1   S       1           130.70xx200    0.154328967295",
        "",
    });
    TJobData job(nullptr);
    TBasisData b(&job);
    b.ReadFromGamessList(list, 0);
    EXPECT_FALSE(b.Existing);
    EXPECT_EQ(b.FuncsCount(), 0);
    // The mark on the job tells a damaged listing from an output that simply has no basis set.
    EXPECT_TRUE(job.FSignificantReadError);
}

// ---- Gaussian general basis

TEST(BasisGaussTest, WideLayoutTakesSpCountOneColumnRight) {
    // The count stands in column 6 after S but in column 7 after SP. A reader that takes it from a
    // fixed column has to shift by one for the longer name.
    TParserList list = ListOf({
        " AO basis set in the form of general basis input (Overlap normalization):",
        "      1 0",
        " S   3 1.00       0.000000000000",
        "      0.7161683735D+02  0.1543289673D+00",
        "      0.1304509632D+02  0.5353281423D+00",
        "      0.3530512160D+01  0.4446345422D+00",
        " SP   2 1.00       0.000000000000",
        "      0.2941249355D+01 -0.9996722919D-01  0.1559162750D+00",
        "      0.6834830964D+00  0.3995128261D+00  0.6076837186D+00",
        " ****",
        "      2 0",
        " D   1 1.00       0.000000000000",
        "      0.8000000000D+00  0.1000000000D+01",
        " ****",
        "",
    });
    TJobData job(nullptr);
    TBasisData b(&job);
    // The range includes its last line, hence Count() - 1.
    b.ReadFromGaussList(list, 0, list.Count() - 1, true);
    ASSERT_TRUE(b.Existing);
    ASSERT_EQ(b.FuncsCount(), 4);
    EXPECT_EQ(b.Func(1).primscount, 2);
    EXPECT_TRUE(b.Func(1).IsSpBeg);
    EXPECT_EQ(b.Func(2).PrimType, 1);
    EXPECT_NEAR(b.Func(2).prims[1].exponent, 0.6834830964, 1e-12);
    EXPECT_EQ(b.Func(3).AtomNum, 1);
    EXPECT_EQ(b.Func(3).PrimType, 2);
    // This listing does not say whether d shells are spherical. The shell stays Cartesian and the
    // flag below stays false, which leaves the choice open.
    EXPECT_FALSE(b.Func(3).finternal);
    EXPECT_FALSE(b.FAssignedGaussInternal);
    // The index of the closing asterisks of the second atom, counted from 0 at the heading; the
    // blank line after them is not included.
    EXPECT_EQ(b.FSourceLast, 13);
}

TEST(BasisGaussTest, UnreadableCountOrIShell) {
    // The x stands where the number of primitives belongs. Without that number the reader cannot
    // tell where the shell ends.
    TParserList bad = ListOf({" Basis set in the form of general basis input:", "  1 0", " S   x 1.00", " ****"});
    TBasisData b(nullptr);
    b.ReadFromGaussList(bad, 0, bad.Count() - 1, false);
    EXPECT_FALSE(b.Existing);
    TParserList ishell = ListOf({" Basis set in the form of general basis input:", "  1 0", " I   1 1.00",
                                 "   0.1D+01 0.1D+01", " ****"});
    // Reads into the object of the failed attempt, which must not be hindered by what that attempt
    // left behind.
    b.ReadFromGaussList(ishell, 0, ishell.Count() - 1, false);
    EXPECT_FALSE(b.Existing);
    EXPECT_TRUE(b.FHasIFuncs);
}

// ---- NBO basis files

TParserList NboShells(std::initializer_list<std::string> shells) {
    // Writes the given shell lines, then two exponents and five coefficient blocks. A shell line
    // holds the atom, the number of functions, the first primitive and the number of primitives;
    // the function labels follow it.
    TParserList l;
    for (const std::string& s : shells) l.Add(s);
    l.Add(" ----------------------------------------------------------------------");
    l.Add("     1.000000000E+00   2.000000000E+00");
    // One block for each angular momentum from s to g, with a coefficient for both exponents. The
    // fifth block is the one that a g shell needs.
    for (int b = 0; b < 5; ++b) {
        l.Add("");
        l.Add("     1.000000000E+00   1.000000000E+00");
    }
    return l;
}

TEST(BasisNBOTest, CartesianGShellFollowsItsLabels) {
    TParserList list = NboShells({"      1    15     1     2",
                                  "    401   402   403   404   405   406   407   408   409   410",
                                  "    411   412   413   414   415"});
    TBasisData b(nullptr);
    b.ReadFromNBOList(list, 0);
    ASSERT_TRUE(b.Existing);
    ASSERT_EQ(b.FuncsCount(), 1);
    EXPECT_EQ(b.Func(0).PrimType, 4);
    EXPECT_FALSE(b.Func(0).finternal);
    ASSERT_TRUE(b.FHasGaussiansOrderData);
    const TGaussiansOrderRec& o = b.FGaussiansOrderData[0];
    ASSERT_EQ(o.GaussiansCount, 15);
    // The program's own order starts with the pure powers, so the last of the 15 labels, 415, gets
    // the component number 2 and not 14.
    EXPECT_EQ(o.Gaussians[0].subnum, 0);   // XXXX
    EXPECT_EQ(o.Gaussians[14].subnum, 2);  // ZZZZ
    // The g block is read, so its coefficients are used; they were stored for normalised primitives.
    EXPECT_NEAR(b.Func(0).prims[0].coef, 1, 1e-12);
}

TEST(BasisNBOTest, SpShellGivesTwoShellsSharingTheirNumber) {
    // The second shell has four functions labelled 1 and 101 to 103, one s and three p, which the
    // reader splits into an SP pair.
    TParserList list = NboShells({"      1     1     1     1", "      1", "      1     4     1     2", "      1   101   102   103"});
    TBasisData b(nullptr);
    b.ReadFromNBOList(list, 0);
    ASSERT_EQ(b.FuncsCount(), 3);
    EXPECT_TRUE(b.Func(1).IsSpBeg);
    EXPECT_EQ(b.Func(1).OrigShellNum, 1);
    EXPECT_EQ(b.Func(2).OrigShellNum, 1);
    // The order data are split along with the shell, 1 + 3 functions, so that they stay parallel
    // to the list of shells.
    EXPECT_EQ(b.FGaussiansOrderData[1].GaussiansCount, 1);
    EXPECT_EQ(b.FGaussiansOrderData[2].GaussiansCount, 3);
}

TEST(BasisNBOTest, UnsupportedShellsAreRefusedWithAMessage) {
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.quiet = true;
    // An h shell has 2 * 5 + 1 = 11 spherical or 6 * 7 / 2 = 21 Cartesian functions. The second
    // case lists just three labels and must still get the h message. The last two cases fail on an
    // unknown function count and on an unknown label.
    const struct {
        std::vector<std::string> shell;
        const char* message;
    } cases[] = {
        {{"      1    11     1     1", "    551   552   553   554   555   556   557   558   559   560", "    561"},
         "H functions in NBO files are not supported yet."},
        {{"      1    21     1     1", "    501   502", "    503"}, "H functions in NBO files are not supported yet."},
        {{"      1    16     1     1", "      1", "      1"}, "The NBO basis file holds a shell of 16 functions, which is not supported."},
        {{"      1     3     1     1", "    101   104   103"}, "The NBO basis file holds the function label 104, which is not supported."},
    };
    for (const auto& c : cases) {
        TParserList list;
        for (const std::string& s : c.shell) list.Add(s);
        list.Add(" ----------------------------------------------------------------------");
        list.Add("     1.000000000E+00");
        // The notifier is shared by all cases, so old messages are dropped to make sure that the
        // last one belongs to this case.
        n.messages.clear();
        TBasisData b(nullptr);
        b.ReadFromNBOList(list, 0);
        EXPECT_FALSE(b.Existing) << c.message;
        EXPECT_EQ(b.FuncsCount(), 0);
        // A fatal check, because back() on an empty list is undefined.
        ASSERT_FALSE(n.messages.empty());
        EXPECT_EQ(n.messages.back().text, c.message);
    }
}

TEST(BasisNBOTest, BadShellLineOrPrimitiveRangeLeavesNoBasis) {
    TParserList words = NboShells({"      1     1    x1     1", "      1"});
    TJobData job(nullptr);
    TBasisData b(&job);
    b.ReadFromNBOList(words, 0);
    EXPECT_FALSE(b.Existing);
    EXPECT_TRUE(job.FSignificantReadError);
    // The shell asks for five primitives from the second on, that is 2 to 6, but NboShells writes
    // just two exponents.
    TParserList range = NboShells({"      1     1     2     5", "      1"});
    b.ReadFromNBOList(range, 0);
    EXPECT_FALSE(b.Existing);
}

// ---- Molden

TEST(BasisMoldenTest, AtomBlocksShellsAndSp) {
    // The p coefficient of the sp shell stands in parentheses and must be read all the same. A
    // blank line closes an atom's block, and the two blank lines before [MO] must not start
    // another.
    TParserList list = ListOf({
        "[GTO]",
        "  1 1",
        " s   2 1.00",
        "  0.1000D+02  0.5000D+00",
        "  0.2000D+01  0.6000D+00",
        " sp  1 1.00",
        "  0.5000D+00  0.7000D+00 (0.3000D+00)",
        "",
        "  2 0",
        " d   1 1.00",
        "  0.8 1.0",
        "",
        "",
        "[MO]",
    });
    TJobData job(nullptr);
    TBasisData b(&job);
    b.ReadFromMoldenList(list, 0, list.Count() - 1);
    ASSERT_TRUE(b.Existing);
    EXPECT_TRUE(b.HadReadProblems);  // the second word of the first atom line is not 0
    ASSERT_EQ(b.FuncsCount(), 4);
    EXPECT_TRUE(b.Func(1).IsSpBeg);
    // Contractions are normalised: one primitive gets 1 whatever the file says.
    EXPECT_NEAR(b.Func(1).prims[0].origcoef, 1.0, 1e-12);
    EXPECT_NEAR(b.Func(2).prims[0].origcoef, 1.0, 1e-12);
    EXPECT_EQ(b.Func(1).OrigShellNum, 1);
    EXPECT_EQ(b.Func(2).OrigShellNum, 1);
    EXPECT_EQ(b.Func(3).AtomNum, 1);
    // The s shell keeps the ratio of its coefficients of normalised primitives.
    EXPECT_NEAR(b.Func(0).prims[0].coef / b.Func(0).prims[1].coef,
                OrbitalNormCoef(0, 10) * 0.5 / (OrbitalNormCoef(0, 2) * 0.6), 1e-12);
    // Normalising multiplies a shell's coefficients by one common factor, so their ratio in the
    // file survives.
    EXPECT_NEAR(b.Func(0).prims[0].origcoef / b.Func(0).prims[1].origcoef, 0.5 / 0.6, 1e-12);
}

TEST(BasisMoldenTest, IShellEndsTheReading) {
    // A readable s shell stands before the i shell. It must not survive alone, as a shortened
    // basis would no longer match the orbitals' coefficients.
    TParserList list = ListOf({"[GTO]", "  1 0", " s   1 1.00", "  1.0 1.0", " i   1 1.00", "  1.0 1.0", ""});
    TBasisData b(nullptr);
    b.ReadFromMoldenList(list, 0, list.Count() - 1);
    EXPECT_FALSE(b.Existing);
    EXPECT_TRUE(b.FHasIFuncs);
}

// ---- ORCA

TParserList OrcaListing(int atoms) {
    // The contraction patterns in the group lines do not match the short blocks written below, so
    // the shells have to come from the blocks.
    TParserList l = ListOf({"BASIS SET INFORMATION", "---------------------", "There are 2 groups of distinct atoms", "",
                            " Group   1 Type C   : 6s3p contracted to 2s1p pattern {33/3}",
                            " Group   2 Type H   : 3s contracted to 1s pattern {3}", ""});
    // The atom number and the element run together, as in "0C". The first atom is carbon in group
    // 1 and the others are hydrogen in group 2.
    for (int a = 0; a < atoms; ++a)
        l.Add(std::string("Atom   ") + std::to_string(a) + (a == 0 ? "C" : "H") + "    basis set group =>   " +
              (a == 0 ? "1" : "2"));
    // The H block comes before the C block although carbon is group 1, so blocks cannot be matched
    // to groups by position. The auxiliary heading at the end marks where the orbital basis stops.
    for (const char* s : {"", "-------------------------", "BASIS SET IN INPUT FORMAT", "-------------------------", "",
                          " # Basis set for element : H ", " NewGTO H ", " S 1 ", "   1       3.4252509100      1.0",
                          "  end;", "", " # Basis set for element : C ", " NewGTO C ", " S 1 ",
                          "   1      71.6168370000      1.0", " D 2 ", "   1       2.9412494000     0.5",
                          "   2       0.6834831000     0.5", "  end;", "", "---------------------------------",
                          "AUXILIARY/J BASIS SET INFORMATION"})
        l.Add(s);
    return l;
}

TEST(BasisOrcaTest, GroupsGoToTheirAtoms) {
    TParserList list = OrcaListing(3);
    TJobData job(nullptr);
    for (int e : {6, 1, 1}) job.fatoms.Add(e);
    TBasisData b(&job);
    b.ReadFromOrcaList(list, 0, list.Count() - 1);
    ASSERT_TRUE(b.Existing);
    // Carbon has an S and a D shell, and either hydrogen gets its own copy of the one S shell, 2 +
    // 1 + 1 = 4.
    ASSERT_EQ(b.FuncsCount(), 4);
    EXPECT_EQ(b.Func(0).AtomNum, 0);
    EXPECT_EQ(b.Func(1).PrimType, 2);
    EXPECT_TRUE(b.Func(1).finternal);
    EXPECT_EQ(b.Func(1).primscount, 2);
    EXPECT_EQ(b.Func(2).AtomNum, 1);
    EXPECT_EQ(b.Func(3).AtomNum, 2);
    // Num runs on across the atoms and does not start again at the second hydrogen.
    EXPECT_EQ(b.Func(3).Num, 3);
    EXPECT_EQ(b.FOutputType, ootElse);
}

TEST(BasisOrcaTest, FewerAtomLinesThanAtomsReadsNothing) {
    // The listing has two atom lines while the job has three atoms. Reading must fail as a whole
    // instead of leaving the last hydrogen without functions.
    TParserList list = OrcaListing(2);
    TJobData job(nullptr);
    for (int e : {6, 1, 1}) job.fatoms.Add(e);
    TBasisData b(&job);
    b.ReadFromOrcaList(list, 0, list.Count() - 1);
    EXPECT_FALSE(b.Existing);
    EXPECT_EQ(b.FuncsCount(), 0);
}

} // namespace
