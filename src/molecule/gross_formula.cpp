/*
 * Reads, writes and examines gross formulas, that is, counts of atoms by element. Text is cut into
 * pieces of symbol and count, which fill an array indexed by element number; the compact form
 * keeps a list of element and count entries for sums, names and enumeration. Fragment enumeration
 * keeps its counter inside the compact object, so it has to be started before the first step. The
 * valence check tries bond graphs by brute force, and templates are read into a lowest and a
 * highest count for each element.
 */
#include "molecule/gross_formula.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/isotopes.h"

namespace brutto_detail {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool SymbolNoCase(const std::string& a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (IsUpper(x)) x = char(x - 'A' + 'a');
        if (IsUpper(y)) y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// StrToInt: whole-text integer; raises the conversion error otherwise.
int StrToIntStrict(const std::string& s) {
    int v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    if (s.empty() || r.ec != std::errc() || r.ptr != e)
        throw EQuorvantaError("'" + s + "' is not a valid integer value");
    return v;
}

// One piece of a formula: letters naming the element, then the count.
bool CheckSubStr(const std::string& piece, int& element, int& count) {
    size_t i = 0;
    while (i < piece.size() && !IsDigit(piece[i])) ++i;
    std::string sym = piece.substr(0, i);
    std::string num = piece.substr(i);
    element = -1;
    for (int k = 0; k < kElementsCount; ++k)
        if (SymbolNoCase(sym, atomstypenames[k]) || (k >= 104 && ElementSymbolMatchesNoCase(sym, k))) {
            element = k;
            break;
        }
    if (element < 0) return false;
    if (num.empty()) {
        count = 1;
        return true;
    }
    for (char c : num)
        if (!IsDigit(c)) return false;
    auto r = std::from_chars(num.data(), num.data() + num.size(), count);
    return r.ec == std::errc();
}

} // namespace brutto_detail

// ---- TBruttoArrayBig

std::vector<int> TBruttoArrayBig::EnumAllNonzeroAtoms() const {
    // The result runs from the highest element number down, unlike GetAsCompactArray, which goes
    // up.
    std::vector<int> r;
    for (int i = kElementsCount - 1; i >= 0; --i)
        if (farr[i] > 0) r.push_back(i);
    return r;
}

TBruttoArrayCompact TBruttoArrayBig::GetAsCompactArray() const {
    TBruttoArrayCompact c;
    for (int i = 0; i < kElementsCount; ++i)
        if (farr[i] > 0) c.AddElem(i, farr[i]);
    return c;
}

// A negative count makes this false, although the two methods above pass over such an element.
bool TBruttoArrayBig::IsZero() const {
    for (int v : farr)
        if (v != 0) return false;
    return true;
}

// ---- TBruttoArrayCompact

TBruttoArrayCompact::TBruttoArrayCompact(const std::vector<int>& arr, bool withx) {
    // An array of another length leaves the formula empty instead of raising. Without withx the
    // scan starts at 1, which leaves out element 0.
    if (int(arr.size()) != kElementsCount) return;
    for (int i = withx ? 0 : 1; i < kElementsCount; ++i)
        if (arr[i] > 0) AddElem(i, arr[i]);
}

// The size of fAtoms is only the room available, grown 15 at a time, and FCount is the number of
// entries in use, so loops must stop at FCount. Entries are not merged: adding the same element
// twice makes two of them.
void TBruttoArrayCompact::AddElem(int atomtype, int atcount) {
    if (FCount >= int(fAtoms.size())) fAtoms.resize(fAtoms.size() + 15);
    fAtoms[FCount].atomtype = TAtomType(atomtype);
    fAtoms[FCount].atcount = atcount;
    ++FCount;
}

// Shrinking below FCount drops the last entries.
void TBruttoArrayCompact::SetCapacity(int newcapacity) {
    if (newcapacity < 0) newcapacity = 0;
    fAtoms.resize(newcapacity);
    if (FCount > newcapacity) FCount = newcapacity;
}

int TBruttoArrayCompact::GetSumAtCount() const {
    int s = 0;
    for (int i = 0; i < FCount; ++i) s += fAtoms[i].atcount;
    return s;
}

// The element number serves as the electron count of the neutral atom, so CH4 gives 6 + 4 * 1 =
// 10.
int TBruttoArrayCompact::GetFullElectronsCount() const {
    int s = 0;
    for (int i = 0; i < FCount; ++i) s += fAtoms[i].atcount * fAtoms[i].atomtype;
    return s;
}

bool TBruttoArrayCompact::IsNil() const {
    for (int i = 0; i < FCount; ++i)
        if (fAtoms[i].atcount > 0) return false;
    return true;
}

// Entries with a zero count are tested too, so an element without isotopes is reported even when
// no atom of it is present.
bool TBruttoArrayCompact::HasNonExistingAtoms() const {
    EnsureIsotopesDataLoaded();
    for (int i = 0; i < FCount; ++i)
        if (IsotopesData[fAtoms[i].atomtype].IsotopesCount == 0) return true;
    return false;
}

double TBruttoArrayCompact::GetStandMass() const {
    EnsureIsotopesDataLoaded();
    double m = 0;
    for (int i = 0; i < FCount; ++i) m += fAtoms[i].atcount * IsotopesData[fAtoms[i].atomtype].AverMass();
    return m;
}

std::string TBruttoArrayCompact::GetAsStr() const {
    EnsureChemDataReady();
    std::array<int, kElementsCount> counts{};
    // Summing by element first merges repeated entries: C1, H3, C1 is written with a single C2.
    // The order of the symbols comes from AtomTypesOrder, not from the order of the entries.
    for (int i = 0; i < FCount; ++i) counts[fAtoms[i].atomtype] += fAtoms[i].atcount;
    std::string s;
    for (int k = 0; k < kElementsCount; ++k) {
        int e = AtomTypesOrder()[k];
        if (counts[e] <= 0) continue;
        s += AtomTypeName(e);
        if (counts[e] > 1) s += std::to_string(counts[e]);
    }
    return s;
}

// The counter has one digit for each entry, running from its full count down to 0. The number of
// variants includes the whole formula and the empty one: CH4 gives (1 + 1) * (4 + 1) = 10.
void TBruttoArrayCompact::StartEnumeratingFragments(std::int64_t& variantscount) {
    FTmpEnumNums.assign(FCount, 0);
    variantscount = 1;
    for (int i = 0; i < FCount; ++i) {
        FTmpEnumNums[i] = fAtoms[i].atcount;
        variantscount *= std::int64_t(fAtoms[i].atcount) + 1;
    }
}

// Counts down with the last entry as the fastest digit; a digit that falls below 0 returns to its
// full count and borrows from the one before. The step comes before the output, so the whole
// formula is not returned, and the empty one ends the run: CH4 yields 8 fragments, from CH3 down
// to a single H. res must be another object, since it is reset before the entries are read.
bool TBruttoArrayCompact::NextEnumFragment(TBruttoArrayCompact& res) {
    int k = FCount - 1;
    while (k >= 0) {
        --FTmpEnumNums[k];
        if (FTmpEnumNums[k] >= 0) {
            bool allzero = true;
            for (int v : FTmpEnumNums)
                if (v != 0) allzero = false;
            if (allzero) return false;
            res = TBruttoArrayCompact();
            // Zero counts are added as well, which keeps the entries of res in the same places as
            // those of the source.
            for (int i = 0; i < FCount; ++i) res.AddElem(fAtoms[i].atomtype, FTmpEnumNums[i]);
            return true;
        }
        FTmpEnumNums[k] = fAtoms[k].atcount;
        --k;
    }
    return false;
}

namespace brutto_detail {
// Whether the atoms joined by the enabled pairs form one connected piece.
bool PairsConnectAll(int n, const std::vector<std::pair<int, int>>& pairs, const std::vector<char>& enabled) {
    // Union-find: every atom starts as its own group, and each pair joining two different groups
    // lowers the number by one. Pairs inside one group, which close rings, change nothing. With n
    // = 0 the result is false.
    std::vector<int> parent(n);
    for (int i = 0; i < n; ++i) parent[i] = i;
    auto find = [&](int a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    };
    int groups = n;
    for (size_t p = 0; p < pairs.size(); ++p)
        if (enabled[p]) {
            int a = find(pairs[p].first), b = find(pairs[p].second);
            if (a != b) {
                parent[a] = b;
                --groups;
            }
        }
    return groups == 1;
}

} // namespace brutto_detail

bool TBruttoArrayCompact::CheckCanBeCreatedWithPossibleValences(
    const std::function<bool(double)>& progressshowproccancel, double curpercent, bool& stopped) const {
    // Tells an interrupted search from a real negative answer, as both return false.
    stopped = false;
    std::vector<int> atoms;
    for (int i = 0; i < FCount; ++i)
        for (int c = 0; c < fAtoms[i].atcount; ++c) atoms.push_back(fAtoms[i].atomtype);
    const auto& val = PossibleAtomValencesData().FAtoms;
    // A single atom has no partner, so it passes only if its lowest valence allows no bonds.
    if (atoms.size() == 1) return val[atoms[0]].MinValence < 1;
    int n = int(atoms.size());
    if (n == 0) return false;
    // Each pair of atoms is either bonded or not, and bonds holds the number of partners of each
    // atom, without bond orders. The search grows as 2 to the power n(n-1)/2: 5 atoms have 10
    // pairs and up to 1024 graphs, 7 atoms have 21 pairs and over two million.
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) pairs.emplace_back(i, j);
    std::vector<char> enabled(pairs.size(), 0);
    std::vector<int> bonds(n, 0);
    long long combos = 0;
    while (true) {
        // Base-2 counter with the last pair as the least significant digit.
        int p = int(pairs.size()) - 1;
        while (p >= 0 && enabled[p]) {
            enabled[p] = 0;
            --bonds[pairs[p].first];
            --bonds[pairs[p].second];
            --p;
        }
        // After the graph with every pair enabled, the carry clears all digits and p drops to -1.
        // The remaining graph has no bonds and cannot connect two or more atoms, so the search
        // ends there.
        bool last = p < 0;
        if (!last) {
            enabled[p] = 1;
            ++bonds[pairs[p].first];
            ++bonds[pairs[p].second];
        }
        bool ok = true;
        for (int i = 0; i < n && ok; ++i)
            if (bonds[i] < val[atoms[i]].SafeMinValence || bonds[i] > val[atoms[i]].MaxValence) ok = false;
        if (ok && brutto_detail::PairsConnectAll(n, pairs, enabled)) return true;
        if (last) return false;
        // The stop flag and the callback are consulted once in 10000 graphs to keep their cost
        // low; an empty callback is allowed, and true from it stops the search.
        if (++combos % 10000 == 0 &&
            (FProgramStopped || (progressshowproccancel && progressshowproccancel(curpercent)))) {
            stopped = true;
            return false;
        }
    }
}

// ---- Parsing

bool TryGetBruttoArrayFromString(const std::string& str, bool withx, TBruttoArrayBig& res, std::string& errmsg) {
    using namespace brutto_detail;
    EnsureChemDataReady();
    res = TBruttoArrayBig();
    errmsg.clear();
    const std::string incorrect = "Gross formula incorrect.";
    std::string s = CuttenString(str);
    // Blank text is a valid empty formula, with all counts zero.
    if (s.empty()) return true;
    bool hasupper = false;
    for (char c : s) {
        if (!IsLetter(c) && !IsDigit(c)) {
            errmsg = incorrect;
            return false;
        }
        if (IsUpper(c)) hasupper = true;
    }
    std::vector<std::string> pieces;
    // One capital anywhere selects the usual notation, in which each capital starts a piece:
    // "C2H6O" gives "C2", "H6", "O". A text that starts otherwise is refused, as its first letters
    // would belong to no piece.
    if (hasupper) {
        if (!IsUpper(s[0])) {
            errmsg = incorrect;
            return false;
        }
        size_t st = 0;
        for (size_t i = 1; i <= s.size(); ++i)
            if (i == s.size() || IsUpper(s[i])) {
                pieces.push_back(s.substr(st, i - st));
                st = i;
            }
    } else {
        // Without capitals only the end of a digit run can separate elements: "c2h6o" gives "c2",
        // "h6", "o", while "ch4" stays one piece with the symbol "ch".
        size_t st = 0;
        for (size_t i = 0; i < s.size(); ++i)
            if (IsDigit(s[i]) && (i + 1 == s.size() || !IsDigit(s[i + 1]))) {
                pieces.push_back(s.substr(st, i + 1 - st));
                st = i + 1;
            }
        if (st < s.size()) pieces.push_back(s.substr(st));
    }
    for (const auto& piece : pieces) {
        int el = 0, cnt = 0;
        // On failure res keeps the pieces read so far, so callers have to look at the result
        // before using it.
        if (!CheckSubStr(piece, el, cnt)) {
            errmsg = incorrect;
            if (!withx) res.farr[0] = 0;
            return false;
        }
        // The count is stored, not added, so a symbol given twice keeps its last count.
        res.farr[el] = cnt;
    }
    if (!withx) res.farr[0] = 0;
    return true;
}

// The error text is dropped here: a malformed formula gives whatever was read before the bad
// piece. Callers that must tell the difference use TryGetBruttoArrayFromString.
TBruttoArrayBig GetBruttoArrayFromString(const std::string& str, bool withx) {
    TBruttoArrayBig r;
    std::string err;
    TryGetBruttoArrayFromString(str, withx, r, err);
    return r;
}

TBruttoArrayCompact GetBruttoArrayCompFromString(const std::string& str, bool withx) {
    return GetBruttoArrayFromString(str, withx).GetAsCompactArray();
}

// A label is one letter plus a following lower-case letter, and everything up to the next letter
// is its count part: "Cl2-4H" gives "Cl" with "2-4" and "H" with an empty part. Keeping signs and
// blanks in that part lets templates use the same split. Text before the first letter is skipped.
void DivideAtomsLabels(const std::string& str, std::vector<std::string>& labs, std::vector<std::string>& digs) {
    using namespace brutto_detail;
    labs.clear();
    digs.clear();
    size_t i = 0;
    while (i < str.size() && !IsLetter(str[i])) ++i;
    while (i < str.size()) {
        std::string lab(1, str[i]);
        ++i;
        if (i < str.size() && static_cast<unsigned char>(str[i]) > 96 && IsLower(str[i])) {
            lab += str[i];
            ++i;
        }
        size_t st = i;
        while (i < str.size() && !IsLetter(str[i])) ++i;
        labs.push_back(lab);
        digs.push_back(str.substr(st, i - st));
    }
}

std::vector<int> StrToBrutto(const std::string& str) {
    std::vector<std::string> labs, digs;
    DivideAtomsLabels(str, labs, digs);
    std::vector<int> r(kElementsCount, 0);
    for (size_t k = 0; k < labs.size(); ++k) {
        int el = AtomTypeNum(labs[k]);
        // The count part is not trimmed, so a blank inside, as in "C 2", raises the conversion
        // error.
        r[el] = digs[k].empty() ? 1 : brutto_detail::StrToIntStrict(digs[k]);
    }
    return r;
}

namespace brutto_detail {

// A count of a template: digits only.
bool ReadTemplateCount(const std::string& s, int& count) {
    // The digit test comes first because from_chars would accept a minus sign.
    if (s.empty() || !std::all_of(s.begin(), s.end(), IsDigit)) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), count);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The range of one element of a template from its count part: "" one, "2" two, "*" any, "2-4",
// "*-4" and "2-*" ranges; false when the part is none of these.
bool ReadTemplateRange(const std::string& part, int& mn, int& mx) {
    const std::string d = CuttenString(part);
    if (d.empty()) {
        mn = mx = 1;
        return true;
    }
    if (d == "*") {
        mn = 0;
        mx = INT_MAX;
        return true;
    }
    const size_t dash = d.find('-');
    if (dash == std::string::npos) {
        if (!ReadTemplateCount(d, mn)) return false;
        mx = mn;
        return true;
    }
    // Only the first dash splits, so "2-4-6" leaves "4-6" on the right and is refused, as is a
    // side left empty, as in "2-".
    const std::string a = CuttenString(d.substr(0, dash)), b = CuttenString(d.substr(dash + 1));
    if (a == "*")
        mn = 0;
    else if (!ReadTemplateCount(a, mn))
        return false;
    if (b == "*")
        mx = INT_MAX;
    else if (!ReadTemplateCount(b, mx))
        return false;
    return true;
}

} // namespace brutto_detail

void StrToBruttoRanges(const std::string& str, std::vector<int>& minnums, std::vector<int>& maxnums) {
    using namespace brutto_detail;
    // DivideAtomsLabels would silently skip leading text, so "2C" is stopped here before its 2 is
    // lost.
    const auto first = std::find_if(str.begin(), str.end(), IsLetter);
    if (const std::string lead = CuttenString(std::string(str.begin(), first)); !lead.empty())
        throw EQuorvantaError("The template cannot be read at \"" + lead + "\": it begins with an element symbol.");
    std::vector<std::string> labs, digs;
    DivideAtomsLabels(str, labs, digs);
    // An element not named in the template keeps 0 to 0, meaning none of it. "C2-4H*" sets carbon
    // to 2 to 4 and hydrogen to 0 to INT_MAX, which stands for no upper limit.
    minnums.assign(kElementsCount, 0);
    maxnums.assign(kElementsCount, 0);
    for (size_t k = 0; k < labs.size(); ++k) {
        int mn = 0, mx = 0;
        if (!ReadTemplateRange(digs[k], mn, mx))
            throw EQuorvantaError("The template cannot be read at \"" + labs[k] + CuttenString(digs[k]) +
                                  "\": an element takes a count (2), a range (2-4, 2-*), * for any count, or nothing "
                                  "for one.");
        const int el = AtomTypeNum(labs[k]);
        minnums[el] = mn;
        maxnums[el] = mx;
    }
}

std::string GetBruttoName(const std::vector<int>& atoms, bool withx) {
    return TBruttoArrayCompact(atoms, withx).GetAsStr();
}

// Hill order: with carbon present, C comes first, then H, then the rest by symbol; without carbon,
// hydrogen is sorted among the others. Sulfuric acid therefore becomes "H2O4S", and ethanol
// "C2H6O". An array of the wrong length gives an empty text.
std::string GetHillFormula(const std::vector<int>& atoms, bool withx) {
    EnsureChemDataReady();
    if (int(atoms.size()) != kElementsCount) return {};
    const auto part = [&atoms](int e) {
        return AtomTypeName(e) + (atoms[e] > 1 ? std::to_string(atoms[e]) : std::string());
    };
    const bool carbon = atoms[6] > 0;
    std::vector<std::pair<std::string, int>> rest; // symbol, element
    for (int e = withx ? 0 : 1; e < kElementsCount; ++e)
        if (atoms[e] > 0 && !(carbon && (e == 6 || e == 1))) rest.emplace_back(AtomTypeName(e), e);
    // The pairs sort by symbol first, which gives the alphabetical order; the element number is
    // carried along to look up the count.
    std::sort(rest.begin(), rest.end());
    std::string s;
    if (carbon) s = part(6) + (atoms[1] > 0 ? part(1) : std::string());
    for (const auto& r : rest) s += part(r.second);
    return s;
}
