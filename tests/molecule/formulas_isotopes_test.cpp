// Gross formulas, the isotope table and isotope patterns.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "mol_test_helpers.h"
#include "test_data.h"
#include "foundation/simple_helpers.h"
#include "molecule/isotope_patterns.h"
#include "molecule/gross_formula.h"
#include "molecule/isotopes.h"
#include "platform/notifier.h"
#include "platform/paths.h"

namespace {
// Follows a formula from its text to its isotope pattern. Text is parsed into counts indexed by
// atomic number, and these are written back as text, bounded by ranges, split into sub-formulas or
// combined with isotope abundances into a spectrum. Abundances come from one global table, read
// from a data file or built in, so a test that feeds it made-up lines has to put the old contents
// back. The plain vector of counts is the form that the formula writers take.
std::vector<int> Counts(const TBruttoArrayBig& b) { return std::vector<int>(b.farr.begin(), b.farr.end()); }
} // namespace

TEST(Formulas, ParsingAndErrors) {
    TBruttoArrayBig b;
    std::string err;
    // A text wholly in lower case is accepted as well, whereas cH4 below, which mixes cases after
    // a small first letter, is refused.
    for (const char* ok : {"C2H6O", "c2h6o"}) {
        ASSERT_TRUE(TryGetBruttoArrayFromString(ok, false, b, err)) << ok;
        EXPECT_EQ(b.farr[6], 2);
        EXPECT_EQ(b.farr[1], 6);
        EXPECT_EQ(b.farr[8], 1);
    }
    EXPECT_FALSE(TryGetBruttoArrayFromString("C2 H6 O", false, b, err));
    EXPECT_EQ(err, "Gross formula incorrect.");
    EXPECT_FALSE(TryGetBruttoArrayFromString("Xx2", false, b, err));
    EXPECT_FALSE(TryGetBruttoArrayFromString("cH4", false, b, err)) << "must begin with an upper-case letter";
    b = GetBruttoArrayFromString("CH3CH3", false);
    // A repeated element is not summed here: the result is one carbon and three hydrogens and not
    // C2H6, so a gross formula should name each element once.
    EXPECT_EQ(b.farr[6], 1);
    EXPECT_EQ(b.farr[1], 3);
    ASSERT_TRUE(TryGetBruttoArrayFromString("X2", true, b, err));
    // X is the dummy atom in slot 0. It is counted only when the second argument is true; with
    // false the text still parses but the slot stays 0.
    EXPECT_EQ(b.farr[0], 2);
    ASSERT_TRUE(TryGetBruttoArrayFromString("X2", false, b, err));
    EXPECT_EQ(b.farr[0], 0);
    EXPECT_EQ(GetBruttoArrayFromString("OH2", false).GetAsCompactArray().GetAsStr(), "H2O");
    EXPECT_EQ(GetBruttoName(Counts(GetBruttoArrayFromString("C2H6O", false)), false), "C2H6O");
}

// Input files and chemists write formulas in Hill order: carbon, hydrogen, then the rest
// alphabetically; without carbon everything alphabetically. Dummy atoms are left out.
TEST(Formulas, HillOrder) {
    struct TCase {
        const char* formula;
        const char* hill;
    };
    for (const TCase& c : {TCase{"C8N4H10O2", "C8H10N4O2"}, TCase{"OH2", "H2O"}, TCase{"MoOCl4", "Cl4MoO"},
                           TCase{"NH3", "H3N"}, TCase{"CHCl3", "CHCl3"}, TCase{"CO2", "CO2"}, TCase{"C6H5Br", "C6H5Br"},
                           TCase{"X2C2H4", "C2H4"}, TCase{"NaCl", "ClNa"}}) {
        std::string err;
        TBruttoArrayBig b;
        // Dummies are let through on purpose, so that X2C2H4 shows the writer leaving them out and
        // not the parser.
        ASSERT_TRUE(TryGetBruttoArrayFromString(c.formula, true, b, err)) << c.formula;
        EXPECT_EQ(GetHillFormula(Counts(b)), c.hill) << c.formula;
    }
}

TEST(Formulas, RangesAndSubFormulas) {
    std::vector<int> mn, mx;
    // A star stands for an open bound: C1-3 gives 1 to 3, H* gives 0 to INT_MAX, and O*-2 gives 0
    // to 2.
    StrToBruttoRanges("C1-3H*O*-2", mn, mx);
    EXPECT_EQ(mn[6], 1);
    EXPECT_EQ(mx[6], 3);
    EXPECT_EQ(mn[1], 0);
    EXPECT_EQ(mx[1], INT_MAX);
    EXPECT_EQ(mn[8], 0);
    EXPECT_EQ(mx[8], 2);
    // A missing lower bound is an error; an open one has to be written with the star.
    EXPECT_THROW(StrToBruttoRanges("O-2", mn, mx), EQuorvantaError);
    EXPECT_EQ(StrToBrutto("C2H5")[1], 5);

    TBruttoArrayCompact f;
    f.AddElem(6, 1);
    f.AddElem(1, 2);
    std::int64_t variants = 0;
    f.StartEnumeratingFragments(variants);
    // Carbon can occur 0 or 1 times and hydrogen 0 to 2 times, which makes 2 * 3 = 6 variants.
    EXPECT_EQ(variants, 6);
    std::vector<std::string> subs;
    TBruttoArrayCompact sub;
    while (f.NextEnumFragment(sub)) subs.push_back(sub.GetAsStr());
    // Only four of the six are handed out: the full CH2 and the empty formula are left out.
    EXPECT_EQ(subs, (std::vector<std::string>{"CH", "C", "H2", "H"}));

    bool stopped = false;
    EXPECT_TRUE(GetBruttoArrayCompFromString("H2", false).CheckCanBeCreatedWithPossibleValences({}, 0, stopped));
    EXPECT_TRUE(GetBruttoArrayCompFromString("CH4", false).CheckCanBeCreatedWithPossibleValences({}, 0, stopped));
    // Each hydrogen forms a single bond, so two can pair up but a third is left without a partner.
    EXPECT_FALSE(GetBruttoArrayCompFromString("H3", false).CheckCanBeCreatedWithPossibleValences({}, 0, stopped));
}

TEST(Isotopes, ShippedTableIsConsistent) {
    EnsureIsotopesDataLoaded();
    int elements = 0;
    for (int i = 1; i < kElementsCount; ++i) {
        const TIsotopeData& d = IsotopesData[i];
        // Elements without natural isotopes have an empty entry and would fail the sum check
        // below.
        if (d.IsotopesCount == 0) continue;
        ++elements;
        double s = 0;
        for (int k = 0; k < d.IsotopesCount; ++k) s += d.Isotopes[k].percent;
        // Despite the field's name, abundances are fractions that add up to 1 and not to 100.
        EXPECT_TRUE(Equal(s, 1.0)) << AtomTypeName(i);
        EXPECT_EQ(d.SelfNum, i);
    }
    EXPECT_GE(elements, 80);
    EXPECT_NEAR(IsotopesData[6].AverMass(), 12.0107, 1e-3);
    EXPECT_NEAR(IsotopesData[17].AverMass(), 35.453, 2e-3);
    EXPECT_EQ(IsotopesData[9].IsotopesCount, 1);
    EXPECT_EQ(IsotopesData[6].Isotopes[IsotopesData[6].MainIsotopeInd()].intmass, 12);
    EXPECT_EQ(IsotopesData[43].IsotopesCount, 0) << "technetium has no natural isotope";
    EXPECT_EQ(GetAtomChargeFromMass(56), 26);
    // Carbon-14 has no natural abundance and is not in the table, so asking for it throws instead
    // of returning some index.
    EXPECT_THROW(IsotopesData[6].FindIsotopeIndByIntMass(14), EQuorvantaError);
}

TEST(Isotopes, ReaderRules) {
    std::vector<std::string> lines = {
        "// comment",
        "___________________",
        "  9  F    18  18.000938            0.0",
        "          19  18.998403163          1",
        "___________________",
        "  6  C    12  12.0                 0.9893",
        "          13  13.0033548378        0.0107",
        "          14  14.003241988",
        "  200  Zz  300  300.1   1.0",
    };
    // The reader writes into the global table, so all of it is copied first.
    TAllIsotopesData saved = IsotopesData;
    ReadNistIsotopesDataFromLines(lines);
    // Fluorine-18 is listed with abundance 0.0 and is dropped, which leaves only fluorine-19.
    EXPECT_EQ(IsotopesData[9].IsotopesCount, 1);
    EXPECT_DOUBLE_EQ(IsotopesData[9].Isotopes[0].percent, 1.0) << "a last word 1 is an abundance of 1";
    // The carbon-14 line ends after the mass, with no abundance, so it is not counted.
    EXPECT_EQ(IsotopesData[6].IsotopesCount, 2);
    EXPECT_EQ(IsotopesData[1].IsotopesCount, 0) << "a new file replaces the counts";
    IsotopesData = saved;

    EXPECT_THROW(ReadNistIsotopesDataFromLines({"  6  C    12  12.0   0.5"}), EQuorvantaError) << "sum is not 1";
    EXPECT_THROW(ReadNistIsotopesDataFromLines({"  6  C    12  12.0   0.5  7.5"}), EQuorvantaError) << "three numbers";
    // The failed reads may already have changed the table, so it is restored once more.
    IsotopesData = saved;
}

TEST(Isotopes, MissingFileFallsBackToBuiltInTable) {
    // Both data folders are pointed at temporary ones, so that no isotope file is found in either.
    qv::Paths::SetDataDir(qvtest::TempDir("molecule_noisotopes"));
    qv::Paths::SetUserDataDir(qvtest::TempDir("molecule_noisotopes_user"));
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    // Starts as true so that the false expected below can only come from the loader.
    bool fromfile = true;
    {
        qv::ScopedNotifier scope(notes);
        fromfile = LoadStandardIsotopesData();
    }
    // The folders are reset before the first ASSERT, which would leave the test early and let the
    // redirection reach later tests.
    qv::Paths::SetDataDir({});
    qv::Paths::SetUserDataDir({});
    EXPECT_FALSE(fromfile);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_NE(notes.messages[0].text.find("atomicmasses.txt"), std::string::npos);
    EXPECT_NEAR(IsotopesData[8].AverMass(), 15.9994, 1e-3);

    std::filesystem::path shipped = qvtest::BuiltDataDir() / "atomicmasses.txt";
    // Without the shipped file the rest cannot be checked, and the test ends here without failing.
    if (!std::filesystem::exists(shipped)) return;
    qv::Paths::SetDataDir(qvtest::BuiltDataDir());
    EXPECT_TRUE(LoadStandardIsotopesData());
    qv::Paths::SetDataDir({});
    EXPECT_FALSE(IsotopesDataSource.Text.empty());
}

TEST(Isotopes, CaffeineFormulaAndMass) {
    QV_REQUIRE_TESTDATA("mol2/iodata__caffeine.mol2");
    TMolData m;
    std::set<std::pair<int, int>> filebonds;
    ASSERT_TRUE(moltest::ReadMol2(qvtest::TestDataFile("mol2/iodata__caffeine.mol2").string(), m, filebonds));
    TBruttoArrayBig counts = m.GetBruttoArray();
    EXPECT_EQ(counts.farr[6], 8);
    EXPECT_EQ(counts.farr[1], 10);
    EXPECT_EQ(counts.farr[7], 4);
    EXPECT_EQ(counts.farr[8], 2);
    EXPECT_EQ(m.GetBruttoName(), "C8N4H10O2") << "formula texts list nitrogen before hydrogen";
    EXPECT_NEAR(m.GetMass(), 194.19, 0.01);
    // 8 * 6 + 10 * 1 + 4 * 7 + 2 * 8 = 102 electrons. The number is even, so charge 0 with
    // multiplicity 1 is possible.
    EXPECT_EQ(m.GetFullNumberOfElectrons(), 102);
    EXPECT_TRUE(m.CheckElMultCombinationPossible(0, 1, false));
}

TEST(IsotopePatterns, PatternsSumToOne) {
    auto pattern = [](const char* formula) {
        TMassPoints pts;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns
        // the points.
        EXPECT_TRUE(GetBruttoArrayCompFromString(formula, false).GetMassSpectrum({}, pts));
        return pts;
    };
    auto sum = [](const TMassPoints& p) {
        return std::accumulate(p.begin(), p.end(), 0.0, [](double s, const TMassPoint& q) { return s + q.y; });
    };
    TMassPoints c = pattern("C");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NEAR(c[0].y, 0.9893, 1e-12);
    TMassPoints cl2 = pattern("Cl2");
    // Two chlorines with two isotopes each give three masses, 35+35, 35+37 and 37+37, as the mixed
    // pair counts once.
    ASSERT_EQ(cl2.size(), 3u);
    EXPECT_NEAR(sum(cl2), 1.0, 1e-12);
    TMassPoints f3 = pattern("F3");
    ASSERT_EQ(f3.size(), 1u);
    EXPECT_DOUBLE_EQ(f3[0].y, 1.0);
    TMassPoints dce = pattern("C2H4Cl2");
    EXPECT_NEAR(sum(dce), 1.0, 1e-8);
    // Masses must rise strictly, so no two points may share the same mass.
    for (size_t i = 1; i < dce.size(); ++i) EXPECT_LT(dce[i - 1].x, dce[i].x);
    // The old full enumeration agrees with the quick one.
    TMassPoints old;
    ASSERT_TRUE(GetBruttoArrayCompFromString("C2H4Cl2", false).GetMassSpectrumOld(true, {}, old));
    ASSERT_EQ(old.size(), dce.size());
    for (size_t i = 0; i < old.size(); ++i) EXPECT_NEAR(old[i].y, dce[i].y, 1e-12);
    // Three isotopes (oxygen) go through the full enumeration.
    EXPECT_NEAR(sum(pattern("O3")), 1.0, 1e-9);
    TMassPoints none;
    // The callback asks whether to stop; answering true at once ends the calculation with false.
    EXPECT_FALSE(GetBruttoArrayCompFromString("C6H6", false).GetMassSpectrum([] { return true; }, none));
    TCustomMassSpectrumCalculator empty;
    EXPECT_THROW(empty.DoEnumerateGetProd({}, none), EQuorvantaError);
}

TEST(IsotopePatterns, Enumerators) {
    TCustomEnumerator e;
    for (int i = 0; i < 3; ++i) e.AddItemWithEnumCount(2);
    std::int64_t count = 0;
    e.StartEnumerating(false, count);
    EXPECT_EQ(count, 8);
    std::vector<int> v;
    int states = 0;
    while (e.NextVar(v)) ++states;
    // Three items with two states each make 2 * 2 * 2 = 8 variants, but NextVar delivers one fewer
    // than the reported count.
    EXPECT_EQ(states, 7);

    TCustomEnumerator s;
    s.InitByNSetAndStartEnumerating(3, 2, true, count);
    EXPECT_EQ(count, 6);
    std::vector<std::vector<int>> sets;
    while (s.NextVarWithNSetWithBlanks(v)) sets.push_back(v);
    // -1 marks a blank place. The list holds the all-blank set, three single items and three
    // pairs, seven in all, against the reported count of 6.
    EXPECT_EQ(sets, (std::vector<std::vector<int>>{{-1, -1}, {-1, 0}, {-1, 1}, {-1, 2}, {0, 1}, {0, 2}, {1, 2}}));
}
