#include "results/load_lines.h"

#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "results/parser_list.h"

bool LoadLinesStoppable(TParserList& list, const std::string& name, std::int64_t size, std::int64_t threshold) {
    list.Clear();
    bool stopped = false;
    if (size > threshold) {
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
    if (stopped || FProgramStopped) {
        list.Clear();
        return false;
    }
    return true;
}
