/*
 * Reads MDL molfiles into a job and writes molecules as V2000 or V3000 text. ReadMDL and
 * ReadMDL3000 fill a TMolData, a TMolfileBonds and a list of source lines side by side and hand
 * them to FinishMolfileJob, while ReadMDLMol puts atoms and coordinates straight into the job.
 * Bond lines whose atom numbers cannot be read are noted as damaged in the bonds object and
 * reading goes on. On the writing side a connection table decides which bonds and charges appear,
 * and V2000 gives way to V3000 when the molecule is too large.
 */
#include "readers/mdl_file.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "foundation/text_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/atom_lines.h"
#include "molecule/bond_types.h"
#include "molecule/chem_data.h"
#include "molecule/connection_table.h"
#include "molecule/mol_data.h"
#include "readers/mol_file_common.h"
#include "readers/molecule_writing.h"
#include "results/damaged_lines.h"
#include "results/job_data.h"
#include "results/load_messages.h"
#include "results/parser_list.h"
#include "results/reader_numbers.h"
#include "results/file_kind_head.h"

namespace mdlread {

using resnum::Columns;

int ColumnsInt(std::string_view line, int beg, int last) { return StrToInt(CuttenStringView(Columns(line, beg, last))); }

bool IsIntWord(const std::string& w) {
    int v = 0;
    return TryStrToIntStd(w, v);
}

// The text of a V3000 line after "M  V30 ", with continuation lines ("-" at the end) joined.
std::string V30Text(const TParserList& list, int& l, int lastline) {
    // The first line keeps its "M  V30 " prefix, so callers find "M" and "V30" in words 0 and 1
    // and the data from word 2 on.
    std::string s(list.LineView(l));
    while (!s.empty() && IsBlankChar(s.back())) s.pop_back();
    while (!s.empty() && s.back() == '-' && l < lastline) {
        s.pop_back();
        // l is the caller's loop variable: it ends on the last line joined, so the caller's own
        // ++l goes on behind the continuation.
        ++l;
        std::string_view next = list.LineView(l);
        s += next.size() > 7 ? next.substr(7) : std::string_view();
        while (!s.empty() && IsBlankChar(s.back())) s.pop_back();
    }
    return s;
}

// The molecule's name: the header's first line, or its second when the first is blank
// (the program's own files leave the first line empty).
std::string MolfileName(const TParserList& list, int begline) {
    const std::string first = CuttenString(list.LineView(begline));
    return first.empty() ? std::string(list.LineView(begline + 1)) : first;
}

} // namespace mdlread

int FindMolfileCountsLine(const TParserList& list, int begline, int lastline, bool& v3000) {
    // At most six lines are looked at. When none matches, v3000 stays as the caller set it.
    const int to = std::min(lastline, begline + 5);
    for (int l = begline; l <= to; ++l) {
        std::string_view s = list.LineView(l);
        if (s.find("V2000") != std::string_view::npos) {
            v3000 = false;
            return l;
        }
        if (s.find("V3000") != std::string_view::npos) {
            v3000 = true;
            return l;
        }
    }
    return -1;
}

int ReadV2000Block(const TParserList& list, int countsline, int lastline, TMolData& mol, TMolfileBonds& bonds,
                   std::vector<int>& sourcelines) {
    using namespace mdlread;
    // Fields are cut by column, not by blanks, because three-digit numbers may touch: "100101  1"
    // is a bond of order 1 between atoms 100 and 101.
    const std::string_view counts = list.LineView(countsline);
    const int natoms = ColumnsInt(counts, 1, 3);
    int nbonds = 0;
    // An unreadable bond count becomes 0, so the atoms are still read and the bond loop is passed
    // over.
    if (!TryStrToInt(CuttenStringView(Columns(counts, 4, 6)), nbonds)) nbonds = 0;
    int l = countsline + 1;
    for (int i = 0; i < natoms && l <= lastline; ++i, ++l) {
        const std::string_view s = list.LineView(l);
        // Stops an atom count that is too high. l stays on "M  END", which then ends the bond loop
        // at once.
        if (s.rfind("M  END", 0) == 0) break;
        AddMolfileAtom(mol, bonds, Columns(s, 1, 10), Columns(s, 11, 20), Columns(s, 21, 30), Columns(s, 32, 34), l,
                       sourcelines);
    }
    for (int i = 0; i < nbonds && l <= lastline; ++i, ++l) {
        const std::string_view s = list.LineView(l);
        // Property lines start with "M  ", so a bond count that is too high does not read them as
        // bonds.
        if (s.rfind("M  ", 0) == 0) break;
        int order = 1;
        if (!TryStrToInt(CuttenStringView(Columns(s, 7, 9)), order)) order = 1;
        int a1 = 0, a2 = 0;
        if (!TryStrToInt(CuttenStringView(Columns(s, 1, 3)), a1) || !TryStrToInt(CuttenStringView(Columns(s, 4, 6)), a2)) {
            bonds.Damaged(l);
            continue;
        }
        bonds.Add(mol, a1, a2, GetBondTypeFromBondOrder(order));
        sourcelines.push_back(l);
    }
    ApplyMolfileAliases(list, l, lastline, mol, bonds);
    return l;
}

// Finds the sections by their BEGIN and END lines, not by the counts line. A missing END lets a
// section run to lastline, and a table without "BEGIN BOND" still counts as read.
bool ReadV3000Block(const TParserList& list, int begline, int lastline, TMolData& mol, TMolfileBonds& bonds,
                    std::vector<int>& sourcelines, int& endline) {
    using namespace mdlread;
    endline = begline;
    const int head = list.FindCopyFromTo("BEGIN ATOM", 8, begline, lastline);
    if (head < 0) return false;
    int atomsend = list.FindCopyFromTo("END", 8, head + 1, lastline);
    if (atomsend < 0) atomsend = lastline + 1;
    // Atoms are named by their index word; bonds refer to it.
    std::unordered_map<int, int> byindex;
    for (int l = head + 1; l < atomsend; ++l) {
        // V30Text may move l on, so the first line of a continued entry is kept for the damage
        // note and the source lines.
        const int first = l;
        const auto w = SeekStrings(V30Text(list, l, atomsend - 1));
        // The words are M, V30, index, element, x, y, z; a shorter line is passed over without a
        // damage note.
        if (w.size() < 7) continue;
        int idx = 0;
        TVect p;
        int element = 0;
        if (!TryFloatWords(w[4], w[5], w[6], p.x, p.y, p.z) || !TryMolfileElement(w[3], element)) {
            bonds.Damaged(first);
            continue;
        }
        // The value is the atom's 1-based place in mol, taken before AddAtom raises the count: if
        // the first two atoms have file indices 10 and 20, they map to 1 and 2. For a repeated
        // index emplace keeps the first atom. An atom with an unreadable index is still added, but
        // no bond can find it.
        if (TryStrToIntStd(w[2], idx)) byindex.emplace(idx, mol.AtomsCount() + 1);
        mol.AddAtom(element, p);
        bonds.FLabels.push_back(w[3]);
        sourcelines.push_back(first);
    }
    endline = atomsend + 1;
    const int bhead = list.FindCopyFromTo("BEGIN BOND", 8, std::min(atomsend, lastline), lastline);
    if (bhead < 0) return true;
    int bondsend = list.FindCopyFromTo("END", 8, bhead + 1, lastline);
    if (bondsend < 0) bondsend = lastline + 1;
    // Gives -1 for an index that no atom carries, such as that of an atom line skipped as damaged.
    auto atomof = [&](const std::string& word) {
        const auto it = byindex.find(StrToInt(word));
        return it != byindex.end() ? it->second : -1;
    };
    for (int l = bhead + 1; l < bondsend; ++l) {
        const int first = l;
        const auto w = SeekStrings(V30Text(list, l, bondsend - 1));
        if (w.size() < 6) continue;
        int order = 1;
        if (!TryStrToIntStd(w[3], order)) order = 1;
        int n = 0;
        // n is only a probe: both words must be integers before atomof converts them with
        // StrToInt.
        if (!TryStrToIntStd(w[4], n) || !TryStrToIntStd(w[5], n)) {
            bonds.Damaged(first);
            continue;
        }
        // Orders other than 2 and 3, an aromatic 4 among them, become single bonds here.
        bonds.Add(mol, atomof(w[4]), atomof(w[5]), order == 2 ? btDouble : order == 3 ? btTriple : btSingle);
        sourcelines.push_back(first);
    }
    endline = bondsend + 1;
    return true;
}

// The marker on the counts line chooses the block reader. The result of ReadV3000Block needs no
// test of its own: false leaves mol without atoms, which the check at the end catches.
void ReadMDL(TJobData& job, const TParserList& list, int begline, int lastline) {
    using namespace mdlread;
    TMolData mol;
    TMolfileBonds bonds;
    std::vector<int> src;
    bool v3000 = false;
    const int counts = FindMolfileCountsLine(list, begline, lastline, v3000);
    if (counts >= 0 && v3000) {
        int end = 0;
        ReadV3000Block(list, counts, lastline, mol, bonds, src, end);
    } else if (counts >= 0) {
        ReadV2000Block(list, counts, lastline, mol, bonds, src);
    } else {
        // Without a counts line: atom lines of 16 words, then bonds in fixed columns.
        bool inbonds = false;
        for (int l = begline + 2; l <= lastline; ++l) {
            const std::string_view s = list.LineView(l);
            if (!inbonds) {
                const auto w = SeekStrings(s);
                if (w.size() == 16) {
                    AddMolfileAtom(mol, bonds, w[0], w[1], w[2], w[3], l, src);
                    continue;
                }
                // Lines before the first atom are passed over. After it, the first line without 16
                // words switches to bonds and is itself read as a bond below.
                if (mol.AtomsCount() == 0) continue;
                inbonds = true;
            }
            int a1 = 0;
            // A first atom number that is no integer ends the bond block, while a bad second one
            // only marks its line as damaged.
            if (!TryStrToIntStd(CuttenStringView(Columns(s, 1, 3)), a1)) break;
            int order = 1;
            if (!TryStrToInt(CuttenStringView(Columns(s, 7, 9)), order)) order = 1;
            int a2 = 0;
            if (!TryStrToInt(CuttenStringView(Columns(s, 4, 6)), a2)) {
                bonds.Damaged(l);
                continue;
            }
            bonds.Add(mol, a1, a2, GetBondTypeFromBondOrder(order));
            src.push_back(l);
        }
    }
    if (mol.AtomsCount() == 0) {
        NoteMolfileDamage(job, list, bonds);
        job.FNothingReadReason = NoMolfileAtomsReason(job, "molfile");
        return;
    }
    FinishMolfileJob(job, mol, MolfileName(list, begline), list, src, bonds);
}

void ReadMDL3000(TJobData& job, const TParserList& list, int begline, int lastline) {
    using namespace mdlread;
    TMolData mol;
    TMolfileBonds bonds;
    std::vector<int> src;
    int end = 0;
    if (!ReadV3000Block(list, begline, lastline, mol, bonds, src, end) || mol.AtomsCount() == 0) {
        NoteMolfileDamage(job, list, bonds);
        return;
    }
    FinishMolfileJob(job, mol, MolfileName(list, begline), list, src, bonds);
}

// Reads blank-separated tables. The atoms start at the first line with exactly three points and
// more than six words, and end at a line without a point or with fewer than four words. The bonds
// start at the next line of exactly seven words and end at the first line of another length.
// Without an atom line the job is left untouched.
void ReadMDLMol(TJobData& job, const TParserList& list, int begline, int lastline) {
    using namespace mdlread;
    int first = -1;
    for (int l = begline; l <= lastline && first < 0; ++l) {
        const std::string_view s = list.LineView(l);
        if (CharsCountInString(s, '.') == 3 && SeekStrings(s).size() > 6) first = l;
    }
    if (first < 0) return;
    TMainGeometry& mg = *job.fMainGeometry;
    std::vector<std::string> dummies;
    int l = first;
    for (; l <= lastline && CharsCountInString(list.LineView(l), '.') > 0; ++l) {
        const auto w = SeekStrings(list.LineView(l));
        if (w.size() < 4) break;
        job.fatoms.Add(MolfileElement(w[3]));
        // An atom that came out as element 0 keeps its place in the list, so the atom numbers of
        // the bond table still fit; its label goes to NoteDummyAtoms.
        if (job.fatoms.GetItem(job.fatoms.fcount - 1) == 0) dummies.push_back(w[3]);
        mg.Add(TVect{StrToFloat(w[0]), StrToFloat(w[1]), StrToFloat(w[2])});
        mg.AddSourceLine(l, list);
    }
    bool hasbonds = false;
    while (l <= lastline && SeekStrings(list.LineView(l)).size() != 7) ++l;
    for (; l <= lastline; ++l) {
        const auto w = SeekStrings(list.LineView(l));
        if (w.size() != 7) break;
        hasbonds = true;
        AddAtomTableBond(job, list, l, StrToInt(w[0]), StrToInt(w[1]));
    }
    FinishAtomTableJob(job, hasbonds);
    NoteDummyAtoms(job, dummies);
}

bool FileIsMDL3000Mol(const TFileHead& head) { return filetype_detail::HeadHoldsAt(head, {{"BEGIN", 8}}, 0, 8); }

bool FileIsMDLMol(const TFileHead& head) {
    using namespace filetype_detail;
    // Index of the last line tested, so up to 21 lines; an empty head gives -1 and the loop does
    // not run.
    const int last = std::min(20, head.Count() - 1);
    for (int i = 0; i <= last; ++i) {
        const auto f = Fields(head.Line(i));
        // Eight fields are required though only seven are examined: "0.0 0.0 0.0 C 0 0 0 0"
        // passes, and the same line with one 0 fewer does not.
        if (f.size() < 8) continue;
        if (IsNumericField(f[0]) && IsNumericField(f[1]) && IsNumericField(f[2]) &&
            IsElementField(f[3]) && IsIntegerField(f[4]) && IsIntegerField(f[5]) &&
            IsIntegerField(f[6]))
            return true;
    }
    return false;
}

namespace {

bool IsMolName(const TFileToRecognise& file) { return file.Ext() == ".mol" || file.Ext() == ".mdl"; }

std::optional<TJobFileType> Mdl3000ByContent(const TFileToRecognise& file) {
    if (!IsMolName(file) || !FileIsMDL3000Mol(*file.Head())) return std::nullopt;
    return jftMDL3000;
}

// A V2000 connection table is read by its counts line.
std::optional<TJobFileType> MdlV2000ByContent(const TFileToRecognise& file) {
    if (!IsMolName(file) || filetype_detail::HeadFindAnywhere(*file.Head(), "V2000", 0, 5) < 0) return std::nullopt;
    return jftMDL;
}

std::optional<TJobFileType> MdlMolByContent(const TFileToRecognise& file) {
    if (!IsMolName(file) || !FileIsMDLMol(*file.Head())) return std::nullopt;
    return jftMDLMol;
}

// A ".mol" file that no signature claims.
std::optional<TJobFileType> MdlByNameAlone(const TFileToRecognise& file) {
    return IsMolName(file) ? std::optional(jftMDL) : std::nullopt;
}

} // namespace

// Two ways lead to this kind: the "V2000" marker, or the extension alone. A file taken by its
// extension may have a V3000 table or no counts line, so ReadMDL has to cope with both.
TFileKind MDLFileKind() {
    return {.kind = jftMDL,
            .recognition = {{3020, MdlV2000ByContent}, {7400, MdlByNameAlone, {".mol", ".mdl"}}},
            .jobReader = ReadMDL};
}

TFileKind MDL3000FileKind() {
    return {.kind = jftMDL3000, .recognition = {{3010, Mdl3000ByContent}}, .jobReader = ReadMDL3000};
}

TFileKind MDLMolFileKind() {
    return {.kind = jftMDLMol, .recognition = {{3030, MdlMolByContent}}, .jobReader = ReadMDLMol};
}

namespace molwrite {

// The decimal points stand in columns 6, 16 and 26, so with four decimals each coordinate ends its
// ten-column field: 1.5 fills columns 5 to 10 as "1.5000". The symbol starts in column 32. The
// charge field stays 0 because charges go into separate "M  CHG" lines.
std::string V2000AtomLine(const TMolData& mol, int i) {
    const TVect& p = mol.Atom(i).Pos;
    std::string s = InsertDigitToStr("", FixedToStr(p.x, 4), 6);
    s = InsertDigitToStr(s, FixedToStr(p.y, 4), 16);
    s = InsertDigitToStr(s, FixedToStr(p.z, 4), 26);
    s = PadTo(s, 31) + AtomTypeName(mol.Atom(i).AtomType);
    s = PadTo(s, 35);
    return s + "0  0  0  0  0  0  0  0  0  0  0  0";
}

// Atom numbers count from 0 in the molecule and from 1 in the file: atoms 0 and 11 with order 2
// give "  1 12  2" before the zeros.
std::string V2000BondLine(const TMolData& mol, int b, int order) {
    const auto& r = mol.Bond(b);
    std::string s = EndAt("", std::to_string(r.atom1 + 1), 3);
    s = EndAt(s, std::to_string(r.atom2 + 1), 6);
    s = EndAt(s, std::to_string(order), 9);
    return s + "  0  0  0  0";
}

std::vector<std::string> V2000BondLines(const TMolData& mol, const TConnectionTable& table) {
    std::vector<std::string> l;
    // orders runs parallel to the molecule's bonds, so b indexes both; a bond of order 0 gets no
    // line.
    for (int b = 0; b < mol.BondsCount(); ++b)
        if (const int order = table.orders[static_cast<size_t>(b)]; order > 0) l.push_back(V2000BondLine(mol, b, order));
    return l;
}

std::vector<std::string> V2000ChargeLines(const TConnectionTable& table) {
    std::vector<std::pair<int, int>> charged;
    for (size_t a = 0; a < table.charges.size(); ++a)
        if (table.charges[a] != 0) charged.push_back({static_cast<int>(a) + 1, table.charges[a]});
    std::vector<std::string> l;
    // At most eight atoms a line.
    for (size_t first = 0; first < charged.size(); first += 8) {
        // The number of pairs on this line comes first, then atom and charge in four columns each.
        // Charges 0, 1, -1 give "M  CHG  2   2   1   3  -1", and ten charged atoms give lines of
        // eight and two.
        const size_t n = std::min<size_t>(8, charged.size() - first);
        std::string s = EndAt("M  CHG", std::to_string(n), 9);
        for (size_t k = first; k < first + n; ++k) {
            s = EndAt(s, std::to_string(charged[k].first), static_cast<int>(s.size()) + 4);
            s = EndAt(s, std::to_string(charged[k].second), static_cast<int>(s.size()) + 4);
        }
        l.push_back(s);
    }
    return l;
}

} // namespace molwrite

std::vector<std::string> MDLStrings(const TMolData& mol, std::optional<int> charge) {
    if (!molwrite::FitsV2000(mol)) return MDL3000Strings(mol, charge);
    const TConnectionTable table = ConnectionTableOf(mol, charge);
    // Since the first line is empty, MolfileName takes the second, with the formula, when the file
    // is read back.
    std::vector<std::string> l = {"", mol.GetHillFormula() + " - Quorvanta", ""};
    std::string c = molwrite::EndAt("", std::to_string(mol.AtomsCount()), 3);
    // Taken from the table and not from mol.BondsCount(), because bonds of order 0 are not written
    // and the count must match the bond lines.
    c = molwrite::EndAt(c, std::to_string(table.BondsCount()), 6);
    c = molwrite::EndAt(c, "0", 9);
    l.push_back(c + "  0  0  0  0  0  0  0  1 V2000");
    for (int i = 0; i < mol.AtomsCount(); ++i) l.push_back(molwrite::V2000AtomLine(mol, i));
    for (std::string& b : molwrite::V2000BondLines(mol, table)) l.push_back(std::move(b));
    for (std::string& q : molwrite::V2000ChargeLines(table)) l.push_back(std::move(q));
    l.push_back("M  END");
    return l;
}

namespace molwrite {

bool FitsV2000(const TMolData& mol) { return mol.AtomsCount() <= 999 && mol.GetRealBondsCount() <= 999; }

std::vector<std::string> V3000Table(const TMolData& mol, const TConnectionTable& table) {
    std::vector<std::string> l = {"  0  0  0  0  0  0  0  0  0  0999 V3000", "M  V30 BEGIN CTAB"};
    std::string c = Field("M  V30 COUNTS", std::to_string(mol.AtomsCount()), 16);
    c = Field(c, std::to_string(table.BondsCount()), 19);
    c = Field(c, "0", 21);
    l.push_back(c + " 0 0");
    l.push_back("M  V30 BEGIN ATOM");
    for (int i = 0; i < mol.AtomsCount(); ++i) {
        const TVect& p = mol.Atom(i).Pos;
        const int charge = table.charges[static_cast<size_t>(i)];
        l.push_back("M  V30 " + std::to_string(i + 1) + " " + AtomTypeName(mol.Atom(i).AtomType) + " " +
                    FixedToStr(p.x, 4) + " " + FixedToStr(p.y, 4) + " " + FixedToStr(p.z, 4) + " 0" +
                    (charge != 0 ? " CHG=" + std::to_string(charge) : std::string()));
    }
    l.push_back("M  V30 END ATOM");
    l.push_back("M  V30 BEGIN BOND");
    for (int b = 0; b < mol.BondsCount(); ++b) {
        const int order = table.orders[static_cast<size_t>(b)];
        // Skipped bonds leave gaps in the written bond indices, as b + 1 still counts them: with
        // the second of three left out, the lines carry 1 and 3. ReadV3000Block does not use this
        // index.
        if (order == 0) continue;
        const auto& r = mol.Bond(b);
        l.push_back("M  V30 " + std::to_string(b + 1) + " " + std::to_string(order) + " " +
                    std::to_string(r.atom1 + 1) + " " + std::to_string(r.atom2 + 1));
    }
    l.push_back("M  V30 END BOND");
    l.push_back("M  V30 END CTAB");
    return l;
}

} // namespace molwrite

std::vector<std::string> MDL3000Strings(const TMolData& mol, std::optional<int> charge) {
    std::vector<std::string> l = {"", mol.GetHillFormula() + " - Quorvanta", ""};
    for (std::string& t : molwrite::V3000Table(mol, ConnectionTableOf(mol, charge))) l.push_back(std::move(t));
    l.push_back("M  END");
    return l;
}

// MDLStrings may change the format, so a file saved here holds a V3000 table when the molecule
// does not fit V2000.
void SaveToMDLFile(const TMolData& mol, const std::string& filename, std::optional<int> charge) {
    molwrite::Write(MDLStrings(mol, charge), filename);
}
void SaveToMDL3000File(const TMolData& mol, const std::string& filename, std::optional<int> charge) {
    molwrite::Write(MDL3000Strings(mol, charge), filename);
}
