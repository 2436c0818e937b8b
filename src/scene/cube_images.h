#pragma once
// A picture of the isosurface of every grid job, one file each.
#include <functional>
#include <string>
#include <vector>

class TResultData;
class TSurfGeometry;
struct TPicture;
struct TScene;
class TMolecule;

// The file of grid k: filename, then "MO" with the orbital number (two digits at
// least) and "A" or "B" for a grid of a known orbital, else k in two digits; the
// extension ".jpg" or ".bmp".
std::string CubeImageName(const std::string& filename, const TSurfGeometry& grid, int k, bool orbnumsinfilenames,
                          bool savejpg);

// Draws each grid's isosurface (both signs when asked) into the scene and saves the
// picture; progress(done, count) before each grid, true stops (files written stay).
// The names written, in order. IsoData keeps the last grid's surface.
std::vector<std::string> SaveAllCubesToImages(TPicture& pic, TScene& scene, TMolecule& mol, const TResultData& data,
                                              const std::string& filename, double isovalue, bool bothsigned,
                                              bool orbnumsinfilenames, int scwidth, int scheight, bool savejpg,
                                              bool saveantial, const std::function<bool(int, int)>& progress = {});
