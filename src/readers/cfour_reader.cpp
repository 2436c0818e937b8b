// CFOUR outputs, each run of the program one job: atoms, the single or start
// structure, optimisation cycles and normal modes.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text_basic.h"
#include "readers/cfour_reader.h"
#include "readers/reader_text.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/file_kind_head.h"
#include "results/job_splitting.h"

namespace cfourjob {

using gamtext::Ch;
using gamtext::Cols;

// Reads one run into the job. Read finds the coordinate heading, then takes the run level and the
// atoms, which the structures and the modes depend on: ReadStep passes level on, and ReadModes
// needs N to split its blocks among the atoms.
struct TCfourJobReader : readertext::TLinesView {
    TJobData& job;
    int begline;
    int N = 0;
    TCfourRunLevel level;

    TCfourJobReader(TJobData& j, const TParserList& l, int b, int e)
        : TLinesView(l, e), job(j), begline(std::max(0, b)) {}

    // A coordinate that is not a number raises an exception in the structure reader, so the call
    // goes through the guard. The result tells Read whether an appended step can stay.
    bool ReadStep(TStepGeometry& g, int from, int to) {
        return readertext::ReadStepGuarded(job, g, [&] { FindReadFromCfourList(g, list, from, to, level); });
    }

    std::string Parameter(std::string_view name, std::string_view internal, int to) const;
    void ReadLevel(int to);
    void ReadAtoms(int header);
    void ReadModes(int from);
    void Read();
};

// The value of a control parameter ("CALCLEVEL  ICLLVL  CCSD  [ 10]  ***"), its name at
// column 8, searched from the run's start to `to`; empty when it is not printed.
std::string TCfourJobReader::Parameter(std::string_view name, std::string_view internal, int to) const {
    // A line that merely begins with the name is no hit: the first two words must be exactly the
    // name and its internal name. Otherwise the search goes on from the next line.
    for (int l = Find(name, 8, begline, to); l >= 0; l = Find(name, 8, l + 1, to)) {
        const auto w = SeekStringViews(Line(l));
        if (w.size() >= 3 && w[0] == name && w[1] == internal) return std::string(w[2]);
    }
    return {};
}

// A parameter that is not found gives an empty string and leaves its flag false, so such a run is
// treated as correlated and without excited states.
void TCfourJobReader::ReadLevel(int to) {
    level.scfOnly = Parameter("CALCLEVEL", "ICLLVL", to) == "SCF";
    const std::string excite = Parameter("EXCITE", "IEXCIT", to);
    level.excitedStates = !excite.empty() && excite != "NONE";
}

void TCfourJobReader::ReadAtoms(int header) {
    const int first = Find(".", 27, header, header + 10);
    const int absent = first >= 0 ? list.FindCharAbsense('.', 27, first, lastline) : -1;
    // Without a first row, or without a line that closes the table, no atoms are added and N stays
    // 0. The structure reader then finds no atoms either and reads nothing.
    if (absent < 0) return;
    for (int l = first; l < absent; ++l) {
        int e = 0;
        // An atomic number that does not read counts as 0. ReadModes relies on that 0 to know the
        // atoms that have no row in the vector blocks.
        if (!gamtext::Int(Line(l), 14, 3, e)) e = 0;
        job.fatoms.Add(job.ElementOrDummy(e));
    }
    N = job.fatoms.fcount;
}

// Combines two tables: one line per mode with symmetry, frequency and intensity, and below it
// blocks of vectors for several modes side by side. They are matched only by counting, so modenum
// must advance for each mode a block names, read or not.
void TCfourJobReader::ReadModes(int from) {
    const int a = Find("Normal Coordinate Analysis", 22, from, lastline);
    const int t = a >= 0 ? Find(".", 29, a, a + 20) : -1;
    if (t < 0 || N <= 0) return;
    const int tabsent = list.FindCharAbsense('.', 29, t, lastline);
    const int tend = tabsent < 0 ? lastline : tabsent - 1;
    int F = 0;
    // F counts the leading lines with "----" in columns 7 to 10, which have no vectors in the
    // blocks. With six of them F is 6, and the first mode belongs to line t + 6.
    for (int l = t; l <= tend; ++l)
        if (Cols(Line(l), 7, 4) != "----") {
            F = l - t;
            break;
        }
    const int nc = Find("Normal Coordinates", 36, a, lastline);
    if (nc < 0) return;
    static const int xcols[3][3] = {{7, 14, 21}, {31, 39, 47}, {57, 65, 73}};
    static const int xwidths[3][3] = {{7, 7, 8}, {8, 8, 8}, {8, 8, 8}};
    static const int srcs[3][2] = {{7, 28}, {29, 54}, {55, 80}};
    int prevend = nc - 2;  // the first block is searched from the header line on
    int modenum = 0;
    bool capped = false;
    while (true) {
        list.PollReadingStop();
        const int b = Find(".", 10, prevend + 2, prevend + 10);
        if (b < 0) break;
        const int absent = list.FindCharAbsense('.', 10, b, lastline);
        const int bend = absent < 0 ? lastline : absent - 1;
        // The words on the line above the first vector row give the number of modes in the block.
        const int named = static_cast<int>(SeekStrings(Line(b - 1)).size());
        // A block holds vectors for three modes at most: further modes of its header are
        // left out (their frequency-table lines are skipped).
        const int modes = std::min(named, 3);
        capped = capped || named > 3;
        for (int q = 0; q < modes; ++q) {
            TFreqGeometry* m = job.AddMode();
            int row = b;
            for (int i = 0; i < N; ++i) {
                // An atom with number 0 gets an empty vector and uses up no row, so the vectors
                // stay in step with the atoms: for O, dummy, H the rows b and b + 1 go to atoms 0
                // and 2. Rows missing at the end of a block are filled the same way.
                if (job.fatoms[i] == 0 || row > bend) {
                    m->Add({});
                    continue;
                }
                const std::string_view s = Line(row);
                m->Add({gamtext::FloatOr0(s, xcols[q][0], xwidths[q][0]), gamtext::FloatOr0(s, xcols[q][1], xwidths[q][1]),
                        gamtext::FloatOr0(s, xcols[q][2], xwidths[q][2])});
                m->AddSourceLine(row, srcs[q][0], srcs[q][1]);
                ++row;
            }
            const int fl = t + F + modenum;
            ++modenum;
            // A mode beyond the end of the frequency table keeps its vectors but gets no
            // frequency, intensity or symmetry.
            if (fl > tend) continue;
            m->AddSourceLine(fl, list);
            m->Description.Add(std::string(Line(fl)));
            double v = 0;
            // A number that does not read stays unset, so it is not taken for a frequency or
            // intensity of 0.
            m->FFreq = gamtext::Float(list, fl, 19, 15, v) ? std::optional(v) : std::nullopt;
            m->FIRInten = gamtext::Float(list, fl, 34, 15, v) ? std::optional(v) : std::nullopt;
            const std::vector<std::string> w = SeekStrings(Line(fl));
            m->FSym = w.empty() ? std::string() : w.front();
        }
        modenum += named - modes;
        if (absent < 0) break;
        prevend = bend;
    }
    if (capped) job.FNonSignificantReadError = true;
    if (job.FrequenciesCount() > 0) {
        // Read must have set the type before this: an optimisation becomes an optimisation with
        // frequencies, anything else a frequency job.
        job.ftype = job.ftype == jtopt ? jtoptfreq : jtfreq;
        job.UpdateFreqsNames();
    }
}

void TCfourJobReader::Read() {
    job.ftype = jtsingle;
    const int h = Find("Coordinates (in bohr)", 31, begline, lastline);
    if (h < 0) {
        job.FNothingReadReason = "No coordinates were found in this CFOUR output.";
        return;
    }
    ReadLevel(h);
    ReadAtoms(h);
    const TIntArray cycles = list.FindAllCopiesFromTo("optimization cycle #", 19, begline, lastline);
    if (cycles.fcount > 0) {
        job.ftype = jtopt;
        ReadStep(*job.fStartGeometry, h, cycles[0]);
        job.fStartGeometry->Name = "Starting geometry (bohr)";
        // Each cycle runs to the line before the next heading: headings on 400, 900 and 1400 give
        // the steps 400 to 899 and 900 to 1399. The last heading opens no step; only the modes are
        // searched from there.
        for (int k = 0; k + 1 < cycles.fcount; ++k) {
            TStepGeometry* g = job.AddStep();
            if (!ReadStep(*g, cycles[k], cycles[k + 1] - 1)) readertext::DropLastStep(job);
        }
    } else {
        ReadStep(*job.fMainGeometry, h, lastline);
        job.fMainGeometry->Name = "Single point geometry (bohr)";
    }
    ReadModes(cycles.fcount > 0 ? cycles[cycles.fcount - 1] : h);
    // The table of the run's settings.
    job.FChargeMult = readertext::ChargeMultAfter(list, {"CHARGE               ICHRGE", 8},
                                                  {"MULTIPLICTY          IMULTP", 8}, begline, lastline);
    job.SetStandScanBorders();
    job.UpdateOptGeometriesNames();
    readertext::FinishProgramJob(job);
}

} // namespace cfourjob

void ReadFromCFourList(TJobData& job, const TParserList& list, int begline, int lastline) {
    cfourjob::TCfourJobReader(job, list, begline, lastline).Read();
}

namespace {

// Must match the printed text at column 8 letter by letter, since the runs are cut at these lines.
constexpr std::string_view CfourBanner = "CFOUR Coupled-Cluster techniques";

// Each run of CFOUR opens with its banner (a driver such as PSI4 may run it several times
// in one output); the first job takes the lines before its banner too.
void SplitCfourRuns(TResultData& data, const TParserList& list, int begline, int lastline, TJobListReader reader) {
    const int start = data.fjobscount;
    std::vector<int> starts = AllLinesWith(list, std::string(CfourBanner), 8, begline, lastline);
    if (starts.empty()) starts.push_back(begline);
    starts.front() = begline;
    SplitByStarts(data, list, starts, lastline, reader);
    DropOnlyEmptyJob(data, start);
}

} // namespace

// Asks only for "CFOUR" at column 8, less than the full banner, so an accepted file may still have
// no line at which SplitCfourRuns can cut.
bool FileIsCfourOutput(const TFileHead& head) { return filetype_detail::HeadHoldsAt(head, {{"CFOUR", 8}}); }

TFileKind CfourFileKind() {
    return {.kind = jftCfour,
            .signature = FileIsCfourOutput,
            .rank = 4920,
            .jobReader = ReadFromCFourList,
            .split = SplitCfourRuns};
}
