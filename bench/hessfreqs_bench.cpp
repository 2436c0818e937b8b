// "Compute frequencies" with the projection on a real Hessian (bench/hessfreqs_vs_numpy.sh
// makes a 100-atom molecule, its xtb Hessian and compares with numpy).
// QV_HESS_DIR holds mol.xyz and xtb's "hessian"; the projected matrix and the wavenumbers
// are written there for the comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/matrices.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data_principal_axes.h"
#include "platform/random.h"
#include "results/hessian_frequencies.h"
#include "results/result_data.h"

namespace {

bool LoadJob(TResultData& data, const std::string& dir) {
    std::ifstream in(dir + "/mol.xyz");
    std::string line;
    if (!std::getline(in, line)) return false;
    const int n = std::stoi(line);
    std::getline(in, line);
    TMolData mol;
    for (int i = 0; i < n && std::getline(in, line); ++i) {
        const std::vector<std::string> w = SeekStrings(line, 4);
        mol.AddAtom(AtomTypeNum(w[0]), {StrToFloat(w[1]), StrToFloat(w[2]), StrToFloat(w[3])});
    }
    TJobData* job = data.NewJob();
    job->AssignMolDataJobWithoutBonds(mol, "bench");
    job->FHessian = std::make_unique<THessian>();
    job->FHessian->CreateByData(job->fatoms);
    return job->FHessian->LoadFromxtbHessFile(dir + "/hessian");
}

void DumpForComparison(TResultData& data, const std::string& dir) {
    const TJobData& job = *data.Job(0);
    std::unique_ptr<TSqMatrix> h = job.FHessian->GetSqMat(true);
    std::unique_ptr<TMolData> mol(job.GetMainGeometry()->GetMolData_WithoutBonds());
    TMoldataWithA axes;
    axes.Assign(*mol);
    std::unique_ptr<TSqMatrix> d;
    qv::GetRandom().Seed(816);
    ProcessSqMatRemoveTrRot(*h, *job.FHessian, axes, d);
    FILE* f = std::fopen((dir + "/projected.txt").c_str(), "w");
    for (int i = 0; i < h->Size(); ++i) {
        for (int j = 0; j < h->Size(); ++j) std::fprintf(f, "%.17g ", h->Elem(i, j));
        std::fprintf(f, "\n");
    }
    std::fclose(f);
    const TJobData& res = *data.Job(data.fjobscount - 1);
    FILE* w = std::fopen((dir + "/qv_wavenumbers.txt").c_str(), "w");
    // A mode without a frequency writes "nan", which the comparison reports.
    for (int i = 0; i < res.FrequenciesCount(); ++i)
        if (const std::optional<double> f = res.Mode(i)->FFreq) std::fprintf(w, "%.12g\n", *f);
        else std::fprintf(w, "nan\n");
    std::fclose(w);
}

void BM_ComputeFrequenciesByHessian(benchmark::State& state) {
    const char* dir = std::getenv("QV_HESS_DIR");
    TResultData data;
    if (!dir || !LoadJob(data, dir)) {
        state.SkipWithError("QV_HESS_DIR with mol.xyz and hessian is needed (bench/hessfreqs_vs_numpy.sh)");
        return;
    }
    for (auto _ : state) {
        qv::GetRandom().Seed(816);
        if (ComputeFrequenciesByHessian(data, 0, true) != THessFreqsOutcome::Done) state.SkipWithError("not computed");
    }
    state.counters["modes"] = data.Job(data.fjobscount - 1)->FrequenciesCount();
    DumpForComparison(data, dir);
}
BENCHMARK(BM_ComputeFrequenciesByHessian)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
