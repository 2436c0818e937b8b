/*
 * Drives the whole main window the way a user does, through its menu actions, buttons, edits and
 * dialogs, and checks what the views, the status line and the written files hold afterwards. Each
 * case gets a fresh form and a user directory of its own; a file comes in mostly through the real
 * file dialog, and the checks then read CurrentMolecule(), which the fixture ties to the form's
 * own molecule. The Coord view cases rest on one sequence: enter the view, pick unit and format,
 * write or edit the text, then leave it, since leaving is when the text is read back. Options is
 * shared by the whole process, so the cases that change it set it again before they end.
 */
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"
#include "real_input.h"

#include "../main_window_test_helpers.h"
#include "explorer/ui/results_tree_window.h"
#include "modal_answers.h"
#include "molecule/atom_lines.h"
#include "mainwindow/ui/save_menu.h"
#include "results/options.h"
#include "mainwindow/ui/options_form.h"
#include "mainwindow/ui/picture_widget.h"
#include "results/ui/source_view.h"
#include "mainwindow/coordinate_formats.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "test_data.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include "platform/event_pump.h"
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QToolButton>

#include <fstream>
#include <sstream>
#include <tuple>

namespace {

class MainFormTest : public ::testing::Test {
protected:
    // The scope member exists before SetUp runs, so the form is already created inside the test's
    // own user directory.
    void SetUp() override {
        form = mwtest::ShowFreshMainForm();
        water = scope.dir() / "water.xyz";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before a test opens it. The count and title lines are the two that XYZ
        // wants ahead of the atoms.
        std::ofstream(water) << "3\nwater\n" << mwtest::kWater;
    }
    // Destroying the form here, and not with the fixture's members, makes it go while the user
    // directory still stands. Its destroyed signal also ends the installed molecule. The quiet
    // flag was raised by ShowFreshMainForm and would otherwise stay up for later tests.
    void TearDown() override {
        form.reset();
        qv::GetHeadlessNotifier().quiet = false;
    }
    // The events are handled once more after the dialog has been answered, so that updates the
    // opening has queued are done before the caller looks at the widgets.
    void OpenThroughMenu(const std::filesystem::path& p) {
        mwtest::OpenThroughFileMenu(*form, p);
        QApplication::processEvents();
    }
    // Declared ahead of the form, hence constructed before it and destroyed after it.
    mwtest::UserDirScope scope{"mainform_user"};
    std::unique_ptr<TMainForm> form;
    std::filesystem::path water;
};

TEST_F(MainFormTest, CaptionBeforeAndAfterOpeningThroughTheMenu) {
    // With no file open the brackets are empty; after the opening the full path stands in their
    // place.
    EXPECT_EQ(form->windowTitle(), "[] - Quorvanta");
    OpenThroughMenu(water);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(form->windowTitle().toStdString(), water.string() + " - Quorvanta");
    // An XYZ file has no Abstract view.
    EXPECT_TRUE(form->ModeButton(vmImage)->isEnabled());
    EXPECT_FALSE(form->ModeButton(vmAbstract)->isEnabled());
    EXPECT_TRUE(form->ModeButton(vmSource)->isEnabled());
    EXPECT_TRUE(form->ModeButton(vmCoord)->isEnabled());
    // The combined view needs an abstract as well, so it is off together with the plain Abstract
    // button.
    EXPECT_FALSE(form->ModeButton(vmImageAbstract)->isEnabled());
    // The picture shows a frame of its own size.
    EXPECT_EQ(form->Picture()->Frame().size(), form->Picture()->size());
}

// "Save .sdf file" writes the job whose node is chosen in the results tree, not the first job:
// the atoms of job 3's structure of a run of water at several geometries.
TEST_F(MainFormTest, SdfFileHoldsTheJobChosenInTheResultsTree) {
    const char* rel = "psi4/psi4__tests--scf4--output.ref";
    QV_REQUIRE_TESTDATA(rel);
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(rel).string()));
    Tresultdataform* w = resultdataform();
    ASSERT_NE(w, nullptr);
    TTreeNode* chosen = nullptr;
    // Main nodes carry the job number counted from 0, so 2 is the third job. The test of chosen
    // keeps the first match, and the test of Data comes before Kind() because a node may have
    // none.
    for (TTreeNode* n : w->Tree.Nodes())
        if (!chosen && n->Data && n->Data->Kind() == TNodeKind::Main && n->Data->fjobnum == 2) chosen = n;
    ASSERT_NE(chosen, nullptr);
    w->ClickNode(chosen);
    const std::filesystem::path sdf = scope.dir() / "chosen.sdf";
    // The answers stand in the order in which the dialogs come up: first the save form, accepted
    // as it is, then the file dialog. The answerer has to be alive when the action is chosen,
    // because Choose returns only after both dialogs have closed.
    qvtest::TModalAnswerer answerer({qvtest::Answer<TSaveMFJForm>([](TSaveMFJForm& d) { d.SaveButton->click(); }),
                                     qvtest::PickFile(sdf)});
    EXPECT_TRUE(qvtest::Choose(form->Action("Savesdffile1")));
    std::ifstream in(sdf);
    std::vector<std::string> lines;
    // Cuts a trailing carriage return, so files with either line ending compare alike: for "ab\r"
    // the last other character is at 1 and substr(0, 2) gives "ab". For an empty line
    // find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves the line empty.
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find_last_not_of("\r") + 1));
    // Four lines come before the atoms and water has three, so index 6 is the highest one read
    // below.
    ASSERT_GE(lines.size(), 7u);
    // The atom lines: x, y and z of each atom as written (four decimals).
    auto coords = [](const TStepGeometry& g, int i) {
        return FixedToStr(g.GetVect(i).x, 4) + " " + FixedToStr(g.GetVect(i).y, 4) + " " + FixedToStr(g.GetVect(i).z, 4);
    };
    auto written = [&](int i) {
        std::istringstream words(lines[static_cast<size_t>(4 + i)]);
        std::string x, y, z;
        words >> x >> y >> z;
        return x + " " + y + " " + z;
    };
    const TResultData& results = form->Core.Doc.Results;
    EXPECT_EQ(lines[0], results.Job(2)->fname);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(written(i), coords(*results.Job(2)->GetMainGeometry(), i)) << "atom " << i + 1;
    // Job 1's structure is another.
    bool other = false;
    // Guards the test itself: if jobs 0 and 2 had the same geometry, the comparison above could
    // not tell which of them was saved. One differing atom is enough.
    for (int i = 0; i < 3; ++i) other = other || written(i) != coords(*results.Job(0)->GetMainGeometry(), i);
    EXPECT_TRUE(other);
}

TEST_F(MainFormTest, RecentFilesMenuAndReopen) {
    OpenThroughMenu(water);
    form->RebuildReopenMenu();
    // The user directory is new, so the file just opened is the only entry.
    ASSERT_EQ(form->ReopenMenu()->actions().size(), 1);
    // Qt shows what follows the tab of a menu text in the shortcut column, so the formula and the
    // key stand to the right of the path.
    EXPECT_EQ(form->ReopenMenu()->actions()[0]->text().toStdString(), water.string() + "\t[H2O]   Ctrl+R");
    // Clearing first makes sure that the three atoms found at the end come from reading the file
    // again and not from a molecule that was still there.
    EXPECT_TRUE(qvtest::Choose(form->Action("Clear1")));
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
    EXPECT_FALSE(form->ModeButton(vmSource)->isEnabled());
    EXPECT_TRUE(qvtest::Choose(form->Action("ReOpenAction")));
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
}

TEST_F(MainFormTest, CoordViewEditIsReadBackWithUndo) {
    OpenThroughMenu(water);
    EXPECT_TRUE(qvtest::Choose(form->Action("CoordModeAction")));
    EXPECT_TRUE(form->CoordMemo()->isVisible());
    QString text = form->CoordMemo()->toPlainText();
    // The Standard text has no header, just one line for each atom.
    ASSERT_EQ(text.split('\n').size(), 3);
    // The last z is 0.6877 where the opened molecule has 0.5877; this one number is followed
    // through the reading back and the undo. Nothing reaches the molecule until the view is left
    // by the action below.
    form->CoordMemo()->setPlainText("O 0 0 0\nH 0.7591 0 0.5877\nH -0.7591 0 0.6877");
    EXPECT_TRUE(qvtest::Choose(form->Action("ImageModeAction")));
    EXPECT_NEAR(CurrentMolecule().atoms[2]->pos.z, 0.6877, 1e-9);
    EXPECT_EQ(form->StatusLabel()->text(), "Text converted to molecular coordinates");
    EXPECT_TRUE(qvtest::Choose(form->Action("Undo1")));
    EXPECT_NEAR(CurrentMolecule().atoms[2]->pos.z, 0.5877, 1e-6);
    // Formats other than the first two are not read back: an edit says so, a text left as
    // written says nothing (the status line keeps what it said).
    const QString undone = form->StatusLabel()->text();
    EXPECT_TRUE(undone.startsWith("Modification undone")) << undone.toStdString();
    EXPECT_TRUE(qvtest::Choose(form->Action("CoordModeAction")));
    // Setting the format does not fill the view by itself here; ShowCoordInCurFormat writes the
    // text, and that written text is what a later edit is measured against.
    form->SetCurCoordFormat(4);
    form->ShowCoordInCurFormat();
    EXPECT_TRUE(form->CoordMemo()->toPlainText().startsWith("3\nsymmetry c1"));
    EXPECT_TRUE(qvtest::Choose(form->Action("ImageModeAction")));
    EXPECT_EQ(form->StatusLabel()->text(), undone);
    EXPECT_TRUE(qvtest::Choose(form->Action("CoordModeAction")));
    // The pattern has to match the nine decimals of this format exactly. Were nothing replaced,
    // the text would count as unedited and the refusal expected below would not come.
    form->CoordMemo()->setPlainText(form->CoordMemo()->toPlainText().replace("0.587700000", "0.687700000"));
    EXPECT_TRUE(qvtest::Choose(form->Action("ImageModeAction")));
    EXPECT_EQ(form->StatusLabel()->text(),
              "The coordinates can be converted into structure only in the first coords format.");
    EXPECT_NEAR(CurrentMolecule().atoms[2]->pos.z, 0.5877, 1e-6);
    // The unit list goes back to the Standard format.
    EXPECT_TRUE(qvtest::Choose(form->Action("CoordModeAction")));
    form->SetCurCoordFormat(5);
    form->CoordsTypeList()->setCurrentIndex(1);
    // setCurrentIndex called from code does not emit activated, which Qt sends for a user's choice
    // only, so the signal is emitted by hand. Choosing the unit is then what takes the format from
    // 5 back to 0.
    emit form->CoordsTypeList()->activated(1);
    EXPECT_EQ(form->CoordFormat(), 0);
}

// The ORCA format writes the charge and multiplicity of the job shown: the cation doublet of a
// Gaussian job as "1 2", a plain XYZ file as a neutral singlet.
TEST_F(MainFormTest, OrcaCoordinatesCarryTheJobsChargeAndMultiplicity) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian09--dvb_un_sp.log");
    OpenThroughMenu(qvtest::TestDataFile("gaussian/cclib__basicGaussian09--dvb_un_sp.log"));
    ASSERT_EQ(CurrentMolecule().AtomsCount, 20);
    EXPECT_TRUE(qvtest::Choose(form->Action("CoordModeAction")));
    form->SetCurCoordFormat(9);
    form->ShowCoordInCurFormat();
    QStringList lines = form->CoordMemo()->toPlainText().split('\n');
    EXPECT_EQ(lines.front().toStdString(), "* xyz 1 2");
    // The header line, 20 atoms and the closing line of the block make 22.
    EXPECT_EQ(lines.size(), 22);
    EXPECT_TRUE(qvtest::Choose(form->Action("ImageModeAction")));
    OpenThroughMenu(water);
    EXPECT_TRUE(qvtest::Choose(form->Action("CoordModeAction")));
    // Format 9 is still in force: the view was left and another file opened in between, but the
    // format is not set again. Only the charge and multiplicity change with the file.
    form->ShowCoordInCurFormat();
    EXPECT_EQ(form->CoordMemo()->toPlainText().split(QChar(0x0a)).front().toStdString(), "* xyz 0 1");
}

// The atoms and places of the shown molecule, and which atoms the user hid.
std::vector<std::tuple<int, double, double, double, bool>> ShownAtoms() {
    // The values are copied, so a list taken earlier can still be compared after the molecule has
    // changed or been replaced. The places are compared exactly: a round trip through a text of
    // few decimals would show up as a difference.
    std::vector<std::tuple<int, double, double, double, bool>> a;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        const TAtom& t = *CurrentMolecule().atoms[i];
        a.emplace_back(t.typ, t.pos.x, t.pos.y, t.pos.z, t.FHide);
    }
    return a;
}

// Leaving the Coord view without an edit changes nothing and says nothing, visit after visit, in
// every format and unit, hidden atoms included; "Bohrs" stays chosen when another file opens in the
// view, which then shows that file's molecule.
TEST_F(MainFormTest, CoordViewLeftWithoutAnEditChangesNothing) {
    const char* protein = "pdb/chemfiles__hemo.pdb";
    const char* cation = "gaussian/cclib__basicGaussian09--dvb_un_sp.log";
    QV_REQUIRE_TESTDATA(protein);
    QV_REQUIRE_TESTDATA(cation);
    OpenThroughMenu(qvtest::TestDataFile(protein));
    // Hides atoms 0, 7, 14 and so on. A molecule rebuilt from the text would lose these marks,
    // which the comparison of ShownAtoms() would catch.
    for (int i = 0; i < CurrentMolecule().AtomsCount; i += 7) CurrentMolecule().atoms[i]->FHide = true;
    const auto atoms = ShownAtoms();
    // The number of undo steps is compared at the end, since a needless conversion could leave the
    // places alike and still add a step.
    const int undo = CurrentMolecule().CurMolState.MolLog.FCoordsCount;
    const std::string status = form->StatusLabel()->text().toStdString();
    for (int visit = 0; visit < 2; ++visit)
        for (const int unit : {1, 0})
            for (int format = 0; format < 10; ++format) {
                // Two visits, two units and ten formats make 40 rounds; the trace names the round
                // in which a check failed.
                SCOPED_TRACE(testing::Message() << "format " << format << " unit " << unit << " visit " << visit);
                EXPECT_TRUE(qvtest::Choose(form->Action("CoordModeAction")));
                form->CoordsTypeList()->setCurrentIndex(unit);
                emit form->CoordsTypeList()->activated(unit);
                form->SetCurCoordFormat(format);
                form->ShowCoordInCurFormat();
                EXPECT_TRUE(qvtest::Choose(form->Action("ImageModeAction")));
                EXPECT_EQ(form->StatusLabel()->text().toStdString(), status) << "the status line keeps what it said";
                // Stops at the first change, as the later rounds would only repeat it. Comparing
                // inside ASSERT_TRUE also keeps the thousands of atoms out of the failure message.
                ASSERT_TRUE(ShownAtoms() == atoms);
            }
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCoordsCount, undo);

    EXPECT_TRUE(qvtest::Choose(form->Action("CoordModeAction")));
    form->CoordsTypeList()->setCurrentIndex(1);
    emit form->CoordsTypeList()->activated(1);
    form->SetCurCoordFormat(1);
    form->ShowCoordInCurFormat();
    // The file is opened while the Coord view is showing, so the view has to refill itself, with
    // the unit kept from before.
    OpenThroughMenu(qvtest::TestDataFile(cation));
    ASSERT_EQ(CurrentMolecule().AtomsCount, 20);
    EXPECT_EQ(form->CoordsTypeList()->currentIndex(), 1);
    EXPECT_EQ(form->CoordMemo()->toPlainText().split('\n').size(), 20);
    const auto opened = ShownAtoms();
    EXPECT_TRUE(qvtest::Choose(form->Action("ImageModeAction")));
    // If the shown bohr numbers were read back as angstroms, each place would grow by a factor of
    // about 1.89; the exact comparison also catches mere rounding.
    EXPECT_TRUE(ShownAtoms() == opened);
}

// The item of the "Coords format" menu named so.
QAction* CoordFormatItem(TMainForm& form, const char* name) {
    // Searches the form's children at all depths and compares the full caption. The first match is
    // returned; a name that is not found fails the test and gives null.
    for (QAction* a : form.findChildren<QAction*>())
        if (a->text() == name) return a;
    ADD_FAILURE() << "no item " << name;
    return nullptr;
}

// With "Bohrs" chosen, the unit box applies to the Standard text; a format written in its own unit
// (the 12-digit one in angstrom) disables it, its hint naming the unit, and a pasted text, read in
// the unit chosen, enables it again. An edited text of a format not read back is refused in words.
TEST_F(MainFormTest, CoordUnitBoxAppliesToTheTextShownOrNamesItsUnit) {
    OpenThroughMenu(water);
    EXPECT_TRUE(qvtest::Choose(form->Action("CoordModeAction")));
    QComboBox& unit = *form->CoordsTypeList();
    unit.setCurrentIndex(1);
    emit unit.activated(1);
    EXPECT_TRUE(unit.isEnabled());
    EXPECT_TRUE(unit.toolTip().isEmpty());
    EXPECT_TRUE(qvtest::Choose(CoordFormatItem(*form, "Same with 12-digit coordinates")));
    EXPECT_FALSE(unit.isEnabled());
    EXPECT_EQ(unit.toolTip().toStdString(),
              "The unit applies to the Standard format only; this format is written in angstroms.");
    // The number is the one in angstroms, although "Bohrs" is still chosen; in bohrs it would be
    // about 1.4345.
    EXPECT_TRUE(form->CoordMemo()->toPlainText().contains("0.759100000000")) << form->CoordMemo()->toPlainText().toStdString();
    EXPECT_TRUE(qvtest::Choose(CoordFormatItem(*form, "Turbomole format")));
    EXPECT_TRUE(unit.toolTip().endsWith("bohrs."));
    // Two atoms, unlike the three of the open molecule, so that it can be told at the end whether
    // this text was ever taken in.
    QApplication::clipboard()->setText("O 0 0 0\nH 0 0 1.8\n");
    QWidget* paste = form->findChild<QWidget*>("CoordPasteButton");
    ASSERT_NE(paste, nullptr);
    QTest::mouseClick(paste, Qt::LeftButton);
    EXPECT_TRUE(unit.isEnabled());
    EXPECT_TRUE(qvtest::Choose(CoordFormatItem(*form, "Gamess-US input (unique atoms)")));
    form->CoordMemo()->appendPlainText("edited");
    EXPECT_TRUE(qvtest::Choose(form->Action("ImageModeAction")));
    EXPECT_EQ(form->StatusLabel()->text().toStdString(), CoordCantConvertText);
    // Three and not two: neither the pasted text nor the refused edit has reached the molecule.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
}

TEST_F(MainFormTest, ImageAbstractModeShowsTheAbstractBelowThePicture) {
    OpenThroughMenu(water);
    EXPECT_TRUE(qvtest::Choose(form->Action("ImAbsModeAction"))); // Alt+5 acts whatever the button state
    // The layout has to run before the height of the memo can be read.
    QApplication::processEvents();
    EXPECT_TRUE(form->Picture()->isVisible());
    EXPECT_TRUE(form->ConspectMemo()->isVisible());
    EXPECT_NEAR(form->ConspectMemo()->height(), 130, 8);
}

TEST_F(MainFormTest, SourceViewHighlightsAndSearch) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    OpenThroughMenu(qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_ir.out"));
    EXPECT_TRUE(form->ModeButton(vmAbstract)->isEnabled());
    EXPECT_FALSE(form->ConspectMemo()->toPlainText().isEmpty());
    EXPECT_TRUE(qvtest::Choose(form->Action("SourceModeAction")));
    TSourceView* v = form->SourceMemo();
    ASSERT_GT(v->LineCount(), 1000);
    EXPECT_LT(v->PaintedLines() + 0, v->LineCount()); // only visible lines are painted
    int blue = 0;
    // Adding up the flags counts the highlighted lines, as true adds 1.
    for (bool b : form->Core.FTempSourceListSelLines) blue += b;
    EXPECT_GT(blue, 0);
    form->SearchEdit()->setText("frequencies --");
    form->SearchFromBeginningClick();
    TTextSpan s = v->Selection();
    ASSERT_TRUE(s.found);
    std::string line(v->Line(s.start.line));
    // The hit is lowered before comparing because the search ignores case: the typed text is in
    // small letters, whatever the file has. The count of 14 is the length of the searched text.
    EXPECT_EQ(QString::fromStdString(line.substr(static_cast<size_t>(s.start.col), 14)).toLower(), "frequencies --");
    form->SearchDownClick();
    EXPECT_GT(v->Selection().start.line, s.start.line);
    // The search goes on from the current hit, so one step down and one step up must end on the
    // first hit again.
    form->SearchUpClick();
    EXPECT_EQ(v->Selection().start.line, s.start.line);
    EXPECT_EQ(form->CaretLabel()->text(), QString("(%1;%2)").arg(s.start.col + 15).arg(s.start.line + 1));
    // Leaving for the picture and coming back keeps the view.
    EXPECT_TRUE(qvtest::Choose(form->Action("ImageModeAction")));
    EXPECT_TRUE(qvtest::Choose(form->Action("SourceModeAction")));
    EXPECT_EQ(v->Selection().start.line, s.start.line);
}

TEST_F(MainFormTest, WindowSizedFromTheScreen) {
    form->WatchWindowsPosition();
    QRect g = form->screen()->availableGeometry();
    // The expected size comes from the free function of the same name, fed with the same screen
    // area, so the test holds on a screen of any size.
    TWindowRect r = WatchWindowsPosition(g.width(), g.height(), 300);
    EXPECT_EQ(form->geometry().width(), r.Width);
    EXPECT_EQ(form->geometry().height(), r.Height);
}

TEST_F(MainFormTest, PreferencesTrackScaleAndThreshold) {
    // The slider value expected below holds for the shipped defaults only, so they are set first,
    // and again at the end for the tests that follow.
    Options.SetShippedDefaults();
    Toptionsform* f = OptionsForm();
    f->UpdateComponents();
    EXPECT_EQ(f->msangstremsaddtrack->value(), 25);
    f->msangstremsaddtrack->setValue(50);
    // An empty field is valid input with a meaning of its own: here it becomes the "not set"
    // value, which UpdateComponents shows as empty again. For the manual cut threshold an empty
    // field gives 0.3.
    f->GamBondThresholdEdit->setText("");
    // A decimal comma is accepted like a point: "0,25" becomes 0.25.
    f->DistAutoCutThreshold->setText("0,25");
    f->DistManualCutThreshold->setText("");
    f->ApplyChanges();
    EXPECT_DOUBLE_EQ(Options.msangstremsadd, 0.03);
    EXPECT_DOUBLE_EQ(Options.BondOrderThreshold, BondOrderThresholdNotSet);
    EXPECT_DOUBLE_EQ(Options.CutCoordsCifTheshold, 0.25);
    EXPECT_DOUBLE_EQ(Options.CutCoordsCifBigThreshold, 0.3);
    f->UpdateComponents();
    EXPECT_TRUE(f->GamBondThresholdEdit->text().isEmpty());
    Options.SetShippedDefaults();
}

} // namespace

namespace {

TEST_F(MainFormTest, WhileALoopPumpsEventsMenusPictureAndOpeningAreRefused) {
    OpenThroughMenu(water);
    {
        // The form counts as busy for as long as the guard lives; the block ends it before the
        // last check.
        qv::BusyGuard busy;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // True tells Qt that the filter has consumed the event, so the picture never sees the
        // press.
        EXPECT_TRUE(form->eventFilter(form->Picture(), &press));
        EXPECT_FALSE(form->Core.OpenFile(water.string()));
        // The action itself still fires, so its result says nothing about the refusal; the atom
        // count on the next line does.
        EXPECT_TRUE(qvtest::Choose(form->Action("Clear1")));
        EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    }
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The same press with the guard gone: false lets it through to the picture.
    EXPECT_FALSE(form->eventFilter(form->Picture(), &press));
}

} // namespace

#include "mainwindow/ui/save_picture_dialog.h"
#include "render/picture_files.h"
#include "installed_molecule.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

TEST_F(MainFormTest, SavePictureWritesTheChosenKindAndSize) {
    OpenThroughMenu(water);
    TSavepicturedialog* d = &Savepicturedialog(*form, form->Core.Picture, form->Core.Scene, form->Core.Doc.Molecule, form->Core.Doc.Results);
    d->picwidthedit->setText("320");
    d->picheightedit->setText("200");
    // With this box off the decoded picture has exactly the width and height typed above.
    d->cutpiccheck->setChecked(false);
    d->Types[1]->setChecked(true);
    auto jpg = scope.dir() / "p.jpg";
    ASSERT_TRUE(d->SaveTo(jpg.string()));
    std::ifstream f(jpg, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    TBitmap32 b;
    ASSERT_TRUE(DecodeJpeg(bytes, b));
    EXPECT_EQ(b.width, 320);
    EXPECT_EQ(b.height, 200);
    // The name has no extension, so the kind can come from the chosen button only. These three are
    // checked just for having some content.
    for (int t : {0, 2, 3}) {
        d->Types[t]->setChecked(true);
        auto p = scope.dir() / ("p" + std::to_string(t));
        ASSERT_TRUE(d->SaveTo(p.string()));
        EXPECT_GT(std::filesystem::file_size(p), 100u);
    }
    // A width of zero is refused, and SaveTo reports it by returning false.
    d->picwidthedit->setText("0");
    EXPECT_FALSE(d->SaveTo((scope.dir() / "zero.jpg").string()));
}

} // namespace

namespace {

TEST_F(MainFormTest, FinePictureArmedOnlyWhenTheOptionAsks) {
    // Switched off before the opening, because opening a file draws the picture and could arm the
    // fine one.
    Options.AutoDrawFine = false;
    OpenThroughMenu(water);
    EXPECT_FALSE(form->DrawFinePending());
    Options.AutoDrawFine = true;
    // The fine picture is armed by a change of the picture, not by the option: the camera has to
    // turn and TakeChanges has to handle it.
    mwtest::TurnCamera(form->Core.Picture);
    form->Core.TakeChanges();
    EXPECT_TRUE(form->DrawFinePending());
    form->CancelDrawFine();
    EXPECT_FALSE(form->DrawFinePending());
    Options.AutoDrawFine = false;
}

} // namespace
