// Mode and step animations of the results tree driven by a fake clock: atom positions at a
// phase, phase kept across cycle-time changes and freezing, the step ring and its blending,
// displacement arrows, and the cancel on a change of focus.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>

#include "scene/atom_bond_figures.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "test_data.h"
#include "explorer/results_animation.h"
#include "explorer/results_tree.h"
#include "molecule/current_molecule.h"
#include "molecule/molecule_shot.h"
#include "platform/clock.h"
#include "explorer_requests.h"
#include "platform/notifier.h"
#include "readers/own_road_readers.h"
#include "results/result_data.h"
#include "scene/shown_vectors.h"
#include "installed_picture.h"
#include "installed_molecule.h"
#include "render/frame_loops.h"
#include "render/picture.h"
#include "scene/scene_build.h"
#include "scene/scene_stamp.h"

namespace {

struct AnimatedTree {
    qv::FakeClock clock{100000};
    qv::ScopedClock scoped{clock};
    TResultData data;
    TResultDataTree tree{data, CurrentMolecule(), CurPicture(), CurScene()};
    TResultAnimation anim{tree};

    explicit AnimatedTree(const char* relative) : AnimatedTree(qvtest::TestDataFile(relative), false) {}
    // ownreader: read as opening in the window reads a kind with a reader of its own.
    AnimatedTree(const std::filesystem::path& file, bool ownreader) {
        InitCurrentMolecule();
        const std::string path = file.string();
        if (!ownreader || !ReadOwnRoadKindWhole(data, path, WatchFileType(path), {}))
            data.ReadFromFile(path, WatchFileType(path));
        tree.Animation = &anim;
        tree.UpdateWithData();
    }
    TTreeNode* FirstOf(TNodeKind kind) {
        for (TTreeNode* n : tree.Nodes())
            if (n->Data->Kind() == kind) return n;
        return nullptr;
    }
    // What the main window's loop asks as it turns: whether to run the frames.
    bool Running() const { return anim.SpecProc() != TSpecProcKind::None; }
    // A pass of the picture's loop, which runs the animation's frame.
    void Frame() {
        ASSERT_TRUE(Running());
        const TLoopFrame pass(CurPicture().Work, TFrameLoops::MotionLoop);
        anim.RunFrame(pass);
    }
};

// Where the frame shown puts atom i (its sphere).
TVect ShownAtomPos(int i) {
    const TSphere* shown = MoleculeFigures(CurScene()).AtomSphere(CurrentMolecule(), i);
    return shown ? shown->MidPos() : TVect{1e9, 1e9, 1e9};
}

// Where the mode puts atom i at phase t.
TVect ModeAnimPos(const TJobData& job, int mode, int i, double scale, double t) {
    const TVect ref = job.GetMainGeometry()->GetVect(i);
    const TVect d = job.Mode(mode)->GetVect(i);
    const double s = std::sin(2 * std::numbers::pi * t) * scale;
    return {ref.x + s * d.x, ref.y + s * d.y, ref.z + s * d.z};
}

// The molecule's atoms where the mode puts them.
void ExpectMoleculeAtPhase(const TJobData& job, int mode, double scale, double t) {
    ASSERT_EQ(CurrentMolecule().AtomsCount, job.GetMainGeometry()->Count());
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i)
        EXPECT_LT(CoordsDist(CurrentMolecule().atoms[static_cast<size_t>(i)]->pos, ModeAnimPos(job, mode, i, scale, t)), 1e-9) << "atom " << i;
}

// The frame shows the atoms where the mode puts them; the document keeps them at the reference.
void ExpectAtomsAtPhase(const TJobData& job, int mode, double scale, double t) {
    ASSERT_EQ(CurrentMolecule().AtomsCount, job.GetMainGeometry()->Count());
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        const TVect want = ModeAnimPos(job, mode, i, scale, t);
        const TVect got = ShownAtomPos(i);
        EXPECT_EQ(CoordsDist(CurrentMolecule().atoms[static_cast<size_t>(i)]->pos, job.GetMainGeometry()->GetVect(i)), 0) << "atom " << i;
        EXPECT_NEAR(got.x, want.x, 1e-9) << "atom " << i << " phase " << t;
        EXPECT_NEAR(got.y, want.y, 1e-9) << "atom " << i << " phase " << t;
        EXPECT_NEAR(got.z, want.z, 1e-9) << "atom " << i << " phase " << t;
    }
}

constexpr const char* kModeAnimFile = "gaussian/cclib__basicGaussian16--dvb_ir.out";
constexpr const char* kStepAnimFile = "gaussian/cclib__basicGaussian16--dvb_gopt.out";

} // namespace

TEST(ResultAnimation, ModeFramePlacesAtomsBySineOfThePhase) {
    QV_REQUIRE_TESTDATA(kModeAnimFile);
    AnimatedTree t(kModeAnimFile);
    TTreeNode* modenode = t.FirstOf(TNodeKind::Freq)->Parent->Children.back();
    ASSERT_EQ(modenode->Data->Kind(), TNodeKind::Freq);
    const int mode = static_cast<TFreqNodeData*>(modenode->Data)->ffreqnum;
    t.anim.FreqScaleComboChange("2");
    t.tree.datatreeChange(modenode);
    EXPECT_EQ(t.anim.SpecProc(), TSpecProcKind::Freq);
    EXPECT_EQ(t.anim.StopFreqCaption(), "Freeze");
    EXPECT_EQ(t.anim.fFreqTime, 2000); // "2" seconds
    const TJobData& job = *t.data.Job(0);
    // The phase is not reduced modulo 1: 2.65 cycles look like 0.65.
    for (std::int64_t ms : {0, 250, 500, 1300, 5300}) {
        t.clock.Set(100000 + ms);
        t.Frame();
        ExpectAtomsAtPhase(job, mode, 2.0, ms / 2000.0);
    }
    // A bad scale text is ignored.
    t.anim.FreqScaleComboChange("abc");
    EXPECT_EQ(t.tree.FFreqScale, 2.0);
    // Leaving the mode stops the animation.
    t.tree.datatreeChange(t.tree.fJobsNodes[0]);
    EXPECT_EQ(t.anim.SpecProc(), TSpecProcKind::None);
    EXPECT_FALSE(t.Running());
}

TEST(ResultAnimation, CycleTimeChangeAndFreezeKeepThePhase) {
    QV_REQUIRE_TESTDATA(kModeAnimFile);
    AnimatedTree t(kModeAnimFile);
    t.tree.datatreeChange(t.FirstOf(TNodeKind::Freq));
    t.clock.Advance(500); // phase 0.25 of a 2 s cycle
    EXPECT_DOUBLE_EQ(t.anim.FreqPhase(), 0.25);
    t.anim.freqtimecomboChange("10");
    EXPECT_EQ(t.anim.fFreqTime, 10000);
    EXPECT_DOUBLE_EQ(t.anim.FreqPhase(), 0.25);
    // Texts that are no positive number leave the cycle as it is.
    for (const char* bad : {"x", "0", "-1", ""}) {
        t.anim.freqtimecomboChange(bad);
        EXPECT_EQ(t.anim.fFreqTime, 10000) << bad;
    }
    t.anim.StopFreqButtonClick();
    EXPECT_EQ(t.anim.StopFreqCaption(), "Restore");
    EXPECT_EQ(t.anim.SpecProc(), TSpecProcKind::None);
    t.clock.Advance(7000);
    EXPECT_DOUBLE_EQ(t.anim.FreqPhase(), 0.25);
    // A change while frozen keeps the frozen phase too.
    t.anim.freqtimecomboChange("1");
    EXPECT_DOUBLE_EQ(t.anim.FreqPhase(), 0.25);
    t.anim.StopFreqButtonClick();
    EXPECT_EQ(t.anim.StopFreqCaption(), "Freeze");
    EXPECT_EQ(t.anim.SpecProc(), TSpecProcKind::Freq);
    EXPECT_DOUBLE_EQ(t.anim.FreqPhase(), 0.25);
    t.clock.Advance(500);
    EXPECT_DOUBLE_EQ(t.anim.FreqPhase(), 0.75);
    // Focusing a mode again starts at phase 0.
    t.tree.datatreeChange(t.FirstOf(TNodeKind::Freq)->Parent->Children.back());
    EXPECT_DOUBLE_EQ(t.anim.FreqPhase(), 0.0);
}

// Freeze keeps the frame of the phase it stops at: the molecule keeps it frozen over its own
// structure, which stays; a build shows the frame and is current with the document. It is shown
// only while the atoms stand where they stood; the first frame after Restore, or leaving the mode,
// drops it.
TEST(ResultAnimation, FreezeKeepsTheFrameOverTheStructureItLeavesAsItWas) {
    QV_REQUIRE_TESTDATA(kModeAnimFile);
    AnimatedTree t(kModeAnimFile);
    TTreeNode* modenode = t.FirstOf(TNodeKind::Freq)->Parent->Children.back();
    const int mode = static_cast<TFreqNodeData*>(modenode->Data)->ffreqnum;
    const TJobData& job = *t.data.Job(0);
    t.anim.FreqScaleComboChange("2");
    t.tree.datatreeChange(modenode);
    t.clock.Advance(500);
    t.Frame();
    t.anim.StopFreqButtonClick();
    ASSERT_FALSE(t.Running());
    TMolecule& mol = CurrentMolecule();
    ASSERT_NE(ShownFrozenFrame(mol), nullptr);
    ExpectMoleculeAtPhase(job, mode, 0, 0); // the reference, as the document holds it
    auto build = [] {
        const TLoopFrame pass(CurPicture().Work, TFrameLoops::MotionLoop);
        BuildFrameScene(pass, CurPicture(), CurScene(), CurrentMolecule());
    };
    build();
    ExpectAtomsAtPhase(job, mode, 2.0, 0.25);
    EXPECT_TRUE(SceneIsCurrent(CurPicture(), CurScene(), mol));
    // A moved atom: the frame stands over another structure, which is shown as it is.
    const TVect kept = mol.atoms[0]->pos;
    mol.atoms[0]->pos.x += 0.5;
    EXPECT_EQ(ShownFrozenFrame(mol), nullptr);
    EXPECT_FALSE(SceneIsCurrent(CurPicture(), CurScene(), mol));
    mol.atoms[0]->pos = kept;
    EXPECT_TRUE(SceneIsCurrent(CurPicture(), CurScene(), mol));
    // Restore: the frames go on from the phase, the first drops the frozen frame.
    t.clock.Advance(1000);
    t.anim.StopFreqButtonClick();
    t.Frame();
    EXPECT_FALSE(mol.CurMolState.FrozenFrame.has_value());
    ExpectAtomsAtPhase(job, mode, 2.0, 0.25);
    // Frozen again, then another node.
    t.anim.StopFreqButtonClick();
    ASSERT_NE(ShownFrozenFrame(mol), nullptr);
    t.tree.datatreeChange(t.tree.fJobsNodes[0]);
    EXPECT_FALSE(mol.CurMolState.FrozenFrame.has_value());
}

TEST(ResultAnimation, DisplacementArrowsFollowThresholdAndScaling) {
    QV_REQUIRE_TESTDATA(kModeAnimFile);
    AnimatedTree t(kModeAnimFile);
    TTreeNode* modenode = t.FirstOf(TNodeKind::Freq);
    t.tree.datatreeChange(modenode);
    const TFreqGeometry& mode = *t.data.Job(0)->Mode(0);
    auto longer = [&mode](double th) {
        int n = 0;
        double maxlen = 0;
        for (int i = 0; i < mode.Count(); ++i) {
            if (mode.GetVect(i).VectRad() > th) ++n;
            maxlen = std::max(maxlen, mode.GetVect(i).VectRad());
        }
        return std::make_pair(n, maxlen);
    };
    t.anim.FreqThresholdComboChange("0.05");
    t.anim.showdisplcheckClick(true);
    EXPECT_TRUE(t.anim.ScaledVectorsEnabled);
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, longer(0.05).first);
    for (int i = 0; i < CurScene().ShownVectors.FVectorsCount; ++i) EXPECT_NEAR(CurScene().ShownVectors.Vector(i).vect.VectRad(), 1.0, 1e-12);
    t.anim.scaledvectorscheckClick(true);
    double longest = 0;
    for (int i = 0; i < CurScene().ShownVectors.FVectorsCount; ++i) longest = std::max(longest, CurScene().ShownVectors.Vector(i).vect.VectRad());
    EXPECT_NEAR(longest, 1.0, 1e-12);
    // A threshold text that is no number changes nothing.
    t.anim.FreqThresholdComboChange("many");
    EXPECT_EQ(t.tree.FFreqThreshold, 0.05);
    t.tree.datatreeChange(t.tree.fJobsNodes[0]);
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 0);
}

TEST(ResultAnimation, StepRingWrapsAndSmoothingBlendsButNotTheWrap) {
    QV_REQUIRE_TESTDATA(kStepAnimFile);
    AnimatedTree t(kStepAnimFile);
    TTreeNode* secnode = t.FirstOf(TNodeKind::StepsCommon);
    ASSERT_TRUE(secnode);
    auto* sec = static_cast<TStepsCommonNodeData*>(secnode->Data);
    const int steps = static_cast<int>(secnode->Children.size());
    ASSERT_GE(steps, 3);
    t.tree.datatreeChange(secnode);
    t.anim.steptimetext = "1";
    t.anim.StartStepsAnimation();
    EXPECT_TRUE(t.tree.FGoingStepsAnimation);
    EXPECT_TRUE(t.anim.animatecheck);
    EXPECT_EQ(t.anim.ShownStep(), sec->ffirststep); // the first step at once
    EXPECT_EQ(t.tree.selectednode, sec) << "the section stays chosen";
    // Without smoothing each step stays unchanged for the whole step time.
    const TVect at0 = CurrentMolecule().atoms[0]->pos;
    t.clock.Advance(999);
    t.Frame();
    EXPECT_EQ(t.anim.ShownStep(), sec->ffirststep);
    EXPECT_EQ(CurrentMolecule().atoms[0]->pos.x, at0.x);
    // Walking the whole ring comes back to the first step.
    std::vector<int> seen;
    for (int i = 0; i < steps; ++i) {
        t.clock.Advance(1000);
        t.Frame();
        seen.push_back(t.anim.ShownStep()->fstepnum);
    }
    EXPECT_EQ(seen.back(), sec->ffirststep->fstepnum);
    for (int i = 0; i + 1 < steps; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], sec->ffirststep->fstepnum + i + 1);

    // Smoothing: halfway between step 2 and 3 the atoms lie in the middle.
    t.anim.softedmoving = true;
    t.clock.Advance(1000);
    t.Frame(); // now on the second step
    const TStepNodeData* cur = t.anim.ShownStep();
    ASSERT_FALSE(cur->fnextstep->first);
    TJobData& job = *t.data.Job(0);
    const int orient = t.tree.CurOrient();
    auto coord = [&](int geom, int atom) { return job.Step(geom)->SourceCoords(orient).Coords[static_cast<size_t>(atom)]; };
    t.clock.Advance(500);
    t.Frame();
    EXPECT_EQ(t.anim.ShownStep(), cur);
    EXPECT_NEAR(ShownAtomPos(0).x, (coord(cur->fstepnum, 0).x + coord(cur->fnextstep->fstepnum, 0).x) / 2, 1e-9);
    EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.x, coord(cur->fstepnum, 0).x, 1e-9) << "the blend is the frame's own";
    // On the last step the wrap to the first is not blended.
    while (!t.anim.ShownStep()->fnextstep->first) {
        t.clock.Advance(1000);
        t.Frame();
    }
    const int last = t.anim.ShownStep()->fstepnum;
    t.clock.Advance(700);
    t.Frame();
    EXPECT_NEAR(ShownAtomPos(0).x, coord(last, 0).x, 1e-9);

    // Another node selected: the steps stop and the box is unticked.
    t.tree.datatreeChange(t.tree.fJobsNodes[0]);
    EXPECT_FALSE(t.tree.FGoingStepsAnimation);
    EXPECT_FALSE(t.anim.animatecheck);
    EXPECT_FALSE(t.Running());
}

// A trajectory left in its file plays, smoothed, without its job keeping the frames shown; the
// step it stops on is kept, as a focused step is.
TEST(ResultAnimation, PlayingATrajectoryKeepsItsFramesInTheFile) {
    const std::filesystem::path file = qvtest::TempDir("played") / "moving.xyz";
    {
        std::ofstream f(file);
        for (int k = 0; k < 40; ++k) f << "2\nframe " << k << "\nO 0 0 " << 0.1 * k << "\nH 0 0 " << 0.1 * k + 1 << "\n";
    }
    AnimatedTree t(file, true);
    TJobData& job = *t.data.Job(0);
    ASSERT_NE(job.FFrames, nullptr);
    ASSERT_EQ(job.GeometriesCount(), 40);
    TTreeNode* secnode = t.FirstOf(TNodeKind::StepsCommon);
    ASSERT_TRUE(secnode);
    t.tree.datatreeChange(secnode);
    std::vector<bool> keptbefore;
    for (int i = 0; i < 40; ++i) keptbefore.push_back(job.StepDecoded(i));
    const int orient = t.tree.CurOrient();
    auto z = [&](int geom) { return job.PeekStep(geom)->SourceCoords(orient).Coords[0].z; };
    t.anim.steptimetext = "1";
    t.anim.softedmoving = true;
    t.anim.StartStepsAnimation();
    for (int i = 0; i < 50; ++i) { // the whole ring and on
        const TStepNodeData* cur = t.anim.ShownStep();
        ASSERT_NE(cur, nullptr);
        EXPECT_EQ(t.tree.selectednode, secnode->Data);
        EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.z, z(cur->fstepnum), 1e-9) << cur->fstepnum;
        EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.z - CurrentMolecule().atoms[0]->pos.z, 1.0, 1e-9);
        EXPECT_EQ(t.tree.Views.SourceBeg, job.PeekStep(cur->fstepnum)->sourcebeg);
        t.clock.Advance(500);
        t.Frame();
        if (!cur->fnextstep->first) {
            EXPECT_NEAR(ShownAtomPos(0).z, (z(cur->fstepnum) + z(cur->fnextstep->fstepnum)) / 2, 1e-9) << cur->fstepnum;
        }
        t.clock.Advance(500);
        t.Frame();
    }
    for (int i = 0; i < 40; ++i) EXPECT_EQ(job.StepDecoded(i), keptbefore[static_cast<size_t>(i)]) << "frame " << i;
    const TStepNodeData* stop = t.anim.ShownStep();
    t.anim.CancelStepsAnimation();
    EXPECT_EQ(t.tree.selectednode, secnode->Data);
    ASSERT_TRUE(job.StepDecoded(stop->fstepnum));
    EXPECT_EQ(stop->FGeom, job.Step(stop->fstepnum));
    EXPECT_EQ(t.tree.Views.SourceRefs, &stop->FGeom->sourcelines);
}

TEST(ResultAnimation, RebuildingTheTreeStopsTheSteps) {
    QV_REQUIRE_TESTDATA(kStepAnimFile);
    AnimatedTree t(kStepAnimFile);
    t.tree.datatreeChange(t.FirstOf(TNodeKind::StepsCommon));
    t.anim.StartStepsAnimation();
    t.tree.UpdateWithData();
    EXPECT_FALSE(t.tree.FGoingStepsAnimation);
    EXPECT_FALSE(t.Running());
}

TEST(ResultAnimation, SaveCommandsAskTheBuildersOnlyOnTheirNodes) {
    QV_REQUIRE_TESTDATA(kModeAnimFile);
    AnimatedTree t(kModeAnimFile);
    std::vector<std::string> calls;
    qvtest::OnRequest<TFrequencyFramesRequest>(t.tree.Hooks, [&](const TFrequencyFramesRequest& r) {
        calls.push_back("freq " + std::to_string(r.JobNum) + " " + std::to_string(r.FreqNum) + " " + std::to_string(r.Scale));
    });
    qvtest::OnRequest<TTrajFramesRequest>(t.tree.Hooks, [&](const TTrajFramesRequest&) { calls.push_back("traj"); });
    EXPECT_FALSE(t.anim.Savefrequenciesanimation1Click()); // the job node is focused
    EXPECT_FALSE(t.anim.Saveanimation1Click());
    t.tree.datatreeChange(t.FirstOf(TNodeKind::Freq));
    t.anim.FreqScaleComboChange("0.2");
    EXPECT_TRUE(t.anim.Savefrequenciesanimation1Click());
    // A running mode animation is frozen first.
    EXPECT_EQ(t.anim.StopFreqCaption(), "Restore");
    EXPECT_TRUE(t.anim.Saveanimation2Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"freq 0 0 0.200000", "traj"}));

    qv::GetHeadlessNotifier().Clear();
    qv::GetHeadlessNotifier().quiet = true;
    TResultData empty;
    TResultDataTree emptytree(empty, CurrentMolecule(), CurPicture(), CurScene());
    TResultAnimation a(emptytree);
    EXPECT_FALSE(a.Saveanimation2Click());
    ASSERT_EQ(qv::GetHeadlessNotifier().messages.size(), 1u);
    EXPECT_EQ(qv::GetHeadlessNotifier().messages[0].text, "No file loaded!");
    qv::GetHeadlessNotifier().quiet = false;
}

TEST(ResultAnimation, DisplacedGeometryStopsTheModeAndStaysDisplaced) {
    QV_REQUIRE_TESTDATA(kModeAnimFile);
    AnimatedTree t(kModeAnimFile);
    TTreeNode* modenode = t.FirstOf(TNodeKind::Freq)->Parent->Children.back();
    const int mode = static_cast<TFreqNodeData*>(modenode->Data)->ffreqnum;
    t.tree.datatreeChange(modenode);
    ASSERT_EQ(t.anim.SpecProc(), TSpecProcKind::Freq);
    const TJobData& job = *t.data.Job(0);
    const TCoordLog& history = CurrentMolecule().CurMolState.MolLog;
    for (double scale : {0.0, 1.5}) {
        const int snapshots = history.FCoordsCount;
        ASSERT_TRUE(t.anim.Getdisplacedgeometry1Click(scale));
        EXPECT_EQ(t.anim.SpecProc(), TSpecProcKind::None);
        EXPECT_FALSE(t.Running());
        EXPECT_EQ(t.anim.StopFreqCaption(), "Restore"); // the button starts the frames again
        // Scale 0 shows the reference geometry; otherwise reference plus scale times the mode.
        ExpectMoleculeAtPhase(job, mode, scale, 0.25);
        // An undo step, shown from the mode.
        ASSERT_EQ(history.FCoordsCount, snapshots + 1);
        EXPECT_EQ(history.ModificationName(history.FCoordsCount - 1), "Get displaced geometry");
        EXPECT_EQ(history.CurShownNode(), t.tree.NodeRecord(*modenode->Data));
    }
    // The button starts the frames again, from phase 0.
    t.clock.Advance(700);
    t.anim.StopFreqButtonClick();
    EXPECT_EQ(t.anim.SpecProc(), TSpecProcKind::Freq);
    EXPECT_DOUBLE_EQ(t.anim.FreqPhase(), 0.0);
    // Off a mode node nothing happens.
    t.tree.datatreeChange(t.tree.fJobsNodes[0]);
    EXPECT_FALSE(t.anim.Getdisplacedgeometry1Click(1));
}
