#pragma once
// Gross formulas: a full 106-entry count array and a compact (element, count) list,
// their texts, parsing, sub-formula enumeration and the valence test.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "molecule/chem_data.h"

class TBruttoArrayCompact;

class TBruttoArrayBig {
public:
    std::array<int, kElementsCount> farr{};

    std::vector<int> EnumAllNonzeroAtoms() const; // element indexes with a positive count, 105 down to 0
    TBruttoArrayCompact GetAsCompactArray() const;
    bool IsEqual(const TBruttoArrayBig& other) const { return farr == other.farr; }
    bool IsZero() const;
};

struct TBruttoCompactItem {
    TAtomType atomtype = 0;
    int atcount = 0;
};

// A point of an isotope pattern: x the mass (u), y the probability.
struct TMassPoint {
    double x = 0;
    double y = 0;
};
using TMassPoints = std::vector<TMassPoint>;

class TBruttoArrayCompact {
public:
    int FCount = 0;
    std::vector<TBruttoCompactItem> fAtoms; // length = capacity
    std::vector<int> FTmpEnumNums;

    TBruttoArrayCompact() = default;
    // From a 106-entry count list (any other length gives an empty formula).
    TBruttoArrayCompact(const std::vector<int>& arr, bool withx);

    void AddElem(int atomtype, int atcount);
    int GetCapacity() const { return int(fAtoms.size()); }
    void SetCapacity(int newcapacity);
    int GetSumAtCount() const;
    int GetFullElectronsCount() const;
    bool IsNil() const;
    bool HasNonExistingAtoms() const;
    double GetStandMass() const;
    std::string GetAsStr() const;
    void StandSort() {}

    void StartEnumeratingFragments(std::int64_t& variantscount);
    // The next sub-formula, or false when the enumeration has ended.
    bool NextEnumFragment(TBruttoArrayCompact& res);

    // Whether the atoms can form one molecule within their allowed valences. The callback
    // gets curpercent every 10,000 combinations and stops the test by answering true.
    bool CheckCanBeCreatedWithPossibleValences(const std::function<bool(double)>& progressshowproccancel,
                                               double curpercent, bool& stopped) const;

    // Isotope patterns (isotope_patterns.cpp); false when stopped.
    using TStopQuery = std::function<bool()>;
    bool GetMassSpectrum(const TStopQuery& outproc, TMassPoints& res) const;
    bool GetMassSpectrumQuick(const TStopQuery& outproc, TMassPoints& res) const;
    bool GetMassSpectrumOld(bool sortbyx, const TStopQuery& outproc, TMassPoints& res) const;
    bool GetMassSpectrumForOneAtomInBrutto(const TStopQuery& outproc, TMassPoints& res) const;
};

// Parses a formula such as C2H6O. A text that is not a formula gives false with the message
// "Gross formula incorrect." in errmsg; res then holds the counts read before the error.
bool TryGetBruttoArrayFromString(const std::string& str, bool withx, TBruttoArrayBig& res, std::string& errmsg);
// The same without the error report (the counts read so far on a bad text).
TBruttoArrayBig GetBruttoArrayFromString(const std::string& str, bool withx);
TBruttoArrayCompact GetBruttoArrayCompFromString(const std::string& str, bool withx);

void DivideAtomsLabels(const std::string& str, std::vector<std::string>& labs, std::vector<std::string>& digs);
std::vector<int> StrToBrutto(const std::string& str);
// A template of formulas: per element the range of its count ("C2H4-*": two carbons, at least four
// hydrogens; "H2O": an element without a count is one; "*", "2-4", "*-4", "2-*"); the elements it
// does not name are absent. A part that cannot be read raises EQuorvantaError naming it.
void StrToBruttoRanges(const std::string& str, std::vector<int>& minnums, std::vector<int>& maxnums);

// The formula text of a 106-entry count list.
std::string GetBruttoName(const std::vector<int>& atoms, bool withx);
// The same in Hill order, as input files and chemists write it: carbon, hydrogen, then the other
// elements alphabetically; without carbon every element alphabetically. Every formula a text or a
// file's title shows is written so. Dummy atoms are left out, or with withx written as X among the
// other elements.
std::string GetHillFormula(const std::vector<int>& atoms, bool withx = false);
