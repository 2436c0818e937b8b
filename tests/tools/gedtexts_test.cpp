// The gas-electron-diffraction listings of the current molecule.
#include <gtest/gtest.h>

#include "test_data.h"
#include "foundation/line_list.h"
#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"
#include "molecule/ged_structure.h"
#include "molecule/atom_bond_objects.h"
#include "tools/ged_listings.h"
#include "installed_molecule.h"

namespace {

// Checks the text listings of bond, angle, torsion and distance terms, and the grouping of
// distances behind them, on ethane and on long rows of atoms. The tests share one global current
// molecule, so each of them loads the chemical data and then initialises that molecule before
// filling it. The tests with oversized molecules initialise it again at the end, which keeps
// thousands of test atoms out of later tests.
void UseEthane() {
    EnsureChemDataReady();
    TEAnsiStringList l;
    l.LoadFromFile(qvtest::FixtureFile("zmat/ethane.xyz").string());
    std::vector<std::string> lines;
    // The first two lines of an xyz file are the atom count and a title, so the atoms begin at
    // index 2.
    for (int i = 2; i < l.Count(); ++i) lines.push_back(l.Get(i));
    TMolData mol;
    mol.ReadFromStrings(lines, false, false);
    InitCurrentMolecule();
    CurrentMolecule().ApplyMolData(mol);
    CurrentMolecule().CountBonds(false);
}

} // namespace

TEST(GedTexts, EthaneInternalCoordinates) {
    UseEthane();
    ASSERT_EQ(CurrentMolecule().BondsCount, 7);
    const auto t = GetInternalCoordsLines(CurrentMolecule());
    EXPECT_EQ(t[0], "7 stretching coordinates:");
    EXPECT_EQ(t[9], "12 bending coordinates:");
    // The sum follows the layout: a heading, 7 bonds and a separator, then a heading, 12 angles
    // and a separator, then a heading and one torsion. Each carbon has four neighbours and so six
    // angles, which makes 12 for the two.
    ASSERT_EQ(t.size(), 1u + 7 + 1 + 1 + 12 + 1 + 1 + 1);
    EXPECT_EQ(t[23], "1 torsion coordinates:");
    // Three hydrogens of one carbon, the two carbons, the three of the other.
    const std::string& tor = t[24];
    ASSERT_EQ(tor.size(), 35u);
    // The columns have fixed positions: the central bond stands at 14 to 20, with one carbon's
    // hydrogens before it and the other's from 22 on.
    EXPECT_EQ(tor.substr(14, 7), "  1   2");
    EXPECT_NE(tor.substr(0, 11).find_first_of("345"), std::string::npos);
    EXPECT_NE(tor.substr(22).find_first_of("678"), std::string::npos);
}

TEST(GedTexts, EthaneDistanceTerms) {
    UseEthane();
    const auto t = GetDistanceTermsLines(CurrentMolecule(), 0.001, false, true);
    EXPECT_EQ(t[0], "    3 distance types:");
    EXPECT_EQ(t[1], "  1  CC");
    EXPECT_EQ(t[4], "");
    EXPECT_EQ(t[6], "  N  Name  Atom1  Atom2  Mult    Distance");
    // Sorted by length: the six C-H bonds come first as one term.
    const std::string& first = t[7];
    EXPECT_EQ(first.substr(5, 4), "CH  ");
    EXPECT_EQ(first.substr(21, 7), "      6");
    EXPECT_EQ(first[34], '.');
    double last = 0;
    for (size_t i = 7; i < t.size(); ++i) {
        // Parsing starts at a fixed column and std::stod throws when no number is there, so a line
        // after the header that is not a term also fails the test.
        const double d = std::stod(t[i].substr(29));
        EXPECT_GE(d, last);
        last = d;
    }
    // By type: the heavier element first, then the lighter one.
    const auto bytype = GetDistanceTermsLines(CurrentMolecule(), 0.001, false, false);
    EXPECT_EQ(bytype[7].substr(5, 4), "CC  ");
}

TEST(GedTexts, TooManyAtomsAreRefused) {
    EnsureChemDataReady();
    InitCurrentMolecule();
    {
        TBulkAddingGuard bulk(CurrentMolecule());
        // The inclusive bound adds one atom more than the limit, the smallest molecule that must
        // be refused.
        for (int i = 0; i <= kGedTermsMaxAtoms; ++i) CurrentMolecule().AddAtom(TVect{i * 1.5, 0, 0}, 1);
    }
    EXPECT_THROW(GetDistanceTermsLines(CurrentMolecule(), 0.001, false, true), EQuorvantaError);
    InitCurrentMolecule();
}

TEST(GedTexts, StopEndsTheGroupingOfALargeMolecule) {
    EnsureChemDataReady();
    InitCurrentMolecule();
    {
        TBulkAddingGuard bulk(CurrentMolecule());
        for (int i = 0; i < kGedTermsProgressAtoms + 10; ++i) CurrentMolecule().AddAtom(TVect{i * 1.5, (i % 7) * 0.3, 0}, 1 + i % 2);
    }
    TGEDStruct ged;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        ged.FAtoms.push_back(CurrentMolecule().atoms[static_cast<size_t>(i)]->typ);
        ged.FCoords.push_back(CurrentMolecule().atoms[static_cast<size_t>(i)]->pos);
    }
    ged.FItemsCount = CurrentMolecule().AtomsCount;
    int calls = 0;
    // The callback answers true on its third call. A stopped run must return false and leave no
    // partial terms.
    EXPECT_FALSE(ged.CountTermsByCoords(0.001, false, true, [&](double) { return ++calls > 2; }));
    EXPECT_EQ(ged.FTermsCount, 0);
    // The same object is used again, so a stopped run must not spoil the next one.
    EXPECT_TRUE(ged.CountTermsByCoords(0.001, false, true, [](double) { return false; }));
    EXPECT_GT(ged.FTermsCount, 0);
    // The listing goes through the progress window and gives the same text.
    EXPECT_FALSE(GetDistanceTermsLines(CurrentMolecule(), 0.001, false, true).empty());
    InitCurrentMolecule();
}
