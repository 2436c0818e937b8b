/*
 * Drives the jobs archive window, its filter, sorting, properties and scan dialogs, and the menu
 * commands through real widgets. The fixture fills a catalogue with one ethylene and two water
 * jobs, replaces the preview renderer and the process runner with recorders, and answers message
 * boxes from a timer. Dialogs block their caller, so a test queues its clicks with a zero timer
 * before the call that opens the dialog. The archive window, the dialogs and the main catalogue
 * are shared between tests, so what a test changes in them has to be put back.
 */
#include "../jobs_test_helpers.h"
#include "real_input.h"
#include "foundation/simple_helpers.h"
#include "jobs/ui/jobs_filter_form.h"
#include "jobs/ui/archive_dialogs.h"
#include "jobs/ui/jobs_archive_menu.h"
#include "jobs/ui/jobs_archive_window.h"
#include "jobs/ui/check_list_box.h"
#include "jobs/ui/directory_scan_forms.h"
#include "molecule/current_molecule.h"
#include "molecule/scene_preview.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "modal_answers.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/process_runner.h"
#include "recording_runner.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "results/ui/source_view.h"
#include "installed_molecule.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>

namespace jobsarchive_ui_test {

namespace fs = std::filesystem;

// Keeps the archive window across the tests, as the main window does.
QWidget& ArchiveOwner() {
    // Created on the first call and never deleted, so no widget destructor runs during static
    // destruction, when the application object may be gone.
    static QWidget* owner = new QWidget;
    return *owner;
}

// Records the programs started instead of starting them.
using RecordingRunner = qvtest::RecordingRunner;

// ---- Check list box

QPoint StripPoint(TMyCheckListBox& l, int row) {
    // Three pixels inside the left edge of the row, which falls on the check mark and not on the
    // text. The point is in viewport coordinates, so clicks must be sent to the viewport.
    const QRect r = l.visualItemRect(l.item(row));
    return QPoint(r.left() + 3, r.center().y());
}

TEST(MyCheckListBox, GreyItemsToggleLikeOthersAndSpaceChecksTheSelection) {
    TMyCheckListBox l;
    l.setSelectionMode(QAbstractItemView::ExtendedSelection);
    l.addItems({"a", "b", "c"});
    l.resize(200, 120);
    l.show();
    EXPECT_FALSE(l.Checked(0));
    EXPECT_FALSE(l.Gray(0));
    // There is no row 7: asking for the state of a missing row gives unchecked.
    EXPECT_EQ(l.State(7), cbUnchecked);
    int clicks = 0;
    QObject::connect(&l, &TMyCheckListBox::ClickCheck, [&] { ++clicks; });
    // Grey is a flag of its own beside the check mark, so the click below checks the item and
    // leaves it grey.
    l.SetGray(1, true);
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, StripPoint(l, 1));
    EXPECT_TRUE(l.Checked(1));
    EXPECT_TRUE(l.Gray(1));
    EXPECT_EQ(clicks, 1);
    // A click on the text selects without toggling.
    const QRect r2 = l.visualItemRect(l.item(2));
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, QPoint(r2.right() - 5, r2.center().y()));
    EXPECT_FALSE(l.Checked(2));
    // Space: one of two selected checked -> both checked; again -> both unchecked.
    l.clearSelection();
    // Row 1 is checked and row 2 is not. A mixed selection is first made all checked; only a fully
    // checked one is cleared by the next Space.
    l.item(1)->setSelected(true);
    l.item(2)->setSelected(true);
    QTest::keyClick(&l, Qt::Key_Space);
    EXPECT_TRUE(l.Checked(1));
    EXPECT_TRUE(l.Checked(2));
    QTest::keyClick(&l, Qt::Key_Space);
    EXPECT_FALSE(l.Checked(1));
    EXPECT_FALSE(l.Checked(2));
    // The third state: a grayed item becomes checked; with AllowGrayed unchecked cycles through it.
    l.SetState(0, cbGrayed);
    l.ToggleClickCheck(0);
    EXPECT_EQ(l.State(0), cbChecked);
    // With AllowGrayed the order is checked, unchecked, grayed, so two toggles from checked end on
    // grayed.
    l.AllowGrayed = true;
    l.ToggleClickCheck(0);
    l.ToggleClickCheck(0);
    EXPECT_EQ(l.State(0), cbGrayed);
    l.ToggleClickCheck(9); // outside: nothing
}

// ---- Archive fixture: three jobs of a real-looking source file

class JobsArchiveWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The returned folder also holds the source file written below, so this comes first.
        user = jobstest::UseFolders("jobsui_user");
        InitCurrentMolecule();
        qv::GetHeadlessNotifier().quiet = true;
        qv::GetHeadlessNotifier().Clear();
        // The runner is a member of the fixture, so TearDown must take this pointer back before
        // the fixture is destroyed.
        qv::SetProcessRunner(&runner);
        renders = 0;
        // Stands in for the scene renderer: it returns a white image of the requested size and
        // notes how often it was called and how many atoms the shared molecule had at that moment.
        // Tests use the atom count to tell which job was previewed.
        MoleculeWindowHooks.PreviewRender = [this](int w, int h) {
            ++renders;
            lastatoms = CurrentMolecule().AtomsCount;
            QImage img(w, h, QImage::Format_RGB32);
            img.fill(Qt::white);
            return img;
        };
        source = user / "calc.log";
        std::ofstream f(source);
        for (int i = 0; i < 40; ++i) f << "line " << i << (i == 25 ? " SCF Done" : "") << "\n";
        // Closed here so that the whole text is on disk before a window reads it.
        f.close();
        TJobInfoFields eth = jobstest::Ethylene(0);
        eth.SourceFile = source.string();
        eth.SourceBeg = 20;
        eth.SourceLast = 29;
        eth.Description = {"Source file: calc.log", "", "Ethylene description"};
        TJobInfoFields w = jobstest::Water(1);
        // The second job shares calc.log with the ethylene one, while the third points to a file
        // that does not exist. This gives the tests both a job further down a file and a record
        // whose source is gone.
        w.SourceFile = source.string();
        w.Name = "calc.log job 2";
        TJobInfoFields w2 = jobstest::Water(2);
        w2.SourceFile = "/missing/other.out";
        w2.MethodString = "PM6";
        jobstest::AddAndFinish(base, {eth, w, w2});
        // The custom hierarchy is a global that the sorting dialog can change, so each test starts
        // from the default.
        CustomSParams = DefaultSortParams();
        // The archive's questions are answered as they come up.
        answerer.setInterval(5);
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Stored as "title: text" before the click, because the click closes the box.
            questions.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            box->button(answer ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        answerer.start();
    }
    // The window is shared and outlives the fixture, so it is closed, gives up the preview and
    // returns to the standard tree and the molecule view. Otherwise the next test would start in
    // the state this one left.
    void TearDown() override {
        Tjobsbaseform& f = JobsBaseForm(ArchiveOwner(), CurrentMolecule());
        f.close();
        f.EndPreview();
        f.SetTreeCategory(jtcStandard);
        f.SwitchView(vsViewMol);
        qv::SetProcessRunner(nullptr);
        // The hook captures this fixture and must not outlast it.
        MoleculeWindowHooks.PreviewRender = nullptr;
        qv::GetHeadlessNotifier().quiet = false;
        InitCurrentMolecule();
    }

    // Counts the items without children, which are the jobs in a filled tree. The invisible root
    // is left out so that an empty tree gives 0 and not 1. With groups of one and two jobs the sum
    // is 0 + 1 + 2 = 3.
    int Leaves(QTreeWidgetItem* item) const {
        int n = item->childCount() == 0 && item != jobs().invisibleRootItem() ? 1 : 0;
        for (int i = 0; i < item->childCount(); ++i) n += Leaves(item->child(i));
        return n;
    }
    QTreeWidget& jobs() const { return *JobsBaseForm(ArchiveOwner(), CurrentMolecule()).jobstree; }
    // Searches every level for the exact text and returns the first match, or null if there is
    // none. A group and a job with the same text would be confused, so tests look for texts that
    // differ.
    QTreeWidgetItem* Find(const QString& text) const {
        const auto found = jobs().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found[0];
    }
    // The old selection is cleared first so that a command on the selected items reaches this one
    // alone. The item is dereferenced, so it must not be null.
    void Select(QTreeWidgetItem* item) {
        jobs().clearSelection();
        jobs().setCurrentItem(item);
        item->setSelected(true);
    }

    fs::path user, source;
    // The window shows this catalogue by reference, and TearDown closes the window before the
    // member is destroyed.
    TJobsDataBase base;
    RecordingRunner runner;
    // The -1 means that no picture has been drawn yet, which differs from a picture of an empty
    // molecule with 0 atoms.
    int renders = 0, lastatoms = -1;
    std::vector<std::string> questions;
    // Read by the timer when a box comes up: true presses Ok, false presses Cancel. Set it before
    // the command that asks.
    bool answer = true;
    // Declared last and therefore destroyed first, so the timer cannot fire into members that are
    // already gone.
    QTimer answerer;
};

TEST_F(JobsArchiveWindow, EveryHierarchyListsEveryJob) {
    Tjobsbaseform& f = JobsBaseForm(ArchiveOwner(), CurrentMolecule());
    f.ShowData(base);
    EXPECT_EQ(f.windowTitle(), "Jobs archive");
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    // The categories are consecutive numbers that also index the menu actions. Whatever the
    // grouping, no job may be lost or listed twice, so the leaf count stays 3.
    for (int c = jtcStandard; c <= jtcDateTime; ++c) {
        EXPECT_TRUE(qvtest::Choose(f.SortActions[static_cast<size_t>(c)]));
        EXPECT_EQ(f.TreeCategory(), c);
        EXPECT_EQ(Leaves(jobs().invisibleRootItem()), 3) << c;
    }
    f.SetTreeCategory(jtcPath);
    EXPECT_EQ(Leaves(jobs().invisibleRootItem()), 3);
    EXPECT_NE(Find("calc.log (job 2)"), nullptr);
    // Custom through the hierarchy dialog; Cancel keeps the category.
    QTimer::singleShot(0, [] { SortChangeForm().CancelButton->click(); });
    EXPECT_TRUE(qvtest::Choose(f.SortActions[jtcCustom]));
    EXPECT_EQ(f.TreeCategory(), jtcPath);
    // The custom action was the one chosen, so after Cancel the tick must be back on the category
    // still in use.
    EXPECT_TRUE(f.SortActions[jtcPath]->isChecked());
    QTimer::singleShot(0, [] { SortChangeForm().OkButton->click(); });
    EXPECT_TRUE(qvtest::Choose(f.SortActions[jtcCustom]));
    EXPECT_EQ(f.TreeCategory(), jtcCustom);
    EXPECT_EQ(Leaves(jobs().invisibleRootItem()), 3);
    EXPECT_NE(Find("B3LYP/6-31G(d)"), nullptr);
    EXPECT_NE(Find("PM6"), nullptr); // no trailing "/"
}

TEST_F(JobsArchiveWindow, PreviewDescriptionAndSourceFollowTheSelection) {
    Tjobsbaseform& f = JobsBaseForm(ArchiveOwner(), CurrentMolecule());
    // The previous owner of the shared scene gives its preview up.
    int dummy = 0;
    // The address of a local variable serves as the owner's key. ShowData must take the scene
    // over, so this key no longer owns it afterwards.
    ClaimScenePreview(CurrentMolecule(), &dummy);
    f.ShowData(base);
    EXPECT_FALSE(ScenePreviewOwnedBy(CurrentMolecule(), &dummy));
    ASSERT_TRUE(f.PreviewEnabled());
    Select(Find("ethylene.log"));
    ASSERT_NE(f.CurJob(), nullptr);
    EXPECT_EQ(lastatoms, 6);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 6);
    Select(Find("calc.log job 2"));
    EXPECT_EQ(lastatoms, 3);
    // A group: empty picture, no job.
    Select(jobs().topLevelItem(0));
    EXPECT_EQ(f.CurJob(), nullptr);
    EXPECT_EQ(lastatoms, 0);
    // Turning the picture redraws it.
    const int before = renders;
    f.TurnPreview(10, 5);
    EXPECT_GT(renders, before);

    f.InfoBtn->click();
    EXPECT_EQ(f.Views->currentIndex(), vsViewInfo);
    auto* info = static_cast<QPlainTextEdit*>(f.InfoEd);
    // The group is still selected, so there is no description to show. Choosing the job fills the
    // view without another click on the button.
    EXPECT_TRUE(info->toPlainText().isEmpty());
    Select(Find("ethylene.log"));
    // Each description entry ends with a line break, the last one included, and the empty entry
    // becomes the blank line.
    EXPECT_EQ(info->toPlainText(), "Source file: calc.log\n\nEthylene description\n");

    jobs().setFocus();
    QTest::keyClick(&jobs(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(f.ViewState(), vsViewSource);
    EXPECT_TRUE(f.SourceBtn->isChecked());
    // The view holds the whole file of 40 lines, not just the ten lines of the job, and the caret
    // marks where the job begins.
    EXPECT_EQ(f.SourceEd->LineCount(), 40);
    EXPECT_EQ(f.SourceEd->Caret().line, 20);
    f.SearchEdit->setText("scf done");
    f.FindNext();
    EXPECT_TRUE(f.SourceEd->Selection().found);
    EXPECT_EQ(f.SourceEd->Selection().start.line, 25);
    f.SearchEdit->setText("line 3");
    f.FindPrevious();
    EXPECT_EQ(f.SourceEd->Selection().start.line, 3);
    // A file that is gone says so.
    Select(Find("water.out"));
    ASSERT_EQ(f.SourceEd->LineCount(), 1);
    EXPECT_EQ(f.SourceEd->Line(0), "File /missing/other.out does not exist.");
    Select(jobs().topLevelItem(0));
    EXPECT_EQ(f.SourceEd->LineCount(), 0);

    // Ending the preview gives the molecule back.
    f.EndPreview();
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
}

TEST_F(JobsArchiveWindow, ViewJobStartsTheProgramAtTheJob) {
    Tjobsbaseform& f = JobsBaseForm(ArchiveOwner(), CurrentMolecule());
    f.ShowData(base);
    Select(jobs().topLevelItem(0));
    f.OpenBtn->click(); // a group: nothing
    EXPECT_TRUE(runner.starts.empty());
    Select(Find("calc.log job 2"));
    f.OpenBtn->click();
    ASSERT_EQ(runner.starts.size(), 1u);
    EXPECT_EQ(runner.starts[0].program, QApplication::applicationFilePath().toStdString());
    // The program is started again on the same source file, with the number of the job within that
    // file as the second argument.
    EXPECT_EQ(runner.starts[0].arguments, (std::vector<std::string>{source.string(), "2"}));
    // Enter on the tree does the same.
    jobs().setFocus();
    QTest::keyClick(&jobs(), Qt::Key_Return);
    EXPECT_EQ(runner.starts.size(), 2u);
    // A record whose file is gone says so, as the source view does, and starts nothing.
    Select(Find("water.out"));
    f.OpenBtn->click();
    EXPECT_EQ(runner.starts.size(), 2u);
    ASSERT_FALSE(qv::GetHeadlessNotifier().messages.empty());
    EXPECT_EQ(qv::GetHeadlessNotifier().messages.back().text, "File /missing/other.out does not exist.");
    // A program that cannot start is reported.
    Select(Find("calc.log job 2"));
    runner.failStart = true;
    f.ViewJob();
    ASSERT_FALSE(qv::GetHeadlessNotifier().messages.empty());
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the message and leaves the rest open.
    EXPECT_EQ(qv::GetHeadlessNotifier().messages.back().text.rfind("Failed to execute program", 0), 0u);
}

TEST_F(JobsArchiveWindow, JobPropertiesRenameAndCancelKeepsTheJob) {
    Tjobsbaseform& f = JobsBaseForm(ArchiveOwner(), CurrentMolecule());
    f.ShowData(base);
    Select(Find("ethylene.log"));
    TJobInfo* job = f.CurJob();
    ASSERT_NE(job, nullptr);
    // Cleared so that the check at the end can only be met by the edit made in the dialog.
    base.FChanged = false;
    QTimer::singleShot(0, [] {
        EXPECT_EQ(JobPropsForm().windowTitle(), "Job properties");
        EXPECT_EQ(JobPropsForm().StructNameEdit->text(), "C2H4 (1)");
        JobPropsForm().StructNameEdit->setText("ethene");
        JobPropsForm().CancelButton->click();
    });
    // Cancel must drop the text typed into the dialog, so the record still has its old structure
    // name.
    f.PropsBtn->click();
    EXPECT_EQ(job->StructureName, "C2H4 (1)");
    QTimer::singleShot(0, [] {
        JobPropsForm().StructNameEdit->setText("ethene");
        JobPropsForm().JobNameEdit->setText("first job");
        JobPropsForm().ApplyButton->click();
    });
    jobs().setFocus();
    QTest::keyClick(&jobs(), Qt::Key_F2);
    EXPECT_EQ(job->StructureName, "ethene");
    EXPECT_EQ(job->Name, "first job");
    // The formula comes from the job and does not follow the new structure name.
    EXPECT_EQ(job->BruttoText, "C2H4");
    EXPECT_TRUE(base.FChanged);
    // The tree shows the new names at once, the job still chosen.
    EXPECT_EQ(Find("ethylene.log"), nullptr);
    EXPECT_EQ(Find("C2H4 (1)"), nullptr);
    ASSERT_NE(Find("first job"), nullptr);
    // In the standard hierarchy the structure name is four levels above the job, so the walk up
    // shows that the job was moved under its new name.
    EXPECT_EQ(Find("first job")->parent()->parent()->parent()->parent()->text(0), "ethene");
    // The same record is current after the tree has been rebuilt, so the pointer taken before the
    // edit still applies.
    EXPECT_EQ(f.CurJob(), job);
    EXPECT_EQ(Leaves(jobs().invisibleRootItem()), 3);
}

TEST_F(JobsArchiveWindow, DeletingAGroupRemovesItsJobsAndEmptyParents) {
    Tjobsbaseform& f = JobsBaseForm(ArchiveOwner(), CurrentMolecule());
    f.ShowData(base);
    // One job: singular question; Cancel keeps it.
    Select(Find("ethylene.log"));
    // The box is answered with Cancel, so the question is asked but no job is removed.
    answer = false;
    f.DelBtn->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Delete confirmation: Do you want do delete this 1 item from the archive?");
    EXPECT_EQ(base.FCount, 3);
    // The C2H4 formula group: the job and every group above it go.
    answer = true;
    // An exact match, so this is the formula group and not the structure group "C2H4 (1)" below
    // it.
    Select(Find("C2H4"));
    jobs().setFocus();
    QTest::keyClick(&jobs(), Qt::Key_Delete);
    EXPECT_EQ(base.FCount, 2);
    EXPECT_TRUE(base.FChanged);
    EXPECT_EQ(Find("C2H4"), nullptr);
    // Only the water formula is left at the top: a group that has lost its last job does not stay
    // behind empty.
    EXPECT_EQ(jobs().topLevelItemCount(), 1);
    // Two jobs under one group: plural.
    Select(Find("H2O"));
    f.DeleteSelected();
    EXPECT_EQ(questions.back(), "Delete confirmation: Do you want do delete this 2 items from the archive?");
    EXPECT_EQ(base.FCount, 0);
    EXPECT_EQ(jobs().topLevelItemCount(), 0);
    f.DeleteSelected(); // nothing selected: no question
    // Three questions in all: the cancelled one, the ethylene group and the water group. The last
    // call has nothing selected and asks nothing.
    EXPECT_EQ(questions.size(), 3u);
}

TEST_F(JobsArchiveWindow, FiltersRebuildTheTreeAndHideEverythingWhenNothingIsChecked) {
    Tjobsbaseform& f = JobsBaseForm(ArchiveOwner(), CurrentMolecule());
    f.ShowData(base);
    EXPECT_EQ(f.FilterBtn->text(), "Brutto");
    // Uncheck every formula: the tree is empty, views and commands do nothing.
    QTimer::singleShot(0, [&f] {
        TFilterForm& ff = FilterForm();
        // It opens over the archive window (which stays on top), not behind it.
        EXPECT_EQ(ff.parentWidget(), &f);
        EXPECT_TRUE(ff.isWindow());
        ASSERT_NE(ff.windowHandle(), nullptr);
        EXPECT_EQ(ff.windowHandle()->transientParent(), f.windowHandle());
        EXPECT_EQ(ff.FilterChk->count(), 2);
        EXPECT_TRUE(ff.TemplateBtn->isEnabled());
        ff.UncheckAll();
        ff.OkButton->click();
    });
    f.FilterBtn->click();
    EXPECT_EQ(FilterForm().parentWidget(), nullptr); // the shared dialog outlives the archive window
    EXPECT_EQ(jobs().topLevelItemCount(), 0);
    EXPECT_TRUE(f.FilterActions[fcBrutto]->isChecked());
    // A tick marks a category that is hiding something, so only the formula filter has one here.
    EXPECT_FALSE(f.FilterActions[fcType]->isChecked());
    f.OpenBtn->click();
    // With no job selected no properties dialog may open. No answer is queued for one, so the test
    // would hang here if it did.
    f.PropsBtn->click();
    EXPECT_TRUE(runner.starts.empty());
    // In the type filter every value is grey now (hidden by the formula filter).
    QTimer::singleShot(0, [] {
        TFilterForm& ff = FilterForm();
        // Templates describe formulas, so the button is off for the type filter.
        EXPECT_FALSE(ff.TemplateBtn->isEnabled());
        ASSERT_EQ(ff.FilterChk->count(), 2);
        EXPECT_TRUE(ff.FilterChk->Gray(0));
        EXPECT_TRUE(ff.FilterChk->Gray(1));
        ff.UncheckAll();
        ff.CancelButton->click();
    });
    EXPECT_TRUE(qvtest::Choose(f.FilterActions[fcType]));
    // The dialog was left with Cancel, so the values unchecked in it remain checked in the
    // catalogue.
    EXPECT_TRUE(base.FFilter.AllCategoryChecked(fcType));
    // The last entry of the menu lifts the filters of every category, so all three jobs return and
    // the tick goes.
    EXPECT_TRUE(qvtest::Choose(f.FilterPmn->actions().back())); // Restore
    EXPECT_EQ(Leaves(jobs().invisibleRootItem()), 3);
    EXPECT_FALSE(f.FilterActions[fcBrutto]->isChecked());
}

TEST_F(JobsArchiveWindow, FormulaTemplatesCheckValuesAndBadOnesChangeNothing) {
    TFilterForm& ff = FilterForm();
    QTimer::singleShot(0, [&ff] {
        {
            // The answerer lives only in this block and answers the one text prompt the button
            // opens. "C2H4-*" asks for two carbons and four or more hydrogens, so C2H4 is checked
            // and H2O is not.
            qvtest::TModalAnswerer answerer({qvtest::EnterText("C2H4-*")});
            ff.TemplateBtn->click();
            EXPECT_EQ(answerer.Answered, 1);
        }
        EXPECT_TRUE(ff.FilterChk->Checked(0));  // C2H4
        EXPECT_FALSE(ff.FilterChk->Checked(1)); // H2O
        // Neither this count nor the unknown symbol Q can be read. Each gives one message and
        // leaves the checks as the good template set them.
        ff.ApplyTemplate("C2.5H4");
        EXPECT_TRUE(ff.FilterChk->Checked(0));
        EXPECT_FALSE(ff.FilterChk->Checked(1));
        ff.ApplyTemplate("Q*");
        EXPECT_TRUE(ff.FilterChk->Checked(0));
        // The keypad keys: * inverts, + checks all.
        QTest::keyClick(ff.FilterChk, Qt::Key_Asterisk, Qt::KeypadModifier);
        EXPECT_FALSE(ff.FilterChk->Checked(0));
        EXPECT_TRUE(ff.FilterChk->Checked(1));
        // Undoes the inversion made with the keypad, so the dialog is accepted with only C2H4
        // checked.
        ff.Invert();
        ff.OkButton->click();
    });
    EXPECT_TRUE(ff.UpdateFilter(fcBrutto, base));
    const auto& m = qv::GetHeadlessNotifier().messages;
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "The template cannot be read at \"C2.5\": an element takes a count (2), a range (2-4, 2-*), * "
                         "for any count, or nothing for one.");
    EXPECT_EQ(m[1].text, "\"Q\" is not an element symbol.");
    EXPECT_TRUE(base.FFilter.Items[fcBrutto].Items[0].checked);
    EXPECT_FALSE(base.FFilter.Items[fcBrutto].Items[1].checked);
    // Only the ethylene job passes the formula filter; both water jobs are hidden.
    EXPECT_EQ(base.FilteredBase().size(), 1u);
}

TEST(JobsSortingDialog, DefaultLinesSplitAndARefusedEmptyHierarchy) {
    TSortChangeForm& d = SortChangeForm();
    TSortParams p = DefaultSortParams();
    QTimer::singleShot(0, [&d] {
        // Six lines for seven entries, because method and basis are joined in one line until they
        // are split.
        ASSERT_EQ(d.List->count(), 6);
        EXPECT_EQ(d.List->item(3)->text(), "Method/Basis");
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(d.List->Checked(i));
        EXPECT_FALSE(d.UpButton->isEnabled());
        d.OkButton->click();
    });
    EXPECT_TRUE(d.EditSParams(p));
    EXPECT_EQ(p, DefaultSortParams());

    QTimer::singleShot(0, [&d] {
        // Splitting the joined line makes seven lines, one for each entry, and clears addnext in
        // entry 3.
        d.List->setCurrentRow(3);
        EXPECT_TRUE(d.SplitButton->isEnabled());
        d.SplitButton->click();
        EXPECT_EQ(d.List->count(), 7);
        d.List->setCurrentRow(1);
        d.DownButton->click();
        EXPECT_EQ(d.List->item(2)->text(), "Structure name");
        d.List->SetChecked(3, false);
        d.List->setCurrentRow(2);
        d.UpdateButtons();
        EXPECT_FALSE(d.JoinButton->isEnabled()); // the line below is not checked
        d.OkButton->click();
    });
    EXPECT_TRUE(d.EditSParams(p));
    EXPECT_FALSE(p[3].addnext);
    EXPECT_EQ(p[1].item, 2);
    EXPECT_EQ(p[2].item, 1);
    EXPECT_FALSE(p[3].enabled);

    // No level checked: Ok is refused with a message, Cancel leaves the entries.
    const TSortParams before = p;
    qv::GetHeadlessNotifier().Clear();
    qv::GetHeadlessNotifier().quiet = true;
    // The refused Ok leaves the dialog open, so the same callback must also press Cancel, or
    // EditSParams would not return.
    QTimer::singleShot(0, [&d] {
        for (int i = 0; i < d.List->count(); ++i) d.List->SetChecked(i, false);
        d.OkButton->click();
        EXPECT_TRUE(d.isVisible());
        d.CancelButton->click();
    });
    EXPECT_FALSE(d.EditSParams(p));
    EXPECT_EQ(p, before);
    EXPECT_EQ(qv::GetHeadlessNotifier().messages.size(), 1u);
    qv::GetHeadlessNotifier().quiet = false;
}

// ---- Scan windows and the menu commands

TEST_F(JobsArchiveWindow, ScanCommandShowsATemporaryCatalogueAndFreesItOnClose) {
    QV_REQUIRE_TESTDATA("gaussian");
    const fs::path dir = qvtest::TempDir("jobsui_scan");
    for (const char* name : {"avo1__methane.g03", "obabel__methane-pointgroup.g09"})
        fs::copy_file(qvtest::TestDataFile(std::string("gaussian/") + name), dir / name);
    TChooseScanDirForm& d = ChooseScanDirForm();
    EXPECT_EQ(d.windowTitle(), "Choose the directory to be scanned");
    // Unticked, the found jobs go to a temporary catalogue. The test of saving after each change
    // ticks it to add them to the main archive.
    EXPECT_FALSE(d.CheckBox1->isChecked());
    {
        qvtest::TModalAnswerer answerer({qvtest::PickFolder(dir)});
        d.BrowseButton->click();
    }
    // The folder is written into the field with a slash at its end.
    EXPECT_EQ(d.LabeledEdit1->text().toStdString(), dir.string() + "/");
    QTimer::singleShot(0, [&d] { d.OkButton->click(); });
    ScanDirectoriesAndShowFoundJobs(ArchiveOwner(), CurrentMolecule());
    Tjobsbaseform& f = JobsBaseForm(ArchiveOwner(), CurrentMolecule());
    ASSERT_TRUE(f.isVisible());
    ASSERT_NE(f.JobsBase(), nullptr);
    EXPECT_NE(f.JobsBase(), &MainJobsBase());
    EXPECT_EQ(f.JobsBase()->FCount, 6);
    EXPECT_EQ(Leaves(jobs().invisibleRootItem()), 6);
    // The log has one line for each file, not for each job: two files hold the six jobs.
    EXPECT_EQ(ScanLogWindow().ListBox1->count(), 2);
    EXPECT_EQ(ScanLogWindow().windowTitle(), "6 jobs from 2 files found");
    EXPECT_FALSE(ScanLogWindow().isVisible());
    f.close();
    // Closing the window lets go of the temporary catalogue, so the window must no longer point to
    // it and its tree must be empty.
    EXPECT_EQ(f.JobsBase(), nullptr);
    EXPECT_EQ(jobs().topLevelItemCount(), 0);
    // Cancel in the folder dialog: nothing.
    QTimer::singleShot(0, [&d] { d.CancelButton->click(); });
    ScanDirectoriesAndShowFoundJobs(ArchiveOwner(), CurrentMolecule());
    EXPECT_FALSE(f.isVisible());
}

// The user presses Stop in the scan log once it shows its nth line.
QMetaObject::Connection PressStopAtLine(TScanLogForm& log, int n) {
    return QObject::connect(log.ListBox1->model(), &QAbstractItemModel::rowsInserted, &log, [&log, n] {
        if (log.ListBox1->count() == n) log.StopButton->click();
    });
}

TEST_F(JobsArchiveWindow, StopInTheScanLogEndsTheScanAfterTheCurrentFileAndKeepsWhatWasAdded) {
    QV_REQUIRE_TESTDATA("gaussian");
    const std::string folder = qvtest::TestDataFile("gaussian").string();
    TScanLogForm& window = ScanLogWindow();
    TScanLog log(window);
    QMetaObject::Connection press = PressStopAtLine(window, 2);
    TJobsDataBase scanned;
    // False reports a stopped scan. Stop is pressed while the second file is being logged, and
    // that file is still finished, so two lines and two jobs remain.
    EXPECT_FALSE(ScanDirectoryIntoBase(folder, scanned, log));
    QObject::disconnect(press);
    EXPECT_EQ(window.ListBox1->count(), 2);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(scanned.FCount, 2);
    // The jobs of a stopped scan are completed like others: the structure name starts with the
    // formula, and the filter lists are filled.
    EXPECT_EQ(scanned.Item(1)->StructureName.substr(0, scanned.Item(1)->ComplexBruttoText.size()),
              scanned.Item(1)->ComplexBruttoText);
    EXPECT_FALSE(scanned.FFilter.Items[fcBrutto].Items.empty());
    // Closing the main window stops it too.
    press = QObject::connect(window.ListBox1->model(), &QAbstractItemModel::rowsInserted, &window,
                             [] { FProgramStopped = true; });
    TJobsDataBase other;
    EXPECT_FALSE(ScanDirectoryIntoBase(folder, other, log));
    QObject::disconnect(press);
    // The flag is global, so it is cleared before the next scan.
    FProgramStopped = false;
    EXPECT_EQ(other.FCount, 1);
    // A temporary catalogue of a stopped scan is not kept.
    press = PressStopAtLine(window, 1);
    std::unique_ptr<TJobsDataBase> temporary;
    EXPECT_EQ(ScanDirectoriesCommand(folder, false, log, temporary), nullptr);
    QObject::disconnect(press);
    // Unlike the catalogue passed in directly above, which keeps its two jobs, the temporary one
    // is dropped and the command returns null.
    EXPECT_FALSE(temporary);
}

TEST_F(JobsArchiveWindow, ClearingTheShownArchiveEmptiesTheTreeAndClosingTheLogStops) {
    TJobsDataBase& main = MainJobsBase();
    main.Clear();
    jobstest::AddAndFinish(main, {jobstest::Water()});
    // Marks the catalogue as loaded so that the view command shows the job added here and does not
    // read the archive file over it.
    main.FLoaded = true;
    ViewContentsOfJobsArchive(ArchiveOwner(), CurrentMolecule());
    Tjobsbaseform& f = JobsBaseForm(ArchiveOwner(), CurrentMolecule());
    EXPECT_EQ(f.JobsBase(), &main);
    EXPECT_EQ(Leaves(jobs().invisibleRootItem()), 1);
    answer = false;
    ClearJobsArchive(ArchiveOwner());
    EXPECT_EQ(main.FCount, 1);
    answer = true;
    ClearJobsArchive(ArchiveOwner());
    EXPECT_EQ(questions.back(), "Quorvanta: Clear the jobs archive?");
    EXPECT_EQ(main.FCount, 0);
    EXPECT_EQ(jobs().topLevelItemCount(), 0);
    // The cleared archive is not read back from its old file.
    EXPECT_TRUE(main.FLoaded);
    // While a loop works, the archive commands wait.
    {
        // The guard lasts for this block. The command returns before asking, so the questions stay
        // at two: the refused one and the accepted one.
        qv::BusyGuard busy;
        ClearJobsArchive(ArchiveOwner());
        EXPECT_EQ(questions.size(), 2u);
    }
    // Closing the log window stops the scan.
    TScanLogForm& log = ScanLogWindow();
    TScanLog scan(log);
    // Opens the log for a new scan that is not yet stopped; closing its window then has the same
    // effect as the Stop button.
    scan.Prepare(true);
    EXPECT_TRUE(log.isVisible());
    EXPECT_FALSE(scan.Stopped());
    log.close();
    EXPECT_TRUE(scan.Stopped());
    // Other tests share the main catalogue, so it is left marked as not loaded.
    main.FLoaded = false;
}

TEST_F(JobsArchiveWindow, TheArchiveIsOnDiskAfterEachChangeNotOnlyAtExit) {
    QV_REQUIRE_TESTDATA("gaussian");
    TJobsDataBase& main = MainJobsBase();
    main.Clear();
    main.FChanged = false;
    main.FLoaded = true;
    // Removes an archive left by an earlier test, so that the counts read from disk come from this
    // test alone. Nothing happens if there is no such file.
    fs::remove(ArchiveFilePath());
    // Reads the file into a fresh catalogue each time, so the count shows what was written and not
    // what is in memory.
    auto ondisk = [] {
        TJobsDataBase back;
        back.LoadFromFile(ArchiveFilePath());
        return back.FCount;
    };
    // "Add found jobs": the scanned jobs are saved at once.
    const fs::path dir = qvtest::TempDir("jobsui_scan_add");
    fs::copy_file(qvtest::TestDataFile("gaussian/avo1__methane.g03"), dir / "avo1__methane.g03",
                  fs::copy_options::overwrite_existing);
    TChooseScanDirForm& d = ChooseScanDirForm();
    {
        qvtest::TModalAnswerer answerer({qvtest::PickFolder(dir)});
        d.BrowseButton->click();
    }
    QTimer::singleShot(0, [&d] {
        // Ticked, so the jobs are added to the main archive, which the window then shows in place
        // of a temporary catalogue.
        d.CheckBox1->setChecked(true);
        d.OkButton->click();
    });
    ScanDirectoriesAndShowFoundJobs(ArchiveOwner(), CurrentMolecule());
    Tjobsbaseform& f = JobsBaseForm(ArchiveOwner(), CurrentMolecule());
    ASSERT_EQ(f.JobsBase(), &main);
    ASSERT_GT(main.FCount, 0);
    EXPECT_EQ(ondisk(), main.FCount);
    // Cleared by the save; if it were still set, the new jobs would be waiting to be written.
    EXPECT_FALSE(main.FChanged);
    // A job deleted in the archive window: saved at once.
    answer = true;
    // How many jobs the first group holds depends on the scanned file, so the test only asks for
    // fewer than before and for the same number on disk.
    const int before = main.FCount;
    Select(jobs().topLevelItem(0));
    f.DeleteSelected();
    ASSERT_LT(main.FCount, before);
    EXPECT_EQ(ondisk(), main.FCount);
    // Cleared: saved at once.
    ClearJobsArchive(ArchiveOwner());
    EXPECT_EQ(ondisk(), 0);
    f.close();
    main.FLoaded = false;
}

} // namespace jobsarchive_ui_test
