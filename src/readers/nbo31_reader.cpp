#include "readers/nbo31_reader.h"

#include <filesystem>
#include <string_view>

#include "foundation/text_numbers.h"
#include "orbitals/basis_set.h"
#include "results/gamess_columns.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "orbitals/nbo_plot_files.h"
#include "results/job_splitting.h"

namespace nbo31read {

using gamtext::Ch;
using gamtext::Cols;

// Strict field (start, width): raises the conversion error for a text that is not a number.
double Field(std::string_view line, int beg, int width) { return StrToFloat(CuttenStringView(Cols(line, beg, width))); }

} // namespace nbo31read

void ReadFromNBO31List(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    using namespace nbo31read;
    TMainGeometry& mg = *job.fMainGeometry;
    mg.Name = "FILE31 (coordinates+basis set)";
    job.FRole = TJobRole::Structure;
    job.ftype = jtsingle;
    const int last = list.Count() - 1;
    const int h = list.FindCopyFromTo("Basis set information", 2, 0, last);
    if (h < 0) return;
    int col = 10;
    int first = -1;
    for (int l = h + 1; l <= h + 10 && l <= last && first < 0; ++l)
        if (Ch(list.LineView(l), 10) == '.') first = l;
    if (first < 0) {
        col = 13;
        for (int l = h + 1; l <= h + 10 && l <= last && first < 0; ++l)
            if (Ch(list.LineView(l), 13) == '.') first = l;
    }
    if (first < 0) return;
    int end = -1;
    for (int l = first + 1; l <= last; ++l)
        if (Ch(list.LineView(l), col) != '.') {
            end = l;
            break;
        }
    if (end < 0) return;
    for (int l = first; l < end; ++l) {
        const std::string_view s = list.LineView(l);
        job.fatoms.Add(StrToInt(CuttenStringView(Cols(s, 2, 4))));
        mg.Add({Field(s, 6, 14), Field(s, 20, 14), Field(s, 34, 14)});
        mg.AddSourceLine(l, list);
    }
    if (auto* basis = dynamic_cast<TBasisData*>(job.FBasisData.get())) basis->ReadFromNBOList(list, end);
    mg.Description.Add(list.LineView(0));
    mg.Description.Add(list.LineView(1));
    mg.WatchExisting();
    job.WatchCorrect();
    SanitizeJobAtoms(job);  // element numbers beyond the table become dummies before bonds are perceived
    job.UnderAssignCoords();
    job.SupplyBonds();
}

std::vector<std::string> NBOCompanionCandidates(const std::string& file31) {
    std::vector<std::string> r;
    for (const char* e : {"32", "33", "34", "35", "36", "37", "38", "39", "40", "41", "43", "44", "nbo"}) {
        std::filesystem::path p(file31);
        p.replace_extension(std::string(".") + e);
        std::error_code ec;
        if (p != std::filesystem::path(file31) && std::filesystem::is_regular_file(p, ec)) r.push_back(p.string());
    }
    return r;
}

TFileKind NBO31FileKind() {
    return {.kind = jftNBO31,
            .extensions = {".31"},
            .jobReader = ReadFromNBO31List,
            .split = ReadRangeKeep,
            .companions = {.label = "Supplementary NBO files:", .proposed = NBOCompanionCandidates},
            .companionReader = [](TResultData& data, const std::string& file) {
                int plotkind = 0;
                return AddNBOCubeFromFile(data, file, 0, plotkind);
            }};
}
