#include "mainwindow/main_window_core.h"

#include "main_window_test_helpers.h"
#include "foundation/line_list.h"
#include "foundation/text_basic.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "render/draw_frame.h"
#include "render/picture_files.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "results/results_replaced.h"
#include "scene/isosurface_figures.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"
#include "test_data.h"
#include "installed_molecule.h"

#include <fstream>

namespace {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST(CommandLine, ParsesOpenAndConversionForms) {
    TCommandLine a = ParseCommandLine({"f.out", "3"});
    EXPECT_FALSE(a.convert);
    EXPECT_EQ(a.file, "f.out");
    EXPECT_EQ(a.jobnum, 2);
    EXPECT_EQ(ParseCommandLine({"f.out", "x"}).jobnum, 0);
    EXPECT_EQ(ParseCommandLine({"f.out"}).jobnum, 0);
    TCommandLine c = ParseCommandLine({"-c", "in.out", "o.mfj", "p2"});
    EXPECT_TRUE(c.convert);
    EXPECT_EQ(c.output, "o.mfj");
    EXPECT_TRUE(c.hasprop);
    // Upper-case switch: a file name that does not exist.
    TCommandLine u = ParseCommandLine({"-C", "in.out", "o.xyz"});
    EXPECT_FALSE(u.convert);
    EXPECT_EQ(u.file, "-C");
    EXPECT_FALSE(ParseCommandLine({"-c", "in.out"}).convert);
}

class ConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        mwtest::LoadCurrent("");
        core.LoadStartupData();
        mwtest::UseShippedBondTable();
        qv::GetHeadlessNotifier().quiet = true;
        qv::GetHeadlessNotifier().Clear();
    }
    void TearDown() override { qv::GetHeadlessNotifier().quiet = false; }
    int Convert(const std::vector<std::string>& args) { return RunConversion(core, ParseCommandLine(args)); }
    mwtest::UserDirScope scope{"conversion_user"};
    TMainWindowCore core;
    const TMoleculeInstall installed{core.Doc.Molecule};
};

TEST_F(ConversionTest, MissingInputWritesNothingAndFails) {
    auto out = scope.dir() / "out" / "x.xyz";
    EXPECT_EQ(Convert({"-c", (scope.dir() / "nothing.xyz").string(), out.string()}), 1);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ConversionTest, XyzInputToXyzJpegAndMfj) {
    auto in = scope.dir() / "w.xyz";
    std::ofstream(in) << "3\nwater\n" << mwtest::kWater;
    auto out = scope.dir() / "deep" / "folder" / "w_out.xyz";
    ASSERT_EQ(Convert({"-c", in.string(), out.string()}), 0);
    std::ifstream f(out);
    std::string l1;
    std::getline(f, l1);
    EXPECT_EQ(l1.substr(0, 1), "O");

    auto jpg = scope.dir() / "pic.JPG";
    ASSERT_EQ(Convert({"-c", in.string(), jpg.string()}), 0);
    TBitmap32 bmp;
    ASSERT_TRUE(DecodeJpeg(ReadBytes(jpg), bmp));
    EXPECT_EQ(bmp.width, 400);
    EXPECT_EQ(bmp.height, 300);

    // No job: the current molecule is saved as one structure.
    auto mfj = scope.dir() / "w.mfj";
    ASSERT_EQ(Convert({"-c", in.string(), mfj.string()}), 0);
    std::ifstream m(mfj);
    std::string h[6];
    for (auto& s : h) std::getline(m, s);
    EXPECT_EQ(h[1].substr(0, 1), "1");
    EXPECT_EQ(h[2].substr(0, 1), "3");

    auto png = scope.dir() / "w.png";
    EXPECT_EQ(Convert({"-c", in.string(), png.string()}), 1);
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_EQ(Convert({"-c", in.string(), mfj.string(), "px"}), 1);
}

// An optimisation and an IRC whose points the output holds no structures of (its trajectory file
// is not beside it) convert to an MFJ file of the optimised structure: the points are left out,
// not taken as structures of other atoms ("The atoms in all structures must be identical").
TEST_F(ConversionTest, IrcPointsWithoutStructuresAreLeftOutOfTheMfj) {
    const auto in = scope.dir() / "hcn_irc.out";
    std::filesystem::copy_file(qvtest::FixtureFile("orca/irc/hcn_irc.out"), in,
                               std::filesystem::copy_options::overwrite_existing);
    const auto mfj = scope.dir() / "irc.mfj";
    ASSERT_EQ(Convert({"-c", in.string(), mfj.string()}), 0);
    EXPECT_EQ(core.Doc.Results.fjobscount, 2);
    std::ifstream m(mfj);
    std::string h[6];
    for (auto& s : h) std::getline(m, s);
    EXPECT_EQ(h[0].substr(0, 3), "CHN");
    EXPECT_EQ(h[1].substr(0, 1), "1");
    EXPECT_EQ(h[2].substr(0, 1), "3");
    EXPECT_TRUE(qv::GetHeadlessNotifier().messages.empty());
}

// A file of XYZ records of other atoms opens as a job each: the conversion writes the first
// structure, the one shown (methane), not the records merged into one.
TEST_F(ConversionTest, XyzRecordsOfOtherAtomsAreAJobEach) {
    const auto out = scope.dir() / "records.xyz";
    ASSERT_EQ(Convert({"-c", qvtest::FixtureFile("xyz/methane_caffeine.xyz").string(), out.string()}), 0);
    ASSERT_EQ(core.Doc.Results.fjobscount, 2);
    EXPECT_EQ(core.Doc.Results.Job(0)->fatoms.fcount, 5);
    EXPECT_EQ(core.Doc.Results.Job(1)->fatoms.fcount, 24);
    std::ifstream f(out);
    int lines = 0;
    for (std::string l; std::getline(f, l);) lines += StringFilled(l) ? 1 : 0;
    EXPECT_EQ(lines, 5);
}

// A mol2 file writes its atoms; a mesh alone has none to write and fails without a file,
// while its picture is written.
TEST_F(ConversionTest, OpeningBuildsTheSceneAgainAfterAStructureConversion) {
    auto in = scope.dir() / "w.xyz";
    std::ofstream(in) << "3\nwater\n" << mwtest::kWater;
    ASSERT_EQ(Convert({"-c", in.string(), (scope.dir() / "w_out.xyz").string()}), 0);
    ClearScene(core.Picture);
    ASSERT_TRUE(core.OpenFileNotAddingLast(in.string()));
    EXPECT_GE(core.Picture.numberoffigures, 3) << "the atoms of the opened file are in the scene";
}

// Converting a structure to a structure file builds no scene: no figure, surface or vector.
TEST_F(ConversionTest, StructureConversionsBuildNoScene) {
    auto in = scope.dir() / "w.xyz";
    std::ofstream(in) << "3\nwater\n" << mwtest::kWater;
    for (const char* name : {"w_out.xyz", "w_out.mfj"}) {
        ClearScene(core.Picture);
        core.Scene.ShownVectors.Clear();
        ASSERT_EQ(Convert({"-c", in.string(), (scope.dir() / name).string()}), 0) << name;
        EXPECT_EQ(core.Picture.numberoffigures, 0) << name;
        EXPECT_FALSE(core.Scene.IsoData.Enabled) << name;
        EXPECT_TRUE(core.Scene.ShownVectors.Empty()) << name;
    }
}

// Only pictures and binary checkpoints (converted by formchk) need the window toolkit; a
// structure file is written without it, whatever the input is.
TEST_F(ConversionTest, OnlyPicturesAndCheckpointsNeedTheToolkit) {
    const auto xyz = scope.dir() / "w.xyz";
    std::ofstream(xyz) << "3\nwater\n" << mwtest::kWater;
    const auto chk = scope.dir() / "job.chk";
    std::ofstream(chk, std::ios::binary) << std::string("\x00\x01binary", 8);
    const struct {
        std::vector<std::string> args;
        bool toolkit;
    } cases[] = {
        {{"-c", xyz.string(), "o.xyz"}, false},
        {{"-c", xyz.string(), "o.MFJ", "p1"}, false},
        {{"-c", xyz.string(), "o.jpg"}, true},
        {{"-c", xyz.string(), "o.JPG"}, true},
        {{"-c", chk.string(), "o.xyz"}, true},
        {{"-c", chk.string(), "o.mfj"}, true},
        {{"-c", (scope.dir() / "missing.chk").string(), "o.xyz"}, false},  // fails with its message here
        {{"-c", xyz.string(), "o.png"}, false},
        {{xyz.string()}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConversionNeedsToolkit(ParseCommandLine(c.args)), c.toolkit) << c.args.back();
}

TEST_F(ConversionTest, Mol2AtomsAndMeshWithoutAtoms) {
    QV_REQUIRE_TESTDATA("mol2/chemfiles__imatinib.mol2");
    auto out = scope.dir() / "imatinib.xyz";
    ASSERT_EQ(Convert({"-c", qvtest::TestDataFile("mol2/chemfiles__imatinib.mol2").string(), out.string()}), 0);
    std::ifstream f(out);
    int lines = 0;
    for (std::string l; std::getline(f, l);)
        if (!l.empty()) ++lines;
    EXPECT_EQ(lines, 68);
    const std::string off = std::string(qvtest::SourceDir()) + "/tests/fixtures/structfiles/tetra.off";
    auto meshxyz = scope.dir() / "tetra.xyz";
    EXPECT_EQ(Convert({"-c", off, meshxyz.string()}), 1);
    EXPECT_FALSE(std::filesystem::exists(meshxyz));
    EXPECT_EQ(Convert({"-c", off, (scope.dir() / "tetra.jpg").string()}), 0);
}

TEST_F(ConversionTest, GaussianFrequencyOutputWithProperty) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    auto in = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_ir.out");
    auto mfj = scope.dir() / "dvb.mfj";
    ASSERT_EQ(Convert({"-c", in.string(), mfj.string(), "p1"}), 0);
    std::ifstream m(mfj);
    std::vector<std::string> lines;
    for (std::string s; std::getline(m, s);) lines.push_back(s);
    ASSERT_GT(lines.size(), 26u);
    EXPECT_EQ(lines[0].substr(0, 6), "C10H10");
    EXPECT_EQ(lines[2].substr(0, 2), "20");
    EXPECT_EQ(lines[4].substr(0, 4), "calc");
    auto xyz = scope.dir() / "dvb.xyz";
    ASSERT_EQ(Convert({"-c", in.string(), xyz.string()}), 0);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 20);
}

TEST_F(ConversionTest, OpeningRoadSetsViewModesAndRecentFiles) {
    auto in = scope.dir() / "w.xyz";
    std::ofstream(in) << mwtest::kWater;
    core.FViewMode = vmAbstract;
    ASSERT_TRUE(core.OpenFile(in.string()));
    EXPECT_FALSE(core.Possible.Abstract);
    EXPECT_TRUE(core.Possible.Source);
    EXPECT_EQ(core.FViewMode, vmImage); // Abstract not allowed for an XYZ file
    ASSERT_EQ(core.LastOpened.Items.size(), 1u);
    EXPECT_EQ(core.LastOpened.Items[0], in.string() + "\tH2O");
    EXPECT_EQ(core.CaptionText(), in.string() + " - Quorvanta");
    // A name that does not exist: message, previous data kept.
    EXPECT_FALSE(core.OpenFile((scope.dir() / "gone.out").string()));
    ASSERT_FALSE(qv::GetHeadlessNotifier().messages.empty());
    EXPECT_EQ(qv::GetHeadlessNotifier().messages.back().text, "File " + (scope.dir() / "gone.out").string() + " does not exist.");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    int told = 0;
    TResultsReplacedMembership window([&] { ++told; });
    window.Join(core.Doc.Results.ReplacedListeners);
    core.ClearCommand();
    EXPECT_EQ(told, 1);  // windows showing results hear that they are gone
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
    EXPECT_FALSE(core.Possible.Source);
    EXPECT_EQ(core.CaptionText(), "[] - Quorvanta");
}

// Results a computation opened from its scratch folder are named after the structure computed:
// the caption, the results' name and the next run's structure file; opening or clearing ends it.
TEST_F(ConversionTest, ComputedResultsAreNamedAfterTheStructureComputed) {
    QV_REQUIRE_TESTDATA("generated/xtb/water_ohess/g98.out");
    auto in = scope.dir() / "w.xyz";
    std::ofstream(in) << mwtest::kWater;
    ASSERT_TRUE(core.OpenFile(in.string()));
    EXPECT_EQ(core.StructureFile(), in.string());
    const std::string scratch = qvtest::TestDataFile("generated/xtb/water_ohess/g98.out").string();
    ASSERT_TRUE(core.OpenFile(scratch, jftGauss, 0, false, false));
    EXPECT_EQ(core.CaptionText(), scratch + " - Quorvanta");
    core.NameComputedResults(in.string(), "XTB frequencies");
    EXPECT_EQ(core.CaptionText(), in.string() + ": XTB frequencies - Quorvanta");
    EXPECT_EQ(core.Doc.Results.fName, "w.xyz: XTB frequencies");
    EXPECT_EQ(core.StructureFile(), in.string());
    EXPECT_EQ(core.FTempSourceFile, scratch); // the Source view shows what xtb wrote
    // A structure of no file: its formula.
    core.NameComputedResults("", "xtb orbitals");
    EXPECT_EQ(core.CaptionText(), "[H2O]: xtb orbitals - Quorvanta");
    EXPECT_EQ(core.Doc.Results.fName, "[H2O]: xtb orbitals");
    ASSERT_TRUE(core.OpenFile(in.string()));
    EXPECT_EQ(core.CaptionText(), in.string() + " - Quorvanta");
    core.NameComputedResults(in.string(), "XTB frequencies");
    core.ClearCommand();
    EXPECT_EQ(core.CaptionText(), "[] - Quorvanta");
    EXPECT_EQ(core.StructureFile(), "");
}

// Changes made while no picture is shown (another view, or the motion loop drawing) are drawn once
// the picture is shown again.
TEST_F(ConversionTest, ChangesWhileNoPictureIsShownAreDrawnWhenItIs) {
    int renders = 0;
    core.Hooks.RenderAndShow = [&] {
        ++renders;
        DrawImageScene(core.Picture, true);
    };
    core.Possible = {true, true, true, true};
    core.SetViewMode(vmSource);
    mwtest::TurnCamera(core.Picture);
    core.TakeChanges();
    EXPECT_EQ(renders, 0);
    core.SetViewMode(vmImage);
    core.TakeChanges();
    EXPECT_EQ(renders, 1);
    core.MotionLoopRunning = true;
    mwtest::TurnCamera(core.Picture);
    core.TakeChanges();
    EXPECT_EQ(renders, 1);
    core.MotionLoopRunning = false;
    core.SetViewMode(vmImageAbstract);
    core.TakeChanges();
    EXPECT_EQ(renders, 2);
    core.TakeChanges();
    EXPECT_EQ(renders, 2) << "nothing changed";
}

TEST_F(ConversionTest, ExtendedXyzConvertsWithItsOwnElements) {
    QV_REQUIRE_TESTDATA("xyz/chemfiles__xyz--extended.xyz");
    auto out = scope.dir() / "ext.xyz";
    ASSERT_EQ(Convert({"-c", qvtest::TestDataFile("xyz/chemfiles__xyz--extended.xyz").string(), out.string()}), 0);
    std::ifstream f(out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 192u);
    // As in the file (and as Open Babel reads it): O 2.33827271799 4.55315540425 11.5841360926 24.10 31.34
    std::istringstream first(lines[0]);
    std::string el;
    double x = 0, y = 0, z = 0;
    first >> el >> x >> y >> z;
    EXPECT_EQ(el, "O");
    EXPECT_NEAR(x, 2.33827271799, 1e-6);
    EXPECT_NEAR(y, 4.55315540425, 1e-6);
    EXPECT_NEAR(z, 11.5841360926, 1e-6);
}

// A PDB file of many models (an NMR ensemble, a trajectory) opens with a step per model and
// converts its first model, not one structure of all models laid over each other.
TEST_F(ConversionTest, PdbModelsConvertAsSteps) {
    auto in = scope.dir() / "models.pdb";
    {
        std::ofstream f(in);
        char buf[100];
        for (int m = 0; m < 100; ++m) {
            f << "MODEL     " << m + 1 << "\n";
            for (int a = 0; a < 3; ++a) {
                const double y = a == 0 ? 0.0 : a == 1 ? 0.757 : -0.757;
                std::snprintf(buf, sizeof buf, "HETATM%5d  %c   HOH A   1    %8.3f%8.3f%8.3f  1.00  0.00           %c\n",
                              a + 1, a == 0 ? 'O' : 'H', 0.01 * m, y, a == 0 ? 0.117 : -0.469, a == 0 ? 'O' : 'H');
                f << buf;
            }
            f << "ENDMDL\n";
        }
        f << "END\n";
    }
    auto xyz = scope.dir() / "models.xyz";
    ASSERT_EQ(Convert({"-c", in.string(), xyz.string()}), 0);
    ASSERT_EQ(core.Doc.Results.fjobscount, 1);
    EXPECT_EQ(core.Doc.Results.Job(0)->GeometriesCount(), 100);
    // The first model is written, not all models laid over each other.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    std::ifstream f(xyz);
    int lines = 0;
    for (std::string s; std::getline(f, s);) lines += CuttenString(s).empty() ? 0 : 1;
    EXPECT_EQ(lines, 3);
}

// A trajectory read by its own reader is not loaded again for the Source view while it is
// converted; opening it fills the view as before.
TEST_F(ConversionTest, ConversionLoadsNoSourceLines) {
    auto in = scope.dir() / "two.xyz";
    std::ofstream(in) << "3\nfirst\n" << mwtest::kWater << "3\nsecond\n" << mwtest::kWater;
    ASSERT_EQ(Convert({"-c", in.string(), (scope.dir() / "two_out.xyz").string()}), 0);
    ASSERT_EQ(core.Doc.Results.Job(0)->GeometriesCount(), 2) << "read as a trajectory";
    EXPECT_TRUE(!core.FTempSourceList || core.FTempSourceList->Count() == 0);
    ASSERT_TRUE(core.OpenFileNotAddingLast(in.string()));
    ASSERT_TRUE(core.FTempSourceList);
    EXPECT_EQ(core.FTempSourceList->Count(), 10);
}

} // namespace
