/*
 * Converts molecules between lines of text, plain arrays, TMolData and TMolecule.
 * stringstomolarray is the central parser: it fills TMolTextArrays from several coordinate
 * layouts, MolTextArraysToMolData builds a TMolData from those, and MolDataToMolecule can load
 * that into a TMolecule. The writers go the other way and produce atom lines and, on request, a
 * "Bonds" list of the kind the parser reads. Atom numbers in bonds count from 1 in text and from 0
 * in memory, and both directions shift them by one.
 */
#include "readers/molecule_text.h"

#include "foundation/safe_save.h"
#include "foundation/text_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/bond_types.h"
#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"
#include "molecule/atom_lines.h"
#include "readers/molecule_writing.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace moltext {

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Turns the exception of GetAtomCharge for an unknown word into false; res then keeps its old
// value, so callers that go on must reset it.
bool TryAtomCharge(const std::string& w, int& res) {
    try {
        res = GetAtomCharge(w);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A real number (a word with a fraction, "4.55") is a coordinate or a property, not an
// element; whole numbers stand for atomic numbers.
bool IsRealNotInteger(const std::string& w) {
    double d;
    int i;
    return TryStrToFloatFree(w, d) && !TryStrToIntStd(w, i);
}

// Pads so that add ends at column endcol: "12" with endcol 5 gets three blanks before it. If s
// already reaches past the start column, add follows it directly.
std::string RightAt(std::string s, const std::string& add, int endcol) {
    int start = endcol - static_cast<int>(add.size());
    if (static_cast<int>(s.size()) < start) s.append(static_cast<size_t>(start - static_cast<int>(s.size())), ' ');
    return s + add;
}

// The layout of the current section. Plain, Data and Efrag take the element before three trailing
// numbers, Coord takes it after them, and Positions takes it as the first word of the line; Vec
// lines are skipped.
enum class Mode { Plain, Coord, Data, Efrag, Vec, Positions };

} // namespace moltext

// Takes a single letter in either case. "S", an empty text and longer words give 0, the number
// BondTypeLetter writes as "S".
int StrToBondType(const std::string& s) {
    std::string t = moltext::Lower(CuttenString(s));
    if (t.size() != 1) return 0;
    switch (t[0]) {
    case 'a': return 1;
    case 'd': return 2;
    case 't': return 3;
    case 'h': return 4;
    default: return 0;
    }
}

std::vector<TBondInfo> BondsBetween(const TMolTextArrays& r, int atomscount) {
    std::vector<TBondInfo> bonds;
    for (size_t i = 0; i < r.bonds1.size(); ++i) {
        const int a1 = r.bonds1[i], a2 = r.bonds2[i];
        // The parser stores bonds unchecked, so numbers outside the atoms and bonds of an atom
        // with itself are dropped here. A 0 in the text has become -1 and falls out too.
        if (a1 < 0 || a2 < 0 || a1 >= atomscount || a2 >= atomscount || a1 == a2) continue;
        bonds.push_back({a1, a2, static_cast<TBondType>(r.bondtypes[i])});
    }
    return bonds;
}

bool stringstomolarray(const std::vector<std::string>& lines, bool inbohr, bool canreadbonds, bool canreadlabels,
                       TMolTextArrays& res) {
    using moltext::Mode;
    res = TMolTextArrays();
    std::vector<int> second;
    std::vector<std::pair<int, std::string>> caps;
    Mode mode = Mode::Plain;
    int bondsstart = -1;
    // Section headings change the column layout but not the unit, which depends on inbohr alone.
    const double k = inbohr ? BohrToAngs : 1.0;
    for (size_t li = 0; li < lines.size(); ++li) {
        std::string line = CuttenString(lines[li]);
        if (line.empty()) continue;
        if (canreadbonds && (line[0] == 'b' || line[0] == 'B') && moltext::Lower(line) == "bonds") {
            bondsstart = static_cast<int>(li) + 1;
            break;
        }
        std::string low = moltext::Lower(line);
        if (low == "$coord" || low == "%coord") { mode = Mode::Coord; continue; }
        if (low == "$data") { mode = Mode::Data; continue; }
        if (low == "$efrag") { mode = Mode::Efrag; continue; }
        if (low == "$vec") { mode = Mode::Vec; continue; }
        if (low == "$end" && mode == Mode::Vec) { mode = Mode::Plain; continue; }
        {
            auto w0 = SeekStrings(low);
            if (!w0.empty() && w0[0] == "atomic_positions") { mode = Mode::Positions; continue; }
        }
        if (mode == Mode::Vec) continue;
        // Short lines such as a count are passed over and do not end the atom list.
        if (SeekStrings(line).size() < 3) continue;
        std::string caption;
        bool hascap = false;
        if (canreadlabels && line.back() == '"') {
            size_t q = line.find('"');
            // A caption lies between the first quote and the closing one at the line end: O 0 0 0
            // "O1" gives O1 and leaves four words. A lone quote is no caption.
            if (q < line.size() - 1) {
                caption = line.substr(q + 1, line.size() - 1 - (q + 1));
                hascap = true;
                line = line.substr(0, q);
            }
        }
        std::string l = moltext::Lower(line);
        std::replace(l.begin(), l.end(), ',', '.');
        auto w = SeekStrings(l);
        bool ok = false;
        int el1 = 0, el2 = 0;
        TVect pos{};
        if (mode == Mode::Plain || mode == Mode::Data || mode == Mode::Efrag) {
            size_t n = w.size();
            double x, y, z;
            if (n >= 4 && TryStrToFloatFree(w[n - 3], x) && TryStrToFloatFree(w[n - 2], y) &&
                TryStrToFloatFree(w[n - 1], z)) {
                const std::string& an = w[n - 4];
                bool elok = true;
                if (an.rfind("hw", 0) == 0) el1 = 1;
                else if (an.rfind("ow", 0) == 0) el1 = 8;
                // GAMESS $DATA and $EFRAG lines give the nuclear charge as a real number.
                else if (mode == Mode::Plain && moltext::IsRealNotInteger(an)) elok = false;
                else elok = moltext::TryAtomCharge(an, el1);
                if (elok) {
                    // A $DATA atom has at least five words: name, charge and position. Four-word
                    // lines are skipped without ending the list.
                    if (mode == Mode::Data && n == 4) continue;
                    // The word one further left is kept as a second choice of element, for use
                    // after the loop.
                    if (n > 4 && !moltext::TryAtomCharge(w[n - 5], el2)) el2 = 0;
                    pos = TVect{x * k, y * k, z * k};
                    ok = true;
                }
            }
            // Element, x, y, z and more columns after them (extended XYZ).
            if (!ok && mode == Mode::Plain && n > 4 && !moltext::IsRealNotInteger(w[0]) &&
                moltext::TryAtomCharge(w[0], el1) && TryStrToFloatFree(w[1], x) && TryStrToFloatFree(w[2], y) &&
                TryStrToFloatFree(w[3], z)) {
                // In "O 0.0 0.0 0.1 4.55" the last three words parse, but the word before them,
                // 0.0, is a real number, so the first reading fails and the position becomes 0.0,
                // 0.0, 0.1.
                el2 = 0;
                pos = TVect{x * k, y * k, z * k};
                ok = true;
            }
        } else if (mode == Mode::Coord) {
            double x, y, z;
            if (w.size() >= 4 && TryStrToFloatStd(w[0], x) && TryStrToFloatStd(w[1], y) &&
                TryStrToFloatStd(w[2], z) && moltext::TryAtomCharge(w[3], el1)) {
                pos = TVect{x * k, y * k, z * k};
                ok = true;
            }
        } else if (mode == Mode::Positions) {
            double x, y, z;
            if (w.size() >= 4 && moltext::TryAtomCharge(w[0], el1) && TryStrToFloatStd(w[1], x) &&
                TryStrToFloatStd(w[2], y) && TryStrToFloatStd(w[3], z)) {
                pos = TVect{x * k, y * k, z * k};
                ok = true;
            }
        }
        if (!ok) {
            // Before the first atom, unfitting lines are taken as a preamble; after it they end
            // the list, except in $DATA and $EFRAG, where other lines may stand between atoms.
            if (res.atoms.empty()) continue;
            if (mode == Mode::Data || mode == Mode::Efrag) continue;
            bondsstart = -1;
            break;
        }
        // The caption is tied to the index the next atom will get, so it must be stored before the
        // push.
        if (hascap) caps.emplace_back(static_cast<int>(res.atoms.size()), caption);
        res.atoms.push_back(el1);
        second.push_back(el2);
        res.coords.push_back(pos);
    }
    if (!caps.empty()) {
        res.hascaptions = true;
        res.captions.assign(res.atoms.size(), std::string());
        for (auto& c : caps) res.captions[static_cast<size_t>(c.first)] = c.second;
    }
    // Some tables put a zero column before the position: in "1 8 0 0.0 0.0 0.1" the first choice
    // is 0 and the second 8. If the first choice gave no element on any line, the second column is
    // used for all atoms.
    if (std::none_of(res.atoms.begin(), res.atoms.end(), [](int a) { return a > 0; })) res.atoms = second;
    if (bondsstart >= 0) {
        res.hasbonds = true;
        for (size_t li = static_cast<size_t>(bondsstart); li < lines.size(); ++li) {
            std::string line = CuttenString(lines[li]);
            if (line.empty()) continue;
            auto w = SeekStrings(line);
            int a1, a2;
            if (w.size() < 2 || !TryStrToIntStd(w[0], a1) || !TryStrToIntStd(w[1], a2)) continue;
            // The type is what follows the second number. Searching from behind the first matters:
            // in "12 2 D" a search from the start would find the 2 of 12.
            size_t p = line.find(w[0]) + w[0].size();
            p = line.find(w[1], p) + w[1].size();
            res.bonds1.push_back(a1 - 1);
            res.bonds2.push_back(a2 - 1);
            res.bondtypes.push_back(StrToBondType(line.substr(p)));
        }
    }
    return !res.atoms.empty();
}

bool TextStartsWithCoordGroup(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::string t = CuttenString(line);
        if (t.empty()) continue;
        // The first line with text decides. The blank in the second test keeps words such as
        // $coordinates out.
        return t == "$coord" || t.rfind("$coord ", 0) == 0;
    }
    return false;
}

TMolData MolTextArraysToMolData(const TMolTextArrays& r, bool countbonds, bool slowmode) {
    std::vector<int> atoms = r.atoms;
    for (auto& a : atoms)
        if (a < 0 || a > 105) a = 0;
    TMolData mol(atoms, r.coords);
    // A Bonds heading switches the computed bonds off even if its list is empty.
    if (r.hasbonds) {
        mol.AddBondsOnce(BondsBetween(r, mol.AtomsCount()));
    } else if (countbonds) {
        mol.CountBonds(false, slowmode, false);
    }
    return mol;
}

void MolDataToMolecule(TMolecule& mol, const TMolData& moldata) {
    mol.ClearMolecule();
    for (int i = 0; i < moldata.AtomsCount(); ++i) mol.AddAtom(moldata.Atom(i).Pos, moldata.Atom(i).AtomType);
    // Bonds refer to atoms by index, so the atoms have to be in place first.
    mol.AddBondsOnce({moldata.FBonds.data(), size_t(moldata.BondsCount())});
    mol.AtomsChanged_NoLog(true);
}

void MoleculeToArray(const TMolecule& mol, std::vector<int>& atomsarr, std::vector<TVect>& coords) {
    atomsarr.clear();
    coords.clear();
    for (int i = 0; i < mol.AtomsCount; ++i) {
        atomsarr.push_back(mol.atoms[i]->typ);
        coords.push_back(mol.atoms[i]->pos);
    }
}

bool ArrayToMolecule(TMolecule& mol, const std::vector<int>& atomsarr, const std::vector<TVect>& coords, double tolerance) {
    bool same = static_cast<int>(atomsarr.size()) == mol.AtomsCount && coords.size() == atomsarr.size();
    // An element of -1 is compared as 0, and shifts up to the tolerance count as equal: with
    // 0.001, a move of 0.0005 leaves the molecule untouched and returns false.
    for (int i = 0; same && i < mol.AtomsCount; ++i) {
        int el = atomsarr[static_cast<size_t>(i)] == -1 ? 0 : atomsarr[static_cast<size_t>(i)];
        const TVect& p = coords[static_cast<size_t>(i)];
        const TVect& q = mol.atoms[i]->pos;
        if (el != mol.atoms[i]->typ || std::fabs(p.x - q.x) > tolerance || std::fabs(p.y - q.y) > tolerance ||
            std::fabs(p.z - q.z) > tolerance)
            same = false;
    }
    if (same) return false;
    mol.ClearMolecule();
    for (size_t i = 0; i < atomsarr.size() && i < coords.size(); ++i) {
        int el = atomsarr[i];
        if (el < 0 || el > 105) el = 0;
        mol.AddAtom(coords[i], el);
    }
    mol.AtomsChanged_NoLog(true);
    return true;
}

const char* BondTypeLetter(int typ) {
    switch (typ) {
    case 0: return "S";
    case 1: return "A";
    case 2: return "D";
    case 3: return "T";
    case 4: return "H";
    default: return "";
    }
}

void moleculetostrings(const TMolecule& mol, std::vector<std::string>& lines, bool withnums, bool withcaptions, bool withbonds) {
    lines.clear();
    for (int i = 0; i < mol.AtomsCount; ++i) {
        std::string s = withnums ? GetFormat1AtomCoord(mol.atoms[i]->typ, mol.atoms[i]->pos)
                                 : GetFormat2AtomCoord(mol.atoms[i]->typ, mol.atoms[i]->pos);
        // Quoted at the line end, the form the parser reads as a caption.
        if (withcaptions && !mol.atoms[i]->caption.ftext.empty()) s += "      \"" + mol.atoms[i]->caption.ftext + "\"";
        lines.push_back(s);
    }
    if (withbonds) {
        // Written even when there are no bonds, which tells MolTextArraysToMolData on reading back
        // not to compute them.
        lines.push_back("Bonds");
        for (int i = 0; i < mol.BondsCount; ++i) {
            std::string s = moltext::RightAt("", std::to_string(mol.bonds[i]->Atom1 + 1), 5);
            s = moltext::RightAt(s, std::to_string(mol.bonds[i]->Atom2 + 1), 11);
            lines.push_back(s + "    " + BondTypeLetter(mol.bonds[i]->Typ));
        }
    }
}

void SimpleMoleculeToStrings(const TMolecule& mol, std::vector<std::string>& lines, bool inbohr, bool withatomnums, bool withbonds) {
    lines.clear();
    const double k = inbohr ? AngsToBohr : 1.0;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        if (!mol.AtomIsVisible_OrNotDrawn(i)) continue;
        const TVect& p = mol.atoms[i]->pos;
        lines.push_back(GetFormat1AtomCoord(mol.atoms[i]->typ, TVect{p.x * k, p.y * k, p.z * k}, withatomnums ? i + 1 : -1));
    }
    if (withbonds && mol.BondsCount > 0) {
        lines.push_back("Bonds");
        for (int i = 0; i < mol.BondsCount; ++i) {
            std::string s = " " + std::to_string(mol.bonds[i]->Atom1 + 1);
            if (s.size() < 8) s.append(8 - s.size(), ' ');
            s += std::to_string(mol.bonds[i]->Atom2 + 1);
            // Single and unknown types get no letter, which the parser reads as 0.
            if (mol.bonds[i]->Typ != 0 && *BondTypeLetter(mol.bonds[i]->Typ))
                s += std::string("  ") + BondTypeLetter(mol.bonds[i]->Typ);
            lines.push_back(s);
        }
    }
}

bool Savemoleculetofile(const TMolecule& mol, const std::string& filename, bool withnums, bool xyzheader, bool withcaptions,
                        bool withbonds, std::string* error) {
    try {
        std::vector<std::string> lines;
        moleculetostrings(mol, lines, withnums, withcaptions, withbonds);
        if (xyzheader) {
            // The formula goes in first and the count then above it, which gives the XYZ order of
            // count, title, atoms.
            lines.insert(lines.begin(), mol.GetCurMolHillFormula());
            lines.insert(lines.begin(), std::to_string(mol.AtomsCount));
        }
        SafeSaveLines(filename, lines);
        return true;
    } catch (const std::exception& e) {
        // The error pointer may be null; the caller then learns of the failure from the result
        // alone.
        if (error) *error = e.what();
        return false;
    }
}

void SaveToXYZStrings(const TMolData& mol, std::vector<std::string>& lines, bool withnums, bool withbonds) {
    lines.clear();
    for (int i = 0; i < mol.AtomsCount(); ++i)
        lines.push_back(withnums ? GetFormat1AtomCoord(mol.Atom(i).AtomType, mol.Atom(i).Pos)
                                 : GetFormat2AtomCoord(mol.Atom(i).AtomType, mol.Atom(i).Pos));
    if (withbonds) {
        lines.push_back("Bonds");
        for (int b = 0; b < mol.BondsCount(); ++b) {
            std::string s = molwrite::EndAt("", std::to_string(mol.Bond(b).atom1 + 1), 5);
            s = molwrite::EndAt(s, std::to_string(mol.Bond(b).atom2 + 1), 11);
            lines.push_back(s + "    " + BondTypeLetter(mol.Bond(b).bondtype));
        }
    }
}

void SaveToXYZFile(const TMolData& mol, const std::string& filename) {
    std::vector<std::string> lines;
    SaveToXYZStrings(mol, lines, false, false);
    molwrite::Write(lines, filename);
}

// Appends to lines without clearing them, unlike the XYZ writers. Positions are converted to Bohr
// and the element comes last, the order read under $coord.
void SaveToTurbomoleStrings(const TMolData& mol, std::vector<std::string>& lines) {
    lines.push_back("$coord");
    for (int i = 0; i < mol.AtomsCount(); ++i) {
        const TVect& p = mol.Atom(i).Pos;
        std::string s = InsertDigitToStr("", FixedToStr(p.x * AngsToBohr, 14), 6);
        s = InsertDigitToStr(s, FixedToStr(p.y * AngsToBohr, 14), 28);
        s = InsertDigitToStr(s, FixedToStr(p.z * AngsToBohr, 14), 50);
        lines.push_back(s + "      " + AtomTypeName(mol.Atom(i).AtomType));
    }
    lines.push_back("$end");
}

// Reads without Bohr scaling, bonds or captions, and adds to atoms and coords without emptying
// them; text with no atoms leaves both unchanged.
void StringsToMolArrayForResults(const std::vector<std::string>& lines, TIntArray& atoms, TVectsArray& coords) {
    TMolTextArrays r;
    stringstomolarray(lines, false, false, false, r);
    for (size_t i = 0; i < r.atoms.size(); ++i) {
        atoms.Add(r.atoms[i]);
        coords.Add(r.coords[i]);
    }
}

