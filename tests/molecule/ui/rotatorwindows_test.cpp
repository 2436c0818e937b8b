/*
 * Works the windows that turn part of a molecule about two atoms, shift and turn a whole molecule,
 * and offer a random shake, and compares positions before and after. The windows are shared
 * objects and the first two act on the current molecule, so a test loads its molecule and notes
 * the positions before using them. For the rotator the two axis atoms must be selected before the
 * command runs. Its turn shows in the molecule at once; Confirm or plain closing keeps it as an
 * undo step, and Cancel puts the old positions back.
 */
#include "../cur_mol_test_helpers.h"
#include "molecule/ui/shake_amplitude_form.h"
#include "molecule/ui/rotator_form.h"
#include "molecule/ui/translate_form.h"
#include "installed_molecule.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace rotatorwindows_test {

// Exact equality is meant here: refused input must not write positions at all, not even with
// rounding. The count is checked first because the loop compares atoms by index.
void ExpectUnmoved(const std::vector<TVect>& before) {
    ASSERT_EQ(CurrentMolecule().AtomsCount, int(before.size()));
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) EXPECT_EQ(curmoltest::Moved(before, a), 0) << a;
}

// The old selection is dropped first, or it would count towards the two atoms required. The order
// matters too, since the side of the second atom is the one that turns.
void SelectTwo(int a, int b) {
    CurrentMolecule().DeselectAll();
    CurrentMolecule().AddSelected(a, true, false);
    CurrentMolecule().AddSelected(b, true, false);
}

TEST(RotationOfFragment, SecondAtomsSideTurnsAndCancelRestores) {
    curmoltest::LoadCurrent(moltest::kEthanol);
    SelectTwo(0, 1);
    const auto before = curmoltest::Positions();
    RotateAlongSelectedCommand(CurrentMolecule());
    TRotatorForm& f = RotatorForm();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.ScrollBar->value(), 100);
    EXPECT_EQ(f.AngleEdit->text(), "0");
    // The middle of the bar, 100, is zero and each step is 1.8 degrees, so 150 gives 50 * 1.8 =
    // 90.
    f.ScrollBar->setValue(150); // +90 degrees
    EXPECT_EQ(f.AngleEdit->text(), "90.0000");
    for (int a : {0, 4, 5, 6, 1}) EXPECT_NEAR(curmoltest::Moved(before, a), 0, 1e-9) << a; // C1 side and axis
    for (int a : {2, 3, 7, 8}) EXPECT_GT(curmoltest::Moved(before, a), 0.1) << a;
    f.AngleEdit->setText("360");
    f.SetButton->click();
    // A full turn would need 100 + 360 / 1.8 = 300, beyond the bar's end. The atoms still make the
    // whole turn and come back to their start, so the clamped bar, which means 180 degrees, must
    // not overwrite the typed angle.
    EXPECT_EQ(f.ScrollBar->value(), 200); // the bar ends at 200
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) EXPECT_NEAR(curmoltest::Moved(before, a), 0, 1e-9);
    f.AngleEdit->setText("abc"); // ignored
    f.SetButton->click();
    // Gives (20 - 100) * 1.8 = -144 degrees, a real turn for Cancel to undo.
    f.ScrollBar->setValue(20);
    f.CancelButton->click();
    EXPECT_FALSE(f.isVisible());
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) EXPECT_NEAR(curmoltest::Moved(before, a), 0, 1e-12);
}

TEST(RotationOfFragment, ConfirmRecordsTheStepAndTwoAtomsAreRequired) {
    curmoltest::LoadCurrent(moltest::kEthanol);
    SelectTwo(0, 1);
    CurrentMolecule().AddSelected(2, true, false);
    // The exception is caught by hand because its text is checked as well as its type.
    try {
        RotateAlongSelectedCommand(CurrentMolecule());
        FAIL();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "2 atoms must be selected.");
    }
    // Also drops the third atom that caused the refusal above.
    SelectTwo(0, 1);
    RotateAlongSelectedCommand(CurrentMolecule());
    RotatorForm().AngleEdit->setText("45");
    // Setting the text does not press Enter, so the signal is sent by hand. It applies the angle
    // like the Set button: 100 + 45 / 1.8 = 125.
    emit RotatorForm().AngleEdit->returnPressed();
    EXPECT_EQ(RotatorForm().ScrollBar->value(), 125);
    RotatorForm().ConfirmButton->click();
    EXPECT_FALSE(RotatorForm().isVisible());
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Rotate atoms");
}

// Closed by its title bar (or Escape), the window leaves the turn as one undo step; untouched, it
// records none.
TEST(RotationOfFragment, ClosingKeepsTheTurnAsOneStep) {
    curmoltest::LoadCurrent(moltest::kEthanol);
    TCoordLog& log = CurrentMolecule().CurMolState.MolLog;
    // Records the starting geometry as the first step; without it there would be nothing to go
    // back to below.
    CurrentMolecule().AtomsChanged(true, "Open file");
    SelectTwo(0, 1);
    RotateAlongSelectedCommand(CurrentMolecule());
    RotatorForm().close();
    EXPECT_EQ(log.FCoordsCount, 1);
    const auto before = curmoltest::Positions();
    RotateAlongSelectedCommand(CurrentMolecule());
    RotatorForm().ScrollBar->setValue(150);
    RotatorForm().close();
    EXPECT_GT(curmoltest::Moved(before, 2), 0.1) << "the turn stays";
    ASSERT_EQ(log.FCoordsCount, 2);
    EXPECT_EQ(log.ModificationName(1), "Rotate atoms");
    // Going back moves the place in the log, and ApplyCurCoord then puts that step's coordinates
    // into the molecule.
    ASSERT_TRUE(log.GoToPrevCoord());
    log.ApplyCurCoord(CurrentMolecule());
    EXPECT_NEAR(curmoltest::Moved(before, 2), 0, 1e-12);
}

TEST(GeometryTransformations, OpensUntickedShiftsTurnsAndRefusesBadNumbers) {
    curmoltest::LoadCurrent(curmoltest::kWater);
    TTranslateCoordsForm& f = TranslateCoordsForm();
    // Ticked before opening, so that the unticked box below proves that Proceed resets it.
    f.TranslateCheck->setChecked(true);
    f.Proceed(CurrentMolecule());
    EXPECT_FALSE(f.TranslateCheck->isChecked());
    EXPECT_FALSE(f.XEdit->isEnabled());
    // The boxes have to be ticked after Proceed, which clears them.
    f.TranslateCheck->setChecked(true);
    f.XEdit->setText("1");
    f.YEdit->setText("0");
    f.ZEdit->setText("0");
    f.RotZCheck->setChecked(true);
    f.RotZEdit->setText("90");
    f.OkButton->click();
    EXPECT_FALSE(f.isVisible());
    // O at the origin goes to (1, 0, 0), then turns about z to (0, 1, 0).
    EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.x, 0, 1e-9);
    EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.y, 1, 1e-9);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Translate/rotate atomic coordinates");

    const auto before = curmoltest::Positions();
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.quiet = true;
    // The notifier is shared, so it is emptied for the count below to cover this click alone.
    n.Clear();
    f.Proceed(CurrentMolecule());
    f.TranslateCheck->setChecked(true);
    f.RotXCheck->setChecked(true);
    // A word where a number is needed makes OK report once, keep the window open and move no atom,
    // even though a shift is ticked as well.
    f.RotXEdit->setText("ten");
    f.OkButton->click();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(n.messages.size(), 1u);
    ExpectUnmoved(before);
    f.CancelButton->click();
    EXPECT_FALSE(f.isVisible());
}

TEST(RandomDisplacement, WindowOffersTheSmallDefaultForAllAtoms) {
    // Reads the window without opening it, so the values are the ones it is built with as long as
    // no earlier user changed them.
    TChooseDisplStepForm& f = ChooseDisplStepForm();
    EXPECT_EQ(f.ValueEdit->text(), "0.01");
    EXPECT_TRUE(f.AllRadio->isChecked());
}

} // namespace rotatorwindows_test
