// The molecular mass calculator and the mass spectrum analyser.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "test_data.h"
#include "tools_test_helpers.h"
#include "molecule/isotopes.h"
#include "platform/notifier.h"
#include "tools/mass_calculator.h"
#include "tools/mass_spectrum.h"

namespace {
// Tests molecular masses from three sides: the calculator's report with its isotope check list,
// the analyser that lists ions and their isotope patterns, and a table of reference values. Most
// molecules are rows of unbonded atoms, which is enough where the composition alone decides the
// result; bonds are added where fragments matter. The isotope data has to be loaded before masses
// are computed. Settings of the calculator and the analyser persist between calls, so several
// tests change one option at a time and calculate again.
TMolData Formula(const std::vector<int>& elements) {
    TMolData m;
    for (std::size_t i = 0; i < elements.size(); ++i) m.AddAtom(elements[i], TVect{double(i) * 1.5, 0, 0});
    return m;
}

// Returns the number of lines when the text is absent, so callers compare the result with size().
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& s) {
    return std::size_t(std::find(lines.begin(), lines.end(), s) - lines.begin());
}

// Searching backwards from position 0 matches at the start of the text alone, which makes this a
// prefix test. The result is -1 when no item fits.
int ItemOf(const TMassCalculator& c, const std::string& prefix) {
    for (std::size_t i = 0; i < c.Items.size(); ++i)
        if (c.Items[i].text.rfind(prefix, 0) == 0) return int(i);
    return -1;
}

// Imitates the check list: the mark is flipped first, and CheckListChanged then applies the
// calculator's own rule, which may change the marks again. The index must belong to an existing
// item.
void Click(TMassCalculator& c, int item) {
    c.Items[std::size_t(item)].checked = !c.Items[std::size_t(item)].checked;
    c.CheckListChanged();
}
} // namespace

TEST(MassCalculator, StandardReportWithDummyAtom) {
    EnsureIsotopesDataLoaded();
    TMassCalculator c;
    // C2H6O and a dummy atom.
    c.CalculateMass(Formula({6, 6, 8, 1, 1, 1, 1, 1, 1, 0}), 0);
    const auto& r = c.Report;
    EXPECT_EQ(r[0], "Gross formula:");
    EXPECT_NE(r[1].find('X'), std::string::npos) << r[1];
    EXPECT_NE(IndexOf(r, "X: "), r.size());
    EXPECT_NE(IndexOf(r, "C: C12 (98.930%), C13 (1.070%)"), r.size());
    EXPECT_NE(IndexOf(r, "O: O16 (99.757%), O17 (0.038%), O18 (0.205%)"), r.size()) << r[7];
    ASSERT_EQ(r[r.size() - 2], "Summary mass of molecule:");
    // Ethanol's average mass, the dummy adding nothing (checked against python3-periodictable
    // in masses_reference.txt), shown to the thousandth.
    EXPECT_NEAR(std::stod(r.back()), 46.06844, 2e-4 + 5e-4);
    EXPECT_FALSE(c.ListEnabled);
    EXPECT_TRUE(c.Items.empty());
}

TEST(MassCalculator, ChosenIsotopesFollowTheClickRule) {
    EnsureIsotopesDataLoaded();
    TMassCalculator c;
    c.CalculateMass(Formula({6, 6, 9, 1, 1, 1, 1, 1}), 1); // C2H5F
    ASSERT_TRUE(c.ListEnabled);
    EXPECT_EQ(c.Report[1], "------") << "every isotope checked: natural distribution";
    // The mass with the natural distribution is kept as the base for the comparisons below.
    const double natural = std::stod(c.Report.back());

    // Clicking a checked carbon isotope of a fully checked element leaves only that one.
    const int c13 = ItemOf(c, "13C (m=");
    ASSERT_GE(c13, 0);
    // The flip inside Click clears the mark of 13C. That it is checked afterwards, and 12C is not,
    // is the work of CheckListChanged.
    Click(c, c13);
    EXPECT_TRUE(c.Items[std::size_t(c13)].checked);
    EXPECT_FALSE(c.Items[std::size_t(ItemOf(c, "12C (m="))].checked);
    EXPECT_EQ(c.Report[1], "13C  (m=13.0033548378)");
    // Clicking the only checked isotope keeps it checked.
    Click(c, c13);
    EXPECT_TRUE(c.Items[std::size_t(c13)].checked);
    // Fluorine has one isotope: it never becomes custom.
    Click(c, ItemOf(c, "19F (m="));
    EXPECT_EQ(std::count_if(c.Report.begin(), c.Report.end(), [](const std::string& s) { return s.rfind("19F", 0) == 0; }), 0);
    // Both carbons change from the average mass to 13C, so the mass rises by twice the difference,
    // about 1.985. Two rounded figures are compared, each off by up to 5e-4, hence the tolerance
    // of 1e-3.
    EXPECT_NEAR(std::stod(c.Report.back()), natural + 2 * (13.0033548378 - IsotopesData[6].AverMass()), 1e-3);

    c.CheckAll();
    EXPECT_EQ(c.Report[1], "------");
    EXPECT_EQ(std::stod(c.Report.back()), natural);
    // Switching to the standard method and back resets the list to all checked.
    Click(c, c13);
    c.UpdateComponents(0);
    c.UpdateComponents(1);
    EXPECT_TRUE(std::all_of(c.Items.begin(), c.Items.end(), [](const TIsotopeCheckItem& i) { return i.checked; }));
}

// Masses are shown to the thousandth the atomic weights give, not with all the digits of a
// double (benzene read 78.1120599041414).
TEST(MassCalculator, MassesShowTheDigitsOfTheAtomicWeights) {
    EnsureIsotopesDataLoaded();
    const TMolData benzene = Formula({6, 6, 6, 6, 6, 6, 1, 1, 1, 1, 1, 1});
    TMassCalculator c;
    for (const int method : {0, 1}) {
        c.CalculateMass(benzene, method);
        EXPECT_EQ(c.Report.back(), "78.112") << "method " << method;
    }
    c.Items[std::size_t(ItemOf(c, "12C (m="))].checked = false;
    c.CheckListChanged();
    // Six 12C give 72 and six natural hydrogens about 6.048, together 78.048.
    EXPECT_EQ(c.Report.back(), "78.048") << "the click left 12C alone: 12C6 and natural hydrogen";
    TMassSpecAnalyzer a;
    a.ShowByMolData(benzene);
    a.Calculate();
    ASSERT_EQ(a.Ions.size(), 2u);
    EXPECT_EQ(a.Ions[0].line, "C6H6(+): 78.112 DA");
    EXPECT_EQ(a.Ions[1].line, "C6H6(2+): 39.056 DA");
}

TEST(MassSpectrum, MolecularIonsOfBenzene) {
    EnsureIsotopesDataLoaded();
    TMassSpecAnalyzer a;
    TMolData benz = Formula({6, 6, 6, 6, 6, 6, 1, 1, 1, 1, 1, 1});
    benz.AddAtom(0, TVect{});
    a.ShowByMolData(benz);
    EXPECT_EQ(a.BruttoForm, "C6H6") << "dummy atoms are removed";
    a.Calculate();
    ASSERT_EQ(a.Ions.size(), 2u);
    EXPECT_EQ(a.Ions[0].Key(), "C6H6(+)");
    EXPECT_EQ(a.Ions[1].Key(), "C6H6(2+)");
    // The offsets skip the key, the colon and the blank: "C6H6(+): " has 9 characters and
    // "C6H6(2+): " has 10.
    const double m1 = std::stod(a.Ions[0].line.substr(9)), m2 = std::stod(a.Ions[1].line.substr(10));
    EXPECT_NEAR(m1, 78.11184, 2e-3);
    // The narrow tolerance works because the shown 78.112 halves to 39.056 without needing a
    // fourth decimal.
    EXPECT_NEAR(m2, m1 / 2, 1e-9);
    // A line made from a formula allows the spectrum but no image.
    a.Selected = 1;
    EXPECT_TRUE(a.Enabled().Spectrum);
    EXPECT_FALSE(a.Enabled().Images);
    TBruttoArrayCompact b;
    int charge = 0;
    ASSERT_TRUE(a.SelectedIon(b, charge));
    EXPECT_EQ(charge, 2);
    EXPECT_EQ(b.GetAsStr(), "C6H6");

    TMassPoints pts;
    // With the third argument false the intensities add up to 1; with true, as further below, the
    // highest point is scaled to 1. Positions are mass divided by charge, so the main peak at
    // charge 2 stands near 39.023.
    ASSERT_TRUE(ComputeIonPattern(b, charge, false, {}, pts));
    double sum = 0, top = 0, topx = 0;
    for (const TMassPoint& p : pts) {
        sum += p.y;
        if (p.y > top) top = p.y, topx = p.x;
    }
    EXPECT_NEAR(sum, 1, 1e-6);
    EXPECT_NEAR(topx, 78.04695 / 2, 1e-3) << "12C6 1H6 at half its mass";
    ASSERT_TRUE(ComputeIonPattern(b, 1, true, {}, pts));
    EXPECT_EQ(std::max_element(pts.begin(), pts.end(), [](auto& x, auto& y) { return x.y < y.y; })->y, 1.0);
    // A cancelled pattern gives nothing.
    EXPECT_FALSE(ComputeIonPattern(b, 1, true, [] { return true; }, pts));
}

TEST(MassSpectrum, AtomSubsetsAndSameFormulaIons) {
    EnsureIsotopesDataLoaded();
    TMassSpecAnalyzer a;
    TMolData water;
    water.AddAtom(8, TVect{0, 0, 0});
    water.AddAtom(1, TVect{0.96, 0, 0});
    water.AddAtom(1, TVect{-0.24, 0.93, 0});
    water.AddBond(btSingle, 0, 1);
    water.AddBond(btSingle, 0, 2);
    a.ShowByMolData(water);
    // This setting together with filter 1 lists subsets of the atoms after the whole molecule. The
    // subsets need no bonds between their atoms, as H2 in the expected list shows.
    a.WhatToDo = 1;
    a.FilterType = 1;
    // The largest charge is given as text; "1" keeps doubly charged ions out of the list.
    a.MaxCharge = "1";
    a.Progress = [](double) { return false; };
    a.Calculate();
    // The expected order is that of binary counting with O as the highest digit: 001 is H, 010
    // repeats it, 011 is H2, 100 is O, 101 is HO and 110 repeats that. The full set 111 is the
    // parent ion, which already stands first.
    std::vector<std::string> keys;
    for (const auto& i : a.Ions) keys.push_back(i.Key());
    // H2O, then the subsets in counting order; OH and H come once each.
    EXPECT_EQ(keys, (std::vector<std::string>{"H2O(+)", "H(+)", "H2(+)", "O(+)", "HO(+)"}));
    // An ion made from a subset owns a structure, unlike one made from a formula, and this is what
    // permits images.
    ASSERT_NE(a.Ions[1].mol, nullptr);
    a.Selected = 1;
    EXPECT_TRUE(a.Enabled().Images);

    a.AddSameIons = true;
    a.Calculate();
    // With repeated formulas allowed, both hydrogens contribute an ion of their own: 101 and 110
    // give HO, 001 and 010 give H.
    EXPECT_EQ(std::count_if(a.Ions.begin(), a.Ions.end(), [](const TMassSpecIon& i) { return i.Key() == "HO(+)"; }), 2);
    EXPECT_EQ(std::count_if(a.Ions.begin(), a.Ions.end(), [](const TMassSpecIon& i) { return i.Key() == "H(+)"; }), 2);

    // Only the ions near a peak.
    a.WhatToDo = 2;
    // The window runs from 16.5 to 17.5. HO at about 17.007 lies inside, while O at 15.999 and H2O
    // at 18.015 lie outside.
    a.PeakPos = "17";
    a.PeakErr = "0.5";
    a.AddSameIons = false;
    a.Calculate();
    ASSERT_EQ(a.Ions.size(), 1u);
    EXPECT_EQ(a.Ions[0].Key(), "HO(+)");
}

TEST(MassSpectrum, RefusalsAndLimits) {
    EnsureIsotopesDataLoaded();
    // Messages and questions are recorded here, so the test can read which refusal was given
    // without a window.
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    qv::ScopedNotifier scope(notes);
    TMassSpecAnalyzer a;
    auto chain = [](int n) {
        TMolData m;
        for (int i = 0; i < n; ++i) {
            m.AddAtom(6, TVect{1.5 * i, 0, 0});
            if (i > 0) m.AddBond(btSingle, i - 1, i);
        }
        return m;
    };
    a.WhatToDo = 1;
    a.FilterType = 1;
    // A progress callback that returns true asks for a stop, so the run with 50 atoms never works
    // through its 2^50 subsets.
    a.Progress = [](double) { return true; };
    // The two sizes lie on either side of the limit: 50 atoms bring a question, 51 a refusal.
    for (int n : {50, 51}) {
        notes.messages.clear();
        notes.questions.clear();
        a.ShowByMolData(chain(n));
        a.Calculate();
        if (n == 50) {
            EXPECT_TRUE(notes.messages.empty());
            ASSERT_EQ(notes.questions.size(), 1u) << "2^50 variants are named before starting";
            EXPECT_NE(notes.questions[0].find("1,125,899,906,842,624"), std::string::npos) << notes.questions[0];
        } else {
            ASSERT_EQ(notes.messages.size(), 1u);
            EXPECT_EQ(notes.messages[0].text.rfind("Your molecule is too big", 0), 0u);
            EXPECT_TRUE(a.Ions.empty());
        }
    }
    // Bond breaking takes 51 atoms.
    notes.messages.clear();
    // The analyser still holds the chain of 51 atoms from the last pass of the loop, so this shows
    // that the limit belongs to the subset filter.
    a.FilterType = 3;
    a.Progress = [](double) { return true; }; // stopped at once
    a.Calculate();
    EXPECT_TRUE(notes.messages.empty());
    EXPECT_FALSE(a.Ions.empty()) << "the parent ions come first";

    notes.messages.clear();
    // The bond-breaking filter is still set, and a bare formula has no bonds to break, so the
    // combination is refused with a message.
    a.SetCustomBrutto = true;
    a.Calculate();
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text.rfind("With custom molecular formulas.", 0), 0u);

    // Filter 0 gets past the refusal above, which lets the check of the isotope data be reached
    // with technetium in the formula.
    a.FilterType = 0;
    a.BruttoForm = "C2Tc";
    notes.messages.clear();
    a.Calculate();
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, "The molecule contains atoms for which the data on isotopes is not provided.");

    TMolData two = chain(2);
    // The oxygen has no bond to the two carbons, so the molecule falls into two fragments, which
    // filter 2 does not accept.
    two.AddAtom(8, TVect{10, 10, 10});
    a.ShowByMolData(two);
    a.SetCustomBrutto = false;
    a.FilterType = 2;
    notes.messages.clear();
    a.Calculate();
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, "Your molecule contains several isolated fragments.");
    a.MaxCharge = "two";
    // Text that is not a number raises an exception, unlike the refusals above, which go through
    // the notifier.
    EXPECT_THROW(a.Calculate(), std::exception);
}

TEST(MassSpectrum, FragmentFilesAreWrittenIntoTheirOwnFolder) {
    TMassSpecIon one, two, formula;
    one.line = "CH3(+): 15 DA";
    one.mol = std::make_unique<TMolData>(Formula({6, 1, 1, 1}));
    two.line = "C(+): 12 DA";
    two.mol = std::make_unique<TMolData>(Formula({6}));
    // This ion gets no structure and is placed first in the list, so the writer has to skip it and
    // still begin the file with CH3.
    formula.line = "O(+): 16 DA";
    std::vector<TMassSpecIon> ions;
    ions.push_back(std::move(formula));
    ions.push_back(std::move(one));
    ions.push_back(std::move(two));
    const auto dir = qvtest::TempDir("tools_fragments");
    const std::string name = WriteAllFragmentsFile(dir, ions);
    ASSERT_EQ(name, (dir / "molfragment.xyz").string());
    std::ifstream in(name);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two structures: the lines that own one.
    EXPECT_EQ(all.find("     4\r\n"), 0u);
    EXPECT_NE(all.find("     1\r\n"), std::string::npos);
    // The oxygen ion must leave no atom line behind.
    EXPECT_EQ(all.find("O "), std::string::npos);
    // With no ions there is nothing to write, and the empty name tells the caller so.
    EXPECT_EQ(WriteAllFragmentsFile(dir, {}), "");
}

TEST(MassReference, AverageMassesAndPatternsAgreeWithPeriodictable) {
    // masses_reference.txt is the output of masses_reference.py (python3-periodictable).
    EnsureIsotopesDataLoaded();
    std::ifstream in(std::string(qvtest::SourceDir()) + "/tests/tools/masses_reference.txt");
    ASSERT_TRUE(in.good());
    std::string kind, formula;
    int checked = 0;
    while (in >> kind >> formula) {
        // The word before the formula decides how many numbers follow: one mass after "average",
        // otherwise a nominal peak mass and its share. Both branches must read exactly their own
        // numbers, or the next record starts in the wrong place.
        const TBruttoArrayCompact b = GetBruttoArrayCompFromString(formula, false);
        if (kind == "average") {
            double m = 0;
            in >> m;
            EXPECT_NEAR(b.GetStandMass(), m, 1e-3) << formula;
        } else {
            double m = 0, p = 0;
            in >> m >> p;
            TMassPoints pts;
            // Charge 1 makes the positions plain masses, and the unscaled pattern gives shares of
            // the whole that can be compared with the reference.
            ASSERT_TRUE(ComputeIonPattern(b, 1, false, {}, pts));
            // The pattern's points of this nominal mass together.
            double sum = 0, wm = 0;
            // Isotope combinations of one nominal mass differ slightly in exact mass, so points
            // within 0.5 of the reference are merged into a summed share and a mean mass weighted
            // by intensity.
            for (const TMassPoint& q : pts)
                if (std::abs(q.x - m) < 0.5) sum += q.y, wm += q.x * q.y;
            EXPECT_NEAR(sum, p, 2e-3) << formula << " " << m;
            // The lower bound on the divisor avoids 0/0 when no point lies near the mass; the mean
            // is then 0 and the comparison fails with a readable number.
            EXPECT_NEAR(wm / std::max(sum, 1e-30), m, 2e-3) << formula << " " << m;
        }
        ++checked;
    }
    // The loop ends quietly at the first record it cannot read, so the count makes sure that an
    // empty or damaged table does not pass.
    EXPECT_GE(checked, 10);
}
