// The energy graph of a Q-Chem reaction path: one point per path point, along the
// reaction coordinate from the end of the second direction to the end of the first.
#include <gtest/gtest.h>

#include "charts/scan_graph.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "results/result_data.h"
#include "test_data.h"

namespace qchempathgraphtest {

TEST(QChemPathGraph, ReactionPathIsDrawnAlongItsCoordinate) {
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    qv::Notifier* prev = qv::SetNotifier(&notes);
    qv::Paths::SetUserDataDir(qvtest::TempDir("qchempath-user"));
    qv::Paths::SetDataDir(qvtest::TempDir("qchempath-data"));
    TResultData results;
    const std::string path = qvtest::FixtureFile("qchem/rpath.out").string();
    results.ReadFromFile(path, WatchFileType(path));
    TScanGraphCore g;
    ASSERT_TRUE(g.ViewScanGraph(results, 0, 0));
    const double x[6] = {-0.4498, -0.2999, -0.1500, 0, 0.1500, 0.3000};
    const double y[6] = {-92.8200067890, -92.8150056789, -92.8050045678, -92.8000012345, -92.8100023456, -92.8300034567};
    ASSERT_EQ(g.FSourceValuesCount, 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(g.FSourceValues[k].xval, x[k], 1e-9) << k;
        EXPECT_NEAR(g.FSourceValues[k].yval, y[k], 1e-9) << k;
    }
    EXPECT_EQ(g.Grid[0][0], "react. coord");
    qv::Paths::SetUserDataDir({});
    qv::Paths::SetDataDir({});
    qv::SetNotifier(prev);
}

} // namespace qchempathgraphtest
