#include "readers/crystal_cell_reader.h"

#include <string>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/damaged_lines.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/job_splitting.h"

namespace crystcellread {

// A lattice vector; false when the line holds fewer than three numbers.
bool TryThreeWords(std::string_view line, TVect& v) {
    const auto w = SeekStrings(line);
    return w.size() >= 3 && TryFloatWords(w[0], w[1], w[2], v.x, v.y, v.z);
}

// An atom line: atomic number, x, y, z; false when one of them does not convert.
bool TryAtomLine(std::string_view line, int& z, TVect& p) {
    const auto w = SeekStrings(line);
    return w.size() >= 4 && TryStrToIntStd(w[0], z) && TryFloatWords(w[1], w[2], w[3], p.x, p.y, p.z);
}

} // namespace crystcellread

int CrystalConventionalAtomicNumber(int n) { return n >= 100 ? n % 100 : n; }

void ReadCrystCellFromList(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    using namespace crystcellread;
    TMainGeometry& g = *job.fMainGeometry;
    job.fname = "Crystal cell";
    job.ftype = jtsingle;
    if (list.Count() < 5) {
        job.FNothingReadReason = "The crystal cell file is shorter than its lattice vectors.";
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!TryThreeWords(list.LineView(1 + i), g.FCrystalData->flatticevects.vects[static_cast<size_t>(i)])) {
            NoteDamagedLine(job, list, 1 + i);
            job.FNothingReadReason = UnreadCellMessage(job);
            return;
        }
        job.AddSourceLine(list, 1 + i);
    }
    g.FHasCrystalData = true;
    g.FCrystalData->flatticevectscount = 3;
    // Line 5 counts the symmetry operators, four lines each; the atom count follows them.
    int nops = 1;
    if (!TryStrToInt(CuttenStringView(list.LineView(4)), nops) || nops < 0 || nops > 1000) nops = 1;
    const int countline = 5 + 4 * nops;
    const int n = StrToInt(CuttenString(list.LineView(countline)));
    g.AddSourceLine(countline, list);
    if (n < 0 || countline + n >= list.Count())
        throw EQuorvantaError("The crystal cell file ends before its " + std::to_string(n) + " atoms.");
    for (int i = 0; i < n; ++i) {
        const int l = countline + 1 + i;
        int z = 0;
        TVect p;
        if (!TryAtomLine(list.LineView(l), z, p)) {
            NoteDamagedLine(job, list, l); // passed over, the other atoms are read
            continue;
        }
        job.fatoms.Add(job.ElementOrDummy(CrystalConventionalAtomicNumber(z)));
        g.Add(p);
        g.AddSourceLine(l, list);
    }
    g.WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.AddReadErrorStringToName();
}

TFileKind CrystalCellFileKind() {
    return {.kind = jftCrystalCell, .extensions = {".opt"}, .jobReader = ReadCrystCellFromList};
}
