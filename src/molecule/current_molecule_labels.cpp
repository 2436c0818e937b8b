// Automatic atom labels (element symbols with folded hydrogens or other elements) and groups
// collapsed into one labelled atom.
#include <algorithm>
#include <cctype>

#include "foundation/text_basic.h"
#include "molecule/current_molecule.h"

void TMolecule::UpdateLabelsOnAtoms_Visibility() { UpdateLabelsOnAtoms_Visibility(SchemeLabels.Auto); }

void TMolecule::UpdateLabelsOnAtoms_Visibility(const TAutoLabelRules& info) {
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->FSpecHide = false;
    if (!info.AutoLabelsOnAtoms) {
        for (int i = 0; i < AtomsCount; ++i) atoms[i]->caption.ftext.clear();
        return;
    }
    if (!info.AddHydrogensToLabels && !info.HideCertainCaptionsOnAtoms && !info.HideCertainFragments) {
        for (int i = 0; i < AtomsCount; ++i) atoms[i]->caption.ftext = AtomTypeName(atoms[i]->typ);
        return;
    }
    std::array<int, kElementsCount> cls{};
    cls.fill(-1);
    if (info.AddHydrogensToCarbonsOnly)
        for (int e = 0; e < kElementsCount; ++e)
            if (e != 6) cls[e] = -2;
    const auto& fold = info.AddAtomToLabelsTypes;
    for (int k = 0; k < int(fold.size()); ++k)
        if (fold[k] >= 0 && fold[k] < kElementsCount) cls[fold[k]] = k;
    std::vector<int> host(AtomsCount, -1);
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if (b.Typ == btHBond) continue;
        const int A = cls[atoms[b.Atom1]->typ], B = cls[atoms[b.Atom2]->typ];
        if (A == -2 || B == -2) continue;
        if ((A >= 0) == (B >= 0)) continue;
        if (A >= 0)
            host[b.Atom1] = b.Atom2;
        else
            host[b.Atom2] = b.Atom1;
    }
    std::vector<std::vector<int>> counts(AtomsCount, std::vector<int>(fold.size(), 0));
    for (int i = 0; i < AtomsCount; ++i)
        if (host[i] >= 0) ++counts[host[i]][cls[atoms[i]->typ]];
    for (int i = 0; i < AtomsCount; ++i) {
        TAtom& a = *atoms[i];
        a.caption.ftext.clear();
        if (cls[a.typ] == -1 || host[i] < 0) {
            std::string t = AtomTypeName(a.typ);
            for (int k = 0; k < int(fold.size()); ++k)
                if (counts[i][k] > 0) {
                    t += AtomTypeName(fold[k]);
                    if (counts[i][k] > 1) t += std::to_string(counts[i][k]);
                }
            a.caption.ftext = t;
        } else {
            a.FSpecHide = true;
        }
    }
    if (info.HideCertainCaptionsOnAtoms)
        for (int i = 0; i < AtomsCount; ++i) {
            const auto& hide = info.CertainCaptionsOnAtomsToHide;
            if (std::find(hide.begin(), hide.end(), atoms[i]->caption.ftext) != hide.end()) atoms[i]->caption.ftext.clear();
        }
    if (info.HideCertainFragments && AtomsCount < 500) HideRadicalFragments(info.CertainFrasgmentsToHide);
}

void TMolecule::HideRadicalFragments(const std::vector<std::string>& bruttos) {
    for (const auto& b : bruttos) {
        std::vector<std::vector<int>> matches;
        try {
            matches = FindSubFragmentsInMolecule(b);
        } catch (const std::exception&) {
            continue;
        }
        for (const auto& m : matches) {
            if (m.empty()) continue;
            atoms[m[0]]->caption.ftext = GetFragNameFromString(b);
            for (std::size_t k = 1; k < m.size(); ++k) atoms[m[k]]->FSpecHide = true;
        }
    }
}

std::string GetFragNameFromString(const std::string& bruttostr) {
    const auto o = bruttostr.rfind('['), c = bruttostr.rfind(']');
    if (o != std::string::npos && c != std::string::npos && c > o) return bruttostr.substr(o + 1, c - o - 1);
    return bruttostr;
}

TBruttoArrayBig GetBruttoArrayFromString(const std::string& bruttostr) {
    std::string s = bruttostr.substr(0, bruttostr.find('['));
    s += ' ';
    // Groups in parentheses, repeated by the number after them.
    std::string expanded;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '(') {
            expanded += s[i++];
            continue;
        }
        const auto close = s.find(')', i);
        if (close == std::string::npos) {
            ++i;
            continue;
        }
        const std::string group = s.substr(i + 1, close - i - 1);
        std::size_t j = close + 1;
        std::string digits;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) digits += s[j++];
        int k = digits.empty() ? 1 : std::stoi(digits);
        for (int r = 0; r < k && r < 100000; ++r) expanded += group;
        i = j;
    }
    std::string spaced;
    for (char c : expanded) {
        if (std::isupper(static_cast<unsigned char>(c))) spaced += ' ';
        spaced += c;
    }
    TBruttoArrayBig res;
    for (const std::string& word : SeekStrings(spaced)) {
        std::size_t d = 0;
        while (d < word.size() && !std::isdigit(static_cast<unsigned char>(word[d]))) ++d;
        const int el = GetAtomCharge(word.substr(0, d));
        const int count = d < word.size() ? std::stoi(word.substr(d)) : 1;
        if (el >= 0 && el < kElementsCount) res.farr[el] += count;
    }
    return res;
}

std::vector<std::vector<int>> TMolecule::FindSubFragmentsInMolecule(const std::string& fragbrutto) {
    std::vector<std::vector<int>> result;
    const TBruttoArrayBig counts = GetBruttoArrayFromString(fragbrutto);
    int total = 0;
    for (int c : counts.farr) total += c;
    if (total <= 1) return result;
    std::vector<char> may(AtomsCount, 0);
    std::vector<int> nbonds(AtomsCount, 0);
    std::vector<std::pair<int, int>> work;
    for (int i = 0; i < AtomsCount; ++i) may[i] = counts.farr[atoms[i]->typ] > 0;
    for (int i = 0; i < BondsCount; ++i) {
        if (bonds[i]->Typ == btHBond) continue;
        work.emplace_back(bonds[i]->Atom1, bonds[i]->Atom2);
        ++nbonds[bonds[i]->Atom1];
        ++nbonds[bonds[i]->Atom2];
    }
    for (;;) {
        std::vector<char> in(AtomsCount, 0);
        std::array<int, kElementsCount> remaining = counts.farr;
        int seed = -1;
        for (int i = 0; i < AtomsCount; ++i)
            if (may[i] && nbonds[i] == 1) {
                seed = i;
                break;
            }
        if (seed < 0) break;
        in[seed] = 1;
        --remaining[atoms[seed]->typ];
        may[seed] = 0;
        auto complete = [&]() {
            for (int c : remaining)
                if (c > 0) return false;
            return true;
        };
        bool added = true;
        while (!complete() && added) {
            added = false;
            for (int k = int(work.size()) - 1; k >= 0; --k) {
                const auto [a, b] = work[k];
                if (bool(in[a]) == bool(in[b])) continue;
                const int out = in[a] ? b : a;
                if (!may[out] || remaining[atoms[out]->typ] <= 0) continue;
                in[out] = 1;
                --remaining[atoms[out]->typ];
                added = true;
                break;
            }
        }
        if (!complete()) continue;
        int crossing = 0, inside = -1;
        for (const auto& [a, b] : work)
            if (bool(in[a]) != bool(in[b])) {
                ++crossing;
                inside = in[a] ? a : b;
            }
        if (crossing != 1) continue;
        std::vector<int> match{inside};
        for (int i = 0; i < AtomsCount; ++i)
            if (in[i] && i != inside) match.push_back(i);
        for (int a : match) may[a] = 0;
        result.push_back(match);
    }
    return result;
}
