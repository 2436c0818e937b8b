// VASP, CRYSTAL, Quantum ESPRESSO, NEB path and crystal cell readers: layouts, units and
// the values the files give, on small texts and on the shared test data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "struct_files_test_helpers.h"
#include "foundation/safe_save.h"
#include "readers/neb_crd_reader.h"
#include "readers/vasp_poscar_reader.h"
#include "readers/vasp_outcar_reader.h"

namespace periodictest {


double Dist(const TVect& a, const TVect& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

std::vector<std::string> Poscar(const std::string& scale, bool vasp5, const std::string& mode,
                                const std::vector<std::string>& pos) {
    std::vector<std::string> l = {vasp5 ? "rocksalt" : "Na Cl", scale + "   # scale",
                                  " 4.0 0.0 0.0 # a", " 0.0 4.0 0.0", " 0.0 0.0 4.0"};
    if (vasp5) l.push_back("Na Cl");
    l.push_back("1 1  # counts");
    l.push_back("Selective dynamics");
    l.push_back(mode);
    for (const auto& p : pos) l.push_back(p);
    return l;
}

TEST(PoscarReader, LayoutsScalesAndModes) {
    struct TCase {
        const char* what;
        std::vector<std::string> lines;
        TVect second; // Cartesian position of the second atom
        double a;     // length of the first lattice vector
    };
    const std::vector<std::string> frac = {"0.0 0.0 0.0 T T T", "0.5 0.5 0.5 F F F"};
    const std::vector<std::string> cart = {"0.0 0.0 0.0", "1.0 0.0 0.0"};
    const TCase cases[] = {
        {"VASP 5", Poscar("1.0", true, "Direct", frac), {2, 2, 2}, 4},
        {"VASP 4", Poscar("1.0", false, "direct", frac), {2, 2, 2}, 4},
        {"scaled fractional", Poscar("2.0", true, "Direct", frac), {4, 4, 4}, 8},
        // Cartesian positions are scaled with the cell.
        {"scaled Cartesian", Poscar("2.0", true, "Cartesian", cart), {2, 0, 0}, 8},
        // A negative scale is the volume: 512 A^3 is a cube of 8 A.
        {"volume", Poscar("-512", true, "Direct", frac), {4, 4, 4}, 8},
        // Direct positions written as integers are positions, not a read error.
        {"integer first atom", Poscar("1.0", true, "Direct", {"0 0 0 T T T", "0.5 0.5 0.5 F F F"}), {2, 2, 2}, 4},
        {"integers only, VASP 4", Poscar("1.0", false, "Direct", {"0 0 0", "1 1 0"}), {4, 4, 0}, 4},
    };
    for (const TCase& c : cases) {
        const auto d = structtest::ReadLines(c.lines, jftVaspCar);
        ASSERT_EQ(d->fjobscount, 1) << c.what;
        const TJobData& j = *d->Job(0);
        ASSERT_EQ(j.fatoms.fcount, 2) << c.what;
        EXPECT_EQ(j.fatoms.GetItem(0), 11) << c.what;
        EXPECT_EQ(j.fatoms.GetItem(1), 17) << c.what;
        EXPECT_LT(Dist(j.fMainGeometry->GetVect(1), c.second), 1e-9) << c.what;
        EXPECT_NEAR(j.fMainGeometry->FCrystalData->flatticevects.vects[0].x, c.a, 1e-9) << c.what;
        EXPECT_EQ(j.fname, "VASP poscar file") << c.what;
    }
}

TEST(PoscarReader, RealFilesOfBothLayoutsAndTheVaspName) {
    QV_REQUIRE_TESTDATA("vasp-poscar/chemfiles__BN.selective.dynamics.poscar");
    // Cubic BN: B-N is a quarter of the cube diagonal, 3.57 * sqrt(3) / 4.
    const auto bn = structtest::ReadPath(qvtest::TestDataFile("vasp-poscar/chemfiles__BN.selective.dynamics.poscar").string());
    ASSERT_EQ(bn->fjobscount, 1);
    const TStepGeometry& g = *bn->Job(0)->fMainGeometry;
    EXPECT_NEAR(Dist(g.GetVect(0), g.GetVect(1)), 3.57 * std::sqrt(3.0) / 4, 1e-9);
    QV_REQUIRE_TESTDATA("vasp-poscar/avo1__VASP-5.2-POSCAR.vasp");
    const auto v = structtest::ReadPath(qvtest::TestDataFile("vasp-poscar/avo1__VASP-5.2-POSCAR.vasp").string());
    ASSERT_EQ(v->fjobscount, 1);
    EXPECT_EQ(v->fType, jftVaspCar);
    EXPECT_EQ(v->Job(0)->fatoms.fcount, 84);
}

// A VASP 4 POSCAR names its elements on the title line, one word for each count, or in the
// POTCAR beside it; otherwise its atoms are dummies and the load message says where to name them.
TEST(PoscarReader, ElementsOfAVasp4File) {
    struct TCase {
        const char* title;
        std::vector<int> elements;
    };
    const TCase cases[] = {
        {"Na Cl", {11, 17}},
        {"# Mn12 O12 rocksalt", {25, 8}},
        {"Cubic BN", {0, 0}},
        {"structure 1 of 3", {0, 0}},  // numbers name no element
        {"Na", {0, 0}},                // fewer names than counts
    };
    for (const TCase& c : cases) {
        std::vector<std::string> l = Poscar("1.0", false, "Direct", {"0 0 0", "0.5 0.5 0.5"});
        l[0] = c.title;
        const auto d = structtest::ReadLines(l, jftVaspCar);
        ASSERT_EQ(d->fjobscount, 1) << c.title;
        const TIntArray& a = d->Job(0)->fatoms;
        ASSERT_EQ(a.fcount, 2) << c.title;
        EXPECT_EQ(a.GetItem(0), c.elements[0]) << c.title;
        EXPECT_EQ(a.GetItem(1), c.elements[1]) << c.title;
        EXPECT_EQ(d->FLoadMessage, c.elements[0] == 0 ? UnnamedElementsNote : "") << c.title;
    }

    // The POTCAR beside the file names the species.
    const auto dir = qvtest::TempDir("poscarpotcar");
    std::vector<std::string> l = Poscar("1.0", false, "Direct", {"0 0 0", "0.5 0.5 0.5"});
    l[0] = "Cubic BN";
    std::string text;
    for (const auto& s : l) text += s + "\n";
    SafeSaveBytes((dir / "POSCAR").string(), text);
    SafeSaveBytes((dir / "POTCAR").string(), "  PAW_PBE B 06Sep2000\n   TITEL  = PAW_PBE B 06Sep2000\n"
                                              "  PAW_PBE N_h 07Sep2000\n   TITEL  = PAW_PBE N_h 07Sep2000\n");
    TResultData d;
    d.ReadFromFile((dir / "POSCAR").string(), jftVaspCar);
    ASSERT_EQ(d.fjobscount, 1);
    EXPECT_EQ(d.Job(0)->fatoms.GetItem(0), 5);
    EXPECT_EQ(d.Job(0)->fatoms.GetItem(1), 7);
    EXPECT_EQ(d.FLoadMessage, "");

    QV_REQUIRE_TESTDATA("vasp-poscar/chemfiles__BN.selective.dynamics.poscar");
    const auto bn = structtest::ReadPath(qvtest::TestDataFile("vasp-poscar/chemfiles__BN.selective.dynamics.poscar").string());
    EXPECT_EQ(bn->FLoadMessage, UnnamedElementsNote);
}

std::vector<std::string> Outcar(bool withmodes) {
    const std::string posh = " POSITION                                       TOTAL-FORCE (eV/Angst)";
    std::vector<std::string> l = {" vasp.5.4.4 test",
                                  " INCAR:",
                                  " POTCAR:    PAW_PBE Fe_pv 06Sep2000",
                                  " POTCAR:    PAW_PBE O 08Apr2002",
                                  " POTCAR:    PAW_PBE Fe_pv 06Sep2000",
                                  "",
                                  "   ions per type =               1   1",
                                  "      direct lattice vectors                 reciprocal lattice vectors",
                                  "     4.000000000  0.000000000  0.000000000     0.250000000  0.000000000  0.000000000",
                                  "     0.000000000  4.000000000  0.000000000     0.000000000  0.250000000  0.000000000",
                                  "    -4.000000000-10.000000000-10.000000000     0.000000000  0.000000000  0.250000000",
                                  posh,
                                  " -----------------------------------------------------------------------------------",
                                  "      0.00000      0.00000      0.00000         0.000000      0.000000      0.000000",
                                  "      2.00000      0.00000      0.00000         0.000000      0.000000      0.000000",
                                  " -----------------------------------------------------------------------------------",
                                  "  free  energy   TOTEN  =       -27.21142146 eV",
                                  posh,
                                  " -----------------------------------------------------------------------------------",
                                  "      0.00000      0.00000      0.00000         0.000000      0.000000      0.000000",
                                  "      1.90000      0.00000      0.00000         0.000000      0.000000      0.000000",
                                  " -----------------------------------------------------------------------------------",
                                  "  free  energy   TOTEN  =       -54.42284293 eV"};
    if (withmodes) {
        const std::vector<std::string> m = {
            " Eigenvectors and eigenvalues of the dynamical matrix",
            " ----------------------------------------------------",
            "",
            "",
            "   1 f  =    6.252562 THz    39.286005 2PiTHz  208.563008 cm-1    25.858527 meV",
            "             X         Y         Z           dx          dy          dz",
            "      0.000000  0.000000  0.000000     0.096352    0.089693   -0.058635",
            "      2.000000  0.000000  0.000000    -0.096352   -0.089693    0.058635",
            "",
            "   2 f/i=    0.028540 THz     0.179320 2PiTHz    0.951982 cm-1     0.118031 meV",
            "             X         Y         Z           dx          dy          dz",
            "      0.000000  0.000000  0.000000     0.100000    0.000000    0.000000",
            "      2.000000  0.000000  0.000000    -0.100000    0.000000    0.000000",
            ""};
        l.insert(l.end(), m.begin(), m.end());
    }
    return l;
}

TEST(OutcarReader, StepsCellsEnergiesAndModes) {
    const auto d = structtest::ReadLines(Outcar(true), jftVaspOut);
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.ftype, jtoptfreq);
    ASSERT_EQ(j.fatoms.fcount, 2);
    EXPECT_EQ(j.fatoms.GetItem(0), 26);
    EXPECT_EQ(j.fatoms.GetItem(1), 8);
    ASSERT_EQ(j.GeometriesCount(), 2);
    EXPECT_NEAR(j.Step(0)->FEnergy, -1.0, 1e-8);
    EXPECT_NEAR(j.Step(1)->FEnergy, -2.0, 1e-8);
    // Touching numbers of the third lattice line, and the second step without its own lattice.
    for (int s = 0; s < 2; ++s) {
        const TVect c = j.Step(s)->FCrystalData->flatticevects.vects[2];
        EXPECT_DOUBLE_EQ(c.x, -4.0) << s;
        EXPECT_DOUBLE_EQ(c.y, -10.0) << s;
        EXPECT_TRUE(j.Step(s)->FHasCrystalData);
    }
    EXPECT_NEAR(j.Step(1)->GetVect(1).x, 1.9, 1e-12);
    ASSERT_EQ(j.FrequenciesCount(), 2);
    EXPECT_NEAR(j.Mode(0)->Freq(), 208.563008, 1e-9);
    EXPECT_NEAR(j.Mode(1)->Freq(), -0.951982, 1e-9); // imaginary: negative
    EXPECT_NEAR(j.Mode(0)->GetVect(1).z, 0.058635, 1e-12);
    EXPECT_EQ(j.fname, "Optimization+frequencies");
    EXPECT_EQ(SafeSeekStringsForLatVects("    -4.000000000-10.000000000-10.000000000"),
              (std::vector<std::string>{"-4.000000000", "-10.000000000", "-10.000000000"}));
}

TEST(OutcarReader, OneStepIsASinglePoint) {
    std::vector<std::string> l = Outcar(false);
    l.resize(17);
    const auto d = structtest::ReadLines(l, jftVaspOut);
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.ftype, jtsingle);
    EXPECT_EQ(j.GeometriesCount(), 0);
    EXPECT_EQ(j.fMainGeometry->fcount, 2);
    EXPECT_TRUE(j.fCorrect);
}

// A molecular-dynamics run (IBRION = 0) is a trajectory: its steps are named by their energies
// and none is marked as a minimum; a relaxation's lowest step is.
TEST(OutcarReader, DynamicsRunIsATrajectoryWithoutAMinimum) {
    struct TCase {
        const char* ibrion;
        tjobtype type;
        const char* name;
        const char* lowest; // the name of the lower step
    } cases[] = {{"0", jtBOMD, "BOMD", "2: E=-2.0000000"}, {"2", jtopt, "Optimization", "2: E=-2.0000000 (min)"}};
    for (const TCase& c : cases) {
        std::vector<std::string> l = Outcar(false);
        l.insert(l.begin() + 7, "   IBRION =      " + std::string(c.ibrion) + "    ionic relax: 0-MD 1-quasi-New 2-CG");
        const auto d = structtest::ReadLines(l, jftVaspOut);
        ASSERT_EQ(d->fjobscount, 1) << c.ibrion;
        const TJobData& j = *d->Job(0);
        EXPECT_EQ(j.ftype, c.type) << c.ibrion;
        EXPECT_EQ(j.fname, c.name) << c.ibrion;
        ASSERT_EQ(j.GeometriesCount(), 2) << c.ibrion;
        EXPECT_EQ(j.Step(0)->Name, "1: E=-1.0000000") << c.ibrion;
        EXPECT_EQ(j.Step(1)->Name, c.lowest) << c.ibrion;
    }
}

// The real run of ten MD steps.
TEST(OutcarReader, RealDynamicsRunIsATrajectory) {
    QV_REQUIRE_TESTDATA("vasp-outcar/custodian__drift--OUTCAR");
    const auto d = structtest::ReadPath(qvtest::TestDataFile("vasp-outcar/custodian__drift--OUTCAR").string());
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.ftype, jtBOMD);
    EXPECT_EQ(j.fname, "BOMD");
    ASSERT_EQ(j.GeometriesCount(), 10);
    ASSERT_EQ(j.fScanCount, 1);
    EXPECT_EQ(j.fScanBorders[0].name, "BOMD steps");
    for (int s = 0; s < 10; ++s) EXPECT_EQ(j.Step(s)->Name.find("(min)"), std::string::npos) << s;
    EXPECT_NEAR(j.Step(9)->FEnergy, -13.5577805153756, 1e-9);
}

TEST(OutcarReader, DfptModesOfTheRealFileAreNegativeWhenImaginary) {
    QV_REQUIRE_TESTDATA("vasp-outcar/phonopy__NaCl-VASPdfpt--OUTCAR");
    const auto d = structtest::ReadPath(qvtest::TestDataFile("vasp-outcar/phonopy__NaCl-VASPdfpt--OUTCAR").string());
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    ASSERT_EQ(j.FrequenciesCount(), 192);
    EXPECT_NEAR(j.Mode(0)->Freq(), 208.563008, 1e-9);
    EXPECT_NEAR(j.Mode(189)->Freq(), -0.951982, 1e-9);
}

TEST(VasprunReader, InitialStepsAndFinal) {
    QV_REQUIRE_TESTDATA("vasp-xml/custodian__max_force--vasprun.xml");
    const auto d = structtest::ReadPath(qvtest::TestDataFile("vasp-xml/custodian__max_force--vasprun.xml").string());
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.fname, "Optimization");
    EXPECT_EQ(j.fStartGeometry->Name, "initialpos");
    EXPECT_EQ(j.fMainGeometry->Name, "finalpos");
    EXPECT_EQ(j.GeometriesCount(), 3);
    EXPECT_EQ(j.fatoms.fcount, 120);
    // "X" of the atoms array is xenon by the pseudopotential of its type ("PAW_PBE Xe 07Sep2000").
    EXPECT_EQ(j.fatoms.GetItem(16), 54);
    EXPECT_TRUE(j.fMainGeometry->FHasCrystalData);
    EXPECT_TRUE(j.fMainGeometry->FCrystalData->fhasabc);
}

// vasprun.xml of a molecular-dynamics run (IBRION 0): its structures are a trajectory.
TEST(VasprunReader, DynamicsRunIsATrajectory) {
    const auto d = structtest::ReadPath(structtest::Fixture("../vasp/md_vasprun.xml"));
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.ftype, jtBOMD);
    EXPECT_EQ(j.fname, "BOMD");
    ASSERT_EQ(j.GeometriesCount(), 2);
    ASSERT_EQ(j.fScanCount, 1);
    EXPECT_EQ(j.fScanBorders[0].name, "BOMD steps");
    EXPECT_NEAR(j.Step(1)->GetVect(1).x, 0.8, 1e-12);
}

TEST(CrystalReader, BrokenRowsDummiesModesAndTheirTable) {
    const auto d = structtest::ReadPath(structtest::Fixture("../crystal/modes_broken_row.out"));
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.ftype, jtfreq);
    ASSERT_EQ(j.fatoms.fcount, 3);
    EXPECT_EQ(j.fatoms.GetItem(2), 0); // XX
    const TStepGeometry& g = *j.fMainGeometry;
    // The row cut by a process message: (0.5, 0.5, -0.5) of a 5 A cube.
    EXPECT_LT(Dist(g.GetVect(1), TVect{2.5, 2.5, -2.5}), 1e-9);
    EXPECT_NEAR(g.FEnergy, -274.66419188883, 1e-9);
    ASSERT_EQ(j.FrequenciesCount(), 9);
    EXPECT_NEAR(j.Mode(4)->Freq(), 485.0276, 1e-9);
    EXPECT_EQ(j.Mode(5)->FSym, "Fu");
    EXPECT_NEAR(j.Mode(3)->FIRInten.value(), 1045.07, 1e-9);
    EXPECT_NEAR(j.Mode(1)->GetVect(2).y, 0.311, 1e-12); // atom 3, y, second mode
    EXPECT_NEAR(j.Mode(8)->GetVect(0).x, -0.5, 1e-12);
    EXPECT_EQ(j.Mode(8)->FSym, "Eg"); // the table row of modes 10-12 names no read mode
}

TEST(CrystalReader, OptimisationStepsCarryTheirCellsAndEnergies) {
    QV_REQUIRE_TESTDATA("crystal/pycrystal__optgeom.out");
    const auto d = structtest::ReadPath(qvtest::TestDataFile("crystal/pycrystal__optgeom.out").string());
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.fname, "Optimization");
    // POINT 1 to POINT 11, the first at the start with the gradients it prints after its forces.
    ASSERT_EQ(j.GeometriesCount(), 11);
    EXPECT_NEAR(j.Step(0)->FEnergy, -1.4003942752779E+03, 1e-9);
    EXPECT_NEAR(j.Step(0)->FCrystalData->fcellabc.a, j.fStartGeometry->FCrystalData->fcellabc.a, 1e-12);
    EXPECT_TRUE(j.Step(0)->FHasMaxRMSGradient);
    EXPECT_DOUBLE_EQ(j.Step(0)->FMaxGradient, 0.329678);
    EXPECT_DOUBLE_EQ(j.Step(0)->FRMSGradient, 0.166093);
    EXPECT_NEAR(j.Step(1)->FEnergy, -1.4004669938422E+03, 1e-9);
    EXPECT_DOUBLE_EQ(j.Step(10)->FMaxGradient, 0.000063);
    EXPECT_DOUBLE_EQ(j.Step(10)->FRMSGradient, 0.000034);
    EXPECT_NEAR(j.Step(10)->FCrystalData->fcellabc.a, 4.88587943, 1e-9);
    EXPECT_EQ(j.SourceAtoms(1).atoms.fcount, 2);
    // "OPT END - CONVERGED": the final table is the optimised structure, at the energy it ends at.
    const TMainGeometry& m = *j.fMainGeometry;
    ASSERT_TRUE(m.existing);
    EXPECT_EQ(m.Name, "Optimized geometry");
    EXPECT_NEAR(m.FEnergy, -1.400469343370E+03, 1e-9);
    EXPECT_NEAR(m.FCrystalData->fcellabc.alpha, 55.629078 * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(Dist(m.GetVect(6), j.Step(10)->GetVect(6)), 0, 1e-6);
}

// A cell-only optimisation ("CELL OPTIMIZATION - POINT"): every point is a step with its cell,
// its total and its gradients, the first at the start; a converged one ends in its last point.
TEST(CrystalReader, CellOnlyOptimisationShowsEveryPoint) {
    const std::string path = structtest::Fixture("../crystal/mgo_cell_opt.out");
    const auto d = structtest::ReadPath(path);
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.fname, "Optimization");
    EXPECT_NEAR(j.fStartGeometry->FEnergy, -2.7466419188884E+02, 1e-9);
    const double cells[] = {2.97691955, 2.96512345, 2.96031234, 2.95987654};
    const double energies[] = {-2.7466419188884E+02, -2.7466501234567E+02, -2.7466522345678E+02, -2.7466523456789E+02};
    const double gradients[] = {0.002513, 0.001201, 0.000612, 0.000094};
    ASSERT_EQ(j.GeometriesCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const TStepGeometry& g = *j.Step(i);
        ASSERT_TRUE(g.FHasCrystalData) << i;
        EXPECT_NEAR(g.FCrystalData->fcellabc.a, cells[i], 1e-9) << i;
        EXPECT_NEAR(g.FEnergy, energies[i], 1e-9) << i;
        EXPECT_TRUE(g.FHasMaxRMSGradient) << i;
        EXPECT_DOUBLE_EQ(g.FMaxGradient, gradients[i]) << i;
        EXPECT_DOUBLE_EQ(g.FRMSGradient, gradients[i]) << i;
        // The atoms keep their fractions in the new cell: oxygen at (-1/2, -1/2, -1/2).
        EXPECT_NEAR(Dist(g.GetVect(1), TVect{}), cells[i] * std::sqrt(6.0) / 2, 1e-6) << i;
    }
    EXPECT_EQ(j.Step(0)->Name, "1: E=-274.6641919");
    const TMainGeometry& m = *j.fMainGeometry;
    ASSERT_TRUE(m.existing);
    EXPECT_EQ(m.Name, "Optimized geometry");
    EXPECT_NEAR(m.FCrystalData->fcellabc.a, cells[3], 1e-9);
    EXPECT_NEAR(m.FEnergy, -2.746652345679E+02, 1e-9);
    EXPECT_EQ(j.GetMainGeometry(), &m);

    // Without "OPT END - CONVERGED" (stopped, or not converged) there is no optimised structure.
    std::vector<std::string> lines;
    {
        TParserList l;
        l.LoadFromFile(path);
        for (int i = 0; i < l.Count(); ++i)
            if (l.LineView(i).find("OPT END") == std::string_view::npos) lines.emplace_back(l.LineView(i));
    }
    const auto open = structtest::ReadLines(lines, jftCrystal);
    ASSERT_EQ(open->fjobscount, 1);
    EXPECT_EQ(open->Job(0)->GeometriesCount(), 4);
    EXPECT_FALSE(open->Job(0)->fMainGeometry->existing);
}

// A molecule prints its atoms in angstrom without a cell; a polymer or nanotube gives x
// as a fraction of a and y, z in angstrom. Neither prints the primitive cell's table.
TEST(CrystalReader, MoleculesAndNanotubesHaveTheirAtomsInAngstrom) {
    struct TCase {
        const char* file;
        int atoms, steps;
        bool cell;
        TVect first;  // the first atom of the second point, the first printed with its table
        double energy; // of the second point
    } cases[] = {
        {"crystal/aiidacry17__s2_molecule_opt--main.out", 2, 5, false, {-2.965731126695E-02, 0, 0},
         -7.9583721669774E+02},
        {"crystal/nomadcry__test_nano05.out", 32, 6, true, {-0.33352847585 * 4.26953308, 3.1912347895, 0.89782933570E-16},
         -1.2176267441751E+03},
    };
    for (const TCase& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        const auto d = structtest::ReadPath(qvtest::TestDataFile(c.file).string());
        ASSERT_EQ(d->fjobscount, 1) << c.file;
        const TJobData& j = *d->Job(0);
        EXPECT_EQ(j.fname, "Optimization") << c.file;
        EXPECT_EQ(j.fatoms.fcount, c.atoms) << c.file;
        ASSERT_EQ(j.GeometriesCount(), c.steps) << c.file;
        EXPECT_TRUE(j.fStartGeometry->existing) << c.file;
        EXPECT_NEAR(j.Step(0)->FEnergy, j.fStartGeometry->FEnergy, 1e-12) << c.file; // the first point
        const TStepGeometry& g = *j.Step(1);
        EXPECT_EQ(g.FHasCrystalData, c.cell) << c.file;
        EXPECT_NEAR(g.FEnergy, c.energy, 1e-9) << c.file;
        const TVect a = g.GetVect(0);
        EXPECT_NEAR(a.x, c.first.x, 1e-9) << c.file;
        EXPECT_NEAR(a.y, c.first.y, 1e-9) << c.file;
        EXPECT_NEAR(a.z, c.first.z, 1e-9) << c.file;
        // Converged: the final table, the structure of the last point.
        const TMainGeometry& m = *j.fMainGeometry;
        ASSERT_TRUE(m.existing) << c.file;
        for (int i = 0; i < c.atoms; ++i)
            EXPECT_NEAR(Dist(m.GetVect(i), j.Step(c.steps - 1)->GetVect(i)), 0, 1e-6) << c.file << " atom " << i;
    }
}

// A molecule of CRYSTAL14 prints its table with the columns of that version ("ATOM" and
// "X(ANGSTROM)" three blanks nearer than CRYSTAL17 prints them): the water of a single point is
// read as the molecule of an optimisation is, in angstrom with its final energy.
TEST(CrystalReader, MolecularSinglePointOfEitherVersionIsRead) {
    const auto d = structtest::ReadPath(structtest::Fixture("../crystal/water_molecule_sp.out"));
    ASSERT_EQ(d->fjobscount, 1) << d->FLoadMessage;
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.ftype, jtsingle);
    EXPECT_TRUE(j.fCorrect);
    ASSERT_EQ(j.fatoms.fcount, 3);
    EXPECT_EQ(j.fatoms.GetItem(0), 8);
    EXPECT_EQ(j.fatoms.GetItem(2), 1);
    const TStepGeometry& g = *j.fMainGeometry;
    EXPECT_FALSE(g.FHasCrystalData);
    EXPECT_NEAR(g.FEnergy, -7.6023795720456E+01, 1e-9);
    const TVect expected[3] = {{0, 0, 0}, {0.7646, 0, 0.5496}, {-0.7646, 0, 0.5496}};
    for (int i = 0; i < 3; ++i) EXPECT_LT(Dist(g.GetVect(i), expected[i]), 1e-9) << "atom " << i;
}

TEST(QuantumEspressoReader, RelaxEnergiesInHartreeAndBohrPositions) {
    QV_REQUIRE_TESTDATA("quantum-espresso/qe__pw_relax--relax.out");
    const auto d = structtest::ReadPath(qvtest::TestDataFile("quantum-espresso/qe__pw_relax--relax.out").string());
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.fname, "Optimization");
    EXPECT_NEAR(j.fStartGeometry->FEnergy, -43.09625738 / 2, 1e-10);
    EXPECT_EQ(j.fStartGeometry->Name, "Starting geometry (alat units)");
    // The first point, at the start, is the first step.
    ASSERT_EQ(j.GeometriesCount(), 5);
    EXPECT_NEAR(j.Step(0)->FEnergy, j.fStartGeometry->FEnergy, 1e-12);
    EXPECT_NEAR(j.Step(0)->GetVect(0).x, j.fStartGeometry->GetVect(0).x, 1e-12);
    EXPECT_NEAR(j.Step(0)->FGradients.Grads[0].GetVect(0).x, 0.21576369 / 2, 1e-10);
    // "C 2.040236313 0 0" in bohr.
    EXPECT_NEAR(j.Step(1)->GetVect(0).x, 2.040236313 * 0.529177249, 1e-9);
    EXPECT_NEAR(j.Step(1)->FEnergy, -43.09669286 / 2, 1e-10);
    // Forces of -0.21576369 Ry/bohr on C along x: gradient +0.10788 hartree/bohr.
    EXPECT_NEAR(j.fStartGeometry->FGradients.Grads[0].GetVect(0).x, 0.21576369 / 2, 1e-10);
    EXPECT_EQ(j.fMainGeometry->Name, "Optimized geometry");
    EXPECT_TRUE(j.fMainGeometry->FHasCrystalData);
}

TEST(QuantumEspressoReader, CellAndPositionUnits) {
    const std::vector<std::string> l = {
        "     lattice parameter (alat)  =      10.0000  a.u.",
        "     site n.     atom                  positions (alat units)",
        "         1           H   tau(   1) = (   0.0000000   0.0000000   0.0000000  )",
        "         2           H   tau(   2) = (   0.1000000   0.0000000   0.0000000  )",
        "",
        "CELL_PARAMETERS (bohr)",
        "  10.000000000   0.000000000   0.000000000",
        "   0.000000000  10.000000000   0.000000000",
        "   0.000000000   0.000000000  10.000000000",
        "",
        "ATOMIC_POSITIONS (crystal)",
        "H             0.0000000000        0.0000000000        0.0000000000",
        "H             0.1400000000        0.0000000000        0.0000000000",
        "",
        "!    total energy              =     -2.00000000 Ry",
    };
    const auto d = structtest::ReadLines(l, jftQuantumEspresso);
    ASSERT_EQ(d->fjobscount, 1);
    const TStepGeometry& g = *d->Job(0)->fMainGeometry;
    // The alat table comes first: 0.1 alat of 10 bohr.
    EXPECT_NEAR(g.GetVect(1).x, 0.529177249, 1e-12);
    EXPECT_NEAR(g.FCrystalData->flatticevects.vects[0].x, 5.29177249, 1e-12);
    EXPECT_NEAR(g.FEnergy, -1.0, 1e-12);
    // Without the alat table the crystal positions go through the bohr cell.
    std::vector<std::string> l2 = l;
    l2.erase(l2.begin() + 1, l2.begin() + 5);
    const auto d2 = structtest::ReadLines(l2, jftQuantumEspresso);
    ASSERT_EQ(d2->fjobscount, 1);
    EXPECT_NEAR(d2->Job(0)->fMainGeometry->GetVect(1).x, 0.14 * 5.29177249, 1e-12);
}

// A row of the table of atoms: the label ends before column 26, the point stands at column 43.
std::string QEAtomRow(int n, const char* label, double x, double y, double z) {
    char r[160];
    std::snprintf(r, sizeof r, "%10d%14s tau(%4d) = (%12.7f%12.7f%12.7f  )", n, label, n, x, y, z);
    return r;
}

// The head of a pw.x output: alat 10 bohr, a cubic cell, the species table and the atoms.
std::vector<std::string> QEHead(const std::vector<std::string>& species, const std::vector<std::string>& atoms) {
    std::vector<std::string> l = {
        "     lattice parameter (alat)  =      10.0000  a.u.",
        "     crystal axes: (cart. coord. in units of alat)",
        "               a(1) = (   1.000000   0.000000   0.000000 )  ",
        "               a(2) = (   0.000000   1.000000   0.000000 )  ",
        "               a(3) = (   0.000000   0.000000   1.000000 )  ",
        "",
        "     atomic species   valence    mass     pseudopotential"};
    l.insert(l.end(), species.begin(), species.end());
    l.push_back("");
    l.push_back("     site n.     atom                  positions (alat units)");
    l.insert(l.end(), atoms.begin(), atoms.end());
    l.push_back("");
    return l;
}

std::vector<std::string> QEEnergy(const std::string& ry) {
    return {"!    total energy              =     " + ry + " Ry", "     estimated scf accuracy    <       0.00000039 Ry",
            ""};
}

void Append(std::vector<std::string>& l, const std::vector<std::string>& more) { l.insert(l.end(), more.begin(), more.end()); }

// Saves every job as a .qvd and reads it back: the same atoms and coordinates.
void ExpectQvdRoundTrip(const TResultData& data, const std::string& what) {
    const std::string path = (qvtest::TempDir("qeqvd") / "roundtrip.qvd").string();
    data.SaveAllToQvdFile(path, 816);
    TResultData back;
    back.ReadFromFile(path, jftQuorvantaData);
    ASSERT_EQ(back.fjobscount, data.fjobscount) << what;
    for (int j = 0; j < data.fjobscount; ++j) {
        const TJobData &a = *data.Job(j), &b = *back.Job(j);
        EXPECT_EQ(b.fatoms.fcount, a.fatoms.fcount) << what;
        EXPECT_EQ(b.fMainGeometry->fcount, a.fMainGeometry->fcount) << what;
        EXPECT_EQ(b.fStartGeometry->fcount, a.fStartGeometry->fcount) << what;
        ASSERT_EQ(b.GeometriesCount(), a.GeometriesCount()) << what;
        for (int i = 0; i < a.GeometriesCount(); ++i) EXPECT_EQ(b.Step(i)->fcount, a.Step(i)->fcount) << what;
    }
}

TEST(QuantumEspressoReader, FinalBlockOfAZeroStepRelaxationInEachUnit) {
    struct TCase {
        const char* unit;
        std::vector<std::string> rows;
        double x; // Cartesian x of the second atom, in angstrom
    };
    const double bohr = 0.529177249;
    const TCase cases[] = {
        {"crystal", {"As1     0.0000000000   0.0000000000   0.0000000000", "Ga_up   0.2252493894   0.2789941497   0.2511121421"},
         0.2252493894 * 10 * bohr},
        {"alat", {"As1     0.0000000000   0.0000000000   0.0000000000", "Ga_up   0.2500000000   0.2500000000   0.2500000000"},
         0.25 * 10 * bohr},
        {"bohr", {"As1     0.0000000000   0.0000000000   0.0000000000", "Ga_up   2.5000000000   2.5000000000   2.5000000000"},
         2.5 * bohr},
        {"angstrom", {"As1     0.0000000000   0.0000000000   0.0000000000", "Ga_up   1.3000000000   1.3000000000   1.3000000000"},
         1.3},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> l = QEHead({"        As1            5.00    74.92160     As( 1.00)",
                                             "        Ga_up         13.00    69.72300     Ga( 1.00)"},
                                            {QEAtomRow(1, "As1", 0, 0, 0), QEAtomRow(2, "Ga_up", 0.25, 0.25, 0.25)});
        Append(l, QEEnergy("-20.00000000"));
        Append(l, {"     BFGS Geometry Optimization", "", "     number of scf cycles    =   1",
                   "     number of bfgs steps    =   0", "", "     energy   new            =     -20.0000000000 Ry", "",
                   "     bfgs converged in   1 scf cycles and   0 bfgs steps", "",
                   "     End of BFGS Geometry Optimization", "", "     Final energy   =     -20.0000000000 Ry",
                   "Begin final coordinates", "", std::string("ATOMIC_POSITIONS (") + c.unit + ")"});
        Append(l, c.rows);
        Append(l, {"End final coordinates", "", "     JOB DONE."});
        const auto d = structtest::ReadLines(l, jftQuantumEspresso);
        ASSERT_EQ(d->fjobscount, 1) << c.unit;
        const TJobData& j = *d->Job(0);
        ASSERT_EQ(j.fatoms.fcount, 2) << c.unit;
        EXPECT_EQ(j.fatoms.GetItem(0), 33) << c.unit; // the species table names arsenic
        EXPECT_EQ(j.fatoms.GetItem(1), 31) << c.unit;
        const TStepGeometry& m = *j.fMainGeometry;
        ASSERT_EQ(m.fcount, 2) << c.unit;
        EXPECT_NEAR(m.GetVect(1).x, c.x, 1e-9) << c.unit;
        EXPECT_TRUE(m.FHasCrystalData) << c.unit;
        EXPECT_NEAR(m.FCrystalData->flatticevects.vects[0].x, 10 * bohr, 1e-9) << c.unit;
        ExpectQvdRoundTrip(*d, c.unit);
    }
}

TEST(QuantumEspressoReader, ElementsOfSpeciesLabels) {
    // The species table names the element; without it the label's leading letters do.
    const std::vector<std::string> atoms = {QEAtomRow(1, "O1", 0, 0, 0), QEAtomRow(2, "Fe2", 0.2, 0.2, 0.2),
                                            QEAtomRow(3, "Fe_up", 0.4, 0.2, 0.2), QEAtomRow(4, "X1", 0.6, 0.2, 0.2)};
    std::vector<std::string> l =
        QEHead({"        O1             6.00    16.00000     O ( 1.00)", "        X1             6.00    16.00000     S ( 1.00)"},
               atoms);
    Append(l, QEEnergy("-20.00000000"));
    const auto d = structtest::ReadLines(l, jftQuantumEspresso);
    ASSERT_EQ(d->fjobscount, 1);
    const TIntArray& a = d->Job(0)->fatoms;
    ASSERT_EQ(a.fcount, 4);
    EXPECT_EQ(a.GetItem(0), 8);
    EXPECT_EQ(a.GetItem(1), 26);
    EXPECT_EQ(a.GetItem(2), 26);
    EXPECT_EQ(a.GetItem(3), 16);

    QV_REQUIRE_TESTDATA("quantum-espresso/qe__o2.relax.out");
    const auto o2 = structtest::ReadPath(qvtest::TestDataFile("quantum-espresso/qe__o2.relax.out").string());
    ASSERT_EQ(o2->fjobscount, 1);
    ASSERT_EQ(o2->Job(0)->fatoms.fcount, 2);
    EXPECT_EQ(o2->Job(0)->fatoms.GetItem(0), 8);
    EXPECT_EQ(o2->Job(0)->fatoms.GetItem(1), 8);
}

// A run that prints its blocks without BFGS lines (FIRE), a dynamics run and a variable-cell
// dynamics run: one step per printed block with that step's cell, and the last block as the end.
TEST(QuantumEspressoReader, EveryPrintedBlockIsAStep) {
    auto scf = [](const std::string& ry, double fx) {
        char f[120];
        std::snprintf(f, sizeof f, "     atom    2 type  1   force =    %11.8f    0.00000000    0.00000000", fx);
        return std::vector<std::string>{"!    total energy              =     " + ry + " Ry", "", "",
                                        "     Forces acting on atoms (cartesian axes, Ry/au):", "",
                                        "     atom    1 type  1   force =     0.00000000    0.00000000    0.00000000",
                                        f, ""};
    };
    auto block = [](double x, double side) {
        std::vector<std::string> b;
        if (side > 0) {
            b.push_back("CELL_PARAMETERS (bohr)");
            for (int i = 0; i < 3; ++i) {
                char row[80];
                std::snprintf(row, sizeof row, "%14.9f%14.9f%14.9f", i == 0 ? side : 0.0, i == 1 ? side : 0.0,
                              i == 2 ? side : 0.0);
                b.push_back(row);
            }
            b.push_back("");
        }
        char r[120];
        std::snprintf(r, sizeof r, "H        %.10f   0.0000000000   0.0000000000", x);
        Append(b, {"ATOMIC_POSITIONS (crystal)", "H        0.0000000000   0.0000000000   0.0000000000", r, ""});
        return b;
    };
    const std::vector<std::string> head = QEHead({"        H              1.00     1.00800     H ( 1.00)"},
                                                 {QEAtomRow(1, "H", 0, 0, 0), QEAtomRow(2, "H", 0.1, 0, 0)});
    const double bohr = 0.529177249;

    // FIRE: no marker of a run and no BFGS lines; "Begin final coordinates" closes it.
    std::vector<std::string> fire = head;
    Append(fire, scf("-2.00000000", -0.1));
    Append(fire, block(0.09, 0));
    Append(fire, scf("-2.10000000", -0.05));
    Append(fire, block(0.08, 0));
    Append(fire, scf("-2.20000000", -0.001));
    Append(fire, {"Begin final coordinates"});
    Append(fire, block(0.08, 0));
    Append(fire, {"End final coordinates"});
    const auto f = structtest::ReadLines(fire, jftQuantumEspresso);
    ASSERT_EQ(f->fjobscount, 1);
    const TJobData& fj = *f->Job(0);
    EXPECT_EQ(fj.ftype, jtopt);
    ASSERT_EQ(fj.GeometriesCount(), 3); // the first point at the start, then one per block
    EXPECT_NEAR(fj.Step(0)->GetVect(1).x, 0.1 * 10 * bohr, 1e-9);
    EXPECT_NEAR(fj.Step(0)->FEnergy, -1.0, 1e-9);
    EXPECT_NEAR(fj.Step(1)->GetVect(1).x, 0.09 * 10 * bohr, 1e-9);
    EXPECT_NEAR(fj.Step(2)->FEnergy, -1.1, 1e-9);
    EXPECT_NEAR(fj.fMainGeometry->GetVect(1).x, 0.08 * 10 * bohr, 1e-9);
    ExpectQvdRoundTrip(*f, "fire");

    // Variable-cell dynamics: each step in its own cell; the run ends in its last step.
    std::vector<std::string> vcmd = head;
    Append(vcmd, scf("-2.00000000", -0.1));
    Append(vcmd, {"     Wentzcovitch Damped Cell Dynamics Minimization", ""});
    const double sides[] = {10.5, 11.0, 11.5};
    for (int i = 0; i < 3; ++i) {
        Append(vcmd, {"     Entering Dynamics;  it =     " + std::to_string(i + 1) + "   time =   0.00000 pico-seconds", ""});
        Append(vcmd, block(0.1, sides[i]));
        Append(vcmd, scf("-2.0" + std::to_string(i + 1) + "000000", -0.1));
    }
    const auto v = structtest::ReadLines(vcmd, jftQuantumEspresso);
    ASSERT_EQ(v->fjobscount, 1);
    const TJobData& vj = *v->Job(0);
    ASSERT_EQ(vj.GeometriesCount(), 4);
    EXPECT_NEAR(vj.Step(0)->FCrystalData->flatticevects.vects[0].x, 10 * bohr, 1e-9);
    EXPECT_NEAR(vj.Step(0)->FEnergy, -1.0, 1e-9);
    for (int i = 0; i < 3; ++i) {
        const double side = sides[i] * bohr;
        EXPECT_NEAR(vj.Step(i + 1)->FCrystalData->flatticevects.vects[0].x, side, 1e-9) << i;
        EXPECT_NEAR(vj.Step(i + 1)->GetVect(1).x, 0.1 * side, 1e-9) << i;
    }
    ASSERT_EQ(vj.fMainGeometry->fcount, 2);
    EXPECT_NEAR(vj.fMainGeometry->GetVect(1).x, 0.1 * 11.5 * bohr, 1e-9);
    ExpectQvdRoundTrip(*v, "vc-md");

    QV_REQUIRE_TESTDATA("quantum-espresso/qe__pw_md--md.out");
    const auto md = structtest::ReadPath(qvtest::TestDataFile("quantum-espresso/qe__pw_md--md.out").string());
    ASSERT_EQ(md->fjobscount, 1);
    const TJobData& mj = *md->Job(0);
    ASSERT_EQ(mj.GeometriesCount(), 50); // the steps of a dynamics run are its moves only
    ASSERT_EQ(mj.fMainGeometry->fcount, 2);
    // The last block: "Si -0.1230020848 ..." in alat units of 10.2 bohr.
    EXPECT_NEAR(mj.fMainGeometry->GetVect(0).x, mj.Step(49)->GetVect(0).x, 1e-12);
    ExpectQvdRoundTrip(*md, "md");
}

// A hybrid functional's run prints a "!" line for every pass of its exchange loop and one "!!"
// line for the converged total: every structure of the run takes its "!!" total (fixtures in the
// layout of pw.x 6.4 from the lines of an HSE single point and a B3LYP relaxation).
TEST(QuantumEspressoReader, HybridRunsTakeTheConvergedExchangeTotal) {
    const auto si = structtest::ReadPath(qvtest::FixtureFile("quantum-espresso/si_hse_scf.out").string());
    ASSERT_EQ(si->fjobscount, 1);
    const TStepGeometry& m = *si->Job(0)->fMainGeometry;
    ASSERT_EQ(m.fcount, 2);
    EXPECT_TRUE(m.FHasEnergy);
    EXPECT_NEAR(m.FEnergy, -15.89595287 / 2, 1e-10); // not the first pass's -15.82645316 Ry
    ASSERT_GT(m.Description.Count(), 0);
    EXPECT_EQ(m.Description.GetString(0), "!!   total energy              =     -15.89595287 Ry");
    EXPECT_EQ(m.Description.GetString(m.Description.Count() - 1), "     EXX self-consistency reached");

    const auto w = structtest::ReadPath(qvtest::FixtureFile("quantum-espresso/water_b3lyp_relax.out").string());
    ASSERT_EQ(w->fjobscount, 1);
    const TJobData& j = *w->Job(0);
    const double totals[] = {-34.37303130, -34.37325932, -34.37351118, -34.37351308};
    ASSERT_EQ(j.GeometriesCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(j.Step(i)->FEnergy, totals[i] / 2, 1e-10) << i;
        EXPECT_EQ(j.Step(i)->Name.find("(min)") != std::string::npos, i == 3) << j.Step(i)->Name;
    }
    EXPECT_NEAR(j.fStartGeometry->FEnergy, totals[0] / 2, 1e-10);
    // The optimised structure: the final block with the run's "Final energy = -34.3735130807 Ry".
    const TStepGeometry& opt = *j.fMainGeometry;
    ASSERT_EQ(opt.fcount, 3);
    EXPECT_NEAR(opt.GetVect(0).z, 5.1221, 1e-9);
    EXPECT_NEAR(opt.FEnergy, -34.3735130807 / 2, 1e-8);
}

TEST(NebPathReader, ImagesInBohrAndEnergiesFromTheOutput) {
    const std::vector<std::string> crd = {"FIRST_IMAGE",        "ATOMIC_POSITIONS (bohr)",
                                          "   H 0.0 0.0 0.0 0 0 0", "   H 1.4 0.0 0.0",
                                          "LAST_IMAGE",         "ATOMIC_POSITIONS (bohr)",
                                          "   H 0.0 0.0 0.0",      "   H 2.0 0.0 0.0"};
    const auto d = structtest::ReadLines(crd, jftNEBCrd);
    ASSERT_EQ(d->fjobscount, 1);
    TJobData& j = *d->Job(0);
    EXPECT_EQ(j.fname, "NEB CRD file");
    ASSERT_EQ(j.GeometriesCount(), 2);
    EXPECT_NEAR(j.Step(1)->GetVect(1).x, 2.0 * 0.529177249, 1e-12);
    const TParserList out = structtest::Lines({"     image        energy (eV)        error (eV/A)        frozen", "",
                                   "         1        -27.2114214632            2.419674            T",
                                   "         2        -54.4228429264            0.037855            F", ""});
    AddDataFromNEBOutList(j, out);
    EXPECT_TRUE(j.Step(1)->FHasEnergy);
    EXPECT_NEAR(j.Step(1)->FEnergy, -2.0, 1e-9);
    // An output of another number of images leaves the steps as they are.
    const TParserList three = structtest::Lines({"     image        energy (eV)", "", "   1  -1.0", "   2  -1.0", "   3  -1.0"});
    AddDataFromNEBOutList(j, three);
    EXPECT_NEAR(j.Step(0)->FEnergy, -1.0, 1e-9);
}

TEST(CrystalCellReader, AtomCountFollowsTheSymmetryOperators) {
    QV_REQUIRE_TESTDATA("crystal-cell/aiidacry17__slab_testgeom--fort.34.opt");
    const auto d = structtest::ReadPath(qvtest::TestDataFile("crystal-cell/aiidacry17__slab_testgeom--fort.34.opt").string());
    ASSERT_EQ(d->fjobscount, 1);
    const TJobData& j = *d->Job(0);
    EXPECT_EQ(j.fname, "Crystal cell");
    EXPECT_EQ(j.fatoms.fcount, 56);
    EXPECT_TRUE(j.fCorrect);
    EXPECT_NEAR(j.fMainGeometry->FCrystalData->flatticevects.vects[1].x, -1.60322881284, 1e-12);
}

} // namespace periodictest
