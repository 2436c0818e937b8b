// Geometry searches of a GAMESS (US) job: optimisation and scan steps, "trudge" runs,
// IRC paths and the start and final structures.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "molecule/chem_data.h"
#include "readers/gamess_job_state.h"
#include "readers/path_points.h"
#include "readers/reader_text.h"
#include "results/gamess_columns.h"
#include "results/result_data.h"
#include "results/step_threads.h"

namespace gamjob {

using gamtext::At;
using gamtext::Ch;
using gamtext::Cols;

// The starting geometry comes from the lines above the minimisation header, or from the whole
// range when there is no header. The converged structure is then sought below the header.
void TGamessJobReader::ReadTrudge() {
    int start = list.FindCopyFromTo("NON-GRADIENT ENERGY MINIMIZATION", 56, begline, lastline);
    const int startline = start;
    if (start < 0) start = lastline;
    FindReadFromGamessListBohr(*job.fStartGeometry, list, begline, start);
    job.fStartGeometry->Name = "Starting geometry (bohr)";
    const int conv = list.FindCopyFromTo("NON-GRADIENT ENERGY MINIMIZATION  ...  CONVERGED", 2,
                                         (startline >= 0 ? startline : begline) + 1, lastline);
    if (conv >= 0) {
        FindReadFromGamessListAngs(*job.fMainGeometry, list, conv + 1, lastline);
        // Without a structure after the convergence line, the starting geometry is the one that
        // remains, and its name says so.
        if (job.fMainGeometry->existing)
            job.fMainGeometry->Name = "Optimized geometry (angs)";
        else
            job.fStartGeometry->Name = "Trudge geometry (bohr)";
    }
    searchend = startline >= 0 ? startline : begline;
}

// A correlated optimisation prints the total of its final structure with the last step
// (lines last..end) only: the final structure takes it when its own lines hold none.
void TGamessJobReader::TakeLastStepCorrelatedTotal(int last, int end) {
    TMainGeometry& main = *job.fMainGeometry;
    double e = 0;
    if (!main.existing || FindGamessCorrelatedTotal(list, end + 1, lastline, e) >= 0) return;
    const int line = FindGamessCorrelatedTotal(list, last, end, e);
    if (line < 0) return;
    main.FHasEnergy = true;
    main.FEnergy = e;
    main.Description.Add(std::string(list.LineView(line)));
    main.AddSourceLine(line, list);
}

// Reads an optimisation as one section and a scan as one section per "STATIONARY POINT LOCATION
// RUN". In a section the step headers are collected, the lines from one header to the next become
// a step, and the section's range of steps is recorded in fScanBorders. The starting geometry is
// read last, because its lines end at the first search header, known only after the loop.
void TGamessJobReader::ReadOptOrScan() {
    std::vector<int> sections;
    if (job.ftype == jtscan) {
        const TIntArray s = list.FindAllCopiesFromTo("STATIONARY POINT LOCATION RUN", 11, begline, lastline);
        for (int i = 0; i < s.fcount; ++i) sections.push_back(s.GetItem(i));
    }
    // An optimisation, or a scan without these headers, is handled as a single section from
    // begline.
    if (sections.empty()) sections.push_back(begline);
    const int nsec = static_cast<int>(sections.size());
    int firstsearch = -1;
    for (int s = 0; s < nsec; ++s) {
        const int sb = sections[static_cast<size_t>(s)];
        // With headers at 100 and 500 the sections are 100 to 500 and 500 to lastline.
        const int sl = s + 1 < nsec ? sections[static_cast<size_t>(s + 1)] : lastline;
        int num = -1;
        int start = list.FindCopiesFromTo({{"NSERCH", 2}, {"BEGINNING GEOMETRY SEARCH POINT NSERCH", 2}}, sb, sl, num);
        std::string headmark = "NSERCH";
        if (start >= 0) {
            // The header form found first is used for the whole section. The short mark would not
            // match the long header, whose "NSERCH" stands further right than column 2.
            if (At(list, start, "BEGINNING GEOMETRY SEARCH POINT NSERCH", 2))
                headmark = "BEGINNING GEOMETRY SEARCH POINT NSERCH";
            if (firstsearch < 0) firstsearch = start;
        } else {
            start = sb;
        }
        int endnum = -1;
        // The order of these markers is tied to the names array below, which endnum indexes; a
        // marker added here needs its name at the same place there.
        int end = list.FindCopiesFromTo({{"EQUILIBRIUM GEOMETRY LOCATED", 13},
                                         {"NON-GRADIENT ENERGY MINIMIZATION  ...", 2},
                                         {"**** THE GEOMETRY SEARCH IS NOT CONVERGED! ****", 2},
                                         {"SADDLE POINT LOCATED", 13},
                                         {"MINIMUM ENERGY CROSSING POINT LOCATED", 13}},
                                        start, lastline, endnum);
        const bool hasend = end >= 0;
        if (!hasend) end = sl;
        // A final structure is taken only for a single section, and only if coordinates in
        // angstrom follow the end marker; in a scan of several sections no one structure is the
        // result.
        if (nsec == 1 && hasend && list.FindFromTo(" COORDINATES OF ALL ATOMS ARE (ANGS)", end + 1, lastline) >= 0) {
            FindReadFromGamessListAngs(*job.fMainGeometry, list, end + 1, lastline);
            static const char* const names[5] = {"Optimized geometry (angs)", "Optimized geometry (angs)",
                                                 "Non-optimized geometry (angs)", "Saddle point geometry (angs)", ""};
            // An empty name, as for the crossing point, leaves the geometry's present name.
            if (names[endnum][0]) job.fMainGeometry->Name = names[endnum];
        }
        const TIntArray heads = list.FindAllCopiesFromTo(headmark, 2, start, end);
        const int firststep = job.GeometriesCount();
        // With heads at 100 and 300 and end = 700, step 0 covers 100 to 300 and step 1 covers 300
        // to 700.
        const auto stepend = [&](int h) { return h + 1 < heads.fcount ? heads.GetItem(h + 1) : end; };
        ReadNewSteps(
            job, heads.fcount,
            [&](TStepGeometry& step, int h) { FindReadFromGamessListAngs(step, list, heads.GetItem(h), 0, stepend(h)); },
            [&](int h) { list.ReleaseLinesBefore(heads.GetItem(h)); });
        if (heads.fcount > 0) searchend = stepend(heads.fcount - 1);
        if (nsec == 1 && hasend && heads.fcount > 0) TakeLastStepCorrelatedTotal(heads.GetItem(heads.fcount - 1), end);
        job.GrowScanSteps();
        // GrowScanSteps has just added the section, so it is the last one.
        TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(job.fScanCount - 1)];
        sec.firstgeometry = firststep;
        // A section without steps gets a last index one below its first, for instance 5 and 4,
        // which makes an empty range.
        sec.lastgeometry = job.GeometriesCount() - 1;
        sec.name = job.ftype == jtscan ? "Scan step " + std::to_string(s + 1) : "Optimization steps";
    }
    // The loop adds a section even when no step was read; without steps these empty sections are
    // dropped.
    if (job.GeometriesCount() == 0) job.fScanCount = 0;
    if (job.JobTypeHasScan()) {
        job.UpdateScanLastGeometriesHavingEnergies();
        // The scan parameter is simply the section's number, 1, 2, 3 and so on, not a value read
        // from the output.
        job.FScanParams.AddParam("N");
        for (int s = 0; s < job.fScanCount; ++s) {
            auto v = std::make_unique<TDoubleArray>();
            v->Add(s + 1);
            job.fScanData[static_cast<size_t>(s)].paramsvalues = std::move(v);
        }
    }
    FindReadFromGamessListBohr(*job.fStartGeometry, list, begline, firstsearch >= 0 ? firstsearch : lastline);
    job.fStartGeometry->Name = "Starting geometry (bohr)";
    // A scan without a single step is reported as a reading error; an optimisation without steps
    // is not.
    if (job.ftype == jtscan && job.GeometriesCount() == 0) job.FSignificantReadError = true;
}

namespace gamsurface {

// The scanned coordinates of a surface map: "COORD 1 LYING ALONG ATOM PAIR    1    4" and
// so on in its input block (lines from..to); at least the first.
std::vector<std::string> MapCoordNames(const TParserList& list, int from, int to) {
    std::vector<std::string> names;
    for (int l : list.FindAllCopiesFromTo("COORD ", 2, from, to)) {
        int k = 0;
        const std::string_view w = GetSubStringViewByNumInString(list.LineView(l), 1);
        // A number is accepted only if it is the next one expected, so repeated lines add nothing:
        // 1, 2, 1 gives "COORD 1" and "COORD 2".
        if (TryStrToInt(w, k) && k == static_cast<int>(names.size()) + 1) names.push_back("COORD " + std::to_string(k));
    }
    if (names.empty()) names.emplace_back("COORD 1");
    return names;
}

} // namespace gamsurface

// A surface map whose points are not optimised (a rigid scan): each point's calculation
// ends with its block "---- SURFACE MAPPING GEOMETRY ----", the values of the scanned
// coordinates ("COORD 1=   0.10000  COORD 2=   0.00000"), "HAS ENERGY VALUE" and one line
// per atom (symbol, x, y, z in angstrom). False when the job holds no such point.
bool TGamessJobReader::ReadSurfaceMap() {
    // Point optimisations mean a relaxed scan, which ReadGeometries then passes to ReadOptOrScan.
    if (list.FindCopyFromTo("STATIONARY POINT LOCATION RUN", 11, begline, lastline) >= 0) return false;
    const TIntArray blocks = list.FindAllCopiesFromTo("---- SURFACE MAPPING GEOMETRY ----", 2, begline, lastline);
    if (blocks.fcount == 0) return false;
    const int input = list.FindCopyFromTo("POTENTIAL SURFACE MAP INPUT", 6, begline, blocks[0]);
    const std::vector<std::string> params = gamsurface::MapCoordNames(list, input >= 0 ? input : begline, blocks[0]);
    FindReadFromGamessListBohr(*job.fStartGeometry, list, begline, input >= 0 ? input : blocks[0]);
    job.fStartGeometry->Name = "Starting geometry (bohr)";
    const int n = N();
    std::vector<std::vector<double>> values;
    std::vector<std::string> names;
    int from = input >= 0 ? input : begline;
    for (int b : blocks) {
        list.PollReadingStop();
        const int calcfrom = from;
        from = b + 3 + n;
        double energy = 0;
        TVectsArray coords;
        // The range is tested before any line of the block is read, so a block cut off at the end
        // of the job fails here with coords still empty.
        if (n > 0 && b + 2 + n <= lastline && LineHoldsAt(list.LineView(b + 2), "HAS ENERGY VALUE", 2) &&
            TryStrToFloat(LastString(list.LineView(b + 2)), energy)) {
            coords.SetCapacity(n);
            for (int i = 0; i < n; ++i) {
                const std::vector<std::string> w = SeekStrings(list.LineView(b + 3 + i));
                TVect p{};
                if (w.size() < 4 || !TryStrToFloat(w[1], p.x) || !TryStrToFloat(w[2], p.y) ||
                    !TryStrToFloat(w[3], p.z))
                    break;
                coords.Add(p);
            }
        }
        // A bad atom line stops the loop above early, which shows here as too few coordinates.
        if (n <= 0 || coords.fcount != n) {
            // A point whose block does not read is left out and marks the job.
            job.FSignificantReadError = true;
            continue;
        }
        list.ReleaseLinesBefore(calcfrom);
        TStepGeometry& g = *job.AddStep();
        g.SetSourceCoords(0, coords);
        g.AddSourceLineStrip(list, b + 3, b + 2 + n);
        int cb = calcfrom, cl = b;
        FindReadSCFCyclesFromGamessList(g, list, cb, cl);
        // The bounds are set anew, so that the population search covers the whole calculation
        // whatever the SCF reader did with them.
        cb = calcfrom;
        cl = b;
        FindReadPopFromGamessList(g, list, cb, cl);
        // The block's own energy is set after the two readers and therefore has the last word.
        g.FHasEnergy = true;
        g.FEnergy = energy;
        g.Description.Add("");
        for (int l = b; l <= b + 2; ++l) {
            g.Description.Add(std::string(list.LineView(l)));
            g.AddSourceLine(l, list);
        }
        g.sourcebeg = calcfrom;
        g.sourcelast = b + 2 + n;
        // A value that does not read is the scan's mark of a missing one.
        std::vector<double> v;
        std::string name;
        for (size_t k = 0; k < params.size(); ++k) {
            double x = 0;
            const bool read = readertext::NumberAfter(list.LineView(b + 1), params[k] + "=", x);
            v.push_back(read ? x : -111111.0);
            // Gives names such as "COORD 1=0.10000, COORD 2=?", with the question mark for a value
            // that did not read.
            name += (k ? ", " : "") + params[k] + "=" + (read ? Format("%.5f", {x}) : std::string("?"));
        }
        // Values and names grow by one per step added, so entry i of both belongs to step i; a
        // point that is left out adds to none of them.
        values.push_back(std::move(v));
        names.push_back(name);
        searchend = b + 2 + n;
    }
    // When no block could be read the caller falls back to ReadOptOrScan, with the error mark
    // already set.
    if (job.GeometriesCount() == 0) return false;
    readerpaths::SetPointSections(job, jtnonrelscan, params, values, names);
    return true;
}

// Makes one scan section of each path point, from its marker to the next one. The program's banner
// decides between two layouts, which differ in the marker of a point and in the lines that form a
// step. The path distance comes from the steps, through Tag and TempVal.
void TGamessJobReader::ReadIrc() {
    bool newest = false;
    for (int l = 0; l <= std::min(20, lastline); ++l) {
        if (At(list, l, "GAMESS for Microsoft Windows", 24)) newest = true;
        if (At(list, l, "Firefly (PC GAMESS) version", 12)) {
            // Column 40 holds the first character of the version: "7", "8" and "9" select the
            // newer layout, "6" does not.
            const char c = Ch(list, l, 40);
            if (c > '6' && c <= '9') newest = true;
        }
    }
    int num = -1;
    int path = list.FindCopiesFromTo({{"JUMPING OFF SADDLE POINT ALONG THE IMAGINARY NORMAL MODE", 2},
                                      {"JUMPING TO POINT QC", 6},
                                      {"STARTING CONSTRAINED OPTIMIZATION", 8}},
                                     begline, lastline, num);
    // One past the end has two effects: the starting geometry below is read up to lastline, and
    // the search for points gets an empty range.
    if (path < 0) path = lastline + 1;
    FindReadFromGamessListBohr(*job.fStartGeometry, list, begline, path - 1);
    job.fStartGeometry->Name = "Starting geometry (bohr)";
    job.FScanParams.AddParam("react. coord");
    const TIntArray points = newest ? list.FindAllCopiesFromTo("ON THE REACTION PATH", 21, path, lastline)
                                    : list.FindAllCopiesFromTo("STARTING CONSTRAINED OPTIMIZATION", 8, path, lastline);
    const int n1 = job.SourceAtoms(1).atoms.fcount;
    bool multi = false;
    for (int p = 0; p < points.fcount; ++p) {
        const int pb = points.GetItem(p);
        const int pl = p + 1 < points.fcount ? points.GetItem(p + 1) : lastline;
        int pend = list.FindCopyFromTo("END OF CONSTRAINED OPTIMIZATION", 8, pb, pl);
        // Without an end marker pend equals pl, and the tail step further down is not tried.
        if (pend < 0) pend = pl;
        static const TColumnMarker headmarks[2] = {{"CONSTRAINED OPTIMIZATION POINT", 2},
                                                   {"COORDINATES OF ALL ATOMS ARE (ANGS)", 2}};
        static const TMarkerSet headset{std::span<const TColumnMarker>(headmarks)};
        TIntArray headnums;
        const TIntArray heads = list.FindAllCopiesFromTo(headset, pb, pend, headnums);
        const int firststep = job.GeometriesCount();
        TStepGeometry* lastread = nullptr;
        if (newest) {
            for (int h = 0; h < heads.fcount; ++h) {
                const int hl = heads.GetItem(h);
                // The nearest path line above the header, never one of an earlier point.
                int sb = list.FindCopyFromToUD("ON THE REACTION PATH", 21, hl, std::max(pb, hl - 20));
                if (sb < 0) sb = hl;
                // The step's start is moved up again, to the table of symmetry unique atoms if one
                // stands above. The distance allowed grows with the number of atoms, n1 + 20
                // lines, since the table has to fit in it.
                const int su =
                    list.FindCopyFromToUD("COORDINATES OF SYMMETRY UNIQUE ATOMS", 2, sb, std::max(0, sb - n1 - 20));
                if (su >= 0) sb = su;
                const int se = h + 1 < heads.fcount ? heads.GetItem(h + 1) : pend;
                lastread = NewStep(sb, 3, se);
            }
        } else {
            // In the older layout a step lies between two headers, so the last header opens none;
            // what follows the end marker is tried as the tail step.
            for (int h = 0; h + 1 < heads.fcount; ++h) lastread = NewStep(heads.GetItem(h), 1, heads.GetItem(h + 1));
        }
        if (pend < pl) {
            TStepGeometry* tail = NewStep(pend + 1, 2, pl);
            // The tail is created before it is known whether a structure is there; one with
            // neither orientation is removed again, so that it does not count as a step of the
            // point.
            if (!tail->HasOrient(0) && !tail->HasOrient(1)) {
                readertext::DropLastStep(job);
            } else {
                lastread = tail;
            }
        }
        if (job.GeometriesCount() - firststep > 1) multi = true;
        job.GrowScanSteps();
        const int si = job.fScanCount - 1;
        TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(si)];
        sec.firstgeometry = firststep;
        sec.lastgeometry = job.GeometriesCount() - 1;
        sec.sourcebeg = pb;
        sec.sourcelast = pl;
        bool hasval = false;
        double val = 0;
        if (job.GeometriesCount() > 0) {
            // Tag 1 means that TempVal holds a distance. The last step read is asked first, then
            // the point's first step.
            if (lastread && lastread->Tag == 1) {
                hasval = true;
                val = lastread->TempVal;
            } else if (firststep < job.GeometriesCount() && job.Step(firststep)->Tag == 1) {
                hasval = true;
                val = job.Step(firststep)->TempVal;
            }
        }
        sec.name = hasval ? Format("step dist.=%.3f", {val}) : "step dist.=?";
        TScanDataRec& d = job.fScanData[static_cast<size_t>(si)];
        if (lastread) d.Energy = lastread->EnergyIfAny();
        auto v = std::make_unique<TDoubleArray>();
        // Without a distance the section's number stands in as the parameter, so the section still
        // has a value.
        v->Add(hasval ? val : static_cast<double>(job.fScanCount));
        d.paramsvalues = std::move(v);
        searchend = pl;
    }
    // Set only for the newer layout, and only if no point has more than one step.
    if (newest && !multi) job.FOneStepPerScanPoint = true;
}

void TGamessJobReader::ReadGeometries() {
    switch (job.ftype) {
    case jtsingle:
    case jtfreq:
        FindReadFromGamessListBohr(*job.fMainGeometry, list, begline, lastline);
        job.fMainGeometry->Name = "Single point geometry (bohr)";
        break;
    case jtopt:
        if (trudge)
            ReadTrudge();
        else
            ReadOptOrScan();
        break;
    case jtscan:
        // The rigid map is tried first, as its check for point optimisations is what tells the two
        // kinds of scan apart.
        if (!ReadSurfaceMap()) ReadOptOrScan();
        break;
    case jtirc:
        ReadIrc();
        break;
    default:
        break;
    }
}

} // namespace gamjob
