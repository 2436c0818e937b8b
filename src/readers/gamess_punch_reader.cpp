// A GAMESS punch file: the molecule of the "$DATA" group, the steps of an
// optimisation and its final structure. Coordinates are in Angstrom.
#include <cmath>
#include <string>
#include <vector>

#include "orbitals/volume_grid.h"
#include "readers/gamess_reader.h"
#include "readers/reader_text.h"
#include "results/gamess_columns.h"
#include "results/result_data.h"
#include "results/job_splitting.h"
#include "results/file_kind_head.h"

namespace gampunch {

using gamtext::At;
using gamtext::Ch;

struct TPunchReader {
    TJobData& job;
    const TParserList& list;
    int begline;
    int lastline;

    bool ReadMainGeom(TMainGeometry& geom, bool readelements);
    bool FindReadStepGeom(TStepGeometry& step, int first, int last);
    void Read();
};

bool TPunchReader::ReadMainGeom(TMainGeometry& geom, bool readelements) {
    int found = -1;
    const int data = list.FindCopiesFromTo({{"$DATA", 2}, {"$DATA", 1}}, begline, lastline, found);
    if (data < 0) return false;
    int end = list.FindCopyFromTo("$END", 2, data + 1, lastline);
    if (end < 0) end = lastline;
    const int c1 = list.FindCopyFromTo("C1", 1, data + 1, std::min(data + 4, end));
    int cur;
    if (c1 >= 0) {
        for (int l = data + 1; l <= c1; ++l) {
            geom.Description.Add(std::string(list.LineView(l)));
            geom.AddSourceLine(l, list);
        }
        cur = c1;
    } else {
        const int blank = list.FindFreeString(data + 1, end);
        if (blank < 0 || blank >= end) return false;
        for (int l = data + 1; l < blank; ++l) {
            geom.Description.Add(std::string(list.LineView(l)));
            geom.AddSourceLine(l, list);
        }
        cur = blank;
    }
    while (true) {
        const int rec = cur + 1;
        if (rec >= end) break;
        const auto w = SeekStringViews(list.LineView(rec));
        if (w.size() == 5) {
            if (readelements) {
                // A nuclear charge outside the element table makes a dummy atom.
                double z = 0;
                const bool ok = TryStrToFloat(w[1], z) && std::fabs(z) < 1e6;
                job.fatoms.Add(job.ElementOrDummy(ok ? static_cast<int>(std::lround(z)) : -1));
            }
            geom.Add(TVect{StrToFloat(w[2]), StrToFloat(w[3]), StrToFloat(w[4])});
            geom.AddSourceLine(rec, list);
        }
        const int next = list.FindFreeString(rec + 1, end - 1);
        if (next < 0 || next >= end - 2) break;
        cur = next;
    }
    return true;
}

bool TPunchReader::FindReadStepGeom(TStepGeometry& step, int first, int last) {
    const int head = list.FindCopyFromTo("COORDINATES OF SYMMETRY UNIQUE ATOMS", 2, first, last);
    if (head < 0) return false;
    int tb = -1;
    for (int l = head + 1; l <= last; ++l)
        if (Ch(list, l, 21) == '.') {
            tb = l;
            break;
        }
    if (tb < 0) return false;
    const int n = job.fatoms.fcount;
    if (n <= 0) return false;
    const TVectsArray c = list.ExtractCoordsColumn(tb, tb + n - 1, 17, 15, 32, 15, 47, 15);
    for (int i = 0; i < c.fcount; ++i) step.Add(c.GetVect(i));
    step.AddSourceLineStrip(list, tb, tb + n - 1);
    const int el = list.FindCopyFromTo("E=", 1, tb + n, last);
    if (el >= 0) {
        double v = 0;
        step.FHasEnergy = gamtext::Float(list, el, 3, 20, v);
        if (step.FHasEnergy) step.FEnergy = v;
        step.Description.Add(std::string(list.LineView(el)));
        step.AddSourceLine(el, list);
    }
    return true;
}

void TPunchReader::Read() {
    job.Clear();
    const TIntArray sections = list.FindAllCopiesFromTo("DATA FROM NSERCH", 22, begline, lastline);
    if (sections.fcount == 0) {
        job.ftype = jtsingle;
        ReadMainGeom(*job.fMainGeometry, true);
        job.fMainGeometry->Name = "Single point geometry";
    } else {
        job.ftype = jtopt;
        ReadMainGeom(*job.fStartGeometry, true);
        job.fStartGeometry->Name = "Starting geometry";
        for (int s = 0; s < sections.fcount; ++s) {
            const int sb = sections.GetItem(s);
            const int sl = s + 1 < sections.fcount ? sections.GetItem(s + 1) : lastline;
            TStepGeometry* st = job.AddStep();
            if (!FindReadStepGeom(*st, sb, sl)) {
                readertext::DropLastStep(job);
            }
        }
        if (job.GeometriesCount() > 0) {
            job.SetScanCount(1);
            job.fScanBorders[0].name = "Optimization steps";
            job.fScanBorders[0].firstgeometry = 0;
            job.fScanBorders[0].lastgeometry = job.GeometriesCount() - 1;
        }
        job.UpdateOptGeometriesNames();
        const int res = list.FindCopyFromTo("RESULTS FROM SUCCESSFUL", 7, sections.GetItem(sections.fcount - 1), lastline);
        if (res >= 0 && FindReadStepGeom(*job.fMainGeometry, res, lastline))
            job.fMainGeometry->Name = "Optimized geometry";
    }
    for (int line : list.FindAllCopiesFromTo("TOTAL NUMBER OF GRID POINTS", 2, begline, lastline))
        ReadGamessGridIntoJob(job, list, line, 0);
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SourceAtoms(0).orientname = "Symmetry unique atoms (ANGS)";
    job.FHasOrients = true;
    job.SupplyBonds();
    job.fname = job.JobTypeHasOpt() ? "Optimization (PUNCH)" : "Single point (PUNCH)";
    job.AddReadErrorStringToName();
}

} // namespace gampunch

void ReadGamessPunch(TJobData& job, const TParserList& list, int begline, int lastline) {
    gampunch::TPunchReader r{job, list, begline, lastline};
    r.Read();
}

// "$DATA" as GAMESS writes it (column 2) or at column 1 (PC GAMESS).
bool FileIsGamPunch(const TFileHead& head) {
    return filetype_detail::HeadHoldsAt(head, {{" $DATA", 1}, {"$DATA", 1}}, 0, 3);
}

TFileKind GamessPunchFileKind() {
    // The punch file is one job; each "$CUBE" block (up to its "$END") adds a cube job.
    const TJobSplitter split = [](TResultData& data, const TParserList& list, int begline, int lastline,
                                  TJobListReader reader) {
        const int start = data.fjobscount;
        data.ReadNewJob(reader, list, begline, lastline);
        DropOnlyEmptyJob(data, start);
        if (TContainerListReader cubes = GetContainerReader(jftCube)) {
            auto starts = AllLinesWith(list, "$CUBE", 2, begline, lastline);
            for (size_t i = 0; i < starts.size(); ++i) {
                const int limit = i + 1 < starts.size() ? starts[i + 1] : lastline;
                const int end = list.FindCopyFromTo("$END", 2, starts[i] + 1, limit);
                // A block without "$END" reaches its limit.
                cubes(data, list, starts[i] + 1, end >= 0 ? end : limit);
            }
        }
    };
    return {.kind = jftGamPunch,
            .signature = FileIsGamPunch,
            .rank = 4830,
            .jobReader = ReadGamessPunch,
            .split = split};
}

std::vector<TFileKind> GamessFileKinds() { return {GamessFileKind(), GamessUKFileKind(), GamessPunchFileKind()}; }
