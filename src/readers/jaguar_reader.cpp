// One Jaguar output as one job: atoms, orientations, the input structure,
// optimisation steps, the final structure and harmonic frequencies.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "molecule/chem_data.h"
#include "readers/jaguar_reader.h"
#include "readers/reader_text.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/file_kind_head.h"
#include "results/job_splitting.h"

namespace jaguarjob {

using gamtext::Ch;
using gamtext::Cols;

struct TJaguarJobReader : readertext::TLinesView {
    TJobData& job;
    int begline;
    int N = 0;

    TJaguarJobReader(TJobData& j, const TParserList& l, int b, int e)
        : TLinesView(l, e), job(j), begline(std::max(0, b)) {}

    bool ReadStep(TStepGeometry& g, int from, int to) {
        return readertext::ReadStepGuarded(job, g, [&] { FindReadFromJaguarList(g, list, from, to); });
    }

    TIntArray OptStepLines(int from, int to) const;
    void ReadOptSteps(int from, int to);
    void ReadScanPoint(int from, int to, int startgeom);
    void ReadRelaxedScan(int optstart, const TIntArray& points);
    void ReadAtoms(int header);
    void ReadFreqs(int from);
    void Read();
};

// Versions differ in the case of the step line's first letter.
TIntArray TJaguarJobReader::OptStepLines(int from, int to) const {
    static const TColumnMarker marks[2] = {{"geometry optimization step", 3}, {"Geometry optimization step", 3}};
    TIntArray nums;
    return list.FindAllCopiesFromTo(TMarkerSet(marks), from, to, nums);
}

// One step per optimisation step line in [from, to], each up to the next one (the last up to
// "Geometry optimization complete", else to); a step without coordinates is dropped.
void TJaguarJobReader::ReadOptSteps(int from, int to) {
    const int complete = Find("Geometry optimization complete", 16, from, to);
    const int optend = complete >= 0 ? complete : to;
    const TIntArray steps = OptStepLines(from, optend);
    for (int k = 0; k < steps.fcount; ++k) {
        TStepGeometry* g = job.AddStep();
        if (!ReadStep(*g, steps[k], k + 1 < steps.fcount ? steps[k + 1] : optend)) readertext::DropLastStep(job);
    }
}

bool SameSourceCoords(const TStepGeometry& a, const TStepGeometry& b) {
    const std::vector<TVect>& p = a.SourceCoords(0).Coords;
    const std::vector<TVect>& q = b.SourceCoords(0).Coords;
    if (p.size() != q.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (std::fabs(p[i].x - q[i].x) > 1e-9 || std::fabs(p[i].y - q[i].y) > 1e-9 || std::fabs(p[i].z - q[i].z) > 1e-9)
            return false;
    return true;
}

// One point of a relaxed scan, [from, to] ending at its "Geometry scan step" line: the start
// structure the scanner printed (startgeom, -1 for the first point), the optimisation steps and
// the final structure when it is not the last step already. The scan line gives the
// coordinate values.
void TJaguarJobReader::ReadScanPoint(int from, int to, int startgeom) {
    const int before = job.GeometriesCount();
    const TIntArray steps = OptStepLines(from, to);
    if (startgeom >= 0) {
        TStepGeometry* g = job.AddStep();
        if (!ReadStep(*g, startgeom, steps.fcount > 0 ? steps[0] : to)) readertext::DropLastStep(job);
    }
    ReadOptSteps(from, to);
    const int fin = Find("final geometry:", 3, from, to);
    if (fin >= 0) {
        TStepGeometry* g = job.AddStep();
        if (!ReadStep(*g, fin, to) ||
            (job.GeometriesCount() - 1 > before && SameSourceCoords(*g, *job.Step(job.GeometriesCount() - 2)))) {
            readertext::DropLastStep(job);
        } else if (steps.fcount > 0) {
            // The energy of the converged step line: the structure's own.
            const int e = Find("energy:", 3, steps[steps.fcount - 1], std::min(steps[steps.fcount - 1] + 2, to));
            const std::vector<std::string> ew = e >= 0 ? SeekStrings(Line(e)) : std::vector<std::string>();
            double v = 0;
            if (ew.size() > 1 && TryStrToFloat(ew[1], v)) {
                g->FHasEnergy = true;
                g->FEnergy = v;
                g->AddSourceLine(e, list);
            }
        }
    }
    job.GrowScanSteps();
    TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(job.fScanCount - 1)];
    sec = TScanSectionRec();
    sec.firstgeometry = before;
    sec.lastgeometry = job.GeometriesCount() - 1;
    sec.sourcebeg = from;
    sec.sourcelast = to;
    TScanDataRec& data = job.fScanData[static_cast<size_t>(job.fScanCount - 1)];
    data = TScanDataRec();
    data.paramsvalues = std::make_unique<TDoubleArray>();
    // "scan:   d = 30.0   e = 1.5   energy =     -382.306933"
    const int sl = Find("scan:", 3, to, std::min(to + 2, lastline));
    const std::vector<std::string> w = sl >= 0 ? SeekStrings(Line(sl)) : std::vector<std::string>();
    int seen = 0;
    for (size_t k = 1; k + 2 < w.size(); k += 3) {
        if (w[k + 1] != "=" || w[k] == "energy") break;
        data.paramsvalues->Add(SafeStrToFloat(w[k + 2], 0));
        sec.name += (sec.name.empty() ? "" : ";") + w[k] + "=" + w[k + 2];
        if (job.FScanParams.ParamsCount() < ++seen) job.FScanParams.AddParam(w[k]);
    }
}

// Every scan point with its steps; the points' energies are those of their last steps.
void TJaguarJobReader::ReadRelaxedScan(int optstart, const TIntArray& points) {
    job.ftype = jtscan;
    for (int p = 0; p < points.fcount; ++p)
        ReadScanPoint(p == 0 ? optstart : points[p - 1] + 1, points[p], p == 0 ? -1 : points[p - 1]);
    job.UpdateScanLastGeometriesHavingEnergies();
    job.UpdateOptGeometriesNames();
}

void TJaguarJobReader::ReadAtoms(int header) {
    int first = Find(".", 14, header, header + 4);
    if (first < 0) first = Find(".", 18, header, header + 4);
    if (first < 0) return;
    const int blank = list.FindFreeString(first, lastline);
    if (blank < 0 || blank > lastline) return;
    TSourceAtomsRec& o = job.SourceAtoms(0);
    for (int l = first; l < blank; ++l) {
        const std::string label(CuttenStringView(Cols(Line(l), 3, 3)));
        if (label.empty()) break;
        o.atoms.Add(label[0] == 'X' ? 0 : job.ElementOrDummy(GetAtomCharge(label)));
    }
    o.existing = true;
    job.fatoms.Assign(o.atoms);
    N = o.atoms.fcount;
}

void TJaguarJobReader::ReadFreqs(int from) {
    const int hf = Find("harmonic frequencies in", 3, from, lastline);
    const int f0 = hf >= 0 ? Find("frequencies", 3, hf, hf + 10) : -1;
    if (f0 < 0 || N <= 0) return;
    int D = Ch(Line(f0), 24) == '.' ? 18 : 14;
    const int P = D + 3;
    int W = 9;
    if (Ch(Line(f0), D + 16) == '.') {
        W = 10;
        --D;
    }
    int c = f0;
    while (true) {
        list.PollReadingStop();
        const int b = Find("frequencies", 3, c, lastline);
        if (b < 0) break;
        const int modes = CharsCountInString(Line(b), '.');
        const int t = Find(".", P, b, b + 10);
        const int blank = t >= 0 ? list.FindFreeString(t, lastline) : -1;
        if (t < 0 || blank < 0 || blank > lastline + 1 || blank - t != 3 * N) break;
        const int ir = Find("intensities", 3, b, b + 12);
        const int ra = Find("Raman Int.", 3, b, b + 12);
        for (int q = 0; q < modes; ++q) {
            const int col = D + q * W;
            TFreqGeometry* m = job.AddMode();
            const TVectsArray v = list.ExtractCoordsColumn(t, t + 3 * N - 1, col, W, col, W, col, W);
            for (int i = 0; i < N; ++i) m->Add({v.GetVect(3 * i).x, v.GetVect(3 * i + 1).x, v.GetVect(3 * i + 2).x});
            for (int l = b; l < t; ++l)
                m->Description.Add(std::string(Cols(Line(l), 1, D - 1)) + std::string(Cols(Line(l), col, W)));
            m->FFreq = gamtext::StrictFloat(Line(b), col, W);
            if (ir >= 0) {
                m->FIRInten = 0; // kept when the number does not read
                *m->FIRInten = gamtext::StrictFloat(Line(ir), col, W);
            }
            if (ra >= 0) {
                m->FRamAct = 0; // kept when the number does not read
                *m->FRamAct = gamtext::StrictFloat(Line(ra), col, W);
            }
            m->Name = "Frequency " + FloatToStr(m->Freq());
            m->AddSourceSection(list, b, t + 3 * N - 1, col, col + W - 1);
        }
        c = blank;
    }
}

void TJaguarJobReader::Read() {
    const int input = Find("Input geometry:", 2, begline, lastline);
    if (input < 0) {
        job.FNothingReadReason = "No input geometry was found in this Jaguar output.";
        return;
    }
    ReadAtoms(input);
    int num = -1;
    const int optstart =
        list.FindCopiesFromTo({{"geometry optimization step", 3}, {"Geometry optimization step", 3}}, input, lastline, num);
    const int inputend = optstart >= 0 ? optstart - 1 : lastline;
    const int sym = Find("Symmetrized geometry:", 2, input, lastline);
    int freqfrom = input;
    if (sym < 0) {
        job.SourceAtoms(0).orientname = "Input geometry";
    } else {
        job.SourceAtoms(0).orientname = "Symmetrized geometry";
        TSourceAtomsRec& o1 = job.SourceAtoms(1);
        o1.atoms.Assign(job.SourceAtoms(0).atoms);
        o1.orientname = "Input geometry";
        o1.existing = true;
        job.SetCorrespondingStandOrientNums();
        freqfrom = sym;
    }
    job.FHasOrients = true;
    job.ftype = jtsingle;
    TMainGeometry& first = optstart >= 0 ? *job.fStartGeometry : *job.fMainGeometry;
    ReadStep(first, input, inputend);
    first.Name = "Input geometry";
    const TIntArray scanpoints = optstart >= 0 ? list.FindAllCopiesFromTo("Geometry scan step", 2, optstart, lastline)
                                               : TIntArray();
    if (scanpoints.fcount > 0) {
        ReadRelaxedScan(optstart, scanpoints);
    } else if (optstart >= 0) {
        const int complete = Find("Geometry optimization complete", 16, optstart, lastline);
        ReadOptSteps(optstart, lastline);
        if (job.GeometriesCount() > 0) job.ftype = jtopt;
        if (complete >= 0) {
            ReadStep(*job.fMainGeometry, complete, lastline);
            job.fMainGeometry->Name = "Final geometry";
            freqfrom = complete;
        }
        job.SetStandScanBorders();
        job.UpdateOptGeometriesNames();
    }
    ReadFreqs(freqfrom);
    job.FChargeMult = readertext::ChargeMultAfter(list, {"net molecular charge:", 3}, {"multiplicity:", 3}, begline,
                                                  lastline);
    std::string suffix;
    if (job.FrequenciesCount() > 0) {
        if (job.ftype == jtsingle) job.ftype = jtfreq;
        else suffix = "+frequencies";
    }
    job.fname = JobTypeNames[job.ftype] + suffix;
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    // The structures take their coordinates from the orientation before they are checked.
    job.SetOrient(0);
    job.WatchCorrect();
    job.SupplyBonds();
    job.AddReadErrorStringToName();
}

} // namespace jaguarjob

void ReadFromJaguarList(TJobData& job, const TParserList& list, int begline, int lastline) {
    jaguarjob::TJaguarJobReader(job, list, begline, lastline).Read();
}

bool FileIsJaguarOutput(const TFileHead& head) {
    return filetype_detail::HeadHoldsAt(head, {{"Jaguar version", 6}});
}

TFileKind JaguarFileKind() {
    return {.kind = jftJaguar,
            .signature = FileIsJaguarOutput,
            .rank = 4850,
            .jobReader = ReadFromJaguarList,
            .split = ReadWholeListKeepMisread,
            // "Job dvb_sp completed on <host> at <date>".
            .jobEnded = [](const TParserList& list, int begline, int lastline) {
                const int l = list.FindCopyFromToUD("Job ", 1, lastline, begline);
                return l >= 0 && list.LineView(l).find(" completed on ") != std::string_view::npos;
            }};
}
