// Grids that GAMESS lists point by point in its punch and output files.
#include <cmath>
#include <memory>

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "orbitals/orbital_services.h"
#include "orbitals/volume_grid.h"
#include "results/job_data.h"

namespace gamessgrid {

constexpr double AngstromPerBohr = 0.529177249;

// 1-based inclusive columns; a field that does not convert reads 0.
double Field(std::string_view line, int first, int last) {
    // A row that ends before the field gives 0; one that ends inside it is read as far as it goes,
    // since substr clips.
    if (size_t(first - 1) >= line.size()) return 0;
    double v;
    return TryStrToFloat(line.substr(size_t(first - 1), size_t(last - first + 1)), v) ? v : 0.0;
}

// A row of grid data is recognised by a decimal point in column 13 alone.
bool PointAt13(const TParserList& list, int line) {
    const std::string_view l = list.LineView(line);
    return l.size() >= 13 && l[12] == '.';
}

} // namespace gamessgrid

// The grid is built on its own and joins the job's geometries once it has points. A thrown error
// leaves the geometries as they were and adds its message to the description.
void ReadGamessGridIntoJob(TJobData& job, const TParserList& list, int line, int format) {
    auto g = std::make_unique<TSurfGeometry>(&job);
    g->FAtomsPointers.Assign(job.fatoms);
    try {
        g->ReadFromGamPunchGrid(list, line, *job.fMainGeometry, format);
    } catch (const EQuorvantaError& e) {
        job.FNonSignificantReadError = true;
        job.fdescription.Add(e.what());
        return;
    }
    if (g->PointsCount() == 0) return;
    g->FJobGrid = true;
    g->WatchExisting();
    job.GrowGeometries();
    job.fGeometries[size_t(job.GeometriesCount() - 1)] = std::move(g);
}

// Rebuilds a regular grid from rows of x, y, z and value. The origin is the smallest coordinate
// per axis, the step is the distance to the next larger one, and the count follows from the range.
void TSurfGeometry::ReadFromGamPunchGrid(const TParserList& list, int begline, const TVectsArray& geomcoords,
                                         int format) {
    Name = format == 1 ? "Cube from Gamess output file" : "Cube from Gamess punch file";
    if (format == 0 && begline > 0) {
        Name = std::string(list.LineView(begline - 1));
        AddSourceLine(begline - 1, list);
    }
    int first = -1;
    for (int i = begline; i < list.Count(); ++i)
        if (gamessgrid::PointAt13(list, i)) {
            first = i;
            break;
        }
    if (first < 0) return;
    int last = list.Count() - 1;
    for (int i = first + 1; i < list.Count(); ++i)
        if (!gamessgrid::PointAt13(list, i)) {
            last = i - 1;
            break;
        }
    Assign(geomcoords);
    // Pairs of 1-based first and last columns for x, y, z and the value; the second set is for
    // format 1.
    const int cols[2][8] = {{9, 18, 19, 28, 29, 38, 39, 53}, {8, 18, 19, 29, 30, 40, 77, 87}};
    const int* c = cols[format == 1 ? 1 : 0];
    const int n = last - first + 1;
    std::vector<double> pts(size_t(n) * 4);
    double mn[3] = {1e50, 1e50, 1e50}, second[3] = {1e50, 1e50, 1e50}, mx[3] = {-1e50, -1e50, -1e50};
    for (int r = 0; r < n; ++r) {
        const std::string_view l = list.LineView(first + r);
        for (int a = 0; a < 4; ++a) {
            double v = gamessgrid::Field(l, c[2 * a], c[2 * a + 1]);
            if (a < 3) v *= gamessgrid::AngstromPerBohr;
            pts[size_t(r) * 4 + size_t(a)] = v;
        }
        for (int a = 0; a < 3; ++a) {
            const double v = pts[size_t(r) * 4 + size_t(a)];
            mn[a] = std::min(mn[a], v);
            mx[a] = std::max(mx[a], v);
        }
    }
    // Needs its own pass, because the next larger coordinate is known only once the minimum is
    // final. The tolerance keeps equal coordinates from giving a tiny step.
    for (int r = 0; r < n; ++r)
        for (int a = 0; a < 3; ++a) {
            const double v = pts[size_t(r) * 4 + size_t(a)];
            if (v - mn[a] > 1e-10 && v < second[a]) second[a] = v;
        }
    double step[3];
    for (int a = 0; a < 3; ++a) {
        step[a] = second[a] - mn[a];
        // An axis with a single plane leaves second at 1e50, so the step is huge and the method
        // returns without a grid. The negated test also catches NaN.
        if (!(step[a] > 0) || step[a] > 5e49 || !std::isfinite(mx[a] - mn[a])) return;
    }
    std::int64_t counts[3];
    for (int a = 0; a < 3; ++a) {
        // A range of 3 with step 0.5 gives 7 points. The cap keeps the conversion to an integer in
        // range.
        const double cnt = std::round((mx[a] - mn[a]) / step[a]) + 1;
        counts[a] = cnt > 2e9 ? std::int64_t(2e9) : std::int64_t(cnt);
    }
    // A regular grid lists each of its points on a row of its own.
    if (double(counts[0]) * double(counts[1]) * double(counts[2]) > double(n))
        throw EQuorvantaError("The GAMESS grid is no regular grid: its " + std::to_string(n) + " rows from line " +
                              std::to_string(first + 1) + " span more points than they list.");
    std::string message;
    if (!GridSizeFits(counts[0], counts[1], counts[2], message))
        throw EQuorvantaError("The GAMESS grid is no regular grid that fits in memory: " + message);
    // Sizes the grid before the values are stored through V.
    SetCubeCoords(mn[0], mn[1], mn[2], step[0], step[1], step[2], int(counts[0]), int(counts[1]), int(counts[2]));
    for (int r = 0; r < n; ++r) {
        int idx[3];
        for (int a = 0; a < 3; ++a)
            idx[a] = int(std::lround((pts[size_t(r) * 4 + size_t(a)] - mn[a]) / step[a]));
        // Rows are placed by their coordinates, so their order does not matter; rounding absorbs
        // the limited digits of the text. Rows outside the grid are ignored, and of two rows for
        // one point the later wins.
        if (idx[0] >= 0 && idx[0] < fcountx && idx[1] >= 0 && idx[1] < fcounty && idx[2] >= 0 && idx[2] < fcountz)
            V(idx[0], idx[1], idx[2]) = pts[size_t(r) * 4 + 3];
    }
    AddSourceLineStrip(list, first, last);
}
