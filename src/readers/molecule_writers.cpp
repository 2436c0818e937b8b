/*
 * Lays out a molecule as the lines of several text formats and saves them. The functions that
 * build line lists never touch the disk; the matching file functions build the whole list first
 * and then pass it to molwrite::Write. Rows grow from left to right through column helpers, so
 * pieces must be appended in column order. Atoms count from 0 in the molecule and from 1 in the
 * text, hence the + 1 wherever an atom number is written.
 */
#include "readers/molecule_writers.h"

#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_helpers.h"
#include "molecule/bond_types.h"
#include "molecule/mol_data.h"
#include "molecule/chem_data.h"
#include "molecule/atom_lines.h"
#include "readers/molecule_text.h"

#include <cctype>

namespace molwrite {

// Pads with blanks so that add ends at 1-based column col: EndAt("", "12", 3) gives " 12". Nothing
// is ever cut: when s already reaches the start column, add follows it directly, without a blank,
// and the line may run past col.
std::string EndAt(std::string s, const std::string& add, int col) {
    int start = col - static_cast<int>(add.size());
    // The sizes are compared as int because start is negative when add is longer than col; an
    // unsigned comparison would ask for an enormous padding.
    if (static_cast<int>(s.size()) < start) s.append(static_cast<size_t>(start - static_cast<int>(s.size())), ' ');
    return s + add;
}

// Text of len characters or more comes back unchanged.
std::string PadTo(std::string s, int len) {
    if (static_cast<int>(s.size()) < len) s.append(static_cast<size_t>(len - static_cast<int>(s.size())), ' ');
    return s;
}

// Nothing is caught here, so an error raised while saving reaches the caller of the file function.
void Write(const std::vector<std::string>& lines, const std::string& filename) {
    SafeSaveLines(filename, lines);
}

// The MDL and SDF writers leave out bonds of type 4 by this test but take the number in their
// counts line from GetRealBondsCount. Both must exclude the same bonds, or the count disagrees
// with the bond lines below it.
bool IsHBond(const TMolData& mol, int b) { return mol.Bond(b).bondtype == 4; }

std::string V2000AtomLine(const TMolData& mol, int i) {
    const TVect& p = mol.Atom(i).Pos;
    std::string s = InsertDigitToStr("", FixedToStr(p.x, 4), 6);
    s = InsertDigitToStr(s, FixedToStr(p.y, 4), 16);
    s = InsertDigitToStr(s, FixedToStr(p.z, 4), 26);
    // The symbol starts in column 32 and the zeros in column 36, provided the coordinates end by
    // column 31 and the symbol has at most four letters.
    s = PadTo(s, 31) + AtomTypeName(mol.Atom(i).AtomType);
    s = PadTo(s, 35);
    return s + "0  0  0  0  0  0  0  0  0  0  0  0";
}

// Three fields of three columns: a bond between atoms 0 and 11 begins "  1 12", and its order ends
// in column 9.
std::string V2000BondLine(const TMolData& mol, int b) {
    const auto& r = mol.Bond(b);
    std::string s = EndAt("", std::to_string(r.atom1 + 1), 3);
    s = EndAt(s, std::to_string(r.atom2 + 1), 6);
    s = EndAt(s, std::to_string(GetBondOrderFromBondType(r.bondtype)), 9);
    return s + "  0  0  0  0";
}

// A number that must stay apart from the text before it.
std::string Field(std::string s, const std::string& add, int endcol) {
    // The 13 characters of "M  V30 COUNTS" with endcol 16 show both cases: "12" starts after
    // column 14 and is padded into place, while "120" would start right after the text, so it gets
    // one blank and ends in column 17 instead.
    int start = endcol - static_cast<int>(add.size());
    if (start <= static_cast<int>(s.size())) return s + " " + add;
    return EndAt(s, add, endcol);
}

} // namespace molwrite

void SaveToXYZStrings(const TMolData& mol, std::vector<std::string>& lines, bool withnums, bool withbonds) {
    // The caller's old lines are dropped here, whereas SaveToTurbomoleStrings keeps them and adds
    // its block at the end.
    lines.clear();
    for (int i = 0; i < mol.AtomsCount(); ++i)
        lines.push_back(withnums ? GetFormat1AtomCoord(mol.Atom(i).AtomType, mol.Atom(i).Pos)
                                 : GetFormat2AtomCoord(mol.Atom(i).AtomType, mol.Atom(i).Pos));
    if (withbonds) {
        lines.push_back("Bonds");
        for (int b = 0; b < mol.BondsCount(); ++b) {
            std::string s = molwrite::EndAt("", std::to_string(mol.Bond(b).atom1 + 1), 5);
            s = molwrite::EndAt(s, std::to_string(mol.Bond(b).atom2 + 1), 11);
            // A bond type without a letter leaves only the trailing blanks after the two atom
            // numbers.
            lines.push_back(s + "    " + BondTypeLetter(mol.Bond(b).bondtype));
        }
    }
}

void SaveToXYZFile(const TMolData& mol, const std::string& filename) {
    std::vector<std::string> lines;
    SaveToXYZStrings(mol, lines, false, false);
    molwrite::Write(lines, filename);
}

void SaveToTurbomoleStrings(const TMolData& mol, std::vector<std::string>& lines) {
    lines.push_back("$coord");
    for (int i = 0; i < mol.AtomsCount(); ++i) {
        const TVect& p = mol.Atom(i).Pos;
        // Positions are converted from angstrom on the way out: 1.0 is written as
        // 1.88972598857892.
        std::string s = InsertDigitToStr("", FixedToStr(p.x * AngsToBohr, 14), 6);
        s = InsertDigitToStr(s, FixedToStr(p.y * AngsToBohr, 14), 28);
        s = InsertDigitToStr(s, FixedToStr(p.z * AngsToBohr, 14), 50);
        lines.push_back(s + "      " + AtomTypeName(mol.Atom(i).AtomType));
    }
    lines.push_back("$end");
}

std::vector<std::string> MDLStrings(const TMolData& mol) {
    std::vector<std::string> l = {"", mol.GetBruttoName() + " - Quorvanta", ""};
    std::string c = molwrite::EndAt("", std::to_string(mol.AtomsCount()), 3);
    c = molwrite::EndAt(c, std::to_string(mol.GetRealBondsCount()), 6);
    c = molwrite::EndAt(c, "0", 9);
    l.push_back(c + "  0  0  0  0  0  0  0  1 V2000");
    for (int i = 0; i < mol.AtomsCount(); ++i) l.push_back(molwrite::V2000AtomLine(mol, i));
    for (int b = 0; b < mol.BondsCount(); ++b)
        if (!molwrite::IsHBond(mol, b)) l.push_back(molwrite::V2000BondLine(mol, b));
    l.push_back("M  END");
    return l;
}

std::vector<std::string> MDL3000Strings(const TMolData& mol) {
    std::vector<std::string> l = {"", mol.GetBruttoName() + " - Quorvanta", "",
                                  "  0  0  0  0  0  0  0  0  0  0999 V3000", "M  V30 BEGIN CTAB"};
    std::string c = molwrite::Field("M  V30 COUNTS", std::to_string(mol.AtomsCount()), 16);
    c = molwrite::Field(c, std::to_string(mol.GetRealBondsCount()), 19);
    c = molwrite::Field(c, "0", 21);
    l.push_back(c + " 0 0");
    l.push_back("M  V30 BEGIN ATOM");
    for (int i = 0; i < mol.AtomsCount(); ++i) {
        const TVect& p = mol.Atom(i).Pos;
        l.push_back("M  V30 " + std::to_string(i + 1) + " " + AtomTypeName(mol.Atom(i).AtomType) + " " +
                    FixedToStr(p.x, 4) + " " + FixedToStr(p.y, 4) + " " + FixedToStr(p.z, 4) + " 0");
    }
    l.push_back("M  V30 END ATOM");
    l.push_back("M  V30 BEGIN BOND");
    for (int b = 0; b < mol.BondsCount(); ++b) {
        if (molwrite::IsHBond(mol, b)) continue;
        const auto& r = mol.Bond(b);
        // The bond number is its place in the molecule, not a running count, so numbers stay
        // unique but skip the bonds left out: with the second of three omitted, the lines are
        // numbered 1 and 3.
        l.push_back("M  V30 " + std::to_string(b + 1) + " " + std::to_string(GetBondOrderFromBondType(r.bondtype)) +
                    " " + std::to_string(r.atom1 + 1) + " " + std::to_string(r.atom2 + 1));
    }
    l.push_back("M  V30 END BOND");
    l.push_back("M  V30 END CTAB");
    l.push_back("M  END");
    return l;
}

// Bonds are not written; the result is one REMARK line and an ATOM line per atom.
std::vector<std::string> PDBStrings(const TMolData& mol) {
    std::vector<std::string> l = {"REMARK  PDB file created by Quorvanta program"};
    for (int i = 0; i < mol.AtomsCount(); ++i) {
        std::string sym = AtomTypeName(mol.Atom(i).AtomType);
        // toupper needs a value in the range of unsigned char; a negative char would be undefined
        // behaviour.
        for (auto& ch : sym) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        std::string s = molwrite::EndAt("ATOM", std::to_string(i + 1), 11);
        s = molwrite::EndAt(s, sym, 16);
        // The name ends in column 16, so padding to 17 puts "MOL" in columns 18-20, "A" in 22 and
        // the residue number in 26.
        s = molwrite::PadTo(s, 17) + "MOL A   1";
        const TVect& p = mol.Atom(i).Pos;
        s = InsertDigitToStr(s, FixedToStr(p.x, 3), 35);
        s = InsertDigitToStr(s, FixedToStr(p.y, 3), 43);
        s = InsertDigitToStr(s, FixedToStr(p.z, 3), 51);
        // Occupancy, temperature factor and the element columns 77-78: the atom name alone
        // does not tell "HE" (helium) from a hydrogen named HE.
        s = molwrite::EndAt(molwrite::EndAt(s, "1.00", 60), "0.00", 66);
        s = molwrite::EndAt(s, sym, 78);
        l.push_back(s);
    }
    return l;
}

std::vector<std::string> XtbXYZStrings(const TMolData& mol) {
    std::vector<std::string> l = {std::to_string(mol.AtomsCount()), "Molecule"};
    for (int i = 0; i < mol.AtomsCount(); ++i) {
        const TVect& p = mol.Atom(i).Pos;
        // The element is given by its AtomType number, not by its symbol as in the other writers.
        std::string s = std::to_string(mol.Atom(i).AtomType);
        s = InsertDigitToStr(s, FixedToStr(p.x, 10), 8);
        s = InsertDigitToStr(s, FixedToStr(p.y, 10), 38);
        s = InsertDigitToStr(s, FixedToStr(p.z, 10), 68);
        l.push_back(s);
    }
    return l;
}

// The lines are complete before Write is called, so a failure while building them leaves an
// existing file untouched.
void SaveToMDLFile(const TMolData& mol, const std::string& filename) { molwrite::Write(MDLStrings(mol), filename); }
void SaveToMDL3000File(const TMolData& mol, const std::string& filename) {
    molwrite::Write(MDL3000Strings(mol), filename);
}
void SaveToPDBFile(const TMolData& mol, const std::string& filename) { molwrite::Write(PDBStrings(mol), filename); }
void SaveToxtbXYZFile(const TMolData& mol, const std::string& filename) {
    molwrite::Write(XtbXYZStrings(mol), filename);
}

std::vector<std::string> SDFStrings(const TMolData& mol, const std::string& jobname, const std::string& propname,
                                    const std::vector<double>* values) {
    std::vector<std::string> l = {jobname, "", "Created by Quorvanta"};
    std::string c = molwrite::EndAt("", std::to_string(mol.AtomsCount()), 3);
    c = molwrite::EndAt(c, std::to_string(mol.GetRealBondsCount()), 6);
    l.push_back(c + "  0  0  0  0  0  0  0  0  0    0");
    for (int i = 0; i < mol.AtomsCount(); ++i) l.push_back(molwrite::V2000AtomLine(mol, i));
    for (int b = 0; b < mol.BondsCount(); ++b)
        if (!molwrite::IsHBond(mol, b)) l.push_back(molwrite::V2000BondLine(mol, b));
    l.push_back("M  END");
    // A null values pointer leaves out the whole property block, and propname is then unused.
    if (values) {
        l.push_back("> <" + propname + ">");
        l.push_back(std::to_string(mol.AtomsCount()));
        for (int i = 0; i < mol.AtomsCount(); ++i) {
            // Atoms beyond the end of values get 0.0 and surplus values are ignored, so the block
            // has exactly as many rows as the count above it.
            const double v = static_cast<size_t>(i) < values->size() ? (*values)[static_cast<size_t>(i)] : 0.0;
            l.push_back(InsertDigitToStr(molwrite::EndAt("", std::to_string(i + 1), 4), FixedToStr(v, 5), 11));
        }
    }
    return l;
}

void SaveToSDFFile(const TMolData& mol, const std::string& filename, const std::string& jobname,
                   const std::string& propname, const std::vector<double>* values) {
    molwrite::Write(SDFStrings(mol, jobname, propname, values), filename);
}

std::vector<std::string> TinkerStrings(const TMolData& mol, const std::vector<int>& types) {
    std::vector<std::string> l = {mol.GetBruttoName()};
    for (int i = 0; i < mol.AtomsCount(); ++i) {
        const TVect& p = mol.Atom(i).Pos;
        std::string s = molwrite::EndAt("", std::to_string(i + 1), 5) + " " + AtomTypeName(mol.Atom(i).AtomType);
        s = InsertDigitToStr(s, FixedToStr(p.x, 10), 19);
        s = InsertDigitToStr(s, FixedToStr(p.y, 10), 41);
        s = InsertDigitToStr(s, FixedToStr(p.z, 10), 63);
        // A short types list is allowed: atoms it does not cover are written with type 0.
        const int t = static_cast<size_t>(i) < types.size() ? types[static_cast<size_t>(i)] : 0;
        s = molwrite::Field(s, std::to_string(t), 75);
        int col = 82;
        for (int b = 0; b < mol.BondsCount(); ++b) {
            // The whole bond list is searched for each atom, and a negative result means bond b
            // does not involve atom i. Partners found end in columns 82, 89, 96 and so on; Field
            // keeps a blank between them even when a number is too wide for its column.
            const int other = mol.BondIsToAtom(b, i);
            if (other < 0) continue;
            s = molwrite::Field(s, std::to_string(other + 1), col);
            col += 7;
        }
        l.push_back(s);
    }
    return l;
}

void SaveToTinkerFile(const TMolData& mol, const std::string& filename, const std::vector<int>& types) {
    molwrite::Write(TinkerStrings(mol, types), filename);
}
