/*
 * Checks the colour that ModeColor gives to modes of a two-atom job: one without motion, one where
 * only the hydrogen moves, and a geometry with no displacements.
 */
#include <gtest/gtest.h>

#include "charts/mode_colors.h"
#include "render/display_scheme.h"
#include "results/job_data.h"
#include "results/normal_mode.h"

TEST(ModeColorTest, ZeroMotionRedAndHydrogenOnlyMotion) {
    TScheme scheme;
    scheme.atomsinfo[1].Surf.ambient = fColor{0.2, 0.4, 0.6};
    scheme.atomsinfo[8].Surf.ambient = fColor{1, 0, 0};
    TJobData job(nullptr);
    // The displacements added to a mode follow this atom order, 8 and then 1, so the second
    // vector, {0.3, 0, 0}, moves the hydrogen alone.
    for (int e : {8, 1}) job.SourceAtoms(0).atoms.Add(e);
    job.SourceAtoms(0).existing = true;
    job.fatoms.Assign(job.SourceAtoms(0).atoms);
    TFreqGeometry* still = job.AddMode();
    still->Add(TVect{0, 0, 0});
    still->Add(TVect{0, 0, 0});
    for (int mode : {0, 1, 2}) EXPECT_EQ(ModeColor(*still, mode, scheme) & 0xFFFFFFu, 0xFF0000u) << mode;
    EXPECT_EQ(ModeColor(*still, 3, scheme), 0u); // no bonds: black

    TFreqGeometry* hmove = job.AddMode();
    hmove->Add(TVect{0, 0, 0});
    hmove->Add(TVect{0.3, 0, 0});
    EXPECT_EQ(ModeColor(*hmove, 0, scheme) & 0xFFFFFFu, FColorToInt(fColor{0.2, 0.4, 0.6}) & 0xFFFFFFu);
    TFreqGeometry empty(&job);
    EXPECT_EQ(ModeColor(empty, 0, scheme), 0u);
}
