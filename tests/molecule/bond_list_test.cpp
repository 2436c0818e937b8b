// The block storage of the current molecule's bonds: fresh bonds in reused places, slots that
// move without moving their bonds, and lists handed over whole.
#include <gtest/gtest.h>

#include "molecule/bond_list.h"

TEST(BondList, ReusedPlacesGiveFreshBondsAndSlotsMoveTheirBonds) {
    TBondList list;
    list.resize(300);
    for (size_t i = 0; i < 300; ++i) list.Create(i).Atom2 = int(i); // several blocks
    TBond& styled = *list[150];
    styled.caption.SetText("x");
    styled.SetNewStyle(TBondTypeInfo{});
    styled.FHide = true;
    TBond* place = list[150];
    list.Destroy(150);
    EXPECT_EQ(list[150], nullptr);
    list.MoveSlot(150, 299);
    EXPECT_EQ(list[150]->Atom2, 299);
    EXPECT_EQ(list[299], nullptr);
    TBond& fresh = list.Create(299);
    EXPECT_EQ(&fresh, place);
    EXPECT_TRUE(fresh.Caption().IsNil());
    EXPECT_FALSE(fresh.StyleInfo);
    EXPECT_FALSE(fresh.FHide);
    EXPECT_EQ(fresh.Atom2, 0);
    for (size_t i = 0; i < 150; ++i) EXPECT_EQ(list[i]->Atom2, int(i));
}

TEST(BondList, HandedOverWholeAndClearedToNoSlots) {
    TBondList a;
    a.resize(4);
    a.ReserveBonds(100000);
    for (size_t i = 0; i < 4; ++i) a.Create(i).Atom1 = int(i) + 10;
    TBond* second = a[1];
    TBondList b(std::move(a));
    EXPECT_EQ(a.size(), 0u);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[1], second);
    a = std::move(b);
    EXPECT_EQ(a[3]->Atom1, 13);
    a.resize(2); // never fewer slots
    EXPECT_EQ(a.size(), 4u);
    a.clear();
    EXPECT_EQ(a.size(), 0u);
    a.resize(1);
    EXPECT_EQ(a.Create(0).Atom1, 0);
}
