#pragma once
// A volumetric grid: an axis-aligned regular grid of values (x outermost, z
// innermost) with origin and steps in angstrom, held in the main-geometry
// slot of a grid job together with the atoms of its molecule.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "foundation/arrays.h"
#include "foundation/geometry.h"
#include "foundation/surface_mesh.h"
#include "results/main_geometry.h"

class TSurfGeometry : public TMainGeometry {
public:
    // Element numbers of the atoms, in the order of the coordinates (a copy:
    // the source job's atoms may be deleted while the grid lives).
    TIntArray FAtomsPointers;
    int fcountx = 0, fcounty = 0, fcountz = 0;
    double fxbeg = 0, fybeg = 0, fzbeg = 0;
    double fxstep = 0, fystep = 0, fzstep = 0;
    // Value (i, j, k) at (i * fcounty + j) * fcountz + k: every z-column is contiguous.
    std::vector<double> fValues;
    bool FIsBeta = false;
    bool FHasMONum = false;
    int FMONum = 0;
    bool FMOIsBeta = false;
    double FMinValue = 0, FMaxValue = 0;
    double fRangeobr = 0;
    // The distance grid of the last mapped figure (same layout as this grid):
    // FLastFigure 1 the van der Waals spheres, 2 the plane, 0 none.
    std::unique_ptr<TSurfGeometry> FFiguresCube;
    int FLastFigure = 0;
    double FLastRangeKoef = 0;
    TVect FLastPlanePos, FLastPlaneNorm;

    explicit TSurfGeometry(TJobData* parent) : TMainGeometry(parent) { FGridCentre = CubeCenter(); }
    ~TSurfGeometry() override;

    std::int64_t PointsCount() const { return std::int64_t(fcountx) * fcounty * fcountz; }
    double& V(int i, int j, int k) { return fValues[(size_t(i) * size_t(fcounty) + size_t(j)) * size_t(fcountz) + size_t(k)]; }
    double V(int i, int j, int k) const {
        return fValues[(size_t(i) * size_t(fcounty) + size_t(j)) * size_t(fcountz) + size_t(k)];
    }
    double* Column(int i, int j) { return fValues.data() + (size_t(i) * size_t(fcounty) + size_t(j)) * size_t(fcountz); }
    const double* Column(int i, int j) const {
        return fValues.data() + (size_t(i) * size_t(fcounty) + size_t(j)) * size_t(fcountz);
    }

    // Releases the values, then nx*ny*nz zeros. A size that is negative or
    // does not fit in the free memory raises EQuorvantaError before allocating.
    // The grid's centre (FGridCentre) follows: the origin and steps are set first.
    void SetCubeCount(int nx, int ny, int nz);
    void SetCubeCoords(double xbeg, double ybeg, double zbeg, double xstep, double ystep, double zstep, int nx,
                       int ny, int nz);
    // A cubic-step grid around the atoms (van der Waals radius + adddist).
    void SetCubeForAtoms(double adddist, double step);
    // Copies layout, name, atoms, description, source range and values.
    void AssignSurfGeometry(const TSurfGeometry& other);
    // Trilinear value; a position outside the grid gives the nearest grid value.
    double GetValue(const TVect& pos) const;
    void SetMinMax();
    // The unit normal toward lower values: downhill central differences at the
    // eight surrounding grid points, interpolated (neighbours beyond the
    // border are taken at the border).
    TVect GetNorm(const TVect& pos) const;
    // beg + count * step / 2 on each axis.
    TVect CubeCenter() const;
    double AvgStep() const { return (fxstep + fystep + fzstep) / 3; }
    void MultiplyCube(double m);
    // The element numbers and coordinates of a job's atoms.
    void SetAtoms(const TIntArray& elements, const TVectsArray& coords);

    // The isosurface of value s by marching tetrahedra: points, their normals toward lower values
    // (reversed when asked), triangles and edge lines.
    TSurfaceMesh IsosurfaceMesh(double s, bool reversenorms) const;
    // This grid's values at the points, scaled from [minmapval, maxmapval] (with CountMinMax
    // from the range found, within [-1, 1]) to [0, 1].
    std::vector<double> MappedValues(const std::vector<TVect>& points, bool CountMinMax, double minmapval,
                                     double maxmapval) const;
    // The distance grid of the van der Waals surface of the grid's atoms (radii times
    // Rangekoef), whose zero surface the grid's values colour; kept for the next call.
    const TSurfGeometry& BearFiguresCube(double Rangekoef);
    void SetVanBearSurface(const TIntArray& atoms, const TVectsArray& coords, double rangekoef);
    // The distance grid of the plane through pos with normal norm, clipped to the grid; its
    // surface at value is the plane. Kept for the next call (moving the plane along its
    // normal reuses it at another value).
    const TSurfGeometry& PlaneFiguresCube(const TVect& pos, const TVect& norm, double& value);
    void SetPlaneSurface(const TVect& pos, const TVect& norm);
    // The unit normal at a surface point (toward lower values).
    TVect NormInPoint(const TVect& pos) const;

    // Gaussian cube text: a header from `begline` and the values of orbital
    // `atoms` & 0xFFFF of (`atoms` >> 16) orbitals (the fourth argument is that number).
    void ReadFromList(const TParserList& list, int begline, int lastline, const TIntArray& atoms) override;
    void ReadCubeFromList(const TParserList& list, int begline, int orbinfo);
    // The values of one grid from the first value line; see the cube reader.
    void ReadPointsFromListSection(const TParserList& list, int begline, int curorb, int orbcount);
    // Writes this grid as a single-grid cube file (CR LF).
    void SaveCubeToFile(const std::string& filename) const;
    std::string CubeText() const;
    void WriteCube(std::ostream& o) const;

    // A GAMESS grid listing from `begline`: format 0 punch file, 1 output file.
    void ReadFromGamPunchGrid(const TParserList& list, int begline, const TVectsArray& geomcoords, int format);
};

// Whether a grid of nx*ny*nz doubles can be allocated; otherwise the message.
bool GridSizeFits(std::int64_t nx, std::int64_t ny, std::int64_t nz, std::string& message);
// The memory a grid may take, in bytes (0: the free memory of the system).
void SetGridMemoryLimit(std::int64_t bytes);
std::int64_t GridMemoryAvailable();

// The number of threads grid evaluation uses (1: the calling thread only;
// 0: one per core). QV_GRID_THREADS sets the start value.
void SetGridThreads(int n);
int GridThreads();

// A new step of the job holding the GAMESS grid listed from `line` (format 0
// punch file, 1 output file); a listing that gives no regular grid adds
// nothing, one too large for the memory marks the job.
void ReadGamessGridIntoJob(TJobData& job, const TParserList& list, int line, int format);
