// One Turbomole output as one job: atoms, the single, start or optimised
// structure, and normal modes with IR intensities.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "readers/reader_text.h"
#include "readers/turbomole_reader.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/file_kind_head.h"
#include "results/job_splitting.h"

namespace turbomolejob {

using gamtext::Ch;
using gamtext::Cols;

// Reads in a fixed order: ReadAtoms finds the atom table and sets kind and N, and the later
// methods size their tables by N. Read then either hands over to ReadCycleSteps or fills the start
// and main geometries itself, and adds the modes last.
struct TTurbomoleJobReader : readertext::TLinesView {
    TJobData& job;
    int begline;
    // Index of the table marker that matched in ReadAtoms: 0 for the "Atomic coordinate, charge
    // ..." table, 1 for "CARTESIAN COORDINATES". ReadStep passes it on as geomtype, so the order
    // of the markers there must agree with FindReadFromTurbomoleList.
    int kind = 0;
    int N = 0;

    TTurbomoleJobReader(TJobData& j, const TParserList& l, int b, int e)
        : TLinesView(l, e), job(j), begline(std::max(0, b)) {}

    // The guard receives the reading as a callback, since a bad coordinate raises; its result
    // tells ReadCycleSteps whether to keep the step.
    bool ReadStep(TStepGeometry& g, int from, int to) {
        return readertext::ReadStepGuarded(job, g, [&] { FindReadFromTurbomoleList(g, list, from, to, kind); });
    }

    int ReadAtoms();
    void ReadModes(int nm);
    std::string TableCoords(int header) const;
    void ReadCycleSteps();
    void Read();
};

// The atoms; the header line of their table, -1 without one.
int TTurbomoleJobReader::ReadAtoms() {
    int num = -1;
    const int k = list.FindCopiesFromTo({{"Atomic coordinate, charge and isotop information", 17},
                                         {"CARTESIAN COORDINATES", 30}},
                                        begline, lastline, num);
    if (k < 0) return -1;
    kind = num;
    int h = k;
    // In kind 0 the title found first is not the row above the atoms: the column header follows
    // within 20 lines, at one of two columns. kind is saved before num is reused here.
    if (kind == 0) h = list.FindCopiesFromTo({{"atomic coordinates", 15}, {"atomic coordinates", 21}}, k, k + 20, num);
    if (h < 0 || h + 1 > lastline) return -1;
    // The decimal point of the first atom row fixes a column, and the table runs until a line has
    // no point there. With the point at index 9, P is 10, as columns count from 1. When no such
    // line exists the table reaches lastline.
    const size_t p = Line(h + 1).find('.');
    if (p == std::string_view::npos) return -1;
    const int P = static_cast<int>(p) + 1;
    const int absent = list.FindCharAbsense('.', P, h + 1, lastline);
    const int end = absent < 0 ? lastline : absent - 1;
    for (int l = h + 1; l <= end; ++l) {
        const std::vector<std::string> w = SeekStrings(Line(l));
        // The element is the second word in kind 1 and the fourth, after three coordinates, in
        // kind 0. A row too short for it passes an empty name on instead of being skipped.
        const size_t word = kind == 1 ? 1 : 3;
        job.fatoms.Add(job.ElementOrDummy(AtomTypeNum(w.size() > word ? w[word] : std::string())));
    }
    N = job.fatoms.fcount;
    return N > 0 ? h : -1;
}

// Modes are printed in blocks: a "mode" row, a frequency row, an intensity row and 3 * N
// displacement rows, with one 9-character column per mode. Each pass of the loop reads one block
// and looks for the next.
void TTurbomoleJobReader::ReadModes(int nm) {
    int b = Find("mode", 8, nm, nm + 20);
    while (b >= 0) {
        list.PollReadingStop();
        const int f = Find("frequency", 6, b, b + 5);
        const int t = Find(".", 24, f, f + 20);
        // A block whose displacement rows would pass lastline ends the reading before any of its
        // modes is added. For N = 3 the rows are t to t + 8.
        if (f < 0 || t < 0 || t + 3 * N - 1 > lastline) break;
        const int in = list.FindCopyFromTo("intensity (km/mol)", 1, f, std::min(f + 20, lastline));
        // The first word of the row is "mode" itself, so "mode 1 2 3" gives 3 modes.
        const int modes = static_cast<int>(SeekStrings(Line(b)).size()) - 1;
        for (int p = 0; p < modes; ++p) {
            // The third mode, p = 2, starts at column 39 and ends at 47.
            const int col = 21 + 9 * p;
            TFreqGeometry* m = job.AddMode();
            std::string field(Cols(Line(f), col, 9));
            // An "i" in the field marks an imaginary frequency. It is blanked so that the number
            // converts, and the value is stored negative: "i50.00" becomes -50.
            const bool imaginary = field.find('i') != std::string::npos;
            std::replace(field.begin(), field.end(), 'i', ' ');
            m->FFreq = SafeStrToFloat(field, 0);
            if (imaginary) m->FFreq = -m->Freq();
            m->Name = "Frequency " + FloatToStr(m->Freq());
            double v = 0;
            if (in >= 0 && gamtext::Float(list, in, col, 9, v)) {
                m->FIRInten = v;
                m->AddSourceLine(in, col, col + 8);
            }
            // Three consecutive rows hold x, y and z of one atom; the second atom, i = 1, takes
            // rows t + 3 to t + 5.
            for (int i = 0; i < N; ++i)
                m->Add({gamtext::StrictFloat(Line(t + 3 * i), col, 9), gamtext::StrictFloat(Line(t + 3 * i + 1), col, 9),
                        gamtext::StrictFloat(Line(t + 3 * i + 2), col, 9)});
            m->AddSourceLine(f, col, col + 8);
            m->AddSourceSection(list, t, t + 3 * N - 1, col, col + 8);
        }
        b = Find("mode", 8, t + 3 * N, t + 3 * N + 10);
    }
}

// The coordinate words of the atom table under the header line `header` of
// kind 0; empty without a table.
std::string TTurbomoleJobReader::TableCoords(int header) const {
    int num = -1;
    const int h = list.FindCopiesFromTo({{"atomic coordinates", 15}, {"atomic coordinates", 21}}, header,
                                        std::min(header + 20, lastline), num);
    if (h < 0 || h + N > lastline) return {};
    std::string key;
    for (int i = 1; i <= N; ++i) {
        // Only the first three words of a row enter the key, joined by single blanks, so spacing
        // and the columns behind the coordinates do not make two tables differ.
        const std::vector<std::string_view> w = SeekStringViews(Line(h + i));
        for (size_t k = 0; k < std::min<size_t>(3, w.size()); ++k) (key += w[k]) += ' ';
    }
    return key;
}

// The job.last of an optimisation ("OPTIMIZATION CYCLE n" on top) holds the
// programs of its last cycle: the gradient's structure (the optimiser prints
// it again with the energy of the cycle) and the SCF of the new structure.
// Each structure is one step, from its table to the next other structure.
void TTurbomoleJobReader::ReadCycleSteps() {
    const TIntArray heads =
        list.FindAllCopiesFromTo("Atomic coordinate, charge and isotop information", 17, begline, lastline);
    std::vector<int> starts;
    std::string previous;
    for (int k = 0; k < heads.fcount; ++k) {
        std::string coords = TableCoords(heads[k]);
        // A table is compared only with the last one kept. Tables A, A, B, A give starts at the
        // first, third and fourth: the repeat falls into the first step's range, while a later
        // return to A is a step of its own.
        if (coords.empty() || coords == previous) continue;
        starts.push_back(heads[k]);
        previous = std::move(coords);
    }
    job.ftype = jtopt;
    for (size_t i = 0; i < starts.size(); ++i) {
        TStepGeometry* g = job.AddStep();
        if (!ReadStep(*g, starts[i], i + 1 < starts.size() ? starts[i + 1] - 1 : lastline)) readertext::DropLastStep(job);
    }
    job.SetStandScanBorders();
    job.UpdateOptGeometriesNames();
}

void TTurbomoleJobReader::Read() {
    const int h = ReadAtoms();
    if (h < 0) {
        job.FNothingReadReason = "No atom table was found in this Turbomole output.";
        return;
    }
    // The search starts at the atom table, so a heading above it does not count.
    const int nm = Find("NORMAL MODES", 11, h, lastline);
    if (kind == 0 && Find("OPTIMIZATION CYCLE", 1, begline, begline + 5) >= 0) {
        ReadCycleSteps();
        readertext::FinishProgramJob(job);
        return;
    }
    const int sp = Find("Stationary point", 26, h, lastline);
    // The first structure ends before whichever comes first, the modes or the stationary point.
    // With nm = 900 and sp = 500 it ends at 499; otherwise its search for the last energy line
    // would run into the optimised structure.
    int firstend = nm >= 0 ? nm - 1 : lastline;
    if (sp >= 0) firstend = std::min(firstend, sp - 1);
    job.ftype = jtsingle;
    if (sp >= 0) job.ftype = nm >= 0 ? jtoptfreq : jtopt;
    else if (nm >= 0) job.ftype = jtfreq;
    if (sp >= 0) {
        ReadStep(*job.fStartGeometry, h, firstend);
        job.fStartGeometry->Name = "Starting geometry (Bohr)";
        ReadStep(*job.fMainGeometry, sp, lastline);
        job.fMainGeometry->Name = "Optimized geometry (Bohr)";
    } else {
        ReadStep(*job.fMainGeometry, h, firstend);
        job.fMainGeometry->Name = "Single point geometry (Bohr)";
    }
    if (nm >= 0) {
        ReadModes(nm);
        if (job.JobHasFreq()) job.StandCheckZeroFreqsCount();
    }
    readertext::FinishProgramJob(job);
}

} // namespace turbomolejob

void ReadFromTurbomoleList(TJobData& job, const TParserList& list, int begline, int lastline) {
    turbomolejob::TTurbomoleJobReader(job, list, begline, lastline).Read();
}

// Fixed columns are tried first; the search for " : TURBOMOLE" covers host names of other lengths.
bool FileIsTurbomoleOutput(const TFileHead& head) {
    // The banner "program(host) : TURBOMOLE" puts the word where the host name ends.
    return filetype_detail::HeadHoldsAt(head, {{"TURBOMOLE", 21},
                                               {"TURBOMOLE", 24},
                                               {"TURBOMOLE", 22},
                                               {"T U R B O M O L E", 30}}) ||
           filetype_detail::HeadFindAnywhere(head, " : TURBOMOLE") >= 0;
}

TFileKind TurbomoleFileKind() {
    return {.kind = jftTurbomole,
            .signature = FileIsTurbomoleOutput,
            .rank = 4890,
            .jobReader = ReadFromTurbomoleList,
            .split = ReadRangeKeepMisread,
            // The last module's "****  dscf : all done  ****".
            .jobEnded = [](const TParserList& list, int begline, int lastline) {
                // The search runs backwards from lastline, so the last "****" line alone decides
                // whether the job has ended.
                const int l = list.FindCopyFromToUD("****  ", 4, lastline, begline);
                return l >= 0 && list.LineView(l).find(" : all done") != std::string_view::npos;
            }};
}
