#pragma once
// What part of a trajectory a reader keeps (0-based structure numbers; stride >= 1).
#include <cstdint>

struct TTrajectoryFilter {
    bool useconstraints = false;
    bool readindividsteps = false;
    int indivstepseach = 1;
    int indivstepsstart = 0;
    bool readpart = false;
    int partbeg = 0;
    int partlast = 0;

    // Whether structure `num` is kept.
    bool Keeps(std::int64_t num) const {
        if (!useconstraints) return true;
        if (readindividsteps && (indivstepseach < 1 || num % indivstepseach != indivstepsstart)) return false;
        if (readpart && (num < partbeg || num > partlast)) return false;
        return true;
    }
};
