// GAMESS step readers on small excerpts: gradient layouts, bond orders,
// populations, lambdas and the dipole line.
#include <gtest/gtest.h>

#include "gamess_test_helpers.h"
#include "readers/gamess_reader.h"
#include "results/reader_settings.h"
#include "results/result_data.h"

using gamtest::Line;
using gamtest::List;
using gamtest::Num;

namespace {

// A job whose orientation 0 holds a carbon and a hydrogen, with one step.
struct TGamStepJob {
    TResultData data;
    TJobData* job = data.NewJob();
    TStepGeometry* step = nullptr;
    TGamStepJob() {
        TSourceAtomsRec& o = job->SourceAtoms(0);
        o.atoms.Add(6);
        o.atoms.Add(1);
        o.existing = true;
        step = job->AddStep();
    }
};

} // namespace

TEST(GamessStepTest, GradientLayoutsGiveForces) {
    struct Case {
        const char* what;
        std::string header;
        std::vector<std::pair<int, int>> dots;  // x, y, z decimal points
        std::string first;                      // text at the start of the rows
    };
    const Case cases[] = {
        {"layout 0", Line({{9, "ATOM     ZNUC       DE/DX         DE/DY         DE/DZ"}}), {{27, 0}, {41, 0}, {55, 0}}, "  1"},
        {"layout 1", Line({{11, "ATOM               DE/DX          DE/DY          DE/DZ"}}), {{30, 0}, {44, 0}, {60, 0}}, "  C"},
        {"layout 2", Line({{26, "GRADIENT OF THE ENERGY"}}), {{25, 0}, {42, 0}, {60, 0}}, "  C"},
        {"layout 3", Line({{9, "ATOM     ZNUC       DE/DX         DE/DY         DE/DZ"}}), {{29, 0}, {44, 0}, {57, 0}}, "  C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGamStepJob f;
        auto row = [&](const std::string& x, const std::string& y, const std::string& z) {
            return Line({{1, c.first}, Num(c.dots[0].first, x), Num(c.dots[1].first, y), Num(c.dots[2].first, z)});
        };
        TParserList l = List({c.header, "", row("0.001", "-0.002", "0.003"), row("0.004", "0.005", "-0.006"), "",
                              Line({{11, "MAXIMUM GRADIENT =  0.0013457    RMS GRADIENT = 0.0004696"}})});
        int b = 0, e = l.Count() - 1;
        FindReadGradFromGamessList(*f.step, l, b, e);
        ASSERT_TRUE(f.step->HasGrad());
        const TVectsArray& g = f.step->FGradients.Grads[0];
        ASSERT_EQ(g.fcount, 2);
        EXPECT_DOUBLE_EQ(g.GetVect(0).x, -0.001);
        EXPECT_DOUBLE_EQ(g.GetVect(0).y, 0.002);
        EXPECT_DOUBLE_EQ(g.GetVect(1).z, 0.006);
    }
}

TEST(GamessStepTest, BondOrdersOutsideTheAtomsNeverBecomeBonds) {
    TGamStepJob f;
    ReaderSettings.ShowGamessBonds = true;
    ReaderSettings.BondOrderThreshold = 0.5;
    TParserList l = List({Line({{11, "BOND ORDER AND VALENCE ANALYSIS"}}), "",
                          Line({{3, "ATOM PAIR DIST  ORDER"}}),
                          //    entry 1: atoms 1-2 order 0.950; entry 2: atoms 1-9 (no such atom); entry 3: 2-1 order 0.100
                          Line({{2, "   1   2  1.090   0.950"}, {29, "   1   9  1.500   1.000"}, {56, "   2   1  1.090   0.100"}}),
                          ""});
    int b = 0, e = l.Count() - 1;
    FindReadPopFromGamessList(*f.step, l, b, e);
    ReaderSettings = TReaderSettings{};
    ASSERT_EQ(f.step->BondsCount(), 2);
    EXPECT_EQ(f.step->FBonds[0].atom1, 0);
    EXPECT_EQ(f.step->FBonds[0].atom2, 1);
    EXPECT_FALSE(f.step->FBonds[0].hide);
    EXPECT_TRUE(f.step->FBonds[1].hide);
    ASSERT_EQ(f.step->BondPropsCount(), 1);
    EXPECT_EQ(f.step->FBondProps[0].name, "Bond orders");
    EXPECT_DOUBLE_EQ(f.step->FBondProps[0].values[1], 0.1);
}

TEST(GamessStepTest, MullikenTableWithGapsTakesEverySecondPoint) {
    TGamStepJob f;
    auto row = [](const std::string& a, const std::string& b) {
        return Line({{5, "1 C"}, Num(22, a), Num(34, b), Num(51, a), Num(63, b)});
    };
    TParserList l = List({Line({{11, "TOTAL MULLIKEN AND LOWDIN ATOMIC POPULATIONS"}}), "", row("9.9", "9.9"),
                          row("6.1", "-0.1"), row("9.9", "9.9"), row("0.9", "0.1"), ""});
    int b = 0, e = l.Count() - 1;
    FindReadPopFromGamessList(*f.step, l, b, e);
    ASSERT_EQ(f.step->PropsCount(), 4);
    EXPECT_EQ(f.step->FProps[1].name, "Mull. charge");
    EXPECT_DOUBLE_EQ(f.step->FProps[1].values[0], -0.1);
    EXPECT_DOUBLE_EQ(f.step->FProps[1].values[1], 0.1);
}

TEST(GamessStepTest, LambdaOnTheLastLineIsIgnored) {
    TGamStepJob f;
    TParserList l = List({"", Line({{11, "Lambda 1"}, {25, "1.0"}, {59, "2.0"}})});
    int b = 0, e = l.Count() - 1;
    FindReadPopFromGamessList(*f.step, l, b, e);
    EXPECT_FALSE(f.step->FHasLambdas);
    TParserList l2 = List({Line({{11, "Lambda 1"}, {25, "1.0"}, {59, "2.0"}}), Line({{25, "3.0"}, {59, "4.0"}}),
                           Line({{11, "DELTA ENERGY IS"}, {26, "-0.0001"}}), ""});
    e = l2.Count() - 1;
    FindReadPopFromGamessList(*f.step, l2, b, e);
    ASSERT_TRUE(f.step->FHasLambdas);
    EXPECT_DOUBLE_EQ(f.step->FLambdas->lam, 4.0);
    EXPECT_TRUE(f.step->FHasLambdaDeltaEnergy);
    EXPECT_DOUBLE_EQ(f.step->FDeltaEnergy, -0.0001);
}

TEST(GamessStepTest, MalformedDipoleKeepsTheValuesBeforeIt) {
    TGamStepJob f;
    f.step->Description.Add(Line({{10, "DX          DY          DZ         /D/  (DEBYE)"}}));
    f.step->Description.Add("   1.000000    2.000000    x.000000    3.000000");
    UpdateDataFromConspectGamess(*f.step);
    EXPECT_FALSE(f.step->FHasDipole);
    EXPECT_DOUBLE_EQ(f.step->FDipole.x, 1.0);
    EXPECT_DOUBLE_EQ(f.step->FDipole.y, 2.0);
}

TEST(GamessStepTest, FinalEnergyFollowsAnyMethodName) {
    for (const char* line : {" FINAL ENERGY IS      -23.8764007937 AFTER  14 ITERATIONS",
                             " FINAL R-B3LYP ENERGY IS     -382.0506353326 AFTER  15 ITERATIONS",
                             " FINAL R-AM1 ENERGY IS       -9.1286961082 AFTER   8 ITERATIONS"}) {
        TGamStepJob f;
        TParserList l = List({" $DATA", Line({{12, "CHARGE         X                   Y                   Z"}}),
                              " C           6.0     0.0000000000        0.0000000000        0.0000000000",
                              " H           1.0     2.0000000000        0.0000000000        0.0000000000", "", line});
        FindReadFromGamessListBohr(*f.step, l, 0, l.Count() - 1);
        ASSERT_TRUE(f.step->FHasEnergy) << line;
        EXPECT_DOUBLE_EQ(f.step->FEnergy, std::stod(std::string(line).substr(std::string(line).find("IS") + 2)));
        EXPECT_NEAR(f.step->SourceCoords(0).Coords[1].x, 2 * 0.529177249, 1e-12);
    }
}

// A step of a correlated run: the total of the highest level of its structure, not the SCF
// energy. A coupled-cluster run names its result after a summary of lower levels.
TEST(GamessStepTest, CorrelatedStepTakesItsCorrelatedTotal) {
    const std::string mbpt2 = "        MBPT(2) ENERGY:      -38.1000000000   CORR.E=  -0.1000000000";
    const std::string named = " THE FOLLOWING METHOD AND ENERGY WILL BE CONSIDERED THE HIGHEST LEVEL RESULT:";
    struct TCase {
        const char* name;
        std::vector<std::string> lines;  // printed after the final SCF energy
        double energy;
        const char* line;  // the text of the line the energy comes from
    } cases[] = {
        // The second total is that of a displaced structure (a numerical Hessian).
        {"MP2", {"           E(MP2)=       -38.1000000000", "           E(MP2)=       -38.0990000000"}, -38.1, "E(MP2)="},
        {"CCSD(T)",
         {mbpt2, "        CCSD    ENERGY:      -38.1200000000   CORR.E=  -0.1200000000",
          "        CCSD[T] ENERGY:      -38.1260000000   CORR.E=  -0.1260000000",
          "        CCSD(T) ENERGY:      -38.1250000000   CORR.E=  -0.1250000000", "", named,
          " COUPLED-CLUSTER ENERGY E(CCSD(T)) =      -38.1250000000"},
         -38.125, "E(CCSD(T)) ="},
        {"CR-CC(2,3)", {mbpt2, named, " COUPLED-CLUSTER ENERGY E(CR-CC(2,3),D) =      -38.1310000000"}, -38.131,
         "E(CR-CC(2,3),D) ="},
        // A run that stops before naming its result keeps the last level it printed.
        {"MBPT(2) only", {mbpt2}, -38.1, "MBPT(2) ENERGY:"},
        {"CCSD(T) summary alone",
         {mbpt2, "                       CCSD ENERGY:      -38.1200000000   CORR.E=   -0.1200000000",
          "                    CCSD[T] ENERGY:      -38.1260000000   CORR.E=   -0.1260000000",
          "                    CCSD(T) ENERGY:      -38.1250000000   CORR.E=   -0.1250000000"},
         -38.125, "CCSD(T) ENERGY:"},
        // The ROHF programs name no result: the summary's highest level is it.
        {"ROHF CCSD",
         {"      REFERENCE ENERGY:      -38.0000000000", "      CCSD ENERGY:      -38.1200000000   CORR. E=  -0.1200000000"},
         -38.12, "CCSD ENERGY:"},
        {"ROHF CR-CC(2,3)",
         {"      CCSD ENERGY:      -38.1200000000   CORR. E=  -0.1200000000",
          " SUMMARY OF CR-CC(2,3) OR CR-CCSD(T)_L CALCULATIONS", "   CCSD E=          -38.1200000000",
          "   CR-CC(2,3),A OR CCSD(2)_T E=          -38.1290000000",
          "   CR-CC(2,3) OR CR-CCSD(T)_L E=          -38.1300000000"},
         -38.13, "CR-CC(2,3) OR CR-CCSD(T)_L E="},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TGamStepJob f;
        std::vector<std::string> lines{
            Line({{2, "COORDINATES OF ALL ATOMS ARE (ANGS)"}}), "", "",
            Line({{2, "C           6.0"}, Num(20, "0.0000000000"), Num(35, "0.0000000000"), Num(50, "0.0000000000")}),
            Line({{2, "H           1.0"}, Num(20, "0.0000000000"), Num(35, "0.0000000000"), Num(50, "1.0900000000")}),
            "", Line({{11, "DENSITY CONVERGED"}}), "", Line({{2, "FINAL RHF ENERGY IS      -38.0000000000 AFTER  10 ITERATIONS"}}),
            ""};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        TParserList l = List(lines);
        FindReadFromGamessListAngs(*f.step, l, 0, 0, l.Count() - 1);
        ASSERT_TRUE(f.step->FHasEnergy);
        EXPECT_DOUBLE_EQ(f.step->FEnergy, c.energy);
        // The final SCF line stays in the description, with the correlated total after it.
        const TParserList& d = f.step->Description;
        ASSERT_GE(d.Count(), 2);
        EXPECT_NE(d.GetLine(d.Count() - 2).find("FINAL RHF ENERGY IS"), std::string_view::npos);
        EXPECT_NE(d.GetLine(d.Count() - 1).find(c.line), std::string_view::npos);
    }
}
