#include "mainwindow/coordinate_formats.h"

#include "foundation/text_helpers.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"
#include "molecule/point_group.h"
#include "molecule/atom_lines.h"
#include "molecule/mol_data.h"
#include "readers/molecule_text.h"
#include "results/result_data.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace coordfmt {

std::string Fixed(double v, int dec) { return FixedToStr(v, dec); }

// A number right-aligned so that its last character ends on the column.
std::string EndAt(std::string s, const std::string& add, int col) {
    int start = col - static_cast<int>(add.size());
    if (static_cast<int>(s.size()) < start) s.append(static_cast<size_t>(start - static_cast<int>(s.size())), ' ');
    return s + add;
}

std::string SymbolLine(const TMolecule& mol, int i, int dec, int c1, int c2, int c3) {
    const TVect& p = mol.atoms[i]->pos;
    std::string s = AtomTypeName(mol.atoms[i]->typ);
    s = EndAt(s, Fixed(p.x, dec), c1);
    s = EndAt(s, Fixed(p.y, dec), c2);
    return EndAt(s, Fixed(p.z, dec), c3);
}

std::string PointLine(std::string head, const TVect& p, int dec, int c1, int c2, int c3) {
    head = InsertDigitToStr(head, Fixed(p.x, dec), c1);
    head = InsertDigitToStr(head, Fixed(p.y, dec), c2);
    return InsertDigitToStr(head, Fixed(p.z, dec), c3);
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace coordfmt

std::optional<TChargeMultRec> JobChargeMult(const TResultData& results, int jobnum) {
    if (jobnum < 0 || jobnum >= results.fjobscount) return std::nullopt;
    return results.Job(jobnum)->FChargeMult;
}

TChargeMultRec ChargeMultForInput(const TMolecule& mol, const std::optional<TChargeMultRec>& jobstate) {
    const std::unique_ptr<TMolData> data = mol.GetCurMolData();
    TChargeMultRec r = jobstate.value_or(TChargeMultRec{});
    // An edited structure may no longer have the job's electron count.
    if (!data->CheckElMultCombinationPossible(r.Charge, r.Multiplicity, false))
        r.Multiplicity = data->CheckElMultCombinationPossible(r.Charge, 1, false) ? 1 : 2;
    return r;
}

std::vector<std::string> CoordTextInFormat(TMolecule& mol, int format, const TCoordViewSwitches& sw,
                                           const std::optional<TChargeMultRec>& jobstate) {
    using namespace coordfmt;
    std::vector<std::string> l;
    std::vector<int> unique;
    std::string group;
    if (format == 2 || format == 3 || format == 5 || format == 4) group = mol.GetCurPointGroupLastSet(unique);
    if (unique.empty() || format == 2 || format == 4 || (format == 3 && GAMESSGroupIsSmaller(group))) {
        unique.clear();
        for (int i = 0; i < mol.AtomsCount; ++i) unique.push_back(i);
    }
    switch (format) {
    case 0: SimpleMoleculeToStrings(mol, l, sw.inbohr, sw.showseq, sw.showbonds); break;
    case 1:
        for (int i = 0; i < mol.AtomsCount; ++i)
            if (mol.AtomIsVisible_OrNotDrawn(i)) l.push_back(SymbolLine(mol, i, 12, 20, 40, 60));
        break;
    case 2:
    case 3:
        l.push_back(" $DATA");
        l.push_back(" " + mol.GetCurMolName());
        if (!group.empty()) {
            l.push_back(GetGAMESSGroupName(group));
            l.push_back("");
        } else {
            l.push_back("C1");
        }
        for (int i : unique) {
            std::string s = std::string(GamessAtomsNames[static_cast<size_t>(std::clamp<int>(mol.atoms[i]->typ, 0, 105))]);
            s = InsertDigitToStr(s, Fixed(mol.atoms[i]->typ, 1), 18);
            l.push_back(PointLine(s, mol.atoms[i]->pos, 9, 27, 47, 67));
        }
        l.push_back(" $END");
        break;
    case 4:
    case 5:
        l.push_back(std::to_string(unique.size()));
        l.push_back("symmetry " + (group.empty() ? std::string("c1") : Lower(group)));
        for (int i : unique) l.push_back(SymbolLine(mol, i, 9, 20, 37, 54));
        break;
    case 6: {
        l.push_back("$coord");
        for (int i = 0; i < mol.AtomsCount; ++i) {
            TVect p = mol.atoms[i]->pos;
            p = TVect{p.x * AngsToBohr, p.y * AngsToBohr, p.z * AngsToBohr};
            l.push_back(PointLine("", p, 14, 6, 28, 50) + "      " + Lower(AtomTypeName(mol.atoms[i]->typ)));
        }
        l.push_back("$end");
        break;
    }
    case 7:
        l.push_back("geomtyp=xyz        ! use cartesian coordinates xmol style");
        l.push_back("geometry={");
        l.push_back(std::to_string(mol.AtomsCount) + "              ! Number of atoms");
        l.push_back(mol.GetCurMolName());
        for (int i = 0; i < mol.AtomsCount; ++i)
            l.push_back(PointLine("  " + AtomTypeName(mol.atoms[i]->typ), mol.atoms[i]->pos, 12, 14, 34, 54));
        l.push_back("}");
        break;
    case 8: {
        std::map<int, std::vector<int>, std::greater<int>> byel;
        for (int i = 0; i < mol.AtomsCount; ++i) byel[mol.atoms[i]->typ].push_back(i);
        l.push_back("Atomtypes=" + std::to_string(byel.size()));
        for (auto& [el, list] : byel) {
            l.push_back("Charge=" + Fixed(el, 1) + " Atoms=" + std::to_string(list.size()));
            for (int i : list) l.push_back(PointLine(AtomTypeName(el), mol.atoms[i]->pos, 9, 11, 28, 45));
        }
        break;
    }
    case 9: {
        const TChargeMultRec cm = ChargeMultForInput(mol, jobstate);
        l.push_back("* xyz " + std::to_string(cm.Charge) + " " + std::to_string(cm.Multiplicity));
        for (int i = 0; i < mol.AtomsCount; ++i) l.push_back(SymbolLine(mol, i, 9, 20, 37, 54));
        l.push_back("*");
        break;
    }
    default: break;
    }
    return l;
}

TCoordReadBack UpdateCoordMol(TMolecule& mol, const std::vector<std::string>& lines, bool canconvert, bool inbohr) {
    if (!canconvert) return TCoordReadBack::NotConvertible;
    TMolTextArrays r;
    bool ok = stringstomolarray(lines, inbohr, true, true, r);
    for (auto& a : r.atoms)
        if (a < 0 || a > 105) a = 0;
    bool changed = ArrayToMolecule(mol, r.atoms, r.coords, 6e-7);
    if (r.hascaptions) {
        for (int i = 0; i < mol.AtomsCount && i < static_cast<int>(r.captions.size()); ++i)
            mol.atoms[i]->caption.ftext = r.captions[static_cast<size_t>(i)];
        changed = true;
    }
    if (r.hasbonds) {
        mol.ClearBonds();
        mol.AddBondsOnce(BondsBetween(r, mol.AtomsCount));
        changed = true;
    }
    if (!changed) return TCoordReadBack::Unchanged;
    if (!r.hasbonds) mol.CountBonds(true);
    mol.AtomsChanged(true, "Text to coord");
    return ok ? TCoordReadBack::Converted : TCoordReadBack::ConvertedWithProblems;
}
