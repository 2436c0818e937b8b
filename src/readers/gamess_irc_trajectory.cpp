#include "readers/gamess_irc_trajectory.h"

#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "readers/gamess_dynamics.h"
#include "readers/multi_xyz_reader.h"
#include "results/big_file_lines.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "readers/own_road_readers.h"

#include <cmath>

namespace gamessirc {

// Times missing after two steps with times are completed from their difference.
void CompleteTimes(TJobData& job) {
    if (job.GeometriesCount() < 3) return;
    const TStepGeometry* s0 = job.Step(0);
    const TStepGeometry* s1 = job.Step(1);
    if (!s0->FHasBOMDTimeFS || !s1->FHasBOMDTimeFS) return;
    const double t0 = s0->FBOMDTimeFS, dt = s1->FBOMDTimeFS - t0;
    for (int i = 2; i < job.GeometriesCount(); ++i) {
        TStepGeometry* g = job.Step(i);
        const double expected = t0 + dt * i;
        if (g->FHasBOMDTimeFS) {
            if (std::abs(g->FBOMDTimeFS - expected) > 1e-10) return;
            continue;
        }
        g->FBOMDTimeFS = expected;
        g->FHasBOMDTimeFS = true;
    }
}

} // namespace gamessirc

void ReadMultXYZFromBigGamessBomdIRCFile(TJobData& job, const std::string& filename, bool& showsource,
                                         const TTrajectoryFilter& filter) {
    using namespace gamessdyn;
    TResultData* data = job.FParentData;
    TBigFilesParser parser(filename, data ? data->FSourceFileSize : 0);
    const TParserList* whole = parser.ParserList();
    TOutProcNoPercentForm& progress = OutProcNoPercentForm();
    progress.Prepare("Reading the trajectory from .irc file");
    const char* const marker = "CARTESIAN COORDINATES";
    std::int64_t frame = 0, from = 0;
    bool failed = false;
    {
        TFinishGuard<TOutProcNoPercentForm> guard(progress);
        std::string line;
        while (true) {
            const std::int64_t start = parser.FindCopyFromTo(marker, 12, from, TBigFilesParser::ToEnd);
            if (start < 0) break;
            if (job.GeometriesCount() % 10 == 0 && progress.OutProc()) break;
            std::int64_t next = parser.FindCopyFromTo(marker, 12, start + 1, TBigFilesParser::ToEnd);
            const std::int64_t seclast = next < 0 ? TBigFilesParser::ToEnd : next - 1;
            from = start + 1;
            const std::int64_t first = parser.FindCopyFromTo(".", 12, start + 1, seclast);
            if (first < 0) continue;
            const std::int64_t last = RunEnd(parser, first, '.', 12);
            try {
                TIntArray atoms;
                TVectsArray pos, vel;
                for (std::int64_t l = first; l <= last; ++l) {
                    parser.GetStr(l, line);
                    double q = 0;
                    atoms.Add(TryNum(line, 1, 5, q) ? static_cast<int>(std::lround(q)) : 0);
                    pos.Add(Vector(Num(line, 7, 11) * 0.529177249, Num(line, 18, 11) * 0.529177249,
                                   Num(line, 29, 11) * 0.529177249));
                    double vx = 0, vy = 0, vz = 0;
                    TryNum(line, 43, 11, vx);
                    TryNum(line, 54, 11, vy);
                    TryNum(line, 65, 11, vz);
                    vel.Add(Vector(vx * 0.529177249, vy * 0.529177249, vz * 0.529177249));
                }
                if (job.GeometriesCount() == 0 && job.fatoms.fcount == 0)
                    for (int i = 0; i < atoms.fcount; ++i) job.fatoms.Add(job.ElementOrDummy(atoms[i]));
                const std::int64_t num = frame++;
                from = last + 1;
                if (!filter.Keeps(num)) continue;
                TStepGeometry* g = job.AddStep();
                g->Assign(pos);
                gamessdyn::SetVelocitySet(*g, vel, "VELOCITY (BOHR/FS)");
                // Energies from the lines just before the section.
                const std::int64_t eb = std::max<std::int64_t>(0, start - 5);
                const std::int64_t el = parser.FindCopyFromTo("KINETIC       POTENTIAL       TOTAL", 16, eb, start);
                if (el >= 0) {
                    bool valuefound = false;
                    for (std::int64_t l = el; l <= el + 3; ++l) {
                        if (!parser.GetStr(l, line)) break;
                        g->Description.Add(line);
                        if (valuefound || line.size() < 18 || line[17] != '.') continue;
                        valuefound = true;
                        double t, k, p, tot;
                        g->FHasBOMDTimeFS = TryNum(line, 1, 10, t);
                        if (g->FHasBOMDTimeFS) g->FBOMDTimeFS = t;
                        g->FHasBOMDKinPotEnergy = TryNum(line, 11, 13, k) && TryNum(line, 24, 13, p) &&
                                                  TryNum(line, 39, 13, tot);
                        if (g->FHasBOMDKinPotEnergy) {
                            g->FBOMDKinEnergy = k;
                            g->FBOMDPotEnergy = p;
                            g->FBOMDTotEnergy = tot;
                        }
                    }
                }
                g->FHasEnergy = g->FHasBOMDKinPotEnergy;
                if (g->FHasEnergy) g->FEnergy = g->FBOMDPotEnergy;
                if (whole) g->AddSourceLineStrip(*whole, static_cast<int>(first), static_cast<int>(last));
                NameByEnergy(job, num);
            } catch (const EQuorvantaError&) {
                failed = true;
                break;
            }
        }
    }
    gamessirc::CompleteTimes(job);
    FinishJob(job, "BOMD steps", "Gamess BOMD file", failed);
    if (data) {
        data->FDoNotShowSource = whole == nullptr;
        showsource = !data->FDoNotShowSource;
    }
}

namespace {

std::optional<TJobFileType> GamessIrcByName(const TFileToRecognise& file) {
    if (file.Name() == "ircdata" || file.Ext() == ".irc") return jftGamessBomdIRC;
    return std::nullopt;
}

} // namespace

TFileKind GamessIrcFileKind() {
    return {.kind = jftGamessBomdIRC,
            .recognition = {{1120, GamessIrcByName, {".irc"}}},
            .fileReader = [](TResultData& into, const std::string& file, const std::string&,
                             const TTrajectoryFilter& filter, bool& showsource) {
                ReadIntoNewJob(into, [&](TJobData& j) { ReadMultXYZFromBigGamessBomdIRCFile(j, file, showsource, filter); });
            },
            .readByParts = true};
}
