#include "readers/mol2_reader.h"

#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "readers/mol_file_common.h"
#include "results/damaged_lines.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/job_splitting.h"
#include "results/result_data.h"

namespace mol2read {

bool LineHasAnyCase(std::string_view s, std::string_view what) {
    std::string low(s);
    for (char& c : low) c = LowerAsciiChar(c);
    return low.find(what) != std::string::npos;
}

// The element of an atom name ("C12", "Cl3", "HW1"): its first letter, with a second
// letter only when that is in lower case; -1 when it names none.
int ElementOfAtomName(const std::string& atomname) {
    if (atomname.empty() || !(atomname[0] >= 'A' && atomname[0] <= 'Z')) return -1;
    int res = 0;
    if (atomname.size() > 1 && atomname[1] >= 'a' && atomname[1] <= 'z' && TryGetAtomCharge(atomname.substr(0, 2), res))
        return res;
    return TryGetAtomCharge(atomname.substr(0, 1), res) ? res : -1;
}

// The element of a Tripos atom type ("C.ar", "N.pl3", "Du", "LP"). Types of other force
// fields are in lower case ("ca", "nb", "c3"): their element comes from the atom name.
int Mol2Element(const std::string& type, const std::string& atomname) {
    const std::string sym = type.substr(0, type.find('.'));
    int res = 0;
    const bool tripos = !sym.empty() && sym[0] >= 'A' && sym[0] <= 'Z';
    if (tripos && TryGetAtomCharge(sym, res)) return res;
    if (sym == "Du" || sym == "LP" || sym == "Any" || sym == "Hal" || sym == "Het" || sym == "Hev") return 0;
    res = ElementOfAtomName(atomname);
    if (res >= 0) return res;
    return MolfileElement(sym); // raises for an unknown type
}

bool TryMol2Element(const std::string& type, const std::string& atomname, int& element) {
    try {
        element = Mol2Element(type, atomname);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TBondType Mol2BondType(const std::string& t) {
    if (t == "2") return btDouble;
    if (t == "3") return btTriple;
    if (t == "ar") return btAromatic;
    return btSingle;
}

int NextRecordLine(const TParserList& list, int from, int lastline) {
    for (int l = from; l <= lastline; ++l)
        if (list.LineView(l).rfind("@<TRIPOS>", 0) == 0) return l;
    return lastline + 1;
}

// A record with "@<TRIPOS>ATOM" and "@<TRIPOS>BOND" sections.
void ReadTriposRecord(TJobData& job, const TParserList& list, int begline, int lastline, int atomhead) {
    TMolData mol;
    TMolfileBonds bonds;
    std::vector<int> src;
    std::unordered_map<int, int> byid;
    const int atomsend = NextRecordLine(list, atomhead + 1, lastline);
    for (int l = atomhead + 1; l < atomsend; ++l) {
        const auto w = SeekStrings(list.LineView(l));
        if (w.size() < 6) continue;
        int id = 0;
        TVect p;
        int element = 0;
        if (!TryFloatWords(w[2], w[3], w[4], p.x, p.y, p.z) || !TryMol2Element(w[5], w[1], element)) {
            bonds.Damaged(l);
            continue;
        }
        if (TryStrToIntStd(w[0], id)) byid.emplace(id, mol.AtomsCount() + 1);
        mol.AddAtom(element, p);
        src.push_back(l);
    }
    const int bondhead = list.FindCopyFromTo("@<TRIPOS>BOND", 1, atomsend, lastline);
    if (bondhead >= 0) {
        const int bondsend = NextRecordLine(list, bondhead + 1, lastline);
        auto atomof = [&](const std::string& word) {
            const auto it = byid.find(StrToInt(word));
            return it != byid.end() ? it->second : -1;
        };
        for (int l = bondhead + 1; l < bondsend; ++l) {
            const auto w = SeekStrings(list.LineView(l));
            if (w.size() < 4) continue;
            int n = 0;
            if (!TryStrToIntStd(w[1], n) || !TryStrToIntStd(w[2], n)) {
                bonds.Damaged(l);
                continue;
            }
            bonds.Add(mol, atomof(w[1]), atomof(w[2]), Mol2BondType(w[3]));
            src.push_back(l);
        }
    }
    if (mol.AtomsCount() == 0) {
        NoteMolfileDamage(job, list, bonds);
        job.FNothingReadReason = NoMolfileAtomsReason(job, "mol2 file");
        return;
    }
    const int molhead = list.FindCopyFromTo("@<TRIPOS>MOLECULE", 1, begline, atomhead);
    std::string name = molhead >= 0 ? CuttenString(list.LineView(molhead + 1)) : std::string();
    if (name.empty() || name.rfind("@<TRIPOS>", 0) == 0) name = "mol file";
    FinishMolfileJob(job, mol, name, list, src, bonds);
    if (bondhead < 0) {
        job.SupplyBonds();
        job.fMainGeometry->DublicateBriefBonds();
    }
}

// A loose text: six-word atom lines with three "." after a line naming atoms.
void ReadLooseMol2(TJobData& job, const TParserList& list, int begline, int lastline) {
    int first = -1;
    for (int l = begline + 1; l <= lastline && first < 0; ++l) {
        const std::string_view s = list.LineView(l);
        if (CharsCountInString(s, '.') == 3 && SeekStrings(s).size() == 6 &&
            LineHasAnyCase(list.LineView(l - 1), "atom"))
            first = l;
    }
    if (first < 0) return;
    TMainGeometry& mg = *job.fMainGeometry;
    int l = first;
    for (; l <= lastline && CharsCountInString(list.LineView(l), '.') > 0; ++l) {
        const auto w = SeekStrings(list.LineView(l));
        if (w.size() < 6) break;
        job.fatoms.Add(MolfileElement(w[5]));
        mg.Add(TVect{StrToFloat(w[2]), StrToFloat(w[3]), StrToFloat(w[4])});
        mg.AddSourceLine(l, list);
    }
    bool hasbonds = false;
    int b = -1;
    for (int k = l - 1; k < lastline && b < 0; ++k)
        if (LineHasAnyCase(list.LineView(k), "bond") && SeekStrings(list.LineView(k + 1)).size() == 4) b = k + 1;
    for (; b >= 0 && b <= lastline; ++b) {
        const auto w = SeekStrings(list.LineView(b));
        if (w.size() != 4) break;
        hasbonds = true;
        AddAtomTableBond(job, list, b, StrToInt(w[1]), StrToInt(w[2]));
    }
    FinishAtomTableJob(job, hasbonds);
}

} // namespace mol2read

void ReadMDLMol2(TJobData& job, const TParserList& list, int begline, int lastline) {
    const int atomhead = list.FindCopyFromTo("@<TRIPOS>ATOM", 1, begline, lastline);
    if (atomhead >= 0)
        mol2read::ReadTriposRecord(job, list, begline, lastline, atomhead);
    else
        mol2read::ReadLooseMol2(job, list, begline, lastline);
}

namespace {

std::optional<TJobFileType> Mol2ByName(const TFileToRecognise& file) {
    return file.Ext() == ".mol2" ? std::optional(jftMDLMol2) : std::nullopt;
}

} // namespace

TFileKind Mol2FileKind() {
    // One job per "@<TRIPOS>MOLECULE" record, as for SD files.
    const TJobSplitter split = [](TResultData& data, const TParserList& list, int begline, int lastline,
                                  TJobListReader reader) {
        const int start = data.fjobscount;
        auto heads = AllLinesWith(list, "@<TRIPOS>MOLECULE", 1, begline, lastline);
        if (heads.empty()) {
            data.ReadNewJob(reader, list, begline, lastline);
            DropOnlyEmptyJob(data, start);
            return;
        }
        SplitRecords(data, list, heads, begline, lastline, true, reader);
        if (data.fjobscount - start > 1) {
            data.FShowAsUpNode = true;
            data.fName = "mol2 structures";
        }
    };
    return {.kind = jftMDLMol2, .recognition = {{3100, Mol2ByName, {".mol2"}}}, .jobReader = ReadMDLMol2, .split = split};
}
