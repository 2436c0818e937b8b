#pragma once
// A grid's isosurface, and the van der Waals spheres and the plane coloured by a grid's values,
// into the scene's isosurface data.
#include "foundation/geometry.h"

class TSurfGeometry;
struct TPicture;
struct TScene;

// The isosurface of value surfvalue (and of -surfvalue when doublesigned) replaces IsoData. With
// othercube every point is coloured by that grid's value scaled from [minmapval, maxmapval] (or
// the range found, with CountMinMax).
void GenerateSurface(TPicture& pic, TScene& scene, const TSurfGeometry& grid, double surfvalue, const TSurfGeometry* othercube, bool CountMinMax,
                     double minmapval, double maxmapval, bool lightened, bool doublesigned);
// The van der Waals surface of the grid's atoms (radii times Rangekoef), coloured by the grid.
void GenerateMappedBear(TPicture& pic, TScene& scene, TSurfGeometry& grid, double Rangekoef, bool CountMinMax, double minmapval, double maxmapval);
// The plane through pos with normal norm, clipped to the grid, coloured by the grid.
void GenerateMappedPlane(TPicture& pic, TScene& scene, TSurfGeometry& grid, const TVect& pos, const TVect& norm, bool CountMinMax, double minmapval,
                         double maxmapval);
