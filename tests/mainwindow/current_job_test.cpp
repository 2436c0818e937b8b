// The core decides which job is shown: a results tree that focused the job's node applied its
// geometry, else the core applies it; either way the job becomes the current one.
#include "mainwindow/main_window_core.h"

#include "main_window_test_helpers.h"
#include "molecule/current_molecule.h"
#include "results/result_data.h"
#include "test_data.h"
#include "installed_molecule.h"

#include <variant>

TEST(CurrentJob, TheCoreAppliesTheJobUnlessTheResultsTreeSelectedIt) {
    const std::string file = "gaussian/cclib__basicGaussian16--dvb_gopt.out";
    QV_REQUIRE_TESTDATA(file);
    struct TCase {
        const char* name;
        bool treeselects; // a stand-in of the results tree selects the job and applies nothing
        int atoms;
    };
    for (const TCase c : {TCase{"no results tree", false, 20}, TCase{"the tree selects the job", true, 0}}) {
        mwtest::UserDirScope scope{"current_job_user"};
        mwtest::LoadCurrent("");
        TMainWindowCore core;
        const TMoleculeInstall installed{core.Doc.Molecule};
        core.LoadStartupData();
        core.Hooks.Show = [&core, c](const TMainWindowNote& note) {
            if (const auto* n = std::get_if<TShowResultsNote>(&note); n && c.treeselects) core.Doc.Results.SelectedJob = n->JobNum;
        };
        ASSERT_TRUE(core.OpenFile(qvtest::TestDataFile(file).string())) << c.name;
        EXPECT_EQ(core.CurrentJob, 0) << c.name;
        EXPECT_EQ(core.Doc.Molecule.AtomsCount, c.atoms) << c.name;
    }
}
