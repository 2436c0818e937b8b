// The basis-set library: the analysis of both text forms, the ordering key and the file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "test_data.h"
#include "foundation/line_list.h"
#include "jobs/basis_library.h"
#include "molecule/chem_data.h"
#include "platform/paths.h"

namespace {

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::vector<std::string> kGamessCarbonOxygen = {
    "CARBON",                     // 0
    "S 3",                        // 1
    "  1  71.6168370  0.15432897", // 2
    "  2  13.0450960  0.53532814", // 3
    "  3   3.5305122  0.44463454", // 4
    "",                           // 5
    "L 2",                        // 6
    "  1   2.9412494 -0.09996723  0.15591627", // 7
    "  2   0.6834831  0.39951283  0.60768372", // 8
    "OXYGEN",                     // 9
    "S 1",                        // 10
    "  1 130.7093200  1.0",       // 11
    "! a comment",                // 12
    "CARBON",                     // 13
    "D 1",                        // 14
    "  1   0.8  1.0",             // 15
    "SC-ECP GEN 10 2",            // 16
    "3 ----- d-ul potential -----", // 17
    "  -10.0 1 94.8",             // 18
    "   66.2 2 165.6",            // 19
};

} // namespace

TEST(BasisLibrary, GamessAnalysisFindsStripsAndEcp) {
    EnsureChemDataReady();
    TBasisSourceGamess b("test", kGamessCarbonOxygen);
    const auto& c = b.FAtoms[atC].funcstext;
    ASSERT_EQ(c.ustripscount(), 2);
    EXPECT_EQ(c.ustrips[0].beg, 1);
    EXPECT_EQ(c.ustrips[0].last, 8); // the blank line stays inside
    EXPECT_EQ(c.HeadLine, "CARBON");
    EXPECT_EQ(c.ustrips[1].beg, 14);
    EXPECT_EQ(c.ustrips[1].last, 15);
    EXPECT_EQ(b.GetFuncsStrings(atC).size(), 10u); // both strips in text order
    EXPECT_EQ(b.FAtoms[atO].funcstext.ustrips[0].beg, 10);
    EXPECT_EQ(b.FAtoms[atO].funcstext.ustrips[0].last, 12); // only blank lines are walked back over
    // The text ends inside the ECP: its last line belongs to it.
    ASSERT_TRUE(b.HasEcp(21));
    EXPECT_EQ(b.FAtoms[21].ecptext.begline, 17);
    EXPECT_EQ(b.FAtoms[21].ecptext.lastline, 19);
    EXPECT_EQ(b.GetECPBriefLine(21), " SC-ECP ");
    EXPECT_EQ(b.GetECPStrings(21).front(), " SC-ECP GEN 10 2");
    EXPECT_EQ(b.GetECPStrings(21).size(), 4u);
    // Elements without a block.
    EXPECT_FALSE(b.HasFuncs(atN));
    const TBasisFuncKey k = b.GetHighestFunc(atN);
    EXPECT_EQ(k.minfunc, 4);
    EXPECT_EQ(k.maxfunc, 4);
    EXPECT_EQ(k.maxfuncexp, 1);
    EXPECT_EQ(b.GetECPStrings(atC), std::vector<std::string>{" C NONE"});
    EXPECT_EQ(NoneEcpString(1), " H NONE");
    EXPECT_EQ(UnknownEcpString(21), " SC ?");
    // Changing the text so that scandium loses its ECP.
    b.ftext.resize(16);
    b.TextChanged();
    EXPECT_FALSE(b.HasEcp(21));
    EXPECT_EQ(b.GetECPStrings(21), std::vector<std::string>{" SC NONE"});
}

TEST(BasisLibrary, GaussianAnalysisKeepsTheClosingLineAndReadsEcps) {
    EnsureChemDataReady();
    const std::vector<std::string> text = {
        "C 0",                                    // 0
        "S   2 1.00",                             // 1
        "      71.6168370      0.1543289673",     // 2
        "      13.0450960      0.5353281423",     // 3
        "SP   1 1.00",                            // 4
        "      0.2222899       0.1559162750      0.6076837186", // 5
        "****",                                   // 6
        "SC 0",                                   // 7
        "S   1 1.00",                             // 8
        "      0.5             1.0",              // 9
        "****",                                   // 10
        "",                                       // 11
        "SC 0",                                   // 12
        "SC-ECP 2 10",                            // 13
        "d-ul potential",                         // 14
        "  1",                                    // 15
        "1 94.8130000 -10.0000000",               // 16
        "s-d potential",                          // 17
        "  1",                                    // 18
        "0 128.8391000 3.0000000",                // 19
        "",                                       // 20
    };
    TBasisSourceGauss b("g", text);
    EXPECT_FALSE(b.FSignificantReadError);
    ASSERT_EQ(b.FAtoms[atC].funcstext.ustripscount(), 1);
    EXPECT_EQ(b.FAtoms[atC].funcstext.ustrips[0].beg, 1);
    EXPECT_EQ(b.FAtoms[atC].funcstext.ustrips[0].last, 6); // the "****" line
    EXPECT_EQ(b.FAtoms[21].funcstext.ustrips[0].last, 10);
    const TBasisEcpText& e = b.FAtoms[21].ecptext;
    ASSERT_TRUE(e.hasecp);
    EXPECT_EQ(e.HeadBeg, 12);
    EXPECT_EQ(e.brieflen, 7);
    EXPECT_EQ(e.begline, 14);
    EXPECT_EQ(e.lastline, 19);
    EXPECT_EQ(b.GetECPBriefLines(21), std::vector<std::string>{"SC-ECP 2 10"});
    EXPECT_EQ(b.GetECPStrings(21).front(), "d-ul potential");
    // The key reads past the "****" line; the combined shell counts as 1 at both ends.
    const TBasisFuncKey k = b.GetHighestFunc(atC);
    EXPECT_EQ(k.minfunc, 1);
    EXPECT_EQ(k.maxfunc, 1);
    EXPECT_DOUBLE_EQ(k.maxfuncexp, 0.2222899);
    // An element line whose last word is not 0.
    TBasisSourceGauss bad("b", {"H 1", "S 1 1.00", " 1.0 1.0", "****"});
    EXPECT_TRUE(bad.FSignificantReadError);
}

TEST(BasisLibrary, OrderingKeyFollowsShellTypes) {
    struct Case {
        std::vector<std::string> lines;
        int minf, maxf;
        double exp;
    };
    const std::vector<Case> cases = {
        {{}, 4, 4, 1},
        {{" S   1", "  1  3.0  1.0"}, 0, 0, 3.0},
        {{"L 2", "1 5.0 0.1 0.2", "2 0.5 0.3 0.4", "D 1", "1 0.8 1.0", "D 1", "1 0.2 1.0"}, 1, 2, 0.2},
        {{"P 1", "1 2.0 1.0", "S 1", "1 9.0 1.0", "****", "F 1", "1 0.7 1.0"}, 0, 3, 0.7},
        {{"S 1", "      0.1612778D+00  1.0"}, 0, 0, 0.1612778},
    };
    for (const Case& c : cases) {
        TAtomBasis a;
        a.ReadFromText(c.lines);
        const TBasisFuncKey k = a.GetHighestFunc();
        EXPECT_EQ(k.minfunc, c.minf) << c.lines.size();
        EXPECT_EQ(k.maxfunc, c.maxf) << c.lines.size();
        EXPECT_DOUBLE_EQ(k.maxfuncexp, c.exp) << c.lines.size();
    }
}

TEST(BasisLibrary, FileLoadsSortsAndRoundTrips) {
    const auto dir = qvtest::TempDir("basislib");
    // A blank Gaussian name ends the reading although two sets were promised.
    const std::vector<std::string> lines = {"3", "b set", "2", "HYDROGEN", "S 1", "1abc", "0", "Abc", "0",
                                            "2", "g one", "1", "H 0", "", "1"};
    TBasisSourceList lib;
    lib.LoadFromLines(lines);
    EXPECT_TRUE(lib.FLoadMessage.empty());
    ASSERT_EQ(lib.FGamessBasisesCount(), 3);
    EXPECT_EQ(lib.FGaussBasisesCount(), 1);
    lib.SortBasises();
    EXPECT_EQ(lib.FGamessBasises[0]->FName, "1abc");
    EXPECT_EQ(lib.FGamessBasises[1]->FName, "Abc");
    EXPECT_EQ(lib.FGamessBasises[2]->FName, "b set");
    const auto path = dir / "basissets1.txt";
    lib.SaveToFile(path.string());
    EXPECT_EQ(ReadBytes(path), "3\r\n1abc\r\n0\r\nAbc\r\n0\r\nb set\r\n2\r\nHYDROGEN\r\nS 1\r\n1\r\ng one\r\n1\r\nH 0\r\n");
    // A damaged count keeps what was read before it and says so.
    TBasisSourceList broken;
    broken.LoadFromLines({"1", "x", "oops"});
    EXPECT_EQ(broken.FGamessBasisesCount(), 0);
    EXPECT_FALSE(broken.FLoadMessage.empty());
    // A fresh install without any library file opens an empty library.
    qv::Paths::SetDataDir(dir / "nothing");
    qv::Paths::SetUserDataDir(dir / "nouser");
    TBasisSourceList empty;
    empty.Load();
    EXPECT_EQ(empty.FGamessBasisesCount() + empty.FGaussBasisesCount(), 0);
    EXPECT_TRUE(empty.FLoadMessage.empty());
    // The user's copy takes precedence and Save writes it.
    empty.AddGaussBasis("mine", {"H 0", "S 1 1.00", " 1.0 1.0", "****"});
    empty.Save();
    TBasisSourceList again;
    again.Load();
    ASSERT_EQ(again.FGaussBasisesCount(), 1);
    EXPECT_EQ(again.FGaussBasises[0]->FName, "mine");
    qv::Paths::SetDataDir({});
    qv::Paths::SetUserDataDir({});
}

TEST(BasisLibrary, ShippedLibraryRoundTripsAndHoldsItsSets) {
    EnsureChemDataReady();
    const auto shipped = qvtest::BuiltDataDir() / "basissets1.txt";
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    TBasisSourceList lib;
    lib.LoadFromFile(shipped.string());
    EXPECT_TRUE(lib.FLoadMessage.empty());
    const auto out = qvtest::TempDir("basisship") / "basissets1.txt";
    lib.SaveToFile(out.string());
    EXPECT_EQ(ReadBytes(out), ReadBytes(shipped));
    std::set<std::string> names;
    for (int k = 0; k < lib.FGaussBasisesCount(); ++k) {
        const TBasisSourceGauss& g = *lib.FGaussBasises[static_cast<size_t>(k)];
        names.insert(g.FName);
        EXPECT_FALSE(g.FSignificantReadError) << g.FName;
        EXPECT_TRUE(g.HasFuncs(atH) && g.HasFuncs(atC) && g.HasFuncs(atO)) << g.FName;
        if (g.FName == "LANL2DZ") {
            EXPECT_TRUE(g.HasEcp(42) && g.HasEcp(17) && !g.HasEcp(atO));
            EXPECT_TRUE(g.HasFuncs(42));
            EXPECT_EQ(g.GetECPBriefLines(42).size(), 1u);
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"STO-3G", "6-31G(d)", "def2-SVP", "LANL2DZ"}));
    bool gamessecp = false;
    for (const auto& b : lib.FGamessBasises) {
        EXPECT_TRUE(b->HasFuncs(atH) && b->HasFuncs(atO)) << b->FName;
        gamessecp = gamessecp || (b->HasEcp(42) && b->HasFuncs(42));
    }
    EXPECT_TRUE(gamessecp);
}

// The shipped 6-31G(d) of H and O has the primitives that two independent programs wrote
// for 6-31G* into their Molden files.
TEST(BasisLibrary, Shipped631GdMatchesMoldenFiles) {
    EnsureChemDataReady();
    TBasisSourceList lib;
    lib.LoadFromFile((qvtest::BuiltDataDir() / "basissets1.txt").string());
    const TBasisSource* set = nullptr;
    for (const auto& g : lib.FGaussBasises)
        if (g->FName == "6-31G(d)") set = g.get();
    ASSERT_NE(set, nullptr);
    // Exponent and coefficient pairs of one element's text, as a set.
    const auto pairs = [](const std::vector<std::string>& lines) {
        std::set<std::pair<long long, long long>> res;
        for (const std::string& l : lines) {
            // Exponent, then one coefficient (two for a combined S and P shell).
            std::istringstream in(l);
            std::vector<double> v;
            std::string w;
            while (in >> w) {
                for (char& c : w) c = c == 'D' ? 'E' : c;
                char* end = nullptr;
                const double x = std::strtod(w.c_str(), &end);
                if (*end) break;
                v.push_back(x);
            }
            if (v.size() < 2 || v.size() > 3 || w.find('.') == std::string::npos) continue;
            for (size_t k = 1; k < v.size(); ++k) res.insert({std::llround(v[0] * 1e4), std::llround(v[k] * 1e5)});
        }
        return res;
    };
    for (const char* f : {"generated/psi4/water_b3lyp_optfreq/water_optfreq.molden",
                          "generated/nwchem/water_scf_opt_freq/water.molden"}) {
        QV_REQUIRE_TESTDATA(f);
        TEAnsiStringList l;
        l.LoadFromFile(qvtest::TestDataFile(f).string());
        // [GTO]: "n 0" opens an atom's block, an empty line closes it.
        std::map<int, std::vector<std::string>> blocks;
        bool gto = false;
        int atom = 0;
        for (int i = 0; i < l.Count(); ++i) {
            const std::string s = l.Get(i);
            if (s.rfind("[", 0) == 0) gto = s.rfind("[GTO]", 0) == 0;
            if (!gto) continue;
            std::istringstream in(s);
            int n = 0, z = -1;
            if ((in >> n >> z) && z == 0 && n > 0 && n < 10) atom = n;
            else if (atom > 0) blocks[atom].push_back(s);
        }
        ASSERT_GE(blocks.size(), 3u) << f;
        // The water files hold O first, then two H.
        const auto o = pairs(blocks[1]), h = pairs(blocks[2]);
        const auto ours_o = pairs(set->GetFuncsStrings(atO)), ours_h = pairs(set->GetFuncsStrings(atH));
        for (const auto& p : o) {
            bool found = false;
            for (const auto& q : ours_o) found = found || (q.first == p.first && std::llabs(q.second - p.second) <= 2);
            EXPECT_TRUE(found) << f << " O exponent " << p.first;
        }
        for (const auto& p : h) {
            bool found = false;
            for (const auto& q : ours_h) found = found || (q.first == p.first && std::llabs(q.second - p.second) <= 2);
            EXPECT_TRUE(found) << f << " H exponent " << p.first;
        }
    }
}
