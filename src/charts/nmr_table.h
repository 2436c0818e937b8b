#pragma once
// The atomic properties and NMR table without its window: one per-atom value
// of a structure averaged over groups of atoms typed as lines of atom numbers,
// optionally recalculated against a base (shieldings into shifts), and the
// lines of an NMR stick spectrum.
#include <string>
#include <vector>

class TOriginGridCells;
class TStepGeometry;

// A value a table does not give.
constexpr double NMRNoValue = -999999999.9999;

// The shielding of the reference compound for an element's shifts (TMS for hydrogen and
// carbon); NaN for an element without one.
double DefaultNMRReference(int z);

class TNMRTableCore {
public:
    int FAtomsCount = 0;
    std::vector<int> FAtoms;       // element of each atom
    std::vector<double> FValues;   // NMRNoValue where the file gave none

    // Controls.
    bool RecalcValsChecked = true;
    std::string BaseText = "183.6";
    int PlusMinIndex = 1;          // 0 "+", 1 "-"
    bool TypeIntensChecked = false;
    bool IsNMR = false;
    // NMR table: the element whose reference the base edit holds; every other element takes
    // its own default reference, and an element without one shows its shieldings.
    int FElement = 0;
    std::vector<std::string> GroupLines;
    // Element of each table row's first atom (0 for a row without atoms), row 1 first.
    std::vector<int> RowElements;
    // What the last table build skipped (atom numbers out of range, lines with too many numbers).
    std::string StatusText;

    // Atoms and values of the geometry's job (element list of the standard orientation);
    // propnum >= 0: a per-atom property, below: a component of a vector set.
    void SetFromGeometry(const TStepGeometry& geometry, int propnum);
    // Values taken as given (tests and callers with their own values).
    void SetAtoms(const std::vector<int>& elements, const std::vector<double>& values);
    // Opening after the atoms are set: the controls, one group line per atom, and the table.
    void ShowValues(bool recalcvals, double recalcbase, bool recalcplus, bool isnmr, TOriginGridCells& grid);
    // Rebuilds the table from the group lines. A base that is no number raises the number
    // error before anything changes.
    void UpdateOutGrid(bool withintensities, TOriginGridCells& grid);
    // The atom numbers (1-based) of a group line: every character but digits is a blank.
    static std::vector<int> GroupNumbers(const std::string& line);
    // Lines of the NMR spectrum from the table: the value column and, with 3 columns, the intensities.
    static void SpectrumLines(const TOriginGridCells& grid, std::vector<double>& x, std::vector<double>& y);
    // The same for the rows of one element only (shifts of different nuclei share no axis).
    void SpectrumLinesOf(int z, const TOriginGridCells& grid, std::vector<double>& x, std::vector<double>& y) const;
    // Elements of the table's rows, in the order they first appear.
    std::vector<int> RowElementsPresent() const;
    // "Prepare NMR": the element chosen (1-based element index).
    void UpdateAtomClick(int z, TOriginGridCells& grid);
    void Clear();
};
