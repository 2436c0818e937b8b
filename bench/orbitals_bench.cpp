// Reading the orbitals of a Gaussian log printed with pop=full and gfinput:
// a synthetic log in the layout of dvb_sp.out (carbon atoms with STO-3G, five
// basis functions each), the whole log read by the result container and the
// orbital tables alone. Reported per table cell, so that a reading linear in
// the table shows the same rate at every size.
//
// QV_ORBITALS_BENCH_WRITE=path writes the log of 2,000 basis functions there
// and ends (bench/orbitals_vs_cclib.sh compares the reading with cclib's).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "orbitals/orbital_list.h"
#include "readers/reader_registry.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace {

// A log of `atoms` carbon atoms: 5 * atoms basis functions and as many MOs.
std::string MakeOrbitalsLog(int atoms) {
    const int nbf = 5 * atoms, nocc = 3 * atoms;
    std::string t;
    t.reserve(size_t(nbf) * size_t(nbf) * 11);
    char b[256];
    t += " Entering Gaussian System, Link 0=g16\n Copyright (c) 1988,1990,1992,1993,1995,1998,2003,2009,2016,\n"
         "            Gaussian, Inc.  All Rights Reserved.\n This is part of the Gaussian(R) 16 program.\n"
         " Gaussian 16:  ES64L-G16RevA.03 25-Dec-2016\n";
    t += " ----------------------------------------------------------------------\n"
         " #p b3lyp/sto-3g pop=full gfinput\n"
         " ----------------------------------------------------------------------\n"
         " Symbolic Z-matrix:\n Charge =  0 Multiplicity = 1\n";
    for (int a = 0; a < atoms; ++a) {
        std::snprintf(b, sizeof b, " C    %14.8f %14.8f %14.8f\n", 1.5 * (a % 10), 1.5 * (a / 10 % 10), 1.5 * (a / 100));
        t += b;
    }
    t += " \n";
    t += "                         Standard orientation:                         \n"
         " ---------------------------------------------------------------------\n"
         " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
         " Number     Number       Type             X           Y           Z\n"
         " ---------------------------------------------------------------------\n";
    for (int a = 0; a < atoms; ++a) {
        std::snprintf(b, sizeof b, " %6d %10d %11d %15.6f %11.6f %11.6f\n", a + 1, 6, 0, 1.5 * (a % 10), 1.5 * (a / 10 % 10),
                      1.5 * (a / 100));
        t += b;
    }
    t += " ---------------------------------------------------------------------\n";
    t += " AO basis set in the form of general basis input (Overlap normalization):\n";
    for (int a = 0; a < atoms; ++a) {
        std::snprintf(b, sizeof b, " %6d 0\n", a + 1);
        t += b;
        t += " S   3 1.00       0.000000000000\n"
             "      0.7161683735D+02  0.1543289673D+00\n      0.1304509632D+02  0.5353281423D+00\n"
             "      0.3530512160D+01  0.4446345422D+00\n"
             " SP   3 1.00       0.000000000000\n"
             "      0.2941249355D+01 -0.9996722919D-01  0.1559162750D+00\n"
             "      0.6834830964D+00  0.3995128261D+00  0.6076837186D+00\n"
             "      0.2222899159D+00  0.7001154689D+00  0.3919573931D+00\n"
             " ****\n";
    }
    std::snprintf(b, sizeof b, " %5d basis functions, %5d primitive gaussians, %5d cartesian basis functions\n", nbf,
                  3 * nbf, nbf);
    t += b;
    std::snprintf(b, sizeof b, " %5d alpha electrons     %5d beta electrons\n", nocc, nocc);
    t += b;
    std::snprintf(b, sizeof b, " NBasis=%6d RedAO= T EigKep=  1.81D-01  NBF=%6d\n", nbf, nbf);
    t += b;
    std::snprintf(b, sizeof b, " NBsUse=%6d 1.00D-06 EigRej= -1.00D+00 NBFU=%6d\n", nbf, nbf);
    t += b;
    std::snprintf(b, sizeof b, " SCF Done:  E(RB3LYP) =  %.9f     A.U. after    1 cycles\n", -37.7 * atoms);
    t += b;
    t += " **********************************************************************\n\n"
         "            Population analysis using the SCF density.\n\n"
         " **********************************************************************\n\n";
    auto energy = [&](int j) { return -10.0 + 10.5 * j / nbf; };
    for (int j = 0; j < nbf; j += 5) {
        t += j < nocc ? " Alpha  occ. eigenvalues --" : " Alpha virt. eigenvalues --";
        for (int k = j; k < j + 5 && k < nbf; ++k) {
            std::snprintf(b, sizeof b, "%10.5f", energy(k));
            t += b;
        }
        t += "\n";
    }
    t += "     Molecular Orbital Coefficients:\n";
    for (int j0 = 0; j0 < nbf; j0 += 5) {
        const int n = std::min(5, nbf - j0);
        t += std::string(21, ' ');
        for (int k = 0; k < n; ++k) {
            std::snprintf(b, sizeof b, "%10d", j0 + k + 1);
            t += b;
        }
        t += "\n" + std::string(21, ' ');
        for (int k = 0; k < n; ++k) t += j0 + k < nocc ? "   (A)--O " : "   (A)--V ";
        t += "\n     Eigenvalues --  ";
        for (int k = 0; k < n; ++k) {
            std::snprintf(b, sizeof b, "%10.5f", energy(j0 + k));
            t += b;
        }
        t += "\n";
        static const char* const labels[5] = {"1S", "2S", "2PX", "2PY", "2PZ"};
        for (int i = 0; i < nbf; ++i) {
            if (i % 5 == 0)
                std::snprintf(b, sizeof b, "%4d %-4d%-3s%-9s", i + 1, i / 5 + 1, "C", labels[0]);
            else
                std::snprintf(b, sizeof b, "%4d        %-9s", i + 1, labels[i % 5]);
            t += b;
            for (int k = 0; k < n; ++k) {
                std::snprintf(b, sizeof b, "%10.5f", std::sin(0.37 * i + 1.3 * (j0 + k)) * 0.7);
                t += b;
            }
            t += "\n";
        }
    }
    t += " Leave Link  601 at Thu Apr  5 09:06:04 2018, MaxMem=    52428800 cpu:               0.1 elap:\n"
         " Normal termination of Gaussian 16 at Thu Apr  5 09:06:04 2018.\n";
    return t;
}

TParserList ListOf(const std::string& text) {
    TParserList l;
    l.LoadFromBytes(text);
    return l;
}

// The whole log through the result container: reader, basis set and orbitals.
void BM_GaussLogWithOrbitals(benchmark::State& state) {
    RegisterAllReaders();
    const int atoms = int(state.range(0)) / 5;
    const TParserList list = ListOf(MakeOrbitalsLog(atoms));
    for (auto _ : state) {
        TResultData data;
        data.AddFromList(list, jftGauss, 0, list.Count() - 1);
        benchmark::DoNotOptimize(data.fjobscount);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
    state.SetLabel("items: MO table cells");
}
BENCHMARK(BM_GaussLogWithOrbitals)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The orbital tables alone, over the loaded log.
void BM_FindReadGaussTables(benchmark::State& state) {
    RegisterAllReaders();
    const int atoms = int(state.range(0)) / 5;
    const TParserList list = ListOf(MakeOrbitalsLog(atoms));
    TResultData data;
    TJobData& job = *data.NewJob();
    TStepGeometry& step = *job.fMainGeometry;
    for (auto _ : state) {
        TOrbitalsMatrixList l(&step);
        l.FindReadGauss(list, 0, list.Count() - 1);
        benchmark::DoNotOptimize(l.FCount);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_FindReadGaussTables)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (const char* path = std::getenv("QV_ORBITALS_BENCH_WRITE")) {
        std::ofstream f(path, std::ios::binary);
        const std::string text = MakeOrbitalsLog(400);
        f.write(text.data(), std::streamsize(text.size()));
        return f ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
