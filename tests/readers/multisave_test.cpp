// SDF and Tinker texts, and multi-structure saves read back through the program's readers.
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include <gtest/gtest.h>

#include "struct_files_test_helpers.h"
#include "test_data.h"
#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "molecule/mol_data.h"
#include "readers/mdl_file.h"
#include "readers/mfj_file.h"
#include "readers/molecule_text.h"
#include "readers/sdf_file.h"
#include "readers/tinker_file.h"
#include "results/missing_structure.h"
#include "results/molecule_series.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace {

std::vector<std::string> FileLines(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const std::string t = s.str();
    std::vector<std::string> r;
    size_t b = 0;
    while (b < t.size()) {
        size_t e = t.find("\r\n", b);
        EXPECT_NE(e, std::string::npos) << "every line ends with CR LF";
        if (e == std::string::npos) e = t.size();
        r.push_back(t.substr(b, e - b));
        b = e + 2;
    }
    return r;
}

struct TSmallMol {
    const char* name;
    std::vector<int> atoms;
    std::vector<TVect> coords;
};

const std::vector<TSmallMol>& SmallMolecules() {
    static const std::vector<TSmallMol> mols = {
        {"water", {8, 1, 1}, {{0, 0, 0.1173}, {0, 0.7572, -0.4692}, {0, -0.7572, -0.4692}}},
        {"hydrogen chloride", {17, 1}, {{0, 0, 0}, {0, 0, 1.2746}}},
        {"far methane", {6, 1, 1, 1, 1},
         {{-123.25, 45.5, -9.75}, {-122.6, 46.1, -9.1}, {-123.9, 44.9, -9.1}, {-122.6, 44.9, -10.4}, {-123.9, 46.1, -10.4}}},
        {"gold dimer", {79, 79}, {{0, 0, 0}, {2.472, 0, 0}}},
    };
    return mols;
}

TResultData* JobsOf(TResultData& data, const std::vector<TSmallMol>& mols) {
    for (const auto& m : mols) {
        TMolData mol(m.atoms, m.coords);
        data.AddSimpleGeomJob(mol, m.name, false, false);
    }
    return &data;
}

TEST(MultiSave, MultiXYZReadsBackThroughTheAtomLineReader) {
    const auto dir = qvtest::TempDir("multisave_xyz");
    TResultData data;
    JobsOf(data, SmallMolecules());
    data.SaveAllToMultXYZFormat((dir / "all.xyz").string());
    auto lines = FileLines(dir / "all.xyz");
    size_t at = 0;
    for (const auto& m : SmallMolecules()) {
        SCOPED_TRACE(m.name);
        ASSERT_LT(at + 1, lines.size());
        EXPECT_EQ(std::stoi(lines[at]), static_cast<int>(m.atoms.size()));
        std::vector<std::string> block(lines.begin() + static_cast<long>(at) + 2,
                                       lines.begin() + static_cast<long>(at + 2 + m.atoms.size()));
        TMolTextArrays r;
        ASSERT_TRUE(stringstomolarray(block, false, false, false, r));
        EXPECT_EQ(r.atoms, m.atoms);
        for (size_t i = 0; i < m.atoms.size(); ++i) {
            EXPECT_NEAR(r.coords[i].x, m.coords[i].x, 1e-7);
            EXPECT_NEAR(r.coords[i].z, m.coords[i].z, 1e-7);
        }
        at += 2 + m.atoms.size();
    }
    EXPECT_EQ(at, lines.size());

    // One file per structure: each holds its count, its name and its atoms.
    auto names = data.MultipleXYZFilesNames((dir / "one.xyz").string());
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[3], (dir / "one_04.xyz").string());
    data.SaveAllToMultipleXYZFiles((dir / "one.xyz").string());
    auto f = FileLines(names[1]);
    EXPECT_EQ(f[1], "hydrogen chloride");
    TMolTextArrays r;
    ASSERT_TRUE(stringstomolarray(f, false, false, false, r));
    EXPECT_EQ(r.atoms, (std::vector<int>{17, 1}));
}

TEST(MultiSave, ManyMFJFilesReadBackThroughTheMFJReader) {
    const auto dir = qvtest::TempDir("multisave_mfj");
    TResultData data;
    JobsOf(data, SmallMolecules());
    const std::string tpl = (dir / "set.mfj").string();
    auto names = MultipleMFJFilesNames(data, tpl, false, false);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], (dir / "set_01.mfj").string());
    ASSERT_TRUE(SaveAllToMultipleMFJFiles(data, tpl, false, false, 0));
    for (size_t k = 0; k < names.size(); ++k) {
        const auto& m = SmallMolecules()[k];
        SCOPED_TRACE(m.name);
        auto lines = FileLines(names[k]);
        EXPECT_EQ(lines[1], "1");
        EXPECT_EQ(lines[4], "none");
        EXPECT_EQ(lines[5], "1.0000");
        auto back = ReadMFJStructures(lines);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].atoms, m.atoms);
        EXPECT_NEAR(back[0].coords.back().x, m.coords.back().x, 1e-7);
    }
    // Own names: the structure's name with ".mfj"; two equal names never share a file.
    TResultData same;
    JobsOf(same, {SmallMolecules()[0], SmallMolecules()[0], SmallMolecules()[1]});
    same.Job(2)->fname = "/elsewhere/hcl.out";
    auto own = MultipleMFJFilesNames(same, tpl, true, false);
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0], (dir / "water.mfj").string());
    EXPECT_NE(own[1], own[0]);
    EXPECT_EQ(own[2], (dir / "hcl.mfj").string());
    ASSERT_TRUE(SaveAllToMultipleMFJFiles(same, tpl, true, false, 0));
    for (const auto& n : own) EXPECT_TRUE(std::filesystem::exists(n)) << n;
    // With properties: the one file of all structures.
    EXPECT_EQ(MultipleMFJFilesNames(same, tpl, true, true), (std::vector<std::string>{tpl}));
    EXPECT_FALSE(SaveAllToMultipleMFJFiles(TResultData(), tpl, false, false, 0));
    // One file of structures of other atoms is refused in words for the command to show; a file
    // that cannot be made raises.
    std::string refusal;
    EXPECT_FALSE(SaveAllToMultipleMFJFiles(same, tpl, true, true, 0, &refusal));
    EXPECT_EQ(refusal, "The atoms in all structures must be identical");
    EXPECT_FALSE(std::filesystem::exists(tpl));
    TResultData one;
    JobsOf(one, {SmallMolecules()[0]});
    EXPECT_THROW(SaveAllToMFJFormat(one, names[0] + "/inside.mfj", false, 0), EQuorvantaError);
}

TEST(MultiSave, SdfRecordLayout) {
    TMolData m({6, 8, 1}, {{-10.5, 0, 0}, {1.2, 0, 0}, {0, 1, 0}});
    m.AddBondCheck(2, 0, 1, true); // double
    m.AddBondCheck(4, 1, 2, true); // H-bond: left out
    m.AddBondCheck(0, 0, 2, true);
    std::vector<double> q = {-0.25, 0.5, 12.125};
    auto l = SDFStrings(m, "job 1", "Mulliken", &q);
    EXPECT_EQ(l[0], "job 1");
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "Created by Quorvanta");
    // The counts line carries its version stamp, which other readers require.
    EXPECT_EQ(l[3], "  3  2  0  0  0  0  0  0  0  0999 V2000");
    EXPECT_EQ(l[3].substr(33), " V2000");
    EXPECT_EQ(l[4], "  -10.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0");
    EXPECT_EQ(l[4][5], '.');
    EXPECT_EQ(l[7], "  1  2  2  0  0  0  0");
    EXPECT_EQ(l[8], "  1  3  1  0  0  0  0");
    EXPECT_EQ(l[9], "M  END");
    EXPECT_EQ(l[10], "> <Mulliken>");
    EXPECT_EQ(l[11], "3");
    EXPECT_EQ(l[12], "   1    -0.25000");
    EXPECT_EQ(l[14], "   3    12.12500");
    EXPECT_EQ(l[14][10], '.');
    // The data item ends with a blank line, the record with "$$$$".
    ASSERT_EQ(l.size(), 17u);
    EXPECT_EQ(l[15], "");
    EXPECT_EQ(l[16], "$$$$");
    const auto bare = SDFStrings(m, "x", "", nullptr);
    ASSERT_EQ(bare.size(), 11u);
    EXPECT_EQ(bare[9], "M  END");
    EXPECT_EQ(bare[10], "$$$$");
}

// Two saved SD files joined (cat a.sdf b.sdf) read as two records, each with its own atoms and
// property; a record written without "$$$$" and the version stamp (files saved before) still reads.
TEST(MultiSave, SdFilesJoinedReadAsTheirRecords) {
    const auto dir = qvtest::TempDir("multisave_sdf_joined");
    TResultData data;
    JobsOf(data, SmallMolecules());
    TDoubleArray q;
    for (double v : {-0.8, 0.4, 0.4}) q.Add(v);
    ASSERT_TRUE(data.Job(0)->GetMainGeometry()->AddPropFromArray("Charges", q));
    ASSERT_TRUE(SaveToSDFFormat(data, (dir / "a.sdf").string(), 0, true, 0));
    ASSERT_TRUE(SaveToSDFFormat(data, (dir / "b.sdf").string(), 2, false, 0));
    std::ofstream((dir / "ab.sdf"), std::ios::binary) << std::ifstream(dir / "a.sdf", std::ios::binary).rdbuf()
                                                      << std::ifstream(dir / "b.sdf", std::ios::binary).rdbuf();
    const auto read = structtest::ReadPath((dir / "ab.sdf").string());
    const TResultData& joined = *read;
    ASSERT_EQ(joined.fjobscount, 2) << joined.FLoadMessage;
    EXPECT_EQ(joined.Job(0)->fname, "water");
    EXPECT_EQ(joined.Job(0)->fatoms.fcount, 3);
    ASSERT_EQ(joined.Job(0)->GetMainGeometry()->PropsCount(), 1);
    EXPECT_EQ(joined.Job(0)->GetMainGeometry()->FProps[0].name, "Charges");
    EXPECT_DOUBLE_EQ(joined.Job(0)->GetMainGeometry()->FProps[0].values[0], -0.8);
    EXPECT_EQ(joined.Job(1)->fname, "far methane");
    EXPECT_EQ(joined.Job(1)->fatoms.fcount, 5);
    EXPECT_EQ(joined.Job(1)->GetMainGeometry()->PropsCount(), 0);

    const std::vector<std::string> former = {"water", "", "Created by Quorvanta",
                                             "  3  2  0  0  0  0  0  0  0  0  0    0",
                                             "    0.0000    0.0000    0.1173 O   0  0  0  0  0  0  0  0  0  0  0  0",
                                             "    0.0000    0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0",
                                             "    0.0000   -0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0",
                                             "  1  2  1  0  0  0  0", "  1  3  1  0  0  0  0", "M  END",
                                             "> <Charges>", "3", "   1    -0.80000", "   2     0.40000",
                                             "   3     0.40000"};
    const auto formerread = structtest::ReadLines(former, jftSDF);
    const TResultData& old = *formerread;
    ASSERT_EQ(old.fjobscount, 1) << old.FLoadMessage;
    const TStepGeometry& g = *old.Job(0)->GetMainGeometry();
    EXPECT_EQ(old.Job(0)->fatoms.fcount, 3);
    EXPECT_EQ(g.BondsCount(), 2);
    ASSERT_EQ(g.PropsCount(), 1);
    EXPECT_DOUBLE_EQ(g.FProps[0].values[2], 0.4);
}

TEST(MultiSave, SdfOfAJobWithItsProperty) {
    const auto dir = qvtest::TempDir("multisave_sdf");
    TResultData data;
    JobsOf(data, SmallMolecules());
    TDoubleArray q;
    q.Add(-0.8);
    q.Add(0.4);
    q.Add(0.4);
    ASSERT_TRUE(data.Job(0)->GetMainGeometry()->AddPropFromArray("Charges", q));
    ASSERT_TRUE(SaveToSDFFormat(data, (dir / "w.sdf").string(), 0, true, 0));
    auto l = FileLines(dir / "w.sdf");
    EXPECT_EQ(l[0], "water");
    EXPECT_EQ(l[3].substr(0, 6), "  3  2"); // bonds perceived
    EXPECT_EQ(l[10], "> <Charges>");
    EXPECT_EQ(l[12], "   1    -0.80000");
    ASSERT_TRUE(SaveToSDFFormat(data, (dir / "w2.sdf").string(), 0, true, 5)); // no such property
    EXPECT_EQ(FileLines(dir / "w2.sdf").size(), 11u);
    EXPECT_FALSE(SaveToSDFFormat(data, (dir / "w3.sdf").string(), 4, false, 0));
    EXPECT_FALSE(std::filesystem::exists(dir / "w3.sdf"));
}

// An IRC of whose points the output holds no structures (its trajectory file is not beside it):
// the saves of its points write nothing and say why, naming the file; the container's saves leave
// them out. With the file beside the output every point is written.
TEST(MultiSave, IrcPointsWithoutStructuresWriteNothing) {
    const auto dir = qvtest::TempDir("multisave_irc_alone");
    std::filesystem::copy_file(qvtest::FixtureFile("orca/irc/hcn_irc.out"), dir / "hcn_irc.out",
                               std::filesystem::copy_options::overwrite_existing);
    const auto alone = structtest::ReadPath((dir / "hcn_irc.out").string());
    ASSERT_EQ(alone->fjobscount, 2);
    TJobData& irc = *alone->Job(1);
    ASSERT_EQ(irc.fScanCount, 5);
    EXPECT_TRUE(StepsWithStructures(irc, ScanPointSteps(irc)).empty());
    irc.SaveAllScanStepsToMultXYZFormat((dir / "points.xyz").string());
    irc.SaveAllOptimizationStepsToMultXYZFormat(0, (dir / "point.xyz").string());
    EXPECT_FALSE(std::filesystem::exists(dir / "points.xyz"));
    EXPECT_FALSE(std::filesystem::exists(dir / "point.xyz"));
    const std::string why = NoStructuresText(irc, ScanPointSteps(irc), "save");
    EXPECT_EQ(why.substr(0, why.find('\n')), "None of these points holds a structure: there is nothing to save.");
    EXPECT_NE(why.find("hcn_irc_IRC_Full_trj.xyz"), std::string::npos) << why;
    // The optimisation's structure alone.
    alone->SaveAllToMultXYZFormat((dir / "all.xyz").string());
    EXPECT_EQ(FileLines(dir / "all.xyz").size(), 5u);
    EXPECT_EQ(alone->GetDataAsBasMolTrajectory()->Count(), 1);

    const auto beside = structtest::ReadPath(qvtest::FixtureFile("orca/irc/hcn_irc.out").string());
    ASSERT_EQ(beside->fjobscount, 2);
    beside->Job(1)->SaveAllScanStepsToMultXYZFormat((dir / "points.xyz").string());
    EXPECT_EQ(FileLines(dir / "points.xyz").size(), 25u);
}

// "Save .mfj" of an optimisation and an IRC whose points the output holds no structures of (its
// trajectory file is not beside it): the points are left out and the optimised structure is
// written (the points were taken as structures of no atoms: "The atoms in all structures must be
// identical"); the IRC alone writes nothing, and both MFJ saves and the SD save say why, naming
// the file.
TEST(MultiSave, MfjLeavesOutIrcPointsWithoutStructures) {
    const auto dir = qvtest::TempDir("multisave_mfj_irc");
    std::filesystem::copy_file(qvtest::FixtureFile("orca/irc/hcn_irc.out"), dir / "hcn_irc.out",
                               std::filesystem::copy_options::overwrite_existing);
    const auto data = structtest::ReadPath((dir / "hcn_irc.out").string());
    ASSERT_EQ(data->fjobscount, 2);
    std::string refusal;
    ASSERT_TRUE(SaveAllToMFJFormat(*data, (dir / "all.mfj").string(), false, 0, &refusal)) << refusal;
    const auto back = ReadMFJStructures(FileLines(dir / "all.mfj"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].atoms, (std::vector<int>{6, 7, 1}));
    EXPECT_NEAR(back[0].coords[2].x, 0.186677, 1e-7);

    data->DeleteJob(0);
    for (bool many : {false, true}) {
        SCOPED_TRACE(many ? "several files" : "one file");
        refusal.clear();
        const auto file = dir / (many ? "each.mfj" : "irc.mfj");
        EXPECT_FALSE(many ? SaveAllToMultipleMFJFiles(*data, file.string(), false, false, 0, &refusal)
                          : SaveAllToMFJFormat(*data, file.string(), false, 0, &refusal));
        EXPECT_EQ(refusal.substr(0, refusal.find('\n')), NoStructuresToSaveText);
        EXPECT_NE(refusal.find("hcn_irc_IRC_Full_trj.xyz"), std::string::npos) << refusal;
    }
    // "Save .sdf file" of the IRC wrote a record of no atoms.
    refusal.clear();
    EXPECT_FALSE(SaveToSDFFormat(*data, (dir / "irc.sdf").string(), 0, false, 0, &refusal));
    EXPECT_EQ(refusal.substr(0, refusal.find('\n')), EmptyStructureText);
    EXPECT_NE(refusal.find("hcn_irc_IRC_Full_trj.xyz"), std::string::npos) << refusal;
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files.insert(e.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"all.mfj", "hcn_irc.out"}));
}

// The bond block of a V2000 text: each bond as its two atoms (the lower first) and its order.
std::set<std::tuple<int, int, int>> V2000Bonds(const std::vector<std::string>& lines, size_t countsline) {
    std::set<std::tuple<int, int, int>> r;
    const int atoms = std::stoi(lines[countsline].substr(0, 3)), bonds = std::stoi(lines[countsline].substr(3, 3));
    for (int b = 0; b < bonds; ++b) {
        const std::string& l = lines[countsline + 1 + static_cast<size_t>(atoms + b)];
        const int a1 = std::stoi(l.substr(0, 3)), a2 = std::stoi(l.substr(3, 3));
        r.insert({std::min(a1, a2), std::max(a1, a2), std::stoi(l.substr(6, 3))});
    }
    return r;
}

// "Save .sdf file" of a molecule file's job writes the bonds the file gave, with their orders,
// not bonds perceived from distances (a 2D aspirin gave 34 single bonds, a carbon of 7); a
// structure whose file gave none (an XYZ file) still gets the bonds its distances give.
TEST(MultiSave, SdfOfAMoleculeFileKeepsTheFilesBonds) {
    const auto dir = qvtest::TempDir("multisave_sdf_filebonds");
    for (const char* rel : {"sdf/chemfiles__aspirin.sdf", "mdl-mol/obabel__cubane.mdl", "mdl-mol/obabel__alanine.mol"}) {
        SCOPED_TRACE(rel);
        QV_REQUIRE_TESTDATA(rel);
        const auto data = structtest::ReadPath(qvtest::TestDataFile(rel).string());
        ASSERT_GE(data->fjobscount, 1);
        EXPECT_TRUE(data->Job(0)->GetMainGeometry()->FFileBonds);
        const auto sdf = dir / "job.sdf";
        ASSERT_TRUE(SaveToSDFFormat(*data, sdf.string(), 0, false, 0));
        std::vector<std::string> source;
        {
            std::ifstream in(qvtest::TestDataFile(rel));
            for (std::string l; std::getline(in, l);) source.push_back(l.substr(0, l.find_last_not_of('\r') + 1));
        }
        EXPECT_EQ(V2000Bonds(FileLines(sdf), 3), V2000Bonds(source, 3));
    }
    const char* methane = "xyz/chemfiles__methane.xyz";
    QV_REQUIRE_TESTDATA(methane);
    const auto xyz = structtest::ReadPath(qvtest::TestDataFile(methane).string());
    ASSERT_EQ(xyz->fjobscount, 1);
    EXPECT_FALSE(xyz->Job(0)->GetMainGeometry()->FFileBonds);
    ASSERT_TRUE(SaveToSDFFormat(*xyz, (dir / "methane.sdf").string(), 0, false, 0));
    EXPECT_EQ(FileLines(dir / "methane.sdf")[3].substr(0, 6), "  5  4");
}

// An output's total charge goes into its SD file: the NWChem run of trifluoroacetate (charge -1)
// puts it on the oxygen of one bond, which would otherwise read as an OH (CF3COOH); a job whose
// file gives no charge gets none beyond its table's.
TEST(MultiSave, SdfOfAnOutputCarriesItsTotalCharge) {
    const auto dir = qvtest::TempDir("multisave_sdf_charge");
    const auto data = structtest::ReadPath(qvtest::FixtureFile("nwchem/trifluoroacetate_anion.out").string());
    ASSERT_EQ(data->fjobscount, 1);
    ASSERT_TRUE(data->Job(0)->FChargeMult);
    EXPECT_EQ(data->Job(0)->FChargeMult->Charge, -1);
    ASSERT_TRUE(SaveToSDFFormat(*data, (dir / "anion.sdf").string(), 0, false, 0));
    const auto lines = FileLines(dir / "anion.sdf");
    ASSERT_GT(lines.size(), 18u);
    EXPECT_EQ(lines[3].substr(0, 6), "  7  6");
    const auto bonds = V2000Bonds(lines, 3);
    EXPECT_TRUE(bonds.count({1, 2, 2}) + bonds.count({1, 3, 2}) == 1) << "one C=O";
    const int single = bonds.count({1, 2, 1}) ? 2 : 3;
    EXPECT_EQ(lines[4 + 7 + 6], "M  CHG  1   " + std::to_string(single) + "  -1");
    data->Job(0)->FChargeMult.reset();
    ASSERT_TRUE(SaveToSDFFormat(*data, (dir / "unknown.sdf").string(), 0, false, 0));
    EXPECT_EQ(FileLines(dir / "unknown.sdf")[4 + 7 + 6], "M  END");
}

// The title every molecule file gives the formula is in Hill order (carbon, hydrogen, then
// alphabetically), not in the program's element order (C2NS2O3F6); the MFJ title counts the dummy
// atoms among the others, the Tinker title only when there is nothing else.
TEST(MultiSave, FileTitlesInHillOrder) {
    const std::vector<int> types = {6, 7, 16, 8, 9, 6, 16, 8, 8, 9, 9, 9, 9, 9};
    std::vector<TVect> coords;
    for (size_t i = 0; i < types.size(); ++i) coords.push_back({1.5 * static_cast<double>(i), 0, 0});
    const TMolData mol(types, coords);
    ASSERT_EQ(mol.GetBruttoName(), "C2NS2O3F6");
    EXPECT_EQ(MDLStrings(mol)[1], "C2F6NO3S2 - Quorvanta");
    EXPECT_EQ(MDL3000Strings(mol)[1], "C2F6NO3S2 - Quorvanta");
    EXPECT_EQ(TinkerStrings(mol, std::vector<int>(types.size(), 1))[0], "    14  C2F6NO3S2");
    EXPECT_EQ(TinkerStrings(TMolData({0, 0}, {{0, 0, 0}, {1, 0, 0}}), {0, 0})[0], "     2  X2");
    std::vector<int> withdummy = types;
    withdummy.push_back(0);
    coords.push_back({0, 5, 0});
    EXPECT_EQ(MFJLines({{"s", withdummy, coords, {}}}, false)[0], "C2F6NO3S2X");
    InitCurrentMolecule();
    CurrentMolecule().ApplyMolData(mol);
    const auto xyz = qvtest::TempDir("multisave_titles") / "m.xyz";
    ASSERT_TRUE(Savemoleculetofile(CurrentMolecule(), xyz.string(), false, true, false, false));
    const auto lines = FileLines(xyz);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "C2F6NO3S2");
}

TEST(MultiSave, TinkerColumnsAndConnections) {
    TMolData m({8, 1, 1}, {{0, 0, 0.1173}, {0, 0.7572, -0.4692}, {0, -0.7572, -0.4692}});
    m.AddBondCheck(0, 0, 1, true);
    m.AddBondCheck(4, 0, 2, true); // an H-bond still connects
    auto l = TinkerStrings(m, {63, 5, 123});
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], "     3  H2O"); // the atom count, then the formula
    const std::string& a = l[1];
    EXPECT_EQ(a.substr(0, 7), "    1 O");
    EXPECT_EQ(a[18], '.');
    EXPECT_EQ(a[40], '.');
    EXPECT_EQ(a[62], '.');
    // A type of two digits at column 75 would touch z: it moves one column on.
    EXPECT_EQ(a.substr(72, 4), "0 63");
    EXPECT_EQ(a.substr(80, 2), " 2");       // first neighbour ends at column 82
    EXPECT_EQ(a.substr(87, 2), " 3");       // the next at 89
    EXPECT_EQ(a.size(), 89u);
    EXPECT_EQ(l[2].substr(74, 1), "5");
    EXPECT_EQ(l[2].substr(81, 1), "1");
    // Each written line reads back as number, symbol, x, y, z, type and neighbours.
    std::istringstream in(l[3]);
    std::string num, sym;
    double x, y, z;
    int type, nb;
    in >> num >> sym >> x >> y >> z >> type >> nb;
    EXPECT_EQ(sym, "H");
    EXPECT_NEAR(y, -0.7572, 1e-10);
    EXPECT_EQ(type, 123);
    EXPECT_EQ(nb, 1);
}

} // namespace
