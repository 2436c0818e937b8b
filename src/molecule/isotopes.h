#pragma once
// Isotope masses and natural abundances of the elements (read from atomicmasses.txt).
#include <array>
#include <string>
#include <vector>

#include "molecule/chem_data.h"

struct TIsotopeItem {
    int intmass = 0;     // mass number
    double mass = 0;     // u
    double percent = 0;  // natural abundance as a fraction of 1
};

struct TIsotopeData {
    int SelfNum = 0;
    int IsotopesCount = 0;
    std::array<TIsotopeItem, 21> Isotopes{};
    int CurrChosenIsotopeInd = 0;

    double AverMass() const;
    int MainIsotopeInd() const;   // raises "Problem with isotopes identification." when no abundance
    double MainIsotopeMass() const;
    int FindIsotopeIndByIntMass(int intmass) const;
};

using TAllIsotopesData = std::array<TIsotopeData, kElementsCount>;

extern TAllIsotopesData IsotopesData;
// Where IsotopesData was read from.
struct TIsotopesDataSource {
    std::vector<std::string> Text;
    std::string FileName;      // empty for the table compiled into the program
    bool FileIsStandard = false;
};
extern TIsotopesDataSource IsotopesDataSource;

// Reads an isotope file in the layout of atomicmasses.txt; raises
// "NIST atomic masses read error" for a malformed data line or abundances not summing to 1.
void ReadNistIsotopesData(bool stfile, const std::string& filename);
// Reads the standard atomicmasses.txt of the shipped data.
void ReadNistIsotopesData();
// Parses the lines of an isotope file into IsotopesData (the common part of both readers).
void ReadNistIsotopesDataFromLines(const std::vector<std::string>& lines);
// Start-up entry: the standard file, or the isotope table compiled into the program when
// the file is missing or broken (said once through the notifier). Returns true when the file was used.
bool LoadStandardIsotopesData();
// Makes sure IsotopesData is filled (loads it on first use).
void EnsureIsotopesDataLoaded();
