// Parsing 10 million numbers of the forms readers meet: fixed decimals,
// "E" and Fortran "D" exponents, decimal commas, integers, and whole
// coordinate lines read around their points.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"

namespace {

constexpr int kNumbers = 10000000;

struct Corpus {
    std::string text;
    std::vector<std::string_view> words;
};

// kNumbers words of one form, kept in one buffer.
const Corpus& Words(int form) {
    static Corpus corpora[4];
    Corpus& c = corpora[form];
    if (!c.words.empty()) return c;
    c.text.reserve(static_cast<std::size_t>(kNumbers) * 16);
    std::vector<std::size_t> ends;
    ends.reserve(kNumbers);
    for (int i = 0; i < kNumbers; ++i) {
        double v = (i % 2 ? -1.0 : 1.0) * (i % 100003) * 0.0123457;
        switch (form) {
        case 0: c.text += Format("%.6f", {v}); break;                   // -12.345678
        case 1: c.text += Format("%.8e", {v}); break;  // 1.2345678E+002
        case 2: {                                                       // 0.12345678D+02
            std::string s = Format("%.8e", {v});
            for (char& ch : s)
                if (ch == 'E') ch = 'D';
            c.text += s;
            break;
        }
        default: c.text += std::to_string(i % 100000 - 50000); break;  // integers
        }
        ends.push_back(c.text.size());
    }
    std::size_t b = 0;
    for (std::size_t e : ends) {
        c.words.emplace_back(c.text.data() + b, e - b);
        b = e;
    }
    return c;
}

template <typename F>
void ParseAll(benchmark::State& state, int form, F&& parse) {
    const Corpus& c = Words(form);
    for (auto _ : state) {
        double sum = 0;
        for (std::string_view w : c.words) sum += parse(w);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c.words.size()));
}

void BM_SafeStrToFloat_Fixed(benchmark::State& state) {
    ParseAll(state, 0, [](std::string_view w) { return SafeStrToFloat(w, 0); });
}
void BM_SafeStrToFloat_Exponent(benchmark::State& state) {
    ParseAll(state, 1, [](std::string_view w) { return SafeStrToFloat(w, 0); });
}
void BM_FreeStrToFloat_FortranD(benchmark::State& state) {
    ParseAll(state, 2, [](std::string_view w) { return FreeStrToFloat(w); });
}
void BM_TryStrToFloat_Fixed(benchmark::State& state) {
    ParseAll(state, 0, [](std::string_view w) {
        double v = 0;
        TryStrToFloat(w, v);
        return v;
    });
}
void BM_TryStrToInt(benchmark::State& state) {
    ParseAll(state, 3, [](std::string_view w) {
        int v = 0;
        TryStrToInt(w, v);
        return static_cast<double>(v);
    });
}

// Coordinate lines as a reader meets them, three numbers per line read around their points.
void BM_ExtractFloatDigitsFromStringByPoint(benchmark::State& state) {
    std::vector<std::string> lines;
    const int count = kNumbers / 3;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.push_back(Format("%7d%11d%12d%16.6f%12.6f%12.6f",
                               {i % 500 + 1, 6, 0, 0.001 * (i % 9973), -0.002 * (i % 7919), 0.5 * (i % 13)}));
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& l : lines) {
            std::unique_ptr<TDoubleArray> v = ExtractFloatDigitsFromStringByPoint(l);
            sum += (*v)[2];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count * 3);
}

BENCHMARK(BM_SafeStrToFloat_Fixed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SafeStrToFloat_Exponent)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreeStrToFloat_FortranD)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TryStrToFloat_Fixed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TryStrToInt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExtractFloatDigitsFromStringByPoint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
