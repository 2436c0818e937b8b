// A trajectory played in the results tree without a window: its step animation walked over
// every frame (smoothed), then the trajectory tools that only look (energy and distance graphs,
// cluster counts). Prints the frames its job keeps decoded and the peak memory after each.
// Run it under /usr/bin/time -v for the process peak.
//   trajectory_play FILE [frames to play, all by default; 0 for the tools alone] [.gro of an .xtc or .trr]
#include "render/frame_loops.h"
#include "explorer/results_animation.h"
#include "explorer/results_tree.h"
#include "molecule/current_molecule.h"
#include "platform/clock.h"
#include "readers/own_road_readers.h"
#include "readers/reader_registry.h"
#include "render/picture.h"
#include "results/result_data.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

int DecodedSteps(const TJobData& job) {
    int n = 0;
    for (int i = 0; i < job.GeometriesCount(); ++i) n += job.StepDecoded(i) ? 1 : 0;
    return n;
}

void Report(const char* phase, const TJobData& job) {
    std::printf("%-22s frames %d, kept decoded %d, peak %.1f MB\n", phase, job.GeometriesCount(), DecodedSteps(job),
                PeakMB());
}

// A frame of the animation, as a pass of the picture's loop runs it.
void PlayFrame(TResultAnimation& anim, TPicture& pic) {
    const TLoopFrame pass(pic.Work, TFrameLoops::MotionLoop);
    anim.RunFrame(pass);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: trajectory_play FILE [frames to play] [.gro file]\n");
        return 2;
    }
    const std::string path = argv[1];
    RegisterAllReaders();
    TMolecule mol;
    TPicture picture;
    TScene scene;
    qv::FakeClock clock{100000};
    qv::ScopedClock scoped{clock};
    TResultData data;
    if (!ReadOwnRoadKindWhole(data, path, WatchFileType(path), argc > 3 ? argv[3] : ""))
        data.ReadFromFile(path, WatchFileType(path));
    if (data.fjobscount == 0 || data.Job(0)->GeometriesCount() < 2) {
        std::fprintf(stderr, "%s: no trajectory read\n", path.c_str());
        return 1;
    }
    const TJobData& job = *data.Job(0);
    const int frames = argc > 2 && std::string(argv[2]) != "all" ? std::atoi(argv[2]) : job.GeometriesCount();
    TResultDataTree tree(data, mol, picture, scene);
    TResultAnimation anim(tree);
    tree.Animation = &anim;
    tree.UpdateWithData();
    Report("opened", job);

    TTreeNode* section = nullptr;
    for (TTreeNode* n : tree.Nodes())
        if (!section && n->Data->Kind() == TNodeKind::StepsCommon) section = n;
    if (!section) {
        std::fprintf(stderr, "%s: no steps section\n", path.c_str());
        return 1;
    }
    tree.datatreeChange(section);
    anim.softedmoving = true;
    anim.StartStepsAnimation();
    for (int f = 0; f < frames && anim.SpecProc() != TSpecProcKind::None; ++f) {
        clock.Advance(anim.fStepTime / 2);
        PlayFrame(anim, picture); // blended halfway
        clock.Advance(anim.fStepTime - anim.fStepTime / 2);
        PlayFrame(anim, picture); // the next step
    }
    anim.CancelStepsAnimation();
    Report("played", job);

    tree.datatreeChange(section);
    tree.MenuItemClick("TrajGraphEnergyAction", 0);
    mol.AddSelected(0, true, false);
    mol.AddSelected(1, true, false);
    tree.MenuItemClick("TrajGraphSelParamAction", 0);
    Report("graphs", job);
    tree.MenuItemClick("TrajClustersAction", 0);
    Report("cluster counts", job);
    return 0;
}
