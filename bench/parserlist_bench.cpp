// Searches of the line list over a generated output of about 13 million lines.
#include "results/big_file_lines.h"
#include "results/parser_list.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// 13,000,000 is a multiple of the eight pattern lines, so the text holds each of them exactly
// 1,625,000 times.
constexpr int BenchLines = 13000000;

// Text shaped like a long quantum-chemistry output: coordinate rows, SCF
// lines, headers and blank lines, none holding the searched markers.
const std::string& GeneratedText() {
    // The text is built on the first call and shared by reference afterwards. Benchmarks fetch it,
    // directly or through BenchList, before their timed loop, so generating it is not measured.
    static const std::string text = [] {
        std::string t;
        t.reserve(size_t(BenchLines) * 40);
        const std::array<std::string_view, 8> pattern = {
            "      1          6           0        0.000000    1.396792    0.000000",
            "      2          1           0        0.000000    2.490290    0.000000",
            " SCF Done:  E(RB3LYP) =  -232.248566911     A.U. after   12 cycles",
            " ---------------------------------------------------------------------",
            "",
            " Alpha  occ. eigenvalues --  -10.18776 -10.18752 -10.18735",
            "            NFock=  12  Conv=0.56D-08     -V/T= 2.0101",
            " Center     Atomic      Atomic             Coordinates (Angstroms)",
        };
        for (int i = 0; i < BenchLines; ++i) {
            // Cycles through the pattern by remainder: i = 10 gives 10 % 8 = 2, an SCF line.
            t += pattern[size_t(i) % pattern.size()];
            t += '\n';
        }
        return t;
    }();
    return text;
}

const TParserList& BenchList() {
    // Loaded once and shared read-only by the searches. GeneratedText finishes its own static
    // inside this initializer, so the text is destroyed after the list.
    static const TParserList list = [] {
        TParserList l;
        l.LoadFromBytes(GeneratedText());
        return l;
    }();
    return list;
}

void BM_LoadLines(benchmark::State& state) {
    const std::string& text = GeneratedText();
    for (auto _ : state) {
        // A new list for each iteration makes every load start from empty; destroying the list
        // falls inside the timed loop too.
        TParserList l;
        l.LoadFromBytes(text);
        benchmark::DoNotOptimize(l.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LoadLines)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FindCopyFromTo(benchmark::State& state) {
    const TParserList& l = BenchList();
    for (auto _ : state)
        benchmark::DoNotOptimize(l.FindCopyFromTo("Standard orientation:", 26, 0, l.Count() - 1));
    // Counting all lines per iteration is right only while the marker is absent and the search
    // runs to the last line. Adding a marker to the pattern would make this rate too high.
    state.SetItemsProcessed(int64_t(state.iterations()) * l.Count());
}
BENCHMARK(BM_FindCopyFromTo)->Unit(benchmark::kMillisecond);

// A marker whose first and last characters occur at its columns on most lines.
void BM_FindCopyFromToNearMisses(benchmark::State& state) {
    // The near misses are the SCF lines, one in eight: they agree with the marker through " SCF
    // Done:  E(" and differ at the next character, R against U.
    const TParserList& l = BenchList();
    for (auto _ : state)
        benchmark::DoNotOptimize(l.FindCopyFromTo(" SCF Done:  E(UHF)", 1, 0, l.Count() - 1));
    state.SetItemsProcessed(int64_t(state.iterations()) * l.Count());
}
BENCHMARK(BM_FindCopyFromToNearMisses)->Unit(benchmark::kMillisecond);

void BM_FindCopiesFromTo(benchmark::State& state) {
    const TParserList& l = BenchList();
    int found = -1;
    for (auto _ : state)
        benchmark::DoNotOptimize(l.FindCopiesFromTo({{"Standard orientation:", 26},
                                                     {"Input orientation:", 26},
                                                     {"Z-Matrix orientation:", 26},
                                                     {"Harmonic frequencies", 2},
                                                     {"Normal termination", 2}},
                                                    0, l.Count() - 1, found));
    // Lines are counted once, not once per marker, so the rate set beside BM_FindCopyFromTo shows
    // what five markers cost over one.
    state.SetItemsProcessed(int64_t(state.iterations()) * l.Count());
}
BENCHMARK(BM_FindCopiesFromTo)->Unit(benchmark::kMillisecond);

void BM_FindCopyFromToInAnyPosition(benchmark::State& state) {
    // No column is passed here, so the marker may start anywhere in a line. Range and rate match
    // the fixed-column searches, which keeps the results comparable.
    const TParserList& l = BenchList();
    for (auto _ : state)
        benchmark::DoNotOptimize(l.FindCopyFromToInAnyPosition("Normal termination", 0, l.Count() - 1));
    state.SetItemsProcessed(int64_t(state.iterations()) * l.Count());
}
BENCHMARK(BM_FindCopyFromToInAnyPosition)->Unit(benchmark::kMillisecond);

void BM_FindCuttenStrings(benchmark::State& state) {
    const TParserList& l = BenchList();
    // The generated lines contain no underscore, so neither mark can match and the whole range is
    // searched.
    const std::array<std::string_view, 2> marks = {"_atom_site_label", "_atom_site_aniso_label"};
    int found = -1;
    for (auto _ : state)
        benchmark::DoNotOptimize(l.FindCuttenStrings(marks, 2, 0, l.Count() - 1, found));
    state.SetItemsProcessed(int64_t(state.iterations()) * l.Count());
}
BENCHMARK(BM_FindCuttenStrings)->Unit(benchmark::kMillisecond);

// A trajectory-like file read forward through the ring (a third of 1,000,000
// lines at a time), searched to its end for a marker it does not hold.
void BM_BigFilesRingScan(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "qv_bigfiles_bench.txt";
    // A view, so nothing is copied. The cut falls on a line end: a quarter of 1,625,000 pattern
    // cycles is 406,250 whole cycles, or 3,250,000 lines. Another BenchLines could cut inside a
    // line, which the line count below allows for.
    const std::string_view written(GeneratedText().data(), GeneratedText().size() / 4); // about 3.2 million lines
    {
        // The inner scope closes the stream, so the data is flushed before the size is taken and
        // the parser opens the file. Binary mode keeps each newline a single byte on Windows.
        std::ofstream f(path, std::ios::binary);
        f.write(written.data(), std::streamsize(written.size()));
    }
    const int64_t size = int64_t(std::filesystem::file_size(path));
    // The search reads every line of the file.
    const int64_t lines = int64_t(std::count(written.begin(), written.end(), '\n')) + (written.ends_with('\n') ? 0 : 1);
    for (auto _ : state) {
        // A new parser per iteration starts again at the head of the file, with opening it
        // included in the time. At a third of 1,000,000 lines a step, 3,250,000 lines take about
        // ten steps.
        TBigFilesParser p(path.string(), TBigFilesParser::WholeFileLimit, 1000000);
        benchmark::DoNotOptimize(p.FindCopyFromTo("Standard orientation:", 26, 0, TBigFilesParser::ToEnd));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["lines"] = double(lines);
    // Each parser ends with its iteration, so none still holds the file here.
    std::filesystem::remove(path);
}
BENCHMARK(BM_BigFilesRingScan)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
