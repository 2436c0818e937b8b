#include "readers/msi_hin_reader.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"
#include "readers/molecule_text.h"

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

struct TMsiFailed {};

int IntOf(const std::string& s) {
    int v = 0;
    if (!TryStrToIntStd(s, v)) throw TMsiFailed{};
    return v;
}

double FloatOf(const std::string& s) {
    double v = 0;
    if (!TryStrToFloatStd(s, v)) throw TMsiFailed{};
    return v;
}

const std::string& LineAt(const std::vector<std::string>& lines, size_t i) {
    static const std::string empty;
    return i < lines.size() ? lines[i] : empty;
}

} // namespace msihin

std::unique_ptr<TMolData> MsiStringsToMolData(const std::vector<std::string>& lines) {
    using namespace msihin;
    std::vector<int> map(10000, 0);
    std::vector<int> elements;
    std::vector<TVect> coords;
    try {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (LastWord(lines[i]) != "Atom") continue;
            std::string first = SeekStringsSeparatedBy(lines[i], kStreamBlanks).front();
            int objnum = IntOf(first.substr(1));
            auto elwords = SeekStringsSeparatedBy(Cols(LineAt(lines, i + 1), 13, 15), kStreamBlanks);
            int el = IntOf(elwords.empty() ? std::string() : elwords.front());
            std::string xyzline = LineAt(lines, i + 2);
            xyzline = xyzline.size() > 14 ? xyzline.substr(12, xyzline.size() - 14) : std::string();
            auto xyz = SeekStringsSeparatedBy(xyzline, kStreamBlanks);
            if (xyz.size() < 3) throw TMsiFailed{};
            TVect p{FloatOf(xyz[0]), FloatOf(xyz[1]), FloatOf(xyz[2])};
            if (objnum < 0) throw TMsiFailed{};
            if (static_cast<size_t>(objnum) >= map.size()) map.resize(static_cast<size_t>(objnum) * 2 + 1, 0);
            map[static_cast<size_t>(objnum)] = static_cast<int>(elements.size());
            elements.push_back(el >= 0 && el <= 105 ? el : 0);
            coords.push_back(p);
        }
        if (elements.empty()) return nullptr;
        auto mol = std::make_unique<TMolData>(elements, coords);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (LastWord(lines[i]) != "Bond") continue;
            auto objof = [&](size_t k) {
                std::string l = LineAt(lines, k);
                if (!l.empty()) l.pop_back();
                return IntOf(LastWord(l));
            };
            int o1 = objof(i + 1), o2 = objof(i + 2);
            if (o1 < 0 || o2 < 0 || static_cast<size_t>(o1) >= map.size() || static_cast<size_t>(o2) >= map.size()) continue;
            int a1 = map[static_cast<size_t>(o1)], a2 = map[static_cast<size_t>(o2)];
            if (a1 != a2) mol->AddBondCheck(btSingle, a1, a2, true);
        }
        return mol;
    } catch (const TMsiFailed&) {
        return nullptr;
    }
}

std::unique_ptr<TMolData> HinStringsToMolData(const std::vector<std::string>& lines) {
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
        if (w.size() < 10 || w[0] != "atom") continue;
        int el = AtomTypeNumSafe(w[3]);
        double x, y, z;
        if (el < 0 || !TryStrToFloatStd(w[7], x) || !TryStrToFloatStd(w[8], y) || !TryStrToFloatStd(w[9], z)) continue;
        elements.push_back(el);
        coords.push_back(TVect{x, y, z});
    }
    auto mol = std::make_unique<TMolData>(elements, coords);
    mol->CountBonds(false, true, false);
    return mol;
}

bool msistringstomolecule(const std::vector<std::string>& lines) {
    ClearMolecule();
    std::unique_ptr<TMolData> mol = MsiStringsToMolData(lines);
    if (!mol) return false;
    MolDataToMolecule(*mol);
    AtomsChanged(true, "Open file");
    return true;
}

bool hinstringstomolecule(const std::vector<std::string>& lines) {
    ClearMolecule();
    std::unique_ptr<TMolData> mol = HinStringsToMolData(lines);
    if (!mol || mol->AtomsCount() == 0) return false;
    MolDataToMolecule(*mol);
    return true;
}
