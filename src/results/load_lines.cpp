/*
 * Loads a file into a line list, either directly or under a progress window that can stop it. Load
 * reports true for a stopped load, and LoadLinesStoppable turns that round, so its callers get
 * true for a complete list.
 */
#include "results/load_lines.h"

#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "results/parser_list.h"

#include <filesystem>

bool IsStreamFile(const std::string& name) {
    std::error_code ec;
    const auto status = std::filesystem::status(name, ec);
    // A missing file or a failed status query gives false, so the size alone then decides how the
    // file is loaded.
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

namespace loadlines_detail {

// True when the load was stopped.
bool Load(TParserList& list, const std::string& name, std::int64_t size, std::int64_t threshold) {
    list.Clear();
    bool stopped = false;
    if (size > threshold || IsStreamFile(name)) {
        TProgressShowForm& form = ProgressShowForm();
        form.PrepareWithCaption(1, "Opening big file", "Stop");
        TFinishGuard<TProgressShowForm> finish(form);
        list.LoadFromFile(name, size, [&form, &stopped](double done) {
            if (form.OutProc(done)) stopped = true;
            return stopped;
        });
    } else {
        list.LoadFromFile(name, size);
    }
    // FProgramStopped counts too, so even a load without the window can end as stopped.
    return stopped || FProgramStopped;
}

} // namespace loadlines_detail

bool LoadLinesStoppable(TParserList& list, const std::string& name, std::int64_t size, std::int64_t threshold) {
    if (!loadlines_detail::Load(list, name, size, threshold)) return true;
    list.Clear();
    return false;
}
