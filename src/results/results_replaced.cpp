#include "results/results_replaced.h"

#include <utility>
#include <vector>

namespace resultsreplaced_detail {
struct TEntry {
    int id;
    TResultsReplacedListener listener;
};
// The listeners and the number the next one gets.
struct TListeners {
    std::vector<TEntry> list;
    int nextid = 1;
};
TListeners& Listeners() {
    static TListeners listeners;
    return listeners;
}
} // namespace resultsreplaced_detail

int AddResultsReplacedListener(TResultsReplacedListener listener) {
    auto& listeners = resultsreplaced_detail::Listeners();
    const int id = listeners.nextid++;
    listeners.list.push_back({id, std::move(listener)});
    return id;
}

void RemoveResultsReplacedListener(int id) {
    auto& list = resultsreplaced_detail::Listeners().list;
    std::erase_if(list, [id](const resultsreplaced_detail::TEntry& e) { return e.id == id; });
}

void NotifyResultsReplaced() {
    // A listener may remove itself (or others) while being told.
    const std::vector<resultsreplaced_detail::TEntry> copy = resultsreplaced_detail::Listeners().list;
    for (const auto& e : copy)
        if (e.listener) e.listener();
}
