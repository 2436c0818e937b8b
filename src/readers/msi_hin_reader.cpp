#include "readers/msi_hin_reader.h"

#include <unordered_map>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/chem_data.h"

namespace msihin {

std::string LastWord(const std::string& s) {
    auto w = SeekStringsSeparatedBy(s, kStreamBlanks);
    return w.empty() ? std::string() : w.back();
}

// Characters from..to (1-based, inclusive) of s; shorter when s ends first.
std::string Cols(const std::string& s, size_t from, size_t to) {
    if (from > s.size()) return {};
    return s.substr(from - 1, to - from + 1);
}

const std::string& LineAt(const std::vector<std::string>& lines, size_t i) {
    static const std::string empty;
    return i < lines.size() ? lines[i] : empty;
}

void NoteLine(std::vector<int>* damaged, size_t line) {
    if (damaged) damaged->push_back(static_cast<int>(line));
}

// The atom whose "Atom" line is i: object number, element and position; -1 when read,
// else the index of the line that does not convert.
long ReadMsiAtom(const std::vector<std::string>& lines, size_t i, int& objnum, int& el, TVect& p) {
    const std::string first = SeekStringsSeparatedBy(lines[i], kStreamBlanks).front();
    if (!TryStrToIntStd(first.substr(1), objnum) || objnum < 0) return static_cast<long>(i);
    const auto elwords = SeekStringsSeparatedBy(Cols(LineAt(lines, i + 1), 13, 15), kStreamBlanks);
    if (elwords.empty() || !TryStrToIntStd(elwords.front(), el)) return static_cast<long>(i + 1);
    std::string xyzline = LineAt(lines, i + 2);
    xyzline = xyzline.size() > 14 ? xyzline.substr(12, xyzline.size() - 14) : std::string();
    const auto xyz = SeekStringsSeparatedBy(xyzline, kStreamBlanks);
    if (xyz.size() < 3 || !TryStrToFloatStd(xyz[0], p.x) || !TryStrToFloatStd(xyz[1], p.y) ||
        !TryStrToFloatStd(xyz[2], p.z))
        return static_cast<long>(i + 2);
    return -1;
}

// The object number that ends line k (less its last character); false when it does not convert.
bool BondObject(const std::vector<std::string>& lines, size_t k, int& obj) {
    std::string l = LineAt(lines, k);
    if (!l.empty()) l.pop_back();
    return TryStrToIntStd(LastWord(l), obj);
}

} // namespace msihin

std::unique_ptr<TMolData> MsiStringsToMolData(const std::vector<std::string>& lines, std::vector<int>* damaged) {
    using namespace msihin;
    // Object numbers to atom indices: a map, as a number may be as large as the file writes it.
    std::unordered_map<int, int> map;
    std::vector<int> elements;
    std::vector<TVect> coords;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (LastWord(lines[i]) != "Atom") continue;
        int objnum = 0, el = 0;
        TVect p;
        const long bad = ReadMsiAtom(lines, i, objnum, el, p);
        if (bad >= 0) {
            NoteLine(damaged, static_cast<size_t>(bad));
            continue;
        }
        map[objnum] = static_cast<int>(elements.size());
        elements.push_back(el >= 0 && el <= 105 ? el : 0);
        coords.push_back(p);
    }
    if (elements.empty()) return nullptr;
    auto mol = std::make_unique<TMolData>(elements, coords);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (LastWord(lines[i]) != "Bond") continue;
        int o1 = 0, o2 = 0;
        if (!BondObject(lines, i + 1, o1)) {
            NoteLine(damaged, i + 1);
            continue;
        }
        if (!BondObject(lines, i + 2, o2)) {
            NoteLine(damaged, i + 2);
            continue;
        }
        const auto i1 = map.find(o1), i2 = map.find(o2);
        if (i1 == map.end() || i2 == map.end()) continue;
        if (i1->second != i2->second) mol->AddBondCheck(btSingle, i1->second, i2->second, true);
    }
    return mol;
}

std::unique_ptr<TMolData> HinStringsToMolData(const std::vector<std::string>& lines, std::vector<int>* damaged) {
    using namespace msihin;
    std::vector<int> elements;
    std::vector<TVect> coords;
    size_t beg = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, 3, "mol") == 0) {
            beg = i;
            break;
        }
    for (size_t i = beg + 1; i < lines.size(); ++i) {
        if (lines[i].compare(0, 6, "endmol") == 0) break;
        auto w = SeekStringsSeparatedBy(lines[i], kStreamBlanks);
        if (w.empty() || w[0] != "atom") continue;
        int el = -1;
        double x, y, z;
        if (w.size() >= 10) el = AtomTypeNumSafe(w[3]);
        if (el < 0 || !TryStrToFloatStd(w[7], x) || !TryStrToFloatStd(w[8], y) || !TryStrToFloatStd(w[9], z)) {
            NoteLine(damaged, i);
            continue;
        }
        elements.push_back(el);
        coords.push_back(TVect{x, y, z});
    }
    auto mol = std::make_unique<TMolData>(elements, coords);
    mol->CountBonds(false, true, false);
    return mol;
}
