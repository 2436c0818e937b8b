#include "readers/crystal_cell_reader.h"

#include <string>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/job_data.h"
#include "results/parser_list.h"

namespace crystcellread {

TVect ThreeWords(std::string_view line) {
    const auto w = SeekStrings(line);
    if (w.size() < 3) throw EQuorvantaError("Invalid line (" + std::string(CuttenStringView(line)) + ").");
    return TVect{FreeStrToFloat(w[0]), FreeStrToFloat(w[1]), FreeStrToFloat(w[2])};
}

} // namespace crystcellread

int CrystalConventionalAtomicNumber(int n) { return n >= 100 ? n % 100 : n; }

void ReadCrystCellFromList(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    using crystcellread::ThreeWords;
    TMainGeometry& g = *job.fMainGeometry;
    job.fname = "Crystal cell";
    job.ftype = jtsingle;
    if (list.Count() < 5) {
        job.FNothingReadReason = "The crystal cell file is shorter than its lattice vectors.";
        return;
    }
    for (int i = 0; i < 3; ++i) {
        g.FCrystalData.flatticevects.vects[static_cast<size_t>(i)] = ThreeWords(list.LineView(1 + i));
        job.AddSourceLine(list, 1 + i);
    }
    g.FHasCrystalData = true;
    g.FCrystalData.flatticevectscount = 3;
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
        const auto w = SeekStrings(list.LineView(l));
        if (w.size() < 4) throw EQuorvantaError("Invalid atom line (" + std::string(CuttenStringView(list.LineView(l))) + ").");
        job.fatoms.Add(job.ElementOrDummy(CrystalConventionalAtomicNumber(StrToInt(w[0]))));
        g.Add(TVect{FreeStrToFloat(w[1]), FreeStrToFloat(w[2]), FreeStrToFloat(w[3])});
        g.AddSourceLine(l, list);
    }
    g.WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.AddReadErrorStringToName();
}
