#include "readers/part_read_answers.h"

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"

std::string ConvertPartReadTexts(const TPartReadTexts& t, TTrajectoryFilter& filter) {
    TTrajectoryFilter f;
    f.useconstraints = t.byparts;
    if (!t.byparts) {
        filter = f;
        return {};
    }
    auto whole = [](const std::string& s, const char* what, int& v) -> std::string {
        if (!TryStrToInt(CuttenStringView(s), v)) return std::string("The ") + what + " must be a whole number.";
        if (v < 1) return std::string("The ") + what + " must be at least 1.";
        return {};
    };
    f.readindividsteps = t.readindsteps;
    if (t.readindsteps) {
        int each = 0, start = 0;
        if (auto m = whole(t.each, "step interval (\"Read each\")", each); !m.empty()) return m;
        if (auto m = whole(t.start, "first step (\"starting from\")", start); !m.empty()) return m;
        f.indivstepseach = each;
        f.indivstepsstart = start - 1;
    }
    f.readpart = t.readpart;
    if (t.readpart) {
        int beg = 0, last = 0;
        if (auto m = whole(t.beg, "first step of the part", beg); !m.empty()) return m;
        if (auto m = whole(t.last, "last step of the part", last); !m.empty()) return m;
        f.partbeg = beg - 1;
        f.partlast = last - 1;
    }
    filter = f;
    return {};
}
