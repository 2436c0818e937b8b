/*
 * Reads one CIF data block into a job, from the tag lines up to a bonded structure.
 * ReadFromCIFList drives it: the six cell values come first, then ReadSymOps fills the operation
 * list in the geometry's FAddCrystalData, then the atom rows are collected as unique atoms, and
 * DuplicateCrystData expands them with those operations. ReadStructParams follows, because it
 * needs both the stored cell and the expanded atoms to turn labels and symmetry codes into atom
 * indices. A block that lacks its cell or atom-site loop ends early with FNothingReadReason set,
 * while single unreadable atom rows are noted and passed over.
 */
#include "readers/cif_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/work_molecule.h"
#include "molecule/mol_data.h"
#include "molecule/chem_data.h"
#include "readers/space_group_operations.h"
#include "readers/symmetry_operations.h"
#include "results/damaged_lines.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/reader_settings.h"
#include "results/job_splitting.h"
#include "results/result_data.h"

namespace cifread {

constexpr double CifDegToRad = std::numbers::pi / 180.0;

std::string LowerText(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = LowerAsciiChar(c);
    return r;
}

// Decides where the list of operations ends. An invertible operation has to use all three
// coordinates, as in "-y,x-y,z+1/3", so a row lacking one of the letters is taken for the end.
bool HasXYZ(std::string_view line) {
    const std::string l = LowerText(line);
    return l.find('x') != std::string::npos && l.find('y') != std::string::npos && l.find('z') != std::string::npos;
}

// The operation expression around the line's first "x".
std::string SymExpression(std::string_view line) {
    const std::string l = LowerText(line);
    const size_t x = l.find('x');
    if (x == std::string::npos) return {};
    // Both ends grow outward from the x until a character that no expression uses. For "1 '-x,
    // y+1/2, z'" the quotes stop the growth on both sides, so the row's number stays out and "-x,
    // y+1/2, z" is returned.
    size_t b = x, e = x;
    while (b > 0 && CharCanBeSym(l[b - 1])) --b;
    while (e + 1 < l.size() && CharCanBeSym(l[e + 1])) ++e;
    return l.substr(b, e - b + 1);
}

// Element of an atom-site word: the symbol at its start; T1, T2 ... of frameworks are
// silicon, anything else unknown the dummy atom.
int CifElement(const std::string& word) {
    try {
        const int z = AtomTypeNumIgnoreDigits(word);
        if (z > 0 && z <= 105) return z;
    } catch (const std::exception&) {
    }
    // Tested only after the lookup, so that symbols beginning with T, such as Ti, are not taken
    // for silicon.
    if (!word.empty() && (word[0] == 't' || word[0] == 'T')) return 14;
    return 0;
}

// The value of a data item standing with its tag on one line (or alone on the next), without
// quotes; the item's line, or -1 when the block lacks the item. Tags are matched whatever their case.
int ItemValue(const TParserList& list, std::string_view tag, int begline, int lastline, std::string& value) {
    const std::string want = LowerText(tag);
    for (int l = begline; l <= lastline; ++l) {
        const std::string_view t = CuttenStringView(list.LineView(l));
        if (!t.starts_with('_') || t.size() < want.size() || LowerText(t.substr(0, want.size())) != want) continue;
        // The tag must end here: without this test a longer tag that merely begins with the wanted
        // one would match.
        if (t.size() > want.size() && !IsBlankChar(t[want.size()])) continue;
        std::string v = CuttenString(t.substr(want.size()));
        if (v.empty() && l < lastline) v = CuttenString(list.LineView(l + 1));
        if (v.size() >= 2 && (v[0] == '\'' || v[0] == '"') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
        // CIF writes ? for unknown and . for not applicable. Both become empty, yet the line is
        // still returned, so callers test the value and not the line.
        value = v == "?" || v == "." ? std::string() : v;
        return l;
    }
    // Here value keeps what it held before, which lets a caller try two tags with the same string.
    return -1;
}

// Without a list of operations, the group's operations from its Hall symbol, else its
// Hermann-Mauguin symbol, else its number. A named group that matches none leaves the atoms
// of the file alone and notes it for the user.
void SymOpsFromGroupName(TJobData& job, TStepGeometry& g, const TParserList& list, int begline, int lastline) {
    TAddCrystalData& c = *g.FAddCrystalData;
    std::string hall, hm, number;
    const int hallline = std::max(ItemValue(list, "_symmetry_space_group_name_Hall", begline, lastline, hall),
                                  ItemValue(list, "_space_group_name_Hall", begline, lastline, hall));
    const int hmline = std::max({ItemValue(list, "_symmetry_space_group_name_H-M", begline, lastline, hm),
                                 ItemValue(list, "_space_group_name_H-M_alt", begline, lastline, hm)});
    const int numline = std::max(ItemValue(list, "_space_group_IT_number", begline, lastline, number),
                                 ItemValue(list, "_symmetry_Int_Tables_number", begline, lastline, number));
    int setting = 0, line = -1;
    // A setting of 0 means no match so far, and each source is tried only while that holds. The
    // line is taken along with the source, so the one marked below is the one that decided.
    if (!hall.empty()) setting = HallNumberOfHallSymbol(hall), line = hallline;
    if (setting == 0 && !hm.empty()) setting = HallNumberOfHMSymbol(hm), line = hmline;
    int n = 0;
    if (setting == 0 && TryStrToIntStd(number, n)) setting = HallNumberOfGroupNumber(n), line = numline;
    if (setting > 0) {
        c.symops = SpaceGroupOperations(setting);
        g.AddSourceLine(line, list);
        return;
    }
    const std::string named = !hall.empty() ? hall : !hm.empty() ? hm : number;
    if (named.empty() || !job.FParentData) return;
    job.FParentData->NoteMessage("The space group \"" + named + "\" is not known and the file lists no symmetry "
                                 "operations: the cell holds only the atoms the file lists.",
                                 qv::MessageKind::Warning);
}

// Fills symops from the listed operations, or through SymOpsFromGroupName when neither tag is
// present. The order of the list matters, since symmetry codes name operations by their position
// in it.
void ReadSymOps(TJobData& job, TStepGeometry& g, const TParserList& list, int begline, int lastline) {
    TAddCrystalData& c = *g.FAddCrystalData;
    c.symops.clear();
    static constexpr std::string_view heads[] = {"_symmetry_equiv_pos_as_xyz", "_space_group_symop_operation_xyz"};
    int found = -1;
    const int h = list.FindCuttenStrings(heads, 2, begline, lastline, found);
    if (h < 0) {
        SymOpsFromGroupName(job, g, list, begline, lastline);
        return;
    }
    int l = h + 1;
    // Blank lines and further loop headers before the operations.
    while (l <= lastline && (!StringFilled(list.LineView(l)) || CuttenStringView(list.LineView(l)).starts_with("_")))
        ++l;
    for (; l <= lastline && HasXYZ(list.LineView(l)); ++l) {
        TSymOpRec op;
        // An operation that does not read is still stored and the job marked: leaving it out would
        // shift the numbers of all later operations, and a code like 3_555 could then point to the
        // wrong image.
        if (!ReadSymOpComponents(SymExpression(list.LineView(l)), op)) job.FSignificantReadError = true;
        c.symops.push_back(op);
        g.AddSourceLine(l, list);
    }
}

// Where the parts of an atom row stand. Columns count from 0, and -1 means the loop has no such
// header; loop is a line of the list, and headers is the number of columns.
struct TSiteColumns {
    int loop = -1;
    int headers = 0;
    int elem = -1, label = -1, x = -1, y = -1, z = -1, occ = -1, group = -1;
};

// The atom-site loop holding the z header; false without it.
bool FindSiteColumns(const TParserList& list, int zhead, int begline, TSiteColumns& cols) {
    // The loop's headers stand one per line directly after "loop_".
    int loop = -1;
    // Walks up from the z header over tag lines only, at most 15 lines; any other line ends the
    // walk, so a loop_ beyond it is not taken.
    for (int l = zhead - 1; l >= begline && l >= zhead - 15; --l) {
        const std::string_view t = CuttenStringView(list.LineView(l));
        if (t == "loop_") {
            loop = l;
            break;
        }
        if (!t.starts_with("_")) break;
    }
    if (loop < 0) return false;
    cols.loop = loop;
    int typesym = -1;
    for (int l = loop + 1; l < list.Count(); ++l) {
        const std::string_view t = CuttenStringView(list.LineView(l));
        if (!t.starts_with("_")) break;
        const int col = l - loop - 1;
        cols.headers = col + 1;
        if (t == "_atom_site_type_symbol") typesym = col;
        else if ((t == "_atom_site_label" || t == "_atom_site_aniso_label") && cols.label < 0) cols.label = col;
        else if (t == "_atom_site_fract_x") cols.x = col;
        else if (t == "_atom_site_fract_y") cols.y = col;
        else if (t == "_atom_site_fract_z") cols.z = col;
        else if (t == "_atom_site_occupancy") cols.occ = col;
        else if (t == "_atom_site_disorder_group") cols.group = col;
    }
    // The type symbol is preferred since labels are free names; a label such as Fe1 serves only
    // when the loop has no type column.
    cols.elem = typesym >= 0 ? typesym : cols.label;
    return true;
}

// Tells atom rows from other lines by the z word: after its uncertainty is cut, it has to look
// like a number. Lines with an underscore as first or second character are ruled out beforehand,
// and a row needs at least four words.
bool IsAtomRow(std::string_view line, const TSiteColumns& cols) {
    if (line.size() >= 1 && line[0] == '_') return false;
    if (line.size() >= 2 && line[1] == '_') return false;
    const auto w = SeekStringViews(line);
    if (w.size() < 4 || cols.z < 0 || static_cast<size_t>(cols.z) >= w.size()) return false;
    return StringCanBeDigit(CutBrackets(w[static_cast<size_t>(cols.z)]));
}

// A row of the loop's size whose fractional position does not convert.
bool IsDamagedAtomRow(std::string_view line, const TSiteColumns& cols) {
    const std::string_view t = CuttenStringView(line);
    if (t.empty() || t[0] == '_' || t[0] == '#' || t.starts_with("loop_") || t.starts_with("data_")) return false;
    return static_cast<int>(SeekStringViews(line).size()) == cols.headers;
}

// The fractional position of an atom row; false when a coordinate does not convert.
bool TrySitePosition(const std::vector<std::string>& w, const TSiteColumns& cols, TVect& p) {
    // The element column is included so that the caller can take that word from any row accepted
    // here. z is not tested against -1, as IsAtomRow has already refused a loop without it.
    const int last = std::max({cols.x, cols.y, cols.z, cols.elem});
    if (cols.x < 0 || cols.y < 0 || last >= static_cast<int>(w.size())) return false;
    return TryFloatWords(CutBrackets(w[static_cast<size_t>(cols.x)]), CutBrackets(w[static_cast<size_t>(cols.y)]),
                         CutBrackets(w[static_cast<size_t>(cols.z)]), p.x, p.y, p.z);
}

const std::string& Word(const std::vector<std::string>& w, int col, std::string_view line) {
    if (col < 0 || static_cast<size_t>(col) >= w.size())
        throw EQuorvantaError("The atom line \"" + std::string(CuttenStringView(line)) +
                              "\" has fewer items than the atom-site loop.");
    return w[static_cast<size_t>(col)];
}

// Collects the bond, angle and torsion tables after the special-details item as StructParams
// records. It walks from loop to loop and returns at the first one that is no such table, for
// instance a hydrogen-bond loop with its different labels.
void ReadStructParams(TStepGeometry& g, const TParserList& list, int special, const TAdvMolData& unique,
                      int lastline) {
    const TRotMatrix fractocart = g.FCrystalData->fcellabc.ComputeFracToCartMatrix();
    TAddCrystalData& c = *g.FAddCrystalData;
    c.HasStructParams = true;
    c.StructParamsAtoms = std::make_unique<TMolData>();
    int from = special;
    while (true) {
        const int loop = list.FindCutten("loop_", from + 1, lastline);
        if (loop < 0) return;
        from = loop;
        int atomcol[4] = {-1, -1, -1, -1}, symcol[4] = {-1, -1, -1, -1};
        int valuecol = -1;
        TVariType type = vtUnknown;
        const int hlast = std::min(lastline, loop + 16);
        int data = -1;
        for (int l = loop + 1; l <= hlast; ++l) {
            const std::string t = CuttenString(list.LineView(l));
            if (!t.starts_with("_")) {
                data = l;
                break;
            }
            const int col = l - loop - 1;
            for (int i = 0; i < 4; ++i) {
                // Matching the tag's end serves all three tables at once:
                // _geom_bond_atom_site_label_2 and _geom_angle_atom_site_label_2 both set
                // atomcol[1].
                if (t.ends_with("_atom_site_label_" + std::to_string(i + 1))) atomcol[i] = col;
                if (t.ends_with("_site_symmetry_" + std::to_string(i + 1))) symcol[i] = col;
            }
            if (t.ends_with("_distance")) type = vtRange, valuecol = col;
            else if (t.ends_with("_angle")) type = vtAngle, valuecol = col;
            else if (t.ends_with("_torsion")) type = vtAngle2, valuecol = col;
        }
        const int needed = type == vtRange ? 2 : type == vtAngle ? 3 : type == vtAngle2 ? 4 : 99;
        bool param = needed <= 4;
        for (int i = 0; i < needed && i < 4; ++i)
            if (atomcol[i] < 0) param = false;
        if (!param) return;
        if (data < 0) return;
        // Done once, before the first table: the indices SymAtNum computes count through the
        // expanded atoms, so the list has to begin with them in the same order. Atoms outside that
        // set are appended later.
        if (c.StructParamsAtoms->FAtomsCount == 0 && c.CIFDuplicatedAtoms)
            for (int i = 0; i < c.CIFDuplicatedAtoms->FAtomsCount; ++i)
                c.StructParamsAtoms->AddAtom(c.CIFDuplicatedAtoms->FAtoms[static_cast<size_t>(i)].AtomType,
                                             c.CIFDuplicatedAtoms->FAtoms[static_cast<size_t>(i)].Pos);
        int l = data;
        for (; l <= lastline; ++l) {
            const auto w = SeekStrings(list.LineView(l));
            if (w.size() < 4) break;
            TStructParamRec rec;
            rec.vary.typ = type;
            for (int i = 0; i < 4; ++i) {
                int atom = -1;
                if (i < needed && static_cast<size_t>(atomcol[i]) < w.size()) {
                    const std::string& label = w[static_cast<size_t>(atomcol[i])];
                    // The first unique atom with this caption wins. An unknown label leaves -1,
                    // which SymAtNum passes on.
                    for (int u = 0; u < unique.FAtomsCount; ++u)
                        if (unique.FAtomsAddData[static_cast<size_t>(u)].caption == label) {
                            atom = u;
                            break;
                        }
                    // Replaces the index among the unique atoms by one among the expanded atoms.
                    // Without a code the unique index is kept, which is also the index of the
                    // first operation's image.
                    if (symcol[i] >= 0 && static_cast<size_t>(symcol[i]) < w.size())
                        atom = SymAtNum(atom, unique.FAtomsCount, w[static_cast<size_t>(symcol[i])],
                                        *c.StructParamsAtoms, c.SymOpsCount(), fractocart);
                }
                rec.vary.SetNum(i, atom);
            }
            if (valuecol >= 0 && static_cast<size_t>(valuecol) < w.size()) rec.textvalue = w[static_cast<size_t>(valuecol)];
            c.StructParams.push_back(std::move(rec));
            g.AddSourceLine(l, list);
        }
        // The search resumes at from + 1, which is line l, because the line that ended this table
        // may itself be the next loop_.
        from = l - 1 > loop ? l - 1 : loop;
    }
}

} // namespace cifread

std::string CutBrackets(std::string_view text) {
    const size_t p = text.find('(');
    return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

bool CharCanBeSym(char c) {
    return c == ' ' || c == 'x' || c == 'y' || c == 'z' || c == '+' || c == '-' || c == '/' || c == ',' ||
           c == '.' || (c >= '0' && c <= '9');
}

int SymAtNum(int atom, int n, std::string_view code, TMolData& atoms, int symopscount,
             const TRotMatrix& fractocart) {
    if (atom < 0 || n <= 0) return -1;
    int k = 1;
    TVect shift{0, 0, 0};
    // The code 2_655 splits into operation 2 and the cell digits 655. In them 5 means no shift, so
    // the shift is 6-5, 5-5, 5-5, or one cell along a. A code of another form, such as ".", keeps
    // operation 1 and no shift.
    const std::vector<std::string> pieces = SplitAtAnyOf(code, "_");
    int v = 0;
    if (pieces.size() == 2 && pieces[1].size() == 3 && TryStrToIntStd(pieces[0], v) &&
        IsDigitChar(pieces[1][0]) && IsDigitChar(pieces[1][1]) && IsDigitChar(pieces[1][2])) {
        k = v;
        shift = TVect{double(pieces[1][0] - '5'), double(pieces[1][1] - '5'), double(pieces[1][2] - '5')};
    } else if (pieces.size() == 1 && TryStrToIntStd(pieces[0], v)) {
        k = v;
    }
    if (k < 1 || k > symopscount) return -1;
    // The expanded atoms stand in blocks of n, one block per operation. With n = 4, atom 1 under
    // operation 3 is 1 + 4 * 2 = 9. The wider type keeps the product from overflowing before the
    // range test.
    const long long image = atom + static_cast<long long>(n) * (k - 1);
    if (image < 0 || image >= atoms.FAtomsCount) return -1;
    const TAtomInfo& a = atoms.FAtoms[static_cast<size_t>(image)];
    const TVect pos{a.Pos.x + shift.x, a.Pos.y + shift.y, a.Pos.z + shift.z};
    if (ReaderSettings.CutCoordsForCifFiles) {
        // Fractional coordinates, compared by their distance in angstrom.
        for (int i = 0; i < atoms.FAtomsCount; ++i) {
            const TVect& p = atoms.FAtoms[static_cast<size_t>(i)].Pos;
            const TVect d = RotateVect(TVect{p.x - pos.x, p.y - pos.y, p.z - pos.z}, fractocart);
            if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < ReaderSettings.CutCoordsCifThreshold) return i;
        }
    }
    atoms.AddAtom(a.AtomType, pos);
    return atoms.FAtomsCount - 1;
}

void ReadFromCIFList(TJobData& job, const TParserList& list, int begline, int lastline) {
    using namespace cifread;
    if (lastline >= list.Count()) lastline = list.Count() - 1;
    if (begline < 0 || begline > lastline) return;
    const std::string first(list.LineView(begline));
    TMainGeometry& g = *job.fMainGeometry;
    // A provisional name: each early return below leaves it standing, and only a block read to the
    // end gets its plain first line as name.
    job.fname = first + " (no geometry printed)";
    g.Name = job.fname;
    g.existing = true;
    job.FRole = TJobRole::Structure;
    job.FSourceSpan = TSourceSpanRec{begline, lastline};
    g.AddSourceLine(begline, list);

    // mmCIF (PDBx) gives Cartesian atom sites in loops of its own.
    if (list.FindCutten("_atom_site.Cartn_x", begline, lastline) >= 0 &&
        list.FindCutten("_atom_site_fract_z", begline, lastline) < 0) {
        job.FNothingReadReason = "mmCIF coordinates are not read; convert to PDB.";
        return;
    }

    // Cell.
    static constexpr const char* cellitems[6] = {"_cell_length_a",    "_cell_length_b",   "_cell_length_c",
                                                 "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    double cell[6];
    // The order matters: the first three values are lengths, and those from index 3 on are angles
    // turned into radians. All six are required.
    for (int i = 0; i < 6; ++i) {
        const int l = list.FindCuttenFirst(cellitems[i], begline, lastline);
        if (l < 0) {
            job.FNothingReadReason = "The data block has no cell (" + std::string(cellitems[i]) + ").";
            return;
        }
        // The value is the line's last word, cut before its uncertainty: 90.12(3) reads as 90.12.
        if (!TryStrToFloatStd(CutBrackets(LastString(list.LineView(l))), cell[i])) {
            NoteDamagedLine(job, list, l);
            job.FNothingReadReason = UnreadCellMessage(job);
            return;
        }
        if (i >= 3) cell[i] *= CifDegToRad;
        g.AddSourceLine(l, list);
    }

    ReadSymOps(job, g, list, begline, lastline);

    // Atom sites.
    const int zhead = list.FindCutten("_atom_site_fract_z", begline, lastline);
    TSiteColumns cols;
    if (zhead < 0 || !FindSiteColumns(list, zhead, begline, cols)) {
        job.FNothingReadReason = "The data block has no atom-site loop with fractional coordinates.";
        return;
    }
    // Kept beside CIFUniqueatoms, which gets types and positions only: the captions stored here
    // are what ReadStructParams compares the labels with.
    TAdvMolData unique;
    auto props = std::make_unique<TCIFAtomsPropsRec>();
    bool anyocc = false, anygroup = false;
    bool started = false;
    // Starts right after the z header, so further headers may come first; they are passed over
    // until a row has been seen. From then on the first line that is neither a row nor a damaged
    // one ends the loop.
    for (int l = zhead + 1; l <= lastline; ++l) {
        const std::string_view line = list.LineView(l);
        const bool damaged = !IsAtomRow(line, cols) && IsDamagedAtomRow(line, cols);
        if (!damaged && !IsAtomRow(line, cols)) {
            if (started) break;
            continue;
        }
        started = true;
        const auto w = SeekStrings(line);
        TVect pos;
        // Skipped before anything is stored, so the property lists stay parallel to the atoms.
        if (damaged || !TrySitePosition(w, cols, pos)) {
            NoteDamagedLine(job, list, l);
            continue;
        }
        const int elem = CifElement(Word(w, cols.elem, line));
        double occ = 0;
        bool hasocc = false;
        if (cols.occ >= 0 && static_cast<size_t>(cols.occ) < w.size()) {
            const std::string t = CutBrackets(w[static_cast<size_t>(cols.occ)]);
            // A "." or unreadable word counts as not given. HasOccs records that apart from the
            // number, so a printed 0 stays distinguishable.
            hasocc = t != "." && TryStrToFloatStd(t, occ);
        }
        int group = 0;
        bool hasgroup = false;
        if (cols.group >= 0 && static_cast<size_t>(cols.group) < w.size()) {
            const std::string t = CutBrackets(w[static_cast<size_t>(cols.group)]);
            hasgroup = t != "." && TryStrToIntStd(t, group);
        }
        unique.AddAtom(elem, pos);
        if (cols.label >= 0 && static_cast<size_t>(cols.label) < w.size())
            unique.FAtomsAddData[static_cast<size_t>(unique.FAtomsCount - 1)].SetCaption(w[static_cast<size_t>(cols.label)]);
        props->Occs.push_back(occ);
        props->HasOccs.push_back(hasocc);
        props->DisordGroups.push_back(group);
        props->HasDisordGroups.push_back(hasgroup);
        anyocc = anyocc || hasocc;
        anygroup = anygroup || hasgroup;
        g.AddSourceLine(l, list);
    }
    if (unique.FAtomsCount == 0) job.FSignificantReadError = true;

    // Crystal data: the expanded asymmetric unit in the cell.
    TAddCrystalData& c = *g.FAddCrystalData;
    // With no operations at all, the identity stands in, so that the expansion gives each unique
    // atom once.
    if (c.symops.empty()) {
        c.symops.assign(1, IdentitySymOp());
    }
    c.CIFUniqueatoms = std::make_unique<TMolData>();
    for (int i = 0; i < unique.FAtomsCount; ++i)
        c.CIFUniqueatoms->AddAtom(unique.FAtoms[static_cast<size_t>(i)].AtomType, unique.FAtoms[static_cast<size_t>(i)].Pos);
    if (anyocc || anygroup) {
        // A property no row gave is dropped whole, so its lists are either empty or as long as the
        // atoms.
        if (!anyocc) props->Occs.clear(), props->HasOccs.clear();
        if (!anygroup) props->DisordGroups.clear(), props->HasDisordGroups.clear();
        else props->DisordGroupsNames = "Disorder groups from .cif file";
        c.CIFUnAtomsProps = std::move(props);
    }
    g.DuplicateCrystData();
    g.FHasCrystalData = true;
    g.FCrystalData->fLatticeOrigin = TVect{0, 0, 0};
    g.FCrystalData->fhasabc = true;
    g.FCrystalData->fcellabc = TCrystABCParams{cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]};
    g.FCrystalData->CellABCChanged();
    // Operations that pack the cell denser than any solid are not a crystal's: the asymmetric
    // unit stays alone and the job is marked.
    const double sitedist = ReaderSettings.CutCoordsCifThreshold > 0 ? ReaderSettings.CutCoordsCifThreshold : 0.01;
    if (c.SymOpsCount() > 1 && RefuseDenseExpansion(job, job.DuplicatedSitesCount(sitedist), g.FCrystalData->fcellabc)) {
        c.symops.assign(1, IdentitySymOp());
        // Expanding again replaces the atoms made with the refused operations.
        g.DuplicateCrystData();
    }

    job.SetCroppedDuplicatedNormCoords(ReaderSettings.CutCoordsForCifFiles, ReaderSettings.CutCoordsCifThreshold);

    job.fname = first;
    g.Name = first;
    g.Description.Add("Lattice vectors:");
    for (const TVect& v : g.FCrystalData->flatticevects.vects) {
        g.Description.Add(Format("%.12f   %.12f   %.12f", {v.x, v.y, v.z}));
    }

    // The item stands alone or with its value ("?") on the line.
    const int special = list.FindCuttenFirst("_geom_special_details", begline, lastline);
    if (special >= 0) ReadStructParams(g, list, special, unique, lastline);

    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.AddReadErrorStringToName();
    job.AddReadErrorStringToMainGeometryName();
}

TFileKind CIFFileKind() {
    // One job per data block ("data_"); the only job is dropped when empty.
    const TJobSplitter split = [](TResultData& data, const TParserList& list, int begline, int lastline,
                                  TJobListReader reader) {
        // Splitting comes first because the reader looks for each tag across its whole range: two
        // blocks in one range would mix their data.
        SplitAtMarkerLines(data, list, begline, lastline, reader, {{"data_", 1}});
    };
    return {.kind = jftCIF, .extensions = {".cif"}, .jobReader = ReadFromCIFList, .split = split};
}
