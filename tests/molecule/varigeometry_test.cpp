// Geometric parameters: names, text forms and their range checks.
#include <gtest/gtest.h>

#include "foundation/simple_helpers.h"
#include "molecule/geometric_parameters.h"

// Text counts atoms from 1 and the fields count from 0, so "r(1-2)" reads as 0 and 1.
TEST(VariText, ShortFormsReadAndFail) {
    const TVariInfo r = VariInfoFromString("r(1-2)");
    EXPECT_EQ(r.typ, vtRange);
    EXPECT_EQ(r.num1, 0);
    EXPECT_EQ(r.num2, 1);
    // Outer blanks, a capital letter and a comma in place of the dash make no difference.
    const TVariInfo r2 = VariInfoFromString(" R(1,2) ");
    EXPECT_TRUE(VariesEqual(r, r2));
    // In turn: unknown letter, no opening bracket, no closing bracket, nothing inside, too few
    // atoms for an angle, atom 0, a negative atom, and too few atoms for a dihedral.
    for (const char* bad : {"x(1-2)", "r1-2)", "r(1-2", "r(", "a(1-2)", "r(0-2)", "r(-1-2)", "d(1-2-3)"})
        EXPECT_THROW(VariInfoFromString(bad), std::exception) << bad;
    // Letters before each number are skipped, so C3 is just atom 3, stored as 2.
    const TVariInfo a = VariInfoFromStringSkipAtNames("A(C3-O1-H2)");
    EXPECT_EQ(a.typ, vtAngle);
    EXPECT_EQ(a.num1, 2);
    EXPECT_EQ(a.num2, 0);
    EXPECT_EQ(a.num3, 1);
    // Filled beforehand so that a half-finished read would show.
    TVariInfo res = RangeVari(7, 8);
    EXPECT_FALSE(TryGetVariFromString("r(1-q)", res));
    EXPECT_EQ(res.num1, 7); // untouched on failure
}

TEST(VariText, AtomNumbersAreCheckedAgainstTheMolecule) {
    // Without an atom count there is no upper limit; the same text is refused once the count is
    // 10.
    EXPECT_NO_THROW(VariInfoFromString("r(1-999)"));
    EXPECT_THROW(VariInfoFromString("r(1-999)", 10), EQuorvantaError);
    // The last atom is allowed: 10 becomes index 9.
    EXPECT_NO_THROW(VariInfoFromString("r(1-10)", 10));
    EXPECT_THROW(VariFromString("r(1-999)=1.1", 10), EQuorvantaError);
    // The limit also covers the parameter on the right of the equals sign and, below, the atoms in
    // a branch list.
    EXPECT_THROW(VariFromString("r(1-2)=r(1-11)", 10), EQuorvantaError);
    EXPECT_THROW(ReadFullVari("r(1-2-(3,40))", 10), EQuorvantaError);
    // Too large for an int, so it must raise and not wrap round to some valid atom.
    EXPECT_THROW(VariInfoFromString("r(1-99999999999)"), std::exception);
    TVariInfo res;
    EXPECT_FALSE(TryGetVariFromString("d(1-2-3-12)", res, 11));
    // Indexes here are zero-based, so a count of 5 allows 0 to 4.
    EXPECT_FALSE(VariAtomsInRange(RangeVari(0, 5), 5));
    EXPECT_TRUE(VariAtomsInRange(RangeVari(0, 4), 5));
}

TEST(VariText, ValuedFormsAndBranches) {
    const TValuedVari a = VariFromString("a(2-1-3) = 104.5");
    EXPECT_EQ(a.vari.typ, vtAngle);
    EXPECT_FALSE(a.othervalue);
    // Angles are typed in degrees and kept in radians, 104.5 * pi / 180 = 1.8239, while distances
    // keep the typed number.
    EXPECT_NEAR(a.value, 1.8239, 1e-4);
    const TValuedVari d = VariFromString("d(1-2-3-4)=d(5-6-7-8)");
    // The value may be another parameter; othervalue then tells the reader to use othervari in
    // place of value.
    EXPECT_TRUE(d.othervalue);
    EXPECT_EQ(d.othervari.typ, vtAngle2);
    EXPECT_EQ(d.othervari.num4, 7);
    const TValuedVari r = VariFromString("r(1-2)=1.09");
    EXPECT_DOUBLE_EQ(r.value, 1.09);
    EXPECT_THROW(VariFromString("r(1-2)"), EQuorvantaError);
    // A list after the last atom fills branch2 and a list before the first fills branch1, both
    // zero-based.
    const TFullVari f1 = ReadFullVari("r(1-2-(3,4))");
    EXPECT_TRUE(f1.branch1.empty());
    EXPECT_EQ(f1.branch2, (std::vector<int>{2, 3}));
    const TFullVari f2 = ReadFullVari("r((5,6)-1-2)");
    EXPECT_EQ(f2.branch1, (std::vector<int>{4, 5}));
    EXPECT_TRUE(f2.branch2.empty());
    EXPECT_EQ(f2.num1, 0);
    EXPECT_EQ(f2.num2, 1);
}

TEST(VariText, StatementsSplitIgnoringBlanksAndCase) {
    // A chain becomes one statement for each parameter, in order, each with the value at its end.
    EXPECT_EQ(SplitParameterStatements("R(1-2)=R(2-3)=1.1"),
              (std::vector<std::string>{"r(1-2)=1.1", "r(2-3)=1.1"}));
    // Repeated statements are kept, while empty lines, tabs and carriage returns vanish.
    EXPECT_EQ(SplitParameterStatements("a(1-2-3) = 109.5\n\n\tA(1-2-3)=109.5\r\n"),
              (std::vector<std::string>{"a(1-2-3)=109.5", "a(1-2-3)=109.5"}));
    // A missing value passes the splitting and is refused only when the statements are read.
    EXPECT_EQ(SplitParameterStatements("r(1-2)"), (std::vector<std::string>{"r(1-2)"}));
    EXPECT_TRUE(SplitParameterStatements(" \n\n").empty());
    EXPECT_THROW(SplitParameterStatements(std::string(201, '=') + "1"), EQuorvantaError);
}

TEST(VariText, StatementsReadAllOrRaise) {
    // The chain yields two entries and the second line a third, whose value is another parameter.
    const std::vector<TValuedVari> v = ReadParameterStatements("r(1-2)=r(1-3)=1.1\na(2-1-3)=r(1-2)", 3);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FALSE(v[0].othervalue);
    EXPECT_DOUBLE_EQ(v[1].value, 1.1);
    EXPECT_TRUE(v[2].othervalue);
    // Even with a valid first line the whole text raises, so a caller gets no partial list.
    for (const char* bad : {"r(1-2)=1.0\nx(1-2)=1", "r(1-2)=1.0\nr(1-2)", "r1-2=1", "r(1-9)=1.0"})
        EXPECT_THROW(ReadParameterStatements(bad, 3), EQuorvantaError) << bad;
}

TEST(VariText, Names) {
    EXPECT_EQ(VariName(AngleVari(2, 0, 1)), "A(3-1-2)");
    TFullVari f;
    // Assigns only the base part, which leaves the branch lists alone.
    static_cast<TVariInfo&>(f) = RangeVari(0, 1);
    f.branch1 = {4, 5};
    f.branch2 = {2, 3};
    EXPECT_EQ(VariName(f, true), "r((5,6)-1-2-(3,4))");
    EXPECT_EQ(VariName(f, false), "r(1-2)");
    // The reversed pair is written with the lower atom first. The underscore appears once a number
    // has two digits, since R210 could not be read back clearly.
    EXPECT_EQ(GetBriefVariName(RangeVari(9, 1)), "R2_10");
    EXPECT_EQ(GetBriefVariName(RangeVari(0, 1)), "R12");
    EXPECT_EQ(GetBriefVariName(Angle2Vari(3, 2, 1, 0)), "D1234");
    // The ends are swapped so that 4 comes before 12, while the vertex 3 stays in the middle.
    EXPECT_EQ(GetBriefVariName(AngleVari(11, 2, 3)), "A43_12");
    // Reading an angle backwards leaves it the same; changing the middle atom makes another angle.
    EXPECT_TRUE(VariesEqual(AngleVari(0, 1, 2), AngleVari(2, 1, 0)));
    EXPECT_FALSE(VariesEqual(AngleVari(0, 1, 2), AngleVari(1, 0, 2)));
    // Angles are printed in degrees, so the factor is 180 / pi.
    EXPECT_DOUBLE_EQ(VariPrintoutRecountCoef(AngleVari(0, 1, 2)), 57.29577951308232);
}
