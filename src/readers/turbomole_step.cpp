// One structure of a Turbomole output: coordinates (bohr), SCF iterations,
// energy and dipole lines, NMR shieldings and excitations.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text_basic.h"
#include "readers/reader_text.h"
#include "readers/turbomole_reader.h"
#include "results/job_data.h"

namespace turbomolestep {

using gamtext::At;
using gamtext::Ch;
using gamtext::Cols;
using readertext::NumberAfter;

// Coordinates are multiplied by this factor: 2 bohr become 1.058354498 angstrom.
constexpr double BohrToAngstrom = 0.529177249;

// Fills one step from the lines begline..lastline. ReadCoords must run first and succeed, because
// it places cur, the line from which the other methods search.
struct TTurbomoleStepReader : readertext::TLinesView {
    TStepGeometry& step;
    int begline;
    // The atom count of the parent job, set by FindReadFromTurbomoleList before ReadCoords.
    // Without a parent job it stays 0 and no structure is read.
    int N = 0;
    // Moves forward only: to the last coordinate row after ReadCoords, then to the last iteration
    // header after ReadSCF.
    int cur = 0;

    TTurbomoleStepReader(TStepGeometry& s, const TParserList& l, int b, int e)
        : TLinesView(l, e), step(s), begline(std::max(0, b)) {}


    bool ReadCoords(int geomtype);
    void ReadSCF();
    void ReadEnergyAndDipole();
    void ReadEnergy();
    void ReadNMR();
    void ReadExcitations();
};

bool TTurbomoleStepReader::ReadCoords(int geomtype) {
    int num = -1;
    const int h = geomtype == 1 ? Find("CARTESIAN COORDINATES", 30, begline, lastline)
                                : list.FindCopiesFromTo({{"atomic coordinates", 15}, {"atomic coordinates", 21}},
                                                        begline, lastline, num);
    // All N rows must lie within the range; a table cut short gives no structure at all.
    if (h < 0 || N <= 0 || h + N > lastline) return false;
    TVectsArray c;
    for (int i = 0; i < N; ++i) {
        std::string_view s = Line(h + 1 + i);
        // Rows of geomtype 1 have the atom's number and symbol in front, so nine characters are
        // dropped to make the first three words the coordinates.
        if (geomtype == 1) s = s.size() > 9 ? s.substr(9) : std::string_view();
        const std::vector<std::string> w = SeekStrings(s);
        if (w.size() < 3) throw EQuorvantaError("A Turbomole coordinate line has fewer than three numbers.");
        c.Add(TVect{StrToFloat(w[0]), StrToFloat(w[1]), StrToFloat(w[2])}.GetMultVect(BohrToAngstrom));
    }
    // The rows were collected in c first, so a line that raises above leaves the coordinates
    // already in the step untouched.
    step.TVectsArray::Clear();
    for (int i = 0; i < N; ++i) step.Add(c.GetVect(i));
    step.AddSourceLineStrip(list, h + 1, h + N);
    cur = h + N;
    return true;
}

void TTurbomoleStepReader::ReadSCF() {
    const TIntArray its = list.FindAllCopiesFromTo("ITERATION  ENERGY", 2, cur, lastline);
    if (its.fcount == 0) return;
    step.SetScfCyclesCount(its.fcount);
    for (int q = 0; q < its.fcount; ++q) {
        double v = 0;
        // The values stand on the line below each header, in columns 5 to 22. One that does not
        // convert leaves its cycle without an energy, but the cycle keeps its place in the count.
        const bool ok = gamtext::Float(list, its[q] + 1, 5, 18, v);
        step.FSCFCycles->Cycles[static_cast<size_t>(q)].Energy = ok ? std::optional(v) : std::nullopt;
        step.AddSourceLine(its[q] + 1, 5, 22);
    }
    // Later searches start at the last iteration header, so energy lines printed before it are
    // passed over. Without iterations cur stays at the end of the coordinates.
    cur = its[its.fcount - 1];
}

// SearchConspect collects the marked blocks into step.Description, and the dipole is then parsed
// from that text, not from list. The indices h and v therefore count lines of the description.
void TTurbomoleStepReader::ReadEnergyAndDipole() {
    const std::string marks[2] = {"total energy", "dipole moment"};
    const int cols[2] = {21, 24};
    const int counts[2] = {6, 6};
    step.SearchConspect(list, TConspectMarkers{marks, cols, counts, 2}, cur, lastline);
    const TParserList& d = step.Description;
    const int h = d.FindCopyFromTo("dipole moment", 24, 0, d.Count() - 1);
    // The x row is recognised by a decimal point in column 43 within three lines below the title;
    // y and z are the two rows after it.
    const int v = h >= 0 ? d.FindCopyFromTo(".", 43, h + 1, h + 3) : -1;
    if (v < 0 || v + 2 >= d.Count()) return;
    TVect m{};
    // The flag holds only when all three components convert; otherwise FDipole keeps its former
    // value.
    step.FHasDipole = gamtext::Float(d.LineView(v), 35, 15, m.x) && gamtext::Float(d.LineView(v + 1), 35, 15, m.y) &&
                      gamtext::Float(d.LineView(v + 2), 35, 15, m.z);
    if (step.FHasDipole) step.FDipole = m;
}

// The energy of the structure, from the last of its lines: the SCF's "total
// energy = ...", the optimiser's "ENERGY = ... a.u.; # of cycle" or "(ENERGY
// is ... a.u.; cycle index ...)", escf's "Total energy:" of the "Ground state",
// or the "Final MP2 energy : ...", "Final CC2 energy : ...", "Final CCSD energy : ..."
// and "Final CCSD(T) energy : ..." of ricc2 and ccsdf12.
void TTurbomoleStepReader::ReadEnergy() {
    // The two arrays run in parallel: marks[i] is the text after which the number stands on a line
    // found by markers[i].
    static const TColumnMarker markers[] = {{"total energy", 21}, {"ENERGY =", 3}, {"(ENERGY is", 6}};
    static const std::string_view marks[] = {"=", "=", "is"};
    int best = -1;
    std::string_view mark;
    auto consider = [&](int line, std::string_view m) {
        if (line > best) {
            best = line;
            mark = m;
        }
    };
    TIntArray nums;
    const TIntArray lines = list.FindAllCopiesFromTo(TMarkerSet(markers), cur, lastline, nums);
    if (lines.fcount > 0) consider(lines[lines.fcount - 1], marks[nums[nums.fcount - 1]]);
    const int ground = list.FindCutten("Ground state", cur, lastline);
    // "Total energy:" counts only within four lines below "Ground state".
    if (ground >= 0) consider(Find("Total energy:", 2, ground, ground + 4), ":");
    for (std::string_view cc : {"Final MP2 energy", "Final CC2 energy", "Final CCSD energy", "Final CCSD(T) energy"})
        consider(list.FindCopyFromToInAnyPosition(cc, cur, lastline), ":");
    double e = 0;
    // When the chosen line holds no number the energy stays unset; earlier candidates are not
    // tried again.
    if (best < 0 || !NumberAfter(Line(best), mark, e)) return;
    step.FHasEnergy = true;
    step.FEnergy = e;
    step.AddSourceLine(best, list);
    // The "total energy" block is in the description already.
    if (!At(list, best, "total energy", 21)) step.Description.Add(std::string(Line(best)));
}

void TTurbomoleStepReader::ReadNMR() {
    const TIntArray lines = list.FindAllCopiesFromTo("ISOTROPIC:", 19, cur, lastline);
    // Shieldings are accepted only when there is exactly one line per atom, since the line with
    // index q is given to the atom with index q. A partial or repeated list would shift the
    // values, so it is left out.
    if (lines.fcount != N || !step.AddProp("Isotropic NMR shielding")) return;
    TAtomPropRec& p = step.FProps.back();
    p.isNMR = true;
    p.values.assign(static_cast<size_t>(N), 0.0);
    for (int q = 0; q < N; ++q) {
        // The whole number from column 29 on (a 15-character field cuts its last digits).
        const std::vector<std::string> w = SeekStrings(Cols(Line(lines[q]), 29, 40));
        // A value that is missing or does not convert is stored as 0.
        p.values[static_cast<size_t>(q)] = w.empty() ? 0.0 : SafeStrToFloat(w.front(), 0);
        step.AddSourceLine(lines[q], list);
    }
}

// Adds one spectrum with a band per "excitation" heading below the "I R R E P" line. Energies go
// into the list of the whole TSpectrumData, strengths into the bands of the spectrum just added.
void TTurbomoleStepReader::ReadExcitations() {
    const int ir = Find("I R R E P", 31, cur, lastline);
    if (ir < 0) return;
    const TIntArray ex = list.FindAllCopiesFromTo("excitation", 38, ir, lastline);
    TSpectrumData& sp = *step.FSpectrum;
    // At seven spectra no further one is added.
    if (sp.SpectrumsCount() >= 7 || !sp.AddSpectrum("TD spectrum")) return;
    sp.SetBandsCount(ex.fcount);
    TSpectrumRec& rec = sp.FSpectrums.back();
    for (int q = 0; q < ex.fcount; ++q) {
        const int e = Find("Excitation energy / eV:", 2, ex[q], ex[q] + 15);
        // Skipping keeps the index q tied to its heading, so later bands do not move up.
        if (e < 0) continue;
        TBandEnergyRec& be = sp.Energies[static_cast<size_t>(q)];
        // The energy is printed three times, two lines apart: in eV, in nm and in reciprocal
        // centimetres.
        be.ev = SafeStrToFloat(Cols(Line(e), 40, 20), 0);
        be.nm = SafeStrToFloat(Cols(Line(e + 2), 40, 20), 0);
        be.cmm1 = SafeStrToFloat(Cols(Line(e + 4), 40, 20), 0);
        step.AddSourceLine(e, list);
        step.AddSourceLine(e + 2, list);
        step.AddSourceLine(e + 4, list);
        const int os = Find("Oscillator strength:", 2, e, e + 15);
        // The strength is the one in the velocity representation. Without it the band keeps its
        // energies but gets no val here.
        const int vel = os >= 0 ? Find("velocity representation:", 5, os, os + 4) : -1;
        if (vel < 0) continue;
        rec.Bands[static_cast<size_t>(q)].val = SafeStrToFloat(Cols(Line(vel), 40, 24), 0);
        step.AddSourceLine(vel, list);
    }
}

} // namespace turbomolestep

// The order matters: each reader starts from the cur left by the ones before, and ReadEnergy
// relies on ReadEnergyAndDipole having put the "total energy" block into the description. Without
// coordinates nothing else is read.
void FindReadFromTurbomoleList(TStepGeometry& step, const TParserList& list, int begline, int lastline, int geomtype) {
    turbomolestep::TTurbomoleStepReader r(step, list, begline, lastline);
    r.N = step.FParentJob ? step.FParentJob->fatoms.fcount : 0;
    if (!r.ReadCoords(geomtype)) return;
    r.ReadSCF();
    r.ReadEnergyAndDipole();
    r.ReadEnergy();
    r.ReadNMR();
    r.ReadExcitations();
}
