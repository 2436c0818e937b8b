/*
 * Turns orbital sets into lines of text in two ways. AnalyzeOrbitals sorts chosen codes by set and
 * lets each matrix describe its own orbitals, while CheckMOsForAtoms weighs every orbital on the
 * selected atoms, scales by the occupied total, then filters and sorts. SpinFilterOffered decides
 * whether the spin option has an effect in the second. The orbital list is only read.
 */
#include "orbitals/orbital_analysis.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/number_format.h"
#include "orbitals/orbital_list.h"
#include "orbitals/render_orbitals.h"

std::vector<std::string> AnalyzeOrbitals(const TOrbitalsMatrixList& list, const std::vector<int>& codes) {
    // The max keeps a negative set count from becoming a huge vector size.
    std::vector<std::vector<int>> perset(static_cast<size_t>(std::max(list.FCount, 0)));
    for (int c : codes) {
        // A code of 65539 means set 1, orbital 3. Codes whose set lies outside the list are
        // dropped.
        const int s = ChoiceMatrix(c);
        if (s >= 0 && s < list.FCount) perset[size_t(s)].push_back(ChoiceIndex(c));
    }
    std::vector<std::string> lines;
    for (int s = 0; s < list.FCount; ++s) list.GetMatrix(s)->Analyze(perset[size_t(s)], lines, list.FAtoms);
    return lines;
}

bool SpinFilterOffered(const TOrbitalsMatrixList& list) {
    if (list.FCount <= 1) return false;
    for (int s = 0; s < list.FCount; ++s)
        if (!list.GetMatrix(s)->FIsNormal) return false;
    return true;
}

std::vector<std::string> CheckMOsForAtoms(const TOrbitalsMatrixList& list, const std::vector<int>& selatoms,
                                          const TCheckMOsOptions& o) {
    std::string head = "Molecular orbitals involving selected atoms (";
    for (size_t i = 0; i < selatoms.size(); ++i) head += (i ? ", " : "") + std::to_string(selatoms[i] + 1);
    std::vector<std::string> lines{head + "):"};
    struct TRec {
        std::string name;
        double weight;
        bool occupied;
        bool passes;
    };
    const std::set<int> sel(selatoms.begin(), selatoms.end());
    // When the filter isn't offered, the spin option is ignored and every set passes.
    const bool spinfilter = SpinFilterOffered(list) && o.spin != TSpinFilter::All;
    std::vector<TRec> recs;
    double occsum = 0;
    for (int s = 0; s < list.FCount; ++s) {
        const TOrbitalsMatrix& m = *list.GetMatrix(s);
        const bool spinok = !spinfilter || (o.spin == TSpinFilter::Beta) == m.FIsBeta;
        for (int mo = 0; mo < m.FXCount; ++mo) {
            double w = 0;
            // Coefficients of 0.6 and 0.3 on the selected atoms give sqrt(0.36 + 0.09), about
            // 0.67.
            for (int ao = 0; ao < m.FYCount; ++ao)
                if (sel.count(m.AO(ao).atomnum)) w += m.Coef(ao, mo) * m.Coef(ao, mo);
            w = std::sqrt(w);
            // The orbital records may be fewer than the columns; an orbital without one counts as
            // unoccupied and is named by its number.
            const bool occ = mo < static_cast<int>(m.FMolOrbitalsData.size()) && m.MO(mo).occupied;
            // Summed before the filters are applied and over all sets, so changing a filter never
            // changes the printed weights.
            if (occ) occsum += w;
            const bool occok = o.fulllist || o.occupancy == TOccFilter::All || occ == (o.occupancy == TOccFilter::Occupied);
            recs.push_back({mo < static_cast<int>(m.FMolOrbitalsData.size()) ? m.MO(mo).name : std::to_string(mo + 1), w,
                            occ, occok && (o.fulllist || spinok)});
        }
    }
    // Written as a negation so that a NaN sum also ends here.
    if (!(occsum > 0)) {
        lines.emplace_back(selatoms.empty() ? "No atom is selected."
                                            : "No occupied orbital has any weight on the selected atoms.");
        return lines;
    }
    for (TRec& r : recs) r.weight /= occsum;
    std::vector<const TRec*> shown;
    // Outside the full list, a share of 0.01 or less is left out. The pointers stay valid because
    // recs no longer grows.
    for (const TRec& r : recs)
        if (o.fulllist || (r.passes && r.weight > 0.01)) shown.push_back(&r);
    // The stable sort leaves orbitals of equal weight in storage order.
    if (!o.fulllist)
        std::stable_sort(shown.begin(), shown.end(), [](const TRec* a, const TRec* b) { return a->weight > b->weight; });
    for (const TRec* r : shown) lines.push_back(r->name + " (" + Format("%.4f", {r->weight}) + ")");
    return lines;
}
