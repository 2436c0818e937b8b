#include "mainwindow/open_roads.h"

#include "readers/gromacs_trajectory.h"
#include "results/file_kind_registry.h"
#include "results/result_data.h"

#include <algorithm>
#include <filesystem>

namespace openroads {

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

std::filesystem::path WithExt(const std::string& file, const std::string& ext) {
    std::filesystem::path p(file);
    p.replace_extension(ext);
    return p;
}

} // namespace openroads

bool KindHasOwnReader(TJobFileType kind) {
    const TFileKind* entry = FindFileKind(kind);
    return entry && entry->fileReader;
}

bool KindMayBeReadByParts(TJobFileType kind) {
    const TFileKind* entry = FindFileKind(kind);
    return entry && entry->readByParts;
}

TTrajectoryFilter TrajectoryFilterOf(const TPartReadParams& p) {
    TTrajectoryFilter f;
    f.useconstraints = p.useconstraints;
    f.readindividsteps = p.readindsteps;
    f.indivstepseach = p.indstepseach;
    f.indivstepsstart = p.indstepsstart;
    f.readpart = p.readpart;
    f.partbeg = p.partbeg;
    f.partlast = p.partlast;
    return f;
}

std::vector<std::string> NBOCompanionCandidates(const std::string& file31) {
    std::vector<std::string> r;
    for (const char* e : {"32", "33", "34", "35", "36", "37", "38", "39", "40", "41", "43", "44", "nbo"}) {
        auto p = openroads::WithExt(file31, std::string(".") + e);
        if (p != std::filesystem::path(file31) && openroads::IsFile(p)) r.push_back(p.string());
    }
    return r;
}

std::vector<std::string> XtbResultFilesBeside(const std::string& xtbout) {
    std::vector<std::string> r;
    const std::filesystem::path dir = std::filesystem::path(xtbout).parent_path();
    for (const char* f : {"xtbopt.xyz", "g98.out", "molden.input"})
        if (openroads::IsFile(dir / f)) r.push_back((dir / f).string());
    return r;
}

std::string XtbOutputMessage(const std::string& xtbout) {
    const std::vector<std::string> files = XtbResultFilesBeside(xtbout);
    if (files.empty())
        return "An xtb output holds no structure to show; open the files xtb writes beside it "
               "(xtbopt.xyz, g98.out, molden.input).";
    std::string names;
    for (const std::string& f : files) names += (names.empty() ? "" : ", ") + std::filesystem::path(f).filename().string();
    return "An xtb output holds no structure to show. xtb wrote its results beside it: " + names + ".";
}

std::vector<std::string> NEBCompanionCandidates(const std::string& crdfile) {
    auto p = openroads::WithExt(crdfile, ".out");
    if (p != std::filesystem::path(crdfile) && openroads::IsFile(p)) return {p.string()};
    return {};
}

std::string GroCompanionCandidate(const std::string& trajectory) { return GroFileBeside(trajectory); }
