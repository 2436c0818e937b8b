#include "results/missing_structure.h"

#include <algorithm>

#include "results/job_data.h"
#include "results/result_data.h"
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

bool StepHoldsStructure(const TJobData& job, int i) { return !job.StepDecoded(i) || !HoldsNoStructure(job, *job.Step(i)); }

std::string NoStructureText(const TStepGeometry& g) {
    for (int i = 0; i < g.Description.Count(); ++i)
        if (g.Description.LineView(i).starts_with(NoStructureNote)) return g.Description.GetString(i);
    return std::string(NoStructureNote) + ".";
}

std::vector<int> ScanPointSteps(const TJobData& job) {
    std::vector<int> r;
    for (int s = 0; s < job.fScanCount && s < static_cast<int>(job.fScanBorders.size()); ++s) {
        const int g = job.fScanBorders[static_cast<size_t>(s)].lastgeometry;
        if (g >= 0 && g < job.GeometriesCount()) r.push_back(g);
    }
    return r;
}

std::vector<int> SectionSteps(const TJobData& job, int scannum) {
    std::vector<int> r;
    if (scannum < 0 || scannum >= job.fScanCount || scannum >= static_cast<int>(job.fScanBorders.size())) return r;
    const TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(scannum)];
    for (int g = std::max(0, sec.firstgeometry); g <= sec.lastgeometry && g < job.GeometriesCount(); ++g) r.push_back(g);
    return r;
}

std::vector<int> StepsWithStructures(const TJobData& job, const std::vector<int>& steps) {
    std::vector<int> r;
    if (job.fatoms.fcount == 0) return r;
    for (int g : steps)
        if (!HoldsNoStructure(job, *job.PeekStep(g))) r.push_back(g);
    return r;
}

std::string NoStructuresText(const TJobData& job, const std::vector<int>& steps, const std::string& what) {
    std::string text = "None of these points holds a structure: there is nothing to " + what + ".";
    if (!steps.empty()) text += "\n" + NoStructureText(*job.PeekStep(steps.front()));
    return text;
}

std::string NoMainStructuresText(const TResultData& data) {
    std::string text(NoStructuresToSaveText);
    for (int j = 0; j < data.fjobscount; ++j) {
        const TJobData& job = *data.Job(j);
        const TStepGeometry* g = job.GetMainGeometry();
        if (g && HoldsNoStructure(job, *g)) return text + "\n" + NoStructureText(*g);
    }
    return text;
}

std::string MainStructureRefusal(const TJobData& job) {
    const TStepGeometry* g = job.GetMainGeometry();
    if (g && job.fatoms.fcount > 0 && !HoldsNoStructure(job, *g)) return {};
    std::string text(EmptyStructureText);
    if (g && HoldsNoStructure(job, *g)) text += "\n" + NoStructureText(*g);
    return text;
}
