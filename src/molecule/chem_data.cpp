/*
 * Builds the per-element lookup tables (main groups, valences, periodic-table positions) and turns
 * text from users or molecule files into element numbers and back. Each table is made on the first
 * call of its accessor and kept in a function-local static, so a table that needs another one
 * simply calls that accessor. The name readers share one comparison, ElementSymbolMatchesNoCase,
 * and differ in how they clean the text first and how they report failure: an exception, false, or
 * a special number. Element numbers index the arrays directly, so numbers read from text are
 * checked against kElementsCount before use.
 */
#include "molecule/chem_data.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/isotopes.h"

// SafeGetAtomCharge answers -2 for these symbols, but only after the element table has been
// searched, so a symbol found there gets its element number instead.
const std::array<std::string_view, 15> exotatomnames = {
    "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Uun", "Uuu", "Uub", "Uut", "Uuq", "Uup", "Uuh", "Uus", "Uuo"};
// The position is the bond type code used by BondTypeName and BondTypeNum, so reordering the list
// changes the meaning of the codes: 0 is Single, 1 Aromatic, 4 H-bond.
const std::array<std::string_view, 5> bondstypenames = {"Single", "Aromatic", "Double", "Triple", "H-bond"};

namespace chemdata_detail {

// Changes only ASCII letters, independent of the locale; bytes of other alphabets pass unchanged.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// "C12" gives "C", text without digits comes back whole, and text that starts with a digit gives
// an empty string.
std::string CutBeforeFirstDigit(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] >= '0' && s[i] <= '9') return s.substr(0, i);
    return s;
}

bool HasCharAboveBlank(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > 32) return true;
    return false;
}

// A whole-text integer with optional sign.
bool ParseInt(const std::string& s, long long& v) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // std::from_chars takes a minus sign but refuses a leading plus, so the plus is skipped here;
    // a lone "+" then fails on the next line.
    if (*b == '+') ++b;
    if (b == e) return false;
    auto r = std::from_chars(b, e, v);
    // The end check refuses trailing text. For "12a" v already holds 12 when false is returned, so
    // v means something only after true.
    return r.ec == std::errc() && r.ptr == e;
}

// A whole-text real number in the standard syntax.
bool ParseReal(const std::string& s, double& v) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+') ++b;
    if (b == e) return false;
    auto r = std::from_chars(b, e, v);
    // std::from_chars also reads "inf" and "nan"; the finite check turns them away.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

} // namespace chemdata_detail

using chemdata_detail::Lower;
using chemdata_detail::SameNoCase;

// Resets the table, then gives each element from 1 up a maximum valence of 1 and raises it for
// elements 4 to 8 alone. Entry 0 keeps its default values.
void TPossibleAtomValencesData::SetStandard() {
    FAtoms = {};
    for (int i = 1; i < kElementsCount; ++i) {
        FAtoms[i].MinValence = 0;
        FAtoms[i].SafeMinValence = 1;
        FAtoms[i].MaxValence = 1;
    }
    FAtoms[4].MaxValence = 2;
    FAtoms[5].MaxValence = 3;
    FAtoms[6].MaxValence = 4;
    FAtoms[7].MaxValence = 3;
    FAtoms[8].MaxValence = 2;
}

// ---- Set-up of the derived tables

namespace chemdata_detail {
// Main-group number of the s and p elements of periods 2..7 (0: not a main-group element).
int MainGroupOf(int z) {
    // First element (the alkali metal) of each of periods 2 to 7.
    constexpr int starts[] = {3, 11, 19, 37, 55, 87};
    for (int p = 0; p < 6; ++p) {
        int s = starts[p];
        if (z == s) return 1;
        if (z == s + 1) return 2;
        // The p block follows the s block directly in periods 2 and 3, after 10 d elements in
        // periods 4 and 5, and after 14 f and 10 d elements in period 6. For z = 82, s = 55 puts
        // the block at 81, so the result is 3 + 1 = 4.
        int pblockstart = (p < 2) ? s + 2 : (p < 4 ? s + 12 : s + 26);
        if (p == 5) return 0; // period 7: only Fr and Ra
        if (z >= pblockstart && z < pblockstart + 6) return 3 + (z - pblockstart);
    }
    return 0;
}

} // namespace chemdata_detail

namespace chemdata_detail {
std::array<int, kElementsCount> MakeAtomsGroups() {
    std::array<int, kElementsCount> groups{};
    for (int z = 0; z < kElementsCount; ++z) {
        int g = MainGroupOf(z);
        // Elements outside the main groups are filed under group 2, so every entry has a group
        // from 1 to 8. MakeAtomTypesOrder relies on this to place each element once.
        groups[z] = g == 0 ? 2 : g;
    }
    groups[0] = 8;
    groups[1] = 5;
    groups[2] = 8;
    return groups;
}

std::array<TAtomTypeData, kElementsCount> MakeAtomTypesData() {
    std::array<TAtomTypeData, kElementsCount> data{};
    data[1].MaxElParValence = 1;
    data[2].MaxElParValence = 2;
    for (int z = 3; z < kElementsCount; ++z) {
        int g = MainGroupOf(z);
        if (g > 0) data[z].MaxElParValence = g;
    }
    data[89].MaxElParValence = 3; // Ac
    // Copied before the next three lines lower MaxValence for N, O and F, so their MaxElParValence
    // stays at the group number: nitrogen keeps 5 there but gets MaxValence 3.
    for (auto& d : data) d.MaxValence = d.MaxElParValence;
    data[7].MaxValence = 3;
    data[8].MaxValence = 2;
    data[9].MaxValence = 1;
    for (int z = 0; z < kElementsCount; ++z) {
        data[z].IsMetal = AtomIsMetal[z];
        data[z].IsTransMetal = AtomIsTransMetal[z];
        data[z].GoodValence = AtomIsMetal[z] ? 2 : data[z].MaxValence;
    }
    // These three loops must follow the general rule above, since they replace its result, even
    // for an element flagged as a metal. Sulfur has MaxValence 6 from its group but GoodValence 2.
    for (int z : {7, 15, 33, 51, 83}) data[z].GoodValence = 3;
    for (int z : {8, 16, 34, 52, 84}) data[z].GoodValence = 2;
    for (int z : {9, 17, 35, 53, 85}) data[z].GoodValence = 1;
    return data;
}

// Elements by group, and within a group from the heaviest.
std::array<int, kElementsCount> MakeAtomTypesOrder() {
    // A permutation of all element numbers. Group 1 comes first as 87, 55, 37, 19, 11, 3; hydrogen
    // is not among them because MakeAtomsGroups puts it in group 5.
    std::array<int, kElementsCount> order{};
    int counter = 0;
    for (int g = 1; g <= 8; ++g)
        for (int k = kElementsCount - 1; k >= 0; --k)
            if (AtomsGroupsData()[k] == g && counter < kElementsCount) order[counter++] = k;
    return order;
}

std::array<TMendeleevTableItem, kElementsCount> MakeMendeleevTable() {
    std::array<TMendeleevTableItem, kElementsCount> table{};
    table[1].IupacGroup = 1;
    table[2].IupacGroup = 18;
    // Periods 2 and 3: groups 1, 2, 13..18.
    for (int s : {3, 11}) {
        table[s].IupacGroup = 1;
        table[s + 1].IupacGroup = 2;
        for (int k = 0; k < 6; ++k) table[s + 2 + k].IupacGroup = 13 + k;
    }
    // Periods 4 and 5: 18 consecutive groups.
    for (int s : {19, 37})
        for (int k = 0; k < 18; ++k) table[s + k].IupacGroup = 1 + k;
    // Period 6: Cs, Ba, then Lu..Rn as groups 3..18 (La..Yb stay 0).
    table[55].IupacGroup = 1;
    table[56].IupacGroup = 2;
    // Sixteen elements from Lu (71, group 3) to Rn (86, group 18).
    for (int k = 0; k < 16; ++k) table[71 + k].IupacGroup = 3 + k;
    // Period 7: Fr, Ra, Lr, Rf, Db (Ac..No stay 0).
    table[87].IupacGroup = 1;
    table[88].IupacGroup = 2;
    table[103].IupacGroup = 3;
    table[104].IupacGroup = 4;
    table[105].IupacGroup = 5;
    return table;
}

TPossibleAtomValencesData MakePossibleAtomValences() {
    TPossibleAtomValencesData data;
    data.SetStandard();
    return data;
}
} // namespace chemdata_detail

const std::array<int, kElementsCount>& AtomsGroupsData() {
    static const std::array<int, kElementsCount> groups = chemdata_detail::MakeAtomsGroups();
    return groups;
}

// Indexed by period, not by group: entry 0 is a default placeholder, and entries 1 to 7 hold the
// first and last element number, both included. Period 1 starts at 0, so it also covers table
// entry 0.
const std::array<TGroupRange, 8>& GroupsRanges() {
    static const std::array<TGroupRange, 8> ranges = {
        TGroupRange{}, {0, 2}, {3, 10}, {11, 18}, {19, 36}, {37, 54}, {55, 86}, {87, 105}};
    return ranges;
}

const std::array<int, kElementsCount>& AtomTypesOrder() {
    static const std::array<int, kElementsCount> order = chemdata_detail::MakeAtomTypesOrder();
    return order;
}

const std::array<TAtomTypeData, kElementsCount>& AtomTypesData() {
    static const std::array<TAtomTypeData, kElementsCount> data = chemdata_detail::MakeAtomTypesData();
    return data;
}

const std::array<TMendeleevTableItem, kElementsCount>& MendeleevTableData() {
    static const std::array<TMendeleevTableItem, kElementsCount> table = chemdata_detail::MakeMendeleevTable();
    return table;
}

const TPossibleAtomValencesData& PossibleAtomValencesData() {
    static const TPossibleAtomValencesData data = chemdata_detail::MakePossibleAtomValences();
    return data;
}

// Forces every table to be built now rather than at first use. The order of the calls does not
// matter, and repeated calls build nothing again.
void EnsureChemDataReady() {
    AtomsGroupsData();
    GroupsRanges();
    AtomTypesOrder();
    AtomTypesData();
    MendeleevTableData();
    PossibleAtomValencesData();
}

// ---- Names and codes

bool ElementSymbolMatchesNoCase(std::string_view s, int i) {
    if (!IsTableElement(i)) return false;
    if (chemdata_detail::SameNoCase(s, atomstypenames[static_cast<size_t>(i)])) return true;
    // Accepts the older symbols of elements 104 and 105 besides those in the table.
    return (i == 104 && chemdata_detail::SameNoCase(s, "Ku")) || (i == 105 && chemdata_detail::SameNoCase(s, "Ns"));
}

std::string AtomTypeName(int typ) {
    if (typ < 0 || typ >= kElementsCount) return "?";
    return std::string(atomstypenames[typ]);
}

std::string BondTypeName(int typ) {
    if (typ < 0 || typ > 4) return "?";
    return std::string(bondstypenames[typ]);
}

// Format 0 gives the symbol, padded to 2 characters on request; format 1 gives the GAMESS name,
// padded to 11. Padding goes on the right and longer names are not cut. An unknown format or
// element gives an empty string.
std::string GetAtomName(int atom, int nameformat, bool uniformlength) {
    if (atom < 0 || atom >= kElementsCount) return "";
    std::string s;
    size_t width = 0;
    if (nameformat == 0) {
        s = std::string(atomstypenames[atom]);
        width = 2;
    } else if (nameformat == 1) {
        s = std::string(GamessAtomsNames[atom]);
        width = 11;
    } else {
        return "";
    }
    if (uniformlength && s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

int AtomTypeNum(const std::string& name) {
    std::string s = Lower(CuttenString(name));
    // A blank or control character in second place ends the symbol, so "C 1" is read as "C".
    if (s.size() > 1 && static_cast<unsigned char>(s[1]) <= 32) s = s.substr(0, 1);
    for (int i = 0; i < kElementsCount; ++i)
        if (ElementSymbolMatchesNoCase(s, i)) return i;
    throw EQuorvantaError("Incorrect atom type");
}

// Does not throw: blank text gives 0 and an unknown symbol -1. The search starts at 1, so the
// symbol of entry 0 is not looked for.
int AtomTypeNumSafe(const std::string& name) {
    if (!chemdata_detail::HasCharAboveBlank(name)) return 0;
    std::string s = Lower(CuttenString(name));
    for (int i = 1; i < kElementsCount; ++i)
        if (ElementSymbolMatchesNoCase(s, i)) return i;
    return -1;
}

// Matches symbols as prefixes of the text, so whatever follows the symbol is ignored, letters as
// well as digits. The text is not trimmed first.
int AtomTypeNumIgnoreDigits(const std::string& name) {
    std::string s = Lower(name);
    int remembered = -1;
    for (int i = 0; i < kElementsCount + 2; ++i) {
        // After the table, the old symbols of 104 and 105.
        const int el = i < kElementsCount ? i : 104 + (i - kElementsCount);
        std::string sym = i < kElementsCount ? Lower(std::string(atomstypenames[i])) : (el == 104 ? "ku" : "ns");
        if (s.size() >= sym.size() && s.compare(0, sym.size(), sym) == 0) {
            // A two-letter match wins at once, while a shorter one is only remembered in case a
            // longer one follows. "Cl2" first remembers C and then returns 17; "C12" ends with the
            // remembered 6.
            if (sym.size() == 2) return el;
            remembered = el;
        }
    }
    if (remembered >= 0) return remembered;
    throw EQuorvantaError("Incorrect atom type");
}

int AtomTypeNumInPDB(const std::string& name, bool babelformat) {
    std::string s = CuttenString(name);
    if (s.empty()) return 0;
    if (s.size() > 1) {
        char c = s[1];
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool lower = c >= 'a' && c <= 'z';
        // Decides whether the second character belongs to the symbol: in babelformat only a
        // lower-case letter does, otherwise any letter. "CA" is therefore carbon with babelformat
        // and calcium without it.
        if ((!babelformat && !letter) || (babelformat && !lower)) s = s.substr(0, 1);
        if (s.size() > 2) s = s.substr(0, 2);
    }
    int r = AtomTypeNumSafe(s);
    // Unknown symbols become 0 here, so callers cannot tell them from empty names.
    return r == -1 ? 0 : r;
}

bool StringCanBeAtom(const std::string& str) {
    std::string s = chemdata_detail::CutBeforeFirstDigit(CuttenString(Lower(str)));
    for (int i = 0; i < kElementsCount; ++i)
        if (ElementSymbolMatchesNoCase(s, i)) return true;
    return false;
}

// Unlike StringCanBeAtom, this accepts a whole integer as an atom and does not pass symbols
// through CuttenString.
bool StringIsAtom(const std::string& str) {
    long long v = 0;
    if (chemdata_detail::ParseInt(str, v)) return true;
    std::string s = Lower(chemdata_detail::CutBeforeFirstDigit(str));
    for (int i = 0; i < kElementsCount; ++i)
        if (ElementSymbolMatchesNoCase(s, i)) return true;
    return false;
}

// The comparison is exact, including case.
int BondTypeNum(const std::string& name) {
    for (int i = 0; i < 5; ++i)
        if (name == bondstypenames[i]) return i;
    throw EQuorvantaError("Incorrect bond type");
}

// Numbers outside the element range are refused, so that a label such as
// "300" never becomes an element and "200" never indexes past the tables.
bool TryGetAtomCharge(const std::string& str, int& res) {
    res = 0;
    std::string s = CuttenString(str);
    long long iv = 0;
    if (chemdata_detail::ParseInt(s, iv)) {
        if (iv < 0 || iv >= kElementsCount) return false;
        res = int(iv);
        return true;
    }
    double dv = 0;
    // Reached when the text is no integer or overflows long long. "6.0" gives 6, and a huge number
    // is refused by the range test after rounding.
    if (chemdata_detail::ParseReal(s, dv)) {
        double r = std::nearbyint(dv);
        if (r < 0 || r >= kElementsCount) return false;
        res = int(r);
        return true;
    }
    // Eight-character text stays whole because the GAMESS tail comparison below needs all of it;
    // anything else is cut, so "C12" becomes "C".
    if (s.size() != 8) s = chemdata_detail::CutBeforeFirstDigit(s);
    s = Lower(s);
    // Drops a leading z, so "zC" reads as carbon, but keeps it before n and r for zinc and
    // zirconium.
    if (s.size() > 1 && s[0] == 'z' && s[1] != 'n' && s[1] != 'r') s.erase(0, 1);
    for (int i = 0; i < kElementsCount; ++i)
        if (ElementSymbolMatchesNoCase(s, i)) {
            res = i;
            return true;
        }
    if (s.size() == 8) {
        // Compares characters 4 to 8 with the first five letters of each GAMESS name; names
        // shorter than five letters cannot match.
        std::string tail = s.substr(3, 5);
        for (int i = 0; i < kElementsCount; ++i) {
            std::string g = Lower(std::string(GamessAtomsNames[i].substr(0, 5)));
            if (tail == g) {
                res = i;
                return true;
            }
        }
    }
    return false;
}

int GetAtomCharge(const std::string& str) {
    int res = 0;
    if (!TryGetAtomCharge(str, res)) throw EQuorvantaError("Invalid atom name (" + str + ").");
    return res;
}

// Symbols are tried first. After that, text starting with a digit gives its element number or -1,
// a name in exotatomnames gives -2, and empty or other unknown text gives 0.
int SafeGetAtomCharge(const std::string& str) {
    std::string s = Lower(CuttenString(str));
    if (s.empty()) return 0;
    for (int i = 0; i < kElementsCount; ++i)
        if (ElementSymbolMatchesNoCase(s, i)) return i;
    if (s[0] >= '0' && s[0] <= '9') {
        int r = 0;
        return TryGetAtomCharge(s, r) ? r : -1;
    }
    for (auto ex : exotatomnames)
        if (SameNoCase(s, ex)) return -2;
    return 0;
}

// Picks the element whose rounded average mass is nearest. The strict comparison keeps the lowest
// element number on a tie, and zero or negative masses end up as hydrogen.
int GetAtomChargeFromMass(int mass) {
    EnsureIsotopesDataLoaded();
    int best = 1;
    long long bestdiff = 9999999;
    for (int i = 1; i < kElementsCount; ++i) {
        long long m = std::llround(IsotopesData[i].AverMass());
        long long d = std::llabs(m - mass);
        if (d < bestdiff) {
            bestdiff = d;
            best = i;
        }
    }
    return best;
}

int GamessAtomTypeSafe(const std::string& name) {
    std::string s = Lower(CuttenString(name));
    // One-character text is refused at once, so a bare symbol such as "C" gives -1.
    if (s.size() <= 1 || s.size() > 15) return -1;
    for (int i = 0; i < kElementsCount; ++i)
        if (SameNoCase(s, GamessAtomsNames[i])) return i;
    return -1;
}
