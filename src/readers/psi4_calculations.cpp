// Cutting a PSI4 output into its calculations.
#include "readers/psi4_calculations.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "readers/psi4_energies.h"
#include "readers/psi4_runs.h"
#include "results/job_data.h"
#include "results/job_splitting.h"
#include "results/line_match.h"
#include "results/parser_list.h"
#include "results/result_data.h"

namespace psi4out {

namespace {

// "gradient() will perform analytic gradient computation.": the driver says what it does next.
bool DriverMessage(std::string_view line) {
    const size_t at = line.find("() will perform");
    if (at == std::string_view::npos || at == 0) return false;
    for (size_t i = 0; i < at; ++i)
        if (!(std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_')) return false;
    return true;
}

// "Scratch directory: /tmp/": later versions print it as each call of the driver begins.
bool DriverCall(std::string_view line) { return LineHoldsAt(line, "Scratch directory:", 1); }

// A line that opens a module, a driver's work or a composite calculation.
bool Opener(std::string_view line) {
    if (LineHoldsAt(line, "*** tstart() called", 1) || LineHoldsAt(line, "Setting geometry variable", 1) ||
        DriverMessage(line))
        return true;
    const std::string_view t = CuttenStringView(line);
    return t.starts_with("//>>>") || t == "FINDIF" || t.find("Psi4: An Open-Source") != std::string_view::npos;
}

// The top of the banner box of a CI of the DETCI module at line l ("(a 'D E T C I' module)"
// under "Configuration Interaction", not under the title of an MCSCF); -1 for any other line.
int CiBannerTop(const TParserList& list, int l) {
    if (list.LineView(l).find("(a 'D E T C I' module)") == std::string_view::npos) return -1;
    if (l > 0 && list.LineView(l - 1).find("Multi-Configurational") != std::string_view::npos) return -1;
    return l >= 2 && RuleLine(list.LineView(l - 2)) ? l - 2 : l;
}

// "SCF energy =            0.000000000000000" of a CI's energetics: the call ran no SCF of its own.
bool NoScfOfItsOwn(std::string_view line) {
    const std::string_view t = CuttenStringView(line);
    double e = 0;
    return t.starts_with("SCF energy =") && TryStrToFloat(GetSubStringViewByNumInString(t.substr(12), 0), e) && e == 0;
}

// Follows the lines in order and notes where each calculation starts.
class TCalculationScan {
public:
    explicit TCalculationScan(int begline) : FStarts{begline}, FContent(begline - 1) {}

    void Line(int l, std::string_view s, bool runtable, int cibanner) {
        int k = 0, n = 0;
        double e = 0;
        if (!runtable) NoteCi(s, cibanner);
        if (runtable) {
            if (!Composite() && FDisplacement == 0 && !FCallStarted) Start(l);
            FDisplacement = 0;
            FProjection = false;
            FAnalysed = false;
            FCall = -1;
            FCallStarted = false;
            FCiResult = false;
            FCiBanner = -1;
        } else if (DisplacementLine(s, k, n)) {
            if (k == 1 && !Composite()) Start(l);
            FDisplacement = k;
        } else if (OptimiserBanner(s)) {
            FOpt = true;
        } else if (OptimisationEnd(s)) {
            FOpt = false;
        } else if (CbsSetup(s)) {
            // cbs() at each displaced structure belongs to the finite differences.
            if (!Composite() && FDisplacement == 0) Start(l);
            FCbs = true;
        } else if (CbsResults(s) || CbsTotalLine(s, e)) {
            FCbs = false;
        } else if (NBodyStart(s)) {
            if (!Composite() && FDisplacement == 0) Start(l);
            FNBody = true;
        } else if (NBodyEnd(s)) {
            FNBody = false;
        } else if (FindifComputations(s)) {
            if (!Composite()) Start(l);
            FFindif = true;
        } else if (FindifResults(s)) {
            FFindif = false;
        } else if (VibrationalAnalysis(s)) {
            // The same Hessian analysed again (with other masses) is a calculation of its own.
            if (FAnalysed) Start(l);
            FAnalysed = true;
        } else if (ProjectionCheck(s)) {
            FProjection = true;
        } else if (DriverCall(s)) {
            if (!Composite() && FDisplacement == 0) {
                FCall = l;
                FCallStarted = false;
            }
            return;
        } else if (!LineHoldsAt(s, "*** tstop() called", 1)) {
            if (FOpener < 0 && Opener(s)) FOpener = l;
            return;
        } else if (FCall >= 0 && !FCallStarted && !Composite() && FDisplacement == 0) {
            // A module ended before any SCF of the call: the call goes on from the wave
            // function of the one before (energy(..., ref_wfn=wfn)).
            StartAt(FCall);
        }
        FContent = l;
        FOpener = -1;
    }

    const std::vector<int>& Starts() const { return FStarts; }

private:
    // Earlier versions print no line as a call of the driver begins: a CI on the wave function
    // of an earlier call (energy('fci', ref_wfn=wfn)) shows only its banner. It is a call of its
    // own after the result of another CI, or when its energetics show no SCF of its own call.
    void NoteCi(std::string_view s, int cibanner) {
        double e = 0;
        if (Composite() || FDisplacement != 0) return;
        if (cibanner >= 0) {
            if (FCiResult) StartCall(cibanner);
            else FCiBanner = cibanner;
        } else if (FCiBanner >= 0 && NoScfOfItsOwn(s)) {
            StartCall(FCiBanner);
        } else if (CiRootTotal(s, e)) {
            FCiResult = true;
            FCiBanner = -1;
        }
    }

    // A call of the driver that starts at line l, or where the driver's line began it.
    void StartCall(int l) {
        if (FCall >= 0 && !FCallStarted) l = FCall;
        if (l > FStarts.back()) StartAt(l);
    }

    // A run now belongs to the calculation going on.
    bool Composite() const { return FOpt || FCbs || FNBody || FFindif || FProjection; }

    // The calculation of the event at line l starts at the first line that opens
    // something after the last line of the one before.
    void Start(int l) { StartAt(FOpener > FContent ? FOpener : l); }

    void StartAt(int l) {
        if (FStarted) FStarts.push_back(l);
        FStarted = true;
        FCallStarted = FCall >= 0;
        FCiResult = false;
        FCiBanner = -1;
    }

    std::vector<int> FStarts;
    int FContent;
    int FOpener = -1;
    bool FStarted = false;
    bool FOpt = false, FCbs = false, FNBody = false, FFindif = false, FProjection = false, FAnalysed = false;
    int FDisplacement = 0;
    int FCall = -1;              // the line where the driver's call going on began, before any run of it
    bool FCallStarted = false;   // that call is a calculation started already
    bool FCiResult = false;      // a CI of the calculation going on printed its result
    int FCiBanner = -1;          // the banner of a CI not yet known to be a call of its own
};

// The molecular weight the thermochemistry of lines first..last prints.
std::string MolecularWeight(const TParserList& list, int first, int last) {
    last = std::min(last, list.Count() - 1);
    for (int l = std::max(0, first); l <= last; ++l) {
        const std::string_view s = list.LineView(l);
        const size_t at = s.find("mol. weight =");
        if (at != std::string_view::npos) return std::string(GetSubStringViewByNumInString(s.substr(at + 13), 0));
    }
    return {};
}

void NameWithWeight(TJobData& job, const TParserList& list) {
    if (job.fname != JobTypeNames[job.ftype]) return;
    const std::string w = MolecularWeight(list, job.SourceSpan().Beg, job.SourceSpan().Last);
    if (!w.empty()) job.fname += " (mol. weight " + w + " u)";
}

// A job that analyses the structure of an earlier one with other masses, and that
// earlier one, are named with their molecular weights.
void NameAnalysesOfOtherMasses(TResultData& data, const TParserList& list, int start) {
    int source = -1;
    bool named = false;
    for (int j = start; j < data.fjobscount; ++j) {
        TJobData& job = *data.Job(j);
        if (!StructureRuns(list, job.SourceSpan().Beg, job.SourceSpan().Last).empty()) {
            source = j;
            named = false;
            continue;
        }
        if (job.FrequenciesCount() == 0 || source < 0) continue;
        if (!named) NameWithWeight(*data.Job(source), list);
        named = true;
        NameWithWeight(job, list);
    }
}

} // namespace

std::vector<int> CalculationStarts(const TParserList& list, int begline, int lastline) {
    lastline = std::min(lastline, list.Count() - 1);
    const std::vector<TScfRun> runs = ScfRuns(list, begline, lastline);
    TCalculationScan scan(begline);
    size_t next = 0;
    for (int l = begline; l <= lastline; ++l) {
        const bool runtable = next < runs.size() && runs[next].table == l;
        if (runtable) ++next;
        scan.Line(l, list.LineView(l), runtable, CiBannerTop(list, l));
    }
    return scan.Starts();
}

void SplitAtCalculations(TResultData& data, const TParserList& list, int begline, int lastline,
                         TJobListReader reader) {
    const int start = data.fjobscount;
    SplitByStarts(data, list, CalculationStarts(list, begline, lastline), lastline, reader);
    NameAnalysesOfOtherMasses(data, list, start);
    DropOnlyEmptyJob(data, start);
}

} // namespace psi4out
