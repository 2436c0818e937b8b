// Changing many Gaussian and ORCA inputs: recognition of their parts, templates, the four actions
// on copies of real inputs and outputs, and the summaries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_data.h"
#include "foundation/line_list.h"
#include "foundation/safe_save.h"
#include "foundation/text_basic.h"
#include "jobs/input_changer.h"
#include "platform/notifier.h"

namespace changertest {

std::vector<std::string> Lines(const std::filesystem::path& p) {
    TEAnsiStringList l;
    l.LoadFromFile(p.string());
    return l.GetStringList();
}

std::string Text(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
}

void ExpectGoldenLines(const std::vector<std::string>& lines, const std::string& name) {
    const auto golden = std::filesystem::path(qvtest::SourceDir()) / "tests/jobs/golden/changer" / name;
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << Text(lines);
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << golden;
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(Text(lines), s.str()) << name;
}

std::string Copy(const std::string& testdata, const std::filesystem::path& to) {
    std::filesystem::copy_file(qvtest::TestDataFile(testdata), to, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(to, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    return to.string();
}

void Touch(const std::filesystem::path& p) { SafeSaveBytes(p.string(), std::string("x")); }

} // namespace changertest

TEST(InputChanger, RecognisesThePartsOfGaussianAndOrcaInputs) {
    struct Case {
        const char* what;
        TInputKind kind;
        std::vector<std::string> lines;
        TInputPositions want;
    };
    const Case cases[] = {
        {"Link0, route, title, charge, coordinates, ModRedundant", TInputKind::Gaussian,
         {"%chk=a.chk", "#p opt=modredundant", "", "title", " ", "0 1", "C 0 0 0", "H 0 0 1.09", "", "1 2 S 3 10.0", ""},
         {1, 1, 3, 3, 5, 6, 7}},
        {"freeze codes between element and x", TInputKind::Gaussian,
         {"# opt", "", "t", "", "0 1", "C -1 0.0 0.0 0.0", "H 0 0.0 0.0 1.09", ""},
         {0, 0, 2, 2, 4, 5, 6}},
        {"Atom2 before Atom1 is no coordinate line", TInputKind::Gaussian,
         {"# sp", "", "t", "", "Charge Mult.", "Atom2 X2 Y2 Z2", "Atom1 X1 Y1 Z1", "Atom2 X2 Y2 Z2", "...", ""},
         {0, 0, 2, 2, 4, 6, 8}},
        {"no route, nothing", TInputKind::Gaussian, {"t", "", "0 1", "C 0 0 0"}, {}},
        {"Z-matrix without Cartesians", TInputKind::Gaussian, {"# sp", "", "t", "", "0 1", "O1", "H2 1 r2", ""},
         {0, 0, 2, 2, 4, -1, -1}},
        {"a % block before * xyz", TInputKind::Orca,
         {"! sp", "", "%output", " print 1", " end", "", "* xyz 0 1", " C 0 0 0", " H 0 0 1", "*", "%pal", "end"},
         {0, 0, -1, -1, 6, 7, 9}},
        {"star block template", TInputKind::Orca,
         {"! sp", "* xyz Ch Mu", "Atom1 X1 Y1 Z1", "Atom2 X2 Y2 Z2", "...", "*"}, {0, 0, -1, -1, 1, 2, 5}},
        {"external coordinate file", TInputKind::Orca, {"! sp", "", "* xyzfile 0 1 mol.xyz"}, {0, 0, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        const TInputPositions p = DeterminePositions(c.kind, c.lines, false);
        const std::vector<int> got = {p.RouteBeg, p.RouteEnd, p.TitleBeg, p.TitleEnd, p.ChargeLine, p.CoordBeg, p.CoordEnd};
        const std::vector<int> want = {c.want.RouteBeg, c.want.RouteEnd, c.want.TitleBeg, c.want.TitleEnd,
                                       c.want.ChargeLine, c.want.CoordBeg, c.want.CoordEnd};
        EXPECT_EQ(got, want) << c.what;
    }
    auto& n = qv::GetHeadlessNotifier();
    n.Clear();
    DeterminePositionsInFile({"# sp", "", "t", "", "0 1"}, true);
    ASSERT_EQ(n.messages.size(), 1u);
    EXPECT_EQ(n.messages[0].text, "Can't recognize the text of input file.");
}

TEST(InputChanger, RecognisesRealInputs) {
    struct Case {
        const char* file;
        TInputKind kind;
        int charge, coordbeg, coordend;
    };
    // The ORCA input of Open Babel puts "* xyz" right after the route line.
    const Case cases[] = {
        {"generated/openbabel/ethanol_out.gjf", TInputKind::Gaussian, 5, 6, 14},
        {"generated/openbabel/ethanol_out.orcainp", TInputKind::Orca, 3, 4, 13},
        {"inputs/cclib__ORCA--basicORCA5.0--dvb_sp.inp", TInputKind::Orca, 10, 11, 31},
        {"inputs/iodata__water_multi_link.com", TInputKind::Gaussian, 7, 8, 10},
        {"inputs/iodata__water_z.com", TInputKind::Gaussian, 5, -1, -1},
        {"gaussian-gjf/cclib__basicGaussian16--dvb_gopt.gjf", TInputKind::Gaussian, 7, -1, -1},
    };
    for (const Case& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        const TInputPositions p = DeterminePositions(c.kind, changertest::Lines(qvtest::TestDataFile(c.file)), false);
        EXPECT_EQ((std::vector<int>{p.ChargeLine, p.CoordBeg, p.CoordEnd}),
                  (std::vector<int>{c.charge, c.coordbeg, c.coordend}))
            << c.file;
    }
}

TEST(InputChanger, TemplateRewritesKeepOnlyChargeAndCoordinates) {
    QV_REQUIRE_TESTDATA("gaussian-gjf/cclib__basicGaussian16--dvb_scan_relaxed.gjf");
    QV_REQUIRE_TESTDATA("inputs/iodata__water_multi_link.com");
    const auto dir = qvtest::TempDir("changer-template");
    std::vector<std::string> templ;
    ASSERT_TRUE(TemplateFromInput(TInputKind::Gaussian,
                                  changertest::Lines(qvtest::TestDataFile(
                                      "gaussian-gjf/cclib__basicGaussian16--dvb_scan_relaxed.gjf")),
                                  templ));
    changertest::ExpectGoldenLines(templ, "dvb_scan_template.gjf");
    const std::string water = changertest::Copy("inputs/iodata__water_multi_link.com", dir / "water.gjf");
    const std::string zmat = changertest::Copy("inputs/iodata__water_z.com", dir / "water_z.gjf");
    TChangerRun run;
    run.Files = {water, zmat};
    run.Template = templ;
    const TChangerReport rep = PerformChangerAction(run);
    EXPECT_EQ(rep.Modified, 1);
    EXPECT_EQ(rep.Messages, std::vector<std::string>{"Some problems have arisen: 1 .gjf files do not have sections with "
                                                     "atomic coordinates and therefore they were not processed"});
    changertest::ExpectGoldenLines(changertest::Lines(water), "water_from_template.gjf");

    // A template without coordinates stops the run with its message.
    run.Template = {"# sp", "", "t", ""};
    run.Files = {water};
    EXPECT_EQ(PerformChangerAction(run).Messages, std::vector<std::string>{"Can't recognize the text of input file."});
}

TEST(InputChanger, GaussianGeometriesFromOutputsAndTheSummaries) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log");
    const auto dir = qvtest::TempDir("changer-gauss");
    const std::string gjf = "gaussian-gjf/cclib__basicGaussian16--dvb_scan_relaxed.gjf";
    std::vector<std::string> files;
    for (const char* n : {"a", "b", "c", "d", "e"}) files.push_back(changertest::Copy(gjf, dir / (std::string(n) + ".gjf")));
    for (const char* n : {"a", "c", "e"})
        changertest::Copy("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log", dir / (std::string(n) + ".log"));
    TChangerRun run;
    run.Action = caFinalGeometry;
    run.Files = files;
    run.OutExt = "log";
    TChangerReport rep = PerformChangerAction(run);
    EXPECT_EQ(rep.Modified, 3);
    EXPECT_EQ(rep.Messages,
              (std::vector<std::string>{"Some problems have arisen: 2 .gjf files do not have corresponding output files, "
                                        "0 output files do not contain optimized geometries with energies.",
                                        "Action performed. 3 .gjf files have been modified, 0 files have been deleted."}));
    changertest::ExpectGoldenLines(changertest::Lines(files[0]), "dvb_scan_final.gjf");

    // The minimum-energy geometry; outputs deleted afterwards; a missing output blocks the success line.
    run.Action = caMinEnergyGeometry;
    run.Files = {files[0], files[1]};
    run.DeleteOutputs = true;
    rep = PerformChangerAction(run);
    EXPECT_EQ(rep.Modified, 1);
    EXPECT_EQ(rep.Deleted, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.log"));
    EXPECT_EQ(rep.Messages.size(), 1u);
    changertest::ExpectGoldenLines(changertest::Lines(files[0]), "dvb_scan_minimum.gjf");

    // Delete action: counts deletions, also of inputs without coordinates.
    SafeSaveLines((dir / "z.gjf").string(), {"# sp", "", "t", "", "0 1", "O1", ""});
    changertest::Touch(dir / "z.log");
    run = TChangerRun{};
    run.Action = caDeleteOutputs;
    run.OutExt = "log";
    run.Files = {files[2], (dir / "z.gjf").string()};
    rep = PerformChangerAction(run);
    EXPECT_EQ(rep.Deleted, 2);
    EXPECT_EQ(rep.NoCoords, 1);
}

TEST(InputChanger, FreezeCodesStayWithTheirAtoms) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log");
    QV_REQUIRE_TESTDATA("gaussian-gjf/cclib__basicGaussian16--dvb_scan_relaxed.gjf");
    const auto dir = qvtest::TempDir("changer-freeze");
    const std::string gjf = changertest::Copy("gaussian-gjf/cclib__basicGaussian16--dvb_scan_relaxed.gjf", dir / "f.gjf");
    changertest::Copy("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log", dir / "f.log");
    // Atoms 1 and 3 frozen (-1), atom 2 free by its code (0), the others without a code.
    std::vector<std::string> lines = changertest::Lines(gjf);
    const TInputPositions p = DeterminePositionsInFile(lines, false);
    ASSERT_TRUE(p.HasCoords());
    const std::vector<std::string> codes = {"-1", "0", "-1"};
    for (size_t i = 0; i < codes.size(); ++i) {
        std::string& l = lines[static_cast<size_t>(p.CoordBeg) + i];
        l.insert(l.find(' '), " " + codes[i]);
    }
    SafeSaveLines(gjf, lines);
    TChangerRun run;
    run.Action = caFinalGeometry;
    run.Files = {gjf};
    run.OutExt = "log";
    ASSERT_EQ(PerformChangerAction(run).Modified, 1);
    const std::vector<std::string> after = changertest::Lines(gjf);
    const TInputPositions q = DeterminePositionsInFile(after, false);
    ASSERT_EQ(q.CoordEnd - q.CoordBeg, p.CoordEnd - p.CoordBeg);
    for (int i = 0; i <= q.CoordEnd - q.CoordBeg; ++i) {
        const std::vector<std::string> w = SeekStrings(after[static_cast<size_t>(q.CoordBeg + i)]);
        const std::vector<std::string> before = SeekStrings(lines[static_cast<size_t>(p.CoordBeg + i)]);
        ASSERT_EQ(w.size(), before.size()) << after[static_cast<size_t>(q.CoordBeg + i)];
        EXPECT_EQ(w[0], before[0]);
        if (i < 3) { EXPECT_EQ(w[1], codes[static_cast<size_t>(i)]); }
    }
    EXPECT_NE(after[static_cast<size_t>(q.CoordBeg)], lines[static_cast<size_t>(p.CoordBeg)]) << "the geometry was replaced";
}

TEST(InputChanger, UnreadableGaussianFileNamesItselfAndWhatWasDone) {
    const auto dir = qvtest::TempDir("changer-unreadable");
    SafeSaveLines((dir / "a.gjf").string(), {"# sp", "", "t", "", "0 1", "H 0 0 0", "H 0 0 0.74", ""});
    TChangerRun run;
    run.Template = {"#p hf/sto-3g", "", "new title", "", "Charge Mult.", "Atom1 X1 Y1 Z1", "...", ""};
    run.Files = {(dir / "a.gjf").string(), (dir / "missing.gjf").string(), (dir / "a.gjf").string()};
    const TChangerReport rep = PerformChangerAction(run);
    EXPECT_EQ(rep.Modified, 1);
    ASSERT_EQ(rep.Messages.size(), 1u);
    EXPECT_NE(rep.Messages[0].find("missing.gjf"), std::string::npos) << rep.Messages[0];
    EXPECT_NE(rep.Messages[0].find("1 .gjf files have been modified"), std::string::npos) << rep.Messages[0];
    EXPECT_EQ(changertest::Lines(dir / "a.gjf")[2], "new title");
}

TEST(InputChanger, OrcaKeepsBlocksAndSparesOtherJobsFiles) {
    QV_REQUIRE_TESTDATA("inputs/cclib__ORCA--basicORCA5.0--dvb_sp.inp");
    QV_REQUIRE_TESTDATA("orca/cclib__basicORCA5.0--dvb_gopt.out");
    const auto dir = qvtest::TempDir("changer-orca");
    const std::string inp = changertest::Copy("inputs/cclib__ORCA--basicORCA5.0--dvb_sp.inp", dir / "mol1.inp");
    changertest::Copy("orca/cclib__basicORCA5.0--dvb_gopt.out", dir / "mol1.out");
    for (const char* f : {"mol1.gbw", "mol1_property.txt", "mol10.out", "mol10.inp", "mol1x.out"}) changertest::Touch(dir / f);
    std::vector<std::string> templ;
    ASSERT_TRUE(TemplateFromInput(TInputKind::Orca, changertest::Lines(inp), templ));
    changertest::ExpectGoldenLines(templ, "orca_template.inp");

    TChangerRun run;
    run.Kind = TInputKind::Orca;
    run.Action = caFinalGeometry;
    run.Files = {inp};
    run.DeleteOutputs = true;
    const TChangerReport rep = PerformChangerAction(run);
    EXPECT_EQ(rep.Modified, 1);
    EXPECT_EQ(rep.Deleted, 3);
    EXPECT_EQ(rep.Messages, std::vector<std::string>{"Action performed. 1 .inp files have been modified, 3 files have been deleted."});
    changertest::ExpectGoldenLines(changertest::Lines(inp), "orca_final.inp");
    for (const char* f : {"mol10.out", "mol10.inp", "mol1x.out", "mol1.inp"}) EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
    for (const char* f : {"mol1.out", "mol1.gbw", "mol1_property.txt"}) EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;
}
