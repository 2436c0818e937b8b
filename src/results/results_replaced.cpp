#include "results/results_replaced.h"

#include <utility>
#include <vector>

namespace resultsreplaced_detail {
struct TEntry {
    int id;
    TResultsReplacedListener listener;
};
std::vector<TEntry>& Listeners() {
    static std::vector<TEntry> list;
    return list;
}
int NextId = 1;
} // namespace resultsreplaced_detail

int AddResultsReplacedListener(TResultsReplacedListener listener) {
    const int id = resultsreplaced_detail::NextId++;
    resultsreplaced_detail::Listeners().push_back({id, std::move(listener)});
    return id;
}

void RemoveResultsReplacedListener(int id) {
    auto& list = resultsreplaced_detail::Listeners();
    std::erase_if(list, [id](const resultsreplaced_detail::TEntry& e) { return e.id == id; });
}

void NotifyResultsReplaced() {
    // A listener may remove itself (or others) while being told.
    const std::vector<resultsreplaced_detail::TEntry> copy = resultsreplaced_detail::Listeners();
    for (const auto& e : copy)
        if (e.listener) e.listener();
}
