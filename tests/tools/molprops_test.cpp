// The parameter table of the current molecule: water's bonds, angle and the
// O-H average, selected atoms only, and the digits asked for.
#include <gtest/gtest.h>

#include "molecule/current_molecule.h"
#include "tools/molecule_parameters.h"
#include "installed_molecule.h"

namespace molpropstest {
void Water() {
    InitCurrentMolecule();
    CurrentMolecule().AddAtom(0, 0, 0.1173, 8);
    CurrentMolecule().AddAtom(0, 0.7572, -0.4692, 1);
    CurrentMolecule().AddAtom(0, -0.7572, -0.4692, 1);
    CurrentMolecule().CountBonds(false);
}
} // namespace molpropstest

TEST(MolProps, WaterBondsAngleAndAverage) {
    molpropstest::Water();
    ASSERT_EQ(CurrentMolecule().BondsCount, 2);
    const auto rows = BuildMolProps(CurrentMolecule(), {}, nullptr);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "R(O1-H2)");
    EXPECT_EQ(rows[0].value, "0.958");
    EXPECT_EQ(rows[1].name, "R(O1-H3)");
    EXPECT_EQ(rows[2].name, "A(H2-O1-H3)");
    EXPECT_EQ(rows[2].value, "104.5");
    EXPECT_EQ(rows[3].name, "R(O-H) average");
    EXPECT_EQ(rows[3].value, "0.957776");
    TMolPropsOptions o;
    o.distdigits = "5";
    o.angdigits = "0";
    const auto more = BuildMolProps(CurrentMolecule(), o, nullptr);
    EXPECT_EQ(more[0].value.size(), 7u);
    EXPECT_EQ(more[2].value, "104");
    // Selected atoms only: one bond among O1 and H2.
    CurrentMolecule().AddSelected(0, true, false);
    CurrentMolecule().AddSelected(1, true, false);
    o.selectedonly = true;
    const auto sel = BuildMolProps(CurrentMolecule(), o, nullptr);
    ASSERT_EQ(sel.size(), 2u);
    EXPECT_EQ(sel[0].name, "R(O1-H2)");
    EXPECT_EQ(sel[1].name, "R(O-H) average");
}
