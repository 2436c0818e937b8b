// The File menu's structure and picture saving commands and their windows, offscreen.
#include "mainwindow/ui/save_menu.h"

#include "../main_window_test_helpers.h"
#include "mainwindow/save_commands.h"
#include "results/options.h"
#include "scene/ui/image_capture_form.h"
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"
#include "modal_answers.h"
#include "mainwindow/ui/save_picture_dialog.h"
#include "mainwindow/ui/save_xyz_form.h"
#include "readers/molecule_text.h"
#include "scene/scene_build.h"
#include "molecule/current_molecule.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "readers/mfj_file.h"
#include "results/job_data.h"
#include "results/missing_structure.h"
#include "results/result_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace {

// Answers every question as told and records it.
class AnsweringNotifier : public qv::Notifier {
public:
    // The answer is fixed for the notifier's whole life, so a test that needs both a "no" and a
    // "yes" installs two notifiers one after the other.
    explicit AnsweringNotifier(bool answer) : FAnswer(answer) {}
    // The message kind is dropped; tests compare the text and the number of messages. Questions go
    // to a list of their own, so the two can be counted apart.
    void ShowMessage(const std::string& text, qv::MessageKind) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text, bool) override {
        // Recorded before the answer is given, so a test can check both that a question was asked
        // and which file it named.
        questions.push_back(text);
        return FAnswer;
    }
    void Beep() override {}
    void ReportAssertion(const std::string&) override {}
    std::vector<std::string> messages, questions;

private:
    bool FAnswer;
};

// Reads in binary mode so that "\r\n" arrives as it was written; several tests compare those
// bytes. A file that can't be opened gives an empty string, the same as an empty file, so tests
// that care whether a file exists ask the file system instead.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class SaveCommandsTest : public ::testing::Test {
protected:
    // The order matters: the notifier is quiet before the window is built, and the molecule is
    // installed before FinishCreate runs. Clearing the results last leaves water as the current
    // molecule with no jobs, the state each fixture test starts from.
    void SetUp() override {
        qv::GetHeadlessNotifier().quiet = true;
        form = std::make_unique<TMainForm>();
        mwtest::InstallFormMolecule(*form);
        form->FinishCreate(TCommandLine{});
        mwtest::LoadCurrent(mwtest::kWater);
        form->Core.Doc.Results.Clear();
        dir = qvtest::TempDir("savecommands_ui");
    }
    // The window is destroyed while the notifier is still quiet, and the shared notifier is then
    // set back for tests outside this fixture.
    void TearDown() override {
        form.reset();
        qv::GetHeadlessNotifier().quiet = false;
    }
    // Declared before the form, so it exists before SetUp builds the window and is destroyed after
    // the window is gone.
    mwtest::UserDirScope scope{"savecommands_user"};
    std::unique_ptr<TMainForm> form;
    qvtest::TModalAnswerer answerer; // the save dialog
    // Replaces the whole list of answers, so it must be called before the command that opens the
    // save dialog. The answer serves repeated dialogs: one call covers both runs of a command that
    // is saved twice.
    void Choose(const std::filesystem::path& p) { answerer.Answers = {qvtest::PickFile(p)}; }
    // Adds two jobs of one oxygen atom each, named "job1" and "job2". The atom lies at x = 0 in
    // the first and x = 1 in the second, so a test can tell from a saved coordinate which job was
    // written.
    void TwoJobs() {
        for (int j = 0; j < 2; ++j) {
            TJobData* job = form->Core.Doc.Results.NewJob();
            job->fname = "job" + std::to_string(j + 1);
            job->fatoms.Add(8);
            job->fMainGeometry->Add(TVect{double(j), 0, 0});
            job->fMainGeometry->WatchExisting();
        }
    }
    std::filesystem::path dir;
};

// The picked name "set" becomes a series, set_01.xyz and set_02.xyz for the two jobs. Just the
// second file exists beforehand, which shows that the whole series is checked before the first
// file is written.
TEST_F(SaveCommandsTest, MultipleXYZFilesNeverOverwriteSilently) {
    TwoJobs();
    Choose(dir / "set"); // no extension: ".xyz" is added
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the command looks for the file.
    std::ofstream(dir / "set_02.xyz") << "keep";
    {
        // The inner block takes this notifier out of use before the "yes" one is installed below.
        AnsweringNotifier no(false);
        qv::ScopedNotifier s(no);
        SaveMultipleXYZFilesCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results);
        ASSERT_EQ(no.questions.size(), 1u);
        EXPECT_NE(no.questions[0].find("set_02.xyz"), std::string::npos);
    }
    EXPECT_EQ(ReadAll(dir / "set_02.xyz"), "keep");
    // The first name was free, yet a "no" about the second stops it too: the series is written
    // whole or not at all.
    EXPECT_FALSE(std::filesystem::exists(dir / "set_01.xyz"));
    AnsweringNotifier yes(true);
    qv::ScopedNotifier s(yes);
    SaveMultipleXYZFilesCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results);
    EXPECT_NE(ReadAll(dir / "set_02.xyz"), "keep");
    EXPECT_TRUE(std::filesystem::exists(dir / "set_01.xyz"));
}

TEST_F(SaveCommandsTest, OneXYZFileOfAllJobsAndTheEmptyContainer) {
    AnsweringNotifier n(true);
    qv::ScopedNotifier s(n);
    Choose(dir / "all.xyz");
    SaveMultipleStructuresXYZCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results);
    // With no jobs the command doesn't fall back to the current molecule, although water is
    // loaded; it gives one message and creates no file.
    EXPECT_FALSE(std::filesystem::exists(dir / "all.xyz"));
    ASSERT_EQ(n.messages.size(), 1u); // said, not silently nothing
    TwoJobs();
    SaveMultipleStructuresXYZCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results);
    // The 16 characters are two lines of 8: the atom count right-aligned in 6 columns plus "\r\n",
    // then "Step 1" plus "\r\n". The count is 1 because the first job has a single atom.
    EXPECT_EQ(ReadAll(dir / "all.xyz").substr(0, 16), "     1\r\nStep 1\r\n");
}

// Jobs none of whose structures holds atoms (points whose structures the output does not hold):
// the multi-structure saves say so before asking for a name, and write nothing.
TEST_F(SaveCommandsTest, StructuresWithoutAtomsAreNotSaved) {
    TJobData* job = form->Core.Doc.Results.NewJob();
    job->fname = "no structure";
    // The job has an atom type but no point in its geometry, so the container isn't empty and yet
    // there is nothing to write.
    job->fatoms.Add(8);
    AnsweringNotifier n(true);
    qv::ScopedNotifier s(n);
    Choose(dir / "none.xyz");
    SaveMultipleStructuresXYZCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results);
    SaveMultipleXYZFilesCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results);
    // Two equal messages, one from each command.
    EXPECT_EQ(n.messages, (std::vector<std::string>(2, std::string(NoStructuresToSaveText))));
    // No dialog was answered, so the refusal came before the name was asked for, even though an
    // answer stood ready.
    EXPECT_EQ(answerer.Answered, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(SaveCommandsTest, SdfWithoutOpenFileSavesTheCurrentMoleculeAsJobZero) {
    AnsweringNotifier n(true);
    qv::ScopedNotifier s(n);
    Choose(dir / "mol");
    // The command blocks in a modal window, so the checks are queued first and run from that
    // window's own event loop. Queued after the call, they would come too late and nothing would
    // press the button. The other window tests here work the same way.
    QTimer::singleShot(0, [] {
        EXPECT_EQ(SaveMFJForm().windowTitle(), "Save SDF file");
        EXPECT_FALSE(SaveMFJForm().SavePropsCheck->isEnabled());
        EXPECT_FALSE(SaveMFJForm().OrigNamesCheck->isEnabled());
        SaveMFJForm().SaveButton->click();
    });
    // The index -1 means that no job is chosen; with no jobs either, the current molecule is
    // written, and the window's job options are disabled.
    SaveSdfCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results, -1);
    const std::string t = ReadAll(dir / "mol.sdf");
    EXPECT_EQ(t.substr(0, 8), "Molecule");
    // The counts line of the file in fields of three columns: 3 atoms and 2 bonds, which is water.
    EXPECT_NE(t.find("  3  2  0  0"), std::string::npos);
}

// "Save .sdf file" of two jobs with the second chosen: the window says it saves the chosen job's
// structure, naming it (it said "the last of them (optimized geometry) will be saved"), and the
// file holds that job's structure.
TEST_F(SaveCommandsTest, SdfWindowSaysItSavesTheChosenJob) {
    AnsweringNotifier n(true);
    qv::ScopedNotifier s(n);
    TwoJobs();
    Choose(dir / "chosen");
    QString memo;
    // The text has to be copied while the window is open. Capturing the local by reference works
    // because the command returns after the window has closed.
    QTimer::singleShot(0, [&memo] {
        memo = SaveMFJForm().Memo->toPlainText();
        SaveMFJForm().SaveButton->click();
    });
    // Job indices count from zero, so 1 is "job2".
    SaveSdfCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results, 1);
    EXPECT_EQ(memo.toStdString(), SdfSaveDescription(form->Core.Doc.Results, 1));
    EXPECT_TRUE(memo.contains("\"job2\"")) << memo.toStdString();
    EXPECT_FALSE(memo.contains("last of them")) << memo.toStdString();
    const auto lines = mwtest::Lines(ReadAll(dir / "chosen.sdf"));
    ASSERT_GT(lines.size(), 4u);
    // The line may still end in '\r', so it is cut there; without one, find gives npos and the
    // whole line is compared.
    EXPECT_EQ(lines[0].substr(0, lines[0].find('\r')), "job2");
    // Three header lines and the counts line come first, so index 4 is the first atom. Its x takes
    // 10 columns and reads 1.0000 for the second job; the first job would give 0.0000.
    EXPECT_EQ(lines[4].substr(0, 10), "    1.0000");
}

TEST_F(SaveCommandsTest, MultipleMFJFilesWithOriginalNames) {
    AnsweringNotifier n(true);
    qv::ScopedNotifier s(n);
    TwoJobs();
    Choose(dir / "x.mfj");
    QTimer::singleShot(0, [] {
        EXPECT_TRUE(SaveMFJForm().OrigNamesCheck->isEnabled());
        SaveMFJForm().OrigNamesCheck->setChecked(true);
        SaveMFJForm().SaveButton->click();
    });
    SaveMFJForm().ProceedSavingMultipleMFJs(form->Core.Doc.Molecule, form->Core.Doc.Results);
    // With the original names ticked, the files are named after the jobs: the picked "x.mfj"
    // supplies the folder, and the second job lands in job2.mfj. Its x of 1.0 confirms that name
    // and structure belong together.
    auto back = ReadMFJStructures(mwtest::Lines(ReadAll(dir / "job2.mfj")));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0].coords[0].x, 1.0, 1e-7);
}

TEST_F(SaveCommandsTest, TinkerTypesFromTheWindow) {
    AnsweringNotifier n(true);
    qv::ScopedNotifier s(n);
    Choose(dir / "w");
    QTimer::singleShot(0, [] {
        // The two memos run in parallel, one line per atom, and the types start at 1 until the
        // user changes them.
        EXPECT_EQ(TinkerAtomTypesForm().AtomsMemo->toPlainText(), "O\nH\nH");
        EXPECT_EQ(TinkerAtomTypesForm().TypesMemo->toPlainText(), "1\n1\n1");
        TinkerAtomTypesForm().TypesMemo->setPlainText("63\n5\n5");
        TinkerAtomTypesForm().accept();
    });
    SaveTinkerCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results);
    auto lines = mwtest::Lines(ReadAll(dir / "w.tnk"));
    // One heading line and three atom lines, so index 1 is the oxygen with its type 63.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[1].find(" 63 "), std::string::npos);
    // A types text that is not all integers writes nothing.
    std::filesystem::remove(dir / "w.tnk");
    // The first file was removed above, so a file found after this run could only come from the
    // refused text "HT".
    QTimer::singleShot(0, [] {
        TinkerAtomTypesForm().TypesMemo->setPlainText("63\nHT\n5");
        TinkerAtomTypesForm().accept();
    });
    SaveTinkerCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results);
    EXPECT_FALSE(std::filesystem::exists(dir / "w.tnk"));
    EXPECT_FALSE(n.messages.empty());
}

TEST_F(SaveCommandsTest, StlPreferencesAreCheckedBeforeAMeshIsMade) {
    AnsweringNotifier n(true);
    qv::ScopedNotifier s(n);
    // The options are global, so the test sets its own starting values; the window must then show
    // 10 in its field.
    Options.FStlAngsTommCoef = 10;
    Options.FStlTrianglesSizemm = 3;
    QTimer::singleShot(0, [] {
        EXPECT_EQ(ChooseSTLParamsForm().mmperangstromedit->text(), "10");
        ChooseSTLParamsForm().triangmmsizeedit->setText("0");
        ChooseSTLParamsForm().accept(); // the values are read after the window closed
    });
    EXPECT_FALSE(ChooseSTLParamsForm().DoEditPrefs());
    // The refused 0 leaves the stored size at 3.
    EXPECT_EQ(Options.FStlTrianglesSizemm, 3);
    QTimer::singleShot(0, [] {
        // A "d" is accepted as the exponent mark, so "2d1" is 2 x 10 = 20. The size field isn't
        // touched here, and the run still succeeds, so the 0 refused before isn't carried over.
        ChooseSTLParamsForm().mmperangstromedit->setText("2d1");
        ChooseSTLParamsForm().accept();
    });
    EXPECT_TRUE(ChooseSTLParamsForm().DoEditPrefs());
    EXPECT_EQ(Options.FStlAngsTommCoef, 20);
}

TEST_F(SaveCommandsTest, PictureNamesAndSeries) {
    TSavepicturedialog* d = &Savepicturedialog(*form, form->Core.Picture, form->Core.Scene, form->Core.Doc.Molecule, form->Core.Doc.Results);
    d->Types[1]->setChecked(true);
    EXPECT_EQ(d->NameWithExt("pic", false), "pic.jpg");
    // Only the last extension counts: ".jpg" is already a picture extension, so nothing is added
    // and ".old" stays part of the name.
    EXPECT_EQ(d->NameWithExt("pic.old.jpg", false), "pic.old.jpg");
    d->Types[0]->setChecked(true);
    EXPECT_EQ(d->NameWithExt("pic.x", false), "pic.x.bmp"); // not a picture extension
    EXPECT_EQ(d->NameWithExt("pic1.PNG", false), "pic1.PNG.bmp");
    // A known picture extension is kept even when it differs from the chosen type, here BMP.
    // ".PNG" above isn't among the known ones and gets ".bmp" appended.
    EXPECT_EQ(d->NameWithExt("pic1.jpeg", false), "pic1.jpeg");
    d->Types[3]->setChecked(true);
    // The dot in the folder "a.b" must not be taken for the start of an extension.
    EXPECT_EQ(d->NameWithExt("/a.b/picture", true), "/a.b/picture.emf");
    d->Types[1]->setChecked(true);
    // Nine jobs would need a single digit, but the numbers are padded to two, from _01 to _09.
    for (int j = 0; j < 9; ++j) {
        TJobData* job = form->Core.Doc.Results.NewJob();
        job->fatoms.Add(1);
        job->fMainGeometry->Add(TVect{});
        job->fMainGeometry->WatchExisting();
    }
    d->FMultFiles = true;
    auto names = d->TargetNames("pic.jpg");
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[0], "pic_01.jpg");
    EXPECT_EQ(names[8], "pic_09.jpg");
    // Without the series flag the name gives one target, however many jobs there are.
    d->FMultFiles = false;
    EXPECT_EQ(d->TargetNames("pic.jpg").size(), 1u);
    // Keep proportional: a width of 400 for a 600 x 300 picture gives 200.
    d->formwidth = 600;
    d->formheight = 300;
    QTimer::singleShot(0, [d] {
        EXPECT_FALSE(d->picheightedit->isEnabled());
        EXPECT_FALSE(d->formwidthedit->isEnabled()); // not a metafile
        d->picwidthedit->setText("400");
        // Qt's setText doesn't emit textEdited, so the signal is sent by hand to imitate typing.
        // The height then follows as 400 x 300 / 600 = 200.
        emit d->picwidthedit->textEdited("400");
        EXPECT_EQ(d->picheightedit->text(), "200");
        d->reject();
    });
    EXPECT_FALSE(d->Execute());
}

TEST_F(SaveCommandsTest, PictureSeriesOneJpegPerJob) {
    for (int j = 0; j < 2; ++j) {
        TJobData* job = form->Core.Doc.Results.NewJob();
        job->fatoms.Add(8);
        job->fMainGeometry->Add(TVect{double(j), 0, 0});
        job->fMainGeometry->WatchExisting();
    }
    // Saves the series directly through SaveAll, without showing the dialog, so the size and the
    // series flag are set by hand first.
    TSavepicturedialog* d = &Savepicturedialog(*form, form->Core.Picture, form->Core.Scene, form->Core.Doc.Molecule, form->Core.Doc.Results);
    d->Types[1]->setChecked(true);
    d->picwidthedit->setText("80");
    d->picheightedit->setText("60");
    d->FMultFiles = true;
    ASSERT_TRUE(d->SaveAll((dir / "p.jpg").string()));
    d->FMultFiles = false;
    for (const char* f : {"p_01.jpg", "p_02.jpg"}) {
        const std::string t = ReadAll(dir / f);
        ASSERT_GE(t.size(), 2u) << f;
        // A JPEG file starts with the bytes FF D8. The cast is needed because a signed char would
        // hold FF as -1 and never equal 0xFF.
        EXPECT_EQ(static_cast<unsigned char>(t[0]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(t[1]), 0xD8);
    }
}

TEST_F(SaveCommandsTest, ImageCaptureSizesAndClipboard) {
    qv::MemoryClipboard clip;
    // Images go to this in-memory clipboard instead of the system's, so their size can be read
    // back.
    qv::SetClipboard(&clip);
    TImCapForm& f = ImCapForm(*form, form->Core.Picture);
    QTimer::singleShot(0, [&f] {
        // The slider counts tenths of the 600 x 300 picture passed below: 40 gives 2400 x 1200,
        // and 1 gives 60 x 30.
        f.SizeTrack->setValue(40);
        EXPECT_EQ(f.picwidthedit->text(), "2400");
        EXPECT_EQ(f.picheightedit->text(), "1200");
        f.SizeTrack->setValue(1);
        EXPECT_EQ(f.picwidthedit->text(), "60");
        EXPECT_EQ(f.picheightedit->text(), "30");
        f.picwidthedit->setText("300");
        emit f.picwidthedit->textEdited("300");
        EXPECT_EQ(f.picheightedit->text(), "150");
        // The link works the other way too: a typed width of 300 is half of 600, so the slider
        // moves to 5.
        EXPECT_EQ(f.SizeTrack->value(), 5);
        // Ticking the metafile box disables the JPEG box. The check is conditional because the
        // metafile box is disabled where metafiles aren't allowed.
        if (f.copymetcheck->isEnabled()) {
            f.copymetcheck->setChecked(true);
            EXPECT_FALSE(f.CopyJPGCheck->isEnabled());
            f.copymetcheck->setChecked(false);
        }
        EXPECT_TRUE(f.CopyJPGCheck->isEnabled());
        f.CopyJPGCheck->setChecked(false);
        f.accept();
    });
    int w = 0, h = 0;
    bool met, jpg, soft, crop;
    ASSERT_TRUE(f.GetImageSaveParameters(600, 300, false, w, h, met, jpg, soft, crop));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 150);
    EXPECT_FALSE(jpg);
    EXPECT_FALSE(f.copymetcheck->isEnabled()); // metafiles not allowed here
    f.CopyToClipbrd(120, 90, false, true, false, false);
    EXPECT_EQ(clip.image.width, 120);
    EXPECT_EQ(clip.image.height, 90);
    // The clipboard is a local of this test, so the global pointer must be cleared before it goes
    // out of scope.
    qv::SetClipboard(nullptr);
}

TEST_F(SaveCommandsTest, StructureOptionsWindow) {
    TSaveXYZForm& f = SaveXYZForm();
    // Row 2 is the XMOL format, which offers neither captions nor bonds; row 0 writes atomic
    // numbers and can carry bonds.
    f.TypeList->setCurrentRow(2);
    EXPECT_FALSE(f.CaptionsCheck->isEnabled());
    EXPECT_FALSE(f.BondsCheck->isEnabled());
    f.TypeList->setCurrentRow(0);
    EXPECT_TRUE(f.BondsCheck->isEnabled());
    // Numbers with bonds, read back by the atom-line reader.
    Choose(dir / "s");
    f.BondsCheck->setChecked(true);
    AnsweringNotifier no(false);
    {
        qv::ScopedNotifier sn(no);
        // The save succeeds with a notifier that answers "no" because s.xyz doesn't exist yet and
        // nothing is asked. The single question counted below therefore belongs to the second
        // save.
        ASSERT_TRUE(f.SaveClick(form->Core.Doc.Molecule, form->Core.Doc.Results));
        const auto lines = mwtest::Lines(ReadAll(dir / "s.xyz"));
        TMolTextArrays r;
        ASSERT_TRUE(stringstomolarray(lines, false, true, false, r));
        EXPECT_EQ(r.atoms, (std::vector<int>{8, 1, 1}));
        EXPECT_TRUE(r.hasbonds);
        EXPECT_EQ(r.bonds1.size(), 2u);
        // An existing file and the answer "no": the window stays open, the file untouched.
        f.TypeList->setCurrentRow(2);
        EXPECT_FALSE(f.SaveClick(form->Core.Doc.Molecule, form->Core.Doc.Results));
        EXPECT_EQ(no.questions.size(), 1u);
        EXPECT_EQ(mwtest::Lines(ReadAll(dir / "s.xyz")), lines);
    }
    AnsweringNotifier yes(true);
    qv::ScopedNotifier sy(yes);
    ASSERT_TRUE(f.SaveClick(form->Core.Doc.Molecule, form->Core.Doc.Results));
    const auto x = mwtest::Lines(ReadAll(dir / "s.xyz"));
    // The atom count, the name and three atoms make five lines.
    ASSERT_EQ(x.size(), 5u);
    EXPECT_EQ(x[0].substr(0, 1), "3"); // XMOL: atom count, then the molecule's name
    // The box was ticked for the first save; it ends up cleared because XMOL can't hold bonds.
    EXPECT_FALSE(f.BondsCheck->isChecked());
}

TEST_F(SaveCommandsTest, QvdNameAlwaysEndsQvdAndIsAskedFor) {
    TwoJobs();
    Choose(dir / "data.txt");
    AnsweringNotifier no(false);
    qv::ScopedNotifier s(no);
    SaveAllDataToQvdCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results);
    // The picked extension is replaced, not extended: data.txt becomes data.qvd. The overwrite
    // question further down is about this final name, not the picked one.
    EXPECT_TRUE(std::filesystem::exists(dir / "data.qvd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data.txt"));
    EXPECT_TRUE(no.questions.empty());
    const auto size = std::filesystem::file_size(dir / "data.qvd");
    // The jobs are removed so that an overwrite would write different content and show up as a
    // changed file size.
    form->Core.Doc.Results.Clear();
    SaveAllDataToQvdCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results); // exists: asked, "no" keeps it
    ASSERT_EQ(no.questions.size(), 1u);
    EXPECT_EQ(no.questions[0], "File data.qvd exists. Overwrite?");
    EXPECT_EQ(std::filesystem::file_size(dir / "data.qvd"), size);
}

TEST_F(SaveCommandsTest, QvdAndStlNamesWithoutExtensionGoInsideADottedFolder) {
    TwoJobs();
    // The folder has a dot and the file name has none. Cutting the whole path at its last dot
    // would turn x.y/a into x.qvd beside the folder, which the checks below rule out.
    const auto folder = dir / "x.y";
    std::filesystem::create_directory(folder);
    Choose(folder / "a");
    SaveAllDataToQvdCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results);
    EXPECT_TRUE(std::filesystem::exists(folder / "a.qvd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.qvd"));
    AnsweringNotifier n(true);
    qv::ScopedNotifier s(n);
    QTimer::singleShot(0, [] { ChooseSTLParamsForm().accept(); });
    SaveStlCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results, form->Core.Picture);
    EXPECT_TRUE(std::filesystem::exists(folder / "a.stl"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.stl"));
}

TEST_F(SaveCommandsTest, StlOfTheCurrentMolecule) {
    AnsweringNotifier n(true);
    qv::ScopedNotifier s(n);
    Options.FStlAngsTommCoef = 10;
    Options.FStlTrianglesSizemm = 5;
    // As with the QVD save, the foreign extension is replaced: mol.old becomes mol.stl.
    Choose(dir / "mol.old");
    QTimer::singleShot(0, [] { ChooseSTLParamsForm().accept(); });
    SaveStlCommand(form->Core.Doc.Molecule, nullptr, form->Core.Doc.Results, form->Core.Picture);
    const std::string t = ReadAll(dir / "mol.stl");
    ASSERT_GT(t.size(), 100u);
    // The text form of STL opens with the word "solid"; with "\r\n" that makes 7 characters.
    EXPECT_EQ(t.substr(0, 7), "solid\r\n");
    EXPECT_NE(t.find("facet normal"), std::string::npos);
}

TEST_F(SaveCommandsTest, GifPictureHasOneFrameLoopingWithDelayTwo) {
    TSavepicturedialog* d = &Savepicturedialog(*form, form->Core.Picture, form->Core.Scene, form->Core.Doc.Molecule, form->Core.Doc.Results);
    d->Types[2]->setChecked(true);
    d->picwidthedit->setText("60");
    d->picheightedit->setText("40");
    ASSERT_TRUE(d->SaveTo((dir / "p.gif").string()));
    // Puts the type back to JPEG, because the dialog isn't owned by this test and keeps its
    // settings.
    d->Types[1]->setChecked(true);
    const std::string g = ReadAll(dir / "p.gif");
    EXPECT_EQ(g.substr(0, 6), "GIF89a");
    // This application block is what makes GIF viewers loop the picture.
    EXPECT_NE(g.find("NETSCAPE2.0"), std::string::npos);
    size_t frames = 0, pos = 0;
    // Each frame is preceded by a graphic control block that starts with these three bytes, so
    // counting them counts the frames. After them come a flags byte and the delay, low byte first:
    // 2 + 0 x 256 = 2.
    while ((pos = g.find(std::string("\x21\xF9\x04", 3), pos)) != std::string::npos) {
        ++frames;
        EXPECT_EQ(static_cast<unsigned char>(g[pos + 4]), 2); // delay in hundredths of a second
        EXPECT_EQ(static_cast<unsigned char>(g[pos + 5]), 0);
        // Steps past the bytes just matched; otherwise the search would find the same block for
        // ever.
        pos += 3;
    }
    EXPECT_EQ(frames, 1u);
}

// Edit > Select all, Delete, then every molecule save of the File menu's "Save as": each says the
// structure holds no atoms and writes nothing (the XYZ save wrote a file of 0 bytes, the others
// empty records); only the STL save, whose picture may hold a surface without atoms, asks its
// settings and a name before it finds the picture empty.
TEST(SaveEmptyStructure, EveryMoleculeSaveSaysThereIsNothingToSave) {
    // This test doesn't use the fixture, so it makes its own user folder, before the window that
    // needs it.
    mwtest::UserDirScope scope{"save_empty_user"};
    auto form = mwtest::ShowFreshMainForm();
    mwtest::LoadCurrent(mwtest::kWater);
    form->Core.Doc.Results.Clear(); // no jobs: every save takes the molecule shown
    AnsweringNotifier n(true);
    qv::ScopedNotifier s(n);
    ASSERT_TRUE(qvtest::Choose(form->Action("Selectall1")));
    ASSERT_TRUE(qvtest::Choose(form->Action("delaction")));
    // Everything below depends on the delete having really emptied the molecule.
    ASSERT_EQ(form->Core.Doc.Molecule.AtomsCount, 0);
    const auto dir = qvtest::TempDir("save_empty_structure");
    // Answers stand ready for windows that should not open as well. If a save asked something it
    // shouldn't, the window would be answered and counted instead of blocking the test.
    qvtest::TModalAnswerer answerer({qvtest::PickFile(dir / "empty"),
                                     // Its "Save" asks for the name in a dialog of its own, after this answer.
                                     qvtest::Answer<TSaveXYZForm>([](TSaveXYZForm& d) {
                                         // With the dialog given as the timer's context, the click
                                         // is dropped if the dialog is destroyed first.
                                         QTimer::singleShot(0, &d, [&d] { d.SaveButton->click(); });
                                     }),
                                     qvtest::Answer<TSaveMFJForm>([](TSaveMFJForm& d) { d.SaveButton->click(); }),
                                     qvtest::Answer<TTinkerAtomTypesForm>([](TTinkerAtomTypesForm& d) { d.accept(); }),
                                     qvtest::Answer<TChooseSTLParamsForm>([](TChooseSTLParamsForm& d) { d.accept(); }),
                                     qvtest::Answer<QMessageBox>([](QMessageBox& d) { d.accept(); })});
    for (const char* item : {"SaveStructAction", "SaveMFJ", "Savesdffile1", "Savepdbfile1", "SaveTinkerfiletnk1",
                             "MDLv20001", "MDLv30001", "Savemoleculeasstlfile1"}) {
        SCOPED_TRACE(item);
        // Messages and the count of answers are reset for each menu item, so that the checks below
        // concern this item alone.
        n.messages.clear();
        answerer.Answered = 0;
        ASSERT_TRUE(qvtest::Choose(form->Action(item)));
        const bool stl = std::string(item) == "Savemoleculeasstlfile1";
        EXPECT_EQ(n.messages, std::vector<std::string>{stl ? EmptyPictureText : std::string(EmptyStructureText)});
        // The STL save opens two windows, its settings and the file name; the other saves must
        // stop before opening one.
        EXPECT_EQ(answerer.Answered, stl ? 2 : 0);
        EXPECT_TRUE(std::filesystem::is_empty(dir));
    }
    EXPECT_EQ(form->Core.Doc.Results.fjobscount, 0) << "no job of no atoms was made to be saved";
}

} // namespace
