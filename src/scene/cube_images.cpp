/*
 * Saves one picture per volume grid found among the jobs. The grids are gathered first, then each
 * goes through the same steps: its surface replaces the scene's isosurface data, the scene is
 * rebuilt, and the picture is drawn and written under a name from CubeImageName. The passes share
 * one picture and scene, so they run strictly one after another.
 */
#include "scene/cube_images.h"

#include <cstdio>

#include "foundation/safe_save.h"
#include "orbitals/volume_grid.h"
#include "render/frame_loops.h"
#include "render/scene_bitmap.h"
#include "render/draw_frame.h"
#include "render/picture_exports.h"
#include "render/picture_files.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "scene/grid_surfaces.h"
#include "scene/scene_build.h"

// The number is joined to filename without a separator: "a" with k = 3 gives "a03.bmp", and FMONum
// = 4 of a grid that is not beta gives "aMO05A.bmp", as FMONum counts from 0.
std::string CubeImageName(const std::string& filename, const TSurfGeometry& grid, int k, bool orbnumsinfilenames,
                          bool savejpg) {
    char num[32];
    if (orbnumsinfilenames && grid.FHasMONum)
        std::snprintf(num, sizeof num, "MO%.2d%s", grid.FMONum + 1, grid.FMOIsBeta ? "B" : "A");
    else
        std::snprintf(num, sizeof num, "%.2d", k);
    return filename + num + (savejpg ? ".jpg" : ".bmp");
}

std::vector<std::string> SaveAllCubesToImages(TPicture& pic, TScene& scene, TMolecule& mol, const TResultData& data,
                                              const std::string& filename, double isovalue, bool bothsigned,
                                              bool orbnumsinfilenames, int scwidth, int scheight, bool savejpg,
                                              bool saveantial, const std::function<bool(int, int)>& progress) {
    std::vector<const TSurfGeometry*> grids;
    for (int q = 0; q < data.fjobscount; ++q)
        if (data.Job(q)->ftype == jtcube)
            if (const auto* g = dynamic_cast<const TSurfGeometry*>(data.Job(q)->fMainGeometry.get())) grids.push_back(g);
    std::vector<std::string> written;
    const int count = static_cast<int>(grids.size());
    TLoopRun saving(pic.Work, TFrameLoops::PicturesOfCubes);
    for (int k = 0; k < count; ++k) {
        // Stopping here returns the names written so far.
        if (progress && progress(k, count)) break;
        // A picture per cube, each a pass of its own: one scene build.
        const TLoopFrame pass(saving);
        // k counts the collected grids, not the jobs, so jobs of other types leave no gaps in the
        // numbering.
        const TSurfGeometry& g = *grids[static_cast<size_t>(k)];
        GenerateSurface(pic, scene, g, isovalue, nullptr, false, 0, 0, true, bothsigned);
        BuildFrameScene(pass, pic, scene, mol);
        const std::string name = CubeImageName(filename, g, k, orbnumsinfilenames, savejpg);
        if (savejpg) {
            SafeSaveBytes(name, DrawSceneOnJPEG(pic, scwidth, scheight, saveantial, false, false));
        } else {
            // The bitmap route draws into pic.SceneBitmap, which is then saved, so the drawing
            // must come first.
            DrawSceneOnBitmap(pic, scwidth, scheight, saveantial, false, false);
            SaveBitmapToBmp(pic.SceneBitmap, name);
        }
        written.push_back(name);
    }
    return written;
}
