// "Auto" point-group search on a 60-atom fullerene cage and on a 200-atom molecule, and the
// structure comparer over the 64 steps of a real optimisation beside Open Babel's obrms -m.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/safe_save.h"
#include "molecule/superposition_rmsd.h"
#include "molecule/mol_data_principal_axes.h"
#include "molecule/point_group_search.h"
#include "molecule/chem_data.h"
#include "platform/random.h"
#include "readers/reader_registry.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace {

// C60: the even permutations of (0, +-1, +-3f), (+-1, +-(2+f), +-2f), (+-f, +-2, +-(2f+1)),
// scaled to bonds of about 1.4 A.
TMolData Fullerene() {
    const double f = (1 + std::sqrt(5.0)) / 2;
    const double base[3][3] = {{0, 1, 3 * f}, {1, 2 + f, 2 * f}, {f, 2, 2 * f + 1}};
    TMolData m;
    for (const auto& b : base)
        for (int s = 0; s < 8; ++s) {
            double v[3] = {b[0] * (s & 1 ? -1 : 1), b[1] * (s & 2 ? -1 : 1), b[2] * (s & 4 ? -1 : 1)};
            if ((b[0] == 0 && (s & 1))) continue;
            for (int c = 0; c < 3; ++c) m.AddAtom(6, TVect{0.7 * v[c % 3], 0.7 * v[(c + 1) % 3], 0.7 * v[(c + 2) % 3]});
        }
    return m;
}

// 200 atoms: twenty layers of ten carbons round the z axis, symmetric about z = 0 (D10h).
TMolData Stack200() {
    TMolData m;
    for (int l = 0; l < 20; ++l)
        for (int k = 0; k < 10; ++k) {
            double a = 2 * std::acos(-1.0) * k / 10 + (l % 2) * 0.1;
            double z = 1.3 * (l - 9.5);
            m.AddAtom(6, TVect{3 * std::cos(a), 3 * std::sin(a), z});
        }
    return m;
}

void RunAuto(benchmark::State& state, const TMolData& mol) {
    for (auto _ : state) {
        qv::GetRandom().Seed(816);
        TMoldataWithA a;
        a.Assign(mol);
        TVect m = a.SetPrincipalAxes();
        TPointGroupApplInformation info(&a);
        bool ok = info.GetGroupsListFromNameAndTest("Auto", {m.x, m.y, m.z}, true, false, smstan, {});
        int best = -1;
        for (int i = 0; i < info.FCount(); ++i)
            if (!info.Item(i).BadBonds) best = std::max(best, PointGroupNumOfName(info.Item(i).group.FName));
        state.counters["candidates"] = info.FCount();
        state.counters["highest_group"] = best;
        benchmark::DoNotOptimize(ok);
    }
}

void BM_AutoFullerene(benchmark::State& state) { RunAuto(state, Fullerene()); }
BENCHMARK(BM_AutoFullerene)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Auto200Atoms(benchmark::State& state) { RunAuto(state, Stack200()); }
BENCHMARK(BM_Auto200Atoms)->Unit(benchmark::kMillisecond)->Iterations(1);

std::string TestData() {
    const char* v = std::getenv("QV_TESTDATA_DIR");
    return v && *v ? v : QV_TESTDATA_DIR;
}

void XyzLines(const TMolData& m, std::vector<std::string>& out) {
    out.push_back(std::to_string(m.FAtomsCount));
    out.push_back("step");
    for (int i = 0; i < m.FAtomsCount; ++i) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s %.8f %.8f %.8f", AtomTypeName(m.FAtoms[i].AtomType).c_str(),
                      m.FAtoms[i].Pos.x, m.FAtoms[i].Pos.y, m.FAtoms[i].Pos.z);
        out.push_back(buf);
    }
}

// Heavy-atom RMSD of every step against the first: the comparer (hydrogens weighed 0) beside
// obrms -m; counters: both times and the largest difference.
std::vector<TMolData> StepsOf(const std::string& file) {
    const std::string path = TestData() + "/gaussian/" + file;
    std::vector<TMolData> steps;
    if (!std::filesystem::exists(path)) return steps;
    RegisterAllReaders();
    TResultData data;
    data.ReadFromFile(path, WatchFileType(path));
    TJobData& job = *data.Job(0);
    for (int i = 0; i < job.GeometriesCount(); ++i) {
        std::unique_ptr<TMolData> m(job.Step(i)->GetMolData_WithoutBonds());
        steps.push_back(*m);
    }
    return steps;
}

void ComparerVsObrms(benchmark::State& state, const std::vector<TMolData>& steps, bool runobrms) {
    if (steps.empty()) {
        state.SkipWithError("test data absent");
        return;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv_obrms_bench";
    std::filesystem::create_directories(dir);
    std::vector<std::string> ref;
    // One obrms run per pair: given files of several structures it does not pair them in order.
    XyzLines(steps[0], ref);
    SafeSaveLines((dir / "ref.xyz").string(), ref, "\n");
    for (std::size_t k = 0; k < steps.size(); ++k) {
        std::vector<std::string> one;
        XyzLines(steps[k], one);
        SafeSaveLines((dir / ("step" + std::to_string(k) + ".xyz")).string(), one, "\n");
    }

    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::vector<double> ours;
        for (const TMolData& s : steps) {
            TComparer c;
            c.AddStructure(steps[0]);
            c.AddStructure(s);
            c.InitWeights();
            for (int i = 0; i < s.FAtomsCount; ++i) c.FWeights[i] = s.FAtoms[i].AtomType == 1 ? 0.0 : 1.0;
            std::vector<double> d2;
            double r = 0;
            c.CompareStructures(d2, r);
            ours.push_back(r);
        }
        auto t1 = std::chrono::steady_clock::now();
        std::filesystem::remove(dir / "obrms.txt");
        int rc = -1;
        for (std::size_t k = 0; runobrms && k < steps.size(); ++k) {
            const std::string cmd = "obrms -m " + (dir / "ref.xyz").string() + " " +
                                    (dir / ("step" + std::to_string(k) + ".xyz")).string() + " >> " +
                                    (dir / "obrms.txt").string() + " 2>/dev/null";
            rc = std::system(cmd.c_str());
        }
        auto t2 = std::chrono::steady_clock::now();
        std::ifstream in(dir / "obrms.txt");
        if (!runobrms) in.close();
        std::vector<double> theirs;
        for (std::string l; std::getline(in, l);) {
            std::istringstream s(l);
            std::string w1, w2;
            double v = 0;
            if (s >> w1 >> w2 >> v) theirs.push_back(v);
        }
        double maxdiff = 0;
        int same = 0;
        for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i) {
            maxdiff = std::max(maxdiff, std::fabs(ours[i] - theirs[i]));
            if (std::fabs(ours[i] - theirs[i]) < 1e-4) ++same;
        }
        state.counters["steps"] = double(steps.size());
        state.counters["obrms_rc"] = rc;
        state.counters["obrms_values"] = double(theirs.size());
        state.counters["within_1e-4"] = same;
        state.counters["max_diff_A"] = maxdiff;
        state.counters["comparer_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.counters["obrms_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
}
// The 64 steps of a cluster of twelve waters: obrms -m spends about a minute on each pair here
// (it tries the permutations of the equal molecules), so only the comparer is timed.
void BM_ComparerLinearBend(benchmark::State& state) {
    ComparerVsObrms(state, StepsOf("custodian__linear_bend.out"), false);
}
BENCHMARK(BM_ComparerLinearBend)->Unit(benchmark::kMillisecond)->Iterations(1);
// The steps of a divinylbenzene optimisation beside obrms -m. obrms maps symmetric atoms onto each
// other where that lowers the RMSD; the comparer keeps the atom order.
void BM_ComparerVsObrmsDvb(benchmark::State& state) {
    ComparerVsObrms(state, StepsOf("cclib__basicGaussian16--dvb_gopt.out"), true);
}
BENCHMARK(BM_ComparerVsObrmsDvb)->Unit(benchmark::kMillisecond)->Iterations(1);

// Forty copies of the first divinylbenzene step, each turned and shifted at random with every atom
// moved by up to 0.05 A: the atom order maps one to one, so both must give the same RMSD.
void BM_ComparerVsObrmsTurnedCopies(benchmark::State& state) {
    std::vector<TMolData> steps = StepsOf("cclib__basicGaussian16--dvb_gopt.out");
    if (!steps.empty()) {
        qv::GetRandom().Seed(29);
        TMolData first = steps[0];
        steps.assign(1, first);
        for (int k = 0; k < 40; ++k) {
            TMolData m = first;
            m.AddRandomCoords(0.1);
            m.RotateCoords(GetRandomMatrix());
            m.MoveCoords(TVect{0.3 * k, -0.1 * k, 1});
            steps.push_back(m);
        }
    }
    ComparerVsObrms(state, steps, true);
}
BENCHMARK(BM_ComparerVsObrmsTurnedCopies)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
