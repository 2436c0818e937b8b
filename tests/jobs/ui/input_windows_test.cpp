// The input windows offscreen: the basis-set window on the shipped library, the library
// editor, the Z-matrix builder mid-line and the Z-matrix view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_data.h"
#include "jobs/ui/basis_dialogs.h"
#include "jobs/ui/basis_set_window.h"
#include "jobs/ui/input_text_boxes.h"
#include "jobs/ui/zmatrix_builder_forms.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/chem_data.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "installed_molecule.h"
#include "modal_answers.h"

namespace {

// Builds water in the shared molecule with oxygen as atom 0 and the hydrogens as atoms 1 and 2.
// The builder test clicks atoms by these numbers and later reads atom 1, so the order of the
// AddAtom calls matters.
void UseWater() {
    EnsureChemDataReady();
    InitCurrentMolecule();
    CurrentMolecule().AddAtom(TVect{0, 0, 0.1173}, 8);
    CurrentMolecule().AddAtom(TVect{0, 0.7572, -0.4692}, 1);
    CurrentMolecule().AddAtom(TVect{0, -0.7572, -0.4692}, 1);
    CurrentMolecule().CountBonds(false);
    CurrentMolecule().AtomsChanged(true, "water");
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, so the save test checks existence separately.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh install: the shipped data of the build and an empty user folder.
struct FreshInstall {
    // The folder is made in the initializer list, before the body hands it to the process-wide
    // path settings. Keep the object alive while any window of the test reads or writes library
    // files.
    explicit FreshInstall(const std::string& name) : user(qvtest::TempDir(name)) {
        qv::Paths::SetDataDir(qvtest::BuiltDataDir());
        qv::Paths::SetUserDataDir(user);
    }
    ~FreshInstall() {
        qv::Paths::SetDataDir({});
        qv::Paths::SetUserDataDir({});
    }
    std::filesystem::path user;
};

// Does nothing unless the environment variable is set and not empty, so ordinary runs write no
// pictures.
void SaveShot(QWidget* w, const char* name) {
    const char* dir = std::getenv("QV_SCREENSHOT_DIR");
    if (dir && *dir) w->grab().save(QString::fromStdString(std::string(dir) + "/" + name));
}

} // namespace

TEST(InputWindows, BasisWindowOpensOnTheShippedLibrary) {
    FreshInstall install("basiswindow");
    UseWater();
    TSelBasisForm& f = SelBasisForm();
    f.ShowGaussData(CurrentMolecule());
    EXPECT_EQ(f.windowTitle(), "Basis set description for input file");
    EXPECT_FALSE(f.AddBuiltButton->isEnabled());
    // An ASSERT, because the rows picked below must exist: item() returns null past the end.
    ASSERT_EQ(f.SelBasisList->count(), 4);
    // The first set already applies to every row.
    EXPECT_TRUE(f.OutMemo->toPlainText().startsWith("#P PBEPBE/GEN OPT FREQ"));
    EXPECT_EQ(f.AtomTypesCheckList->item(0)->text(), "H : STO-3G");
    // Row 1 is 6-31G(d), the set the golden file was written with. The selection carries over into
    // multi-select mode below, where row 2, def2-SVP, is added to it.
    f.SelBasisList->setCurrentRow(1);
    std::ifstream golden(std::filesystem::path(qvtest::SourceDir()) / "tests/jobs/golden/water-gaussian.txt");
    std::stringstream g;
    g << golden.rdbuf();
    // The text is the file, down to the blank line that ends the basis section.
    EXPECT_EQ(f.OutMemo->toPlainText().toStdString(), g.str());
    // Several sets at once, then back to one.
    f.MultiSelectCheck->setChecked(true);
    f.BasisesCheckList->item(2)->setCheckState(Qt::Checked);
    // Ordered by shells: def2-SVP (S to D) before 6-31G(d) (combined SP to D) for oxygen.
    EXPECT_EQ(f.AtomTypesCheckList->item(1)->text(), "O : def2-SVP + 6-31G(d)");
    // Unchecked rows keep their sets.
    f.CheckRows(1);
    f.AtomTypesCheckList->item(1)->setCheckState(Qt::Checked);
    // Only the oxygen row takes this change, so oxygen drops to 6-31G(d) while hydrogen still has
    // both sets. Hydrogen lists them in the opposite order to oxygen, since the sorting is done
    // for each element.
    f.BasisesCheckList->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(f.AtomTypesCheckList->item(0)->text(), "H : 6-31G(d) + def2-SVP");
    EXPECT_EQ(f.AtomTypesCheckList->item(1)->text(), "O : 6-31G(d)");
    f.MultiSelectCheck->setChecked(false);
    SaveShot(&f, "input-basis-window.png");
    // GAMESS: a built-in name goes first in the list and applies to every checked row.
    f.ShowGamessData(CurrentMolecule());
    EXPECT_TRUE(f.AddBuiltButton->isEnabled());
    // The line is in padded columns. The label takes the first word as the name and puts the rest
    // in brackets, inner padding included; the input text keeps the line whole, indented by three
    // spaces.
    f.AddBuiltIn("N31       6         1         1");
    EXPECT_EQ(f.SelBasisList->item(0)->text(), "N31       6         1         1");
    EXPECT_EQ(f.AtomTypesCheckList->item(0)->text(), "H : N31(6         1         1)");
    EXPECT_TRUE(f.OutMemo->toPlainText().contains("   N31       6         1         1"));
    f.close();
}

TEST(InputWindows, BasisWindowSavesUnderTheProgramsOwnExtensions) {
    FreshInstall install("basissave");
    UseWater();
    TSelBasisForm f;
    const auto dir = qvtest::TempDir("basissave_files");
    // One save each: the name typed in the dialog, the filter chosen there, and the file name that
    // must appear on disk.
    struct {
        bool gamess;
        const char* typed;
        const char* filter;
        const char* saved;
    } cases[] = {
        {false, "x.gjf", "Text file (*.txt)", "x.gjf"},              // the typed extension stays
        {false, "y", "Gaussian input (*.gjf *.com)", "y.gjf"},       // none typed: the filter's
        {false, "w.com", "Gaussian input (*.gjf *.com)", "w.com"},
        {false, "v", "Any file (*)", "v"},
        {true, "z", "GAMESS input (*.inp)", "z.inp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The form is filled again for each case because both the text and the filters offered
        // depend on the program.
        if (c.gamess) f.ShowGamessData(CurrentMolecule());
        else f.ShowGaussData(CurrentMolecule());
        QString offered;
        // The answerer must exist before the click, which does not return until the dialog is
        // closed. The filters are copied out inside the callback, as the dialog is only reachable
        // there.
        qvtest::TModalAnswerer answerer({qvtest::Answer<QFileDialog>([&](QFileDialog& d) {
            offered = d.nameFilters().join(";;");
            d.selectNameFilter(c.filter);
            qvtest::PickFile(dir / c.typed)(d);
        })});
        f.SaveFileButton->click();
        EXPECT_TRUE(offered.startsWith(c.gamess ? "GAMESS input (*.inp)" : "Gaussian input (*.gjf *.com)")) << offered.toStdString();
        EXPECT_TRUE(offered.contains("Text file (*.txt)"));
        EXPECT_TRUE(std::filesystem::exists(dir / c.saved));
        // Catches a filter extension added on top of a typed one, such as x.gjf.txt for the first
        // case.
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string(c.typed) + ".txt")));
        EXPECT_EQ(ReadBytes(dir / c.saved), f.OutMemo->toPlainText().toStdString());
    }
    f.close();
}

TEST(InputWindows, BasisWindowOpensWithoutAnyLibraryFile) {
    FreshInstall install("nolibrary");
    // Replaces the data folder set by FreshInstall with one that is never created. The user folder
    // is empty too, so neither place offers a library, yet the header of the input must still be
    // written.
    qv::Paths::SetDataDir(install.user / "none");
    UseWater();
    TSelBasisForm f;
    f.ShowGaussData(CurrentMolecule());
    EXPECT_EQ(f.SelBasisList->count(), 0);
    EXPECT_TRUE(f.OutMemo->toPlainText().startsWith("#P PBEPBE/GEN OPT FREQ"));
    f.close();
}

TEST(InputWindows, EditorSavesTheLibraryByteForByteAndCutsLongTexts) {
    FreshInstall install("editor");
    TBasisSourceList lib;
    lib.Load();
    TEditBasisesForm e;
    // The editor works on the caller's library through this pointer, which is why the test can
    // follow its edits in lib.
    e.Fill(&lib, btGauss);
    ASSERT_EQ(e.NamesList->count(), 4);
    e.SaveButton->click();
    // Saving goes to the user folder and leaves the shipped file alone, so the two can be
    // compared. It also leaves the four sets on disk for the reload after cancelling.
    EXPECT_EQ(ReadBytes(install.user / "basissets1.txt"), ReadBytes(qvtest::BuiltDataDir() / "basissets1.txt"));
    std::vector<std::string> big(2500, "H 0");
    e.AddSet("big", big);
    EXPECT_EQ(e.NamesList->currentRow(), 4);
    const std::vector<std::string> shown = JiGetLines(e.TextMemo);
    // 2000 lines of the set plus one marker line that gives the full length.
    ASSERT_EQ(shown.size(), 2001u);
    EXPECT_EQ(shown.back(), " --(2500 lines)--");
    e.CuttenCheck->setChecked(false);
    EXPECT_EQ(JiGetLines(e.TextMemo).size(), 2500u);
    // Moves the new set up from row 4 to row 3 in the list and the library together, which pushes
    // LANL2DZ down to row 4.
    e.MoveSet(true);
    EXPECT_EQ(e.NamesList->currentItem()->text(), "big");
    EXPECT_EQ(lib.FGaussBasises[3]->FName, "big");
    // Cancelling reloads what was saved.
    e.Finish(false);
    EXPECT_EQ(lib.FGaussBasisesCount(), 4);
    EXPECT_EQ(lib.FGaussBasises[3]->FName, "LANL2DZ");
    // The built-in picker.
    TChooseBuiltBasForm p;
    // MINI takes no number of Gaussians, so the box is disabled and the line is the bare name. Row
    // 4 does take numbers and gives the same padded line that the basis window test adds.
    p.GbasisList->setCurrentRow(0);
    EXPECT_FALSE(p.NGaussCombo->isEnabled());
    EXPECT_EQ(p.ChosenLine(), "MINI");
    p.GbasisList->setCurrentRow(4);
    EXPECT_EQ(p.ChosenLine(), "N31       6         1         1");
}

TEST(InputWindows, BuilderMidLineAndTheZmatrixView) {
    UseWater();
    TZmatParamsForm& b = ZmatParamsForm();
    std::vector<std::string> captions;
    // Collects only the caption requests and ignores the other kinds in the variant. The lambda
    // refers to a local vector, so the hook is cleared at the end of the test.
    ZmatPictureHooks.Request = [&](const TZmatPictureRequest& r) {
        if (const auto* c = std::get_if<TZmatCaption>(&r)) captions.push_back(c->Text);
    };
    b.GetZmat(CurrentMolecule(), 0);
    EXPECT_TRUE(b.CartesiansButton->isEnabled());
    EXPECT_EQ(b.windowTitle(), "Click on atoms");
    EXPECT_EQ(captions.back(), "Select atom 1");
    // Atom 0 becomes the first line and atom 1 opens the second. The next click has to name a
    // reference atom already placed: atom 2 is refused with a beep, atom 0 completes the distance
    // 2-1.
    b.ZmatAtomClick(0);
    b.ZmatAtomClick(1);
    const int beeps = qv::GetHeadlessNotifier().beeps;
    b.ZmatAtomClick(2); // not yet in the Z-matrix
    EXPECT_EQ(qv::GetHeadlessNotifier().beeps, beeps + 1);
    b.ZmatAtomClick(0);
    EXPECT_EQ(b.windowTitle(), "Finish current parameter");
    EXPECT_EQ(b.ParamAtomsLabel->text(), "Parameter 2-1:");
    ASSERT_EQ(b.ParamTypeList->count(), 1);
    EXPECT_EQ(b.ParamTypeList->item(0)->text(), "Distance");
    EXPECT_EQ(b.SelectParamList->item(0)->text(), "In z-matrix");
    SaveShot(&b, "input-zmat-builder-midline.png");
    // Enter is "Ok".
    QTest::keyClick(&b, Qt::Key_Return);
    EXPECT_EQ(b.Builder.FZmat.FItemsCount, 2);
    EXPECT_TRUE(b.UndoButton->isEnabled());
    QTest::keyClick(&b, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(b.Builder.FZmat.FItemsCount, 1);
    EXPECT_TRUE(b.RedoButton->isEnabled());
    QTest::keyClick(&b, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(b.Builder.FZmat.FItemsCount, 2);
    // Completion in fast mode, then the view.
    b.FastModeCheck->setChecked(true);
    b.AutoCompleteClick();
    // Completion advances while events are processed, so the loop waits in steps of 5 ms and gives
    // up after about a second.
    for (int i = 0; i < 200 && b.Builder.FAutoCompleteMode; ++i) QTest::qWait(5);
    EXPECT_EQ(b.Builder.FZmat.FItemsCount, 3);
    TZmatShowForm& v = ZmatShowForm();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.windowTitle(), "Z-matrix");
    ASSERT_EQ(v.StringGrid1->rowCount(), v.FZmat.FParamsCount);
    const QString text = v.Memo1->toPlainText();
    // Gaussian ends the variables, and the input, with a blank line.
    EXPECT_TRUE(text.endsWith("\n\n")) << text.right(40).toStdString();
    // An unreadable value changes nothing; an unchanged table keeps every atom.
    const TVect h = CurrentMolecule().atoms[1]->pos;
    const QString keep = v.StringGrid1->item(0, 1)->text();
    v.StringGrid1->item(0, 1)->setText("abc");
    EXPECT_FALSE(v.Rebuild());
    EXPECT_EQ(CurrentMolecule().atoms[1]->pos.y, h.y);
    v.StringGrid1->item(0, 1)->setText(keep);
    EXPECT_TRUE(v.Rebuild());
    // The position is computed back from distances and angles, so it is compared within a
    // tolerance and not exactly.
    EXPECT_NEAR(CoordsDist(CurrentMolecule().atoms[1]->pos, h), 0, 1e-6);
    EXPECT_EQ(v.Memo1->toPlainText(), text);
    v.AutoCleanCheck->setChecked(true);
    EXPECT_EQ(v.StringGrid1->item(0, 1)->text(), keep);
    QTest::keyClick(&b, Qt::Key_Escape);
    EXPECT_FALSE(b.Building());
    v.close();
    ZmatPictureHooks.Request = nullptr;
}
