#include "mainwindow/save_commands.h"

#include <filesystem>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/document.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

std::vector<std::string> ExistingFiles(const std::vector<std::string>& names) {
    std::vector<std::string> r;
    std::error_code ec;
    for (const auto& n : names)
        if (std::filesystem::exists(n, ec)) r.push_back(n);
    return r;
}

std::string OverwriteQuestion(const std::vector<std::string>& existing) {
    if (existing.empty()) return {};
    if (existing.size() == 1) return "File \"" + existing[0] + "\" already exists. Overwrite it?";
    return "File \"" + existing[0] + "\" and " + std::to_string(existing.size() - 1) +
           (existing.size() == 2 ? " other file already exist" : " other files already exist") +
           ". Overwrite them?";
}

bool ParseTinkerTypes(const std::string& text, int atomscount, std::vector<int>& types, std::string& error) {
    types.clear();
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t e = text.find('\n', pos);
        if (e == std::string::npos) e = text.size();
        lines.push_back(CuttenStringOf(std::string_view(text).substr(pos, e - pos), " \t\r"));
        pos = e + 1;
    }
    if (static_cast<int>(lines.size()) < atomscount) {
        error = "There are fewer types (" + std::to_string(lines.size()) + ") than atoms (" +
                std::to_string(atomscount) + ").";
        return false;
    }
    for (int i = 0; i < atomscount; ++i) {
        int t = 0;
        if (!TryStrToIntStd(lines[static_cast<size_t>(i)], t)) {
            error = "'" + lines[static_cast<size_t>(i)] + "' is not a valid integer value (line " +
                    std::to_string(i + 1) + ").";
            return false;
        }
        types.push_back(t);
    }
    return true;
}

std::string DefaultTinkerTypesText(int atomscount) {
    std::string s;
    for (int i = 0; i < atomscount; ++i) s += i == 0 ? "1" : "\n1";
    return s;
}

namespace savecmd {
const TStepGeometry* MainOf(const TResultData& data, int j) {
    return j >= 0 && j < data.fjobscount ? data.Job(j)->GetMainGeometry() : nullptr;
}
std::vector<std::string> PropNames(const TStepGeometry* g) {
    std::vector<std::string> r;
    if (g)
        for (int p = 0; p < g->PropsCount(); ++p) r.push_back(g->FProps[static_cast<size_t>(p)].name);
    return r;
}
} // namespace savecmd

std::vector<std::string> MFJPropertyChoices(const TResultData& data, TMFJSaveKind kind, int jobnum) {
    if (kind == TMFJSaveKind::SDF) return savecmd::PropNames(savecmd::MainOf(data, jobnum));
    std::vector<std::string> names = savecmd::PropNames(savecmd::MainOf(data, 0));
    if (kind == TMFJSaveKind::ManyFiles && !names.empty())
        for (int j = 1; j < data.fjobscount; ++j) {
            const auto other = savecmd::PropNames(savecmd::MainOf(data, j));
            if (other.size() != names.size() || other.front() != names.front()) return {};
        }
    return names;
}

std::string SdfSaveDescription(const TResultData& data, int jobnum) {
    if (jobnum < 0 || jobnum >= data.fjobscount) return "The structure shown will be saved.";
    return "The main structure of the job chosen in Data Explorer, \"" + data.Job(jobnum)->fname +
           "\", will be saved (of an optimization, its final geometry).";
}

std::optional<int> KnownCharge(const TDocument& doc, int shownjob) {
    if (doc.ChargeMult) return doc.ChargeMult->Charge;
    if (shownjob < 0 || shownjob >= doc.Results.fjobscount) return std::nullopt;
    const std::optional<TChargeMultRec>& cm = doc.Results.Job(shownjob)->FChargeMult;
    return cm ? std::optional<int>(cm->Charge) : std::nullopt;
}
