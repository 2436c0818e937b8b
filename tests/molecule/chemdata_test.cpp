// Element codes, names, label readers and the derived element tables.
#include <gtest/gtest.h>

#include "foundation/simple_helpers.h"
#include "molecule/bond_types.h"
#include "molecule/chem_data.h"

// Pins how text labels become element numbers and bond types, how those turn back into names,
// orders and line types, and what the element tables hold at chosen indices. The readers differ
// mainly in how they treat digits, blanks and unknown text: some throw EQuorvantaError, others
// return a code that callers must tell apart from an element. Each test calls the functions
// directly and depends on no other test.
TEST(ChemData, LabelReaders) {
    EXPECT_EQ(AtomTypeNum("x"), 0);
    EXPECT_EQ(AtomTypeNumSafe("x"), -1);
    EXPECT_EQ(AtomTypeNumSafe("   "), 0);
    // A space ends the symbol, so the number after it is ignored, while "C1" without the space
    // throws. AtomTypeNumIgnoreDigits is the reader for labels with digits attached.
    EXPECT_EQ(AtomTypeNum("C 1"), 6);
    EXPECT_THROW(AtomTypeNum("C1"), EQuorvantaError);
    EXPECT_EQ(AtomTypeNumIgnoreDigits("Co2"), 27);
    EXPECT_EQ(AtomTypeNumIgnoreDigits("Cl3"), 17);
    EXPECT_EQ(AtomTypeNumIgnoreDigits("C12"), 6);
    EXPECT_THROW(AtomTypeNumIgnoreDigits("Q"), EQuorvantaError);
    // The flag settles an ambiguous label: the same "CA" is calcium (20) with false and carbon (6)
    // with true.
    EXPECT_EQ(AtomTypeNumInPDB("CA", false), 20);
    EXPECT_EQ(AtomTypeNumInPDB("CA", true), 6);
    EXPECT_EQ(AtomTypeNumInPDB("", false), 0);
    EXPECT_EQ(AtomTypeNumInPDB("H12", false), 1);
    // Three different results below 1 come back here without a throw: -2, 0 and -1. A caller that
    // tests for just one of them lets the others through as elements.
    EXPECT_EQ(SafeGetAtomCharge("Uuo"), -2);
    EXPECT_EQ(SafeGetAtomCharge("Qq"), 0);
    EXPECT_EQ(SafeGetAtomCharge("9x"), -1);
    EXPECT_EQ(GamessAtomTypeSafe("carbon"), 6);
    EXPECT_EQ(GamessAtomTypeSafe("X"), -1);
    EXPECT_EQ(BondTypeNum("Aromatic"), btAromatic);
    EXPECT_THROW(BondTypeNum("aromatic"), EQuorvantaError);
    EXPECT_TRUE(StringCanBeAtom(" Fe12 "));
    EXPECT_TRUE(StringIsAtom("26"));
}

TEST(ChemData, TryGetAtomChargeAcceptsOnlyRealElements) {
    struct Case {
        const char* label;
        bool ok;
        // Expected output value; it is 0 both for a refused label and for the accepted "0", so the
        // result alone can't replace the returned flag.
        int res;
    };
    // Numbers are accepted from 0 to 105, also when written as "6.0", and 106 is the first
    // refused. Letters are matched regardless of case: "zn" is zinc, but "zc" falls back to
    // carbon.
    const Case cases[] = {{"6", true, 6},     {"6.0", true, 6},  {"C12", true, 6},   {"zc", true, 6},
                          {"zn", true, 30},   {"105", true, 105}, {"0", true, 0},     {"300", false, 0},
                          {"200", false, 0},  {"106", false, 0},  {"-1", false, 0},   {"1e9", false, 0},
                          {"Qq", false, 0},   {" O ", true, 8},   {"001CARBO", true, 6}};
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a refused label passes only if the call itself
        // writes 0 to the output.
        int r = -7;
        EXPECT_EQ(TryGetAtomCharge(c.label, r), c.ok) << c.label;
        EXPECT_EQ(r, c.res) << c.label;
    }
    EXPECT_THROW(GetAtomCharge("300"), EQuorvantaError);
    try {
        GetAtomCharge("Qq");
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "Invalid atom name (Qq).");
    }
}

TEST(ChemData, NamesAndDerivedTables) {
    // The second argument picks the form: 1 is the full name padded to 11 characters, 0 the symbol
    // padded to 2, and 2 yields an empty string.
    EXPECT_EQ(GetAtomName(6, 1, true), "CARBON     ");
    EXPECT_EQ(GetAtomName(6, 0, true), "C ");
    EXPECT_EQ(GetAtomName(6, 2, true), "");
    EXPECT_EQ(AtomTypesData()[53].GoodValence, 1);
    EXPECT_EQ(AtomTypesData()[54].GoodValence, 8);
    EXPECT_EQ(AtomTypesData()[16].MaxValence, 6);
    EXPECT_EQ(AtomTypesData()[26].GoodValence, 2);
    EXPECT_EQ(AtomTypesData()[7].MaxValence, 3);
    // The order starts with the alkali metals, heaviest first, from francium (87) to lithium (3);
    // helium and then element number 0 close it at indices 104 and 105.
    const int first[] = {87, 55, 37, 19, 11, 3};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(AtomTypesOrder()[k], first[k]);
    EXPECT_EQ(AtomTypesOrder()[104], 2);
    EXPECT_EQ(AtomTypesOrder()[105], 0);
    EXPECT_EQ(AtomsGroupsData()[1], 5);
    EXPECT_EQ(AtomsGroupsData()[26], 2);
    EXPECT_EQ(MendeleevTableData()[6].IupacGroup, 14);
    EXPECT_EQ(MendeleevTableData()[26].IupacGroup, 8);
    EXPECT_EQ(MendeleevTableData()[57].IupacGroup, 0);
    EXPECT_EQ(MendeleevTableData()[80].IupacGroup, 12);
    EXPECT_EQ(PossibleAtomValencesData().FAtoms[6].MaxValence, 4);
    EXPECT_EQ(PossibleAtomValencesData().FAtoms[0].SafeMinValence, 0);
}

TEST(ChemData, BondTypeHelpers) {
    const int orders[] = {1, 1, 2, 3, 0};
    for (int t = 0; t < 5; ++t) EXPECT_EQ(GetBondOrderFromBondType(t), orders[t]);
    // An unknown type gets order 0, and order 0 maps to btHBond, so going from type to order and
    // back does not restore every type.
    EXPECT_EQ(GetBondOrderFromBondType(255), 0);
    EXPECT_EQ(GetBondTypeFromBondOrder(0), btHBond);
    EXPECT_EQ(GetBondTypeFromBondOrder(2), btDouble);
    EXPECT_EQ(GetBondTypeFromBondOrder(7), btSingle);
    EXPECT_EQ(Get2dLineTypeFromBondType(btAromatic), 4);
    EXPECT_EQ(Get2dLineTypeFromBondType(btHBond), 1);
    EXPECT_EQ(Get2dLineTypeFromBondType(255), 255);
}

TEST(ChemData, ElementsOf104And105AreRfAndDbAndStillReadAsKuAndNs) {
    EXPECT_EQ(AtomTypeName(104), "Rf");
    EXPECT_EQ(AtomTypeName(105), "Db");
    EXPECT_EQ(GetAtomName(105, 0, false), "Db");
    struct Case {
        const char* text;
        int element;
    };
    for (const Case c : {Case{"Rf", 104}, Case{"Db", 105}, Case{"Ku", 104}, Case{"NS", 105}, Case{"db", 105}}) {
        EXPECT_EQ(AtomTypeNum(c.text), c.element) << c.text;
        EXPECT_EQ(AtomTypeNumSafe(c.text), c.element) << c.text;
        EXPECT_EQ(SafeGetAtomCharge(c.text), c.element) << c.text;
        // With digits appended, "Ku12" must still match the two-letter symbol before the
        // one-letter K, or it would read as 19 instead of 104.
        EXPECT_EQ(AtomTypeNumIgnoreDigits(std::string(c.text) + "12"), c.element) << c.text;
        EXPECT_TRUE(StringIsAtom(c.text)) << c.text;
    }
    // Potassium and nitrogen stay themselves.
    EXPECT_EQ(AtomTypeNumIgnoreDigits("K1"), 19);
    EXPECT_EQ(AtomTypeNum("N"), 7);
}
