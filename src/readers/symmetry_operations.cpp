#include "readers/symmetry_operations.h"

#include <cmath>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "foundation/number_format.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace crystalsymops {

// A constant term ("1/2", "0.5", "3"); false when it is none.
bool ConstantTerm(std::string_view term, double& value) {
    if (term.empty()) return false;
    const size_t slash = term.find('/');
    if (slash == std::string_view::npos) return TryStrToFloatStd(term, value);
    double num = 0, den = 0;
    if (!TryStrToFloatStd(term.substr(0, slash), num) || !TryStrToFloatStd(term.substr(slash + 1), den) ||
        den == 0)
        return false;
    value = num / den;
    return true;
}

} // namespace crystalsymops

void GetSymVal(std::string_view text, TVect& coefs, double& shift) {
    std::string s;
    for (char c : text)
        if (!IsBlankChar(c)) s += LowerAsciiChar(c);
    coefs = TVect{0, 0, 0};
    shift = 0;
    bool seen[3] = {false, false, false};
    size_t i = 0;
    while (i < s.size()) {
        // One signed term, up to the next "+" or "-".
        double sign = 1;
        while (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            if (s[i] == '-') sign = -sign;
            ++i;
        }
        size_t e = i;
        while (e < s.size() && s[e] != '+' && s[e] != '-') ++e;
        const std::string_view term(s.data() + i, e - i);
        const size_t letter = term.find_first_of("xyz");
        if (letter != std::string_view::npos) {
            const int axis = term[letter] - 'x';
            if (!seen[axis]) {
                seen[axis] = true;
                (axis == 0 ? coefs.x : axis == 1 ? coefs.y : coefs.z) = sign;
            }
        } else {
            double v = 0;
            if (crystalsymops::ConstantTerm(term, v)) shift += sign * v;
        }
        i = e > i ? e : i + 1;
    }
}

bool ReadSymOpComponents(std::string_view text, TSymOpRec& op) {
    op = TSymOpRec{};
    std::vector<std::string> pieces;
    for (const std::string& p : SplitAtAnyOf(text, ","))
        if (!p.empty()) pieces.push_back(p);
    if (pieces.size() != 3) return false;
    GetSymVal(CuttenString(pieces[0]), op.multx, op.addx);
    GetSymVal(CuttenString(pieces[1]), op.multy, op.addy);
    GetSymVal(CuttenString(pieces[2]), op.multz, op.addz);
    return true;
}

TSymOpRec IdentitySymOp() {
    TSymOpRec op;
    op.multx = TVect{1, 0, 0};
    op.multy = TVect{0, 1, 0};
    op.multz = TVect{0, 0, 1};
    return op;
}

bool RefuseDenseExpansion(TJobData& job, size_t sites, const TCrystABCParams& cell) {
    if (!DenserThanSolids(sites, cell)) return false;
    job.FSignificantReadError = true;
    if (!job.FParentData) return true;
    job.FParentData->NoteMessage(
        Format("The symmetry operations put %d atoms into a cell of %.0f cubic angstroms, more than any solid holds "
               "(%.1f atoms per cubic angstrom). Only the atoms of the file are shown.",
               {static_cast<int>(sites), cell.Volume(), MaxAtomsPerCubicAngstrom}),
        qv::MessageKind::Warning);
    return true;
}
