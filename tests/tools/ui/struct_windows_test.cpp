// The small windows of the structure commands offscreen: texts, selection by numbers and by
// range, pickers confirmed with Enter, the inertia and radii windows and the residue divider.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

#include "test_data.h"
#include "foundation/line_list.h"
#include "foundation/ui/table_grid.h"
#include "molecule/bond_table_source.h"
#include "molecule/builtin_data.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "platform/process_runner.h"
#include "recording_runner.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/shown_vectors.h"
#include "tools/reference_scan.h"
#include "results/file_kind.h"
#include "results/result_data.h"
#include "tools/ui/molecule_parameters_form.h"
#include "tools/ui/residues_form.h"
#include "tools/ui/selection_windows.h"
#include "modal_answers.h"
#include "tools/ui/style_pickers.h"
#include "tools/ui/text_windows.h"
#include "installed_picture.h"
#include "installed_molecule.h"

namespace {

void UseBondTable() {
    std::string err;
    // The table is read first and finished afterwards, since the second call works on what the
    // first has put into PossibleBondsData.
    ReadBondsSourceText(BuiltinBondsSourceText(), PossibleBondsData, err);
    FinishPossibleBondsData();
}

// The current molecule from "symbol x y z" lines.
void SetCurrent(const std::vector<std::string>& lines) {
    // The table has to be in place before CountBonds looks for bonds below.
    UseBondTable();
    InitCurrentMolecule();
    TMolData m;
    m.ReadFromStrings(lines, false, false);
    m.CountBonds(false, true, false);
    CurrentMolecule().ApplyMolData(m);
}

// Presses a key in the modal dialog once it is shown.
void PressWhenShown(QWidget* focus, Qt::Key key) {
    // A zero timer fires once an event loop runs, and the loop that runs next is the dialog's own.
    // So this is called before the blocking call that opens the dialog; called after it, the key
    // would come too late and the test would hang.
    QTimer::singleShot(0, focus, [focus, key] { QTest::keyClick(focus, key); });
}

TEST(StructWindows, TextAndValueWindows) {
    TTextOutForm& t = TextOutForm();
    t.ShowTextWithHelpButton({"a", "b"}, 500, 400, "https://example.org/help/x.html");
    EXPECT_EQ(t.Memo1->toPlainText(), "a\nb");
    EXPECT_FALSE(t.HelpButton->isHidden());
    EXPECT_EQ(t.FHelpURL, "https://example.org/help/x.html");
    EXPECT_EQ(t.windowTitle(), "Quorvanta");
    // The same window is reused, so a text without a help address must hide the button the
    // previous text had shown.
    t.ShowText({"c"}, 300, 200);
    EXPECT_TRUE(t.HelpButton->isHidden());
    t.Button1->click();
    EXPECT_FALSE(t.isVisible());

    TShowValueForm& v = ShowValueForm();
    v.ShowValue(1.0 / 3, "Collision diameter");
    EXPECT_EQ(v.windowTitle(), "Collision diameter");
    // 15 significant digits; the clipboard below must get the same text as the field.
    EXPECT_EQ(v.ValueEdit->text(), "0.333333333333333");
    v.Button1->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "0.333333333333333");
    v.hide();
}

TEST(StructWindows, ReferencesInBrackets) {
    const auto refs = FindBracketRefs("a [1] b [2,3] c [4");
    // The third bracket "[4" is never closed and so is no reference.
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].text, "1");
    // Positions count from 1: in "a [1]" the opening bracket is character 3 and the closing one
    // character 5.
    EXPECT_EQ(refs[0].refbrbeg, 3);
    EXPECT_EQ(refs[0].refbrlast, 5);
    EXPECT_EQ(refs[1].text, "2,3");
    // A reference runs from the first "[" to the nearest "]", so an inner opening bracket becomes
    // part of the text.
    EXPECT_EQ(FindBracketRefs("x [a [b] c]")[0].text, "a [b");
    TRefManagerForm& r = RefManagerForm();
    r.ManuscriptMemo->setPlainText("a [1] b [2,3] c [4\nnext [5]");
    r.Button3->click();
    // "1", "2,3" and "5". The open "[4" must not run on into the next line, where it would swallow
    // "[5]".
    ASSERT_EQ(r.CoincList->count(), 3);
    EXPECT_EQ(r.CoincList->item(2)->text(), "5");
    EXPECT_EQ(r.ManuscriptMemo->toPlainText(), "a [1] b [2,3] c [4\nnext [5]");
}

TEST(StructWindows, AtomNumbersWindowSelectsByModes) {
    qv::GetHeadlessNotifier().quiet = true;
    SetCurrent({"C 0 0 0", "C 5 0 0", "C 10 0 0", "C 15 0 0"});
    TShowEditNumsOfSelAtomsForm& f = ShowEditNumsOfSelAtomsForm();
    CurrentMolecule().selected.DeselectAll();
    // Atoms are selected in the order 3, 1, yet the window lists them ascending and counted from
    // 1: "2", "4".
    CurrentMolecule().AddSelected(3, true, false);
    CurrentMolecule().AddSelected(1, true, false);
    f.Proceed(CurrentMolecule());
    EXPECT_EQ(f.AtomsMemo->toPlainText(), "2\n4");
    // The list holds numbers from 1 as typed, before and after hold indexes from 0 in selection
    // order. In the inverse case atom 0 is selected and "1\n2" names atoms 0 and 1, so 0 drops out
    // and 1 comes in.
    const struct {
        std::vector<int> before;
        QString list;
        int mode;
        std::vector<int> after;
    } cases[] = {
        {{}, "3\n3\n 1 \n", 1, {2, 0}},         // duplicates count once
        {{1, 2}, "", 0, {}},                     // make only: nothing
        {{3, 0, 2}, "1\n4\n9\n0", 4, {3, 0}},    // keep, in selection order; 9 and 0 ignored
        {{0}, "1\n2", 3, {1}},                   // inverse
        {{0, 1}, "2", 2, {0}},                   // deselect
    };
    for (const auto& c : cases) {
        CurrentMolecule().selected.DeselectAll();
        // The order of these calls matters, because the result is compared as a sequence and the
        // keep mode preserves it.
        for (int a : c.before) CurrentMolecule().AddSelected(a, true, false);
        f.AtomsMemo->setPlainText(c.list);
        f.SelModeCombo->setCurrentIndex(c.mode);
        f.Button1->click();
        EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), c.after) << c.list.toStdString();
    }
    CurrentMolecule().selected.DeselectAll();
    CurrentMolecule().AddSelected(0, true, false);
    // Line "2" alone would move the selection to atom 1. Since it stays at atom 0, all lines have
    // to be read before the selection is touched.
    f.AtomsMemo->setPlainText("2\nx");
    f.SelModeCombo->setCurrentIndex(0);
    f.Button1->click();
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), std::vector<int>({0})) << "a bad line changes nothing";
    f.hide();
}

TEST(StructWindows, RangeFieldsAndDialog) {
    // An empty field or a lone "-" means no limit. The second argument tells which end is asked
    // for: true gives -1e50 for a lower limit, false gives 1e50 for an upper one.
    EXPECT_EQ(DoExtractVal("-", true), -1e50);
    EXPECT_EQ(DoExtractVal(" ", false), 1e50);
    EXPECT_EQ(DoExtractVal(" -1.5 ", true), -1.5);
    EXPECT_ANY_THROW(DoExtractVal("abc", true));
    qv::GetHeadlessNotifier().quiet = true;
    TChooseCoordsRangeForm& f = ChooseCoordsRangeForm();
    f.XFromEdit->setText("1");
    f.XToEdit->setText("2");
    // 7 appears in no field, so a value still at 7 was not written by the dialog.
    double v[6] = {7, 7, 7, 7, 7, 7};
    PressWhenShown(f.XToEdit, Qt::Key_Return);
    ASSERT_TRUE(f.DoGetRange(v[0], v[1], v[2], v[3], v[4], v[5]));
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    // The Y and Z fields are left blank, so v[2], the lower Y limit, and v[5], the upper Z limit,
    // come back as open ends.
    EXPECT_EQ(v[2], -1e50);
    EXPECT_EQ(v[5], 1e50);
    PressWhenShown(f.XToEdit, Qt::Key_Escape);
    // The first call wrote 1 here. Set back to 7, it shows whether Escape leaves the caller's
    // values alone.
    v[0] = 7;
    EXPECT_FALSE(f.DoGetRange(v[0], v[1], v[2], v[3], v[4], v[5]));
    EXPECT_EQ(v[0], 7);
    f.XToEdit->setText("b");
    // Text that is no number, which makes DoExtractVal throw, is reported here as false.
    EXPECT_FALSE(f.ApplyFields());
}

TEST(StructWindows, PickersTakeEnterAsOk) {
    TChooseAngMultForRotForm& a = ChooseAngMultForRotForm();
    // Picking an n-fold axis fills in 360 / n degrees and n - 1 repeats: 6 gives 60 and 5, 7 gives
    // 51.43 and 6. The starting position is the one not counted.
    a.nmenuclick(6);
    EXPECT_EQ(a.AngEdit->text(), "60");
    EXPECT_EQ(a.MultEdit->text(), "5");
    a.nmenuclick(7);
    EXPECT_EQ(a.AngEdit->text(), "51.4285714285714");
    EXPECT_EQ(a.MultEdit->text(), "6");
    double ang = 0;
    int mult = 0;
    PressWhenShown(a.MultEdit, Qt::Key_Return);
    ASSERT_TRUE(a.GetAngMult(ang, mult));
    // Compared with 360 / 7 itself rather than with the 15 digits shown in the field.
    EXPECT_DOUBLE_EQ(ang, 360.0 / 7);
    EXPECT_EQ(mult, 6);
    PressWhenShown(a.MultEdit, Qt::Key_Escape);
    EXPECT_FALSE(a.GetAngMult(ang, mult));

    // Image size: Enter in a field confirms the typed size.
    TFormSizeEditForm& s = FormSizeEditForm();
    EXPECT_EQ(s.windowTitle(), "Image size");
    int w = 640, h = 480;
    // The text is typed when the dialog is already running, so filling the fields from w and h on
    // opening cannot overwrite it.
    QTimer::singleShot(0, &s, [&s] {
        s.HeightEdit->setText("700");
        QTest::keyClick(s.HeightEdit, Qt::Key_Return);
    });
    ASSERT_TRUE(s.EditSize(w, h));
    // The width was not typed, so it has to return as the 640 passed in.
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 700);
    QTimer::singleShot(0, &s, [&s] {
        s.WidthEdit->setText("10");
        QTest::keyClick(s.WidthEdit, Qt::Key_Escape);
    });
    EXPECT_FALSE(s.EditSize(w, h));
    EXPECT_EQ(w, 640);
}

TEST(StructWindows, PlaneAndVectorStyles) {
    TShownVectors v;
    TChoosePlaneColorForm& p = ChoosePlaneColorForm();
    // No key press is waiting here: with nothing to edit the call must return false without
    // opening the dialog, or the test would hang.
    EXPECT_FALSE(p.EditPlanesStyles(v, -1)) << "no planes";
    for (int i = 0; i < 3; ++i) v.AddCustomNonStPlane(CurPicture(), Vector(0, 0, i), Vector(1, 0, i), Vector(1, 1, i), Vector(0, 1, i));
    // Only the last plane is marked. With index -1 the dialog takes its starting style from that
    // plane, and Enter gives it to all three, so 42 and 0.25 must reach planes 0 and 1 too.
    v.Plane(2).surf.shininess = 42;
    v.Plane(2).surf.diffuse.red = 0.25;
    PressWhenShown(p.TranspCheck, Qt::Key_Return);
    ASSERT_TRUE(p.EditPlanesStyles(v, -1));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v.Plane(i).surf.shininess, 42) << i;
        EXPECT_FLOAT_EQ(static_cast<float>(v.Plane(i).surf.diffuse.red), 0.25f) << i;
    }

    TChooseVectColorForm& c = ChooseVectColorForm();
    EXPECT_FALSE(c.EditVectors(v, -1)) << "no vectors";
    v.AddVector(CurPicture(), Vector(0, 0, 0), Vector(1, 0, 0), vtDispl);
    v.AddVector(CurPicture(), Vector(0, 0, 1), Vector(1, 0, 0), vtDispl);
    const std::string font0 = v.Vector(0).captionfont.name;
    QTimer::singleShot(0, &c, [&c] {
        // The font is set on the form directly, as if picked in a font dialog, before Escape
        // discards it.
        c.FCapFont = QFont("Some Other Font", 30);
        c.VectorWidthEdit->setText("0.3");
        QTest::keyClick(c.VectorWidthEdit, Qt::Key_Escape);
    });
    EXPECT_FALSE(c.EditVectors(v, 0));
    EXPECT_EQ(v.Vector(0).captionfont.name, font0) << "Cancel leaves even a new font unapplied";
    QTimer::singleShot(0, &c, [&c] {
        c.VectorWidthEdit->setText("0.3");
        c.ArrowTypeCombo->setCurrentIndex(2);
        QTest::keyClick(c.VectorWidthEdit, Qt::Key_Return);
    });
    // Index -1 edits all vectors together, so both must get the new width and arrow type.
    ASSERT_TRUE(c.EditVectors(v, -1));
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(v.Vector(i).styledata.width, 0.3);
        EXPECT_EQ(v.Vector(i).endtype, vetBothArrows);
    }
}

TEST(StructWindows, InertiaAndRadiiWindows) {
    TShowMomentOfInertiaForm& f = ShowMomentOfInertiaForm();
    TRotMatrix m = BlankMatrix();
    f.ShowPrAxesAndMomentsOfIn(Vector(1, 2, 3), m, Vector(0.5, 1.5, 2), false);
    // Cells takes the column first, then the row: the centre stands in one column with z in row 2.
    EXPECT_EQ(f.CentPosGrid->Cells(0, 2), "3");
    EXPECT_EQ(f.PrAxesGrid->Cells(0, 0), "1");
    EXPECT_EQ(f.PrAxesGrid->Cells(1, 0), "0");
    EXPECT_EQ(f.InertMomGrid->Cells(0, 1), "1.5");
    // A computed centre and rotation show Angstrom and direction-cosine decimals, no 15 digits.
    const double c = std::sqrt(0.5);
    // A turn by 45 degrees. ay and bx differ in sign, so a transposed table would be noticed:
    // column 1 of row 0 must show ay, -0.7071.
    m.ax = c, m.ay = -c, m.bx = c, m.by = c;
    f.ShowPrAxesAndMomentsOfIn(Vector(1.0 / 3, -2.0 / 3, 1e-7), m, Vector(0.5, 1.5, 2), false);
    EXPECT_EQ(f.CentPosGrid->Cells(0, 0), "0.3333");
    EXPECT_EQ(f.CentPosGrid->Cells(0, 1), "-0.6667");
    // 1e-7 vanishes at four decimals and must read "0", without an exponent or trailing zeros.
    EXPECT_EQ(f.CentPosGrid->Cells(0, 2), "0");
    EXPECT_EQ(f.PrAxesGrid->Cells(0, 0), "0.7071");
    EXPECT_EQ(f.PrAxesGrid->Cells(1, 0), "-0.7071");
    f.hide();

    // The radii window reads its source data from this folder, so it is set before the window
    // opens.
    qv::Paths::SetDataDir(qvtest::BuiltDataDir());
    SetCurrent({"C 0 0 0", "C 1.5 0 0"});
    QStringList lines;
    // Proceed blocks until its dialog closes, so the text is copied from inside the dialog, which
    // is then dismissed with reject.
    qvtest::TModalAnswerer answerer({qvtest::Answer<TChooseVanRadiiSourceForm>([&lines](TChooseVanRadiiSourceForm& r) {
        lines = r.AtomsMemo->toPlainText().split('\n');
        r.reject();
    })});
    ChooseVanRadiiSourceForm().Proceed(CurrentMolecule());
    EXPECT_EQ(answerer.Answered, 1);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "Source file (you can check the citation in it):");
    // The two carbons share one line: the radii are listed by element, not by atom.
    EXPECT_TRUE(lines[3].startsWith("C: "));
    qv::Paths::SetDataDir({});
}

// The parameters table lists the modes of the job selected in the results (one of five jobs has them).
TEST(StructWindows, ParametersTableListsTheModesOfTheSelectedJob) {
    const char* file = "gaussian/obabel__methane-pointgroup.g09";
    QV_REQUIRE_TESTDATA(file);
    TResultData data;
    const std::string path = qvtest::TestDataFile(file).string();
    data.ReadFromFile(path, WatchFileType(path));
    ASSERT_EQ(data.fjobscount, 5);
    SetCurrent({"C 0 0 0", "H 0.63 0.63 0.63"});
    TMolPropsForm& f = MolPropsForm();
    const auto modes = [&f] {
        int n = 0;
        // Starts below the header row. rfind with position 0 matches only a text that begins with
        // "W", and the comparison adds 1 or 0.
        for (int r = 1; r < f.OriginGrid1->RowCount(); ++r) n += f.OriginGrid1->Cells(0, r).rfind("W", 0) == 0;
        return n;
    };
    // -1 means no job is selected. Job 1 has the nine modes of methane: 3 * 5 atoms - 6 = 9.
    for (const auto& [selected, count] : {std::pair{-1, 0}, {0, 0}, {1, 9}}) {
        data.SelectedJob = selected;
        f.ShowCurParams(CurrentMolecule(), &data);
        EXPECT_EQ(modes(), count) << selected;
    }
    // The window follows the selection at each update.
    data.SelectedJob = 0;
    f.UpdateComponents();
    EXPECT_EQ(modes(), 0);
    // The results are a local of this test, so the shared window is shown once more without them
    // before it is hidden.
    f.ShowCurParams(CurrentMolecule());
    f.hide();
}

TEST(StructWindows, ResidueDividerOnTheWaterBox) {
    TEAnsiStringList list;
    list.LoadFromFile(qvtest::FixtureFile("waterbox61.xyz").string());
    std::vector<std::string> lines;
    // The first two lines of an xyz file are the atom count and a title, so the atoms start at
    // index 2.
    for (int i = 2; i < list.Count(); ++i) lines.push_back(list.Get(i));
    SetCurrent(lines);
    auto mol = CurrentMolecule().GetCurMolData();
    TDivideByResidForm& d = DivideByResidForm();
    d.Proceed(CurrentMolecule(), *mol);
    // All 61 molecules are water, so grouped by kind they make one line that ends with their
    // number.
    ASSERT_EQ(d.ResesList->count(), 1);
    EXPECT_TRUE(d.ResesList->item(0)->text().endsWith(" (61)"));
    // This view lists every residue by itself, hence 61 lines.
    d.ShowTypeCombo->setCurrentIndex(2);
    d.UpdateComponents();
    ASSERT_EQ(d.ResesList->count(), 61);
    d.ResesList->item(3)->setCheckState(Qt::Checked);
    // Checking one water selects its three atoms.
    EXPECT_EQ(CurrentMolecule().selected.selnum, 3);
    d.ResesList->item(5)->setCheckState(Qt::Checked);
    d.SpeedButton8->click(); // the interval 3..5
    EXPECT_EQ(CurrentMolecule().selected.selnum, 9);
    // The residues open in a new copy of this program.
    qvtest::RecordingRunner runner;
    qv::SetProcessRunner(&runner);
    const auto dir = qvtest::TempDir("divider");
    qv::Paths::SetCacheDir(dir);
    d.Button2->click();
    qv::SetProcessRunner(nullptr);
    ASSERT_EQ(runner.starts.size(), 1u);
    EXPECT_EQ(runner.starts[0].program, QApplication::applicationFilePath().toStdString());
    ASSERT_EQ(runner.starts[0].arguments.size(), 1u);
    TEAnsiStringList out;
    out.LoadFromFile(runner.starts[0].arguments[0]);
    // Each of the three waters is a frame of its own in the file: two heading lines and three
    // atoms make 5 lines.
    EXPECT_EQ(out.Count(), 3 * 5);
    qv::Paths::SetCacheDir({});
    // The main window closes it when the gross formula of this molecule changes.
    EXPECT_EQ(d.Molecule(), &CurrentMolecule());
    d.close();
    // A closed window must let go of the molecule, so that nobody follows the pointer later.
    EXPECT_EQ(d.Molecule(), nullptr);
}

} // namespace
