// One computed structure of a GAMESS or Firefly job: coordinates in one or
// two orientations, energy, populations and other per-atom data, bond orders,
// NMR shieldings, natural populations, lambdas, gradient and dipole.
#include <algorithm>
#include <string>
#include <vector>

#include "molecule/atom_bond_objects.h"
#include "readers/gamess_reader.h"
#include "results/gamess_columns.h"
#include "readers/gaussian_reader.h"
#include "readers/reader_text.h"
#include "results/reader_settings.h"
#include "results/file_kind_registry.h"


namespace gamstep {

using gamtext::At;
using gamtext::Ch;

constexpr double BohrToAngs = 0.529177249;

int OrientAtomsCount(const TStepGeometry& step, int orient) {
    if (!step.FParentJob) return 0;
    return step.FParentJob->SourceAtoms(orient).atoms.fcount;
}

void AddDescriptionLine(TStepGeometry& step, const TParserList& list, int line) {
    step.Description.Add(std::string(list.LineView(line)));
    step.AddSourceLine(line, list);
}

// One block search of the conspect tables: start marker, end marker and windows.
struct TBlock {
    std::string start;
    int startcol;
    std::string end;
    int endcol;
    int lineswithoutend;
    int from, to, backoff;
};

// Copies the blocks into the step's description; begline/lastline become the
// first block found and the last line copied.
bool CopyBlocks(TStepGeometry& step, const TParserList& list, const std::vector<TBlock>& blocks, int fill,
                bool onlyone, int& begline, int& lastline) {
    std::vector<std::string> s, e;
    std::vector<int> sc, ec, lc, fr, to, bo;
    for (const TBlock& b : blocks) {
        s.push_back(b.start);
        e.push_back(b.end);
        sc.push_back(b.startcol);
        ec.push_back(b.endcol);
        lc.push_back(b.lineswithoutend);
        fr.push_back(b.from);
        to.push_back(b.to);
        bo.push_back(b.backoff);
    }
    TConspectBlocks cb{s.data(), e.data(), sc.data(), ec.data(), lc.data(), fr.data(), to.data(), bo.data(),
                       static_cast<int>(blocks.size())};
    return step.SearchConspectFromToE(list, cb, fill, onlyone, begline, lastline);
}

// Coordinates of one orientation table (header line given), read strictly.
bool ReadOrientTable(TStepGeometry& step, const TParserList& list, int header, int orient) {
    const int n = OrientAtomsCount(step, orient);
    if (n <= 0) return false;
    const int first = header + 3;
    const TVectsArray coords = list.ExtractCoordsColumn(first, first + n - 1, 17, 15, 32, 15, 47, 15);
    step.SetSourceCoords(orient, coords);
    step.AddSourceLineStrip(list, first, first + n - 1);
    return true;
}

// Lines from `first` on with '.' at column p; n lines, or every line (or every
// second line) with a point up to the first blank line. Empty when the table
// does not have n values at that column.
TDoubleArray ExtractDoubleColumnCheckingNumbers(TStepGeometry& step, const TParserList& list, int n, int b, int p,
                                                int v, int w, int lastline, bool sources) {
    TDoubleArray res;
    if (n <= 0) return res;
    if (Ch(list, b, p) != '.' && Ch(list, b + 1, p) != '.') return res;
    const int absent = list.FindCharAbsense('.', p, b, lastline);
    if (absent < 0) return res;
    if (absent - b == n) {
        res = list.ExtractDoubleColumn(b, absent - 1, v, w);
        if (res.fcount != n) return TDoubleArray();
        if (sources) step.AddSourceSection(list, b, absent - 1, v, v + w - 1);
        return res;
    }
    int blank = list.FindFreeString(b, lastline);
    if (blank < 0) blank = std::min(lastline, b + 2 * n + 5);
    std::vector<int> lines;
    for (int l = b; l <= blank; ++l)
        if (Ch(list, l, p) == '.') lines.push_back(l);
    const int cnt = static_cast<int>(lines.size());
    int stepby = 0;
    if (cnt == n)
        stepby = 1;
    else if (cnt == 2 * n)
        stepby = 2;
    else
        return res;
    for (int i = 0; i < n; ++i) {
        const int l = lines[static_cast<size_t>(i * stepby + stepby - 1)];
        res.Add(gamtext::FloatOr0(list.LineView(l), v, w));
        if (sources) step.AddSourceLine(l, v, v + w - 1);
    }
    return res;
}

bool AddColumn(TStepGeometry& step, const std::string& name, const TDoubleArray& values) {
    if (values.fcount == 0) return false;
    if (!step.AddProp(name)) return false;
    TAtomPropRec& p = step.FProps.back();
    p.values.assign(static_cast<size_t>(values.fcount), 0.0);
    for (int i = 0; i < values.fcount; ++i) p.values[static_cast<size_t>(i)] = values.GetItem(i);
    return true;
}

// First line after `marker` within `window` lines with `ch` at `col`.
int FirstWithChar(const TParserList& list, int marker, int window, char ch, int col, int lastline) {
    for (int l = marker + 1; l <= marker + window && l <= lastline; ++l)
        if (Ch(list, l, col) == ch) return l;
    return -1;
}

void ReadBondOrders(TStepGeometry& step, const TParserList& list, int marker, int lastline, int n) {
    const int head = list.FindCopyFromTo("ATOM PAIR DIST", 3, marker + 1, lastline);
    if (head < 0) return;
    int blank = list.FindFreeString(head + 1, lastline);
    if (blank < 0) blank = lastline + 1;
    std::vector<TBondRec> bonds;
    std::vector<double> orders;
    const double threshold = ReaderSettings.BondOrderThreshold;
    for (int l = head + 1; l < blank; ++l) {
        const std::string_view line = list.LineView(l);
        for (int e = 0; e < 3; ++e) {
            const int c = 2 + 27 * e;
            const std::string_view entry = gamtext::Cols(line, c, 22);
            if (std::none_of(entry.begin(), entry.end(), [](char ch) { return static_cast<unsigned char>(ch) > 32; }))
                continue;
            int a1 = 0, a2 = 0;
            double order = 0;
            if (!gamtext::Int(line, c, 4, a1) || !gamtext::Int(line, c + 4, 4, a2) ||
                !gamtext::Float(line, c + 16, 7, order))
                continue;
            // Atom numbers outside the job's atoms never become bonds.
            if (a1 < 1 || a1 > n || a2 < 1 || a2 > n) continue;
            TBondRec b;
            b.atom1 = a1 - 1;
            b.atom2 = a2 - 1;
            b.hide = order < threshold;
            bonds.push_back(b);
            orders.push_back(order);
        }
    }
    step.SetBondsCount(static_cast<int>(bonds.size()));
    for (size_t i = 0; i < bonds.size(); ++i) step.FBonds[i] = bonds[i];
    step.FBondProps.clear();
    step.SetBondPropsCount(1, {"Bond orders"});
    step.FBondProps[0].values = orders;
    step.AddSourceLineStrip(list, head + 1, blank - 1);
    RecountGamessBondTypes(step);
}

// The "FINAL ... ENERGY IS" line after the last "DENSITY CONVERGED" of the range.
// Energy of a "FINAL ... ENERGY IS" line: the number that follows "ENERGY IS"
// (method names of any length shift it, so fixed columns would cut digits).
void ReadFinalLine(TStepGeometry& step, const TParserList& list, int fin) {
    const std::string_view line = list.LineView(fin);
    const size_t at = line.find("ENERGY IS");
    if (at == std::string_view::npos) return;
    double v = 0;
    const bool ok = TryStrToFloat(GetSubStringViewByNumInString(line.substr(at + 9), 0), v);
    step.FHasEnergy = ok;
    if (ok) {
        step.FEnergy = v;
        AddDescriptionLine(step, list, fin);
    }
}

// The final line after the last "DENSITY CONVERGED" of the range.
void ReadFinalEnergy(TStepGeometry& step, const TParserList& list, int curlast, int lastline) {
    const int dc = list.FindCopyFromToUD("DENSITY CONVERGED", 11, lastline, std::max(curlast, 0));
    if (dc < 0) return;
    int foundnum = -1;
    int wend =
        list.FindCopiesFromTo({{"TOTAL WALL CLOCK TIME", 2}, {"CPU        TIME", 2}}, dc + 1, dc + 25, foundnum);
    if (wend < 0) wend = dc + 25;
    const int fin = list.FindCopyFromTo("FINAL", 2, dc, std::min(wend, lastline));
    if (fin >= 0) ReadFinalLine(step, list, fin);
}

// Whether the input cards echoed in the range hold a "$PCM" group (a continuum solvation run).
bool InputHasSolvent(const TParserList& list, int begline, int lastline) {
    for (int l : list.FindAllCopiesFromTo("INPUT CARD>", 2, std::max(begline, 0), lastline))
        if (gamtext::Lower(list.LineView(l)).find("$pcm") != std::string::npos) return true;
    return false;
}

// The last "FINAL ... ENERGY IS" line (with its number) of a range whose SCF ran more
// than once, -1 otherwise. A solvation run repeats the SCF of the same structure in the solvent.
int LastOfRepeatedFinalLines(const TParserList& list, int begline, int lastline) {
    const TIntArray finals = list.FindAllCopiesFromTo("FINAL", 2, std::max(begline, 0), lastline);
    int count = 0, last = -1;
    double v = 0;
    for (int l : finals)
        if (readertext::NumberAfter(list.LineView(l), "ENERGY IS", v)) {
            ++count;
            last = l;
        }
    return count > 1 ? last : -1;
}

// Totals of correlated methods at the start of a line; the number follows the marker's sign,
// or, without a sign, the marker itself. Higher ranks are higher levels. A coupled-cluster
// run closes with the line "COUPLED-CLUSTER ENERGY E(CCSD) =" naming the level it takes as
// its result (CCD, CCSD(T), CR-CC(2,3) and so on), after its summary with the MBPT(2) total;
// the ROHF programs print only their summaries ("CCSD ENERGY:", and "CCSD E=" up to
// "CR-CC(2,3) OR CR-CCSD(T)_L E=" of CR-CC(2,3)); PC GAMESS prints its perturbation series
// as "E(MP2)=" to "E(MP4-SDTQ)=".
struct TCorrelatedTotal {
    std::string_view marker;
    std::string_view sign;
    int rank;
};
constexpr TCorrelatedTotal CorrelatedTotals[] = {
    {"E(MP2)", "=", 2},
    {"MBPT(2) ENERGY", ":", 2},
    {"E(MP3)", "=", 3},
    {"E(MP4-SDQ)", "=", 4},
    {"E(MP4-SDTQ)", "=", 5},
    {"CCSD ENERGY:", "", 6},
    {"CCSD E=", "", 6},
    {"CCSD[T] ENERGY:", "", 7},
    {"CCSD(T) ENERGY:", "", 8},
    {"CR-CC(2,3),A OR CCSD(2)_T E=", "", 8},
    {"CR-CC(2,3) OR CR-CCSD(T)_L E=", "", 9},
    {"COUPLED-CLUSTER ENERGY E(", "=", 10}};

// Whether `s` starts with `marker`, a blank of the marker standing for any run of blanks
// and blanks allowed before its ":" or "="; rest := what follows.
bool StartsLoosely(std::string_view s, std::string_view marker, std::string_view& rest) {
    size_t i = 0;
    for (const char c : marker) {
        const size_t from = i;
        if (c == ' ' || c == ':' || c == '=')
            while (i < s.size() && IsBlankChar(s[i])) ++i;
        if (c == ' ') {
            if (i == from) return false;
            continue;
        }
        if (i >= s.size() || s[i] != c) return false;
        ++i;
    }
    rest = s.substr(i);
    return true;
}

// The total of a line starting (after blanks) with one of the markers, and its rank; -1 without.
int CorrelatedTotalOfLine(std::string_view line, double& energy) {
    const std::string_view s = CuttenStringView(line);
    if (s.size() < 7 || (s[0] != 'E' && s[0] != 'M' && s[0] != 'C')) return -1;
    std::string_view rest;
    for (const TCorrelatedTotal& t : CorrelatedTotals)
        if (StartsLoosely(s, t.marker, rest) && readertext::NumberAfter(rest, t.sign, energy)) return t.rank;
    return -1;
}

// A correlated run's energy: the total of the highest level printed in the range.
void ReadCorrelatedEnergy(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    double v = 0;
    const int line = FindGamessCorrelatedTotal(list, begline, lastline, v);
    if (line < 0) return;
    step.FHasEnergy = true;
    step.FEnergy = v;
    AddDescriptionLine(step, list, line);
}

} // namespace gamstep

void FindReadFromGamessListAngs(TStepGeometry& step, const TParserList& list, int begline, int layout,
                                int lastline) {
    using namespace gamstep;
    step.Clear();
    int curlast = begline - 1;
    if (layout == 2) {
        int b = std::max(0, begline - 21), l = begline - 1;
        CopyBlocks(step, list,
                   {{"ANGLE TO PREVIOUS OPTIMIZATION POINT", 2, "LINEAR INTERPOLATION GIVES ANGLE", 2, 0, 1, 3, 0},
                    {"CURRENT OPTIMIZATION POINT", 2, "AND CARTESIAN RMS DISPLACEMENT", 2, -1, 1, 5, 0}},
                   1, false, b, l);
        b = curlast;
        l = lastline;
        if (CopyBlocks(step, list, {{"ANGLE BETWEEN GRADIENTS", 2, "ENERGY WAS LOWERED BY", 2, 0, 1, 2, 0}}, 0, true,
                       b, l))
            curlast = l;
    }
    if (layout == 2 || layout == 3) {
        int b = curlast, l = lastline;
        if (CopyBlocks(step, list, {{"AT PATH DISTANCE STOTAL", 11, "OPTIMIZATION STEPS WERE", 27, 0, 1, 4, 0}}, 0,
                       true, b, l)) {
            const int en = list.FindCopyFromToUD("TOTAL ENERGY", 11, l, b);
            if (en >= 0) step.FHasEnergy = gamtext::Float(list, en, 36, 14, step.FEnergy);
            double dist = 0;
            if (gamtext::Float(list, b, 36, 10, dist)) {
                step.Tag = 1;
                step.TempVal = dist;
            }
            curlast = l;
        }
    }
    // Coordinate tables of orientation 0 and 1.
    int from = curlast + 1;
    while (true) {
        int orientfound = -1;
        const int header = list.FindCopiesFromTo({{"COORDINATES OF ALL ATOMS ARE (ANGS)", 2},
                                                  {"COORDINATES OF SYMMETRY UNIQUE ATOMS (ANGS)", 2}},
                                                 from, lastline, orientfound);
        if (header < 0) break;
        ReadOrientTable(step, list, header, orientfound);
        from = header + 3 + std::max(0, OrientAtomsCount(step, orientfound));
        if ((layout == 0 || layout == 3) && orientfound == 0) break;
        if ((layout == 1 || layout == 2) && orientfound == 1) break;
    }
    if (step.FParentJob && step.FParentJob->FQMMMCoordType) step.FindReadQMMMCoordsFromGamessList(list, begline, lastline);
    if (!step.HasOrient(0) && !step.HasOrient(1)) return;
    {
        int b = begline, l = lastline;
        FindReadSCFCyclesFromGamessList(step, list, b, l);
    }
    if (layout == 0 || layout == 2 || layout == 3) {
        int b = begline, l = lastline;
        FindReadPopFromGamessList(step, list, b, l);
        b = curlast;
        l = lastline;
        FindReadGradFromGamessList(step, list, b, l);
    }
    if (layout == 1) {
        int b = curlast, l = lastline;
        if (CopyBlocks(step, list,
                       {{"ANGLE TO PREVIOUS OPTIMIZATION POINT", 2, "LINEAR INTERPOLATION GIVES ANGLE", 2, 0, 1, 3, 0}},
                       0, true, b, l))
            curlast = l;
        b = curlast;
        l = lastline;
        if (CopyBlocks(step, list,
                       {{"CURRENT OPTIMIZATION POINT", 2, "AND CARTESIAN RMS DISPLACEMENT", 2, -1, 1, 5, 0}}, 0,
                       true, b, l)) {
            const int en = list.FindCopyFromTo("ENERGY  ", 2, b, std::max(b, l));
            if (en >= 0) step.FHasEnergy = gamtext::Float(list, en, 42, 14, step.FEnergy);
            curlast = std::max(curlast, l);
        }
    }
    ReadFinalEnergy(step, list, curlast, lastline);
    {
        int b = curlast, l = lastline;
        FindReadTDDFTFromGamessList(step, list, b, l);
    }
    const int el = list.FindCopyFromTo("ENERGY=", 26, curlast, lastline);
    if (el >= 0) {
        AddDescriptionLine(step, list, el);
        const std::string_view line = list.LineView(el);
        // The short summary line (7 decimals) stands in only for a missing final energy.
        if (line.find('.') == 40 && !step.FHasEnergy) step.FHasEnergy = gamtext::Float(line, 33, 16, step.FEnergy);
    }
    ReadCorrelatedEnergy(step, list, begline, lastline);
    step.sourcebeg = begline;
    step.sourcelast = lastline;
}

void FindReadFromGamessListBohr(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    using namespace gamstep;
    step.Clear();
    const bool qmmm = step.FParentJob && step.FParentJob->FQMMMCoordType;
    const int n = OrientAtomsCount(step, 0);
    const int header =
        list.FindCopyFromTo("CHARGE         X                   Y                   Z", 12, begline, lastline);
    int curlast = begline;
    if (header >= 0 && n > 0) {
        const int first = header + 1;
        TVectsArray coords = list.ExtractCoordsColumn(first, first + n - 1, 17, 17, 37, 17, 57, 17);
        for (int i = 0; i < coords.fcount; ++i) coords.SetVect(i, MultVect(coords.GetVect(i), BohrToAngs));
        step.SetSourceCoords(0, coords);
        step.AddSourceLineStrip(list, first, first + n - 1);
        step.sourcebeg = first;
        curlast = first + n - 1;
    } else if (!qmmm) {
        return;
    }
    if (qmmm) step.FindReadQMMMCoordsFromGamessList(list, begline, lastline);
    {
        int b = curlast, l = lastline;
        if (FindReadSCFCyclesFromGamessList(step, list, b, l)) curlast = l;
    }
    {
        int b = curlast, l = lastline;
        FindReadTDDFTFromGamessList(step, list, b, l);
    }
    {
        int b = begline, l = lastline;
        FindReadPopFromGamessList(step, list, b, l);
        b = curlast;
        l = lastline;
        FindReadGradFromGamessList(step, list, b, l);
    }
    // Methods without an energy-components block (semi-empirical ones) print only the final line.
    if (!step.FHasEnergy) {
        const int fin = list.FindCopyFromTo("FINAL", 2, curlast, lastline);
        if (fin >= 0) ReadFinalLine(step, list, fin);
    }
    // A single point's SCF repeated in the solvent: its last energy is the structure's
    // (other jobs repeat it for displaced structures).
    if (step.FParentJob && step.FParentJob->ftype == jtsingle && InputHasSolvent(list, begline, lastline))
        if (const int fin = LastOfRepeatedFinalLines(list, curlast, lastline); fin >= 0) ReadFinalLine(step, list, fin);
    ReadCorrelatedEnergy(step, list, begline, lastline);
    step.sourcelast = curlast;
}

int FindGamessCorrelatedTotal(const TParserList& list, int begline, int lastline, double& energy) {
    using namespace gamstep;
    int bestrank = -1, bestline = -1;
    for (int l = std::max(begline, 0); l <= lastline && l < list.Count(); ++l) {
        double v = 0;
        const int rank = CorrelatedTotalOfLine(list.LineView(l), v);
        if (rank > bestrank) {
            bestrank = rank;
            bestline = l;
            energy = v;
        }
    }
    return bestline;
}

void FindReadFromGamessListAngs(TMainGeometry& geom, const TParserList& list, int begline, int lastline) {
    FindReadFromGamessListAngs(static_cast<TStepGeometry&>(geom), list, begline, 0, lastline);
    geom.WatchExisting();
}

void FindReadFromGamessListBohr(TMainGeometry& geom, const TParserList& list, int begline, int lastline) {
    FindReadFromGamessListBohr(static_cast<TStepGeometry&>(geom), list, begline, lastline);
    geom.WatchExisting();
}

bool FindReadPopFromGamessList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline) {
    using namespace gamstep;
    const int n = OrientAtomsCount(step, 0);
    int curlast = begline;
    if (TJobData* job = step.FParentJob; step.forbitals && job && job->FBasisData && job->FBasisData->BasisExists()) {
        step.forbitals->SetSourceData(&step, job->SourceAtoms(0).atoms, job->FBasisData.get());
        ReadOrbitalsOfKind(jftGamess, *step.forbitals, list, begline, lastline);
        step.forbitals->AssignBasisData();
        step.UpdateMOEnergiesByOrbitals();
    }
    {
        int b = curlast, l = lastline;
        if (CopyBlocks(step, list, {{"ENERGY COMPONENTS", 11, "--", 11, 17, 5, 30, 2}}, 0, true, b, l)) {
            curlast = l;
            const int en = list.FindCopyFromToUD("TOTAL ENERGY", 24, l, b);
            if (en >= 0) step.FHasEnergy = gamtext::Float(list, en, 38, 19, step.FEnergy);
        }
    }
    if (step.FParentJob && step.FParentJob->FQMMMCoordType) {
        int b = curlast, l = lastline;
        if (CopyBlocks(step, list, {{"MM Energy", 12, "QM+MM Energy", 12, 4, 2, 10, 0}}, 0, true, b, l)) {
            curlast = l;
            const int en = list.FindCopyFromToUD("QM+MM Energy", 12, l, b);
            if (en >= 0) step.FHasEnergy = gamtext::Float(list, en, 35, 21, step.FEnergy);
        }
    }
    static const TColumnMarker sectionmarks[8] = {
        {"ATOMIC SPIN POPULATION (ALPHA MINUS BETA)", 6}, {"TOTAL MULLIKEN AND LOWDIN ATOMIC POPULATIONS", 11},
        {"BOND ORDER AND VALENCE ANALYSIS", 11},          {"TOTAL       BONDED        FREE", 24},
        {"ATOMIC SPIN DENSITY AT THE NUCLEUS (A.U.)", 11}, {"NET CHARGES:", 2},
        {"MOPAC CHARGES", 21},                             {"CHEMICAL SHIELDING TENSOR (PPM)", 19}};
    static const TMarkerSet sections{std::span<const TColumnMarker>(sectionmarks)};
    TIntArray kinds;
    const TIntArray found = list.FindAllCopiesFromTo(sections, curlast, lastline, kinds);
    for (int k = 0; k < found.fcount && n > 0; ++k) {
        const int m = found.GetItem(k);
        switch (kinds.GetItem(k)) {
        case 0: {
            const TDoubleArray a = list.ExtractDoubleColumn(m + 2, m + 1 + n, 17, 12);
            const TDoubleArray b = list.ExtractDoubleColumn(m + 2, m + 1 + n, 46, 12);
            if (a.fcount == n && AddColumn(step, "Alpha-Beta (mull. pop.)", a))
                step.AddSourceSection(list, m + 2, m + 1 + n, 17, 28);
            if (b.fcount == n) AddColumn(step, "Alpha-Beta (low. pop.)", b);
            break;
        }
        case 1: {
            static const char* const names[4] = {"Mull. pop.", "Mull. charge", "Low. pop.", "Low. charge"};
            static const int vcols[4] = {17, 29, 46, 58};
            static const int pcols[4] = {22, 34, 51, 63};
            for (int c = 0; c < 4; ++c)
                AddColumn(step, names[c],
                          ExtractDoubleColumnCheckingNumbers(step, list, n, m + 2, pcols[c], vcols[c], 12, lastline,
                                                             c == 0));
            break;
        }
        case 2:
            if (ReaderSettings.ShowGamessBonds) ReadBondOrders(step, list, m, lastline, n);
            break;
        case 3: {
            const int t = FirstWithChar(list, m, 5, '1', 5, lastline);
            if (t < 0) break;
            AddColumn(step, "Total valence", list.ExtractDoubleColumn(t, t + n - 1, 24, 6));
            AddColumn(step, "Bonded valence", list.ExtractDoubleColumn(t, t + n - 1, 36, 6));
            AddColumn(step, "Free valence", list.ExtractDoubleColumn(t, t + n - 1, 48, 6));
            step.AddSourceLineStrip(list, t, t + n - 1);
            break;
        }
        case 4: {
            const int t = FirstWithChar(list, m, 4, '.', 30, lastline);
            if (t < 0) break;
            AddColumn(step, "Atomic spin density", list.ExtractDoubleColumn(t, t + n - 1, 26, 12));
            step.AddSourceLineStrip(list, t, t + n - 1);
            break;
        }
        case 5: {
            const int t = FirstWithChar(list, m, 5, '.', 23, lastline);
            if (t < 0) break;
            AddColumn(step, "Net charges", list.ExtractDoubleColumn(t, t + n - 1, 18, 10));
            AddColumn(step, "Net E.S.D.", list.ExtractDoubleColumn(t, t + n - 1, 28, 10));
            step.AddSourceLineStrip(list, t, t + n - 1);
            break;
        }
        case 6: {
            const int t = FirstWithChar(list, m, 5, '.', 38, lastline);
            if (t < 0) break;
            AddColumn(step, "CHARGE", list.ExtractDoubleColumn(t, t + n - 1, 33, 10));
            AddColumn(step, "ATOM  ELECTRON DENSITY", list.ExtractDoubleColumn(t, t + n - 1, 49, 10));
            step.AddSourceLineStrip(list, t, t + n - 1);
            break;
        }
        default:
            break; // shieldings are read below
        }
    }
    {
        int b = curlast, l = lastline;
        std::vector<gamstep::TBlock> blocks = {
            {"ELECTROSTATIC MOMENTS", 11, "END OF PROPERTY EVALUATION", 9, 6, 3, 10, 1}};
        if (CopyBlocks(step, list, blocks, 2, true, b, l)) curlast = l;
    }
    const int nmr = list.FindCopyFromTo("CHEMICAL SHIELDING TENSOR (PPM)", 19, curlast + 1, lastline);
    if (nmr >= 0 && n > 0) {
        const int start = FirstWithChar(list, nmr, 8, '.', 25, lastline);
        if (start >= 0 && step.AddProp("GIAO ISOTROPIC SHIELDING")) {
            TAtomPropRec& p = step.FProps.back();
            p.isNMR = true;
            p.values.assign(static_cast<size_t>(n), 0.0);
            for (int i = 0; i < n; ++i)
                p.values[static_cast<size_t>(i)] = step.SafeReadDoubleSource(list, start + 7 * i + 3, 64, 73, 0.0);
            curlast = start + 7 * n - 4;
        }
    }
    const int nbo = list.FindCopyFromTo("N A T U R A L   A T O M I C", 14, curlast, std::min(curlast + 50, lastline));
    if (nbo >= 0) {
        step.SetBondsCount(0);
        step.FBondProps.clear();
        int b = nbo, l = lastline;
        FindReadNBO(step, list, b, l, true);
    }
    const int lam = list.FindCopyFromTo("Lambda 1", 11, curlast, lastline);
    if (lam >= 0 && lam < list.Count() - 1) {
        const std::string_view a = list.LineView(lam);
        const std::string_view b = list.LineView(lam + 1);
        TLambdasRec r;
        if (gamtext::Float(a, 25, 16, r.lam1) && gamtext::Float(a, 59, 16, r.lam2) &&
            gamtext::Float(b, 25, 16, r.lamsc) && gamtext::Float(b, 59, 16, r.lam)) {
            step.FHasLambdas = true;
            *step.FLambdas = r;
            AddDescriptionLine(step, list, lam);
            AddDescriptionLine(step, list, lam + 1);
            step.Description.Add("");
        }
        const int de = list.FindCopyFromTo("DELTA ENERGY IS", 11, lam, std::min(lam + 50, lastline));
        if (de >= 0 && gamtext::Float(list, de, 26, 23, step.FDeltaEnergy)) {
            step.FHasLambdaDeltaEnergy = true;
            AddDescriptionLine(step, list, de);
            step.Description.Add("");
        }
    }
    UpdateDataFromConspectGamess(step);
    return false;
}

bool FindReadGradFromGamessList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline) {
    using namespace gamstep;
    int curlast = begline;
    if (!step.FHasEnergy) {
        const int el = list.FindCopyFromTo("ENERGY=", 26, begline, lastline);
        if (el >= 0) {
            double v = 0;
            step.FHasEnergy = gamtext::Float(list, el, 33, 16, v);
            if (step.FHasEnergy) {
                step.FEnergy = v;
                step.AddSourceLine(el, list);
            }
            step.Description.Add(std::string(list.LineView(el)));
            const std::string marks[1] = {"Dipole moment"};
            const int cols[1] = {2};
            const int counts[1] = {0};
            step.SearchConspect(list, TConspectMarkers{marks, cols, counts, 1}, el, el + 2);
            curlast = el + 2;
        }
    }
    int layout = -1;
    const int header = list.FindCopiesFromTo({{"ATOM     ZNUC       DE/DX         DE/DY         DE/DZ", 9},
                                              {"ATOM               DE/DX          DE/DY          DE/DZ", 11},
                                              {"GRADIENT OF THE ENERGY", 26}},
                                             curlast, lastline, layout);
    const int n = OrientAtomsCount(step, 0);
    if (header >= 0 && n > 0) {
        int first = -1;
        const int wlast = std::min(header + 5, lastline);
        for (int l = header; l <= wlast && first < 0; ++l) {
            if ((layout == 0 && Ch(list, l, 3) == '1') || (layout == 1 && Ch(list, l, 44) == '.') ||
                (layout == 2 && Ch(list, l, 25) == '.'))
                first = l;
        }
        if (first < 0)
            for (int l = header; l <= wlast && first < 0; ++l)
                if (Ch(list, l, 44) == '.') {
                    first = l;
                    layout = 3;
                }
        if (first >= 0) {
            static const int cols[4][6] = {{22, 14, 36, 14, 50, 14},
                                           {25, 14, 40, 15, 55, 15},
                                           {17, 18, 35, 18, 53, 18},
                                           {24, 14, 38, 14, 52, 14}};
            const int* c = cols[layout];
            TVectsArray g = list.ExtractCoordsColumn(first, first + n - 1, c[0], c[1], c[2], c[3], c[4], c[5]);
            for (int i = 0; i < g.fcount; ++i) g.SetVect(i, MultVect(g.GetVect(i), -1.0));
            step.SetUsualGradient();
            step.FGradients.Grads[0].Clear();
            for (int i = 0; i < g.fcount; ++i) step.FGradients.Grads[0].Add(g.GetVect(i));
            step.AddSourceLineStrip(list, first, first + n - 1);
            int b = first + n, l = lastline;
            CopyBlocks(step, list, {{"MAXIMUM GRADIENT =", 11, "RADIUS OF STEP TAKEN=", 11, 0, 2, 8, 0}}, 0, true, b,
                       l);
        }
    }
    const int mg = step.Description.FindCopyFromTo("MAXIMUM GRADIENT", 11, 0, step.Description.Count() - 1);
    if (mg >= 0) {
        const std::string_view line = step.Description.LineView(mg);
        double mx = 0, rms = 0;
        if (gamtext::Float(line, 29, 11, mx) && gamtext::Float(line, 58, 10, rms)) {
            step.FHasMaxRMSGradient = true;
            step.FMaxGradient = mx;
            step.FRMSGradient = rms;
        }
    }
    return false;
}

void UpdateDataFromConspectGamess(TStepGeometry& step) {
    const TParserList& d = step.Description;
    const int l = d.FindCopyFromTo("DX          DY          DZ         /D/  (DEBYE)", 10, 0, d.Count() - 1);
    if (l < 0) return;
    const auto w = SeekStringViews(d.LineView(l + 1));
    double v[4] = {0, 0, 0, 0};
    int ok = 0;
    for (int i = 0; i < 4 && i < static_cast<int>(w.size()); ++i) {
        if (!TryStrToFloatStd(w[static_cast<size_t>(i)], v[i])) break;
        ++ok;
    }
    if (ok >= 1) step.FDipole.x = v[0];
    if (ok >= 2) step.FDipole.y = v[1];
    if (ok >= 3) step.FDipole.z = v[2];
    if (ok >= 4) step.FDipoleVal = v[3];
    step.FHasDipole = ok == 4;
}

void RecountGamessBondTypes(TStepGeometry& step) {
    if (step.BondPropsCount() > 0)
        for (int i = 0; i < step.BondsCount(); ++i) {
            const auto& vals = step.FBondProps[0].values;
            if (static_cast<size_t>(i) < vals.size())
                step.FBonds[static_cast<size_t>(i)].bondtype = static_cast<int>(BondOrderToType(vals[static_cast<size_t>(i)]));
        }
    step.DublicateBriefBonds();
}
