#include "results/file_kind.h"

#include "foundation/simple_helpers.h"
#include "results/file_kind_registry.h"
#include "results/parser_list.h"

#include "registered_file_kinds.h"
#include "test_data.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

// Writes `bytes` to a fresh file `name` in the test's folder and returns its path.
std::string WriteFixture(const std::string& name, const std::string& bytes) {
    static const fs::path dir = qvtest::TempDir("filetype");
    const fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

const std::string XyzWater = "3\nwater\nO 0.0 0.0 0.0\nH 0.0 0.8 0.6\nH 0.0 -0.8 0.6\n";
const std::string XyzMethyl = "4\nmethyl\nC 0.0 0.0 0.0\nH 0.0 1.0 0.0\nH 1.0 0.0 0.0\nH 0.0 0.0 1.0\n";

struct TKindCase {
    const char* name;
    std::string text;
    TJobFileType kind;
};

// Recognition goes by the tests the readers register, as in the program.
class FileType : public ::testing::Test {
protected:
};

TEST_F(FileType, EnumOrdinalsAndNames) {
    EXPECT_EQ(int(jftGauss), 0);
    EXPECT_EQ(int(jftMolden), 30);
    EXPECT_EQ(int(jftQuorvantaData), 65);
    EXPECT_EQ(int(jftUnknown), 66);
    EXPECT_STREQ(JobFileTypeName(jftGaussOrGamess), "jftGaussOrGamess");
    EXPECT_STREQ(JobFileTypeName(jftGamessTRJ), "jftGamessTRJ");
    EXPECT_STREQ(JobFileTypeName(jftUnknown), "jftUnknown");
    EXPECT_EQ(JobFileTypeFromOrdinal(-1), jftUnknown);
    EXPECT_EQ(JobFileTypeFromOrdinal(LastAddedFileKind + 1), jftUnknown);
    EXPECT_EQ(JobFileTypeFromOrdinal(14), jftNWChem);
}

TEST_F(FileType, KindsByExtensionAndContent) {
    const std::string gauss = " Entering Gaussian System, Link 0=g16\n";
    const std::vector<TKindCase> cases = {
        // The extension alone decides, in any case, whatever the content.
        {"a.XYZ", XyzWater, jftxyz},
        {"a.FCHK", gauss, jftFCH},
        {"a.fch", "", jftFCH},
        {"a.cub", "", jftCube},
        {"a.cube", "", jftCube},
        {"a.cubic", "", jftCube},
        {"a.gjf", "#p hf\n", jftGaussGJF},
        {"a.com", "#p hf\n", jftStandInp},
        {"a.inp", "", jftStandInp},
        {"a.nw", "", jftStandInp},
        {"a.in", "", jftStandInp},
        {"IRCDATA", "", jftGamessBomdIRC},
        {"b.irc", "", jftGamessBomdIRC},
        {"a.xtc", "", jftGromacsxtc},
        {"a.trr", "", jftGromacstrr},
        {"a.qvd", "", jftQuorvantaData},
        {"a.t21", "", jftt41cube},
        {"a.hess", "", jftOrcaHess},
        {"a.31", "", jftNBO31},
        {"a.ent", "", jftPDB},
        {"a.opt", "", jftCrystalCell},
        {"a.crd", "", jftNEBCrd},
        {"a.gro", "", jftGromacsgro},
        // XYZ files: one structure, two of one size, three of any sizes.
        {"one.xyz", XyzWater, jftxyz},
        {"two.xyz", XyzWater + XyzWater, jftMultyStructXYZ},
        {"three.xyz", XyzWater + XyzMethyl + XyzWater, jftMultyStructXYZ},
        {"twodiff.xyz", XyzWater + XyzMethyl, jftxyz},
        {"empire.xyz",
         "3\nE: -1.0\n8 0.0 0.0 0.0\n1 0.0 0.8 0.6\n1 0.0 -0.8 0.6\n"
         "3\nE: -1.1\n8 0.0 0.0 0.0\n1 0.0 0.8 0.6\n1 0.0 -0.8 0.6\n",
         jftMultXYZEmpire},
        {"tm.xyz", "3\n Energy =  -76.1\nO 0.0 0.0 0.0 0.1 0.2 0.3 0.4\n", jftMultXYZTurbomole},
        // Molden files: a molden section wins over coordinate blocks.
        {"m.molden", "[Molden Format]\n[Atoms] Angs\n" + XyzWater + XyzWater, jftMolden},
        {"x.molden", XyzWater + XyzWater, jftMultyStructXYZ},
        {"noext", " [MOLDEN FORMAT]\n[GTO]\n [atoms] au\n", jftMolden},
        {"modes.molden_normal_modes", "[Molden Format]\n\n[FREQ]\n 1713.2\n\n[FR-COORD]\nO 0 0 0.1\n", jftMolden},
        {"opt.txt", "[Molden Format]\n[GEOMETRIES] XYZ\n", jftMolden},
        {"plain.txt", "[Molden Format]\n[GTO]\n", jftUnknown},
        // Gradient and trajectories.
        {"gradient", "$grad          cartesian gradients\n  cycle = 1\n$end\n",
         jftTurbomoleGradient},
        {"sub/gradient", "no marker here\n", jftUnknown},
        {"t.trj", XyzWater, jftMultyStructXYZ},
        {"g.trj", " ----- PARTICLE COORDINATES FOR $DATA GROUP -----\n", jftGamessTRJ},
        // Molfiles.
        {"md.mol", "COORD\n  -0.1  0.2  0.3 C 0 0 0 0\n", jftMoldraw},
        {"v3.mol", "\n  prog\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n",
         jftMDL3000},
        {"v2.mol", "\n\n\n  1  0  0  0  0  0            999 V2000\n"
                   "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\n",
         jftMDL},
        {"plain.mol", "nothing\n", jftMDL},
        {"x.1.2.mol", "3\n-5.07\nO 0.000 0.000 0.000\n", jftMDL},
        {"tri.mol2", "@<TRIPOS>MOLECULE\n", jftMDLMol2},
        // .res without TITL and CELL goes on through the chain.
        {"s.res", "TITL x\nCELL 0.71 1 1 1 90 90 90\n", jftShellxOut},
        {"g.res", "Entering Gaussian System, Link 0=xtb\n", jftxtbGauss},
        {"r.res", "REM only\n", jftUnknown},
        // Signatures at their columns.
        {"g.log", " Entering Link 1 = /opt/g16/l1.exe PID=1\n", jftGauss},
        {"g2.log", "  Entering Link 1\n", jftUnknown},
        {"o.out", "                                * O   R   C   A *\n", jftUnknown},
        {"o2.out", "                                   O   R   C   A\n", jftOrca},
        {"uk.out", " **** GAMESS-UK Input Data Set ****\n", jftGamessUK},
        {"nw.out", "              Northwest Computational Chemistry Package (NWChem) 7.0.2\n",
         jftNWChem},
        {"p.out", "PSI4 output\n          PSI4: An Open-Source\n", jftPSI},
        {"qe.out", "\n     Program PWSCF v.6.4 starts on  1Jan2020 at  0: 0: 0 \n\n"
                   "     This program is part of the open-source Quantum ESPRESSO suite\n",
         jftQuantumEspresso},
        {"a.xml", "<?xml version=\"1.0\"?>\n<modeling>\n <generator>\n  <i name=\"program\">vasp</i>\n",
         jftVaspXML},
        {"b.xml", "<?xml version=\"1.0\"?>\n<root/>\n", jftUnknown},
        {"x.vasp", "", jftVaspMovie},
        {"XDATCAR", "t\n 1.0\n 1.0 0.0 0.0\nH\n1\nDirect configuration=     1\n", jftVaspXDatCar},
        {"POSCAR",
         "title\n1.0\n 1.0 0.0 0.0\n 0.0 1.0 0.0\n 0.0 0.0 1.0\n  1\nDirect\n 0.0 0.0 0.0\n",
         jftVaspCar},
        {"punch.dat", "\n $DATA\nwater\n", jftGamPunch},
        // xtb outputs and xtb trajectories in .log files.
        {"x.out", "      -----------------------------------------------------------      \n"
                  "     |                           x T B                           |     \n",
         jftxtbout},
        {"xtbopt.log", "3\n energy: -5.07 gnorm: 0.0003\nO 0.0 0.0 0.0\nH 0.0 0.8 0.6\nH 0.0 -0.8 0.6\n",
         jftMultyStructXYZ},
        {"xtbopt.txt", "3\n energy: -5.07 gnorm: 0.0003\nO 0.0 0.0 0.0\nH 0.0 0.8 0.6\n",
         jftUnknown},
        // Numbered structure files named with several dots.
        {"run.1.2.out", "3\n-5.07\nO 0.000 0.000 0.000\n", jftMultyStructXYZ},
        {"empty.dat", "", jftUnknown},
    };
    for (const TKindCase& c : cases) {
        const std::string path = WriteFixture(c.name, c.text);
        EXPECT_EQ(JobFileTypeName(WatchFileType(path)), std::string(JobFileTypeName(c.kind)))
            << c.name;
    }
}

// A head that holds the signatures of many kinds is of the kind whose test comes first; with
// that signature's line taken out, of the next one. The lines that must stand among the first
// ones of a head (punch files, OUTCAR, PSI4, pw.x, frequency checkpoints) come first.
TEST_F(FileType, WhereSignaturesMeetTheRecognitionOrderDecides) {
    // The text at a 1-based column.
    const auto At = [](int column, const std::string& text) { return std::string(size_t(column - 1), ' ') + text; };
    const std::vector<std::pair<TJobFileType, std::string>> byorder = {
        {jftMolden, "[Molden Format]"},
        {jftGauss, " Entering Link 1 = /g16/l1.exe PID=      1."},
        {jftxtbGauss, "Entering Gaussian System, Link 0=xtb"},
        {jftGamessUK, At(7, "GAMESS-UK")},
        {jftGamess, At(21, "GAMESS VERSION = 30 SEP 2018 (R3)")},
        {jftpriroda, "Priroda 6"},
        {jftNWChem, At(15, "Northwest Computational Chemistry Package (NWChem) 7.0.2")},
        {jftADF, " Amsterdam Density Functional (ADF) 2007"},
        {jftGamPunch, " $DATA"},
        {jftkced, " PASSWORD  BASI "},
        {jftJaguar, At(6, "Jaguar version 13.3")},
        {jftMolpro, " Primary working directories    : /tmp"},
        {jftDalton, At(18, "DALTON: An electronic structure program")},
        {jftOrca, At(36, "O   R   C   A")},
        {jftTurbomole, " ridft (node) : TURBOMOLE V7.2"},
        {jftQChem, " Q-Chem Developers:"},
        {jftCrystal, "CRYSTAL17"},
        {jftCfour, At(8, "CFOUR Coupled-Cluster techniques")},
        {jftVaspOut, " vasp.5.4.4"},
        {jftMolcas, "   M O L C A S"},
        {jftPSI, At(11, "PSI4: An Open-Source Ab Initio Electronic Structure Package")},
        {jftQuantumEspresso, At(6, "Program PWSCF v.6.4 starts on  1Jan2020")},
        {jftVaspXDatCar, "Direct configuration=     1"},
        {jftGaussFreqChk, " Center     Atomic                     Coordinates (Angstroms)"},
        {jftGamess, "scripts of GAMESS"},
    };
    const std::vector<TJobFileType> first = {jftGamPunch, jftVaspOut, jftPSI, jftGaussFreqChk, jftQuantumEspresso};
    for (size_t from = 0; from < byorder.size(); ++from) {
        std::string head;
        auto add = [&](bool early) {
            for (size_t i = from; i < byorder.size(); ++i) {
                const bool isearly = std::find(first.begin(), first.end(), byorder[i].first) != first.end();
                if (isearly == early) head += byorder[i].second + "\n";
            }
        };
        add(true);
        add(false);
        head += "[Atoms] Angs\n";
        const std::string path = WriteFixture("order/" + std::to_string(from) + ".txt", head);
        EXPECT_EQ(std::string(JobFileTypeName(WatchFileType(path))), JobFileTypeName(byorder[from].first))
            << "from " << byorder[from].second;
    }
}

// Every extension a kind names or its rows claim is one kind's, and a row decides every file of an
// extension it claims, whatever the file holds; the tests on a head come after those on the name.
TEST_F(FileType, RegisteredKindsShareNoExtensionAndTestHeadsAfterNames) {
    std::map<std::string, std::string> owner;
    const auto own = [&owner](const std::string& ext, const TFileKind& k) {
        EXPECT_TRUE(owner.emplace(ext, JobFileTypeName(k.kind)).second)
            << ext << " named by " << owner[ext] << " and " << JobFileTypeName(k.kind);
        EXPECT_EQ(ext.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << ext;
        EXPECT_EQ(ext.substr(0, 1), ".");
    };
    for (const TFileKind& k : RegisteredFileKinds()) {
        for (const std::string& ext : k.extensions) own(ext, k);
        for (const TRecognitionRow& row : k.recognition)
            for (const std::string& ext : row.claims) {
                own(ext, k);
                const TFileToRecognise file(WriteFixture("claimed/any" + ext, "any text\n"));
                EXPECT_TRUE(row.test(file).has_value()) << ext << " claimed by " << JobFileTypeName(k.kind);
            }
        if (k.signature) { EXPECT_GE(k.rank, RankHeadRead) << JobFileTypeName(k.kind); }
    }
    // The kinds the result container reads itself are registered too.
    EXPECT_EQ(owner[".inp"], "jftStandInp");
    EXPECT_EQ(owner[".qvd"], "jftQuorvantaData");
    EXPECT_EQ(owner[".fchk"], "jftFCH");
    // The names the XYZ, MDL and cube kinds decide by.
    EXPECT_EQ(owner[".xyz"], "jftxyz");
    EXPECT_EQ(owner[".mol"], "jftMDL");
    EXPECT_EQ(owner[".cube"], "jftCube");
}

// A row that takes files by a name alone claims it. A kind naming every other extension of the
// test data and fixtures registers beside the readers' kinds: it could not if a row took the files
// of one of them by the name, holding nothing (a row that lost its claims).
TEST_F(FileType, NoRowTakesFilesByANameItDoesNotClaim) {
    QV_REQUIRE_TESTDATA("SOURCES.md");
    std::set<std::string> others;
    for (const fs::path& dir : {qvtest::TestDataDir(), qvtest::FixtureFile("")})
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) others.insert(TFileToRecognise(e.path().string()).Ext());
    others.erase("");
    std::vector<TFileKind> kinds = RegisteredFileKinds();
    for (const TFileKind& k : kinds) {
        for (const std::string& ext : k.extensions) others.erase(ext);
        for (const TRecognitionRow& row : k.recognition)
            for (const std::string& ext : row.claims) others.erase(ext);
    }
    ASSERT_TRUE(others.contains(".out") && others.contains(".log")) << others.size();
    kinds.push_back({.kind = TJobFileType(LastAddedFileKind),
                     .name = "jftOtherNames",
                     .extensions = {others.begin(), others.end()}});
    qvtest::TFileKindsKept kept;
    try {
        RegisterFileKinds(kinds);
    } catch (const EQuorvantaError& e) {
        ADD_FAILURE() << e.what();
    }
}

// What a file holds wins where its name points elsewhere.
TEST_F(FileType, ContentWinsOverAMisleadingName) {
    const std::string pwscf = "\n     Program PWSCF v.6.1 (svn rev. 13591M) starts on 12Jul2017 at 10:15:15 \n\n"
                              "     This program is part of the open-source Quantum ESPRESSO suite\n";
    const std::string vasp4 = " vasp 4 cell of boron nitride\n1\n 3.6 0 0\n 0 3.6 0\n 0 0 3.6\n 4 4\nDirect\n"
                              " 0 0 0\n 0.5 0.5 0\n";
    const std::string vasp5 = "cubic BN\n 3.615\n 1.0 0.0 0.0\n 0.0 1.0 0.0\n 0.0 0.0 1.0\n B N\n 4 4\n"
                              "Selective dynamics\nDirect\n 0.0 0.0 0.0 T T T\n";
    const std::string coord = "$coord\n    0.0 0.0 0.0  o\n    0.0 1.43 1.11  h\n$end\n";
    const std::string grad = "$grad          cartesian gradients\n  cycle =      1    SCF energy =   -76.0\n$end\n";
    const std::string tinkerbox = "     3  water in a box\n   18.643   18.643   18.643   90.000   90.000   90.000\n"
                                  "     1  OW    0.000000    0.000000    0.117300    63     2     3\n"
                                  "     2  HW    0.000000    0.757200   -0.469200    64     1\n"
                                  "     3  HW    0.000000   -0.757200   -0.469200    64     1\n";
    const std::vector<TKindCase> cases = {
        {"benchmark.out.SVN.inp=relax2.in", pwscf, jftQuantumEspresso},
        {"relax.inp", pwscf, jftQuantumEspresso},
        {"relax.in", "&control\n calculation='relax'\n/\n", jftStandInp},
        {"POSCAR", vasp4, jftVaspCar},
        {"POSCAR.cubicbn_direct", vasp5, jftVaspCar},
        {"CONTCAR.cube", vasp5, jftVaspCar},
        {"coord", coord, jftxyz},
        {"water.tmole", coord, jftxyz},
        {"control", "$title\n$coord    file=coord\n$end\n", jftUnknown},
        {"gradient.cycle12", grad, jftTurbomoleGradient},
        {"box.xyz", tinkerbox, jftTinker},
        {"water.xyz", "3\nwater\nO 0.0 0.0 0.0\nH 0.0 0.8 0.6\nH 0.0 -0.8 0.6\n", jftxyz},
    };
    for (const TKindCase& c : cases) {
        const std::string path = WriteFixture("content/" + std::string(c.name), c.text);
        EXPECT_EQ(JobFileTypeName(WatchFileType(path)), std::string(JobFileTypeName(c.kind))) << c.name;
    }
}

TEST_F(FileType, GamessWordInPathsAndCitations) {
    const std::vector<TKindCase> cases = {
        // A fixed-column banner decides whatever else the head holds.
        {"a.log", "C:\\GAMESS\\runs\\x.inp\n          *         GAMESS VERSION =  1 MAY 2013 (R1)  *\n",
         jftGamess},
        // The first occurrence followed by a backslash ends the test.
        {"b.log", "C:\\Programs\\GAMESS\\gamess.exe\nGAMESS temporary files\n", jftUnknown},
        // A Linux path says nothing; running text after it does.
        {"c.log", "rungms: /home/u/gamess/GAMESS/bin x\n", jftUnknown},
        {"d.log", "scratch=/scr/GAMESS/tmp\n----- GAMESS execution script 'rungms' -----\n", jftGamess},
        // Another program citing GAMESS is that program's output.
        {"e.out",
         "              Northwest Computational Chemistry Package (NWChem) 7.0.2\n"
         " Some integrals as in GAMESS, M.W.Schmidt et al., J.Comput.Chem. 14, 1347 (1993)\n",
         jftNWChem},
        {"f.out", " GAMESS\n", jftGamess},
        // The fallback banner is tried only without the word anywhere.
        {"g.out", "                   Grand Master is running on host x\n", jftGamess},
        {"h.out", "/opt/GAMESS/x\n                   Grand Master is running on host x\n", jftUnknown},
    };
    for (const TKindCase& c : cases) {
        const std::string path = WriteFixture(c.name, c.text);
        EXPECT_EQ(JobFileTypeName(WatchFileType(path)), std::string(JobFileTypeName(c.kind)))
            << c.name;
    }
}

TEST_F(FileType, HeadIsTheFirst4096Bytes) {
    const std::string filler(5000, 'x');
    // A banner beyond the head is not seen.
    const std::string late = WriteFixture("late.log", filler + "\n Entering Link 1\n");
    EXPECT_EQ(WatchFileType(late), jftUnknown);
    const auto head = GetFileHead(late);
    ASSERT_TRUE(head);
    ASSERT_EQ(head->Count(), 1);
    EXPECT_EQ(head->Line(0).size(), 4096u);

    // The head ends at the first zero byte of a big file.
    const std::string bin =
        WriteFixture("bin.dat", std::string("abc\n") + '\0' + "\n Entering Link 1\n" + filler);
    EXPECT_EQ(GetFileHead(bin)->Count(), 1);

    // Lines end at CR, LF or CR LF; out-of-range lines are empty.
    const TFileHead h = StringsFromBuff("a\r\nb\rc\nd");
    ASSERT_EQ(h.Count(), 4);
    EXPECT_EQ(h.Line(1), "b");
    EXPECT_EQ(h.Line(3), "d");
    EXPECT_EQ(h.Line(4), "");
    EXPECT_EQ(h.Line(-1), "");
}

// A CRYSTAL output whose echoed input fills the head is known by the start of that input in the
// head (its geometry's keyword on a line of its own, then numbers or a keyword) and the banner
// that follows the echo, however long; an input without a banner is no output.
TEST_F(FileType, CrystalBannerAfterALongInputEcho) {
    const std::string fixture = qvtest::FixtureFile("crystal/long_input_echo_sp.out").string();
    const auto head = GetFileHead(fixture);
    ASSERT_TRUE(head);
    ASSERT_EQ(head->Text().find("CRYSTAL14"), std::string::npos);
    EXPECT_EQ(JobFileTypeName(WatchFileType(fixture)), std::string("jftCrystal"));
    const std::string banner = " *                               CRYSTAL14                                     *\n";
    std::string basis;
    while (basis.size() < 300000) basis += "   1273.5    0.0252000\n";
    const std::vector<TKindCase> cases = {
        {"echo/molecule.out", "water\nMOLECULE\n9\n2\n8 0. 0. 0.\n" + basis + "END\n" + banner, jftCrystal},
        {"echo/slab.out", "W(221)\nSLAB\n77\n" + basis + banner, jftCrystal},
        {"echo/input.out", "water\nMOLECULE\n9\n2\n8 0. 0. 0.\n" + basis + "END\n", jftUnknown},
        {"echo/prose.out", "water\nMOLECULE\nof water, said the banner\n" + basis + banner, jftUnknown},
    };
    for (const TKindCase& c : cases) {
        const std::string path = WriteFixture(c.name, c.text);
        EXPECT_EQ(JobFileTypeName(WatchFileType(path)), std::string(JobFileTypeName(c.kind))) << c.name;
    }
}

TEST_F(FileType, GaussianTestOnAWholeList) {
    TParserList list;
    for (int i = 0; i < 1000; ++i) list.Add(" ----------------------------------------");
    EXPECT_FALSE(FileIsGaussian(list));
    list.Add(" Entering Link 1 = /g16/l1.exe PID=      1.");
    EXPECT_TRUE(FileIsGaussian(list));  // the list form reads every line
    EXPECT_FALSE(FileIsGaussian(TParserList()));
}

TEST_F(FileType, Utf16AndUtf8MarksDoNotHideMarkers) {
    auto utf16 = [](const std::string& s) {
        std::string out("\xFF\xFE", 2);
        for (char c : s) {
            out.push_back(c);
            out.push_back('\0');
        }
        return out;
    };
    const std::string text = " Entering Gaussian System, Link 0=g16\n";
    EXPECT_EQ(WatchFileType(WriteFixture("u16small.log", utf16(text))), jftGauss);
    const std::string big = WriteFixture("u16big.log", utf16(text + std::string(5000, '-') + "\n"));
    EXPECT_EQ(WatchFileType(big), jftGauss);
    const auto head = GetFileHead(big);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Line(0), " Entering Gaussian System, Link 0=g16");
    EXPECT_EQ(head->Line(1).size(), 4095u - text.size());  // the mark is dropped
    // A UTF-8 mark would otherwise hide a marker at column 1.
    EXPECT_EQ(WatchFileType(WriteFixture("bom.res", "\xEF\xBB\xBFTITL x\nCELL 1 1 1\n")),
              jftShellxOut);
}

TEST_F(FileType, MissingFileRaisesWhenContentIsNeeded) {
    EXPECT_EQ(WatchFileType("/nonexistent/dir/x.fchk"), jftFCH);
    EXPECT_THROW(WatchFileType("/nonexistent/dir/x.log"), EQuorvantaError);
    EXPECT_THROW(WatchFileType("/nonexistent/dir/x.xyz"), EQuorvantaError);
}

TEST_F(FileType, ArbitraryBytesNeverFail) {
    std::mt19937 rng(12345);
    const std::vector<std::string> exts = {".log", ".out", ".mol", ".xyz", ".molden", ".trj", ".res",
                                           ".xml", "", ".dat"};
    for (int k = 0; k < 60; ++k) {
        std::string bytes(size_t(rng() % 9000), '\0');
        for (char& c : bytes) {
            const unsigned r = rng() % 100;
            c = r < 10 ? '\n' : r < 20 ? ' ' : r < 30 ? char('0' + rng() % 10) : r < 35 ? '.' : char(rng());
        }
        const std::string path =
            WriteFixture("fuzz" + std::to_string(k) + exts[size_t(k) % exts.size()], bytes);
        TJobFileType kind = jftUnknown;
        EXPECT_NO_THROW(kind = WatchFileType(path)) << path;
        EXPECT_GE(int(kind), 0);
        EXPECT_EQ(JobFileTypeFromOrdinal(kind), kind);
    }
}

// Kinds of real files: one per program and format.
TEST_F(FileType, RealFilesOfEachProgram) {
    QV_REQUIRE_TESTDATA("SOURCES.md");
    const std::vector<std::pair<const char*, TJobFileType>> cases = {
        {"adf/cclib__basicADF2007.01--MoOCl4-sp.adfout", jftADF},
        {"cfour/cclib__MoOCl4_sp.c4", jftCfour},
        {"cif/aiidacry17__pyrite.cif", jftCIF},
        {"crystal-cell/aiidacry17__nio_sto3g_afm_opt_walltime--optc001.opt", jftCrystalCell},
        {"crystal/aiidacry17__s2_molecule_opt--main.out", jftCrystal},
        {"cube/avo1__benzene-homo.cube", jftCube},
        {"dalton/cclib__Trp_polar_abalnr.out", jftDalton},
        {"gamess-punch/cclib__GAMESS--basicGAMESS-US2018--dvb_gopt_a.dat", jftGamPunch},
        {"gamess-uk/cclib__basicGAMESS-UK7.0--dvb_ir.out", jftGamessUK},
        {"gamess/avo1__f-only.gamess", jftGamess},
        {"gaussian-fchk/avo1__methane.FChk", jftFCH},
        {"gaussian-gjf/cclib__basicGaussian16--dvb_gopt.gjf", jftGaussGJF},
        {"gaussian/avo1__methane.g03", jftGauss},
        {"gromacs-gro/chemfiles__1vln-triclinic.gro", jftGromacsgro},
        {"gromacs-trr/chemfiles__cell_shapes_d.trr", jftGromacstrr},
        {"gromacs-xtc/chemfiles__cell_shapes.xtc", jftGromacsxtc},
        {"inputs/cclib__GAMESS--basicGAMESS-US2018--dvb_sp.inp", jftStandInp},
        {"jaguar/cclib__basicJaguar13.3--water_cis.out", jftJaguar},
        {"mdl-mol/obabel__alanine.mol", jftMDL},
        {"mol2/chemfiles__Molecules.mol2", jftMDLMol2},
        {"molden/chemfiles__benzene.molden", jftMolden},
        {"generated/psi4/water_b3lyp_optfreq/water_optfreq.15334.molden_normal_modes", jftMolden},
        {"molpro/cclib__basicMolpro2006--dvb_sphf_un.out", jftMolpro},
        {"msi/obabel__cve-2022-44451.msi", jftmsi},
        {"nwchem/avo1__methanol.nwo", jftNWChem},
        {"off/trimesh__ballA.off", jftOFF},
        {"orca/avo1__koffein_orca.out", jftOrca},
        {"pdb/chemfiles__4hhb.pdb", jftPDB},
        {"priroda/brilingqm__CH2_m3.p11.out", jftpriroda},
        {"psi4/cclib__basicPsi4-1.7--dvb_gopt_rks.out", jftPSI},
        {"qchem/avo1__ch3oh-nmr.qcout", jftQChem},
        {"qe-neb-crd/qe__Al001+H_FCP_vm05.crd", jftNEBCrd},
        {"quantum-espresso/aiidaqe__neb--default--aiida.out", jftQuantumEspresso},
        {"sdf/chemfiles__aspirin.sdf", jftSDF},
        {"shelx-res/shelxfile__p21c.res", jftShellxOut},
        {"stl/trimesh__multibody.stl", jftSTLSurf},
        {"turbomole/CO_TD/escf.out", jftTurbomole},
        {"turbomole/dvb_gopt/gradient", jftTurbomoleGradient},
        {"vasp-outcar/custodian__drift--OUTCAR", jftVaspOut},
        // A ".vasp" file in the POSCAR layout is one structure.
        {"vasp-poscar/avo1__VASP-5.2-POSCAR.vasp", jftVaspCar},
        // SHELXL-2018 writes the file name and date between TITL and CELL; REM lines may open a file.
        {"shelx-res/shelxfile__2240189.res", jftShellxOut},
        {"shelx-res/shelxfile__p-31c.res", jftShellxOut},
        {"vasp-poscar/chemfiles__Cr2O3.direct.poscar", jftVaspCar},
        {"vasp-xdatcar/custodian__vasp_lobster_output--XDATCAR", jftVaspXDatCar},
        {"vasp-xml/custodian__max_force--vasprun.xml", jftVaspXML},
        {"xtb/cclib__dvb_ir.out", jftxtbout},
        {"xtb/cclib__xtbopt.log", jftMultyStructXYZ},
        {"xtb/cclib__g98.out", jftGauss},
        {"xyz/chemfiles__methane.xyz", jftxyz},
        {"xyz/chemfiles__trajectory.xyz", jftMultyStructXYZ},
        {"generated/xtb/water_md/xtb.trj", jftMultyStructXYZ},
        {"generated/openbabel/ethanol_out.POSCAR", jftVaspCar},
        // "$DATA" at column 1, as PC GAMESS writes it.
        {"gamess-punch/iodata__PCGamess_PUNCH.dat", jftGamPunch},
        // OpenMolcas: the line of its driver; Turbomole 5.9: the host name moves the banner.
        {"molcas/cclib__dvb_sp.out", jftMolcas},
        {"turbomole/dvb_gopt_5.9/job.last", jftTurbomole},
        // Files the rules leave unclaimed: no rule for NBO.
        {"nbo/cclib__dvb_sp.nbo.out", jftUnknown},
    };
    for (const auto& [file, kind] : cases) {
        const fs::path p = qvtest::TestDataFile(file);
        if (!fs::exists(p)) {
            ADD_FAILURE() << "missing test file " << p;
            continue;
        }
        EXPECT_EQ(std::string(JobFileTypeName(WatchFileType(p.string()))), JobFileTypeName(kind))
            << file;
    }
}

// Every real file gets a kind; recognition never yields the two kinds it must not.
TEST_F(FileType, EveryRealFileGetsAKind) {
    QV_REQUIRE_TESTDATA("SOURCES.md");
    const bool print = std::getenv("QV_PRINT_KINDS") != nullptr;
    std::map<std::string, std::string> kinds;
    for (const auto& e : fs::recursive_directory_iterator(qvtest::TestDataDir())) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), qvtest::TestDataDir()).string();
        if (rel.rfind("reference/", 0) == 0 || rel == "SOURCES.md") continue;
        TJobFileType kind = jftUnknown;
        EXPECT_NO_THROW(kind = WatchFileType(e.path().string())) << rel;
        EXPECT_NE(kind, jftGaussOrGamess) << rel;
        EXPECT_NE(kind, jftSpartanOut) << rel;
        kinds[rel] = JobFileTypeName(kind);
    }
    EXPECT_GT(kinds.size(), 300u);
    if (print)
        for (const auto& [rel, name] : kinds) std::cout << name << "\t" << rel << "\n";
}

// Molcas 8 opens with its name drawn in letters; words of those letters, or a banner too
// short, are no Molcas output.
TEST_F(FileType, Molcas8BannerOfLetters) {
    const std::string banner = "\n\n                 MOL\n                MOLCA\n         MOL   CASMOLC\n        MOLCAS MOL   CAS\n"
                               "       MO    LC  AS   MO\n       M  O  LCA   S  MO\n        MOL   CA   SMOLCAS\n"
                               "            MOLCASMOL       version 8.0\n\n&GATEWAY\n";
    const std::vector<TKindCase> cases = {
        {"m8.out", banner, jftMolcas},
        {"m8.log", "License is going to expire in 20 days\n" + banner, jftMolcas},
        {"short.out", "   MOL\n  MOLCA\n MOLCAS\n", jftUnknown},
        {"words.out", "CASE\nALL\nNONE\nOPEN\nCLOSE\nSCALE\nLOSS\n", jftUnknown},
        {"mixed.out", "   MOL\n  MOLCA\n MOLCAS\n MOLCAS\n MOLCAS 1\n MOLCAS x\n", jftUnknown},
    };
    for (const TKindCase& c : cases) {
        const std::string path = WriteFixture("molcas8/" + std::string(c.name), c.text);
        EXPECT_EQ(std::string(JobFileTypeName(WatchFileType(path))), JobFileTypeName(c.kind)) << c.name;
    }
}

TEST_F(FileType, GamessUKBannerAfterParallelRunNoise) {
    QV_REQUIRE_TESTDATA("gamess-uk/cclib__basicGAMESS-UK7.0--water_mp2.out");
    // More than a head of lines from the processes of a parallel run, some of them with
    // GAMESS-US words, before the output proper.
    std::string noise;
    for (int r = 0; r < 64; ++r) noise += "[" + std::to_string(r) + "] MPI startup(): shm and tcp data transfer modes\n";
    for (int r = 0; r < 64; ++r) {
        std::string l = " MPI process " + std::to_string(r) + " of 64";
        l.resize(30, ' ');
        noise += l + "is running on host cn" + std::to_string(r) + "\n";
    }
    ASSERT_GT(noise.size(), 4096u);
    std::ifstream src(qvtest::TestDataFile("gamess-uk/cclib__basicGAMESS-UK7.0--water_mp2.out"), std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(src)), {});
    EXPECT_EQ(WatchFileType(WriteFixture("uk-parallel.out", noise + out)), jftGamessUK);
    // A GAMESS-US output after the same noise stays GAMESS-US.
    EXPECT_EQ(WatchFileType(WriteFixture("us-parallel.out", noise + " GAMESS VERSION = 30 SEP 2018\n")), jftGamess);
}

} // namespace
