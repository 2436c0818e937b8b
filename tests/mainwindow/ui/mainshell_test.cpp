/*
 * Exercises what surrounds the picture in the main window: hints and warnings, tools that extract
 * data from the source text, the results dock, the developer panel and the frame counter. Most
 * cases run on a fresh form, while the small state classes behind the windows are tested without
 * one. A note about a file travels from the reader into the result data, and HandOverReadNotes
 * passes it through the hooks to a window or to the notifier. Those windows, Options and the
 * notifier are reached through global accessors, so the cases clear them before a check and turn
 * the switches on again afterwards.
 */
#include "main_form_fixture.h"
#include "real_input.h"
#include "charts/ui/property_tables_window.h"
#include "mainwindow/ui/main_form.h"

#include "../main_window_test_helpers.h"
#include "foundation/ui/table_grid.h"
#include "foundation/ui/small_dialogs.h"
#include "mainwindow/fps_stats.h"
#include "charts/ui/spectrum_window.h"
#include "results/hints.h"
#include "results/options.h"
#include "mainwindow/source_punch_sections.h"
#include "mainwindow/ui/citation_form.h"
#include "mainwindow/ui/developer_panel.h"
#include "results/ui/hint_form.h"
#include "mainwindow/ui/options_form.h"
#include "mainwindow/ui/picture_widget.h"
#include "mainwindow/ui/results_dock.h"
#include "mainwindow/ui/shell_menus.h"
#include "results/ui/source_view.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "platform/notifier.h"
#include "platform/random.h"
#include "render/camera_lighting.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "scene/scheme_list_state.h"
#include "scene/ui/mixed_schemes_form.h"
#include "tools/ui/style_pickers.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QClipboard>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>
#include <functional>
#include "test_data.h"
#include "installed_molecule.h"

namespace {

class MainShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = mwtest::ShowFreshMainForm();
    }
    // The form goes first, while its user directory and the notifier are still there; then the
    // quiet flag set by ShowFreshMainForm is taken back.
    void TearDown() override {
        form.reset();
        qv::GetHeadlessNotifier().quiet = false;
    }
    // Binary mode keeps the line ends exactly as given on every platform. The temporary stream
    // closes the file at the end of the statement, so the returned path can be opened at once.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto p = scope.dir() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    void Open(const std::filesystem::path& p) {
        mwtest::OpenThroughFileMenu(*form, p);
        QApplication::processEvents();
    }
    mwtest::UserDirScope scope{"mainshell_user"};
    std::unique_ptr<TMainForm> form;
};

// The errors of an analysis are asked one after another; No stops the boxes of that analysis.
TEST(FoundErrors, EachIsAskedUntilTheUserDeclines) {
    // Stands in for the user: it records each question and replies from a prepared list.
    struct TAnswers final : qv::Notifier {
        std::vector<bool> answers;
        std::vector<std::string> asked;
        void ShowMessage(const std::string&, qv::MessageKind) override {}
        bool AskYesNo(const std::string& text, bool) override {
            asked.push_back(text);
            // The question has been stored already, so the first one reads answers[0]. The list
            // needs an answer for each question that can come.
            return answers[asked.size() - 1];
        }
        void Beep() override {}
        void ReportAssertion(const std::string&) override {}
    } user;
    // Takes the place of the notifier until the end of the test. The object it refers to is
    // declared before it and so outlives it.
    qv::ScopedNotifier scoped(user);
    // The third answer must stay unused: the No to "b" means that "c" is not asked at all.
    user.answers = {true, false, true};
    AskFoundErrors({"a", "b", "c"});
    EXPECT_EQ(user.asked, (std::vector<std::string>{"Найдена ошибка\n\na", "Найдена ошибка\n\nb"}));
    // Clearing the record also starts the answers from the first one again.
    user.asked.clear();
    user.answers = {true, true};
    AskFoundErrors({"a", "b"});
    EXPECT_EQ(user.asked.size(), 2u);
}

TEST(HintState, UsageHintsWrapAndSpecialHintsFollowTheirSwitches) {
    THintState h;
    // Stepping back from the start wraps round to the last hint, 39; the next step forward wraps
    // to 0 and then goes on to 1.
    EXPECT_EQ(h.PrevHint(), UsageHints[39]); // right after creation
    EXPECT_EQ(h.NextHint(), UsageHints[0]);
    EXPECT_EQ(h.NextHint(), UsageHints[1]);
    Options.FDoNotShowSpecHints = false;
    Options.ShowSpecialHints.fill(true);
    std::string text;
    int height = 0;
    ASSERT_TRUE(h.SpecialHint(0, text, height));
    // Each special hint brings its own window height along with its text: 310 for hint 0, 270 for
    // hint 3 and 240 for hint 2.
    EXPECT_EQ(height, 310);
    EXPECT_EQ(text, std::string(ZmatrixHintLines[0]) + "\n" + ZmatrixHintLines[1]);
    ASSERT_TRUE(h.SpecialHint(3, text, height));
    EXPECT_EQ(height, 270);
    ASSERT_TRUE(h.SpecialHint(2, text, height));
    EXPECT_EQ(height, 240);
    EXPECT_EQ(text, "To visualize molecular orbitals from Gaussian output files, specify \"#P POP(FULL) GFINPUT\" options in the input file.");
    Options.ShowSpecialHints[2] = false;
    // Lowered by hand so that the check below can tell that a refused hint leaves the mode alone.
    h.FSpecHintMode = false;
    EXPECT_FALSE(h.SpecialHint(2, text, height));
    EXPECT_FALSE(h.FSpecHintMode);
    Options.ShowSpecialHints.fill(true);
}

TEST_F(MainShellTest, HintWindowSavesItsSwitchOnlyWhenChangedAndIsNeverShownInTests) {
    // The rest of the test relies on this: with windows not allowed, ShowSpecialHint fills in the
    // window but leaves it off the screen.
    ASSERT_FALSE(HintWindowsAllowed);
    Options.FDoNotShowSpecHints = false;
    Options.ShowSpecialHints.fill(true);
    const auto optfile = scope.dir() / OptionsFileName;
    // Removed so that finding the file later proves that closing the window wrote it.
    std::filesystem::remove(optfile);
    THintForm* h = HintForm();
    h->ShowSpecialHint(2);
    EXPECT_FALSE(h->isVisible());
    // isHidden is asked because isVisible would be false for any child of a window that is not on
    // the screen; isHidden tells that this box itself was hidden.
    EXPECT_TRUE(h->ShowHintCheck->isHidden());
    EXPECT_TRUE(h->ShowSpecHintCheck->isChecked());
    EXPECT_EQ(h->Memo1->toPlainText().toStdString(), SpecialHintTexts[2]);
    // Closing without a change writes nothing.
    h->done(0);
    EXPECT_FALSE(std::filesystem::exists(optfile));
    // Unticking "Always show this hint" switches it off in options.bin at once.
    h->ShowSpecialHint(2);
    h->ShowSpecHintCheck->setChecked(false);
    h->done(0);
    EXPECT_FALSE(Options.ShowSpecialHints[2]);
    ASSERT_TRUE(std::filesystem::exists(optfile));
    // Read into a separate object, so the check sees what is in the file and not the switch in
    // memory.
    TOptionsData back;
    back.LoadFromFile(optfile.string());
    EXPECT_FALSE(back.ShowSpecialHints[2]);
    // Switched off: nothing changes.
    h->Memo1->clear();
    h->ShowSpecialHint(2);
    EXPECT_TRUE(h->Memo1->toPlainText().isEmpty());
    Options.ShowSpecialHints.fill(true);
}

// A seed whose next draw is below `limit` (true) or not (false).
void SeedForDraw(bool below, double limit) {
    // Tries seeds from 1 upwards until the first draw falls on the wanted side of the limit. The
    // loop has no other end, so both outcomes must be possible for the limit given.
    for (std::uint64_t seed = 1;; ++seed) {
        qv::Random probe(seed);
        if ((probe.Next() < limit) != below) continue;
        // The probe has used up its first draw, so the shared generator is seeded afresh with the
        // seed found. The caller must let nothing else draw before the code under test does.
        qv::GetRandom().Seed(seed);
        return;
    }
}

TEST_F(MainShellTest, TheNotesOfAnOpenedFileShowItsHintAndWarningUnlessSwitchedOff) {
    const char* gauss = "gaussian/cclib__basicGaussian16--dvb_sp.out";
    const char* orcamolden = "molden/iodata__nh3_orca.molden";
    QV_REQUIRE_TESTDATA(gauss);
    QV_REQUIRE_TESTDATA(orcamolden);
    Options.FDoNotShowSpecHints = false;
    Options.ShowSpecialHints.fill(true);
    Options.ShowSpecialWarnings.fill(true);
    THintForm* hint = HintForm();
    TShowWarningForm* warning = ShowWarningForm();
    // What the draw gives, whether the hint is switched on, and whether it must then appear. Both
    // conditions are needed, and two of the three cases each lack one of them.
    struct TCase {
        bool drawbelow, hinton, shown;
    };
    // The hint of a read Gaussian job comes one time in five (the window's draw), when it is on.
    for (const TCase c : {TCase{true, true, true}, TCase{false, true, false}, TCase{true, false, false}}) {
        Options.ShowSpecialHints[2] = c.hinton;
        hint->Memo1->clear();
        // Seeded right before the opening, so that the draw for the hint is the first one taken.
        SeedForDraw(c.drawbelow, 0.2);
        ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(gauss).string()));
        EXPECT_EQ(hint->Memo1->toPlainText().toStdString(), c.shown ? SpecialHintTexts[2] : "");
        // The notes are gone whether or not the hint was shown, so one held back does not turn up
        // later.
        EXPECT_TRUE(form->Core.Doc.Results.FReadNotes.empty());
    }
    Options.ShowSpecialHints.fill(true);
    // The warning of an ORCA Molden file with orbitals always comes, unless it is off.
    for (const bool on : {true, false}) {
        Options.ShowSpecialWarnings[2] = on;
        // With -1 put here first, a warning that is not shown leaves -1, while one that is shown
        // stores its number, 2.
        warning->State.FOptionsNotShowNumber = -1;
        warning->Memo1->clear();
        ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(orcamolden).string()));
        EXPECT_EQ(warning->State.FOptionsNotShowNumber, on ? 2 : -1);
        // The reader notes the number alone: the window shows its own text of it.
        EXPECT_EQ(warning->Memo1->toPlainText().toStdString(), on ? SpecialWarningTexts[2] : "");
    }
    Options.ShowSpecialWarnings.fill(true);
}

// Every kind and number of note the readers (and the results they fill) record reaches the
// user with a text: a hint in the hint window, a warning in the warning window (its own text,
// or the window's text of its number), a message in a message box, an analysis's error in a
// question.
TEST_F(MainShellTest, EveryNoteAReaderRecordsReachesItsWindowWithItsText) {
    Options.FDoNotShowSpecHints = false;
    Options.ShowSpecialHints.fill(true);
    Options.ShowSpecialWarnings.fill(true);
    THintForm* hint = HintForm();
    TShowWarningForm* warning = ShowWarningForm();
    const std::string td = "Warning: the spectrum in td.log has big de-excitations (-0.12). This can mean that your "
                           "TDDFT calculation is improper.";
    // One note: its source for the trace, the call that records it, the one place where it must
    // appear and the exact text expected there.
    struct TCase {
        const char* who;
        std::function<void(TResultData&)> note;
        const char* window; // "hint", "warning", "message" or "question"
        std::string text;
    };
    const TCase cases[] = {
        {"Gaussian reader", [](TResultData& d) { d.NoteHint(2); }, "hint", SpecialHintTexts[2]},
        {"ORCA reader", [](TResultData& d) { d.NoteHint(3); }, "hint", SpecialHintTexts[3]},
        {"Molden reader (orca_2mkl)", [](TResultData& d) { d.NoteWarning(2, ""); }, "warning", SpecialWarningTexts[2]},
        {"TD-DFT step", [td](TResultData& d) { d.NoteWarning(0, td); }, "warning", td},
        {"messages of the CIF, symmetry and GROMACS readers",
         [](TResultData& d) { d.NoteMessage("Inconsistent numbers of atoms in two files.", qv::MessageKind::Warning); },
         "message", "Inconsistent numbers of atoms in two files."},
        {"KCED analysis", [](TResultData& d) { d.NoteErrors({"Проверьте I, J терма 3"}); }, "question",
         "Найдена ошибка\n\nПроверьте I, J терма 3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.who);
        hint->Memo1->clear();
        warning->Memo1->clear();
        qv::GetHeadlessNotifier().Clear();
        // Without a suitable seed the hint cases would fail in most runs, as the hint is shown for
        // draws below 0.2 only.
        SeedForDraw(true, 0.2); // the hint's draw comes out
        TResultData data;
        // The note goes into fresh result data instead of the form's own; the form's hooks are
        // what connects it to the same windows.
        data.Hooks = form->Core.Doc.Results.Hooks;
        c.note(data);
        // The notes reach the user in this call; recording them above has only stored them.
        data.HandOverReadNotes();
        const std::string window = c.window;
        const std::string hinttext = hint->Memo1->toPlainText().toStdString();
        const std::string warningtext = warning->Memo1->toPlainText().toStdString();
        const auto& told = qv::GetHeadlessNotifier().messages;
        const auto& asked = qv::GetHeadlessNotifier().questions;
        const std::string message = told.empty() ? std::string() : told.back().text;
        const std::string question = asked.empty() ? std::string() : asked.back();
        const std::string shown = window == "hint"      ? hinttext
                                  : window == "warning" ? warningtext
                                  : window == "message" ? message
                                                        : question;
        // Checked apart from the text, because an empty expected text would otherwise match a note
        // that never arrived.
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, c.text);
        // Together with the three checks after it, this makes sure that a note appears in one
        // place only: a hint, for example, must leave the warning window empty and raise no
        // message and no question.
        EXPECT_EQ(hinttext.empty(), window != "hint");
        EXPECT_EQ(warningtext.empty(), window != "warning");
        EXPECT_EQ(told.size(), window == "message" ? 1u : 0u);
        EXPECT_EQ(asked.size(), window == "question" ? 1u : 0u);
    }
    // Every special hint and warning the windows know has a text; a warning without one shows nothing.
    for (int n = 0; n < SpecialHintsCount; ++n) {
        hint->Memo1->clear();
        hint->ShowSpecialHint(n);
        EXPECT_FALSE(hint->Memo1->toPlainText().isEmpty()) << "hint " << n;
    }
    // Starts at 1 because number 0 has no fixed text: its text comes with the note, as in the
    // TD-DFT case above. The call with 0 and no text below therefore has nothing to show.
    for (int n = 1; n < SpecialWarningsCount; ++n) EXPECT_FALSE(SpecialWarningText(n, "").empty()) << "warning " << n;
    warning->Memo1->setPlainText("shown before");
    // With this marker and the text put in above, any touch of the window by the empty warning
    // would be seen.
    warning->State.FOptionsNotShowNumber = -1;
    ShowSpecialWarning(0, "");
    EXPECT_EQ(warning->State.FOptionsNotShowNumber, -1);
    EXPECT_EQ(warning->Memo1->toPlainText().toStdString(), "shown before");
    qv::GetHeadlessNotifier().Clear();
}

TEST(WarningState, DoNotShowNextTimeSwitchesTheWarningOffAndSaves) {
    mwtest::UserDirScope scope{"warning_user"};
    Options.ShowSpecialWarnings.fill(true);
    TWarningState w;
    std::string text;
    // Besides giving the text, this call makes warning 2 the current one, and that is the switch
    // which Hide changes below.
    ASSERT_TRUE(w.TryShowWarning(2, text));
    EXPECT_EQ(text, SpecialWarningTexts[2]);
    // Closing without the tick reports no change and writes no options file; with the tick, Hide
    // returns true, clears the switch and saves.
    EXPECT_FALSE(w.Hide(false));
    EXPECT_FALSE(std::filesystem::exists(scope.dir() / OptionsFileName));
    EXPECT_TRUE(w.Hide(true));
    EXPECT_FALSE(Options.ShowSpecialWarnings[2]);
    EXPECT_TRUE(std::filesystem::exists(scope.dir() / OptionsFileName));
    EXPECT_FALSE(w.TryShowWarning(2, text));
    Options.ShowSpecialWarnings.fill(true);
}

// The text is built so that the line numbers are known. Sections are matched whatever the case of
// their markers, and only those that are closed are offered.
TEST_F(MainShellTest, PunchSectionsAreOfferedAndCopied) {
    std::string text = "punch file\n";
    for (int i = 2; i <= 9; ++i) text += " line " + std::to_string(i) + "\n";
    text += " $VEC\n"; // line 10
    for (int i = 11; i <= 49; ++i) text += " 1  1 1.0 2.0\n";
    text += " $END\n"; // line 50
    text += " $HESS\n $hess restarted\n data\n $end\n $GRAD open but never closed\n";
    auto p = Write("punch.dat", text);
    Open(p);
    ASSERT_TRUE(form->Core.FTempSourceList);
    TShellCommandsUi* sh = form->ShellCommands();
    // This call fills the extract menu; its items are read and chosen below.
    sh->CopySourceSectionButtonClick(false);
    QList<QAction*> items = sh->PunchExtractMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "$VEC (lines 10-50)");
    EXPECT_EQ(items[1]->text(), "$HESS (lines 52-54)");
    EXPECT_TRUE(qvtest::Choose(items[0]));
    QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied.count("\r\n"), 41);
    EXPECT_TRUE(copied.startsWith(" $VEC\r\n"));
    EXPECT_TRUE(copied.endsWith(" $END\r\n"));
}

TEST_F(MainShellTest, TableAroundTheCaretGoesToTheTableWindow) {
    auto p = Write("table.txt",
                   "Some heading words\n"
                   "  1  C   0.1000   1.2000\n"
                   "  2  H   0.2000   2.2000\n"
                   "  3  O   0.3000   3.2000\n"
                   "end of table\n");
    Open(p);
    form->SetViewMode(vmSource);
    form->SourceMemo()->SetCaret({2, 3});
    EXPECT_EQ(form->ShellCommands()->ExtractTableByPosMenuClick(), 3);
    TExtractTableShowForm& t = ExtractTableShowForm();
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.windowTitle(), "Table extracted from opened file");
    // Cells takes the column first, then the row. Row 0 is the heading and column 0 the row
    // number, so the file's second column, with "C" in its first row, is at (2, 1), and the last
    // value of the third row at (4, 3).
    EXPECT_EQ(t.OriginGrid1->Cells(0, 0), "Num");
    EXPECT_EQ(t.OriginGrid1->Cells(2, 1), "C");
    EXPECT_EQ(t.OriginGrid1->Cells(4, 3), "3.2000");
    EXPECT_EQ(form->SourceMemo()->Caret().line, 2); // the caret stays
    // Two columns plotted in the spectrum window.
    t.XColCombo->setCurrentIndex(2);
    t.YColCombo->setCurrentIndex(3);
    EXPECT_TRUE(t.ShowGraph());
    std::vector<double> x, y;
    for (const TSpectrumSpecValue& v : SpectrumForm().Core.FSpecValues) x.push_back(v.x), y.push_back(v.y);
    EXPECT_EQ(x, (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_EQ(y, (std::vector<double>{1.2, 2.2, 3.2}));
    // Both windows are reached through global accessors and do not belong to the form, so they are
    // put away here and not by TearDown.
    SpectrumForm().hide();
    t.hide();
}

TEST_F(MainShellTest, AboutCitationAndHelpButtons) {
    auto* about = form->findChild<QAction*>("Aboutus1");
    ASSERT_TRUE(about);
    EXPECT_TRUE(qvtest::Choose(about));
    Thelpform& h = helpform();
    EXPECT_TRUE(h.isVisible());
    // The build number is spelled out, so this check has to change together with the label.
    EXPECT_TRUE(h.Label3->text().contains("build 816"));
    h.hide();
    EXPECT_TRUE(TCitationForm::CitationText().contains("Quorvanta"));
    EXPECT_EQ(CitationForm()->windowTitle(), "Quorvanta");
    EXPECT_EQ(CitationForm()->Label1->text(), "Quorvanta citation:");
    EXPECT_EQ(CitationForm()->Label3->text(), "You can cite Quorvanta as follows:");
    EXPECT_EQ(CitationForm()->Memo1->toPlainText(), TCitationForm::CitationText());
    EXPECT_TRUE(CitationForm()->isModal());
    ASSERT_TRUE(OptionsForm()->HelpButton);
    EXPECT_EQ(OptionsForm()->HelpButton->text(), "Help");
}

TEST_F(MainShellTest, MixedSchemesNeedASelectionAndMarkTheAtoms) {
    // The second group is given scheme 1 below, which needs at least two schemes in the list.
    if (SchemesData.SchemesCount < 2) QV_SKIP_UNLESS_CI("needs two display schemes of the shipped data");
    std::ofstream(scope.dir() / "w.xyz") << "3\nw\n" << mwtest::kWater;
    Open(scope.dir() / "w.xyz");
    ASSERT_EQ(CurrentMolecule().AtomsCount, 3);
    TShellCommandsUi* sh = form->ShellCommands();
    // Nothing is selected yet, so the click must end in the message and leave the window closed.
    sh->MixedSchemesClick();
    EXPECT_FALSE(MixedSchemesForm(*form, form->Core.Picture, form->Core.Scene, form->Core.Doc.Molecule).isVisible());
    ASSERT_FALSE(qv::GetHeadlessNotifier().messages.empty());
    EXPECT_EQ(qv::GetHeadlessNotifier().messages.back().text, "At least one atom must be selected.");
    CurrentMolecule().atoms[1]->Selected = true;
    sh->MixedSchemesClick();
    TMixedSchemesForm& mix = MixedSchemesForm(*form, form->Core.Picture, form->Core.Scene, form->Core.Doc.Molecule);
    ASSERT_TRUE(mix.isVisible());
    // The memos list atoms by numbers counted from 1: the selected atoms[1] is "2" in the second
    // group, and the others make up the first.
    EXPECT_EQ(mix.AtomsMemos[0]->toPlainText(), "1\n3");
    EXPECT_EQ(mix.AtomsMemos[1]->toPlainText(), "2");
    mix.SchemeCombos[0]->setCurrentIndex(0);
    mix.SchemeCombos[1]->setCurrentIndex(1);
    mix.OkButton->click();
    EXPECT_FALSE(mix.isVisible());
    EXPECT_TRUE(SchemesData.MixedSchemesMode);
    EXPECT_EQ(CurrentMolecule().atoms[0]->FSchemeApplied, 0);
    EXPECT_EQ(CurrentMolecule().atoms[1]->FSchemeApplied, 1);
    EXPECT_EQ(SchemesData.curscheme, 0); // the first group's scheme
    // SchemesData is global, so the mixed mode is ended here for the tests that follow.
    SchemesData.MixedSchemesMode = false;
}

TEST_F(MainShellTest, ResultsWindowDocksAndShowsWithTheOpenedJob) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    TResultsDock* dock = form->ResultsDock();
    auto* w = new QWidget();
    dock->DockResultsWindow(w);
    std::vector<int> jobs;
    // Records each call in place of a real update of the results window, so the test can count the
    // updates and see which job they were for.
    dock->UpdateWithData = [&](int job) { jobs.push_back(job); };
    EXPECT_FALSE(dock->Visible());
    const int width0 = form->width();
    Open(qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_ir.out"));
    // One opening must bring exactly one update, for the first job.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], 0);
    EXPECT_TRUE(dock->Visible());
    EXPECT_TRUE(dock->fResFormShown);
    EXPECT_EQ(dock->ResultDataPanel()->widget(), w);
    // Showing the dock may widen the main window but must not make it narrower.
    EXPECT_GE(form->width(), width0);
    EXPECT_TRUE(qvtest::Choose(form->Action("Clear1")));
    EXPECT_FALSE(dock->Visible());
}

TEST_F(MainShellTest, ShowFpsCountsFrames) {
    EXPECT_TRUE(qvtest::Choose(form->Action("showfpsaction")));
    EXPECT_TRUE(form->ShellCommands()->Fps.fpscounting);
    // The camera has to move so that TakeChanges has something to draw; each such pair gives one
    // counted frame.
    mwtest::TurnCamera(form->Core.Picture);
    form->Core.TakeChanges();
    EXPECT_TRUE(form->StatusLabel()->text().startsWith("drawtime: "));
    mwtest::TurnCamera(form->Core.Picture);
    form->Core.TakeChanges();
    // The time between frames is known from the second frame on, which is why the caption is
    // checked only now, while the draw time was there after the first.
    EXPECT_TRUE(form->windowTitle().startsWith("All time: "));
    EXPECT_TRUE(qvtest::Choose(form->Action("showfpsaction")));
    EXPECT_FALSE(form->ShellCommands()->Fps.fpscounting);
}

TEST_F(MainShellTest, AlterTheSizeOfTheImage) {
    form->resize(900, 700);
    QApplication::processEvents();
    TShellCommandsUi* sh = form->ShellCommands();
    // The answer runs while AlterImageSize waits in its dialog, so it is set up before the call.
    // It first checks that the fields start with the picture's present size.
    qvtest::TModalAnswerer answerer({qvtest::Answer<TFormSizeEditForm>([this](TFormSizeEditForm& d) {
        EXPECT_EQ(d.WidthEdit->text(), QString::number(form->Picture()->width()));
        EXPECT_EQ(d.HeightEdit->text(), QString::number(form->Picture()->height()));
        d.WidthEdit->setText("500");
        d.HeightEdit->setText("400");
        d.OkButton->click();
    })});
    sh->AlterImageSize();
    // Shows that the dialog did open; otherwise the checks inside the answer would be skipped
    // unnoticed.
    EXPECT_EQ(answerer.Answered, 1);
    QApplication::processEvents();
    // The numbers typed are the size of the picture itself; the window around it adapts.
    EXPECT_EQ(form->Picture()->width(), 500);
    EXPECT_EQ(form->Picture()->height(), 400);
}

// The hidden developer panel: Shift+Ctrl+V shows and hides it; its speed buttons.
TEST_F(MainShellTest, DeveloperPanelSpeedButtons) {
    TDeveloperPanel* panel = form->DeveloperPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    QAction* vis = form->Action("panelvisaction");
    ASSERT_NE(vis, nullptr);
    EXPECT_EQ(vis->shortcut(), QKeySequence("Shift+Ctrl+V"));
    EXPECT_TRUE(qvtest::Choose(vis));
    QApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->widget()->width(), 231);

    form->Core.Picture.Kamera.pos = TVect{1.5, -2, 0.25};
    mwtest::ButtonCaptioned(*panel, "watchkampos")->click();
    // The caption has the three coordinates between semicolons, without trailing zeros.
    EXPECT_EQ(form->windowTitle(), "(1.5;-2;0.25)");

    mwtest::ButtonCaptioned(*panel, "Show fps")->click();
    EXPECT_TRUE(form->ShellCommands()->Fps.fpscounting);
    // The button is a toggle and works on the same counter as the menu action.
    mwtest::ButtonCaptioned(*panel, "Show fps")->click();
    EXPECT_FALSE(form->ShellCommands()->Fps.fpscounting);

    mwtest::ButtonCaptioned(*panel, "800*800")->click();
    QApplication::processEvents();
    // The plain size button sets the size of the whole window, while the "pic" button below sets
    // that of the picture inside it.
    EXPECT_EQ(form->size(), QSize(800, 800));
    mwtest::ButtonCaptioned(*panel, "pic 600*450")->click();
    QApplication::processEvents();
    EXPECT_EQ(form->Picture()->size(), QSize(600, 450));

    EXPECT_TRUE(qvtest::Choose(vis));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(MainShellTest, SourceViewFollowsTheFileOfTheJobWhenSeveralAreOpen) {
    const char* a = "gaussian/cclib__water_hf_solvent_pcm.log";
    const char* b = "gaussian/cclib__basicGaussian16--dvb_ir.out";
    QV_REQUIRE_TESTDATA(a);
    QV_REQUIRE_TESTDATA(b);
    std::string fa = qvtest::TestDataFile(a).string(), fb = qvtest::TestDataFile(b).string();
    form->Core.OpenFiles({fa, fb});
    ASSERT_GE(form->Core.Doc.Results.fjobscount, 2);
    // Jobs of all opened files share one list, so the job of the second file is looked up by its
    // file name. If the file has several jobs, the last one is taken, and -1 means that none was
    // found.
    int jb = -1;
    for (int j = 0; j < form->Core.Doc.Results.fjobscount; ++j)
        if (form->Core.Doc.Results.Job(j)->FFileName == fb) jb = j;
    ASSERT_GE(jb, 0);
    form->SetViewMode(vmSource);
    // Show makes the job current, and UpdateSourceMemo then brings the source view to the file of
    // that job; the checks need both, in this order.
    form->Core.Show(TShowResultsNote{jb});
    form->UpdateSourceMemo();
    EXPECT_EQ(form->Core.FTempSourceFile, fb);
    // Loads the file on its own for comparison: equal line counts show that the view holds all of
    // this file and nothing of the other.
    TParserList whole;
    whole.LoadFromFile(fb);
    EXPECT_EQ(form->SourceMemo()->LineCount(), whole.Count());
    int blue = 0;
    // The highlighted lines must have been worked out for the file now shown as well, not just its
    // text.
    for (bool f : form->Core.FTempSourceListSelLines) blue += f;
    EXPECT_GT(blue, 0);
    // Job 0 comes from the file given first, so going back to it must bring back that file's text.
    form->Core.Show(TShowResultsNote{0});
    form->UpdateSourceMemo();
    EXPECT_EQ(form->Core.FTempSourceFile, fa);
}

TEST(FpsStats, FirstFrameSetsOnlyTheDrawTime) {
    TFpsStats f;
    f.Toggle();
    // The arguments are the start and the end of drawing. The first frame has none before it to
    // measure from, so it gives a draw time of 110 - 100 = 10 and returns false.
    EXPECT_FALSE(f.FrameDrawn(100, 110));
    EXPECT_EQ(f.drawingtime, "drawtime: 10");
    EXPECT_TRUE(f.alltimetext.empty());
    EXPECT_TRUE(f.FrameDrawn(120, 150));
    // The second frame took 30, and 20 is the mean of 10 and 30. The whole time, 40, runs from the
    // end of the first frame to the end of the second, 150 - 110, and 50 frames per second is 1000
    // / 20.
    EXPECT_EQ(f.drawingtime, "drawtime: 20");
    EXPECT_EQ(f.alltimetext, "All time: 40");
    EXPECT_EQ(f.fpstext, "FPS: 50");
}

} // namespace
