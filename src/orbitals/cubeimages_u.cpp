/*
 * Renders the cube grids of a container one after another and saves each as a JPEG or BMP picture.
 * The surface, the scene and the bitmap are made in that order and the scene state is shared, so a
 * picture has to be saved before the next grid is drawn.
 */
#include "orbitals/cubeimages_u.h"

#include <cstdio>

#include "foundation/safesave.h"
#include "orbitals/surfgeometry_u.h"
#include "render/bitmapfuncs32b3d.h"
#include "render/drawmol.h"
#include "render/savepicture.h"
#include "results/jobdata_u.h"
#include "results/resultdata_u.h"
#include "scene/scenebuild_u.h"

// The number is appended to filename without a separator. FMONum 4 gives "MO05A", or "MO05B" for
// beta; without an MO number the 0-based position k is used, as in "00".
std::string CubeImageName(const std::string& filename, const TSurfGeometry& grid, int k, bool orbnumsinfilenames,
                          bool savejpg) {
    char num[32];
    if (orbnumsinfilenames && grid.FHasMONum)
        std::snprintf(num, sizeof num, "MO%.2d%s", grid.FMONum + 1, grid.FMOIsBeta ? "B" : "A");
    else
        std::snprintf(num, sizeof num, "%.2d", k);
    return filename + num + (savejpg ? ".jpg" : ".bmp");
}

std::vector<std::string> SaveAllCubesToImages(const TResultData& data, const std::string& filename, double isovalue,
                                              bool bothsigned, bool orbnumsinfilenames, int scwidth, int scheight,
                                              bool savejpg, bool saveantial, const std::function<bool(int, int)>& progress) {
    std::vector<const TSurfGeometry*> grids;
    for (int q = 0; q < data.fjobscount; ++q)
        if (data.Job(q)->ftype == jtcube)
            if (const auto* g = dynamic_cast<const TSurfGeometry*>(data.Job(q)->fMainGeometry.get())) grids.push_back(g);
    std::vector<std::string> written;
    const int count = static_cast<int>(grids.size());
    for (int k = 0; k < count; ++k) {
        // A true result from progress stops the run before grid k; pictures already saved stay on
        // disk and in the returned list.
        if (progress && progress(k, count)) break;
        const TSurfGeometry& g = *grids[static_cast<size_t>(k)];
        g.GenerateSurface(isovalue, nullptr, false, 0, 0, true, bothsigned);
        GenerateScene();
        const std::string name = CubeImageName(filename, g, k, orbnumsinfilenames, savejpg);
        if (savejpg) {
            SafeSaveBytes(name, DrawSceneOnJPEG(scwidth, scheight, saveantial, false, false));
        } else {
            DrawSceneOnBitmap(scwidth, scheight, saveantial, false, false);
            SaveBitmapToBmp(SceneBitmap, name);
        }
        // Added after saving, so the list names pictures whose save call has returned.
        written.push_back(name);
    }
    return written;
}
