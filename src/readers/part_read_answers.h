#pragma once
// The answers of the part-read window of huge trajectories, checked before any reading:
// a stride below 1, a start or part number below 1 or a text that is no whole number is
// refused with a message.
#include <string>

#include "readers/multi_xyz_reader.h"

struct TPartReadTexts {
    bool byparts = false;
    bool readindsteps = true;
    std::string each = "5", start = "1";
    bool readpart = false;
    std::string beg = "1", last = "10000";
};

// Fills the filter (0-based numbers) and returns "" when the texts are sound; otherwise the
// message for the user, and the filter is left as it was.
std::string ConvertPartReadTexts(const TPartReadTexts& t, TTrajectoryFilter& filter);
