// Questions the results window and the batch tools ask of all jobs at once.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/notifier.h"
#include "results/job_info_fields.h"
#include "results/result_data.h"

// Stops at the first job that reports frequencies; with no jobs the loop does not run and the
// answer is false.
bool TResultData::HasFreqJobs() const {
    for (int i = 0; i < fjobscount; ++i)
        if (Job(i)->JobHasFreq()) return true;
    return false;
}

bool TResultData::HasOptJobs() const {
    for (int i = 0; i < fjobscount; ++i)
        if (Job(i)->JobTypeHasOpt()) return true;
    return false;
}

bool TResultData::HasCubes() const {
    for (int i = 0; i < fjobscount; ++i)
        if (Job(i)->ftype == jtcube) return true;
    return false;
}

// True only if every job examined has no trajectory geometries and has a main geometry carrying
// the FHasBOMDKinPotEnergy flag. One job that fails this settles the answer, and an empty result
// is false.
bool TResultData::HasBOMDResDataJobs() const {
    if (fjobscount == 0) return false;
    // The bound keeps the test cheap on results with many jobs: 30 jobs give indices 0 to 10, so
    // the first 11 are examined, while 3 jobs give 0 to 2.
    for (int i = 0; i <= std::min(fjobscount - 1, 10); ++i) {
        const TJobData* j = Job(i);
        if (j->GeometriesCount() > 0 || !j->HasMainGeometry() || !j->GetMainGeometry()->FHasBOMDKinPotEnergy)
            return false;
    }
    return true;
}

// Length of the longest single-atom displacement vector over all modes of all frequency jobs.
// Without such jobs it stays 0, so a caller that divides by it must check first.
double TResultData::MaxFreqDispl() const {
    double m = 0;
    for (int i = 0; i < fjobscount; ++i) {
        const TJobData* j = Job(i);
        if (!j->JobHasFreq()) continue;
        for (int k = 0; k < j->FrequenciesCount(); ++k) {
            const TFreqGeometry* f = j->Mode(k);
            for (int a = 0; a < f->fcount; ++a) m = std::max(m, f->GetVect(a).VectRad());
        }
    }
    return m;
}

// The file name without its directory; the job number, counted from 1, is added only when there
// are several jobs. Index 1 of a two-job water.log gives "water.log job 2".
std::string TResultData::GetJobName(int jobindex) const {
    std::string name = std::filesystem::path(fFileName).filename().string();
    if (fjobscount > 1) name += " job " + std::to_string(jobindex + 1);
    return name;
}

// Builds one record per job whose fCorrect is set. Any file type other than jftGauss gives a beep
// and an empty list.
std::vector<TJobInfoFields> TResultData::ExportInfos() const {
    std::vector<TJobInfoFields> res;
    if (fType != jftGauss) {
        qv::GetNotifier().Beep();
        return res;
    }
    for (int i = 0; i < fjobscount; ++i) {
        const TJobData& j = *Job(i);
        if (!j.fCorrect) continue;
        TJobInfoFields& r = res.emplace_back();
        // Keeps the job's index in the result data, which differs from the record's position once
        // a job has been skipped: if job 0 is not correct, the first record has JobNum 1.
        r.JobNum = i;
        r.Name = GetJobName(i);
        r.DateTime = fDateTime;
        r.SourceFile = fFileName;
        r.SourceBeg = j.SourceSpan().Beg;
        r.SourceLast = j.SourceSpan().Last;
        r.FileType = fType;
        // A frequency job that ended before its modes holds only its structure and energy.
        r.JobType = j.JobHasFreq() || (j.ftype != jtfreq && j.ftype != jtoptfreq) ? j.ftype
                    : j.ftype == jtfreq                                           ? jtsingle
                                                                                  : jtopt;
        r.HasEnergy = j.GetEnergy(r.Energy);
        // GetEnergy receives the field by reference, so it is set back to a known 0 when no energy
        // was found.
        if (!r.HasEnergy) r.Energy = 0;
        // Charge and Spin fall back to the values of a default TChargeMultRec when the job has
        // none; HasChargeSpin tells the two cases apart.
        r.HasChargeSpin = j.FChargeMult.has_value();
        r.Charge = j.FChargeMult.value_or(TChargeMultRec{}).Charge;
        r.Spin = j.FChargeMult.value_or(TChargeMultRec{}).Multiplicity;
        r.Atoms.assign(j.fatoms.begin(), j.fatoms.end());
        if (const TStepGeometry* g = j.GetMainGeometry())
            for (int a = 0; a < g->fcount; ++a) r.Coords.push_back(g->GetVect(a));
        r.Description = j.ffulldescr;
        // An empty line separates the ffulldescr lines from the fdescription lines; it is added
        // even when either part is empty.
        r.Description.emplace_back();
        for (int l = 0; l < j.fdescription.Count(); ++l) r.Description.push_back(j.fdescription.GetString(l));
        r.RouteSection = j.RouteText();
        r.MethodString = j.fMethodString;
        r.Optimized = j.FOptComplete;
    }
    return res;
}

// The last optimization job alone decides: if it yields no minimum energy the search fails instead
// of going back to an earlier job. Only when no job is an optimization is the main geometry of the
// last job used.
bool TResultData::FindMinOptEnergy(double& energy, int& jobnum, int& stepnum) const {
    if (fjobscount == 0) return false;
    for (int i = fjobscount - 1; i >= 0; --i) {
        const TJobData* j = Job(i);
        if (!j->JobTypeHasOpt()) continue;
        int step = -1;
        if (!j->GetMinOptEnergy(energy, step)) return false;
        jobnum = i;
        stepnum = step;
        return true;
    }
    const TJobData* last = Job(fjobscount - 1);
    const TStepGeometry* g = last->GetMainGeometry();
    if (!g || !g->FHasEnergy) return false;
    energy = g->FEnergy;
    jobnum = fjobscount - 1;
    // -1 marks an energy taken from the main geometry and not from a trajectory step, so check it
    // before using it as a step index.
    stepnum = -1;
    return true;
}

// Walks back to the latest job whose main geometry exists or holds atoms. If that geometry has no
// energy the result is false, so an older energy is never passed off as the final one.
bool TResultData::FindOptFinalGeomEnergyEnergy(double& energy, int& jobnum) const {
    for (int i = fjobscount - 1; i >= 0; --i) {
        const TStepGeometry* g = Job(i)->GetMainGeometry();
        if (!g || !(g->existing || g->fcount > 0)) continue;
        if (!g->FHasEnergy) return false;
        energy = g->FEnergy;
        jobnum = i;
        return true;
    }
    return false;
}

namespace resultqueries {
// Shared backward search for one optional thermochemistry value, chosen by a member pointer. Jobs
// lacking the value are passed over, so two values may come from different jobs; compare the
// jobnum results before combining them. On failure both outputs keep their old contents.
bool FindThermo(const TResultData& d, double& value, int& jobnum, std::optional<double> TThermochemRec::*field) {
    for (int i = d.fjobscount - 1; i >= 0; --i) {
        const std::optional<double>& v = d.Job(i)->FThermochemData.*field;
        if (v) {
            value = *v;
            jobnum = i;
            return true;
        }
    }
    return false;
}
} // namespace resultqueries

bool TResultData::FindThermDatZPE(double& value, int& jobnum) const {
    return resultqueries::FindThermo(*this, value, jobnum, &TThermochemRec::ZPE);
}

bool TResultData::FindThermDatGibbsEnergy(double& value, int& jobnum) const {
    return resultqueries::FindThermo(*this, value, jobnum, &TThermochemRec::TotalG);
}

bool TResultData::FindThermDatEntropyCal(double& value, int& jobnum) const {
    return resultqueries::FindThermo(*this, value, jobnum, &TThermochemRec::TotalSCal);
}

// Takes the dipole of the last job that has one. Components 0, 1 and 2 are x, y and z; any other
// number gives the vector's length, so (3, 0, 4) gives 5.
bool TResultData::FindDipole(int component, double& value, int& jobnum) const {
    for (int i = fjobscount - 1; i >= 0; --i) {
        const TJobData* j = Job(i);
        if (!j->HasMainGeometry()) continue;
        const TStepGeometry* g = j->GetMainGeometry();
        if (!g->FHasDipole) continue;
        const TVect d = g->FDipole;
        switch (component) {
        case 0: value = d.x; break;
        case 1: value = d.y; break;
        case 2: value = d.z; break;
        default: value = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z); break;
        }
        jobnum = i;
        return true;
    }
    return false;
}

// A single job counts its trajectory geometries, while several jobs count as one frame each: one
// job with 40 geometries gives 40, three jobs give 3 whatever they contain.
int TResultData::GetTotalTrajectorySize() const {
    if (fjobscount == 0) return 0;
    if (fjobscount == 1) return Job(0)->GeometriesCount();
    return fjobscount;
}

// Returns the first basis-set error in job order. The message is emptied when there is none, so
// old text does not survive the call.
bool TResultData::GetInternalOrbsErrorString(std::string& message) const {
    for (int i = 0; i < fjobscount; ++i) {
        const TJobData* j = Job(i);
        if (!j->FBasisData) continue;
        std::string e = j->FBasisData->GetInternalFuncError();
        if (!e.empty()) {
            message = e;
            return true;
        }
    }
    message.clear();
    return false;
}

// True means there is an error and message holds its text; false means orbitals can be listed and
// message is empty. Unsupported-function errors come first, before any search for orbitals.
bool TResultData::GetOrbitalsErrorString(std::string& message) const {
    if (fjobscount == 0) {
        message = "No computation file loaded.";
        return true;
    }
    if (GetInternalOrbsErrorString(message)) return true;
    // Tables printed without a basis set count as present here, so that such a file reaches the
    // message about the missing basis set at the end.
    auto has = [](const TStepGeometry& g) {
        return g.forbitals && (g.forbitals->OrbExisting() || g.forbitals->FTablesWithoutBasis);
    };
    bool anyorbs = false, anybasis = false, listed = false;
    for (int i = 0; i < fjobscount; ++i) {
        const TJobData* j = Job(i);
        // Both geometry pointers are dereferenced without a null test, so every job must hold the
        // two objects even when their existing flag is false.
        bool jobhas = (j->fStartGeometry->existing && has(*j->fStartGeometry)) ||
                      (j->fMainGeometry->existing && has(*j->fMainGeometry));
        // Frames not decoded yet carry no orbitals.
        if (j->JobTypeHasOpt())
            for (int k = 0; k < j->GeometriesCount() && !jobhas; ++k) jobhas = j->StepDecoded(k) && has(*j->Step(k));
        anyorbs = anyorbs || jobhas;
        const bool basis = j->FBasisData && j->FBasisData->BasisExists();
        anybasis = anybasis || basis;
        // The basis set and the orbitals must belong to the same job. With a basis only in job 0
        // and orbitals only in job 1, anyorbs and anybasis are true but listed stays false.
        listed = listed || (basis && jobhas);
    }
    if (!anyorbs) {
        message = "Could not read orbitals from the file.";
        return true;
    }
    if (anybasis) {
        if (!listed) {
            message = "Could not find orbitals in the file.";
            return true;
        }
        message.clear();
        return false;
    }
    message = "Could not read orbitals properly (probably the basis set is not printed in the file).";
    return true;
}

// Lists geometries with MO energies by job, and within a job as start, steps, main. The start
// geometry and the steps are taken only from optimization jobs. The pointers are not owned and
// last only as long as the geometries they point to.
std::vector<std::pair<std::string, TStepGeometry*>> TResultData::GetAllGeomsWithEnergies() const {
    std::vector<std::pair<std::string, TStepGeometry*>> res;
    auto add = [&res](TStepGeometry* g) {
        if (g->FHasMOEnergies) res.emplace_back(g->FMOEnergies->Name, g);
    };
    for (int i = 0; i < fjobscount; ++i) {
        const TJobData* j = Job(i);
        if (j->JobTypeHasOpt()) {
            if (j->fStartGeometry->existing) add(j->fStartGeometry.get());
            for (int k = 0; k < j->GeometriesCount(); ++k) // frames not decoded yet have no MO energies
                if (j->StepDecoded(k)) add(j->Step(k));
        }
        if (j->fMainGeometry->existing) add(j->fMainGeometry.get());
    }
    return res;
}

// Jobs without a usable basis set are left out entirely. Unlike the MO-energy list, the start
// geometry is taken from jobs of any type. The returned pointers stay owned by their geometries.
std::vector<std::pair<std::string, TStepOrbitalsBase*>> TResultData::GetAllOrbitals() const {
    std::vector<std::pair<std::string, TStepOrbitalsBase*>> res;
    auto add = [&res](const TStepGeometry& g) {
        if (g.forbitals && g.forbitals->OrbExisting()) res.emplace_back(g.forbitals->GetName(), g.forbitals.get());
    };
    for (int i = 0; i < fjobscount; ++i) {
        const TJobData* j = Job(i);
        if (!j->FBasisData || !j->FBasisData->BasisExists()) continue;
        if (j->fStartGeometry->existing) add(*j->fStartGeometry);
        if (j->JobTypeHasOpt())
            for (int k = 0; k < j->GeometriesCount(); ++k)
                if (j->StepDecoded(k)) add(*j->Step(k));
        if (j->fMainGeometry->existing) add(*j->fMainGeometry);
    }
    return res;
}
