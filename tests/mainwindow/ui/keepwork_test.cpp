// What the user's work goes through in the window: undo after opening another file, a failed
// open, the picture's kind and name, the GIF delay note and the fixed-width text views.
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"
#include "real_input.h"

#include "../main_window_test_helpers.h"
#include "mainwindow/ui/save_animation_form.h"
#include "mainwindow/ui/save_picture_dialog.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "results/ui/source_view.h"
#include "installed_molecule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cstring>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <fstream>

namespace {

// Runs a fresh main form on small files written to a scratch user directory and on real outputs,
// and checks that the user's work survives what is done next. SetUp builds the form and two
// molecule files. Most tests then open files through the File menu, edit the shared
// CurrentMolecule() and press real menu actions, reading the outcome from the form's Core, its
// title and the headless notifier. The molecule and the notifier are global, so the order of
// opens, edits and message clearing within a test matters.
class KeepWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = mwtest::ShowFreshMainForm();
        water = Write("water.xyz", std::string("3\nwater\n") + mwtest::kWater);
        methane = Write("methane.xyz", "5\nmethane\nC 0 0 0\nH 0.63 0.63 0.63\nH -0.63 -0.63 0.63\n"
                                       "H -0.63 0.63 -0.63\nH 0.63 -0.63 -0.63\n");
    }
    // The form is destroyed here, while the directory held by scope still exists. The notifier
    // outlives the test, so its quiet flag is left false for the next one.
    void TearDown() override {
        form.reset();
        qv::GetHeadlessNotifier().quiet = false;
    }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned. Binary mode keeps newlines and zero bytes as given, and a file of the same
    // name is overwritten.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto p = scope.dir() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // True only when the source path is the file asked for and the window title has changed. An
    // open that leaves the title as it was therefore counts as failed, so a test has to move on to
    // a different file each time.
    bool OpenThroughMenu(const std::filesystem::path& p) {
        const std::string before = form->windowTitle().toStdString();
        mwtest::OpenThroughFileMenu(*form, p);
        QApplication::processEvents();
        return form->Core.FTempSourceFile == p.string() && form->windowTitle().toStdString() != before;
    }
    // Moves the first atom as an edit of the user (one undo step).
    static void MoveFirstAtom(double dx) {
        // Needs a molecule with at least one atom: atoms[0] is used unchecked.
        CurrentMolecule().atoms[0]->pos.x += dx;
        CurrentMolecule().AtomsChanged(false, "Set coordinates");
        QApplication::processEvents(); // the window follows the edit, as before the next input
    }
    // Declared before form: members are destroyed in reverse order, so the directory outlives the
    // window. It also exists before SetUp calls Write.
    mwtest::UserDirScope scope{"keepwork_user"};
    std::unique_ptr<TMainForm> form;
    // Water has 3 atoms and methane 5, so the atom count alone tells which file is shown.
    std::filesystem::path water, methane;
};

TEST_F(KeepWorkTest, UndoAfterOpeningAnotherFileNeverShowsTheFileBefore) {
    ASSERT_TRUE(OpenThroughMenu(water));
    MoveFirstAtom(0.5);
    ASSERT_TRUE(OpenThroughMenu(methane));
    ASSERT_EQ(CurrentMolecule().AtomsCount, 5);
    const TVect c = CurrentMolecule().atoms[0]->pos;
    // The opened file starts a history of its own: nothing to undo, whatever is pressed.
    EXPECT_TRUE(qvtest::Choose(form->Action("Undo1")));
    // One press might take back only the open itself; a second would reach the moved water, which
    // would show as 3 atoms.
    EXPECT_TRUE(qvtest::Choose(form->Action("Undo1")));
    EXPECT_EQ(CurrentMolecule().AtomsCount, 5);
    EXPECT_EQ(CurrentMolecule().GetCurMolName(), "CH4");
    EXPECT_NEAR(CoordsDist(CurrentMolecule().atoms[0]->pos, c), 0, 1e-12);
    EXPECT_FALSE(CurrentMolecule().CurMolState.MolLog.PrevCoordAvailable());
    // Edits of the new file are undone within it.
    MoveFirstAtom(1.0);
    EXPECT_TRUE(qvtest::Choose(form->Action("Undo1")));
    EXPECT_EQ(CurrentMolecule().AtomsCount, 5);
    // A looser tolerance than before the edit, since the coordinate has now been moved by 1.0 and
    // restored.
    EXPECT_NEAR(CoordsDist(CurrentMolecule().atoms[0]->pos, c), 0, 1e-9);
    // File > Clear stays undoable.
    EXPECT_TRUE(qvtest::Choose(form->Action("Clear1")));
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
    EXPECT_TRUE(qvtest::Choose(form->Action("Undo1")));
    EXPECT_EQ(CurrentMolecule().AtomsCount, 5);
}

TEST_F(KeepWorkTest, UndoAfterOpeningRealOutputsKeepsTheSecondFile) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__water_hf_solvent_pcm.log");
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_gopt.out");
    ASSERT_TRUE(OpenThroughMenu(qvtest::TestDataFile("gaussian/cclib__water_hf_solvent_pcm.log")));
    MoveFirstAtom(0.3);
    ASSERT_TRUE(OpenThroughMenu(qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_gopt.out")));
    const int n = CurrentMolecule().AtomsCount;
    const std::string formula = CurrentMolecule().GetCurMolName();
    EXPECT_TRUE(qvtest::Choose(form->Action("Undo1")));
    EXPECT_TRUE(qvtest::Choose(form->Action("Undo1")));
    EXPECT_EQ(CurrentMolecule().AtomsCount, n);
    EXPECT_EQ(CurrentMolecule().GetCurMolName(), formula);
    // Pins the formula itself, so that the comparison above cannot pass with a wrongly read second
    // file.
    EXPECT_EQ(formula, "C10H10");
}

TEST_F(KeepWorkTest, AFailedOpenKeepsTheDocumentItsEditsAndTheRecentFiles) {
    ASSERT_TRUE(OpenThroughMenu(water));
    MoveFirstAtom(0.25);
    // Taken after the edit, so a reload of water.xyz would be noticed as well as a change of
    // molecule.
    const TVect moved = CurrentMolecule().atoms[0]->pos;
    const QString title = form->windowTitle();
    const int sourcelines = form->Core.FTempSourceList->Count();
    form->RebuildReopenMenu();
    const auto recent = form->ReopenMenu()->actions().size();
    std::string garbage(4000, '\0');
    // A fixed byte pattern, the same on each run: 13, 151, 38 and so on. As 251 is prime and does
    // not divide 7919, any 251 bytes in a row hold each value from 0 to 250 once, zero included.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    // All five files are written before the first is opened. The empty text comes under two
    // extensions, .log and .xyz.
    for (const auto& bad : {Write("empty.log", ""), Write("garbage.out", garbage), Write("words.xyz", "no atoms here\n"),
                            Write("empty.xyz", ""), Write("only-route.log", " #p b3lyp opt\n")}) {
        // Cleared each round, so a message left by the previous file cannot satisfy the checks
        // below.
        qv::GetHeadlessNotifier().Clear();
        EXPECT_FALSE(OpenThroughMenu(bad)) << bad;
        // Said, naming the file.
        ASSERT_FALSE(qv::GetHeadlessNotifier().messages.empty()) << bad;
        EXPECT_NE(qv::GetHeadlessNotifier().messages.back().text.find(bad.string()), std::string::npos)
            << qv::GetHeadlessNotifier().messages.back().text;
        // The document is as it was: molecule, edit, title, Source view, undo history.
        ASSERT_EQ(CurrentMolecule().AtomsCount, 3) << bad;
        EXPECT_NEAR(CoordsDist(CurrentMolecule().atoms[0]->pos, moved), 0, 1e-12) << bad;
        EXPECT_EQ(form->windowTitle(), title) << bad;
        EXPECT_EQ(form->Core.FTempSourceFile, water.string());
        EXPECT_EQ(form->Core.FTempSourceList->Count(), sourcelines);
        EXPECT_TRUE(form->ModeButton(vmSource)->isEnabled());
        EXPECT_TRUE(CurrentMolecule().CurMolState.MolLog.PrevCoordAvailable()) << bad;
        form->RebuildReopenMenu();
        EXPECT_EQ(form->ReopenMenu()->actions().size(), recent) << bad;
    }
    // "Open multiple files" with files that give nothing keeps the document too.
    qv::GetHeadlessNotifier().Clear();
    form->Core.OpenFiles({Write("e1.log", "").string(), Write("e2.out", garbage).string()});
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(form->Core.FTempSourceFile, water.string());
    EXPECT_FALSE(qv::GetHeadlessNotifier().messages.empty());
    // The edit is still the last undo step.
    EXPECT_TRUE(qvtest::Choose(form->Action("Undo1")));
    // moved.x includes the 0.25 of the edit, so one undo must give the x read from the file. An
    // extra step left by a failed open would end elsewhere.
    EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.x, moved.x - 0.25, 1e-9);
}

TEST_F(KeepWorkTest, WithNothingShownATextOfNoKindOpensForTheSourceViewButNotAsARecentFile) {
    const auto text = Write("notes.txt", "Some words\n  1  C   0.1000\n");
    EXPECT_TRUE(OpenThroughMenu(text));
    EXPECT_TRUE(form->ModeButton(vmSource)->isEnabled());
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
    form->RebuildReopenMenu();
    EXPECT_TRUE(form->ReopenMenu()->actions().isEmpty());
    // An empty file gives nothing to show at all.
    form->Core.ClearCommand();
    EXPECT_FALSE(OpenThroughMenu(Write("nothing.out", "")));
}

TEST_F(KeepWorkTest, AFailedOpenKeepsAnOpenOutputAndItsResults) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    const auto out = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_ir.out");
    ASSERT_TRUE(OpenThroughMenu(out));
    const int jobs = form->Core.Doc.Results.fjobscount, n = CurrentMolecule().AtomsCount;
    // Without a job here the comparison after the failed open could pass as 0 equal to 0.
    ASSERT_GT(jobs, 0);
    EXPECT_FALSE(OpenThroughMenu(Write("empty.log", "")));
    EXPECT_EQ(form->Core.Doc.Results.fjobscount, jobs);
    EXPECT_EQ(CurrentMolecule().AtomsCount, n);
    EXPECT_EQ(form->Core.FTempSourceFile, out.string());
    EXPECT_TRUE(form->ModeButton(vmAbstract)->isEnabled());
}

TEST_F(KeepWorkTest, PictureKindFollowsATypedExtensionElseTheNameGetsTheKindsExtension) {
    ASSERT_TRUE(OpenThroughMenu(water));
    TSavepicturedialog* d = &Savepicturedialog(*form, form->Core.Picture, form->Core.Scene, form->Core.Doc.Molecule, form->Core.Doc.Results);
    d->picwidthedit->setText("120");
    d->picheightedit->setText("90");
    // chosen and kind index the dialog's Types before and after saving, written is the file name
    // expected on disk, and magic is the bytes it must begin with.
    struct Case {
        int chosen;
        const char* typed;
        const char* written;
        int kind;
        const char* magic;
    };
    // Kind 0 is BMP, 1 JPEG and 2 GIF. With JPEG chosen, pic1.png becomes pic1.png.jpg because
    // .png is none of these, while pic2.bmp keeps its name and switches the kind to 0. Case does
    // not matter (.GIF), and .jpeg counts as JPEG.
    const Case cases[] = {
        {1, "pic1.png", "pic1.png.jpg", 1, "\xFF\xD8"}, // JPEG chosen, an unknown extension typed
        {1, "pic2.bmp", "pic2.bmp", 0, "BM"},            // the typed picture extension decides
        {0, "pic3.GIF", "pic3.GIF", 2, "GIF89a"},
        {2, "pic4", "pic4.gif", 2, "GIF89a"},
        {0, "pic5.jpeg", "pic5.jpeg", 1, "\xFF\xD8"},
    };
    qvtest::TModalAnswerer answerer;
    for (const Case& c : cases) {
        d->Types[c.chosen]->setChecked(true);
        // Set before the click, because the file dialog that needs the answer opens during it.
        answerer.Answers = {qvtest::PickFile(scope.dir() / c.typed)};
        d->SaveButton()->click();
        const auto written = scope.dir() / c.written;
        ASSERT_TRUE(std::filesystem::exists(written)) << c.typed;
        std::ifstream f(written, std::ios::binary);
        // Sized to the expected signature. A shorter file leaves zero bytes at the end, so the
        // comparison fails.
        std::string head(std::strlen(c.magic), '\0');
        f.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, c.magic) << c.typed;
        // The window shows the kind that was written.
        EXPECT_TRUE(d->Types[c.kind]->isChecked()) << c.typed;
    }
}

TEST_F(KeepWorkTest, AnimationWindowsSayHowGifDelaysAreCounted) {
    TSaveAnimationForm* f = &SaveAnimationForm(*form);
    auto* note = f->findChild<QLabel*>("GifDelayNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains("hundredths of a second"));
}

TEST_F(KeepWorkTest, TextViewsUseTheFixedWidthFont) {
    ASSERT_TRUE(OpenThroughMenu(water));
    for (QWidget* w : {static_cast<QWidget*>(form->ConspectMemo()), static_cast<QWidget*>(form->CoordMemo()),
                       static_cast<QWidget*>(form->SourceMemo())}) {
        const QFontMetrics fm(w->font());
        // Ten narrow letters are as wide as ten broad ones only when each character has the same
        // advance, so this tests the font really in use, whatever its name.
        EXPECT_EQ(fm.horizontalAdvance("iiiiiiiiii"), fm.horizontalAdvance("MMMMMMMMMM")) << w->objectName().toStdString();
    }
}

} // namespace
