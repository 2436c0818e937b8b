#include "results/missing_structure.h"

#include "results/job_data.h"
#include "results/step_geometry.h"

bool HoldsNoStructure(const TJobData& job, const TStepGeometry& g) {
    if (job.fatoms.fcount == 0 || g.fcount > 0) return false;
    for (int o = MinOrient; o <= MaxOrient; ++o) {
        int n = 0;
        if (g.HasOrient(o)) g.SourceCoordsData(o, n);
        if (n > 0) return false;
    }
    return true;
}

std::string NoStructureText(const TStepGeometry& g) {
    for (int i = 0; i < g.Description.Count(); ++i)
        if (g.Description.LineView(i).starts_with(NoStructureNote)) return g.Description.GetString(i);
    return std::string(NoStructureNote) + ".";
}
