#pragma once
// Plain-text input and output of molecules: the tolerant atom-line reader (also in
// the form the result container calls) and the program's atom-line and "$coord" writers.
#include "foundation/geometry.h"
#include "foundation/arrays.h"
#include "molecule/atom_records.h"

#include <memory>
#include <string>
#include <vector>

class TMolData;
class TMolecule;

constexpr double BohrToAngs = 0.529177249;
constexpr double AngsToBohr = 1.8897259885789232;

// Output of the tolerant reader. Bonds and captions are present only when the
// text had a bonds section or a caption.
struct TMolTextArrays {
    std::vector<int> atoms;
    std::vector<TVect> coords;
    bool hasbonds = false;
    std::vector<int> bonds1, bonds2, bondtypes;
    bool hascaptions = false;
    std::vector<std::string> captions;
};

// True when at least one atom was read.
bool stringstomolarray(const std::vector<std::string>& lines, bool inbohr, bool canreadbonds, bool canreadlabels,
                       TMolTextArrays& res);
int StrToBondType(const std::string& s);
// The bonds read that join two different atoms below `atomscount`.
std::vector<TBondInfo> BondsBetween(const TMolTextArrays& r, int atomscount);

// The text opens with a Turbomole "$coord" group, whose positions are in bohr.
bool TextStartsWithCoordGroup(const std::vector<std::string>& lines);
// The molecule of what the tolerant reader read: elements beyond the table as dummies, the bonds
// of its bonds section, else (countbonds) perceived.
TMolData MolTextArraysToMolData(const TMolTextArrays& r, bool countbonds, bool slowmode);
void MolDataToMolecule(TMolecule& mol, const TMolData& moldata);
void MoleculeToArray(const TMolecule& mol, std::vector<int>& atomsarr, std::vector<TVect>& coords);
// True when mol was replaced (it differed beyond the tolerance).
bool ArrayToMolecule(TMolecule& mol, const std::vector<int>& atomsarr, const std::vector<TVect>& coords, double tolerance);

// Writers of a shown molecule.
void moleculetostrings(const TMolecule& mol, std::vector<std::string>& lines, bool withnums, bool withcaptions, bool withbonds);
void SimpleMoleculeToStrings(const TMolecule& mol, std::vector<std::string>& lines, bool inbohr, bool withatomnums, bool withbonds);
// False when the file could not be written (the old file is kept); *error then says why.
bool Savemoleculetofile(const TMolecule& mol, const std::string& filename, bool withnums, bool xyzheader,
                        bool withcaptions, bool withbonds, std::string* error = nullptr);

// Letter of a bond type in atom-line texts ("" for other codes).
const char* BondTypeLetter(int typ);

// Writers of a free-standing molecule; the file writer raises EQuorvantaError when the file
// cannot be written.
void SaveToXYZStrings(const TMolData& mol, std::vector<std::string>& lines, bool withnums, bool withbonds);
void SaveToXYZFile(const TMolData& mol, const std::string& filename);
// Appends the Turbomole "$coord" block (bohr).
void SaveToTurbomoleStrings(const TMolData& mol, std::vector<std::string>& lines);

// The tolerant atom-line reader in the form the result container calls.
void StringsToMolArrayForResults(const std::vector<std::string>& lines, TIntArray& atoms, TVectsArray& coords);
