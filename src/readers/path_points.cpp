// Paths whose every point is one structure, as scan sections of one step each.
#include "readers/path_points.h"

#include <memory>

namespace readerpaths {

void SetPointSections(TJobData& job, tjobtype type, const std::vector<std::string>& params,
                      const std::vector<std::vector<double>>& values, const std::vector<std::string>& names) {
    const int n = job.GeometriesCount();
    job.ftype = type;
    job.FScanParams.Clear();
    for (const std::string& p : params) job.FScanParams.AddParam(p);
    job.FOneStepPerScanPoint = true;
    job.SetScanCount(n);
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<size_t>(k);
        const TStepGeometry* g = job.Step(k);
        TScanSectionRec& sec = job.fScanBorders[i];
        sec = TScanSectionRec();
        sec.firstgeometry = sec.lastgeometry = k;
        sec.lastgeomhavingenergy = g->FHasEnergy ? std::optional(k) : std::nullopt;
        if (i < names.size()) sec.name = names[i];
        TScanDataRec& data = job.fScanData[i];
        data = TScanDataRec();
        data.Energy = g->EnergyIfAny();
        data.paramsvalues = std::make_unique<TDoubleArray>();
        if (i < values.size())
            for (double v : values[i]) data.paramsvalues->Add(v);
    }
}

void SetPointSections(TJobData& job, tjobtype type, const std::string& param, const std::vector<double>& values,
                      const std::vector<std::string>& names) {
    std::vector<std::vector<double>> v;
    v.reserve(values.size());
    for (double x : values) v.push_back({x});
    SetPointSections(job, type, std::vector<std::string>{param}, v, names);
}

} // namespace readerpaths
