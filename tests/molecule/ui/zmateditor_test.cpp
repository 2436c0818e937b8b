/*
 * Types parameter statements into the console editor and checks that the current molecule takes
 * the values, or stays as it was when a statement is bad. Apply keeps the window open, OK closes
 * it after success, and a refused text brings one message and leaves the window up. Statements
 * count atoms from 1, while the molecule's own calls count from 0.
 */
#include "../cur_mol_test_helpers.h"
#include "molecule/ui/console_editor.h"
#include "installed_molecule.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zmateditor_test {

void ExpectUnmoved(const std::vector<TVect>& before) {
    ASSERT_EQ(CurrentMolecule().AtomsCount, int(before.size()));
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) EXPECT_EQ(curmoltest::Moved(before, a), 0) << a;
}

TEST(ConsoleEditor, ApplySetsSharedValueAndRecordsOneStep) {
    curmoltest::LoadCurrent(curmoltest::kWater);
    CurrentMolecule().Changes = {};
    Tfrmzmateditor& f = ZmatEditorForm(CurrentMolecule());
    EXPECT_EQ(f.windowTitle(), "Console Editor");
    EXPECT_TRUE(f.RebondCheck->isChecked());
    f.show();
    // One value closes a chain of two parameters, so both distances get 1.1.
    f.Memo->setPlainText("R(1-2)=r(1-3)=1.1");
    f.ApplyButton->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.1, 1e-4); // both set together, sharing the oxygen
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 2), 1.1, 1e-4);
    f.Memo->setPlainText("a(2-1-3) = 109.5");
    f.ApplyButton->click();
    // The middle atom of a(2-1-3) is the vertex, here index 0. AtomsAngle returns radians, hence
    // the conversion.
    EXPECT_NEAR(CurrentMolecule().AtomsAngle(1, 0, 2) * 180 / M_PI, 109.5, 1e-4);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Set parameters");
    f.OkButton->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Memo->toPlainText().toStdString(), "a(2-1-3) = 109.5"); // text kept
}

TEST(ConsoleEditor, BadStatementChangesNothingAndKeepsTheWindow) {
    // In turn: an unknown letter, a missing value, a missing bracket and atom 9 in a molecule of
    // three. The first two begin with a valid line, so applying line by line would move atoms
    // before the error is met.
    for (const char* text : {"r(1-2)=1.0\nx(1-2)=1", "r(1-2)=1.0\nr(1-2)", "r1-2=1", "r(1-9)=1.0"}) {
        curmoltest::LoadCurrent(curmoltest::kWater);
        const auto before = curmoltest::Positions();
        qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
        n.quiet = true;
        n.Clear();
        Tfrmzmateditor& f = ZmatEditorForm(CurrentMolecule());
        f.show();
        f.Memo->setPlainText(text);
        f.OkButton->click();
        EXPECT_TRUE(f.isVisible()) << text;
        ASSERT_EQ(n.messages.size(), 1u) << text;
        EXPECT_EQ(n.messages[0].text, "Incorrect parameters string!") << text;
        ExpectUnmoved(before);
        // A refused text leaves the shared window open, so it is closed before the next round.
        f.close();
    }
}

} // namespace zmateditor_test
