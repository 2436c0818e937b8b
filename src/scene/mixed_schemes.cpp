#include "scene/mixed_schemes.h"

#include "foundation/text_numbers.h"
#include "molecule/current_molecule.h"
#include "scene/scheme_list_state.h"
#include "scene/style_edits.h"

#include <algorithm>
#include <cmath>

void ApplyMixedDisplayScheme(TPicture& pic, TScene& scene, TMolecule& mol, bool withthirdatoms, const std::vector<int>& atoms1,
                             const std::vector<int>& atoms2, const std::vector<int>& atoms3, int schemenum1,
                             int schemenum2, int schemenum3) {
    SchemesData.MixedSchemesMode = true;
    const int cur = !atoms1.empty() ? schemenum1 : !atoms2.empty() ? schemenum2 : schemenum3;
    if (cur >= 0 && cur < SchemesData.SchemesCount) SchemesData.SetCurScheme(pic, cur);
    auto assign = [&mol](const std::vector<int>& group, int scheme) {
        if (scheme < 0 || scheme >= SchemesData.SchemesCount) return;
        for (int a : group)
            if (a >= 0 && a < mol.AtomsCount) {
                mol.atoms[static_cast<std::size_t>(a)]->FSchemeApplied = scheme;
                mol.atoms[static_cast<std::size_t>(a)]->StyleChanged();
            }
    };
    assign(atoms1, schemenum1);
    assign(atoms2, schemenum2);
    if (withthirdatoms) assign(atoms3, schemenum3);
    mol.AtomsChanged_NoLog(false);
}

std::vector<int> LayerAtomsFromLines(const std::vector<std::string>& lines, int atomscount, std::vector<int>& outside) {
    std::vector<int> nums;
    for (const std::string& l : lines) {
        if (l.find_first_not_of(" \t\r") == std::string::npos) continue;
        nums.push_back(StrToInt(l));
    }
    std::vector<int> res;
    for (int n : nums) {
        if (n >= 1 && n <= atomscount)
            res.push_back(n - 1);
        else
            outside.push_back(n);
    }
    return res;
}

std::vector<std::string> LayerLines(std::vector<int> atomsof) {
    std::sort(atomsof.begin(), atomsof.end());
    std::vector<std::string> lines;
    for (int a : atomsof) lines.push_back(std::to_string(a + 1));
    return lines;
}

std::string OutsideAtomsMessage(const std::vector<int>& outside, int atomscount) {
    if (outside.empty()) return {};
    std::string list;
    for (std::size_t i = 0; i < outside.size() && i < 10; ++i) list += (i ? ", " : "") + std::to_string(outside[i]);
    if (outside.size() > 10) list += ", ...";
    return "Atom numbers outside 1.." + std::to_string(atomscount) + " were ignored: " + list + ".";
}

TOniomLayers OniomLayersFromValues(const std::vector<double>& values) {
    TOniomLayers l;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double r = std::nearbyint(values[i]);
        if (r >= 1 && r <= 3) l.atoms[static_cast<int>(r) - 1].push_back(static_cast<int>(i));
    }
    return l;
}

void ApplyOniomLayerSchemes(TPicture& pic, TScene& scene, TMolecule& mol, const TOniomLayers& layers, int schemel, int schemem,
                            int schemeh) {
    ApplyMixedDisplayScheme(pic, scene, mol, true, layers.atoms[1], layers.atoms[2], layers.atoms[0], schemem, schemeh,
                            schemel);
}
