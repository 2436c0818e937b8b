// The style windows offscreen: the scheme editor's pass-through and "Save", the schemes
// window, atom and bond style windows, the isosurface window, mixed schemes, the layer style
// window and the label windows.
#include "../scene_test_helpers.h"
#include "modal_answers.h"

#include "foundation/ui/font_pen_dialogs.h"
#include "platform/notifier.h"
#include "scene/ui/mixed_schemes_form.h"
#include "scene/ui/surface_color_group_box.h"
#include "scene/ui/label_windows.h"
#include "scene/ui/scheme_editor.h"
#include "scene/ui/surface_style_forms.h"
#include "scene/ui/atom_style_form.h"
#include "scene/ui/schemes_list_form.h"
#include "scene/molecule_display.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include "test_data.h"
#include "installed_picture.h"
#include "installed_scene.h"
#include "installed_molecule.h"

namespace stylewindows_test {

// The windows edit the shared schemes and molecule, so both are loaded afresh before each test.
// Old messages are dropped too, because several tests read the last message or check that there is
// one.
class StyleWindows : public ::testing::Test {
protected:
    void SetUp() override {
        scenetest::UseShippedSchemes("stylewindows");
        scenetest::LoadCurrent(scenetest::kDivinylbenzene);
        qv::GetHeadlessNotifier().messages.clear();
    }
    // Goes away with the fixture and takes the windows made for it along, so a test does not
    // inherit a window's state from the one before.
    QWidget owner; // keeps the windows as the main window does
};

// Compares exactly, without tolerance: the colours are expected to be copied, or written to a file
// and read back, without any change.
bool SameColor(const fColor& a, const fColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// The editor shows a scheme through sliders and lists with limited steps, so a value that falls
// between two steps comes back changed even if nobody touched it. The inputs are chosen to fall
// between steps or at the ends of the ranges.
TEST_F(StyleWindows, EditorPassesValuesThroughItsControls) {
    TScheme s;
    // A copy is edited, so the picture's own scheme stays as the reference for the untouched
    // fields at the end.
    s.Assign(DrawScheme(CurPicture()));
    s.mainlight.ambint = 0.34;
    s.mainlight.specint = 0.0004;
    s.mainlight.diffint = 0;
    s.secondlight.ambint = 0;
    s.FogKoef = -5;
    s.AtomsEdgesWidth = 0.2;
    s.lightvect = {1, 1, -1};
    s.bondsinfo[0].F2dLineType = 0;
    s.bondsinfo[0].KInterColor = 0.33;
    Tschemeeditform& e = schemeeditform(owner, CurPicture(), CurScene(), CurrentMolecule());
    // The editor holds on to s: ApplyChanges takes no argument and still writes into it, so s has
    // to outlive both calls.
    e.Prepare(s);
    EXPECT_EQ(e.MainLightEdits[2]->text(), "1") << "z shown negated";
    // A negative FogKoef means that fog is off but its strength is remembered: -5 unticks the box,
    // the disabled slider stands at 4, and applying gives -5 again.
    EXPECT_FALSE(e.FogCheck->isChecked());
    EXPECT_EQ(e.FogTrack->value(), 4);
    EXPECT_FALSE(e.FogTrack->isEnabled());
    ASSERT_TRUE(e.ApplyChanges());
    // The slider has steps of a tenth here, so 0.34 comes back as 0.3.
    EXPECT_DOUBLE_EQ(s.mainlight.ambint, 0.3);
    EXPECT_DOUBLE_EQ(s.mainlight.diffint, 0) << "the floor is the main ambient's only";
    EXPECT_DOUBLE_EQ(s.secondlight.ambint, 0);
    s.mainlight.ambint = 0;
    e.Prepare(s);
    ASSERT_TRUE(e.ApplyChanges());
    EXPECT_DOUBLE_EQ(s.mainlight.ambint, 0.001) << "a main ambient track at 0 stores 0.001";
    EXPECT_EQ(s.FogKoef, -5);
    // Twelfths: 0.2 * 12 = 2.4 is rounded to 2.
    EXPECT_DOUBLE_EQ(s.AtomsEdgesWidth, 2.0 / 12);
    EXPECT_DOUBLE_EQ(s.lightvect.z, -1);
    EXPECT_EQ(s.bondsinfo[0].F2dLineType, 1);
    // Fortieths: 0.33 * 40 = 13.2 is rounded to 13, which gives 0.325.
    EXPECT_DOUBLE_EQ(s.bondsinfo[0].KInterColor, 13.0 / 40);
    // The arrow length has no value of its own after applying; it follows from the thickness.
    EXPECT_DOUBLE_EQ(s.VectsStyle[vtDispl].RelPointerLength, 1.6 * s.VectsStyle[vtDispl].RelPointerThickness);
    // Untouched fields keep their values.
    EXPECT_EQ(s.atomsinfo[6].Radius, DrawScheme(CurPicture()).atomsinfo[6].Radius);
    EXPECT_TRUE(SameColor(s.atomsinfo[6].Surf.ambient, DrawScheme(CurPicture()).atomsinfo[6].Surf.ambient));
    EXPECT_EQ(s.captionstyle.ffont, DrawScheme(CurPicture()).captionstyle.ffont);
    EXPECT_EQ(s.StructParamsStyle.Pen, DrawScheme(CurPicture()).StructParamsStyle.Pen);
}

TEST_F(StyleWindows, EditorRefusesAFieldThatIsNoNumber) {
    TScheme s;
    s.Assign(DrawScheme(CurPicture()));
    const double r = s.atomsinfo[0].Radius;
    Tschemeeditform& e = schemeeditform(owner, CurPicture(), CurScene(), CurrentMolecule());
    e.Prepare(s);
    e.AtomRadiusEdit->setText("big");
    // A field that cannot be parsed makes the whole apply fail, and the message quotes the
    // offending text so that the user can find it.
    EXPECT_FALSE(e.ApplyChanges());
    EXPECT_EQ(s.atomsinfo[0].Radius, r) << "the scheme is unchanged";
    ASSERT_FALSE(qv::GetHeadlessNotifier().messages.empty());
    EXPECT_NE(qv::GetHeadlessNotifier().messages.back().text.find("big"), std::string::npos);
}

TEST_F(StyleWindows, CarbonColourAppliedSavedAndReadBack) {
    TScheme& cur = DrawScheme(CurPicture());
    TScheme old;
    // Taken before the edit, as the reference for what the saved file must have changed and what
    // it must have kept.
    old.AssignWithSourceFileName(cur);
    // Save writes to the scheme's own file name, so it is pointed into the user's folder first;
    // the folder is created next because it may not exist yet.
    cur.sourcefilename = (qv::Paths::UserDataDir() / "Schemes3" / "edited.bin").string();
    std::filesystem::create_directories(qv::Paths::UserDataDir() / "Schemes3");
    Tschemeeditform& e = schemeeditform(owner, CurPicture(), CurScene(), CurrentMolecule());
    e.Prepare(cur);
    e.ElementList->setCurrentRow(6);
    TColorGroupBox* box = e.AtomColorBox;
    // With complex colours off, the button asks for a single colour, which is the one dialog the
    // answerer is prepared for.
    box->SetEditComplexColor(false);
    {
        // The click blocks until the colour dialog closes, so the answerer has to exist before it.
        qvtest::TModalAnswerer answerer({qvtest::PickColor(0x00C000)});
        box->fCButton->clicked();
    }
    // Moving to another element must not lose the edit: the mark for entry 6 is checked after the
    // list has left it.
    e.ElementList->setCurrentRow(1);
    EXPECT_TRUE(e.Marks.atomsurfchanged[6]);
    ASSERT_TRUE(e.SaveClick());
    // 0xC0 is 192, so the green part is 192 / 255, about 0.753.
    EXPECT_NEAR(cur.atomsinfo[6].Surf.ambient.green, 0xC0 / 255.0, 1e-9);
    TScheme back;
    back.LoadFromFile(cur.sourcefilename);
    EXPECT_TRUE(SameColor(back.atomsinfo[6].Surf.ambient, cur.atomsinfo[6].Surf.ambient));
    EXPECT_FALSE(SameColor(back.atomsinfo[6].Surf.ambient, old.atomsinfo[6].Surf.ambient));
    // Entry 8 was not edited, so it shows that saving wrote the rest of the scheme unchanged.
    EXPECT_EQ(back.atomsinfo[8].Radius, old.atomsinfo[8].Radius);
    EXPECT_TRUE(SameColor(back.atomsinfo[8].Surf.ambient, old.atomsinfo[8].Surf.ambient));
    EXPECT_EQ(back.bondsinfo[0].Style, old.bondsinfo[0].Style);
    EXPECT_EQ(back.captionstyle.ffont, old.captionstyle.ffont);
    EXPECT_EQ(back.backcolor, old.backcolor);
}

TEST_F(StyleWindows, SchemesWindowClonesMovesSavesAndDeletes) {
    Tfrmschemes& w = frmschemes(owner, CurPicture(), CurScene(), CurrentMolecule());
    w.Proceed();
    const int count = SchemesData.SchemesCount;
    SchemesData.curscheme = 0;
    w.UpdateComponents();
    const std::string first = SchemesData.schemes[0]->name;
    {
        // The handler runs while the click below is still waiting in the dialog, so the checks on
        // the dialog's text have to be made inside it.
        qvtest::TModalAnswerer answerer({qvtest::Answer<QInputDialog>([](QInputDialog& d) {
            EXPECT_EQ(d.labelText(), "Enter new scheme`s name");
            EXPECT_FALSE(d.textValue().isEmpty());
            qvtest::EnterText("My copy")(d);
        })});
        w.CloneButton->click();
        EXPECT_EQ(answerer.Answered, 1);
    }
    ASSERT_EQ(SchemesData.SchemesCount, count + 1);
    // The clone is appended and becomes current. With 5 schemes it gets index 5, and moving it up
    // once puts it at 4, ahead of the former last one.
    EXPECT_EQ(SchemesData.curscheme, count);
    EXPECT_EQ(w.schemeslist->count(), count + 1);
    w.UpClick();
    EXPECT_EQ(SchemesData.curscheme, count - 1);
    EXPECT_EQ(SchemesData.schemes[static_cast<std::size_t>(count - 1)]->name, "My copy");
    w.SchemeClicked(count - 1);
    // Compares addresses: the picture draws with the list's own entry and not with a copy, so
    // edits to the entry show in the picture.
    EXPECT_EQ(&DrawScheme(CurPicture()), SchemesData.schemes[static_cast<std::size_t>(count - 1)].get());
    w.SaveAllClick();
    std::ifstream index(qv::Paths::UserDataDir() / "Schemes3" / "schemdat.txt");
    std::string all((std::istreambuf_iterator<char>(index)), {});
    // The index line holds the quoted name, the file name made from it in lower case without the
    // space, and an asterisk for the current scheme.
    EXPECT_NE(all.find("\"My copy\"   mycopy.bin   *"), std::string::npos) << all;
    EXPECT_TRUE(std::filesystem::exists(qv::Paths::UserDataDir() / "Schemes3" / "mycopy.bin"));
    // The next start applies it.
    ReadSchemes(CurPicture(), CurScene(), CurrentMolecule());
    // The schemes have been read again from the saved files, so the choice has to come through the
    // index.
    EXPECT_EQ(DrawScheme(CurPicture()).name, "My copy");
    // "Edit" opens the editor on the current scheme, with the list hidden until it closes.
    w.Proceed();
    {
        qvtest::TModalAnswerer answerer({qvtest::Answer<Tschemeeditform>([&w](Tschemeeditform& e) {
            EXPECT_EQ(e.WorkingCopy().name, "My copy");
            EXPECT_FALSE(w.isVisible());
            // The click on "Edit" returns once the editor closes, so the handler must close it or
            // the test would hang.
            e.CloseButton->click();
        })});
        w.EditButton->click();
        EXPECT_EQ(answerer.Answered, 1);
    }
    EXPECT_TRUE(w.isVisible());
    // Removes the scheme that is in use, the case where the picture would be left with an entry
    // that no longer exists unless another one is made current.
    w.DeleteClick();
    EXPECT_EQ(SchemesData.SchemesCount, count);
    EXPECT_NE(DrawScheme(CurPicture()).name, "My copy") << "a valid current scheme remains";
    EXPECT_EQ(SchemesData.schemes[0]->name, first);
    w.close();
}

// An atom either follows the scheme or carries its own style. Prepare picks the radio button from
// that state, so the second Prepare shows whether the individual style was stored.
TEST_F(StyleWindows, AtomStyleWindowRemembersIndividualStyles) {
    Tatomstyleform& f = atomstyleform(owner, CurPicture(), CurScene(), CurrentMolecule());
    f.Prepare(0);
    EXPECT_TRUE(f.AllRadio->isChecked());
    EXPECT_EQ(f.AllRadio->text(), "Apply to all C atoms");
    f.ClickedRadio->setChecked(true);
    f.RadiusEdit->setText("0.9");
    ASSERT_TRUE(f.ApplyChanges());
    f.Prepare(0);
    EXPECT_TRUE(f.ClickedRadio->isChecked());
    // The field shows three decimals, so 0.9 reads back as 0.900.
    EXPECT_EQ(f.RadiusEdit->text(), "0.900");
    // The neighbour's style must be untouched, as the change was for the clicked atom.
    EXPECT_NE(GetSourceStyle(CurPicture(), *CurrentMolecule().atoms[1]).Radius, 0.9);
    f.RestoreClick();
    EXPECT_FALSE(CurrentMolecule().atoms[0]->FIndividStyle);
}

TEST_F(StyleWindows, BondStyleWindowNumberZeroAndLineTypes) {
    TBondTypeInfo s = GetBondStyle(CurPicture(), CurrentMolecule(), *CurrentMolecule().bonds[0]);
    // Number and line type are both 0, below the first real choice. The window has to show them as
    // a single cylinder and the first line type, and applying stores the number as 1.
    s.Number = 0;
    s.F2dLineType = 0;
    // Gives the bond a style of its own, which is why the window opens on the clicked bond.
    CurrentMolecule().bonds[0]->SetNewStyle(s);
    Tbondstyleform& f = bondstyleform(owner, CurPicture(), CurScene(), CurrentMolecule());
    f.Prepare(0);
    EXPECT_TRUE(f.ClickedRadio->isChecked());
    EXPECT_FALSE(f.MultiCylCheck->isChecked());
    EXPECT_EQ(f.LineList->currentRow(), 0);
    ASSERT_TRUE(f.ApplyChanges());
    EXPECT_EQ(CurrentMolecule().bonds[0]->StyleInfo->Number, 1);
    // Row 1 switches from the cylinder style to drawn lines: the style list is disabled and the
    // first pen enabled. The second pen becomes available with line type row 3.
    f.DimList->setCurrentRow(1);
    EXPECT_FALSE(f.StyleCombo->isEnabled());
    EXPECT_TRUE(f.Line1PenButton->isEnabled());
    EXPECT_FALSE(f.Line2PenButton->isEnabled());
    f.LineList->setCurrentRow(3);
    EXPECT_TRUE(f.Line2PenButton->isEnabled());
}

// The same lobe button serves surfaces and lines, with a separate colour for each kind. Picking
// one for triangles and another for lines must store both when applied, whichever kind is selected
// at the end.
TEST_F(StyleWindows, IsosurfaceWindowKeepsLineAndSurfaceColours) {
    Tisostyleform& f = isostyleform(owner, CurPicture(), CurScene(), CurrentMolecule());
    f.Prepare();
    f.KindList->setCurrentRow(istriangles);
    qvtest::TModalAnswerer answerer({qvtest::PickColor(0x0000FF)});
    f.LobeButtons[0]->clicked();
    f.KindList->setCurrentRow(islines);
    EXPECT_NE(f.LobeButtons[0]->color(), 0x0000FF) << "the line colour was not edited";
    // The first answer has been used, so a new one is queued before the button opens the dialog
    // again.
    answerer.Answers = {qvtest::PickColor(0x00FF00)};
    f.LobeButtons[0]->clicked();
    f.ApplyChanges();
    EXPECT_EQ(DrawScheme(CurPicture()).isostyle.Color1, TColorToInt(0x00FF00));
    // Both sides go through the same conversion from surface to colour, so any rounding in it
    // cannot make them differ.
    EXPECT_EQ(ColorFromSurface(DrawScheme(CurPicture()).isostyle.Surf1), ColorFromSurface(SurfaceFromColor(TColorToInt(0x0000FF), true)));
    EXPECT_EQ(DrawScheme(CurPicture()).isostyle.Style, islines);
}

TEST_F(StyleWindows, PcmWindowCancelLeavesTheStyle) {
    TPCMSpheresStyleForm& f = PCMSpheresStyleForm(owner);
    TPcmSpheresStyle st = DrawScheme(CurPicture()).PCMSpheresStyle;
    st.surf.transparent = false;
    // EditStyle blocks until the window closes. The click is therefore queued beforehand and runs
    // inside the window's own event loop.
    QTimer::singleShot(0, &f, [&f] { f.CancelButton->click(); });
    EXPECT_FALSE(f.EditStyle(st));
    EXPECT_FALSE(st.surf.transparent);
    QTimer::singleShot(0, &f, [&f] {
        f.TranspCheck->setChecked(true);
        f.OkButton->click();
    });
    EXPECT_TRUE(f.EditStyle(st));
    EXPECT_TRUE(st.surf.transparent);
}

TEST_F(StyleWindows, MixedSchemesWindowOpensWithTheTwoGroups) {
    scenetest::LoadCurrent("C 0 0 0\nC 1.5 0 0\nC 3 0 0\nC 4.5 0 0\nC 6 0 0\nC 7.5 0 0\nC 9 0 0\nC 10.5 0 0\n"
                           "C 12 0 0\nC 13.5 0 0\n");
    ASSERT_EQ(CurrentMolecule().AtomsCount, 10);
    TMixedSchemesForm& f = MixedSchemesForm(owner, CurPicture(), CurScene(), CurrentMolecule());
    // The groups are given as indices from 0 in any order, and the memos list them sorted and
    // counted from 1: 9, 0, 1 becomes 1, 2, 10 among the others.
    f.Proceed({9, 0, 1, 4, 5, 6, 7, 8}, {3, 2}, nullptr, false);
    EXPECT_EQ(f.AtomsMemos[0]->toPlainText(), "1\n2\n5\n6\n7\n8\n9\n10");
    EXPECT_EQ(f.AtomsMemos[1]->toPlainText(), "3\n4");
    EXPECT_EQ(f.LayersList->currentRow(), 0);
    EXPECT_FALSE(f.AtomsMemos[2]->isEnabled());
    EXPECT_EQ(f.SchemeCombos[0]->currentIndex(), SchemesData.curscheme);
    EXPECT_EQ(f.SchemeCombos[1]->currentIndex(), SchemesData.curscheme);
    if (SchemesData.SchemesCount < 2) QV_SKIP_UNLESS_CI("needs two display schemes of the shipped data");
    f.SchemeCombos[1]->setCurrentIndex(1);
    // Row 1 is the choice with the third layer, whose memo was disabled until now; it is left
    // empty here.
    f.LayersList->setCurrentRow(1);
    f.AtomsMemos[2]->setPlainText("");
    // The molecule has 10 atoms, so 42 does not exist. It is reported and skipped, and the apply
    // still succeeds, whereas the "x" further down is no number and makes it fail.
    f.AtomsMemos[1]->setPlainText("3\n4\n42");
    ASSERT_TRUE(f.ApplyChanges());
    EXPECT_EQ(CurrentMolecule().atoms[2]->FSchemeApplied, 1);
    EXPECT_EQ(CurrentMolecule().atoms[0]->FSchemeApplied, SchemesData.curscheme);
    ASSERT_FALSE(qv::GetHeadlessNotifier().messages.empty());
    EXPECT_NE(qv::GetHeadlessNotifier().messages.back().text.find("42"), std::string::npos);
    f.AtomsMemos[0]->setPlainText("1\nx");
    EXPECT_FALSE(f.ApplyChanges());
    f.close();
    // The mode lives in the shared scheme data, so it is switched off for the tests that follow.
    SchemesData.MixedSchemesMode = false;
}

TEST_F(StyleWindows, LayerStyleWindowReturnsTheChosenSchemes) {
    TOniomMixedStyleForm f;
    f.Prepare(true, false, true);
    EXPECT_TRUE(f.Combos[0]->isEnabled());
    EXPECT_FALSE(f.Combos[1]->isEnabled());
    // -7 cannot be a list index, so it shows that cancelling writes nothing to the three results.
    int l = -7, m = -7, h = -7;
    QTimer::singleShot(0, &f, [&f] { f.CancelButton->click(); });
    EXPECT_FALSE(f.Proceed(true, false, true, l, m, h));
    EXPECT_EQ(l, -7);
    QTimer::singleShot(0, &f, [&f] { f.OkButton->click(); });
    EXPECT_TRUE(f.Proceed(true, false, true, l, m, h));
    EXPECT_EQ(m, SchemesData.curscheme) << "also the disabled list";
}

TEST_F(StyleWindows, LabelWindowsTitlesAndSeveralAtoms) {
    Tatompropsform& a = atompropsform(owner, CurPicture(), CurScene(), CurrentMolecule());
    a.PrepareAtom(0);
    EXPECT_EQ(a.windowTitle(), "Atom 1");
    // With several atoms the window applies its fields to the whole selection, so atoms 0 to 2 all
    // become nitrogen, number 7, with the caption X1.
    a.PrepareSeveralAtoms({0, 1, 2});
    EXPECT_EQ(a.windowTitle(), "Selected atoms");
    a.TypeCombo->setCurrentText("N");
    a.CaptionEdit->setText("X1");
    ASSERT_TRUE(a.ApplyAndRedraw());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CurrentMolecule().atoms[i]->typ, 7);
        EXPECT_EQ(CurrentMolecule().atoms[i]->caption.ftext, "X1");
    }
    // An unknown element symbol makes the apply fail with a message.
    a.TypeCombo->setCurrentText("Zz");
    EXPECT_FALSE(a.ApplyAndRedraw());
    EXPECT_EQ(qv::GetHeadlessNotifier().messages.back().text, "Incorrect atom name");
    Tbondpropsform& b = bondpropsform(owner, CurPicture(), CurScene(), CurrentMolecule());
    const int bond = CurrentMolecule().FindBond(0, 1);
    ASSERT_GE(bond, 0);
    b.PrepareBond(bond);
    EXPECT_EQ(b.windowTitle(), "Bond 0 - 1");
    // The default-labels window keeps every text.
    CurrentMolecule().atoms[4]->caption.ftext = "12";
    Talllabelsstyleform& all = alllabelsstyleform(owner, CurPicture(), CurScene(), CurrentMolecule());
    all.Prepare();
    all.SizeEdit->setText("1.2");
    ASSERT_TRUE(all.ApplyAndRedraw());
    EXPECT_EQ(CurrentMolecule().atoms[4]->caption.ftext, "12");
    EXPECT_DOUBLE_EQ(DrawScheme(CurPicture()).captionstyle.fSizeKoef, 1.2);
}

// A window kind derived from another (bond labels from atom labels) is a window of its own.
TEST_F(StyleWindows, EachOwnerKeepsOneWindowOfEachKindUntilItGoes) {
    // Made with new and not as a local, so that the test can destroy the owner while it still
    // watches the windows.
    auto* keeper = new QWidget;
    Tbondpropsform& b = bondpropsform(*keeper, CurPicture(), CurScene(), CurrentMolecule());
    // The bond window already exists at this point. A lookup by base class would accept it and
    // return it as the atom window.
    Tatompropsform& a = atompropsform(*keeper, CurPicture(), CurScene(), CurrentMolecule());
    EXPECT_NE(&a, static_cast<Tatompropsform*>(&b));
    EXPECT_EQ(&atompropsform(*keeper, CurPicture(), CurScene(), CurrentMolecule()), &a);
    EXPECT_EQ(&bondpropsform(*keeper, CurPicture(), CurScene(), CurrentMolecule()), &b);
    EXPECT_NE(&atompropsform(owner, CurPicture(), CurScene(), CurrentMolecule()), &a);
    // A QPointer turns null when its object is destroyed, so it can be asked after the delete,
    // when the reference a can no longer be used.
    QPointer<Tatompropsform> kept(&a);
    delete keeper;
    EXPECT_TRUE(kept.isNull());
}

TEST_F(StyleWindows, LabelEditorReturnsTextOnEscapeAndWidens) {
    Teditlabelform& e = editlabelform(owner);
    e.Prepare("ab", DrawScheme(CurPicture()).captionstyle.ffont, 30, 10, 10);
    // Measured with the short text "ab", so the comparison shows the field growing with its
    // content.
    const int w0 = e.Edit->width();
    e.Edit->setText("a much longer label text");
    EXPECT_GT(e.Edit->width(), w0);
    // EditString waits for the user, so the Escape key is sent from the event loop that it runs.
    // Escape ends the editing and returns the text as it stands, here the one passed in.
    QTimer::singleShot(0, &e, [&e] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&e, &esc);
    });
    EXPECT_EQ(e.EditString("typed", DrawScheme(CurPicture()).captionstyle.ffont, 30, 10, 10), "typed");
}

TEST_F(StyleWindows, ParameterStyleDigitsStopAtOne) {
    TVariesStyleForm& f = VariesStyleForm(owner, CurPicture(), CurScene(), CurrentMolecule());
    f.Prepare();
    f.DigAngEdit->setText("1");
    // Clicks every button marked "-", so the one for the angle digits is among them without having
    // to be named. At 1 digit it must leave the value alone.
    for (QToolButton* b : f.findChildren<QToolButton*>())
        if (b->text() == "-") b->click();
    EXPECT_EQ(f.DigAngEdit->text(), "1");
    {
        // The pen dialog is answered with width 5, which has to reach the scheme along with the
        // digits when the window is applied.
        qvtest::TModalAnswerer answerer({qvtest::PickPen(5)});
        f.PenButton->click();
    }
    ASSERT_TRUE(f.ApplyChanges());
    EXPECT_EQ(DrawScheme(CurPicture()).StructParamsStyle.Pen.width, 5);
    EXPECT_EQ(DrawScheme(CurPicture()).StructParamsStyle.DigNumAng, 1);
}

} // namespace stylewindows_test
