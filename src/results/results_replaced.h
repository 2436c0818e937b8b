#pragma once
// Windows that keep job numbers or step geometries of the loaded results listen here.
// They are told after the container was cleared for other results and after a
// job was deleted (later jobs renumber), and close or check what they show.
#include <functional>

using TResultsReplacedListener = std::function<void()>;

// Returns an id for RemoveResultsReplacedListener.
int AddResultsReplacedListener(TResultsReplacedListener listener);
void RemoveResultsReplacedListener(int id);
// Tells every listener, in the order they were added.
void NotifyResultsReplaced();
