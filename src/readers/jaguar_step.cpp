// One structure of a Jaguar output: coordinates in one or two orientations,
// SCF iterations, energy (the LMP2 total after the SCF's), forces, dipole and
// atomic charges.
#include <algorithm>
#include <string>
#include <vector>

#include "readers/jaguar_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"

namespace jaguarstep {

using gamtext::At;
using gamtext::Ch;
using gamtext::Cols;

// The word around the last "." of the line as a number.
bool ExtractSCFEnergy(std::string_view s, double& v) {
    const size_t p = s.rfind('.');
    if (p == std::string_view::npos) return false;
    size_t b = p, e = p;
    while (b > 0 && s[b - 1] != ' ') --b;
    while (e + 1 < s.size() && s[e + 1] != ' ') ++e;
    return TryStrToFloat(s.substr(b, e - b + 1), v);
}

struct TJaguarStepReader : readertext::TLinesView {
    TStepGeometry& step;
    int begline;
    int N = 0;
    int cur = 0;

    TJaguarStepReader(TStepGeometry& s, const TParserList& l, int b, int e)
        : TLinesView(l, e), step(s), begline(std::max(0, b)), cur(begline) {}

    // A block copied into the description after one empty line.
    void Copy(int from, int to) {
        step.Description.Add("");
        for (int l = from; l <= std::min(to, lastline); ++l) {
            step.Description.Add(std::string(Line(l)));
            step.AddSourceLine(l, list);
        }
    }

    bool ReadCoords();
    void ReadSCF();
    void ReadEnergy();
    void ReadCorrelatedEnergy();
    void ReadForces();
    void ReadDipole();
    void ReadCharges();
};

bool TJaguarStepReader::ReadCoords() {
    TIntArray nums;
    static const TColumnMarker marks[2] = {{"atom            x                 y                 z", 3},
                                           {"atom               x                 y                 z", 3}};
    const TIntArray heads = list.FindAllCopiesFromTo(TMarkerSet(marks), begline, lastline, nums);
    if (heads.fcount == 0) return false;
    const bool twoorients = step.FParentJob && step.FParentJob->SourceAtoms(1).existing;
    const int count = twoorients ? std::min(2, heads.fcount) : 1;
    int orients[2] = {0, 1};
    if (count == 2 && heads[1] >= 2 && list.LineView(heads[1] - 2) == " Symmetrized geometry:") {
        orients[0] = 1;
        orients[1] = 0;
    }
    for (int k = 0; k < count; ++k) {
        const int h = heads[k];
        bool wide = false;
        int first = Find(".", 14, h, h + 4);
        if (first < 0) {
            first = Find(".", 18, h, h + 4);
            wide = true;
        }
        if (first < 0) return false;
        const int blank = list.FindFreeString(first, lastline);
        if (blank < 0 || blank > lastline) return false;
        const TVectsArray c = wide ? list.ExtractCoordsColumn(first, blank - 1, 11, 18, 29, 18, 47, 18)
                                   : list.ExtractCoordsColumn(first, blank - 1, 7, 18, 25, 18, 43, 18);
        step.SetSourceCoords(orients[k], c);
        step.AddSourceLineStrip(list, first, blank - 1);
        cur = blank - 1;
    }
    step.FOrientNotApplied = true;
    N = step.SourceCoords(0).Existing ? static_cast<int>(step.SourceCoords(0).Coords.size()) : 0;
    return true;
}

void TJaguarStepReader::ReadSCF() {
    int num = -1;
    const int h = list.FindCopiesFromTo({{"total energy    change  change    error", 26},
                                         {"total energy    change  change    error", 28}},
                                        cur, lastline, num);
    if (h < 0) return;
    // The two markers are one text: the column tells the layout.
    const bool at28 = LineHoldsAt(Line(h), "total energy    change  change    error", 28);
    // The dotted leaders of the energy components below a short table are no rows.
    const int components = Find("Energy components,", 2, h + 1, h + 8);
    const int first = Find(".", at28 ? 29 : 27, h, components >= 0 ? components - 1 : h + 8);
    if (first < 0) return;
    const int blank = list.FindFreeString(first, lastline);
    if (blank < 0 || blank > lastline) return;
    const int width = at28 ? 20 : 18;
    step.SetScfCyclesCount(blank - first);
    for (int l = first; l < blank; ++l) {
        double v = 0;
        const bool ok = gamtext::Float(list, l, 21, width, v);
        step.FSCFCycles->Cycles[static_cast<size_t>(l - first)].Energy = ok ? std::optional(v) : std::nullopt;
        step.AddSourceLine(l, 21, 20 + width);
    }
    cur = blank - 1;
}

void TJaguarStepReader::ReadEnergy() {
    const int s = Find("Energy components,", 2, cur, lastline);
    if (s < 0) return;
    const int e = Find("SCFE:", 2, s + 1, s + 30);
    const int end = std::min(e >= 0 ? e : s + 8, lastline);
    Copy(s, end);
    cur = end;
    const TParserList& d = step.Description;
    const int sl = d.FindCopyFromTo("SCFE:", 2, 0, d.Count() - 1);
    double v = 0;
    step.FHasEnergy = sl >= 0 && ExtractSCFEnergy(d.LineView(sl), v);
    if (!step.FHasEnergy) {
        const int tl = d.FindCopyFromTo("Total energy..", 9, 0, d.Count() - 1);
        step.FHasEnergy = tl >= 0 && gamtext::Float(d.LineView(tl), 38, 20, v);
    }
    if (step.FHasEnergy) step.FEnergy = v;
}

// The LMP2 total after the SCF: "Total LMP2 Energy.......     -76.11256280977", with the
// "Hartree-Fock energy" and "LMP2 Energy Correction" lines above it.
void TJaguarStepReader::ReadCorrelatedEnergy() {
    const int t = Find("Total LMP2 Energy", 2, cur, lastline);
    if (t < 0) return;
    const std::vector<std::string_view> w = SeekStringViews(Line(t));
    double v = 0;
    if (w.empty() || !TryStrToFloat(w.back(), v)) return;
    const int hf = Find("Hartree-Fock energy", 2, std::max(t - 2, cur), t);
    Copy(hf >= 0 ? hf : t, t);
    step.FHasEnergy = true;
    step.FEnergy = v;
}

void TJaguarStepReader::ReadForces() {
    const int h = Find("forces (", 3, cur, lastline);
    if (h < 0) return;
    bool wide = false;
    int first = Find(".", 18, h, h + 5);
    if (first < 0) {
        first = Find(".", 20, h, h + 5);
        wide = true;
    }
    if (first < 0) return;
    const int end = Find("----", 2, first, lastline);
    if (end < 0 || end - first != N) return;
    const TVectsArray f = wide ? list.ExtractCoordsColumn(first, end - 1, 16, 15, 31, 16, 46, 16)
                               : list.ExtractCoordsColumn(first, end - 1, 14, 15, 29, 15, 44, 15);
    step.SetUsualGradient();
    step.FGradients.Grads[0] = f;
    step.AddSourceLineStrip(list, first, end - 1);
    cur = end - 1;
}

void TJaguarStepReader::ReadDipole() {
    const int s = Find("Moments from quantum mechanical wavefunction", 3, begline, lastline);
    if (s < 0) return;
    const int e = Find("X=", 6, s + 1, s + 8);
    Copy(s, e >= 0 ? e : s);
    const TParserList& d = step.Description;
    const int h = d.FindCopyFromTo("Dipole Moments  (Debye)", 3, 0, d.Count() - 1);
    if (h < 0 || h + 1 >= d.Count()) return;
    const std::string_view v = d.LineView(h + 1);
    if (Ch(v, 14) != '.') return;
    TVect m{};
    step.FHasDipole = gamtext::Float(v, 8, 11, m.x) && gamtext::Float(v, 26, 11, m.y) && gamtext::Float(v, 44, 11, m.z);
    if (step.FHasDipole) step.FDipole = m;
}

void TJaguarStepReader::ReadCharges() {
    static const char* const names[3] = {"Mulliken atomic charges", "Mulliken atomic spin densities",
                                         "Electrostatic atomic charges"};
    int from = begline;
    while (N > 0) {
        int num = -1;
        const int h = list.FindCopiesFromTo({{"Atomic charges from Mulliken population analysis", 3},
                                             {"Atomic Spin Densities from Mulliken analysis", 3},
                                             {"Atomic charges from electrostatic potential", 3}},
                                            from, lastline, num);
        if (h < 0) return;
        const int first = Find(".", 13, h, h + 5);
        if (first < 0) return;
        const bool wide = Ch(Line(first), 26) == '.';
        const int perrow = std::max(4, CharsCountInString(Line(first), '.'));
        const int last = first + ((N - 1) / perrow) * 3;
        if (step.AddProp(names[num])) {
            TAtomPropRec& p = step.FProps.back();
            p.values.assign(static_cast<size_t>(N), 0.0);
            for (int q = 0; q < N; ++q) {
                const int l = first + (q / perrow) * 3;
                const int pos = q % perrow;
                p.values[static_cast<size_t>(q)] = wide ? SafeStrToFloat(Cols(Line(l), 8 + 13 * pos, 11), 0)
                                                        : SafeStrToFloat(Cols(Line(l), 10 + 9 * pos, 9), 0);
            }
            step.AddSourceLineStrip(list, first - 1, std::min(last, lastline));
        }
        from = std::max(last, h + 1);
    }
}

} // namespace jaguarstep

void FindReadFromJaguarList(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    jaguarstep::TJaguarStepReader r(step, list, begline, lastline);
    if (!r.ReadCoords()) return;
    r.ReadSCF();
    r.ReadEnergy();
    r.ReadCorrelatedEnergy();
    r.ReadForces();
    r.ReadDipole();
    r.ReadCharges();
}
