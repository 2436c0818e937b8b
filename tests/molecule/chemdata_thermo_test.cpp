// Thermochemistry of one molecule: the contributions, the units and the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/point_group.h"
#include "molecule/thermochemistry.h"

namespace {

constexpr double R = 8.31446261815324;

// A bent triatomic (water-like) at 298.15 K and 1 atm.
TThermDataCalculator Bent() {
    TThermDataCalculator c;
    c.FAtomTypes = {8, 1, 1};
    c.FCoords = {{0, 0, 0.117}, {0, 0.757, -0.469}, {0, -0.757, -0.469}};
    c.FMasskg = 18.0105646863 * 1.6605390666e-27;
    c.FIvaluesSi = {1.0e-47, 1.9e-47, 2.9e-47};
    c.FPointGroupFullNum = PointGroupNumOfName("C2v");
    c.FElEnergyh = -76.4;
    c.AddFreq(6, 1600);
    c.AddFreq(7, 3700);
    c.AddFreq(8, 3800);
    return c;
}

// Carbon dioxide: linear, D∞h.
TThermDataCalculator CO2() {
    TThermDataCalculator c;
    c.FAtomTypes = {6, 8, 8};
    c.FCoords = {{0, 0, 0}, {0, 0, 1.16}, {0, 0, -1.16}};
    c.FMasskg = 43.98982924 * 1.6605390666e-27;
    c.FIvaluesSi = {0, 7.15e-46, 7.15e-46};
    c.FIsLinear = true;
    c.FPointGroupFullNum = kGroupDinfh;
    c.AddFreq(5, 667);
    c.AddFreq(6, 667);
    c.AddFreq(7, 1333);
    c.AddFreq(8, 2349);
    return c;
}

std::vector<std::string> Report(TThermDataCalculator& c, tthermrecountunits u, bool brief = false) {
    std::vector<std::string> lines;
    c.ComputeThermFunc(lines, u, brief);
    return lines;
}

// The last number on the first line starting with `label`.
double ValueOf(const std::vector<std::string>& lines, const std::string& label, int word = -1) {
    for (const std::string& l : lines)
        if (l.rfind(label, 0) == 0) {
            const std::vector<std::string> w = SeekStrings(l.substr(label.size()), 20);
            return StrToFloat(w[word < 0 ? w.size() + word : static_cast<size_t>(word)]);
        }
    ADD_FAILURE() << "no line " << label;
    return 0;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l == text) return true;
    return false;
}

} // namespace

TEST(ThermCalculator, ContributionsFollowTheirFormulas) {
    // Single atom: translational and electronic terms only.
    TThermDataCalculator ar;
    ar.FAtomTypes = {18};
    ar.FCoords = {{0, 0, 0}};
    ar.FMasskg = 39.9623831225 * 1.6605390666e-27;
    ar.FIsSingleAtom = true;
    ar.FPointGroupFullNum = kGroupSpher;
    const std::vector<std::string> a = Report(ar, truJouleMolK);
    EXPECT_EQ(ValueOf(a, "Rotational"), 0.0);
    EXPECT_EQ(ValueOf(a, "Vibrational  "), 0.0);
    EXPECT_NEAR(ValueOf(a, "Translational"), 154.74, 0.01); // Sackur-Tetrode at 1 atm
    EXPECT_TRUE(HasLine(a, "Spherical symmetry"));

    // Linear: only Iyy, C_rot = R, and sigma = 2 takes R ln 2 off the entropy.
    TThermDataCalculator c = CO2();
    const std::vector<std::string> l2 = Report(c, truJouleMolK);
    EXPECT_TRUE(HasLine(l2, "Symmetry number (sigma): 2 (Dinfh)"));
    const double kT = 1.380649e-23 * 298.15, h = 6.62607015e-34;
    const double srot = R * (std::log(78.9568352087148689552598135322 * 7.15e-46 * kT / (h * h * 2)) + 1);
    // The report shows entropies and heat capacities to 4 decimals.
    EXPECT_NEAR(ValueOf(l2, "Rotational"), srot, 5e-5);
    EXPECT_NEAR(ValueOf(l2, "Rotational", 1), R, 5e-5);
    c.FPointGroupFullNum = kGroupCinfv;
    EXPECT_NEAR(ValueOf(Report(c, truJouleMolK), "Rotational") - srot, R * std::log(2.0), 1e-4);

    // A doublet adds R ln 2.
    TThermDataCalculator s = Bent(), d = Bent();
    d.FMultiplicity = 2;
    const double s1 = ValueOf(Report(s, truJouleMolK), "Total entropy S, Cal/(Mol*K)");
    const double s2 = ValueOf(Report(d, truJouleMolK), "Total entropy S, Cal/(Mol*K)");
    EXPECT_NEAR((s2 - s1) * 4.184, R * std::log(2.0), 5e-4);
    EXPECT_NEAR(ValueOf(Report(d, truJouleMolK), "Electronic"), R * std::log(2.0), 5e-5);
}

TEST(ThermCalculator, LowAndNegativeFrequencies) {
    struct Case {
        const char* what;
        std::vector<double> freqs;
        bool threshold;
        std::vector<double> same; // frequencies that give the same vibrational entropy
        const char* note;
    };
    const Case cases[] = {
        {"-50 skipped", {-50, 1000}, false, {1000}, "They were excluded from the sum for Svib."},
        {"-50 and 30 raised to 100", {-50, 30, 1000}, true, {100, 100, 1000},
         "They were increased to the specified threshold of 100 cm-1"},
        {"zero skipped", {0, 1000}, false, {1000}, nullptr},
    };
    for (const Case& k : cases) {
        TThermDataCalculator c = Bent(), ref = Bent();
        c.FFrequencies.clear();
        ref.FFrequencies.clear();
        for (size_t i = 0; i < k.freqs.size(); ++i) c.AddFreq(static_cast<int>(i), k.freqs[i]);
        for (size_t i = 0; i < k.same.size(); ++i) ref.AddFreq(static_cast<int>(i), k.same[i]);
        c.FUseFreqsThreshold = k.threshold;
        c.FFreqsThreshold = 100;
        std::vector<std::string> lines, reflines;
        const double svib = c.ComputeThermFunc(lines, truJouleMolK, false);
        EXPECT_NEAR(svib, ref.ComputeThermFunc(reflines, truJouleMolK, false), 1e-9) << k.what;
        EXPECT_EQ(HasLine(lines, "This job contains 1 negative frequencies."), k.note != nullptr) << k.what;
        if (k.note) { EXPECT_TRUE(HasLine(lines, k.note)) << k.what; }
    }
}

TEST(ThermCalculator, UnitsAndReportForms) {
    struct Case {
        tthermrecountunits u;
        const char* eunit;
        double hartree;
    };
    const Case cases[] = {{truJouleMolK, "KJoule/Mol", 2625.499748}, {truCalMolK, "KCal/Mol", 627.5095},
                          {truJouleMol, "KJoule/Mol", 2625.499748}, {truCalMol, "KCal/Mol", 627.5095},
                          {truau, "Hartree/particle", 1},           {truEV, "EV/particle", 27.2114214632408}};
    TThermDataCalculator base = Bent();
    const std::vector<std::string> au = Report(base, truau);
    const double g = static_cast<double>(base.FComputedData.Gh);
    for (const Case& k : cases) {
        TThermDataCalculator c = Bent();
        c.FHasGEnFromFileh = true;
        c.FGEnFromFileh = g + 0.001;
        const std::vector<std::string> lines = Report(c, k.u);
        const std::string e = std::string(", ") + k.eunit;
        // Energies are shown to 8 decimals in hartree, to 4 in the other units.
        const double shown = k.u == truau ? 5e-9 : 5e-5;
        // Thermal correction plus SCF energy is the total thermal energy in every unit.
        EXPECT_NEAR(ValueOf(lines, "SCF energy from file" + e) + ValueOf(lines, "Thermal correction to energy (tr. + rot. + vibr)" + e),
                    ValueOf(lines, "Total thermal energy" + e), 3 * shown) << k.eunit;
        EXPECT_NEAR(ValueOf(lines, "Total Gibbs energy G (H-T*S), Hartree/particle"), g, 5e-9);
        int gibbs = 0;
        for (const std::string& l : lines) gibbs += l.rfind("Total Gibbs energy", 0) == 0;
        EXPECT_EQ(gibbs, k.u == truau ? 1 : 2) << k.eunit;
        if (k.u != truau) { EXPECT_NEAR(ValueOf(lines, "Total Gibbs energy G (H-T*S)" + e), g * k.hartree, shown); }
        // The file's Gibbs energy is compared.
        EXPECT_NEAR(ValueOf(lines, "Difference between our Gibbs energy and the one from file" + e, 0), -0.001 * k.hartree,
                    shown + 1e-9 * k.hartree);
        // The entropy is multiplied by T from the third unit on.
        const double stotal = ValueOf(lines, "Total         ");
        const double sj = ValueOf(au, "Total entropy S, Cal/(Mol*K)") * 4.184;
        const double expect[] = {sj, sj / 4.184, sj * 298.15e-3, sj * 298.15e-3 / 4.184, sj * 298.15e-3 / 2625.499748,
                                 sj * 298.15e-3 * 27.2114214632408 / 2625.499748};
        // Both to the shown decimals (the total entropy in cal to 4).
        EXPECT_NEAR(stotal, expect[k.u], k.u == truau ? 5e-8 : 3e-4) << k.eunit;
    }
    // At another temperature (or pressure) than the file's, the file's G is not compared.
    for (const double t : {298.15, 500.0}) {
        TThermDataCalculator c = Bent();
        c.FHasGEnFromFileh = true;
        c.FGEnFromFileh = g;
        c.FGEnFromFileTemperK = 298.15;
        c.FTemterK = t;
        const std::vector<std::string> lines = Report(c, truau);
        bool compared = false;
        for (const std::string& l : lines) compared |= l.rfind("Difference between our Gibbs energy", 0) == 0;
        EXPECT_EQ(compared, t == 298.15) << t;
        EXPECT_EQ(HasLine(lines, "The Gibbs energy from file is for 298.15 K and 1 atm: it is compared at those "
                                 "conditions only."),
                  t != 298.15)
            << t;
    }
    // The decimal point of the summary values stands on column 80.
    for (const std::string& l : au)
        if (l.rfind("Zero point energy", 0) == 0) { EXPECT_EQ(l.find('.', 30), 79u) << l; }

    // Brief: the first line, the group and symmetry number used, the multiplicity and the summary only.
    TThermDataCalculator c = Bent();
    const std::vector<std::string> brief = Report(c, truJouleMolK, true);
    EXPECT_EQ(brief[0], "Thermochemistry computation at T=298.15 K, P=101325 Pa");
    EXPECT_EQ(brief[1], "Symmetry number (sigma): 2 (C2v)");
    EXPECT_EQ(brief[3], "Multiplicity: 1");
    EXPECT_EQ(brief[5].rfind("SCF energy from file", 0), 0u);
    EXPECT_FALSE(HasLine(brief, "Atomic masses and coordinates:"));
    EXPECT_EQ(brief.size(), 16u); // 5 + 7 summary lines + Gibbs energy in kJ and, between separators, in hartree
}

// The column titles of the two tables stand apart in every unit: in hartree they ran together
// ("Hartree/particleC*T, Hartree/particleS*T", an xtb frequency job's description).
TEST(ThermCalculator, ColumnTitlesStandApartInEveryUnit) {
    for (const tthermrecountunits u : {truJouleMolK, truCalMolK, truJouleMol, truCalMol, truau, truEV}) {
        TThermDataCalculator c = Bent();
        int headers = 0;
        for (const std::string& l : Report(c, u)) {
            if (l.find("(Thermal), ") == std::string::npos) continue;
            ++headers;
            for (const char* title : {"C, ", "C*T, ", "S, ", "S*T, "}) {
                const size_t at = l.find(title);
                if (at != std::string::npos) EXPECT_EQ(l.substr(at - 2, 2), "  ") << l;
            }
        }
        EXPECT_EQ(headers, 2) << u;
    }
}

TEST(ThermCalculator, RefusesInputThatReachesLogarithmsOrDivisions) {
    struct Case {
        const char* what;
        void (*spoil)(TThermDataCalculator&);
    };
    const Case cases[] = {
        {"zero temperature", [](TThermDataCalculator& c) { c.FTemterK = 0; }},
        {"negative pressure", [](TThermDataCalculator& c) { c.FPressurePa = -1; }},
        {"zero multiplicity", [](TThermDataCalculator& c) { c.FMultiplicity = 0; }},
        {"zero moment", [](TThermDataCalculator& c) { c.FIvaluesSi.z = 0; }},
        {"zero Iyy of a linear molecule", [](TThermDataCalculator& c) {
             c.FIsLinear = true;
             c.FIvaluesSi.y = 0;
         }},
    };
    for (const Case& k : cases) {
        TThermDataCalculator c = Bent();
        k.spoil(c);
        EXPECT_FALSE(c.InputProblem().empty()) << k.what;
        std::vector<std::string> lines;
        EXPECT_THROW(c.ComputeThermFunc(lines, truJouleMolK, false), EQuorvantaError) << k.what;
        EXPECT_TRUE(lines.empty()) << k.what;
        EXPECT_FALSE(c.FComputedData.HasGh) << k.what;
    }
    // A linear molecule needs no Ixx.
    TThermDataCalculator co2 = CO2();
    EXPECT_TRUE(co2.InputProblem().empty());
}

// Every number of the report to the decimals of its quantity: frequencies 2, energies and
// functions 4 in kJ/mol, energies 8 in hartree, a small difference without an exponent.
TEST(ThermCalculator, ReportShowsEachNumberToTheDecimalsOfItsQuantity) {
    TThermDataCalculator base = Bent();
    base.FFrequencies.clear();
    base.AddFreq(0, 1601.234567);
    base.AddFreq(1, 3702.345678);
    base.AddFreq(2, 3800.456789);
    Report(base, truau);
    const double g = static_cast<double>(base.FComputedData.Gh);
    TThermDataCalculator c = base;
    c.FHasGEnFromFileh = true;
    c.FGEnFromFileh = g + 4.13398113371171E-5;
    auto decimals = [](const std::string& number) {
        const size_t point = number.find('.');
        return point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
    };
    for (const tthermrecountunits u : {truJouleMolK, truau}) {
        SCOPED_TRACE(u);
        const std::vector<std::string> lines = Report(c, u);
        bool vibrations = false;
        for (const std::string& l : lines) {
            // Only the SI constants of the molecule (kg, kg m2) keep an exponent.
            const bool si = l.rfind("Molecular mass in kg", 0) == 0 || l.rfind("Moments of inertia", 0) == 0;
            if (!si) { EXPECT_EQ(l.find("E-"), std::string::npos) << l; }
            const std::vector<std::string> w = SeekStrings(l);
            if (w.size() == 5 && w[0] == "1") {
                vibrations = true;
                EXPECT_EQ(w[1], "1601.23") << l;
                for (size_t i = 2; i < 5; ++i) EXPECT_LE(decimals(w[i]), u == truau ? 8 : 4) << l;
            }
            if (l.rfind("Total Gibbs energy G (H-T*S), KJoule/Mol", 0) == 0 || l.rfind("Zero point energy", 0) == 0) {
                EXPECT_LE(decimals(w.back()), u == truau ? 8 : 4) << l;
            }
        }
        EXPECT_TRUE(vibrations);
        // Masses to the 6 decimals of the isotope table at most (C 12.0107358967645 from its
        // isotopes), coordinates to 4.
        const auto masses = std::find(lines.begin(), lines.end(), "Atomic masses and coordinates:");
        ASSERT_NE(masses, lines.end());
        for (auto l = masses + 1; l != lines.end() && !l->empty(); ++l) {
            const std::vector<std::string> w = SeekStrings(*l);
            ASSERT_EQ(w.size(), 4u) << *l;
            EXPECT_GE(decimals(w[0]), 3) << *l;
            EXPECT_LE(decimals(w[0]), 6) << *l;
            for (size_t i = 1; i < 4; ++i) EXPECT_LE(decimals(w[i]), 4) << *l;
        }
        EXPECT_EQ(SeekStrings(masses[1])[0], "15.999405");
        // The electronic row of a singlet: three zeros of one form.
        const auto el = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Electronic", 0) == 0; });
        ASSERT_NE(el, lines.end());
        EXPECT_EQ(SeekStrings(el->substr(10)), (std::vector<std::string>{"0", "0", "0"})) << *el;
        if (u == truau) {
            EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) {
                                       return l.rfind("Difference between our Gibbs energy", 0) == 0 &&
                                              l.find(" -0.00004134 (") != std::string::npos;
                                   }),
                      lines.end());
        }
    }
}
