/*
 * Holds a regular grid of values around a set of atoms and answers questions about points between
 * the grid nodes. The grid is set up by SetCubeCoords or SetCubeForAtoms, both ending in
 * SetCubeCount, which checks the size against the memory limit and allocates zeros. GetValue and
 * GetNorm then interpolate from the stored values, taking the nearest edge for positions outside.
 * The memory limit and thread count are process-wide settings kept in atomics.
 */
#include "orbitals/volume_grid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "foundation/simple_helpers.h"
#include "foundation/task_pool.h"
#include "molecule/chem_data.h"

namespace surfgeom {

// A MemoryLimit of 0 means that the system is asked for its free memory.
std::atomic<std::int64_t> MemoryLimit{0};
// -1 means not decided yet, 0 all usable processors, and a positive number is the count itself.
std::atomic<int> ThreadsSetting{-1};

// MemAvailable of /proc/meminfo, else the free pages of sysconf.
std::int64_t SystemFreeMemory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::int64_t kb = 0;
    std::string unit;
    // Reads a name and a number, then drops the rest of the line with its unit. The loop ends at
    // the first line that does not have this form.
    while (in >> key >> kb) {
        std::getline(in, unit);
        if (key == "MemAvailable:") return kb * 1024;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0) return std::int64_t(pages) * size;
    // Neither source gave an answer, so 4 GiB is assumed.
    return std::int64_t(1) << 32;
}

std::string MegaBytes(double bytes) {
    char b[64];
    std::snprintf(b, sizeof b, "%.0f", bytes / 1048576.0);
    return b;
}

} // namespace surfgeom

void SetGridMemoryLimit(std::int64_t bytes) { surfgeom::MemoryLimit = bytes; }

std::int64_t GridMemoryAvailable() {
    const std::int64_t limit = surfgeom::MemoryLimit;
    // A limit that was set is used in full; the share left to the program applies only to measured
    // memory.
    if (limit > 0) return limit;
    // Leave a quarter of the free memory to the rest of the program.
    return surfgeom::SystemFreeMemory() / 4 * 3;
}

bool GridSizeFits(std::int64_t nx, std::int64_t ny, std::int64_t nz, std::string& message) {
    message.clear();
    if (nx < 0 || ny < 0 || nz < 0) {
        message = "The grid has a negative number of points (" + std::to_string(nx) + " x " + std::to_string(ny) +
                  " x " + std::to_string(nz) + ").";
        return false;
    }
    // Computed in double because the product of three 64-bit counts can overflow. For example,
    // 1000 x 1000 x 1000 points need 8e9 bytes, reported as 7629 MB. Zero counts pass.
    const double bytes = double(nx) * double(ny) * double(nz) * sizeof(double);
    const std::int64_t avail = GridMemoryAvailable();
    // The second test holds even under a huge memory limit: it keeps the number of points, and
    // their size in bytes, within a 64-bit integer.
    if (bytes > double(avail) || double(nx) * double(ny) * double(nz) > double(std::numeric_limits<std::int64_t>::max() / 16)) {
        message = "The grid of " + std::to_string(nx) + " x " + std::to_string(ny) + " x " + std::to_string(nz) +
                  " points needs " + surfgeom::MegaBytes(bytes) + " MB, more than the memory available (" +
                  surfgeom::MegaBytes(double(avail)) + " MB).";
        return false;
    }
    return true;
}

// Negative numbers become 0, so after this call the setting is never -1 and the environment
// variable is no longer consulted.
void SetGridThreads(int n) { surfgeom::ThreadsSetting = std::max(0, n); }

int GridThreads() {
    int n = surfgeom::ThreadsSetting;
    if (n < 0) {
        // Read once, at the first call without a setting. Text that is not a number gives 0
        // through atoi, which means all usable processors; that count is asked for anew on each
        // call and not stored.
        const char* env = std::getenv("QV_GRID_THREADS");
        n = env ? std::max(0, std::atoi(env)) : 0;
        surfgeom::ThreadsSetting = n;
    }
    if (n == 0) n = UsableProcessors();
    return n;
}

TSurfGeometry::~TSurfGeometry() {
    fValues.clear();
    fValues.shrink_to_fit();
}

void TSurfGeometry::SetCubeCount(int nx, int ny, int nz) {
    std::string message;
    // Checked before the old values are released, so a refused size leaves the values and counts
    // untouched.
    if (!GridSizeFits(nx, ny, nz, message)) throw EQuorvantaError(message);
    fValues.clear();
    // The old block is freed first, so that the old and the new grid are not in memory together.
    fValues.shrink_to_fit();
    fValues.assign(size_t(nx) * size_t(ny) * size_t(nz), 0.0);
    fcountx = nx;
    fcounty = ny;
    fcountz = nz;
    // Comes last because CubeCenter reads the new counts; the origin and steps must be set by then
    // too, as SetCubeCoords does.
    FGridCentre = CubeCenter();
}

void TSurfGeometry::SetCubeCoords(double xbeg, double ybeg, double zbeg, double xstep, double ystep, double zstep,
                                  int nx, int ny, int nz) {
    fxbeg = xbeg;
    fybeg = ybeg;
    fzbeg = zbeg;
    fxstep = xstep;
    fystep = ystep;
    fzstep = zstep;
    SetCubeCount(nx, ny, nz);
}

// Encloses every atom in a sphere of its radius from VanRadii plus adddist and lays the grid over
// the box around the spheres. An element outside the table, or an atom without an element entry,
// is handled without reading past either array. With no atoms the grid stays unchanged.
void TSurfGeometry::SetCubeForAtoms(double adddist, double step) {
    if (fcount == 0) return;
    double lo[3] = {999999999999.0, 999999999999.0, 999999999999.0};
    double hi[3] = {-999999999999.0, -999999999999.0, -999999999999.0};
    for (int a = 0; a < fcount; ++a) {
        const int el = a < FAtomsPointers.fcount ? FAtomsPointers[a] : 0;
        const double r = (el >= 0 && el < int(VanRadii.size()) ? VanRadii[size_t(el)] : 0.0) + adddist;
        const TVect& p = (*this)[a];
        const double c[3] = {p.x, p.y, p.z};
        for (int d = 0; d < 3; ++d) {
            lo[d] = std::min(lo[d], c[d] - r);
            hi[d] = std::max(hi[d], c[d] + r);
        }
    }
    int n[3];
    double beg[3];
    for (int d = 0; d < 3; ++d) {
        const double len = hi[d] - lo[d];
        const double cells = std::ceil(len / step);
        // The negated test also catches NaN, so a zero step ends here, and the bound keeps the
        // conversion to int in range.
        if (!(cells >= 0) || cells > 2e9) throw EQuorvantaError("The grid around the atoms is too large.");
        n[d] = int(cells) + 1;
        // Rounding up makes the grid longer than the box, and the surplus is split between both
        // ends. A length of 10 with step 0.3 gives 34 cells, 35 points and a span of 10.2, so the
        // grid begins 0.1 before the box.
        beg[d] = lo[d] + (len - step * (n[d] - 1)) / 2;
    }
    SetCubeCoords(beg[0], beg[1], beg[2], step, step, step, n[0], n[1], n[2]);
}

void TSurfGeometry::SetAtoms(const TIntArray& elements, const TVectsArray& coords) {
    FAtomsPointers.Assign(elements);
    Assign(coords);
}

// Copies the grid, atoms and texts, with no check by GridSizeFits. The other object must not be
// this one, since Description is cleared before the lines of the other are read.
void TSurfGeometry::AssignSurfGeometry(const TSurfGeometry& other) {
    fxbeg = other.fxbeg;
    fybeg = other.fybeg;
    fzbeg = other.fzbeg;
    fxstep = other.fxstep;
    fystep = other.fystep;
    fzstep = other.fzstep;
    Name = other.Name;
    Assign(other);
    Description.Clear();
    for (int i = 0; i < other.Description.Count(); ++i) Description.Add(std::string(other.Description.LineView(i)));
    sourcebeg = other.sourcebeg;
    sourcelast = other.sourcelast;
    existing = other.existing;
    FAtomsPointers.Assign(other.FAtomsPointers);
    fcountx = other.fcountx;
    fcounty = other.fcounty;
    fcountz = other.fcountz;
    fValues = other.fValues;
    FGridCentre = CubeCenter();
}

double TSurfGeometry::GetValue(const TVect& pos) const {
    if (fcountx <= 0 || fcounty <= 0 || fcountz <= 0) return 0;
    // Per axis: the cell and the fraction, clamped so that a position outside
    // takes the nearest grid value.
    auto axis = [](double p, double beg, double step, int count, int& i, double& t) {
        // With beg 0 and step 0.5 the position 1.3 gives f = 2.6, hence cell 2 and fraction 0.6.
        // At or past the end of 10 points it is cell 8 with fraction 1, which is exactly point 9.
        const double f = step != 0 ? (p - beg) / step : 0.0;
        if (!(f > 0)) {
            i = 0;
            t = 0;
        } else if (f >= count - 1) {
            i = std::max(0, count - 2);
            t = count >= 2 ? 1.0 : 0.0;
        } else {
            i = int(f);
            t = f - i;
        }
    };
    int i, j, k;
    double tx, ty, tz;
    axis(pos.x, fxbeg, fxstep, fcountx, i, tx);
    axis(pos.y, fybeg, fystep, fcounty, j, ty);
    axis(pos.z, fzbeg, fzstep, fcountz, k, tz);
    // On an axis with a single point the upper neighbour is that point itself.
    const int i1 = std::min(i + 1, fcountx - 1), j1 = std::min(j + 1, fcounty - 1), k1 = std::min(k + 1, fcountz - 1);
    // Interpolates linearly along z on four edges, then along y and finally along x.
    auto alongz = [&](int a, int b) { return (1 - tz) * V(a, b, k) + tz * V(a, b, k1); };
    const double v0 = (1 - ty) * alongz(i, j) + ty * alongz(i, j1);
    const double v1 = (1 - ty) * alongz(i1, j) + ty * alongz(i1, j1);
    return (1 - tx) * v0 + tx * v1;
}

// Must be called again after the values change. NaN values fail both comparisons and are skipped;
// an empty grid keeps the starting bounds of 1e11 and -1e11.
void TSurfGeometry::SetMinMax() {
    double mn = 1e11, mx = -1e11;
    for (double v : fValues) {
        if (v < mn) mn = v;
        if (v > mx) mx = v;
    }
    FMinValue = mn;
    FMaxValue = mx;
    fRangeobr = 1 / Safe(mx - mn);
}

TVect TSurfGeometry::GetNorm(const TVect& pos) const {
    if (fcountx <= 0 || fcounty <= 0 || fcountz <= 0) return {0, 0, 0};
    auto cell = [](double p, double beg, double step, int count, int& i, double& t) {
        const double f = step != 0 ? (p - beg) / step : 0.0;
        // Past the end this takes the last point with fraction 0, unlike GetValue; the corners
        // beyond it are then clamped by at().
        i = f > 0 ? int(std::min(f, double(count - 1))) : 0;
        t = f > 0 ? std::min(f, double(count - 1)) - i : 0.0;
    };
    int i, j, k;
    double tx, ty, tz;
    cell(pos.x, fxbeg, fxstep, fcountx, i, tx);
    cell(pos.y, fybeg, fystep, fcounty, j, ty);
    cell(pos.z, fzbeg, fzstep, fcountz, k, tz);
    auto at = [&](int a, int b, int c) {
        return V(std::clamp(a, 0, fcountx - 1), std::clamp(b, 0, fcounty - 1), std::clamp(c, 0, fcountz - 1));
    };
    // Each component is the previous neighbour minus the next one, so the vector points towards
    // falling values: 1, 2, 3 along x give -2 at the middle point. At an edge the clamped
    // neighbour is the point itself, which leaves a one-sided difference.
    auto grad = [&](int a, int b, int c) {
        return TVect{at(a - 1, b, c) - at(a + 1, b, c), at(a, b - 1, c) - at(a, b + 1, c),
                     at(a, b, c - 1) - at(a, b, c + 1)};
    };
    auto mix = [](const TVect& u, const TVect& v, double t) {
        return TVect{(1 - t) * u.x + t * v.x, (1 - t) * u.y + t * v.y, (1 - t) * u.z + t * v.z};
    };
    TVect xs[2];
    // Blends the differences at the eight corners of the cell along z, y and x, and normalizes
    // only the final vector.
    for (int a = 0; a < 2; ++a) {
        TVect ys[2];
        for (int b = 0; b < 2; ++b) ys[b] = mix(grad(i + a, j + b, k), grad(i + a, j + b, k + 1), tz);
        xs[a] = mix(ys[0], ys[1], ty);
    }
    return NormalizedVect(mix(xs[0], xs[1], tx));
}

TVect TSurfGeometry::CubeCenter() const {
    return {fxbeg + fcountx * fxstep / 2, fybeg + fcounty * fystep / 2, fzbeg + fcountz * fzstep / 2};
}

// Changes the values alone; FMinValue, FMaxValue and fRangeobr stay as they were until SetMinMax
// runs.
void TSurfGeometry::MultiplyCube(double m) {
    for (double& v : fValues) v *= m;
}
