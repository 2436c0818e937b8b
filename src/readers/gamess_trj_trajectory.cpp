#include "readers/gamess_trj_trajectory.h"

#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "readers/gamess_dynamics.h"
#include "readers/multi_xyz_reader.h"
#include "results/big_file_lines.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "readers/own_road_readers.h"

#include <cmath>
#include "results/file_kind_head.h"

namespace gamesstrj {

constexpr double KcalPerHartree = 627.5095;
const char* const FrameMarker = "COORDINATES FOR $DATA GROUP";

// Time and energies from the lines before the frame header.
void ReadEnergies(TBigFilesParser& parser, std::int64_t header, TStepGeometry& g) {
    using gamessdyn::TryNum;
    std::string line;
    std::int64_t ltime = -1, lkin = -1, lpot = -1;
    for (std::int64_t l = std::max<std::int64_t>(0, header - 4); l < header; ++l) {
        if (!parser.GetStr(l, line)) continue;
        if (line.starts_with("TTOTAL=")) ltime = l;
        else if (line.starts_with("KIN. E=")) lkin = l;
        else if (line.starts_with("POT. E=")) lpot = l;
        else continue;
        g.Description.Add(line);
    }
    if (ltime < 0) return;
    parser.GetStr(ltime, line);
    double v;
    g.FHasBOMDTimeFS = TryNum(line, 8, 12, v);
    if (g.FHasBOMDTimeFS) g.FBOMDTimeFS = v;
    if (lkin < 0) return;
    parser.GetStr(lkin, line);
    g.FHasBOMDKinPotEnergy = TryNum(line, 8, 21, v);
    if (g.FHasBOMDKinPotEnergy) g.FBOMDKinEnergy = v / KcalPerHartree;
    if (g.FHasBOMDKinPotEnergy) {
        g.FHasBOMDKinPotEnergy = lpot >= 0 && parser.GetStr(lpot, line) && TryNum(line, 8, 21, v);
        if (g.FHasBOMDKinPotEnergy) {
            g.FBOMDPotEnergy = v / KcalPerHartree;
            g.FBOMDTotEnergy = g.FBOMDKinEnergy + g.FBOMDPotEnergy;
        }
    }
}

// The velocity set after the atom lines, when its header follows within 16 lines.
void ReadVelocities(TBigFilesParser& parser, std::int64_t lastatom, TStepGeometry& g) {
    using gamessdyn::Num;
    // The window ends before the next frame, whose velocities are not this frame's.
    std::int64_t windowlast = lastatom + 16;
    const std::int64_t nextframe = parser.FindCopyFromTo(FrameMarker, 19, lastatom + 1, windowlast);
    if (nextframe >= 0) windowlast = nextframe - 1;
    const std::int64_t h = parser.FindCopyFromTo("ATOM TRANS. VELOCITIES (", 21, lastatom, windowlast);
    if (h < 0) return;
    const std::int64_t first = parser.FindCopyFromTo(".", 5, h + 1, TBigFilesParser::ToEnd);
    if (first < 0) return;
    const std::int64_t last = gamessdyn::RunEnd(parser, first, '.', 5);
    TVectsArray vel;
    std::string line;
    for (std::int64_t l = first; l <= last; ++l) {
        parser.GetStr(l, line);
        vel.Add(Vector(Num(line, 1, 18), Num(line, 19, 18), Num(line, 37, 18)));
    }
    gamessdyn::SetVelocitySet(g, vel, "ATOM TRANS. VELOCITIES (BOHR/PS)");
}

} // namespace gamesstrj

void ReadMultXYZFromBigGamessTRJFile(TJobData& job, const std::string& filename, bool& showsource,
                                     const TTrajectoryFilter& filter) {
    using namespace gamessdyn;
    TResultData* data = job.FParentData;
    TBigFilesParser parser(filename, data ? data->FSourceFileSize : 0);
    const TParserList* whole = parser.ParserList();
    TOutProcNoPercentForm& progress = OutProcNoPercentForm();
    progress.Prepare("Reading the trajectory from .trj file");
    std::int64_t frame = 0, from = 0;
    bool failed = false;
    {
        TFinishGuard<TOutProcNoPercentForm> guard(progress);
        std::string line;
        while (true) {
            const std::int64_t header =
                parser.FindCopyFromTo(gamesstrj::FrameMarker, 19, from, TBigFilesParser::ToEnd);
            if (header < 0) break;
            if (job.GeometriesCount() % 10 == 0 && progress.OutProc()) break;
            const std::int64_t first = parser.FindCopyFromTo(".", 14, header + 1, TBigFilesParser::ToEnd);
            if (first < 0) break;
            const std::int64_t last = RunEnd(parser, first, '.', 14);
            from = last + 1;
            try {
                TIntArray atoms;
                TVectsArray pos;
                for (std::int64_t l = first; l <= last; ++l) {
                    parser.GetStr(l, line);
                    double q = 0;
                    atoms.Add(TryNum(line, 11, 3, q) ? static_cast<int>(std::lround(q)) : 0);
                    pos.Add(Vector(Num(line, 16, 20), Num(line, 36, 20), Num(line, 56, 20)));
                }
                if (job.GeometriesCount() == 0) {
                    job.fatoms.Clear();
                    for (int i = 0; i < atoms.fcount; ++i) job.fatoms.Add(job.ElementOrDummy(atoms[i]));
                }
                const std::int64_t num = frame++;
                if (!filter.Keeps(num)) continue;
                TStepGeometry* g = job.AddStep();
                g->Assign(pos);
                gamesstrj::ReadEnergies(parser, header, *g);
                g->FHasEnergy = g->FHasBOMDKinPotEnergy;
                if (g->FHasEnergy) g->FEnergy = g->FBOMDPotEnergy;
                if (whole) g->AddSourceLineStrip(*whole, static_cast<int>(first), static_cast<int>(last));
                NameByEnergy(job, num);
                gamesstrj::ReadVelocities(parser, last, *g);
            } catch (const EQuorvantaError&) {
                failed = true;
                break;
            }
        }
    }
    FinishJob(job, "TRJ steps", "Gamess  TRJ file", failed);
    if (data) {
        data->FDoNotShowSource = whole == nullptr;
        showsource = !data->FDoNotShowSource;
    }
}

bool TrjFileIsGamessTrj(const TFileHead& head) {
    return filetype_detail::HeadFindAnywhere(head, "PARTICLE COORDINATES FOR $DATA GROUP") >= 0;
}

namespace {

// ".trj": a GAMESS trajectory by its header, any other an XYZ trajectory.
std::optional<TJobFileType> GamessTrjByName(const TFileToRecognise& file) {
    if (file.Ext() != ".trj") return std::nullopt;
    return TrjFileIsGamessTrj(*file.Head()) ? jftGamessTRJ : jftMultyStructXYZ;
}

} // namespace

TFileKind GamessTrjFileKind() {
    return {.kind = jftGamessTRJ,
            .recognition = {{3200, GamessTrjByName, {".trj"}}},
            .fileReader = [](TResultData& into, const std::string& file, const std::string&,
                             const TTrajectoryFilter& filter, bool& showsource) {
                ReadIntoNewJob(into, [&](TJobData& j) { ReadMultXYZFromBigGamessTRJFile(j, file, showsource, filter); });
            },
            .readByParts = true};
}
