#include "readers/gromacs_trajectory.h"

#include "foundation/number_format.h"
#include "readers/gromacs_gro_reader.h"
#include "readers/multi_xyz_reader.h"
#include "readers/trr_reader.h"
#include "readers/xtc_reader.h"
#include "results/damaged_lines.h"
#include "results/load_lines.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "readers/own_road_readers.h"

#include <algorithm>
#include <filesystem>

const char* const InconsistentAtomsCountMessage = "Inconsistent numbers of atoms in two files.";

std::string TrajectoryFrameName(std::int64_t frame, double time, bool singleprecision) {
    return std::to_string(frame + 1) + ": Time " +
           (singleprecision ? ShownValueText(time, TShownQuantity::Picoseconds) : FloatToStr(time));
}

namespace gromacstraj {

void ReadGro(TJobData& job, const std::string& gro) {
    TParserList list;
    list.LoadFromFile(gro);
    ReadFromGromacsGroList(job, list);
}

// The ".gro" structure is dropped: its atoms do not match the trajectory.
void DropGro(TJobData& job) {
    if (job.FParentData) job.FParentData->NoteMessage(InconsistentAtomsCountMessage, qv::MessageKind::Warning);
    job.fMainGeometry->Clear();
    job.fatoms.Clear();
}

void Finish(TJobData& job, const char* name) {
    if (job.fatoms.fcount == 0 && job.GeometriesCount() > 0)
        for (int i = 0; i < job.Step(0)->fcount; ++i) job.fatoms.Add(6);
    job.ftype = jtopt;
    job.fname = name;
    if (job.fMainGeometry->existing) {
        job.fStartGeometry->Assign(*job.fMainGeometry);
        job.fStartGeometry->AssignBonds(*job.fMainGeometry);
        job.fStartGeometry->Name = ".gro file";
        job.fMainGeometry->Clear();
    }
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SetStandScanBorders();
    job.fScanBorders[0].name = "Trajectory steps";
    job.SupplyBonds(true);
    if (job.FDamagedLines) {
        job.AddReadErrorStringToName();
        if (job.FParentData && job.FParentData->FLoadMessage.empty())
            job.FParentData->FLoadMessage = DamagedLinesMessage(job);
    }
    if (job.FParentData) job.FParentData->FDoNotShowSource = true;
}

} // namespace gromacstraj

void ReadFromGromacsxtcfile(TJobData& job, const std::string& filename, const std::string& gro,
                            const TTrajectoryFilter& filter) {
    gromacstraj::ReadGro(job, gro);
    const int first = XtcFirstFrameAtomsCount(filename);
    if (first > 0 && first != job.fatoms.fcount) gromacstraj::DropGro(job);
    ReadxtcFile(filename, job, first, filter);
    gromacstraj::Finish(job, "xtc trajectory");
}

void ReadFromGromacstrrfile(TJobData& job, const std::string& filename, const std::string& gro,
                            const TTrajectoryFilter& filter) {
    const bool withgro = !gro.empty();
    if (withgro) gromacstraj::ReadGro(job, gro);
    try {
        ReadtrrFile(filename, job, filter);
    } catch (...) {
        gromacstraj::Finish(job, "trr trajectory");
        throw;
    }
    if (withgro && job.GeometriesCount() > 0 && job.fatoms.fcount != job.Step(0)->fcount) gromacstraj::DropGro(job);
    gromacstraj::Finish(job, "trr trajectory");
}

std::string GroFileBeside(const std::string& trajectory) {
    std::filesystem::path p(trajectory);
    p.replace_extension(".gro");
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
    std::filesystem::path folder = std::filesystem::path(trajectory).parent_path();
    if (folder.empty()) folder = ".";
    std::vector<std::string> found;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".gro" && it->is_regular_file(ec)) found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

namespace gromacstraj {

std::vector<std::string> GroFilesBeside(const std::string& trajectory) {
    const std::string gro = GroFileBeside(trajectory);
    return gro.empty() ? std::vector<std::string>{} : std::vector<std::string>{gro};
}

} // namespace gromacstraj

TFileKind GromacsXtcFileKind() {
    return {.kind = jftGromacsxtc,
            .extensions = {".xtc"},
            .fileReader = [](TResultData& into, const std::string& file, const std::string& gro,
                             const TTrajectoryFilter& filter, bool&) {
                ReadIntoNewJob(into, [&](TJobData& j) { ReadFromGromacsxtcfile(j, file, gro, filter); });
            },
            .readByParts = true,
            .binary = true,
            .companions = {.label = ".gro file",
                           .proposed = gromacstraj::GroFilesBeside,
                           .one = true,
                           .needed = "The .xtc file can't be opened without a corresponding .gro file."}};
}

TFileKind GromacsTrrFileKind() {
    return {.kind = jftGromacstrr,
            .extensions = {".trr"},
            .fileReader = [](TResultData& into, const std::string& file, const std::string& gro,
                             const TTrajectoryFilter& filter, bool&) {
                ReadIntoNewJob(into, [&](TJobData& j) { ReadFromGromacstrrfile(j, file, gro, filter); });
            },
            .readByParts = true,
            .binary = true,
            .companions = {.label = ".gro file", .proposed = gromacstraj::GroFilesBeside, .one = true}};
}
