// One structure of a CFOUR output: coordinates (bohr), SCF and coupled-cluster
// iterations, the totals of the run's level and the dipole moment.
#include <algorithm>
#include <string>

#include "readers/cfour_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"

namespace cfourstep {

using gamtext::Ch;
using gamtext::Cols;

// Coordinates are printed in bohr and stored in angstroms: 1.8897 bohr becomes about 1.0.
constexpr double BohrToAngstrom = 0.529177249;

// Reads one structure from top to bottom. cur is the last line used so far: most section readers
// search from it and move it on when they find their text, so they must be called in the order of
// the output. A section that is not found leaves cur and the energy as they were. FEnergy is
// overwritten by each later total, so the last one read is the energy of the structure.
struct TCfourStepReader : readertext::TLinesView {
    TStepGeometry& step;
    int begline;
    int N = 0;
    int cur = 0;

    TCfourStepReader(TStepGeometry& s, const TParserList& l, int b, int e)
        : TLinesView(l, e), step(s), begline(std::max(0, b)) {}

    void Describe(int line) {
        step.Description.Add(std::string(Line(line)));
        step.AddSourceLine(line, list);
    }

    bool ReadCoords();
    void ReadIterations(std::string_view head, int headcol, std::string_view close, int closecol, int pointcol,
                        int valcol, int width, bool append);
    void ReadEnergyLine(std::string_view marker, int col, int valcol, int width);
    void ReadMp2Total();
    void ReadCcSummary();
    void ReadCcTotals(int from);
    void ReadFinalTotal();
    void ReadDipole();
    void TakeEnergyAfter(int line, std::string_view marker);
};

bool TCfourStepReader::ReadCoords() {
    const int h = Find("Coordinates (in bohr)", 31, begline, lastline);
    const int first = h >= 0 ? Find(".", 27, h, h + 10) : -1;
    // Without a heading, a first row or known atoms this returns before anything is stored, and
    // the caller stops there.
    if (first < 0 || N <= 0) return false;
    for (int i = 0; i < N; ++i) {
        const int l = first + i;
        TVect v{};
        // The N atoms must stand on consecutive lines. A row beyond the range or a field that does
        // not convert raises, because a structure with a missing atom would no longer match the
        // atoms of the job.
        if (l > lastline || !gamtext::Float(list, l, 21, 15, v.x) || !gamtext::Float(list, l, 36, 15, v.y) ||
            !gamtext::Float(list, l, 51, 15, v.z))
            throw EQuorvantaError("A CFOUR coordinate is not a number.");
        step.Add(v.GetMultVect(BohrToAngstrom));
        step.AddSourceLine(l, list);
    }
    cur = first + N - 1;
    return true;
}

void TCfourStepReader::ReadIterations(std::string_view head, int headcol, std::string_view close, int closecol,
                                      int pointcol, int valcol, int width, bool append) {
    const int h = Find(head, headcol, cur, lastline);
    const int c = h >= 0 ? Find(close, closecol, h + 1, lastline) : -1;
    // The table counts only with its closing line. An iteration that never reports convergence
    // gives no energies and does not move cur.
    if (c < 0) return;
    TDoubleArray e;
    for (int l = h; l <= c; ++l)
        if (Ch(Line(l), pointcol) == '.') {
            e.Add(SafeStrToFloat(Cols(Line(l), valcol, width), 0));
            step.AddSourceLine(l, valcol, valcol + width - 1);
        }
    // Coupled-cluster energies are added after the SCF ones; the SCF call itself replaces whatever
    // the list held.
    if (append) step.AddSCFCycles(&e);
    else step.SetSCFCycles(&e);
    if (e.fcount > 0) {
        step.FHasEnergy = true;
        step.FEnergy = e.GetItem(e.fcount - 1);
    }
    cur = c;
}

void TCfourStepReader::ReadEnergyLine(std::string_view marker, int col, int valcol, int width) {
    const int l = Find(marker, col, cur, lastline);
    if (l < 0) return;
    double v = 0;
    // If the line is there but its number does not read, the structure counts as having no energy,
    // even when an earlier section gave one. TakeEnergyAfter differs: it keeps the earlier value.
    step.FHasEnergy = gamtext::Float(list, l, valcol, width, v);
    if (step.FHasEnergy) step.FEnergy = v;
    Describe(l);
    cur = l;
}

// The number after `marker` on the line becomes the structure's energy when it reads;
// the line is shown and referenced either way.
void TCfourStepReader::TakeEnergyAfter(int line, std::string_view marker) {
    double v = 0;
    if (readertext::NumberAfter(Line(line), marker, v)) {
        step.FEnergy = v;
        step.FHasEnergy = true;
    }
    Describe(line);
}

// "Total MP2 energy        =   -75.002378696372 a.u.", at column 13 (CFOUR 2) or 15.
void TCfourStepReader::ReadMp2Total() {
    int l = -1;
    // Both columns are tried and the upper hit wins. Taking the lower one would move cur past text
    // that the later searches still need.
    for (int col : {13, 15}) {
        const int at = Find("Total MP2 energy", col, cur, lastline);
        if (at >= 0 && (l < 0 || at < l)) l = at;
    }
    if (l < 0) return;
    TakeEnergyAfter(l, "=");
    cur = l;
}

// The summary table of the CC iterations: iteration, correlation energy and total.
// The totals follow the SCF energies; the last is the converged total.
void TCfourStepReader::ReadCcSummary() {
    const int h = Find("Iteration         Energy              Energy", 8, cur, lastline);
    if (h < 0) return;
    TDoubleArray e;
    int l = h + 1;
    if (l <= lastline && CuttenStringView(Line(l)).starts_with("---")) ++l;
    for (; l <= lastline; ++l) {
        const std::string_view s = Line(l);
        const auto w = SeekStringViews(s);
        int it = 0;
        double v = 0;
        // The first line that is not a row (iteration number, correlation energy, total) ends the
        // table, and l then stands on it.
        if (w.size() < 3 || !TryStrToInt(w[0], it) || !TryStrToFloat(w[2], v)) break;
        e.Add(v);
        // The words are views into the line, so the distance between the pointers gives the
        // column: a word at offset 35 with 15 characters is referenced as columns 36 to 50.
        const int at = static_cast<int>(w[2].data() - s.data()) + 1;
        step.AddSourceLine(l, at, at + static_cast<int>(w[2].size()) - 1);
    }
    if (e.fcount == 0) return;
    step.AddSCFCycles(&e);
    step.FEnergy = e.GetItem(e.fcount - 1);
    step.FHasEnergy = true;
    // cur stays on the last row, while the totals are read from the line after it.
    cur = l - 1;
    ReadCcTotals(l);
}

// The lines after the CC summary: "The total energy is ..." (CCSD) or "E(CCSD) = ...",
// "E(CCSD + T(CCSD)) = ...", "E(CCSD(T)) = ..."; the last total is the run's level.
void TCfourStepReader::ReadCcTotals(int from) {
    // Looks at nine lines at most and stops at the first of another kind, with cur on the last
    // accepted line. The test for "The total energy is" has to come before the one for "The ",
    // which would pass over that line without taking its number.
    for (int l = from; l <= std::min(from + 8, lastline); ++l) {
        const std::string_view s = CuttenStringView(Line(l));
        if (s.starts_with("The total energy is")) TakeEnergyAfter(l, "The total energy is");
        else if (s.starts_with("E(") && s.find('=') != std::string_view::npos) TakeEnergyAfter(l, "=");
        else if (!s.starts_with("---") && !s.starts_with("A miracle") && !s.starts_with("The ")) break;
        cur = l;
    }
}

// "The final electronic energy is ... a.u.": the total CFOUR ends a run with, at the
// level the run asked for.
void TCfourStepReader::ReadFinalTotal() {
    const int l = Find("The final electronic energy is", 3, cur, lastline);
    if (l < 0) return;
    TakeEnergyAfter(l, "The final electronic energy is");
    cur = l;
}

// Does not move cur, so the final total is searched from the same place whether or not a dipole
// was found.
void TCfourStepReader::ReadDipole() {
    const int h = Find("Total dipole moment", 28, cur, lastline);
    if (h < 0) return;
    Describe(h);
    const int v = Find(".", 29, h, h + 10);
    if (v < 0) return;
    TVect d{};
    // x and y must both read, or there is no dipole. z is more lenient: it falls back to 0, and a
    // blank third line is not shown.
    step.FHasDipole = gamtext::Float(list, v, 38, 16, d.x) && gamtext::Float(list, v + 1, 38, 16, d.y);
    if (!step.FHasDipole) return;
    d.z = SafeStrToFloat(Cols(Line(v + 2), 38, 16), 0);
    step.FDipole = d;
    Describe(v);
    Describe(v + 1);
    if (StringFilled(Line(v + 2))) Describe(v + 2);
}

} // namespace cfourstep

void FindReadFromCfourList(TStepGeometry& step, const TParserList& list, int begline, int lastline,
                           const TCfourRunLevel& run) {
    cfourstep::TCfourStepReader r(step, list, begline, lastline);
    // The number of atoms is that of the job, so the job's atoms must be read before its
    // structures.
    r.N = step.FParentJob ? step.FParentJob->fatoms.fcount : 0;
    if (!r.ReadCoords()) return;
    // From here on the calls follow the order of the output and go from SCF to the higher levels,
    // so each total found replaces the lower one.
    r.ReadIterations("Iteration         Total Energy", 3, "SCF has converged", 3, 23, 16, 23, false);
    r.ReadEnergyLine("E(SCF)=", 6, 13, 26);
    if (!run.scfOnly) r.ReadMp2Total();
    r.ReadIterations("Iteration        Energy              Energy", 3, "have converged", 44, 38, 32, 20, true);
    r.ReadCcSummary();
    r.ReadEnergyLine("CCSD energy", 3, 40, 20);
    r.ReadEnergyLine("CCSD(T) energy", 3, 34, 20);
    r.ReadDipole();
    // Comes last so that the closing total of the run has the final word on the energy.
    if (!run.excitedStates) r.ReadFinalTotal();
}
