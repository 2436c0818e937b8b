// Geometry updates of an ADF/AMS run: optimisation, linear-transit and IRC structures with
// their energies and convergence blocks.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "molecule/chem_data.h"
#include "readers/adf_job_state.h"
#include "results/result_data.h"

namespace adfjob {

// The four layouts of a later structure: marker, its column, the point column
// of the rows and the x, y, z columns.
struct TUpdateLayout {
    const char* marker;
    // Column where the marker text must stand; a table with the same words at another column is
    // not matched.
    int col;
    // Column of a decimal point in the coordinate rows. The first line under the marker with a '.'
    // here is taken as the first atom.
    int point;
    // First and last column of each number, both included: 51 to 62 is a field of 12 characters.
    int x1, x2, y1, y2, z1, z2;
};
// The index of an entry is also the marker number that the search returns, so the entries here and
// in UpdateMarkers must keep the same order.
const TUpdateLayout Updates[4] = {
    {"Coordinates (Cartesian)", 2, 17, 51, 62, 63, 74, 75, 86},
    {"New coordinates (angs) and steps after", 1, 22, 16, 31, 32, 47, 48, 63},
    {"Coordinates in Geometry Cycle", 3, 16, 11, 25, 26, 40, 41, 55},
    {"Symbol   x (", 9, 21, 15, 29, 30, 44, 45, 59},
};
// Built once, at the first call, and shared: ReadSteps uses it to find where the structures begin,
// FindReadOptGeom_Prop to learn which layout one of them has.
const TMarkerSet& UpdateMarkers() {
    static const TMarkerSet m(std::vector<TColumnMarker>{
        {Updates[0].marker, Updates[0].col}, {Updates[1].marker, Updates[1].col},
        {Updates[2].marker, Updates[2].col}, {Updates[3].marker, Updates[3].col}});
    return m;
}

// Reads the first structure found in first..last into g, then the lattice, the input orientation,
// the properties and, if asked, the energy below it. Returns false with g unchanged when no
// marker, no first row or no atom count is there; a coordinate that does not convert leaves by an
// exception, which ReadLaterStructure handles.
bool TADFJobReader::FindReadOptGeom_Prop(TStepGeometry& g, int first, int last, bool clearsources, bool inputorient,
                                         bool energy) {
    int num = -1;
    const int h = list.FindCopiesFromTo(UpdateMarkers(), first, last, num);
    if (h < 0) return false;
    const TUpdateLayout& u = Updates[num];
    // Heading lines between marker and rows vary, so the first row is looked for in the ten lines
    // below the marker.
    const int r = list.FindCopyFromTo(".", u.point, h + 1, std::min(h + 10, list.Count() - 1));
    if (r < 0 || N <= 0) return false;
    TVectsArray coords;
    for (int i = 0; i < N; ++i) {
        const std::string_view s = Line(r + i);
        // The rows go to a local array first: if one fails to convert, g still holds its former
        // coordinates and source lines.
        coords.Add({Strict(s, u.x1, u.x2), Strict(s, u.y1, u.y2), Strict(s, u.z1, u.z2)});
    }
    if (clearsources) g.sourcelines.Clear();
    g.SetSourceCoords(0, coords);
    g.AddSourceLineStrip(list, r, r + N - 1);
    const int rowsend = r + N - 1;
    const int lv = list.FindCopyFromTo("Lattice Vectors", 2, rowsend + 1, std::min(rowsend + 5, list.Count() - 1));
    if (lv >= 0) {
        const int vs = list.FindCopyFromTo(".", 7, lv, std::min(lv + 5, list.Count() - 1));
        if (vs >= 0) {
            const int absent = list.FindCharAbsense('.', 7, vs, list.Count() - 1);
            // Rows run until the first line without the point: vs = 100 and absent = 103 give 3
            // vectors. Any count outside 1 to 3 is ignored.
            const int count = (absent < 0 ? list.Count() : absent) - vs;
            if (count >= 1 && count <= 3) {
                TCrystalData& cd = *g.FCrystalData;
                cd.flatticevectscount = count;
                for (int k = 0; k < count; ++k) {
                    const std::string_view s = Line(vs + k);
                    // Unlike the coordinates, a lattice number that does not convert becomes 0 and
                    // does not reject the structure.
                    cd.flatticevects.vects[static_cast<size_t>(k)] = {Tolerant(s, 2, 16), Tolerant(s, 17, 31), Tolerant(s, 32, 46)};
                    g.AddSourceLine(vs + k, list);
                }
                g.FHasCrystalData = true;
            }
        }
    }
    // The same atoms in the input orientation go to source slot 1, while slot 0 keeps the table
    // read above.
    if (inputorient) {
        const int io = list.FindCopyFromTo("Coordinates (Cartesian, in Input Orientation)", 2, rowsend + 1,
                                           std::min(rowsend + 20, list.Count() - 1));
        const int ir = io >= 0 ? list.FindCopyFromTo("1", 4, io + 1, std::min(io + 10, list.Count() - 1)) : -1;
        if (ir >= 0) {
            TVectsArray c1;
            for (int i = 0; i < N; ++i) {
                const std::string_view s = Line(ir + i);
                c1.Add({Strict(s, 51, 62), Strict(s, 63, 74), Strict(s, 75, 86)});
            }
            TSourceAtomsRec& o1 = job.SourceAtoms(1);
            // Slot 1 needs its own atom list. It is copied from slot 0 once, by the first
            // structure that has this table.
            if (!o1.existing) {
                o1.atoms.Assign(job.SourceAtoms(0).atoms);
                o1.existing = true;
            }
            job.FHasOrients = true;
            g.SetSourceCoords(1, c1);
            g.AddSourceLineStrip(list, ir, ir + N - 1);
        }
    }
    g.FOrientNotApplied = true;
    FindReadPropFromADFList(g, list, rowsend + 1, last, atomorder);
    if (energy) {
        int en = -1;
        // The position in this list selects the case below, so the two must be changed together.
        const int e = list.FindCopiesFromTo({{"Energy  old :", 2}, {"current energy", 1}, {"Quild Bonding Energy", 3}, {"Energy:", 2}},
                                            rowsend + 1, last, en);
        if (e >= 0) {
            double v = 0;
            bool ok = false;
            // d1..d2 is the range of lines copied to the description; each case widens it to the
            // lines that go with its energy.
            int d1 = e, d2 = e;
            switch (en) {
            case 0:
                // In this form the number stands on the line after the marker.
                ok = TryStrToFloat(CuttenStringView(Chars(Line(e + 1), 15, 34)), v);
                d2 = e + 1;
                break;
            case 1:
                ok = TryStrToFloat(CuttenStringView(Chars(Line(e), 37, 56)), v);
                d2 = e + 8;
                break;
            case 2:
                ok = TryStrToFloat(CuttenStringView(Chars(Line(e), 25, 54)), v);
                d1 = std::max(0, e - 2);
                break;
            default: {
                ok = TryStrToFloat(CuttenStringView(Chars(Line(e), 25, 40)), v);
                d2 = e + 3;
                // Gradients are taken only in this form, and only from the ten lines after the
                // energy.
                const int rms = list.FindCopyFromTo("RMS", 2, e + 1, std::min(e + 10, list.Count() - 1));
                const int mx = list.FindCopyFromTo("Max", 2, e + 1, std::min(e + 10, list.Count() - 1));
                double gv = 0;
                if (rms >= 0 && TryStrToFloat(CuttenStringView(Chars(Line(rms), 25, 40)), gv)) {
                    g.FRMSGradient = gv;
                    g.FHasMaxRMSGradient = true;
                }
                if (mx >= 0 && TryStrToFloat(CuttenStringView(Chars(Line(mx), 25, 40)), gv)) {
                    g.FMaxGradient = gv;
                    g.FHasMaxRMSGradient = true;
                }
                break;
            }
            }
            // Set even on failure, so an energy text that does not convert also clears a flag set
            // earlier. The lines are still copied to the description.
            g.FHasEnergy = ok;
            if (ok) g.FEnergy = v;
            for (int l = d1; l <= std::min(d2, list.Count() - 1); ++l) {
                g.Description.Add(std::string(Line(l)));
                g.AddSourceLine(l, list);
            }
            const int item = list.FindCopyFromTo("Item               Value         Criterion    Conv.        Ratio", 8,
                                                 e + 2, std::min(e + 15, list.Count() - 1));
            if (item >= 0) {
                int end = list.FindCopyFromTo("prediction dE", 2, item + 3, std::min(item + 12, list.Count() - 1));
                // Without the closing line the table is cut eleven lines after its heading.
                if (end < 0) end = std::min(item + 11, list.Count() - 1);
                g.Description.Add("");
                for (int l = item; l <= end; ++l) {
                    g.Description.Add(std::string(Line(l)));
                    g.AddSourceLine(l, list);
                }
            }
        }
    }
    return true;
}

bool TADFJobReader::ReadLaterStructure(TStepGeometry& g, int first, int last, bool clearsources, bool inputorient,
                                       bool energy) {
    // Stands outside the try block, so an exception raised here is not mistaken for a bad
    // structure.
    list.PollReadingStop();
    try {
        return FindReadOptGeom_Prop(g, first, last, clearsources, inputorient, energy);
    } catch (const std::bad_alloc&) {
        // Lack of memory says nothing about the file and must not be turned into a read error.
        throw;
    } catch (const std::exception&) {
        job.FSignificantReadError = true;
        // Both slots are emptied because the failure may come from the input orientation, after
        // slot 0 was already filled.
        g.SourceCoords(0).Coords.clear();
        g.SourceCoords(1).Coords.clear();
        return false;
    }
}

// Copies the bonding-energy summaries of first..last, then the exchange-correlation tables, to the
// description of g, and takes the energy from the copied text. Without a summary nothing is
// changed.
void TADFJobReader::FindReadEnergy(TStepGeometry& g, int first, int last) {
    const int before = g.Description.Count();
    bool copied = false;
    int cur = first;
    while (true) {
        const int s = list.FindCopyFromTo("Summary of Bonding Energy (", 1, cur, last);
        if (s < 0) break;
        int e = list.FindCopyFromTo("Total Bonding Energy", 3, s + 1, std::min(s + 10, list.Count() - 1));
        // With no total line within ten lines, the heading and the six lines after it are taken.
        if (e < 0) e = std::min(s + 6, list.Count() - 1);
        g.Description.Add("");
        for (int l = s; l <= e; ++l) {
            g.Description.Add(std::string(Line(l)));
            g.AddSourceLine(l, list);
        }
        copied = true;
        cur = e + 1;
    }
    if (!copied) return;
    cur = first;
    while (true) {
        const int s = list.FindCopyFromTo("Exchange and Correlation", 1, cur, last);
        if (s < 0) break;
        const int e = list.FindCopyFromTo("Total XC:", 3, s + 1, std::min(s + 30, list.Count() - 1));
        if (e < 0) break;
        g.Description.Add("");
        for (int l = s; l <= e; ++l) {
            g.Description.Add(std::string(Line(l)));
            g.AddSourceLine(l, list);
        }
        cur = e + 1;
    }
    // The search begins at the lines added by this call, so a total already in the description is
    // not used. With several summaries the first one counts.
    const int t = g.Description.FindCopyFromTo("Total Bonding Energy:", 3, before, g.Description.Count() - 1);
    if (t < 0) return;
    const std::vector<std::string> w = SeekStrings(g.Description.LineView(t));
    double v = 0;
    // The total line ends in four numbers and the first of them is wanted: of seven words it is
    // w[3].
    if (w.size() > 4 && TryStrToFloat(w[w.size() - 4], v)) {
        g.FEnergy = v;
        g.FHasEnergy = true;
    }
}

// Splits the run into one range per update marker and reads a step from each, then the final
// structure, then sets the scan sections. The caller's cur is not moved. The sections come last
// because they need the finished list of steps.
void TADFJobReader::ReadSteps(int& cur) {
    int stepsend = lastline;
    int results = -1;
    if (job.ftype != jtscan && job.ftype != jtirc) {
        int n = -1;
        results = list.FindCopiesFromTo({{"Final Geometry", 52}, {"Optimized geometry", 1}}, cur + 1, lastline, n);
        // The final structure is reprinted under a marker too; ending the steps before its heading
        // keeps it from being counted as a step.
        if (results >= 0) stepsend = results - 1;
    }
    TIntArray nums;
    const TIntArray updates = list.FindAllCopiesFromTo(UpdateMarkers(), cur, stepsend, nums);
    if (updates.fcount > 0) {
        // What is printed before the first update belongs to the initial structure.
        if (job.fStartGeometry->fcount > 0) {
            FindReadPropFromADFList(*job.fStartGeometry, list, cur, updates[0], atomorder);
            FindReadEnergy(*job.fStartGeometry, cur, updates[0]);
        }
        for (int i = 0; i < updates.fcount; ++i) {
            const int from = updates[i];
            // Markers at 100 and 250 with stepsend 400 give the ranges 100..250 and 250..400.
            // Sharing the border line does no harm, since the reader takes the first marker of its
            // range.
            const int to = i + 1 < updates.fcount ? updates[i + 1] : stepsend;
            TStepGeometry* g = job.AddStep();
            if (!ReadLaterStructure(*g, from, to, false, false, true)) {
                // A rejected step is removed at once, so the numbers in the names count kept steps
                // only.
                readertext::DropLastStep(job);
                continue;
            }
            const int n = job.GeometriesCount();
            g->Name = g->FHasEnergy ? std::to_string(n) + ": E=" + FormatFloat("0.000000000", g->FEnergy)
                                    : "Step " + std::to_string(n);
            // ReadScanSections searches this range for the energy line that closes a section.
            g->sourcebeg = from;
            g->sourcelast = to;
        }
    }
    if (results >= 0) {
        TMainGeometry& main = *job.fMainGeometry;
        if (ReadLaterStructure(main, results, lastline, false, false, false)) {
            FindReadEnergy(main, results, lastline);
            main.Name = "Final geometry";
        } else if (job.GeometriesCount() > 0 && updates.fcount > 0 &&
                   list.FindCopyFromTo("Final Geometry", 52, updates[updates.fcount - 1], lastline) >= 0) {
            TStepGeometry& lastg = *job.Step(job.GeometriesCount() - 1);
            FindReadPropFromADFList(lastg, list, results, lastline, atomorder);
            FindReadEnergy(lastg, results, lastline);
        }
    }
    if (job.ftype == jtscan || job.ftype == jtirc) {
        ReadScanSections();
    } else if (job.GeometriesCount() > 0) {
        job.SetStandScanBorders();
    }
    job.UpdateOptGeometriesNames();
}

// Groups the steps into scan points. A section ends at the step whose range holds a bond energy
// line: ends at steps 4 and 9 give the sections 0..4 and 5..9.
void TADFJobReader::ReadScanSections() {
    int sections = 0;
    int firststep = 0;
    auto close = [&](int laststep, const std::string& name, double value) {
        // The arrays must have room for this section before they are indexed.
        job.SetScanCount(sections + 1);
        TScanSectionRec& s = job.fScanBorders[static_cast<size_t>(sections)];
        s = TScanSectionRec();
        s.name = name;
        s.firstgeometry = firststep;
        s.lastgeometry = laststep;
        TScanDataRec& d = job.fScanData[static_cast<size_t>(sections)];
        const TStepGeometry* g = job.Step(laststep);
        d.Energy = g->EnergyIfAny();
        d.paramsvalues = std::make_unique<TDoubleArray>();
        d.paramsvalues->Add(value);
        ++sections;
        firststep = laststep + 1;
    };
    for (int i = 0; i < job.GeometriesCount(); ++i) {
        const TStepGeometry* g = job.Step(i);
        int num = -1;
        const int b = list.FindCopiesFromTo({{"BOND ENERGY IN LINEAR TRANSIT", 37},
                                             {"BOND ENERGY IN IRC_Forward POINT", 38},
                                             {"BOND ENERGY IN IRC_Forward POINT", 39},
                                             {"BOND ENERGY IN IRC_Backward POINT", 38},
                                             {"BOND ENERGY IN IRC_Backward POINT", 39}},
                                            g->sourcebeg, g->sourcelast, num);
        if (b < 0) {
            // Without an energy line, a step also ends a section when convergence was reported in
            // the ten lines above it; this search goes upwards.
            if (list.FindCopyFromToUD("Geometry optimization converged", 1, g->sourcebeg - 1,
                                      std::max(0, g->sourcebeg - 10)) >= 0)
                close(i, "Scan step " + std::to_string(sections + 1), sections + 1);
        } else if (num == 0) {
            close(i, "Scan step " + std::to_string(sections + 1), sections + 1);
        } else {
            const std::vector<std::string> w = SeekStrings(Line(b));
            int point = 0;
            if (w.size() >= 2) TryStrToInt(w[w.size() - 2], point);
            // Markers 3 and 4 are the backward ones. Their points become negative, so backward
            // point 3 is -3 and both branches share one axis.
            if (num >= 3) point = -point;
            close(i, "IRC step " + std::to_string(point), point);
        }
    }
    // The single parameter that goes with the one value stored for each section.
    job.FScanParams.AddParam("N");
}

} // namespace adfjob
