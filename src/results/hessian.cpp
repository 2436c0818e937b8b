/*
 * Holds a job's matrix of force constants and the atom masses used to weight it. CreateByData must
 * come first: it sets the matrix size from the atoms, and both file readers check their input
 * against that size. GetMatrixVal then gives symmetrised elements, mass-weighted on request, and
 * GetSqMat collects them into a square matrix. Masses come from TAtomsIsotopesData, by an isotope
 * chosen for each element, by one chosen for each atom, or from explicit values.
 */
#include "results/hessian.h"

#include <cmath>
#include <filesystem>

#include "foundation/line_list.h"
#include "foundation/number_format.h"
#include "foundation/matrices.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/isotopes.h"
#include "results/fchk_sections.h"

namespace {

// About 1822.89 electron masses to one atomic mass unit.
constexpr double AmuToElectronMasses = 1.66053906892e-27 / 9.1093837139e-31;

const TIsotopeData* IsotopesOf(int element) {
    if (element < 0 || element >= kElementsCount) return nullptr;
    return &IsotopesData[static_cast<size_t>(element)];
}

int MainIsotopeIndOf(int element) {
    const TIsotopeData* d = IsotopesOf(element);
    return d ? d->MainIsotopeInd() : 0;
}

// A negative choice stands for the element's average mass; an unknown element or an index past its
// isotopes gives 0.
double IsotopeMass(int element, int chosen) {
    const TIsotopeData* d = IsotopesOf(element);
    if (!d) return 0;
    if (chosen < 0) return d->AverMass();
    if (chosen >= d->IsotopesCount) return 0;
    return d->Isotopes[static_cast<size_t>(chosen)].mass;
}

} // namespace

TAtomsIsotopesData::TAtomsIsotopesData(const TIntArray& atoms) {
    FAtoms.Assign(atoms);
    SetAtomMassesBaseType(ambTypeIsotopes);
}

void TAtomsIsotopesData::Assign(const TAtomsIsotopesData& other) {
    fAtomMassesBaseType = other.fAtomMassesBaseType;
    FAtoms.Assign(other.FAtoms);
    FExplicMasses.Assign(other.FExplicMasses);
    FChosenIsotopesArr.Assign(other.FChosenIsotopesArr);
}

// Changing the type, even to the one already set, puts the main isotopes back and loses earlier
// choices. The explicit type returns early, as the reset would otherwise take it for the per-atom
// case and overwrite the chosen isotopes.
void TAtomsIsotopesData::SetAtomMassesBaseType(TAtomsMassesBaseType newtype) {
    fAtomMassesBaseType = newtype;
    switch (newtype) {
    case ambTypeIsotopes: FChosenIsotopesArr.SetCount(ElementsEntries); break;
    case ambAtomsIsotopes: FChosenIsotopesArr.SetCount(FAtoms.fcount); break;
    case ambExplicVals: FExplicMasses.SetCount(FAtoms.fcount); return;
    }
    AssignCurrCalsIsotopes();
}

// The array is indexed by element in the first case and by atom in the second, so its length has
// to be matched to the type before it is filled.
void TAtomsIsotopesData::AssignCurrCalsIsotopes() {
    EnsureIsotopesDataLoaded();
    if (fAtomMassesBaseType == ambTypeIsotopes) {
        if (FChosenIsotopesArr.fcount < ElementsEntries) FChosenIsotopesArr.SetCount(ElementsEntries);
        for (int e = 1; e < ElementsEntries; ++e) FChosenIsotopesArr[e] = MainIsotopeIndOf(e);
    } else {
        if (FChosenIsotopesArr.fcount != FAtoms.fcount) FChosenIsotopesArr.SetCount(FAtoms.fcount);
        for (int i = 0; i < FAtoms.fcount; ++i) FChosenIsotopesArr[i] = MainIsotopeIndOf(FAtoms[i]);
    }
}

// For a type choice the atom's element is the index, so all atoms of one element share an isotope.
// An index outside the array falls back to isotope 0.
int TAtomsIsotopesData::ChosenIsotopeOfAtom(int atom) const {
    if (fAtomMassesBaseType == ambAtomsIsotopes) return atom < FChosenIsotopesArr.fcount ? FChosenIsotopesArr[atom] : 0;
    const int e = FAtoms[atom];
    return e >= 0 && e < FChosenIsotopesArr.fcount ? FChosenIsotopesArr[e] : 0;
}

double TAtomsIsotopesData::GetFinAtMass(int atom) const {
    if (fAtomMassesBaseType == ambExplicVals) return atom < FExplicMasses.fcount ? FExplicMasses[atom] : 0;
    EnsureIsotopesDataLoaded();
    return IsotopeMass(FAtoms[atom], ChosenIsotopeOfAtom(atom));
}

// Only a choice by element gives one mass for a whole atom type; with the other types, atoms of
// one element may differ, and the result is 0.
double TAtomsIsotopesData::GetFinMassOfAtomType(int atomtype) const {
    if (fAtomMassesBaseType != ambTypeIsotopes || atomtype < 0 || atomtype >= FChosenIsotopesArr.fcount) return 0;
    EnsureIsotopesDataLoaded();
    return IsotopeMass(atomtype, FChosenIsotopesArr[atomtype]);
}

std::vector<double> TAtomsIsotopesData::GetFinMassesOfAtomsAsArray() const {
    std::vector<double> res;
    res.reserve(static_cast<size_t>(FAtoms.fcount));
    for (int i = 0; i < FAtoms.fcount; ++i) res.push_back(GetFinAtMass(i));
    return res;
}

std::string TAtomsIsotopesData::MassWithIsotopeText(int element, int chosen, double mass) {
    std::string s = "m=" + FloatToStr(mass);
    if (chosen < 0) return s + " (all isotopes)";
    const TIsotopeData* d = IsotopesOf(element);
    // The chosen number is a place in the element's isotope list, not a mass number, so the number
    // to show is looked up.
    const int a = d && chosen < d->IsotopesCount ? d->Isotopes[static_cast<size_t>(chosen)].intmass : 0;
    return s + "(isotope " + std::to_string(a) + AtomTypeName(element) + ")";
}

void THessian::CreateByData(const TIntArray& atomsofparentjob) {
    FAtoms.Assign(atomsofparentjob);
    // Three coordinates an atom: 3 atoms give 9 coordinates and 81 values.
    FCoordsCount = 3 * FAtoms.fcount;
    FValues.assign(static_cast<size_t>(FCoordsCount) * static_cast<size_t>(FCoordsCount), 0.0);
    FAtomsIsotopesData = TAtomsIsotopesData(FAtoms);
}

void THessian::Assign(const THessian& other) {
    FAtoms.Assign(other.FAtoms);
    FCoordsCount = other.FCoordsCount;
    FValues = other.FValues;
    FAtomsIsotopesData.Assign(other.FAtomsIsotopesData);
}

double THessian::GetMatrixVal(int row, int col, bool massweighted) const {
    // The mean of both triangles evens out small differences between an element and its mirror in
    // a file.
    const double v = (Value(row, col) + Value(col, row)) * 0.5;
    if (!massweighted) return v;
    // Coordinates run x, y, z atom by atom, so row 7 belongs to atom 2. The element is divided by
    // the root of the two masses in electron masses, which therefore must not be 0.
    const double ma = FAtomsIsotopesData.GetFinAtMass(row / 3);
    const double mb = FAtomsIsotopesData.GetFinAtMass(col / 3);
    return v / (std::sqrt(ma * mb) * AmuToElectronMasses);
}

std::unique_ptr<TSqMatrix> THessian::GetSqMat(bool massweighted) const {
    auto m = TSqMatrix::CreateAndSetSize(FCoordsCount);
    for (int i = 0; i < FCoordsCount; ++i)
        for (int j = 0; j < FCoordsCount; ++j) m->Elem(i, j) = GetMatrixVal(i, j, massweighted);
    return m;
}

bool THessian::ReadFromFCHFile(TFCHReader& reader) {
    const int s = reader.FindSection("Cartesian Force Constants");
    if (s < 0) return false;
    const TFCHSectionRec& sec = reader.FSections[static_cast<size_t>(s)];
    const long long n = FCoordsCount;
    // The section holds the lower triangle with its diagonal: 9 coordinates need 45 values. Any
    // other count is refused before the matrix is touched.
    if (!sec.IsRational || static_cast<long long>(sec.RValues.size()) != n * (n + 1) / 2 ||
        sec.ItemsCount() != n * (n + 1) / 2)
        return false;
    size_t k = 0;
    // Values come row by row, so element (2, 1) is value 2 * 3 / 2 + 1 = 4, counted from 0; each
    // is written to both triangles.
    for (int i = 0; i < FCoordsCount; ++i)
        for (int j = 0; j <= i; ++j) {
            Value(i, j) = sec.RValues[k];
            Value(j, i) = sec.RValues[k];
            ++k;
        }
    return true;
}

bool THessian::LoadFromxtbHessFile(const std::string& xtbhessfile) {
    std::error_code ec;
    // The overloads with an error code do not throw on a file system error; a failed size query
    // sets ec, which is therefore tested last.
    if (!std::filesystem::is_regular_file(xtbhessfile, ec) || std::filesystem::file_size(xtbhessfile, ec) == 0 || ec)
        return false;
    TEAnsiStringList file;
    try {
        file.LoadFromFile(xtbhessfile);
    } catch (const std::exception&) {
        return false;
    }
    const std::vector<std::string> lines = file.GetStringList();
    if (lines.empty()) return false;
    std::string head = CuttenString(lines[0]);
    for (char& c : head) c = LowerAsciiChar(c);
    if (head != "$hessian") return false;
    // Read into a copy: a refused file leaves the matrix as it was.
    std::vector<double> values(FValues.size(), 0.0);
    const size_t total = values.size();
    size_t k = 0;
    // The numbers are taken as one run across the lines, so it does not matter how many stand on
    // each. The full square is expected here, 81 for 3 atoms, and one number too many refuses the
    // file.
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::unique_ptr<TDoubleArray> d = ExtractFloatDigitsFromStringByPoint(lines[l]);
        for (int i = 0; i < d->fcount; ++i) {
            if (k >= total) return false;
            values[k++] = (*d)[i];
        }
    }
    // A truncated file would leave zeros in the matrix and give wrong frequencies.
    if (k != total) return false;
    FValues = std::move(values);
    return true;
}
