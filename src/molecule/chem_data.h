#pragma once
// Element and bond-type codes, element names and the per-element tables.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kElementsCount = 106;

// Element index 0..105 (0 the dummy atom "X"; 1..105 equal the nuclear charge).
using TAtomType = std::uint8_t;
// True for an index of the element tables; anything else (a number a file gave) must not index them.
constexpr bool IsTableElement(int typ) { return typ >= 0 && typ < kElementsCount; }

// Bond type: 0 Single, 1 Aromatic, 2 Double, 3 Triple, 4 H-bond; 255 means no bond.
using TBondType = std::uint8_t;

constexpr TBondType btSingle = 0;
constexpr TBondType btAromatic = 1;
constexpr TBondType btDouble = 2;
constexpr TBondType btTriple = 3;
constexpr TBondType btHBond = 4;
constexpr TBondType btNoBond = 255;

constexpr TAtomType atDummy = 0;
constexpr TAtomType atH = 1;
constexpr TAtomType atC = 6;
constexpr TAtomType atN = 7;
constexpr TAtomType atO = 8;

// The index to look an atom's element up with: a type outside the table counts as a dummy.
constexpr int TableElementOf(int typ) { return IsTableElement(typ) ? typ : atDummy; }

// True when s names element i (any case): its symbol, or for 104 and 105 also the old
// symbols "Ku" and "Ns" that files may still use.
bool ElementSymbolMatchesNoCase(std::string_view s, int i);

// Constant tables (chemdata_tables.cpp).
extern const std::array<std::string_view, kElementsCount> atomstypenames;
extern const std::array<std::string_view, kElementsCount> GamessAtomsNames;
extern const std::array<std::string_view, 15> exotatomnames;
extern const std::array<std::string_view, 5> bondstypenames;
extern const std::array<double, kElementsCount> MoldenCovAtomRadii; // angstrom
extern const std::array<double, kElementsCount> VanRadii;           // angstrom
extern const std::array<bool, kElementsCount> AtomIsMetal;
extern const std::array<bool, kElementsCount> AtomIsTransMetal;

// Tables derived from the ones above, built on first use and constant after.
struct TGroupRange {
    int beg = 0;
    int last = 0;
};
struct TAtomTypeData {
    int MaxValence = 0;
    int MaxElParValence = 0;
    int GoodValence = 0;
    bool IsMetal = false;
    bool IsTransMetal = false;
};
struct TMendeleevTableItem {
    int IupacGroup = 0;
};
struct TPossibleAtomValence {
    int MinValence = 0;
    int MaxValence = 0;
    int SafeMinValence = 0;
};
struct TPossibleAtomValencesData {
    std::array<TPossibleAtomValence, kElementsCount> FAtoms{};
    void SetStandard();
};

const std::array<int, kElementsCount>& AtomsGroupsData();
const std::array<TGroupRange, 8>& GroupsRanges(); // 1..7 used
const std::array<int, kElementsCount>& AtomTypesOrder();
const std::array<TAtomTypeData, kElementsCount>& AtomTypesData();
const std::array<TMendeleevTableItem, kElementsCount>& MendeleevTableData();
const TPossibleAtomValencesData& PossibleAtomValencesData();

// Bond kinds of one pair are ordered by this rank: Triple, Double, Aromatic, Single, H-bond.
constexpr std::array<int, 5> BondTypesOrder = {3, 2, 1, 0, 4};

// Builds every table above now (each is also built on its first use).
void EnsureChemDataReady();

// Names and codes.
std::string AtomTypeName(int typ);
std::string BondTypeName(int typ);
std::string GetAtomName(int atom, int nameformat, bool uniformlength);
int AtomTypeNum(const std::string& name);              // raises "Incorrect atom type"
int AtomTypeNumSafe(const std::string& name);          // 0 for blank, -1 when unknown
int AtomTypeNumIgnoreDigits(const std::string& name);  // raises "Incorrect atom type"
int AtomTypeNumInPDB(const std::string& name, bool babelformat);
bool StringCanBeAtom(const std::string& str);
bool StringIsAtom(const std::string& str);
int BondTypeNum(const std::string& name);              // raises "Incorrect bond type"
bool TryGetAtomCharge(const std::string& str, int& res);
int GetAtomCharge(const std::string& str);             // raises "Invalid atom name (...)."
int SafeGetAtomCharge(const std::string& str);
int GetAtomChargeFromMass(int mass);
int GamessAtomTypeSafe(const std::string& name);
