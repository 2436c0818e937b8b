/*
 * Reads structures stored one after another, each as a count line, a caption line and its atom
 * lines, and adds a job for each. Once the list is used up, energies are sought in the captions of
 * the collected jobs.
 */
#include "readers/turbomole_multi_xyz_reader.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "readers/multi_xyz_reader.h"
#include "results/parser_list.h"
#include "results/result_data.h"

void AddMultXYZTurbomoleFromList(TResultData& data, const TParserList& list, int, int) {
    const int count = list.Count();
    int start = 0;
    while (start + 2 < count) {
        const int n = SafeStrToInt(CuttenStringView(list.GetLine(start)), 0);
        const std::string caption(list.GetLine(start + 1));
        TIntArray atoms;
        TVectsArray coords;
        for (int i = 0; i < n; ++i) {
            const auto w = SeekStrings(list.GetLine(start + 2 + i));
            if (w.size() != 8) return; // the whole read ends here, without energies
            atoms.Add(AtomTypeNum(w[0]));
            coords.Add(Vector(StrToFloat(w[1]), StrToFloat(w[2]), StrToFloat(w[3])));
        }
        TJobData* job = data.AddSimpleStructureJob(caption, atoms, coords);
        job->fMainGeometry->AddSourceLineStrip(list, start + 1, start + 1 + std::max(n, 0));
        job->fMainGeometry->Description.Add(caption);
        // A negative count is taken as 0, so each pass moves on by at least the count and caption
        // lines and the loop ends.
        start += 2 + std::max(n, 0);
    }
    TryGetEnergiesFromMultXYZFileCaptions(data);
}

// Recognised among the ".xyz" files (XyzFileKind).
TFileKind TurbomoleMultiXyzFileKind() {
    return {.kind = jftMultXYZTurbomole, .containerReader = AddMultXYZTurbomoleFromList};
}
