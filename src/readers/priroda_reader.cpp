// One Priroda output as one job: orientations with additional points, the
// first structure, optimisation, IRC and scan steps, orbitals in Molden form
// and normal modes.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_basic.h"
#include "orbitals/basis_set.h"
#include "orbitals/orbital_list.h"
#include "readers/molden_reader.h"
#include "readers/priroda_reader.h"
#include "readers/reader_text.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/file_kind_head.h"
#include "results/job_splitting.h"

namespace prirodajob {

using gamtext::Ch;
using gamtext::Cols;

struct TPrirodaReader : readertext::TLinesView {
    TJobData& job;
    bool irc = false;
    bool points = false;
    bool basisassigned = false;

    TPrirodaReader(TJobData& j, const TParserList& l, int e) : TLinesView(l, e), job(j) {}


    bool FindReadGeom(TStepGeometry& g, int f, int l, bool collect);
    void ReadOrbitals(TStepGeometry& g, int f, int l);
    void ReadFreqs(int modesline);
    void ReadChargeMult();
    void Read();
};

// Rows of atom number, x, y, z (the last four words); stops at the first row that
// does not convert (and, when `positive`, at an atom number below 1).
void ReadRows(const TParserList& list, int first, int last, bool positive, TVectsArray& coords, TIntArray& nums,
              TStepGeometry& g) {
    for (int r = first; r <= last; ++r) {
        const std::vector<std::string> w = SeekStrings(list.LineView(r));
        if (w.size() < 4) break;
        const size_t k = w.size() - 4;
        int n = 0;
        double x = 0, y = 0, z = 0;
        if (!TryStrToInt(w[k], n) || !TryStrToFloat(w[k + 1], x) || !TryStrToFloat(w[k + 2], y) ||
            !TryStrToFloat(w[k + 3], z))
            break;
        if (positive && n < 1) break;
        coords.Add({x, y, z});
        nums.Add(n);
        g.AddSourceLine(r, list);
    }
}

bool TPrirodaReader::FindReadGeom(TStepGeometry& g, int f, int l, bool collect) {
    l = std::min(l, lastline);
    TVectsArray coords;
    TIntArray nums;
    int header = -1, lastrow = -1;
    if (irc && Find("OPTIMIZATION CONVERGED!", 2, f, l) >= 0) {
        const int m = Find("IRC>", 1, f, l);
        const int first = m >= 0 ? Find(".", 41, m + 2, m + 6) : -1;
        if (first < 0) return false;
        const int absent = list.FindCharAbsense('.', 41, first, l);
        header = m;
        lastrow = absent < 0 ? l : absent - 1;
        ReadRows(list, first, lastrow, true, coords, nums, g);
    } else {
        const int ac = Find("Atomic Coordinates:", 2, f, l);
        if (ac >= 0) {
            header = ac;
            int end = ac + 1;
            while (end <= l && Ch(Line(end), 2) != '#') ++end;
            lastrow = end - 1;
            ReadRows(list, ac + 1, lastrow, true, coords, nums, g);
        } else {
            const int mc = Find("MOL> cartesian", 1, f, l);
            if (mc < 0) return false;
            header = mc;
            const int first = readertext::FirstContaining(list, '.', mc, std::min(mc + 5, l));
            if (first >= 0) {
                const int absent = list.FindCharAbsenseInAnyPosition('.', first, l);
                lastrow = absent < 0 ? l : absent - 1;
                ReadRows(list, first, lastrow, false, coords, nums, g);
            }
        }
    }
    if (collect)
        for (int i = 0; i < nums.fcount; ++i) job.SourceAtoms(0).atoms.Add(job.ElementOrDummy(nums[i]));
    g.SetSourceCoords(0, coords);
    g.FOrientNotApplied = true;
    if (points) {
        // Points of this structure only: a structure without them keeps its nuclei alone.
        g.SetSourceCoords(1, coords);
        if (collect) job.SourceAtoms(1).atoms.Assign(job.SourceAtoms(0).atoms);
        const int ap = Find("additional points:", 2, f, l);
        if (ap >= 0) {
            const int blank = list.FindFreeString(ap + 1, l);
            TVectsArray all = coords;
            for (int r = ap + 1; r < std::min(blank, l + 1); ++r) {
                const std::string_view s = Line(r);
                all.Add({gamtext::FloatOr0(s, 1, 13), gamtext::FloatOr0(s, 14, 13), gamtext::FloatOr0(s, 27, 13)});
                if (collect) job.SourceAtoms(0).atoms.Add(0);
            }
            g.SetSourceCoords(0, all);
        } else {
            g.SourceCoords(0).Existing = false;
            g.SourceCoords(0).Coords.clear();
        }
    }
    // Energy.
    const int from = std::max(lastrow, header) + 1;
    int e = Find("eng> E=", 1, from, l);
    double v = 0;
    if (e >= 0) {
        g.FHasEnergy = TryStrToFloat(CuttenStringView(Cols(Line(e), 8, 40)), v);
    } else {
        e = Find("Energy:", 2, f, header);
        if (e >= 0) g.FHasEnergy = gamtext::Float(list, e, 14, 18, v);
    }
    if (e >= 0) {
        if (g.FHasEnergy) g.FEnergy = v;
        g.AddSourceLine(e, list);
        g.Description.Add(std::string(Line(e)));
    }
    g.sourcebeg = f;
    g.sourcelast = l;
    ReadOrbitals(g, f, l);
    FindReadPropFromPrirodaList(g, list, f, l);
    return true;
}

void TPrirodaReader::ReadOrbitals(TStepGeometry& g, int f, int l) {
    if (Find("mos>", 1, f, l) < 0) return;
    TParserList mos;
    for (int r = f; r <= l; ++r) {
        const std::string_view s = Line(r);
        if (s.substr(0, 4) != "mos>") continue;
        mos.Add(std::string(s.size() > 4 ? s.substr(4) : std::string_view()));
        g.AddSourceLine(r, list);
    }
    TJobData temp(nullptr);
    try {
        ReadMolDen(temp, mos, 0, mos.Count() - 1);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return;
    }
    auto* src = dynamic_cast<TOrbitalsMatrixList*>(temp.fMainGeometry->forbitals.get());
    auto* dst = dynamic_cast<TOrbitalsMatrixList*>(g.forbitals.get());
    auto* tbasis = dynamic_cast<TBasisData*>(temp.FBasisData.get());
    auto* jbasis = dynamic_cast<TBasisData*>(job.FBasisData.get());
    if (!src || !dst || !src->FOrbExisting || !tbasis || !jbasis) return;
    if (!basisassigned) {
        jbasis->Assign(*tbasis);
        basisassigned = true;
    }
    dst->Assign(*src, false);
    dst->SetSourceData(&g, job.SourceAtoms(0).atoms, jbasis);
    dst->AssignMoldenBasisData();
}

void TPrirodaReader::ReadFreqs(int modesline) {
    const int n = job.SourceAtoms(0).atoms.fcount;
    if (n <= 0) return;
    int c = modesline;
    while (true) {
        list.PollReadingStop();
        const int t = Find(" mode", 1, c + 1, c + 3 * n + 10);
        if (t < 0 || t + 3 * n + 5 > lastline + 1) break;
        const int modes = static_cast<int>(SeekStrings(Line(t)).size()) - 1;
        const int r = Find("1", 4, t + 1, t + 8);
        if (r < 0 || modes <= 0) break;
        const int fr = Find("freq.", 2, t, t + 8);
        const int ir = Find("ir i.", 2, t, t + 8);
        const int ms = Find("mass", 2, t, t + 8);
        for (int b = 0; b < modes; ++b) {
            const int col = 8 + 10 * b;
            TFreqGeometry* m = job.AddMode();
            m->Description.Add("mode " + std::string(Cols(Line(t), col, 10)));
            if (fr >= 0) {
                m->FFreq = SafeStrToFloat(Cols(Line(fr), col, 8), 0);
                if (Ch(Line(fr), col + 9) == 'i') m->FFreq = -m->Freq();
                m->Description.Add("freq. " + std::string(Cols(Line(fr), col, 10)));
            }
            double v = 0;
            if (ir >= 0 && gamtext::Float(list, ir, col, 10, v)) {
                m->FIRInten = v;
            }
            if (ir >= 0) m->Description.Add("ir i. " + std::string(Cols(Line(ir), col, 10)));
            if (ms >= 0) m->Description.Add("mass " + std::string(Cols(Line(ms), col, 10)));
            m->Name = Format("Frequency %.1f", {m->Freq()});
            for (int k = 0; k < n; ++k)
                m->Add({gamtext::StrictFloat(Line(r + 3 * k), col, 10), gamtext::StrictFloat(Line(r + 3 * k + 1), col, 10),
                        gamtext::StrictFloat(Line(r + 3 * k + 2), col, 10)});
            m->AddSourceSection(list, r, r + 3 * n - 1, col, col + 9);
        }
        c = r + 3 * n - 1;
    }
    // The summary table above the modes, when it has one row per mode.
    const int s = list.FindCopyFromToUD("Mode | Freq.   | Mass.", 4, modesline, 0);
    const int first = s >= 0 ? Find(".", 15, s + 1, s + 10) : -1;
    if (first < 0) return;
    const int absent = list.FindCharAbsense('.', 15, first, lastline);
    const int rows = (absent < 0 ? lastline + 1 : absent) - first;
    if (rows != job.FrequenciesCount()) return;
    for (int i = 0; i < rows; ++i) {
        TFreqGeometry* m = job.Mode(i);
        const std::string_view row = Line(first + i);
        m->FFreq = SafeStrToFloat(Cols(row, 10, 8), 0);
        if (Ch(row, 18) == 'i') m->FFreq = -m->Freq();
        m->Name = Format("Frequency %.2f", {m->Freq()});
        double v = 0;
        m->FIRInten = gamtext::Float(row, 28, 8, v) ? std::optional(v) : std::nullopt;
        m->FRamAct = gamtext::Float(row, 38, 8, v) ? std::optional(v) : std::nullopt;
        m->AddSourceLine(first + i, list);
        m->Description.Add("");
        m->Description.Add(std::string(Line(s)));
        m->Description.Add(std::string(row));
    }
}

// The charge from the electrons of the molecule's line ("3 atoms, 8 electrons") and the nuclei
// of its atoms, the multiplicity from the alpha and beta electrons of the SCF ("Ne=4,2").
void TPrirodaReader::ReadChargeMult() {
    const int input = Find("molecule input:", 2, 0, lastline);
    const int ne = Find("N=", 2, 0, lastline);
    if (input < 0 || input + 1 > lastline || ne < 0) return;
    const std::vector<std::string> w = SeekStrings(Line(input + 1));
    const size_t at = Line(ne).find("Ne=");
    const std::vector<std::string> spins =
        at == std::string_view::npos ? std::vector<std::string>()
                                     : SeekStrings(GetSubStringViewByNumInString(Line(ne).substr(at + 3), 0), ',', 2);
    int electrons = 0, alpha = 0, beta = 0;
    if (w.size() != 4 || w[3] != "electrons" || !TryStrToInt(w[2], electrons) || spins.size() != 2 ||
        !TryStrToInt(spins[0], alpha) || !TryStrToInt(spins[1], beta))
        return;
    int nuclei = 0;
    for (int i = 0; i < job.fatoms.fcount; ++i) nuclei += job.fatoms[i];
    job.FChargeMult = TChargeMultRec{nuclei - electrons, std::abs(alpha - beta) + 1};
}

void TPrirodaReader::Read() {
    job.FSourceSpan = TSourceSpanRec{0, lastline};
    job.fdescription.Add(std::string(Line(0)));
    int num = -1;
    const int modes = list.FindCopiesFromTo({{"Normal Modes, Frequences", 2}, {"Normal Modes (", 2}}, 0, lastline, num);
    const int steps = list.FindCopiesFromTo({{"Geometry Optimization Step", 2}, {"IRC>", 1}}, 0, lastline, num);
    irc = steps >= 0 && num == 1;
    job.ftype = steps >= 0 ? jtopt : jtsingle;
    if (modes >= 0) job.ftype = steps >= 0 ? jtoptfreq : jtfreq;
    points = Find("additional points:", 2, 0, lastline) >= 0;
    job.SourceAtoms(0).existing = true;
    job.SourceAtoms(0).orientname = points ? "Nucleus and additional points" : "Nucleus";
    if (points) {
        job.SourceAtoms(1).existing = true;
        job.SourceAtoms(1).orientname = "Nucleus only";
    }
    const int na = Find("Number of atoms", 4, 0, lastline);
    if (na >= 0) {
        const int dash = Find("------", 3, na + 1, na + 15);
        const int end = std::min(dash >= 0 ? dash - 1 : na + 10, lastline);
        job.fdescription.Add("");
        for (int l = na; l <= end; ++l) {
            job.fdescription.Add(std::string(Line(l)));
            job.AddSourceLine(list, l);
        }
    }
    const char* stepmark = irc ? "Optimization Cycle" : "Geometry Optimization Step";
    int stepstart = lastline;
    if (steps >= 0) {
        stepstart = Find(stepmark, 2, 0, lastline);
        if (!irc && stepstart >= 0 && Line(stepstart).find("0:") != std::string_view::npos) {
            const int second = Find(stepmark, 2, stepstart + 1, lastline);
            if (second >= 0) stepstart = second;
        }
        if (stepstart < 0) stepstart = lastline;
    }
    auto read = [&](TStepGeometry& g, int f, int l, bool collect) {
        bool found = false;
        readertext::ReadStepGuarded(job, g, [&] { found = FindReadGeom(g, f, l, collect); });
        return found;
    };
    const int first = Find("Atomic Coordinates:", 2, 0, lastline);
    if (first >= 0) {
        if (steps >= 0) {
            read(*job.fStartGeometry, first, stepstart, true);
            job.fStartGeometry->Name = "Starting geometry";
        } else {
            read(*job.fMainGeometry, first, lastline, true);
            job.fMainGeometry->Name = "Single point geometry";
        }
    }
    if (steps >= 0) {
        const TIntArray opens = list.FindAllCopiesFromTo(stepmark, 2, stepstart, lastline);
        std::vector<int> sections;
        for (int k = 0; k < opens.fcount; ++k) {
            const int to = k + 1 < opens.fcount ? opens[k + 1] : lastline;
            TStepGeometry* g = job.AddStep();
            if (!read(*g, opens[k], to, false)) {
                readertext::DropLastStep(job);
                continue;
            }
            // The step's own opening line: its range also holds the next step's.
            if (gamtext::At(list, opens[k], "Geometry Optimization Step 0:", 2)) sections.push_back(job.GeometriesCount() - 1);
        }
        // The steps of the first optimisation of a chain (its step 0 opens the start structure) form a section too.
        if (!sections.empty() && sections.front() != 0) sections.insert(sections.begin(), 0);
        if (sections.size() > 1) {
            job.ftype = jtscan;
            for (size_t s = 0; s < sections.size(); ++s) {
                job.GrowScanSteps();
                TScanSectionRec& sec = job.fScanBorders[static_cast<size_t>(job.fScanCount - 1)];
                sec = TScanSectionRec();
                sec.name = "Scan steps " + std::to_string(s + 1);
                sec.firstgeometry = sections[s];
                sec.lastgeometry = s + 1 < sections.size() ? sections[s + 1] - 1 : job.GeometriesCount() - 1;
                TScanDataRec& data = job.fScanData[static_cast<size_t>(job.fScanCount - 1)];
                data = TScanDataRec();
                const TStepGeometry* lastg = job.Step(sec.lastgeometry);
                data.Energy = lastg->EnergyIfAny();
                data.paramsvalues = std::make_unique<TDoubleArray>();
                data.paramsvalues->Add(static_cast<double>(s + 1));
            }
            job.FScanParams.AddParam("N");
        } else if (job.GeometriesCount() > 0) {
            job.SetStandScanBorders();
            TStepGeometry* lastg = job.Step(job.GeometriesCount() - 1);
            if (Find("OPTIMIZATION CONVERGED", 2, lastg->sourcebeg, lastg->sourcelast) >= 0 &&
                read(*job.fMainGeometry, lastg->sourcebeg, lastg->sourcelast, false)) {
                readertext::DropLastStep(job);
                job.SetStandScanBorders();
            }
        }
    }
    if (modes >= 0) ReadFreqs(modes);
    job.UpdateStandOrientNumsCount();
    if (points) {
        TIntArray& nums = job.StandOrientAtomNums(1);
        nums.Clear();
        for (int i = 0; i < job.SourceAtoms(1).atoms.fcount; ++i) nums.Add(i);
    }
    job.FHasOrients = true;
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    // The structures take their coordinates from the orientation before they are checked.
    job.ApplyOrient(0);
    ReadChargeMult();
    job.WatchCorrect();
    job.SupplyBonds();
    job.UpdateOptGeometriesNames();
    job.fname = JobTypeNames[job.ftype];
    job.AddReadErrorStringToName();
}

} // namespace prirodajob

void ReadFromPrirodaList(TJobData& job, const TParserList& list, int begline, int lastline) {
    (void)begline;
    prirodajob::TPrirodaReader(job, list, lastline).Read();
}

bool FileIsPriroda(const TFileHead& head) { return filetype_detail::HeadFindAnywhere(head, "Priroda") >= 0; }

TFileKind PrirodaFileKind() {
    return {.kind = jftpriroda,
            .signature = FileIsPriroda,
            .rank = 4800,
            .jobReader = ReadFromPrirodaList};
}
