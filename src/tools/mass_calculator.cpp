/*
 * Works out a molecule's mass from the isotope table and writes it as report lines.
 * UpdateComponents picks the mode: method 0 gives a fixed report with average masses, any other
 * value fills a check list and calculates from what is checked. After a change in the list,
 * CheckListChanged compares Items with the snapshot in FLastItemsChecked, corrects the checks and
 * recalculates. An entry of -1 in the arrays of chosen isotopes stands for the natural mixture.
 */
#include "tools/mass_calculator.h"

#include "foundation/simple_helpers.h"
#include "foundation/number_format.h"
#include "molecule/isotopes.h"

#include <algorithm>
#include <array>
#include <cctype>

const char* const kNistIsotopesUrl =
    "https://www.nist.gov/pml/atomic-weights-and-isotopic-compositions-relative-atomic-masses";

namespace masscalcimpl {
std::string Symbol(int e) { return AtomTypeName(e); }

// The mass number at the start of an item's text.
int LeadingNumber(const std::string& s) {
    // Reads back the number that RebuildCheckList puts first: "13C (m=..." gives 13. Text without
    // a leading digit throws.
    int v = 0;
    std::size_t i = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) v = v * 10 + (s[i++] - '0');
    if (i == 0) throw EQuorvantaError("'" + s + "' is not a valid integer value");
    return v;
}

double AtomMass(int element, const std::array<int, kElementsCount>& chosen) {
    // Atom types outside the table add no mass, and the test must come before the type is used as
    // an index.
    if (!IsTableElement(element)) return 0;
    const TIsotopeData& d = IsotopesData[std::size_t(element)];
    if (chosen[std::size_t(element)] < 0) return d.AverMass();
    const int k = d.FindIsotopeIndByIntMass(chosen[std::size_t(element)]);
    if (k < 0) throw EQuorvantaError("Problem with isotopes identification.");
    return d.Isotopes[std::size_t(k)].mass;
}
} // namespace masscalcimpl

std::vector<int> TMassCalculator::ElementsPresent() const {
    // Counting by index yields each element once, in ascending order, whatever the order of the
    // atoms.
    std::array<int, kElementsCount> counts{};
    for (int i = 0; i < FMolData.AtomsCount(); ++i)
        if (IsTableElement(FMolData.Atom(i).AtomType)) ++counts[std::size_t(FMolData.Atom(i).AtomType)];
    std::vector<int> res;
    for (int e = 0; e < kElementsCount; ++e)
        if (counts[std::size_t(e)] > 0) res.push_back(e);
    return res;
}

std::vector<std::string> TMassCalculator::SourceLines() const {
    if (IsotopesDataSource.FileIsStandard)
        return {"The isotope masses and percentages were taken from the following URL:", kNistIsotopesUrl};
    return {"The isotope masses and percentages were taken from the following file:", IsotopesDataSource.FileName};
}

void TMassCalculator::CalculateMass(const TMolData& molecule, int method) {
    FMethod = method;
    // Kept as a member because later changes in the check list recalculate without being given the
    // molecule again.
    FMolData.Assign(molecule);
    UpdateComponents(method);
}

void TMassCalculator::UpdateComponents(int method) {
    // Both reports read IsotopesData, so the table has to be loaded before either.
    EnsureIsotopesDataLoaded();
    FMethod = method;
    if (method == 0) {
        StandardReport();
        return;
    }
    CheckAllEnabled = true;
    ListEnabled = true;
    RebuildCheckList();
    CalcWithChosenIsotopes();
}

void TMassCalculator::StandardReport() {
    using namespace masscalcimpl;
    Items.clear();
    FLastItemsChecked.clear();
    ListEnabled = false;
    CheckAllEnabled = false;
    Report = {"Gross formula:", FMolData.GetName(true), "", "Isotopes in current molecule:"};
    for (int e : ElementsPresent()) {
        const TIsotopeData& d = IsotopesData[std::size_t(e)];
        std::string line = Symbol(e) + ": ";
        for (int k = 0; k < d.IsotopesCount; ++k) {
            const TIsotopeItem& it = d.Isotopes[std::size_t(k)];
            if (k > 0) line += ", ";
            // percent holds a fraction: 0.25 is shown as 25.000%.
            line += Symbol(e) + std::to_string(it.intmass) + " (" + Format("%.3f", {it.percent * 100}) + "%)";
        }
        Report.push_back(line);
    }
    Report.push_back("");
    for (const std::string& s : SourceLines()) Report.push_back(s);
    Report.push_back("");
    Report.push_back("Summary mass of molecule:");
    double m = 0;
    std::array<int, kElementsCount> natural;
    natural.fill(-1);
    for (int i = 0; i < FMolData.AtomsCount(); ++i) m += AtomMass(FMolData.Atom(i).AtomType, natural);
    Report.push_back(ShownValueText(m, TShownQuantity::Mass));
}

void TMassCalculator::RebuildCheckList() {
    Items.clear();
    for (int e : ElementsPresent()) {
        const TIsotopeData& d = IsotopesData[std::size_t(e)];
        for (int k = 0; k < d.IsotopesCount; ++k) {
            const TIsotopeItem& it = d.Isotopes[std::size_t(k)];
            // The text is more than a caption: the mass number has to stay at its start for
            // LeadingNumber. Everything starts checked, so the first result uses average masses.
            Items.push_back({std::to_string(it.intmass) + masscalcimpl::Symbol(e) + " (m=" + FloatToStr(it.mass) + ")", e, true});
        }
    }
    SaveChecks();
}

void TMassCalculator::SaveChecks() {
    FLastItemsChecked.assign(Items.size(), false);
    for (std::size_t i = 0; i < Items.size(); ++i) FLastItemsChecked[i] = Items[i].checked;
}

void TMassCalculator::CalcWithChosenIsotopes() {
    using namespace masscalcimpl;
    SaveChecks();
    std::array<int, kElementsCount> chosen;
    chosen.fill(-1);
    std::array<bool, kElementsCount> natural;
    natural.fill(true);
    for (const TIsotopeCheckItem& it : Items) {
        if (!IsTableElement(it.element)) continue;
        // One unchecked isotope ends the natural mixture for its element; a checked one records
        // its mass number. With 35 unchecked and 37 checked, natural is false and chosen is 37.
        if (!it.checked) natural[std::size_t(it.element)] = false;
        else chosen[std::size_t(it.element)] = LeadingNumber(it.text);
    }
    // With all isotopes checked the loop above leaves the last mass number in chosen; it is reset
    // here so that AtomMass takes the average.
    for (int e = 0; e < kElementsCount; ++e)
        if (natural[std::size_t(e)]) chosen[std::size_t(e)] = -1;
    Report = {"Custom isotopes in current molecule:"};
    bool any = false;
    for (int e = 0; e < kElementsCount; ++e) {
        if (natural[std::size_t(e)]) continue;
        const TIsotopeData& d = IsotopesData[std::size_t(e)];
        const int k = d.FindIsotopeIndByIntMass(chosen[std::size_t(e)]);
        if (k < 0) throw EQuorvantaError("Problem with isotopes identification.");
        std::string sym = Symbol(e);
        while (sym.size() < 2) sym += ' ';
        Report.push_back(std::to_string(chosen[std::size_t(e)]) + sym + " (m=" + FloatToStr(d.Isotopes[std::size_t(k)].mass) + ")");
        any = true;
    }
    if (!any) Report.push_back("------");
    Report.push_back("");
    for (const std::string& s : SourceLines()) Report.push_back(s);
    Report.push_back("");
    Report.push_back("For each atom, either all isotopes can be checked, or only one isotope.");
    Report.push_back("In the first case, the standard percentages of each isotope are used; in");
    Report.push_back("the second case, the percentage of the selected isotope is set to 1.0.");
    Report.push_back("");
    Report.push_back("Molecular mass:");
    double m = 0;
    for (int i = 0; i < FMolData.AtomsCount(); ++i) m += AtomMass(FMolData.Atom(i).AtomType, chosen);
    Report.push_back(ShownValueText(m, TShownQuantity::Mass));
}

void TMassCalculator::CheckListChanged() {
    if (FLastItemsChecked.size() != Items.size()) return;
    std::size_t changed = Items.size();
    // Only the first difference is looked for, so this has to be called after every single change.
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i].checked != FLastItemsChecked[i]) {
            changed = i;
            break;
        }
    if (changed == Items.size()) return;
    // The changed item ends up as the only one checked for its element, even if the change was to
    // uncheck it: with 35 and 37 both checked, unchecking 37 leaves 37 alone. The element is thus
    // not left with nothing checked.
    for (TIsotopeCheckItem& it : Items)
        if (it.element == Items[changed].element) it.checked = false;
    Items[changed].checked = true;
    SaveChecks();
    CalcWithChosenIsotopes();
}

void TMassCalculator::CheckAll() {
    for (TIsotopeCheckItem& it : Items) it.checked = true;
    // Refreshing the snapshot keeps the next CheckListChanged from taking these checks for a
    // change in the list.
    SaveChecks();
    CalcWithChosenIsotopes();
}
