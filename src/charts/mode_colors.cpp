/*
 * Computes one colour for a normal mode, as a weighted mean of element colours or as a brightness.
 * Colourings 0 to 2 run over the atoms and 3 over the bonds of the parent geometry, each dividing
 * by the total weight so that only the proportions count. Colouring 4 starts from the atom mix of
 * colouring 1 and scales it by the mode's bond displacement relative to the job's maximum.
 * Elements come from the parent job, and the colours from the scheme passed in.
 */
#include "charts/mode_colors.h"

#include <cmath>
#include <vector>

#include "foundation/simple_helpers.h"
#include "molecule/isotopes.h"
#include "render/display_scheme.h"
#include "results/job_data.h"
#include "results/normal_mode.h"
#include "results/step_geometry.h"

namespace modecolorsimpl {
fColor ElementColor(const TScheme& scheme, int element) {
    // The bound keeps the index inside 0 to 105; other numbers get a default-constructed colour.
    if (element < 0 || element > 105) return fColor{};
    return scheme.atomsinfo[static_cast<size_t>(element)].Surf.GetAveCol();
}

fColor Scaled(const fColor& c, double k) { return fColor{c.red * k, c.green * k, c.blue * k}; }

fColor Sum(const fColor& a, const fColor& b) { return fColor{a.red + b.red, a.green + b.green, a.blue + b.blue}; }

const fColor PureRed{1, 0, 0};
} // namespace modecolorsimpl

// Returns 0 for a mode without atoms, for a colouring outside 0 to 4, and for colouring 3 when
// there is no geometry or it has no bonds.
IntColor ModeColor(const TFreqGeometry& m, int coloring, const TScheme& scheme) {
    if (m.fcount == 0 || coloring < 0 || coloring > 4) return 0;
    const TIntArray* atoms = m.FParentJob ? &m.FParentJob->SourceAtoms(0).atoms : nullptr;
    // Without a parent job, or past the end of its atom list, an atom counts as element 0, so the
    // mix still gets a colour for it.
    auto element = [atoms](int i) { return atoms && i < atoms->fcount ? atoms->GetItem(i) : 0; };
    // Modes 0 to 2 weight each atom's colour by its squared displacement times 1, sqrt(mass) or mass.
    auto atomweighted = [&](int by, bool& red) {
        // Only the factors of 1 and 2 depend on the masses; for 0 the factor is 1 whatever the
        // table holds.
        if (by != 0) EnsureIsotopesDataLoaded();
        double f = 0, w = 0;
        std::vector<double> ws(static_cast<size_t>(m.fcount));
        for (int i = 0; i < m.fcount; ++i) {
            const int el = element(i);
            const double mass = el >= 0 && el <= 105 ? IsotopesData[static_cast<size_t>(el)].AverMass() : 0;
            const double fi = by == 0 ? 1.0 : by == 1 ? std::sqrt(std::max(0.0, mass)) : mass;
            ws[static_cast<size_t>(i)] = fi * m.GetVect(i).VectRad2();
            f += fi;
            w += ws[static_cast<size_t>(i)];
        }
        fColor c{};
        red = Equal(w / Safe(f), 0.0);
        if (red) return modecolorsimpl::PureRed;
        // Dividing by sf here and by f after the loop amounts to dividing by w, the total weight.
        // With factors 1 and 1 and weighted displacements 3 and 1, f is 2, w is 4 and sf is 2; the
        // shares 1.5 and 0.5 become 0.75 and 0.25.
        const double sf = w / Safe(f);
        for (int i = 0; i < m.fcount; ++i)
            c = modecolorsimpl::Sum(c, modecolorsimpl::Scaled(modecolorsimpl::ElementColor(scheme, element(i)), ws[static_cast<size_t>(i)] / sf));
        return modecolorsimpl::Scaled(c, 1.0 / Safe(f));
    };
    bool red = false;
    if (coloring <= 2) return FColorToInt(atomweighted(coloring, red));
    if (coloring == 3) {
        const TStepGeometry* g = m.GetParentGeometry();
        if (!g || g->BondsCount() == 0) return 0;
        double d = 0;
        std::vector<double> e(static_cast<size_t>(g->BondsCount()));
        for (int b = 0; b < g->BondsCount(); ++b) {
            const TBondRec& r = g->FBonds[static_cast<size_t>(b)];
            e[static_cast<size_t>(b)] = m.GetBondDisplacement2(r.atom1, r.atom2);
            d += e[static_cast<size_t>(b)];
        }
        // Leaves before the division by d below when no bond is displaced.
        if (Equal(d / g->BondsCount(), 0.0)) return FColorToInt(modecolorsimpl::PureRed);
        fColor c{};
        for (int b = 0; b < g->BondsCount(); ++b) {
            const TBondRec& r = g->FBonds[static_cast<size_t>(b)];
            // A bond's own colour is the even mix of its two end atoms; its displacement then
            // weights it. Displacements 3 and 1 give the two bonds 3/4 and 1/4 of the result.
            const fColor mid = modecolorsimpl::Scaled(
                modecolorsimpl::Sum(modecolorsimpl::ElementColor(scheme, element(r.atom1)), modecolorsimpl::ElementColor(scheme, element(r.atom2))), 0.5);
            c = modecolorsimpl::Sum(c, modecolorsimpl::Scaled(mid, e[static_cast<size_t>(b)]));
        }
        return FColorToInt(modecolorsimpl::Scaled(c, 1.0 / d));
    }
    const fColor high = atomweighted(1, red).GetHighColor();
    // The divisor belongs to the whole job, so modes of one job can be compared by brightness.
    const double k = m.GetSumBondsDisplacement2() / Safe(m.FParentJob ? m.FParentJob->GetMaxFreqDisp2() : 0.0);
    return FColorToInt(modecolorsimpl::Scaled(high, k));
}
