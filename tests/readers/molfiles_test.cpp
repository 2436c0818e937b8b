// MDL molfiles (V2000, V3000, atom tables), SD files and mol2 files into jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "struct_files_test_helpers.h"
#include "molecule/bond_types.h"
#include "molecule/kekule_bond_orders.h"
#include "molecule/mol_data.h"
#include "readers/mdl_file.h"
#include "readers/sdf_file.h"

namespace {

using namespace structtest;

// A chain of n atoms (C, N, O in turn) with single, double, triple and aromatic bonds.
TMolData Chain(int n) {
    TMolData m;
    for (int i = 0; i < n; ++i)
        m.AddAtom(6 + i % 3, TVect{1.25 * i, 0.5 * std::sin(i * 0.7), -0.25 * (i % 5) + 0.00015 * i});
    for (int i = 0; i + 1 < n; ++i) m.AddBondCheck(static_cast<TBondType>(i % 4), i, i + 1, false);
    return m;
}

// The job holds the atoms of m and its bonds with the orders the writers give them.
void ExpectSameMolecule(const TJobData& j, const TMolData& m) {
    ASSERT_EQ(j.fatoms.fcount, m.AtomsCount());
    for (int i = 0; i < m.AtomsCount(); ++i) {
        EXPECT_EQ(j.fatoms[i], m.Atom(i).AtomType) << i;
        const TVect p = j.fMainGeometry->GetVect(i);
        EXPECT_NEAR(p.x, m.Atom(i).Pos.x, 1e-4) << i;
        EXPECT_NEAR(p.y, m.Atom(i).Pos.y, 1e-4) << i;
        EXPECT_NEAR(p.z, m.Atom(i).Pos.z, 1e-4) << i;
    }
    ASSERT_EQ(j.fMainGeometry->BondsCount(), m.FBondsCount);
    const std::vector<int> orders = KekuleBondOrders(m);
    for (int b = 0; b < m.FBondsCount; ++b) {
        const int want = GetBondTypeFromBondOrder(orders[static_cast<size_t>(b)]);
        EXPECT_EQ(BondType(*j.fMainGeometry, m.Bond(b).atom1, m.Bond(b).atom2), want) << b;
    }
}

// Our own V2000, V3000 and SD files read back with their atoms and the bond orders written (the
// chain's multiple bonds at atoms that they would put above their valence written lower, a
// cyanide's triple bond kept); 152 atoms make the two counts of the V2000 counts line touch.
TEST(MolfileReaderTest, OwnFilesReadBack) {
    TMolData m = Chain(150);
    m.AddAtom(atC, TVect{0, 5, 0});
    m.AddAtom(atN, TVect{0, 6.15, 0});
    m.AddBondCheck(btTriple, 150, 151, false);
    const std::vector<int> orders = KekuleBondOrders(m);
    EXPECT_EQ(std::count(orders.begin(), orders.end(), 3), 1);
    EXPECT_GT(std::count(orders.begin(), orders.end(), 2), 10);
    {
        const auto data = ReadLines(MDLStrings(m), jftMDL);
        ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
        ExpectSameMolecule(*data->Job(0), m);
        EXPECT_EQ(data->Job(0)->fname, m.GetHillFormula() + " - Quorvanta");
        EXPECT_EQ(ReadLines({"named", "  prog", "", "  1  0  0  0  0  0  0  0  0  0999 V2000", "    0.0000    0.0000    0.0000 C   0  0"}, jftMDL)->Job(0)->fname, "named");
    }
    {
        const auto data = ReadLines(MDL3000Strings(m), jftMDL3000);
        ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
        ExpectSameMolecule(*data->Job(0), m);
    }
    {
        std::vector<double> values;
        for (int i = 0; i < m.AtomsCount(); ++i) values.push_back(0.5 * i - 3);
        auto lines = SDFStrings(m, "chain", "Partial charges", &values);
        lines.push_back("$$$$");
        const auto data = ReadLines(lines, jftSDF);
        ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
        const TJobData& j = *data->Job(0);
        ExpectSameMolecule(j, m);
        EXPECT_EQ(j.fname, "chain");
        ASSERT_EQ(j.fMainGeometry->PropsCount(), 1);
        EXPECT_EQ(j.fMainGeometry->FProps[0].name, "Partial charges");
        EXPECT_NEAR(j.fMainGeometry->FProps[0].values[149], 0.5 * 149 - 3, 1e-5);
    }
}

// A V2000 table has three columns for each count: a molecule of more atoms or bonds is written
// as a V3000 table, in a molfile and in an SD file, and reads back whole.
TEST(MolfileReaderTest, MoleculesAbove999AtomsReadBackWhole) {
    const auto dir = qvtest::TempDir("molfile-big");
    for (int n : {999, 1000, 1200}) {
        SCOPED_TRACE(n);
        const TMolData m = Chain(n);
        const auto mol = dir / "big.mol", sdf = dir / "big.sdf";
        SaveToMDLFile(m, mol.string());
        SaveToSDFFile(m, sdf.string(), "big", "", nullptr);
        EXPECT_EQ(WatchFileType(mol.string()), n > 999 ? jftMDL3000 : jftMDL);
        for (const auto& file : {mol, sdf}) {
            SCOPED_TRACE(file.filename().string());
            const auto data = ReadPath(file.string());
            ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
            ExpectSameMolecule(*data->Job(0), m);
        }
    }
}

// A V2000 file (our own too) is recognised as a connection table, also as ".mdl".
TEST(MolfileReaderTest, RecognitionOfV2000Files) {
    const auto dir = qvtest::TempDir("molfile-kinds");
    const TMolData m = Chain(5);
    SaveToMDLFile(m, (dir / "a.mol").string());
    SaveToMDLFile(m, (dir / "b.mdl").string());
    SaveToMDL3000File(m, (dir / "c.mol").string());
    EXPECT_EQ(WatchFileType((dir / "a.mol").string()), jftMDL);
    EXPECT_EQ(WatchFileType((dir / "b.mdl").string()), jftMDL);
    EXPECT_EQ(WatchFileType((dir / "c.mol").string()), jftMDL3000);
    const auto data = ReadPath((dir / "b.mdl").string());
    ASSERT_EQ(data->fjobscount, 1);
    ExpectSameMolecule(*data->Job(0), m);
}

// A bond to atom 99 of 10 is skipped and marks the job; an alias atom is a dummy.
TEST(MolfileReaderTest, BondToMissingAtomIsSkippedAndMarked) {
    const auto data = ReadPath(Fixture("bond99.mol"));
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    const TJobData& j = *data->Job(0);
    ASSERT_EQ(j.fatoms.fcount, 10);
    EXPECT_EQ(j.fatoms[9], 0);
    EXPECT_EQ(j.fMainGeometry->BondsCount(), 8);
    EXPECT_EQ(BondType(*j.fMainGeometry, 8, 9), btDouble);
    EXPECT_EQ(j.fname, "bond to a missing atom (possible reading problems)");
}

TEST(MolfileReaderTest, V2000BondOrdersAndV3000WithoutBonds) {
    const std::vector<std::string> v2000 = {
        "", "orders", "", "  3  2  0  0  0  0  0  0  0  0999 V2000",
        "    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0",
        "    0.9600    0.0000    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0",
        "    2.9000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0",
        "  1  2  1  0  0  0  0", "  2  3  0  0  0  0  0", "M  END"};
    const auto data = ReadLines(v2000, jftMDL);
    ASSERT_EQ(data->fjobscount, 1);
    EXPECT_EQ(BondType(*data->Job(0)->fMainGeometry, 1, 2), btHBond);

    const std::vector<std::string> v3000 = {
        "", "no bonds", "", "  0  0  0     0  0            999 V3000", "M  V30 BEGIN CTAB",
        "M  V30 COUNTS 2 0 0 0 0", "M  V30 BEGIN ATOM", "M  V30 1 C 0.0 0.0 0.0 0", "M  V30 2 C 1.54 0.0 0.0 0",
        "M  V30 END ATOM", "M  V30 END CTAB", "M  END"};
    const auto d3 = ReadLines(v3000, jftMDL3000);
    ASSERT_EQ(d3->fjobscount, 1);
    EXPECT_EQ(d3->Job(0)->fatoms.fcount, 2);
    EXPECT_EQ(d3->Job(0)->fMainGeometry->BondsCount(), 0);
}

std::vector<std::string> WaterRecord(const std::string& name, const std::vector<std::string>& items) {
    std::vector<std::string> l = {name, "", "", "  3  2  0  0  0  0  0  0  0  0999 V2000",
                                  "    0.0000    0.0000    0.1173 O   0  0  0  0  0  0  0  0  0  0  0  0",
                                  "    0.0000    0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0",
                                  "    0.0000   -0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0",
                                  "  1  2  1  0  0  0  0", "  1  3  1  0  0  0  0", "M  END"};
    l.insert(l.end(), items.begin(), items.end());
    l.push_back("$$$$");
    return l;
}

// Records end at "$$$$": each keeps its own name, energy item and properties.
TEST(SDFReaderTest, RecordsWithEnergiesAndNames) {
    std::vector<std::string> lines = WaterRecord("first", {">  <energy>", "-76.4", ""});
    const auto second = WaterRecord("conformer 3, energy -12.5 kcal/mol", {"> <charges>", "3", "1 -0.8", "2 0.4", "3 0.4"});
    lines.insert(lines.end(), second.begin(), second.end());
    const auto data = ReadLines(lines, jftSDF);
    ASSERT_EQ(data->fjobscount, 2) << data->FLoadMessage;
    EXPECT_EQ(data->fName, "SDF structures");
    const TJobData& a = *data->Job(0);
    EXPECT_EQ(a.fname, "first");
    ASSERT_TRUE(a.fEnergy);
    EXPECT_DOUBLE_EQ(*a.fEnergy, -76.4);
    EXPECT_EQ(a.fMainGeometry->Name, "first -76.4");
    EXPECT_EQ(a.SourceSpan().Last, 13); // the record ends at its "$$$$" line
    const TJobData& b = *data->Job(1);
    EXPECT_EQ(b.fname, "conformer 3, energy -12.5 kcal/mol");
    EXPECT_FALSE(b.fEnergy);
    ASSERT_TRUE(b.fMainGeometry->FHasEnergy);
    EXPECT_NEAR(b.fMainGeometry->FEnergy, -12.5 / 627.5095, 1e-12);
    ASSERT_EQ(b.fMainGeometry->PropsCount(), 1);
    EXPECT_EQ(b.fMainGeometry->FProps[0].name, "charges");
    EXPECT_DOUBLE_EQ(b.fMainGeometry->FProps[0].values[0], -0.8);
}

// A V3000 record of an SD file reads with the V3000 reader.
TEST(SDFReaderTest, V3000Record) {
    const std::vector<std::string> lines = {
        "v3000 record", "", "", "  0  0  0     0  0            999 V3000", "M  V30 BEGIN CTAB",
        "M  V30 COUNTS 2 1 0 0 0", "M  V30 BEGIN ATOM", "M  V30 1 C 0.0 0.0 0.0 0", "M  V30 2 O 1.2 0.0 0.0 0",
        "M  V30 END ATOM", "M  V30 BEGIN BOND", "M  V30 1 2 1 2", "M  V30 END BOND", "M  V30 END CTAB", "M  END",
        "$$$$"};
    const auto data = ReadLines(lines, jftSDF);
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    EXPECT_EQ(data->Job(0)->fatoms.fcount, 2);
    EXPECT_EQ(BondType(*data->Job(0)->fMainGeometry, 0, 1), btDouble);
}

// Tripos records: elements from the atom types, bond orders 1, 2, 3 and "ar", one job each.
TEST(Mol2ReaderTest, TriposRecords) {
    const std::vector<std::string> lines = {
        "@<TRIPOS>MOLECULE", "formaldehyde", "4 3 0 0 0", "SMALL", "NO_CHARGES", "",
        "@<TRIPOS>ATOM",
        "      1 C1          0.0000    0.0000    0.0000 C.2       1 MOL       0.1000",
        "      2 O1          1.2100    0.0000    0.0000 O.2       1 MOL      -0.3000",
        "      3 H1         -0.5500    0.9400    0.0000 H         1 MOL       0.1000",
        "      4 H2         -0.5500   -0.9400    0.0000 H         1 MOL       0.1000",
        "@<TRIPOS>BOND", "     1     1     2    2", "     2     1     3    1", "     3     1     4    1",
        "@<TRIPOS>MOLECULE", "benzene ring part", "3 2", "SMALL", "", "",
        "@<TRIPOS>ATOM", "1 C1 0.0 0.0 0.0 C.ar", "2 C2 1.39 0.0 0.0 C.ar", "3 N3 2.0 1.2 0.0 N.1",
        "@<TRIPOS>BOND", "1 1 2 ar", "2 2 3 3", "3 2 7 1"};
    const auto data = ReadLines(lines, jftMDLMol2);
    ASSERT_EQ(data->fjobscount, 2) << data->FLoadMessage;
    const TJobData& a = *data->Job(0);
    EXPECT_EQ(a.fname, "formaldehyde");
    ASSERT_EQ(a.fatoms.fcount, 4);
    EXPECT_EQ(a.fatoms[1], 8);
    EXPECT_EQ(BondType(*a.fMainGeometry, 0, 1), btDouble);
    const TJobData& b = *data->Job(1);
    EXPECT_EQ(BondType(*b.fMainGeometry, 0, 1), btAromatic);
    EXPECT_EQ(BondType(*b.fMainGeometry, 1, 2), btTriple);
    EXPECT_EQ(b.fname, "benzene ring part (possible reading problems)");
}

// Without Tripos records the loose rule holds: an atom type with a dot makes four "."
// and is not taken as the first atom line.
TEST(Mol2ReaderTest, LooseAtomTable) {
    const auto plain = ReadLines({"some atoms", "1 C1 0.0 0.0 0.0 C", "2 O1 1.2 0.0 0.0 O", "bonds",
                                  "1 1 2 1"},
                                 jftMDLMol2);
    ASSERT_EQ(plain->fjobscount, 1) << plain->FLoadMessage;
    EXPECT_EQ(plain->Job(0)->fatoms.fcount, 2);
    EXPECT_EQ(plain->Job(0)->fname, "mol file");
    EXPECT_EQ(plain->Job(0)->fMainGeometry->BondsCount(), 1);
    const auto dotted = ReadLines({"some atoms", "1 C1 0.0 0.0 0.0 C.3"}, jftMDLMol2);
    EXPECT_EQ(dotted->fjobscount, 0);
    EXPECT_FALSE(dotted->FLoadMessage.empty());
}

// XYZ texts are single-structure jobs of the container, named by their formula, with bonds;
// a broken MSI file gives no job and a message.
TEST(PlainMoleculeFilesTest, XyzAndMsiInTheContainer) {
    const auto data = ReadLines({"3", "water", "O 0.0 0.0 0.0", "H 0.96 0.0 0.0", "H -0.24 0.93 0.0"}, jftxyz);
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    EXPECT_EQ(data->Job(0)->fname, "H2O");
    EXPECT_EQ(data->Job(0)->fatoms.fcount, 3);
    EXPECT_EQ(data->Job(0)->fMainGeometry->BondsCount(), 2);
    QV_REQUIRE_TESTDATA("msi/obabel__cve-2022-44451.msi");
    const auto msi = ReadPath(qvtest::TestDataFile("msi/obabel__cve-2022-44451.msi").string());
    EXPECT_EQ(msi->fjobscount, 0);
    EXPECT_FALSE(msi->FLoadMessage.empty());
}

struct TRealFile {
    const char* file;
    int jobs;
    int firstatoms;
};

class RealMolfilesTest : public ::testing::TestWithParam<TRealFile> {};

TEST_P(RealMolfilesTest, ReadsJobsWithAtoms) {
    const TRealFile& f = GetParam();
    QV_REQUIRE_TESTDATA(f.file);
    const auto data = ReadPath(qvtest::TestDataFile(f.file).string());
    ASSERT_EQ(data->fjobscount, f.jobs) << data->FLoadMessage;
    EXPECT_EQ(data->Job(0)->fatoms.fcount, f.firstatoms);
    for (int i = 0; i < data->fjobscount; ++i) EXPECT_TRUE(data->Job(i)->fCorrect) << i;
}

INSTANTIATE_TEST_SUITE_P(Files, RealMolfilesTest,
                         ::testing::Values(TRealFile{"sdf/chemfiles__kinases.sdf", 6, 47},
                                           TRealFile{"sdf/iodata__molv3000.sdf", 3, 21},
                                           TRealFile{"mol2/chemfiles__Molecules.mol2", 200, 49},
                                           TRealFile{"mol2/iodata__caffeine.mol2", 2, 24},
                                           TRealFile{"mol2/chemfiles__imatinib.mol2", 1, 68},
                                           TRealFile{"mdl-mol/obabel__alanine.mol", 1, 7},
                                           TRealFile{"mdl-mol/obabel__alias.mol", 1, 8},
                                           TRealFile{"mdl-mol/obabel__cubane.mdl", 1, 14}));

} // namespace
