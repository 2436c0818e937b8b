/*
 * Builds two plain-text listings of a molecule as vectors of lines, with atoms numbered from 1
 * although the molecule counts them from 0. The distance listing copies atom types and positions
 * into a TGEDStruct, lets it group the distances into terms, and prints them in fixed columns. The
 * other works from the bond list alone: stretches are the bonds, bends are pairs of bonds that
 * share an atom, and torsions are bonds with neighbours at both ends.
 */
#include "tools/ged_listings.h"

#include <algorithm>

#include "foundation/number_format.h"
#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_helpers.h"
#include "molecule/ged_structure.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"

namespace {

// An integer ending on column `lastcol` (1-based).
std::string PutIntEndingAt(const std::string& s, int value, int lastcol) {
    // InsertDigitToStr takes the column after the last digit, hence the + 1.
    return InsertDigitToStr(s, std::to_string(value), lastcol + 1);
}

} // namespace

std::vector<std::string> GetDistanceTermsLines(const TMolecule& mol, double mindiff, bool arbpairs, bool sortbydist) {
    if (mol.AtomsCount > kGedTermsMaxAtoms)
        throw EQuorvantaError("The distances can be grouped for at most " + std::to_string(kGedTermsMaxAtoms) +
                              " atoms; the current molecule has " + std::to_string(mol.AtomsCount) + ".");
    TGEDStruct ged;
    std::vector<int> types;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        const TAtom& a = *mol.atoms[static_cast<size_t>(i)];
        ged.FAtoms.push_back(a.typ);
        ged.FCoords.push_back(a.pos);
        types.push_back(a.typ);
    }
    ged.FItemsCount = mol.AtomsCount;
    TGEDTermsInfo info;
    // The list of types depends on the atom types alone, so it is ready before the distances are
    // grouped.
    info.SetBruttoFromAtomsArray(types);
    std::vector<std::string> res;
    res.push_back("    " + std::to_string(info.FTermsCount) + " distance types:");
    for (int t = 0; t < info.FTermsCount; ++t) {
        const TGEDTermType& tt = info.FTerms[static_cast<size_t>(t)];
        res.push_back(PutIntEndingAt("", t + 1, 3) + "  " + GetTermName(tt.At1, tt.At2, false));
    }
    res.push_back("");
    if (mol.AtomsCount > kGedTermsProgressAtoms) {
        TProgressShowForm& p = ProgressShowForm();
        p.PrepareWithCaption(1, "Grouping distances", "Stop");
        const bool done = ged.CountTermsByCoords(mindiff, arbpairs, sortbydist, p.AsOutProc());
        p.Finish();
        // A stopped grouping drops the lines built so far too; the progress window is finished
        // first on both outcomes.
        if (!done) return {};
    } else {
        ged.CountTermsByCoords(mindiff, arbpairs, sortbydist);
    }
    res.push_back("    " + std::to_string(ged.FTermsCount) + " distances in molecule:");
    res.push_back("  N  Name  Atom1  Atom2  Mult    Distance");
    for (int t = 0; t < ged.FTermsCount; ++t) {
        const TGEDTerm& term = ged.FTerms[static_cast<size_t>(t)];
        std::string s = PutIntEndingAt("", t + 1, 4);
        s = AddSpacesToString(s, 5) + GetTermName(term.at1, term.at2, true);
        s = PutIntEndingAt(s, term.n1 + 1, 15);
        s = PutIntEndingAt(s, term.n2 + 1, 21);
        s = PutIntEndingAt(s, term.num, 28);
        // Called directly with 35, so the four decimals end on column 34.
        s = InsertDigitToStr(s, Format("%.4f", {term.value}), 35);
        res.push_back(s);
    }
    return res;
}

std::vector<std::string> GetInternalCoordsLines(const TMolecule& mol) {
    std::vector<std::pair<int, int>> b;
    for (int i = 0; i < mol.BondsCount; ++i) b.push_back({mol.bonds[static_cast<size_t>(i)]->Atom1, mol.bonds[static_cast<size_t>(i)]->Atom2});
    std::vector<std::string> res;
    res.push_back(std::to_string(b.size()) + " stretching coordinates:");
    for (const auto& [x, y] : b) res.push_back(std::to_string(x + 1) + " " + std::to_string(y + 1));
    res.push_back("");
    std::vector<std::string> bends;
    // Takes each pair of bonds once, as j starts after i. For bonds 0-1 and 1-2 the shared atom is
    // 1 and the outer ones are 0 and 2, printed as "1 2 3": the vertex in the middle, the lower
    // outer number first.
    for (size_t i = 0; i < b.size(); ++i)
        for (size_t j = i + 1; j < b.size(); ++j) {
            int shared = -1, o1 = -1, o2 = -1;
            if (b[i].first == b[j].first) shared = b[i].first, o1 = b[i].second, o2 = b[j].second;
            else if (b[i].first == b[j].second) shared = b[i].first, o1 = b[i].second, o2 = b[j].first;
            else if (b[i].second == b[j].first) shared = b[i].second, o1 = b[i].first, o2 = b[j].second;
            else if (b[i].second == b[j].second) shared = b[i].second, o1 = b[i].first, o2 = b[j].first;
            // Bonds without a common atom form no angle.
            if (shared < 0) continue;
            bends.push_back(std::to_string(std::min(o1, o2) + 1) + " " + std::to_string(shared + 1) + " " +
                            std::to_string(std::max(o1, o2) + 1));
        }
    res.push_back(std::to_string(bends.size()) + " bending coordinates:");
    res.insert(res.end(), bends.begin(), bends.end());
    res.push_back("");
    std::vector<std::string> tors;
    // Gives one line per central bond, not one per dihedral angle: na gathers the neighbours of
    // its first atom through the other bonds, nc those of its second.
    for (size_t k = 0; k < b.size(); ++k) {
        const int a = b[k].first, c = b[k].second;
        std::vector<int> na, nc;
        for (size_t q = 0; q < b.size(); ++q) {
            if (q == k) continue;
            const bool ab = (b[q].first == a && b[q].second == c) || (b[q].first == c && b[q].second == a);
            if (b[q].first == a) na.push_back(b[q].second);
            else if (b[q].second == a) na.push_back(b[q].first);
            else if (!ab && b[q].first == c) nc.push_back(b[q].second);
            else if (!ab && b[q].second == c) nc.push_back(b[q].first);
        }
        // The line has three places for each end, so a bond with more neighbours at either end is
        // left out, as is one with none, such as the end bond of a chain.
        if (na.empty() || na.size() > 3 || nc.empty() || nc.size() > 3) continue;
        std::string s;
        const int acols[3] = {3, 7, 11}, ccols[3] = {27, 31, 35};
        // Free places are filled with 0. In the chain 1-2-3-4 the middle bond gives 1 0 0, then 2
        // 3, then 4 0 0.
        for (int i = 0; i < 3; ++i) s = PutIntEndingAt(s, i < static_cast<int>(na.size()) ? na[static_cast<size_t>(i)] + 1 : 0, acols[i]);
        s = PutIntEndingAt(s, a + 1, 17);
        s = PutIntEndingAt(s, c + 1, 21);
        for (int i = 0; i < 3; ++i) s = PutIntEndingAt(s, i < static_cast<int>(nc.size()) ? nc[static_cast<size_t>(i)] + 1 : 0, ccols[i]);
        tors.push_back(s);
    }
    res.push_back(std::to_string(tors.size()) + " torsion coordinates:");
    res.insert(res.end(), tors.begin(), tors.end());
    return res;
}
