// Multi-structure XYZ files against the independent reading of reference/: atoms, the
// number of structures, and the first and last structure's coordinates.
#include "test_data.h"
#include "readers/multi_xyz_reader.h"
#include "readers/reader_registry.h"
#include "results/result_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

// Each parameter names a trajectory. The test parses the JSON of the same relative path under
// reference/, fills a TResultData through the big-file reader and compares counts before it
// indexes. This helper takes one structure at a time and is called for the first and the last, so
// the structures between them are covered by the count alone.
void ExpectSameCoords(const TStepGeometry& g, const nlohmann::json& ref) {
    // A fatal failure here returns from the helper alone; the caller still goes on to its next
    // comparison.
    ASSERT_EQ(g.fcount, static_cast<int>(ref.size()));
    for (int i = 0; i < g.fcount; ++i)
        for (int k = 0; k < 3; ++k) {
            const TVect v = g.GetVect(i);
            EXPECT_NEAR(k == 0 ? v.x : k == 1 ? v.y : v.z, ref[static_cast<size_t>(i)][static_cast<size_t>(k)].get<double>(),
                        1e-6)
                << "atom " << i;
        }
}

class MultiStructReference : public testing::TestWithParam<const char*> {};

TEST_P(MultiStructReference, ReadersAgree) {
    const std::string file = GetParam();
    QV_REQUIRE_TESTDATA("reference/" + file + ".json");
    std::ifstream in(qvtest::TestDataFile("reference/" + file + ".json"));
    const nlohmann::json ref = nlohmann::json::parse(in);
    const std::string path = qvtest::TestDataFile(file).string();
    TResultData data;
    data.FSourceFileSize = static_cast<std::int64_t>(std::filesystem::file_size(path));
    bool showsource = false;
    AddMultXYZFromBigFile(data, path, showsource, TTrajectoryFilter{});
    ASSERT_EQ(data.fjobscount, 1);
    const TJobData& j = *data.Job(0);
    ASSERT_EQ(j.fatoms.fcount, ref["natom"].get<int>());
    for (int i = 0; i < j.fatoms.fcount; ++i) EXPECT_EQ(j.fatoms[i], ref["atomnos"][static_cast<size_t>(i)].get<int>());
    ASSERT_EQ(j.GeometriesCount(), ref["n_geometries"].get<int>());
    ExpectSameCoords(*j.Step(0), ref["first_geometry"]);
    // The index is the count minus one, so the reference must hold at least one structure; with
    // exactly one, both calls look at Step(0).
    ExpectSameCoords(*j.Step(j.GeometriesCount() - 1), ref["last_geometry"]);
}

INSTANTIATE_TEST_SUITE_P(Files, MultiStructReference,
                         testing::Values("generated/cp2k/water_geo_opt/water_geo-pos-1.xyz",
                                         "xyz/chemfiles__trajectory.xyz"));

} // namespace
