// One run of an ADF or AMS output: run type, description, the first structure
// and its atoms (with the fragment order), geometry updates of optimisations,
// linear transits and IRC with their energies and convergence blocks, the
// final structure, the bonding-energy summary and the normal modes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "molecule/chem_data.h"
#include "readers/adf_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/job_splitting.h"

namespace adfjob {

using gamtext::Ch;
using gamtext::Cols;

inline std::string_view Chars(std::string_view line, int a, int b) { return Cols(line, a, b - a + 1); }
inline double Strict(std::string_view line, int a, int b) { return StrToFloat(CuttenStringView(Chars(line, a, b))); }
inline double Tolerant(std::string_view line, int a, int b) { return SafeStrToFloat(CuttenStringView(Chars(line, a, b)), 0); }

// The four layouts of a later structure: marker, its column, the point column
// of the rows and the x, y, z columns.
struct TUpdateLayout {
    const char* marker;
    int col;
    int point;
    int x1, x2, y1, y2, z1, z2;
};
const TUpdateLayout Updates[4] = {
    {"Coordinates (Cartesian)", 2, 17, 51, 62, 63, 74, 75, 86},
    {"New coordinates (angs) and steps after", 1, 22, 16, 31, 32, 47, 48, 63},
    {"Coordinates in Geometry Cycle", 3, 16, 11, 25, 26, 40, 41, 55},
    {"Symbol   x (", 9, 21, 15, 29, 30, 44, 45, 59},
};
const TMarkerSet& UpdateMarkers() {
    static const TMarkerSet m(std::vector<TColumnMarker>{
        {Updates[0].marker, Updates[0].col}, {Updates[1].marker, Updates[1].col},
        {Updates[2].marker, Updates[2].col}, {Updates[3].marker, Updates[3].col}});
    return m;
}

struct TADFJobReader {
    TJobData& job;
    const TParserList& list;
    int begline;
    int lastline;
    int headertype = -2;
    int header = -1;
    bool band = false;
    bool tssearch = false;
    int N = 0;

    TADFJobReader(TJobData& j, const TParserList& l, int b, int e)
        : job(j), list(l), begline(std::max(0, b)), lastline(std::min(e, l.Count() - 1)) {}

    std::string_view Line(int i) const { return list.LineView(i); }
    int Find(std::string_view s, int col, int from) const { return list.FindCopyFromTo(s, col, from, lastline); }
    int FindIn(std::string_view s, int col, int from, int to) const {
        return list.FindCopyFromTo(s, col, from, std::min(to, lastline));
    }
    void Describe(int l) {
        job.fdescription.Add(std::string(Line(l)));
        job.AddSourceLine(list, l);
    }

    bool FindHeader();
    void ReadDescription();
    void ReadRunType();
    void ReadMainGeomAndAtoms(TStepGeometry& g, int h);
    bool FindReadOptGeom_Prop(TStepGeometry& g, int first, int last, bool clearsources, bool inputorient, bool energy);
    void FindReadEnergy(TStepGeometry& g, int first, int last);
    // FindReadOptGeom_Prop that drops a structure whose coordinates do not convert.
    bool ReadLaterStructure(TStepGeometry& g, int first, int last, bool clearsources, bool inputorient, bool energy);
    void ReadSteps(int& cur);
    void ReadScanSections();
    void ReadModes(int cur);
    void Read();
};

bool TADFJobReader::FindHeader() {
    static const TMarkerSet headers(std::vector<TColumnMarker>{{"R U N   T Y P E", 44},
                                                               {"R U N   T Y P E", 39},
                                                               {"R U N   T Y P E", 42},
                                                               {"R U N   T Y P E", 43},
                                                               {"R U N   T Y P E", 48},
                                                               {"ADF 202", 28},
                                                               {"ADF 202", 27},
                                                               {"ADF 202", 25},
                                                               {"ADF 202", 26}});
    header = list.FindCopiesFromTo(headers, begline, lastline, headertype);
    if (header >= 0) return true;
    if (Find("G E O M E T R Y   U P D A T E S", 2, begline) >= 0) {
        headertype = -1;
        band = true;
        return true;
    }
    return false;
}

void TADFJobReader::ReadDescription() {
    if (!band) job.AddSourceLine(list, header);
    if (!band) {
        const int model = list.FindCopyFromToUD("M O D E L   P A R A M E T E R S", 2, header, std::max(0, header - 70));
        if (model >= 0) {
            const int rt = list.FindCopyFromToUD("RunTime:", 15, model, std::max(0, model - 30));
            if (rt >= 0) {
                for (int l = rt; l < model && StringFilled(Line(l)); ++l) Describe(l);
                job.fdescription.Add("");
            }
            int end = -1;
            for (int l = model + 10; l <= model + 25 && l < list.Count() - 1 && end < 0; ++l)
                if (!StringFilled(Line(l)) && !StringFilled(Line(l + 1))) end = l;
            if (end >= 0)
                for (int l = model; l < end; ++l) Describe(l);
        }
    }
    const int ts = list.FindCopyFromToUD("Timing Statistics", 2, lastline, begline);
    if (ts >= 0) {
        const int tu = FindIn("Total Used", 2, ts, ts + 10);
        if (tu >= 0) {
            job.fdescription.Add("");
            job.fdescription.Add("");
            Describe(tu);
        }
    }
}

void TADFJobReader::ReadRunType() {
    job.ftype = jtelse;
    std::string name;
    if (band) {
        job.ftype = Find("Coordinates in Geometry Cycle", 3, begline) >= 0 ? jtopt : jtsingle;
    } else {
        const std::string_view h = Line(header);
        switch (headertype) {
        case 0:
            if (Chars(h, 62, 73) == "SINGLE POINT") job.ftype = jtsingle;
            else if (Chars(h, 62, 72) == "FREQUENCIES") job.ftype = jtfreq;
            break;
        case 1:
            job.ftype = jtopt;
            break;
        case 2:
            job.ftype = jtopt;
            name = "Transition state";
            break;
        case 3:
            if (Chars(h, 61, 74) == "LINEAR TRANSIT") {
                job.ftype = jtscan;
                name = "Linear transit";
            }
            break;
        case 4:
            if (Chars(h, 66, 68) == "IRC") {
                job.ftype = jtirc;
                name = "IRC";
            }
            break;
        default: {
            int num = -1;
            list.FindCopiesFromTo({{"SINGLE POINT CALCULATION", 10},
                                   {"GEOMETRY OPTIMIZATION", 11},
                                   {"Potential Energy Surface Scan", 10},
                                   {"TRANSITION STATE SEARCH", 11},
                                   {"INTRINSIC REACTION COORDINATE", 14}},
                                  header, std::min(header + 20, lastline), num);
            static const tjobtype types[5] = {jtsingle, jtopt, jtscan, jtopt, jtirc};
            job.ftype = num >= 0 ? types[num] : jtsingle;
            tssearch = num == 3;
            break;
        }
        }
    }
    job.fname = JobTypeNames[job.ftype];
    if (!name.empty()) job.fname = name;
}

void TADFJobReader::ReadMainGeomAndAtoms(TStepGeometry& g, int h) {
    g.Clear();
    TIntArray elements;
    TVectsArray coords;
    int first = -1, last = -1;
    enum { Band, Classic, Symbols } layout = Band;
    if (band) {
        first = FindIn(".", 11, h + 1, h + 10);
        if (first >= 0) {
            const int absent = list.FindCharAbsense('.', 11, first, lastline);
            last = (absent < 0 ? lastline + 1 : absent) - 1;
        }
    } else {
        first = FindIn("1", 5, h + 1, h + 10);
        layout = Classic;
        if (first < 0) {
            first = FindIn(".", 21, h + 1, h + 10);
            layout = Symbols;
        }
        if (first >= 0) {
            const int blank = list.FindFreeString(first, lastline);
            last = (blank < 0 ? lastline + 1 : std::min(blank, lastline + 1)) - 1;
        }
    }
    if (first < 0 || last < first) return;
    for (int l = first; l <= last; ++l) {
        const std::string_view s = Line(l);
        int e = 0;
        TVect v{};
        if (layout == Band) {
            const std::vector<std::string> w = SeekStrings(s);
            if (w.empty() || !TryGetAtomCharge(w[0], e)) e = 0;
            v = {Strict(s, 5, 20), Strict(s, 21, 36), Strict(s, 37, 52)};
        } else if (layout == Classic) {
            const double charge = Strict(s, 54, 59);
            e = std::isfinite(charge) && std::fabs(charge) < 1000 ? static_cast<int>(std::trunc(charge)) : -1;
            v = {Strict(s, 20, 29), Strict(s, 30, 39), Strict(s, 40, 49)};
        } else {
            if (!TryGetAtomCharge(std::string(CuttenStringView(Chars(s, 13, 14))), e)) e = 0;
            v = {Strict(s, 15, 29), Strict(s, 30, 44), Strict(s, 45, 59)};
        }
        elements.Add(job.ElementOrDummy(e));
        coords.Add(v);
    }
    TSourceAtomsRec& o = job.SourceAtoms(0);
    o.atoms.Assign(elements);
    o.existing = true;
    job.fatoms.Assign(elements);
    N = elements.fcount;
    for (int i = 0; i < coords.fcount; ++i) g.Add(coords.GetVect(i));
    g.SetSourceCoords(0, coords);
    g.AddSourceLineStrip(list, first, last);
    g.FOrientNotApplied = true;
    // The atoms' order in the fragment list.
    int num = -1;
    const int frag = list.FindCopiesFromTo({{"Atoms in this Fragment", 24}, {"Atoms in this Fragment", 48}}, last + 1,
                                           std::min(last + 10, lastline), num);
    if (frag >= 0) {
        const bool wide = num == 1;
        const int fs = FindIn(".", wide ? 75 : 46, frag, frag + 4);
        if (fs >= 0) {
            const int blank = list.FindFreeString(fs, lastline);
            const int fe = (blank < 0 ? lastline + 1 : std::min(blank, lastline + 1)) - 1;
            if (fe - fs + 1 == N) {
                job.FTmpNums.Clear();
                for (int l = fs; l <= fe; ++l) {
                    int v = 0;
                    if (!gamtext::Int(Line(l), wide ? 53 : 23, 6, v)) break;
                    job.FTmpNums.Add(v - 1);
                    job.AddSourceLine(l, wide ? 53 : 23, wide ? 58 : 28);
                }
            }
        }
    }
    // Lattice vectors of a periodic run.
    if (FindIn("VEC", 2, last + 1, last + 3) >= 0) {
        const TIntArray vecs = list.FindAllCopiesFromTo("VEC", 2, last + 1, std::min(last + 10, lastline));
        if (vecs.fcount >= 1 && vecs.fcount <= 3) {
            TCrystalData& cd = g.FCrystalData;
            cd.flatticevectscount = vecs.fcount;
            for (int k = 0; k < vecs.fcount; ++k) {
                const std::string_view s = Line(vecs[k]);
                cd.flatticevects.vects[static_cast<size_t>(k)] = {Tolerant(s, 6, 21), Tolerant(s, 22, 37), Tolerant(s, 38, 53)};
                g.AddSourceLine(vecs[k], list);
            }
            g.FHasCrystalData = true;
        }
    }
}

bool TADFJobReader::FindReadOptGeom_Prop(TStepGeometry& g, int first, int last, bool clearsources, bool inputorient,
                                         bool energy) {
    int num = -1;
    const int h = list.FindCopiesFromTo(UpdateMarkers(), first, last, num);
    if (h < 0) return false;
    const TUpdateLayout& u = Updates[num];
    const int r = list.FindCopyFromTo(".", u.point, h + 1, std::min(h + 10, list.Count() - 1));
    if (r < 0 || N <= 0) return false;
    TVectsArray coords;
    for (int i = 0; i < N; ++i) {
        const std::string_view s = Line(r + i);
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
            const int count = (absent < 0 ? list.Count() : absent) - vs;
            if (count >= 1 && count <= 3) {
                TCrystalData& cd = g.FCrystalData;
                cd.flatticevectscount = count;
                for (int k = 0; k < count; ++k) {
                    const std::string_view s = Line(vs + k);
                    cd.flatticevects.vects[static_cast<size_t>(k)] = {Tolerant(s, 2, 16), Tolerant(s, 17, 31), Tolerant(s, 32, 46)};
                    g.AddSourceLine(vs + k, list);
                }
                g.FHasCrystalData = true;
            }
        }
    }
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
    FindReadPropFromADFList(g, list, rowsend + 1, last);
    if (energy) {
        int en = -1;
        const int e = list.FindCopiesFromTo({{"Energy  old :", 2}, {"current energy", 1}, {"Quild Bonding Energy", 3}, {"Energy:", 2}},
                                            rowsend + 1, last, en);
        if (e >= 0) {
            double v = 0;
            bool ok = false;
            int d1 = e, d2 = e;
            switch (en) {
            case 0:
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
    PollReadingStop();
    try {
        return FindReadOptGeom_Prop(g, first, last, clearsources, inputorient, energy);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        job.FSignificantReadError = true;
        g.SourceCoords(0).Coords.clear();
        g.SourceCoords(1).Coords.clear();
        return false;
    }
}

void TADFJobReader::FindReadEnergy(TStepGeometry& g, int first, int last) {
    const int before = g.Description.Count();
    bool copied = false;
    int cur = first;
    while (true) {
        const int s = list.FindCopyFromTo("Summary of Bonding Energy (", 1, cur, last);
        if (s < 0) break;
        int e = list.FindCopyFromTo("Total Bonding Energy", 3, s + 1, std::min(s + 10, list.Count() - 1));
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
    const int t = g.Description.FindCopyFromTo("Total Bonding Energy:", 3, before, g.Description.Count() - 1);
    if (t < 0) return;
    const std::vector<std::string> w = SeekStrings(g.Description.LineView(t));
    double v = 0;
    if (w.size() > 4 && TryStrToFloat(w[w.size() - 4], v)) {
        g.FEnergy = v;
        g.FHasEnergy = true;
    }
}

void TADFJobReader::ReadSteps(int& cur) {
    int stepsend = lastline;
    int results = -1;
    if (job.ftype != jtscan && job.ftype != jtirc) {
        int n = -1;
        results = list.FindCopiesFromTo({{"Final Geometry", 52}, {"Optimized geometry", 1}}, cur + 1, lastline, n);
        if (results >= 0) stepsend = results - 1;
    }
    TIntArray nums;
    const TIntArray updates = list.FindAllCopiesFromTo(UpdateMarkers(), cur, stepsend, nums);
    if (updates.fcount > 0) {
        if (job.fStartGeometry->fcount > 0) {
            FindReadPropFromADFList(*job.fStartGeometry, list, cur, updates[0]);
            FindReadEnergy(*job.fStartGeometry, cur, updates[0]);
        }
        for (int i = 0; i < updates.fcount; ++i) {
            const int from = updates[i];
            const int to = i + 1 < updates.fcount ? updates[i + 1] : stepsend;
            TStepGeometry* g = job.AddStep();
            if (!ReadLaterStructure(*g, from, to, false, false, true)) {
                job.fGeometries[static_cast<size_t>(job.fGeometriesCount - 1)].reset();
                job.fGeometriesCount--;
                continue;
            }
            const int n = job.fGeometriesCount;
            g->Name = g->FHasEnergy ? std::to_string(n) + ": E=" + FormatFloat("0.000000000", g->FEnergy)
                                    : "Step " + std::to_string(n);
            g->sourcebeg = from;
            g->sourcelast = to;
        }
    }
    if (results >= 0) {
        TMainGeometry& main = *job.fMainGeometry;
        if (ReadLaterStructure(main, results, lastline, false, false, false)) {
            FindReadEnergy(main, results, lastline);
            main.Name = "Final geometry";
        } else if (job.fGeometriesCount > 0 && updates.fcount > 0 &&
                   list.FindCopyFromTo("Final Geometry", 52, updates[updates.fcount - 1], lastline) >= 0) {
            TStepGeometry& lastg = *job.Step(job.fGeometriesCount - 1);
            FindReadPropFromADFList(lastg, list, results, lastline);
            FindReadEnergy(lastg, results, lastline);
        }
    }
    if (job.ftype == jtscan || job.ftype == jtirc) {
        ReadScanSections();
    } else if (job.fGeometriesCount > 0) {
        job.SetStandScanBorders();
    }
    job.UpdateOptGeometriesNames();
}

void TADFJobReader::ReadScanSections() {
    int sections = 0;
    int firststep = 0;
    auto close = [&](int laststep, const std::string& name, double value) {
        job.SetScanCount(sections + 1);
        TScanSectionRec& s = job.fScanBorders[static_cast<size_t>(sections)];
        s = TScanSectionRec();
        s.name = name;
        s.firstgeometry = firststep;
        s.lastgeometry = laststep;
        TScanDataRec& d = job.fScanData[static_cast<size_t>(sections)];
        const TStepGeometry* g = job.Step(laststep);
        d.HasEnergy = g->FHasEnergy;
        d.Energy = g->FEnergy;
        d.paramsvalues = std::make_unique<TDoubleArray>();
        d.paramsvalues->Add(value);
        ++sections;
        firststep = laststep + 1;
    };
    for (int i = 0; i < job.fGeometriesCount; ++i) {
        const TStepGeometry* g = job.Step(i);
        int num = -1;
        const int b = list.FindCopiesFromTo({{"BOND ENERGY IN LINEAR TRANSIT", 37},
                                             {"BOND ENERGY IN IRC_Forward POINT", 38},
                                             {"BOND ENERGY IN IRC_Forward POINT", 39},
                                             {"BOND ENERGY IN IRC_Backward POINT", 38},
                                             {"BOND ENERGY IN IRC_Backward POINT", 39}},
                                            g->sourcebeg, g->sourcelast, num);
        if (b < 0) {
            if (list.FindCopyFromToUD("Geometry optimization converged", 1, g->sourcebeg - 1,
                                      std::max(0, g->sourcebeg - 10)) >= 0)
                close(i, "Scan step " + std::to_string(sections + 1), sections + 1);
        } else if (num == 0) {
            close(i, "Scan step " + std::to_string(sections + 1), sections + 1);
        } else {
            const std::vector<std::string> w = SeekStrings(Line(b));
            int point = 0;
            if (w.size() >= 2) TryStrToInt(w[w.size() - 2], point);
            if (num >= 3) point = -point;
            close(i, "IRC step " + std::to_string(point), point);
        }
    }
    job.FScanParams.AddParam("N");
}

void TADFJobReader::ReadModes(int cur) {
    int form = -1;
    const int h = list.FindCopiesFromTo({{"F R E Q U E N C I E S", 48},
                                         {"F R E Q U E N C Y    A N A L Y S I S", 41},
                                         {"Mobile Block Hessian Modes", 2},
                                         {"Normal Mode Frequencies", 2}},
                                        cur + 1, lastline, form);
    if (h < 0) return;
    if (job.ftype == jtopt) job.ftype = jtoptfreq;
    else if (job.ftype == jtsingle) job.ftype = jtfreq;
    job.fname = JobTypeNames[job.ftype];
    TMainGeometry& main = *job.fMainGeometry;
    if (ReadLaterStructure(main, h + 1, lastline, true, true, false)) main.existing = true;
    if (N <= 0) return;
    const int blockstart = form >= 2 ? h : Find("Vibrations and Normal Modes", 2, h);
    if (blockstart < 0) return;
    int blockend = Find("=============", 2, blockstart + 5);
    if (blockend < 0) blockend = lastline;
    int lastmodeline = blockstart;
    if (form >= 2) {
        TIntArray formnums;
        const TIntArray lines = list.FindAllCopiesFromTo(
            TMarkerSet(std::vector<TColumnMarker>{{"Frequency (cm-1):", 17}, {"Frequency (cm-1):", 19}}), blockstart,
            blockend, formnums);
        bool newer = false;
        for (int k = 0; k < lines.fcount; ++k) {
            const int l = lines[k];
            if (k == 0) newer = LineHoldsAt(Line(l), "Frequency (cm-1):", 19);
            PollReadingStop();
            TFreqGeometry* m = job.AddMode();
            const std::string_view s = Line(l);
            const std::string text(CuttenStringView(newer ? Chars(s, 36, 50) : Chars(s, 34, 48)));
            double f = 0;
            const bool ok = TryStrToFloat(text, f);
            m->FFreq = ok ? f : 0;
            m->Name = ok ? "Frequency " + FloatToStr(f) : "Frequency ???";
            double v = 0;
            m->FHasIRInten = TryStrToFloat(CuttenStringView(Chars(s, 74, 87)), v);
            if (m->FHasIRInten) m->FIRInten = v;
            m->AddSourceLine(l, list);
            const int r = l + (newer ? 2 : 1);
            for (int i = 0; i < N; ++i) {
                const std::string_view d = Line(r + i);
                if (newer) m->Add({Tolerant(d, 13, 27), Tolerant(d, 28, 38), Tolerant(d, 39, 49)});
                else m->Add({Tolerant(d, 11, 22), Tolerant(d, 23, 34), Tolerant(d, 35, 46)});
            }
            m->AddSourceLineStrip(list, r, r + N - 1);
            lastmodeline = r + N - 1;
        }
    } else {
        const TIntArray dashes = list.FindAllCopiesFromTo("------------------------", 15, blockstart, blockend);
        for (int d : dashes) {
            PollReadingStop();
            const std::vector<std::string> freqs = SeekStrings(Line(d - 1));
            for (int k = 0; k < static_cast<int>(freqs.size()); ++k) {
                TFreqGeometry* m = job.AddMode();
                const std::string text(CuttenStringView(Chars(Line(d - 1), 21 + 30 * k, 30 + 30 * k)));
                double f = 0;
                const bool ok = TryStrToFloat(text, f);
                m->FFreq = ok ? f : 0;
                m->Name = ok ? "Frequency " + FloatToStr(f) : "Frequency ???";
                m->AddSourceLine(d - 1, 21 + 30 * k, 30 + 30 * k);
                for (int i = 0; i < N; ++i) {
                    const std::string_view s = Line(d + 1 + i);
                    m->Add({Tolerant(s, 15 + 30 * k, 22 + 30 * k), Tolerant(s, 23 + 30 * k, 30 + 30 * k),
                            Tolerant(s, 31 + 30 * k, 38 + 30 * k)});
                }
                m->AddSourceSection(list, d + 1, d + N, 15 + 30 * k, 38 + 30 * k);
            }
            lastmodeline = d + N;
        }
    }
    const int all = Find("List of All Frequencies:", 2, lastmodeline);
    const int r = all >= 0 ? FindIn(".", 18, all, all + 15) : -1;
    if (r >= 0) {
        const int absent = list.FindCharAbsense('.', 18, r, lastline);
        const int rows = (absent < 0 ? lastline + 1 : absent) - r;
        if (rows == job.FFrequenciesCount && Ch(Line(r), 58) == '.')
            for (int i = 0; i < rows; ++i) {
                TFreqGeometry* m = job.Mode(i);
                double v = 0;
                m->FHasIRInten = TryStrToFloat(CuttenStringView(Chars(Line(r + i), 48, 64)), v);
                if (m->FHasIRInten) {
                    m->FIRInten = v;
                    m->AddSourceLine(r + i, 48, 64);
                }
            }
    }
}

void TADFJobReader::Read() {
    if (!FindHeader()) {
        job.FNothingReadReason = "No ADF run header was found in this part of the file.";
        return;
    }
    ReadDescription();
    ReadRunType();
    const bool steps = job.ftype == jtopt || job.ftype == jtscan || job.ftype == jtirc;
    int cur = band ? begline : header;
    int h = -1;
    if (band) {
        h = Find("G E O M E T R Y    I N    X - Y - Z    F O R M A T", 2, begline);
    } else {
        int n = -1;
        h = list.FindCopiesFromTo({{"X Y Z                    CHARGE", 35}, {"Symbol   x (", 9}}, header + 1, lastline, n);
    }
    if (h >= 0) {
        TMainGeometry& g = steps ? *job.fStartGeometry : *job.fMainGeometry;
        PollReadingStop();
        ReadMainGeomAndAtoms(g, h);
        g.Name = steps ? "Initial geometry" : "Single point geometry";
        if (!steps && job.ftype != jtfreq) FindReadPropFromADFList(g, list, h, lastline);
        if (job.ftype == jtsingle) FindReadEnergy(g, h, lastline);
        cur = h + N + 2;
    }
    if (steps && N > 0) ReadSteps(cur);
    if (N > 0) ReadModes(cur);
    if (job.FHasOrients) {
        job.SourceAtoms(0).orientname = "Standard orientation";
        job.SourceAtoms(1).orientname = "Input orientation";
        job.SetCorrespondingStandOrientNums();
    }
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    job.ApplyOrient(0);
    job.SupplyBonds();
    job.WatchCorrect();
    if (tssearch) job.fname = "Transition state search";
    job.AddReadErrorStringToName();
}

} // namespace adfjob

void ReadFromADFList(TJobData& job, const TParserList& list, int begline, int lastline) {
    adfjob::TADFJobReader(job, list, begline, lastline).Read();
}

TFileKind ADFFileKind() {
    // One job per run type ("R U N   T Y P E" at one of its columns); the only job is dropped
    // when empty.
    const TJobSplitter split = [](TResultData& data, const TParserList& list, int begline, int lastline,
                                  TJobListReader reader) {
        SplitAtMarkerLines(
            data, list, begline, lastline, reader,
            {{"R U N   T Y P E", 44}, {"R U N   T Y P E", 39}, {"R U N   T Y P E", 42}, {"R U N   T Y P E", 43}});
    };
    return {.kind = jftADF, .jobReader = ReadFromADFList, .split = split};
}
