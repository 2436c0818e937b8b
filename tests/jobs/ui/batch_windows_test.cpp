// The batch, script and input-changer windows offscreen: their preferences, the ways to fill the
// lists, what they save, and the programs they start (stand-ins written by the tests).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDateTime>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "modal_answers.h"
#include "test_data.h"
#include "foundation/safe_save.h"
#include "jobs/ui/conversion_script_form.h"
#include "jobs/ui/choose_folder_form.h"
#include "jobs/ui/gamess_batch_forms.h"
#include "jobs/ui/gaussian_batch_form.h"
#include "jobs/ui/input_changer_forms.h"
#include "jobs/ui/orca_custom_script_forms.h"
#include "platform/notifier.h"
#include "platform/paths.h"

namespace batchwindows {

// Reads in binary mode so that \r\n and \n stay distinct, since several tests check the line ends
// a window writes. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for a file that a started program writes (no time is asserted; a run that never
// writes fails after a minute).
bool WaitForFile(const std::filesystem::path& p, const std::string& content) {
    for (int i = 0; i < 6000; ++i) {
        // Existence alone is not enough: the shell or the program creates the output before it is
        // filled, so the whole content is compared.
        if (std::filesystem::exists(p) && ReadBytes(p) == content) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A fresh user folder, a recording notifier and answered dialogs.
struct BatchWindows : ::testing::Test {
    // The user folder is set before a test creates a form, because the forms take their default
    // file locations from it. The notifier is shared by the tests, so messages and questions left
    // by an earlier one are cleared here.
    void SetUp() override {
        user = qvtest::TempDir("batchwindows-user");
        qv::Paths::SetUserDataDir(user);
        notes().Clear();
        notes().quiet = true;
    }
    void TearDown() override {
        // Removes the override, so that later tests in the same program do not keep using this
        // folder.
        qv::Paths::SetUserDataDir({});
        notes().quiet = false;
    }
    static qv::HeadlessNotifier& notes() { return qv::GetHeadlessNotifier(); }
    // Gives an empty text when nothing was reported, since back() on an empty vector is undefined.
    std::string LastMessage() const { return notes().messages.empty() ? "" : notes().messages.back().text; }

    std::filesystem::path user;
    // The folder dialog chooses folderanswer (cancelled while it is empty); the file dialogs are
    // cancelled unless a test answers them.
    std::string folderanswer;
    qvtest::TDialogAnswer FolderAnswer() {
        // Looks up folderanswer when the dialog opens, not when the answer is made, so a test can
        // change the folder between two dialogs.
        return [this](QWidget& dialog) { return qvtest::PickFolder(folderanswer)(dialog); };
    }
    // Declared after folderanswer because members are built in the order of declaration and
    // destroyed in reverse, so the string outlives the answers that read it.
    qvtest::TModalAnswerer answerer{{FolderAnswer(), qvtest::PickFilesInTurn({})}};
    void AnswerFiles(qvtest::TDialogAnswer answer) {
        // Replaces the whole list, so a later call drops the file answer of an earlier one. The
        // folder answer is put back first and the cancelling answer stays last.
        answerer.Answers = {FolderAnswer(), std::move(answer), qvtest::PickFilesInTurn({})};
    }
};

} // namespace batchwindows

using batchwindows::BatchWindows;

TEST_F(BatchWindows, FolderChooserEndsTheFolderWithASeparator) {
    std::string dir;
    const std::filesystem::path data = qvtest::TempDir("folderchooser");
    folderanswer = data.string();
    EXPECT_TRUE(ChooseDirForm().GetDir(dir));
    // The separator is added once: the root "/" below stays as it is and does not become "//".
    EXPECT_EQ(dir, data.string() + "/");
    folderanswer = "/";
    EXPECT_TRUE(ChooseDirForm().GetDir(dir));
    EXPECT_EQ(dir, "/");
    folderanswer.clear();
    EXPECT_FALSE(ChooseDirForm().GetDir(dir));
    // Cancelling empties the caller's string, yet the last chosen folder is still remembered for
    // the next time.
    EXPECT_EQ(dir, "");
    EXPECT_EQ(ChooseDirForm().LastDir(), "/");
}

TEST_F(BatchWindows, GaussianWindowListsPreferencesAndBcfFile) {
    TGaussBatForm form;
    // With no saved preferences the job file is placed in the user folder and the program location
    // stays empty.
    EXPECT_EQ(form.bcffileedit->text().toStdString(), (user / "jobs.bcf").string());
    EXPECT_TRUE(form.GaussExeFileLocEdit->text().isEmpty());
    EXPECT_EQ(form.LinesCountLabel->text(), "0 lines");

    // Files from a folder tree, from a .bcf file, and by the repeated dialog.
    const auto dir = qvtest::TempDir("gaussbat-files");
    std::filesystem::create_directories(dir / "sub");
    for (const char* f : {"a.gjf", "sub/b.gjf", "c.txt"}) SafeSaveBytes((dir / f).string(), std::string("x"));
    // A .bcf line holds the input and the output parted by a comma, and the input alone goes to
    // the list. The setting that starts with "!" and the blank lines are skipped, so this file
    // adds one entry.
    SafeSaveLines((dir / "old.bcf").string(), {"q.gjf , q.out", "!start=1", "", "  "});
    folderanswer = dir.string();
    form.AddFolderFilesToList("*.gjf");
    form.AddFilesFromBcfFile((dir / "old.bcf").string());
    std::filesystem::create_directories(dir / "m");
    for (const char* f : {"1.gjf", "2.gjf", "3.gjf"}) SafeSaveBytes((dir / "m" / f).string(), std::string("x"));
    // Two rounds of choices, after which the dialog is cancelled, which ends the repeated asking.
    AnswerFiles(qvtest::PickFilesInTurn({{dir / "m" / "1.gjf", dir / "m" / "2.gjf"}, {dir / "m" / "3.gjf"}}));
    form.AddMultipleFilesToList("Press Cancel to finish the files list", "");
    const std::vector<std::string> list = form.ListLines();
    // Two files from the folder tree (c.txt does not fit the pattern), one from the .bcf file and
    // three from the dialogs.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(form.LinesCountLabel->text(), "6 lines");
    // Skips the two entries from the folder tree, whose order is not checked, and compares the
    // rest in the order they were added.
    EXPECT_EQ(std::vector<std::string>(list.begin() + 2, list.end()),
              (std::vector<std::string>{"q.gjf", (dir / "m" / "1.gjf").string(), (dir / "m" / "2.gjf").string(),
                                        (dir / "m" / "3.gjf").string()}));

    // Empty .bcf path: nothing written, the message instead.
    form.bcffileedit->setText(" ");
    EXPECT_FALSE(form.DoSaveBCFFile());
    EXPECT_EQ(LastMessage(), "The .bcf file location must be specified.");
    form.AddFilesFromCurrentBcfFile();
    EXPECT_EQ(form.ListLines().size(), 6u);

    // "Save and run": the .bcf is written, then the missing program is named; with it, the
    // file is kept for Gaussian on Windows and the user is told.
    const auto bcf = dir / "my jobs.bcf";
    form.bcffileedit->setText(QString::fromStdString(bcf.string()));
    form.SetListLines({"/w/a.gjf"});
    // The program location is still empty here. The job file is written before that is reported,
    // so the saved list is not lost.
    form.SaveAndRunBatFile();
    // The output name is the input path with its extension replaced, and the line ends with \r\n.
    EXPECT_EQ(batchwindows::ReadBytes(bcf), "/w/a.gjf , /w/a.out\r\n");
    EXPECT_EQ(LastMessage(), "The Gaussian exe file location must be specified.");
    form.GaussExeFileLocEdit->setText("C:\\G16W\\g16.exe");
    form.SaveAndRunBatFile();
    EXPECT_NE(LastMessage().find("has been saved"), std::string::npos) << LastMessage();

    // Preferences: both lines, the second possibly empty, read back by the next window.
    form.GaussExeFileLocEdit->clear();
    form.SavePreferences();
    TGaussBatForm again;
    EXPECT_EQ(again.bcffileedit->text().toStdString(), bcf.string());
    EXPECT_TRUE(again.GaussExeFileLocEdit->text().isEmpty());
    // The empty program location is still written as a line of its own, which keeps the file at
    // two lines.
    EXPECT_EQ(batchwindows::ReadBytes(user / "gaussbatpos.txt"), bcf.string() + "\r\n\r\n");
}

TEST_F(BatchWindows, GamessWindowsWriteTheirFilesAndMendLineEnds) {
    const auto dir = qvtest::TempDir("gamessbat");
    TGamessBatGenForm firefly;
    EXPECT_EQ(firefly.SaveDirEdit->text().toStdString(), (user / "pcgamjobs.bat").string());
    firefly.GamDirEdit->setText("D:\\Firefly\\firefly.exe");
    firefly.SaveDirEdit->setText(QString::fromStdString((dir / "ff.bat").string()));
    firefly.SaveBatFile();
    // The list is empty, so the script holds just its opening: the change of drive and then of
    // folder, taken from the program's path.
    EXPECT_EQ(batchwindows::ReadBytes(dir / "ff.bat"), "D:\r\ncd /d \"D:\\Firefly\\\"\r\n");

    TWinGamBatGenForm win;
    EXPECT_EQ(win.VerNumStrEdit->text(), "06");
    const auto wg = dir / "WinGAMESS";
    std::filesystem::create_directories(wg);
    const auto inp = dir / "a.inp";
    // Written with \r\n on purpose: saving the batch file is expected to turn these ends into \n
    // in the input itself.
    SafeSaveBytes(inp.string(), std::string(" $CONTRL\r\n $END\r\n"));
    win.WinGamDirEdit->setText(QString::fromStdString(wg.string() + "/"));
    win.SaveFileEdit->setText(QString::fromStdString((dir / "wg.bat").string()));
    win.SetListLines({inp.string()});
    // The stamp in the file has whole seconds and can lie up to 999 ms before the save. A save at
    // 12:00:05.700 is stamped 12:00:05, which would fall before a start time taken at
    // 12:00:05.600.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-999);
    win.SaveBatFile();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(notes().questions.size(), 1u);
    EXPECT_EQ(batchwindows::ReadBytes(inp), " $CONTRL\n $END\n");
    EXPECT_TRUE(std::filesystem::is_directory(wg / "temp"));
    EXPECT_TRUE(std::filesystem::is_directory(wg / "scratch"));
    // The run line names this computer and the time of the save.
    const std::string bat = batchwindows::ReadBytes(dir / "wg.bat");
    const std::string host = QSysInfo::machineHostName().toStdString();
    // The folder was entered with a slash at its end, but the run line has it without one.
    const std::string head = "csh -f runscript.csh \"a\" 06 1 \"" + wg.string() + "\" " + host + " ";
    const std::string tail = " > \"" + dir.string() + "/a.out\"\r\n";
    const std::size_t at = bat.find(head);
    // Must stop the test here: with npos the offsets below would wrap around and cut at a
    // meaningless place.
    ASSERT_NE(at, std::string::npos) << bat;
    // 19 is the length of "yyyy-MM-dd HH:mm:ss": ten for the date, one space and eight for the
    // time.
    const std::string stamp = bat.substr(at + head.size(), 19);
    EXPECT_EQ(bat.substr(at + head.size() + stamp.size(), tail.size()), tail) << bat;
    const QDateTime saved = QDateTime::fromString(QString::fromStdString(stamp), "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(saved.isValid()) << stamp;
    EXPECT_TRUE(before <= saved && saved <= after) << stamp;
    win.SaveBatFile();
    EXPECT_EQ(notes().questions.size(), 1u); // nothing left to mend
}

TEST_F(BatchWindows, OrcaWindowRunsOneFileDirectly) {
    const auto dir = qvtest::TempDir("orcabat");
    TOrcaBatGenForm form;
    EXPECT_EQ(form.BatFileEdit->text().toStdString(), (user / "orcajobs.bat").string());
    // A chosen name ends in .bat either way: another extension is replaced, and a missing one is
    // added.
    for (const auto& [chosen, want] : std::vector<std::pair<std::string, std::string>>{
             {"jobs.txt", "jobs.bat"}, {"jobs", "jobs.bat"}}) {
        AnswerFiles(qvtest::PickFile(dir / chosen));
        // The "Browse" beside the batch file field.
        QList<QPushButton*> browse;
        for (QPushButton* b : form.findChildren<QPushButton*>())
            if (b->text() == "Browse") browse << b;
        // Guards the index below, which takes the second button.
        ASSERT_EQ(browse.size(), 2);
        browse[1]->click();
        EXPECT_EQ(form.BatFileEdit->text().toStdString(), (dir / want).string());
    }
    form.BatFileEdit->setText(QString::fromStdString((dir / "orca.bat").string()));
    EXPECT_FALSE(form.DoSaveBatFile());
    EXPECT_EQ(LastMessage(), "orca.exe file location must be specified.");

    // A stand-in ORCA that prints its input: the output goes to the input's .out file.
    const auto orca = dir / "orca";
    // The line end is given as "\n" because a \r after /bin/sh would become part of the
    // interpreter's name and the script would not start.
    SafeSaveLines(orca.string(), {"#!/bin/sh", "echo \"ran $1\""}, "\n");
    // The file needs the execute bit, as the window starts it as a program.
    std::filesystem::permissions(orca, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(dir / "my job");
    const auto inp = dir / "my job" / "mol.inp";
    SafeSaveBytes(inp.string(), std::string("! sp\n"));
    form.OrcaExeLocEdit->setText(QString::fromStdString(orca.string()));
    // Two unrelated entries, to show that running one file replaces the list with that file.
    form.SetListLines({"/other/x.inp", "/other/y.inp"});
    EXPECT_TRUE(form.ProceedRunningOneFile(inp.string()));
    EXPECT_EQ(form.ListLines(), std::vector<std::string>{inp.string()});
    // The batch file is saved even though the program is started directly. Its paths are quoted,
    // which the space in "my job" makes necessary.
    EXPECT_EQ(batchwindows::ReadBytes(dir / "orca.bat"),
              "\"" + orca.string() + "\" \"" + inp.string() + "\" > \"" + (dir / "my job" / "mol.out").string() + "\"\r\n");
    // The call returns without waiting for the program's output, so the file has to be polled.
    EXPECT_TRUE(batchwindows::WaitForFile(dir / "my job" / "mol.out", "ran " + inp.string() + "\n"));

    // "Save and run" of the list: the .bat file is for Windows, saved and the user told.
    form.SetListLines({"/w/a.inp", "/w/b.inp"});
    form.SaveAndRunBatFile();
    EXPECT_NE(LastMessage().find("for Windows"), std::string::npos) << LastMessage();
    const std::string bat = batchwindows::ReadBytes(dir / "orca.bat");
    // One line for each input in the list.
    EXPECT_EQ(std::count(bat.begin(), bat.end(), '\n'), 2) << bat;

    // A Windows ORCA is not started here: the .bat file is saved and the user told.
    form.OrcaExeLocEdit->setText("C:\\orca\\orca.exe");
    EXPECT_FALSE(form.ProceedRunningOneFile(inp.string()));
    EXPECT_NE(LastMessage().find("Windows"), std::string::npos) << LastMessage();
}

TEST_F(BatchWindows, CustomScriptRunsWithTheShellOnTheOpenedInput) {
    const auto dir = qvtest::TempDir("custombat");
    TLinuxBatGenForm form;
    EXPECT_EQ(form.FirstIntermedStringEdit->text(), " <");
    EXPECT_EQ(form.SecIntermedStringEdit->text(), " >  ");
    // The program location is checked before the script location; filling in the first field
    // brings up the message about the second.
    EXPECT_FALSE(form.DoSaveBatFile());
    EXPECT_EQ(LastMessage(), "The executable file location must be specified.");
    form.ExeFileLocEdit->setText("/bin/cat");
    // Cleared so that the missing script is what stops the save.
    form.ScriptFileLocEdit->clear();
    EXPECT_FALSE(form.DoSaveBatFile());
    EXPECT_EQ(LastMessage(), "The script file location must be specified.");

    const auto script = dir / "run files.sh";
    form.ScriptFileLocEdit->setText(QString::fromStdString(script.string()));
    // The two strings are put unchanged around the input: program, first string, input, second
    // string, output. The spaces in them are therefore what separates the parts of the command.
    form.FirstIntermedStringEdit->setText(" ");
    form.SecIntermedStringEdit->setText(" > ");
    const auto inp = dir / "water.inp";
    SafeSaveBytes(inp.string(), std::string("water input\n"));
    EXPECT_TRUE(form.ProceedRunningOneFile(inp.string()));
    // Paths stand in single quotes for the shell, and the line ends with \n, since a \r would end
    // up in the last file name.
    EXPECT_EQ(batchwindows::ReadBytes(script), "/bin/cat '" + inp.string() + "' > '" + (dir / "water.out").string() + "'\n");
    EXPECT_TRUE(batchwindows::WaitForFile(dir / "water.out", "water input\n"));

    form.SavePreferences();
    TLinuxBatGenForm again;
    // The spaces at both ends must survive saving and loading, or the command would run together.
    EXPECT_EQ(again.SecIntermedStringEdit->text(), " > ");
    EXPECT_EQ(again.ScriptFileLocEdit->text().toStdString(), script.string());
}

TEST_F(BatchWindows, ConversionWindowEnablesPropertiesOnlyForMfj) {
    TBatScriptsForm form;
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    // Index 2 is the initial choice and has no properties to save; index 1 is the .mfj type, which
    // enables the check box. The number field needs both that type and the check.
    EXPECT_EQ(form.ProducedFileTypesCombo->currentIndex(), 2);
    EXPECT_FALSE(form.SavePropsCheck->isEnabled());
    form.ProducedFileTypesCombo->setCurrentIndex(1);
    EXPECT_TRUE(form.SavePropsCheck->isEnabled());
    EXPECT_FALSE(form.propnumedit->isEnabled());
    form.SavePropsCheck->click();
    EXPECT_TRUE(form.propnumedit->isEnabled());

    const std::string calc = qvtest::TempDir("convscript_calc").string() + "/";
    folderanswer = calc;
    form.AddSourceDir();
    // Adding a source folder fills in the destination as well.
    EXPECT_EQ(form.DestDirEdit->text().toStdString(), calc);
    form.ExtensionsMemo->setPlainText("out");
    form.propnumedit->setText("2");
    form.WindowsRadio->setChecked(true);
    ASSERT_TRUE(form.GenerateScript());
    const QString bat = form.ResMemo->toPlainText();
    // In a batch file the percent signs are doubled: %%~i is the loop's file without quotes and
    // %%~ni its name without extension. The 2 typed as the property number becomes the argument
    // p2.
    EXPECT_TRUE(bat.endsWith(QString::fromStdString("\"" + program + "\" -c \"%%~i\" \"" + calc + "%%~ni.mfj\" p2)")))
        << bat.toStdString();
    form.propnumedit->setText("x");
    EXPECT_FALSE(form.GenerateScript());
    // A property number that cannot be read makes generation fail and leaves the previous script
    // on display.
    EXPECT_EQ(form.ResMemo->toPlainText(), bat);

    form.ProducedFileTypesCombo->setCurrentIndex(0);
    EXPECT_FALSE(form.propnumedit->isEnabled());
    form.ShellRadio->setChecked(true);
    const auto dir = qvtest::TempDir("convscript");
    AnswerFiles(qvtest::PickFile(dir / "convert"));
    form.GenerateAndSave();
    const std::string sh = batchwindows::ReadBytes(dir / "convert.sh");
    // rfind with position 0 looks at the start alone, so this is a prefix test. The "|| exit 1"
    // stops the script if the folder is gone, before it could work in the wrong one.
    EXPECT_EQ(sh.rfind("#!/bin/sh\ncd '" + calc + "' || exit 1\n", 0), 0u) << sh;
    EXPECT_EQ(sh.find('\r'), std::string::npos);
    // The script is saved ready to run, and ".sh" was added to the chosen name.
    EXPECT_NE(std::filesystem::status(dir / "convert.sh").permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
}

TEST_F(BatchWindows, ChangerWindowsFollowTheAction) {
    TGjfChangerForm& g = GjfChangerForm();
    // The form is reached through a reference and may carry a state from earlier use, so the
    // action is set explicitly before the checks.
    g.ActionCombo->setCurrentIndex(0);
    EXPECT_TRUE(g.RouteSecMemo->isEnabled());
    EXPECT_FALSE(g.outextcombo->isEnabled());
    EXPECT_FALSE(g.DelOutFilesCheck->isEnabled());
    g.ActionCombo->setCurrentIndex(2);
    EXPECT_FALSE(g.RouteSecMemo->isEnabled());
    EXPECT_TRUE(g.DelOutFilesCheck->isEnabled());
    g.ActionCombo->setCurrentIndex(3);
    // For this action the deletion is forced: the box is checked and locked, whereas action 2
    // leaves it to the user.
    EXPECT_TRUE(g.DelOutFilesCheck->isChecked());
    EXPECT_FALSE(g.DelOutFilesCheck->isEnabled());

    // The template from the first file, then a run after the question.
    const auto dir = qvtest::TempDir("changerwindow");
    const auto a = dir / "a.gjf", b = dir / "b.gjf";
    // The first file supplies the template: its %mem, route and title lines are kept, while the
    // charge, multiplicity and atoms turn into placeholders, so the text can be applied to other
    // molecules.
    SafeSaveLines(a.string(), {"%mem=1GB", "#p hf/sto-3g", "", "first", "", "0 1", "H 0 0 0", "H 0 0 0.74", "", "extra", ""});
    SafeSaveLines(b.string(), {"# sp", "", "second", "", "1 2", "He 0 0 0", ""});
    g.ActionCombo->setCurrentIndex(0);
    g.SetListLines({a.string(), b.string()});
    g.UpdateFromFirstFile();
    EXPECT_TRUE(g.RouteSecMemo->toPlainText().startsWith("%mem=1GB\n#p hf/sto-3g\n\nfirst\n\nCharge Mult.\nAtom1 X1 Y1 Z1"));
    g.PerformAction(); // the headless question answers No
    EXPECT_EQ(notes().questions.back(), "Perform action on 2 .gjf files?");
    // The second file keeps its content down to the line ends, so nothing was written before the
    // question was answered.
    EXPECT_EQ(batchwindows::ReadBytes(b), "# sp\r\n\r\nsecond\r\n\r\n1 2\r\nHe 0 0 0\r\n\r\n");

    TOrcaInpChangerForm& o = OrcaInpChangerForm();
    EXPECT_EQ(o.ActionCombo->itemText(3), "Delete the corresponding output files and other files like .hess");
}
