/*
 * Checks how a Z-matrix is laid over a molecule, finished, written as text and turned back into
 * coordinates. The usual path is SetMolecule, then AddParam, whose order gives the numbers that
 * AddItem refers to, then FinishAll, which measures the values, makes the names and turns atom
 * numbers into line numbers. The text writers and TGEDStruct work from the finished matrix. Angles
 * are measured in radians but read back in degrees. One test uses the program's current molecule,
 * which is shared state, and sets it back at its end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/positions.h"
#include "cur_mol_test_helpers.h"
#include "mol_test_helpers.h"
#include "molecule/ged_structure.h"
#include "molecule/zmatrix.h"
#include "platform/notifier.h"
#include "installed_molecule.h"

namespace {

// GetVariValue gives angles in radians and GetStParamValue in degrees, so angles expected from a
// measurement go through this factor.
constexpr double kRad = M_PI / 180;

// Methane with C-H 1.09 A; H3 and H4 lie on either side of the plane C-H1-H2.
TMolData Methane() {
    // The hydrogens sit on alternate corners of a cube, so each C-H length is r * sqrt(3) = 1.09.
    // The cosine between two bonds is -1/3, hence the 109.4712 degrees expected below, and H-H is
    // 1.09 * sqrt(8/3), about 1.780.
    const double r = 1.09 / std::sqrt(3.0);
    TMolData m;
    m.AddAtom(6, TVect{});
    m.AddAtom(1, TVect{r, r, r});
    m.AddAtom(1, TVect{r, -r, -r});
    m.AddAtom(1, TVect{-r, r, -r});
    m.AddAtom(1, TVect{-r, -r, r});
    return m;
}

// Describes a parameter without giving it a value. With inzmat true the value counts as fixed:
// automatic cleaning may snap it, and the GAMESS and Molpro texts write it as a number in place of
// a name.
TZmatParam Param(TParamCode code, bool inzmat = false, const std::string& name = "") {
    TZmatParam p;
    p.code = code;
    p.inzmat = inzmat;
    p.Name = name;
    return p;
}

// A Z-matrix as the builder lays it over methane: one shared distance, one shared angle and one
// dihedral, with the sign flags measured on the molecule. The line with the positive dihedral
// comes fourth.
TZmat MethaneZmat(const TMolData& mol) {
    TZmat z;
    z.SetMolecule(&mol);
    // The order of these calls matters, because lines name parameters by number: 0 is the
    // distance, 1 the angle and 2 the dihedral.
    z.AddParam(Param(pcrange), RangeVari(1, 0));
    z.AddParam(Param(pcangle), AngleVari(2, 0, 1));
    z.AddParam(Param(pcangle2), Angle2Vari(3, 0, 1, 2));
    // The arguments are the atom, three reference atoms, three parameter numbers and the sign
    // flag. The first line uses no reference, the second only a distance, the third a distance and
    // an angle; the zeros left over are padding, not links to atom or parameter 0.
    z.AddItem(0, 0, 0, 0, 0, 0, 0, false);
    z.AddItem(1, 0, 0, 0, 0, 0, 0, false);
    z.AddItem(2, 0, 1, 0, 0, 1, 0, false);
    // Atoms 3 and 4 share one dihedral of 120 degrees and differ in its sign, which is measured
    // here. If atom 3 has the positive one, neg is 7 - 3 = 4, otherwise the two swap, so line and
    // atom numbers may differ on the last two lines.
    int pos = GetVariValue(mol, Angle2Vari(3, 0, 1, 2)) > 0 ? 3 : 4;
    int neg = 7 - pos;
    z.AddItem(pos, 0, 1, 2, 0, 1, 2, false);
    z.AddItem(neg, 0, 1, 2, 0, 1, 2, true);
    return z;
}

// Snapping needs both FAutoClean and inzmat: parameter 0 goes from 108 to the tetrahedral value,
// while parameter 1, the same angle without inzmat, keeps 108. With FAutoClean off, parameter 0
// keeps it too.
TEST(ZmatCleaning, FixedValuesSnapToStandardValues) {
    TMolData mol = Methane();
    TZmat z;
    z.SetMolecule(&mol);
    z.AddParam(Param(pcangle, true), AngleVari(0, 1, 2));
    z.AddParam(Param(pcangle, false), AngleVari(0, 1, 2));
    z.AddParam(Param(pcangle2, true), Angle2Vari(0, 1, 2, 3));
    z.AddParam(Param(pcrange, true), RangeVari(0, 1));
    z.FAutoClean = true;
    z.SetStParamValue(0, 108.0);
    z.SetStParamValue(1, 108.0);
    EXPECT_NEAR(z.GetStParamValue(0), 109.4712063, 1e-9);
    EXPECT_NEAR(z.GetStParamValue(1), 108.0, 1e-12);
    struct Case { double set, read; };
    // Dihedrals near a standard value snap to it and keep their side: 170 and -170 go to 180 and
    // -180, and -13 goes to 0, while 15 reads back as it is.
    for (Case c : {Case{170, 180}, Case{-170, -180}, Case{15, 15}, Case{-13, 0}}) {
        z.SetStParamValue(2, c.set);
        EXPECT_NEAR(z.GetStParamValue(2), c.read, 1e-9) << c.set;
    }
    z.SetStParamValue(3, 0.03);
    EXPECT_EQ(z.GetStParamValue(3), 0);
    z.SetStParamValue(3, -0.01);
    EXPECT_EQ(z.GetStParamValue(3), -0.01);
    z.FAutoClean = false;
    z.SetStParamValue(0, 108.0);
    EXPECT_NEAR(z.GetStParamValue(0), 108.0, 1e-12);
}

// A fixed distance of 0.03 is cleaned to 0. This parameter has the same code and flag, but its
// line has ParamsCartesian set, so the value is a coordinate and must survive.
TEST(ZmatCleaning, CartesianCoordinateReadsBackUnchanged) {
    TMolData mol = Methane();
    TZmat z;
    z.SetMolecule(&mol);
    for (int k = 0; k < 3; ++k) z.AddParam(Param(pcrange, true, "X1"), RangeVari(0, 1));
    TZmatItem it;
    it.AtomNum = 0;
    it.ParamsCartesian = true;
    it.ParamNums = {0, 1, 2};
    z.AddItem(it);
    TZmatParam p = z.getparam(0);
    p.itemnum = 0;
    p.Value = 0.03;
    z.setparam(0, p);
    z.FAutoClean = true;
    EXPECT_EQ(z.GetStParamValue(0), 0.03);
}

// Parameter 0 serves both C-H distances, so its value is their mean, (1.08 + 1.10) / 2 = 1.09.
// FinishAll also replaces the name "builder" with one made from line numbers.
TEST(ZmatFinish, SharedParametersAverageAbsoluteValuesAndGetNames) {
    TMolData mol = moltest::MolFromText("C 0 0 0\nH 1.08 0 0\nH 0 1.10 0\n");
    TZmat z;
    z.SetMolecule(&mol);
    z.AddParam(Param(pcrange, false, "builder"), RangeVari(1, 0));
    z.AddParam(Param(pcangle), AngleVari(2, 0, 1));
    z.AddItem(0, 0, 0, 0, 0, 0, 0, false);
    z.AddItem(1, 0, 0, 0, 0, 0, 0, false);
    z.AddItem(2, 0, 1, 0, 0, 1, 0, false);
    z.FinishAll();
    EXPECT_NEAR(z.getparam(0).Value, 1.09, 1e-12);
    EXPECT_EQ(z.getparam(0).Name, "R12");
    // The short name starts from the smaller end, so the angle 3-1-2 becomes A213, while VariName
    // keeps the order in which the atoms were given.
    EXPECT_EQ(z.getparam(1).Name, "A213");
    EXPECT_NEAR(z.GetStParamValue(1), 90, 1e-9);
    EXPECT_EQ(z.getitem(2).Atoms[1], 1); // line numbers now
    EXPECT_EQ(z.GetVari(1).typ, vtAngle);
    EXPECT_EQ(VariName(z.GetVari(1)), "A(3-1-2)");
    EXPECT_EQ(z.GetBrutto(), "CH2");
}

TEST(ZmatFinish, NegativeDihedralIsStoredAsItsMagnitude) {
    // H-O-O-H with a dihedral of -60 degrees.
    TMolData mol = moltest::MolFromText("O 0 0 0\nO 0 0 1.45\nH 0.95 0 -0.3\n");
    // Relative to its oxygen the second hydrogen mirrors the first, hence z = 1.45 + 0.3 = 1.75.
    // Turning it about the O-O axis changes the dihedral and leaves the distances and bond angles
    // alone.
    TVect h = RotateVect(TVect{0.95, 0, 1.75}, AxisRotationMatrix(TVect{0, 0, 1}, -60 * kRad));
    mol.AddAtom(1, h);
    double d = GetVariValue(mol, Angle2Vari(3, 1, 0, 2));
    // Only the magnitude is required here. Later checks take the sign from d, so the test does not
    // depend on which direction of rotation counts as positive.
    ASSERT_NEAR(std::fabs(d), 60 * kRad, 1e-9);
    TZmat z;
    z.SetMolecule(&mol);
    z.AddParam(Param(pcrange), RangeVari(1, 0));
    z.AddParam(Param(pcrange), RangeVari(2, 0));
    z.AddParam(Param(pcangle), AngleVari(2, 0, 1));
    z.AddParam(Param(pcrange), RangeVari(3, 1));
    z.AddParam(Param(pcangle), AngleVari(3, 1, 0));
    z.AddParam(Param(pcangle2), Angle2Vari(3, 1, 0, 2));
    z.AddItem(0, 0, 0, 0, 0, 0, 0, false);
    z.AddItem(1, 0, 0, 0, 0, 0, 0, false);
    z.AddItem(2, 0, 1, 0, 1, 2, 0, false);
    z.AddItem(3, 1, 0, 2, 3, 4, 5, d < 0);
    z.FinishAll();
    EXPECT_NEAR(z.GetStParamValue(5), 60, 1e-9);
    EXPECT_EQ(z.getitem(3).lastCode, d < 0);
    // Five heading rows come before the atoms, so g[8] is the fourth line of the matrix. The minus
    // stands before the name because the stored value is a magnitude.
    std::vector<std::string> g = z.GetTextZmatGauss();
    EXPECT_NE(g[8].find(d < 0 ? " -D" : " D"), std::string::npos) << g[8];
}

TEST(ZmatFinish, ParameterCountAndMissingReferences) {
    TMolData mol = Methane();
    TZmat z;
    z.SetMolecule(&mol);
    z.AddParam(Param(pcrange), RangeVari(0, 1));
    z.AddItem(0, 0, 0, 0, 0, 0, 0, false);
    // The only line is the first one, which has no references, so its parameter number 0 is
    // padding and does not count as a use; the parameter is dropped.
    z.CleanParamsCount();
    EXPECT_EQ(z.FParamsCount, 0);
    // The recorder receives the beep that FinishAll gives for a lost reference. It is declared
    // before scope and is therefore destroyed after it.
    qv::HeadlessNotifier rec;
    rec.quiet = true;
    qv::ScopedNotifier scope(rec);
    TZmat w;
    w.SetMolecule(&mol);
    w.AddParam(Param(pcrange), RangeVari(4, 3));
    w.AddItem(1, 0, 0, 0, 0, 0, 0, false);
    w.AddItem(4, 3, 0, 0, 0, 0, 0, false); // atom 3 has no line
    w.FinishAll();
    EXPECT_EQ(rec.beeps, 1);
    EXPECT_EQ(w.getitem(1).Atoms[0], -1);
    EXPECT_EQ(w.GetTextZmatGauss()[6], "H   0   R02          ");
}

TEST(ZmatFinish, BigMoleculesHaveRoomForEveryLine) {
    TMolData chain;
    for (int i = 0; i < 3000; ++i) chain.AddAtom(6, TVect{1.5 * i, 0.2 * (i % 2), 0});
    TZmat z;
    z.SetMolecule(&chain);
    // Each atom has its own distance to the one before it, so there are as many parameters as
    // lines. std::max keeps the first atom's reference at 0 instead of -1.
    for (int i = 0; i < 3000; ++i) {
        z.AddParam(Param(pcrange), RangeVari(i, std::max(i - 1, 0)));
        z.AddItem(i, std::max(i - 1, 0), 0, 0, i, 0, 0, false);
    }
    z.FinishAll();
    EXPECT_EQ(z.FItemsCount, 3000);
    EXPECT_EQ(z.getitem(2999).Atoms[0], 2998);
    EXPECT_EQ(z.getparam(2999).Name, "R2999_3000");
}

TEST(ZmatOrientation, CartToZmatTranslationPlacesTheFirstThreeLines) {
    TMolData mol = Methane();
    // The turn and shift take the molecule out of the matrix's own frame, so a translation that
    // did nothing would fail the checks below.
    mol.RotateCoords(EulerMatrix(0.3, 1.2, -0.7));
    mol.MoveCoords(TVect{1, 2, 3});
    TZmat z = MethaneZmat(mol);
    z.FinishAll();
    TTranslation t = z.GetCartToZmatTranslation();
    TVect p0 = MoveRotateVect(mol.FAtoms[0].Pos, t), p1 = MoveRotateVect(mol.FAtoms[1].Pos, t),
          p2 = MoveRotateVect(mol.FAtoms[2].Pos, t);
    // This frame has the first line at the origin, the second on +z and the third in the xz-plane
    // with positive x. TGEDStruct puts its second line on +x, so coordinates from the two cannot
    // be compared one by one.
    EXPECT_NEAR(p0.VectRad(), 0, 1e-9);
    EXPECT_NEAR(p1.x, 0, 1e-9);
    EXPECT_NEAR(p1.y, 0, 1e-9);
    EXPECT_NEAR(p1.z, 1.09, 1e-9);
    EXPECT_NEAR(p2.y, 0, 1e-9);
    EXPECT_GT(p2.x, 0);
}

TEST(ZmatWriters, KcedWorkedExampleAndLayout) {
    TMolData mol = Methane();
    TZmat z = MethaneZmat(mol);
    z.FinishAll();
    std::vector<std::string> k = z.GetTextZmatKced();
    ASSERT_GE(k.size(), 12u);
    EXPECT_EQ(k[0], "");
    EXPECT_EQ(k[1], "ZMAT");
    EXPECT_EQ(k[2], "  1");
    EXPECT_EQ(k[3], "  2  1   1.09     1");
    EXPECT_EQ(k[5], "  4  1   1.09     1     2   109.47   2     3   120.00   3     0");
    EXPECT_EQ(k[6], "  5  1   1.09     1     2   109.47   2     3  -120.00  -3     0");
    EXPECT_EQ(k[7], "");
    EXPECT_EQ(k[8], "PARA");
    // Five atom lines take k[2] to k[6], so after the blank and PARA the three parameters are k[9]
    // to k[11] and the terms start at k[12]. This text names parameters by kind and running
    // number, R1 and A1, not R12 and A213.
    EXPECT_EQ(k[9], "  1 R1   0 0  1 0.0         1.0900 0.0        0.0       0.0        0  0  0  0");
    EXPECT_EQ(k[10], "  2 A1   0 0  0 0.0       109.4712 0.0        0.0       0.0        0  0  0  0");
    // The C-H term: four distances equal by construction.
    EXPECT_EQ(k[12].substr(0, 19), "  4 CH   1 2  4 1.0");
    EXPECT_NEAR(std::stod(k[12].substr(28, 6)), 1.09, 0.0051); // after the random change
    auto it = std::find(k.begin(), k.end(), " Old atoms numeration:");
    ASSERT_NE(it, k.end());
    EXPECT_EQ(*(it + 1), "  New number    Old number     Atom type");
    EXPECT_EQ(*(it + 2), "       1             1              6");
    // The text ends with one explanation per parameter, in their order, so with three parameters
    // R1 is third from the end and D1 last.
    EXPECT_EQ(k.back(), " D1=D(4-1-2-3)");
    EXPECT_EQ(*(k.end() - 3), " R1=R(2-1)");
}

TEST(ZmatWriters, GaussianLayout) {
    TMolData mol = Methane();
    TZmat z = MethaneZmat(mol);
    z.FinishAll();
    std::vector<std::string> g = z.GetTextZmatGauss();
    // The whole text is compared, blanks after the names included, so a changed column width shows
    // here. R12 stands on four rows but once under Variables, because the four distances share it.
    std::vector<std::string> expect{"#P B3LYP/6-31G(D,P) OPT(Z-Matrix)", "", "CH4", "", "0 1", "C  ",
                                    "H   1   R12          ",
                                    "H   1   R12           2   A213         ",
                                    "H   1   R12           2   A213          3   D3214        ",
                                    "H   1   R12           2   A213          3   -D3214       ",
                                    "Variables:",
                                    "R12           =        1.09000000",
                                    "A213          =        109.47122063",
                                    "D3214         =        120.00000000", ""};
    EXPECT_EQ(g, expect);
}

// The texts are titled by the formula in Hill order (carbon, hydrogen, then alphabetically; not
// the program's element order, CNSOF), and the GAMESS text carries the charge and multiplicity,
// with an open-shell reference above a singlet.
TEST(ZmatWriters, TitlesInHillOrderAndGamessChargeAndMultiplicity) {
    TMolData mol = Methane();
    // Carbon comes first and, without hydrogen, the rest follow alphabetically: CFNOS. Only the
    // elements change; the coordinates stay those of methane, so MethaneZmat still fits.
    const int types[] = {6, 9, 7, 16, 8};
    for (int i = 0; i < 5; ++i) mol.Atom(i).AtomType = types[i];
    struct Case {
        int charge, mult;
        const char* contrl;
    };
    // NZVAR is 3N - 6, here 3 * 5 - 6 = 9, whatever the charge and multiplicity.
    for (const Case& c : {Case{0, 1, " $CONTRL NZVAR=9 COORD=ZMT ICHARG=0 MULT=1 $END"},
                          Case{1, 2, " $CONTRL NZVAR=9 COORD=ZMT ICHARG=1 MULT=2 SCFTYP=UHF $END"},
                          Case{-1, 3, " $CONTRL NZVAR=9 COORD=ZMT ICHARG=-1 MULT=3 SCFTYP=UHF $END"}}) {
        TZmat z = MethaneZmat(mol);
        z.FCharge = c.charge;
        z.FMultiplicity = c.mult;
        z.FinishAll();
        EXPECT_EQ(z.GetTextZmatGauss()[2], "CFNOS");
        EXPECT_EQ(z.GetTextZmatGauss()[4], std::to_string(c.charge) + " " + std::to_string(c.mult));
        const std::vector<std::string> g = z.GetTextZmatGAMESSS();
        EXPECT_EQ(g[0], c.contrl);
        EXPECT_EQ(g[2], "CFNOS");
    }
}

TEST(ZmatWriters, GaussianOfOneLineAndGamessCount) {
    TMolData mol = Methane();
    TZmat z;
    z.SetMolecule(&mol);
    z.AddItem(0, 0, 0, 0, 0, 0, 0, false);
    z.FinishAll();
    EXPECT_EQ(z.GetTextZmatGauss(), (std::vector<std::string>{"#P B3LYP/6-31G(D,P) OPT(Z-Matrix)", "", "C", "", "0 1",
                                                              "C  ", "Variables:", ""}));
    EXPECT_EQ(z.GetTextZmatGAMESSS()[0], " $CONTRL NZVAR=-3 COORD=ZMT ICHARG=0 MULT=1 $END");
}

TEST(ZmatWriters, GamessLayoutWithLongNamesAndFixedValues) {
    TMolData mol = Methane();
    TZmat z = MethaneZmat(mol);
    z.FinishAll();
    // The edits come after FinishAll because it makes the names itself and would replace this one.
    TZmatParam p = z.getparam(0);
    p.Name = "LongName1"; // nine characters
    z.setparam(0, p);
    TZmatParam a = z.getparam(1);
    // A fixed parameter is written as a number on the rows that use it and is left out of the list
    // of variables.
    a.inzmat = true;
    z.setparam(1, a);
    std::vector<std::string> g = z.GetTextZmatGAMESSS();
    std::vector<std::string> expect{" $CONTRL NZVAR=9 COORD=ZMT ICHARG=0 MULT=1 $END",
                                    " $DATA",
                                    "CH4",
                                    "C1",
                                    "C  ",
                                    "H   1   Pn1          ",
                                    "H   1   Pn1           2   109.471221   ",
                                    "H   1   Pn1           2   109.471221    3   D3214        ",
                                    "H   1   Pn1           2   109.471221    3   -D3214       ",
                                    "",
                                    "Pn1           =        1.09000000",
                                    "D3214         =        120.00000000",
                                    " $END",
                                    " $ZMAT   IZMAT(1)=",
                                    "         1,   2,   1,",
                                    "         1,   3,   1,",
                                    "         2,   3,   1,   2,",
                                    "         1,   4,   1,",
                                    "         2,   4,   1,   2,",
                                    "         3,   4,   1,   2,   3,",
                                    "         1,   5,   1,",
                                    "         2,   5,   1,   2,",
                                    "         3,   5,   1,   2,   3,",
                                    " $END"};
    EXPECT_EQ(g, expect);
    // The writer changes the matrix as well as the text: the stored parameter now has the short
    // name.
    EXPECT_EQ(z.getparam(0).Name, "Pn1");
}

TEST(ZmatWriters, MolproLayout) {
    TMolData mol = Methane();
    mol.AddAtom(0, TVect{0, 0, 3}); // a dummy atom
    TZmat z = MethaneZmat(mol);
    // Numbers 0 to 2 are taken by MethaneZmat, so these parameters get 3 to 5, which the dummy's
    // line refers to.
    z.AddParam(Param(pcrange, true), RangeVari(5, 0));
    z.AddParam(Param(pcangle, true), AngleVari(5, 0, 1));
    z.AddParam(Param(pcangle2, true), Angle2Vari(5, 0, 1, 2));
    z.AddItem(5, 0, 1, 2, 3, 4, 5, false);
    z.FinishAll();
    std::vector<std::string> m = z.GetTextZmatMolpro();
    EXPECT_EQ(m[0], "R12=1.09000000 ang");
    EXPECT_EQ(m[1], "A213=109.47122063 degree");
    EXPECT_EQ(m[2], "D3214=120.00000000 degree");
    EXPECT_EQ(m[3], "geometry={");
    EXPECT_EQ(m[4], "C1");
    EXPECT_EQ(m[5], "H1,c1,R12");
    // Each element has its own count, so the fourth line is H3, and references repeat the names in
    // lower case.
    EXPECT_EQ(m[7], "H3,c1,R12,h1,A213,h2,D3214");
    EXPECT_EQ(m[8], "H4,c1,R12,h1,A213,h2,-D3214");
    // The dummy lies on the z axis, which halves an H-C-H angle: 109.47122 / 2 = 54.73561.
    EXPECT_EQ(m[9].substr(0, 31), "Q1,c1,3.000000,h1,54.735610,h2,");
    EXPECT_EQ(m.back(), "}");
}

TEST(ZmatWriters, SecondBondAngleFlags) {
    // Line 3 given by a distance and two angles, on the negative side.
    TMolData mol = Methane();
    TZmat z;
    z.SetMolecule(&mol);
    z.AddParam(Param(pcrange), RangeVari(1, 0));
    z.AddParam(Param(pcangle), AngleVari(2, 0, 1));
    z.AddItem(0, 0, 0, 0, 0, 0, 0, false);
    z.AddItem(1, 0, 0, 0, 0, 0, 0, false);
    z.AddItem(2, 0, 1, 0, 0, 1, 0, false);
    // The third parameter number is 1 again, an angle in place of a dihedral. Two angles leave two
    // mirror positions, and the last argument picks one.
    z.AddItem(3, 0, 1, 2, 0, 1, 1, true);
    z.FinishAll();
    EXPECT_EQ(z.GetTextZmatGauss()[8].substr(z.GetTextZmatGauss()[8].size() - 4), "   1");
    EXPECT_EQ(z.GetTextZmatMolpro().at(6), "H3,c1,R12,h1,A213,h2,A213,1");
    std::vector<std::string> k = z.GetTextZmatKced();
    EXPECT_EQ(k[5].substr(58, 5), "    1");
    // GAMESS writes the second angle to reference atoms 1 and 3.
    std::vector<std::string> g = z.GetTextZmatGAMESSS();
    EXPECT_NE(std::find(g.begin(), g.end(), "         2,   4,   1,   3,"), g.end());
}

TEST(GEDStruct, RecountedCoordinatesKeepTheGeometry) {
    TMolData mol = Methane();
    TZmat z = MethaneZmat(mol);
    z.FinishAll();
    TGEDStruct ged;
    ged.AssignZmat(z);
    ASSERT_TRUE(ged.RecountZmatCoords());
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            double d0 = CoordsDist(mol.FAtoms[z.getitem(i).AtomNum].Pos, mol.FAtoms[z.getitem(j).AtomNum].Pos);
            EXPECT_NEAR(CoordsDist(ged.FCoords[i], ged.FCoords[j]), d0, 1e-9) << i << "-" << j;
        }
    ged.CountTermsByCoords(1e-6);
    // Five atoms have 5 * 4 / 2 = 10 pairs: four equal C-H distances and six equal H-H ones.
    ASSERT_EQ(ged.FTermsCount, 2);
    EXPECT_EQ(ged.FTerms[0].num, 4);
    EXPECT_EQ(ged.FTerms[1].num, 6);
    EXPECT_EQ(GetTermName(1, 6, true), "CH  ");
    EXPECT_EQ(GetTermName(1, 1, false), "HH");
}

// Terms by construction: the distances that share their parameters form one term, distances
// that are only equal stay apart; every term keeps the structure's own distance.
TEST(GEDStruct, TermsByConstructionKeepTheStructuresDistances) {
    TMolData mol = Methane();
    TZmat shared = MethaneZmat(mol);
    TZmat own = MethaneZmat(mol); // lines 4 and 5 with C-H distances of their own
    for (int line : {3, 4}) {
        // FinishAll has not run yet, so references are still atom numbers. AddParam appends, which
        // makes the new parameter's number FParamsCount - 1.
        own.AddParam(Param(pcrange), RangeVari(own.getitem(line).AtomNum, 0));
        TZmatItem it = own.getitem(line);
        it.ParamNums[0] = own.FParamsCount - 1;
        own.setitem(line, it);
    }
    for (TZmat* z : {&shared, &own}) {
        z->FinishAll();
        TGEDStruct ged;
        ged.AssignZmat(*z);
        ASSERT_TRUE(ged.RecountZmatCoords());
        ged.CountTermsByConstruction(1e-6);
        int pairs = 0;
        for (const TGEDTerm& t : ged.FTerms) {
            EXPECT_NEAR(t.value, t.at1 == 6 ? 1.09 : 1.09 * std::sqrt(8.0 / 3), 1e-9);
            pairs += t.num;
        }
        EXPECT_EQ(pairs, 10);
        EXPECT_EQ(ged.FTerms[0].num, z == &shared ? 4 : 2) << "C-H"; // lines 2 and 3 share theirs
    }
}

// The first three lines lie in the xz-plane, the second on +x; a line whose angle is a
// distance is placed by the law of cosines, one that breaks the triangle inequality fails.
TEST(GEDStruct, PlacementAndAngleAsDistance) {
    TMolData mol = Methane();
    TZmat z = MethaneZmat(mol);
    z.FinishAll();
    TGEDStruct ged;
    ged.AssignZmat(z);
    ASSERT_TRUE(ged.RecountZmatCoords());
    EXPECT_NEAR(ged.FCoords[1].x, 1.09, 1e-12);
    EXPECT_NEAR(ged.FCoords[1].y, 0, 1e-12);
    EXPECT_NEAR(ged.FCoords[2].y, 0, 1e-12);
    const double hh = CoordsDist(ged.FCoords[1], ged.FCoords[2]);
    // Line 3's angle given as its distance to the angle's reference line.
    TGEDStruct d;
    d.AssignZmat(z);
    TZmatParam s;
    s.code = pcrange;
    s.Value = hh;
    d.AddParam(s);
    EXPECT_EQ(d.fParams[d.FParamsCount - 1].groupedwith, -1);
    // Slot 1 is the angle's place, and a pcrange parameter there is read as the distance to line
    // Atoms[1]. With sides 1.09, 1.09 and 1.780 the cosine is 1 - 1.780² / (2 * 1.09²), about
    // -1/3, the same angle as before.
    d.fItems[3].ParamNums[1] = d.FParamsCount - 1;
    ASSERT_TRUE(d.RecountZmatCoords());
    EXPECT_NEAR(CoordsDist(d.FCoords[3], d.FCoords[d.fItems[3].Atoms[1]]), hh, 1e-9);
    d.fParams[d.FParamsCount - 1].par.Value = 5.0; // longer than 1.09 + 1.09
    EXPECT_FALSE(d.RecountZmatCoords());
    EXPECT_NEAR(d.GetStParamValue(1), 109.4712206, 1e-6);
}

// Terms by element pair (CH before HH) or by distance; distances that differ by exactly
// mindiff stay apart; dummy lines take no part.
TEST(GEDStruct, TermsOfCoordinates) {
    TGEDStruct g;
    const int atoms[] = {6, 1, 1, 0};
    // The C-H distances are 1.0 and 1.5, and H-H is sqrt(3.25), about 1.803. The dummy is 1.0 from
    // the carbon and would add to the first term if it counted.
    const TVect pos[] = {{0, 0, 0}, {1.0, 0, 0}, {0, 1.5, 0}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        g.AddItem(TZmatItem{});
        g.FAtoms[i] = atoms[i];
        g.FCoords[i] = pos[i];
    }
    g.CountTermsByCoords(0.5);
    ASSERT_EQ(g.FTermsCount, 3);
    EXPECT_EQ(GetTermName(g.FTerms[0].at1, g.FTerms[0].at2, false), "CH");
    EXPECT_EQ(g.FTerms[0].value, 1.0);
    EXPECT_EQ(g.FTerms[1].value, 1.5);
    EXPECT_EQ(g.FTerms[2].at1, 1);
    // The C-H distances differ by 0.5, now below the limit, so they join into a term of two with
    // the mean (1.0 + 1.5) / 2 = 1.25.
    g.CountTermsByCoords(0.6);
    ASSERT_EQ(g.FTermsCount, 2);
    EXPECT_EQ(g.FTerms[0].num, 2);
    EXPECT_DOUBLE_EQ(g.FTerms[0].value, 1.25);
    g.CountTermsByCoords(0.5, false, true);
    EXPECT_EQ(g.FTerms[0].value, 1.0);
    EXPECT_EQ(g.FTerms[1].value, 1.5);
    EXPECT_EQ(g.FTerms[2].at1, 1);
    g.Clear();
    EXPECT_EQ(g.FItemsCount, 0);
}

TEST(GEDTermsInfo, TermTypesOfFormulas) {
    auto names = [](const std::vector<int>& atoms) {
        TGEDTermsInfo info;
        info.SetBruttoFromAtomsArray(atoms);
        std::vector<std::string> r;
        for (const TGEDTermType& t : info.FTerms) r.push_back(t.Name);
        return r;
    };
    // A pair of like atoms needs two of them, so one carbon gives no CC and one oxygen no OO.
    EXPECT_EQ(names({6, 6, 1, 1, 1, 1, 1, 1}), (std::vector<std::string>{"CC", "CH", "HH"}));
    EXPECT_EQ(names({6, 1, 1, 1, 1, 8}), (std::vector<std::string>{"CH", "OC", "HH", "OH"}));
    EXPECT_EQ(names({6, 0, 1, 1}), (std::vector<std::string>{"CH", "HH"}));
    TGEDTermsInfo info;
    info.SetBruttoFromAtomsArray({6, 1, 1, 1, 1});
    info.SetSRange(5, 2, 0.5);
    EXPECT_EQ(info.FTerms[0].GFuncs.size(), 5u);
    EXPECT_EQ(info.FTerms[0].BrNum1, 0);
    EXPECT_EQ(info.FTerms[0].AtNum1, 1);
    info.Clear();
    EXPECT_EQ(info.FTermsCount, 0);
    EXPECT_EQ(info.FAtomic.size(), 0u);
}

TEST(ZmatOverMolecule, ReadsTheLiveMoleculeWhenAskedAndNothingWithoutOne) {
    curmoltest::LoadCurrent(Methane(), false);
    TMolData copy = Methane();
    TZmat z = MethaneZmat(copy);
    z.SetLiveMolecule(&CurrentMolecule());
    z.FinishAll();
    EXPECT_EQ(z.GetBrutto(), "CH4");
    EXPECT_NEAR(z.GetStParamValue(0), 1.09, 1e-9);
    TMolData moved = Methane();
    moved.FAtoms[1].Pos.x += 1;
    CurrentMolecule().ApplyMolDataCoords(moved);
    // The matrix reads the current molecule itself, so the shift of atom 1 shows without another
    // call on z.
    EXPECT_DOUBLE_EQ(z.GetMolecule().FAtoms[1].Pos.x, moved.FAtoms[1].Pos.x);
    TZmat shown;
    shown.Assign(z);
    EXPECT_EQ(shown.GetMolecule().FAtomsCount, 5);

    // Without a molecule the texts are still written, with no element on any line.
    z.SetMolecule(nullptr);
    EXPECT_EQ(z.GetMolecule().FAtomsCount, 0);
    EXPECT_FALSE(z.GetText().empty());
    const TTranslation t = z.GetCartToZmatTranslation();
    EXPECT_EQ(t.pos.x, 0);
    // The current molecule outlives this test, so it is set back for the tests that follow.
    InitCurrentMolecule();
}

// Numbers in names count from 1. A short name turns round when its last number is the smaller, and
// an underscore sets off numbers of two digits: 12-3-4 becomes A43_12.
TEST(Varigeometry, BriefNames) {
    EXPECT_EQ(GetBriefVariName(RangeVari(9, 1)), "R2_10");
    EXPECT_EQ(GetBriefVariName(Angle2Vari(3, 2, 1, 0)), "D1234");
    EXPECT_EQ(GetBriefVariName(AngleVari(11, 2, 3)), "A43_12");
    EXPECT_EQ(GetBriefVariName(RangeVari(0, 1)), "R12");
    EXPECT_EQ(VariName(Angle2Vari(0, 1, 2, 3)), "D(1-2-3-4)");
}

} // namespace
