#include "results/results_replaced.h"

#include <algorithm>

#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

void TResultsReplacedListeners::Notify() const {
    // A listener may make others (or itself) leave while it is told.
    std::vector<const void*> members;
    for (const TEntry& e : *FEntries) members.push_back(e.Member);
    for (const void* m : members) {
        const auto it = std::find_if(FEntries->begin(), FEntries->end(), [m](const TEntry& e) { return e.Member == m; });
        if (it == FEntries->end()) continue;
        const TResultsReplacedListener listener = it->Listener;
        if (listener) listener();
    }
}

void TResultsReplacedMembership::Join(const TResultsReplacedListeners& list) {
    if (FList.lock() == list.FEntries) return;
    Leave();
    list.FEntries->push_back({this, FListener});
    FList = list.FEntries;
}

void TResultsReplacedMembership::JoinOf(const TStepGeometry& geometry) {
    const TJobData* job = geometry.FParentJob;
    if (job && job->FParentData) Join(job->FParentData->ReplacedListeners);
    else Leave();
}

void TResultsReplacedMembership::Leave() {
    if (const auto list = FList.lock())
        std::erase_if(*list, [this](const TResultsReplacedListeners::TEntry& e) { return e.Member == this; });
    FList.reset();
}
