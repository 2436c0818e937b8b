/*
 * Checks that turning a molecule to its principal axes gives ordered moments and can be undone,
 * and that linear molecules are recognised. A large molecule far from the origin covers the
 * numerical side.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mol_test_helpers.h"
#include "molecule/mol_data_principal_axes.h"

namespace {

TEST(PrincipalAxes, WaterIsBentAndCarbonDioxideLinear) {
    TMoldataWithA w;
    w.Assign(moltest::MolFromText("O 0 0 0.1173\nH 0 0.7572 -0.4692\nH 0 -0.7572 -0.4692\n"));
    TMoldataWithA before = w;
    // The moments come back in ascending order, x to z.
    TVect mom = w.SetPrincipalAxes();
    EXPECT_GT(mom.x, 0.5);
    EXPECT_LT(mom.x, mom.y);
    EXPECT_LT(mom.y, mom.z);
    EXPECT_NEAR(mom.x + mom.y, mom.z, 1e-9); // planar
    w.RestoreOldAxes();
    EXPECT_LT(w.GetRMSD2ToMolData(before), 1e-24);
    EXPECT_FALSE(w.IsLinear());
    TMoldataWithA co2;
    co2.Assign(moltest::MolFromText("C 1 1 1\nO 2.16 1 1\nO -0.16 1 1\n"));
    EXPECT_TRUE(co2.IsLinear());
    TMoldataWithA one;
    // A single atom has no direction of its own and counts as linear.
    one.AddAtom(6, TVect{3, 4, 5});
    EXPECT_TRUE(one.IsLinear());
}

TEST(PrincipalAxes, LargeMoleculeFarFromTheOriginStillGetsItsAxes) {
    // Tensor elements of order 1e7: round-off exceeds any absolute bound.
    TMoldataWithA m;
    for (int i = 0; i < 3000; ++i)
        m.AddAtom(i % 2 ? 6 : 8, TVect{1000 + 37.0 * std::sin(i * 1.3), -500 + 23.0 * std::cos(i * 0.7), 0.01 * i});
    EXPECT_NO_THROW(m.SetPrincipalAxes());
}

} // namespace
