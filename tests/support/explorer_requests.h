#pragma once
// A test takes the results tree's requests and answers its questions by type. Each handler is
// tried before the ones installed earlier; a request or question no handler takes is refused.
#include <variant>

#include "explorer/results_tree.h"

namespace qvtest {

// `take(const R&)` receives every request of type R; the tree sees it taken.
template <class R, class F> void OnRequest(TExplorerHooks& hooks, F take) {
    hooks.OpenWindow = [earlier = hooks.OpenWindow, take](const TExplorerWindowRequest& request) {
        if (const R* r = std::get_if<R>(&request)) {
            take(*r);
            return true;
        }
        return earlier && earlier(request);
    };
}

// `answer(Q&)` fills in every question of type Q; its result is the tree's (false: cancelled).
template <class Q, class F> void OnQuestion(TExplorerHooks& hooks, F answer) {
    hooks.Ask = [earlier = hooks.Ask, answer](TExplorerQuestion& question) {
        if (Q* q = std::get_if<Q>(&question)) return static_cast<bool>(answer(*q));
        return earlier && earlier(question);
    };
}

} // namespace qvtest
