#include "mainwindow/ui/edit_menu.h"
#include "main_form_fixture.h"
#include "real_input.h"

#include "../main_window_test_helpers.h"
#include "foundation/number_format.h"
#include "mainwindow/edit_commands.h"
#include "mainwindow/selection_status.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_widget.h"
#include "mainwindow/ui/value_bar.h"
#include "molecule/chem_data.h"
#include "molecule/current_molecule.h"
#include "molecule/fragment_library.h"
#include "molecule/ui/add_fragment_form.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "molecule/ui/fragments_editor.h"
#include "molecule/ui/select_atom_form.h"
#include "render/draw_frame.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "render/figures.h"
#include "results/result_data.h"
#include "scene/overlay_objects.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_lines.h"
#include "scene/ui/label_windows.h"
#include "scene/scene.h"
#include "installed_scene.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include "real_display.h"
#include "installed_picture.h"
#include "test_data.h"
#include "installed_molecule.h"

namespace {

// Synthetic input delivered straight to a widget.
void KeyClick(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void KeyClicks(QWidget* w, const QString& text) {
    for (QChar c : text) KeyClick(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : c == '.' ? Qt::Key_Period : Qt::Key_A, c);
}

void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class EditCommandsUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::SetClipboard(&clip);
        form = mwtest::ShowFreshMainForm(QSize(900, 700));
        water = scope.dir() / "water.xyz";
        std::ofstream(water) << "3\nwater\n" << mwtest::kWater;
    }
    void TearDown() override {
        form.reset();
        ClearObjects(CurPicture(), CurScene());
        CurPicture().SelectedObject = nullptr;
        qv::SetClipboard(nullptr);
        qv::GetHeadlessNotifier().quiet = false;
    }
    void Open(const std::filesystem::path& p) {
        ASSERT_TRUE(form->Core.OpenFile(p.string()));
        QApplication::processEvents();
    }
    void OpenEthanol() { Open(std::filesystem::path(qvtest::SourceDir()) / "data/samples/ethanol-xtb/ethanol.xyz"); }
    // The selection made outside any event, within an action: its end shows it.
    void Select(std::initializer_list<int> nums) {
        const TMainWindowCore::TUserAction action(form->Core);
        CurrentMolecule().selected.DeselectAll();
        for (int a : nums) CurrentMolecule().AddSelected(a, true, false);
        CurrentMolecule().UpdateAtomsSelectionProps(true);
    }
    void Trigger(const char* name) {
        QAction* a = form->Action(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(qvtest::Choose(a));
        QApplication::processEvents();
    }
    static std::string Status(TMainForm& f) { return f.StatusLabel()->text().toStdString(); }
    static std::vector<std::string> Messages() {
        std::vector<std::string> r;
        for (const auto& m : qv::GetHeadlessNotifier().messages) r.push_back(m.text);
        return r;
    }
    static std::string LastStep() { return CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord); }
    TValueBar* Bar() { return form->EditCommands()->ValueBar(); }

    qv::MemoryClipboard clip;
    mwtest::UserDirScope scope{"editcommands_user"};
    std::unique_ptr<TMainForm> form;
    std::filesystem::path water;
};

TEST_F(EditCommandsUiTest, TwoSelectedAtomsShowTheirDistanceAndEnterSetsIt) {
    Open(water);
    EXPECT_TRUE(Bar()->ValueEdit->isHidden());
    EXPECT_FALSE(Bar()->SetValueButton->isEnabled());
    Select({0, 1});
    EXPECT_EQ(Status(*form), "2 atoms selected: O1, H2");
    EXPECT_FALSE(Bar()->ValueEdit->isHidden());
    EXPECT_EQ(Bar()->VariAtomsLabel->text(), "r(1-2):");
    EXPECT_EQ(Bar()->ValueEdit->text(), "0.96001");
    EXPECT_TRUE(Bar()->SetValueButton->isEnabled());
    EXPECT_TRUE(Bar()->ShowVariButton->isEnabled());
    const int steps = CurrentMolecule().CurMolState.MolLog.FCurCoord;
    Bar()->ValueEdit->setFocus();
    Bar()->ValueEdit->selectAll();
    KeyClicks(Bar()->ValueEdit, "1.25");
    KeyClick(Bar()->ValueEdit, Qt::Key_Return);
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.25, 1e-9);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, steps + 1);
    EXPECT_EQ(LastStep(), "Set parameter r(1-2)");
    EXPECT_EQ(Bar()->ValueEdit->text(), "1.25000");
    // A text that is not a number: the message, nothing moves.
    Bar()->ValueEdit->setText("1.2x");
    KeyClick(Bar()->ValueEdit, Qt::Key_Return);
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.25, 1e-9);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, steps + 1);
    ASSERT_EQ(Messages().size(), 1u);
    // Undo names the step and puts the atoms back.
    Trigger("Undo1");
    EXPECT_EQ(Status(*form), "Modification undone: Set parameter r(1-2)");
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 0.960012, 1e-5);
    // Escape leaves the edit.
    Bar()->ValueEdit->setFocus();
    KeyClick(Bar()->ValueEdit, Qt::Key_Escape);
    EXPECT_FALSE(Bar()->ValueEdit->hasFocus());
}

// What is typed in the value field stays while commands change nothing the bar is filled from (the
// labels); a change of the measured atoms' places writes the measurement over it.
TEST_F(EditCommandsUiTest, WhatIsTypedInTheValueFieldStaysUntilTheMeasuredAtomsMove) {
    Open(water);
    Select({0, 1});
    Bar()->ValueEdit->setFocus();
    Bar()->ValueEdit->selectAll();
    KeyClicks(Bar()->ValueEdit, "1.3");
    Trigger("ShowAtomNumsAction");
    Trigger("ClearAtLabelsAction");
    EXPECT_EQ(Bar()->ValueEdit->text(), "1.3");
    {
        const TMainWindowCore::TUserAction action(form->Core);
        CurrentMolecule().atoms[1]->pos.x += 0.1;
    }
    EXPECT_EQ(Bar()->ValueEdit->text().toStdString(), Format("%.5f", {CurrentMolecule().AtomsRange(0, 1)}));
}

TEST_F(EditCommandsUiTest, OneSelectedAtomShowsItsCoordinatesAndSetsThemAsOneStep) {
    Open(water);
    Select({1});
    EXPECT_EQ(Status(*form), "1 atom selected: H2");
    EXPECT_EQ(Bar()->VariAtomsLabel->text(), "Coord:");
    EXPECT_TRUE(Bar()->ValueEdit->isHidden());
    EXPECT_EQ(Bar()->XEdit->text(), "0.759");
    const int steps = CurrentMolecule().CurMolState.MolLog.FCurCoord;
    Bar()->XEdit->setText("1.5");
    Bar()->YEdit->setText("oops");
    Bar()->SetValueButton->click();
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.x, 0.7591, 1e-9);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, steps);
    Bar()->YEdit->setText("0.25");
    Bar()->SetValueButton->click();
    EXPECT_EQ(CurrentMolecule().atoms[1]->pos.x, 1.5);
    EXPECT_EQ(CurrentMolecule().atoms[1]->pos.y, 0.25);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, steps + 1);
    EXPECT_EQ(LastStep(), "Set coordinates");
    // Deselecting hides the bar's edits and says so.
    Trigger("Deselectall1");
    EXPECT_EQ(Status(*form), "Nothing selected.");
    EXPECT_TRUE(Bar()->XEdit->isHidden());
    EXPECT_FALSE(Bar()->SetValueButton->isEnabled());
}

TEST_F(EditCommandsUiTest, EditMenuCommandsOnEthanol) {
    OpenEthanol();
    ASSERT_EQ(CurrentMolecule().AtomsCount, 9);
    const int bonds0 = CurrentMolecule().BondsCount;
    // Refusals: nothing changes.
    Select({2});
    Trigger("addbondaction");
    Trigger("copyfragmentaction");
    Select({});
    Trigger("copyfragmentaction");
    Trigger("Insertdummyatomintocenterofselected1");
    Trigger("rememberfragmentaction");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"2 atoms must be selected", "At least one atom must be selected.",
                                                    "At least one atom must be selected.",
                                                    "At least one atom must be selected."}));
    EXPECT_EQ(CurrentMolecule().AtomsCount, 9);
    EXPECT_EQ(CurrentMolecule().BondsCount, bonds0);
    // O3 and H9: bonded; the command removes the bond, then adds it again.
    Select({2, 8});
    EXPECT_EQ(Status(*form), "2 atoms selected: O3, H9");
    ASSERT_TRUE(CurrentMolecule().BondExist(2, 8));
    Trigger("addbondaction");
    EXPECT_FALSE(CurrentMolecule().BondExist(2, 8));
    EXPECT_EQ(LastStep(), "Add/remove bond");
    Trigger("addbondaction");
    EXPECT_TRUE(CurrentMolecule().BondExist(2, 8));
    // Rebond, clean, dummy atom, delete.
    Trigger("Countbonds1");
    EXPECT_EQ(LastStep(), "Rebond");
    EXPECT_EQ(Status(*form), "Bonds recounted");
    Trigger("Setall1");
    EXPECT_EQ(LastStep(), "Clean (set standard bond lengths/angles)");
    Trigger("Insertdummyatomintocenterofselected1");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 10);
    EXPECT_EQ(LastStep(), "Add atom");
    Select({9});
    Trigger("delaction");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 9);
    EXPECT_EQ(LastStep(), "Delete");
    // Remove bonds of the selection.
    Select({0});
    Trigger("Removebondsinvolvingtheselectedatoms1");
    for (int i = 0; i < CurrentMolecule().BondsCount; ++i) EXPECT_TRUE(CurrentMolecule().bonds[i]->Atom1 != 0 && CurrentMolecule().bonds[i]->Atom2 != 0);
    EXPECT_EQ(LastStep(), "Remove bonds");
    Trigger("Undo1");
    EXPECT_EQ(Status(*form), "Modification undone: Remove bonds");
    Trigger("Redo1");
    EXPECT_EQ(Status(*form), "Modification redone: Remove bonds");
    Trigger("Undo1");
    // Selection commands.
    Select({2});
    Trigger("ExpandSelectedAction");
    EXPECT_EQ(CurrentMolecule().selected.selnum, 3); // O3, C2, H9
    Trigger("Selectallatomsbondedtoselec1");
    EXPECT_EQ(CurrentMolecule().selected.selnum, 9);
    Trigger("Deselectall1");
    Trigger("Selectall1");
    EXPECT_EQ(CurrentMolecule().selected.selnum, 9);
    EXPECT_EQ(Status(*form), "9 atoms selected: C1, C2, O3, H4, H5, H6, H7, H8...");
}

TEST_F(EditCommandsUiTest, CopyPasteAndCutOverlappingThroughTheMenu) {
    OpenEthanol();
    Select({2, 8});
    Trigger("copyfragmentaction");
    EXPECT_NE(Status(*form).find("copied into clipboard"), std::string::npos);
    Trigger("insertfragmentaction");
    EXPECT_TRUE(EditState.FPastingFragment);
    ASSERT_TRUE(InsertionTakesClicks());
    InsertAtClick(form->Core, -1, TInsertionPlace{20, 20});
    EXPECT_FALSE(EditState.FPastingFragment) << "the click disarms the paste";
    EXPECT_EQ(CurrentMolecule().AtomsCount, 12); // O, H and the dummy atom that marks the free valence
    EXPECT_EQ(LastStep(), "Paste fragment");
    // Cut overlapping atoms through the input box, which answers 0.01.
    const auto ask = form->Core.Hooks.Ask;
    form->Core.Hooks.Ask = [ask](TMainWindowQuestion& q) {
        auto* input = std::get_if<TInputQuestion>(&q);
        if (!input) return ask(q);
        input->Text = "0.01";
        return true;
    };
    Trigger("Cutoverlappingatoms1");
    EXPECT_EQ(Messages().back(), "No overlapping atoms found in this structure.");
    EXPECT_EQ(LastStep(), "Cut overlapping atoms");
}

TEST_F(EditCommandsUiTest, EditMenuListsEveryAtomTypeAndEnablesUndo) {
    Open(water);
    QMenu* edit = mwtest::MainMenu(*form, "Edit");
    ASSERT_NE(edit, nullptr);
    QMetaObject::invokeMethod(edit, "aboutToShow");
    EXPECT_FALSE(form->Action("Redo1")->isEnabled());
    QMenu* seltype = nullptr;
    for (QMenu* m : edit->findChildren<QMenu*>())
        if (m->title() == "Select all atoms of specified type") seltype = m;
    ASSERT_NE(seltype, nullptr);
    ASSERT_EQ(seltype->actions().size(), 106);
    EXPECT_EQ(seltype->actions()[0]->text(), "X");
    EXPECT_TRUE(qvtest::Choose(seltype->actions()[1]));
    EXPECT_EQ(CurrentMolecule().selected.selnum, 2);
}

TEST_F(EditCommandsUiTest, StoringASelectedFragmentInTheLibrary) {
    OpenEthanol();
    fragments.Clear();
    fragments.AddSubItem(nullptr, "Rings");
    fragments.AddSubItem(nullptr, "-Radicals");
    fragments.HasChanges = false;
    Select({2, 8});
    QTimer::singleShot(0, [] {
        TGetFragNameForm& d = GetFragNameForm();
        EXPECT_EQ(d.FolderCombo->count(), 2);
        d.NameEdit->setText("hydroxyl");
        d.FolderCombo->setCurrentIndex(1);
        d.OkButton->click();
    });
    Trigger("rememberfragmentaction");
    ASSERT_EQ(fragments.GetSubItem(1)->SubItemsCount(), 1);
    EXPECT_EQ(fragments.GetSubItem(1)->GetSubItem(0)->fname, "hydroxyl");
    EXPECT_TRUE(fragments.HasChanges);
    fragments.Clear();
    fragments.HasChanges = false;
}

TEST_F(EditCommandsUiTest, PlacingAPointerByDraggingOnThePicture) {
    Open(water);
    ClearObjects(form->Core.Picture, form->Core.Scene);
    QToolBar* bar = form->EditCommands()->AddObjectBar();
    EXPECT_TRUE(bar->isHidden());
    form->Action("AuxObjectsToolAction")->setChecked(true);
    EXPECT_FALSE(bar->isHidden());
    auto* pointer = bar->findChild<QToolButton*>("AddPointerButton");
    ASSERT_NE(pointer, nullptr);
    pointer->click();
    QWidget* pic = form->Picture();
    Mouse(pic, QEvent::MouseButtonPress, QPoint(20, 30), Qt::LeftButton);
    Mouse(pic, QEvent::MouseMove, QPoint(60, 70), Qt::LeftButton);
    Mouse(pic, QEvent::MouseButtonRelease, QPoint(80, 90), Qt::NoButton);
    ASSERT_EQ(form->Core.Scene.ObjectsCount, 1);
    auto* p = dynamic_cast<TPutingStaticPointer*>(form->Core.Scene.Objects[0]);
    ASSERT_NE(p, nullptr);
    // The head is at the release point.
    EXPECT_EQ(p->fpos1.x, 80);
    EXPECT_EQ(p->fpos2.x, 20);
    EXPECT_EQ(p->fpos2.y, form->Core.Picture.ImageHeight - 31);
    EXPECT_EQ(form->Core.Picture.SelectedObject, p);
    // Delete removes the selected object and still records "Delete".
    Trigger("delaction");
    EXPECT_EQ(form->Core.Scene.ObjectsCount, 0);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(LastStep(), "Delete");
}

// A text dragged out on the picture: its text is typed in place, in an edit as wide as the drag.
TEST_F(EditCommandsUiTest, PlacingATextAsksItsTextOverThePlace) {
    Open(water);
    ClearObjects(form->Core.Picture, form->Core.Scene);
    form->Action("AuxObjectsToolAction")->setChecked(true);
    auto* text = form->EditCommands()->AddObjectBar()->findChild<QToolButton*>("AddLabelButton");
    ASSERT_NE(text, nullptr);
    text->click();
    QWidget* pic = form->Picture();
    qvtest::TModalAnswerer answerer({qvtest::Answer<Teditlabelform>([](Teditlabelform& d) {
        EXPECT_EQ(d.Edit->width(), 100);
        d.Edit->setText("water");
        d.accept();
    })});
    Mouse(pic, QEvent::MouseButtonPress, QPoint(20, 30), Qt::LeftButton);
    Mouse(pic, QEvent::MouseMove, QPoint(60, 50), Qt::LeftButton);
    Mouse(pic, QEvent::MouseButtonRelease, QPoint(120, 60), Qt::NoButton);
    EXPECT_EQ(answerer.Answered, 1);
    ASSERT_EQ(form->Core.Scene.ObjectsCount, 1);
    auto* label = dynamic_cast<TPutingLabel*>(form->Core.Scene.Objects[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fText, "water");
    EXPECT_EQ(label->fpos.x, 20);
}

TEST_F(EditCommandsUiTest, LabelCommandsOfTheViewMenu) {
    OpenEthanol();
    Trigger("AhowAtomTypesNumbersAction");
    EXPECT_EQ(CurrentMolecule().atoms[2]->caption.ftext, "O3");
    Trigger("ShowAtomTypeGrNumbersAction");
    EXPECT_EQ(CurrentMolecule().atoms[8]->caption.ftext, "H6");
    Trigger("ClearAtLabelsAction");
    EXPECT_EQ(CurrentMolecule().atoms[8]->caption.ftext, "");
    form->Action("Hidehydrogens1")->setChecked(true);
    EXPECT_FALSE(CurrentMolecule().SceneParams.ShowHydrogens);
    Trigger("Restorehidden1");
    EXPECT_TRUE(CurrentMolecule().SceneParams.ShowHydrogens);
    EXPECT_FALSE(form->Action("Hidehydrogens1")->isChecked());
}

} // namespace

namespace {

// Pictures of an editing session for the documentation: runs only when QV_SCREENSHOT_DIR names a
// folder (tools/editing-screenshots runs it under Xvfb).
TEST_F(EditCommandsUiTest, ScriptedEditingSessionScreenshots) {
    const char* dir = std::getenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(dir && *dir);
    form->resize(1000, 720);
    OpenEthanol();
    const auto settle = [] { mwtest::Settle(); };
    auto shot = [&](const char* name) {
        settle();
        ASSERT_TRUE(form->grab().save(QString::fromUtf8(dir) + "/" + name));
    };
    settle();
    shot("editing-1-opened.png");
    Trigger("AhowAtomTypesNumbersAction");
    Select({2, 8});
    shot("editing-2-selected-distance.png");
    Bar()->ValueEdit->setFocus();
    Bar()->ValueEdit->selectAll();
    KeyClicks(Bar()->ValueEdit, "1.60");
    KeyClick(Bar()->ValueEdit, Qt::Key_Return);
    form->StatusLabel()->setText("2 atoms selected: O3, H9 (r(3-9) set to 1.60)");
    shot("editing-3-distance-set.png");
    Trigger("Undo1");
    shot("editing-4-undone.png");
}

} // namespace

namespace {

TEST_F(EditCommandsUiTest, FragmentPreviewDrawsTheCurrentMoleculeAtThePreviewSize) {
    Open(water);
    ASSERT_TRUE(MoleculeWindowHooks.PreviewRender);
    const int w = form->Core.Picture.ImageWidth, h = form->Core.Picture.ImageHeight;
    QImage img = MoleculeWindowHooks.PreviewRender(120, 90);
    ASSERT_EQ(img.size(), QSize(120, 90));
    EXPECT_EQ(form->Core.Picture.ImageWidth, w);
    EXPECT_EQ(form->Core.Picture.ImageHeight, h);
    // Something besides the background was drawn.
    const QRgb bg = img.pixel(0, 0);
    int other = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) other += img.pixel(x, y) != bg;
    EXPECT_GT(other, 100);
}

} // namespace

namespace {

using mwtest::NonBackground;

// The user's way: a folder first, then a fragment in it, each click followed by the event loop,
// whose pass draws the main picture.
TEST_F(EditCommandsUiTest, FragmentPreviewFollowsTheChoiceAfterAFolder) {
    Open(water);
    Trigger("addfragmentaction");
    Tfrageditform& f = frageditform();
    ASSERT_TRUE(f.isVisible());
    f.activateWindow();
    mwtest::Settle();
    auto click = [&](QTreeWidgetItem* item) {
        f.Tree->scrollToItem(item);
        QTest::mouseClick(f.Tree->viewport(), Qt::LeftButton, Qt::NoModifier, f.Tree->visualItemRect(item).center());
        mwtest::Settle();
    };
    const QList<QTreeWidgetItem*> rings = f.Tree->findItems("Rings", Qt::MatchExactly);
    ASSERT_EQ(rings.size(), 1);
    click(rings[0]);
    EXPECT_EQ(NonBackground(f.Preview->pixmap().toImage()), 0) << "a folder shows nothing";
    rings[0]->setExpanded(true);
    QTreeWidgetItem* benzene = rings[0]->child(0);
    ASSERT_EQ(benzene->text(0), "Benzene");
    click(benzene);
    EXPECT_EQ(f.Tree->currentItem(), benzene);
    EXPECT_TRUE(f.Previewing());
    EXPECT_EQ(CurrentMolecule().AtomsCount, 12);
    const int benzenepixels = NonBackground(f.Preview->pixmap().toImage());
    EXPECT_GT(benzenepixels, 2000);
    // The next fragment replaces it.
    click(rings[0]->child(2));
    EXPECT_EQ(CurrentMolecule().AtomsCount, 9); // cyclopropane
    EXPECT_GT(NonBackground(f.Preview->pixmap().toImage()), 2000);
    f.close();
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
}

} // namespace
namespace {

using mwtest::MakeActive;

// Ctrl+Z and Ctrl+Y pressed on the main window, the Edit menu never opened.
class UndoKeysTest : public EditCommandsUiTest {
protected:
    void PressOnPicture(int key) {
        form->Picture()->setFocus();
        QTest::keyClick(form.get(), key, Qt::ControlModifier);
        // QTest's release of Ctrl still carries Ctrl, and the application would keep it as held.
        QTest::keyRelease(form.get(), Qt::Key_Control);
        QApplication::processEvents();
    }
    static int Atoms() { return CurrentMolecule().AtomsCount; }
    // A click near corner i of the picture, far from the atoms, as the atom picker's user clicks.
    void ClickEmpty(int i) {
        QWidget* pic = form->Picture();
        const QPoint p(i % 2 ? pic->width() - 20 : 20, i / 2 % 2 ? pic->height() - 20 : 20);
        Mouse(pic, QEvent::MouseButtonPress, p, Qt::LeftButton);
        Mouse(pic, QEvent::MouseButtonRelease, p, Qt::NoButton);
        QApplication::processEvents();
    }
};

// A fresh file has nothing to undo: Ctrl+Z says nothing, whether the file came from the command
// line or from File > Open of a program's output (whose job node applies its geometry).
TEST_F(UndoKeysTest, AFreshFileHasNothingToUndo) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_sp.out");
    form.reset();
    InitCurrentMolecule();
    auto started = std::make_unique<TMainForm>();
    mwtest::InstallFormMolecule(*started);
    TCommandLine cl;
    cl.file = water.string();
    started->FinishCreate(cl);
    started->show();
    form = std::move(started);
    ASSERT_EQ(Atoms(), 3);
    ASSERT_TRUE(MakeActive(form.get()));
    for (const std::filesystem::path& f : {std::filesystem::path(), qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_sp.out")}) {
        if (!f.empty()) Open(f);
        mwtest::Settle();
        const int atoms = Atoms();
        EXPECT_FALSE(form->Action("Undo1")->isEnabled()) << f;
        form->StatusLabel()->setText("unchanged");
        PressOnPicture(Qt::Key_Z);
        EXPECT_EQ(Status(*form), "unchanged") << f;
        EXPECT_EQ(Atoms(), atoms);
    }
}

// Atoms added through the open atom picker, then undone and redone by keys alone. The Edit menu
// was last looked at before the edits (nothing to undo then) or after them (nothing to redo).
TEST_F(UndoKeysTest, KeysFollowTheHistoryAfterEditsUndosAndRedos) {
    QMenu* edit = mwtest::MainMenu(*form, "Edit");
    ASSERT_NE(edit, nullptr);
    for (const bool lookafter : {false, true}) {
        Open(water);
        if (!lookafter) QMetaObject::invokeMethod(edit, "aboutToShow");
        Trigger("addatomaction");
        ASSERT_TRUE(selectatomform().isVisible());
        selectatomform().PressElement(atN);
        ASSERT_TRUE(MakeActive(form.get()));
        for (int i = 0; i < 3; ++i) ClickEmpty(i);
        ASSERT_EQ(Atoms(), 6);
        if (lookafter) QMetaObject::invokeMethod(edit, "aboutToShow");
        for (int left = 5; left >= 3; --left) {
            PressOnPicture(Qt::Key_Z);
            EXPECT_EQ(Atoms(), left) << lookafter;
            EXPECT_EQ(Status(*form), "Modification undone: Add atom");
        }
        PressOnPicture(Qt::Key_Z); // nothing more to undo
        EXPECT_EQ(Atoms(), 3);
        for (int now = 4; now <= 6; ++now) {
            PressOnPicture(Qt::Key_Y);
            EXPECT_EQ(Atoms(), now) << lookafter;
            EXPECT_EQ(Status(*form), "Modification redone: Add atom");
        }
        selectatomform().close();
    }
    // An undo, then a new edit: nothing is left to redo.
    Trigger("addatomaction");
    ASSERT_TRUE(MakeActive(form.get()));
    PressOnPicture(Qt::Key_Z);
    ClickEmpty(3);
    EXPECT_EQ(Atoms(), 6);
    EXPECT_FALSE(form->Action("Redo1")->isEnabled());
    PressOnPicture(Qt::Key_Y);
    EXPECT_EQ(Atoms(), 6);
    PressOnPicture(Qt::Key_Z);
    EXPECT_EQ(Atoms(), 5);
    selectatomform().close();
}

// A distance set in the value field with "Set", the keyboard still in the field: Ctrl+Z undoes
// the change Set made, as Edit > Undo does (the key went to the field, which had nothing of its
// own to undo). Once the person types in the field again, Ctrl+Z undoes the typing there and
// leaves the atoms.
TEST_F(UndoKeysTest, CtrlZInTheValueFieldUndoesTheSetBeforeIt) {
    Open(water);
    QLineEdit* field = Bar()->ValueEdit;
    auto set = [&](const char* value) {
        Select({0, 1});
        ASSERT_TRUE(MakeActive(form.get()));
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, value);
        QTest::mouseClick(Bar()->SetValueButton, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
    };
    auto undokey = [field] {
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyRelease(field, Qt::Key_Control);
        QApplication::processEvents();
    };
    set("1.2");
    ASSERT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.2, 1e-9);
    undokey();
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 0.960012, 1e-5);
    EXPECT_EQ(Status(*form), "Modification undone: Set parameter r(1-2)");
    // Typed in again after Set: the field's own undo.
    set("1.3");
    ASSERT_EQ(field->text().toStdString(), "1.30000");
    QTest::keyClick(field, Qt::Key_Backspace);
    ASSERT_EQ(field->text().toStdString(), "1.3000");
    undokey();
    EXPECT_EQ(field->text().toStdString(), "1.30000");
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.3, 1e-9);
    EXPECT_TRUE(field->hasFocus());
}

// A shown distance belongs to its atoms: deleting them takes it away (it drew the distance of the
// atoms numbered as they were), and Undo brings it back with them. Showing it is a step of its own.
TEST_F(UndoKeysTest, AShownDistanceGoesWithItsAtomsAndComesBackWithUndo) {
    Open(qvtest::FixtureFile("gaussian/opt-4atoms-3steps.log"));
    ASSERT_EQ(Atoms(), 4);
    // The labels of the shown parameters, as the picture draws them.
    auto labels = [this] {
        std::vector<std::string> texts;
        const TPicture& pic = form->Core.Picture;
        for (int i = 0; i < pic.numberofputingpointers; ++i)
            if (auto* l = dynamic_cast<const TOverlappingLabel*>(pic.PutingPointers[static_cast<size_t>(i)].get())) texts.push_back(l->fText);
        return texts;
    };
    Select({0, 1});
    ASSERT_TRUE(MakeActive(form.get()));
    QTest::mouseClick(Bar()->ShowVariButton, Qt::LeftButton);
    QApplication::processEvents();
    const std::vector<std::string> distance = {Format("%.3f", {CurrentMolecule().AtomsRange(0, 1)})};
    EXPECT_EQ(labels(), distance);
    EXPECT_EQ(LastStep(), "Show parameter r(1-2)");
    Trigger("delaction");
    EXPECT_EQ(Atoms(), 2);
    EXPECT_EQ(CurrentMolecule().ShownVaries.Count(), 0);
    EXPECT_EQ(labels(), std::vector<std::string>{}) << "no label on the atoms left";
    ASSERT_TRUE(MakeActive(form.get()));
    PressOnPicture(Qt::Key_Z);
    EXPECT_EQ(Status(*form), "Modification undone: Delete");
    EXPECT_EQ(Atoms(), 4);
    EXPECT_EQ(labels(), distance);
    PressOnPicture(Qt::Key_Y);
    EXPECT_EQ(Atoms(), 2);
    EXPECT_EQ(labels(), std::vector<std::string>{});
    // Undo twice: the atoms back, then the distance hidden as before it was shown.
    PressOnPicture(Qt::Key_Z);
    PressOnPicture(Qt::Key_Z);
    EXPECT_EQ(Status(*form), "Modification undone: Show parameter r(1-2)");
    EXPECT_EQ(Atoms(), 4);
    EXPECT_EQ(labels(), std::vector<std::string>{});
}

// Atoms of shown parameters removed in the middle of the molecule: the parameters of the atoms
// left name them by their new numbers.
TEST_F(UndoKeysTest, ShownParametersOfTheAtomsLeftFollowTheirNewNumbers) {
    Open(qvtest::FixtureFile("gaussian/opt-4atoms-3steps.log"));
    TMolecule& mol = CurrentMolecule();
    mol.ShownVaries.AddVari(RangeVari(2, 3));
    mol.ShownVaries.AddVari(AngleVari(0, 1, 2));
    mol.InstantVaries.AddVari(RangeVari(0, 3));
    Select({1});
    Trigger("delaction");
    ASSERT_EQ(mol.ShownVaries.Count(), 1);
    EXPECT_EQ(mol.ShownVaries.Entry(0).variinfo.vari.GetName(), "R(2-3)");
    ASSERT_EQ(mol.InstantVaries.Count(), 1);
    EXPECT_EQ(mol.InstantVaries.Entry(0).variinfo.vari.GetName(), "R(1-3)");
}

} // namespace
