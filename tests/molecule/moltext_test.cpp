// The molecule text form, the clipboard commands and the fixed-column atom lines.
#include <gtest/gtest.h>

#include "mol_test_helpers.h"
#include "foundation/simple_helpers.h"
#include "molecule/mol_fragment.h"
#include "molecule/atom_lines.h"
#include "platform/clipboard.h"

using namespace moltest;

TEST(AtomLines, Layouts) {
    EXPECT_EQ(GetFormat1AtomCoord(6, TVect{0, 0, 0}), "6        0.000000000      0.000000000      0.000000000");
    // A two-digit element number takes one blank of the padding, so the decimal point stays in
    // column 10, where it is for carbon.
    std::string l17 = GetFormat1AtomCoord(17, TVect{1, 2, 3});
    EXPECT_EQ(l17.find('.'), 10u);
    EXPECT_EQ(GetFormat1AtomCoord(6, TVect{-1.2345, 10.5, -100.25}, 12),
              "12     6       -1.234500000     10.500000000   -100.250000000");
    std::string l2 = GetFormat2AtomCoord(6, TVect{0, 0, 0});
    EXPECT_EQ(l2, "C        0.000000000      0.000000000      0.000000000");
    EXPECT_EQ(GetFormat3AtomCoord(6, TVect{0, 0, 0}).size(), 60u);
    EXPECT_EQ(GetFormat3AtomCoord(6, TVect{0, 0, 0}).substr(0, 20), "C     0.000000000000");
    // The number has 23 characters, more than its column, so the row grows, but one blank still
    // parts it from the symbol.
    EXPECT_EQ(GetFormat2AtomCoord(6, TVect{1e12, 0, 0}).substr(0, 25), "C 1000000000000.000000000");
    std::string n2 = GetFormat2AtomCoord(6, TVect{0, 0, 0}, 5);
    EXPECT_EQ(n2.substr(0, 9), "5       C") << "the symbol starts on column 9, apart from the number";
    EXPECT_EQ(n2.size(), 70u);
    EXPECT_EQ(FloatToSciStr(1234.56, 3, false), "1.235E+03");
    EXPECT_EQ(FloatToSciStr(1234.56, 3, true), "1.235E+003");
    // A three-digit exponent drops the E when two digits are expected, so the text keeps the width
    // of 1.50E-12, eight characters.
    EXPECT_EQ(FloatToSciStr(1.5e-120, 2, false), "1.50-120");
    EXPECT_EQ(StandCoordToStr(-0.5), "-0.500000000000");
}

TEST(MolText, WriteReadRoundTripIsExact) {
    TMolData f = MolFromText("C 0 0 0\nO 1.2034567891 0 0\nH -0.55 0.94 0.000000001\nH -0.55 -0.94 0");
    f.AddBond(btDouble, 0, 1);
    f.AddBond(btSingle, 0, 2);
    f.AddBond(btSingle, 0, 3);
    std::vector<std::string> lines = f.WriteToStrings(true);
    // Four atoms, the heading and three bonds make eight lines. Bonds count atoms from 1, and a
    // single bond has no letter.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4], "Bonds");
    EXPECT_EQ(lines[5], " 1      2  D");
    EXPECT_EQ(lines[6], " 1      3");
    TMolData back;
    back.ReadFromStrings(lines, true, false);
    EXPECT_TRUE(back.AtomsEqual(f));
    EXPECT_TRUE(back.BondsEqual(f));
    // Coordinates are written with nine decimals, so reading may be off by half of the last one,
    // 5e-10. The oxygen's tenth decimal is lost in this way.
    for (int i = 0; i < f.FAtomsCount; ++i) EXPECT_NEAR(back.FAtoms[i].Pos.x, f.FAtoms[i].Pos.x, 5e-10);
    EXPECT_EQ(back.WriteToStrings(true), lines) << "a written text reads back to the same text";
    EXPECT_TRUE(TMolData().WriteToStrings(true).empty());
}

TEST(MolText, TolerantReader) {
    // Perceived bonds depend on the global table, so it is filled from the built-in text, whatever
    // files the machine has.
    UseShippedBondTable();
    TMolData m;
    m.ReadFromStrings({"3", "water", "O 0.0 0.0 0.0", "H 0.96 0.0 0.0", "H -0.24 0.93 0.0"}, true, false);
    EXPECT_EQ(m.FAtomsCount, 3);
    EXPECT_EQ(m.FBondsCount, 2) << "bonds are perceived when the text has none";

    // Decimal commas are read like points. The same m is used throughout, and each successful read
    // replaces what it held.
    m.ReadFromStrings({"O 0,0 0,0 0,0", "H 0,96 0,0 0,0"}, true, false);
    EXPECT_NEAR(m.FAtoms[1].Pos.x, 0.96, 1e-12);
    m.ReadFromStrings({"1 C 1.0 2.0 3.0"}, true, false);
    EXPECT_EQ(m.FAtoms[0].AtomType, atC);
    // A symbol may be followed by one more number before the coordinates; the last three numbers
    // are the position.
    m.ReadFromStrings({"C 0 1.0 2.0 3.0", "N 0 1.0 2.0 4.5"}, true, false);
    EXPECT_EQ(m.FAtoms[0].AtomType, atC);
    EXPECT_EQ(m.FAtoms[1].AtomType, atN);
    m.ReadFromStrings({"C 1 2 3", "end of block", "C 4 5 6"}, true, false);
    EXPECT_EQ(m.FAtomsCount, 1) << "the first bad line after atoms ends the block";
    EXPECT_THROW(m.ReadFromStrings({"nothing here"}, true, false), EQuorvantaError);
    EXPECT_THROW(m.ReadFromStrings({"300 1 2 3"}, true, false), EQuorvantaError) << "300 is no element";

    m.ReadFromStrings({"C 0 0 0", "C 1.5 0 0", "C 3 0 0", "Bonds", "1 2 x", "2 3 dd", "1 3 a b", "1 9", "0 2", "2 3 t"},
                      true, false);
    ASSERT_EQ(m.FBondsCount, 2) << "atom numbers outside 1..3 are skipped, duplicates too";
    // Unknown type letters give a single bond. The last line names 2-3 again with another letter,
    // but the first entry stays.
    EXPECT_EQ(m.FBonds[0].bondtype, btSingle);
    EXPECT_EQ(m.FBonds[1].bondtype, btSingle);

    m.ReadFromStrings({"C 0 0 0", "C 1.5 0 0", "Bonds"}, true, false);
    EXPECT_EQ(m.FBondsCount, 1) << "an empty bond section means perception";
}

TEST(MolText, Clipboard) {
    qv::MemoryClipboard clip;
    // The clipboard is global and refers to the local clip, so it must be reset before the
    // function ends.
    qv::SetClipboard(&clip);
    TMolData w = MolFromText(kWaterDimer);
    UseShippedBondTable();
    // The bonds are counted before copying, so the text carries them and the pasted molecule can
    // be compared with w.
    w.CountBonds(false, true, false);
    w.CopyToClipboard();
    TMolData p;
    p.PasteFromClipboard();
    EXPECT_TRUE(p.BondsEqual(w));
    clip.text = "no molecule";
    // The message itself is checked, which EXPECT_THROW cannot do; ADD_FAILURE catches the case
    // where nothing is thrown. Molecules and fragments report bad text with different words.
    try {
        p.PasteFromClipboard();
        ADD_FAILURE();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "Incorrect molecule text");
    }
    TFragment f;
    try {
        f.PasteFromClipboard();
        ADD_FAILURE();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "Incorrect fragment text");
    }
    qv::SetClipboard(nullptr);
}
