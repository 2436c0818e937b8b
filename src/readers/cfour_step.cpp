// One structure of a CFOUR output: coordinates (bohr), SCF and coupled-cluster
// iterations, the methods' energies and the dipole moment.
#include <algorithm>
#include <string>

#include "readers/cfour_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"

namespace cfourstep {

using gamtext::Ch;
using gamtext::Cols;

constexpr double BohrToAngstrom = 0.529177249;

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
    void ReadDipole();
};

bool TCfourStepReader::ReadCoords() {
    const int h = Find("Coordinates (in bohr)", 31, begline, lastline);
    const int first = h >= 0 ? Find(".", 27, h, h + 10) : -1;
    if (first < 0 || N <= 0) return false;
    for (int i = 0; i < N; ++i) {
        const int l = first + i;
        TVect v{};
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
    if (c < 0) return;
    TDoubleArray e;
    for (int l = h; l <= c; ++l)
        if (Ch(Line(l), pointcol) == '.') {
            e.Add(SafeStrToFloat(Cols(Line(l), valcol, width), 0));
            step.AddSourceLine(l, valcol, valcol + width - 1);
        }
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
    step.FHasEnergy = gamtext::Float(list, l, valcol, width, v);
    if (step.FHasEnergy) step.FEnergy = v;
    Describe(l);
    cur = l;
}

void TCfourStepReader::ReadDipole() {
    const int h = Find("Total dipole moment", 28, cur, lastline);
    if (h < 0) return;
    Describe(h);
    const int v = Find(".", 29, h, h + 10);
    if (v < 0) return;
    TVect d{};
    step.FHasDipole = gamtext::Float(list, v, 38, 16, d.x) && gamtext::Float(list, v + 1, 38, 16, d.y);
    if (!step.FHasDipole) return;
    d.z = SafeStrToFloat(Cols(Line(v + 2), 38, 16), 0);
    step.FDipole = d;
    Describe(v);
    Describe(v + 1);
    if (StringFilled(Line(v + 2))) Describe(v + 2);
}

} // namespace cfourstep

void FindReadFromCfourList(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    cfourstep::TCfourStepReader r(step, list, begline, lastline);
    r.N = step.FParentJob ? step.FParentJob->fatoms.fcount : 0;
    if (!r.ReadCoords()) return;
    r.ReadIterations("Iteration         Total Energy", 3, "SCF has converged", 3, 23, 16, 23, false);
    r.ReadEnergyLine("E(SCF)=", 6, 13, 26);
    r.ReadEnergyLine("Total MP2 energy", 15, 38, 18);
    r.ReadIterations("Iteration        Energy              Energy", 3, "have converged", 44, 38, 32, 20, true);
    r.ReadEnergyLine("CCSD energy", 3, 40, 20);
    r.ReadEnergyLine("CCSD(T) energy", 3, 34, 20);
    r.ReadDipole();
}
