/*
 * Turns a large file of concatenated atom tables into a list of single-geometry jobs, one for each
 * unbroken run of atom lines. The file is read line by line in a single forward pass, and the
 * first line that is not an atom line closes the current run and stores its molecule. The source
 * text is attached to the structures only if the parser holds the whole file in memory. A separate
 * check on the first lines of a file recognises the format.
 */
#include "readers/empire_reader.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/chem_data.h"
#include "results/big_file_lines.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "results/file_kind_head.h"

namespace empire {

// The words are left in w for the caller, which takes the symbol and coordinates from them. A line
// with one of the listed characters is refused before it is split, so w then still holds the words
// of an earlier line.
bool IsAtomLine(std::string_view s, std::vector<std::string>& w) {
    if (s.find_first_of(":*/&%$#@!") != std::string_view::npos) return false;
    w = SeekStrings(s);
    return w.size() >= 4;
}

} // namespace empire

void AddMultXYZEmpireFromBigFile(TResultData& data, const std::string& filename, bool& showsource) {
    TBigFilesParser parser(filename, data.FSourceFileSize);
    const TParserList* whole = parser.ParserList();
    bool inrun = false, ended = false;
    std::int64_t runbeg = 0;
    TMolData mol;
    TDoubleArray values;
    std::vector<std::string> w;
    std::string s;
    for (std::int64_t l = 0; !ended; ++l) {
        if (!parser.GetStr(l, s)) {
            s.clear();
            ended = true; // the first failing fetch counts as one blank line
        }
        const bool atomline = !ended && empire::IsAtomLine(s, w);
        if (atomline) {
            if (!inrun) {
                inrun = true;
                runbeg = l;
                mol = TMolData();
                values.Clear();
            }
            mol.AddAtom(GetAtomCharge(w[0]), Vector(StrToFloat(w[1]), StrToFloat(w[2]), StrToFloat(w[3])));
            double v;
            // The fifth column is optional and may be missing on some atoms; the count is compared
            // when the run closes.
            if (w.size() >= 5 && TryStrToFloat(w[4], v)) values.Add(v);
            continue;
        }
        if (!inrun) continue;
        inrun = false;
        mol.CountBonds(false, true, false);
        TJobData* job = data.AddSimpleGeomJob(mol, "Structure " + std::to_string(data.fjobscount), true, false);
        if (whole) job->fMainGeometry->AddSourceLineStrip(*whole, static_cast<int>(runbeg), static_cast<int>(l - 1));
        // With 3 atoms but 2 values it is unknown which atom lacks one, so no property is added.
        if (values.fcount == mol.FAtomsCount) job->fMainGeometry->AddPropFromArray("5th column", values);
    }
    data.fName = "Empire multiple XYZ file";
    data.FShowAsUpNode = data.fjobscount > 1;
    data.FDoNotShowSource = whole == nullptr;
    showsource = !data.FDoNotShowSource;
}

bool XYZfileisMultyStructEmpire(const TFileHead& head) {
    for (int i = 1; i <= 2; ++i) {
        const std::string_view line = head.Line(i);
        if (line.find(':') == std::string_view::npos) continue;
        // The first line with a colon decides alone: it must have exactly two fields, and the next
        // line four numeric ones.
        return filetype_detail::Fields(line).size() == 2 && filetype_detail::NumericFieldCount(head.Line(i + 1)) == 4;
    }
    return false;
}

TFileKind EmpireFileKind() {
    return {.kind = jftMultXYZEmpire,
            .fileReader = [](TResultData& into, const std::string& file, const std::string&, const TTrajectoryFilter&,
                             bool& showsource) { AddMultXYZEmpireFromBigFile(into, file, showsource); }};
}
