// A big log is read from its mapping while the pages of the lines already read
// are given back: what is read, and the source text of every step, must be
// those of the same bytes read into memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "test_data.h"
#include "results/file_kind.h"
#include "readers/gaussian_reader.h"
#include "results/parser_list.h"
#include "results/result_data.h"

namespace {
// The optimisation fixture with its second step repeated until the log passes `size` bytes.
std::string LongOptimisation(std::size_t size) {
    std::ifstream in(qvtest::FixtureFile("gaussian/opt-4atoms-3steps.log"), std::ios::binary);
    std::string head, step, tail, line;
    for (int n = 1; std::getline(in, line); ++n) (n < 53 ? head : n < 89 ? step : tail) += line + "\n";
    std::string log = head;
    while (log.size() + tail.size() < size) log += step;
    return log + tail;
}

std::string SourceText(const TParserList& list, const TGeometry& g) {
    std::string text;
    for (int l = g.sourcebeg; l <= g.sourcelast; ++l) text.append(list.GetLine(l)).append("\n");
    for (int k = 0; k < g.sourcelines.Count(); ++k) text.append(list.GetLine(GetTextLine(g.sourcelines, k).linenum));
    return text;
}
}  // namespace

TEST(MappedLogTest, StepsReadWhilePagesAreGivenBackAreThoseOfTheBytes) {
    const std::string bytes = LongOptimisation(12000000);
    const std::filesystem::path path = qvtest::TempDir("mappedlog") / "long.log";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    TParserList mapped, inmemory;
    mapped.LoadFromFile(path.string());
    inmemory.LoadFromBytes(bytes);
    ASSERT_TRUE(mapped.HasReleasablePages());
    TResultData a, b;
    a.AddFromLoadedFile(mapped, path.string(), jftGauss);
    b.AddFromLoadedFile(inmemory, path.string(), jftGauss);
    ASSERT_EQ(a.fjobscount, 1);
    ASSERT_EQ(b.fjobscount, 1);
    const TJobData& ja = *a.Job(0);
    const TJobData& jb = *b.Job(0);
    ASSERT_GT(ja.GeometriesCount(), 4000);
    ASSERT_EQ(ja.GeometriesCount(), jb.GeometriesCount());
    EXPECT_EQ(ja.fdescription.GetStringList(), jb.fdescription.GetStringList());
    for (int i = 0; i < ja.GeometriesCount(); ++i) {
        const TStepGeometry& sa = *ja.Step(i);
        const TStepGeometry& sb = *jb.Step(i);
        ASSERT_EQ(sa.FEnergy, sb.FEnergy) << i;
        ASSERT_EQ(sa.sourcebeg, sb.sourcebeg) << i;
        ASSERT_EQ(sa.sourcelast, sb.sourcelast) << i;
        ASSERT_EQ(SourceText(mapped, sa), SourceText(inmemory, sb)) << i;
        for (int o = MinOrient; o <= MaxOrient; ++o) {
            const auto& ca = sa.SourceCoords(o).Coords;
            const auto& cb = sb.SourceCoords(o).Coords;
            ASSERT_EQ(ca.size(), cb.size()) << i;
            for (std::size_t k = 0; k < ca.size(); ++k)
                ASSERT_TRUE(ca[k].x == cb[k].x && ca[k].y == cb[k].y && ca[k].z == cb[k].z) << i << " " << k;
        }
    }
}
