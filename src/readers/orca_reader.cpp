// One job of an ORCA output: kind, atoms, description, basis set, internal coordinates,
// structures of single points, optimisations, scans and dynamics runs, charge and
// multiplicity; job splitting and registration. Modes and thermochemistry are read in
// orca_modes.cpp.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_helpers.h"
#include "molecule/chem_data.h"
#include "orbitals/orbital_list.h"
#include "readers/orca_reader.h"
#include "readers/reader_text.h"
#include "readers/gaussian_reader.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/job_splitting.h"
#include "results/reader_numbers.h"
#include "orbitals/orbital_table_readers.h"
#include "readers/orca_job_state.h"
#include "results/file_kind_head.h"

namespace orcajob {

using gamtext::Ch;
using gamtext::Cols;
using readertext::FirstContaining;

bool TOrcaJobReader::WatchBanner() {
    struct TBanner {
        const char* text;
        int col;
        tjobtype type;
    };
    static const TBanner banners[10] = {{"Single Point Calculation", 26, jtsingle},
                                        {"Geometry Optimization Run", 26, jtopt},
                                        {"Relaxed Surface Scan", 29, jtscan},
                                        {"Parameter Scan Calculation", 26, jtnonrelscan},
                                        {"TS OPTIMIZATION", 34, jtopt},
                                        {"Energy+Gradient Calculation", 24, jtsingle},
                                        {"Surface Crossing Optimization", 26, jtopt},
                                        {"Extrapolated Single Point Calculation", 22, jtsingle},
                                        {"Multiple XYZ Scan Calculation", 25, jtopt},
                                        {"Conical Intersection Optimization", 26, jtopt}};
    static const TMarkerSet markers = [] {
        std::vector<TColumnMarker> m;
        for (const TBanner& b : banners) m.push_back({b.text, b.col});
        return TMarkerSet(m);
    }();
    int num = -1;
    // The path of an IRC run is a job of its own (the splitting cuts it off).
    banner = list.FindSubString("IRC PATH SUMMARY", begline, lastline);
    if (banner >= 0) {
        job.ftype = jtirc;
        return true;
    }
    // A dynamics run computes every step as a gradient job: its own banner decides.
    banner = FindDynamicsBanner();
    if (banner >= 0) {
        job.ftype = jtBOMD;
        Describe(banner);
        job.fdescription.Add("");
        return true;
    }
    banner = list.FindCopiesFromTo(markers, begline, lastline, num);
    if (banner < 0 || num < 0) {
        job.FNothingReadReason = "No ORCA job banner was found in this part of the file.";
        return false;
    }
    job.ftype = banners[num].type;
    conical = num == 9;
    Describe(banner);
    job.fdescription.Add("");
    return true;
}

// The banner box of the molecular-dynamics module: a line framed by "*" that names it.
int TOrcaJobReader::FindDynamicsBanner() const {
    for (int l = begline; l <= lastline; ++l) {
        if ((l & 0xFFFF) == 0) list.PollReadingStop();
        const std::string_view t = CuttenStringView(Line(l));
        if (t.size() < 3 || t.front() != '*' || t.back() != '*') continue;
        std::string lower(t);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.find("molecular dynamics") != std::string::npos || lower.find("orca md") != std::string::npos)
            return l;
    }
    return -1;
}

bool TOrcaJobReader::ReadAtoms() {
    const int h = Find("CARTESIAN COORDINATES (ANGSTROEM)", 1, begline);
    int first = -1;
    if (h >= 0)
        for (int l = h + 1; l <= std::min(h + 20, lastline) && first < 0; ++l) {
            if (Ch(Line(l), 10) == '.') {
                first = l;
                coordtype = 0;
            } else if (Ch(Line(l), 11) == '.') {
                first = l;
                coordtype = 1;
            }
        }
    const int blank = first >= 0 ? list.FindFreeString(first, lastline) : -1;
    if (h < 0 || first < 0 || blank < 0 || blank > lastline) {
        job.FNothingReadReason = "No Cartesian coordinates were found in this ORCA job.";
        return false;
    }
    for (int l = first; l < blank; ++l) {
        const std::string symbol(CuttenStringView(Cols(Line(l), 1, 4)));
        int element = 0;
        if (symbol != "-" && symbol != "Q" && !TryGetAtomCharge(symbol, element)) {
            // A symbol that names no element becomes a dummy atom.
            element = 0;
            job.FSignificantReadError = true;
        }
        job.fatoms.Add(job.ElementOrDummy(element));
    }
    // Atoms of mass zero (ghosts, point charges) are dummies.
    const int m = FindIn("NO LB      ZA    FRAG    MASS", 3, blank, blank + 10);
    if (m >= 0) {
        const int t = FindIn(".", 29, m + 1, m + 3);
        if (t >= 0)
            for (int i = 0; i < job.fatoms.fcount && t + i <= lastline; ++i)
                if (CuttenStringView(Cols(Line(t + i), 27, 5)) == "0.0") job.fatoms[i] = 0;
    }
    reached = blank;
    return true;
}

void TOrcaJobReader::ReadSCFSettings(int firstcoord) {
    const int sc = Find("SCF SETTINGS", 1, firstcoord);
    if (sc < 0) return;
    Describe(sc);
    auto block = [&](const std::string& start, int from, int to, int endfrom, int endto, int lines) {
        const std::string s[1] = {start};
        const std::string e[1] = {"Nuclear Repulsion"};
        const int sc1[1] = {1}, ec[1] = {2}, lc[1] = {lines - 1}, fr[1] = {endfrom}, tt[1] = {endto}, bo[1] = {0};
        int b = from, l = std::min(to, lastline);
        return job.SearchConspectFromToE(list, TConspectBlocks{s, e, sc1, ec, lc, fr, tt, bo, 1}, 1, true, b, l);
    };
    if (block("Hamiltonian", sc, sc + 20, 1, 40, 2)) block("General Settings", sc, lastline, 5, 20, 8);
}

void TOrcaJobReader::ReadOptParams() {
    const int r = Find("Redundant Internal Coordinates", 21, begline);
    if (r < 0) return;
    const int t = FindIn(".", 43, r, r + 10);
    if (t < 0) return;
    const int absent = list.FindCharAbsense('.', 43, t, lastline);
    const int tend = absent < 0 ? lastline : absent - 1;
    auto atomat = [&](std::string_view line, int col, int& v) {
        try {
            return TryExtractIntDigitFromAnyString(Cols(line, col, 5), v);
        } catch (const EQuorvantaError&) {
            return false;
        }
    };
    std::vector<TVariInfo> vars;
    for (int l = t; l <= tend; ++l) {
        const std::string_view s = Line(l);
        TVariInfo v = NilVari();
        int a1 = 0, a2 = 0, a3 = 0, a4 = 0;
        const char kind = Ch(s, 10);
        if ((kind == 'B' || kind == 'A' || kind == 'D') && atomat(s, 12, a1)) {
            atomat(s, 18, a2);
            v.num1 = a1;
            v.num2 = a2;
            if (kind == 'B') {
                v.typ = vtRange;
            } else {
                atomat(s, 24, a3);
                v.num3 = a3;
                v.typ = vtAngle;
                if (kind == 'D') {
                    atomat(s, 30, a4);
                    v.num4 = a4;
                    v.typ = vtAngle2;
                }
            }
            job.AddSourceLine(list, l);
        }
        vars.push_back(v);
    }
    job.FOptParams = std::move(vars);
}

void TOrcaJobReader::ReadOpt(int geomlimit, int freqline, bool freqfirst) {
    int optend = FindIn("THE OPTIMIZATION HAS", 32, banner, geomlimit);
    if (optend < 0) optend = geomlimit;
    if (freqfirst) {
        TMainGeometry& s = *job.fStartGeometry;
        ReadStep(s, banner, freqline);
        s.Name = "Initial geometry";
        if (s.FHasEnergy) s.Name += " (E=" + FloatToStr(s.FEnergy) + ")";
        job.FFreqSections.emplace();
    }
    const TIntArray cycles = list.FindAllCopiesFromTo("GEOMETRY OPTIMIZATION CYCLE", 27, banner, optend);
    for (int i = 0; i < cycles.fcount; ++i) NewStep(cycles[i], i + 1 < cycles.fcount ? cycles[i + 1] : optend, false);
    if (optend < geomlimit) ReadStep(*job.fMainGeometry, optend, lastline);
    reached = std::max(reached, geomlimit);
    job.SetStandScanBorders();
    job.UpdateOptGeometriesNames();
}

void TOrcaJobReader::ReadRelaxedScan() {
    const TIntArray points = list.FindAllCopiesFromTo("RELAXED SURFACE SCAN STEP", 26, banner, lastline);
    for (int p = 0; p < points.fcount; ++p) {
        const int pb = points[p];
        const int pl = p + 1 < points.fcount ? points[p + 1] : lastline;
        int pend = list.FindCopyFromTo("THE OPTIMIZATION HAS", 32, pb, pl);
        if (pend < 0) pend = pl;
        const int before = job.GeometriesCount();
        const TIntArray cycles = list.FindAllCopiesFromTo("GEOMETRY OPTIMIZATION CYCLE", 27, pb, pend);
        for (int i = 0; i < cycles.fcount; ++i) NewStep(cycles[i], i + 1 < cycles.fcount ? cycles[i + 1] : pend, true);
        if (pend < pl) NewStep(pend, pl, false);
        job.GrowScanSteps();
        TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(job.fScanCount - 1)];
        sec = TScanSectionRec();
        sec.firstgeometry = before;
        sec.lastgeometry = job.GeometriesCount() - 1;
        TScanDataRec& data = job.fScanData[static_cast<size_t>(job.fScanCount - 1)];
        data = TScanDataRec();
        data.paramsvalues = std::make_unique<TDoubleArray>();
        const int box = list.FindCopyFromTo("*", 20, pb, std::min(pb + 20, lastline));
        int seen = 0;
        for (int l = pb; box >= 0 && l < box; ++l) {
            std::string s(Line(l));
            if (s.find(':') == std::string::npos) continue;
            std::string forvalue = s;
            std::replace(forvalue.begin(), forvalue.end(), '*', ' ');
            std::replace(forvalue.begin(), forvalue.end(), ':', ' ');
            const std::vector<std::string> vw = SeekStrings(forvalue);
            data.paramsvalues->Add(vw.empty() ? 0.0 : SafeStrToFloat(vw.back(), 0));
            std::string forlabel = s;
            std::replace(forlabel.begin(), forlabel.end(), '*', ' ');
            std::replace(forlabel.begin(), forlabel.end(), ':', '=');
            const std::vector<std::string> lw = SeekStrings(forlabel);
            std::string label;
            for (const std::string& w : lw) label += w;
            sec.name += (sec.name.empty() ? "" : ";") + label;
            ++seen;
            if (job.FScanParams.ParamsCount() < seen) {
                std::string name;
                for (size_t k = 0; k + 2 < lw.size(); ++k) name += (name.empty() ? "" : " ") + lw[k];
                job.FScanParams.AddParam(name);
            }
            if (job.GeometriesCount() > 0) {
                data.Energy = job.Step(job.GeometriesCount() - 1)->EnergyIfAny();
            }
        }
    }
    job.UpdateOptGeometriesNames();
}

// Every structure that a dynamics run prints is a step, with the energy computed for it.
void TOrcaJobReader::ReadDynamics() {
    const TIntArray heads = list.FindAllCopiesFromTo("CARTESIAN COORDINATES (ANGSTROEM)", 1, begline, lastline);
    for (int i = 0; i < heads.fcount; ++i) NewStep(heads[i], i + 1 < heads.fcount ? heads[i + 1] - 1 : lastline, false);
    if (job.GeometriesCount() == 0) {
        job.SetScanCount(0);
        return;
    }
    job.SetStandScanBorders();
    job.fScanBorders[0].name = "MD steps";
}

void TOrcaJobReader::ReadParamScan() {
    const TIntArray steps = list.FindAllCopiesFromTo("TRAJECTORY STEP", 33, banner, lastline);
    for (int i = 0; i < steps.fcount; ++i) {
        const int sb = steps[i];
        const int sl = i + 1 < steps.fcount ? steps[i + 1] : lastline;
        TStepGeometry* g = job.AddStep();
        g->Description.Add(std::string(Line(sb)));
        // Within the step, so that many steps stay linear in the file's size.
        const int firstparam = FirstContaining(list, ':', sb, sl);
        const bool named = job.FScanParams.ParamsCount() > 0;
        for (int l = firstparam; l >= 0 && l <= lastline && Line(l).find(':') != std::string_view::npos; ++l) {
            g->Description.Add(std::string(Line(l)));
            if (!named) {
                const std::vector<std::string> w = SeekStrings(Line(l));
                job.FScanParams.AddParam(w.empty() ? std::string() : w.front());
            }
        }
        g->Description.Add("");
        ReadStep(*g, sb, sl);
    }
    job.FOneStepPerScanPoint = true;
    const int n = job.GeometriesCount();
    job.SetScanCount(n);
    for (int k = 0; k < n; ++k) {
        TStepGeometry* g = job.Step(k);
        TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(k)];
        sec = TScanSectionRec();
        sec.firstgeometry = sec.lastgeometry = k;
        TScanDataRec& data = job.fScanData[static_cast<size_t>(k)];
        data = TScanDataRec();
        data.Energy = g->EnergyIfAny();
        data.paramsvalues = std::make_unique<TDoubleArray>();
        for (int s = 0; s < job.FScanParams.ParamsCount(); ++s) {
            const std::vector<std::string> w = SeekStrings(g->Description.LineView(s + 1));
            data.paramsvalues->Add(w.empty() ? 0.0 : SafeStrToFloat(w.back(), 0));
        }
        g->Name = UniformNumberString(k + 1, n) + ": " + Format("E=%.7f", {g->FHasEnergy ? g->FEnergy : 0.0});
    }
}


void TOrcaJobReader::ReadChargeMult() {
    job.fdescription.Add("");
    const std::string marks[1] = {"TOTAL RUN TIME:"};
    const int cols[1] = {1};
    const int counts[1] = {0};
    job.SearchConspect(list, TConspectMarkers{marks, cols, counts, 1}, std::max(reached, begline), lastline);
    const TParserList& d = job.fdescription;
    const int c = d.FindCopyFromTo("Total Charge", 2, 0, d.Count() - 1);
    const int m = d.FindCopyFromTo("Multiplicity", 2, 0, d.Count() - 1);
    double cv = 0, mv = 0;
    if (c >= 0 && m >= 0 && TryStrToFloatStd(CuttenStringView(Cols(d.LineView(c), 45, 5)), cv) &&
        TryStrToFloatStd(CuttenStringView(Cols(d.LineView(m), 45, 5)), mv)) {
        job.FChargeMult = TChargeMultRec{static_cast<int>(std::lround(cv)), static_cast<int>(std::lround(mv))};
    }
}

void TOrcaJobReader::Finish() {
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    auto* basis = dynamic_cast<TBasisData*>(job.FBasisData.get());
    auto bind = [&](TStepGeometry* g, TStepGeometry* parent) {
        auto* orbs = dynamic_cast<TOrbitalsMatrixList*>(g->forbitals.get());
        if (!orbs || !orbs->FOrbExisting) return;
        orbs->SetSourceData(parent, job.fatoms, basis);
        orbs->AssignBasisData();
        orbs->AlterCoefsForOrcaFGHFuncs();
    };
    bind(job.fStartGeometry.get(), job.fStartGeometry.get());
    for (int i = 0; i < job.GeometriesCount(); ++i) bind(job.Step(i), job.GetMainGeometry());
    bind(job.fMainGeometry.get(), job.fMainGeometry.get());
    job.fname = conical ? "Conical intersection optimization" : JobTypeNames[job.ftype];
    job.AddReadErrorStringToName();
    if (job.FParentData) job.FParentData->NoteHint(3);
}

void TOrcaJobReader::Read() {
    if (!WatchBanner()) return;
    int num = -1;
    const int pg = list.FindCopiesFromTo({{"Point Group (", 1}, {"POINT GROUP", 1}}, begline, lastline, num);
    if (pg >= 0) Describe(pg);
    const int firstcoord = Find("CARTESIAN COORDINATES (ANGSTROEM)", 1, begline);
    if (job.ftype == jtirc) {
        // The atoms may come from the trajectory file or the job before.
        if (!ReadAtoms()) job.FNothingReadReason.clear();
        ReadIrcPath();
        if (job.GeometriesCount() > 0) Finish();
        return;
    }
    if (!ReadAtoms()) return;
    ReadSCFSettings(firstcoord);
    if (auto* basis = dynamic_cast<TBasisData*>(job.FBasisData.get())) {
        basis->ReadFromOrcaList(list, begline, lastline);
        if (basis->HadReadProblems) job.FSignificantReadError = true;
    }
    ReadOptParams();
    int freqline = -1;
    if (job.ftype != jtscan && job.ftype != jtBOMD) {
        const int vf = list.FindCopyFromToUD("VIBRATIONAL FREQUENCIES", 1, lastline, begline);
        if (vf >= 0 && Find("NORMAL MODES", 1, vf) >= 0) freqline = vf;
    }
    int geomlimit = lastline;
    bool freqfirst = false;
    if (freqline >= 0) {
        if (job.ftype == jtsingle) job.ftype = jtfreq;
        if (job.ftype == jtopt) job.ftype = jtoptfreq;
        geomlimit = freqline - 1;
        if (Find("GEOMETRY OPTIMIZATION CYCLE", 27, freqline) >= 0) {
            geomlimit = lastline;
            freqfirst = true;
        }
    }
    switch (job.ftype) {
    case jtsingle:
    case jtfreq:
        ReadStep(*job.fMainGeometry, banner, geomlimit);
        break;
    case jtopt:
    case jtoptfreq:
        ReadOpt(geomlimit, freqline, freqfirst);
        break;
    case jtscan:
        ReadRelaxedScan();
        break;
    case jtnonrelscan:
        ReadParamScan();
        break;
    case jtBOMD:
        ReadDynamics();
        break;
    default:
        break;
    }
    if (freqline >= 0) {
        ReadModes(freqline);
        ReadFrequencyData(freqline);
    }
    ReadChargeMult();
    Finish();
}

} // namespace orcajob

void ReadFromOrcaList(TJobData& job, const TParserList& list, int begline, int lastline) {
    orcajob::TOrcaJobReader(job, list, begline, lastline).Read();
}

namespace orcasplit {

// A part that ends with an IRC path summary gives the path as a job of its own, from the
// IRC settings (the line naming the trajectory file) on.
void ReadJobAndIrcPath(TResultData& data, const TParserList& list, int from, int to, TJobListReader reader) {
    const int summary = list.FindSubString("IRC PATH SUMMARY", from, to);
    int irc = summary >= 0 ? list.FindSubString("Storing full IRC trajectory in", from, summary) : -1;
    if (summary >= 0 && irc < 0) irc = summary;
    if (irc <= from) {
        data.ReadNewJob(reader, list, from, to);
        return;
    }
    data.ReadNewJob(reader, list, from, irc - 1);
    data.ReadNewJob(reader, list, irc, to);
}

// One job per job start (a numbered job, a TS optimisation, a compound step with its
// number, a relaxed scan), each up to the next start; the whole file without one.
void SplitJobs(TResultData& data, const TParserList& list, int, int, TJobListReader reader) {
    const int listlast = list.Count() - 1;
    auto starts = AllLinesWithAny(list,
                                  {{"JOB NUMBER", 36},
                                   {"TS OPTIMIZATION", 34},
                                   {"COMPOUND JOB", 33},
                                   {"Relaxed Surface Scan", 29}},
                                  0, listlast);
    if (starts.empty()) {
        ReadJobAndIrcPath(data, list, 0, listlast, reader);
        return;
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        const int s = starts[i];
        std::string_view line = list.GetLine(s);
        if (line.size() >= 44 && line.compare(32, 12, "COMPOUND JOB") == 0) {
            std::string num(resnum::Columns(line, 45, 47));
            bool digit = false, ok = true;
            bool seendigit = false;
            for (char c : num) {
                if (static_cast<unsigned char>(c) <= 32) continue;
                if (c >= '0' && c <= '9') {
                    digit = seendigit = true;
                } else if (c == '-' && !seendigit) {
                } else {
                    ok = false;
                }
            }
            if (!(ok && digit)) continue;
        }
        const int to = i + 1 < starts.size() ? starts[i + 1] : listlast;
        ReadJobAndIrcPath(data, list, s, to, reader);
    }
}

} // namespace orcasplit

bool FileIsOrcaOutput(const TFileHead& head) {
    return filetype_detail::HeadHoldsAt(head,
                       {{"O   R   C   A", 36}, {"O   R   C   A", 43}, {"Job execution start:", 1}});
}

TFileKind OrcaFileKind() {
    return {.kind = jftOrca,
            .signature = FileIsOrcaOutput,
            .rank = 4880,
            .jobReader = ReadFromOrcaList,
            .split = orcasplit::SplitJobs,
            // The run's end line closes its last job; a job that another follows has ended.
            .jobEnded = [](const TParserList& list, int begline, int lastline) {
                return lastline < list.Count() - 1 ||
                       HoldsEndLine(list, {{"****ORCA TERMINATED NORMALLY****", 30}, {"ORCA finished by error termination", 1}},
                                    begline, lastline);
            },
            .orbitalsReader = ReadOrcaOrbitalTables};
}

// An empty job says why in the load message (a ".hess" file of another program).
TFileKind OrcaHessFileKind() {
    return {.kind = jftOrcaHess,
            .extensions = {".hess"},
            .jobReader = ReadFromOrcaHessList,
            .split = ReadWholeListDropEmpty};
}
