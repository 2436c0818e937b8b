// The GED listings' windows offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"
#include "tools/ui/ged_windows.h"
#include "installed_molecule.h"

TEST(GedWindows, ListingsOfWaterAndABadConvergence) {
    EnsureChemDataReady();
    InitCurrentMolecule();
    CurrentMolecule().AddAtom(TVect{0, 0, 0.1173}, 8);
    CurrentMolecule().AddAtom(TVect{0, 0.7572, -0.4692}, 1);
    CurrentMolecule().AddAtom(TVect{0, -0.7572, -0.4692}, 1);
    CurrentMolecule().CountBonds(false);
    TTermsShowForm& t = TermsShowForm();
    EXPECT_EQ(t.SortTypeCombo->currentText(), "Distance length");
    EXPECT_TRUE(t.ArbPairsCheck->isChecked());
    t.ShowTerms(CurrentMolecule());
    const QString text = t.Memo1->toPlainText();
    EXPECT_TRUE(text.startsWith("    ") && text.contains(" distance types:"));
    EXPECT_TRUE(text.contains("    2 distances in molecule:"));
    t.ConvEdit->setText("fast");
    EXPECT_FALSE(t.ReShowLines());
    EXPECT_EQ(t.Memo1->toPlainText(), text);
    t.close();
    TCoordsShowForm& c = CoordsShowForm();
    c.ShowCoords(CurrentMolecule());
    EXPECT_EQ(c.windowTitle(), "Internal coordinates in current molecule");
    EXPECT_TRUE(c.Memo1->toPlainText().startsWith("2 stretching coordinates:\n"));
    EXPECT_TRUE(c.Memo1->toPlainText().contains("1 bending coordinates:\n2 1 3"));
    EXPECT_TRUE(c.Memo1->toPlainText().endsWith("0 torsion coordinates:"));
    c.close();
}
