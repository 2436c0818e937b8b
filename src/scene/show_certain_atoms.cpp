#include "scene/show_certain_atoms.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/current_molecule.h"
#include "scene/style_edits.h"

#include <algorithm>

std::vector<bool> AtomsShownByIntervals(const std::vector<std::string>& lines, int atomscount,
                                        std::vector<int>& outside) {
    std::vector<std::pair<int, int>> ranges;
    for (const std::string& l : lines) {
        std::vector<std::string> pieces;
        for (const std::string& p : SeekStringsSeparatedBy(l, "-"))
            if (p.find_first_not_of(" \t\r") != std::string::npos) pieces.push_back(CuttenString(p));
        if (pieces.size() == 1) {
            const int n = StrToInt(pieces[0]);
            ranges.emplace_back(n, n);
        } else if (pieces.size() == 2) {
            ranges.emplace_back(StrToInt(pieces[0]), StrToInt(pieces[1]));
        }
    }
    std::vector<bool> shown(static_cast<std::size_t>(std::max(atomscount, 0)), false);
    for (auto [a, b] : ranges) {
        if (b < a) continue;
        for (int n : {a, b})
            if ((n < 1 || n > atomscount) && std::find(outside.begin(), outside.end(), n) == outside.end())
                outside.push_back(n);
        for (int n = std::max(a, 1); n <= std::min(b, atomscount); ++n) shown[static_cast<std::size_t>(n - 1)] = true;
    }
    return shown;
}

std::vector<std::string> AtomRunsLines(std::vector<int> atoms0based) {
    std::sort(atoms0based.begin(), atoms0based.end());
    atoms0based.erase(std::unique(atoms0based.begin(), atoms0based.end()), atoms0based.end());
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < atoms0based.size();) {
        std::size_t j = i;
        while (j + 1 < atoms0based.size() && atoms0based[j + 1] == atoms0based[j] + 1) ++j;
        const std::string first = std::to_string(atoms0based[i] + 1);
        lines.push_back(j > i ? first + "-" + std::to_string(atoms0based[j] + 1) : first);
        i = j + 1;
    }
    return lines;
}

void THideAtomsSession::Begin() {
    if (factive) return;
    factive = true;
    fhidden.clear();
    for (int i = 0; i < fmol.AtomsCount; ++i) fhidden.push_back(fmol.atoms[static_cast<std::size_t>(i)]->FHide);
}

std::vector<int> THideAtomsSession::Update(const std::vector<std::string>& lines,
                                           const std::array<bool, HideAtomTypesCount>& shown) {
    std::vector<int> outside;
    const std::vector<bool> inintervals = AtomsShownByIntervals(lines, fmol.AtomsCount, outside);
    for (int i = 0; i < fmol.AtomsCount; ++i) {
        TAtom& a = *fmol.atoms[static_cast<std::size_t>(i)];
        const bool typeshown = a.typ < HideAtomTypesCount && shown[a.typ];
        a.FHide = !(inintervals[static_cast<std::size_t>(i)] && typeshown);
    }
    return outside;
}

void THideAtomsSession::End() {
    if (!factive) return;
    factive = false;
    fmol.RestoreHiddenAtoms();
    // Atoms hidden before the window opened stay hidden (the molecule may have changed since).
    if (static_cast<int>(fhidden.size()) == fmol.AtomsCount)
        for (int i = 0; i < fmol.AtomsCount; ++i) fmol.atoms[static_cast<std::size_t>(i)]->FHide = fhidden[static_cast<std::size_t>(i)];
    fhidden.clear();
}
