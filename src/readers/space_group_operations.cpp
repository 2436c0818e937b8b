#include "readers/space_group_operations.h"

#include <spglib.h>

#include <cctype>
#include <string>

namespace spacegroups {

constexpr int kSettings = 530;

// Letters kept as they stand, blanks and underscores (of "P 21/c", "P 2_1/c") dropped.
std::string Squeezed(std::string_view s, bool lower) {
    std::string r;
    for (char c : s) {
        if (c == ' ' || c == '_' || c == '\t') continue;
        r += lower ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
    }
    return r;
}

bool HMMatches(const SpglibSpacegroupType& t, const std::string& name) {
    if (Squeezed(t.international_short, false) == name || Squeezed(t.international_full, false) == name) return true;
    // "C 2/m = C 1 2/m 1": each form the database knows.
    const std::string all = t.international;
    size_t b = 0;
    while (b <= all.size()) {
        const size_t e = std::min(all.find('=', b), all.size());
        if (Squeezed(std::string_view(all).substr(b, e - b), false) == name) return true;
        b = e + 1;
    }
    return false;
}

} // namespace spacegroups

int HallNumberOfHallSymbol(std::string_view hall) {
    const std::string want = spacegroups::Squeezed(hall, true);
    if (want.empty()) return 0;
    for (int h = 1; h <= spacegroups::kSettings; ++h)
        if (spacegroups::Squeezed(spg_get_spacegroup_type(h).hall_symbol, true) == want) return h;
    return 0;
}

int HallNumberOfHMSymbol(std::string_view hm) {
    std::string name(hm), choice;
    if (const size_t colon = name.find(':'); colon != std::string::npos) {
        choice = spacegroups::Squeezed(name.substr(colon + 1), false);
        name.resize(colon);
    }
    name = spacegroups::Squeezed(name, false);
    if (name.empty()) return 0;
    for (int h = 1; h <= spacegroups::kSettings; ++h) {
        const SpglibSpacegroupType t = spg_get_spacegroup_type(h);
        if (!choice.empty() && spacegroups::Squeezed(t.choice, false) != choice) continue;
        if (spacegroups::HMMatches(t, name)) return h;
    }
    return 0;
}

int HallNumberOfGroupNumber(int number) {
    if (number < 1 || number > 230) return 0;
    for (int h = 1; h <= spacegroups::kSettings; ++h)
        if (spg_get_spacegroup_type(h).number == number) return h;
    return 0;
}

std::vector<TSymOpRec> SpaceGroupOperations(int hallnumber) {
    if (hallnumber < 1 || hallnumber > spacegroups::kSettings) return {};
    int rotations[192][3][3];
    double translations[192][3];
    const int n = spg_get_symmetry_from_database(rotations, translations, hallnumber);
    std::vector<TSymOpRec> ops(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        const auto& r = rotations[i];
        TSymOpRec& op = ops[static_cast<size_t>(i)];
        op.multx = TVect{double(r[0][0]), double(r[0][1]), double(r[0][2])};
        op.multy = TVect{double(r[1][0]), double(r[1][1]), double(r[1][2])};
        op.multz = TVect{double(r[2][0]), double(r[2][1]), double(r[2][2])};
        op.addx = translations[i][0];
        op.addy = translations[i][1];
        op.addz = translations[i][2];
    }
    return ops;
}
