// Paths of NWChem tasks, each point a step with its structure and energy: the beads of
// a string task ("@zts" string method) and the points of a minimum energy path
// ("mepgs": Gonzalez & Schlegel IRC).
#include <string>
#include <string_view>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "molecule/chem_data.h"
#include "readers/nwchem_reader_detail.h"
#include "readers/path_points.h"

namespace nwjob {

namespace nwpath {

// One bead of the string as the task prints it at its end:
// "@zts Bead number    3  Potential Energy =    -113.860493484993", the atom count, a
// title line and one line per atom ("h   0.0   1.00689009   -0.92795315", angstrom).
struct TBead {
    int line = -1;
    int number = 0;
    double energy = 0;
    TVectsArray coords;
};

bool ReadBeadBlock(const TParserList& list, int line, int lastline, const TIntArray& atoms, TBead& b) {
    const std::vector<std::string> w = SeekStrings(list.LineView(line));
    const int n = atoms.fcount;
    int count = 0;
    if (w.size() < 8 || !TryStrToInt(w[3], b.number) || !TryStrToFloat(w.back(), b.energy)) return false;
    if (line + 2 + n > lastline || !TryStrToInt(CuttenStringView(list.LineView(line + 1)), count) || count != n)
        return false;
    b.line = line;
    b.coords.SetCapacity(n);
    for (int i = 0; i < n; ++i) {
        const std::vector<std::string> a = SeekStrings(list.LineView(line + 3 + i));
        TVect p{};
        if (a.size() < 4 || !TryStrToFloat(a[1], p.x) || !TryStrToFloat(a[2], p.y) || !TryStrToFloat(a[3], p.z))
            return false;
        // A symbol that names an element must be the task's.
        const int e = AtomTypeNumSafe(a[0]);
        if (e > 0 && e != atoms.GetItem(i)) return false;
        b.coords.Add(p);
    }
    return true;
}

// A point of the path: under "   Point      Energy     svalue   stotal ..." its row
// "&    3     -92.57138510  0.30550  0.75343  0.01728  0.02984   -9.39D-03".
struct TPathRow {
    int number = 0;
    double energy = 0;
    double stotal = 0;
};

bool ReadPathRow(std::string_view line, TPathRow& r) {
    const std::vector<std::string> w = SeekStrings(line);
    return w.size() >= 5 && w[0] == "&" && TryStrToInt(w[1], r.number) && TryStrToFloat(w[2], r.energy) &&
           TryStrToFloat(w[4], r.stotal);
}

} // namespace nwpath

// The beads of the string, in order from the first end to the other. At the end of the
// task every bead is printed with its structure and energy; a task that stopped before
// gives each bead as its last calculation left it ("string: running bead k" up to
// "string: finished bead k energy=", its gradient table and its energy).
bool TNWChemJobReader::ReadStringPath() {
    const int head = Find("@zts String method.", 1, begline);
    const TIntArray blocks = list.FindAllCopiesFromTo("@zts Bead number", 1, begline, lastline);
    if (head < 0 && blocks.fcount == 0) return false;
    std::vector<double> values;
    std::vector<std::string> names;
    for (int b : blocks) {
        list.PollReadingStop();
        nwpath::TBead bead;
        if (!nwpath::ReadBeadBlock(list, b, lastline, job.SourceAtoms(0).atoms, bead)) {
            job.FSignificantReadError = true;
            continue;
        }
        TStepGeometry* step = nullptr;
        StoreCoords(step, 0, bead.coords, b + 3, N1);
        TStepGeometry& g = *step;
        g.sourcebeg = b;
        g.sourcelast = b + 2 + N1;
        g.FHasEnergy = true;
        g.FEnergy = bead.energy;
        g.Description.Add(std::string(Line(b)));
        g.AddSourceLine(b, list);
        values.push_back(bead.number);
        names.push_back("bead " + std::to_string(bead.number));
    }
    if (blocks.fcount == 0) {
        // The last calculation of each bead, by bead number.
        const TIntArray runs = list.FindAllCopiesFromTo("string: running bead", 2, begline, lastline);
        std::vector<int> last;
        for (int r : runs) {
            int k = 0;
            if (!TryStrToInt(LastString(Line(r)), k) || k < 1 || k > runs.fcount) continue;
            if (static_cast<int>(last.size()) < k) last.resize(static_cast<size_t>(k), -1);
            last[static_cast<size_t>(k - 1)] = r;
        }
        for (size_t k = 0; k < last.size(); ++k) {
            const int r = last[k];
            if (r < 0) continue;
            const int done = Find("string: finished bead", 2, r + 1);
            const int had = job.GeometriesCount();
            if (done < 0 || !FindReadGeom(nullptr, r, done, -1)) {
                if (job.GeometriesCount() > had) readertext::DropLastStep(job);
                continue;
            }
            TStepGeometry& g = *job.Step(job.GeometriesCount() - 1);
            g.sourcebeg = r;
            g.sourcelast = done;
            g.Description.Add(std::string(Line(done)));
            g.AddSourceLine(done, list);
            values.push_back(static_cast<double>(k + 1));
            names.push_back("bead " + std::to_string(k + 1));
        }
    }
    if (job.GeometriesCount() == 0) return false;
    if (head >= 0) {
        job.fdescription.Add("");
        const int table = Find("@zts  Step", 1, head);
        for (int l = head; l <= lastline && l < (table < 0 ? head + 12 : table) && LineHoldsAt(Line(l), "@zts", 1); ++l)
            Describe(l);
    }
    const int end = Find("@zts The string calculation", 1, begline);
    if (end >= 0) Describe(end);
    readerpaths::SetPointSections(job, jtirc, "bead", values, names);
    job.UpdateOptGeometriesNames();
    // The highest bead stands nearest the transition structure.
    int highest = -1;
    for (int k = 1; k + 1 < job.GeometriesCount(); ++k)
        if (job.Step(k)->FHasEnergy && (highest < 0 || job.Step(k)->FEnergy > job.Step(highest)->FEnergy)) highest = k;
    if (highest >= 0 && job.Step(highest)->FEnergy > job.Step(0)->FEnergy &&
        job.Step(highest)->FEnergy > job.Step(job.GeometriesCount() - 1)->FEnergy)
        job.Step(highest)->Name += " (max)";
    pathname = "String method";
    return true;
}

// The points of a minimum energy path. Each point is found by a constrained optimisation
// that ends with the point's structure and its row under "Point      Energy     svalue
// stotal"; a point the optimiser rejected is optimised again before its row. The path
// starts at the transition structure, the task's first structure; the points of a
// backward direction ("Backward IRC optimization") have negative path lengths.
bool TNWChemJobReader::ReadMinimumEnergyPath() {
    const TIntArray heads = list.FindAllCopiesFromTo("Point      Energy     svalue   stotal", 4, begline, lastline);
    if (heads.fcount == 0) return false;
    const TIntArray backward = list.FindAllCutten("Backward IRC optimization", begline, lastline);
    const TIntArray forward = list.FindAllCutten("Forward IRC optimization", begline, lastline);
    int pathstart = heads[0];
    for (const TIntArray* d : {&backward, &forward})
        if (d->fcount > 0) pathstart = std::min(pathstart, (*d)[0]);
    if (backward.fcount == 0 && forward.fcount == 0) {
        const int step = Find("Step ", 11, begline);
        if (step >= 0) pathstart = std::min(pathstart, step);
    }
    const auto isbackward = [&](int line) {
        int b = -1, f = -1;
        for (int x : backward)
            if (x < line) b = x;
        for (int x : forward)
            if (x < line) f = x;
        return b > f;
    };
    static const TMarkerSet energies(std::vector<TColumnMarker>{
        {"iter       energy          gnorm     gmax       time", 15},
        {"convergence    iter        energy       DeltaE   RMS-Dens  Diis-err    time", 4},
        {"Total SCF energy", 10},
        {"Total DFT energy", 10},
        {"Total MCSCF energy", 8}});
    std::vector<double> values;
    std::vector<std::string> names;
    int from = pathstart;
    for (int h : heads) {
        list.PollReadingStop();
        const int row = FindIn("&", 1, h + 1, h + 3);
        nwpath::TPathRow r;
        if (row < 0 || !nwpath::ReadPathRow(Line(row), r)) continue;
        const int pointfrom = from;
        from = row + 1;
        // The point's structure and the calculation that gave it.
        const int coords = list.FindCopyFromToUD("Output coordinates in", 2, h, pointfrom);
        if (coords < 0) continue;
        int num = -1;
        int calc = list.FindCopiesFromToUD(energies, coords, pointfrom, num);
        if (calc >= 0 && num >= 2) {
            // The SCF cycles of that calculation stand above its total.
            const int table = list.FindCopiesFromToUD(energies, calc - 1, pointfrom, num);
            if (table >= 0 && num < 2) calc = table;
        }
        const int had = job.GeometriesCount();
        if (!FindReadGeom(nullptr, calc >= 0 ? calc : pointfrom, row, coords)) {
            if (job.GeometriesCount() > had) readertext::DropLastStep(job);
            continue;
        }
        TStepGeometry& g = *job.Step(job.GeometriesCount() - 1);
        if (!g.FHasEnergy) {
            g.FHasEnergy = true;
            g.FEnergy = r.energy;
        }
        g.sourcebeg = calc >= 0 ? calc : pointfrom;
        g.sourcelast = row;
        g.Description.Add("");
        g.Description.Add(std::string(Line(h)));
        g.Description.Add(std::string(Line(row)));
        g.AddSourceLine(h, list);
        g.AddSourceLine(row, list);
        values.push_back(isbackward(row) ? -r.stotal : r.stotal);
        names.push_back("react. coord=" + Format("%.3f", {values.back()}));
    }
    if (job.GeometriesCount() == 0) return false;
    if (FindReadGeom(job.fStartGeometry.get(), begline, pathstart, -1)) job.fStartGeometry->Name = "Starting geometry";
    const int done = list.FindCutten("IRC Optimization converged", begline, lastline);
    if (done >= 0) {
        job.fdescription.Add("");
        Describe(done);
    }
    readerpaths::SetPointSections(job, jtirc, "react. coord", values, names);
    job.UpdateOptGeometriesNames();
    return true;
}

} // namespace nwjob
