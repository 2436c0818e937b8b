/*
 * Reads and writes SD files, in which each record is a molecule with optional data items and ends
 * at a "$$$$" line. SDFFileKind cuts a file into records and hands each to ReadFromSDFList, which
 * looks for the connection table in V3000, V2000, bare column or loose word form. It then scans
 * the lines behind the table for an energy and one list of per-atom values, and attaches them once
 * the job is built. In the other direction SaveToSDFFormat picks structure, bonds, charge and
 * property from a loaded job, and SDFStrings turns them into the lines of one record. The per-atom
 * list is written in the layout the reader recognises.
 */
#include "readers/sdf_file.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/text_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/atom_lines.h"
#include "molecule/bond_types.h"
#include "molecule/connection_table.h"
#include "molecule/mol_data.h"
#include "molecule/work_molecule.h"
#include "readers/mdl_file.h"
#include "readers/mol_file_common.h"
#include "readers/molecule_writing.h"
#include "results/damaged_lines.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/reader_numbers.h"
#include "results/job_splitting.h"
#include "results/missing_structure.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace sdfread {

// The first atom line of a record without a counts-line marker: three "." and
// more than four words, three numbers, an element and an integer.
int FindFirstAtomLine(const TParserList& list, int begline, int lastline) {
    for (int l = begline; l <= lastline; ++l) {
        const std::string_view s = list.LineView(l);
        // Points are counted over the whole line, so an atom line with a fourth one, say in a
        // decimal charge column, does not qualify. "0.0 1.2 -0.5 C 0" passes: three points, five
        // words, and the types fit.
        if (CharsCountInString(s, '.') != 3) continue;
        const auto w = SeekStrings(s);
        if (w.size() <= 4) continue;
        double d = 0;
        int n = 0;
        // The value left in n is not used; both calls serve as tests of the word's type.
        if (TryStrToFloatStd(w[0], d) && TryStrToFloatStd(w[1], d) && TryStrToFloatStd(w[2], d) &&
            TryGetAtomCharge(w[3], n) && TryStrToIntStd(w[4], n))
            return l;
    }
    return -1;
}

// Atoms and bonds by words after the counts line (files without a V2000 marker).
int ReadLooseBlock(const TParserList& list, int countsline, int lastline, TMolData& mol, TMolfileBonds& bonds,
                   std::vector<int>& src) {
    // Only the atom count is taken from the counts line. The bonds carry on until a line no longer
    // looks like one, so a wrong bond count does no harm here.
    const auto cw = SeekStrings(list.LineView(countsline));
    const int natoms = cw.empty() ? 0 : StrToInt(cw[0]);
    int l = countsline + 1;
    for (int i = 0; i < natoms && l <= lastline; ++i, ++l) {
        const auto w = SeekStrings(list.LineView(l));
        // A line that is too short ends the atoms early. The bond loop then meets the same line
        // and stops there too, so the table ends at that line.
        if (w.size() < 4) break;
        AddMolfileAtom(mol, bonds, w[0], w[1], w[2], w[3], l, src);
    }
    for (; l <= lastline; ++l) {
        const auto w = SeekStrings(list.LineView(l));
        int a1 = 0;
        // A first word that is no integer, such as the "M" of "M  END" or the ">" of a data
        // header, marks the end of the bonds.
        if (!w.empty() && !TryStrToIntStd(w[0], a1)) break;
        if (w.size() < 4) break;
        int order = 1;
        // An unreadable order counts as a single bond; the assignment restores 1 whatever the
        // failed conversion left behind.
        if (!TryStrToIntStd(w[2], order)) order = 1;
        int a2 = 0;
        // Unlike a bad first word, a bad second atom number does not end the block: the line is
        // noted as damaged and the next bond is read.
        if (!TryStrToIntStd(w[1], a2)) {
            bonds.Damaged(l);
            continue;
        }
        bonds.Add(mol, a1, a2, GetBondTypeFromBondOrder(order));
        src.push_back(l);
    }
    // The first line that was not consumed, where the caller starts looking for data items.
    return l;
}

// A data header "> <name>" (blanks between them free) for the item name.
bool IsDataHeader(std::string_view s, std::string_view name) {
    if (s.empty() || s[0] != '>') return false;
    const std::string rest = CuttenString(s.substr(1));
    // For "energy" the rest must start with "<energy>": at least 6 + 2 characters, with ">" at
    // index 7. "<energy_kcal>" fails on that last test. Case matters, and text behind the bracket
    // is ignored.
    return rest.size() >= name.size() + 2 && rest[0] == '<' && rest.compare(1, name.size(), name) == 0 &&
           rest[name.size() + 1] == '>';
}

} // namespace sdfread

void ReadFromSDFList(TJobData& job, const TParserList& list, int begline, int lastline) {
    using namespace sdfread;
    job.Clear();
    // Taken before lastline is shortened below, so the span covers the full range given, including
    // the "$$$$" line.
    job.FSourceSpan = TSourceSpanRec{begline, lastline};
    job.ftype = jtsingle;
    // The record's own lines: up to its "$$$$" line.
    for (int l = begline; l <= lastline; ++l)
        if (list.LineView(l).rfind("$$$$", 0) == 0) {
            lastline = l - 1;
            break;
        }
    TMolData mol;
    TMolfileBonds bonds;
    std::vector<int> src;
    bool v3000 = false;
    // First line behind the connection table. It stays -1 when no table is found; the return for a
    // molecule without atoms then comes before the data scan could use it.
    int after = -1;
    const int counts = FindMolfileCountsLine(list, begline, lastline, v3000);
    if (counts >= 0 && v3000) {
        ReadV3000Block(list, counts, lastline, mol, bonds, src, after);
    } else if (counts >= 0) {
        after = ReadV2000Block(list, counts, lastline, mol, bonds, src);
    } else {
        // The search starts one line late so that a line above the first atom, which should be the
        // counts line, still lies inside the record.
        const int first = FindFirstAtomLine(list, begline + 1, lastline);
        // A counts line in columns (atoms 1-3, bonds 4-6, touching above 99) reads as V2000.
        int n = 0;
        // "100101" shows why columns are tried before words: columns 1-3 and 4-6 give 100 atoms
        // and 101 bonds, while as words it would be a single number.
        const std::string_view counts = first > begline ? list.LineView(first - 1) : std::string_view();
        if (first > begline && TryStrToInt(CuttenStringView(resnum::Columns(counts, 1, 3)), n) &&
            TryStrToInt(CuttenStringView(resnum::Columns(counts, 4, 6)), n))
            after = ReadV2000Block(list, first - 1, lastline, mol, bonds, src);
        else if (first > begline)
            after = ReadLooseBlock(list, first - 1, lastline, mol, bonds, src);
    }
    if (mol.AtomsCount() == 0) {
        // Damage is noted on the job first, because the reason below is made from that job.
        NoteMolfileDamage(job, list, bonds);
        job.FNothingReadReason = NoMolfileAtomsReason(job, "SD file");
        return;
    }
    const int natoms = mol.AtomsCount();
    // Data items after the connection table.
    int energyline = -1;
    double energy = 0;
    int propline = -1;
    for (int l = after; l <= lastline; ++l) {
        const std::string_view s = list.LineView(l);
        // The value stands on the line after the header, so a header on the last line is passed
        // over. With several readable energies the last one wins.
        if (IsDataHeader(s, "energy") && l < lastline) {
            double v = 0;
            if (TryStrToFloat(list.LineView(l + 1), v)) {
                energy = v;
                energyline = l + 1;
            }
        }
        // With 3 atoms, a line holding just "3" directly under a ">" line starts the list. The
        // first such line is kept, and l > after keeps the header line within the data part.
        int n = 0;
        // A count line of per-atom values follows its data header.
        if (propline < 0 && l > after && SeekStrings(s).size() == 1 && TryStrToIntStd(CuttenStringView(s), n) &&
            n == natoms && list.LineView(l - 1).rfind('>', 0) == 0)
            propline = l;
    }
    std::string name(CuttenStringView(list.LineView(begline)));
    // An empty title line gets a substitute here only; name itself stays empty, so no blank
    // description is added further down.
    FinishMolfileJob(job, mol, name.empty() ? std::string("SDF file") : name, list, src, bonds);
    TMainGeometry& mg = *job.fMainGeometry;
    if (energyline >= 0) {
        job.fEnergy = energy;
    }
    if (propline >= 0) {
        TDoubleArray values;
        for (int i = 0; i < natoms; ++i) {
            // Value i stands i + 1 lines below the count line, and its last word is taken, so "1
            // 0.12345" gives 0.12345. A missing or unreadable line gives 0, which keeps one value
            // for each atom.
            const int l = propline + 1 + i;
            double v = 0;
            if (l > lastline || !TryStrToFloat(LastString(list.LineView(l)), v)) v = 0;
            values.Add(v);
        }
        // The header line names the property: "> <charge>" becomes "charge" once the brackets are
        // blanked and the ends trimmed.
        std::string pname = ReplaceCharsInString(ReplaceCharsInString(list.LineView(propline - 1), '<', ' '), '>', ' ');
        mg.AddPropFromArray(CuttenString(pname), values);
    }
    if (!name.empty()) mg.Description.Add(name);
    if (energyline >= 0) mg.Name += " " + std::string(list.LineView(energyline));
    // The lower-case copy serves the comparisons only; the number is extracted from the title as
    // written.
    std::string lower = name;
    for (char& c : lower) c = LowerAsciiChar(c);
    double e = 0;
    if (lower.find("energy") != std::string::npos && TryExtractFValueFromString(name, false, e)) {
        // Converts to hartree, but only when the unit is the last word of the title: -627.5095
        // kcal/mol becomes -1. Without that unit the number is kept as it stands.
        if (LastString(lower) == "kcal/mol") e /= 627.5095;
        mg.FHasEnergy = true;
        mg.FEnergy = e;
    }
    for (int l = begline; l <= lastline; ++l)
        if (list.LineView(l).find("ConformerDegeneracy") != std::string_view::npos) mg.Description.Add(list.LineView(l));
}

TFileKind SDFFileKind() {
    // A record ends at its "$$$$" line; the next one starts on the line after it.
    const TJobSplitter split = [](TResultData& data, const TParserList& list, int begline, int lastline,
                                  TJobListReader reader) {
        // The container may already hold jobs, so the records of this call are counted from here;
        // a single record gets no group name.
        const int start = data.fjobscount;
        SplitRecords(data, list, AllLinesWith(list, "$$$$", 1, begline, lastline), begline, lastline, false, reader);
        if (data.fjobscount - start > 1) {
            data.FShowAsUpNode = true;
            data.fName = "SDF structures";
        }
    };
    return {.kind = jftSDF, .extensions = {".sdf"}, .jobReader = ReadFromSDFList, .split = split};
}

// Builds one complete record: three header lines, the table, "M  END", the optional per-atom item
// and the closing "$$$$". A null values pointer leaves the item out.
std::vector<std::string> SDFStrings(const TMolData& mol, const std::string& jobname, const std::string& propname,
                                    const std::vector<double>* values, std::optional<int> charge) {
    const TConnectionTable table = ConnectionTableOf(mol, charge);
    std::vector<std::string> l = {jobname, "", "Created by Quorvanta"};
    if (molwrite::FitsV2000(mol)) {
        // The counts end at columns 3 and 6, where the reader looks for them: 12 atoms and 11
        // bonds give " 12 11".
        std::string c = molwrite::EndAt("", std::to_string(mol.AtomsCount()), 3);
        c = molwrite::EndAt(c, std::to_string(table.BondsCount()), 6);
        l.push_back(c + "  0  0  0  0  0  0  0  0999 V2000");
        for (int i = 0; i < mol.AtomsCount(); ++i) l.push_back(molwrite::V2000AtomLine(mol, i));
        for (std::string& b : molwrite::V2000BondLines(mol, table)) l.push_back(std::move(b));
        for (std::string& q : molwrite::V2000ChargeLines(table)) l.push_back(std::move(q));
    } else {
        for (std::string& t : molwrite::V3000Table(mol, table)) l.push_back(std::move(t));
    }
    l.push_back("M  END");
    if (values) {
        l.push_back("> <" + propname + ">");
        // This count line is what makes ReadFromSDFList take the item for per-atom values; without
        // it the list would not be picked up again.
        l.push_back(std::to_string(mol.AtomsCount()));
        for (int i = 0; i < mol.AtomsCount(); ++i) {
            // Atoms beyond the end of a short list are written as 0, so the number of lines
            // matches the count above.
            const double v = static_cast<size_t>(i) < values->size() ? (*values)[static_cast<size_t>(i)] : 0.0;
            l.push_back(InsertDigitToStr(molwrite::EndAt("", std::to_string(i + 1), 4), FixedToStr(v, 5), 11));
        }
        l.push_back(""); // a data item ends with a blank line
    }
    l.push_back("$$$$");
    return l;
}

void SaveToSDFFile(const TMolData& mol, const std::string& filename, const std::string& jobname,
                   const std::string& propname, const std::vector<double>* values, std::optional<int> charge) {
    molwrite::Write(SDFStrings(mol, jobname, propname, values, charge), filename);
}

// Returns false when nothing is written. The reason goes to refusal if the caller passed one,
// except for a job number out of range, which leaves it untouched.
bool SaveToSDFFormat(const TResultData& data, const std::string& filename, int jobnum, bool saveprops, int propnum,
                     std::string* refusal) {
    if (jobnum < 0 || jobnum >= data.fjobscount) return false;
    TJobData* job = data.Job(jobnum);
    job->FinishLoad();
    TStepGeometry* g = job->GetMainGeometry();
    std::string why = MainStructureRefusal(*job);
    std::unique_ptr<TAdvMolData> mol;
    // The geometry pointer is followed only when the job gave no reason to refuse.
    if (why.empty()) {
        // The bonds the file gave, else those the distances give.
        mol.reset(g->FFileBonds ? g->GetMolData() : g->GetMolData_WithoutBonds());
        if (mol->AtomsCount() == 0) why = EmptyStructureText;
    }
    if (!why.empty()) {
        if (refusal) *refusal = why;
        return false;
    }
    // Has to come after the refusal check, since mol is null when the job was refused.
    if (!g->FFileBonds) mol->CountBonds(false, true, false);
    std::vector<double> values;
    std::string propname;
    // A property number out of range does not fail the save; the structure is written without the
    // item.
    const bool props = saveprops && propnum >= 0 && propnum < g->PropsCount();
    if (props) {
        const TAtomPropRec& p = g->FProps[static_cast<size_t>(propnum)];
        propname = p.name;
        values = p.values;
        // Pads with zeros or cuts, so that there is one value per atom.
        values.resize(static_cast<size_t>(mol->AtomsCount()), 0.0);
    }
    const std::optional<int> charge =
        job->FChargeMult ? std::optional<int>(job->FChargeMult->Charge) : std::nullopt;
    SaveToSDFFile(*mol, filename, job->fname, propname, props ? &values : nullptr, charge);
    return true;
}
