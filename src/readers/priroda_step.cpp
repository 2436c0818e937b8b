// The NMR shieldings of one structure of a Priroda output.
#include <algorithm>
#include <string>

#include "readers/priroda_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"

// Takes the shieldings only from a complete section: it must end at a blank line within range and
// hold exactly one isotropic line per source atom. Otherwise the step stays unchanged.
void FindReadPropFromPrirodaList(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    lastline = std::min(lastline, list.Count() - 1);
    const int h = list.FindCopyFromTo("NMR Shielding Tensors:", 2, begline, lastline);
    if (h < 0) return;
    const int blank = list.FindFreeString(h, lastline);
    if (blank < 0 || blank > lastline) return;
    const TIntArray lines = list.FindAllCopiesFromTo("isotropic=", 15, h, blank);
    const int N = step.FParentJob ? step.FParentJob->SourceAtoms(0).atoms.fcount : 0;
    if (lines.fcount != N || N == 0) return;
    TDoubleArray v;
    // Entry q of v comes from the q-th isotropic line.
    for (int q = 0; q < N; ++q) v.Add(gamtext::StrictFloat(list.LineView(lines[q]), 25, 10));
    if (!step.AddPropFromArray("NMR Shielding Tensors", v)) return;
    // Relies on the successful add above having put the property last.
    step.FProps.back().isNMR = true;
    for (int q = 0; q < N; ++q) step.AddSourceLine(lines[q], list);
}
