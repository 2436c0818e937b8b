#pragma once
// The excited-state transition report: the choice list of states and one line per chosen state.
#include "results/result_records.h"

#include <string>
#include <vector>

// "Excited state 1: E=3.21 eV, 2 transitions." for every state.
std::vector<std::string> ExcitedStatesChoiceLines(const TSpectrumData& sp);
// One line per chosen state (0-based): its transitions by decreasing |coefficient|.
std::vector<std::string> ExcitedStatesReport(const TSpectrumData& sp, const std::vector<int>& states);
