#include "jobs/property_extraction.h"

#include <cmath>
#include <filesystem>

#include "foundation/geometry.h"
#include "foundation/number_format.h"
#include "foundation/text_basic.h"
#include "results/file_kind.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

const char* const ExtractPropsCaptions[ExtractPropsCount] = {
    "The lowest energy among all geometries in the file",
    "Energy of final (optimized) geometry",
    "Zero point energy",
    "Entropy",
    "Total Gibbs energy",
    "Dipole moment (X)",
    "Dipole moment (Y)",
    "Dipole moment (Z)",
    "Dipole moment (total)",
    "Maximum vibrational frequency",
    "Minimum vibrational frequency",
    "Intensity of maximum vibrational frequency",
    "First TDDFT spectrum band position",
    "Last TDDFT spectrum band position",
    "First TDDFT spectrum band oscillator strength",
    "Last TDDFT spectrum band oscillator strength",
    "Gibbs energy computed by Quorvanta by mol. params",
};


namespace extractprops {

// True when two geometries of equal atom counts have the same distances between their atoms
// (orientations may differ), to the last printed digits.
bool SameStructure(const TStepGeometry& a, const TStepGeometry& b) {
    if (a.fcount != b.fcount || a.fcount == 0) return false;
    for (int i = 0; i < a.fcount; ++i)
        for (int k = i + 1; k < a.fcount; ++k)
            if (std::fabs(CoordsDist(a.GetVect(i), a.GetVect(k)) - CoordsDist(b.GetVect(i), b.GetVect(k))) > 1e-4)
                return false;
    return true;
}

// The energy of the final (optimised) geometry: its own, or, when it carries none, that of the
// last converged step whose structure it repeats.
bool FinalGeometryEnergy(const TJobData& j, double& value) {
    const TStepGeometry* g = j.GetMainGeometry();
    if (!g) return false;
    if (g->FHasEnergy) {
        value = g->FEnergy;
        return true;
    }
    // Steps without an energy are passed over without decoding them; the others are looked at
    // one at a time, none kept by the job.
    for (int i = j.GeometriesCount() - 1; i >= 0; --i) {
        double energy = 0;
        if (!j.StepEnergy(i, energy)) continue;
        const TPeekedStep step = j.PeekStep(i);
        if (&*step == g) continue;
        if (step->FHasEnergy && !step->FEnergyNotConverged && SameStructure(*step, *g)) {
            value = step->FEnergy;
            return true;
        }
    }
    return false;
}

bool JobPropertyValue(const TJobData& j, int prop, double& value, int& geomnum) {
    switch (prop) {
    case 0: return j.GetMinOptEnergy(value, geomnum);
    case 1: return FinalGeometryEnergy(j, value);
    case 2:
        if (!j.FThermochemData.ZPE) return false;
        value = *j.FThermochemData.ZPE;
        return true;
    case 3:
        if (!j.FThermochemData.TotalSCal) return false;
        value = *j.FThermochemData.TotalSCal;
        return true;
    case 4:
        if (!j.FThermochemData.TotalG) return false;
        value = *j.FThermochemData.TotalG;
        return true;
    default: return false;
    }
}

// The last job with frequencies, or -1.
int FreqJob(const TResultData& d) {
    for (int i = d.fjobscount - 1; i >= 0; --i)
        if (d.Job(i)->JobHasFreq()) return i;
    return -1;
}

// The last job whose main geometry holds an excited-state spectrum, or -1.
int SpectrumJob(const TResultData& d) {
    for (int i = d.fjobscount - 1; i >= 0; --i) {
        const TStepGeometry* g = d.Job(i)->GetMainGeometry();
        if (g && g->FSpectrum->HasSpectrum()) return i;
    }
    return -1;
}

bool FreqValue(TResultData& d, const TExtractPropsSettings& s, double& value, int& jobnum) {
    const int f = FreqJob(d);
    if (f < 0) return false;
    jobnum = f;
    TJobData& j = *d.Job(f);
    if (s.Property == 16) return j.TryCalculateGibbsEnergyByMolData(s.IncreaseFreqs, s.FreqsThreshold, value);
    const int n = j.FrequenciesCount();
    if (n <= 0) return false;
    const TFreqGeometry& last = *j.Mode(n - 1);
    switch (s.Property) {
    case 9:
        if (!last.FFreq) return false;
        value = last.Freq();
        return true;
    case 10: {
        bool found = false;
        for (int m = 0; m < n; ++m) {
            const TFreqGeometry& g = *j.Mode(m);
            if (g.FFreq && (!found || g.Freq() < value)) {
                value = g.Freq();
                found = true;
            }
        }
        return found;
    }
    case 11:
        // An intensity the file did not give is not written as zero.
        if (!last.FIRInten) return false;
        value = *last.FIRInten;
        return true;
    default: return false;
    }
}

bool SpectrumValue(const TResultData& d, int prop, double& value, int& jobnum) {
    const int sj = SpectrumJob(d);
    if (sj < 0) return false;
    jobnum = sj;
    const TSpectrumData& sp = d.Job(sj)->GetMainGeometry()->FSpectrum.Read();
    if (prop == 12 || prop == 13) {
        const int n = sp.BandsCount();
        if (n <= 0) return false;
        value = sp.Energies[static_cast<size_t>(prop == 12 ? 0 : n - 1)].ev;
        return true;
    }
    if (sp.FSpectrums.empty()) return false;
    const std::vector<TTransDataRec>& bands = sp.FSpectrums[0].Bands;
    const int n = std::min(sp.BandsCount(), static_cast<int>(bands.size()));
    if (n <= 0) return false;
    value = bands[static_cast<size_t>(prop == 14 ? 0 : n - 1)].F();
    return true;
}

} // namespace extractprops

bool ExtractPropertyFromResData(TResultData& data, const TExtractPropsSettings& s, double& value, int& geomnum,
                                int& jobnum, bool onejob) {
    using namespace extractprops;
    geomnum = -1;
    if (onejob) {
        if (jobnum < 0 || jobnum >= data.fjobscount || s.Property >= FirstWholeFileOnlyProp) return false;
        return JobPropertyValue(*data.Job(jobnum), s.Property, value, geomnum);
    }
    jobnum = -1;
    if (data.fjobscount == 0) return false;
    switch (s.Property) {
    case 0: return data.FindMinOptEnergy(value, jobnum, geomnum);
    case 1:
        // The last job with a final geometry, as the container's own search takes it.
        for (int i = data.fjobscount - 1; i >= 0; --i) {
            const TStepGeometry* g = data.Job(i)->GetMainGeometry();
            if (!g || !(g->existing || g->fcount > 0)) continue;
            jobnum = i;
            return FinalGeometryEnergy(*data.Job(i), value);
        }
        return false;
    case 2: return data.FindThermDatZPE(value, jobnum);
    case 3: return data.FindThermDatEntropyCal(value, jobnum);
    case 4: return data.FindThermDatGibbsEnergy(value, jobnum);
    case 5:
    case 6:
    case 7:
    case 8: return data.FindDipole(s.Property - 5, value, jobnum);
    case 9:
    case 10:
    case 11:
    case 16: return FreqValue(data, s, value, jobnum);
    case 12:
    case 13:
    case 14:
    case 15: return SpectrumValue(data, s.Property, value, jobnum);
    default: return false;
    }
}

TExtractPropsResult ExtractPropsFromFiles(const std::vector<std::string>& list, const TExtractPropsSettings& settings,
                                          const TPercentOutProc& progress) {
    TExtractPropsResult res;
    auto valuetext = [](bool found, double v) { return found ? FloatToStr(v) : std::string("-"); };
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (progress && progress(static_cast<double>(i) / static_cast<double>(count))) {
            res.Stopped = true;
            return res;
        }
        std::string name = CuttenString(list[i]);
        if (name.empty()) continue;
        const bool perjob = name.back() == '*';
        if (perjob) name = CuttenString(name.substr(0, name.size() - 1));
        std::error_code ec;
        if (name.empty() || !std::filesystem::is_regular_file(name, ec)) {
            res.Lines.emplace_back("-");
            continue;
        }
        TResultData data;
        try {
            data.ReadFromFile(name, WatchFileType(name));
        } catch (const std::exception&) {
            // A file that cannot be read gives no value, as a misread one does.
            data.Clear();
        }
        // The special hints of a file are no news in a series of files.
        std::erase_if(data.FReadNotes, [](const TReadNote& n) { return !n.Warning && !n.Message && n.Errors.empty(); });
        data.TakeReadNotes(res.Notes);
        double v = 0;
        int geom = -1;
        int job = -1;
        if (perjob) {
            if (settings.Property >= FirstWholeFileOnlyProp) {
                res.Message = "Currently this property is not extracted from a single file with multiple jobs";
                return res;
            }
            for (int j = 0; j < data.fjobscount; ++j) {
                job = j;
                const bool found = ExtractPropertyFromResData(data, settings, v, geom, job, true);
                res.Lines.push_back(valuetext(found, v));
            }
        } else {
            const bool found = ExtractPropertyFromResData(data, settings, v, geom, job, false);
            res.Lines.push_back(valuetext(found, v));
        }
    }
    if (progress) progress(1.0);
    return res;
}
