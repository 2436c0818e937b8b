// One job of a Molpro output: atoms, the single-point or start structure, the
// optimisation points (from coordinates or from the optimiser's variable
// tables) with the summary table's energies, normal modes and the data-set
// summary.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "molecule/chem_data.h"
#include "molecule/superposition_rmsd.h"
#include "readers/molpro_reader.h"
#include "readers/molpro_zmatrix.h"
#include "readers/reader_text.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/job_splitting.h"
#include "results/file_kind_head.h"
#include "results/missing_structure.h"

namespace molprojob {

using gamtext::Ch;
using gamtext::Cols;

constexpr double Bohr = 0.529177249;

struct TMolproJobReader {
    TJobData& job;
    const TParserList& list;
    int begline;
    int lastline;
    int header = -1;
    int N = 0;
    int zmatread = 0;  // 0 not yet looked for, 1 found, -1 none
    TMolproZmatrix zmat;

    TMolproJobReader(TJobData& j, const TParserList& l, int b, int e)
        : job(j), list(l), begline(std::max(0, b)), lastline(std::min(e, l.Count() - 1)) {}

    std::string_view Line(int i) const { return list.LineView(i); }
    int Find(std::string_view s, int col, int from) const { return list.FindCopyFromTo(s, col, from, lastline); }
    void Describe(int l) {
        job.fdescription.Add(std::string(Line(l)));
        job.AddSourceLine(list, l);
    }

    // One structure through the step reader; a coordinate that does not
    // convert drops what it read and marks the job.
    bool ReadStep(TStepGeometry& g, int from, int to) {
        list.PollReadingStop();
        try {
            FindReadFromMolproList(g, list, from, to);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            g.Clear();
            job.FSignificantReadError = true;
            return false;
        }
        return g.fcount > 0;
    }

    void ReadAtoms(int format);
    bool TakePreviousGeometry();
    bool ReadVariableTable(int from, int to, int column);
    bool TableIsCartesian(int first, int last) const;
    bool ZmatStructure(int first, int last, int column, std::vector<TVect>& positions);
    std::vector<int> ZmatAtomOrder(const std::vector<int>& elements) const;
    void SuperposeOnStart(TStepGeometry& g);
    void ReadOptimisation(const TIntArray& points, int optend);
    void ReadSummaryPoints();
    std::string LogFileNote() const;
    std::vector<int> SummaryRows(int header) const;
    void ReadSummary(int from, bool energies);
    bool ReadFinalCartesian(int optend);
    void ReadOptimizedFromLastStep(int optend);
    void ReadModes(int A);
    void ReadDataSetSummary();
    void ReadChargeMult();
    void Read();
};

void TMolproJobReader::ReadAtoms(int format) {
    job.FAtomLabels.reset();
    int first = -1;
    for (int l = header; l <= std::min(header + 10, lastline) && first < 0; ++l) {
        const std::string_view s = Line(l);
        if (Ch(s, 13) == '.' || Ch(s, 14) == '.' || Ch(s, 15) == '.' || Ch(s, 16) == '.' || Ch(s, 3) == '1') first = l;
    }
    if (first < 0) return;
    const int blank = list.FindFreeString(first, lastline);
    const int end = (blank < 0 ? lastline + 1 : std::min(blank, lastline + 1)) - 1;
    std::vector<std::string> labels;
    bool digits = false;
    for (int l = first; l <= end; ++l) {
        const std::vector<std::string> w = SeekStrings(Line(l));
        const std::string label = format == 2 ? (w.empty() ? "" : w[0]) : (w.size() > 1 ? w[1] : "");
        int e = 0;
        // Labels that name no element are dummy atoms.
        if (!TryGetAtomCharge(label, e)) e = 0;
        if (format != 2) {
            const double charge = StrToFloat(w.size() > 2 ? w[2] : std::string());
            if (std::fabs(charge) < 0.5) e = 0;
        }
        job.fatoms.Add(job.ElementOrDummy(e));
        if (label.find_first_of("0123456789") != std::string::npos) digits = true;
        labels.push_back(label);
    }
    if (digits) job.FAtomLabels = std::move(labels);
    N = job.fatoms.fcount;
}

bool TMolproJobReader::TakePreviousGeometry() {
    TResultData* data = job.FParentData;
    if (!data || data->fjobscount < 2 || data->Job(data->fjobscount - 1) != &job) {
        job.FNothingReadReason = "No coordinates were found in this Molpro job.";
        return false;
    }
    const TJobData& prev = *data->Job(data->fjobscount - 2);
    const TStepGeometry* pg = prev.GetMainGeometry();
    if (!pg || pg->fcount == 0 || pg->fcount != prev.fatoms.fcount) return false;
    job.fatoms.Assign(prev.fatoms);
    job.FAtomLabels = prev.FAtomLabels;
    for (int i = 0; i < pg->fcount; ++i) job.fMainGeometry->Add(pg->GetVect(i));
    job.fMainGeometry->fhide = true;
    N = job.fatoms.fcount;
    return true;
}

// The rows name x, y and z of each atom in turn ("X1", "Y1", "Z1"): the table holds
// coordinates. Z-matrix variables ("CXX2", "CCC8") never do.
bool TMolproJobReader::TableIsCartesian(int first, int last) const {
    if (last - first + 1 != 3 * N) return false;
    for (int i = 0; i < N; ++i) {
        std::string tail;
        for (int k = 0; k < 3; ++k) {
            const std::vector<std::string> w = SeekStrings(Line(first + 3 * i + k));
            if (w.empty() || w[0].size() < 2 || std::toupper(static_cast<unsigned char>(w[0][0])) != "XYZ"[k]) return false;
            if (k == 0) tail = w[0].substr(1);
            else if (w[0].substr(1) != tail) return false;
        }
    }
    return true;
}

// The structure of the input's Z-matrix with the variables of one column of the table
// (rows first..last, "NAME / UNIT" then the values); false when it cannot be built or
// does not give the job's atoms.
bool TMolproJobReader::ZmatStructure(int first, int last, int column, std::vector<TVect>& positions) {
    if (zmatread == 0) zmatread = FindMolproInputZmatrix(list, std::max(begline, header), zmat) ? 1 : -1;
    if (zmatread < 0) return false;
    std::map<std::string, double> values;
    for (int l = first; l <= last; ++l) {
        const std::string_view s = Line(l);
        const std::vector<std::string> w = SeekStrings(s);
        double v = 0;
        if (w.size() < 3 || w[1] != "/" || !gamtext::Float(s, column, 15, v)) return false;
        const std::string unit = gamtext::Lower(w[2]);
        if (unit == "bohr") v *= Bohr;
        if (unit == "radian") v *= 180 / 3.14159265358979323846;
        values[gamtext::Lower(w[0])] = v;
    }
    std::vector<int> elements;
    if (!BuildMolproZmatrix(zmat, values, positions, elements) || static_cast<int>(positions.size()) != N) return false;
    const std::vector<int> order = ZmatAtomOrder(elements);
    if (order.empty()) return false;
    const std::vector<TVect> built = positions;
    for (int i = 0; i < N; ++i) positions[static_cast<size_t>(i)] = built[static_cast<size_t>(order[static_cast<size_t>(i)])];
    return true;
}

// The Z-matrix row of each atom of the job: in the same order, or (as some versions print
// them) grouped by element in the order the elements first appear; empty when neither fits.
std::vector<int> TMolproJobReader::ZmatAtomOrder(const std::vector<int>& elements) const {
    std::vector<int> order(elements.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::vector<int> firsts;  // the elements in the order they first appear
    for (int e : elements)
        if (std::find(firsts.begin(), firsts.end(), e) == firsts.end()) firsts.push_back(e);
    std::vector<int> grouped;
    for (int e : firsts)
        for (size_t k = 0; k < elements.size(); ++k)
            if (elements[k] == e) grouped.push_back(static_cast<int>(k));
    for (const std::vector<int>* o : {&order, &grouped}) {
        bool fits = static_cast<int>(o->size()) == N;
        for (int i = 0; fits && i < N; ++i) fits = elements[static_cast<size_t>((*o)[static_cast<size_t>(i)])] == job.fatoms.GetItem(i);
        if (fits) return *o;
    }
    return {};
}

// A structure built from internal coordinates in the frame of the start structure.
void TMolproJobReader::SuperposeOnStart(TStepGeometry& g) {
    TStepGeometry& start = job.fStartGeometry->fcount == N ? *job.fStartGeometry : *job.fMainGeometry;
    if (start.fcount != N || g.fcount != N) return;
    std::unique_ptr<TMolData> reference(start.GetMolData_WithoutBonds());
    std::unique_ptr<TMolData> mol(g.GetMolData_WithoutBonds());
    TTranslation t{};
    if (!reference || !mol || !SuperposeStructures(*reference, *mol, t)) return;
    mol->MoveRotateCoords(t);
    for (int i = 0; i < N; ++i) g.SetVect(i, mol->FAtoms[static_cast<size_t>(i)].Pos);
}

// A step from one column of the optimiser's variable table: the coordinates when the rows
// are Cartesian, else the input's Z-matrix with the column's variables; false when the
// table is missing or gives no structure.
bool TMolproJobReader::ReadVariableTable(int from, int to, int column) {
    const int v = list.FindCopyFromTo("Variable", 2, from, std::min(to, lastline));
    if (v < 0) return false;
    const int r = list.FindCopyFromTo(".", 46, v + 1, std::min(v + 10, lastline));
    if (r < 0) return false;
    int last = r;
    while (last + 1 <= std::min(to, lastline) && StringFilled(Line(last + 1)) &&
           SeekStrings(Line(last + 1)).size() > 2 && SeekStrings(Line(last + 1))[1] == "/")
        ++last;
    std::vector<TVect> positions;
    const bool cartesian = TableIsCartesian(r + 1, last);
    if (cartesian) {
        const std::string_view below = Line(r + 1);
        const size_t slash = below.find('/');
        const double f = slash != std::string_view::npos && Ch(below, static_cast<int>(slash) + 3) == 'A' ? 1.0 : Bohr;
        auto field = [&](int l) { return SafeStrToFloat(CuttenStringView(Cols(Line(l), column, 15)), 0); };
        for (int i = 0; i < N; ++i)
            positions.push_back({field(r + 3 * i + 1) * f, field(r + 3 * i + 2) * f, field(r + 3 * i + 3) * f});
    } else if (!ZmatStructure(r + 1, last, column, positions)) {
        return false;
    }
    list.PollReadingStop();
    TStepGeometry* g = job.AddStep();
    g->SetCapacity(N);
    for (const TVect& p : positions) g->Add(p);
    if (!cartesian) SuperposeOnStart(*g);
    double e = 0;
    g->FHasEnergy = gamtext::Float(Line(r), column, 15, e);
    if (g->FHasEnergy) g->FEnergy = e;
    g->AddSourceSection(list, r + 1, last, column, column + 14);
    g->Description.Add(std::string(Line(v)));
    g->Description.Add(std::string(Line(r)));
    g->sourcebeg = from;
    g->sourcelast = to;
    return true;
}

void TMolproJobReader::ReadOptimisation(const TIntArray& points, int optend) {
    job.ftype = jtopt;
    if (header >= 0 && header < points[0]) {
        if (ReadStep(*job.fStartGeometry, header, points[0])) job.fStartGeometry->Name = "Starting geometry";
        job.fStartGeometry->WatchExisting();
    }
    bool coordinates = false;
    for (int i = 0; i < points.fcount; ++i) {
        const int from = points[i];
        const int to = i + 1 < points.fcount ? points[i + 1] : optend;
        const int c = list.FindCopyFromTo("ATOMIC COORDINATES", 2, from, to);
        if (c >= 0) {
            coordinates = true;
            TStepGeometry* g = job.AddStep();
            if (!ReadStep(*g, c, to)) {
                readertext::DropLastStep(job);
                continue;
            }
            g->sourcebeg = from;
            g->sourcelast = to;
        } else if (ReadVariableTable(from, to, 40) && i + 1 == points.fcount) {
            ReadVariableTable(from, to, 55);
        }
    }
    ReadSummary(points[points.fcount - 1], !coordinates);
    job.SetStandScanBorders();
    job.UpdateOptGeometriesNames();
    // The Cartesian result printed after the optimisation, else the structure the variable
    // tables end at; points printed with coordinates end at their last step.
    job.fMainGeometry->Clear();
    if (job.GeometriesCount() == 0) ReadFinalCartesian(optend);
    else if (!coordinates && !ReadFinalCartesian(optend)) ReadOptimizedFromLastStep(optend);
    job.TryToIdentifyAtomsByPrevJob();
    const TIntArray opts = list.FindAllCopiesFromTo("PROGRAM * OPT", 2, begline, std::min(begline + 50, lastline));
    for (int l : opts) Describe(l);
    if (opts.fcount > 0) job.fdescription.Add("");
}

// An optimisation whose points go to the log file (Molpro 2012 and later print no "Optimization
// point") has them in the optimiser's summary: row q is point q with the energy it started from
// and its gradients, and the structure the last row went on to is the last point, the optimised
// structure. The output prints the structures of the first point (the start) and of the last only;
// the points between hold none and say so.
void TMolproJobReader::ReadSummaryPoints() {
    const int h = Find("ENERGY(OLD)    ENERGY(NEW)", 10, header);
    if (h < 0) return;
    const int n = static_cast<int>(SummaryRows(h).size());
    if (n == 0) return;
    for (int q = 0; q <= n; ++q) {
        TStepGeometry* g = job.AddStep();
        const TStepGeometry& from = q == 0 ? *job.fStartGeometry : *job.fMainGeometry;
        if ((q == 0 || q == n) && from.fcount == N) {
            g->SetCapacity(N);
            for (int i = 0; i < N; ++i) g->Add(from.GetVect(i));
            g->sourcelines.Assign(from.sourcelines);
            g->sourcebeg = from.sourcebeg;
            g->sourcelast = from.sourcelast;
        }
    }
    ReadSummary(h, true);
    const std::string note = std::string(NoStructureNote) + ": " + LogFileNote() + ".";
    for (int q = 0; q <= n; ++q) {
        TStepGeometry& g = *job.Step(q);
        if (g.fcount > 0) continue;
        g.Description.Add("");
        g.Description.Add(note);
    }
    job.SetStandScanBorders();
    job.UpdateOptGeometriesNames();
}

// Where the optimisation's points are: the log file the output names ("*** Long output written
// to logfile /home/user/run.log ***").
std::string TMolproJobReader::LogFileNote() const {
    constexpr std::string_view marker = "Long output written to logfile ";
    const int l = list.FindSubString(std::string(marker), begline, lastline);
    std::string file;
    if (l >= 0) {
        const std::string_view s = Line(l);
        file = std::string(GetSubStringViewByNumInString(s.substr(s.find(marker) + marker.size()), 0));
    }
    return file.empty() ? "Molpro writes the optimization's points to its log file"
                        : "Molpro writes the optimization's points to its log file, " + file;
}

// The "Current geometry (xyz" block after the optimisation's end as the main structure.
bool TMolproJobReader::ReadFinalCartesian(int optend) {
    const int xyz = optend < lastline ? Find("Current geometry (xyz", 2, optend) : -1;
    if (xyz < 0) return false;
    if (!ReadStep(*job.fMainGeometry, xyz, lastline)) {
        job.fMainGeometry->Clear();
        return false;
    }
    job.fMainGeometry->Name = "Optimized geometry";
    return true;
}

// The rows of the optimiser's summary under its header, one per iteration, to the first blank
// line; lines between them that hold no iteration ("Freezing grid") are no rows.
std::vector<int> TMolproJobReader::SummaryRows(int header) const {
    std::vector<int> rows;
    for (int l = header + 1; l <= lastline && StringFilled(Line(l)); ++l) {
        const std::vector<std::string> w = SeekStrings(Line(l));
        int iter = 0;
        if (w.size() > 3 && TryStrToInt(w[0], iter) && Ch(Line(l), 11) == '.') rows.push_back(l);
    }
    return rows;
}

// The optimiser's summary ("ITER.   ENERGY(OLD)    ENERGY(NEW)      DE          GRADMAX
// GRADNORM    GRADRMS ..."): row q is of the structure of point q, with the energy it started
// from and its largest and RMS gradient. The steps are the points, and when read from the
// variable tables, the structure the last point went on to, whose energy is the last row's
// ENERGY(NEW); with `energies` the rows give the steps their energies.
void TMolproJobReader::ReadSummary(int from, bool energies) {
    const int steps = job.GeometriesCount();
    const int h = Find("ENERGY(OLD)    ENERGY(NEW)", 10, from);
    if (h < 0 || steps == 0) return;
    const std::vector<int> rows = SummaryRows(h);
    const int n = static_cast<int>(rows.size());
    if (n == 0 || (n != steps && n + 1 != steps)) return;
    auto take = [&](int q, int row, int col) {
        TStepGeometry* g = job.Step(q);
        g->Description.Clear();
        g->Description.Add(std::string(Line(h)));
        g->Description.Add(std::string(Line(row)));
        g->AddSourceLine(row, col, col + 14);
        double e = 0;
        g->FHasEnergy = gamtext::Float(Line(row), col, 15, e);
        g->FEnergy = g->FHasEnergy ? e : 0;
    };
    // Rows that give the energies are the steps' descriptions already.
    const bool described = energies && n + 1 == steps;
    if (described) {
        for (int q = 0; q < n; ++q) take(q, rows[static_cast<size_t>(q)], 5);
        take(steps - 1, rows.back(), 20);
    }
    const std::vector<std::string> head = SeekStrings(Line(h));
    const auto column = [&](std::string_view name) {
        return static_cast<size_t>(std::find(head.begin(), head.end(), name) - head.begin());
    };
    const size_t maxcol = column("GRADMAX"), rmscol = column("GRADRMS");
    if (std::max(maxcol, rmscol) >= head.size()) return;
    for (int q = 0; q < n; ++q) {
        const int row = rows[static_cast<size_t>(q)];
        const std::vector<std::string> w = SeekStrings(Line(row));
        double mx = 0, rms = 0;
        if (std::max(maxcol, rmscol) >= w.size() || !TryStrToFloat(w[maxcol], mx) || !TryStrToFloat(w[rmscol], rms))
            continue;
        TStepGeometry& g = *job.Step(q);
        g.FHasMaxRMSGradient = true;
        g.FMaxGradient = mx;
        g.FRMSGradient = rms;
        if (described) continue;
        g.Description.Add(std::string(Line(h)));
        g.Description.Add(std::string(Line(row)));
        g.AddSourceLine(row, list);
    }
}

// An optimisation read from the variable tables that ended ("END OF GEOMETRY OPTIMIZATION",
// without "No convergence") and prints no Cartesian result ends at the structure its last
// point went on to, the last step: the optimised structure, with what the lines after the
// optimisation print for it.
void TMolproJobReader::ReadOptimizedFromLastStep(int optend) {
    if (!LineHoldsAt(Line(optend), "END OF GEOMETRY OPTIMIZATION", 2)) return;
    const TStepGeometry& last = *job.Step(job.GeometriesCount() - 1);
    if (last.fcount != N || list.FindCopyFromToInAnyPosition("No convergence", last.sourcebeg, optend) >= 0) return;
    TMainGeometry& mg = *job.fMainGeometry;
    for (int i = 0; i < N; ++i) mg.Add(last.GetVect(i));
    if (last.FHasEnergy) {
        mg.FHasEnergy = true;
        mg.FEnergy = last.FEnergy;
    }
    if (optend < lastline) ReadMolproResultsFrom(mg, list, optend + 1, lastline);
    mg.Name = "Optimized geometry";
}

void TMolproJobReader::ReadModes(int A) {
    const int nm = Find("Normal Modes", 2, A);
    if (nm < 0 || N <= 0) return;
    job.ftype = job.ftype == jtopt ? jtoptfreq : jtfreq;
    int cursor = nm;
    bool imaginary = false;
    while (true) {
        const int w = list.FindCopyFromTo("Wavenumbers", 2, cursor + 1, std::min(cursor + 10, lastline));
        if (w < 0) break;
        const int t = list.FindCopyFromTo(".", 30, w + 1, std::min(w + 10, lastline));
        if (t < 0) break;
        const int head = list.FindCopyFromToUD("Normal Modes", 2, w - 1, std::max(w - 5, 0));
        if (head >= 0) imaginary = Cols(Line(head), 18, 9) == "imaginary";
        const int inten = list.FindCopyFromTo("Intensities", 2, w, std::min(w + 5, lastline));
        const std::string_view first = Line(t);
        const int modes = static_cast<int>(std::count(first.begin(), first.end(), '.'));
        list.PollReadingStop();
        for (int q = 0; q < modes; ++q) {
            const int col = 24 + 12 * q;
            TFreqGeometry* m = job.AddMode();
            m->SetCapacity(N);
            auto field = [&](int l) { return SafeStrToFloat(CuttenStringView(Cols(Line(l), col, 12)), 0); };
            for (int i = 0; i < N; ++i) m->Add({field(t + 3 * i), field(t + 3 * i + 1), field(t + 3 * i + 2)});
            m->FFreq = field(w);
            if (imaginary) m->FFreq = -m->Freq();
            const std::string symfield(Cols(Line(w - 1), col, 12));
            const std::vector<std::string> sw = SeekStrings(symfield);
            if (sw.size() > 1) m->FSym = sw.back();
            m->Description.Add(std::string(23, ' ') + symfield);
            m->Description.Add(" Wavenumber  [cm-1]    " + std::string(Cols(Line(w), col, 12)));
            if (inten >= 0) {
                double v = 0;
                m->FIRInten = gamtext::Float(Line(inten), col, 12, v) ? std::optional(v) : std::nullopt;
                m->Description.Add(" Intensity   [km/mol]  " + std::string(Cols(Line(inten), col, 12)));
                if (LineHoldsAt(Line(inten + 1), "relative", 15))
                    m->Description.Add(" Intensity   [relative]" + std::string(Cols(Line(inten + 1), col, 12)));
            }
            m->AddSourceSection(list, w - 1, t + 3 * N - 1, col, col + 11);
        }
        job.UpdateFreqsNames();
        cursor = t + 3 * N;
    }
    const int upto = std::min(begline + 30, lastline);
    const TIntArray hess = list.FindAllCopiesFromTo("Hessian", 22, begline, upto);
    for (int l : hess) Describe(l);
    if (hess.fcount > 0) job.fdescription.Add("");
    const TIntArray comp = list.FindAllCopiesFromTo("Computing", 2, begline, upto);
    for (int l : comp) Describe(l);
    if (comp.fcount > 0) job.fdescription.Add("");
}

void TMolproJobReader::ReadDataSetSummary() {
    const int s = list.FindCopyFromTo("FILE   NREC   LENGTH", 14, std::max(begline, lastline - 5), lastline);
    if (s < 0) return;
    const int stars = list.FindCopyFromTo("******", 2, s, s + 20);
    if (stars < 0) return;
    for (int l = s; l < stars; ++l) Describe(l);
}

// The alpha and beta electrons of "NUMBER OF ELECTRONS:      35+   34-".
bool ReadElectrons(std::string_view line, int& alpha, int& beta) {
    const std::vector<std::string> w = SeekStrings(line.substr(line.find(':') + 1));
    if (w.size() < 2 || w[0].size() < 2 || w[0].back() != '+' || w[1].size() < 2 || w[1].back() != '-') return false;
    return TryStrToInt(std::string_view(w[0]).substr(0, w[0].size() - 1), alpha) &&
           TryStrToInt(std::string_view(w[1]).substr(0, w[1].size() - 1), beta);
}

// The nuclear charge of the job's integrals less the alpha and beta electrons of its wave
// functions, when every line of the job gives the same; a job that prints neither (a Hessian
// of the wave function before it) goes on with the job before it.
void TMolproJobReader::ReadChargeMult() {
    const TIntArray nuclear = list.FindAllCopiesFromTo("NUCLEAR CHARGE:", 2, begline, lastline);
    const TIntArray electrons = list.FindAllCopiesFromTo("NUMBER OF ELECTRONS:", 2, begline, lastline);
    if (nuclear.fcount == 0 && electrons.fcount == 0) {
        if (const TJobData* prev = job.PreviousJob()) job.FChargeMult = prev->FChargeMult;
        return;
    }
    std::optional<int> z;
    for (int l : nuclear) {
        const std::optional<int> v = readertext::WholeNumberAfter(Line(l), "NUCLEAR CHARGE:");
        if (!v || (z && *z != *v)) return;
        z = v;
    }
    std::optional<std::pair<int, int>> spins;
    for (int l : electrons) {
        int alpha = 0, beta = 0;
        if (!ReadElectrons(Line(l), alpha, beta) || (spins && *spins != std::pair(alpha, beta))) return;
        spins = std::pair(alpha, beta);
    }
    if (z && spins)
        job.FChargeMult = TChargeMultRec{*z - spins->first - spins->second, std::abs(spins->first - spins->second) + 1};
}

void TMolproJobReader::Read() {
    int format = -1;
    header = list.FindCopiesFromTo({{"ATOMIC COORDINATES", 2}, {"Atomic Coordinates", 2}, {"Current geometry (xyz", 2}},
                                   begline, lastline, format);
    if (header < 0) {
        if (!TakePreviousGeometry()) return;
    } else {
        ReadAtoms(format);
    }
    ReadChargeMult();
    const int A = header >= 0 ? header + N : begline;
    int optend = Find("END OF GEOMETRY OPTIMIZATION", 2, A);
    if (optend < 0) optend = lastline;
    const TIntArray points = list.FindAllCopiesFromTo("Optimization point", 2, A, optend);
    const int mainlimit = points.fcount > 0 ? points[0] : lastline;
    // An optimisation that prints no points shows its result in Cartesian coordinates.
    if (points.fcount == 0 && header >= 0 && ReadFinalCartesian(optend)) {
        job.ftype = jtopt;
        if (ReadStep(*job.fStartGeometry, header, optend)) job.fStartGeometry->Name = "Starting geometry";
        job.fStartGeometry->WatchExisting();
        ReadSummaryPoints();
    } else if (header >= 0 && !ReadStep(*job.fMainGeometry, header, mainlimit)) {
        job.fMainGeometry->Clear();
    }
    if (points.fcount > 0) ReadOptimisation(points, optend);
    ReadModes(A);
    ReadDataSetSummary();
    job.fname = JobTypeNames[job.ftype];
    job.fMainGeometry->WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.AddReadErrorStringToName();
}

} // namespace molprojob

void ReadFromMolproList(TJobData& job, const TParserList& list, int begline, int lastline) {
    molprojob::TMolproJobReader(job, list, begline, lastline).Read();
}

namespace molprosplit {

// Sections end at "FILE   NREC   LENGTH"; a section without coordinates of its own, and the
// sections of a geometry optimisation, join the job before them.
void SplitSections(TResultData& data, const TParserList& list, int, int, TJobListReader reader) {
    const int listlast = list.Count() - 1;
    auto ends = AllLinesWith(list, "FILE   NREC   LENGTH", 14, 0, listlast);
    if (ends.empty())
        ends.push_back(listlast);
    else if (ends.back() + 50 < list.Count())
        ends.push_back(listlast);
    int pendbeg = -1, pendlast = -1;
    bool inopt = false;
    for (size_t p = 0; p < ends.size(); ++p) {
        const int sb = p == 0 ? 0 : ends[p - 1];
        const int sl = ends[p];
        int type = -1;
        int found = -1;
        for (int t = 0; t < 3; ++t) {
            static const char* const marks[3] = {"ATOMIC COORDINATES", "Atomic Coordinates", "PROGRAM * OPT"};
            int l = list.FindCopyFromTo(marks[t], 2, sb, sl);
            if (l >= 0 && (found < 0 || l < found)) {
                found = l;
                type = t;
            }
        }
        if (type == 2) inopt = true;
        if (inopt && list.FindCopyFromTo("END OF GEOMETRY OPTIMIZATION", 2, sb, sl) >= 0) inopt = false;
        if ((inopt && found >= 0 && type != 2) || found < 0) {
            if (pendbeg < 0) pendbeg = sb;
            pendlast = sl;
        } else {
            if (pendbeg >= 0) data.ReadNewJob(reader, list, pendbeg, pendlast);
            pendbeg = sb;
            pendlast = sl;
        }
    }
    if (pendbeg >= 0) data.ReadNewJob(reader, list, pendbeg, pendlast);
}

} // namespace molprosplit

bool FileIsMolproOutput(const TFileHead& head) {
    return filetype_detail::HeadHoldsAt(head, {{"Primary working directories", 2},
                                               {"Secondary working directories", 2},
                                               {"Using default tuning parameters", 2},
                                               {"default implementation of scratch files", 2},
                                               {"MOLPRO", 62},
                                               {"NR  ATOM    CHARGE       X              Y              Z", 2}});
}

TFileKind MolproFileKind() {
    return {.kind = jftMolpro,
            .signature = FileIsMolproOutput,
            .rank = 4860,
            .jobReader = ReadFromMolproList,
            .split = molprosplit::SplitSections};
}
