// The Z-matrix builder driven by synthetic clicks, its automatic completions, and the
// rebuilding of the molecule from a Z-matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "test_data.h"
#include "tools_test_helpers.h"
#include "foundation/line_list.h"
#include "jobs/zmatrix_builder.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/chem_data.h"
#include "platform/notifier.h"
#include "installed_molecule.h"

namespace {

// Exercises the Z-matrix builder and the rebuilding of a molecule from its result, both working on
// the one shared current molecule. A test loads a molecule, calls Start, then feeds the builder
// atom clicks and Ok calls or lets the automatic completion do so. Show or a completion makes the
// Z-matrix available, and TakeChanges hands it over. RebuildMoleculeFromZmat then writes positions
// back into the current molecule, and the tests compare them with a copy taken before. Start
// itself may add dummy atoms, so atom counts are read after it.
void UseMolecule(const TMolData& mol) {
    EnsureChemDataReady();
    InitCurrentMolecule();
    CurrentMolecule().ApplyMolData(mol);
    CurrentMolecule().CountBonds(false);
}

// Drops the first two lines of the XYZ file, the atom count and the title, and parses the rest.
// Without atoms it returns false before touching the current molecule, so callers wrap it in
// ASSERT_TRUE.
bool UseFixture(const std::string& name) {
    TEAnsiStringList l;
    l.LoadFromFile(qvtest::FixtureFile("zmat/" + name).string());
    std::vector<std::string> lines;
    for (int i = 2; i < l.Count(); ++i) lines.push_back(l.Get(i));
    TMolData mol;
    mol.ReadFromStrings(lines, false, false);
    if (mol.AtomsCount() == 0) return false;
    UseMolecule(mol);
    return true;
}

// Returns false and leaves the current molecule as it was when the file gives no molecule.
bool UseTestData(const std::string& file) {
    auto mol = LoadTestMolecule(file);
    if (!mol) return false;
    UseMolecule(*mol);
    return true;
}

// Returns copies, so a list taken before a rebuild keeps the old coordinates while the atoms move.
std::vector<TVect> Positions() {
    std::vector<TVect> res;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) res.push_back(CurrentMolecule().atoms[static_cast<size_t>(i)]->pos);
    return res;
}

// Compares atoms by index without aligning the two sets, so a correct geometry that has been
// turned or moved still counts as a shift. b needs at least as many entries as a; extra entries in
// b are ignored.
double MaxShift(const std::vector<TVect>& a, const std::vector<TVect>& b) {
    double m = 0;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, CoordsDist(a[i], b[i]));
    return m;
}

// Runs the automatic completion of a format and returns the Z-matrix it showed.
TZmat AutoZmat(int format, TZmatBuilder& b, const TChargeMultRec& chargemult = {}) {
    // Start begins afresh, so one builder can be passed in again for another run.
    b.Start(CurrentMolecule(), format, chargemult);
    b.AutoComplete();
    TZmat shown;
    // When nothing was shown the returned Z-matrix stays empty, and the callers' check of
    // FItemsCount catches it.
    if (const TZmatChanges changes = b.TakeChanges(); changes.Shown) shown.Assign(*changes.Shown);
    return shown;
}

} // namespace

TEST(ZmatBuilder, ClicksBuildLinesAndRefuseWrongAtoms) {
    ASSERT_TRUE(UseFixture("ethane.xyz"));
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    TZmatBuilder b;
    b.Start(CurrentMolecule(), zfGaussian);
    EXPECT_EQ(b.MainCaption(), "Select atom 1");
    EXPECT_TRUE(b.AtomClick(0)); // line 1 at once
    EXPECT_EQ(b.FZmat.FItemsCount, 1);
    EXPECT_FALSE(b.AtomClick(0)); // already a line
    EXPECT_TRUE(b.AtomClick(1));
    EXPECT_EQ(b.MainCaption(), "Select parameter 2-...");
    EXPECT_FALSE(b.AtomClick(2)); // a reference must be in the Z-matrix
    EXPECT_FALSE(b.AtomClick(1)); // nor the line's own atom
    EXPECT_TRUE(b.AtomClick(0));
    EXPECT_EQ(b.Kinds, std::vector<TZmatKind>{zkDistance});
    EXPECT_EQ(b.ToolCaption(), "Finish current parameter");
    EXPECT_EQ(b.ParamLabel(), "Parameter 2-1:");
    EXPECT_FALSE(b.AtomClick(2)); // refused until "Ok"
    b.Ok();
    EXPECT_EQ(b.FZmat.FItemsCount, 2);
    EXPECT_EQ(b.ToolCaption(), "Click on atoms");
    // Line 3: H to C1, angle to C2.
    EXPECT_TRUE(b.AtomClick(2));
    EXPECT_TRUE(b.AtomClick(0));
    b.Ok();
    EXPECT_EQ(b.MainCaption(), "Select parameter 3-1-...");
    EXPECT_TRUE(b.AtomClick(1));
    EXPECT_EQ(b.Kinds, std::vector<TZmatKind>{zkAngle});
    b.Ok();
    // Line 4: a second C-H within 0.1 A of the first preselects that variable.
    EXPECT_TRUE(b.AtomClick(3));
    EXPECT_TRUE(b.AtomClick(0));
    ASSERT_EQ(b.AssignItems.size(), 3u);
    EXPECT_EQ(b.AssignIndex, 2);
    EXPECT_EQ(b.AssignItems[2].substr(b.AssignItems[2].find('[')), "[1.093]");
    b.Ok();
    EXPECT_TRUE(b.AtomClick(1));
    b.Ok();
    EXPECT_TRUE(b.AtomClick(2));
    EXPECT_EQ(b.Kinds, (std::vector<TZmatKind>{zkAngle, zkDihedral}));
    // The third reference can give an angle or a dihedral, and the dihedral is the one selected
    // beforehand.
    EXPECT_EQ(b.Kinds[static_cast<size_t>(b.KindIndex)], zkDihedral);
    b.Ok();
    EXPECT_EQ(b.FZmat.FItemsCount, 4);
    // Both lines hold the same parameter index, so they share one variable and do not merely have
    // equal values.
    EXPECT_EQ(b.FZmat.fItems[3].ParamNums[0], b.FZmat.fItems[2].ParamNums[0]); // the reused variable
    EXPECT_EQ(b.AtomLabel(3), 4);
    EXPECT_EQ(n.beeps, 0); // the window beeps; the logic only refuses
}

TEST(ZmatBuilder, KcedOffersADistanceForTheSecondReference) {
    ASSERT_TRUE(UseFixture("ethane.xyz"));
    TZmatBuilder b;
    b.Start(CurrentMolecule(), zfKced);
    b.AtomClick(0);
    b.AtomClick(1);
    b.AtomClick(0);
    b.Ok();
    b.AtomClick(2);
    b.AtomClick(0);
    b.Ok();
    b.AtomClick(1);
    EXPECT_EQ(b.Kinds, (std::vector<TZmatKind>{zkDistance, zkAngle}));
    b.ChooseKind(0);
    b.Ok();
    EXPECT_EQ(b.FZmat.fParams[static_cast<size_t>(b.FZmat.fItems[2].ParamNums[1])].code, pcrange);
    // The line given by two distances rebuilds in place.
    b.Show();
    const TZmatChanges changes = b.TakeChanges();
    // shown refers into changes, so changes must stay alive as long as shown is used.
    ASSERT_TRUE(changes.Shown);
    const TZmat& shown = *changes.Shown;
    const std::vector<TVect> before = Positions();
    ASSERT_TRUE(RebuildMoleculeFromZmat(CurrentMolecule(), shown));
    EXPECT_LT(MaxShift(before, Positions()), 1e-6);
    // Undo while references are expected drops only the pending line.
    EXPECT_TRUE(b.AtomClick(3));
    EXPECT_FALSE(b.FAtomChoosing);
    b.Undo();
    EXPECT_EQ(b.FZmat.FItemsCount, 3);
    EXPECT_TRUE(b.FAtomChoosing);
    EXPECT_EQ(b.MainCaption(), "Select atom 4");
}

// Eight lines less three undos leave five, and two redos bring back seven, so one redo step
// remains until a new line is begun.
TEST(ZmatBuilder, UndoThreeRedoTwo) {
    ASSERT_TRUE(UseFixture("ethane.xyz"));
    TZmatBuilder b;
    AutoZmat(zfGaussian, b);
    ASSERT_EQ(b.FZmat.FItemsCount, 8);
    const TZmatItem fifth = b.FZmat.fItems[4];
    // Taken while all eight lines are present, so it is the parameter count of the full Z-matrix,
    // despite the name.
    const int params5 = b.FZmat.FParamsCount;
    b.Undo();
    b.Undo();
    b.Undo();
    EXPECT_EQ(b.FZmat.FItemsCount, 5);
    EXPECT_TRUE(b.RedoEnabled());
    b.Redo();
    b.Redo();
    EXPECT_EQ(b.FZmat.FItemsCount, 7);
    EXPECT_EQ(b.FZmat.fItems[4].AtomNum, fifth.AtomNum);
    EXPECT_TRUE(b.RedoEnabled());
    EXPECT_TRUE(b.AtomClick(b.FZmat.fItems[7 - 1].AtomNum) == false); // already a line
    // The click is accepted because atom 7 belonged to the eighth line, which has not been redone.
    // Starting it again by hand discards the remaining redo step.
    EXPECT_TRUE(b.AtomClick(7));
    EXPECT_FALSE(b.RedoEnabled());
    EXPECT_LE(b.FZmat.FParamsCount, params5 + 0 + 3 * 3);
    // Undo to the start disables Undo.
    for (int i = 0; i < 10; ++i) b.Undo();
    EXPECT_EQ(b.FZmat.FItemsCount, 0);
    EXPECT_FALSE(b.FUndoEnabled);
    // The parameters have to go together with the lines that used them.
    EXPECT_EQ(b.FZmat.FParamsCount, 0);
}

// Sends each molecule through every format from 0 to 3 and back. The rebuild writes into the
// current molecule, so the next format starts from the rebuilt positions.
TEST(ZmatBuilder, AutomaticCompletionAndRebuildKeepTheMolecule) {
    struct Case {
        const char* file;
        bool fixture;
    };
    const Case cases[] = {{"ethane.xyz", true},
                          {"generated/xtb/water.xyz", false},
                          {"generated/openbabel/ethanol.xyz", false},
                          {"generated/openbabel/benzene.xyz", false},
                          {"gaussian/cclib__basicGaussian09--Mo4OCl4-sp.log", false}};
    for (const Case& c : cases) {
        if (!c.fixture) QV_REQUIRE_TESTDATA(c.file);
        ASSERT_TRUE(c.fixture ? UseFixture(c.file) : UseTestData(c.file)) << c.file;
        for (int format = 0; format < 4; ++format) {
            // Taken anew for each format, so tiny shifts from earlier rebuilds do not add up
            // against the 1e-6 limit.
            const std::vector<TVect> before = Positions();
            TZmatBuilder b;
            const TZmat z = AutoZmat(format, b);
            // The atom count is read after the build, so dummy atoms added by Start are included.
            // ASSERT is needed because the rebuild below relies on a complete Z-matrix.
            ASSERT_EQ(z.FItemsCount, CurrentMolecule().AtomsCount) << c.file << " format " << format;
            EXPECT_EQ(z.FFormat, format);
            TZmat copy;
            // The text is made from a copy, so writing it cannot alter the Z-matrix used for the
            // rebuild.
            copy.Assign(z);
            EXPECT_GE(copy.GetText().size(), static_cast<size_t>(CurrentMolecule().AtomsCount)) << c.file << " format " << format;
            ASSERT_TRUE(RebuildMoleculeFromZmat(CurrentMolecule(), z)) << c.file;
            EXPECT_LT(MaxShift(before, Positions()), 1e-6) << c.file << " format " << format;
        }
    }
}

// The Gaussian text gives the charge and multiplicity the build started with (the document's).
TEST(ZmatBuilder, GaussianTextCarriesTheChargeAndMultiplicity) {
    QV_REQUIRE_TESTDATA("generated/xtb/water.xyz");
    ASSERT_TRUE(UseTestData("generated/xtb/water.xyz"));
    TZmatBuilder b;
    EXPECT_EQ(AutoZmat(zfGaussian, b).GetTextZmatGauss()[4], "0 1");
    // {1, 2} is charge 1 and multiplicity 2, written in that order on the fifth line. The run
    // before it, with no values given, falls back to a neutral singlet, "0 1".
    EXPECT_EQ(AutoZmat(zfGaussian, b, {1, 2}).GetTextZmatGauss()[4], "1 2");
}

TEST(ZmatBuilder, WaterAutomaticallyMakesThreeLinesOfVariables) {
    QV_REQUIRE_TESTDATA("generated/xtb/water.xyz");
    ASSERT_TRUE(UseTestData("generated/xtb/water.xyz"));
    TZmatBuilder b;
    int shown = 0;
    b.Start(CurrentMolecule(), zfGaussian);
    ASSERT_TRUE(b.BeginAutoComplete());
    EXPECT_FALSE(b.BeginAutoComplete()); // a second run is ignored
    int steps = 0;
    // Takes the changes after every step, so shown counts how often a Z-matrix was handed out
    // during the run and not only at its end.
    const auto step = [&shown](TZmatBuilder& builder) {
        const bool more = builder.AutoCompleteStep();
        if (builder.TakeChanges().Shown) ++shown;
        return more;
    };
    while (step(b)) ++steps;
    EXPECT_EQ(steps, 1 + (1 + 3) + (1 + 2 * 3)); // clicks, choices and "Ok"s, one per pause
    EXPECT_EQ(b.FZmat.FItemsCount, 3);
    // Only the end of the run shows the Z-matrix; the steps in between show nothing.
    EXPECT_EQ(shown, 1);
    // A parameter with inzmat false is kept as a named variable instead of a number written inside
    // the line.
    for (int p = 0; p < b.FZmat.FParamsCount; ++p) EXPECT_FALSE(b.FZmat.fParams[static_cast<size_t>(p)].inzmat);
    // Stop ends a run without showing.
    TZmatBuilder s;
    s.Start(CurrentMolecule(), zfGaussian);
    s.BeginAutoComplete();
    step(s);
    s.StopAutoComplete();
    EXPECT_FALSE(step(s));
    // Both builders use the same counter, so the 1 comes from the finished run and the stopped one
    // added nothing.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(s.FZmat.FItemsCount, 1);
}

TEST(ZmatBuilder, LinearMoleculeGetsADummyAtom) {
    ASSERT_TRUE(UseFixture("co2.xyz"));
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    // The exact count of questions is checked below, so those from earlier tests must be gone.
    n.Clear();
    TZmatBuilder b;
    b.Start(CurrentMolecule(), zfGaussian);
    ASSERT_EQ(n.questions.size(), 1u);
    // CO2 has three atoms, and accepting the question adds the dummy atom at index 3, with type 0.
    ASSERT_EQ(CurrentMolecule().AtomsCount, 4);
    const TZmatChanges started = b.TakeChanges(); // the window redraws the molecule and its prompts
    EXPECT_TRUE(started.Molecule && started.Picture && !started.Shown);
    EXPECT_EQ(CurrentMolecule().atoms[3]->typ, 0);
    const TVect d = SubstrVects(CurrentMolecule().atoms[3]->pos, CurrentMolecule().atoms[0]->pos);
    EXPECT_NEAR(CoordsDist(CurrentMolecule().atoms[3]->pos, CurrentMolecule().atoms[0]->pos), 1.2, 1e-9);
    EXPECT_NEAR(d.z, 0, 1e-9); // perpendicular to the C=O bonds
    EXPECT_TRUE(CurrentMolecule().BondExist(0, 3));
    // One undo step for the dummy atoms.
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Add dummy atoms for the Z-matrix");
    // The completion writes the dummy's parameters inside the lines.
    const std::vector<TVect> before = Positions();
    const TZmat z = AutoZmat(zfGaussian, b);
    EXPECT_EQ(n.questions.size(), 1u); // no linear atom left to ask about
    EXPECT_EQ(z.FItemsCount, 4);
    ASSERT_TRUE(RebuildMoleculeFromZmat(CurrentMolecule(), z));
    EXPECT_LT(MaxShift(before, Positions()), 1e-6);
    // GAMESS $ZMAT has no dummy atoms: the real atoms go as Cartesian $DATA, and the text says so.
    TZmat g = z;
    const std::vector<std::string> gamess = g.GetTextZmatGAMESSS();
    // The nine lines are the note, $CONTRL, two lines not checked here, the symmetry C1, three
    // real atoms and $END.
    ASSERT_EQ(gamess.size(), 9u);
    EXPECT_EQ(gamess[0].rfind("! The Z-matrix holds dummy atoms", 0), 0u);
    EXPECT_EQ(gamess[1], " $CONTRL COORD=UNIQUE ICHARG=0 MULT=1 $END");
    EXPECT_EQ(gamess[4], "C1");
    for (const std::string& l : gamess) {
        EXPECT_EQ(l.find("NZVAR"), std::string::npos) << l;
        EXPECT_EQ(l.find("IZMAT"), std::string::npos) << l;
    }
    int carbons = 0, oxygens = 0;
    for (size_t i = 5; i < 8; ++i) {
        const std::vector<std::string> w = SeekStrings(gamess[i]);
        // A $DATA atom row has five words: the symbol, the nuclear charge and three coordinates.
        ASSERT_EQ(w.size(), 5u) << gamess[i];
        // The atoms are counted by element, since their order in the text is not what is being
        // tested.
        carbons += w[0] == "C" && w[1] == "6.0";
        oxygens += w[0] == "O" && w[1] == "8.0";
    }
    EXPECT_EQ(carbons, 1);
    EXPECT_EQ(oxygens, 2);
    EXPECT_EQ(gamess.back(), " $END");
}

TEST(ZmatBuilder, CartesianCompletionAndPartialRebuild) {
    ASSERT_TRUE(UseFixture("ethane.xyz"));
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.Clear();
    TZmatBuilder b;
    b.Start(CurrentMolecule(), zfGaussian);
    b.AtomClick(0);
    b.AtomClick(1);
    b.AtomClick(0);
    b.Ok();
    // Only two lines are complete at this point, so the call refuses, reports why and leaves the
    // builder usable for the third line.
    EXPECT_FALSE(b.CompleteWithCartesians());
    ASSERT_EQ(n.messages.size(), 1u);
    EXPECT_EQ(n.messages[0].text, "The z-matrix must contain at least 3 complete lines");
    b.AtomClick(2);
    b.AtomClick(0);
    b.Ok();
    b.AtomClick(1);
    b.Ok();
    ASSERT_TRUE(b.CompleteWithCartesians());
    const TZmatChanges changes = b.TakeChanges();
    ASSERT_TRUE(changes.Shown);
    const TZmat& shown = *changes.Shown;
    ASSERT_EQ(shown.FItemsCount, 8);
    EXPECT_TRUE(shown.fItems[3].ParamsCartesian);
    // A Cartesian parameter is named by its axis and its line number counted from 1, so fItems[3]
    // starts with X4 and fItems[7] ends with Z8.
    EXPECT_EQ(shown.fParams[static_cast<size_t>(shown.fItems[3].ParamNums[0])].Name, "X4");
    EXPECT_EQ(shown.fParams[static_cast<size_t>(shown.fItems[7].ParamNums[2])].Name, "Z8");
    // Unchanged, the rebuild keeps every atom.
    const std::vector<TVect> start = Positions();
    ASSERT_TRUE(RebuildMoleculeFromZmat(CurrentMolecule(), shown));
    EXPECT_LT(MaxShift(start, Positions()), 1e-6);
    // Taken again after the first rebuild, so that the tight limits below measure the partial
    // rebuild alone.
    const std::vector<TVect> before = Positions();
    // A partial Z-matrix: longer C-C; line 1 stays, the atoms outside the Z-matrix stay.
    TZmatBuilder p;
    p.Start(CurrentMolecule(), zfGaussian);
    p.AtomClick(0);
    p.AtomClick(1);
    p.AtomClick(0);
    p.Ok();
    p.AtomClick(2);
    p.AtomClick(0);
    p.Ok();
    p.AtomClick(1);
    p.Ok();
    p.Show();
    // Not const, because the C-C distance is edited in place before the rebuild.
    TZmatChanges partchanges = p.TakeChanges();
    ASSERT_TRUE(partchanges.Shown);
    TZmat& part = *partchanges.Shown;
    ASSERT_EQ(part.FItemsCount, 3);
    const int cc = part.fItems[1].ParamNums[0];
    // The C-C distance grows by 0.2 from about 1.53, which gives the 1.73 expected below.
    part.SetStParamValue(cc, part.GetStParamValue(cc) + 0.2);
    ASSERT_TRUE(RebuildMoleculeFromZmat(CurrentMolecule(), part));
    const std::vector<TVect> after = Positions();
    EXPECT_LT(CoordsDist(after[0], before[0]), 1e-9);
    EXPECT_NEAR(CoordsDist(after[0], after[1]), 1.73, 1e-6);
    // Atom 2 is defined by its distance to atom 0, so stretching C-C must leave that length alone.
    EXPECT_NEAR(CoordsDist(after[0], after[2]), CoordsDist(before[0], before[2]), 1e-6);
    // Atoms 3 to 7 have no line and are not recalculated, hence a far tighter limit than for the
    // rebuilt ones.
    for (int i = 3; i < 8; ++i) EXPECT_LT(CoordsDist(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)]), 1e-12);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Rebuild from Z-matrix");
}

// An independent reader: Open Babel reads the Gaussian Z-matrix back into the same geometry.
TEST(ZmatBuilder, OpenBabelReadsTheGaussianZmatrixBack) {
    // The shell command returns 0 only when obabel is found on the path.
    QV_REQUIRE_PROGRAM(std::system("command -v obabel > /dev/null 2>&1") == 0, "obabel (Debian package openbabel)");
    const auto dir = qvtest::TempDir("zmatobabel");
    const std::vector<std::string> files = {"generated/xtb/water.xyz", "generated/openbabel/ethanol.xyz",
                                            "gaussian/cclib__basicGaussian09--Mo4OCl4-sp.log"};
    for (const std::string& f : files) {
        QV_REQUIRE_TESTDATA(f);
        ASSERT_TRUE(UseTestData(f));
        TZmatBuilder b;
        TZmat z = AutoZmat(zfGaussian, b);
        const std::vector<std::string> text = z.GetTextZmatGauss();
        const auto gz = dir / "in.gzmat";
        {
            // The inner block closes the stream, so the whole text is on disk before obabel reads
            // it.
            std::ofstream out(gz);
            for (const std::string& l : text) out << l << "\n";
        }
        EXPECT_EQ(text.back(), "") << "Gaussian ends the geometry section with a blank line";
        const auto xyz = dir / "out.xyz";
        const std::string cmd = "obabel -igzmat '" + gz.string() + "' -oxyz -O '" + xyz.string() + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << f;
        TEAnsiStringList l;
        l.LoadFromFile(xyz.string());
        std::vector<std::string> lines;
        // Skips the atom count and title of the XYZ output, as UseFixture does.
        for (int i = 2; i < l.Count(); ++i) lines.push_back(l.Get(i));
        TMolData read;
        read.ReadFromStrings(lines, false, false);
        ASSERT_EQ(read.AtomsCount(), CurrentMolecule().AtomsCount) << f;
        // Same distances between the atoms of the lines (Open Babel keeps the line order).
        double worst = 0;
        for (int i = 0; i < z.FItemsCount; ++i)
            for (int j = i + 1; j < z.FItemsCount; ++j) {
                // Distances are compared instead of positions, because the program reading a
                // Z-matrix chooses its own origin and axes. Our atoms are looked up through the
                // line's AtomNum, while the file read back is already in line order.
                const double ours = CoordsDist(CurrentMolecule().atoms[static_cast<size_t>(z.fItems[static_cast<size_t>(i)].AtomNum)]->pos,
                                               CurrentMolecule().atoms[static_cast<size_t>(z.fItems[static_cast<size_t>(j)].AtomNum)]->pos);
                const double theirs = CoordsDist(read.FAtoms[static_cast<size_t>(i)].Pos, read.FAtoms[static_cast<size_t>(j)].Pos);
                worst = std::max(worst, std::fabs(ours - theirs));
            }
        // Looser than the 1e-6 of the direct rebuilds, because the values have been rounded in two
        // text files on the way.
        EXPECT_LT(worst, 1e-4) << f;
    }
}

// "Complete automatically" in KCED format: the text is the same every time, and every distance
// term of PARA gives the distance between its two lines' atoms, to the four decimals written.
TEST(ZmatBuilder, KcedDistanceTermsAreTheMoleculesOwn) {
    struct Case {
        const char* file;
        bool fixture;
    };
    const Case cases[] = {{"acetonitrile.xyz", true}, {"ethane.xyz", true}, {"generated/openbabel/benzene.xyz", false}};
    for (const Case& c : cases) {
        if (!c.fixture) QV_REQUIRE_TESTDATA(c.file);
        ASSERT_TRUE(c.fixture ? UseFixture(c.file) : UseTestData(c.file)) << c.file;
        TZmatBuilder b;
        const TZmat z = AutoZmat(zfKced, b); // acetonitrile gets a dummy atom (the question's default)
        ASSERT_EQ(z.FItemsCount, CurrentMolecule().AtomsCount) << c.file;
        const std::vector<std::string> text = z.GetTextZmatKced();
        // The second call must return the same text, so writing it may not change the Z-matrix.
        EXPECT_EQ(z.GetTextZmatKced(), text) << c.file;
        const auto para = std::find(text.begin(), text.end(), "PARA");
        ASSERT_NE(para, text.end()) << c.file;
        int terms = 0, pairs = 0, real = 0;
        // Reads the rows after PARA up to the first blank one. The end is tested first, so row is
        // not dereferenced past the last line.
        for (auto row = para + 1; row != text.end() && !row->empty(); ++row) {
            if (row->substr(16, 3) != "1.0") continue; // a parameter's row
            // Columns: the lines end on 10 and 12, the multiplicity on 15, the distance's point on 30.
            const int l1 = std::stoi(row->substr(8, 2)), l2 = std::stoi(row->substr(10, 2));
            ASSERT_TRUE(l1 >= 1 && l1 <= z.FItemsCount && l2 >= 1 && l2 <= z.FItemsCount) << *row;
            // Turns a line number counted from 1 into the position of that line's atom, which need
            // not have the same index in the molecule.
            const auto pos = [&z](int line) {
                return CurrentMolecule().atoms[static_cast<size_t>(z.fItems[static_cast<size_t>(line - 1)].AtomNum)]->pos;
            };
            // Rounding to four decimals can be off by up to 0.00005; the extra 1e-9 absorbs
            // floating point error at that limit.
            EXPECT_NEAR(std::stod(row->substr(20, 15)), CoordsDist(pos(l1), pos(l2)), 0.5e-4 + 1e-9) << c.file << ": " << *row;
            // One term may stand for several pairs, so its multiplicity is added up and not just
            // the number of rows.
            pairs += std::stoi(row->substr(12, 3));
            ++terms;
        }
        // Dummy atoms have type 0 and are left out, since the pair total below covers real atoms
        // only.
        for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) real += CurrentMolecule().atoms[static_cast<size_t>(a)]->typ != 0;
        EXPECT_GT(terms, 0) << c.file;
        // n real atoms have n(n - 1)/2 pairs: the 8 of ethane give 28 and the 12 of benzene 66. A
        // missing or doubled pair would change the sum.
        EXPECT_EQ(pairs, real * (real - 1) / 2) << c.file << ": every pair of atoms in one term";
    }
}
