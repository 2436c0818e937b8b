/*
 * Averages a per-atom value over groups of atoms and shows each mean as it is or against a base.
 * Atoms and values are set first, from a geometry or directly; ShowValues then sets the controls
 * and builds the first table, and UpdateOutGrid rebuilds it whenever group lines or controls
 * change. Each build also records the element of each row, which the per-element spectrum lines
 * rely on. The spectrum functions read the numbers back from the grid's text, not from the stored
 * values.
 */
#include "charts/nmr_table.h"

#include "foundation/grid_cells.h"
#include "foundation/number_format.h"
#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "molecule/chem_data.h"
#include "results/job_data.h"
#include "results/step_geometry.h"

#include <algorithm>
#include <cmath>

// NaN marks an element without a reference. It compares unequal to everything, itself included, so
// callers must test it with isnan.
double DefaultNMRReference(int z) {
    switch (z) {
    case 1: return 30.9;
    case 6: return 183.6;
    default: return std::nan("");
    }
}

namespace nmrtable {
// The element the table opens with: hydrogen, else carbon, else the first atom's.
int FirstNMRElement(const std::vector<int>& atoms) {
    for (int z : {1, 6})
        if (std::find(atoms.begin(), atoms.end(), z) != atoms.end()) return z;
    return atoms.empty() ? 0 : atoms.front();
}

// The empty text for an element without a reference is a signal: UpdateOutGrid takes it as "no
// base" in an NMR table instead of parsing it.
std::string ReferenceText(int z) {
    const double r = DefaultNMRReference(z);
    return std::isnan(r) ? std::string() : FloatToStr(r);
}
} // namespace nmrtable

// Each atom starts at NMRNoValue, so a property or set that is absent, or shorter than the atom
// list, leaves blanks in the table and not zeros. Without a parent job the table has no atoms.
void TNMRTableCore::SetFromGeometry(const TStepGeometry& geometry, int propnum) {
    const TJobData* job = geometry.FParentJob;
    std::vector<int> elements;
    if (job)
        for (int i = 0; i < job->fatoms.Count(); ++i) elements.push_back(job->fatoms[i]);
    std::vector<double> values(elements.size(), NMRNoValue);
    if (propnum >= 0) {
        if (propnum < geometry.PropsCount()) {
            const std::vector<double>& v = geometry.FProps[static_cast<size_t>(propnum)].values;
            for (size_t i = 0; i < values.size() && i < v.size(); ++i) values[i] = v[i];
        }
    } else {
        // The results window tags a vector set component as -1000 - component - 10 * set.
        const int k = -propnum - 1000;
        // For propnum -1012, k is 12, giving set 1 and component 2, the z value. Components from 3
        // up give the vector's length. Values from -1 to -999 make k negative and select nothing.
        const int set = k / 10, comp = k % 10;
        if (k >= 0 && set < geometry.FGradients.GradsCount && set < TGradientsRec::MaxGrads) {
            const TVectsArray& a = geometry.FGradients.Grads[set];
            for (int i = 0; i < static_cast<int>(values.size()) && i < a.Count(); ++i) {
                const TVect v = a[i];
                values[static_cast<size_t>(i)] = comp == 0 ? v.x : comp == 1 ? v.y : comp == 2 ? v.z : v.VectRad();
            }
        }
    }
    SetAtoms(elements, values);
}

void TNMRTableCore::SetAtoms(const std::vector<int>& elements, const std::vector<double>& values) {
    FAtoms = elements;
    FValues = values;
    // Keeps both lists the same length, which lets UpdateOutGrid index them with one atom number:
    // surplus values are cut, lacking ones become NMRNoValue.
    FValues.resize(FAtoms.size(), NMRNoValue);
    FAtomsCount = static_cast<int>(FAtoms.size());
}

void TNMRTableCore::ShowValues(bool recalcvals, double recalcbase, bool recalcplus, bool isnmr,
                               TOriginGridCells& grid) {
    RecalcValsChecked = recalcvals;
    BaseText = FloatToStr(recalcbase);
    // Zero switches off the per-element references, so a table that is not NMR applies the one
    // typed base to all its rows.
    FElement = 0;
    if (isnmr) {
        FElement = nmrtable::FirstNMRElement(FAtoms);
        // In an NMR table the element's own reference replaces the recalcbase passed in;
        // recalcbase stays only when there is none.
        if (!std::isnan(DefaultNMRReference(FElement))) BaseText = nmrtable::ReferenceText(FElement);
    }
    PlusMinIndex = recalcplus ? 0 : 1;
    IsNMR = isnmr;
    GroupLines.clear();
    for (int i = 1; i <= FAtomsCount; ++i) GroupLines.push_back(std::to_string(i));
    grid.SetRowCount(5);
    for (int r = 1; r < 5; ++r)
        for (int c = 0; c < 2 && c < grid.ColCount(); ++c) grid.SetCells(c, r, {});
    UpdateOutGrid(TypeIntensChecked, grid);
}

// "1-3, 12a" gives 1, 3 and 12: a dash is a separator, neither a range nor a sign. Order and
// duplicates are kept.
std::vector<int> TNMRTableCore::GroupNumbers(const std::string& line) {
    std::vector<int> numbers;
    std::string word;
    auto flush = [&] {
        if (word.empty()) return;
        // Longer than any atom count: out of range.
        numbers.push_back(word.size() > 9 ? -1 : std::stoi(word));
        word.clear();
    };
    for (char ch : line) {
        if (ch >= '0' && ch <= '9') word += ch;
        else flush();
    }
    // A number that ends the line has no separator after it to flush it.
    flush();
    return numbers;
}

void TNMRTableCore::UpdateOutGrid(bool withintensities, TOriginGridCells& grid) {
    double base = 0;
    bool plus = true;
    // An NMR table may leave the base empty for an element without a reference.
    const bool typedbase = RecalcValsChecked && !(IsNMR && FElement > 0 && CuttenString(BaseText).empty());
    if (RecalcValsChecked) {
        // Parsed before any member or cell is touched, so a conversion error leaves the old table
        // whole.
        base = typedbase ? StrToFloat(BaseText) : 0;
        plus = PlusMinIndex == 0;
    }
    // The base and sign a group of element z takes; false: its values as given.
    auto baseof = [&](int z, double& b, bool& p) {
        b = base;
        p = plus;
        if (!RecalcValsChecked || !IsNMR || FElement <= 0 || z == FElement) return !RecalcValsChecked || typedbase;
        b = DefaultNMRReference(z);
        p = false;
        return !std::isnan(b);
    };
    RowElements.clear();
    std::vector<std::string> noref;
    grid.SetColCount(withintensities ? 3 : 2);
    if (withintensities) grid.SetCells(2, 0, "Intensities");
    std::vector<std::string> kept;
    for (const std::string& l : GroupLines)
        if (l.find_first_not_of(" \t") != std::string::npos) kept.push_back(l);
    // The blank lines leave the stored list too, so that GroupLines[p] and grid row p + 1 stay
    // paired.
    if (kept.size() != GroupLines.size()) GroupLines = kept;
    grid.SetRowCount(static_cast<int>(GroupLines.size()) + 1);
    StatusText.clear();
    std::vector<std::string> skipped, toolong;
    for (size_t p = 0; p < GroupLines.size(); ++p) {
        const int row = static_cast<int>(p) + 1;
        // Added before any continue, so a row without usable atoms still has its entry and later
        // rows keep their index.
        RowElements.push_back(0);
        std::vector<int> raw = GroupNumbers(GroupLines[p]);
        if (raw.empty()) continue;
        // The numbers are counted as typed, with duplicates and those out of range.
        if (static_cast<int>(raw.size()) > FAtomsCount) {
            toolong.push_back(std::to_string(p + 1));
            for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, row, {});
            continue;
        }
        std::vector<int> atoms;
        for (int n : raw)
            if (n >= 1 && n <= FAtomsCount) atoms.push_back(n - 1);
            else skipped.push_back(n < 0 ? std::string("?") : std::to_string(n));
        std::string names;
        // One atom without a value blanks the whole row, as the placeholder would swamp the mean.
        // An atom typed twice counts twice in the mean, the names and the intensity.
        bool missing = atoms.empty();
        double sum = 0;
        for (int a : atoms) {
            if (!names.empty()) names += ", ";
            names += AtomTypeName(FAtoms[static_cast<size_t>(a)]) + std::to_string(a + 1);
            const double v = FValues[static_cast<size_t>(a)];
            if (std::fabs(v - NMRNoValue) < 1e-10) missing = true;
            sum += v;
        }
        grid.SetCells(0, row, names);
        // The first valid atom decides which reference the row takes, even if the group mixes
        // elements.
        const int z = atoms.empty() ? 0 : FAtoms[static_cast<size_t>(atoms.front())];
        RowElements.back() = z;
        if (missing) {
            grid.SetCells(1, row, {});
        } else {
            const double m = sum / static_cast<double>(atoms.size());
            double b = 0;
            bool p = true;
            if (!baseof(z, b, p)) {
                // Zero plus the mean shows the shielding unchanged, and the element is named once
                // in the status however many rows it has.
                b = 0, p = true;
                const std::string name = AtomTypeName(z);
                if (std::find(noref.begin(), noref.end(), name) == noref.end()) noref.push_back(name);
            }
            // Four decimals, as shieldings are printed (no 0.899999999999999 from 30.9 - 30).
            grid.SetCells(1, row, ShownValueText(p ? b + m : b - m, TShownQuantity::Occupancy));
        }
        if (withintensities) grid.SetCells(2, row, missing ? std::string() : std::to_string(atoms.size()));
    }
    if (!skipped.empty()) {
        StatusText = "Atom numbers out of 1.." + std::to_string(FAtomsCount) + " skipped:";
        for (const std::string& s : skipped) StatusText += " " + s;
        StatusText += ".";
    }
    if (!noref.empty()) {
        if (!StatusText.empty()) StatusText += " ";
        StatusText += "No reference for";
        for (size_t i = 0; i < noref.size(); ++i) StatusText += (i ? ", " : " ") + noref[i];
        StatusText += ": shieldings shown.";
    }
    if (!toolong.empty()) {
        if (!StatusText.empty()) StatusText += " ";
        StatusText += "Lines with more numbers than atoms skipped:";
        for (const std::string& s : toolong) StatusText += " " + s;
        StatusText += ".";
    }
}

// Rows whose value cell is not a number, such as those left blank for missing values, give no
// line, so x and y can be shorter than the table but always match each other.
void TNMRTableCore::SpectrumLines(const TOriginGridCells& grid, std::vector<double>& x, std::vector<double>& y) {
    x.clear();
    y.clear();
    for (int r = 1; r < grid.RowCount(); ++r) {
        double v = 0;
        if (!TryStrToFloat(grid.Cells(1, r), v)) continue;
        x.push_back(v);
        y.push_back(grid.ColCount() == 3 ? SafeStrToFloat(grid.Cells(2, r), 1) : 1.0);
    }
}

void TNMRTableCore::SpectrumLinesOf(int z, const TOriginGridCells& grid, std::vector<double>& x,
                                    std::vector<double>& y) const {
    x.clear();
    y.clear();
    // Grid row r belongs to RowElements[r - 1]; rows added to the grid after the last build have
    // no element and are passed over.
    for (int r = 1; r < grid.RowCount() && r <= static_cast<int>(RowElements.size()); ++r) {
        double v = 0;
        if (RowElements[static_cast<size_t>(r - 1)] != z || !TryStrToFloat(grid.Cells(1, r), v)) continue;
        x.push_back(v);
        y.push_back(grid.ColCount() == 3 ? SafeStrToFloat(grid.Cells(2, r), 1) : 1.0);
    }
}

std::vector<int> TNMRTableCore::RowElementsPresent() const {
    std::vector<int> r;
    for (int z : RowElements)
        if (z > 0 && std::find(r.begin(), r.end(), z) == r.end()) r.push_back(z);
    return r;
}

// Sets the controls and one group line for each atom of element z; atoms 6, 1, 1 with z = 1 give
// the lines "2" and "3". The value rows are not computed here: RowElements stays empty, and
// SpectrumLinesOf finds nothing, until UpdateOutGrid runs.
void TNMRTableCore::UpdateAtomClick(int z, TOriginGridCells& grid) {
    TypeIntensChecked = true;
    RecalcValsChecked = true;
    FElement = z;
    BaseText = nmrtable::ReferenceText(z);
    RowElements.clear();
    PlusMinIndex = 1;
    grid.SetColCount(3);
    grid.SetCells(2, 0, "Intensities");
    GroupLines.clear();
    for (int i = 0; i < FAtomsCount; ++i)
        if (FAtoms[static_cast<size_t>(i)] == z) GroupLines.push_back(std::to_string(i + 1));
}

// Drops the atoms but keeps the controls and group lines. With an atom count of 0, a rebuild
// reports every line that holds a number as too long.
void TNMRTableCore::Clear() {
    FAtoms.clear();
    FValues.clear();
    FAtomsCount = 0;
}
