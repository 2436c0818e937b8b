#include "molecule/fragment_library_source.h"

#include <sstream>
#include <vector>

#include "molecule/current_molecule.h"
#include "platform/random.h"

namespace molfragsrc_detail {

[[noreturn]] void Fail(int line, const std::string& what) {
    throw EQuorvantaError("Fragment source, line " + std::to_string(line) + ": " + what);
}

int BondTypeFromLetter(const std::string& s, int line) {
    if (s.empty()) return btSingle;
    switch (s[0]) {
    case 'A': return btAromatic;
    case 'D': return btDouble;
    case 'T': return btTriple;
    case 'H': return btHBond;
    default: Fail(line, "bond type \"" + s + "\"");
    }
}

// Turns the molecule built so far into a fragment by capturing the selected atoms.
PFragmentData Capture(TMolecule& bench, const std::vector<int>& sel, int line) {
    if (sel.empty()) Fail(line, "no atoms selected");
    for (int a : sel)
        if (a < 0 || a >= bench.AtomsCount) Fail(line, "selected atom out of range");
    bench.SetSelectedFromArray(sel);
    auto data = std::make_shared<TFragmentData>();
    if (!GetSelectedFragment(bench, *data)) Fail(line, "nothing captured");
    return data;
}

} // namespace molfragsrc_detail

void BuildFragmentsFromSource(const std::string& text, TFragmentNode& root) {
    using namespace molfragsrc_detail;
    // Capture rules draw random numbers only for free molecules and for several candidate
    // partners; a fixed seed keeps the file the same from build to build.
    qv::GetRandom().Seed(816);
    std::vector<TFragmentNode*> folders{&root};
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool infragment = false;
    std::string fragname;
    std::vector<int> sel;
    TMolecule bench;
    while (std::getline(in, raw)) {
        ++line;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::string key;
        if (!(words >> key) || key[0] == '#') continue;
        if (infragment) {
            if (key == "end") {
                folders.back()->AddSubItem(Capture(bench, sel, line), fragname);
                infragment = false;
                bench.Reset();
            } else if (key == "bond") {
                int a = 0, b = 0;
                std::string t;
                if (!(words >> a >> b)) Fail(line, "bond needs two atoms");
                words >> t;
                if (a < 1 || b < 1 || a > bench.AtomsCount || b > bench.AtomsCount) Fail(line, "bond atom out of range");
                bench.AddBond(a - 1, b - 1, BondTypeFromLetter(t, line), false);
            } else if (key == "select") {
                int a = 0;
                while (words >> a) sel.push_back(a - 1);
            } else {
                double x = 0, y = 0, z = 0;
                if (!(words >> x >> y >> z)) Fail(line, "atom line needs x, y and z");
                const int el = AtomTypeNumSafe(key);
                if (el < 0) Fail(line, "unknown element \"" + key + "\"");
                bench.AddAtom(TVect{x, y, z}, el);
            }
            continue;
        }
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (key == "folder") {
            folders.push_back(folders.back()->AddSubItem(nullptr, rest));
        } else if (key == "fragment") {
            bench.Reset();
            infragment = true;
            fragname = rest;
            sel.clear();
        } else if (key == "end") {
            if (folders.size() <= 1) Fail(line, "\"end\" without a folder");
            folders.pop_back();
        } else {
            Fail(line, "unknown keyword \"" + key + "\"");
        }
    }
    if (infragment) Fail(line, "fragment without \"end\"");
    if (folders.size() != 1) Fail(line, "folder without \"end\"");
}
