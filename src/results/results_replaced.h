#pragma once
// Windows that keep job numbers or step geometries of a container of results listen to that
// container. They are told after it was cleared for other results and after a job of it was
// deleted (later jobs renumber), and close or check what they show. Only the windows of the
// container that changed are told.
#include <functional>
#include <memory>
#include <vector>

class TStepGeometry;

using TResultsReplacedListener = std::function<void()>;

// The listeners of one container (TResultData::ReplacedListeners).
class TResultsReplacedListeners {
public:
    // Tells every listener, in the order they joined; one that leaves meanwhile is not told.
    void Notify() const;

private:
    friend class TResultsReplacedMembership;
    struct TEntry {
        const void* Member;
        TResultsReplacedListener Listener;
    };
    std::shared_ptr<std::vector<TEntry>> FEntries = std::make_shared<std::vector<TEntry>>();
};

// A window's listener and the one list it has joined. Destroying either side first is safe.
class TResultsReplacedMembership {
public:
    explicit TResultsReplacedMembership(TResultsReplacedListener listener) : FListener(std::move(listener)) {}
    ~TResultsReplacedMembership() { Leave(); }
    TResultsReplacedMembership(const TResultsReplacedMembership&) = delete;
    TResultsReplacedMembership& operator=(const TResultsReplacedMembership&) = delete;

    // Joins the listeners of a container, leaving the list joined before.
    void Join(const TResultsReplacedListeners& list);
    // Joins the listeners of the container of a geometry's job; leaves when it has none.
    void JoinOf(const TStepGeometry& geometry);
    void Leave();

private:
    TResultsReplacedListener FListener;
    std::weak_ptr<std::vector<TResultsReplacedListeners::TEntry>> FList;
};
